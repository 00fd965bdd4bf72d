// Reads a ZIP archive held in memory: the central directory is listed once,
// each entry is inflated only when asked for and checked against its CRC.
// Refusals carry a `reason` so the restore can word them for the user.
import { inflateSync } from 'fflate';

export type ZipRefusal = 'not-zip' | 'encrypted' | 'corrupt';

export class ZipFormatError extends Error {
  constructor(
    readonly reason: ZipRefusal,
    message: string,
  ) {
    super(message);
    this.name = 'ZipFormatError';
  }
}

export interface ZipEntry {
  name: string;
  /** 0 stored, 8 deflated */
  method: number;
  crc: number;
  compressedSize: number;
  size: number;
  localHeaderOffset: number;
}

const END_OF_DIRECTORY = 0x06054b50;
const DIRECTORY_HEADER = 0x02014b50;
const LOCAL_HEADER = 0x04034b50;
const ENCRYPTED_FLAG = 0x1;
const UTF8_FLAG = 0x800;
/** the end record (22 bytes) followed by at most a 65535-byte comment */
const MAX_END_SEARCH = 22 + 0xffff;

const utf8 = new TextDecoder('utf-8');
const latin1 = new TextDecoder('latin1');

export class ZipArchive {
  readonly entries: readonly ZipEntry[];
  private readonly byName: Map<string, ZipEntry>;

  constructor(private readonly bytes: Uint8Array) {
    this.entries = readDirectory(bytes);
    this.byName = new Map(this.entries.map((entry) => [entry.name, entry]));
  }

  has(name: string): boolean {
    return this.byName.has(name);
  }

  /** The entry's bytes, inflated and checked; rejects a damaged entry. */
  read(name: string): Uint8Array {
    const entry = this.byName.get(name);
    if (!entry) throw new ZipFormatError('corrupt', `Entrée ${name} absente de l'archive`);
    const view = new DataView(this.bytes.buffer, this.bytes.byteOffset, this.bytes.byteLength);
    const at = entry.localHeaderOffset;
    if (at + 30 > this.bytes.length || view.getUint32(at, true) !== LOCAL_HEADER) {
      throw new ZipFormatError('corrupt', `Entrée ${name} illisible`);
    }
    const start = at + 30 + view.getUint16(at + 26, true) + view.getUint16(at + 28, true);
    const end = start + entry.compressedSize;
    if (end > this.bytes.length) throw new ZipFormatError('corrupt', `Entrée ${name} tronquée`);
    const raw = this.bytes.subarray(start, end);
    let content: Uint8Array;
    if (entry.method === 0) content = raw.slice();
    else if (entry.method === 8) {
      try {
        content = inflateSync(raw, { out: new Uint8Array(entry.size) });
      } catch {
        throw new ZipFormatError('corrupt', `Entrée ${name} endommagée`);
      }
    } else {
      throw new ZipFormatError(
        'corrupt',
        `Méthode de compression ${entry.method} non prise en charge (${name})`,
      );
    }
    if (content.length !== entry.size || crc32(content) !== entry.crc) {
      throw new ZipFormatError('corrupt', `Entrée ${name} endommagée`);
    }
    return content;
  }

  readText(name: string): string {
    return utf8.decode(this.read(name));
  }
}

function readDirectory(bytes: Uint8Array): ZipEntry[] {
  const notZip = () => new ZipFormatError('not-zip', "Ce fichier n'est pas une archive ZIP");
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = -1;
  for (let at = bytes.length - 22; at >= 0 && bytes.length - at <= MAX_END_SEARCH; at--) {
    if (view.getUint32(at, true) === END_OF_DIRECTORY) {
      end = at;
      break;
    }
  }
  if (end < 0) throw notZip();
  const count = view.getUint16(end + 10, true);
  const directorySize = view.getUint32(end + 12, true);
  let at = view.getUint32(end + 16, true);
  if (at + directorySize > end) throw notZip();

  const entries: ZipEntry[] = [];
  for (let i = 0; i < count; i++) {
    if (at + 46 > end || view.getUint32(at, true) !== DIRECTORY_HEADER) throw notZip();
    const flags = view.getUint16(at + 8, true);
    const nameLength = view.getUint16(at + 28, true);
    const extraLength = view.getUint16(at + 30, true);
    const commentLength = view.getUint16(at + 32, true);
    const nameBytes = bytes.subarray(at + 46, at + 46 + nameLength);
    const name = (flags & UTF8_FLAG ? utf8 : latin1).decode(nameBytes);
    if (flags & ENCRYPTED_FLAG) {
      throw new ZipFormatError('encrypted', `L'entrée ${name} est chiffrée`);
    }
    entries.push({
      name,
      method: view.getUint16(at + 10, true),
      crc: view.getUint32(at + 16, true),
      compressedSize: view.getUint32(at + 20, true),
      size: view.getUint32(at + 24, true),
      localHeaderOffset: view.getUint32(at + 42, true),
    });
    at += 46 + nameLength + extraLength + commentLength;
  }
  return entries;
}

let crcTable: Uint32Array | undefined;

function crc32(data: Uint8Array): number {
  if (!crcTable) {
    crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
  }
  let crc = 0xffffffff;
  for (let i = 0; i < data.length; i++) crc = crcTable[(crc ^ data[i]) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}
