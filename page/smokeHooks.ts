// The window's smoke-test mode (and only it) defines window.__OSTREL_SMOKE__
// before the page runs. Scripts run in that mode then reach the same storage
// facade and photo store the views use, so a harness outside the process can
// drive real saves. A normal start never defines it: nothing is exposed.
import { haccpStorage, type HACCPStorage } from '@/storage/haccpStorage';
import { storePhotoFile } from '@/oversight/photos/photoStore';

export interface SmokeChannel {
  /** Printed by the host as one line of its standard output. */
  emit: (line: string) => Promise<unknown>;
  storage?: HACCPStorage;
  storePhotoFile?: typeof storePhotoFile;
}

declare global {
  interface Window {
    __OSTREL_SMOKE__?: SmokeChannel;
  }
}

export function exposeToSmokeScripts(target: Window = window): void {
  const channel = target.__OSTREL_SMOKE__;
  if (!channel || typeof channel.emit !== 'function') return;
  channel.storage = haccpStorage;
  channel.storePhotoFile = storePhotoFile;
}
