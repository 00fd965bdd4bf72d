import type { CleaningRecord, CleaningTask } from '@/storage/types';
import { isFilled } from './followUp';

/** "daily" and "weekly" have their own label; any other frequency reads as monthly. */
export function frequencyLabel(frequency: string | undefined): string {
  if (frequency === 'daily') return 'Quotidien';
  if (frequency === 'weekly') return 'Hebdomadaire';
  return 'Mensuel';
}

export function activeTasks(tasks: readonly CleaningTask[]): CleaningTask[] {
  return tasks.filter((task) => task.isActive === true);
}

/** Every execution is stored "completed"; older records may say "done". */
export function isCleaningDone(status: string | undefined): boolean {
  return status === 'completed' || status === 'done';
}

export interface CleaningForm {
  taskId: string;
  operator: string;
  observations: string;
}

export const EMPTY_CLEANING_FORM: Readonly<CleaningForm> = {
  taskId: '',
  operator: '',
  observations: '',
};

export function isCleaningFormComplete(
  form: CleaningForm,
  tasks: readonly CleaningTask[],
): boolean {
  return activeTasks(tasks).length > 0 && form.taskId !== '' && isFilled(form.operator);
}

/** The completed execution of the chosen task; null when the task is not among the loaded ones. */
export function buildCleaningRecord(
  form: CleaningForm,
  tasks: readonly CleaningTask[],
  now: Date,
): CleaningRecord | null {
  const task = tasks.find((t) => t.id === form.taskId);
  if (!task) return null;
  const record: CleaningRecord = {
    id: `cleaning-${now.getTime()}`,
    timestamp: now.toISOString(),
    taskId: task.id,
    taskName: task.name,
    zone: task.zone,
    operator: form.operator.trim(),
    status: 'completed',
  };
  if (isFilled(form.observations)) record.observations = form.observations.trim();
  return record;
}
