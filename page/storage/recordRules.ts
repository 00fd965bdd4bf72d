// Rules the storage applies to records whatever the mode: ids, default dates,
// the kinds' own computations, and the newest-first order of record lists.

export type Clock = () => number;

/**
 * Ids "prefix-<milliseconds>". Two records of one kind made in the same
 * millisecond would otherwise share an id and the second would replace the
 * first, so the generator moves on to the next millisecond instead.
 */
export class IdGenerator {
  private readonly last = new Map<string, number>();

  constructor(private readonly clock: Clock = Date.now) {}

  next(prefix: string): string {
    const previous = this.last.get(prefix);
    let ms = this.clock();
    if (previous !== undefined && ms <= previous) ms = previous + 1;
    this.last.set(prefix, ms);
    return `${prefix}-${ms}`;
  }
}

function parseJsonText(text: string): unknown {
  const trimmed = text.trim();
  if (trimmed === '') return undefined;
  return JSON.parse(trimmed);
}

/** A reception's `products` as a list: JSON text (once or twice encoded) is decoded, anything else is []. */
export function normalizeReceptionProducts(value: unknown): unknown[] {
  if (Array.isArray(value)) return value;
  if (typeof value !== 'string') return [];
  try {
    let parsed = parseJsonText(value);
    if (typeof parsed === 'string') parsed = parseJsonText(parsed);
    return Array.isArray(parsed) ? parsed : [];
  } catch {
    return [];
  }
}

const DAY_ONLY = /^(\d{4})-(\d{2})-(\d{2})$/;

/**
 * Milliseconds of a stored moment. A day without time ("YYYY-MM-DD", as a
 * production date may be) is that day's local midnight: read as UTC it would
 * fall on the previous day west of Greenwich.
 */
function dateValue(value: unknown): number {
  if (typeof value === 'number') return value;
  if (typeof value !== 'string') return Number.NaN;
  const day = DAY_ONLY.exec(value);
  if (day) return new Date(Number(day[1]), Number(day[2]) - 1, Number(day[3])).getTime();
  return Date.parse(value);
}

/** Whole minutes from `startTime` to `endTime`, rounded; undefined when either is missing. */
export function coolingDuration(startTime: unknown, endTime: unknown): number | undefined {
  if (!startTime || !endTime) return undefined;
  const minutes = (dateValue(endTime) - dateValue(startTime)) / 60000;
  return Number.isFinite(minutes) ? Math.round(minutes) : undefined;
}

export const CALIBRATION_TOLERANCE = 0.5;

/** Deviation (measured − expected, two decimals) and the status it gives. */
export function calibrationResult(
  expectedTemp: unknown,
  measuredTemp: unknown,
): { deviation: number; status: 'conforme' | 'non-conforme' } {
  const deviation = Math.round((Number(measuredTemp) - Number(expectedTemp)) * 100) / 100;
  return {
    deviation,
    status: Math.abs(deviation) <= CALIBRATION_TOLERANCE ? 'conforme' : 'non-conforme',
  };
}

/**
 * Sorts the list in place by the date in `field`, newest first; records
 * without a readable date go last, ties keep their order.
 */
export function sortNewestFirst<T extends object>(list: T[], field: string): void {
  const keyed = list.map((record) => {
    const time = dateValue((record as Record<string, unknown>)[field]);
    return { time: Number.isNaN(time) ? -Infinity : time, record };
  });
  keyed.sort((a, b) => (a.time < b.time ? 1 : a.time > b.time ? -1 : 0));
  for (let i = 0; i < keyed.length; i++) list[i] = keyed[i].record;
}

/** The calendar date five years before `now`, same month, day and time (UTC). */
export function retentionCutoff(now: number): Date {
  const cutoff = new Date(now);
  cutoff.setUTCFullYear(cutoff.getUTCFullYear() - 5);
  return cutoff;
}

/** The first present of `fields` read as a date, or NaN. */
export function firstDate(record: object, fields: readonly string[]): number {
  const values = record as Record<string, unknown>;
  for (const field of fields) {
    const value = values[field];
    if (value !== undefined && value !== null && value !== '') return dateValue(value);
  }
  return Number.NaN;
}
