import { describe, expect, it } from 'vitest';
import type { Equipment, OilRecord, TemperatureRecord } from '@/storage/types';
import { oilTrend, temperatureTrend, trendSummary, trendWindow } from './trendSeries';

/** A local moment: month is 1-based. */
const at = (month: number, day: number, h = 0, m = 0) => new Date(2026, month - 1, day, h, m);
const NOW = at(12, 16, 9, 30);

const fridge: Equipment = {
  id: 'equip-1',
  name: 'Frigo',
  type: 'cold',
  zone: 'Cuisine',
  minTemp: 0,
  maxTemp: 4,
  isActive: true,
};

let serial = 0;
const reading = (
  when: Date,
  temperature: number,
  status = temperature >= 0 && temperature <= 4 ? 'ok' : 'alert',
  equipmentId = 'equip-1',
): TemperatureRecord => ({
  id: `temp-${++serial}`,
  timestamp: when.toISOString(),
  equipmentId,
  temperature,
  operator: 'Léa',
  status,
});

const TEMPERATURE_WORDS = { reading: ['relevé', 'relevés'], unit: '°C' } as const;
const summarize = (days: number, records: TemperatureRecord[]) =>
  trendSummary(days, temperatureTrend(records, fridge, trendWindow(days, NOW)), TEMPERATURE_WORDS);

describe('temperature trend', () => {
  it.each([
    ['no reading', [], '7 jours : aucun relevé'],
    [
      'one reading',
      [reading(at(12, 16, 8), 3)],
      '7 jours : 1 relevé, min 3 °C, max 3 °C, 0 hors limites',
    ],
    [
      'readings out of range, decimal commas, other equipment left out',
      [
        reading(at(12, 15, 8), 1.84),
        reading(at(12, 15, 14), 6.2),
        reading(at(12, 14, 8), -0.5),
        reading(at(12, 14, 9), 50, 'ok', 'equip-2'),
      ],
      '7 jours : 3 relevés, min -0,5 °C, max 6,2 °C, 2 hors limites',
    ],
    [
      'the stored judgement kept; a reading without one judged on the present range',
      [reading(at(12, 15, 8), 5, 'ok'), reading(at(12, 15, 9), 5, '')],
      '7 jours : 2 relevés, min 5 °C, max 5 °C, 1 hors limites',
    ],
    [
      'unreadable time or temperature skipped',
      [
        { ...reading(at(12, 15, 8), 3), timestamp: 'hier' },
        { ...reading(at(12, 15, 8), 3), temperature: Number.NaN },
        reading(at(12, 15, 9), 2),
      ],
      '7 jours : 1 relevé, min 2 °C, max 2 °C, 0 hors limites',
    ],
  ])('%s', (_case, records, text) => {
    expect(summarize(7, records)).toBe(text);
  });

  it.each([
    [7, at(12, 10, 0, 0), true],
    [7, at(12, 9, 23, 59), false],
    [30, at(11, 17, 0, 0), true],
    [30, at(11, 16, 23, 59), false],
    [90, at(9, 18, 0, 0), true],
    [90, at(9, 17, 23, 59), false],
    [7, at(12, 16, 23, 59), true],
    [7, at(12, 17, 0, 0), false],
  ])('over %i days, a reading at %s is counted: %s', (days, when, counted) => {
    const points = temperatureTrend([reading(when, 3)], fridge, trendWindow(days, NOW));
    expect(points.length).toBe(counted ? 1 : 0);
  });

  it('gives the points oldest first, marking the non-conforming ones', () => {
    const records = [reading(at(12, 16, 8), 7), reading(at(12, 15, 8), 2)];
    expect(temperatureTrend(records, fridge, trendWindow(7, NOW))).toEqual([
      { time: at(12, 15, 8).getTime(), value: 2, out: false },
      { time: at(12, 16, 8).getTime(), value: 7, out: true },
    ]);
  });
});

describe('oil trend', () => {
  const check = (when: Date, method: string, status: string, tpm?: number): OilRecord => ({
    id: `oil_${++serial}`,
    timestamp: when.toISOString(),
    fryerId: 'fryer-1',
    method,
    status,
    operator: 'Léa',
    ...(tpm === undefined ? {} : { tpm }),
  });

  it('keeps the measured checks of the fryer, an action-requiring grade out of limits', () => {
    const points = oilTrend(
      [
        check(at(12, 16, 8), 'digital', 'good', 18),
        check(at(12, 15, 8), 'strips', 'good', 22),
        check(at(12, 14, 8), 'digital', 'warning', 21),
        check(at(12, 13, 8), 'visual', 'visual-alert'),
        { ...check(at(12, 13, 9), 'digital', 'critical', 30), fryerId: 'fryer-2' },
      ],
      'fryer-1',
      trendWindow(30, NOW),
    );
    expect(points.map((p) => [p.value, p.out])).toEqual([
      [21, true],
      [22, false],
      [18, false],
    ]);
    expect(trendSummary(30, points, { reading: ['mesure', 'mesures'], unit: '%' })).toBe(
      '30 jours : 3 mesures, min 18 %, max 22 %, 1 hors limites',
    );
  });
});
