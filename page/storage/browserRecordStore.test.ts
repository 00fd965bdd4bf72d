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

describe('BrowserRecordStore chunked reads', () => {
  // Dated ids, other ids (numeric, legacy, longer tail, other prefix) and a
  // number of records that is no multiple of the chunk.
  const IDS: (string | number)[] = [
    ...Array.from({ length: 23 }, (_, i) => `temp-${1_700_000_000_000 + i * 3_600_000}`),
    'temp-legacy',
    'temp-1700000000000-b',
    'equip-3',
    'temp-42',
    7,
    -1,
  ];

  async function filled(chunk: number) {
    const factory = new IDBFactory();
    const writer = new BrowserRecordStore(factory);
    for (const id of IDS) await writer.save('temperature_records', { id, n: String(id).length });
    return { factory, store: new BrowserRecordStore(factory, chunk) };
  }

  /** The whole store in one request, as IndexedDB gives it. */
  async function plainRead(factory: IDBFactory): Promise<unknown[]> {
    const db = await openRaw(factory, DATABASE_VERSION, []);
    const request = db.transaction('temperature_records').objectStore('temperature_records');
    const all = request.getAll();
    const result = await new Promise<unknown[]>((resolve) => {
      all.onsuccess = () => resolve(all.result);
    });
    db.close();
    return result;
  }

  it.each([1, 3, 29, 30, 1000])(
    'reads the same records in the same order as one request (chunks of %i)',
    async (chunk) => {
      const { factory, store } = await filled(chunk);
      expect(await store.getAll('temperature_records')).toEqual(await plainRead(factory));

      const fresh = new BrowserRecordStore(factory, chunk);
      const byTime = await fresh.getByIdTime<Rec>('temperature_records', 'temp', {
        from: 1_700_000_000_000 + 5 * 3_600_000,
        to: 1_700_000_000_000 + 17 * 3_600_000,
      });
      const others = IDS.slice(23);
      expect(byTime.map((r) => String(r.id)).sort()).toEqual(
        [...IDS.slice(5, 18), ...others].map(String).sort(),
      );
    },
  );

  it('finds every other id in reads that start together, and keeps writes made meanwhile', async () => {
    const { factory, store } = await filled(2);
    const range = { from: 1_800_000_000_000 };
    const [first, second] = await Promise.all([
      store.getByIdTime<Rec>('temperature_records', 'temp', range),
      store.getByIdTime<Rec>('temperature_records', 'temp', range),
    ]);
    expect(first).toHaveLength(6);
    expect(second.map((r) => r.id).sort()).toEqual(first.map((r) => r.id).sort());

    const reading = store.getAll<Rec>('temperature_records');
    const saving = store.save('temperature_records', { id: 'temp-1699999999999' });
    const removing = store.delete('temperature_records', 'equip-3');
    await Promise.all([reading, saving, removing]);
    const after = await store.getAll<Rec>('temperature_records');
    const stored = (await plainRead(factory)) as Rec[];
    expect(after.map((r) => r.id).sort()).toEqual(stored.map((r) => r.id).sort());
    expect(
      (await store.getByIdTime<Rec>('temperature_records', 'temp', range)).map((r) => r.id),
    ).not.toContain('equip-3');
  });
});
