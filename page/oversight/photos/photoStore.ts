// The page's photo pipeline on top of the photo folder operations: naming a
// new photo, storing it (or keeping it inline when the file cannot be
// written), and turning a stored reference into an address an image can show.
import { hostBridge, type HostBridge } from '@/storage/hostBridge';
import {
  base64ToBytes,
  DEFAULT_PHOTO_WRITE_LIMIT_MS,
  PHOTO_FOLDER,
  readPhotoBytes,
  writePhotoBytes,
} from '@/storage/photoFiles';
import { createMillisSequence } from '@/storage/uniqueMillis';

const LOG_TAG = 'PhotoStore';
const REFERENCE_PREFIX = `${PHOTO_FOLDER}/`;

/** Milliseconds for photo names: two photos of the same millisecond get distinct names. */
const nextPhotoMillis = createMillisSequence();

/** A new photo's file name: "<epoch milliseconds>.<extension>". */
export function newPhotoFileName(extension = 'jpeg', millis: () => number = nextPhotoMillis) {
  return `${millis()}.${extension}`;
}

/** True for a reference kept inline in the record (the file could not be written). */
export function isInlinePhoto(reference: string): boolean {
  return reference.startsWith('data:image');
}

/** The base64 part of a data address, or the text itself when it has no header. */
function base64Of(image: string): string {
  const comma = image.indexOf(',');
  return comma >= 0 ? image.slice(comma + 1) : image;
}

/**
 * Writes the image (data address or bare base64) as a new file of the photo
 * folder and answers its reference "haccp_photos/<name>". When the file cannot
 * be written in time, the input itself is answered: the record keeps the
 * image inline and nothing is lost.
 */
export async function storePhotoFile(
  image: string,
  extension = 'jpeg',
  bridge: HostBridge = hostBridge,
  limitMs: number = DEFAULT_PHOTO_WRITE_LIMIT_MS,
): Promise<string> {
  const name = newPhotoFileName(extension);
  try {
    await writePhotoBytes(name, base64ToBytes(base64Of(image)), limitMs, bridge);
    return REFERENCE_PREFIX + name;
  } catch (error) {
    console.error(LOG_TAG, `the photo ${name} could not be written; kept inline`, error);
    return image;
  }
}

/** Addresses an image element shows as they are. */
function isDirectAddress(reference: string): boolean {
  return /^(data:image|blob:|https?:\/\/)/i.test(reference);
}

/**
 * The file name a reference points at inside the photo folder, or null.
 * Only "haccp_photos/<bare name>" is accepted (an absolute path written on
 * another machine is cut to that part first); a name holding a separator,
 * "..", or NUL is refused, so a record can never make the page read a file
 * outside the photo folder.
 */
export function photoFileNameOf(reference: string): string | null {
  let path = reference.startsWith('file://') ? reference.slice('file://'.length) : reference;
  const start = path.indexOf(REFERENCE_PREFIX);
  if (start < 0) return null;
  path = path.slice(start);
  const name = path.slice(REFERENCE_PREFIX.length);
  if (name === '' || /[/\\\0]/.test(name) || name.includes('..')) return null;
  return name;
}

/**
 * An address an image element can show for a photo reference: direct
 * addresses as they are, a stored file as a new in-memory "image/jpeg"
 * address (the caller releases it), empty text when it cannot be shown.
 */
export async function loadPhotoForDisplay(
  reference: string,
  bridge: HostBridge = hostBridge,
): Promise<string> {
  if (!reference) return '';
  if (isDirectAddress(reference)) return reference;
  const name = photoFileNameOf(reference);
  if (name === null) {
    console.warn(LOG_TAG, 'refused photo reference', reference);
    return '';
  }
  try {
    const bytes = await readPhotoBytes(name, bridge);
    return URL.createObjectURL(new Blob([bytes as BlobPart], { type: 'image/jpeg' }));
  } catch (error) {
    console.error(LOG_TAG, `the photo ${name} could not be loaded`, error);
    return '';
  }
}

/** True when `address` was made by `loadPhotoForDisplay` for `reference` and must be released. */
export function isOwnedAddress(reference: string, address: string): boolean {
  return address !== reference && address.startsWith('blob:');
}

/** Releases an address made by `loadPhotoForDisplay`; direct addresses are left alone. */
export function releaseDisplayAddress(reference: string, address: string): void {
  if (isOwnedAddress(reference, address)) URL.revokeObjectURL(address);
}
