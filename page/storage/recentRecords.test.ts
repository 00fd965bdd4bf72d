import { IDBFactory } from 'fake-indexeddb';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { BrowserRecordStore } from './browserRecordStore';
import { HACCPStorage, type DatedKind } from './haccpStorage';
import { firstDate } from './recordRules';
import type { StoreName } from './types';
import { noHost } from './testSupport';

// A day of 25 hours: clocks go back at 3:00 in Paris on 25 October 2026.
const previousTZ = process.env.TZ;
beforeAll(() => {
  process.env.TZ = 'Europe/Paris';
});
afterAll(() => {
  process.env.TZ = previousTZ;
});

const HOUR = 3_600_000;
const DAY = 24 * HOUR;
/** Local midnight starting 25 October 2026 in Paris (22:00 UTC the day before). */
const D = Date.UTC(2026, 9, 24, 22);
/** The next local midnight, 25 hours later. */
const NEXT = D + 25 * HOUR;
const iso = (ms: number) => new Date(ms).toISOString();
const temp = (ms: number) => `temp-${ms}`;

type Row = { id: string | number; timestamp?: string; note?: string };

/** Dated ids and other ids mixed, with records on both sides of the day's bounds. */
function fixture(): Row[] {
  const rows: Row[] = [];
  for (let t = D - 20 * DAY; t < D + 3 * DAY; t += 13 * HOUR) {
    rows.push({ id: temp(t), timestamp: iso(t) });
  }
  rows.push(
    { id: temp(D - 1), timestamp: iso(D - 1), note: '23:59:59.999 the evening before' },
    { id: temp(D), timestamp: iso(D), note: 'midnight' },
    { id: temp(NEXT - 1), timestamp: iso(NEXT - 1), note: 'last millisecond of the long day' },
    { id: temp(NEXT), timestamp: iso(NEXT), note: 'next midnight' },
    { id: temp(D + 3 * HOUR), timestamp: iso(D - 3 * DAY), note: 'dated long before its id' },
    { id: temp(D - 20 * HOUR), timestamp: iso(D + HOUR), note: 'dated later than its id' },
    { id: temp(D + 10 * HOUR), timestamp: '2026-10-25', note: 'day without time' },
    { id: temp(D + 5 * HOUR + 1), timestamp: iso(D + 5 * HOUR), note: 'tie, later id' },
    { id: temp(D + 5 * HOUR), timestamp: iso(D + 5 * HOUR), note: 'tie, earlier id' },
    { id: 'equip-9', timestamp: iso(D + 5 * HOUR), note: 'tie, other prefix' },
    { id: 'temp-legacy', timestamp: iso(D + 2 * HOUR) },
    { id: `${temp(D + 6 * HOUR)}-b`, timestamp: iso(D + 6 * HOUR), note: 'longer tail' },
    { id: `temp-${Math.floor((D + 7 * HOUR) / 10)}`, timestamp: iso(D + 7 * HOUR) },
    { id: 'temp-0000000000042', timestamp: iso(D + 30 * DAY), note: 'leading zeros' },
    { id: 42, timestamp: iso(D + 4 * HOUR), note: 'numeric key' },
    { id: temp(D + HOUR), note: 'no date' },
    { id: 'temp-undated' },
    { id: temp(D + 8 * HOUR), timestamp: 'hier', note: 'unreadable date' },
  );
  return rows;
}

const SINCE: [string, number][] = [
  ['midnight of the long day', D],
  ['one millisecond before it', D - 1],
  ['the next midnight', NEXT],
  ['noon', D + 13 * HOUR],
  ['three weeks back', D - 21 * DAY],
  ['a month ahead', D + 31 * DAY],
];
const LIMITS = [0, 1, 2, 3, 8, 20, 1000];

const clock = () => D + 12 * HOUR;

async function seededFactory(rows: Row[] = fixture()): Promise<IDBFactory> {
  const factory = new IDBFactory();
  const raw = new BrowserRecordStore(factory);
  for (const row of rows) await raw.save('temperature_records', row);
  return factory;
}

async function start(factory: IDBFactory, store = new BrowserRecordStore(factory)) {
  const storage = new HACCPStorage({ bridge: noHost, store, clock });
  await storage.initializationPromise;
  return storage;
}

function since<T extends object>(list: T[], from: number, field = 'timestamp'): T[] {
  return list.filter((r) => firstDate(r, [field]) >= from);
}

/** Every part read fast equals the same part of the full list (same records, same order). */
async function expectSameParts(
  fast: HACCPStorage,
  full: () => Promise<object[]>,
  kind: DatedKind = 'temperatures',
  field = 'timestamp',
) {
  const parts: [string, object[]][] = [];
  for (const [name, from] of SINCE) {
    parts.push([`since ${name}`, await fast.getRecordsSince(kind, from)]);
  }
  for (const limit of LIMITS)
    parts.push([`${limit} newest`, await fast.getRecentRecords(kind, limit)]);
  const list = await full();
  const expected: [string, object[]][] = [
    ...SINCE.map(([name, from]): [string, object[]] => [`since ${name}`, since(list, from, field)]),
    ...LIMITS.map((limit): [string, object[]] => [`${limit} newest`, list.slice(0, limit)]),
  ];
  expect(parts).toEqual(expected);
}

describe('recent records, read without loading the whole kind', () => {
  it('give what the full list gives, in the browser store and in memory', async () => {
    const factory = await seededFactory();
    const store = new BrowserRecordStore(factory);
    const fast = await start(factory, store);
    const reference = await start(factory);
    await expectSameParts(fast, () => reference.getTemperatureRecords());
    // Nothing partial went into the cache: the full list is still to be read.
    expect(store.isLoaded('temperature_records')).toBe(false);
    // The day of the dashboard holds its 25 hours and nothing around them.
    const day = (await fast.getRecordsSince('temperatures', D)).filter(
      (r) => new Date(r.timestamp).getTime() < NEXT,
    );
    expect(day.map((r) => r.id)).toContain(temp(NEXT - 1));
    expect(day.map((r) => r.id)).not.toContain(temp(D - 1));

    vi.spyOn(console, 'error').mockImplementation(() => {});
    const broken = {
      open: () => {
        throw new Error('no IndexedDB');
      },
    } as unknown as IDBFactory;
    const memory = await start(broken);
    expect(memory.useBrowserStore).toBe(false);
    memory.memoryDB.temperature_records = fixture().map((r) => ({ ...r }));
    await expectSameParts(memory, () => memory.getTemperatureRecords());
    vi.restoreAllMocks();
  });

  it('stay exact while records are saved, updated and deleted, cached or not', async () => {
    const factory = await seededFactory();
    const store = new BrowserRecordStore(factory);
    const storage = await start(factory, store);
    const full = () => storage.getTemperatureRecords();
    const afresh = () => storage.invalidateCache('temperature_records');

    // Saved while the list is not loaded: a new record, then an older id tied with it.
    await storage.saveTemperatureRecord({ equipmentId: 'equip-1' } as never);
    await storage.saveTemperatureRecord({ id: temp(D), timestamp: iso(D + 12 * HOUR) } as never);
    await storage.saveTemperatureRecord({ id: 'temp-zz', timestamp: iso(D + 12 * HOUR) } as never);
    await storage.saveTemperatureRecord({ id: 'temp-aa', timestamp: iso(D + 12 * HOUR) } as never);
    await storage.deleteTemperatureRecord(temp(NEXT - 1));
    await storage.deleteTemperatureRecord('temp-legacy');
    await expectSameParts(storage, full);
    // Equal dates: the stored record in key order, then the added ones in the order added.
    const noon = (await storage.getRecordsSince('temperatures', D + 12 * HOUR)).filter(
      (r) => r.timestamp === iso(D + 12 * HOUR),
    );
    expect(noon.map((r) => r.id)).toEqual([temp(D), temp(D + 12 * HOUR), 'temp-zz', 'temp-aa']);

    // Loaded: answered from the full list, which keeps following the writes.
    await storage.saveTemperatureRecord({ id: 'temp-new', timestamp: iso(NEXT) } as never);
    await storage.deleteTemperatureRecord(temp(D - 1));
    await expectSameParts(storage, full);

    afresh();
    await storage.deleteTemperatureRecord(temp(D + 5 * HOUR));
    await storage.saveTemperatureRecord({ id: 'temp-legacy', timestamp: iso(D) } as never);
    await expectSameParts(storage, full);
    expect(store.isLoaded('temperature_records')).toBe(true);
  });

  it('see an update of the dated field at once', async () => {
    const factory = new IDBFactory();
    const storage = await start(factory);
    const saved = [];
    for (let i = 0; i < 5; i++) {
      saved.push(
        await storage.saveHazardRecord({ hazardType: 'bio', description: `${i}` } as never),
      );
    }
    const restarted = await start(factory);
    await restarted.updateHazardRecord(saved[0].id, {
      resolved: true,
      timestamp: iso(D + 14 * HOUR),
    });
    const newest = await restarted.getRecentRecords('hazards', 2);
    expect(newest.map((r) => [r.description, r.resolved])).toEqual([
      ['0', true],
      ['1', undefined],
    ]);
    await expectSameParts(restarted, () => restarted.getHazardRecords(), 'hazards');
  });

  it('productions and exits, dated by the user, are the full list filtered', async () => {
    const factory = new IDBFactory();
    const storage = await start(factory);
    await storage.saveProductionRecord({
      finishedProductName: 'a',
      productionDate: '2026-10-25',
    } as never);
    await storage.saveProductionRecord({
      finishedProductName: 'b',
      productionDate: iso(D - DAY),
    } as never);
    const restarted = await start(factory);
    expect(
      (await restarted.getRecordsSince('productions', D)).map((r) => r.finishedProductName),
    ).toEqual(['a']);
    expect(await restarted.getRecentRecords('productions', 5)).toHaveLength(2);
  });

  it('the five-year clean-up finds the old records among dated and other ids', async () => {
    const now = clock();
    const old = now - 6 * 365 * DAY;
    const kept = now - 4 * 365 * DAY;
    const factory = await seededFactory([
      { id: temp(old), timestamp: iso(old) },
      { id: temp(kept), timestamp: iso(kept) },
      { id: 'temp-legacy', timestamp: iso(old) },
      { id: temp(old + 1), note: 'no date' },
    ]);
    const storage = await start(factory);
    expect((await storage.getTemperatureRecords()).map((r) => r.id)).toEqual([
      temp(kept),
      temp(old + 1),
    ]);
  });

  it('a report period reads only the ids near it, and finds what the full lists give', async () => {
    const kinds: [StoreName, string, string][] = [
      ['temperature_records', 'temp', 'timestamp'],
      ['oil_records', 'oil', 'timestamp'],
      ['cleaning_records', 'cleaning', 'timestamp'],
      ['hazard_records', 'hazard', 'timestamp'],
      ['receptions', 'reception', 'timestamp'],
      ['cooling_records', 'cooling', 'startTime'],
      ['cooking_records', 'cooking', 'timestamp'],
      ['thermometer_calibrations', 'calibration', 'timestamp'],
      ['production_records', 'production', 'productionDate'],
    ];
    const factory = new IDBFactory();
    const raw = new BrowserRecordStore(factory);
    for (const [store, prefix, field] of kinds) {
      for (const { id, timestamp, note } of fixture()) {
        const renamed = typeof id === 'string' ? id.replace(/^temp/, prefix) : id;
        await raw.save(store, { id: renamed, [field]: timestamp, note, products: [] });
      }
    }
    const store = new BrowserRecordStore(factory);
    const fast = await start(factory, store);
    const reference = await start(factory);
    // Every kind's whole list loaded: its report is the full lists filtered.
    await Promise.all([
      reference.getTemperatureRecords(),
      reference.getOilRecords(),
      reference.getCleaningRecords(),
      reference.getHazardRecords(),
      reference.getReceptionRecords(),
      reference.getCoolingRecords(),
      reference.getCookingRecords(),
      reference.getThermometerCalibrations(),
      reference.getProductionRecords(),
    ]);
    const periods: [number, number][] = [
      [D, NEXT - 1],
      [D - 1, D - 1],
      [NEXT, NEXT],
      [D - 3 * DAY, D - 3 * DAY],
      [D - 21 * DAY, D + 31 * DAY],
      [D + 30 * DAY, D + 30 * DAY],
    ];
    for (const [from, to] of periods) {
      const got = await fast.getDataByDateRange(from, to);
      expect(got).toEqual(await reference.getDataByDateRange(from, to));
      if (from === D - 3 * DAY) {
        const notes = got.temperatures.map((r) => (r as { note?: string }).note);
        expect(notes).toContain('dated long before its id');
      }
    }
    for (const [name] of kinds.slice(0, -1)) expect(store.isLoaded(name)).toBe(false);
  });
});
