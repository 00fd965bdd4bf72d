import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  endOfDay,
  parseDayField,
  periodLimits,
  periodText,
  reportFileName,
  startOfDay,
  type PeriodType,
} from './reportPeriod';

// Local wall-clock moments: [year, month (1-12), day, hours, minutes, seconds, ms].
type Wall = [number, number, number, number?, number?, number?, number?];
const local = ([y, mo, d, h = 0, mi = 0, s = 0, ms = 0]: Wall) =>
  new Date(y, mo - 1, d, h, mi, s, ms);
const unused = { start: new Date(0), end: new Date(0) };

describe('period limits (local time)', () => {
  it.each<[string, PeriodType, Wall, Wall, Wall]>([
    ['today', 'daily', [2026, 3, 11, 14, 30], [2026, 3, 11], [2026, 3, 11, 23, 59, 59, 999]],
    [
      'today just after midnight',
      'daily',
      [2026, 3, 11, 0, 0, 1],
      [2026, 3, 11],
      [2026, 3, 11, 23, 59, 59, 999],
    ],
    [
      'week from a Wednesday',
      'weekly',
      [2026, 3, 11, 9],
      [2026, 3, 9],
      [2026, 3, 15, 23, 59, 59, 999],
    ],
    [
      'week on a Monday',
      'weekly',
      [2026, 3, 9, 0, 0],
      [2026, 3, 9],
      [2026, 3, 15, 23, 59, 59, 999],
    ],
    [
      'week on a Sunday: the Monday before',
      'weekly',
      [2026, 3, 15, 22],
      [2026, 3, 9],
      [2026, 3, 15, 23, 59, 59, 999],
    ],
    [
      'week across a month end',
      'weekly',
      [2026, 4, 2, 12],
      [2026, 3, 30],
      [2026, 4, 5, 23, 59, 59, 999],
    ],
    [
      'week across a year end',
      'weekly',
      [2027, 1, 1, 8],
      [2026, 12, 28],
      [2027, 1, 3, 23, 59, 59, 999],
    ],
    ['this month', 'monthly', [2026, 4, 30, 18], [2026, 4, 1], [2026, 4, 30, 23, 59, 59, 999]],
    [
      'February of a leap year',
      'monthly',
      [2028, 2, 10],
      [2028, 2, 1],
      [2028, 2, 29, 23, 59, 59, 999],
    ],
    ['December', 'monthly', [2026, 12, 31, 23, 59], [2026, 12, 1], [2026, 12, 31, 23, 59, 59, 999]],
  ])('%s', (_name, type, now, start, end) => {
    expect(periodLimits(type, local(now), unused)).toEqual({
      start: local(start),
      end: local(end),
    });
  });

  it('keeps the current limits for a custom period', () => {
    const current = { start: local([2026, 1, 5]), end: local([2026, 1, 9, 23, 59, 59, 999]) };
    expect(periodLimits('custom', local([2026, 6, 1]), current)).toBe(current);
  });
});

describe('custom date fields', () => {
  // West of Greenwich, where a day text read as UTC midnight falls on the evening before.
  const zone = process.env.TZ;
  beforeAll(() => void (process.env.TZ = 'America/Martinique'));
  afterAll(() => {
    if (zone === undefined) delete process.env.TZ;
    else process.env.TZ = zone;
  });

  it('give whole local days, the end day included to its last millisecond', () => {
    const first = parseDayField('2026-12-01')!;
    const last = parseDayField('2026-12-31')!;
    expect(startOfDay(first)).toEqual(local([2026, 12, 1]));
    expect(endOfDay(last)).toEqual(local([2026, 12, 31, 23, 59, 59, 999]));
    expect(new Date('2026-12-01').getDate()).toBe(30);
    expect(first.getDate()).toBe(1);
  });

  it.each(['', '2026-02-30', '2026-13-01', '01/12/2026', '2026-1-5'])('refuse "%s"', (text) => {
    expect(parseDayField(text)).toBeNull();
  });
});

describe('period texts', () => {
  const december = { start: local([2026, 12, 1]), end: local([2026, 12, 31, 23, 59, 59, 999]) };
  it.each([
    [december, 'Du 01/12/2026 au 31/12/2026', 'rapport-haccp-du-01-12-2026-au-31-12-2026.pdf'],
    [
      { start: local([2027, 1, 4]), end: local([2027, 1, 4, 23, 59, 59, 999]) },
      'Du 04/01/2027 au 04/01/2027',
      'rapport-haccp-du-04-01-2027-au-04-01-2027.pdf',
    ],
  ])('%#: the period line and the file name use local days', (period, text, file) => {
    expect(periodText(period)).toBe(text);
    expect(reportFileName(period)).toBe(file);
  });
});
