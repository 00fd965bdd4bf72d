import { describe, expect, it } from 'vitest';
import { remainingStock } from '@/goods/stock';
import type { Reception, SalesRecord } from '@/storage/types';
import { planDataset } from './plan';

const END = '2026-12-16T18:00:00.000Z';
const twoYears = planDataset({ years: 2, end: END, seed: 7 });

const byStore = (store: string) =>
  twoYears.records.filter((r) => r.store === store).map((r) => r.record);
const momentOf = (record: Record<string, unknown>) =>
  Date.parse(
    String(record.timestamp ?? record.startTime ?? record.productionDate ?? record.saleDate),
  );

describe('planDataset', () => {
  it('gives the same plan for the same seed, another for another seed', () => {
    const a = planDataset({ years: 0.1, end: END, seed: 3 });
    expect(planDataset({ years: 0.1, end: END, seed: 3 })).toEqual(a);
    expect(planDataset({ years: 0.1, end: END, seed: 4 }).records).not.toEqual(a.records);
  });

  it('names every record "<prefix>-<ms of its moment>", unique, within the period', () => {
    const prefixes: Record<string, string> = {
      temperature_records: 'temp',
      oil_records: 'oil',
      cleaning_records: 'cleaning',
      hazard_records: 'hazard',
      receptions: 'reception',
      cooling_records: 'cooling',
      cooking_records: 'cooking',
      thermometer_calibrations: 'calibration',
      production_records: 'production',
      sales_records: 'sales',
    };
    const ids = new Set<string>();
    const start = Date.parse(END) - 2 * 365.25 * 86_400_000;
    const wrong = twoYears.records.filter(({ store, record }) => {
      ids.add(record.id);
      const match = /^([a-z]+)-(\d+)$/.exec(record.id);
      const moment = momentOf(record);
      // The id's time is the record's moment, moved on by a few ms at most on a clash.
      const late = Number(match?.[2]) - moment;
      return (
        match?.[1] !== prefixes[store] ||
        !(late >= 0 && late < 10) ||
        moment < start ||
        moment > Date.parse(END)
      );
    });
    expect(wrong.slice(0, 3)).toEqual([]);
    expect(ids.size).toBe(twoYears.records.length);
  });

  it('has per year the counts of a busy shop, with about 3 % non-conforming readings', () => {
    const perYear = (store: string) => byStore(store).length / 2;
    expect(perYear('temperature_records')).toBeCloseTo(12 * 365, -2);
    expect(perYear('oil_records')).toBeCloseTo(2 * 365, -1);
    expect(perYear('receptions')).toBeGreaterThan(700);
    expect(perYear('cleaning_records')).toBeGreaterThan(1700);
    expect(perYear('production_records')).toBeGreaterThan(300);
    expect(perYear('sales_records')).toBeGreaterThan(700);
    expect(perYear('thermometer_calibrations')).toBe(24);
    expect(perYear('hazard_records')).toBeGreaterThan(4);
    const temps = byStore('temperature_records');
    const alerts = temps.filter((t) => t.status === 'alert');
    expect(alerts.length / temps.length).toBeGreaterThan(0.02);
    expect(alerts.length / temps.length).toBeLessThan(0.045);
    expect(alerts.every((t) => (t.correctiveActions as string[]).length > 0)).toBe(true);
  });

  it('never draws a lot below zero, and what left a lot is what its line lost', () => {
    const receptions = byStore('receptions') as unknown as Reception[];
    const exits = byStore('sales_records') as unknown as SalesRecord[];
    const productions = byStore('production_records') as unknown as {
      rawMaterials: { lotNumber: string; quantityUsed: number }[];
    }[];
    const taken = new Map<string, number>();
    const take = (lot: string, quantity: number) =>
      taken.set(lot, (taken.get(lot) ?? 0) + quantity);
    for (const exit of exits) take(exit.lotNumber ?? '', exit.quantity);
    for (const p of productions) for (const m of p.rawMaterials) take(m.lotNumber, m.quantityUsed);

    let drawn = 0;
    for (const line of receptions.flatMap((r) => r.products)) {
      const left = remainingStock(line);
      expect(left).toBeGreaterThanOrEqual(0);
      expect(left + (taken.get(line.lotNumber ?? '') ?? 0)).toBeCloseTo(line.totalQuantity ?? 0, 2);
      if (left < (line.totalQuantity ?? 0)) drawn++;
    }
    expect(drawn).toBeGreaterThan(receptions.length / 2);
  });

  it('lists one photo file per photo reference of the receptions', () => {
    const references = (byStore('receptions') as unknown as Reception[]).flatMap((r) =>
      r.products.flatMap((line) => line.photos ?? []),
    );
    expect(references.length).toBeGreaterThan(300);
    expect(references).toEqual(twoYears.photos.map((p) => `haccp_photos/${p.name}`));
  });
});
