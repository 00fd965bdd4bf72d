// The points of a trend chart and their plain-text summary, from the stored
// readings of one piece of equipment or one fryer. Pure: the charts pass the
// records and the current moment in.
import type { Equipment, OilRecord, TemperatureRecord } from '@/storage/types';
import { oilActionRequired } from '../oilRules';
import { temperatureStatus } from '../temperatureRules';

export const TREND_PERIODS = [7, 30, 90] as const;
export type TrendPeriod = (typeof TREND_PERIODS)[number];

export interface TrendPoint {
  /** milliseconds since the epoch */
  time: number;
  value: number;
  /** judged non-conforming: marked on the chart */
  out: boolean;
}

export interface TimeSpan {
  start: number;
  end: number;
}

/** The last `days` calendar days, today included: from local midnight to the next midnight. */
export function trendWindow(days: number, now: Date): TimeSpan {
  return {
    start: new Date(now.getFullYear(), now.getMonth(), now.getDate() - (days - 1)).getTime(),
    end: new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1).getTime(),
  };
}

function timeWithin(timestamp: unknown, span: TimeSpan): number | null {
  if (typeof timestamp !== 'string') return null;
  const time = new Date(timestamp).getTime();
  return Number.isNaN(time) || time < span.start || time >= span.end ? null : time;
}

function byTime(points: TrendPoint[]): TrendPoint[] {
  return points.sort((a, b) => a.time - b.time);
}

/**
 * The readings of one piece of equipment in the window, oldest first. A stored
 * "ok" or "alert" is what was judged when it was taken; a reading without one
 * is judged against the equipment's present range.
 */
export function temperatureTrend(
  records: readonly TemperatureRecord[],
  equipment: Equipment,
  span: TimeSpan,
): TrendPoint[] {
  const points: TrendPoint[] = [];
  for (const record of records) {
    if (record.equipmentId !== equipment.id) continue;
    const time = timeWithin(record.timestamp, span);
    const value = Number(record.temperature);
    if (time === null || typeof record.temperature !== 'number' || !Number.isFinite(value)) {
      continue;
    }
    const status =
      record.status === 'ok' || record.status === 'alert'
        ? record.status
        : temperatureStatus(value, equipment);
    points.push({ time, value, out: status === 'alert' });
  }
  return byTime(points);
}

/** The polar-compound readings (tester and strips) of one fryer in the window, oldest first. */
export function oilTrend(
  records: readonly OilRecord[],
  fryerId: string,
  span: TimeSpan,
): TrendPoint[] {
  const points: TrendPoint[] = [];
  for (const record of records) {
    if (record.fryerId !== fryerId || record.method === 'visual') continue;
    const time = timeWithin(record.timestamp, span);
    if (time === null || typeof record.tpm !== 'number' || !Number.isFinite(record.tpm)) continue;
    points.push({ time, value: record.tpm, out: oilActionRequired(record.status, record.tpm) });
  }
  return byTime(points);
}

/** A measure in the French form: decimal comma, at most one decimal. */
export function frenchNumber(value: number): string {
  const rounded = Math.round(value * 10) / 10;
  return String(Object.is(rounded, -0) ? 0 : rounded).replace('.', ',');
}

export interface SummaryWords {
  /** e.g. ["relevé", "relevés"] */
  reading: readonly [string, string];
  unit: string;
}

/** E.g. "90 jours : 178 relevés, min 1,8 °C, max 6,2 °C, 3 hors limites". */
export function trendSummary(days: number, points: readonly TrendPoint[], words: SummaryWords) {
  const period = `${days} jours`;
  if (points.length === 0) return `${period} : aucun ${words.reading[0]}`;
  let min = Infinity;
  let max = -Infinity;
  let out = 0;
  for (const point of points) {
    min = Math.min(min, point.value);
    max = Math.max(max, point.value);
    if (point.out) out += 1;
  }
  const noun = points.length === 1 ? words.reading[0] : words.reading[1];
  return (
    `${period} : ${points.length} ${noun}, ` +
    `min ${frenchNumber(min)} ${words.unit}, max ${frenchNumber(max)} ${words.unit}, ` +
    `${out} hors limites`
  );
}
