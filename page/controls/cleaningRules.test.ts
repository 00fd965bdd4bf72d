import { describe, expect, it } from 'vitest';
import type { CleaningTask } from '@/storage/types';
import {
  activeTasks,
  buildCleaningRecord,
  frequencyLabel,
  isCleaningDone,
  isCleaningFormComplete,
} from './cleaningRules';

const task = (id: string, isActive: boolean): CleaningTask => ({
  id,
  name: `Tâche ${id}`,
  zone: 'Cuisine',
  frequency: 'daily',
  priority: 'high',
  isActive,
});

describe('cleaning plan rules', () => {
  it.each([
    ['daily', 'Quotidien'],
    ['weekly', 'Hebdomadaire'],
    ['monthly', 'Mensuel'],
    ['yearly', 'Mensuel'],
    [undefined, 'Mensuel'],
  ])('frequency %s is labelled %s', (frequency, label) => {
    expect(frequencyLabel(frequency)).toBe(label);
  });

  it.each([
    ['completed', true],
    ['done', true],
    ['pending', false],
    [undefined, false],
  ])('status %s counts as done: %s', (status, done) => {
    expect(isCleaningDone(status)).toBe(done);
  });

  it('offers only active tasks, in their stored order', () => {
    const tasks = [task('b', true), task('a', false), task('c', true)];
    expect(activeTasks(tasks).map((t) => t.id)).toEqual(['b', 'c']);
    expect(
      isCleaningFormComplete({ taskId: 'b', operator: 'Marie', observations: '' }, tasks),
    ).toBe(true);
    expect(isCleaningFormComplete({ taskId: 'b', operator: ' ', observations: '' }, tasks)).toBe(
      false,
    );
    expect(
      isCleaningFormComplete({ taskId: 'a', operator: 'Marie', observations: '' }, [
        task('a', false),
      ]),
    ).toBe(false);
  });

  it('builds a completed execution from the chosen task, or nothing for an unknown task', () => {
    const now = new Date('2026-12-14T08:00:00.000Z');
    const form = { taskId: 'b', operator: 'Marie', observations: '' };
    expect(buildCleaningRecord(form, [task('b', true)], now)).toEqual({
      id: `cleaning-${now.getTime()}`,
      timestamp: '2026-12-14T08:00:00.000Z',
      taskId: 'b',
      taskName: 'Tâche b',
      zone: 'Cuisine',
      operator: 'Marie',
      status: 'completed',
    });
    expect(buildCleaningRecord({ ...form, taskId: 'x' }, [task('b', true)], now)).toBeNull();
  });
});
