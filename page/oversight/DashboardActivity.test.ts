import { describe, expect, it } from 'vitest';
import { isWithinDay, loadDayActivity, localDayBounds, oilReading } from './DashboardActivity';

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
  const source = (temperatures: unknown, hazards: unknown = []) => ({
    getTemperatureRecords: async () => temperatures,
    getOilRecords: async () => undefined,
    getCleaningRecords: async () => 'not a list',
    getReceptions: async () => [{ timestamp: at(13, 12, 0, 0) }],
    getHazardRecords: async () => hazards,
  });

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

  it('rejects when a read fails so the view can show zeros', async () => {
    const failing = {
      ...source([]),
      getOilRecords: () => Promise.reject(new Error('store closed')),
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
