// Helpers shared by the storage tests (not part of the page bundle).
import { IDBFactory } from 'fake-indexeddb';
import { BrowserRecordStore } from './browserRecordStore';
import { HACCPStorage, type HACCPStorageOptions } from './haccpStorage';
import type { HostBridge } from './hostBridge';
import { STORAGE_EVENTS, type StorageChangeDetail } from './storageEvents';

/** A plain browser: no host. */
export const noHost: HostBridge = {
  isDesktopHost: () => false,
  invoke: () => Promise.reject(new Error('no host')),
};

export interface FakeHost extends HostBridge {
  calls: { command: string; args: Record<string, unknown> }[];
}

/**
 * The desktop host as the permission set makes it: path commands answer,
 * every SQL command is refused, the photo folder holds `photos`.
 */
export function refusingHost(photos: string[] = [], failingPhoto?: string): FakeHost {
  const calls: FakeHost['calls'] = [];
  return {
    calls,
    isDesktopHost: () => true,
    invoke: async <T>(command: string, args: Record<string, unknown> = {}): Promise<T> => {
      calls.push({ command, args });
      if (command === 'plugin:path|resolve_directory') return '/appdata' as T;
      if (command === 'plugin:path|join') return (args.paths as string[]).join('/') as T;
      if (command === 'read_directory') return [...photos] as T;
      if (command === 'remove_file') {
        if (failingPhoto && String(args.path).endsWith(failingPhoto)) {
          throw new Error('Permission denied (os error 13)');
        }
        return null as T;
      }
      throw new Error(`Command ${command} not allowed by ACL`);
    },
  };
}

/** A started facade on its own fresh IndexedDB (or on `factory` to simulate a restart). */
export async function startStorage(
  factory: IDBFactory = new IDBFactory(),
  options: HACCPStorageOptions = {},
): Promise<HACCPStorage> {
  const storage = new HACCPStorage({
    bridge: noHost,
    store: new BrowserRecordStore(factory),
    ...options,
  });
  await storage.initializationPromise;
  return storage;
}

export interface CapturedEvent {
  name: string;
  detail: StorageChangeDetail;
}

/** Records every storage window event until `stop` is called. */
export function captureEvents(): { events: CapturedEvent[]; stop: () => void } {
  const events: CapturedEvent[] = [];
  const names = Object.values(STORAGE_EVENTS);
  const listener = (event: Event) =>
    events.push({ name: event.type, detail: (event as CustomEvent).detail });
  for (const name of names) window.addEventListener(name, listener);
  return {
    events,
    stop: () => names.forEach((name) => window.removeEventListener(name, listener)),
  };
}
