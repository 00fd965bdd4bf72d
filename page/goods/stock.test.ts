import { describe, expect, it } from 'vitest';
import type { Reception, ReceptionProduct } from '@/storage/types';
import {
  allergenUnion,
  deliveredTotal,
  drawDownLine,
  drawDownReceptions,
  remainingStock,
  stockCandidates,
} from './stock';

const line = (fields: Partial<ReceptionProduct>): ReceptionProduct => ({
  id: '1',
  name: 'Crème',
  lotNumber: 'LOT-1',
  ...fields,
});
const reception = (id: string, products: ReceptionProduct[]): Reception => ({
  id,
  timestamp: '2026-05-15T08:00:00.000Z',
  supplierId: 'supplier-1',
  supplierName: 'Crèmerie Dupont',
  status: 'conforme',
  products,
});

describe('stock candidates', () => {
  it('keeps lots with a number and stock, rounded to 2 decimals, with their unit', () => {
    const candidates = stockCandidates([
      reception('reception-1', [
        line({ lotNumber: 'A', remainingPieces: 3.3333, remainingQuantity: 9 }),
        line({ lotNumber: '', quantity: 5 }),
        line({ lotNumber: 'B', remainingPieces: 0, remainingQuantity: 4 }),
        line({ lotNumber: 'C', remainingQuantity: 2, measurementUnit: 'kg' }),
        line({ lotNumber: 'D', quantity: 6, unit: 'carton' }),
        line({ lotNumber: 'E' }),
      ]),
    ]);
    expect(candidates.map((c) => [c.lotNumber, c.stock, c.unit])).toEqual([
      ['A', 3.33, 'pièces'],
      ['C', 2, 'kg'],
      ['D', 6, 'carton'],
    ]);
    expect(candidates[0]).toMatchObject({
      receptionId: 'reception-1',
      supplierName: 'Crèmerie Dupont',
      receptionDate: Date.parse('2026-05-15T08:00:00.000Z'),
    });
  });
});

describe('drawing stock down', () => {
  it.each([
    {
      name: 'remaining pieces first',
      before: { remainingPieces: 5, remainingQuantity: 9 },
      used: 2,
      after: { remainingPieces: 3, remainingQuantity: 9 },
    },
    {
      name: 'never below 0',
      before: { remainingPieces: 2.5 },
      used: 3,
      after: { remainingPieces: 0 },
    },
    {
      name: 'remaining quantity when no pieces',
      before: { remainingQuantity: 4.555 },
      used: 1,
      after: { remainingQuantity: 3.56 },
    },
    {
      name: 'no remaining field: from the delivered total, the delivery untouched',
      before: { quantity: 3, quantityPerContainer: 10 },
      used: 4,
      after: { quantity: 3, remainingPieces: 26 },
    },
  ])('$name', ({ before, used, after }) => {
    expect(drawDownLine(line(before), used, 2, deliveredTotal)).toMatchObject(after);
  });

  it('leaves 1.3333 of 3.33333 after 2 at 4 decimals', () => {
    expect(
      drawDownLine(line({ remainingPieces: 3.33333 }), 2, 4, remainingStock).remainingPieces,
    ).toBe(1.3333);
  });

  it('writes one copy per reception with both of its lots drawn, and skips a missing reception', () => {
    const first = reception('reception-1', [
      line({ id: 'a', lotNumber: 'A', remainingPieces: 10 }),
      line({ id: 'b', lotNumber: 'B', remainingQuantity: 5 }),
      line({ id: 'c', lotNumber: 'C', remainingPieces: 7 }),
    ]);
    const updated = drawDownReceptions(
      [first],
      [
        { receptionId: 'reception-1', lotNumber: 'A', quantity: 2.5 },
        { receptionId: 'reception-1', lotNumber: 'B', quantity: 1 },
        { receptionId: 'reception-gone', lotNumber: 'X', quantity: 1 },
      ],
      2,
      deliveredTotal,
    );
    expect(updated).toHaveLength(1);
    expect(updated[0].products.map((p) => remainingStock(p))).toEqual([7.5, 4, 7]);
    expect(first.products[0].remainingPieces).toBe(10);
  });

  it('lists each allergen once in order of first appearance', () => {
    expect(allergenUnion([['Lait', 'Œufs'], undefined, ['Gluten', 'Lait']])).toEqual([
      'Lait',
      'Œufs',
      'Gluten',
    ]);
  });
});
