import { IDBFactory, IDBObjectStore } from 'fake-indexeddb';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { BrowserRecordStore } from './browserRecordStore';
import { haccpStorage, type HACCPStorage } from './haccpStorage';
import { storageEventBus } from './storageEvents';
import { captureEvents, refusingHost, startStorage } from './testSupport';
import type { Reception } from './types';

const T0 = Date.UTC(2026, 4, 15, 10, 30, 0, 0);
const fixedClock = () => T0;
const iso = (ms: number) => new Date(ms).toISOString();
const DAY = 86_400_000;

beforeAll(async () => {
  // The shared instance starts with the module; let it settle before events are watched.
  await haccpStorage.initializationPromise;
});

afterEach(() => vi.restoreAllMocks());

function quietConsole() {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
}

describe('HACCPStorage start-up', () => {
  it('inside the host with SQL refused, ends on the browser store and writes the defaults once', async () => {
    quietConsole();
    const factory = new IDBFactory();
    const host = refusingHost();
    const capture = captureEvents();
    const storage = await startStorage(factory, { bridge: host });
    capture.stop();

    expect(host.calls.some((c) => c.command === 'plugin:sql|load')).toBe(true);
    expect(storage).toMatchObject({
      useDesktopHost: false,
      useBrowserStore: true,
      platform: 'web',
      isInitialized: true,
    });
    expect(capture.events.map((e) => e.name)).toEqual([
      'haccp-equipments-changed',
      'haccp-equipments-changed',
      'haccp-suppliers-changed',
      'haccp-suppliers-changed',
      'haccp-oil_fryers-changed',
      'haccp-cleaning_tasks-changed',
      'haccp-cleaning_tasks-changed',
    ]);

    const raw = new BrowserRecordStore(factory);
    expect((await raw.getAll<{ id: string }>('equipments')).map((e) => e.id)).toEqual([
      'equip-1',
      'equip-2',
    ]);
    expect((await raw.getAll<{ id: string }>('oil_fryers')).map((e) => e.id)).toEqual(['fryer-1']);
    const [supplier] = await storage.getSuppliers();
    expect(supplier.contact.address).toBe('1 rue du centre');
    expect(supplier.contact.phone).toMatch(/^\d{10}$/);
    expect(supplier.products.map((p) => [p.name, p.allergens])).toEqual([
      ['Product A', ['Gluten', 'Dairy']],
      ['Product B', ['Soy']],
    ]);

    const again = captureEvents();
    await startStorage(factory, { bridge: refusingHost() });
    again.stop();
    expect(again.events).toEqual([]);
  });

  it('without a usable browser store, keeps records in memory seeded with the defaults', async () => {
    quietConsole();
    const broken = {
      open: () => {
        throw new Error('no IndexedDB');
      },
    } as unknown as IDBFactory;
    const storage = await startStorage(broken);
    expect(storage.useBrowserStore).toBe(false);
    expect(storage.platform).toBe('web');
    expect((await storage.getEquipments()).map((e) => e.id)).toEqual(['equip-1', 'equip-2']);
    expect(await storage.getFryers()).toHaveLength(1);

    const saved = await storage.saveTemperatureRecord({
      equipmentId: 'equip-1',
      temperature: 3,
      operator: 'Lea',
      status: 'ok',
    });
    expect(await storage.getTemperatureRecords()).toEqual([saved]);
    // lists come newest first here too, whatever the order of saving
    const later = await storage.saveTemperatureRecord({
      ...saved,
      id: 'temp-later',
      timestamp: iso(Date.now() + DAY),
    });
    expect((await storage.getTemperatureRecords()).map((r) => r.id)).toEqual([later.id, saved.id]);
  });
});

describe('ids and dates', () => {
  const NOW = iso(T0);
  it.each([
    ['saveEquipment', 'equipment', null],
    ['saveSupplier', 'supplier', null],
    ['saveFryer', 'oil_fryer', null],
    ['saveCleaningTask', 'cleaning_task', null],
    ['saveTemperatureRecord', 'temp', 'timestamp'],
    ['saveOilRecord', 'oil', 'timestamp'],
    ['saveCleaningRecord', 'cleaning', 'timestamp'],
    ['saveHazardRecord', 'hazard', 'timestamp'],
    ['saveReception', 'reception', 'timestamp'],
    ['saveCoolingRecord', 'cooling', 'startTime'],
    ['saveCookingRecord', 'cooking', 'timestamp'],
    ['saveThermometerCalibration', 'calibration', 'timestamp'],
    ['saveProductionRecord', 'production', 'productionDate'],
    ['saveSalesRecord', 'sales', 'saleDate'],
  ] as const)('%s gives "%s-<ms>" and sets %s to now', async (method, prefix, dateField) => {
    const storage = await startStorage(undefined, { clock: fixedClock });
    const save = storage[method] as unknown as (r: object) => Promise<Record<string, unknown>>;
    const saved = await save({ name: 'x', products: [] });
    expect(saved.id).toBe(`${prefix}-${T0}`);
    if (dateField) expect(saved[dateField]).toBe(NOW);
  });

  it('replaces id and date together, or keeps both, by the kind rule', async () => {
    const storage = await startStorage(undefined, { clock: fixedClock });
    const given = '2020-01-02T03:04:05.000Z';
    // temperature: an id without its timestamp is replaced
    expect(await storage.saveTemperatureRecord({ id: 'temp-1' } as never)).toMatchObject({
      id: `temp-${T0}`,
      timestamp: NOW,
    });
    // a restored record keeps its id and its date
    expect(
      await storage.saveTemperatureRecord({ id: 'temp-1', timestamp: given } as never),
    ).toMatchObject({ id: 'temp-1', timestamp: given });
    // cooking: a record with an id keeps it and gets no new timestamp
    expect(await storage.saveCookingRecord({ id: 'cooking-1' } as never)).toEqual({
      id: 'cooking-1',
    });
    // production and exits keep a given date on a new record
    expect(await storage.saveProductionRecord({ productionDate: given } as never)).toMatchObject({
      id: `production-${T0}`,
      productionDate: given,
    });
    expect(await storage.saveSalesRecord({ saleDate: given } as never)).toMatchObject({
      saleDate: given,
    });
    // a new cleaning record is always completed
    expect(await storage.saveCleaningRecord({ status: 'todo' } as never)).toMatchObject({
      status: 'completed',
    });
  });

  it('never hands out one id twice for a kind, even within one millisecond', async () => {
    const storage = await startStorage(undefined, { clock: fixedClock });
    const record = { equipmentId: 'equip-1', temperature: 2, operator: 'A', status: 'ok' };
    const saved = [];
    for (let i = 0; i < 3; i++) saved.push(await storage.saveTemperatureRecord({ ...record }));
    expect(saved.map((r) => r.id)).toEqual([`temp-${T0}`, `temp-${T0 + 1}`, `temp-${T0 + 2}`]);
    expect(await storage.getTemperatureRecords()).toHaveLength(3);
    // other kinds count on their own
    expect((await storage.saveOilRecord({} as never)).id).toBe(`oil-${T0}`);
  });
});

describe('kind rules', () => {
  it.each([
    ['a list', [{ name: 'Lait' }], [{ name: 'Lait' }]],
    ['JSON text', '[{"name":"Lait"}]', [{ name: 'Lait' }]],
    ['JSON text of JSON text', JSON.stringify('[{"name":"Lait"}]'), [{ name: 'Lait' }]],
    ['unreadable text', '[{oops', []],
    ['JSON of an object', '{"name":"Lait"}', []],
    ['an object', { name: 'Lait' }, []],
    ['nothing', undefined, []],
  ])('a reception saved with %s as products stores a list', async (_, products, expected) => {
    const storage = await startStorage();
    const saved = await storage.saveReception({ products } as unknown as Reception);
    expect(saved.products).toEqual(expected);
  });

  it('sets the cooling duration to the rounded minutes once the end is known', async () => {
    const storage = await startStorage(undefined, { clock: fixedClock });
    const cooling = await storage.saveCoolingRecord({ productName: 'Sauce' } as never);
    expect(cooling.startTime).toBe(iso(T0));
    expect(cooling).not.toHaveProperty('duration');
    await storage.updateCoolingRecord(cooling.id, { endTime: iso(T0 + 95 * 60_000 + 40_000) });
    expect((await storage.getCoolingRecords())[0].duration).toBe(96);
  });

  it.each([
    [0, 0.6, 0.6, 'non-conforme'],
    [0, 0.5, 0.5, 'conforme'],
    [100, 99.5, -0.5, 'conforme'],
    [100, 100.35, 0.35, 'conforme'],
    [0, -1.234, -1.23, 'non-conforme'],
  ])(
    'a calibration expecting %s and measuring %s stores deviation %s, %s',
    async (expectedTemp, measuredTemp, deviation, status) => {
      const storage = await startStorage();
      const saved = await storage.saveThermometerCalibration({
        expectedTemp,
        measuredTemp,
        status: 'whatever',
      } as never);
      expect(saved).toMatchObject({ deviation, status });
    },
  );

  it('recomputes a calibration only when a temperature changes', async () => {
    const storage = await startStorage();
    const saved = await storage.saveThermometerCalibration({
      expectedTemp: 0,
      measuredTemp: 0.2,
    } as never);
    await storage.updateThermometerCalibration(saved.id, { operator: 'B', status: 'manual' });
    expect((await storage.getThermometerCalibrations())[0].status).toBe('manual');
    await storage.updateThermometerCalibration(saved.id, { measuredTemp: 1 });
    expect((await storage.getThermometerCalibrations())[0]).toMatchObject({
      deviation: 1,
      status: 'non-conforme',
      operator: 'B',
    });
  });
});

describe('lists, updates and deletes', () => {
  it('lists records newest first, undated last, as a new array after each write', async () => {
    const storage = await startStorage();
    // a cooking record that has an id keeps it and gets no timestamp
    const save = (id: string, timestamp?: string) =>
      storage.saveCookingRecord({ id, timestamp } as never);
    await save('c-old', iso(T0 - DAY));
    await save('c-none');
    await save('c-new', iso(T0));
    const first = await storage.getCookingRecords();
    expect(first.map((r) => r.id)).toEqual(['c-new', 'c-old', 'c-none']);

    await save('c-mid', iso(T0 - DAY / 2));
    const second = await storage.getCookingRecords();
    expect(second).not.toBe(first);
    expect(second.map((r) => r.id)).toEqual(['c-new', 'c-mid', 'c-old', 'c-none']);
    expect(first).toHaveLength(3);
  });

  it('fails a hazard or reception update of a missing id; other kinds write nothing', async () => {
    const storage = await startStorage();
    await expect(storage.updateHazardRecord('hazard-9', { resolved: true })).rejects.toThrow(
      'Item with id hazard-9 not found in hazard_records',
    );
    await expect(storage.updateReception('reception-9', {})).rejects.toThrow(
      'Item with id reception-9 not found in receptions',
    );
    const capture = captureEvents();
    expect(await storage.updateCookingRecord('cooking-9', { status: 'conforme' })).toBeNull();
    expect(await storage.updateEquipment('equip-9', { name: 'X' })).toBeNull();
    capture.stop();
    expect(capture.events.map((e) => e.name)).toEqual([
      'haccp-cooking-records-changed',
      'haccp-equipments-changed',
    ]);
    expect(await storage.getCookingRecords()).toEqual([]);
    expect(await storage.getAllEquipments()).toHaveLength(2);
  });

  it('merges updates over the stored record and removes deleted ones', async () => {
    const storage = await startStorage();
    const reception = await storage.saveReception({
      supplierId: 'supp-1',
      status: 'conforme',
      extra: 'kept',
      products: [{ id: '1', name: 'Lait', lotNumber: 'L1', remainingQuantity: 5 }],
    } as never);
    await storage.updateReception(reception.id, {
      products: [{ id: '1', name: 'Lait', lotNumber: 'L1', remainingQuantity: 2 }],
    });
    const [stored] = await storage.getReceptions();
    expect(stored).toMatchObject({ extra: 'kept', supplierId: 'supp-1' });
    expect(stored.products[0].remainingQuantity).toBe(2);

    await storage.updateEquipment('equip-1', { isActive: false });
    expect((await storage.getEquipments())[0]).toMatchObject({ id: 'equip-1', isActive: false });
    await storage.deleteEquipment('equip-1');
    await storage.deleteReception(reception.id);
    expect((await storage.getAllEquipments()).map((e) => e.id)).toEqual(['equip-2']);
    expect(await storage.getReceptions()).toEqual([]);
  });
});

describe('change events', () => {
  it('sends "haccp-<kind>-changed" with {data, timestamp} on the window and the bus', async () => {
    const storage = await startStorage();
    const onBus = vi.fn();
    const unsubscribe = storageEventBus.subscribe('haccp-sales-records-changed', onBus);
    const capture = captureEvents();
    const sale = await storage.saveSalesRecord({ quantity: 1 } as never);
    const fryer = await storage.saveFryer({ name: 'F' } as never);
    await storage.updateFryer(fryer.id, { zone: 'Z' });
    await storage.deleteFryer(fryer.id);
    await storage.updateCleaningTask('task-1', { priority: 'low' });
    await storage.saveSettings({ companyName: 'Chez Lea' });
    await storage.saveSettings({});
    capture.stop();
    unsubscribe();

    expect(capture.events.map((e) => [e.name, e.detail.data])).toEqual([
      ['haccp-sales-records-changed', sale],
      ['haccp-oil_fryers-changed', fryer],
      ['haccp-oil_fryers-changed', { id: fryer.id, updates: { zone: 'Z' } }],
      ['haccp-oil_fryers-changed', { id: fryer.id }],
      ['haccp-cleaning_tasks-changed', { id: 'task-1', updates: { priority: 'low' } }],
      ['haccp-settings-changed', { companyName: 'Chez Lea' }],
    ]);
    for (const { detail } of capture.events) {
      expect(new Date(detail.timestamp).toISOString()).toBe(detail.timestamp);
    }
    expect(onBus).toHaveBeenCalledTimes(1);
  });

  it('keeps calling bus listeners after one throws', () => {
    quietConsole();
    const second = vi.fn();
    const offs = [
      storageEventBus.subscribe('x', () => {
        throw new Error('boom');
      }),
      storageEventBus.subscribe('x', second),
    ];
    storageEventBus.emit('x');
    offs.forEach((off) => off());
    storageEventBus.emit('x');
    expect(second).toHaveBeenCalledTimes(1);
  });
});

describe('whole-store operations', () => {
  it('removes records older than five years at start; undated and recent ones stay', async () => {
    const factory = new IDBFactory();
    const raw = new BrowserRecordStore(factory);
    const sixYears = iso(T0 - 6 * 365 * DAY);
    const fourYears = iso(T0 - 4 * 365 * DAY);
    await raw.save('temperature_records', { id: 'old', timestamp: sixYears });
    await raw.save('temperature_records', { id: 'recent', timestamp: fourYears });
    await raw.save('temperature_records', { id: 'undated' });
    await raw.save('temperature_records', { id: 'unreadable', timestamp: 'hier' });
    await raw.save('cooling_records', { id: 'old-cooling', startTime: sixYears });
    await raw.save('production_records', { id: 'old-prod', productionDate: sixYears });
    await raw.save('sales_records', { id: 'sale', saleDate: fourYears });

    const storage = await startStorage(factory, { clock: fixedClock });
    expect((await storage.getTemperatureRecords()).map((r) => r.id).sort()).toEqual([
      'recent',
      'undated',
      'unreadable',
    ]);
    expect(await storage.getCoolingRecords()).toEqual([]);
    expect(await storage.getProductionRecords()).toEqual([]);
    expect(await storage.getSalesRecords()).toHaveLength(1);
  });

  it('cleans in the background after start: each kind waits for its own store only', async () => {
    const factory = new IDBFactory();
    const raw = new BrowserRecordStore(factory);
    const sixYears = iso(T0 - 6 * 365 * DAY);
    const fourYears = iso(T0 - 4 * 365 * DAY);
    await raw.save('temperature_records', { id: 'temp-recent', timestamp: fourYears });
    await raw.save('production_records', { id: 'old-prod', productionDate: sixYears });
    await raw.save('production_records', { id: 'prod', productionDate: fourYears });

    // The production store's clean-up read is held until released.
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    class HeldStore extends BrowserRecordStore {
      private holding = true;
      override async getAll<T extends object>(store: Parameters<BrowserRecordStore['getAll']>[0]) {
        if (store === 'production_records' && this.holding) {
          this.holding = false;
          await held;
        }
        return super.getAll<T>(store);
      }
    }
    const storage = await startStorage(factory, {
      clock: fixedClock,
      store: new HeldStore(factory),
    });

    expect((await storage.getTemperatureRecords()).map((r) => r.id)).toEqual(['temp-recent']);
    // Old-dated by the user after start: kept until the next start, as if cleaned before.
    const listed = storage.getProductionRecords();
    const saved = storage.saveProductionRecord({ id: 'late', productionDate: sixYears } as never);
    const updated = storage.updateProductionRecord('prod', { productionDate: sixYears });
    // Time for writes that did not wait to reach the store before the clean-up reads it.
    await new Promise((resolve) => setTimeout(resolve, 20));
    release();
    await Promise.all([saved, updated]);

    expect((await listed).map((r) => r.id)).not.toContain('old-prod');
    const stored = await new BrowserRecordStore(factory).getAll('production_records');
    expect(stored.map((r) => (r as { id: string }).id).sort()).toEqual(['late', 'prod']);
    expect((await storage.getProductionRecords()).map((r) => r.id).sort()).toEqual([
      'late',
      'prod',
    ]);
  });

  it('writes the defaults again after every equipment was deleted, keeping the edited ones', async () => {
    const factory = new IDBFactory();
    const storage = await startStorage(factory);
    await storage.updateSupplier('supp-1', {
      name: 'Renamed',
      contact: { phone: '0600000000', email: 'moi@example.fr', address: 'ici' },
    });
    await storage.updateCleaningTask('task-2', { isActive: false });
    await storage.saveSupplier({ name: 'Mine' } as never);
    for (const e of await storage.getAllEquipments()) await storage.deleteEquipment(e.id);

    const capture = captureEvents();
    const restarted = await startStorage(factory);
    capture.stop();
    expect((await restarted.getAllEquipments()).map((e) => e.id)).toEqual(['equip-1', 'equip-2']);
    const suppliers = await restarted.getAllSuppliers();
    expect(suppliers.map((s) => s.name)).toEqual(['Renamed', 'Le Primeur Local', 'Mine']);
    expect(suppliers[0].contact.phone).toBe('0600000000');
    const tasks = await restarted.getAllCleaningTasks();
    expect(tasks.map((t) => [t.id, t.isActive])).toEqual([
      ['task-1', true],
      ['task-2', false],
    ]);
    // only what was written is announced
    expect(capture.events.map((e) => e.name)).toEqual([
      'haccp-equipments-changed',
      'haccp-equipments-changed',
    ]);
  });

  it('writes every default or none: a start interrupted midway is repaired by the next', async () => {
    quietConsole();
    const factory = new IDBFactory();
    // the first start fails when it reaches the suppliers, after the equipments
    const realPut = IDBObjectStore.prototype.put;
    const put = vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(function (
      this: IDBObjectStore,
      ...args
    ) {
      if (this.name === 'suppliers') throw new DOMException('disk full', 'QuotaExceededError');
      return realPut.apply(this, args);
    });
    await startStorage(factory);
    expect(put).toHaveBeenCalled();
    put.mockRestore();

    const raw = new BrowserRecordStore(factory);
    for (const store of ['equipments', 'suppliers', 'oil_fryers', 'cleaning_tasks'] as const) {
      expect(await raw.getAll(store)).toEqual([]);
    }

    const restarted = await startStorage(factory);
    expect((await restarted.getAllEquipments()).map((e) => e.id)).toEqual(['equip-1', 'equip-2']);
    expect((await restarted.getAllSuppliers()).map((s) => s.id)).toEqual(['supp-1', 'supp-2']);
    expect((await restarted.getAllFryers()).map((f) => f.id)).toEqual(['fryer-1']);
    expect((await restarted.getAllCleaningTasks()).map((t) => t.id)).toEqual(['task-1', 'task-2']);
  });

  it('clearAllData removes the photos and every record, then puts the defaults back', async () => {
    quietConsole();
    const host = refusingHost(['1.jpeg', 'locked.jpeg', '2.jpeg'], 'locked.jpeg');
    const factory = new IDBFactory();
    const storage = await startStorage(factory, { bridge: host });
    await storage.saveSettings({ companyName: 'Chez Lea' });
    await storage.saveHazardRecord({ description: 'd' } as never);
    await storage.saveFryer({ name: 'F2' } as never);

    const capture = captureEvents();
    await storage.clearAllData();
    capture.stop();

    const removed = host.calls.filter((c) => c.command === 'remove_file').map((c) => c.args.path);
    expect(removed).toEqual([
      '/appdata/haccp_photos/1.jpeg',
      '/appdata/haccp_photos/locked.jpeg',
      '/appdata/haccp_photos/2.jpeg',
    ]);
    expect(capture.events.slice(0, 14).map((e) => [e.name, e.detail.data])).toEqual(
      [
        'temperature-records',
        'oil-records',
        'cleaning-records',
        'hazard-records',
        'receptions',
        'cooling-records',
        'cooking-records',
        'thermometer-calibrations',
        'production-records',
        'sales-records',
        'equipments',
        'suppliers',
        'oil-fryers',
        'cleaning-tasks',
      ].map((kind) => [`haccp-${kind}-changed`, []]),
    );
    expect(await storage.getHazardRecords()).toEqual([]);
    expect((await storage.getAllFryers()).map((f) => f.id)).toEqual(['fryer-1']);
    expect(await storage.getSettings()).toEqual({ companyName: '' });
  });

  it('keeps the company name across a restart', async () => {
    const factory = new IDBFactory();
    const storage = await startStorage(factory);
    expect(await storage.getSettings()).toEqual({ companyName: '' });
    await storage.saveSettings({ companyName: 'Friterie du Port' });
    expect(await (await startStorage(factory)).getSettings()).toEqual({
      companyName: 'Friterie du Port',
    });
  });

  it('keeps the reminder switch beside the company name, on until switched off', async () => {
    const factory = new IDBFactory();
    const storage = await startStorage(factory);
    await storage.saveSettings({ companyName: 'Friterie du Port' });
    expect(await storage.getTodoReminderEnabled()).toBe(true);
    const capture = captureEvents();
    await storage.saveTodoReminderEnabled(false);
    capture.stop();
    expect(capture.events.map((e) => e.name)).toEqual(['haccp-settings-changed']);

    const restarted = await startStorage(factory);
    expect(await restarted.getTodoReminderEnabled()).toBe(false);
    expect(await restarted.getSettings()).toEqual({ companyName: 'Friterie du Port' });
    await restarted.saveTodoReminderEnabled(true);
    expect(await restarted.getTodoReminderEnabled()).toBe(true);
  });

  it('counts ten kinds under their French labels', async () => {
    const storage = await startStorage();
    const empty = await storage.getDatabaseStats();
    expect(empty).toEqual({
      recordsByType: {
        Températures: 0,
        Huiles: 0,
        Nettoyages: 0,
        Dangers: 0,
        Réceptions: 0,
        Refroidissements: 0,
        Cuissons: 0,
        Calibrations: 0,
        Productions: 0,
        Sorties: 0,
      },
      totalRecords: 0,
      estimatedSize: '0.0 KB',
    });
    expect(Object.keys(empty.recordsByType)[0]).toBe('Températures');
    await storage.saveTemperatureRecord({} as never);
    await storage.saveSalesRecord({} as never);
    await storage.saveSalesRecord({} as never);
    const stats = await storage.getDatabaseStats();
    expect(stats.recordsByType).toMatchObject({ Températures: 1, Sorties: 2 });
    expect([stats.totalRecords, stats.estimatedSize]).toEqual([3, '6.0 KB']);
  });
});

describe('getDataByDateRange', () => {
  async function seeded(): Promise<HACCPStorage> {
    const storage = await startStorage();
    const at = (ms: number) => iso(ms);
    await storage.saveTemperatureRecord({
      id: 't-in',
      timestamp: at(T0),
      equipmentId: 'equip-2',
      equipmentName: 'stale',
    } as never);
    await storage.saveTemperatureRecord({
      id: 't-gone',
      timestamp: at(T0),
      equipmentId: 'nope',
    } as never);
    await storage.saveTemperatureRecord({ id: 't-before', timestamp: at(T0 - 1) } as never);
    await storage.saveTemperatureRecord({ id: 't-after', timestamp: at(T0 + 1) } as never);
    await storage.saveOilRecord({ id: 'o', timestamp: at(T0), fryerId: 'x' } as never);
    await storage.saveCleaningRecord({ id: 'c', timestamp: at(T0), taskId: 'task-2' } as never);
    await storage.saveCoolingRecord({ id: 'cool', startTime: at(T0) } as never);
    await storage.saveCookingRecord({ id: 'cook', timestamp: at(T0) } as never);
    await storage.saveReception({
      id: 'r',
      timestamp: at(T0),
      supplierId: 'gone',
      products: [],
    } as never);
    await storage.saveProductionRecord({ id: 'p', productionDate: at(T0) } as never);
    await storage.saveSalesRecord({ id: 's', saleDate: at(T0) } as never);
    return storage;
  }

  it('keeps the records of the period, bounds included, with names looked up', async () => {
    const storage = await seeded();
    const data = await storage.getDataByDateRange(new Date(T0), new Date(T0));
    expect(data.temperatures.map((r) => [r.id, r.equipmentName])).toEqual([
      ['t-in', 'Congélateur Stock'],
      ['t-gone', 'Équipement inconnu'],
    ]);
    expect(data.oils[0].fryerName).toBe('Friteuse inconnue');
    expect(data.cleanings[0]).toMatchObject({ taskName: 'Dégraissage hotte', zone: 'Cuisine' });
    expect(data.receptions[0].supplierName).toBe('Fournisseur inconnu');
    expect(data.cookings[0]).toMatchObject({ correctiveActions: [], actionResolved: false });
    expect(data.coolings).toHaveLength(1);
    expect(data.productions).toHaveLength(1);
    expect(data.totalRecords).toBe(8); // exits are not part of it

    const wide = await storage.getDataByDateRange(iso(T0 - 1), iso(T0 + 1));
    expect(wide.temperatures).toHaveLength(4);
  });

  it('counts a production dated with a day alone in that local day, west of Greenwich too', async () => {
    const zone = process.env.TZ;
    process.env.TZ = 'America/New_York';
    try {
      const storage = await startStorage();
      await storage.saveProductionRecord({ id: 'p-day', productionDate: '2026-05-15' } as never);
      const day = await storage.getDataByDateRange(
        new Date(2026, 4, 15),
        new Date(2026, 4, 15, 23, 59, 59, 999),
      );
      expect(day.productions.map((p) => p.id)).toEqual(['p-day']);
      const dayBefore = await storage.getDataByDateRange(
        new Date(2026, 4, 14),
        new Date(2026, 4, 14, 23, 59, 59, 999),
      );
      expect(dayBefore.productions).toEqual([]);
    } finally {
      if (zone === undefined) delete process.env.TZ;
      else process.env.TZ = zone;
    }
  });
});
