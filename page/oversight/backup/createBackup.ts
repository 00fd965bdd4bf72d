// Makes the backup archive: "database.json", the folder "photos/", every photo
// file unchanged under "photos/<name>", then "metadata.json", each deflated at
// level 6. The archive is streamed: records are written a few hundred at a
// time and photos one at a time, and the compressed output gathers into Blobs,
// so neither the page nor the memory is held by a large backup.
import { Zip, ZipDeflate, ZipPassThrough, type DeflateOptions } from 'fflate';
import { getAllPhotoFiles, readPhotoBytes } from '@/storage/photoFiles';
import {
  BACKUP_VERSION,
  backupFileName,
  DATABASE_ENTRY,
  dataDocumentPieces,
  METADATA_ENTRY,
  metadataText,
  PHOTOS_FOLDER_ENTRY,
  readBackupData,
  type BackupStorage,
} from './backupDocument';

export interface BackupProgress {
  phase: string;
  /** 0 to 100 */
  current: number;
  total: number;
  message: string;
}

export type ProgressListener = (progress: BackupProgress) => void;

export function progress(phase: string, current: number, message: string): BackupProgress {
  return { phase, current, total: 100, message };
}

/** Where the photo files come from (the photo folder; tests hand in their own). */
export interface PhotoSource {
  list(): Promise<string[]>;
  read(name: string): Promise<Uint8Array>;
}

export const photoFolderSource: PhotoSource = {
  list: () => getAllPhotoFiles(),
  read: (name) => readPhotoBytes(name),
};

export interface BackupResult {
  blob: Blob;
  fileName: string;
  totalPhotos: number;
  failedPhotos: number;
}

const DEFLATE = { level: 6 } as const;

/**
 * Deflate settings for one photo pushed whole: the hash table fflate sizes for
 * a one-shot deflate of that many bytes. Left to itself, a streamed entry takes
 * the largest table, which makes photo-sized inputs about twice as slow.
 */
function photoDeflate(size: number): DeflateOptions {
  const hashBits = Math.ceil(Math.max(8, Math.min(13, Math.log(Math.max(size, 1)))) * 1.5);
  return { level: 6, mem: (hashBits - 12) as DeflateOptions['mem'] };
}

/** Gives the event loop a turn, so the progress dialog repaints and input is answered. */
export const pause = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/** Collects the archive's output chunks into Blobs every few megabytes. */
class BlobCollector {
  private readonly blobs: Blob[] = [];
  private pending: Uint8Array<ArrayBuffer>[] = [];
  private pendingBytes = 0;

  add(chunk: Uint8Array<ArrayBuffer>): void {
    this.pending.push(chunk);
    this.pendingBytes += chunk.length;
    if (this.pendingBytes >= 4 * 1024 * 1024) this.flush();
  }

  finish(type: string): Blob {
    this.flush();
    return new Blob(this.blobs, { type });
  }

  private flush(): void {
    if (this.pending.length === 0) return;
    this.blobs.push(new Blob(this.pending));
    this.pending = [];
    this.pendingBytes = 0;
  }
}

export async function createBackup(
  storage: BackupStorage,
  onProgress: ProgressListener = () => {},
  photos: PhotoSource = photoFolderSource,
  now: () => Date = () => new Date(),
): Promise<BackupResult> {
  const started = now();
  onProgress(progress('preparing', 0, 'Collecte des données...'));
  const data = await readBackupData(storage);

  const output = new BlobCollector();
  let zipError: Error | undefined;
  let zipDone = false;
  const zip = new Zip((error, chunk, final) => {
    if (error) zipError = error;
    else {
      output.add(chunk as Uint8Array<ArrayBuffer>);
      if (final) zipDone = true;
    }
  });
  const check = () => {
    if (zipError) throw zipError;
  };

  onProgress(progress('database', 20, 'Création de database.json...'));
  const database = new ZipDeflate(DATABASE_ENTRY, DEFLATE);
  zip.add(database);
  const encoder = new TextEncoder();
  let databaseSize = 0;
  const document = { version: BACKUP_VERSION, exportDate: started.toISOString(), data };
  for (const piece of dataDocumentPieces(document)) {
    const bytes = encoder.encode(piece);
    databaseSize += bytes.length;
    database.push(bytes, false);
    check();
    await pause();
  }
  database.push(new Uint8Array(0), true);
  check();

  onProgress(progress('photos', 30, 'Collecte des photos...'));
  const names = await photos.list();
  try {
    const folder = new ZipPassThrough(PHOTOS_FOLDER_ENTRY);
    zip.add(folder);
    folder.push(new Uint8Array(0), true);
    check();
  } catch (error) {
    console.error('AdminPanel', error);
    throw new Error('Failed to create photos folder in ZIP', { cause: error });
  }

  let added = 0;
  const failed: string[] = [];
  for (let i = 0; i < names.length; i++) {
    const name = names[i];
    let bytes: Uint8Array | undefined;
    try {
      bytes = await photos.read(name);
    } catch (error) {
      console.warn('AdminPanel', `photo ${name} skipped`, error);
      failed.push(name);
    }
    if (bytes) {
      const entry = new ZipDeflate(PHOTOS_FOLDER_ENTRY + name, photoDeflate(bytes.length));
      zip.add(entry);
      entry.push(bytes, true);
      check();
      added++;
    }
    onProgress(
      progress(
        'photos',
        30 + Math.floor((i / names.length) * 50),
        `Ajout des photos (${i + 1}/${names.length})...`,
      ),
    );
  }
  if (failed.length > 0) console.warn('AdminPanel', `${failed.length} photo(s) not read`, failed);

  onProgress(progress('zipping', 85, 'Compression du fichier ZIP...'));
  const metadata = new ZipDeflate(METADATA_ENTRY, DEFLATE);
  zip.add(metadata);
  const metadataBytes = encoder.encode(
    metadataText({
      version: BACKUP_VERSION,
      timestamp: now().toISOString(),
      platform: storage.platform,
      totalPhotos: added,
      databaseSize,
    }),
  );
  metadata.push(metadataBytes, true);
  zip.end();
  check();
  if (!zipDone) throw new Error("L'archive ZIP n'a pas pu être terminée");

  const blob = output.finish('application/zip');
  onProgress(progress('complete', 100, 'Sauvegarde créée avec succès!'));
  return {
    blob,
    fileName: backupFileName(started),
    totalPhotos: added,
    failedPhotos: failed.length,
  };
}

/** The user-facing wording of a failed backup. */
export function backupFailureText(error: unknown): string {
  const text = error instanceof Error ? error.message : error ? String(error) : '';
  if (!text) return 'Erreur inconnue lors de la création de la sauvegarde';
  if (/quota/i.test(text)) return 'Espace de stockage insuffisant pour créer la sauvegarde';
  if (/permission/i.test(text)) return 'Permission refusée pour accéder aux fichiers';
  return `Erreur lors de la création de la sauvegarde: ${text}`;
}
