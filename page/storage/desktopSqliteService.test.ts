// @vitest-environment node
import Database from 'better-sqlite3';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DesktopSQLiteService, formatSqlSize } from './desktopSqliteService';
import { sqliteTestHost, type SqliteTestHost } from './sqliteTestHost';

let dir: string;
let host: SqliteTestHost;

beforeEach(() => {
  dir = mkdtempSync(path.join(tmpdir(), 'ostrel-sql-'));
  host = sqliteTestHost(dir);
});

afterEach(() => {
  host.close();
  rmSync(dir, { recursive: true, force: true });
  vi.restoreAllMocks();
});

async function openService(): Promise<DesktopSQLiteService> {
  const service = new DesktopSQLiteService(host);
  await service.initializeDatabase();
  return service;
}

/** Reads the file directly, as another program would. */
function inspect<T>(read: (db: Database.Database) => T): T {
  const db = new Database(host.file, { readonly: true });
  try {
    return read(db);
  } finally {
    db.close();
  }
}

const columnsOf = (db: Database.Database, table: string) =>
  db.prepare(`PRAGMA table_info(${table})`).all() as {
    name: string;
    type: string;
    notnull: number;
    dflt_value: string | null;
  }[];

describe('opening and schema', () => {
  it('opens haccp.db in the application data folder and creates the sixteen tables in order', async () => {
    await openService();
    expect(host.commands.slice(0, 3)).toEqual([
      'plugin:path|resolve_directory',
      'plugin:path|join',
      'plugin:sql|load',
    ]);
    const tables = inspect((db) =>
      (
        db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid").all() as {
          name: string;
        }[]
      ).map((t) => t.name),
    );
    expect(tables).toEqual([
      'equipments',
      'suppliers',
      'oil_fryers',
      'cleaning_tasks',
      'temperature_records',
      'oil_records',
      'cleaning_records',
      'hazard_records',
      'receptions',
      'reception_products',
      'settings',
      'cooling_records',
      'cooking_records',
      'thermometer_calibrations',
      'production_records',
      'sales_records',
    ]);
  });

  it('declares the columns, types, defaults and keys the page relies on', async () => {
    await openService();
    inspect((db) => {
      const column = (table: string, name: string) =>
        columnsOf(db, table).find((c) => c.name === name);
      expect(columnsOf(db, 'cooling_records').map((c) => c.name)).toEqual([
        'id',
        'product_name',
        'cooling_type',
        'start_temp',
        'end_temp',
        'start_time',
        'end_time',
        'duration',
        'status',
        'operator',
        'observations',
        'corrective_actions',
      ]);
      expect(column('cooling_records', 'end_temp')?.notnull).toBe(0);
      expect(column('temperature_records', 'status')).toMatchObject({
        notnull: 1,
        dflt_value: "'ok'",
      });
      expect(column('equipments', 'created_at')).toMatchObject({
        type: 'DATETIME',
        dflt_value: 'CURRENT_TIMESTAMP',
      });
      expect(column('cooking_records', 'corrective_action')?.type).toBe('TEXT');
      expect(columnsOf(db, 'sales_records').filter((c) => c.notnull)).toEqual([]);
      const cascade = db.prepare('PRAGMA foreign_key_list(reception_products)').get() as {
        table: string;
        on_delete: string;
      };
      expect(cascade).toMatchObject({ table: 'receptions', on_delete: 'CASCADE' });
    });
  });

  it('writes the default rows into empty tables only, and never again once rows exist', async () => {
    const service = await openService();
    expect((await service.getEquipments()).map((e) => e.id).sort()).toEqual(['equip-1', 'equip-2']);
    expect((await service.getOilFryers()).map((f) => f.id).sort()).toEqual(['fryer-1', 'fryer-2']);
    const supplier = await service.getSupplier('supp-1');
    expect(supplier?.products).toEqual(['product-1', 'product-2']);
    expect(String(supplier?.contact_phone)).toMatch(/^0\d{9}$/);

    await service.deleteEquipment('equip-1');
    await service.deleteEquipment('equip-2');
    host.close();
    const reopened = await openService();
    expect(await reopened.getEquipments()).toEqual([]);
    expect((await reopened.getAllEquipments()).map((e) => e.isActive)).toEqual([0, 0]);
  });

  it('fails with "Database not initialized" without a connection', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const service = new DesktopSQLiteService(host);
    for (const call of [
      () => service.getEquipments(),
      () => service.run('SELECT 1'),
      () => service.createTables(),
      () => service.getDatabaseStats(),
    ]) {
      await expect(call()).rejects.toThrow('Database not initialized');
    }

    const refused = new DesktopSQLiteService({
      isDesktopHost: () => true,
      invoke: (command: string) =>
        command === 'plugin:sql|load'
          ? Promise.reject(new Error('Command plugin:sql|load not allowed by ACL'))
          : Promise.resolve('/data' as never),
    });
    await expect(refused.initializeDatabase()).rejects.toThrow(
      'Command plugin:sql|load not allowed by ACL',
    );
    await expect(refused.getSetting('companyName')).rejects.toThrow('Database not initialized');

    const outside = new DesktopSQLiteService({
      isDesktopHost: () => false,
      invoke: () => Promise.reject(new Error('unreachable')),
    });
    await expect(outside.initializeDatabase()).rejects.toThrow(/application de bureau/);
  });
});

describe('migrations of an older file', () => {
  function writeOldLayout() {
    const db = new Database(host.file);
    db.exec(`
      CREATE TABLE cooling_records (id TEXT PRIMARY KEY, product_name TEXT NOT NULL,
        cooling_type TEXT NOT NULL, start_temp REAL NOT NULL, end_temp REAL NOT NULL,
        start_time DATETIME NOT NULL, end_time DATETIME, duration INTEGER, status TEXT NOT NULL,
        operator TEXT, observations TEXT, corrective_actions TEXT);
      INSERT INTO cooling_records VALUES
        ('cooling-1', 'Sauce', 'hot-to-cold', 63, 8, '2025-01-01T10:00:00.000Z',
         '2025-01-01T11:00:00.000Z', 60, 'completed', 'Lea', '', '');
      CREATE TABLE receptions (id TEXT PRIMARY KEY, supplier_id TEXT NOT NULL, received_at DATETIME);
      CREATE TABLE reception_products (id TEXT PRIMARY KEY, reception_id TEXT NOT NULL,
        name TEXT NOT NULL, quantity REAL);
      INSERT INTO reception_products VALUES ('p1', 'reception-1', 'Lait', 4);
    `);
    db.close();
  }

  it('rebuilds a cooling table whose end_temp is NOT NULL, keeps its rows, adds missing columns', async () => {
    writeOldLayout();
    const service = await openService();

    await service.saveCoolingRecord({
      id: 'cooling-2',
      product_name: 'Riz',
      cooling_type: 'hot-to-cold',
      start_temp: 70,
      start_time: '2025-02-01T10:00:00.000Z',
      status: 'in-progress',
    });
    expect((await service.getCoolingRecords()).map((r) => [r.id, r.end_temp])).toEqual([
      ['cooling-2', null],
      ['cooling-1', 8],
    ]);
    inspect((db) => {
      const names = (table: string) => columnsOf(db, table).map((c) => c.name);
      expect(names('reception_products')).toEqual([
        'id',
        'reception_id',
        'name',
        'quantity',
        'allergens',
        'ddm',
        'remainingQuantity',
        'remainingPieces',
      ]);
      expect(names('receptions')).toEqual([
        'id',
        'supplier_id',
        'received_at',
        'delivery_number',
        'status',
      ]);
      expect(db.prepare('SELECT ddm FROM reception_products').get()).toEqual({ ddm: null });
    });
    // a line written before the remaining columns existed reads back without them
    const [oldLine] = await service.getReceptionProducts('reception-1');
    expect(oldLine).toMatchObject({ name: 'Lait', quantity: 4 });
    expect(oldLine.remainingQuantity).toBeUndefined();
    expect(oldLine.remainingPieces).toBeUndefined();

    // a second opening changes nothing
    host.close();
    const executed: string[] = [];
    const watching = new DesktopSQLiteService({
      isDesktopHost: () => true,
      invoke: <T>(command: string, args: Record<string, unknown> = {}) => {
        if (command === 'plugin:sql|execute') executed.push(String(args.query));
        return host.invoke<T>(command, args);
      },
    });
    await watching.initializeDatabase();
    expect(executed.filter((q) => !q.startsWith('CREATE TABLE IF NOT EXISTS'))).toEqual([]);
    expect(await watching.getCoolingRecords()).toHaveLength(2);
  });

  it('turns a failing migration into a warning and carries on', async () => {
    writeOldLayout();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    host.failQuery('ALTER TABLE reception_products ADD COLUMN allergens', 'disk I/O error');
    const service = await openService();
    expect(warn).toHaveBeenCalledWith(
      expect.stringContaining('reception_products.allergens'),
      expect.any(Error),
    );
    inspect((db) => {
      const names = columnsOf(db, 'reception_products').map((c) => c.name);
      expect(names).toContain('ddm');
      expect(names).not.toContain('allergens');
    });
    expect(service.isInitialized).toBe(true);
  });
});

describe('operations and mappings', () => {
  it('stores a product line temperature or quantity of 0 as 0, absent ones as NULL, lists as JSON', async () => {
    const service = await openService();
    await service.saveReceptionRecord({ id: 'reception-1', supplier_id: 'supp-1' });
    await service.saveReceptionProduct({
      id: 'p1',
      reception_id: 'reception-1',
      name: 'Lait',
      quantity: 0,
      temperature: 0,
      photos: ['haccp_photos/1.jpeg'],
    });
    await service.saveReceptionProduct({
      id: 'p2',
      reception_id: 'reception-1',
      name: 'Beurre',
      quantity: 3,
      temperature: 4.5,
    });
    await service.saveReceptionProduct({ id: 'p3', reception_id: 'reception-1', name: 'Sel' });
    inspect((db) =>
      expect(
        db
          .prepare(
            'SELECT id, quantity, temperature, photos, allergens FROM reception_products ORDER BY id',
          )
          .all(),
      ).toEqual([
        {
          id: 'p1',
          quantity: 0,
          temperature: 0,
          photos: '["haccp_photos/1.jpeg"]',
          allergens: '[]',
        },
        { id: 'p2', quantity: 3, temperature: 4.5, photos: '[]', allergens: '[]' },
        { id: 'p3', quantity: null, temperature: null, photos: '[]', allergens: '[]' },
      ]),
    );
    const lines = await service.getReceptionProducts('reception-1');
    expect(lines.map((l) => [l.name, l.photos])).toEqual([
      ['Beurre', []],
      ['Lait', ['haccp_photos/1.jpeg']],
      ['Sel', []],
    ]);

    await service.deleteReception('reception-1');
    expect(await service.getReceptionProducts('reception-1')).toEqual([]);
    expect(await service.getReceptionRecords()).toEqual([]);
  });

  it.each([
    ['a plain sentence', 'Produit recuit', ['Produit recuit']],
    [
      'the JSON of a list',
      '["Produit recuit","Produit détruit"]',
      ['Produit recuit', 'Produit détruit'],
    ],
    ['other JSON', '42', ['42']],
    ['blank text', '  ', undefined],
    ['NULL', null, undefined],
  ])('reads a corrective_action holding %s', async (_, stored, expected) => {
    const service = await openService();
    await service.run(
      `INSERT INTO cooking_records (id, product_name, cooking_type, core_temp, target_temp, status, corrective_action, action_resolved)
       VALUES ('cooking-1', 'Poulet', 'cooking', 60, 63, 'non-conforme', ?, 1)`,
      [stored],
    );
    const record = await service.getCookingRecord('cooking-1');
    expect(record?.correctiveActions).toEqual(expected);
    expect(record).toMatchObject({ productName: 'Poulet', coreTemp: 60, actionResolved: true });
  });

  it('writes cooking and calibration records from camelCase or snake_case fields', async () => {
    const service = await openService();
    await service.saveThermometerCalibration({
      id: 'calibration-1',
      thermometerName: 'Sonde 1',
      test_type: 'ice-water',
      expectedTemp: 0,
      measuredTemp: 0.6,
      deviation: 0.6,
      status: 'non-conforme',
      correctiveActions: ['Thermomètre recalibré'],
      action_resolved: true,
    });
    inspect((db) =>
      expect(db.prepare('SELECT * FROM thermometer_calibrations').get()).toMatchObject({
        thermometer_name: 'Sonde 1',
        test_type: 'ice-water',
        expected_temp: 0,
        corrective_action: '["Thermomètre recalibré"]',
        action_resolved: 1,
        resolved_at: null,
        operator: '',
      }),
    );
    await service.updateThermometerCalibration('calibration-1', { operator: 'Lea' });
    expect(await service.getThermometerCalibration('calibration-1')).toMatchObject({
      operator: 'Lea',
      correctiveActions: ['Thermomètre recalibré'],
    });
    await expect(service.updateCookingRecord('cooking-9', {})).rejects.toThrow(
      'Cooking record not found',
    );
  });

  it('maps exit rows to the page shape', async () => {
    const service = await openService();
    const base = {
      quantity: 2,
      unit: 'kg',
      destination: 'Service / Cuisine',
      exitDate: '2025-03-01T12:00:00.000Z',
    };
    await service.saveSalesRecord({
      id: 'sales-1',
      productName: 'Frites',
      lotNumber: 'L1',
      operator: 'Lea',
      ...base,
    });
    await service.saveSalesRecord({ id: 'sales-2', productName: 'Sauce', operator: '', ...base });
    expect(await service.getSalesRecord('sales-1')).toEqual({
      id: 'sales-1',
      finishedProductName: 'Frites',
      lotNumber: 'L1',
      finishedProductLot: null,
      quantity: 2,
      unit: 'kg',
      receptionId: null,
      productionDate: null,
      customerName: 'Service / Cuisine',
      saleDate: '2025-03-01T12:00:00.000Z',
      observations: 'Opérateur: Lea',
      deliveryNumber: '',
    });
    expect((await service.getSalesRecord('sales-2'))?.observations).toBe('');
  });

  it('soft-deletes reference rows and fails an update of a missing one', async () => {
    const service = await openService();
    await service.saveTemperatureRecord({ id: 'temp-1', equipment_id: 'equip-1', temperature: 3 });
    await service.deleteEquipment('equip-1');
    expect((await service.getEquipments()).map((e) => e.id)).toEqual(['equip-2']);
    expect((await service.getAllEquipments()).map((e) => e.id).sort()).toEqual([
      'equip-1',
      'equip-2',
    ]);
    expect(await service.getTemperatureRecords()).toMatchObject([
      { id: 'temp-1', equipment_name: 'Réfrigérateur Principal', status: 'ok', operator: '' },
    ]);

    await expect(service.updateEquipment('equip-9', { name: 'X' })).rejects.toThrow(
      'Equipment not found',
    );
    expect(await service.getEquipment('equip-9')).toBeNull();
    await service.updateEquipment('equip-1', { name: 'Frigo bar' });
    expect(await service.getEquipment('equip-1')).toMatchObject({ name: 'Frigo bar', isActive: 0 });
  });

  it('refuses a duplicate id or an unknown equipment on a plain insert', async () => {
    const service = await openService();
    const record = { id: 'temp-1', equipment_id: 'equip-1', temperature: 3 };
    await service.saveTemperatureRecord(record);
    await expect(service.saveTemperatureRecord(record)).rejects.toThrow(/UNIQUE/);
    await expect(
      service.saveTemperatureRecord({ ...record, id: 'temp-2', equipment_id: 'x' }),
    ).rejects.toThrow(/FOREIGN KEY/);
  });

  it('counts every table but settings', async () => {
    const service = await openService();
    for (const table of ['equipments', 'suppliers', 'oil_fryers', 'cleaning_tasks']) {
      await service.run(`DELETE FROM ${table}`);
    }
    await service.saveSetting('companyName', 'Chez Lea');
    expect(await service.getDatabaseStats()).toMatchObject({
      totalRecords: 0,
      estimatedSize: '0 octets',
    });
    await service.saveEquipment({ id: 'e', name: 'F', type: 'cold', zone: 'Z', isActive: true });
    await service.saveHazardRecord({
      id: 'h',
      type: 'physical',
      description: 'd',
      severity: 'low',
    });
    await service.saveSalesRecord({ id: 's' });
    const stats = await service.getDatabaseStats();
    expect(stats.recordsByType).toMatchObject({
      equipments: 1,
      hazard_records: 1,
      sales_records: 1,
      receptions: 0,
    });
    expect([stats.totalRecords, stats.estimatedSize]).toEqual([3, '3.00 Ko']);
    expect(await service.getSetting('companyName')).toBe('Chez Lea');
    expect(await service.getSetting('missing')).toBeNull();
  });

  it.each([
    [0, '0 octets'],
    [1023, '1023.00 Ko'],
    [1024, '1.00 Mo'],
  ])('gives %s records the size text %s', (n, text) => {
    expect(formatSqlSize(n)).toBe(text);
  });
});
