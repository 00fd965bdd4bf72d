// Period limits of a report, all in local time: a day runs from 00:00:00.000
// to 23:59:59.999 so a record made in the last millisecond of the last day is
// still inside.

import { formatShortDate } from '@/shell/formatters';

export type PeriodType = 'daily' | 'weekly' | 'monthly' | 'custom';

export interface Period {
  start: Date;
  end: Date;
}

export function startOfDay(day: Date): Date {
  return new Date(day.getFullYear(), day.getMonth(), day.getDate(), 0, 0, 0, 0);
}

export function endOfDay(day: Date): Date {
  return new Date(day.getFullYear(), day.getMonth(), day.getDate(), 23, 59, 59, 999);
}

/**
 * The limits of a period type around `now`; the week starts on Monday (a
 * Sunday belongs to the week of the Monday before). "custom" keeps `current`.
 */
export function periodLimits(type: PeriodType, now: Date, current: Period): Period {
  switch (type) {
    case 'daily':
      return { start: startOfDay(now), end: endOfDay(now) };
    case 'weekly': {
      const daysSinceMonday = (now.getDay() + 6) % 7;
      const monday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - daysSinceMonday);
      const sunday = new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + 6);
      return { start: startOfDay(monday), end: endOfDay(sunday) };
    }
    case 'monthly':
      return {
        start: new Date(now.getFullYear(), now.getMonth(), 1),
        // Day 0 of the next month is the last day of this one.
        end: endOfDay(new Date(now.getFullYear(), now.getMonth() + 1, 0)),
      };
    case 'custom':
      return current;
  }
}

/**
 * The local calendar day of a date field's value ("YYYY-MM-DD"), or null when
 * it is empty or not a real day. Read as a local day: parsing the text as a
 * date would give midnight UTC, the previous evening west of Greenwich.
 */
export function parseDayField(value: string): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value);
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]) - 1, Number(match[3])];
  const date = new Date(year, month, day);
  // Refuses days that roll over, such as 2026-02-30.
  if (date.getFullYear() !== year || date.getMonth() !== month || date.getDate() !== day)
    return null;
  return date;
}

const pad2 = (n: number) => n.toString().padStart(2, '0');

/** The local calendar day as a date field's value, "YYYY-MM-DD". */
export function dayFieldValue(date: Date): string {
  return `${date.getFullYear()}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
}

/** "Du 01/12/2026 au 31/12/2026" */
export function periodText({ start, end }: Period): string {
  return `Du ${formatShortDate(start)} au ${formatShortDate(end)}`;
}

function fileDate(date: Date): string {
  return `${pad2(date.getDate())}-${pad2(date.getMonth() + 1)}-${date.getFullYear()}`;
}

/** "rapport-haccp-du-01-12-2026-au-31-12-2026.pdf" (local days). */
export function reportFileName({ start, end }: Period): string {
  return `rapport-haccp-du-${fileDate(start)}-au-${fileDate(end)}.pdf`;
}
