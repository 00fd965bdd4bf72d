/** Shown for a missing or unreadable date. */
export const INVALID_DATE_TEXT = 'Date invalide';

type DateInput = string | number | Date | null | undefined;

function toValidDate(value: DateInput): Date | null {
  if (value === null || value === undefined || value === '') return null;
  const date = value instanceof Date ? value : new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

const pad2 = (n: number) => n.toString().padStart(2, '0');

/** Long French date, e.g. "14 décembre 2026". */
export function formatLongDate(value: DateInput): string {
  const date = toValidDate(value);
  if (!date) return INVALID_DATE_TEXT;
  return date.toLocaleDateString('fr-FR', { day: 'numeric', month: 'long', year: 'numeric' });
}

/** Short French date, e.g. "14/12/2026". */
export function formatShortDate(value: DateInput): string {
  const date = toValidDate(value);
  if (!date) return INVALID_DATE_TEXT;
  return `${pad2(date.getDate())}/${pad2(date.getMonth() + 1)}/${date.getFullYear()}`;
}

/**
 * A day written "YYYY-MM-DD" (use-by dates) in the short French form, read
 * from its digits: going through a local-time Date would show the previous
 * day west of UTC.
 */
export function formatDayDate(value: string | null | undefined): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value?.trim() ?? '');
  if (!match) return INVALID_DATE_TEXT;
  return `${match[3]}/${match[2]}/${match[1]}`;
}

/** French date and time, e.g. "14/12/2026 15:30" (local time). */
export function formatDateTime(value: DateInput): string {
  const date = toValidDate(value);
  if (!date) return INVALID_DATE_TEXT;
  return `${formatShortDate(date)} ${pad2(date.getHours())}:${pad2(date.getMinutes())}`;
}

/** Day and month, e.g. "14/12" (local time), for chart axes. */
export function formatDayMonth(value: DateInput): string {
  const date = toValidDate(value);
  if (!date) return INVALID_DATE_TEXT;
  return `${pad2(date.getDate())}/${pad2(date.getMonth() + 1)}`;
}

/** Day, month and time for record lists, e.g. "14/12 15:30" (local time). */
export function formatDayMonthTime(value: DateInput): string {
  const date = toValidDate(value);
  if (!date) return INVALID_DATE_TEXT;
  return `${pad2(date.getDate())}/${pad2(date.getMonth() + 1)} ${pad2(date.getHours())}:${pad2(date.getMinutes())}`;
}

/** French default date and time with seconds, e.g. "14/12/2026 15:30:07" (local time). */
export function formatDateTimeSeconds(value: DateInput): string {
  const date = toValidDate(value);
  if (!date) return INVALID_DATE_TEXT;
  return `${formatShortDate(date)} ${formatClockTime(date)}`;
}

/** Clock time "hh:mm:ss" (local time). */
export function formatClockTime(value: Date): string {
  return `${pad2(value.getHours())}:${pad2(value.getMinutes())}:${pad2(value.getSeconds())}`;
}
