import type { SelectOption } from '@/shell/ui';

export interface CatalogueProduct {
  name: string;
  category: string;
  containerType: string;
  measurementUnit: string;
  quantityPerContainer: number;
  allergens: string[];
}

export const PRODUCT_CATEGORIES: readonly SelectOption[] = [
  { value: 'viande', label: 'Viande' },
  { value: 'poisson', label: 'Poisson' },
  { value: 'legumes', label: 'Légumes' },
  { value: 'fruits', label: 'Fruits' },
  { value: 'laitier', label: 'Produits laitiers' },
  { value: 'surgele', label: 'Surgelé' },
  { value: 'sec', label: 'Produit sec' },
  { value: 'boisson', label: 'Boisson' },
  { value: 'autre', label: 'Autre' },
];

export const CONTAINER_TYPES: readonly SelectOption[] = [
  { value: 'carton', label: 'Carton' },
  { value: 'bac', label: 'Bac' },
  { value: 'meule', label: 'Meule' },
  { value: 'bouteille', label: 'Bouteille' },
  { value: 'bidon', label: 'Bidon' },
  { value: 'palette', label: 'Palette' },
  { value: 'sachet', label: 'Sachet' },
  { value: 'vrac', label: 'Vrac' },
  { value: 'autre', label: 'Autre' },
];

export const MEASUREMENT_UNITS: readonly SelectOption[] = [
  { value: 'pieces', label: 'Pièces' },
  { value: 'kg', label: 'Kilogrammes (kg)' },
  { value: 'g', label: 'Grammes (g)' },
  { value: 'L', label: 'Litres (L)' },
  { value: 'mL', label: 'Millilitres (mL)' },
  { value: 'portions', label: 'Portions' },
  { value: 'tranches', label: 'Tranches' },
];

/** The 14 regulated allergens, in the order the forms list them. */
export const ALLERGENS = [
  'Gluten',
  'Crustacés',
  'Œufs',
  'Poissons',
  'Arachides',
  'Soja',
  'Lait',
  'Fruits à coque',
  'Céleri',
  'Moutarde',
  'Graines de sésame',
  'Sulfites',
  'Lupin',
  'Mollusques',
] as const;

export const EMPTY_PRODUCT: Readonly<CatalogueProduct> = {
  name: '',
  category: '',
  containerType: '',
  measurementUnit: '',
  quantityPerContainer: 0,
  allergens: [],
};

/**
 * A stored product list as a list: it may come as a list, as JSON text, or as
 * JSON text whose content is itself JSON text. Unreadable text throws.
 */
function decodeProductList(value: unknown): unknown[] | null {
  let decoded = value;
  for (let pass = 0; pass < 2 && typeof decoded === 'string'; pass++) {
    decoded = JSON.parse(decoded) as unknown;
  }
  return Array.isArray(decoded) ? decoded : null;
}

/** The "Produits" count of a supplier: 0 for anything that is not a readable list. */
export function countProducts(products: unknown): number {
  try {
    return decodeProductList(products)?.length ?? 0;
  } catch (error) {
    console.error('Error parsing products:', error);
    return 0;
  }
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');

/** One catalogue product with all six fields present. */
export function normaliseProduct(value: unknown): CatalogueProduct {
  const source =
    typeof value === 'object' && value !== null ? (value as Record<string, unknown>) : {};
  const quantity = Number(source.quantityPerContainer);
  return {
    name: text(source.name),
    category: text(source.category),
    containerType: text(source.containerType),
    measurementUnit: text(source.measurementUnit),
    quantityPerContainer: Number.isFinite(quantity) ? quantity : 0,
    allergens: Array.isArray(source.allergens)
      ? source.allergens.filter((a): a is string => typeof a === 'string')
      : [],
  };
}

/** The catalogue of a supplier in any of its three stored forms; unreadable text gives none. */
export function parseCatalogue(products: unknown): CatalogueProduct[] {
  try {
    return (decodeProductList(products) ?? []).map(normaliseProduct);
  } catch (error) {
    console.error('Error parsing products string:', error);
    return [];
  }
}

/** Ticking adds the allergen at the end; unticking removes it. */
export function toggleAllergen(allergens: readonly string[], allergen: string, ticked: boolean) {
  const without = allergens.filter((a) => a !== allergen);
  return ticked ? [...without, allergen] : without;
}

/** The quantity field's value: a number of 0 or more, 0 when it does not read. */
export function readQuantity(text: string): number {
  const value = Number.parseFloat(text.replace(',', '.'));
  return Number.isFinite(value) && value > 0 ? value : 0;
}
