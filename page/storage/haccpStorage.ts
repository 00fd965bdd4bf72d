// The storage facade: the one way views read and write records. It picks where
// records live (desktop SQL store, else browser record store, else memory),
// gives records their ids and dates, applies the kinds' rules and announces
// every change as a window event.

import {
  browserRecordStore,
  type BrowserRecordStore,
  type IdTimeRange,
} from './browserRecordStore';
import {
  DEFAULT_CLEANING_TASKS,
  DEFAULT_EQUIPMENTS,
  DEFAULT_FRYERS,
  DEFAULT_SUPPLIERS,
} from './defaultData';
import { DesktopSQLiteService } from './desktopSqliteService';
import { hostBridge, type HostBridge } from './hostBridge';
import { deleteAllPhotos } from './photoFiles';
import {
  calibrationResult,
  coolingDuration,
  firstDate,
  IdGenerator,
  normalizeReceptionProducts,
  retentionCutoff,
  sortNewestFirst,
  type Clock,
} from './recordRules';
import { createSqlAdapters, type SqlAdapters } from './sqlMapping';
import { emitStorageChange, type ChangeKind } from './storageEvents';
import type {
  CleaningRecord,
  CleaningTask,
  CoolingRecord,
  CookingRecord,
  DatabaseStats,
  DateRangeData,
  Draft,
  Equipment,
  Fryer,
  HazardRecord,
  OilRecord,
  ProductionRecord,
  Reception,
  SalesRecord,
  Settings,
  StoreName,
  Supplier,
  TemperatureRecord,
  ThermometerCalibration,
} from './types';

type AnyRecord = Record<string, unknown>;
type Mode = 'sql' | 'browser' | 'memory';

/** The record kinds the facade keeps, with their store, event and list order. */
type KindStore = keyof SqlAdapters;

interface Kind {
  store: KindStore;
  event: ChangeKind;
  /** date field of the newest-first order; none for reference lists */
  sortField?: string;
  /**
   * prefix of the ids the facade makes, for kinds whose new records get their
   * date from the same clock as their id (never more than ID_DATE_MARGIN_MS
   * after the id's time): their recent records are read by id range
   */
  idPrefix?: string;
}

/**
 * How much later than the time in its id a record of a kind with `idPrefix`
 * may be dated: a day-only date, a clock that moved on between the id and
 * the date, ids moved on by a millisecond to stay unique.
 */
const ID_DATE_MARGIN_MS = 86_400_000;
/** Same for how much earlier, when looking for records older than five years. */
const RETENTION_ID_MARGIN_MS = 7 * 86_400_000;
/** How far, either way, a period's records are looked for beyond its bounds by their ids. */
const PERIOD_ID_MARGIN_MS = RETENTION_ID_MARGIN_MS;

const K = {
  equipments: { store: 'equipments', event: 'equipments' },
  suppliers: { store: 'suppliers', event: 'suppliers' },
  fryers: { store: 'oil_fryers', event: 'oil_fryers' },
  cleaningTasks: { store: 'cleaning_tasks', event: 'cleaning_tasks' },
  temperatures: {
    store: 'temperature_records',
    event: 'temperature-records',
    sortField: 'timestamp',
    idPrefix: 'temp',
  },
  oils: { store: 'oil_records', event: 'oil-records', sortField: 'timestamp', idPrefix: 'oil' },
  cleanings: {
    store: 'cleaning_records',
    event: 'cleaning-records',
    sortField: 'timestamp',
    idPrefix: 'cleaning',
  },
  hazards: {
    store: 'hazard_records',
    event: 'hazard-records',
    sortField: 'timestamp',
    idPrefix: 'hazard',
  },
  receptions: {
    store: 'receptions',
    event: 'receptions',
    sortField: 'timestamp',
    idPrefix: 'reception',
  },
  coolings: {
    store: 'cooling_records',
    event: 'cooling-records',
    sortField: 'startTime',
    idPrefix: 'cooling',
  },
  cookings: {
    store: 'cooking_records',
    event: 'cooking-records',
    sortField: 'timestamp',
    idPrefix: 'cooking',
  },
  calibrations: {
    store: 'thermometer_calibrations',
    event: 'thermometer-calibrations',
    sortField: 'timestamp',
    idPrefix: 'calibration',
  },
  // Production and exit dates are the user's, not the id's: these kinds are read whole.
  productions: {
    store: 'production_records',
    event: 'production-records',
    sortField: 'productionDate',
  },
  sales: { store: 'sales_records', event: 'sales-records', sortField: 'saleDate' },
} as const satisfies Record<string, Kind>;

/** The dated record kinds, with the record each lists. */
export interface DatedRecords {
  temperatures: TemperatureRecord;
  oils: OilRecord;
  cleanings: CleaningRecord;
  hazards: HazardRecord;
  receptions: Reception;
  coolings: CoolingRecord;
  cookings: CookingRecord;
  calibrations: ThermometerCalibration;
  productions: ProductionRecord;
  sales: SalesRecord;
}
export type DatedKind = keyof DatedRecords;

/** Part of a newest-first list: the records dated from `since` on, or the first `limit`. */
type DatedSelection =
  | { since: number }
  | { limit: number }
  /** every record that may be dated within the period; the caller filters */
  | { from: number; to: number };

/** When a record gets a new id, and what date comes with it. */
type IdRule =
  /** new id when the record has none */
  | { when: 'no-id' }
  /** new id when the record lacks its id or its date; the date becomes now */
  | { when: 'no-id-or-date'; date: string }
  /** new id when the record has none; the date becomes now */
  | { when: 'no-id-new-date'; date: string }
  /** new id when the record has none; the date becomes now only when it has none */
  | { when: 'no-id-keep-date'; date: string };

/**
 * Stores cleaned of records older than five years, in the order they are
 * cleaned: the stores the dashboard reads first, then the goods kinds.
 */
const RETAINED_STORES: readonly StoreName[] = [
  'temperature_records',
  'oil_records',
  'cleaning_records',
  'hazard_records',
  'cooling_records',
  'thermometer_calibrations',
  'receptions',
  'cooking_records',
  'production_records',
  'sales_records',
];
/** The date fields of the clean-up, tried in order. */
const RETENTION_DATE_FIELDS = [
  'timestamp',
  'recorded_at',
  'startTime',
  'start_time',
  'received_at',
  'productionDate',
  'saleDate',
];
const SQL_RETENTION: readonly [string, string][] = [
  ['temperature_records', 'recorded_at'],
  ['oil_records', 'recorded_at'],
  ['cleaning_records', 'completed_at'],
  ['hazard_records', 'recorded_at'],
  ['receptions', 'received_at'],
  ['cooling_records', 'start_time'],
  ['cooking_records', 'timestamp'],
  ['thermometer_calibrations', 'timestamp'],
];
const SQL_RETENTION_OPTIONAL: readonly [string, string][] = [
  ['production_records', 'productionDate'],
  ['sales_records', 'exitDate'],
];

const SQL_CLEARED_TABLES = [
  'temperature_records',
  'oil_records',
  'cleaning_records',
  'hazard_records',
  'receptions',
  'reception_products',
  'cooling_records',
  'cooking_records',
  'thermometer_calibrations',
  'equipments',
  'suppliers',
  'oil_fryers',
  'cleaning_tasks',
];

const CLEARED_EVENTS: readonly ChangeKind[] = [
  'temperature-records',
  'oil-records',
  'cleaning-records',
  'hazard-records',
  'receptions',
  'cooling-records',
  'cooking-records',
  'thermometer-calibrations',
  'production-records',
  'sales-records',
  'equipments',
  'suppliers',
  'oil-fryers',
  'cleaning-tasks',
];

/** Statistics labels, in display order, with the kind each counts. */
const STATS_LABELS: readonly [string, Kind][] = [
  ['Températures', K.temperatures],
  ['Huiles', K.oils],
  ['Nettoyages', K.cleanings],
  ['Dangers', K.hazards],
  ['Réceptions', K.receptions],
  ['Refroidissements', K.coolings],
  ['Cuissons', K.cookings],
  ['Calibrations', K.calibrations],
  ['Productions', K.productions],
  ['Sorties', K.sales],
];

const COMPANY_NAME_KEY = 'companyName';
const TODO_REMINDER_KEY = 'todoReminderEnabled';

export type MemoryDB = Record<KindStore, AnyRecord[]> & { settings: Map<string, string> };

function seedMemory(): MemoryDB {
  const copy = <T>(items: readonly T[]) => items.map((item) => structuredClone(item) as AnyRecord);
  return {
    equipments: copy(DEFAULT_EQUIPMENTS),
    suppliers: copy(DEFAULT_SUPPLIERS),
    oil_fryers: copy(DEFAULT_FRYERS),
    cleaning_tasks: copy(DEFAULT_CLEANING_TASKS),
    temperature_records: [],
    oil_records: [],
    cleaning_records: [],
    hazard_records: [],
    receptions: [],
    cooling_records: [],
    cooking_records: [],
    thermometer_calibrations: [],
    production_records: [],
    sales_records: [],
    settings: new Map(),
  };
}

function notFound(id: string, store: string): Error {
  return new Error(`Item with id ${id} not found in ${store}`);
}

function toTime(value: Date | string | number): number {
  return value instanceof Date ? value.getTime() : new Date(value).getTime();
}

/** The ids that hold every record a selection may take. */
function idRange(selection: DatedSelection, field: string): IdTimeRange<AnyRecord> {
  if ('since' in selection) return { from: selection.since - ID_DATE_MARGIN_MS };
  if ('limit' in selection) {
    return { newestFirst: true, enough: newestEnough(field, selection.limit) };
  }
  return { from: selection.from - PERIOD_ID_MARGIN_MS, to: selection.to + PERIOD_ID_MARGIN_MS };
}

/**
 * Stop condition of a walk down the dated ids, newest first: once `limit`
 * dated records are read, an id older than the oldest of their dates by more
 * than the margin holds a record that cannot be among the `limit` newest.
 * Records without a readable date go last and never count.
 */
function newestEnough(field: string, limit: number) {
  let dated = 0;
  let oldest = Infinity;
  return (record: AnyRecord, idTime: number): boolean => {
    if (dated < limit) {
      const time = firstDate(record, [field]);
      if (!Number.isNaN(time)) {
        dated++;
        oldest = Math.min(oldest, time);
      }
      return false;
    }
    return idTime < oldest - ID_DATE_MARGIN_MS;
  };
}

export interface HACCPStorageOptions {
  bridge?: HostBridge;
  sql?: DesktopSQLiteService;
  store?: BrowserRecordStore;
  clock?: Clock;
}

/** One default reference item and the kind it belongs to. */
interface DefaultItem {
  kind: Kind;
  record: AnyRecord;
}

/** Per-update hooks of a kind: the kind's rules on the merged record. */
interface UpdateRules {
  /** fail with the store's not-found error when the record is missing */
  strict?: boolean;
  apply?: (merged: AnyRecord, changes: AnyRecord) => AnyRecord;
}

export class HACCPStorage {
  useDesktopHost: boolean;
  platform: string;
  useBrowserStore = false;
  isInitialized = false;
  readonly initializationPromise: Promise<void>;
  memoryDB: MemoryDB = seedMemory();

  private readonly bridge: HostBridge;
  private readonly sql: DesktopSQLiteService;
  private readonly store: BrowserRecordStore;
  private readonly sqlKinds: SqlAdapters;
  private readonly clock: Clock;
  private readonly ids: IdGenerator;
  /** Cache version of each store at its last sort: an unchanged list is not sorted again. */
  private readonly sortedVersions = new Map<StoreName, number>();
  /**
   * The background clean-up of each store, while it may still run: every
   * operation on a kind waits for its own store's, so that no caller ever sees
   * a record the clean-up removes, and a write is never undone by it.
   */
  private readonly cleanups = new Map<StoreName, Promise<void>>();

  constructor(options: HACCPStorageOptions = {}) {
    this.bridge = options.bridge ?? hostBridge;
    this.sql = options.sql ?? new DesktopSQLiteService(this.bridge);
    this.store = options.store ?? browserRecordStore;
    this.clock = options.clock ?? Date.now;
    this.ids = new IdGenerator(this.clock);
    this.sqlKinds = createSqlAdapters(this.sql);
    this.useDesktopHost = this.bridge.isDesktopHost();
    this.platform = this.useDesktopHost ? 'desktop' : 'web';
    this.initializationPromise = this.initialize();
  }

  // ---- Initialisation -------------------------------------------------------

  /** Ends in exactly one mode and never rejects: every failure has a fallback. */
  private async initialize(): Promise<void> {
    if (this.isInitialized) return;
    if (this.useDesktopHost) {
      try {
        await this.sql.initializeDatabase();
        this.isInitialized = true;
        await this.getTemperatureRecords();
        await this.cleanupOldRecords();
        await this.ensureDefaultData();
        return;
      } catch (error) {
        console.error('HACCPStorage: SQL store unavailable, using the browser record store', error);
        this.useDesktopHost = false;
        this.useBrowserStore = true;
        this.platform = 'web';
      }
    }
    try {
      await this.store.initialize();
    } catch (error) {
      console.error(
        'HACCPStorage: browser record store unavailable, records stay in memory',
        error,
      );
      this.useBrowserStore = false;
      this.platform = 'web';
      this.isInitialized = true;
      return;
    }
    this.useBrowserStore = true;
    this.isInitialized = true;
    // Reading the old end of every store takes long with years of records:
    // the views start at once, each kind once its own store is cleaned.
    this.cleanUpInBackground();
    try {
      await this.ensureDefaultData();
    } catch (error) {
      // The store works; a failed default write must not send records to memory.
      console.error('HACCPStorage: writing the default reference data failed', error);
    }
  }

  private mode(): Mode {
    if (this.useDesktopHost) return 'sql';
    return this.useBrowserStore ? 'browser' : 'memory';
  }

  private async ready(): Promise<void> {
    if (!this.isInitialized) await this.initializationPromise;
  }

  /** Initialised, and the kind's store cleaned of old records. */
  private async readyFor(kind: Kind): Promise<void> {
    await this.ready();
    const cleanup = this.cleanups.get(kind.store);
    if (cleanup) await cleanup;
  }

  private now(): string {
    return new Date(this.clock()).toISOString();
  }

  // ---- Generic operations ---------------------------------------------------

  private withId<T extends object>(record: T, prefix: string, rule: IdRule): AnyRecord {
    const r = record as AnyRecord;
    const hasDate = rule.when !== 'no-id' && Boolean(r[rule.date]);
    const needsId = !r.id || (rule.when === 'no-id-or-date' && !hasDate);
    if (!needsId) return { ...r };
    const result: AnyRecord = { ...r, id: this.ids.next(prefix) };
    if (rule.when === 'no-id-or-date' || rule.when === 'no-id-new-date') {
      result[rule.date] = this.now();
    } else if (rule.when === 'no-id-keep-date' && !hasDate) {
      result[rule.date] = this.now();
    }
    return result;
  }

  private async list<T>(kind: Kind, all = false): Promise<T[]> {
    await this.readyFor(kind);
    switch (this.mode()) {
      case 'sql': {
        const adapter = this.sqlKinds[kind.store];
        return (await (all && adapter.listAll ? adapter.listAll() : adapter.list())) as T[];
      }
      case 'browser':
        // A copy: the cache stays the store's, and a reloaded list is a new value for the views.
        return (await this.sortedCache(kind)).slice() as T[];
      case 'memory': {
        // Sorted like the other modes: the views show the first records as the most recent.
        const copy = this.memoryDB[kind.store].slice();
        if (kind.sortField) sortNewestFirst(copy, kind.sortField);
        return copy as T[];
      }
    }
  }

  /** The browser store's cached list of the kind, in the kind's order: never hand it out. */
  private async sortedCache(kind: Kind): Promise<AnyRecord[]> {
    const list = await this.store.getAll<AnyRecord>(kind.store);
    if (kind.sortField) {
      const version = this.store.cacheVersion(kind.store);
      if (this.sortedVersions.get(kind.store) !== version) {
        sortNewestFirst(list, kind.sortField);
        this.sortedVersions.set(kind.store, version);
      }
    }
    return list;
  }

  /**
   * Part of a kind's newest-first list, exactly as the full list would give
   * it. In the browser store, while the full list is not loaded, only the
   * recent end of the dated ids is read (plus the records with other ids), and
   * nothing goes into the cache.
   */
  private async dated<T>(kind: Kind, selection: DatedSelection): Promise<T[]> {
    await this.readyFor(kind);
    const field = kind.sortField ?? 'timestamp';
    const pick = (newestFirst: AnyRecord[]) => {
      if ('since' in selection) {
        return newestFirst.filter((r) => firstDate(r, [field]) >= selection.since);
      }
      return 'limit' in selection
        ? newestFirst.slice(0, Math.max(0, selection.limit))
        : newestFirst;
    };
    const prefix = kind.idPrefix;
    if (this.mode() === 'browser' && (!prefix || this.store.isLoaded(kind.store))) {
      // Only the part taken is copied out of the loaded list.
      const cached = await this.sortedCache(kind);
      if ('limit' in selection) return cached.slice(0, Math.max(0, selection.limit)) as T[];
      if (!('since' in selection)) return cached.slice() as T[];
      let taken = 0;
      while (taken < cached.length && firstDate(cached[taken], [field]) >= selection.since) {
        taken++;
      }
      return cached.slice(0, taken) as T[];
    }
    if (this.mode() !== 'browser' || !prefix) {
      return pick(await this.list<AnyRecord>(kind)) as T[];
    }
    const records = await this.store.getByIdTime<AnyRecord>(
      kind.store,
      prefix,
      idRange(selection, field),
    );
    // The full list's order first, so that equal dates keep the same order.
    this.store.inListOrder(kind.store, records);
    sortNewestFirst(records, field);
    return pick(records) as T[];
  }

  private async saveRecord<T>(kind: Kind, record: AnyRecord): Promise<T> {
    await this.readyFor(kind);
    let saved: AnyRecord;
    switch (this.mode()) {
      case 'sql':
        await this.sqlKinds[kind.store].save(record);
        saved = record;
        break;
      case 'browser':
        saved = await this.store.save(kind.store, record);
        break;
      case 'memory': {
        const list = this.memoryDB[kind.store];
        const index = list.findIndex((r) => r.id === record.id);
        if (index >= 0) list[index] = record;
        else list.push(record);
        saved = record;
        break;
      }
    }
    emitStorageChange(kind.event, saved);
    return saved as T;
  }

  private async findOne(kind: Kind, id: string): Promise<AnyRecord | null> {
    switch (this.mode()) {
      case 'sql':
        return this.sqlKinds[kind.store].findOne(id);
      case 'browser':
        return (await this.store.get<AnyRecord>(kind.store, id)) ?? null;
      case 'memory':
        return this.memoryDB[kind.store].find((r) => r.id === id) ?? null;
    }
  }

  /**
   * Merges the changes into the stored record and sends the kind's event. A
   * missing record fails with the not-found text for strict kinds; for the
   * others nothing is written and the event is still sent.
   */
  private async updateRecord<T>(
    kind: Kind,
    id: string,
    changes: AnyRecord,
    rules: UpdateRules = {},
  ): Promise<T | null> {
    await this.readyFor(kind);
    let updated: AnyRecord | null = null;
    const mode = this.mode();
    const sqlUpdate = this.sqlKinds[kind.store].update;
    if (mode === 'sql' && sqlUpdate) {
      await sqlUpdate(id, changes);
      updated = await this.findOne(kind, id);
    } else if (mode === 'browser' && rules.strict && !rules.apply) {
      updated = await this.store.update<AnyRecord>(kind.store, id, changes);
    } else {
      const existing = await this.findOne(kind, id);
      if (existing) {
        const merged = { ...existing, ...changes, id };
        const result = rules.apply ? rules.apply(merged, changes) : merged;
        updated = await this.writeMerged(kind, result);
      } else if (rules.strict) {
        throw notFound(id, kind.store);
      }
    }
    emitStorageChange(kind.event, { id, updates: changes });
    return updated as T | null;
  }

  private async writeMerged(kind: Kind, record: AnyRecord): Promise<AnyRecord> {
    switch (this.mode()) {
      case 'sql':
        await this.sqlKinds[kind.store].save(record);
        return record;
      case 'browser':
        return this.store.save(kind.store, record);
      case 'memory': {
        const list = this.memoryDB[kind.store];
        const index = list.findIndex((r) => r.id === record.id);
        if (index >= 0) list[index] = record;
        return record;
      }
    }
  }

  private async deleteRecord(kind: Kind, id: string): Promise<void> {
    await this.readyFor(kind);
    switch (this.mode()) {
      case 'sql':
        await this.sqlKinds[kind.store].remove(id);
        break;
      case 'browser':
        await this.store.delete(kind.store, id);
        break;
      case 'memory':
        this.memoryDB[kind.store] = this.memoryDB[kind.store].filter((r) => r.id !== id);
        break;
    }
    emitStorageChange(kind.event, { id });
  }

  /** Drops the browser record store's cached list(s) so that the next read goes to the store. */
  invalidateCache(store?: StoreName): void {
    if (this.mode() === 'browser') this.store.invalidateCache(store);
  }

  // ---- Reference data -------------------------------------------------------

  getEquipments = () => this.list<Equipment>(K.equipments);
  getAllEquipments = () => this.list<Equipment>(K.equipments, true);
  saveEquipment = (e: Draft<Equipment, 'id'>) =>
    this.saveRecord<Equipment>(K.equipments, this.withId(e, 'equipment', { when: 'no-id' }));
  updateEquipment = (id: string, changes: Partial<Equipment>) =>
    this.updateRecord<Equipment>(K.equipments, id, changes);
  deleteEquipment = (id: string) => this.deleteRecord(K.equipments, id);

  getSuppliers = () => this.list<Supplier>(K.suppliers);
  getAllSuppliers = () => this.list<Supplier>(K.suppliers, true);
  saveSupplier = (s: Draft<Supplier, 'id'>) =>
    this.saveRecord<Supplier>(K.suppliers, this.withId(s, 'supplier', { when: 'no-id' }));
  updateSupplier = (id: string, changes: Partial<Supplier>) =>
    this.updateRecord<Supplier>(K.suppliers, id, changes);
  deleteSupplier = (id: string) => this.deleteRecord(K.suppliers, id);

  getFryers = () => this.list<Fryer>(K.fryers);
  getAllFryers = () => this.list<Fryer>(K.fryers, true);
  saveFryer = (f: Draft<Fryer, 'id'>) =>
    this.saveRecord<Fryer>(K.fryers, this.withId(f, 'oil_fryer', { when: 'no-id' }));
  updateFryer = (id: string, changes: Partial<Fryer>) =>
    this.updateRecord<Fryer>(K.fryers, id, changes);
  deleteFryer = (id: string) => this.deleteRecord(K.fryers, id);

  getCleaningTasks = () => this.list<CleaningTask>(K.cleaningTasks);
  getAllCleaningTasks = () => this.list<CleaningTask>(K.cleaningTasks, true);
  saveCleaningTask = (t: Draft<CleaningTask, 'id'>) =>
    this.saveRecord<CleaningTask>(
      K.cleaningTasks,
      this.withId(t, 'cleaning_task', { when: 'no-id' }),
    );
  updateCleaningTask = (id: string, changes: Partial<CleaningTask>) =>
    this.updateRecord<CleaningTask>(K.cleaningTasks, id, changes);
  deleteCleaningTask = (id: string) => this.deleteRecord(K.cleaningTasks, id);

  // ---- Daily controls ---------------------------------------------------------

  getTemperatureRecords = () => this.list<TemperatureRecord>(K.temperatures);
  saveTemperatureRecord = (r: Draft<TemperatureRecord, 'id' | 'timestamp'>) =>
    this.saveRecord<TemperatureRecord>(
      K.temperatures,
      this.withId(r, 'temp', { when: 'no-id-or-date', date: 'timestamp' }),
    );
  deleteTemperatureRecord = (id: string) => this.deleteRecord(K.temperatures, id);

  getOilRecords = () => this.list<OilRecord>(K.oils);
  saveOilRecord = (r: Draft<OilRecord, 'id' | 'timestamp'>) =>
    this.saveRecord<OilRecord>(
      K.oils,
      this.withId(r, 'oil', { when: 'no-id-or-date', date: 'timestamp' }),
    );
  deleteOilRecord = (id: string) => this.deleteRecord(K.oils, id);

  getCleaningRecords = () => this.list<CleaningRecord>(K.cleanings);
  saveCleaningRecord = (r: Draft<CleaningRecord, 'id' | 'timestamp' | 'status'>) => {
    const record = this.withId(r, 'cleaning', { when: 'no-id-or-date', date: 'timestamp' });
    if (record.id !== (r as AnyRecord).id) record.status = 'completed';
    return this.saveRecord<CleaningRecord>(K.cleanings, record);
  };
  deleteCleaningRecord = (id: string) => this.deleteRecord(K.cleanings, id);

  getHazardRecords = () => this.list<HazardRecord>(K.hazards);
  saveHazardRecord = (r: Draft<HazardRecord, 'id' | 'timestamp'>) =>
    this.saveRecord<HazardRecord>(
      K.hazards,
      this.withId(r, 'hazard', { when: 'no-id-or-date', date: 'timestamp' }),
    );
  updateHazardRecord = (id: string, changes: Partial<HazardRecord>) =>
    this.updateRecord<HazardRecord>(K.hazards, id, changes, { strict: true });
  deleteHazardRecord = (id: string) => this.deleteRecord(K.hazards, id);

  getCoolingRecords = () => this.list<CoolingRecord>(K.coolings);
  saveCoolingRecord = (r: Draft<CoolingRecord, 'id' | 'startTime'>) =>
    this.saveRecord<CoolingRecord>(
      K.coolings,
      this.withId(r, 'cooling', { when: 'no-id-or-date', date: 'startTime' }),
    );
  /** Once both times are known, `duration` is the whole minutes between them. */
  updateCoolingRecord = (id: string, changes: Partial<CoolingRecord>) =>
    this.updateRecord<CoolingRecord>(K.coolings, id, changes, {
      apply: (merged) => {
        const duration = coolingDuration(merged.startTime, merged.endTime);
        return duration === undefined ? merged : { ...merged, duration };
      },
    });
  deleteCoolingRecord = (id: string) => this.deleteRecord(K.coolings, id);

  getCookingRecords = () => this.list<CookingRecord>(K.cookings);
  saveCookingRecord = (r: Draft<CookingRecord, 'id' | 'timestamp'>) =>
    this.saveRecord<CookingRecord>(
      K.cookings,
      this.withId(r, 'cooking', { when: 'no-id-new-date', date: 'timestamp' }),
    );
  updateCookingRecord = (id: string, changes: Partial<CookingRecord>) =>
    this.updateRecord<CookingRecord>(K.cookings, id, changes);
  deleteCookingRecord = (id: string) => this.deleteRecord(K.cookings, id);

  getThermometerCalibrations = () => this.list<ThermometerCalibration>(K.calibrations);
  /** Deviation and status are always computed here from the two temperatures. */
  saveThermometerCalibration = (
    r: Draft<ThermometerCalibration, 'id' | 'timestamp' | 'deviation' | 'status'>,
  ) => {
    const record = this.withId(r, 'calibration', { when: 'no-id-new-date', date: 'timestamp' });
    return this.saveRecord<ThermometerCalibration>(K.calibrations, {
      ...record,
      ...calibrationResult(record.expectedTemp, record.measuredTemp),
    });
  };
  updateThermometerCalibration = (id: string, changes: Partial<ThermometerCalibration>) =>
    this.updateRecord<ThermometerCalibration>(K.calibrations, id, changes, {
      apply: (merged, c) => {
        const temperatureChanged = 'measuredTemp' in c || 'expectedTemp' in c;
        const bothKnown = merged.measuredTemp != null && merged.expectedTemp != null;
        if (!temperatureChanged || !bothKnown) return merged;
        return { ...merged, ...calibrationResult(merged.expectedTemp, merged.measuredTemp) };
      },
    });
  deleteThermometerCalibration = (id: string) => this.deleteRecord(K.calibrations, id);

  // ---- Goods flow -------------------------------------------------------------

  getReceptionRecords = () => this.list<Reception>(K.receptions);
  getReceptions = () => this.getReceptionRecords();
  saveReceptionRecord = (r: Draft<Reception, 'id' | 'timestamp'>) => {
    const record = this.withId(r, 'reception', { when: 'no-id-or-date', date: 'timestamp' });
    record.products = normalizeReceptionProducts(record.products);
    return this.saveRecord<Reception>(K.receptions, record);
  };
  saveReception = (r: Draft<Reception, 'id' | 'timestamp'>) => this.saveReceptionRecord(r);
  updateReceptionRecord = (id: string, changes: Partial<Reception>) => {
    const fixed: AnyRecord = { ...changes };
    if ('products' in fixed) fixed.products = normalizeReceptionProducts(fixed.products);
    return this.updateRecord<Reception>(K.receptions, id, fixed, { strict: true });
  };
  updateReception = (id: string, changes: Partial<Reception>) =>
    this.updateReceptionRecord(id, changes);
  deleteReceptionRecord = (id: string) => this.deleteRecord(K.receptions, id);
  deleteReception = (id: string) => this.deleteReceptionRecord(id);

  getProductionRecords = () => this.list<ProductionRecord>(K.productions);
  saveProductionRecord = (r: Draft<ProductionRecord, 'id' | 'productionDate'>) =>
    this.saveRecord<ProductionRecord>(
      K.productions,
      this.withId(r, 'production', { when: 'no-id-keep-date', date: 'productionDate' }),
    );
  updateProductionRecord = (id: string, changes: Partial<ProductionRecord>) =>
    this.updateRecord<ProductionRecord>(K.productions, id, changes);

  getSalesRecords = () => this.list<SalesRecord>(K.sales);
  saveSalesRecord = (r: Draft<SalesRecord, 'id' | 'saleDate'>) =>
    this.saveRecord<SalesRecord>(
      K.sales,
      this.withId(r, 'sales', { when: 'no-id-keep-date', date: 'saleDate' }),
    );

  // ---- Recent records ----------------------------------------------------------

  /** The kind's records dated `since` (epoch ms) or later, newest first. */
  getRecordsSince = <N extends DatedKind>(kind: N, since: number) =>
    this.dated<DatedRecords[N]>(K[kind], { since });
  /** The first `limit` records of the kind's newest-first list. */
  getRecentRecords = <N extends DatedKind>(kind: N, limit: number) =>
    this.dated<DatedRecords[N]>(K[kind], { limit });

  // ---- Settings ---------------------------------------------------------------

  async getSettings(): Promise<Settings> {
    await this.ready();
    let value: string | null | undefined;
    switch (this.mode()) {
      case 'sql':
        value = await this.sql.getSetting(COMPANY_NAME_KEY);
        break;
      case 'browser':
        value = (await this.store.get<{ value: string }>('settings', COMPANY_NAME_KEY))?.value;
        break;
      case 'memory':
        value = this.memoryDB.settings.get(COMPANY_NAME_KEY);
        break;
    }
    return { companyName: value ?? '' };
  }

  /** Stores `companyName` (empty text included); without one, does nothing. */
  async saveSettings(settings: Partial<Settings>): Promise<void> {
    const companyName = settings.companyName;
    if (typeof companyName !== 'string') return;
    await this.ready();
    switch (this.mode()) {
      case 'sql':
        await this.sql.saveSetting(COMPANY_NAME_KEY, companyName);
        break;
      case 'browser':
        await this.store.save('settings', { key: COMPANY_NAME_KEY, value: companyName });
        break;
      case 'memory':
        this.memoryDB.settings.set(COMPANY_NAME_KEY, companyName);
        break;
    }
    emitStorageChange('settings', settings);
  }

  /** Whether the to-do reminder notifies; on unless switched off. */
  async getTodoReminderEnabled(): Promise<boolean> {
    return (await this.readSetting(TODO_REMINDER_KEY)) !== 'false';
  }

  async saveTodoReminderEnabled(enabled: boolean): Promise<void> {
    await this.writeSetting(TODO_REMINDER_KEY, enabled ? 'true' : 'false');
    emitStorageChange('settings', { [TODO_REMINDER_KEY]: enabled });
  }

  private async readSetting(key: string): Promise<string | undefined> {
    await this.ready();
    switch (this.mode()) {
      case 'sql':
        return (await this.sql.getSetting(key)) ?? undefined;
      case 'browser':
        return (await this.store.get<{ value: string }>('settings', key))?.value;
      case 'memory':
        return this.memoryDB.settings.get(key);
    }
  }

  private async writeSetting(key: string, value: string): Promise<void> {
    await this.ready();
    switch (this.mode()) {
      case 'sql':
        await this.sql.saveSetting(key, value);
        break;
      case 'browser':
        await this.store.save('settings', { key, value });
        break;
      case 'memory':
        this.memoryDB.settings.set(key, value);
        break;
    }
  }

  // ---- Whole-store operations -----------------------------------------------

  /** Removes records older than five years; failures are warnings, never fatal. */
  async cleanupOldRecords(): Promise<void> {
    const cutoff = retentionCutoff(this.clock());
    try {
      if (this.mode() === 'sql') {
        const text = cutoff.toISOString();
        for (const [table, column] of SQL_RETENTION) {
          await this.sql.run(`DELETE FROM ${table} WHERE ${column} < ?`, [text]);
        }
        try {
          for (const [table, column] of SQL_RETENTION_OPTIONAL) {
            await this.sql.run(`DELETE FROM ${table} WHERE ${column} < ?`, [text]);
          }
        } catch (error) {
          console.warn('HACCPStorage: clean-up of production and exit records failed', error);
        }
        return;
      }
      if (this.mode() !== 'browser') return;
      for (const store of RETAINED_STORES) await this.cleanUpStore(store, cutoff.getTime());
    } catch (error) {
      console.error('HACCPStorage: clean-up of old records failed', error);
    }
  }

  /** The browser store's clean-up, one store after the other; never rejects. */
  private cleanUpInBackground(): void {
    const limit = retentionCutoff(this.clock()).getTime();
    let previous = Promise.resolve();
    for (const store of RETAINED_STORES) {
      previous = previous.then(() => this.cleanUpStore(store, limit));
      this.cleanups.set(store, previous);
    }
  }

  /** Deletes the store's records dated before `limit`; a failure is a warning. */
  private async cleanUpStore(store: StoreName, limit: number): Promise<void> {
    try {
      // Kinds dated by their ids: only the old end of the ids (and other ids) is read.
      const kinds: readonly Kind[] = Object.values(K);
      const prefix = kinds.find((kind) => kind.store === store)?.idPrefix;
      // Saves from now on keep their order as in a list loaded at start.
      if (prefix) this.store.openListLazily(store);
      const records = prefix
        ? await this.store.getByIdTime<AnyRecord>(store, prefix, {
            from: 0,
            to: limit + RETENTION_ID_MARGIN_MS,
          })
        : await this.store.getAll<AnyRecord>(store);
      const old = records.filter((r) => firstDate(r, RETENTION_DATE_FIELDS) < limit);
      for (const record of old) await this.store.delete(store, record.id as string);
    } catch (error) {
      console.warn(`HACCPStorage: clean-up of ${store} failed`, error);
    }
  }

  /**
   * When no equipment exists at all, writes the default reference data: each
   * default item only under an id not yet taken (an item the user edited or
   * switched off stays as it is), all of them at once or none, then announces
   * each written item in the order equipments, suppliers, fryer, tasks.
   */
  async ensureDefaultData(): Promise<void> {
    const equipments = await this.getAllEquipments();
    if (equipments.length > 0) return;
    const of = (kind: Kind, records: readonly object[]): DefaultItem[] =>
      records.map((r) => ({ kind, record: structuredClone(r) as AnyRecord }));
    const defaults = [
      ...of(K.equipments, DEFAULT_EQUIPMENTS),
      ...of(K.suppliers, DEFAULT_SUPPLIERS),
      ...of(K.fryers, DEFAULT_FRYERS),
      ...of(K.cleaningTasks, DEFAULT_CLEANING_TASKS),
    ];
    const written = await this.writeAllIfAbsent(defaults);
    for (const { kind, record } of written) emitStorageChange(kind.event, record);
  }

  /** Writes the items whose id is free, in one transaction; answers those written. */
  private async writeAllIfAbsent(items: DefaultItem[]): Promise<DefaultItem[]> {
    switch (this.mode()) {
      case 'browser': {
        const entries = items.map((item) => ({ ...item, store: item.kind.store }));
        return this.store.putAllIfAbsent(entries);
      }
      case 'sql':
        return this.sql.transaction(async () => {
          const written: DefaultItem[] = [];
          for (const item of items) {
            const adapter = this.sqlKinds[item.kind.store];
            if (await adapter.findOne(item.record.id as string)) continue;
            await adapter.save(item.record);
            written.push(item);
          }
          return written;
        });
      case 'memory':
        return items.filter(({ kind, record }) => {
          const list = this.memoryDB[kind.store];
          if (list.some((r) => r.id === record.id)) return false;
          list.push(record);
          return true;
        });
    }
  }

  /** Removes every photo, every record and the reference data, then writes the defaults again. */
  async clearAllData(): Promise<void> {
    await this.ready();
    await Promise.all(this.cleanups.values());
    try {
      await this.deleteAllPhotos();
    } catch (error) {
      console.error('HACCPStorage: deleting the photos failed', error);
    }
    switch (this.mode()) {
      case 'browser':
        await this.store.clearAll();
        break;
      case 'sql':
        for (const table of SQL_CLEARED_TABLES) await this.sql.run(`DELETE FROM ${table}`);
        try {
          await this.sql.run('DELETE FROM production_records');
          await this.sql.run('DELETE FROM sales_records');
        } catch (error) {
          console.warn('HACCPStorage: clearing production and exit records failed', error);
        }
        break;
      case 'memory':
        for (const { store } of Object.values(K)) this.memoryDB[store] = [];
        break;
    }
    for (const kind of CLEARED_EVENTS) emitStorageChange(kind, []);
    await this.ensureDefaultData();
  }

  async getDatabaseStats(): Promise<DatabaseStats> {
    await this.ready();
    const recordsByType: Record<string, number> = {};
    if (this.mode() === 'sql') {
      const counts = (await this.sql.getDatabaseStats()).recordsByType;
      for (const [label, kind] of STATS_LABELS) recordsByType[label] = counts[kind.store] ?? 0;
    } else {
      const lists = await Promise.all(STATS_LABELS.map(([, kind]) => this.list(kind)));
      STATS_LABELS.forEach(([label], i) => (recordsByType[label] = lists[i].length));
    }
    const totalRecords = Object.values(recordsByType).reduce((sum, n) => sum + n, 0);
    return { recordsByType, totalRecords, estimatedSize: `${(totalRecords * 2).toFixed(1)} KB` };
  }

  /** Removes every file of the photo folder; inside the host only. */
  async deleteAllPhotos(): Promise<void> {
    await deleteAllPhotos(this.bridge);
  }

  /**
   * The kind's records dated within [from, to] (a report's date: the first of
   * timestamp, start, production or reception date), newest first. Kinds dated
   * with their ids read only the ids near the period, and every other id.
   */
  private async inPeriodOf<T extends object>(kind: Kind, from: number, to: number): Promise<T[]> {
    const candidates = kind.idPrefix
      ? await this.dated<T>(kind, { from, to })
      : await this.list<T>(kind);
    return candidates.filter((r) => {
      const time = firstDate(r, ['timestamp', 'startTime', 'productionDate', 'received_at']);
      return !Number.isNaN(time) && time >= from && time <= to;
    });
  }

  /** Records of the period (both bounds included) with the names of what they refer to. */
  async getDataByDateRange(
    start: Date | string | number,
    end: Date | string | number,
  ): Promise<DateRangeData> {
    const from = toTime(start);
    const to = toTime(end);
    const [
      temperatures,
      oils,
      cleanings,
      coolings,
      cookings,
      calibrations,
      receptions,
      hazards,
      productions,
      equipments,
      suppliers,
      fryers,
      tasks,
    ] = await Promise.all([
      this.inPeriodOf<TemperatureRecord>(K.temperatures, from, to),
      this.inPeriodOf<OilRecord>(K.oils, from, to),
      this.inPeriodOf<CleaningRecord>(K.cleanings, from, to),
      this.inPeriodOf<CoolingRecord>(K.coolings, from, to),
      this.inPeriodOf<CookingRecord>(K.cookings, from, to),
      this.inPeriodOf<ThermometerCalibration>(K.calibrations, from, to),
      this.inPeriodOf<Reception>(K.receptions, from, to),
      this.inPeriodOf<HazardRecord>(K.hazards, from, to),
      // Productions are dated by the user: only the whole list holds them all.
      this.inPeriodOf<ProductionRecord>(K.productions, from, to),
      this.getAllEquipments(),
      this.getAllSuppliers(),
      this.getAllFryers(),
      this.getAllCleaningTasks(),
    ]);
    const byId = <T extends { id: string }>(items: T[]) => new Map(items.map((i) => [i.id, i]));
    const equipmentById = byId(equipments);
    const supplierById = byId(suppliers);
    const fryerById = byId(fryers);
    const taskById = byId(tasks);
    const withResolution = <T extends CookingRecord | ThermometerCalibration>(r: T): T => ({
      ...r,
      correctiveActions: r.correctiveActions ?? [],
      actionResolved: r.actionResolved ?? false,
    });

    const result = {
      temperatures: temperatures.map((r) => ({
        ...r,
        equipmentName: equipmentById.get(r.equipmentId)?.name ?? 'Équipement inconnu',
      })),
      oils: oils.map((r) => ({
        ...r,
        fryerName: fryerById.get(r.fryerId)?.name ?? 'Friteuse inconnue',
      })),
      cleanings: cleanings.map((r) => ({
        ...r,
        taskName: taskById.get(r.taskId)?.name ?? 'Tâche inconnue',
        zone: taskById.get(r.taskId)?.zone ?? 'Zone inconnue',
      })),
      coolings: coolings,
      cookings: cookings.map(withResolution),
      thermometerCalibrations: calibrations.map(withResolution),
      receptions: receptions.map((r) => ({
        ...r,
        supplierName: supplierById.get(r.supplierId)?.name ?? 'Fournisseur inconnu',
      })),
      hazards: hazards,
      productions: productions,
    };
    const totalRecords = Object.values(result).reduce((sum, list) => sum + list.length, 0);
    return { ...result, totalRecords };
  }
}

/** The page's one storage facade; it starts initialising when this module is first imported. */
export const haccpStorage = new HACCPStorage();
