// Timing and conformity of a cooling: two hours to reach +10 °C (hot to cold)
// or -24 °C (fresh to frozen), with an alarm five minutes before the limit.
import { isPlausibleTemperature } from '@/shell/temperatureRange';
import type { BadgeTone } from '@/shell/ui';
import type { CoolingRecord } from '@/storage/types';

export type CoolingType = 'hot-to-cold' | 'fresh-to-frozen';

export const COOLING_ALERT_MINUTES = 115;
export const COOLING_LIMIT_MINUTES = 120;
export const HOT_TO_COLD_END_LIMIT = 10;
export const FRESH_TO_FROZEN_END_LIMIT = -24;
export const ALERT_CHECK_MS = 10_000;
export const DISPLAY_REFRESH_MS = 30_000;
export const RECENT_COOLING_COUNT = 10;

const MINUTE_MS = 60_000;

/** Whole minutes between two moments, halves upward (120 min 30 s → 121). */
export function minutesBetween(start: string | number | Date, end: string | number | Date): number {
  return Math.round((new Date(end).getTime() - new Date(start).getTime()) / MINUTE_MS);
}

/** Nearest tenth, halves upward; the tenths are first taken to 12 digits so 1.45 stays 1.5. */
export function roundToTenth(value: number): number {
  return Math.round(Number((value * 10).toPrecision(12))) / 10;
}

export function endTemperatureLimit(coolingType: string): number {
  return coolingType === 'hot-to-cold' ? HOT_TO_COLD_END_LIMIT : FRESH_TO_FROZEN_END_LIMIT;
}

/** Both limits are strict: exactly 120 minutes, or exactly the end limit, conforms. */
export function coolingEndStatus(
  coolingType: string,
  durationMinutes: number,
  endTemp: number,
): 'completed' | 'non-conforme' {
  const late = durationMinutes > COOLING_LIMIT_MINUTES;
  return late || endTemp > endTemperatureLimit(coolingType) ? 'non-conforme' : 'completed';
}

/** Prefill of the final-temperature field. */
export function endTemperaturePrefill(coolingType: string): string {
  return coolingType === 'hot-to-cold' ? '5' : '-24';
}

/** "-" without a value, "45min", "1h", "1h 5min". */
export function formatCoolingDuration(minutes: number | null | undefined): string {
  if (minutes === null || minutes === undefined || !Number.isFinite(minutes)) return '-';
  if (minutes < 60) return `${minutes}min`;
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest === 0 ? `${hours}h` : `${hours}h ${rest}min`;
}

export function isRunning(record: Pick<CoolingRecord, 'status'>): boolean {
  return record.status === 'in-progress';
}

/**
 * Running coolings whose timed alarm is due at `now`: the 115th minute has
 * been reached but not the 116th, and the record has not rung yet.
 */
export function timedAlertsDue(
  records: readonly CoolingRecord[],
  now: number,
  alerted: ReadonlySet<string>,
): CoolingRecord[] {
  return records.filter((record) => {
    if (!isRunning(record) || alerted.has(record.id)) return false;
    const minutes = minutesBetween(record.startTime, now);
    return minutes >= COOLING_ALERT_MINUTES && minutes < COOLING_ALERT_MINUTES + 1;
  });
}

/** On return to the foreground every running cooling past its 115th minute rings once. */
export function foregroundAlertsDue(
  records: readonly CoolingRecord[],
  now: number,
  alerted: ReadonlySet<string>,
): CoolingRecord[] {
  return records.filter(
    (record) =>
      isRunning(record) &&
      !alerted.has(record.id) &&
      minutesBetween(record.startTime, now) >= COOLING_ALERT_MINUTES,
  );
}

/** Text after a running cooling's start line. */
export function alertCountdownText(elapsedMinutes: number): string {
  const left = COOLING_ALERT_MINUTES - elapsedMinutes;
  return left > 0 ? `(Alerte dans ${left} min)` : '(Alerte déclenchée!)';
}

export function coolingTypeShort(coolingType: string): string {
  return coolingType === 'hot-to-cold' ? '🔥 Chaud→Froid' : '❄️ Frais→Congelé';
}

export function coolingBadge(status: string): { label: string; tone: BadgeTone } {
  if (status === 'completed') return { label: 'Conforme', tone: 'green' };
  if (status === 'non-conforme') return { label: 'Non-conforme', tone: 'red' };
  return { label: 'En cours', tone: 'blue' };
}

export interface CoolingForm {
  productName: string;
  coolingType: string;
  startTemp: string;
  operator: string;
  observations: string;
}

export const EMPTY_COOLING_FORM: CoolingForm = {
  productName: '',
  coolingType: 'hot-to-cold',
  startTemp: '',
  operator: '',
  observations: '',
};

export function canStartCooling(form: CoolingForm): boolean {
  return (
    form.productName.trim() !== '' &&
    form.coolingType !== '' &&
    form.startTemp.trim() !== '' &&
    isPlausibleTemperature(Number(form.startTemp)) &&
    form.operator.trim() !== ''
  );
}
