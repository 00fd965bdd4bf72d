import { useEffect, useRef } from 'react';
import { haccpStorage } from '@/storage';
import type { CompanionProps } from '@/shell/sections';
import { todayTodo } from '../todayTodo';
import { loadTodoRecords } from '../todoRecords';
import { showReminder } from './reminderNotification';
import { startTodoReminder } from './todoReminder';

/**
 * Runs the to-do reminder while the application is open. The cook who comes
 * back to the window after a reminder (by its notification or otherwise)
 * finds the dashboard, unless a form there holds typed input.
 */
export function TodoReminder({ openSectionIfIdle }: CompanionProps) {
  const open = useRef(openSectionIfIdle);
  useEffect(() => {
    open.current = openSectionIfIdle;
  });

  useEffect(() => {
    let awaitingReturn = false;
    const showDashboard = () => {
      if (!awaitingReturn || document.visibilityState === 'hidden') return;
      awaitingReturn = false;
      open.current('dashboard');
    };
    const stop = startTodoReminder({
      isEnabled: () => haccpStorage.getTodoReminderEnabled(),
      dueItems: async (now) => todayTodo(await loadTodoRecords(now), now),
      notify: async (title, body) => {
        const shown = await showReminder(title, body, () => {
          awaitingReturn = true;
          showDashboard();
        });
        // Coming back while the window has the focus already is no answer to the reminder.
        if (shown) awaitingReturn = !document.hasFocus();
        return shown;
      },
    });
    window.addEventListener('focus', showDashboard);
    document.addEventListener('visibilitychange', showDashboard);
    return () => {
      stop();
      window.removeEventListener('focus', showDashboard);
      document.removeEventListener('visibilitychange', showDashboard);
    };
  }, []);

  return null;
}
