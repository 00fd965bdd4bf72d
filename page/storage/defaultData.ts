// Default reference data written into an empty store (and the seed of the
// in-memory store): two equipments, two suppliers, one fryer, two tasks.

import type { CleaningTask, Equipment, Fryer, Supplier } from './types';

export const DEFAULT_EQUIPMENTS: readonly Equipment[] = [
  {
    id: 'equip-1',
    name: 'Réfrigérateur Principal',
    type: 'cold',
    zone: 'Cuisine',
    minTemp: 0,
    maxTemp: 4,
    emoji: '🧊',
    isActive: true,
  },
  {
    id: 'equip-2',
    name: 'Congélateur Stock',
    type: 'freezer',
    zone: 'Réserve',
    minTemp: -22,
    maxTemp: -18,
    emoji: '🥶',
    isActive: true,
  },
];

function product(name: string, allergens: string[]) {
  return {
    name,
    category: '',
    containerType: '',
    measurementUnit: '',
    quantityPerContainer: 0,
    allergens,
  };
}

export const DEFAULT_SUPPLIERS: readonly Supplier[] = [
  {
    id: 'supp-1',
    name: 'Boucherie du Centre',
    category: 'Viandes',
    contact: {
      phone: '0145678901',
      email: 'contact@boucherie-centre.fr',
      address: '1 rue du centre',
    },
    isActive: true,
    products: [product('Product A', ['Gluten', 'Dairy']), product('Product B', ['Soy'])],
  },
  {
    id: 'supp-2',
    name: 'Le Primeur Local',
    category: 'Légumes',
    contact: {
      phone: '0156789012',
      email: 'contact@primeur-local.fr',
      address: '2 rue du marché',
    },
    isActive: true,
    products: [product('Product C', []), product('Product D', ['Nuts'])],
  },
];

export const DEFAULT_FRYERS: readonly Fryer[] = [
  {
    id: 'fryer-1',
    name: 'Friteuse A',
    zone: 'Cuisine',
    oilCapacity: 15,
    maxOilTemp: 185,
    emoji: '🍟',
    isActive: true,
  },
];

export const DEFAULT_CLEANING_TASKS: readonly CleaningTask[] = [
  {
    id: 'task-1',
    name: 'Nettoyage plan de travail',
    zone: 'Cuisine',
    frequency: 'daily',
    priority: 'high',
    emoji: '🧽',
    isActive: true,
  },
  {
    id: 'task-2',
    name: 'Dégraissage hotte',
    zone: 'Cuisine',
    frequency: 'weekly',
    priority: 'medium',
    emoji: '💨',
    isActive: true,
  },
];
