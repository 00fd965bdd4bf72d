import { hostNotifications } from '@/storage/hostBridge';

const ICON = '/images/logo.png';

/**
 * Shows the reminder through the host's notifications, or the web view's
 * when the page runs without a host and they are permitted; never asks for
 * permission. True once shown. `onClick` runs when the web notification is clicked.
 */
export async function showReminder(
  title: string,
  body: string,
  onClick: () => void,
): Promise<boolean> {
  const host = hostNotifications();
  if (host) {
    if (!(await host.isPermissionGranted())) return false;
    host.sendNotification({ title, body });
    return true;
  }
  if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return false;
  const notification = new Notification(title, { body, icon: ICON, tag: 'todo-reminder' });
  notification.onclick = () => {
    window.focus();
    onClick();
    notification.close();
  };
  return true;
}
