// Public API of the data store.
export { haccpStorage, HACCPStorage, type HACCPStorageOptions } from './haccpStorage';
export { useHACCPDatabase, type HACCPDatabase } from './useHACCPDatabase';
export {
  browserRecordStore,
  BrowserRecordStore,
  DATABASE_NAME,
  DATABASE_VERSION,
  STORE_NAMES,
} from './browserRecordStore';
export { DesktopSQLiteService } from './desktopSqliteService';
export {
  STORAGE_EVENTS,
  emitStorageChange,
  storageEventName,
  type ChangeKind,
  type StorageChangeDetail,
  type StorageEventName,
} from './storageEvents';
export { isDesktopHost, invoke, type OstrelHost } from './hostBridge';
export { parseSupplierProducts } from './supplierShape';
export type * from './types';
