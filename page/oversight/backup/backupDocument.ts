// The backup file's documents: "database.json" (version, date and the fifteen
// lists, in a fixed key order) and "metadata.json", both indented with two
// spaces. Other installations read these files: the layout must not drift.
import type { HACCPStorage } from '@/storage';

export const BACKUP_VERSION = '1.0.0';
export const DATABASE_ENTRY = 'database.json';
export const METADATA_ENTRY = 'metadata.json';
export const PHOTOS_FOLDER_ENTRY = 'photos/';

/** The storage operations a backup reads with and a restore writes back with. */
export type BackupStorage = Pick<
  HACCPStorage,
  | 'platform'
  | 'getTemperatureRecords'
  | 'getOilRecords'
  | 'getCleaningRecords'
  | 'getReceptions'
  | 'getHazardRecords'
  | 'getCoolingRecords'
  | 'getCookingRecords'
  | 'getThermometerCalibrations'
  | 'getAllEquipments'
  | 'getAllSuppliers'
  | 'getAllFryers'
  | 'getAllCleaningTasks'
  | 'getSettings'
  | 'getProductionRecords'
  | 'getSalesRecords'
  | 'saveTemperatureRecord'
  | 'saveOilRecord'
  | 'saveCleaningRecord'
  | 'saveReception'
  | 'saveHazardRecord'
  | 'saveCoolingRecord'
  | 'saveCookingRecord'
  | 'saveThermometerCalibration'
  | 'saveEquipment'
  | 'saveSupplier'
  | 'saveFryer'
  | 'saveCleaningTask'
  | 'saveSettings'
  | 'saveProductionRecord'
  | 'saveSalesRecord'
  | 'clearAllData'
>;

/** The keys of `data`, in the file's order. */
export const DATA_KEYS = [
  'temperatures',
  'oils',
  'cleanings',
  'receptions',
  'hazards',
  'coolings',
  'cookings',
  'calibrations',
  'equipments',
  'suppliers',
  'fryers',
  'cleaningTasks',
  'settings',
  'production_records',
  'sales_records',
] as const;

export type DataKey = (typeof DATA_KEYS)[number];
export type BackupData = Record<DataKey, unknown>;

export interface DataDocument {
  version: string;
  exportDate: string;
  data: BackupData;
}

export interface MetadataDocument {
  version: string;
  timestamp: string;
  platform: string;
  totalPhotos: number;
  databaseSize: number;
}

/** Reads the fifteen lists together; any failed read fails the whole. */
export async function readBackupData(storage: BackupStorage): Promise<BackupData> {
  const values = await Promise.all([
    storage.getTemperatureRecords(),
    storage.getOilRecords(),
    storage.getCleaningRecords(),
    storage.getReceptions(),
    storage.getHazardRecords(),
    storage.getCoolingRecords(),
    storage.getCookingRecords(),
    storage.getThermometerCalibrations(),
    storage.getAllEquipments(),
    storage.getAllSuppliers(),
    storage.getAllFryers(),
    storage.getAllCleaningTasks(),
    storage.getSettings(),
    storage.getProductionRecords(),
    storage.getSalesRecords(),
  ]);
  return Object.fromEntries(DATA_KEYS.map((key, i) => [key, values[i]])) as BackupData;
}

/** "haccp-backup-DD-MM-YYYY.zip" with the local date. */
export function backupFileName(date: Date): string {
  const two = (n: number) => String(n).padStart(2, '0');
  return `haccp-backup-${two(date.getDate())}-${two(date.getMonth() + 1)}-${date.getFullYear()}.zip`;
}

export function metadataText(metadata: MetadataDocument): string {
  const ordered: MetadataDocument = {
    version: metadata.version,
    timestamp: metadata.timestamp,
    platform: metadata.platform,
    totalPhotos: metadata.totalPhotos,
    databaseSize: metadata.databaseSize,
  };
  return JSON.stringify(ordered, null, 2);
}

/** Records written between two pauses of the data document (about half a megabyte): the page keeps answering, and the deflate works on chunks large enough to run at full speed. */
const RECORDS_PER_PIECE = 2000;

/**
 * The data document as successive text pieces whose concatenation equals
 * `JSON.stringify(document, null, 2)`: each record is written on its own and
 * re-indented (JSON texts hold no raw line breaks, so this is exact), so five
 * years of records never block the page in one long call.
 */
export function* dataDocumentPieces(document: DataDocument): Generator<string> {
  const head = JSON.stringify(
    { version: document.version, exportDate: document.exportDate },
    null,
    2,
  );
  // `head` ends with "\n}": the data object continues the same document.
  let piece = head.slice(0, -2) + ',\n  "data": {';
  const keys = Object.keys(document.data) as DataKey[];
  const present = keys.filter((key) => document.data[key] !== undefined);
  if (present.length === 0) {
    yield piece + '}\n}';
    return;
  }
  for (let k = 0; k < present.length; k++) {
    const key = present[k];
    const value = document.data[key];
    piece += (k === 0 ? '\n' : ',\n') + `    ${JSON.stringify(key)}: `;
    if (Array.isArray(value) && value.length > 0) {
      piece += '[';
      for (let i = 0; i < value.length; i++) {
        piece += (i === 0 ? '\n' : ',\n') + '      ' + indented(value[i], 6);
        if ((i + 1) % RECORDS_PER_PIECE === 0) {
          yield piece;
          piece = '';
        }
      }
      piece += '\n    ]';
    } else {
      piece += indented(value, 4);
    }
  }
  yield piece + '\n  }\n}';
}

function indented(value: unknown, spaces: number): string {
  // Inside a list, what JSON cannot write becomes null, as JSON.stringify does.
  const text = JSON.stringify(value, null, 2) ?? 'null';
  return text.replace(/\n/g, '\n' + ' '.repeat(spaces));
}
