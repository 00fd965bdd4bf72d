/**
 * What one cold list read costs per record kind, measured in the page:
 *
 *   readCosts(): Promise<ReadCost[]>
 *
 * For each kept kind, a fresh record store reads the whole store (as the
 * facade does on a first `get…Records()` or after an invalidation), then the
 * list is sorted newest first by the facade's own rule. Tells which facade
 * call a slow view waits on, and over how many records.
 */
import { BrowserRecordStore } from '@/storage/browserRecordStore';
import { sortNewestFirst } from '@/storage/recordRules';
import type { StoreName } from '@/storage/types';

export interface ReadCost {
  store: StoreName;
  records: number;
  readMs: number;
  sortMs: number;
}

const LISTS: readonly [StoreName, string][] = [
  ['temperature_records', 'timestamp'],
  ['oil_records', 'timestamp'],
  ['cleaning_records', 'timestamp'],
  ['hazard_records', 'timestamp'],
  ['receptions', 'timestamp'],
  ['cooling_records', 'startTime'],
  ['cooking_records', 'timestamp'],
  ['thermometer_calibrations', 'timestamp'],
  ['production_records', 'productionDate'],
  ['sales_records', 'saleDate'],
];

export async function readCosts(): Promise<ReadCost[]> {
  const costs: ReadCost[] = [];
  for (const [store, field] of LISTS) {
    const records = new BrowserRecordStore();
    await records.initialize();
    const t0 = performance.now();
    const list = await records.getAll<object>(store);
    const t1 = performance.now();
    sortNewestFirst(list, field);
    const t2 = performance.now();
    costs.push({ store, records: list.length, readMs: t1 - t0, sortMs: t2 - t1 });
  }
  return costs;
}
