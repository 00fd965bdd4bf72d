import { describe, expect, it } from 'vitest';
import type { ProductionRecord, Reception, SalesRecord } from '@/storage/types';
import { isPastDay } from '../dates';
import {
  buildSuggestions,
  exitComment,
  exitOperator,
  isEmptyTrace,
  matchingSuggestions,
  normalizeLot,
  readSaleDate,
  stockLeft,
  traceExitLabel,
  traceLot,
} from './traceRules';

const reception = (id: string, timestamp: string, lots: [string, number][]): Reception => ({
  id,
  timestamp,
  supplierId: 's',
  supplierName: 'Boucherie',
  status: 'conforme',
  products: lots.map(([lotNumber, remainingPieces]) => ({
    id: lotNumber,
    name: `Steak ${lotNumber}`,
    lotNumber,
    quantity: 10,
    totalPieces: 10,
    remainingPieces,
  })),
});
const production = (lot: string, rawLots: string[]): ProductionRecord => ({
  id: `production-${lot}`,
  finishedProductName: 'Burger',
  finishedProductLot: lot,
  productionDate: '2026-05-15T09:00:00.000Z',
  quantity: 0,
  unit: 'unité(s)',
  operator: 'Léa',
  rawMaterials: rawLots.map((lotNumber) => ({
    receptionId: 'r1',
    productName: 'Steak',
    name: 'Steak',
    lotNumber,
    quantityUsed: 2,
    quantity: 2,
    unit: 'pièces',
    allergens: [],
  })),
});
const exit = (fields: Partial<SalesRecord>): SalesRecord => ({
  id: 'sales-1',
  finishedProductName: 'Steak',
  finishedProductLot: 'LOT240115',
  customerName: 'Service / Cuisine',
  deliveryNumber: 'SORTIE-1',
  saleDate: '2026-05-15T12:00:00.000Z',
  quantity: 1,
  unit: 'pièces',
  observations: 'Opérateur: Jean-Pierre',
  lotNumber: 'LOT240115',
  receptionId: 'r1',
  ...fields,
});

describe('traceability search', () => {
  const receptions = [reception('r1', '2026-05-15T08:00:00.000Z', [['LOT240115', 5]])];
  const productions = [
    production('PF-1', ['LOT240115']),
    production('PF-2', ['lot240115', 'OTHER']),
  ];
  const exits = [
    exit({}),
    exit({ id: 'sales-2', lotNumber: null, receptionId: null, finishedProductLot: 'PF-1' }),
  ];

  it('finds a lower-cased lot with its reception, both productions and its exit', () => {
    const lot = normalizeLot('  lot240115 ');
    expect(lot).toBe('LOT240115');
    const result = traceLot(lot, receptions, productions, exits);
    expect(result.reception?.product.lotNumber).toBe('LOT240115');
    expect(result.productions.map((p) => p.finishedProductLot)).toEqual(['PF-1', 'PF-2']);
    expect(result.exits.map((e) => e.id)).toEqual(['sales-1']);
    expect(result.finishedProduct).toBeNull();
  });

  it('finds a finished-product lot with the exits that carry it', () => {
    const result = traceLot('PF-1', receptions, productions, exits);
    expect(result.finishedProduct?.id).toBe('production-PF-1');
    expect(result.productions).toEqual([]);
    expect(result.exits.map((e) => e.id)).toEqual(['sales-2']);
  });

  it('finds nothing for an unknown lot', () => {
    expect(isEmptyTrace(traceLot('ABC', receptions, productions, exits))).toBe(true);
  });
});

describe('suggestions', () => {
  it('puts lots in stock first, newest reception first, and shows at most ten', () => {
    const receptions = [
      reception('old', '2026-05-01T08:00:00.000Z', [['A-OLD', 3]]),
      reception('new', '2026-05-10T08:00:00.000Z', [
        ['A-NEW', 2],
        ['A-EMPTY', 0],
      ]),
    ];
    const list = buildSuggestions(
      receptions,
      [production('A-PF', [])],
      [exit({ lotNumber: 'A-EXIT' })],
    );
    expect(list.map((s) => [s.lot, s.inStock])).toEqual([
      ['A-NEW', true],
      ['A-OLD', true],
      ['A-EMPTY', false],
      ['A-PF', false],
      ['A-EXIT', false],
    ]);
    const many = buildSuggestions(
      [
        reception(
          'r',
          '2026-05-01T08:00:00.000Z',
          Array.from({ length: 15 }, (_, i): [string, number] => [`L${i}`, 1]),
        ),
      ],
      [],
      [],
    );
    expect(matchingSuggestions(many, 'steak')).toHaveLength(10);
  });
});

describe('exit details', () => {
  it.each([
    ['Opérateur: Jean-Pierre - comment', 'Jean-Pierre', 'comment'],
    ['Opérateur: Jean-Pierre', 'Jean-Pierre', ''],
    ['Opérateur:  Marie  -  tombé - jeté ', 'Marie', 'tombé - jeté'],
    ['', 'Non renseigné', ''],
  ])('"%s" has operator "%s" and comment "%s"', (observations, operator, comment) => {
    expect(exitOperator(observations)).toBe(operator);
    expect(exitComment(observations)).toBe(comment);
  });

  const ms = Date.UTC(2026, 4, 15, 12, 0);
  it.each([
    [ms, ms],
    [String(ms), ms],
    ['2026-05-15T12:00:00.000Z', ms],
    [Math.floor(ms / 1000), null],
    ['pas une date', null],
  ])('saleDate %s reads as %s', (value, expected) => {
    expect(readSaleDate(value)?.getTime() ?? null).toBe(expected);
  });
});

describe('stock and use-by', () => {
  it('shows the remaining and used stock only for a line with a remaining field', () => {
    expect(
      stockLeft({ id: '1', name: 'x', quantity: 3, quantityPerContainer: 10, remainingPieces: 0 }),
    ).toEqual({
      remaining: 0,
      used: 30,
    });
    expect(stockLeft({ id: '1', name: 'x', quantity: 3 })).toBeNull();
  });

  it('compares use-by dates as local calendar days', () => {
    // 00:30 local on the use-by day: still good today.
    const justAfterMidnight = new Date(2026, 4, 15, 0, 30);
    expect(isPastDay('2026-05-15', justAfterMidnight)).toBe(false);
    expect(isPastDay('2026-05-14', justAfterMidnight)).toBe(true);
    expect(isPastDay('2026-05-16', new Date(2026, 4, 15, 23, 59))).toBe(false);
  });
});

describe('exit labels', () => {
  it("print the reception line, or the exit's own lot for a finished-product lot", () => {
    const line = reception('r1', '2026-05-15T08:00:00.000Z', [['LOT240115', 5]]).products[0];
    expect(traceExitLabel(exit({}), { ...line, dlc: '2026-06-01', allergens: ['Gluten'] })).toEqual(
      {
        name: 'Steak LOT240115',
        lot: 'LOT240115',
        exitDate: '2026-05-15T12:00:00.000Z',
        dlc: '2026-06-01',
        ddm: undefined,
        allergens: ['Gluten'],
      },
    );
    const finished = exit({
      finishedProductName: 'Burger',
      finishedProductLot: 'PF-1',
      lotNumber: null,
    });
    expect(traceExitLabel(finished, null)).toMatchObject({ name: 'Burger', lot: 'PF-1' });
  });
});
