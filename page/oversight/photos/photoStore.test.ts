import { afterEach, describe, expect, it, vi } from 'vitest';
import type { HostBridge } from '@/storage/hostBridge';
import { createMillisSequence } from '@/storage/uniqueMillis';
import { encodeWithinBudget, fitWithin } from './imageFitting';
import {
  loadPhotoForDisplay,
  newPhotoFileName,
  photoFileNameOf,
  storePhotoFile,
} from './photoStore';

/** A host with an in-memory photo folder under /data; `failWrite` makes writes fail. */
function fakeHost(options: { failWrite?: boolean; neverAnswer?: boolean } = {}) {
  const files = new Map<string, number[]>([['/data/haccp_photos/1700000000000.jpeg', [1, 2, 3]]]);
  const calls: string[] = [];
  const bridge: HostBridge = {
    isDesktopHost: () => true,
    invoke: async <T>(command: string, args: Record<string, unknown> = {}): Promise<T> => {
      calls.push(command);
      switch (command) {
        case 'plugin:path|resolve_directory':
          return '/data' as T;
        case 'plugin:path|join':
          return (args.paths as string[]).join('/') as T;
        case 'create_dir_all':
          return null as T;
        case 'write_binary_file':
          if (options.neverAnswer) return new Promise<T>(() => undefined);
          if (options.failWrite) throw new Error('Permission denied');
          files.set(args.path as string, args.contents as number[]);
          return null as T;
        case 'read_binary_file': {
          const bytes = files.get(args.path as string);
          if (!bytes) throw new Error('No such file');
          return bytes as T;
        }
        default:
          throw new Error(`unexpected ${command}`);
      }
    },
  };
  return { bridge, files, calls };
}

afterEach(() => vi.restoreAllMocks());

describe('photo names', () => {
  it('gives two photos of the same millisecond distinct, increasing names', () => {
    const millis = createMillisSequence(() => 1_700_000_000_000);
    expect(newPhotoFileName('jpeg', millis)).toBe('1700000000000.jpeg');
    expect(newPhotoFileName('jpeg', millis)).toBe('1700000000001.jpeg');
  });
});

describe('storePhotoFile', () => {
  it('writes the decoded bytes and answers "haccp_photos/<digits>.jpeg"', async () => {
    const { bridge, files, calls } = fakeHost();
    const reference = await storePhotoFile('data:image/jpeg;base64,/9j/AA==', 'jpeg', bridge);
    expect(reference).toMatch(/^haccp_photos\/\d+\.jpeg$/);
    expect(files.get(`/data/${reference}`)).toEqual([0xff, 0xd8, 0xff, 0x00]);
    expect(calls).toContain('create_dir_all');
  });

  it.each([
    ['the host refuses the write', { failWrite: true }],
    ['the host does not answer in time', { neverAnswer: true }],
  ])('keeps the image inline when %s', async (_, options) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const image = 'data:image/jpeg;base64,/9j/AA==';
    expect(await storePhotoFile(image, 'jpeg', fakeHost(options).bridge, 20)).toBe(image);
  });
});

describe('loadPhotoForDisplay', () => {
  it.each([
    ['haccp_photos/1700000000000.jpeg', '1700000000000.jpeg'],
    ['file:///home/cuisine/.local/share/com.ostrel/haccp_photos/12.jpeg', '12.jpeg'],
    ['C:/Users/x/AppData/Roaming/com.ostrel/haccp_photos/12.jpg', '12.jpg'],
  ])('reads %s from the local photo folder as %s', (reference, name) => {
    expect(photoFileNameOf(reference)).toBe(name);
  });

  it.each([
    'haccp_photos/../haccp_database.db',
    'haccp_photos/..',
    'haccp_photos/sub/1.jpeg',
    'haccp_photos/..\\..\\secret',
    'haccp_photos/a\0.jpeg',
    'haccp_photos/',
    '/etc/passwd',
    '../haccp_database.db',
    'logs/haccp-debug.log.log',
  ])('refuses %j without asking the host', async (reference) => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { bridge, calls } = fakeHost();
    expect(photoFileNameOf(reference)).toBeNull();
    expect(await loadPhotoForDisplay(reference, bridge)).toBe('');
    expect(calls).toEqual([]);
  });

  it('answers direct addresses as they are, a stored file as an in-memory address', async () => {
    const { bridge, calls } = fakeHost();
    for (const direct of ['data:image/jpeg;base64,AA==', 'blob:x', 'https://a.fr/p.jpg']) {
      expect(await loadPhotoForDisplay(direct, bridge)).toBe(direct);
    }
    expect(calls).toEqual([]);
    const created = vi.spyOn(URL, 'createObjectURL').mockReturnValue('blob:made');
    expect(await loadPhotoForDisplay('haccp_photos/1700000000000.jpeg', bridge)).toBe('blob:made');
    expect((created.mock.calls[0][0] as Blob).type).toBe('image/jpeg');
  });

  it('answers empty text for a missing file', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(await loadPhotoForDisplay('haccp_photos/404.jpeg', fakeHost().bridge)).toBe('');
  });
});

describe('picture sizes', () => {
  it.each([
    [4000, 3000, 800, 800, 800, 600],
    [4000, 3000, 1200, 1200, 1200, 900],
    [1920, 1440, 800, 800, 800, 600],
    [640, 480, 800, 800, 640, 480],
    [3000, 4000, 800, 800, 600, 800],
  ])('%ix%i in %ix%i gives %ix%i (never enlarged)', (w, h, mw, mh, ew, eh) => {
    expect(fitWithin(w, h, mw, mh)).toEqual({ width: ew, height: eh });
  });

  it('lowers the capture quality in 0.05 steps down to 0.6 and keeps the last encoding', () => {
    const tried: number[] = [];
    const result = encodeWithinBudget((quality) => {
      tried.push(quality);
      return `q${quality}`.padEnd(1_000_000, 'x');
    });
    expect(tried).toEqual([0.9, 0.85, 0.8, 0.75, 0.7, 0.65, 0.6]);
    expect(result.startsWith('q0.6')).toBe(true);
  });

  it('stops as soon as the picture fits the budget', () => {
    const tried: number[] = [];
    encodeWithinBudget((quality) => {
      tried.push(quality);
      return 'x'.repeat(quality > 0.8 ? 700_000 : 600_000);
    });
    expect(tried).toEqual([0.9, 0.85, 0.8]);
  });
});
