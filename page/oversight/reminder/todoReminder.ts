// The reminder of what is still due: one system notification when the
// application starts and at noon, at most once per half-day, while the
// switch in "Paramètres" is on.
import { AFTERNOON_HOUR, readingWindow, type TodoItem } from '../todayTodo';

export const REMINDER_TITLE = "📋 Ostrel – À faire aujourd'hui";
/** Items named in the notification; the rest are counted. */
const NAMED_ITEMS = 3;

export function reminderBody(items: readonly TodoItem[]): string {
  const count = items.length;
  const lines = [
    count === 1 ? "1 contrôle à faire aujourd'hui :" : `${count} contrôles à faire aujourd'hui :`,
    ...items.slice(0, NAMED_ITEMS).map((item) => `• ${item.what}`),
  ];
  const rest = count - NAMED_ITEMS;
  if (rest > 0) lines.push(rest === 1 ? '… et 1 autre' : `… et ${rest} autres`);
  return lines.join('\n');
}

/** Milliseconds from `now` to the next local noon (tomorrow's once it has passed). */
export function untilNextNoon(now: Date): number {
  const noon = new Date(now.getFullYear(), now.getMonth(), now.getDate(), AFTERNOON_HOUR);
  if (noon.getTime() <= now.getTime()) noon.setDate(noon.getDate() + 1);
  return noon.getTime() - now.getTime();
}

export interface ReminderDeps {
  isEnabled: () => Promise<boolean>;
  dueItems: (now: Date) => Promise<TodoItem[]>;
  /** Shows the notification when the system allows it; true once shown. */
  notify: (title: string, body: string) => Promise<boolean>;
  now?: () => Date;
}

/** What the reminder remembers between two starts of its owner: the last notification sent. */
export interface ReminderMemory {
  lastSentAt?: number;
}

const pageMemory: ReminderMemory = {};

/**
 * Checks at once, then at every noon; returns the stop function. A check
 * already under way when stopped sends nothing.
 */
export function startTodoReminder(
  deps: ReminderDeps,
  memory: ReminderMemory = pageMemory,
): () => void {
  const now = deps.now ?? (() => new Date());
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const alreadySent = (moment: Date) =>
    memory.lastSentAt !== undefined && memory.lastSentAt >= readingWindow(moment).start;

  const check = async () => {
    const moment = now();
    if (alreadySent(moment)) return;
    try {
      if (!(await deps.isEnabled()) || stopped) return;
      const items = await deps.dueItems(moment);
      if (items.length === 0 || stopped || alreadySent(moment)) return;
      if (await deps.notify(REMINDER_TITLE, reminderBody(items)))
        memory.lastSentAt = now().getTime();
    } catch (error) {
      // A reminder that cannot be sent is no reason to trouble the cook.
      console.error('Dashboard', 'Rappel impossible', error);
    }
  };

  const scheduleNoon = () => {
    timer = setTimeout(() => {
      void check();
      scheduleNoon();
    }, untilNextNoon(now()));
  };

  void check();
  scheduleNoon();
  return () => {
    stopped = true;
    clearTimeout(timer);
  };
}
