import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { BrowserRecordStore } from '@/storage/browserRecordStore';
import { startStorage } from '@/storage/testSupport';
import {
  isWithinDay,
  loadDayActivity,
  localDayBounds,
  oilReading,
  type DayActivityKind,
} from './DashboardActivity';

const now = new Date(2026, 11, 14, 15, 30, 0);
const at = (day: number, h: number, m: number, s: number, ms = 0) =>
  new Date(2026, 11, day, h, m, s, ms).toISOString();

describe('dashboard day filter', () => {
  const bounds = localDayBounds(now);

  it.each([
    ['yesterday 23:59:30', at(13, 23, 59, 30), false],
    ['today 00:00:00', at(14, 0, 0, 0), true],
    ['today 23:59:59.000', at(14, 23, 59, 59), true],
    ['today 23:59:59.500', at(14, 23, 59, 59, 500), true],
    ['today 23:59:59.999', at(14, 23, 59, 59, 999), true],
    ['tomorrow 00:00:00', at(15, 0, 0, 0), false],
    ['unreadable text', 'hier', false],
    ['no timestamp', undefined, false],
  ])('%s → %s', (_name, timestamp, inside) => {
    expect(isWithinDay(timestamp, bounds)).toBe(inside);
  });
});

describe('loadDayActivity', () => {
  const source = (temperatures: unknown, hazards: unknown = []) => {
    const lists: Record<DayActivityKind, unknown> = {
      temperatures,
      oils: undefined,
      cleanings: 'not a list',
      receptions: [{ timestamp: at(13, 12, 0, 0) }],
      hazards,
    };
    return { getRecordsSince: async (kind: DayActivityKind) => lists[kind] };
  };

  it('counts every record of the day and lists the first 20 in store order', async () => {
    const readings = Array.from({ length: 25 }, (_, i) => ({
      id: `temp-${i}`,
      timestamp: at(14, 14, 59 - i, 0),
    }));
    const activity = await loadDayActivity(
      source([...readings, { id: 'old', timestamp: at(13, 23, 59, 30) }], [null, 7]),
      now,
    );
    expect(activity.counts).toEqual({
      temperatures: 25,
      oils: 0,
      cleanings: 0,
      receptions: 0,
      dangers: 0,
    });
    expect(activity.lists.temperatures.map((r) => r.id)).toEqual(
      readings.slice(0, 20).map((r) => r.id),
    );
  });

  it('counts the day from the stored records, whatever their ids', async () => {
    const factory = new IDBFactory();
    const raw = new BrowserRecordStore(factory);
    const stamps = [
      at(13, 23, 59, 59, 999),
      at(14, 0, 0, 0),
      at(14, 12, 0, 0),
      at(14, 23, 59, 59, 999),
      at(15, 0, 0, 0),
    ];
    for (const timestamp of stamps) {
      await raw.save('temperature_records', { id: `temp-${Date.parse(timestamp)}`, timestamp });
    }
    await raw.save('temperature_records', { id: 'restored', timestamp: at(14, 10, 0, 0) });
    const storage = await startStorage(factory, { clock: () => now.getTime() });
    const activity = await loadDayActivity(storage, now);
    expect(activity.lists.temperatures.map((r) => r.timestamp)).toEqual([
      at(14, 23, 59, 59, 999),
      at(14, 12, 0, 0),
      at(14, 10, 0, 0),
      at(14, 0, 0, 0),
    ]);
  });

  it('rejects when a read fails so the view can show zeros', async () => {
    const failing = {
      getRecordsSince: (kind: DayActivityKind) =>
        kind === 'oils'
          ? Promise.reject(new Error('store closed'))
          : source([]).getRecordsSince(kind),
    };
    await expect(loadDayActivity(failing, now)).rejects.toThrow('store closed');
  });
});

describe('oilReading', () => {
  it.each([
    [undefined, 'Visuel'],
    [null, 'Visuel'],
    ['', 'Visuel'],
    [0, 'Visuel'],
    [24, '24%'],
    ['18.5', '18.5%'],
  ])('%s → %s', (tpm, text) => expect(oilReading(tpm)).toBe(text));
});
