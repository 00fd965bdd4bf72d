// Record kinds as the page stores them (camelCase objects). Times are ISO 8601
// texts in UTC with milliseconds; use-by dates are YYYY-MM-DD texts.

/** The 22 object stores of the browser record store (also the SQL table names). */
export type StoreName =
  | 'temperature_records'
  | 'oil_records'
  | 'cleaning_records'
  | 'hazard_records'
  | 'receptions'
  | 'reception_products'
  | 'equipments'
  | 'suppliers'
  | 'oil_fryers'
  | 'cleaning_tasks'
  | 'settings'
  | 'cooling_records'
  | 'cooking_records'
  | 'thermometer_calibrations'
  | 'traceability_records'
  | 'allergen_records'
  | 'training_records'
  | 'maintenance_records'
  | 'waste_records'
  | 'pest_control_records'
  | 'production_records'
  | 'sales_records';

/** A record as handed to a save: the fields the storage fills in may be left out. */
export type Draft<T, K extends keyof T> = Omit<T, K> & Partial<Pick<T, K>>;

// ---- Reference data -------------------------------------------------------

export interface Equipment {
  id: string;
  name: string;
  /** "cold", "freezer" or "hot" */
  type: string;
  zone: string;
  minTemp: number;
  maxTemp: number;
  emoji?: string;
  isActive: boolean;
}

export interface SupplierContact {
  phone: string;
  email: string;
  address: string;
}

/** A catalogue product of a supplier. */
export interface SupplierProduct {
  name: string;
  category: string;
  containerType: string;
  measurementUnit: string;
  quantityPerContainer: number;
  allergens: string[];
}

export interface Supplier {
  id: string;
  name: string;
  category: string;
  contact: SupplierContact;
  isActive: boolean;
  products: SupplierProduct[];
}

export interface Fryer {
  id: string;
  name: string;
  zone: string;
  oilCapacity: number;
  maxOilTemp: number;
  emoji?: string;
  isActive: boolean;
}

export interface CleaningTask {
  id: string;
  name: string;
  zone: string;
  /** "daily", "weekly" or "monthly" */
  frequency: string;
  /** "low", "medium" or "high" */
  priority: string;
  emoji?: string;
  description?: string;
  isActive: boolean;
}

// ---- Daily controls -------------------------------------------------------

export interface TemperatureRecord {
  id: string;
  timestamp: string;
  equipmentId: string;
  equipmentName?: string;
  temperature: number;
  operator: string;
  /** "ok" or "alert" */
  status: string;
  observations?: string;
  /** Older records carry their remarks here. */
  notes?: string;
  correctiveActions?: string[];
}

export interface OilRecord {
  id: string;
  timestamp: string;
  fryerId: string;
  fryerName?: string;
  /** "visual", "digital" or "strips" */
  method: string;
  tpm?: number;
  operator: string;
  /** "excellent", "good", "warning", "critical", "visual-ok", "visual-alert" */
  status: string;
  observations?: string;
  /** "", "reused", "filtered-reused" or "changed" */
  actionTaken?: string;
}

export interface CleaningRecord {
  id: string;
  timestamp: string;
  taskId: string;
  taskName?: string;
  zone?: string;
  operator: string;
  /** always "completed" */
  status: string;
  observations?: string;
}

export interface HazardRecord {
  id: string;
  timestamp: string;
  /** "biological", "chemical", "physical", "temperature", "hygiene", "equipment" */
  hazardType: string;
  /** "low", "medium", "high" or "critical" */
  severity: string;
  description: string;
  correctiveActions: string[];
  operator: string;
  resolved: boolean;
  resolvedAt?: string;
  notes?: string;
}

export interface CoolingRecord {
  id: string;
  productName: string;
  /** "hot-to-cold" or "fresh-to-frozen" */
  coolingType: string;
  startTemp: number;
  startTime: string;
  /** "in-progress", "completed" or "non-conforme" */
  status: string;
  operator: string;
  observations?: string;
  endTemp?: number;
  endTime?: string;
  /** whole minutes from startTime to endTime */
  duration?: number;
  correctiveActions?: string[];
}

export interface CookingRecord {
  id: string;
  timestamp: string;
  productName: string;
  /** "cooking" or "hot-holding" */
  cookingType: string;
  coreTemp: number;
  targetTemp: number;
  operator: string;
  /** "conforme" or "non-conforme" */
  status: string;
  observations?: string;
  equipment?: string;
  correctiveActions?: string[];
  actionResolved?: boolean;
  resolvedAt?: string;
  resolvedBy?: string;
}

export interface ThermometerCalibration {
  id: string;
  timestamp: string;
  thermometerName: string;
  /** "ice-water", "boiling-water" or "reference" */
  testType: string;
  expectedTemp: number;
  measuredTemp: number;
  /** measured minus expected, rounded to two decimals by the storage */
  deviation: number;
  /** "conforme" or "non-conforme", set by the storage from the deviation */
  status: string;
  operator: string;
  observations?: string;
  correctiveActions?: string[];
  actionResolved?: boolean;
  resolvedAt?: string;
  resolvedBy?: string;
}

// ---- Goods flow -----------------------------------------------------------

/** One product line of a reception; also a stock lot identified by `lotNumber`. */
export interface ReceptionProduct {
  id: string;
  name: string;
  category?: string;
  containerType?: string;
  measurementUnit?: string;
  lotNumber?: string;
  /** older name of the lot number */
  batchNumber?: string;
  observations?: string;
  /** use-by date, YYYY-MM-DD */
  dlc?: string;
  /** older name of the use-by date */
  expiryDate?: string;
  /** best-before date, YYYY-MM-DD */
  ddm?: string;
  quantity?: number;
  quantityPerContainer?: number;
  totalQuantity?: number;
  remainingQuantity?: number;
  temperature?: number;
  conformity?: string;
  allergens?: string[];
  /** photo references: "haccp_photos/<file>" or an inline JPEG data address */
  photos?: string[];
  // Mirror fields under the names older records used.
  unit?: string;
  piecesPerUnit?: number;
  totalPieces?: number;
  remainingPieces?: number;
}

export interface Reception {
  id: string;
  /** moment of the first save; the reception's date everywhere */
  timestamp: string;
  supplierId: string;
  supplierName?: string;
  deliveryNumber?: string;
  /** "conforme", "avec-reserves" or "non-conforme" */
  status: string;
  observations?: string;
  anomalies?: string;
  correctiveActions?: string;
  deliveryDate?: string;
  deliveryTime?: string;
  receptionistName?: string;
  deliveryTemperature?: string;
  vehicleCondition?: string;
  packagingCondition?: string;
  products: ReceptionProduct[];
}

/** An ingredient drawn from a received lot. */
export interface RawMaterial {
  receptionId: string;
  productName: string;
  name: string;
  lotNumber: string;
  quantityUsed: number;
  quantity: number;
  unit: string;
  measurementUnit?: string;
  containerType?: string;
  allergens: string[];
}

export interface ProductionRecord {
  id: string;
  finishedProductName: string;
  finishedProductLot: string;
  productionDate: string;
  quantity: number;
  unit: string;
  rawMaterials: RawMaterial[];
  operator: string;
  /** internal use-by date, YYYY-MM-DD */
  internalDlc?: string;
  observations?: string;
  /** stock left after exits */
  remainingQuantity?: number;
}

/** An exit of goods (service, tasting, loss). */
export interface SalesRecord {
  id: string;
  finishedProductName: string;
  finishedProductLot: string;
  /** the stored text of the exit type */
  customerName: string;
  deliveryNumber: string;
  saleDate: string;
  quantity: number;
  unit: string;
  /** "Opérateur: <name>" then " - <comment>" */
  observations: string;
  lotNumber: string | null;
  receptionId: string | null;
  productionDate?: string | null;
}

// ---- Settings and whole-store results -----------------------------------

export interface SettingRecord {
  key: string;
  value: string;
}

export interface Settings {
  companyName: string;
}

/** Record counts under their French labels, in display order. */
export interface DatabaseStats {
  recordsByType: Record<string, number>;
  totalRecords: number;
  estimatedSize: string;
}

export interface DateRangeData {
  temperatures: TemperatureRecord[];
  oils: OilRecord[];
  cleanings: CleaningRecord[];
  coolings: CoolingRecord[];
  cookings: CookingRecord[];
  thermometerCalibrations: ThermometerCalibration[];
  receptions: Reception[];
  hazards: HazardRecord[];
  productions: ProductionRecord[];
  totalRecords: number;
}
