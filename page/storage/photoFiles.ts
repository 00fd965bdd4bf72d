// The photo folder "haccp_photos" under the application data folder, reached
// only through the host's binary file commands. The photo store
// (`oversight/photos/`) builds the page's photo pipeline on these; the facade's
// `clearAllData` and the backup use them directly.
import { hostBridge, type HostBridge } from './hostBridge';

/** The path service's id of the per-user application data folder. */
const APP_DATA_DIRECTORY = 14;
export const PHOTO_FOLDER = 'haccp_photos';
const PHOTO_NAME = /\.(jpe?g|png|webp)$/i;
export const DEFAULT_PHOTO_WRITE_LIMIT_MS = 5000;

/** Absolute path of the photo folder, or of `name` inside it. */
export async function photoPath(name?: string, bridge: HostBridge = hostBridge): Promise<string> {
  const dataDir = await bridge.invoke<string>('plugin:path|resolve_directory', {
    directory: APP_DATA_DIRECTORY,
  });
  const folder = await bridge.invoke<string>('plugin:path|join', {
    paths: [dataDir, PHOTO_FOLDER],
  });
  if (name === undefined) return folder;
  return bridge.invoke<string>('plugin:path|join', { paths: [folder, name] });
}

/** Names (not paths) of the photo files in the folder, in the host's order; [] on any failure. */
export async function getAllPhotoFiles(bridge: HostBridge = hostBridge): Promise<string[]> {
  try {
    const names = await bridge.invoke<string[]>('read_directory', {
      path: await photoPath(undefined, bridge),
    });
    return names.filter((name) => PHOTO_NAME.test(name));
  } catch (error) {
    console.warn('PhotoStore: the photo folder could not be listed', error);
    return [];
  }
}

/** The bytes of a photo file. Rejects with the host's text. */
export async function readPhotoBytes(
  name: string,
  bridge: HostBridge = hostBridge,
): Promise<Uint8Array> {
  const contents = await bridge.invoke<ArrayLike<number>>('read_binary_file', {
    path: await photoPath(name, bridge),
  });
  return Uint8Array.from(contents);
}

/** A photo file as base64 text, or undefined on failure. */
export async function readPhotoFile(
  name: string,
  bridge: HostBridge = hostBridge,
): Promise<string | undefined> {
  try {
    return bytesToBase64(await readPhotoBytes(name, bridge));
  } catch (error) {
    console.warn(`PhotoStore: the photo ${name} could not be read`, error);
    return undefined;
  }
}

/**
 * Writes the bytes under `name` in the photo folder (created first). Rejects
 * with the host's text, or with "Timeout writing <name>" when the host has not
 * answered within `limitMs` (the write itself is not cancelled).
 */
export async function writePhotoBytes(
  name: string,
  bytes: Uint8Array,
  limitMs: number = DEFAULT_PHOTO_WRITE_LIMIT_MS,
  bridge: HostBridge = hostBridge,
): Promise<void> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const limit = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(`Timeout writing ${name}`)), limitMs);
  });
  const write = (async () => {
    const folder = await photoPath(undefined, bridge);
    await bridge.invoke('create_dir_all', { path: folder });
    const path = await bridge.invoke<string>('plugin:path|join', { paths: [folder, name] });
    await bridge.invoke('write_binary_file', { path, contents: Array.from(bytes) });
  })();
  try {
    await Promise.race([write, limit]);
  } finally {
    clearTimeout(timer);
  }
}

/** Writes base64 text under `name`; true when written within the limit, false otherwise. */
export async function writePhotoFile(
  name: string,
  base64: string,
  limitMs: number = DEFAULT_PHOTO_WRITE_LIMIT_MS,
  bridge: HostBridge = hostBridge,
): Promise<boolean> {
  try {
    await writePhotoBytes(name, base64ToBytes(base64), limitMs, bridge);
    return true;
  } catch (error) {
    console.warn(`PhotoStore: the photo ${name} could not be written`, error);
    return false;
  }
}

/** Removes every entry of the photo folder; a missing folder ends quietly, a stuck file is skipped. */
export async function deleteAllPhotos(bridge: HostBridge = hostBridge): Promise<void> {
  if (!bridge.isDesktopHost()) return;
  const folder = await photoPath(undefined, bridge);
  let names: string[];
  try {
    names = await bridge.invoke<string[]>('read_directory', { path: folder });
  } catch {
    return; // no photo folder yet
  }
  for (const name of names) {
    try {
      const path = await bridge.invoke<string>('plugin:path|join', { paths: [folder, name] });
      await bridge.invoke('remove_file', { path });
    } catch (error) {
      console.warn(`PhotoStore: the photo ${name} could not be removed`, error);
    }
  }
}

export function base64ToBytes(base64: string): Uint8Array {
  const binary = atob(base64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

export function bytesToBase64(bytes: Uint8Array): string {
  let binary = '';
  const CHUNK = 0x8000; // String.fromCharCode takes its arguments on the stack
  for (let i = 0; i < bytes.length; i += CHUNK) {
    binary += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  }
  return btoa(binary);
}
