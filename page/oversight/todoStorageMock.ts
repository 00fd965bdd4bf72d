// The storage facade as the to-do list reads it, every read answering an empty
// list; tests load it with `vi.mock('@/storage', () => import('./todoStorageMock'))`
// and set the answers they need through `vi.mocked(haccpStorage)`.
import { vi } from 'vitest';

export const haccpStorage = {
  getAllEquipments: vi.fn(async () => []),
  getRecordsSince: vi.fn(async () => []),
  getAllFryers: vi.fn(async () => []),
  getAllCleaningTasks: vi.fn(async () => []),
  getCoolingRecords: vi.fn(async () => []),
  getReceptions: vi.fn(async () => []),
  getHazardRecords: vi.fn(async () => []),
  getThermometerCalibrations: vi.fn(async () => []),
};
