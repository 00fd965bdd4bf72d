// Change events: every storage write announces itself as the window event
// "haccp-" + kind + "-changed" with detail { data, timestamp }.

/** Window event names, one per kind (fryers and tasks have two spellings). */
export const STORAGE_EVENTS = {
  temperatureRecords: 'haccp-temperature-records-changed',
  oilRecords: 'haccp-oil-records-changed',
  cleaningRecords: 'haccp-cleaning-records-changed',
  hazardRecords: 'haccp-hazard-records-changed',
  receptions: 'haccp-receptions-changed',
  coolingRecords: 'haccp-cooling-records-changed',
  cookingRecords: 'haccp-cooking-records-changed',
  thermometerCalibrations: 'haccp-thermometer-calibrations-changed',
  productionRecords: 'haccp-production-records-changed',
  salesRecords: 'haccp-sales-records-changed',
  equipments: 'haccp-equipments-changed',
  suppliers: 'haccp-suppliers-changed',
  /** sent by fryer save, update and delete */
  oilFryers: 'haccp-oil_fryers-changed',
  /** sent by cleaning-task save, update and delete */
  cleaningTasks: 'haccp-cleaning_tasks-changed',
  /** sent by the clear-all */
  oilFryersCleared: 'haccp-oil-fryers-changed',
  /** sent by the clear-all */
  cleaningTasksCleared: 'haccp-cleaning-tasks-changed',
  settings: 'haccp-settings-changed',
  data: 'haccp-data-changed',
} as const;

export type StorageEventName = (typeof STORAGE_EVENTS)[keyof typeof STORAGE_EVENTS];

/** The kind part of an event name: "haccp-" + kind + "-changed". */
export type ChangeKind = StorageEventName extends `haccp-${infer K}-changed` ? K : never;

export interface StorageChangeDetail<T = unknown> {
  data: T;
  /** moment of the event, ISO 8601 */
  timestamp: string;
}

export function storageEventName(kind: ChangeKind): StorageEventName {
  return `haccp-${kind}-changed` as StorageEventName;
}

type Listener = () => void;

/**
 * In-page publish/subscribe by event name; a throwing listener does not stop
 * the others. Private to the storage module: views listen to window events.
 */
export class StorageEventBus {
  static readonly EVENTS = {
    TEMPERATURE_CHANGED: 'temperature-changed',
    OIL_CHANGED: 'oil-changed',
    CLEANING_CHANGED: 'cleaning-changed',
    RECEPTION_CHANGED: 'reception-changed',
    HAZARD_CHANGED: 'hazard-changed',
    DATA_CHANGED: 'data-changed',
  } as const;

  private readonly listeners = new Map<string, Set<Listener>>();

  subscribe(name: string, listener: Listener): () => void {
    let set = this.listeners.get(name);
    if (!set) {
      set = new Set();
      this.listeners.set(name, set);
    }
    set.add(listener);
    return () => {
      const current = this.listeners.get(name);
      if (!current) return;
      current.delete(listener);
      if (current.size === 0) this.listeners.delete(name);
    };
  }

  emit(name: string): void {
    for (const listener of [...(this.listeners.get(name) ?? [])]) {
      try {
        listener();
      } catch (error) {
        console.error('HACCPStorage: event listener failed for', name, error);
      }
    }
  }
}

export const storageEventBus = new StorageEventBus();

/** Sends the window event of the kind with { data, timestamp } and the same name on the bus. */
export function emitStorageChange(kind: ChangeKind, data: unknown): void {
  const name = storageEventName(kind);
  if (typeof window !== 'undefined') {
    const detail: StorageChangeDetail = { data, timestamp: new Date().toISOString() };
    window.dispatchEvent(new CustomEvent(name, { detail }));
  }
  storageEventBus.emit(name);
}
