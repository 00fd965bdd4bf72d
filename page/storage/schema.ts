// Relational schema of the SQL store: sixteen tables, the migrations that bring
// an older file up to date, and the default rows of an empty database.

const COOLING_COLUMNS = `
  id TEXT PRIMARY KEY,
  product_name TEXT NOT NULL,
  cooling_type TEXT NOT NULL,
  start_temp REAL NOT NULL,
  end_temp REAL,
  start_time DATETIME NOT NULL,
  end_time DATETIME,
  duration INTEGER,
  status TEXT NOT NULL,
  operator TEXT,
  observations TEXT,
  corrective_actions TEXT`;

/** One CREATE TABLE IF NOT EXISTS per table, in creation order. */
export const CREATE_TABLE_STATEMENTS: readonly string[] = [
  `CREATE TABLE IF NOT EXISTS equipments (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  type TEXT NOT NULL,
  zone TEXT NOT NULL,
  minTemp REAL,
  maxTemp REAL,
  emoji TEXT,
  isActive INTEGER DEFAULT 1,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP)`,
  `CREATE TABLE IF NOT EXISTS suppliers (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  category TEXT,
  contact_phone TEXT,
  contact_email TEXT,
  contact_address TEXT,
  products TEXT,
  isActive INTEGER DEFAULT 1,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP)`,
  `CREATE TABLE IF NOT EXISTS oil_fryers (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  zone TEXT NOT NULL,
  oilCapacity REAL,
  maxOilTemp REAL,
  emoji TEXT,
  isActive INTEGER DEFAULT 1,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP)`,
  `CREATE TABLE IF NOT EXISTS cleaning_tasks (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  zone TEXT NOT NULL,
  frequency TEXT,
  priority TEXT,
  emoji TEXT,
  isActive INTEGER DEFAULT 1,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP)`,
  `CREATE TABLE IF NOT EXISTS temperature_records (
  id TEXT PRIMARY KEY,
  equipment_id TEXT NOT NULL,
  temperature REAL NOT NULL,
  recorded_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  notes TEXT,
  status TEXT NOT NULL DEFAULT 'ok',
  operator TEXT,
  corrective_actions TEXT,
  FOREIGN KEY (equipment_id) REFERENCES equipments(id))`,
  `CREATE TABLE IF NOT EXISTS oil_records (
  id TEXT PRIMARY KEY,
  fryer_id TEXT NOT NULL,
  temperature REAL,
  method TEXT DEFAULT 'visual',
  operator TEXT,
  tpm REAL,
  status TEXT DEFAULT 'good',
  actionTaken TEXT,
  recorded_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  notes TEXT,
  FOREIGN KEY (fryer_id) REFERENCES oil_fryers(id))`,
  `CREATE TABLE IF NOT EXISTS cleaning_records (
  id TEXT PRIMARY KEY,
  task_id TEXT NOT NULL,
  operator TEXT,
  observations TEXT,
  completed_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  notes TEXT,
  FOREIGN KEY (task_id) REFERENCES cleaning_tasks(id))`,
  `CREATE TABLE IF NOT EXISTS hazard_records (
  id TEXT PRIMARY KEY,
  type TEXT NOT NULL,
  description TEXT NOT NULL,
  severity TEXT NOT NULL,
  recorded_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  resolved_at DATETIME,
  resolved INTEGER DEFAULT 0,
  operator TEXT,
  corrective_actions TEXT,
  notes TEXT)`,
  `CREATE TABLE IF NOT EXISTS receptions (
  id TEXT PRIMARY KEY,
  supplier_id TEXT NOT NULL,
  delivery_number TEXT,
  received_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  notes TEXT,
  anomalies TEXT,
  corrective_actions TEXT,
  status TEXT DEFAULT 'conforme',
  FOREIGN KEY (supplier_id) REFERENCES suppliers(id))`,
  `CREATE TABLE IF NOT EXISTS reception_products (
  id TEXT PRIMARY KEY,
  reception_id TEXT NOT NULL,
  name TEXT NOT NULL,
  category TEXT,
  quantity REAL,
  unit TEXT,
  temperature REAL,
  expiryDate TEXT,
  ddm TEXT,
  batchNumber TEXT,
  lotNumber TEXT,
  photos TEXT,
  conformity TEXT,
  observations TEXT,
  allergens TEXT,
  remainingQuantity REAL,
  remainingPieces REAL,
  FOREIGN KEY (reception_id) REFERENCES receptions(id) ON DELETE CASCADE)`,
  `CREATE TABLE IF NOT EXISTS settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL,
  updated_at DATETIME DEFAULT CURRENT_TIMESTAMP)`,
  `CREATE TABLE IF NOT EXISTS cooling_records (${COOLING_COLUMNS})`,
  `CREATE TABLE IF NOT EXISTS cooking_records (
  id TEXT PRIMARY KEY,
  product_name TEXT NOT NULL,
  cooking_type TEXT NOT NULL,
  core_temp REAL NOT NULL,
  target_temp REAL NOT NULL,
  equipment TEXT,
  operator TEXT,
  timestamp DATETIME DEFAULT CURRENT_TIMESTAMP,
  status TEXT NOT NULL,
  corrective_action TEXT,
  action_resolved INTEGER DEFAULT 0,
  resolved_at DATETIME,
  resolved_by TEXT,
  observations TEXT)`,
  `CREATE TABLE IF NOT EXISTS thermometer_calibrations (
  id TEXT PRIMARY KEY,
  thermometer_name TEXT NOT NULL,
  test_type TEXT NOT NULL,
  expected_temp REAL NOT NULL,
  measured_temp REAL NOT NULL,
  deviation REAL NOT NULL,
  status TEXT NOT NULL,
  operator TEXT,
  timestamp DATETIME DEFAULT CURRENT_TIMESTAMP,
  corrective_action TEXT,
  action_resolved INTEGER DEFAULT 0,
  resolved_at DATETIME,
  resolved_by TEXT,
  observations TEXT)`,
  `CREATE TABLE IF NOT EXISTS production_records (
  id TEXT PRIMARY KEY,
  finishedProductName TEXT NOT NULL,
  finishedProductLot TEXT NOT NULL,
  productionDate DATETIME NOT NULL,
  quantity REAL NOT NULL,
  unit TEXT NOT NULL,
  raw_materials TEXT,
  operator TEXT,
  observations TEXT,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP)`,
  `CREATE TABLE IF NOT EXISTS sales_records (
  id TEXT PRIMARY KEY,
  productName TEXT,
  lotNumber TEXT,
  finishedProductLot TEXT,
  quantity REAL,
  unit TEXT,
  destination TEXT,
  operator TEXT,
  exitDate DATETIME,
  receptionId TEXT,
  productionDate DATETIME)`,
];

/** Rebuild of an old cooling table whose end_temp was NOT NULL (same column order). */
export const COOLING_REBUILD_STATEMENTS: readonly string[] = [
  `CREATE TABLE cooling_records_new (${COOLING_COLUMNS})`,
  'INSERT INTO cooling_records_new SELECT * FROM cooling_records',
  'DROP TABLE cooling_records',
  'ALTER TABLE cooling_records_new RENAME TO cooling_records',
];

export interface ColumnMigration {
  table: string;
  column: string;
  definition: string;
}

/** Columns that older files lack, added in this order when missing. */
export const COLUMN_MIGRATIONS: readonly ColumnMigration[] = [
  { table: 'temperature_records', column: 'corrective_actions', definition: 'TEXT' },
  { table: 'temperature_records', column: 'operator', definition: 'TEXT' },
  { table: 'oil_records', column: 'method', definition: "TEXT DEFAULT 'visual'" },
  { table: 'oil_records', column: 'operator', definition: 'TEXT' },
  { table: 'oil_records', column: 'tpm', definition: 'REAL' },
  { table: 'oil_records', column: 'status', definition: "TEXT DEFAULT 'good'" },
  { table: 'oil_records', column: 'actionTaken', definition: 'TEXT' },
  { table: 'cleaning_records', column: 'operator', definition: 'TEXT' },
  { table: 'cleaning_records', column: 'observations', definition: 'TEXT' },
  { table: 'hazard_records', column: 'resolved', definition: 'INTEGER DEFAULT 0' },
  { table: 'hazard_records', column: 'operator', definition: 'TEXT' },
  { table: 'hazard_records', column: 'corrective_actions', definition: 'TEXT' },
  { table: 'receptions', column: 'delivery_number', definition: 'TEXT' },
  { table: 'receptions', column: 'status', definition: "TEXT DEFAULT 'conforme'" },
  { table: 'suppliers', column: 'products', definition: 'TEXT' },
  { table: 'reception_products', column: 'allergens', definition: 'TEXT' },
  { table: 'reception_products', column: 'ddm', definition: 'TEXT' },
  { table: 'reception_products', column: 'remainingQuantity', definition: 'REAL' },
  { table: 'reception_products', column: 'remainingPieces', definition: 'REAL' },
];

/** Tables counted by the statistics: every table but `settings`. */
export const RECORD_TABLES: readonly string[] = [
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
  'cooling_records',
  'cooking_records',
  'thermometer_calibrations',
  'production_records',
  'sales_records',
];

export type SqlValue = string | number | null;

export interface DefaultRows {
  table: string;
  rows: Record<string, SqlValue>[];
}

/** Default reference rows, written into a table that holds no row at all. */
export const DEFAULT_ROWS: readonly DefaultRows[] = [
  {
    table: 'equipments',
    rows: [
      {
        id: 'equip-1',
        name: 'Réfrigérateur Principal',
        type: 'cold',
        zone: 'Cuisine',
        minTemp: 0,
        maxTemp: 4,
        emoji: '🧊',
        isActive: 1,
      },
      {
        id: 'equip-2',
        name: 'Congélateur Stock',
        type: 'freezer',
        zone: 'Réserve',
        minTemp: -22,
        maxTemp: -18,
        emoji: '🥶',
        isActive: 1,
      },
    ],
  },
  {
    table: 'suppliers',
    rows: [
      {
        id: 'supp-1',
        name: 'Boucherie du Centre',
        category: 'Viandes',
        contact_phone: '0145678901',
        contact_email: 'contact@boucherie-centre.fr',
        contact_address: '1 rue du centre',
        products: JSON.stringify(['product-1', 'product-2']),
        isActive: 1,
      },
      {
        id: 'supp-2',
        name: 'Le Primeur Local',
        category: 'Légumes',
        contact_phone: '0156789012',
        contact_email: 'contact@primeur-local.fr',
        contact_address: '2 rue du marché',
        products: JSON.stringify(['product-3']),
        isActive: 1,
      },
    ],
  },
  {
    table: 'oil_fryers',
    rows: [
      {
        id: 'fryer-1',
        name: 'Friteuse A',
        zone: 'Cuisine',
        oilCapacity: 15,
        maxOilTemp: 185,
        emoji: '🍟',
        isActive: 1,
      },
      {
        id: 'fryer-2',
        name: 'Friteuse B',
        zone: 'Cuisine',
        oilCapacity: 12,
        maxOilTemp: 180,
        emoji: '🍟',
        isActive: 1,
      },
    ],
  },
  {
    table: 'cleaning_tasks',
    rows: [
      {
        id: 'task-1',
        name: 'Nettoyage plan de travail',
        zone: 'Cuisine',
        frequency: 'daily',
        priority: 'high',
        emoji: '🧽',
        isActive: 1,
      },
      {
        id: 'task-2',
        name: 'Dégraissage hotte',
        zone: 'Cuisine',
        frequency: 'weekly',
        priority: 'medium',
        emoji: '💨',
        isActive: 1,
      },
    ],
  },
];
