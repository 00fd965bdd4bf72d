import { describe, expect, it } from 'vitest';
import { haccpStorage } from '@/storage/haccpStorage';
import { storePhotoFile } from '@/oversight/photos/photoStore';
import { exposeToSmokeScripts, type SmokeChannel } from './smokeHooks';

describe('exposeToSmokeScripts', () => {
  it('hands the facade and the photo store to the smoke-test channel', () => {
    const channel: SmokeChannel = { emit: () => Promise.resolve(null) };
    exposeToSmokeScripts({ __OSTREL_SMOKE__: channel } as unknown as Window);
    expect(channel.storage).toBe(haccpStorage);
    expect(channel.storePhotoFile).toBe(storePhotoFile);
  });

  it('exposes nothing in a normal start or to a channel without emit', () => {
    const normal = {} as Window;
    exposeToSmokeScripts(normal);
    expect(Object.keys(normal)).toEqual([]);
    const forged = { __OSTREL_SMOKE__: {} } as unknown as Window;
    exposeToSmokeScripts(forged);
    expect(forged.__OSTREL_SMOKE__).toEqual({});
  });
});
