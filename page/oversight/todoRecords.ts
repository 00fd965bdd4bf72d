import { haccpStorage } from '@/storage';
import { todoReadsSince, type TodoRecords } from './todayTodo';

const list = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

/**
 * Every record the due list reads at `now`: kinds checked over a period are
 * read from its start, the others whole.
 */
export async function loadTodoRecords(now: Date): Promise<TodoRecords> {
  const since = todoReadsSince(now);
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
    haccpStorage.getRecordsSince('temperatures', since.temperatures),
    haccpStorage.getAllFryers(),
    haccpStorage.getRecordsSince('oils', since.oils),
    haccpStorage.getAllCleaningTasks(),
    haccpStorage.getRecordsSince('cleanings', since.cleanings),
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
