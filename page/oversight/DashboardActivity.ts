/** Records as the dashboard reads them; every field may be missing in stored data. */
export interface DashboardTemperature {
  id?: string;
  timestamp?: string;
  equipmentName?: string;
  temperature?: number | string;
  status?: string;
}
export interface DashboardOil {
  id?: string;
  timestamp?: string;
  fryerName?: string;
  tpm?: number | string | null;
  method?: string;
}
export interface DashboardCleaning {
  id?: string;
  timestamp?: string;
  taskName?: string;
  zone?: string;
}
export interface DashboardReception {
  id?: string;
  timestamp?: string;
  supplierName?: string;
  products?: Array<{ name?: string }>;
  status?: string;
}
export interface DashboardHazard {
  id?: string;
  timestamp?: string;
  hazardType?: string;
  resolved?: boolean;
}

export interface DayActivity {
  counts: {
    temperatures: number;
    oils: number;
    cleanings: number;
    receptions: number;
    dangers: number;
  };
  lists: {
    temperatures: DashboardTemperature[];
    oils: DashboardOil[];
    cleanings: DashboardCleaning[];
    receptions: DashboardReception[];
    dangers: DashboardHazard[];
  };
}

/** The five kinds the dashboard shows. */
export type DayActivityKind = 'temperatures' | 'oils' | 'cleanings' | 'receptions' | 'hazards';

/** Reads a kind's records dated from `since` on, newest first, without the older ones. */
export interface DayActivitySource {
  getRecordsSince(kind: DayActivityKind, since: number): Promise<unknown>;
}

export const DASHBOARD_LIST_LIMIT = 20;

export const EMPTY_ACTIVITY: DayActivity = {
  counts: { temperatures: 0, oils: 0, cleanings: 0, receptions: 0, dangers: 0 },
  lists: { temperatures: [], oils: [], cleanings: [], receptions: [], dangers: [] },
};

export interface DayBounds {
  /** local midnight starting the day, included */
  start: number;
  /** the next local midnight, excluded */
  end: number;
}

/** The local day of `now`: from its midnight to the next, the next one excluded. */
export function localDayBounds(now: Date): DayBounds {
  const start = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  const end = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
  return { start: start.getTime(), end: end.getTime() };
}

export function isWithinDay(timestamp: unknown, bounds: DayBounds): boolean {
  if (typeof timestamp !== 'string' && typeof timestamp !== 'number') return false;
  const time = new Date(timestamp).getTime();
  return !Number.isNaN(time) && time >= bounds.start && time < bounds.end;
}

function todays<T extends { timestamp?: string }>(result: unknown, bounds: DayBounds): T[] {
  if (!Array.isArray(result)) return [];
  return result.filter(
    (record): record is T =>
      typeof record === 'object' && record !== null && isWithinDay((record as T).timestamp, bounds),
  );
}

/**
 * The day's filter reads a date without time as UTC midnight and the storage
 * as local midnight: reading from a day earlier keeps every record it may keep.
 */
const READ_MARGIN_MS = 86_400_000;

/** Reads the five kinds one after the other and keeps today's records; a failure rejects. */
export async function loadDayActivity(source: DayActivitySource, now: Date): Promise<DayActivity> {
  const bounds = localDayBounds(now);
  const read = (kind: DayActivityKind) =>
    source.getRecordsSince(kind, bounds.start - READ_MARGIN_MS);
  const temperatures = todays<DashboardTemperature>(await read('temperatures'), bounds);
  const oils = todays<DashboardOil>(await read('oils'), bounds);
  const cleanings = todays<DashboardCleaning>(await read('cleanings'), bounds);
  const receptions = todays<DashboardReception>(await read('receptions'), bounds);
  const dangers = todays<DashboardHazard>(await read('hazards'), bounds);
  const first = <T>(list: T[]) => list.slice(0, DASHBOARD_LIST_LIMIT);
  return {
    counts: {
      temperatures: temperatures.length,
      oils: oils.length,
      cleanings: cleanings.length,
      receptions: receptions.length,
      dangers: dangers.length,
    },
    lists: {
      temperatures: first(temperatures),
      oils: first(oils),
      cleanings: first(cleanings),
      receptions: first(receptions),
      dangers: first(dangers),
    },
  };
}

/** Fryer name is followed by "24%" when a non-zero polar-compound value is set, else "Visuel". */
export function oilReading(tpm: DashboardOil['tpm']): string {
  if (tpm === null || tpm === undefined || tpm === '' || Number(tpm) === 0) return 'Visuel';
  return `${tpm}%`;
}
