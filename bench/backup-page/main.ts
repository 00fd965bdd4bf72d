// Measures of the backup archive against fflate zipping the same bytes in one
// call, run inside the browser. Exposes window.backupBench for bench/backup.bench.ts.
import { strToU8, zipSync, type Zippable } from 'fflate';
import { DATA_KEYS, type BackupStorage } from '@/oversight/backup/backupDocument';
import { createBackup, type PhotoSource } from '@/oversight/backup/createBackup';

const PHOTO_BYTES = 100 * 1024;

/** Photo bytes as a JPEG file would give them: not compressible, same for the same name. */
function photoBytes(index: number): Uint8Array {
  const bytes = new Uint8Array(PHOTO_BYTES);
  let state = (index + 1) * 2654435761;
  for (let i = 0; i < bytes.length; i++) {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    bytes[i] = state & 0xff;
  }
  return bytes;
}

/** `count` records spread over the ten record kinds, shaped like stored ones. */
function records(count: number): Record<string, unknown>[][] {
  const lists: Record<string, unknown>[][] = Array.from({ length: 10 }, () => []);
  const start = Date.UTC(2021, 0, 1);
  for (let i = 0; i < count; i++) {
    lists[i % 10].push({
      id: `temp-${start + i * 60_000}`,
      timestamp: new Date(start + i * 60_000).toISOString(),
      equipmentId: `equip-${i % 7}`,
      equipmentName: 'Réfrigérateur Principal',
      temperature: (i % 90) / 10,
      status: i % 17 === 0 ? 'alert' : 'ok',
      operator: 'Léa Martin',
      observations: i % 5 === 0 ? 'Porte restée ouverte pendant la livraison' : '',
      correctiveActions: i % 17 === 0 ? ['Réglage du thermostat'] : [],
    });
  }
  return lists;
}

function storageOf(lists: Record<string, unknown>[][]): BackupStorage {
  const list = (i: number) => async () => lists[i];
  const none = async () => [];
  return {
    platform: 'web',
    getTemperatureRecords: list(0),
    getOilRecords: list(1),
    getCleaningRecords: list(2),
    getReceptions: list(3),
    getHazardRecords: list(4),
    getCoolingRecords: list(5),
    getCookingRecords: list(6),
    getThermometerCalibrations: list(7),
    getProductionRecords: list(8),
    getSalesRecords: list(9),
    getAllEquipments: none,
    getAllSuppliers: none,
    getAllFryers: none,
    getAllCleaningTasks: none,
    getSettings: async () => ({ companyName: 'Friterie' }),
  } as unknown as BackupStorage;
}

let lists: Record<string, unknown>[][] = [];
let names: string[] = [];

function prepare(recordCount: number, photoCount: number): void {
  lists = records(recordCount);
  names = Array.from({ length: photoCount }, (_, i) => `${1_700_000_000_000 + i}.jpeg`);
}

const collect = () => (globalThis as { gc?: () => void }).gc?.();

/** Every document and photo in memory, one zipSync call, one Blob. */
function direct() {
  const started = performance.now();
  const data = Object.fromEntries(DATA_KEYS.map((key) => [key, []])) as Record<string, unknown>;
  KIND_KEYS.forEach((key, i) => (data[key] = lists[i]));
  data.settings = { companyName: 'Friterie' };
  const document = { version: '1.0.0', exportDate: new Date().toISOString(), data };
  const files: Zippable = {
    'database.json': strToU8(JSON.stringify(document, null, 2)),
    'photos/': new Uint8Array(0),
  };
  names.forEach((name, i) => (files[`photos/${name}`] = photoBytes(i)));
  files['metadata.json'] = strToU8('{}');
  const blob = new Blob([zipSync(files, { level: 6 }) as Uint8Array<ArrayBuffer>]);
  const ms = performance.now() - started;
  collect();
  return { ms, size: blob.size };
}

/** The backup: records in pieces, photos one at a time, output gathered into Blobs. */
async function backup() {
  const photos: PhotoSource = {
    list: async () => names,
    read: async (name) => photoBytes(names.indexOf(name)),
  };
  let longestPause = 0;
  let last = performance.now();
  const watch = setInterval(() => {
    const now = performance.now();
    longestPause = Math.max(longestPause, now - last);
    last = now;
  }, 10);
  const started = performance.now();
  const phases: Record<string, number> = {};
  const result = await createBackup(
    storageOf(lists),
    (progress) => (phases[progress.phase] ??= performance.now() - started),
    photos,
  );
  const ms = performance.now() - started;
  clearInterval(watch);
  collect();
  return { ms, size: result.blob.size, longestPauseMs: longestPause, phases };
}

const KIND_KEYS = [
  'temperatures',
  'oils',
  'cleanings',
  'receptions',
  'hazards',
  'coolings',
  'cookings',
  'calibrations',
  'production_records',
  'sales_records',
];

declare global {
  interface Window {
    backupBench: { prepare: typeof prepare; direct: typeof direct; backup: typeof backup };
  }
}

window.backupBench = { prepare, direct, backup };
