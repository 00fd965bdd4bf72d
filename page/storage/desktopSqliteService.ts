// The SQL store `haccp.db` reached through the host's SQL service. One
// statement (or a short fixed sequence) per operation; every value travels as a
// "?" parameter, never inside the SQL text.

import { hostBridge, type HostBridge } from './hostBridge';
import {
  COLUMN_MIGRATIONS,
  COOLING_REBUILD_STATEMENTS,
  CREATE_TABLE_STATEMENTS,
  DEFAULT_ROWS,
  RECORD_TABLES,
  type SqlValue,
} from './schema';

export type SqlRow = Record<string, SqlValue>;
/** A record handed to a save: page or column field names, loosely typed. */
export type SqlInput = Record<string, unknown>;

export interface RunResult {
  rowsAffected: number;
  lastInsertId: number;
}

export interface SqlDatabaseStats {
  recordsByType: Record<string, number>;
  totalRecords: number;
  estimatedSize: string;
}

const APP_DATA_DIRECTORY = 14;
export const NOT_INITIALIZED = 'Database not initialized';

const nowIso = () => new Date().toISOString();

/**
 * Absent, null or empty text: replaced by a default where one is given. 0 is a
 * value (a reception at 0 °C, an oil at 0 %, an empty lot) and is kept.
 */
function isMissing(value: unknown): boolean {
  return value === undefined || value === null || value === '';
}

function orDefault(value: unknown, fallback: SqlValue): unknown {
  return isMissing(value) ? fallback : value;
}

/** The camelCase field when present, else the snake_case one. */
function either(camel: unknown, snake: unknown): unknown {
  return camel === undefined || camel === null ? snake : camel;
}

function toSqlValue(value: unknown): SqlValue {
  if (value === undefined || value === null) return null;
  if (typeof value === 'boolean') return value ? 1 : 0;
  if (typeof value === 'number' || typeof value === 'string') return value;
  return JSON.stringify(value);
}

function parseJson(text: unknown): unknown {
  if (typeof text !== 'string' || text.trim() === '') return [];
  try {
    return JSON.parse(text);
  } catch {
    return [];
  }
}

function jsonList(value: unknown): string {
  if (value === undefined || value === null) return '[]';
  return typeof value === 'string' ? value : JSON.stringify(value);
}

/** NULL or blank: absent; a JSON list: that list; anything else: [the raw text]. */
export function parseCorrectiveActions(value: SqlValue | undefined): string[] | undefined {
  if (value === null || value === undefined || String(value).trim() === '') return undefined;
  const text = String(value);
  try {
    const parsed: unknown = JSON.parse(text);
    if (Array.isArray(parsed)) return parsed as string[];
  } catch {
    // plain sentence: kept as one action
  }
  return [text];
}

function correctiveActionColumn(actions: unknown): string {
  return Array.isArray(actions) && actions.length > 0 ? JSON.stringify(actions) : '';
}

export function formatSqlSize(totalRecords: number): string {
  const bytes = totalRecords * 1024;
  if (bytes < 1024) return `${bytes} octets`;
  if (bytes < 1048576) return `${(bytes / 1024).toFixed(2)} Ko`;
  return `${(bytes / 1048576).toFixed(2)} Mo`;
}

interface ReferenceKind {
  table: string;
  columns: readonly string[];
  notFound: string;
}

const EQUIPMENTS: ReferenceKind = {
  table: 'equipments',
  columns: ['id', 'name', 'type', 'zone', 'minTemp', 'maxTemp', 'emoji', 'isActive'],
  notFound: 'Equipment not found',
};
const SUPPLIERS: ReferenceKind = {
  table: 'suppliers',
  columns: [
    'id',
    'name',
    'category',
    'contact_phone',
    'contact_email',
    'contact_address',
    'products',
    'isActive',
  ],
  notFound: 'Supplier not found',
};
const FRYERS: ReferenceKind = {
  table: 'oil_fryers',
  columns: ['id', 'name', 'zone', 'oilCapacity', 'maxOilTemp', 'emoji', 'isActive'],
  notFound: 'Fryer not found',
};
const CLEANING_TASKS: ReferenceKind = {
  table: 'cleaning_tasks',
  columns: ['id', 'name', 'zone', 'frequency', 'priority', 'emoji', 'isActive'],
  notFound: 'Cleaning task not found',
};

function insertSql(table: string, columns: readonly string[], replace: boolean): string {
  const verb = replace ? 'INSERT OR REPLACE INTO' : 'INSERT INTO';
  return `${verb} ${table} (${columns.join(', ')}) VALUES (${columns.map(() => '?').join(', ')})`;
}

function supplierRead(row: SqlRow): SqlInput {
  return { ...row, products: parseJson(row.products) };
}

function cookingFromRow(row: SqlRow): SqlInput {
  return {
    id: row.id,
    productName: row.product_name,
    cookingType: row.cooking_type,
    coreTemp: row.core_temp,
    targetTemp: row.target_temp,
    equipment: row.equipment,
    operator: row.operator,
    timestamp: row.timestamp,
    status: row.status,
    observations: row.observations,
    correctiveActions: parseCorrectiveActions(row.corrective_action),
    actionResolved: row.action_resolved === 1,
    resolvedAt: row.resolved_at,
    resolvedBy: row.resolved_by,
  };
}

function calibrationFromRow(row: SqlRow): SqlInput {
  return {
    id: row.id,
    thermometerName: row.thermometer_name,
    testType: row.test_type,
    expectedTemp: row.expected_temp,
    measuredTemp: row.measured_temp,
    deviation: row.deviation,
    operator: row.operator,
    timestamp: row.timestamp,
    status: row.status,
    observations: row.observations,
    correctiveActions: parseCorrectiveActions(row.corrective_action),
    actionResolved: row.action_resolved === 1,
    resolvedAt: row.resolved_at,
    resolvedBy: row.resolved_by,
  };
}

function productionFromRow(row: SqlRow): SqlInput {
  return {
    id: row.id,
    finishedProductName: row.finishedProductName,
    finishedProductLot: row.finishedProductLot,
    productionDate: row.productionDate,
    quantity: row.quantity,
    unit: row.unit,
    rawMaterials: parseJson(row.raw_materials),
    operator: row.operator,
    observations: row.observations,
  };
}

function salesFromRow(row: SqlRow): SqlInput {
  const operator = typeof row.operator === 'string' ? row.operator : '';
  return {
    id: row.id,
    finishedProductName: row.productName,
    lotNumber: row.lotNumber,
    finishedProductLot: row.finishedProductLot,
    quantity: row.quantity,
    unit: row.unit,
    receptionId: row.receptionId,
    productionDate: row.productionDate,
    customerName: row.destination,
    saleDate: row.exitDate,
    observations: operator !== '' ? `Opérateur: ${operator}` : '',
    deliveryNumber: '',
  };
}

export class DesktopSQLiteService {
  /** Connection string answered by the host's load command. */
  private db: string | null = null;
  isInitialized = false;

  constructor(private readonly bridge: HostBridge = hostBridge) {}

  // ---- Lifecycle ----------------------------------------------------------

  async initializeDatabase(): Promise<void> {
    if (this.isInitialized && this.db) return;
    try {
      await this.openConnection();
      await this.createTables();
      await this.runMigrations();
      await this.insertDefaultData();
      this.isInitialized = true;
    } catch (error) {
      console.error('HACCPStorage: initialisation of the desktop SQL store failed', error);
      this.db = null;
      this.isInitialized = false;
      throw error;
    }
  }

  private async openConnection(): Promise<void> {
    if (!this.bridge.isDesktopHost()) {
      throw new Error("La base de données locale n'existe que dans l'application de bureau");
    }
    const dir = await this.bridge.invoke<string>('plugin:path|resolve_directory', {
      directory: APP_DATA_DIRECTORY,
    });
    const path = await this.bridge.invoke<string>('plugin:path|join', { paths: [dir, 'haccp.db'] });
    this.db = await this.bridge.invoke<string>('plugin:sql|load', { db: `sqlite:${path}` });
  }

  private connection(): string {
    if (!this.db) throw new Error(NOT_INITIALIZED);
    return this.db;
  }

  async run(sql: string, params: readonly unknown[] = []): Promise<RunResult> {
    const db = this.connection();
    const [rowsAffected, lastInsertId] = await this.bridge.invoke<[number, number]>(
      'plugin:sql|execute',
      { db, query: sql, values: params.map(toSqlValue) },
    );
    return { rowsAffected, lastInsertId };
  }

  /**
   * Runs `work` inside one SQL transaction: committed when it resolves,
   * rolled back when it fails (the failure is passed on).
   */
  async transaction<T>(work: () => Promise<T>): Promise<T> {
    await this.run('BEGIN');
    let result: T;
    try {
      result = await work();
    } catch (error) {
      try {
        await this.run('ROLLBACK');
      } catch (rollbackError) {
        console.error('HACCPStorage: rolling back the SQL transaction failed', rollbackError);
      }
      throw error;
    }
    await this.run('COMMIT');
    return result;
  }

  async query<T = SqlRow>(sql: string, params: readonly unknown[] = []): Promise<T[]> {
    const db = this.connection();
    return this.bridge.invoke<T[]>('plugin:sql|select', {
      db,
      query: sql,
      values: params.map(toSqlValue),
    });
  }

  private async queryOne(sql: string, params: readonly unknown[]): Promise<SqlRow | null> {
    const rows = await this.query(sql, params);
    return rows[0] ?? null;
  }

  // ---- Schema ---------------------------------------------------------------

  async createTables(): Promise<void> {
    this.connection();
    for (const statement of CREATE_TABLE_STATEMENTS) await this.run(statement);
  }

  private async columnsOf(table: string): Promise<{ name: string; notnull: number }[]> {
    return this.query<{ name: string; notnull: number }>(`PRAGMA table_info(${table})`);
  }

  /** Idempotent checks run at every opening; a failure is a warning, never fatal. */
  async runMigrations(): Promise<void> {
    this.connection();
    try {
      const endTemp = (await this.columnsOf('cooling_records')).find((c) => c.name === 'end_temp');
      if (endTemp && endTemp.notnull === 1) {
        for (const statement of COOLING_REBUILD_STATEMENTS) await this.run(statement);
      }
    } catch (error) {
      console.warn('HACCPStorage: migration of cooling_records failed', error);
    }
    for (const { table, column, definition } of COLUMN_MIGRATIONS) {
      try {
        const columns = await this.columnsOf(table);
        if (!columns.some((c) => c.name === column)) {
          await this.run(`ALTER TABLE ${table} ADD COLUMN ${column} ${definition}`);
        }
      } catch (error) {
        console.warn(`HACCPStorage: migration of ${table}.${column} failed`, error);
      }
    }
  }

  private async count(table: string): Promise<number> {
    const row = await this.queryOne(`SELECT COUNT(*) AS count FROM ${table}`, []);
    return Number(row?.count ?? 0);
  }

  /** Default rows go only into a reference table that holds no row at all. */
  async insertDefaultData(): Promise<void> {
    this.connection();
    for (const { table, rows } of DEFAULT_ROWS) {
      if ((await this.count(table)) > 0) continue;
      for (const row of rows) {
        const columns = Object.keys(row);
        await this.run(insertSql(table, columns, false), Object.values(row));
      }
    }
  }

  // ---- Settings and statistics ---------------------------------------------

  async saveSetting(key: string, value: string): Promise<void> {
    await this.run(
      'INSERT OR REPLACE INTO settings (key, value, updated_at) VALUES (?, ?, CURRENT_TIMESTAMP)',
      [key, value],
    );
  }

  async getSetting(key: string): Promise<string | null> {
    const row = await this.queryOne('SELECT value FROM settings WHERE key = ?', [key]);
    return row ? String(row.value) : null;
  }

  async getDatabaseStats(): Promise<SqlDatabaseStats> {
    this.connection();
    const recordsByType: Record<string, number> = {};
    let totalRecords = 0;
    for (const table of RECORD_TABLES) {
      const n = await this.count(table);
      recordsByType[table] = n;
      totalRecords += n;
    }
    return { recordsByType, totalRecords, estimatedSize: formatSqlSize(totalRecords) };
  }

  // ---- Reference data (soft delete) ----------------------------------------

  private listActive(kind: ReferenceKind): Promise<SqlRow[]> {
    return this.query(`SELECT * FROM ${kind.table} WHERE isActive = 1 ORDER BY created_at DESC`);
  }

  private listAll(kind: ReferenceKind): Promise<SqlRow[]> {
    return this.query(`SELECT * FROM ${kind.table} ORDER BY created_at DESC`);
  }

  private getOne(kind: ReferenceKind, id: string): Promise<SqlRow | null> {
    return this.queryOne(`SELECT * FROM ${kind.table} WHERE id = ?`, [id]);
  }

  /** created_at is left out, so every save stamps the row with the current time. */
  private async saveReference(kind: ReferenceKind, record: SqlInput): Promise<RunResult> {
    const values = kind.columns.map((column) => {
      if (column === 'isActive') return record.isActive ? 1 : 0;
      if (column === 'products') return jsonList(record.products);
      return record[column];
    });
    return this.run(insertSql(kind.table, kind.columns, true), values);
  }

  private async updateReference(
    kind: ReferenceKind,
    id: string,
    changes: SqlInput,
  ): Promise<RunResult> {
    const row = await this.getOne(kind, id);
    if (!row) throw new Error(kind.notFound);
    const record: SqlInput = {};
    for (const column of kind.columns) record[column] = row[column];
    record.isActive = row.isActive === 1;
    return this.saveReference(kind, { ...record, ...changes, id });
  }

  private softDelete(kind: ReferenceKind, id: string): Promise<RunResult> {
    return this.run(`UPDATE ${kind.table} SET isActive = 0 WHERE id = ?`, [id]);
  }

  getEquipments = () => this.listActive(EQUIPMENTS);
  getAllEquipments = () => this.listAll(EQUIPMENTS);
  getEquipment = (id: string) => this.getOne(EQUIPMENTS, id);
  saveEquipment = (e: SqlInput) => this.saveReference(EQUIPMENTS, e);
  updateEquipment = (id: string, changes: SqlInput) =>
    this.updateReference(EQUIPMENTS, id, changes);
  deleteEquipment = (id: string) => this.softDelete(EQUIPMENTS, id);

  getSuppliers = async () => (await this.listActive(SUPPLIERS)).map(supplierRead);
  getAllSuppliers = async () => (await this.listAll(SUPPLIERS)).map(supplierRead);
  getSupplier = async (id: string) => {
    const row = await this.getOne(SUPPLIERS, id);
    return row ? supplierRead(row) : null;
  };
  saveSupplier = (s: SqlInput) => this.saveReference(SUPPLIERS, s);
  deleteSupplier = (id: string) => this.softDelete(SUPPLIERS, id);

  getOilFryers = () => this.listActive(FRYERS);
  getAllOilFryers = () => this.listAll(FRYERS);
  getOilFryer = (id: string) => this.getOne(FRYERS, id);
  saveOilFryer = (f: SqlInput) => this.saveReference(FRYERS, f);
  updateOilFryer = (id: string, changes: SqlInput) => this.updateReference(FRYERS, id, changes);
  deleteOilFryer = (id: string) => this.softDelete(FRYERS, id);

  getCleaningTasks = () => this.listActive(CLEANING_TASKS);
  getAllCleaningTasks = () => this.listAll(CLEANING_TASKS);
  getCleaningTask = (id: string) => this.getOne(CLEANING_TASKS, id);
  saveCleaningTask = (t: SqlInput) => this.saveReference(CLEANING_TASKS, t);
  updateCleaningTask = (id: string, changes: SqlInput) =>
    this.updateReference(CLEANING_TASKS, id, changes);
  deleteCleaningTask = (id: string) => this.softDelete(CLEANING_TASKS, id);

  // ---- Temperature, oil, cleaning (plain INSERT) ---------------------------

  getTemperatureRecords(): Promise<SqlRow[]> {
    return this.query(
      `SELECT t.*, e.name AS equipment_name FROM temperature_records t
       INNER JOIN equipments e ON t.equipment_id = e.id ORDER BY t.recorded_at DESC`,
    );
  }

  saveTemperatureRecord(r: SqlInput): Promise<RunResult> {
    const columns = [
      'id',
      'equipment_id',
      'temperature',
      'recorded_at',
      'notes',
      'status',
      'corrective_actions',
      'operator',
    ];
    return this.run(insertSql('temperature_records', columns, false), [
      r.id,
      r.equipment_id,
      r.temperature,
      orDefault(r.recorded_at, nowIso()),
      orDefault(r.notes, ''),
      orDefault(r.status, 'ok'),
      orDefault(r.corrective_actions, ''),
      orDefault(r.operator, ''),
    ]);
  }

  deleteTemperatureRecord(id: string): Promise<RunResult> {
    return this.run('DELETE FROM temperature_records WHERE id = ?', [id]);
  }

  getOilRecords(): Promise<SqlRow[]> {
    return this.query(
      `SELECT o.*, f.name AS fryer_name FROM oil_records o
       INNER JOIN oil_fryers f ON o.fryer_id = f.id ORDER BY o.recorded_at DESC`,
    );
  }

  saveOilRecord(r: SqlInput): Promise<RunResult> {
    const columns = [
      'id',
      'fryer_id',
      'temperature',
      'method',
      'operator',
      'tpm',
      'status',
      'actionTaken',
      'recorded_at',
      'notes',
    ];
    return this.run(insertSql('oil_records', columns, false), [
      r.id,
      orDefault(r.fryerId, null) ?? r.fryer_id,
      orDefault(r.temperature, null),
      orDefault(r.method, 'visual'),
      orDefault(r.operator, ''),
      orDefault(r.tpm, null),
      orDefault(r.status, 'good'),
      orDefault(r.actionTaken, ''),
      orDefault(r.timestamp, null) ?? orDefault(r.recorded_at, nowIso()),
      orDefault(r.observations, null) ?? orDefault(r.notes, ''),
    ]);
  }

  deleteOilRecord(id: string): Promise<RunResult> {
    return this.run('DELETE FROM oil_records WHERE id = ?', [id]);
  }

  getCleaningRecords(): Promise<SqlRow[]> {
    return this.query(
      `SELECT c.*, t.name AS task_name FROM cleaning_records c
       INNER JOIN cleaning_tasks t ON c.task_id = t.id ORDER BY c.completed_at DESC`,
    );
  }

  getCleaningRecord(id: string): Promise<SqlRow | null> {
    return this.queryOne('SELECT * FROM cleaning_records WHERE id = ?', [id]);
  }

  saveCleaningRecord(r: SqlInput): Promise<RunResult> {
    const columns = ['id', 'task_id', 'operator', 'observations', 'completed_at', 'notes'];
    return this.run(insertSql('cleaning_records', columns, false), [
      r.id,
      orDefault(r.taskId, null) ?? r.task_id,
      orDefault(r.operator, ''),
      orDefault(r.observations, ''),
      orDefault(r.timestamp, null) ?? orDefault(r.completed_at, nowIso()),
      orDefault(r.notes, ''),
    ]);
  }

  deleteCleaningRecord(id: string): Promise<RunResult> {
    return this.run('DELETE FROM cleaning_records WHERE id = ?', [id]);
  }

  // ---- Cooling ---------------------------------------------------------------

  getCoolingRecords(): Promise<SqlRow[]> {
    return this.query('SELECT * FROM cooling_records ORDER BY start_time DESC');
  }

  getCoolingRecord(id: string): Promise<SqlRow | null> {
    return this.queryOne('SELECT * FROM cooling_records WHERE id = ?', [id]);
  }

  saveCoolingRecord(r: SqlInput): Promise<RunResult> {
    const columns = [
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
    ];
    return this.run(insertSql('cooling_records', columns, true), [
      r.id,
      r.product_name,
      r.cooling_type,
      r.start_temp,
      r.end_temp,
      r.start_time,
      orDefault(r.end_time, null),
      orDefault(r.duration, null),
      r.status,
      orDefault(r.operator, ''),
      orDefault(r.observations, ''),
      orDefault(r.corrective_actions, ''),
    ]);
  }

  async updateCoolingRecord(id: string, changes: SqlInput): Promise<RunResult> {
    const row = await this.getCoolingRecord(id);
    if (!row) throw new Error('Cooling record not found');
    return this.saveCoolingRecord({ ...row, ...changes, id });
  }

  deleteCoolingRecord(id: string): Promise<RunResult> {
    return this.run('DELETE FROM cooling_records WHERE id = ?', [id]);
  }

  // ---- Cooking and calibration (page records) ----------------------------

  async getCookingRecords(): Promise<SqlInput[]> {
    const rows = await this.query('SELECT * FROM cooking_records ORDER BY timestamp DESC');
    return rows.map(cookingFromRow);
  }

  async getCookingRecord(id: string): Promise<SqlInput | null> {
    const row = await this.queryOne('SELECT * FROM cooking_records WHERE id = ?', [id]);
    return row ? cookingFromRow(row) : null;
  }

  saveCookingRecord(r: SqlInput): Promise<RunResult> {
    const columns = [
      'id',
      'product_name',
      'cooking_type',
      'core_temp',
      'target_temp',
      'equipment',
      'operator',
      'timestamp',
      'status',
      'corrective_action',
      'action_resolved',
      'resolved_at',
      'resolved_by',
      'observations',
    ];
    return this.run(insertSql('cooking_records', columns, true), [
      r.id,
      either(r.productName, r.product_name),
      either(r.cookingType, r.cooking_type),
      either(r.coreTemp, r.core_temp),
      either(r.targetTemp, r.target_temp),
      orDefault(r.equipment, ''),
      orDefault(r.operator, ''),
      orDefault(r.timestamp, nowIso()),
      r.status,
      correctiveActionColumn(r.correctiveActions),
      r.actionResolved || r.action_resolved ? 1 : 0,
      orDefault(either(r.resolvedAt, r.resolved_at), null),
      orDefault(either(r.resolvedBy, r.resolved_by), ''),
      orDefault(r.observations, ''),
    ]);
  }

  async updateCookingRecord(id: string, changes: SqlInput): Promise<RunResult> {
    const record = await this.getCookingRecord(id);
    if (!record) throw new Error('Cooking record not found');
    return this.saveCookingRecord({ ...record, ...changes, id });
  }

  deleteCookingRecord(id: string): Promise<RunResult> {
    return this.run('DELETE FROM cooking_records WHERE id = ?', [id]);
  }

  async getThermometerCalibrations(): Promise<SqlInput[]> {
    const rows = await this.query('SELECT * FROM thermometer_calibrations ORDER BY timestamp DESC');
    return rows.map(calibrationFromRow);
  }

  async getThermometerCalibration(id: string): Promise<SqlInput | null> {
    const row = await this.queryOne('SELECT * FROM thermometer_calibrations WHERE id = ?', [id]);
    return row ? calibrationFromRow(row) : null;
  }

  saveThermometerCalibration(r: SqlInput): Promise<RunResult> {
    const columns = [
      'id',
      'thermometer_name',
      'test_type',
      'expected_temp',
      'measured_temp',
      'deviation',
      'status',
      'operator',
      'timestamp',
      'corrective_action',
      'action_resolved',
      'resolved_at',
      'resolved_by',
      'observations',
    ];
    return this.run(insertSql('thermometer_calibrations', columns, true), [
      r.id,
      either(r.thermometerName, r.thermometer_name),
      either(r.testType, r.test_type),
      either(r.expectedTemp, r.expected_temp),
      either(r.measuredTemp, r.measured_temp),
      r.deviation,
      r.status,
      orDefault(r.operator, ''),
      orDefault(r.timestamp, nowIso()),
      correctiveActionColumn(r.correctiveActions),
      r.actionResolved || r.action_resolved ? 1 : 0,
      orDefault(either(r.resolvedAt, r.resolved_at), null),
      orDefault(either(r.resolvedBy, r.resolved_by), ''),
      orDefault(r.observations, ''),
    ]);
  }

  async updateThermometerCalibration(id: string, changes: SqlInput): Promise<RunResult> {
    const record = await this.getThermometerCalibration(id);
    if (!record) throw new Error('Thermometer calibration not found');
    return this.saveThermometerCalibration({ ...record, ...changes, id });
  }

  deleteThermometerCalibration(id: string): Promise<RunResult> {
    return this.run('DELETE FROM thermometer_calibrations WHERE id = ?', [id]);
  }

  // ---- Hazards -------------------------------------------------------------

  getHazardRecords(): Promise<SqlRow[]> {
    return this.query('SELECT * FROM hazard_records ORDER BY recorded_at DESC');
  }

  getHazardRecord(id: string): Promise<SqlRow | null> {
    return this.queryOne('SELECT * FROM hazard_records WHERE id = ?', [id]);
  }

  saveHazardRecord(r: SqlInput): Promise<RunResult> {
    const columns = [
      'id',
      'type',
      'description',
      'severity',
      'recorded_at',
      'resolved_at',
      'resolved',
      'operator',
      'corrective_actions',
      'notes',
    ];
    return this.run(insertSql('hazard_records', columns, true), [
      r.id,
      r.type,
      r.description,
      r.severity,
      orDefault(r.recorded_at, nowIso()),
      orDefault(r.resolved_at, null),
      r.resolved ? 1 : 0,
      orDefault(r.operator, ''),
      orDefault(r.corrective_actions, ''),
      orDefault(r.notes, ''),
    ]);
  }

  deleteHazardRecord(id: string): Promise<RunResult> {
    return this.run('DELETE FROM hazard_records WHERE id = ?', [id]);
  }

  // ---- Receptions and their product lines ----------------------------------

  getReceptionRecords(): Promise<SqlRow[]> {
    return this.query(
      `SELECT r.*, s.name AS supplier_name FROM receptions r
       INNER JOIN suppliers s ON r.supplier_id = s.id ORDER BY r.received_at DESC`,
    );
  }

  saveReceptionRecord(r: SqlInput): Promise<RunResult> {
    const columns = [
      'id',
      'supplier_id',
      'delivery_number',
      'received_at',
      'notes',
      'anomalies',
      'corrective_actions',
      'status',
    ];
    return this.run(insertSql('receptions', columns, true), [
      r.id,
      r.supplier_id,
      orDefault(r.delivery_number, ''),
      orDefault(r.received_at, nowIso()),
      orDefault(r.notes, ''),
      orDefault(r.anomalies, ''),
      orDefault(r.corrective_actions, ''),
      orDefault(r.status, 'conforme'),
    ]);
  }

  async getReceptionProducts(receptionId: string): Promise<SqlInput[]> {
    const rows = await this.query(
      'SELECT * FROM reception_products WHERE reception_id = ? ORDER BY name',
      [receptionId],
    );
    return rows.map((row) => ({
      ...row,
      photos: parseJson(row.photos),
      allergens: parseJson(row.allergens),
      // NULL means "never drawn from": absent, so the stock falls back to the quantity
      remainingQuantity: row.remainingQuantity ?? undefined,
      remainingPieces: row.remainingPieces ?? undefined,
    }));
  }

  saveReceptionProduct(p: SqlInput): Promise<RunResult> {
    const columns = [
      'id',
      'reception_id',
      'name',
      'category',
      'quantity',
      'unit',
      'temperature',
      'expiryDate',
      'ddm',
      'batchNumber',
      'lotNumber',
      'photos',
      'conformity',
      'observations',
      'allergens',
      'remainingQuantity',
      'remainingPieces',
    ];
    return this.run(insertSql('reception_products', columns, true), [
      p.id,
      p.reception_id,
      p.name,
      orDefault(p.category, ''),
      orDefault(p.quantity, null),
      orDefault(p.unit, ''),
      orDefault(p.temperature, null),
      orDefault(p.expiryDate, ''),
      orDefault(p.ddm, ''),
      orDefault(p.batchNumber, ''),
      orDefault(p.lotNumber, ''),
      jsonList(p.photos),
      orDefault(p.conformity, ''),
      orDefault(p.observations, ''),
      jsonList(p.allergens),
      orDefault(p.remainingQuantity, null),
      orDefault(p.remainingPieces, null),
    ]);
  }

  async deleteReception(id: string): Promise<void> {
    await this.run('DELETE FROM reception_products WHERE reception_id = ?', [id]);
    await this.run('DELETE FROM receptions WHERE id = ?', [id]);
  }

  // ---- Production and exits ----------------------------------------------

  async getProductionRecords(): Promise<SqlInput[]> {
    const rows = await this.query('SELECT * FROM production_records ORDER BY productionDate DESC');
    return rows.map(productionFromRow);
  }

  async getProductionRecord(id: string): Promise<SqlInput | null> {
    const row = await this.queryOne('SELECT * FROM production_records WHERE id = ?', [id]);
    return row ? productionFromRow(row) : null;
  }

  saveProductionRecord(r: SqlInput): Promise<RunResult> {
    const columns = [
      'id',
      'finishedProductName',
      'finishedProductLot',
      'productionDate',
      'quantity',
      'unit',
      'raw_materials',
      'operator',
      'observations',
    ];
    const materials = either(r.raw_materials, r.rawMaterials);
    return this.run(insertSql('production_records', columns, true), [
      r.id,
      r.finishedProductName,
      r.finishedProductLot,
      r.productionDate,
      r.quantity,
      r.unit,
      materials === undefined || materials === null ? '[]' : JSON.stringify(materials),
      orDefault(r.operator, ''),
      orDefault(r.observations, ''),
    ]);
  }

  deleteProductionRecord(id: string): Promise<RunResult> {
    return this.run('DELETE FROM production_records WHERE id = ?', [id]);
  }

  async getSalesRecords(): Promise<SqlInput[]> {
    const rows = await this.query('SELECT * FROM sales_records ORDER BY exitDate DESC');
    return rows.map(salesFromRow);
  }

  async getSalesRecord(id: string): Promise<SqlInput | null> {
    const row = await this.queryOne('SELECT * FROM sales_records WHERE id = ?', [id]);
    return row ? salesFromRow(row) : null;
  }

  saveSalesRecord(r: SqlInput): Promise<RunResult> {
    const columns = [
      'id',
      'productName',
      'lotNumber',
      'finishedProductLot',
      'quantity',
      'unit',
      'destination',
      'operator',
      'exitDate',
      'receptionId',
      'productionDate',
    ];
    return this.run(insertSql('sales_records', columns, true), [
      r.id,
      r.productName,
      orDefault(r.lotNumber, null),
      orDefault(r.finishedProductLot, null),
      r.quantity,
      r.unit,
      r.destination,
      r.operator,
      r.exitDate,
      orDefault(r.receptionId, null),
      orDefault(r.productionDate, null),
    ]);
  }

  deleteSalesRecord(id: string): Promise<RunResult> {
    return this.run('DELETE FROM sales_records WHERE id = ?', [id]);
  }
}
