import { describe, expect, it } from 'vitest';
import { startStorage } from '@/storage/testSupport';
import type { Reception } from '@/storage/types';
import {
  buildProductionRecord,
  clampQuantity,
  generateLotNumber,
  ingredientFrom,
  type Ingredient,
} from './productionRules';
import { storeProduction } from './storeProduction';
import { stockCandidates } from '../stock';

describe('finished-product lot number', () => {
  it.each([
    { random: 0, lot: '260515-000' },
    { random: 0.042, lot: '260515-042' },
    { random: 0.9999999, lot: '260515-999' },
  ])('random $random gives $lot', ({ random, lot }) => {
    expect(generateLotNumber(new Date(2026, 4, 15, 23, 59), () => random)).toBe(lot);
  });

  it('always has the YYMMDD-NNN form', () => {
    expect(generateLotNumber(new Date(2027, 0, 3))).toMatch(/^270103-\d{3}$/);
  });
});

describe('quantity used', () => {
  it.each([
    ['12', 8, 8],
    ['2.5', 8, 2.5],
    ['abc', 8, 0],
    ['', 8, 0],
    ['-3', 8, 0],
    [0.5, 0.5, 0.5],
  ])('%s for a stock of %s is %s', (typed, stock, quantity) => {
    expect(clampQuantity(typed, stock)).toBe(quantity);
  });
});

const RECEPTION: Omit<Reception, 'id' | 'timestamp'> = {
  supplierId: 'supplier-1',
  supplierName: 'Crèmerie Dupont',
  status: 'conforme',
  products: [
    {
      id: '1',
      name: 'Crème',
      lotNumber: 'CR-1',
      measurementUnit: 'L',
      containerType: 'bouteille',
      quantity: 10,
      totalQuantity: 10,
      remainingQuantity: 10,
      remainingPieces: 10,
      allergens: ['Lait'],
    },
    { id: '2', name: 'Tomates', lotNumber: 'TO-1', quantity: 5, remainingPieces: 2.5 },
  ],
};

describe('storing a production', () => {
  it('stores the record without prefix or produced quantity and draws both lots of one reception once', async () => {
    const storage = await startStorage();
    const stored = await storage.saveReception(RECEPTION);
    const candidates = stockCandidates(await storage.getReceptions());
    const ingredients: Ingredient[] = [
      ingredientFrom(candidates[0], [stored], 4),
      ingredientFrom(candidates[1], [stored], 3),
    ];
    const record = buildProductionRecord(
      {
        name: 'Sauce tomate à la crème',
        lot: '260515-042',
        date: '2026-05-15T09:30',
        internalDlc: '2026-05-18',
        operator: 'Léa',
        observations: '',
      },
      ingredients,
    );
    expect(record).toMatchObject({
      finishedProductLot: '260515-042',
      quantity: 0,
      unit: 'unité(s)',
    });
    expect(record.rawMaterials[0]).toMatchObject({
      receptionId: stored.id,
      name: 'Crème',
      productName: 'Crème',
      quantityUsed: 4,
      quantity: 4,
      unit: 'pièces',
      measurementUnit: 'L',
      containerType: 'bouteille',
      allergens: ['Lait'],
    });

    // An exit made after the view loaded its receptions is kept.
    await storage.saveReception({
      ...stored,
      products: [{ ...stored.products[0], remainingPieces: 9 }, stored.products[1]],
    });
    const saves: Reception[] = [];
    const saved = await storeProduction(
      {
        saveProductionRecord: storage.saveProductionRecord,
        getReceptions: storage.getReceptions,
        saveReception: async (r) => {
          saves.push(r);
          return storage.saveReception(r);
        },
        invalidateCache: (s) => storage.invalidateCache(s),
      },
      record,
      ingredients,
    );
    expect(saved.id).toMatch(/^production-\d+$/);
    expect(saves).toHaveLength(1);
    const [after] = await storage.getReceptions();
    expect(after.products.map((p) => p.remainingPieces)).toEqual([5, 0]);
    expect(after.products[0].quantity).toBe(10);
  });
});
