// The browser record store: IndexedDB `haccp_database`, one object store per
// record kind, records kept whole as the page's own objects, plus a read cache
// per store. A loaded list is the very list handed to callers.

import { idAt, idTime, MAX_ID_TIME, MIN_ID_TIME } from './datedIds';
import type { StoreName } from './types';

export const DATABASE_NAME = 'haccp_database';
export const DATABASE_VERSION = 6;
export const NOT_INITIALIZED = 'Database not initialized';

/** Every object store with its in-line key, in creation order. */
export const STORE_NAMES: readonly StoreName[] = [
  'temperature_records',
  'oil_records',
  'cleaning_records',
  'hazard_records',
  'receptions',
  'reception_products',
  'equipments',
  'suppliers',
  'oil_fryers',
  'cleaning_tasks',
  'settings',
  'cooling_records',
  'cooking_records',
  'thermometer_calibrations',
  'traceability_records',
  'allergen_records',
  'training_records',
  'maintenance_records',
  'waste_records',
  'pest_control_records',
  'production_records',
  'sales_records',
];

export function keyPathOf(store: StoreName): 'id' | 'key' {
  return store === 'settings' ? 'key' : 'id';
}

/**
 * Which dated ids a ranged read takes: every id from a time on, or the newest
 * ids first until `enough` answers true (it sees each record with its id time).
 */
export type IdTimeRange<T> =
  | { from: number; to?: number }
  | { newestFirst: true; enough: (record: T, time: number) => boolean };

/** Keys of a store that are not "prefix-<13 digits>", found by one key-only read. */
interface OtherKeys {
  prefix: string;
  keys: Set<Key>;
}

/** A loaded list and an index of its records by key (same objects). */
interface CachedList {
  list: AnyRecord[];
  byKey: Map<unknown, AnyRecord>;
}

function keyOf(store: StoreName, record: AnyRecord): unknown {
  return (record as Record<string, unknown>)[keyPathOf(store)];
}

type AnyRecord = object;
type Key = IDBValidKey;

/** Records per read request of a whole store or a long key range. */
export const READ_CHUNK = 1000;
/** Keys are small: a key-only scan asks for this many times as many per request. */
const KEYS_PER_RECORD = 10;

/**
 * Reads `range` of the store in key order, `chunk` values (or keys) per
 * request, all within the caller's transaction: each request is sent from the
 * answer of the one before, so each chunk is delivered and deserialised in a
 * task of its own and the page stays responsive between them, while the
 * transaction still sees one consistent state of the store.
 */
function readInChunks(
  objectStore: IDBObjectStore,
  range: IDBKeyRange | null,
  chunk: number,
  what: 'values' | 'keys',
  take: (items: unknown[]) => void,
  end?: () => void,
): void {
  const keyPath = objectStore.keyPath as string;
  const after = (key: IDBValidKey): IDBKeyRange =>
    range?.upper !== undefined
      ? IDBKeyRange.bound(key, range.upper, true, range.upperOpen)
      : IDBKeyRange.lowerBound(key, true);
  const next = (part: IDBKeyRange | null) => {
    const request =
      what === 'values' ? objectStore.getAll(part, chunk) : objectStore.getAllKeys(part, chunk);
    request.onsuccess = () => {
      const items = request.result as unknown[];
      if (items.length > 0) take(items);
      if (items.length < chunk) {
        end?.();
        return;
      }
      const last = items[items.length - 1];
      let rest: IDBKeyRange;
      try {
        rest = after(
          (what === 'values' ? (last as Record<string, unknown>)[keyPath] : last) as Key,
        );
      } catch {
        // The last key read is the range's upper bound: nothing is left.
        end?.();
        return;
      }
      next(rest);
    };
  };
  next(range);
}

function requestResult<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function transactionDone(tx: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error ?? new DOMException('Transaction aborted', 'AbortError'));
  });
}

export class BrowserRecordStore {
  private db: IDBDatabase | null = null;
  private opening: Promise<void> | null = null;
  private readonly cache = new Map<StoreName, CachedList>();
  private readonly loading = new Map<StoreName, Promise<AnyRecord[]>>();
  /** Bumped on every change of a store's cached list; lets readers skip re-sorting. */
  private readonly versions = new Map<StoreName, number>();
  private readonly otherKeys = new Map<StoreName, OtherKeys>();
  /**
   * Stores whose list counts as open without being read: records added to
   * them since are kept in the order of adding, as a loaded list appends them.
   */
  private readonly added = new Map<StoreName, Key[]>();

  /** `factory` is the IndexedDB to use; the page's own by default. */
  constructor(
    private readonly factory?: IDBFactory,
    private readonly chunk = READ_CHUNK,
  ) {}

  /** Opens the database once; later calls share the same attempt. */
  initialize(): Promise<void> {
    this.opening ??= this.open();
    return this.opening;
  }

  private open(): Promise<void> {
    return new Promise((resolve, reject) => {
      const fail = (error: unknown) => {
        console.error('HACCPStorage: the browser record store could not be opened', error);
        reject(error);
      };
      const factory = this.factory ?? globalThis.indexedDB;
      if (!factory) {
        fail(new Error('IndexedDB indisponible dans ce navigateur'));
        return;
      }
      let request: IDBOpenDBRequest;
      try {
        request = factory.open(DATABASE_NAME, DATABASE_VERSION);
      } catch (error) {
        fail(error);
        return;
      }
      // New or older than version 6: add the missing stores, keep the others.
      request.onupgradeneeded = () => {
        const db = request.result;
        for (const name of STORE_NAMES) {
          if (!db.objectStoreNames.contains(name)) {
            db.createObjectStore(name, { keyPath: keyPathOf(name) });
          }
        }
      };
      request.onsuccess = () => {
        this.db = request.result;
        resolve();
      };
      request.onerror = () => fail(request.error);
    });
  }

  private async database(): Promise<IDBDatabase> {
    try {
      await this.initialize();
    } catch {
      // reported below
    }
    if (!this.db) throw new Error(NOT_INITIALIZED);
    return this.db;
  }

  /** Changes whenever the cached list of `store` changes (see `getAll`). */
  cacheVersion(store: StoreName): number {
    return this.versions.get(store) ?? 0;
  }

  private touch(store: StoreName): void {
    this.versions.set(store, this.cacheVersion(store) + 1);
  }

  private setCache(store: StoreName, list: AnyRecord[]): void {
    const byKey = new Map<unknown, AnyRecord>();
    for (const record of list) byKey.set(keyOf(store, record), record);
    this.cache.set(store, { list, byKey });
    this.touch(store);
  }

  isLoaded(store: StoreName): boolean {
    return this.cache.has(store);
  }

  /** Every record of the store: the cached list once loaded, else read in key order. */
  async getAll<T extends AnyRecord>(store: StoreName): Promise<T[]> {
    const db = await this.database();
    const cached = this.cache.get(store);
    if (cached) return cached.list as T[];
    let pending = this.loading.get(store);
    if (!pending) {
      pending = this.load(db, store);
      this.loading.set(store, pending);
    }
    return (await pending) as T[];
  }

  private async load(db: IDBDatabase, store: StoreName): Promise<AnyRecord[]> {
    const version = this.cacheVersion(store);
    try {
      const tx = db.transaction(store, 'readonly');
      const done = transactionDone(tx);
      const list: AnyRecord[] = [];
      readInChunks(tx.objectStore(store), null, this.chunk, 'values', (records) => {
        for (const record of records) list.push(record as AnyRecord);
      });
      await done;
      // A clear or invalidation during the read wins over the list read before it.
      if (this.cacheVersion(store) !== version) return this.cache.get(store)?.list ?? list;
      this.putAddedLast(store, list);
      this.added.delete(store);
      this.setCache(store, list);
      return list;
    } finally {
      this.loading.delete(store);
    }
  }

  async get<T extends AnyRecord>(store: StoreName, id: Key): Promise<T | undefined> {
    const db = await this.database();
    const cached = this.cache.get(store);
    if (cached) return cached.byKey.get(id) as T | undefined;
    const request = db.transaction(store, 'readonly').objectStore(store).get(id);
    return (await requestResult(request)) as T | undefined;
  }

  /**
   * Inserts or replaces the record by its key and reads it back in the same
   * transaction; answers the stored copy.
   */
  async save<T extends AnyRecord>(store: StoreName, record: T): Promise<T> {
    const db = await this.database();
    const key = keyOf(store, record) as Key;
    let check: IDBRequest;
    let isNew = false;
    const tx = db.transaction(store, 'readwrite');
    const done = transactionDone(tx);
    try {
      const objectStore = tx.objectStore(store);
      if (this.added.has(store)) {
        const before = objectStore.getKey(key);
        before.onsuccess = () => {
          if (before.result === undefined) isNew = true;
        };
      }
      objectStore.put(record);
      check = objectStore.get(key);
    } catch (error) {
      tx.abort();
      await done.catch(() => undefined);
      console.error(`HACCPStorage: saving into ${store} failed`, error);
      throw error;
    }
    try {
      await done;
    } catch (error) {
      console.error(`HACCPStorage: saving into ${store} failed`, error);
      throw error;
    }
    const stored = check.result as T | undefined;
    if (stored === undefined) {
      console.error(
        `HACCPStorage: the record ${String(key)} is missing from ${store} after saving`,
      );
      throw new Error(`Failed to verify save for ${String(key)}`);
    }
    this.putInCache(store, key, stored, true);
    this.noteKey(store, key, true);
    if (isNew) this.noteAdded(store, key, true);
    return stored;
  }

  /**
   * Writes each record whose key is not yet in its store, all in one
   * transaction across the stores: either every missing record is written or
   * none is. Answers the records written, in the order given.
   */
  async putAllIfAbsent<E extends { store: StoreName; record: AnyRecord }>(
    entries: readonly E[],
  ): Promise<E[]> {
    if (entries.length === 0) return [];
    const db = await this.database();
    const stores = [...new Set(entries.map((e) => e.store))];
    const tx = db.transaction(stores, 'readwrite');
    const done = transactionDone(tx);
    const written: boolean[] = entries.map(() => false);
    const fail = (error: unknown) => {
      console.error('HACCPStorage: writing records that were missing failed', error);
      try {
        tx.abort();
      } catch {
        // already finished or aborting
      }
    };
    entries.forEach(({ store, record }, index) => {
      try {
        const objectStore = tx.objectStore(store);
        const read = objectStore.get(keyOf(store, record) as Key);
        read.onsuccess = () => {
          if (read.result !== undefined) return;
          try {
            objectStore.put(record);
            written[index] = true;
          } catch (error) {
            fail(error);
          }
        };
      } catch (error) {
        fail(error);
      }
    });
    try {
      await done;
    } catch (error) {
      console.error('HACCPStorage: writing records that were missing failed', error);
      throw error;
    }
    const result = entries.filter((_, index) => written[index]);
    for (const { store, record } of result) {
      // The cache holds its own copy, as a read from the store would give.
      this.putInCache(store, keyOf(store, record), structuredClone(record), true);
      this.noteKey(store, keyOf(store, record) as Key, true);
      this.noteAdded(store, keyOf(store, record) as Key, true);
    }
    return result;
  }

  /** Replaces the cached record with the same key, or appends when `append`. */
  private putInCache(store: StoreName, key: unknown, record: AnyRecord, append: boolean): void {
    const cached = this.cache.get(store);
    if (!cached) return;
    const previous = cached.byKey.get(key);
    if (previous !== undefined) {
      const index = cached.list.indexOf(previous);
      if (index >= 0) cached.list[index] = record;
      else if (append) cached.list.push(record);
    } else if (append) {
      cached.list.push(record);
    } else {
      return;
    }
    cached.byKey.set(key, record);
    this.touch(store);
  }

  /** Merges the changes into the stored record (read from the store, not the cache). */
  async update<T extends AnyRecord>(
    store: StoreName,
    id: Key,
    changes: Partial<T> | Record<string, unknown>,
  ): Promise<T> {
    const db = await this.database();
    const keyPath = keyPathOf(store);
    const tx = db.transaction(store, 'readwrite');
    const done = transactionDone(tx);
    const objectStore = tx.objectStore(store);
    const outcome: { merged?: T } = {};
    const read = objectStore.get(id);
    // Read and write in one transaction: nothing can slip in between.
    read.onsuccess = () => {
      const existing = read.result as T | undefined;
      if (existing === undefined) return;
      outcome.merged = { ...existing, ...changes, [keyPath]: id } as T;
      objectStore.put(outcome.merged);
    };
    try {
      await done;
    } catch (error) {
      console.error(`HACCPStorage: updating ${String(id)} in ${store} failed`, error);
      throw error;
    }
    const { merged } = outcome;
    if (merged === undefined) throw new Error(`Item with id ${String(id)} not found in ${store}`);
    this.putInCache(store, id, merged, false);
    return merged;
  }

  /** Deleting a key that does not exist succeeds. */
  async delete(store: StoreName, id: Key): Promise<void> {
    const db = await this.database();
    const tx = db.transaction(store, 'readwrite');
    const done = transactionDone(tx);
    tx.objectStore(store).delete(id);
    await done;
    this.noteKey(store, id, false);
    this.noteAdded(store, id, false);
    const cached = this.cache.get(store);
    const previous = cached?.byKey.get(id);
    if (cached && previous !== undefined) {
      const index = cached.list.indexOf(previous);
      if (index >= 0) cached.list.splice(index, 1);
      cached.byKey.delete(id);
      this.touch(store);
    }
  }

  private async clearStore(db: IDBDatabase, store: StoreName): Promise<void> {
    const tx = db.transaction(store, 'readwrite');
    const done = transactionDone(tx);
    tx.objectStore(store).clear();
    await done;
  }

  /** Empties the store; its cached list becomes empty and counts as loaded. */
  async clear(store: StoreName): Promise<void> {
    const db = await this.database();
    await this.clearStore(db, store);
    this.setCache(store, []);
    this.otherKeys.delete(store);
    this.added.delete(store);
  }

  /** Empties every store at once, then drops the whole cache. */
  async clearAll(): Promise<void> {
    const db = await this.database();
    await Promise.all(STORE_NAMES.map((store) => this.clearStore(db, store)));
    this.invalidateCache();
  }

  /** Drops the cached list of `store`, or of every store, so the next read goes to the store. */
  invalidateCache(store?: StoreName): void {
    for (const name of store ? [store] : STORE_NAMES) {
      this.cache.delete(name);
      this.otherKeys.delete(name);
      this.added.delete(name);
      this.touch(name);
    }
  }

  /** Keeps the known other keys of a store in step with a written or removed key. */
  private noteKey(store: StoreName, key: Key, present: boolean): void {
    const known = this.otherKeys.get(store);
    if (!known || idTime(key, known.prefix) !== undefined) return;
    if (present) known.keys.add(key);
    else known.keys.delete(key);
  }

  /**
   * Lets the store's list count as open from now on without reading it: the
   * list read later puts the records added meanwhile last, in the order they
   * were added, as if it had been loaded now. A store already loaded is left as it is.
   */
  openListLazily(store: StoreName): void {
    if (!this.cache.has(store) && !this.added.has(store)) this.added.set(store, []);
  }

  private noteAdded(store: StoreName, key: Key, present: boolean): void {
    const added = this.added.get(store);
    if (!added) return;
    const index = added.findIndex((k) => this.compareKeys(k, key) === 0);
    if (present && index < 0) added.push(key);
    if (!present && index >= 0) added.splice(index, 1);
  }

  /** Moves the records added since the list counts as open to the end, in the order added. */
  private putAddedLast(store: StoreName, list: AnyRecord[]): void {
    const added = this.added.get(store);
    if (!added || added.length === 0) return;
    const rank = new Map<unknown, number>(added.map((key, i) => [key, i]));
    const last = list.filter((r) => rank.has(keyOf(store, r)));
    if (last.length === 0) return;
    const first = list.filter((r) => !rank.has(keyOf(store, r)));
    last.sort((a, b) => (rank.get(keyOf(store, a)) ?? 0) - (rank.get(keyOf(store, b)) ?? 0));
    list.splice(0, list.length, ...first, ...last);
  }

  /** Puts records of `store` in the order its full list would hold them when read now. */
  inListOrder<T extends AnyRecord>(store: StoreName, records: T[]): T[] {
    records.sort((a, b) => this.compareKeys(keyOf(store, a), keyOf(store, b)));
    this.putAddedLast(store, records);
    return records;
  }

  /** Orders two keys as the store does. */
  compareKeys(a: unknown, b: unknown): number {
    return (this.factory ?? globalThis.indexedDB).cmp(a, b);
  }

  /**
   * The records of `store` whose id is "prefix-<13 digits>" with a time in
   * `range`, together with every record whose id is not of that form, read in
   * one transaction without touching the cache. The order is left to the caller.
   */
  async getByIdTime<T extends AnyRecord>(
    store: StoreName,
    prefix: string,
    range: IdTimeRange<T>,
  ): Promise<T[]> {
    const db = await this.database();
    const tx = db.transaction(store, 'readonly');
    const done = transactionDone(tx);
    const objectStore = tx.objectStore(store);
    const found: T[] = [];
    const readOthers = (keys: Iterable<Key>) => {
      for (const key of keys) {
        const read = objectStore.get(key);
        read.onsuccess = () => {
          if (read.result !== undefined) found.push(read.result as T);
        };
      }
    };
    const known = this.otherKeys.get(store);
    if (known?.prefix === prefix) {
      readOthers(known.keys);
    } else {
      const keys = new Set<Key>();
      readInChunks(
        objectStore,
        null,
        this.chunk * KEYS_PER_RECORD,
        'keys',
        (chunk) => {
          const others = (chunk as Key[]).filter((key) => idTime(key, prefix) === undefined);
          for (const key of others) keys.add(key);
          readOthers(others);
        },
        // Known once whole, and set before this transaction ends: a later write then keeps it in step.
        () => this.otherKeys.set(store, { prefix, keys }),
      );
    }
    if ('from' in range) {
      const from = Math.max(range.from, MIN_ID_TIME);
      const to = Math.min(range.to ?? MAX_ID_TIME, MAX_ID_TIME);
      if (from <= to) {
        const bounds = IDBKeyRange.bound(idAt(prefix, from), idAt(prefix, to));
        readInChunks(objectStore, bounds, this.chunk, 'values', (records) => {
          for (const record of records as T[]) {
            if (idTime(keyOf(store, record), prefix) !== undefined) found.push(record);
          }
        });
      }
    } else {
      const bounds = IDBKeyRange.bound(idAt(prefix, MIN_ID_TIME), idAt(prefix, MAX_ID_TIME));
      const cursor = objectStore.openCursor(bounds, 'prev');
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return;
        const time = idTime(at.primaryKey, prefix);
        if (time !== undefined) {
          const record = at.value as T;
          found.push(record);
          if (range.enough(record, time)) return;
        }
        at.continue();
      };
    }
    await done;
    return found;
  }
}

/** The page's one browser record store. */
export const browserRecordStore = new BrowserRecordStore();
