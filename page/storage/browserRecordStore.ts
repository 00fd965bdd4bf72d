// The browser record store: IndexedDB `haccp_database`, one object store per
// record kind, records kept whole as the page's own objects, plus a read cache
// per store. A loaded list is the very list handed to callers.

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

type AnyRecord = object;
type Key = IDBValidKey;

/** A loaded list and an index of its records by key (same objects). */
interface CachedList {
  list: AnyRecord[];
  byKey: Map<unknown, AnyRecord>;
}

function keyOf(store: StoreName, record: AnyRecord): unknown {
  return (record as Record<string, unknown>)[keyPathOf(store)];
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

  /** `factory` is the IndexedDB to use; the page's own by default. */
  constructor(private readonly factory?: IDBFactory) {}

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
      const list = await requestResult(
        db.transaction(store, 'readonly').objectStore(store).getAll() as IDBRequest<AnyRecord[]>,
      );
      // A clear or invalidation during the read wins over the list read before it.
      if (this.cacheVersion(store) !== version) return this.cache.get(store)?.list ?? list;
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
    const tx = db.transaction(store, 'readwrite');
    const done = transactionDone(tx);
    try {
      const objectStore = tx.objectStore(store);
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
      this.touch(name);
    }
  }
}

/** The page's one browser record store. */
export const browserRecordStore = new BrowserRecordStore();
