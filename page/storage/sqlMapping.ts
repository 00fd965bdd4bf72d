// SQL mode of the storage facade: page records ↔ the SQL store's columns, one
// adapter per record kind over DesktopSQLiteService.

import type { DesktopSQLiteService, SqlInput } from './desktopSqliteService';
import { supplierFromColumns, supplierToColumns } from './supplierShape';
import type { Supplier } from './types';

type PageRecord = Record<string, unknown>;

/** What the facade needs of one record kind in SQL mode. */
export interface SqlKindAdapter {
  list(): Promise<PageRecord[]>;
  listAll?(): Promise<PageRecord[]>;
  findOne(id: string): Promise<PageRecord | null>;
  save(record: PageRecord): Promise<void>;
  remove(id: string): Promise<void>;
  /** Reference kinds update through the service (which fails on a missing id). */
  update?(id: string, changes: PageRecord): Promise<void>;
}

function joinActions(actions: unknown, separator: string): string {
  if (Array.isArray(actions)) return actions.join(separator);
  return typeof actions === 'string' ? actions : '';
}

function splitActions(text: unknown, separator: string): string[] {
  return typeof text === 'string' && text !== '' ? text.split(separator) : [];
}

function operatorOrDash(operator: unknown): unknown {
  return operator === undefined || operator === null || operator === '' ? '-' : operator;
}

const nullToAbsent = (value: unknown) => (value === null ? undefined : value);

/**
 * The operator named in an exit's observations ("Opérateur: <name> - <comment>").
 * The comment is cut at " - " so that hyphenated names ("Jean-Pierre") stay whole.
 */
export function operatorFromObservations(observations: unknown): string {
  if (typeof observations !== 'string') return '';
  const start = observations.indexOf('Opérateur:');
  if (start < 0) return '';
  const rest = observations.slice(start + 'Opérateur:'.length);
  const end = rest.indexOf(' - ');
  return (end >= 0 ? rest.slice(0, end) : rest).trim();
}

// ---- Field mappings --------------------------------------------------------

export const temperatureMapping = {
  toRow: (r: PageRecord): SqlInput => ({
    id: r.id,
    equipment_id: r.equipmentId,
    temperature: r.temperature,
    recorded_at: r.timestamp,
    notes: r.observations,
    status: r.status,
    operator: r.operator,
    corrective_actions: joinActions(r.correctiveActions, '; '),
  }),
  fromRow: (row: PageRecord): PageRecord => ({
    id: row.id,
    equipmentId: row.equipment_id,
    equipmentName: row.equipment_name,
    temperature: row.temperature,
    timestamp: row.recorded_at,
    operator: operatorOrDash(row.operator),
    status: row.status,
    observations: row.notes,
    correctiveActions: splitActions(row.corrective_actions, '; '),
  }),
};

export const oilMapping = {
  toRow: (r: PageRecord): SqlInput => ({
    id: r.id,
    fryer_id: r.fryerId,
    temperature: r.tpm,
    method: r.method,
    operator: r.operator,
    tpm: r.tpm,
    status: r.status,
    actionTaken: r.actionTaken,
    recorded_at: r.timestamp,
    notes: r.observations,
  }),
  fromRow: (row: PageRecord): PageRecord => ({
    ...row,
    fryerId: row.fryer_id,
    fryerName: row.fryer_name,
    timestamp: row.recorded_at,
    observations: row.notes,
  }),
};

export const cleaningMapping = {
  toRow: (r: PageRecord): SqlInput => ({
    id: r.id,
    task_id: r.taskId,
    operator: r.operator,
    observations: r.observations,
    completed_at: r.timestamp,
    notes: r.notes,
  }),
  fromRow: (row: PageRecord): PageRecord => ({
    ...row,
    taskId: row.task_id,
    taskName: row.task_name,
    timestamp: row.completed_at,
  }),
};

export const hazardMapping = {
  toRow: (r: PageRecord): SqlInput => ({
    id: r.id,
    type: r.hazardType,
    description: r.description,
    severity: r.severity,
    recorded_at: r.timestamp,
    resolved_at: r.resolvedAt ?? r.resolved_at,
    resolved: r.resolved ? 1 : 0,
    operator: r.operator,
    corrective_actions: joinActions(r.correctiveActions, ';'),
    notes: r.notes,
  }),
  fromRow: (row: PageRecord): PageRecord => ({
    ...row,
    hazardType: row.type,
    timestamp: row.recorded_at,
    operator: operatorOrDash(row.operator),
    resolved: row.resolved === 1 || row.resolved === true,
    correctiveActions: splitActions(row.corrective_actions, ';'),
  }),
};

export const receptionMapping = {
  toRow: (r: PageRecord): SqlInput => ({
    id: r.id,
    supplier_id: r.supplierId,
    delivery_number: r.deliveryNumber,
    received_at: r.timestamp,
    notes: r.observations,
    anomalies: r.anomalies,
    corrective_actions: r.correctiveActions,
    status: r.status,
  }),
  fromRow: (row: PageRecord, products: PageRecord[]): PageRecord => ({
    ...row,
    supplierId: row.supplier_id,
    supplierName: row.supplier_name,
    deliveryNumber: row.delivery_number,
    timestamp: row.received_at,
    observations: row.notes,
    correctiveActions: row.corrective_actions,
    products,
  }),
};

export const coolingMapping = {
  toRow: (r: PageRecord): SqlInput => ({
    id: r.id,
    product_name: r.productName,
    cooling_type: r.coolingType,
    start_temp: r.startTemp,
    end_temp: r.endTemp,
    start_time: r.startTime,
    end_time: r.endTime,
    duration: r.duration,
    status: r.status,
    operator: r.operator,
    observations: r.observations,
    corrective_actions: joinActions(r.correctiveActions, ';'),
  }),
  fromRow: (row: PageRecord): PageRecord => ({
    ...row,
    productName: row.product_name,
    coolingType: row.cooling_type,
    startTemp: row.start_temp,
    endTemp: nullToAbsent(row.end_temp),
    startTime: row.start_time,
    endTime: nullToAbsent(row.end_time),
    duration: nullToAbsent(row.duration),
    operator: operatorOrDash(row.operator),
    correctiveActions: splitActions(row.corrective_actions, ';'),
  }),
};

/** Cooking and calibration: the service maps the columns itself. */
export const resolvableMapping = {
  toRow: (r: PageRecord): SqlInput => r,
  fromRow: (record: PageRecord): PageRecord => ({
    ...record,
    operator: operatorOrDash(record.operator),
    correctiveActions: record.correctiveActions ?? [],
    actionResolved: Boolean(record.actionResolved),
  }),
};

/** Raw materials are JSON-encoded here and once more by the service (and decoded twice). */
export const productionMapping = {
  toRow: (r: PageRecord): SqlInput => ({
    ...r,
    rawMaterials: JSON.stringify(r.rawMaterials ?? []),
  }),
  fromRow: (record: PageRecord): PageRecord => {
    let materials = record.rawMaterials;
    if (typeof materials === 'string') {
      try {
        materials = JSON.parse(materials);
      } catch {
        materials = [];
      }
    }
    return {
      ...record,
      rawMaterials: Array.isArray(materials) ? materials : [],
      operator: operatorOrDash(record.operator),
    };
  },
};

/** Exits keep their lot, reception and production links so traceability finds them. */
export const salesMapping = {
  toRow: (r: PageRecord): SqlInput => ({
    id: r.id,
    productName: r.finishedProductName,
    destination: r.customerName,
    exitDate: typeof r.saleDate === 'number' ? new Date(r.saleDate).toISOString() : r.saleDate,
    operator: operatorFromObservations(r.observations),
    lotNumber: r.lotNumber ?? null,
    receptionId: r.receptionId ?? null,
    productionDate: r.productionDate ?? null,
    finishedProductLot: r.finishedProductLot,
    quantity: r.quantity,
    unit: r.unit,
  }),
  fromRow: (record: PageRecord): PageRecord => record,
};

// ---- Adapters ----------------------------------------------------------------

function withBooleanActive(row: PageRecord): PageRecord {
  return { ...row, isActive: row.isActive === 1 || row.isActive === true };
}

export interface SqlAdapters {
  equipments: SqlKindAdapter;
  suppliers: SqlKindAdapter;
  oil_fryers: SqlKindAdapter;
  cleaning_tasks: SqlKindAdapter;
  temperature_records: SqlKindAdapter;
  oil_records: SqlKindAdapter;
  cleaning_records: SqlKindAdapter;
  hazard_records: SqlKindAdapter;
  receptions: SqlKindAdapter;
  cooling_records: SqlKindAdapter;
  cooking_records: SqlKindAdapter;
  thermometer_calibrations: SqlKindAdapter;
  production_records: SqlKindAdapter;
  sales_records: SqlKindAdapter;
}

export function createSqlAdapters(sql: DesktopSQLiteService): SqlAdapters {
  const reference = (ops: {
    list: () => Promise<PageRecord[]>;
    listAll: () => Promise<PageRecord[]>;
    get: (id: string) => Promise<PageRecord | null>;
    save: (r: SqlInput) => Promise<unknown>;
    update: (id: string, changes: SqlInput) => Promise<unknown>;
    remove: (id: string) => Promise<unknown>;
  }): SqlKindAdapter => ({
    list: async () => (await ops.list()).map(withBooleanActive),
    listAll: async () => (await ops.listAll()).map(withBooleanActive),
    findOne: async (id) => {
      const row = await ops.get(id);
      return row ? withBooleanActive(row) : null;
    },
    save: async (r) => void (await ops.save(r)),
    update: async (id, changes) => void (await ops.update(id, changes)),
    remove: async (id) => void (await ops.remove(id)),
  });

  const fromList = async (list: () => Promise<PageRecord[]>, id: string) =>
    (await list()).find((r) => r.id === id) ?? null;

  const receptions: SqlKindAdapter = {
    list: async () => {
      const rows = await sql.getReceptionRecords();
      return Promise.all(
        rows.map(async (row) =>
          receptionMapping.fromRow(row, await sql.getReceptionProducts(String(row.id))),
        ),
      );
    },
    findOne: (id) => fromList(receptions.list, id),
    save: async (r) => {
      try {
        await sql.saveReceptionRecord(receptionMapping.toRow(r));
        const products = Array.isArray(r.products) ? (r.products as PageRecord[]) : [];
        for (const p of products) await sql.saveReceptionProduct({ ...p, reception_id: r.id });
      } catch (error) {
        console.error('HACCPStorage: saving the reception failed', error);
        throw error;
      }
    },
    remove: (id) => sql.deleteReception(id),
  };

  const suppliers: SqlKindAdapter = {
    list: async () => (await sql.getSuppliers()).map(supplierPage),
    listAll: async () => (await sql.getAllSuppliers()).map(supplierPage),
    findOne: async (id) => {
      const row = await sql.getSupplier(id);
      return row ? supplierPage(row) : null;
    },
    save: async (s) => void (await sql.saveSupplier(supplierToColumns(s as Partial<Supplier>))),
    remove: async (id) => void (await sql.deleteSupplier(id)),
  };

  const simple = (
    mapping: { toRow: (r: PageRecord) => SqlInput; fromRow: (row: PageRecord) => PageRecord },
    ops: {
      list: () => Promise<PageRecord[]>;
      get?: (id: string) => Promise<PageRecord | null>;
      save: (r: SqlInput) => Promise<unknown>;
      remove: (id: string) => Promise<unknown>;
    },
  ): SqlKindAdapter => {
    const adapter: SqlKindAdapter = {
      list: async () => (await ops.list()).map(mapping.fromRow),
      findOne: async (id) => {
        if (!ops.get) return fromList(adapter.list, id);
        const row = await ops.get(id);
        return row ? mapping.fromRow(row) : null;
      },
      save: async (r) => void (await ops.save(mapping.toRow(r))),
      remove: async (id) => void (await ops.remove(id)),
    };
    return adapter;
  };

  return {
    equipments: reference({
      list: () => sql.getEquipments(),
      listAll: () => sql.getAllEquipments(),
      get: (id) => sql.getEquipment(id),
      save: (r) => sql.saveEquipment(r),
      update: (id, c) => sql.updateEquipment(id, c),
      remove: (id) => sql.deleteEquipment(id),
    }),
    suppliers,
    oil_fryers: reference({
      list: () => sql.getOilFryers(),
      listAll: () => sql.getAllOilFryers(),
      get: (id) => sql.getOilFryer(id),
      save: (r) => sql.saveOilFryer(r),
      update: (id, c) => sql.updateOilFryer(id, c),
      remove: (id) => sql.deleteOilFryer(id),
    }),
    cleaning_tasks: reference({
      list: () => sql.getCleaningTasks(),
      listAll: () => sql.getAllCleaningTasks(),
      get: (id) => sql.getCleaningTask(id),
      save: (r) => sql.saveCleaningTask(r),
      update: (id, c) => sql.updateCleaningTask(id, c),
      remove: (id) => sql.deleteCleaningTask(id),
    }),
    temperature_records: simple(temperatureMapping, {
      list: () => sql.getTemperatureRecords(),
      save: (r) => sql.saveTemperatureRecord(r),
      remove: (id) => sql.deleteTemperatureRecord(id),
    }),
    oil_records: simple(oilMapping, {
      list: () => sql.getOilRecords(),
      save: (r) => sql.saveOilRecord(r),
      remove: (id) => sql.deleteOilRecord(id),
    }),
    cleaning_records: simple(cleaningMapping, {
      list: () => sql.getCleaningRecords(),
      save: (r) => sql.saveCleaningRecord(r),
      remove: (id) => sql.deleteCleaningRecord(id),
    }),
    hazard_records: simple(hazardMapping, {
      list: () => sql.getHazardRecords(),
      get: (id) => sql.getHazardRecord(id),
      save: (r) => sql.saveHazardRecord(r),
      remove: (id) => sql.deleteHazardRecord(id),
    }),
    receptions,
    cooling_records: simple(coolingMapping, {
      list: () => sql.getCoolingRecords(),
      get: (id) => sql.getCoolingRecord(id),
      save: (r) => sql.saveCoolingRecord(r),
      remove: (id) => sql.deleteCoolingRecord(id),
    }),
    cooking_records: simple(resolvableMapping, {
      list: () => sql.getCookingRecords(),
      get: (id) => sql.getCookingRecord(id),
      save: (r) => sql.saveCookingRecord(r),
      remove: (id) => sql.deleteCookingRecord(id),
    }),
    thermometer_calibrations: simple(resolvableMapping, {
      list: () => sql.getThermometerCalibrations(),
      get: (id) => sql.getThermometerCalibration(id),
      save: (r) => sql.saveThermometerCalibration(r),
      remove: (id) => sql.deleteThermometerCalibration(id),
    }),
    production_records: simple(productionMapping, {
      list: () => sql.getProductionRecords(),
      get: (id) => sql.getProductionRecord(id),
      save: (r) => sql.saveProductionRecord(r),
      remove: (id) => sql.deleteProductionRecord(id),
    }),
    sales_records: simple(salesMapping, {
      list: () => sql.getSalesRecords(),
      get: (id) => sql.getSalesRecord(id),
      save: (r) => sql.saveSalesRecord(r),
      remove: (id) => sql.deleteSalesRecord(id),
    }),
  };
}

function supplierPage(row: PageRecord): PageRecord {
  return supplierFromColumns(row) as unknown as PageRecord;
}
