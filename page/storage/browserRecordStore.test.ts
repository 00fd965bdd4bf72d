import { IDBFactory } from 'fake-indexeddb';
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  BrowserRecordStore,
  DATABASE_NAME,
  DATABASE_VERSION,
  STORE_NAMES,
} from './browserRecordStore';

type Rec = { id: string; n?: number };

function openRaw(factory: IDBFactory, version: number, stores: string[]): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = factory.open(DATABASE_NAME, version);
    request.onupgradeneeded = () => {
      for (const name of stores) request.result.createObjectStore(name, { keyPath: 'id' });
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function freshStore() {
  const factory = new IDBFactory();
  const store = new BrowserRecordStore(factory);
  await store.initialize();
  return { factory, store };
}

afterEach(() => vi.restoreAllMocks());

describe('BrowserRecordStore opening', () => {
  it('creates the 22 stores of version 6, settings keyed by key', async () => {
    const { factory } = await freshStore();
    const db = await openRaw(factory, DATABASE_VERSION, []);
    expect([...db.objectStoreNames].sort()).toEqual([...STORE_NAMES].sort());
    expect(STORE_NAMES).toHaveLength(22);
    expect(db.transaction('settings').objectStore('settings').keyPath).toBe('key');
    db.close();
  });

  it('adds the missing stores to a version 5 database and keeps its records', async () => {
    const factory = new IDBFactory();
    const old = await openRaw(factory, 5, ['temperature_records', 'equipments']);
    await new Promise<void>((resolve) => {
      const tx = old.transaction('temperature_records', 'readwrite');
      tx.objectStore('temperature_records').put({ id: 'temp-1', temperature: 3 });
      tx.oncomplete = () => resolve();
    });
    old.close();

    const store = new BrowserRecordStore(factory);
    expect(await store.getAll('temperature_records')).toEqual([{ id: 'temp-1', temperature: 3 }]);
    expect(await store.getAll('sales_records')).toEqual([]);
  });

  it('fails every operation with "Database not initialized" when the database cannot open', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const broken = {
      open: () => {
        throw new Error('quota');
      },
    } as unknown as IDBFactory;
    const store = new BrowserRecordStore(broken);
    await expect(store.initialize()).rejects.toThrow('quota');
    await expect(store.getAll('equipments')).rejects.toThrow('Database not initialized');
    await expect(store.save('equipments', { id: 'x' })).rejects.toThrow('Database not initialized');
  });
});

describe('BrowserRecordStore cache', () => {
  it('hands out the very cached list, kept in step by writes', async () => {
    const { store } = await freshStore();
    await store.save<Rec>('oil_records', { id: 'b' });
    await store.save<Rec>('oil_records', { id: 'a' });

    const list = await store.getAll<Rec>('oil_records');
    expect(list.map((r) => r.id)).toEqual(['a', 'b']); // key order when read
    expect(await store.getAll('oil_records')).toBe(list);

    list.reverse(); // a caller reordering the list reorders the cache
    expect((await store.getAll<Rec>('oil_records')).map((r) => r.id)).toEqual(['b', 'a']);

    await store.save<Rec>('oil_records', { id: 'c' });
    await store.save<Rec>('oil_records', { id: 'b', n: 2 });
    expect(list.map((r) => r.id)).toEqual(['b', 'a', 'c']); // appended; replaced in place
    expect(list[0]).toEqual({ id: 'b', n: 2 });
    expect(await store.get('oil_records', 'b')).toBe(list[0]);

    await store.update<Rec>('oil_records', 'a', { n: 7 });
    expect(list[1]).toEqual({ id: 'a', n: 7 });

    await store.delete('oil_records', 'c');
    await store.delete('oil_records', 'missing');
    expect(list.map((r) => r.id)).toEqual(['b', 'a']);
  });

  it('reads the store again after invalidateCache and after clearAll', async () => {
    const { store } = await freshStore();
    await store.save<Rec>('receptions', { id: 'r1' });
    await store.save<Rec>('equipments', { id: 'e1' });
    const first = await store.getAll('receptions');

    store.invalidateCache('receptions');
    const reread = await store.getAll('receptions');
    expect(reread).not.toBe(first);
    expect(reread).toEqual(first);

    await store.getAll('equipments');
    await store.clearAll();
    expect(store.isLoaded('equipments')).toBe(false);
    for (const name of ['receptions', 'equipments', 'settings'] as const) {
      expect(await store.getAll(name)).toEqual([]);
    }
  });

  it('clear empties one store and counts it as loaded', async () => {
    const { store } = await freshStore();
    await store.save<Rec>('hazard_records', { id: 'h1' });
    await store.save<Rec>('cooking_records', { id: 'c1' });
    await store.clear('hazard_records');
    expect(store.isLoaded('hazard_records')).toBe(true);
    expect(await store.getAll('hazard_records')).toEqual([]);
    expect(await store.getAll('cooking_records')).toHaveLength(1);
  });
});

describe('BrowserRecordStore writes', () => {
  it('answers the stored copy of a saved record', async () => {
    const { store } = await freshStore();
    const record = { id: 'temp-1', temperature: 3, nested: { a: 1 } };
    const saved = await store.save('temperature_records', record);
    expect(saved).toEqual(record);
    expect(saved).not.toBe(record);
  });

  it('fails with "Failed to verify save for" + id when the record cannot be read back', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { store } = await freshStore();
    await store.getAll('equipments');
    const realGet = IDBObjectStore.prototype.get;
    vi.spyOn(IDBObjectStore.prototype, 'get').mockImplementation(function (this: IDBObjectStore) {
      return realGet.call(this, 'no-such-key');
    });
    await expect(store.save('equipments', { id: 'equip-9' })).rejects.toThrow(
      'Failed to verify save for equip-9',
    );
    expect(await store.getAll('equipments')).toEqual([]); // cache untouched
  });

  it('rejects an update of a missing id with the not-found text and writes nothing', async () => {
    const { store } = await freshStore();
    await expect(store.update('hazard_records', 'hazard-1', { resolved: true })).rejects.toThrow(
      'Item with id hazard-1 not found in hazard_records',
    );
    store.invalidateCache();
    expect(await store.getAll('hazard_records')).toEqual([]);
  });

  it('merges an update over the stored record, never over a stale cache', async () => {
    const { factory, store } = await freshStore();
    await store.save('hazard_records', { id: 'h', a: 1, b: 1 });
    await store.getAll('hazard_records');
    // another writer changes the record behind this store's cache
    const other = new BrowserRecordStore(factory);
    await other.save('hazard_records', { id: 'h', a: 2, b: 2 });

    const merged = await store.update('hazard_records', 'h', { b: 3, id: 'other' });
    expect(merged).toEqual({ id: 'h', a: 2, b: 3 });
    expect(await store.get('hazard_records', 'h')).toEqual(merged);
  });
});
