// Dates of the goods flow. Use-by dates are calendar days ("2026-05-15"):
// they are read as local days, never as midnight UTC, so a lot still good
// today is not shown as past in the first hours of the day.

const pad2 = (n: number) => n.toString().padStart(2, '0');
const CALENDAR_DAY = /^(\d{4})-(\d{2})-(\d{2})$/;

/** A date text or number as a Date; a bare YYYY-MM-DD is that local day at 00:00. Null when unreadable. */
export function readDate(value: string | number | null | undefined): Date | null {
  if (value === null || value === undefined || value === '') return null;
  if (typeof value === 'string') {
    const day = CALENDAR_DAY.exec(value.trim());
    if (day) return new Date(Number(day[1]), Number(day[2]) - 1, Number(day[3]));
  }
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** The local calendar day of a moment as YYYY-MM-DD. */
export function localDayKey(date: Date): string {
  return `${date.getFullYear()}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
}

/** A date-and-time input's value ("2026-05-15T09:05") for a moment, in local time. */
export function localDateTimeInput(date: Date): string {
  return `${localDayKey(date)}T${pad2(date.getHours())}:${pad2(date.getMinutes())}`;
}

/** True when a use-by day lies before today (local calendar days); false when unreadable. */
export function isPastDay(value: string | null | undefined, now: Date = new Date()): boolean {
  const day = readDate(value);
  if (!day) return false;
  return localDayKey(day) < localDayKey(now);
}

/** Local "dd/mm/yyyy à HH:MM"; null when the value does not read as a date. */
export function dayAtTime(value: string | number | null | undefined): string | null {
  const date = readDate(value);
  if (!date) return null;
  return `${pad2(date.getDate())}/${pad2(date.getMonth() + 1)}/${date.getFullYear()} à ${pad2(date.getHours())}:${pad2(date.getMinutes())}`;
}
