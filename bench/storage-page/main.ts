// Measures of the storage facade against raw IndexedDB, run inside the browser.
// Exposes window.storageBench for bench/storage.bench.ts.
import { browserRecordStore, DATABASE_NAME } from '@/storage/browserRecordStore';
import { haccpStorage, type HACCPStorage } from '@/storage/haccpStorage';
import type { TemperatureRecord } from '@/storage/types';

const RAW_DATABASE = 'bench_raw';
const STORE = 'temperature_records';

function request<T>(req: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

function done(tx: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error);
  });
}

function deleteDatabase(name: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const req = indexedDB.deleteDatabase(name);
    req.onsuccess = () => resolve();
    req.onerror = () => reject(req.error);
    req.onblocked = () => resolve();
  });
}

function openRaw(name: string): Promise<IDBDatabase> {
  const req = indexedDB.open(name, 1);
  req.onupgradeneeded = () => req.result.createObjectStore(STORE, { keyPath: 'id' });
  return request(req);
}

/** Opens the facade's own database without creating anything. */
function openExisting(name: string): Promise<IDBDatabase> {
  return request(indexedDB.open(name));
}

function reading(
  i: number,
  timestamp: string,
): Omit<TemperatureRecord, 'id' | 'timestamp'> & {
  timestamp?: string;
} {
  return {
    timestamp,
    equipmentId: 'equip-1',
    equipmentName: 'Réfrigérateur Principal',
    temperature: (i % 80) / 10,
    operator: 'Banc',
    status: i % 10 === 0 ? 'alert' : 'ok',
    observations: 'mesure',
    correctiveActions: i % 10 === 0 ? ['Réglage de la température effectué'] : undefined,
  };
}

const median = (values: number[]) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** The page's own facade, its temperature store emptied. */
async function freshFacade(): Promise<HACCPStorage> {
  await haccpStorage.initializationPromise;
  await browserRecordStore.clear(STORE);
  return haccpStorage;
}

/**
 * n saves through the facade against the same objects written as raw put + get,
 * one transaction each; interleaved in chunks so that neither side gets a warmer disk.
 */
async function saves(n: number, chunk = 1000) {
  const storage = await freshFacade();
  await deleteDatabase(RAW_DATABASE);
  const raw = await openRaw(RAW_DATABASE);
  const now = new Date().toISOString();
  let facadeMs = 0;
  let rawMs = 0;

  const facadeChunk = async (from: number) => {
    const saved: TemperatureRecord[] = [];
    const t0 = performance.now();
    for (let i = from; i < from + chunk; i++) {
      saved.push(await storage.saveTemperatureRecord(reading(i, now)));
    }
    facadeMs += performance.now() - t0;
    return saved;
  };
  const rawChunk = async (records: TemperatureRecord[]) => {
    const t0 = performance.now();
    for (const record of records) {
      const tx = raw.transaction(STORE, 'readwrite');
      const os = tx.objectStore(STORE);
      os.put(record);
      const check = os.get(record.id);
      await done(tx);
      if (check.result === undefined) throw new Error('raw verify failed');
    }
    rawMs += performance.now() - t0;
  };

  for (let from = 0; from < n; from += chunk) {
    const records = await facadeChunk(from);
    await rawChunk(records);
  }
  raw.close();
  return { n, facadeMs, rawMs, ratio: facadeMs / rawMs };
}

/** First list read over n stored records vs raw getAll + sort; then cached re-reads. */
async function reads(n: number, rounds: number) {
  const storage = await freshFacade();
  const db = await openExisting(DATABASE_NAME);
  // Dates in shuffled order so that the sort has real work to do.
  const base = Date.now() - n * 60_000;
  const order = Array.from({ length: n }, (_, i) => i);
  for (let i = n - 1; i > 0; i--) {
    const j = Math.floor(Math.random() * (i + 1));
    [order[i], order[j]] = [order[j], order[i]];
  }
  for (let start = 0; start < n; start += 10_000) {
    const tx = db.transaction(STORE, 'readwrite');
    const os = tx.objectStore(STORE);
    for (let i = start; i < Math.min(n, start + 10_000); i++) {
      os.put({
        id: `temp-${base + i}`,
        ...reading(i, new Date(base + order[i] * 60_000).toISOString()),
      });
    }
    await done(tx);
  }

  const facade: number[] = [];
  const raw: number[] = [];
  const facadeRead = async () => {
    storage.invalidateCache(STORE);
    const t0 = performance.now();
    const list = await storage.getTemperatureRecords();
    facade.push(performance.now() - t0);
    if (list.length !== n) throw new Error(`expected ${n} records, got ${list.length}`);
  };
  const rawRead = async () => {
    const t0 = performance.now();
    const all = (await request(db.transaction(STORE, 'readonly').objectStore(STORE).getAll())) as {
      timestamp: string;
    }[];
    all.sort((a, b) => (a.timestamp < b.timestamp ? 1 : a.timestamp > b.timestamp ? -1 : 0));
    raw.push(performance.now() - t0);
  };
  // Alternating which side goes first evens out disk and cache warmth.
  for (let round = 0; round < rounds; round++) {
    if (round % 2 === 0) {
      await facadeRead();
      await rawRead();
    } else {
      await rawRead();
      await facadeRead();
    }
  }

  await storage.getTemperatureRecords();
  const cached: number[] = [];
  for (let i = 0; i < 20; i++) {
    const t0 = performance.now();
    await storage.getTemperatureRecords();
    cached.push(performance.now() - t0);
  }
  db.close();
  const firstReadMs = median(facade);
  const rawGetAllSortMs = median(raw);
  return {
    n,
    firstReadMs,
    rawGetAllSortMs,
    ratio: firstReadMs / rawGetAllSortMs,
    cachedMs: median(cached),
  };
}

declare global {
  interface Window {
    storageBench: { saves: typeof saves; reads: typeof reads };
  }
}

window.storageBench = { saves, reads };
