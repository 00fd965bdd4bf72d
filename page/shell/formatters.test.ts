import { describe, expect, it } from 'vitest';
import {
  formatClockTime,
  formatDayDate,
  formatDateTime,
  formatDateTimeSeconds,
  formatDayMonth,
  formatDayMonthTime,
  formatLongDate,
  formatShortDate,
} from './formatters';

describe('date formatters', () => {
  const local = new Date(2026, 11, 14, 9, 5, 7);

  it('writes French long, short, date-time and clock forms in local time', () => {
    expect(formatLongDate(local)).toBe('14 décembre 2026');
    expect(formatLongDate(new Date(2026, 1, 1))).toBe('1 février 2026');
    expect(formatShortDate(local)).toBe('14/12/2026');
    expect(formatDateTime(local.toISOString())).toBe('14/12/2026 09:05');
    expect(formatClockTime(local)).toBe('09:05:07');
    expect(formatDayMonthTime(local.toISOString())).toBe('14/12 09:05');
    expect(formatDayMonth(local.getTime())).toBe('14/12');
    expect(formatDateTimeSeconds(local.toISOString())).toBe('14/12/2026 09:05:07');
  });

  it.each([undefined, null, '', 'pas une date', Number.NaN])(
    'answers "Date invalide" for %s',
    (value) => {
      expect(formatDateTime(value)).toBe('Date invalide');
      expect(formatLongDate(value)).toBe('Date invalide');
      expect(formatDayMonthTime(value)).toBe('Date invalide');
      expect(formatDayMonth(value)).toBe('Date invalide');
      expect(formatDateTimeSeconds(value)).toBe('Date invalide');
    },
  );
});

describe('formatDayDate', () => {
  it.each([
    ['2026-01-01', '01/01/2026'],
    ['2025-12-31', '31/12/2025'],
    ['', 'Date invalide'],
    [undefined, 'Date invalide'],
    ['31/12/2025', 'Date invalide'],
  ])('shows %j as %j from its digits, whatever the time zone', (value, shown) => {
    expect(formatDayDate(value)).toBe(shown);
  });
});
