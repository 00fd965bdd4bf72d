// @vitest-environment node
// The facade over a host whose SQL service answers (SQL mode), on real SQLite.
import Database from 'better-sqlite3';
import { IDBFactory } from 'fake-indexeddb';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { BrowserRecordStore } from './browserRecordStore';
import { HACCPStorage } from './haccpStorage';
import type { Clock } from './recordRules';
import { sqliteTestHost, type SqliteTestHost } from './sqliteTestHost';

let dir: string;
let host: SqliteTestHost;

beforeEach(() => {
  dir = mkdtempSync(path.join(tmpdir(), 'ostrel-facade-sql-'));
  host = sqliteTestHost(dir);
});

afterEach(() => {
  host.close();
  rmSync(dir, { recursive: true, force: true });
});

async function start(clock?: Clock): Promise<HACCPStorage> {
  const storage = new HACCPStorage({
    bridge: host,
    store: new BrowserRecordStore(new IDBFactory()),
    clock,
  });
  await storage.initializationPromise;
  return storage;
}

function row(sql: string): Record<string, unknown> {
  const db = new Database(host.file, { readonly: true });
  try {
    return db.prepare(sql).get() as Record<string, unknown>;
  } finally {
    db.close();
  }
}

describe('HACCPStorage in SQL mode', () => {
  it('keeps records in haccp.db and gives them back with the page field names', async () => {
    const storage = await start();
    expect(storage).toMatchObject({ useDesktopHost: true, platform: 'desktop' });
    // the service wrote its own defaults, so the facade adds none
    expect((await storage.getFryers()).map((f) => [f.id, f.isActive]).sort()).toEqual([
      ['fryer-1', true],
      ['fryer-2', true],
    ]);

    const temp = await storage.saveTemperatureRecord({
      equipmentId: 'equip-1',
      temperature: 5.2,
      operator: '',
      status: 'alert',
      observations: 'porte',
      correctiveActions: ['Réglage', 'Nettoyage'],
    });
    expect(row('SELECT corrective_actions, notes FROM temperature_records')).toEqual({
      corrective_actions: 'Réglage; Nettoyage',
      notes: 'porte',
    });
    expect((await storage.getTemperatureRecords())[0]).toMatchObject({
      id: temp.id,
      equipmentName: 'Réfrigérateur Principal',
      timestamp: temp.timestamp,
      operator: '-',
      observations: 'porte',
      correctiveActions: ['Réglage', 'Nettoyage'],
    });

    const hazard = await storage.saveHazardRecord({
      hazardType: 'physical',
      severity: 'high',
      description: 'Verre',
      correctiveActions: ['Retrait'],
      operator: 'Lea',
      resolved: false,
    });
    await storage.updateHazardRecord(hazard.id, { resolved: true });
    expect((await storage.getHazardRecords())[0]).toMatchObject({
      hazardType: 'physical',
      resolved: true,
      correctiveActions: ['Retrait'],
    });
    await expect(storage.updateHazardRecord('hazard-9', {})).rejects.toThrow(
      'Item with id hazard-9 not found in hazard_records',
    );

    const cooling = await storage.saveCoolingRecord({
      productName: 'Riz',
      coolingType: 'hot-to-cold',
      startTemp: 70,
      status: 'in-progress',
      operator: 'Lea',
    });
    const end = new Date(Date.parse(cooling.startTime) + 61 * 60_000).toISOString();
    await storage.updateCoolingRecord(cooling.id, {
      endTime: end,
      endTemp: 8,
      status: 'completed',
    });
    expect((await storage.getCoolingRecords())[0]).toMatchObject({
      endTemp: 8,
      duration: 61,
      status: 'completed',
    });

    const materials = [{ lotNumber: 'L1', quantityUsed: 2 }];
    await storage.saveProductionRecord({
      finishedProductName: 'Sauce',
      finishedProductLot: '260515-001',
      quantity: 0,
      unit: 'unité(s)',
      operator: 'Lea',
      rawMaterials: materials as never,
    });
    expect(
      JSON.parse(
        JSON.parse(String(row('SELECT raw_materials FROM production_records').raw_materials)),
      ),
    ).toEqual(materials);
    expect((await storage.getProductionRecords())[0].rawMaterials).toEqual(materials);
  });

  it('answers recent records as the filtered full list', async () => {
    let now = Date.UTC(2026, 9, 25, 8);
    const storage = await start(() => now);
    for (const hours of [0, 5, 30, 31]) {
      now = Date.UTC(2026, 9, 25, 8) + hours * 3_600_000;
      await storage.saveOilRecord({ fryerId: 'fryer-1', method: 'visuel' } as never);
    }
    const full = await storage.getOilRecords();
    const since = Date.UTC(2026, 9, 25, 12);
    expect(await storage.getRecordsSince('oils', since)).toEqual(
      full.filter((r) => Date.parse(r.timestamp) >= since),
    );
    expect(await storage.getRecentRecords('oils', 3)).toEqual(full.slice(0, 3));
  });

  it('writes receptions with their lines and suppliers in column shape', async () => {
    const storage = await start();
    const supplier = await storage.saveSupplier({
      name: 'Laiterie',
      category: 'Lait',
      contact: { phone: '0102030405', email: 'l@x.fr', address: '3 rue' },
      isActive: true,
      products: [
        {
          name: 'Beurre',
          category: 'laitier',
          containerType: '',
          measurementUnit: 'kg',
          quantityPerContainer: 1,
          allergens: ['Lait'],
        },
      ],
    });
    expect(
      row(`SELECT contact_phone, products FROM suppliers WHERE id = '${supplier.id}'`),
    ).toEqual({
      contact_phone: '0102030405',
      products: JSON.stringify(supplier.products),
    });
    await storage.updateSupplier(supplier.id, { category: 'Crèmerie' });
    expect((await storage.getAllSuppliers()).find((s) => s.id === supplier.id)).toMatchObject({
      category: 'Crèmerie',
      contact: { phone: '0102030405' },
      products: [{ name: 'Beurre', allergens: ['Lait'] }],
    });

    const reception = await storage.saveReception({
      supplierId: supplier.id,
      status: 'conforme',
      products: [{ id: '1', name: 'Beurre', lotNumber: 'L1', quantity: 3, allergens: ['Lait'] }],
    });
    const [stored] = await storage.getReceptions();
    expect(stored).toMatchObject({
      id: reception.id,
      supplierName: 'Laiterie',
      products: [{ name: 'Beurre', lotNumber: 'L1', quantity: 3, allergens: ['Lait'] }],
    });
    await storage.deleteReception(reception.id);
    expect(await storage.getReceptions()).toEqual([]);
  });

  it('stores 0 as 0: a line at 0 °C, an oil at 0 %, an exhausted lot', async () => {
    const storage = await start();
    await storage.saveOilRecord({
      fryerId: 'fryer-1',
      method: 'digital',
      tpm: 0,
      operator: 'Lea',
      status: 'excellent',
    });
    expect(row('SELECT tpm FROM oil_records')).toEqual({ tpm: 0 });
    expect((await storage.getOilRecords())[0].tpm).toBe(0);

    const reception = await storage.saveReception({
      supplierId: 'supp-1',
      status: 'conforme',
      products: [
        { id: 'line-a', name: 'Lait', lotNumber: 'L1', quantity: 0, temperature: 0 },
        { id: 'line-b', name: 'Crème', lotNumber: 'L2', quantity: 6, temperature: 3 },
      ],
    });
    await storage.updateReception(reception.id, {
      products: [
        { id: 'line-a', name: 'Lait', lotNumber: 'L1', quantity: 0, temperature: 0 },
        {
          ...{ id: 'line-b', name: 'Crème', lotNumber: 'L2', quantity: 6, temperature: 3 },
          remainingQuantity: 0,
          remainingPieces: 0,
        },
      ],
    });
    const [stored] = await storage.getReceptions();
    const lines = stored.products.map((p) => [
      p.lotNumber,
      p.quantity,
      p.temperature,
      p.remainingQuantity,
      p.remainingPieces,
    ]);
    expect(lines).toEqual([
      ['L2', 6, 3, 0, 0],
      ['L1', 0, 0, undefined, undefined],
    ]);
  });

  it('keeps the lot and the whole operator name of an exit', async () => {
    const storage = await start();
    await storage.saveSalesRecord({
      finishedProductName: 'Frites',
      finishedProductLot: 'L7',
      customerName: 'Service / Cuisine',
      deliveryNumber: 'SORTIE-1',
      quantity: 2,
      unit: 'kg',
      observations: 'Opérateur: Jean-Pierre - fin de service',
      lotNumber: 'L7',
      receptionId: 'reception-1',
    });
    expect((await storage.getSalesRecords())[0]).toMatchObject({
      finishedProductName: 'Frites',
      lotNumber: 'L7',
      receptionId: 'reception-1',
      customerName: 'Service / Cuisine',
      observations: 'Opérateur: Jean-Pierre',
    });
  });

  it('cleans rows older than five years at start and clears everything but settings', async () => {
    const now = Date.UTC(2026, 4, 15);
    const first = await start(() => now);
    await first.saveSettings({ companyName: 'Chez Lea' });
    for (const [id, years] of [
      ['temp-old', 6],
      ['temp-new', 1],
    ] as const) {
      await first.saveTemperatureRecord({
        id,
        timestamp: new Date(now - years * 366 * 86_400_000).toISOString(),
        equipmentId: 'equip-1',
        temperature: 2,
        operator: 'A',
        status: 'ok',
      });
    }
    const restarted = await start(() => now);
    expect((await restarted.getTemperatureRecords()).map((r) => r.id)).toEqual(['temp-new']);

    await restarted.clearAllData();
    expect(await restarted.getTemperatureRecords()).toEqual([]);
    expect((await restarted.getAllFryers()).map((f) => f.id)).toEqual(['fryer-1']);
    expect(await restarted.getSettings()).toEqual({ companyName: 'Chez Lea' });
    const stats = await restarted.getDatabaseStats();
    expect([stats.totalRecords, stats.estimatedSize]).toEqual([0, '0.0 KB']);
  });
});
