import { describe, expect, it } from 'vitest';
import { startStorage } from '@/storage/testSupport';
import type { ProductionRecord, Reception, ReceptionProduct } from '@/storage/types';
import {
  buildExitRecord,
  checkExitQuantity,
  searchExitLots,
  selectLot,
  type SelectedLot,
} from './exitRules';
import { storeExit } from './storeExit';

const line = (lotNumber: string, fields: Partial<ReceptionProduct> = {}): ReceptionProduct => ({
  id: lotNumber,
  name: `Produit ${lotNumber}`,
  lotNumber,
  ...fields,
});
const reception = (id: string, products: ReceptionProduct[]): Reception => ({
  id,
  timestamp: '2026-05-15T08:00:00.000Z',
  supplierId: 's',
  supplierName: 'Fournisseur',
  deliveryNumber: 'BL-1',
  status: 'conforme',
  products,
});
const production = (fields: Partial<ProductionRecord>): ProductionRecord => ({
  id: 'production-1',
  finishedProductName: 'Sauce',
  finishedProductLot: '260515-042',
  productionDate: '2026-05-15T08:00:00.000Z',
  quantity: 0,
  unit: 'unité(s)',
  rawMaterials: [],
  operator: 'Léa',
  ...fields,
});

describe('lot search', () => {
  it('lists lots in stock only, sorted by name, at most eight', () => {
    const lines = Array.from({ length: 10 }, (_, i) =>
      line(`L${i}`, { name: `Steak ${String.fromCharCode(74 - i)}`, quantity: 1 }),
    );
    lines.push(line('EMPTY', { name: 'Steak A', remainingPieces: 0, remainingQuantity: 5 }));
    const found = searchExitLots(
      [reception('r1', lines)],
      [production({ finishedProductName: 'Steak sauce', quantity: 3 })],
      ' steak ',
    );
    expect(found).toHaveLength(8);
    expect(found.map((e) => e.name)).toEqual(
      ['A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'].map((letter) => `Steak ${letter}`),
    );
    expect(found.some((e) => e.lot === 'EMPTY')).toBe(false);
  });

  it('offers a production only when it carries stock', () => {
    const productions = [
      production({ id: 'p0', finishedProductLot: 'P0', quantity: 0 }),
      production({ id: 'p1', finishedProductLot: 'P1', quantity: 4, remainingQuantity: 1.5 }),
    ];
    expect(searchExitLots([], productions, 'sauce').map((e) => [e.lot, e.stock])).toEqual([
      ['P1', 1.5],
    ]);
  });
});

describe('selected lot and quantity', () => {
  it('takes the reception the user chose, with the stock rule where 0 stays 0', () => {
    const receptions = [
      reception('r1', [line('DUP', { remainingPieces: 4 })]),
      reception('r2', [line('DUP', { remainingPieces: 0, remainingQuantity: 7 })]),
    ];
    const entry = (sourceId: string) =>
      ({ kind: 'reception', sourceId, name: '', lot: 'dup', stock: 1, unit: '' }) as const;
    const [first, second] = [entry('r1'), entry('r2')];
    expect(selectLot(first, receptions, [])).toMatchObject({ sourceId: 'r1', available: 4 });
    expect(selectLot(second, receptions, [])).toMatchObject({ sourceId: 'r2', available: 0 });
  });

  it.each([
    ['', 'Quantité invalide'],
    ['abc', 'Quantité invalide'],
    ['0', 'Quantité invalide'],
    ['5', 'Stock insuffisant'],
  ])('refuses "%s" with "%s"', (typed, title) => {
    expect(checkExitQuantity(typed, 4, 'kg')).toMatchObject({ title });
  });

  it('accepts 0.5 and shows the available stock in the refusal', () => {
    expect(checkExitQuantity('0.5', 4, 'kg')).toEqual({ quantity: 0.5 });
    expect(checkExitQuantity('5', 4, 'kg')).toMatchObject({
      description: 'Seulement 4 kg disponibles',
    });
  });
});

const receptionLot: SelectedLot = {
  kind: 'reception',
  sourceId: 'r2',
  name: 'Crème',
  lot: 'CR-1',
  available: 3.33333,
  unit: 'L',
  allergens: ['Lait'],
};
const productionLot: SelectedLot = { ...receptionLot, kind: 'production', sourceId: 'p1' };
const NOW = new Date('2026-05-15T10:30:00.000Z');

describe('exit record', () => {
  it.each([
    {
      type: 'Service' as const,
      comment: '',
      customerName: 'Service / Cuisine',
      observations: 'Opérateur: Jean-Pierre',
    },
    {
      type: 'Perte/Gaspillage' as const,
      comment: 'tombé',
      customerName: 'Perte / Gaspillage',
      observations: 'Opérateur: Jean-Pierre - tombé',
    },
    {
      type: 'Dégustation/Formation' as const,
      comment: '   ',
      customerName: 'Dégustation / Formation',
      observations: 'Opérateur: Jean-Pierre',
    },
  ])('$type stores "$customerName"', ({ type, comment, customerName, observations }) => {
    const record = buildExitRecord(receptionLot, 2, 'L', type, 'Jean-Pierre', comment, NOW);
    expect(record).toEqual({
      finishedProductName: 'Crème',
      finishedProductLot: 'CR-1',
      customerName,
      deliveryNumber: `SORTIE-${NOW.getTime()}`,
      saleDate: '2026-05-15T10:30:00.000Z',
      quantity: 2,
      unit: 'L',
      observations,
      lotNumber: 'CR-1',
      receptionId: 'r2',
    });
  });

  it('has no lot number nor reception for a finished-product lot', () => {
    const record = buildExitRecord(productionLot, 1, 'unité(s)', 'Service', 'Léa', '', NOW);
    expect(record).toMatchObject({
      lotNumber: null,
      receptionId: null,
      finishedProductLot: 'CR-1',
    });
  });
});

describe('storing an exit', () => {
  it('draws from the chosen reception at 4 decimals, and a line without remaining field keeps its delivery', async () => {
    const storage = await startStorage();
    const first = await storage.saveReception(
      reception('r1', [line('CR-1', { remainingPieces: 9 })]),
    );
    const second = await storage.saveReception(
      reception('r2', [
        line('CR-1', { remainingPieces: 3.33333 }),
        line('NO-REMAINING', { quantity: 6 }),
      ]),
    );
    const facade = {
      saveSalesRecord: storage.saveSalesRecord,
      getReceptions: storage.getReceptions,
      saveReception: storage.saveReception,
      getProductionRecords: storage.getProductionRecords,
      updateProductionRecord: storage.updateProductionRecord,
      invalidateCache: (s: 'receptions' | 'production_records') => storage.invalidateCache(s),
    };
    const chosen = { ...receptionLot, sourceId: second.id };
    await storeExit(facade, buildExitRecord(chosen, 2, 'L', 'Service', 'Léa', '', NOW), chosen);
    const plain: SelectedLot = { ...chosen, lot: 'NO-REMAINING' };
    await storeExit(facade, buildExitRecord(plain, 2.5, 'L', 'Service', 'Léa', '', NOW), plain);

    const byId = new Map((await storage.getReceptions()).map((r) => [r.id, r]));
    expect(byId.get(first.id)?.products[0].remainingPieces).toBe(9);
    expect(byId.get(second.id)?.products[0].remainingPieces).toBe(1.3333);
    expect(byId.get(second.id)?.products[1]).toMatchObject({ quantity: 6, remainingPieces: 3.5 });
    expect(await storage.getSalesRecords()).toHaveLength(2);
  });

  it('draws a finished-product lot through its remaining quantity, never below 0', async () => {
    const storage = await startStorage();
    const stored = await storage.saveProductionRecord({
      ...production({ quantity: 5 }),
      id: undefined,
    });
    const lot: SelectedLot = {
      ...productionLot,
      sourceId: stored.id,
      lot: stored.finishedProductLot,
    };
    const facade = {
      saveSalesRecord: storage.saveSalesRecord,
      getReceptions: storage.getReceptions,
      saveReception: storage.saveReception,
      getProductionRecords: storage.getProductionRecords,
      updateProductionRecord: storage.updateProductionRecord,
      invalidateCache: (s: 'receptions' | 'production_records') => storage.invalidateCache(s),
    };
    await storeExit(facade, buildExitRecord(lot, 1.25, 'unité(s)', 'Service', 'Léa', '', NOW), lot);
    expect((await storage.getProductionRecords())[0].remainingQuantity).toBe(3.75);
    await storeExit(facade, buildExitRecord(lot, 9, 'unité(s)', 'Service', 'Léa', '', NOW), lot);
    expect((await storage.getProductionRecords())[0].remainingQuantity).toBe(0);
  });
});
