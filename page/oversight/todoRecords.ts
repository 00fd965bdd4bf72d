import { haccpStorage } from '@/storage';
import type { Reception } from '@/storage/types';
import { todoReadsSince, type DayRecords, type TodoRecords } from './todayTodo';

const list = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

/** The records of the day's checks: kinds checked over a period are read from its start, the others whole. */
async function loadDayRecords(now: Date): Promise<DayRecords> {
  const since = todoReadsSince(now);
  const [
    equipments,
    temperatures,
    fryers,
    oils,
    cleaningTasks,
    cleanings,
    coolings,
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
    hazards: list(hazards),
    calibrations: list(calibrations),
  };
}

/**
 * Every record the due list reads at `now`. The receptions are read whole and
 * outweigh all the rest together; the browser store answers one read after
 * another, so they are asked for last, and `onDayRecords` gets the others as
 * soon as they are in.
 */
export async function loadTodoRecords(
  now: Date,
  onDayRecords?: (records: DayRecords) => void,
): Promise<TodoRecords> {
  const day = loadDayRecords(now).then((records) => {
    onDayRecords?.(records);
    return records;
  });
  const receptions = haccpStorage.getReceptions();
  const [records, allReceptions] = await Promise.all([day, receptions]);
  return { ...records, receptions: list<Reception>(allReceptions) };
}
