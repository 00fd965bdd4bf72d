import { strToU8, unzipSync, zipSync } from 'fflate';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { HACCPStorage, Reception, SalesRecord } from '@/storage';
import { startStorage } from '@/storage/testSupport';
import { backupFileName, DATA_KEYS, dataDocumentPieces, type DataDocument } from './backupDocument';
import { backupFailureText, createBackup, type BackupProgress } from './createBackup';
import {
  normalizePhotoReference,
  recomputeRemainingStock,
  restoreBackup,
  restoreFailureText,
  RestoreInterruptedError,
  type PhotoTarget,
} from './restoreBackup';
import { ZipArchive } from './zipReader';

afterEach(() => vi.restoreAllMocks());

function quietConsole() {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
}

const NOW = new Date(2026, 2, 5, 14, 30); // 5 March 2026, local time
const recent = (minutes: number) => new Date(Date.now() - minutes * 60_000).toISOString();

async function seededStorage(): Promise<HACCPStorage> {
  const storage = await startStorage();
  await storage.saveSettings({ companyName: 'Friterie « Chez Léa »' });
  await storage.saveEquipment({
    id: 'equip-9',
    name: 'Vitrine',
    type: 'cold',
    zone: 'Salle',
    minTemp: 0,
    maxTemp: 4,
    isActive: false,
  });
  await storage.saveTemperatureRecord({
    id: 'temp-1',
    timestamp: recent(10),
    equipmentId: 'equip-1',
    temperature: 3.5,
    status: 'ok',
    operator: 'Léa',
  } as never);
  await storage.saveOilRecord({ id: 'oil-1', timestamp: recent(20), fryerId: 'fryer-1' } as never);
  return storage;
}

function photoSource(files: Record<string, Uint8Array | Error>) {
  return {
    list: async () => Object.keys(files),
    read: async (name: string) => {
      const file = files[name];
      if (file instanceof Error) throw file;
      return file;
    },
  };
}

function photoTarget(existing: string[] = []) {
  const written = new Map<string, { bytes: Uint8Array; limitMs: number }>();
  const target: PhotoTarget = {
    list: async () => existing,
    write: async (name, bytes, limitMs) => {
      written.set(name, { bytes, limitMs });
    },
  };
  return { target, written };
}

function memoryKeyValue(initial: Record<string, string> = {}) {
  const values = new Map(Object.entries(initial));
  return {
    values,
    removeItem: (key: string) => void values.delete(key),
    setItem: (key: string, value: string) => void values.set(key, value),
  };
}

const blobOf = (bytes: Uint8Array) => ({
  arrayBuffer: async () => bytes.slice().buffer as ArrayBuffer,
});
/** jsdom's Blob is read through FileReader. */
const bytesOf = (blob: Blob) =>
  new Promise<Uint8Array>((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(blob);
  });
const text = (bytes: Uint8Array) => new TextDecoder().decode(bytes);

/** A minimal archive as another installation would write it. */
function archive(entries: Record<string, string | Uint8Array>): Uint8Array {
  return zipSync(
    Object.fromEntries(
      Object.entries(entries).map(([name, value]) => [
        name,
        typeof value === 'string' ? strToU8(value) : value,
      ]),
    ),
  );
}

const JPEG_A = Uint8Array.from([0xff, 0xd8, 0xff, 0xe0, 1, 2, 3, 0xff, 0xd9]);
const JPEG_C = Uint8Array.from({ length: 70_000 }, (_, i) => (i * 7919) % 256);

describe('making a backup', () => {
  it('writes the entries in order with the documents byte for byte', async () => {
    quietConsole();
    const storage = await seededStorage();
    const steps: BackupProgress[] = [];
    const result = await createBackup(
      storage,
      (p) => steps.push(p),
      photoSource({ 'a.jpeg': JPEG_A, 'b.jpeg': new Error('unreadable'), 'c.jpg': JPEG_C }),
      () => NOW,
    );

    expect(result.fileName).toBe('haccp-backup-05-03-2026.zip');
    expect(result.blob.type).toBe('application/zip');
    expect(result).toMatchObject({ totalPhotos: 2, failedPhotos: 1 });

    const bytes = await bytesOf(result.blob);
    const zip = new ZipArchive(bytes);
    expect(zip.entries.map((e) => e.name)).toEqual([
      'database.json',
      'photos/',
      'photos/a.jpeg',
      'photos/c.jpg',
      'metadata.json',
    ]);
    expect(
      zip.entries
        .filter((e) => e.name.endsWith('.json') || e.name.startsWith('photos/a'))
        .map((e) => e.method),
    ).toEqual([8, 8, 8]);
    // Read back by an independent reader too.
    const files = unzipSync(bytes);
    expect(files['photos/a.jpeg']).toEqual(JPEG_A);
    expect(files['photos/c.jpg']).toEqual(JPEG_C);

    const databaseText = text(files['database.json']);
    const document = JSON.parse(databaseText) as DataDocument;
    expect(databaseText).toBe(JSON.stringify(document, null, 2));
    expect(Object.keys(document)).toEqual(['version', 'exportDate', 'data']);
    expect(Object.keys(document.data)).toEqual([...DATA_KEYS]);
    expect(document.version).toBe('1.0.0');
    expect(document.exportDate).toBe(NOW.toISOString());
    expect(document.data.settings).toEqual({ companyName: 'Friterie « Chez Léa »' });
    expect(document.data.temperatures).toEqual([expect.objectContaining({ id: 'temp-1' })]);
    expect(document.data.equipments).toContainEqual(
      expect.objectContaining({ id: 'equip-9', isActive: false }),
    );

    const metadataText = text(files['metadata.json']);
    expect(metadataText).toBe(
      JSON.stringify(
        {
          version: '1.0.0',
          timestamp: NOW.toISOString(),
          platform: 'web',
          totalPhotos: 2,
          databaseSize: new TextEncoder().encode(databaseText).length,
        },
        null,
        2,
      ),
    );

    expect(steps.map((s) => [s.phase, s.current, s.message])).toEqual([
      ['preparing', 0, 'Collecte des données...'],
      ['database', 20, 'Création de database.json...'],
      ['photos', 30, 'Collecte des photos...'],
      ['photos', 30, 'Ajout des photos (1/3)...'],
      ['photos', 46, 'Ajout des photos (2/3)...'],
      ['photos', 63, 'Ajout des photos (3/3)...'],
      ['zipping', 85, 'Compression du fichier ZIP...'],
      ['complete', 100, 'Sauvegarde créée avec succès!'],
    ]);
    expect(steps.every((s) => s.total === 100)).toBe(true);
  });

  it('without photos holds the empty folder and counts 0 photos', async () => {
    const result = await createBackup(
      await startStorage(),
      () => {},
      photoSource({}),
      () => NOW,
    );
    const files = unzipSync(await bytesOf(result.blob));
    expect(Object.keys(files)).toEqual(['database.json', 'photos/', 'metadata.json']);
    expect(files['photos/']).toHaveLength(0);
    expect(JSON.parse(text(files['metadata.json'])).totalPhotos).toBe(0);
  });

  it('writes the data document exactly as one JSON.stringify with two spaces would', () => {
    const many = Array.from({ length: 4203 }, (_, i) => ({ id: `temp-${i}`, note: 'é\n"x"' }));
    const cases: DataDocument['data'][] = [
      Object.fromEntries(DATA_KEYS.map((k) => [k, []])) as DataDocument['data'],
      {
        ...(Object.fromEntries(DATA_KEYS.map((k) => [k, []])) as DataDocument['data']),
        temperatures: many,
        receptions: [{ id: 'r', products: [{ photos: [], allergens: ['gluten'], x: undefined }] }],
        settings: { companyName: '' },
        sales_records: [null, { nested: { deep: [1, { a: [] }] } }],
      },
      {} as DataDocument['data'],
      { settings: { companyName: 'A' } } as unknown as DataDocument['data'],
    ];
    for (const data of cases) {
      const document = { version: '1.0.0', exportDate: NOW.toISOString(), data };
      expect([...dataDocumentPieces(document)].join('')).toBe(JSON.stringify(document, null, 2));
    }
  });

  it.each([
    [
      new Error('QuotaExceededError: quota reached'),
      'Espace de stockage insuffisant pour créer la sauvegarde',
    ],
    [new Error('permission denied'), 'Permission refusée pour accéder aux fichiers'],
    [new Error('disque plein'), 'Erreur lors de la création de la sauvegarde: disque plein'],
    [new Error(''), 'Erreur inconnue lors de la création de la sauvegarde'],
    [undefined, 'Erreur inconnue lors de la création de la sauvegarde'],
  ])('words the failure %s', (error, expected) => {
    expect(backupFailureText(error)).toBe(expected);
  });

  it('names the file with the local date', () => {
    expect(backupFileName(new Date(2026, 11, 31, 23, 59))).toBe('haccp-backup-31-12-2026.zip');
  });
});

const GOOD_DATABASE = JSON.stringify({ version: '1.0.0', exportDate: NOW.toISOString(), data: {} });
const GOOD_METADATA = JSON.stringify({ version: '1.0.0' });

function encrypted(bytes: Uint8Array): Uint8Array {
  // Sets the "encrypted" flag of every central directory entry.
  const copy = bytes.slice();
  const view = new DataView(copy.buffer);
  for (let at = 0; at + 4 <= copy.length; at++) {
    if (view.getUint32(at, true) === 0x02014b50)
      view.setUint16(at + 8, view.getUint16(at + 8, true) | 1, true);
  }
  return copy;
}

describe('refusing a broken archive before anything is cleared', () => {
  const cases: [string, Uint8Array, string][] = [
    [
      'a text file',
      strToU8('ceci n’est pas une archive'),
      "Le fichier sélectionné n'est pas un fichier ZIP valide",
    ],
    ['an empty file', new Uint8Array(0), "Le fichier sélectionné n'est pas un fichier ZIP valide"],
    [
      'a truncated archive',
      archive({ 'database.json': GOOD_DATABASE, 'metadata.json': GOOD_METADATA }).slice(0, 60),
      "Le fichier sélectionné n'est pas un fichier ZIP valide",
    ],
    [
      'an encrypted archive',
      encrypted(archive({ 'database.json': GOOD_DATABASE, 'metadata.json': GOOD_METADATA })),
      'Le fichier ZIP est chiffré et ne peut pas être ouvert',
    ],
    [
      'no database.json',
      archive({ 'metadata.json': GOOD_METADATA }),
      'Fichier database.json manquant dans la sauvegarde',
    ],
    [
      'no metadata.json',
      archive({ 'database.json': GOOD_DATABASE }),
      'Fichier metadata.json manquant dans la sauvegarde',
    ],
    [
      'database.json not JSON',
      archive({ 'database.json': '{"version":', 'metadata.json': GOOD_METADATA }),
      'Fichier database.json corrompu ou invalide',
    ],
    [
      'no version',
      archive({ 'database.json': '{"data":{}}', 'metadata.json': GOOD_METADATA }),
      'Version manquante dans database.json',
    ],
    [
      'a bare number',
      archive({ 'database.json': '42', 'metadata.json': GOOD_METADATA }),
      'Version manquante dans database.json',
    ],
    [
      'no data',
      archive({ 'database.json': '{"version":"1.0.0"}', 'metadata.json': GOOD_METADATA }),
      'Données manquantes dans database.json',
    ],
    [
      'data as text',
      archive({
        'database.json': '{"version":"1.0.0","data":"x"}',
        'metadata.json': GOOD_METADATA,
      }),
      'Données manquantes dans database.json',
    ],
    [
      'metadata.json not JSON',
      archive({ 'database.json': GOOD_DATABASE, 'metadata.json': '{' }),
      'Erreur lors de la restauration: ',
    ],
  ];

  it.each(cases)('%s', async (_label, bytes, expected) => {
    quietConsole();
    const storage = await seededStorage();
    const clear = vi.spyOn(storage, 'clearAllData');
    const { target, written } = photoTarget();
    const keyValue = memoryKeyValue({ haccp_reception_draft: '{}' });
    const failure = await restoreBackup(blobOf(bytes), storage, () => {}, {
      photos: target,
      keyValue,
    }).catch((error: unknown) => error);

    expect(restoreFailureText(failure)).toContain(expected);
    expect(clear).not.toHaveBeenCalled();
    expect(await storage.getTemperatureRecords()).toHaveLength(1);
    expect(written.size).toBe(0);
    expect(keyValue.values.get('haccp_reception_draft')).toBe('{}');
  });

  it('refuses a damaged database.json (bad checksum) as corrupted', async () => {
    const bytes = archive({ 'database.json': GOOD_DATABASE, 'metadata.json': GOOD_METADATA });
    // database.json is stored first: flip a byte of its compressed data.
    const damaged = bytes.slice();
    damaged[30 + 'database.json'.length + 3] ^= 0xff;
    const failure = await restoreBackup(blobOf(damaged), await startStorage(), () => {}, {
      photos: photoTarget().target,
    }).catch((error: unknown) => error);
    expect(restoreFailureText(failure)).toBe('Fichier database.json corrompu ou invalide');
  });

  it.each([
    [
      new Error('The quota has been exceeded'),
      'Espace de stockage insuffisant pour restaurer la sauvegarde',
    ],
    [new Error('boom'), 'Erreur lors de la restauration: boom'],
    [new Error(''), 'Erreur inconnue lors de la restauration de la sauvegarde'],
  ])('words the failure %s', (error, expected) => {
    expect(restoreFailureText(error)).toBe(expected);
  });
});

function record(kind: string, i: number, extra: Record<string, unknown> = {}) {
  return { id: `${kind}-${1_700_000_000_000 + i}`, timestamp: recent(i), ...extra };
}

function backupData(): Record<string, unknown> {
  return {
    temperatures: [record('temp', 1, { equipmentId: 'equip-1', temperature: 2 })],
    oils: [record('oil', 2)],
    cleanings: [record('cleaning', 3, { status: 'completed' })],
    receptions: [
      record('reception', 4, {
        supplierId: 'sup-1',
        products: [
          {
            id: 'p1',
            name: 'Frites',
            lotNumber: 'LOT-A',
            quantity: 10,
            quantityPerContainer: 5,
            totalQuantity: 50,
            remainingQuantity: 50,
            remainingPieces: 50,
            photos: [
              'C:/Users/lea/AppData/Roaming/com.ostrel/haccp_photos/1700000000000.jpeg',
              'data:image/jpeg;base64,AAAA',
            ],
          },
        ],
      }),
    ],
    hazards: [record('hazard', 5)],
    coolings: [{ id: 'cooling-6', startTime: recent(6) }],
    cookings: [record('cooking', 7)],
    calibrations: [record('calibration', 8, { expectedTemp: 0, measuredTemp: 0.4 })],
    equipments: [
      {
        id: 'equip-1',
        name: 'Frigo de Léa',
        type: 'cold',
        zone: 'Cuisine',
        minTemp: 0,
        maxTemp: 4,
        isActive: true,
      },
      {
        id: 'equipment-77',
        name: 'Ancienne vitrine',
        type: 'cold',
        zone: 'Salle',
        minTemp: 0,
        maxTemp: 4,
        isActive: false,
      },
    ],
    suppliers: [{ id: 'supplier-5', name: 'Grossiste', isActive: true, products: [] }],
    fryers: [{ id: 'fryer-1', name: 'Friteuse de Léa', isActive: true }],
    cleaningTasks: [{ id: 'cleaning_task-3', name: 'Hotte', isActive: false }],
    settings: { companyName: 'Restaurée' },
    production_records: [{ id: 'production-9', productionDate: recent(9) }],
    sales_records: [
      { id: 'sales-10', saleDate: recent(10), lotNumber: 'LOT-A', receptionId: null, quantity: 7 },
      {
        id: 'sales-11',
        saleDate: recent(11),
        lotNumber: null,
        finishedProductLot: 'LOT-A',
        receptionId: null,
        quantity: 5,
      },
      {
        id: 'sales-12',
        saleDate: recent(12),
        lotNumber: 'LOT-A',
        receptionId: 'reception-other',
        quantity: 100,
      },
    ],
  };
}

function backupArchive(data: Record<string, unknown>, photos: Record<string, Uint8Array> = {}) {
  const entries: Record<string, string | Uint8Array> = {
    'database.json': JSON.stringify(
      { version: '1.0.0', exportDate: NOW.toISOString(), data },
      null,
      2,
    ),
    'photos/': new Uint8Array(0),
  };
  for (const [name, bytes] of Object.entries(photos)) entries[`photos/${name}`] = bytes;
  entries['metadata.json'] = GOOD_METADATA;
  return archive(entries);
}

/** Records the name of every save made after the store was cleared, in order. */
function recordSaves(storage: HACCPStorage): string[] {
  const saves: string[] = [];
  // saveReception goes through saveReceptionRecord: only the outer call counts.
  const names = Object.keys(storage).filter(
    (key) => key.startsWith('save') && key !== 'saveReceptionRecord',
  );
  const methods = storage as unknown as Record<string, (...args: unknown[]) => unknown>;
  for (const key of [...names, 'saveSettings']) {
    const original = methods[key];
    vi.spyOn(methods, key).mockImplementation((...args: unknown[]) => {
      saves.push(key);
      return original.apply(storage, args);
    });
  }
  const clear = storage.clearAllData.bind(storage);
  vi.spyOn(storage, 'clearAllData').mockImplementation(async () => {
    await clear();
    saves.length = 0; // the defaults written back by the clearing are not the restore's
  });
  return saves;
}

describe('restoring a backup', () => {
  it('writes every list back in order with its ids, then the photos, and discards the draft', async () => {
    quietConsole();
    const storage = await seededStorage();
    await storage.updateEquipment('equip-2', { name: 'Congélateur modifié' });
    const saves = recordSaves(storage);
    const { target, written } = photoTarget();
    const keyValue = memoryKeyValue({ haccp_reception_draft: '{"newReception":{}}' });
    const steps: BackupProgress[] = [];
    const result = await restoreBackup(
      blobOf(backupArchive(backupData(), { '1700000000000.jpeg': JPEG_A, 'b.png': JPEG_C })),
      storage,
      (p) => steps.push(p),
      { photos: target, keyValue },
    );

    expect(saves).toEqual([
      'saveSettings',
      'saveEquipment',
      'saveEquipment',
      'saveSupplier',
      'saveFryer',
      'saveCleaningTask',
      'saveCookingRecord',
      'saveThermometerCalibration',
      'saveTemperatureRecord',
      'saveOilRecord',
      'saveCleaningRecord',
      'saveHazardRecord',
      'saveCoolingRecord',
      'saveProductionRecord',
      'saveReception',
      'saveSalesRecord',
      'saveSalesRecord',
      'saveSalesRecord',
      // the stock of the lot brought in line with its exits
      'saveReception',
    ]);

    expect((await storage.getTemperatureRecords()).map((r) => r.id)).toEqual([
      'temp-1700000000001',
    ]);
    expect((await storage.getOilRecords()).map((r) => r.id)).toEqual(['oil-1700000000002']);
    expect((await storage.getCoolingRecords()).map((r) => r.id)).toEqual(['cooling-6']);
    expect((await storage.getSalesRecords()).map((r) => r.id).sort()).toEqual([
      'sales-10',
      'sales-11',
      'sales-12',
    ]);
    expect(await storage.getSettings()).toEqual({ companyName: 'Restaurée' });

    // Default items: the backed-up version replaces it; a default the backup lacks stays.
    const equipments = await storage.getAllEquipments();
    expect(equipments.find((e) => e.id === 'equip-1')?.name).toBe('Frigo de Léa');
    expect(equipments.find((e) => e.id === 'equip-2')?.name).toBe('Congélateur Stock');
    expect(equipments.find((e) => e.id === 'equipment-77')?.isActive).toBe(false);
    expect(equipments.some((e) => e.id === 'equip-9')).toBe(false);
    expect((await storage.getAllFryers()).find((f) => f.id === 'fryer-1')?.name).toBe(
      'Friteuse de Léa',
    );

    const [reception] = await storage.getReceptions();
    expect(reception.products[0]).toMatchObject({
      photos: ['haccp_photos/1700000000000.jpeg', 'data:image/jpeg;base64,AAAA'],
      remainingPieces: 38,
      remainingQuantity: 38,
      quantity: 8,
    });

    expect([...written.keys()]).toEqual(['1700000000000.jpeg', 'b.png']);
    expect(written.get('b.png')).toEqual({ bytes: JPEG_C, limitMs: 10_000 });
    expect(result).toEqual({ restoredPhotos: 2, failedPhotos: [] });

    expect(keyValue.values.has('haccp_reception_draft')).toBe(false);
    expect(keyValue.values.get('haccp_reception_deleted')).toBe('true');

    const shown = steps.map((s) => [s.phase, s.current, s.message]);
    expect(shown.slice(0, 4)).toEqual([
      ['extracting', 0, 'Extraction du fichier ZIP...'],
      ['database', 10, 'Lecture de database.json...'],
      ['restoring', 20, 'Suppression des données existantes...'],
      ['restoring', 30, 'Restauration des données...'],
    ]);
    expect(shown.slice(-4)).toEqual([
      ['photos', 50, 'Restauration des photos...'],
      ['photos', 50, 'Restauration des photos (1/2)...'],
      ['photos', 72, 'Restauration des photos (2/2)...'],
      ['complete', 100, 'Restauration terminée avec succès!'],
    ]);
  });

  it('reads receptions under their older key and skips lists that are not lists', async () => {
    const data = backupData();
    data.reception_records = data.receptions;
    delete data.receptions;
    data.temperatures = 'pas une liste';
    delete data.sales_records;
    const storage = await seededStorage();
    await restoreBackup(blobOf(backupArchive(data)), storage, () => {}, {
      photos: photoTarget().target,
      keyValue: memoryKeyValue(),
    });
    expect(await storage.getReceptions()).toHaveLength(1);
    expect(await storage.getTemperatureRecords()).toEqual([]);
    // Without exits, the stored stock is kept as it is.
    expect((await storage.getReceptions())[0].products[0].remainingPieces).toBe(50);
  });

  it('counts a photo that cannot be written and one whose name leaves the folder, and goes on', async () => {
    quietConsole();
    const written: string[] = [];
    const target: PhotoTarget = {
      list: async () => [],
      write: async (name) => {
        if (name === 'stuck.jpeg') throw new Error('Timeout writing stuck.jpeg');
        written.push(name);
      },
    };
    const bytes = backupArchive(
      {},
      { 'stuck.jpeg': JPEG_A, '..\\evil.jpeg': JPEG_A, 'ok.jpeg': JPEG_A },
    );
    const result = await restoreBackup(blobOf(bytes), await startStorage(), () => {}, {
      photos: target,
      keyValue: memoryKeyValue(),
    });
    expect(written).toEqual(['ok.jpeg']);
    expect(result.failedPhotos).toEqual(['photos/stuck.jpeg', 'photos/..\\evil.jpeg']);
  });

  it('puts the previous records back when the write-back fails half way', async () => {
    quietConsole();
    const storage = await seededStorage();
    const save = storage.saveHazardRecord;
    let failNext = true;
    vi.spyOn(storage, 'saveHazardRecord').mockImplementation(((r: never) => {
      if (failNext) {
        failNext = false;
        return Promise.reject(new Error('QuotaExceededError'));
      }
      return save(r);
    }) as never);
    const failure = await restoreBackup(blobOf(backupArchive(backupData())), storage, () => {}, {
      photos: photoTarget(['old.jpeg']).target,
      keyValue: memoryKeyValue(),
    }).catch((error: unknown) => error);

    expect(failure).toBeInstanceOf(RestoreInterruptedError);
    expect(failure).toMatchObject({ rolledBack: true, previousPhotos: 1 });
    expect(restoreFailureText(failure)).toBe(
      'Espace de stockage insuffisant pour restaurer la sauvegarde',
    );
    expect((await storage.getTemperatureRecords()).map((r) => r.id)).toEqual(['temp-1']);
    expect(await storage.getSettings()).toEqual({ companyName: 'Friterie « Chez Léa »' });
    expect((await storage.getAllEquipments()).some((e) => e.id === 'equip-9')).toBe(true);
  });
});

describe('photo references of restored receptions', () => {
  it.each([
    ['', ''],
    ['data:image/jpeg;base64,/9j/4AAQ', 'data:image/jpeg;base64,/9j/4AAQ'],
    ['haccp_photos/1700000000000.jpeg', 'haccp_photos/1700000000000.jpeg'],
    ['/home/lea/.local/share/com.ostrel/haccp_photos/1.JPG', 'haccp_photos/1.JPG'],
    ['file:///C:/Users/x/AppData/Roaming/com.ostrel/haccp_photos/2.webp', 'haccp_photos/2.webp'],
    ['C:/data/haccp_photos/3.png', 'haccp_photos/3.png'],
    ['C:/data/haccp_photos/sub/4.jpeg', 'C:/data/haccp_photos/sub/4.jpeg'],
    ['C:/data/haccp_photos/5.gif', 'C:/data/haccp_photos/5.gif'],
    ['C:\\data\\haccp_photos\\6.jpeg', 'C:\\data\\haccp_photos\\6.jpeg'],
    ['blob:http://localhost/abc', 'blob:http://localhost/abc'],
    ['photos/7.jpeg', 'photos/7.jpeg'],
  ])('%s → %s', (reference, expected) => {
    expect(normalizePhotoReference(reference)).toBe(expected);
  });
});

describe('stock left after a restore', () => {
  const reception = (products: Record<string, unknown>[], id = 'reception-1') =>
    ({
      id,
      timestamp: recent(1),
      supplierId: 's',
      status: 'conforme',
      products,
    }) as unknown as Reception;
  const sale = (quantity: number | undefined, extra: Record<string, unknown> = {}) =>
    ({ id: 's', lotNumber: 'L', receptionId: null, quantity, ...extra }) as unknown as SalesRecord;

  it.each([
    [
      '10 containers of 5, 12 sold',
      { quantity: 10, quantityPerContainer: 5, totalQuantity: 50 },
      [sale(12)],
      { remainingPieces: 38, quantity: 8 },
    ],
    [
      'no total: quantity × per container',
      { quantity: 10, quantityPerContainer: 5 },
      [sale(12)],
      { remainingPieces: 38, quantity: 8 },
    ],
    [
      'more sold than received',
      { quantity: 2, totalQuantity: 2 },
      [sale(5)],
      { remainingPieces: 0, quantity: 0 },
    ],
    [
      'a missing quantity counts 0',
      { totalQuantity: 4 },
      [sale(undefined), sale(1)],
      { remainingPieces: 3 },
    ],
    [
      'drawn lower by a production: kept',
      { quantity: 10, quantityPerContainer: 5, totalQuantity: 50, remainingPieces: 30 },
      [sale(12)],
      { remainingPieces: 30, quantity: 6 },
    ],
    [
      'an exit of another reception is not counted',
      { totalQuantity: 9, quantity: 9 },
      [sale(4, { receptionId: 'reception-2' })],
      undefined,
    ],
  ])('%s', (_label, product, sales, expected) => {
    const changed = recomputeRemainingStock(
      [reception([{ id: 'p', name: 'x', lotNumber: 'L', ...product }])],
      sales,
    );
    if (expected === undefined) expect(changed).toEqual([]);
    else
      expect(changed[0].products[0]).toMatchObject({
        ...expected,
        remainingQuantity: expected.remainingPieces,
      });
  });
});
