import { haccpStorage } from '@/storage';
import type { TodoRecords } from './todayTodo';

const list = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

/** Every record the due list reads, from the storage. */
export async function loadTodoRecords(): Promise<TodoRecords> {
  const [
    equipments,
    temperatures,
    fryers,
    oils,
    cleaningTasks,
    cleanings,
    coolings,
    receptions,
    hazards,
    calibrations,
  ] = await Promise.all([
    haccpStorage.getAllEquipments(),
    haccpStorage.getTemperatureRecords(),
    haccpStorage.getAllFryers(),
    haccpStorage.getOilRecords(),
    haccpStorage.getAllCleaningTasks(),
    haccpStorage.getCleaningRecords(),
    haccpStorage.getCoolingRecords(),
    haccpStorage.getReceptions(),
    haccpStorage.getHazardRecords(),
    haccpStorage.getThermometerCalibrations(),
  ]);
  return {
    equipments: list(equipments),
    temperatures: list(temperatures),
    fryers: list(fryers),
    oils: list(oils),
    cleaningTasks: list(cleaningTasks),
    cleanings: list(cleanings),
    coolings: list(coolings),
    receptions: list(receptions),
    hazards: list(hazards),
    calibrations: list(calibrations),
  };
}
