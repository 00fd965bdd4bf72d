import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TodoItem } from '../todayTodo';
import { reminderBody, startTodoReminder, type ReminderMemory } from './todoReminder';

/** A local moment on 16 December 2026. */
const at = (h: number, m = 0) => new Date(2026, 11, 16, h, m);
const item = (what: string): TodoItem => ({
  key: what,
  kind: 'temperature',
  what,
  why: 'Relevé de température du matin pas encore fait',
  section: 'equipment',
  urgent: false,
});
const DUE = [item('Frigo A'), item('Friteuse A'), item('Sol cuisine'), item('Sonde 1'), item('X')];

describe('todo reminder', () => {
  let memory: ReminderMemory;
  let enabled: boolean;
  let due: TodoItem[];
  const notify = vi.fn(async () => true);
  const start = () =>
    startTodoReminder(
      { isEnabled: async () => enabled, dueItems: async () => due, notify },
      memory,
    );

  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(at(8));
    memory = {};
    enabled = true;
    due = DUE;
    notify.mockClear();
  });
  afterEach(() => vi.useRealTimers());

  it('notifies once at start with the count and the first items, not again in the half-day', async () => {
    const stop = start();
    await vi.advanceTimersByTimeAsync(0);
    expect(notify).toHaveBeenCalledTimes(1);
    expect(notify).toHaveBeenCalledWith(
      "📋 Ostrel – À faire aujourd'hui",
      "5 contrôles à faire aujourd'hui :\n• Frigo A\n• Friteuse A\n• Sol cuisine\n… et 2 autres",
    );
    stop();

    // the application opened again in the same morning
    const again = start();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(notify).toHaveBeenCalledTimes(1);
    again();
  });

  it('notifies again at noon, not at 11:59', async () => {
    const stop = start();
    await vi.advanceTimersByTimeAsync(0);
    await vi.advanceTimersByTimeAsync(at(11, 59).getTime() - at(8).getTime());
    expect(notify).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(notify).toHaveBeenCalledTimes(2);
    // and the day after at noon, once
    await vi.advanceTimersByTimeAsync(24 * 3_600_000);
    expect(notify).toHaveBeenCalledTimes(3);
    stop();
  });

  it.each([
    ['nothing is due', () => (due = [])],
    ['the switch is off', () => (enabled = false)],
  ])('stays silent when %s, at start and at noon', async (_case, arrange) => {
    arrange();
    const stop = start();
    await vi.advanceTimersByTimeAsync(5 * 3_600_000);
    expect(notify).not.toHaveBeenCalled();
    stop();
  });

  it('sends nothing from a check stopped on the way, and retries once shown is refused', async () => {
    start()();
    await vi.advanceTimersByTimeAsync(0);
    expect(notify).not.toHaveBeenCalled();

    notify.mockResolvedValueOnce(false);
    const stop = start();
    await vi.advanceTimersByTimeAsync(0);
    expect(memory.lastSentAt).toBeUndefined();
    await vi.advanceTimersByTimeAsync(4 * 3_600_000);
    expect(notify).toHaveBeenCalledTimes(2);
    stop();
  });

  it('names a single item in the singular', () => {
    expect(reminderBody([item('Frigo A')])).toBe("1 contrôle à faire aujourd'hui :\n• Frigo A");
  });
});
