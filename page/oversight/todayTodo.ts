// What is still to be done today, worked out from the stored records and the
// current moment. Pure: the dashboard card reads the records and passes them in.
import { activeTasks, frequencyLabel, isCleaningDone } from '@/controls/cleaningRules';
import { COOLING_LIMIT_MINUTES, isRunning, minutesBetween } from '@/controls/coolingRules';
import { findHazardType } from '@/controls/hazardRules';
import { selectableEquipment } from '@/controls/temperatureRules';
import { candidateUnit, remainingStock, roundStock } from '@/goods/stock';
import { formatDayDate, formatShortDate } from '@/shell/formatters';
import type { SectionSelection } from '@/shell/sections';
import type {
  CleaningRecord,
  CleaningTask,
  CoolingRecord,
  Equipment,
  Fryer,
  HazardRecord,
  OilRecord,
  Reception,
  TemperatureRecord,
  ThermometerCalibration,
} from '@/storage/types';

export type TodoKind =
  'cooling' | 'hazard' | 'dlc' | 'temperature' | 'oil' | 'cleaning' | 'calibration';

export interface TodoItem {
  /** unique among the items, stable across reloads */
  key: string;
  kind: TodoKind;
  what: string;
  why: string;
  /** section that records what is missing */
  section: string;
  /** the item to have chosen in that section's form, when it has such a field */
  selection?: SectionSelection;
  /** past a limit: shown in red */
  urgent: boolean;
}

export interface TodoRecords {
  equipments: readonly Equipment[];
  temperatures: readonly TemperatureRecord[];
  fryers: readonly Fryer[];
  oils: readonly OilRecord[];
  cleaningTasks: readonly CleaningTask[];
  cleanings: readonly CleaningRecord[];
  coolings: readonly CoolingRecord[];
  receptions: readonly Reception[];
  hazards: readonly HazardRecord[];
  calibrations: readonly ThermometerCalibration[];
}

/** What the day's checks need: everything but the receptions, which only give the lots due. */
export type DayRecords = Omit<TodoRecords, 'receptions'>;

/** Readings taken before this local hour count for the morning, the others for the afternoon. */
export const AFTERNOON_HOUR = 12;
/** A thermometer is due once its last calibration is more than this many days old. */
export const CALIBRATION_MAX_DAYS = 30;
/** A thermometer withdrawn at its last calibration is no longer in use. */
const WITHDRAWN_ACTION = 'Thermomètre retiré du service';

const DAY_MS = 86_400_000;

interface TimeSpan {
  start: number;
  end: number;
}

const localMidnight = (now: Date, dayOffset = 0) =>
  new Date(now.getFullYear(), now.getMonth(), now.getDate() + dayOffset);

function isWithin(timestamp: unknown, span: TimeSpan): boolean {
  if (typeof timestamp !== 'string') return false;
  const time = new Date(timestamp).getTime();
  return !Number.isNaN(time) && time >= span.start && time < span.end;
}

/** The half-day now belongs to: midnight to noon, or noon to the next midnight. */
export function readingWindow(now: Date): TimeSpan & { morning: boolean } {
  const noon = new Date(now.getFullYear(), now.getMonth(), now.getDate(), AFTERNOON_HOUR);
  const morning = now.getTime() < noon.getTime();
  return morning
    ? { start: localMidnight(now).getTime(), end: noon.getTime(), morning }
    : { start: noon.getTime(), end: localMidnight(now, 1).getTime(), morning };
}

/** The cleaning period of a frequency: today, this week (from Monday) or this calendar month. */
export function cleaningPeriod(frequency: string | undefined, now: Date): TimeSpan {
  if (frequency === 'daily') {
    return { start: localMidnight(now).getTime(), end: localMidnight(now, 1).getTime() };
  }
  if (frequency === 'weekly') {
    const sinceMonday = (now.getDay() + 6) % 7;
    return {
      start: localMidnight(now, -sinceMonday).getTime(),
      end: localMidnight(now, 7 - sinceMonday).getTime(),
    };
  }
  return {
    start: new Date(now.getFullYear(), now.getMonth(), 1).getTime(),
    end: new Date(now.getFullYear(), now.getMonth() + 1, 1).getTime(),
  };
}

/**
 * From when the list needs the records of the kinds it checks by period: the
 * half-day for readings, the day for oil, the longer of this week and this
 * month for cleaning. Later moments need no older records. A day earlier
 * still: a date without time counts as UTC midnight here but as local
 * midnight in the storage's reads.
 */
export function todoReadsSince(now: Date): {
  temperatures: number;
  oils: number;
  cleanings: number;
} {
  const weekly = cleaningPeriod('weekly', now).start;
  const monthly = cleaningPeriod('monthly', now).start;
  return {
    temperatures: readingWindow(now).start - DAY_MS,
    oils: cleaningPeriod('daily', now).start - DAY_MS,
    cleanings: Math.min(weekly, monthly) - DAY_MS,
  };
}

/** Whole calendar days from today to a "YYYY-MM-DD" day, read from its digits; null when unreadable. */
export function daysUntil(day: string | undefined, now: Date): number | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day?.trim() ?? '');
  if (!match) return null;
  const target = Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  const today = Date.UTC(now.getFullYear(), now.getMonth(), now.getDate());
  return Math.round((target - today) / DAY_MS);
}

/** Whole local calendar days from a stored moment to now; null when unreadable. */
function daysSince(timestamp: string | undefined, now: Date): number | null {
  const time = timestamp ? new Date(timestamp) : null;
  if (!time || Number.isNaN(time.getTime())) return null;
  const then = Date.UTC(time.getFullYear(), time.getMonth(), time.getDate());
  const today = Date.UTC(now.getFullYear(), now.getMonth(), now.getDate());
  return Math.round((today - then) / DAY_MS);
}

function temperatureItems(records: TodoRecords, now: Date): TodoItem[] {
  const half = readingWindow(now);
  const read = new Set(
    records.temperatures.filter((r) => isWithin(r.timestamp, half)).map((r) => r.equipmentId),
  );
  return selectableEquipment(records.equipments)
    .filter((equipment) => !read.has(equipment.id))
    .map((equipment) => ({
      key: `temperature-${equipment.id}`,
      kind: 'temperature',
      what: equipment.name,
      why: half.morning
        ? 'Relevé de température du matin pas encore fait'
        : "Relevé de température de l'après-midi pas encore fait",
      section: 'equipment',
      selection: { equipmentId: equipment.id },
      urgent: false,
    }));
}

function oilItems(records: TodoRecords, now: Date): TodoItem[] {
  const today = { start: localMidnight(now).getTime(), end: localMidnight(now, 1).getTime() };
  const checked = new Set(
    records.oils.filter((r) => isWithin(r.timestamp, today)).map((r) => r.fryerId),
  );
  return records.fryers
    .filter((fryer) => fryer.isActive === true && !checked.has(fryer.id))
    .map((fryer) => ({
      key: `oil-${fryer.id}`,
      kind: 'oil',
      what: fryer.name,
      why: "Contrôle de l'huile pas encore fait aujourd'hui",
      section: 'oil',
      selection: { fryerId: fryer.id },
      urgent: false,
    }));
}

const CLEANING_WHY: Record<string, string> = {
  Quotidien: "Nettoyage quotidien pas encore fait aujourd'hui",
  Hebdomadaire: 'Nettoyage hebdomadaire pas encore fait cette semaine',
  Mensuel: 'Nettoyage mensuel pas encore fait ce mois-ci',
};

function cleaningItems(records: TodoRecords, now: Date): TodoItem[] {
  return activeTasks([...records.cleaningTasks])
    .filter((task) => {
      const period = cleaningPeriod(task.frequency, now);
      return !records.cleanings.some(
        (r) => r.taskId === task.id && isCleaningDone(r.status) && isWithin(r.timestamp, period),
      );
    })
    .map((task) => ({
      key: `cleaning-${task.id}`,
      kind: 'cleaning',
      what: task.zone ? `${task.name} - ${task.zone}` : task.name,
      why: CLEANING_WHY[frequencyLabel(task.frequency)],
      section: 'cleaning',
      selection: { taskId: task.id },
      urgent: false,
    }));
}

function coolingItems(records: TodoRecords, now: Date): TodoItem[] {
  return records.coolings.filter(isRunning).map((cooling) => {
    const elapsed = minutesBetween(cooling.startTime, now);
    const left = COOLING_LIMIT_MINUTES - elapsed;
    const known = Number.isFinite(elapsed);
    return {
      key: `cooling-${cooling.id}`,
      kind: 'cooling',
      what: `Refroidissement : ${cooling.productName}`,
      why: !known
        ? 'En cours : heure de départ illisible'
        : left >= 0
          ? `En cours depuis ${elapsed} min : il reste ${left} min avant la limite de 2h`
          : `Limite de 2h dépassée de ${-left} min : à terminer`,
      section: 'cooling',
      urgent: !known || left < 0,
    };
  });
}

/** Beyond this many lots past their use-by date, one line counts them: a forgotten stock must not hide the day's checks. */
export const EXPIRED_LOTS_LISTED = 3;

interface DueLot {
  key: string;
  what: string;
  dlc: string;
  days: number;
  inStock: string;
}

function dueLots(records: TodoRecords, now: Date): DueLot[] {
  const lots: DueLot[] = [];
  for (const reception of records.receptions) {
    (reception.products ?? []).forEach((line, index) => {
      const stock = roundStock(remainingStock(line), 2);
      if (!(stock > 0)) return;
      const dlc = line.dlc || line.expiryDate || '';
      const days = daysUntil(dlc, now);
      if (days === null || days > 1) return;
      const lot = line.lotNumber || line.batchNumber;
      lots.push({
        key: `dlc-${reception.id}-${line.id ?? index}`,
        what: lot ? `${line.name} (lot ${lot})` : line.name,
        dlc: dlc.trim(),
        days,
        inStock: `${stock} ${candidateUnit(line)} en stock`,
      });
    });
  }
  return lots;
}

function dlcItems(records: TodoRecords, now: Date): TodoItem[] {
  const lots = dueLots(records, now);
  const expired = lots.filter((lot) => lot.days < 0);
  const lotItem = (lot: DueLot): TodoItem => ({
    key: lot.key,
    kind: 'dlc',
    what: lot.what,
    why:
      lot.days < 0
        ? `DLC dépassée depuis le ${formatDayDate(lot.dlc)}, ${lot.inStock} : à retirer`
        : lot.days === 0
          ? `DLC aujourd'hui, ${lot.inStock}`
          : `DLC demain, ${lot.inStock}`,
    section: 'exits',
    urgent: lot.days < 0,
  });
  if (expired.length <= EXPIRED_LOTS_LISTED) return lots.map(lotItem);
  const oldest = expired.reduce((a, b) => (b.dlc < a.dlc ? b : a)).dlc;
  const expiredLine: TodoItem = {
    key: 'dlc-expired',
    kind: 'dlc',
    what: `${expired.length} lots à DLC dépassée ont encore du stock`,
    why: `DLC la plus ancienne : ${formatDayDate(oldest)}, à retirer ou à sortir du stock`,
    section: 'exits',
    urgent: true,
  };
  return [expiredLine, ...lots.filter((lot) => lot.days >= 0).map(lotItem)];
}

function hazardItems(records: TodoRecords): TodoItem[] {
  return records.hazards
    .filter((hazard) => hazard.resolved !== true)
    .map((hazard) => {
      const type = findHazardType(hazard.hazardType);
      return {
        key: `hazard-${hazard.id}`,
        kind: 'hazard',
        what: hazard.description?.trim()
          ? `Danger ${type ? type.label : hazard.hazardType} : ${hazard.description.trim()}`
          : `Danger ${type ? type.label : hazard.hazardType}`,
        why: `Non résolu, signalé le ${formatShortDate(hazard.timestamp)}`,
        section: 'hazards',
        urgent: true,
      };
    });
}

function calibrationItems(records: TodoRecords, now: Date): TodoItem[] {
  // The list is newest first: the first record of a name is its last calibration.
  const latest = new Map<string, ThermometerCalibration>();
  for (const record of records.calibrations) {
    const name = record.thermometerName?.trim();
    if (!name) continue;
    const key = name.toLocaleLowerCase('fr-FR');
    const known = latest.get(key);
    if (!known || new Date(record.timestamp).getTime() > new Date(known.timestamp).getTime()) {
      latest.set(key, record);
    }
  }
  const items: TodoItem[] = [];
  for (const [key, record] of latest) {
    if (record.correctiveActions?.includes(WITHDRAWN_ACTION)) continue;
    const days = daysSince(record.timestamp, now);
    if (days === null || days <= CALIBRATION_MAX_DAYS) continue;
    items.push({
      key: `calibration-${key}`,
      kind: 'calibration',
      what: `Sonde ${record.thermometerName.trim()}`,
      why: `Dernière calibration il y a ${days} jours (${formatShortDate(record.timestamp)})`,
      section: 'thermometer',
      urgent: false,
    });
  }
  return items;
}

/** Every due item, the most pressing kinds first. */
export function todayTodo(records: TodoRecords, now: Date): TodoItem[] {
  return [
    ...coolingItems(records, now),
    ...hazardItems(records),
    ...dlcItems(records, now),
    ...temperatureItems(records, now),
    ...oilItems(records, now),
    ...cleaningItems(records, now),
    ...calibrationItems(records, now),
  ];
}

/** The items that need no reception: all but the lots due, in the same order. */
export const dayChecks = (records: DayRecords, now: Date): TodoItem[] =>
  todayTodo({ ...records, receptions: [] }, now);
