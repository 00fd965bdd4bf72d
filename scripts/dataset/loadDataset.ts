/**
 * Writes a planned data set (see `plan.ts`) into the page's own browser record
 * store and photo folder, from inside the page (the window through
 * OSTREL_SMOKE_SCRIPT, or Chromium on serve mode).
 *
 *   loadDataset({ years, end, seed, batch?, photoLimit?, part?, photosOnly?, photoPart? }): Promise<LoadSummary>
 *
 * Records go through `BrowserRecordStore.putAllIfAbsent` in large
 * transactions (`batch` records each, 5000 by default): one save per record
 * would take minutes for five years. The reference items are put last, over
 * the default ones the starting page may have written meanwhile. Photos are
 * written through the photo folder's file commands when a host is there, the
 * newest first and at most `photoLimit` of them (all by default: five years
 * of photos through the bridge take long on a slow machine); the sample JPEGs
 * are drawn once on a canvas. `part: { index, count }` writes only the
 * index-th of `count` equal shares of the records (the reference items with the
 * last share) and no photo; `photosOnly` writes the photos alone, or with
 * `photoPart: { index, count }` the index-th of `count` shares of them: a loader
 * with a time limit runs once per share of the records, then once per share of
 * the photos. Reload the page afterwards: the
 * page's own store keeps the lists it had read before.
 */
import { BrowserRecordStore } from '@/storage/browserRecordStore';
import { hostBridge } from '@/storage/hostBridge';
import { writePhotoBytes } from '@/storage/photoFiles';
import type { Reception, StoreName } from '@/storage/types';
import { PHOTO_IMAGE_COUNT, planDataset, type DatasetOptions } from './plan';

export interface LoadOptions extends DatasetOptions {
  batch?: number;
  photoLimit?: number;
  part?: { index: number; count: number };
  photosOnly?: boolean;
  photoPart?: { index: number; count: number };
}

export interface LoadSummary {
  records: number;
  photos: number;
  photoBytes: number;
  /** photos the records refer to, written or not */
  plannedPhotos: number;
  planMs: number;
  recordsMs: number;
  photosMs: number;
  /** a lot received about a fifth of the period ago, drawn by productions or exits */
  sampleLot: string;
}

/** A photo-like JPEG of about 300 KB: soft shapes under fine grain, distinct per `index`. */
async function sampleJpeg(index: number): Promise<Uint8Array> {
  const canvas = document.createElement('canvas');
  canvas.width = 1600;
  canvas.height = 1200;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('canvas 2D indisponible');
  const hue = (index * 83) % 360;
  const gradient = context.createLinearGradient(0, 0, canvas.width, canvas.height);
  gradient.addColorStop(0, `hsl(${hue}, 45%, 70%)`);
  gradient.addColorStop(1, `hsl(${(hue + 60) % 360}, 35%, 35%)`);
  context.fillStyle = gradient;
  context.fillRect(0, 0, canvas.width, canvas.height);
  for (let i = 0; i < 40; i++) {
    context.fillStyle = `hsla(${(hue + i * 17) % 360}, 50%, ${30 + (i % 5) * 10}%, 0.5)`;
    context.fillRect(
      (i * 211 + index * 97) % 900,
      (i * 137) % 650,
      60 + (i % 7) * 20,
      40 + (i % 5) * 25,
    );
  }
  // Grain keeps the encoder from shrinking the picture to a few kilobytes, as real photos do.
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height);
  let seed = 1234567 + index;
  for (let i = 0; i < pixels.data.length; i++) {
    if (i % 4 === 3) continue;
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    pixels.data[i] += ((seed >>> 24) & 31) - 16;
  }
  context.putImageData(pixels, 0, 0);
  const blob = await new Promise<Blob | null>((resolve) =>
    canvas.toBlob(resolve, 'image/jpeg', 0.8),
  );
  if (!blob) throw new Error("l'image JPEG n'a pas pu être produite");
  return new Uint8Array(await blob.arrayBuffer());
}

export async function loadDataset(options: LoadOptions): Promise<LoadSummary> {
  const batch = options.batch ?? 5000;
  const t0 = performance.now();
  const plan = planDataset(options);
  const t1 = performance.now();

  const { index, count } = options.part ?? { index: 0, count: 1 };
  const share = Math.ceil(plan.records.length / count);
  const records = options.photosOnly ? [] : plan.records.slice(index * share, (index + 1) * share);
  const last = index === count - 1;
  const store = new BrowserRecordStore();
  await store.initialize();
  for (let from = 0; from < records.length; from += batch) {
    await store.putAllIfAbsent(records.slice(from, from + batch));
  }
  const reference: [StoreName, readonly object[]][] = [
    ['equipments', plan.reference.equipments],
    ['oil_fryers', plan.reference.fryers],
    ['cleaning_tasks', plan.reference.cleaningTasks],
    ['suppliers', plan.reference.suppliers],
    ['settings', [{ key: 'companyName', value: 'Friterie du Port' }]],
  ];
  for (const [name, items] of last && !options.photosOnly ? reference : []) {
    for (const item of items) await store.save(name, item);
  }
  const t2 = performance.now();

  let photoBytes = 0;
  let photos = 0;
  const withPhotos = options.photosOnly || !options.part;
  if (withPhotos && hostBridge.isDesktopHost() && plan.photos.length > 0) {
    const newestFirst = [...plan.photos].reverse().slice(0, options.photoLimit ?? Infinity);
    const part = options.photoPart ?? { index: 0, count: 1 };
    const photoShare = Math.ceil(newestFirst.length / part.count);
    const images: Uint8Array[] = [];
    for (let i = 0; i < PHOTO_IMAGE_COUNT; i++) images.push(await sampleJpeg(i));
    for (const photo of newestFirst.slice(part.index * photoShare, (part.index + 1) * photoShare)) {
      const bytes = images[photo.image];
      await writePhotoBytes(photo.name, bytes, 60_000);
      photoBytes += bytes.length;
      photos++;
    }
  }
  const t3 = performance.now();
  const receptions = plan.records.filter((r) => r.store === 'receptions');
  const sample = receptions[Math.floor(receptions.length * 0.8)]?.record as unknown as
    Reception | undefined;
  return {
    sampleLot: sample?.products[0]?.lotNumber ?? '',
    records: records.length,
    photos,
    photoBytes,
    plannedPhotos: plan.photos.length,
    planMs: t1 - t0,
    recordsMs: t2 - t1,
    photosMs: t3 - t2,
  };
}
