// Restores a backup archive: everything is checked before anything is
// cleared; then the store is cleared, the lists are written back one record at
// a time in a fixed order (ids kept), the stock of received lots is brought in
// line with the exits, and the photo files are written back. Should the
// write-back fail, the records read just before the clearing are put back.
import { getAllPhotoFiles, writePhotoBytes } from '@/storage/photoFiles';
import type { Reception, ReceptionProduct, SalesRecord } from '@/storage';
import {
  DATABASE_ENTRY,
  METADATA_ENTRY,
  PHOTOS_FOLDER_ENTRY,
  readBackupData,
  type BackupData,
  type BackupStorage,
} from './backupDocument';
import { pause, progress, type ProgressListener } from './createBackup';
import { ZipArchive, ZipFormatError } from './zipReader';

/** A refusal of the archive's layout; its text is shown to the user unchanged. */
export class BackupStructureError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'BackupStructureError';
  }
}

/** The write-back failed after the store was cleared; `rolledBack` tells whether the previous records are back. */
export class RestoreInterruptedError extends Error {
  constructor(
    override readonly cause: unknown,
    readonly rolledBack: boolean,
    readonly previousPhotos: number,
  ) {
    super(cause instanceof Error ? cause.message : String(cause ?? ''));
    this.name = 'RestoreInterruptedError';
  }
}

/** Where restored photo files go (the photo folder; tests hand in their own). */
export interface PhotoTarget {
  list(): Promise<string[]>;
  write(name: string, bytes: Uint8Array, limitMs: number): Promise<void>;
}

export const PHOTO_RESTORE_LIMIT_MS = 10_000;
export const RECEPTION_DRAFT_KEY = 'haccp_reception_draft';
export const RECEPTION_DRAFT_DELETED_KEY = 'haccp_reception_deleted';

export interface RestoreOptions {
  photos: PhotoTarget;
  /** the page's key-value storage, where the reception form keeps its draft */
  keyValue?: Pick<Storage, 'removeItem' | 'setItem'>;
}

export interface RestoreResult {
  restoredPhotos: number;
  failedPhotos: string[];
}

/** Opens the archive bytes; refuses what is not a readable ZIP file. */
export function openBackupArchive(bytes: Uint8Array): ZipArchive {
  return new ZipArchive(bytes);
}

/** Checks the archive's layout in a fixed order and gives the parsed data document. */
export function validateBackupStructure(archive: ZipArchive): { data: BackupData } {
  if (!archive.has(DATABASE_ENTRY)) {
    throw new BackupStructureError('Fichier database.json manquant dans la sauvegarde');
  }
  if (!archive.has(METADATA_ENTRY)) {
    throw new BackupStructureError('Fichier metadata.json manquant dans la sauvegarde');
  }
  let document: unknown;
  try {
    document = JSON.parse(archive.readText(DATABASE_ENTRY));
  } catch {
    throw new BackupStructureError('Fichier database.json corrompu ou invalide');
  }
  const fields = isObject(document) ? document : {};
  if (!fields.version) throw new BackupStructureError('Version manquante dans database.json');
  // A `data` that is not an object would clear the store and restore nothing.
  if (!isObject(fields.data) || Array.isArray(fields.data)) {
    throw new BackupStructureError('Données manquantes dans database.json');
  }
  JSON.parse(archive.readText(METADATA_ENTRY)); // must be readable; its content is not used
  return { data: fields.data as BackupData };
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

const PHOTO_FILE_REFERENCE = /haccp_photos\/([^/]+\.(?:jpe?g|png|webp))$/i;

/**
 * A reception photo reference as this computer finds it: a path from another
 * computer that ends in "haccp_photos/<file>" becomes "haccp_photos/<file>";
 * empty references, inline images and anything else are kept.
 */
export function normalizePhotoReference(reference: string): string {
  if (!reference || reference.startsWith('data:image')) return reference;
  const match = PHOTO_FILE_REFERENCE.exec(reference);
  return match ? `haccp_photos/${match[1]}` : reference;
}

function withNormalizedPhotos(reception: Record<string, unknown>): Record<string, unknown> {
  if (!Array.isArray(reception.products)) return reception;
  return {
    ...reception,
    products: reception.products.map((product: unknown) =>
      isObject(product) && Array.isArray(product.photos)
        ? {
            ...product,
            photos: product.photos.map((ref: unknown) =>
              typeof ref === 'string' ? normalizePhotoReference(ref) : ref,
            ),
          }
        : product,
    ),
  };
}

function listOf(data: BackupData, key: keyof BackupData): Record<string, unknown>[] | undefined {
  const value = data[key];
  return Array.isArray(value) ? (value as Record<string, unknown>[]) : undefined;
}

/** Receptions are also read under their older key. */
function receptionsOf(data: BackupData): Record<string, unknown>[] | undefined {
  const legacy = (data as Partial<Record<string, unknown>>).reception_records;
  if (data.receptions === undefined && Array.isArray(legacy)) {
    return legacy as Record<string, unknown>[];
  }
  return listOf(data, 'receptions');
}

/** Writes the lists back in the order the records depend on each other, one record at a time. */
async function writeBack(
  storage: BackupStorage,
  data: BackupData,
  onRecord: (written: number, total: number) => void = () => {},
): Promise<void> {
  type Save = (record: never) => Promise<unknown>;
  const steps: [Record<string, unknown>[] | undefined, Save][] = [
    [listOf(data, 'equipments'), storage.saveEquipment],
    [listOf(data, 'suppliers'), storage.saveSupplier],
    [listOf(data, 'fryers'), storage.saveFryer],
    [listOf(data, 'cleaningTasks'), storage.saveCleaningTask],
    [listOf(data, 'cookings'), storage.saveCookingRecord],
    [listOf(data, 'calibrations'), storage.saveThermometerCalibration],
    [listOf(data, 'temperatures'), storage.saveTemperatureRecord],
    [listOf(data, 'oils'), storage.saveOilRecord],
    [listOf(data, 'cleanings'), storage.saveCleaningRecord],
    [listOf(data, 'hazards'), storage.saveHazardRecord],
    [listOf(data, 'coolings'), storage.saveCoolingRecord],
    [listOf(data, 'production_records'), storage.saveProductionRecord],
    [receptionsOf(data)?.map(withNormalizedPhotos), storage.saveReception],
    [listOf(data, 'sales_records'), storage.saveSalesRecord],
  ];
  const total = steps.reduce((sum, [list]) => sum + (list?.length ?? 0), 0);
  let written = 0;

  if (isObject(data.settings) && !Array.isArray(data.settings)) {
    await storage.saveSettings(data.settings);
  }
  for (const [list, save] of steps) {
    for (const record of list ?? []) {
      await save(record as never);
      onRecord(++written, total);
    }
  }
}

const firstNumber = (...values: unknown[]): number | undefined =>
  values.find((v): v is number => typeof v === 'number' && Number.isFinite(v));

const isSet = (value: unknown) => value !== undefined && value !== null && value !== '';

/**
 * What is left of each received product once the exits of its lot are
 * counted: received − sold, never below 0. A lot that the backup shows lower
 * (drawn down by a production as well) keeps its lower figure. Gives the
 * receptions in which a product changed.
 */
export function recomputeRemainingStock(
  receptions: readonly Reception[],
  sales: readonly SalesRecord[],
): Reception[] {
  const changed: Reception[] = [];
  for (const reception of receptions) {
    let touched = false;
    const products = (reception.products ?? []).map((product: ReceptionProduct) => {
      const exits = sales.filter((sale) => {
        const lot = sale.lotNumber || sale.finishedProductLot;
        return (
          lot === product.lotNumber && (!sale.receptionId || sale.receptionId === reception.id)
        );
      });
      if (exits.length === 0) return product;
      const sold = exits.reduce((sum, sale) => sum + (Number(sale.quantity) || 0), 0);
      const quantity = Number(product.quantity);
      const perContainer = Number(product.quantityPerContainer);
      let received = 0;
      if (isSet(product.totalQuantity)) received = Number(product.totalQuantity) || 0;
      else if (isSet(product.quantity) && isSet(product.quantityPerContainer)) {
        received = quantity * perContainer;
      } else if (isSet(product.quantityPerContainer)) received = perContainer;
      let remaining = Math.max(0, received - sold);
      const stored = firstNumber(product.remainingPieces, product.remainingQuantity);
      if (stored !== undefined && stored < remaining) remaining = Math.max(0, stored);

      const next: ReceptionProduct = {
        ...product,
        remainingQuantity: remaining,
        remainingPieces: remaining,
      };
      if (isSet(product.quantity)) next.quantity = Math.ceil(remaining / (perContainer || 1));
      if (
        next.remainingQuantity !== product.remainingQuantity ||
        next.remainingPieces !== product.remainingPieces ||
        next.quantity !== product.quantity
      ) {
        touched = true;
      }
      return next;
    });
    if (touched) changed.push({ ...reception, products });
  }
  return changed;
}

/** A restored photo is written only under a plain file name inside the photo folder. */
function isPlainFileName(name: string): boolean {
  return name !== '' && name !== '.' && name !== '..' && !/[/\\]/.test(name);
}

/** The chosen file: only its bytes are read. */
export type BackupFile = Pick<Blob, 'arrayBuffer'>;

export async function restoreBackup(
  file: BackupFile,
  storage: BackupStorage,
  onProgress: ProgressListener,
  options: RestoreOptions,
): Promise<RestoreResult> {
  onProgress(progress('extracting', 0, 'Extraction du fichier ZIP...'));
  const archive = openBackupArchive(new Uint8Array(await file.arrayBuffer()));
  const { data } = validateBackupStructure(archive);

  onProgress(progress('database', 10, 'Lecture de database.json...'));
  // Kept to put the records back should the write-back fail once the store is cleared.
  const previous = await readBackupData(storage);
  const previousPhotos = (await options.photos.list()).length;

  onProgress(progress('restoring', 20, 'Suppression des données existantes...'));
  try {
    await storage.clearAllData();
    onProgress(progress('restoring', 30, 'Restauration des données...'));
    let shown = 30;
    await writeBack(storage, data, (written, total) => {
      const current = 30 + Math.floor((written / total) * 20);
      if (current !== shown) {
        shown = current;
        onProgress(progress('restoring', current, 'Restauration des données...'));
      }
    });
    const sales = listOf(data, 'sales_records');
    if (sales) {
      const receptions = await storage.getReceptions();
      const changed = recomputeRemainingStock(receptions, sales as unknown as SalesRecord[]);
      for (const reception of changed) await storage.saveReception(reception);
    }
  } catch (error) {
    console.error('AdminPanel', 'restore interrupted, putting the previous records back', error);
    let rolledBack = false;
    try {
      await storage.clearAllData();
      await writeBack(storage, previous);
      rolledBack = true;
    } catch (rollbackError) {
      console.error('AdminPanel', 'the previous records could not be put back', rollbackError);
    }
    throw new RestoreInterruptedError(error, rolledBack, previousPhotos);
  }

  onProgress(progress('photos', 50, 'Restauration des photos...'));
  const photoEntries = archive.entries.filter(
    (entry) => entry.name.startsWith(PHOTOS_FOLDER_ENTRY) && entry.name !== PHOTOS_FOLDER_ENTRY,
  );
  const failedPhotos: string[] = [];
  for (let l = 0; l < photoEntries.length; l++) {
    const path = photoEntries[l].name;
    const name = path.slice(PHOTOS_FOLDER_ENTRY.length);
    try {
      if (!isPlainFileName(name)) throw new Error(`Nom de photo refusé : ${path}`);
      await options.photos.write(name, archive.read(path), PHOTO_RESTORE_LIMIT_MS);
    } catch (error) {
      console.warn('AdminPanel', `photo ${path} not restored`, error);
      failedPhotos.push(path);
    }
    onProgress(
      progress(
        'photos',
        50 + Math.floor((l / photoEntries.length) * 45),
        `Restauration des photos (${l + 1}/${photoEntries.length})...`,
      ),
    );
    await pause();
  }
  if (failedPhotos.length > 0) {
    console.warn('AdminPanel', `${failedPhotos.length} photo(s) not restored`, failedPhotos);
  }

  onProgress(progress('complete', 100, 'Restauration terminée avec succès!'));
  discardReceptionDraft(options.keyValue);
  return { restoredPhotos: photoEntries.length - failedPhotos.length, failedPhotos };
}

/** No reception draft from before the restore is offered again. */
function discardReceptionDraft(keyValue: RestoreOptions['keyValue']): void {
  try {
    const target = keyValue ?? window.localStorage;
    target.removeItem(RECEPTION_DRAFT_KEY);
    target.setItem(RECEPTION_DRAFT_DELETED_KEY, 'true');
  } catch (error) {
    console.warn('AdminPanel', 'the reception draft could not be discarded', error);
  }
}

export const photoFolderTarget: PhotoTarget = {
  list: () => getAllPhotoFiles(),
  write: (name, bytes, limitMs) => writePhotoBytes(name, bytes, limitMs),
};

/** The user-facing wording of a failed restore (the part between the fixed sentences). */
export function restoreFailureText(error: unknown): string {
  const cause = error instanceof RestoreInterruptedError ? error.cause : error;
  if (cause instanceof ZipFormatError) {
    if (cause.reason === 'not-zip') return "Le fichier sélectionné n'est pas un fichier ZIP valide";
    if (cause.reason === 'encrypted')
      return 'Le fichier ZIP est chiffré et ne peut pas être ouvert';
  }
  if (cause instanceof BackupStructureError) return cause.message;
  const text = cause instanceof Error ? cause.message : cause ? String(cause) : '';
  if (!text) return 'Erreur inconnue lors de la restauration de la sauvegarde';
  if (/quota/i.test(text)) return 'Espace de stockage insuffisant pour restaurer la sauvegarde';
  return `Erreur lors de la restauration: ${text}`;
}
