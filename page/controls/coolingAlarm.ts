// What makes a cooling alarm reach the cook: a looping sound with vibration,
// a system notification and a screen kept awake. Every piece is optional on a
// given device; a missing or failing one never blocks the others.
import type { HostNotificationService } from '@/storage/hostBridge';
import type { CoolingRecord } from '@/storage/types';

export const ALARM_SOUND_URL = '/sounds/cooling-alarm.wav';
export const VIBRATION_PATTERN = [200, 100, 200, 100, 200];
export const NOTIFICATION_TITLE = '⚠️ Alerte Refroidissement HACCP';
const NOTIFICATION_ICON = '/images/logo.png';

function hostNotifications(): HostNotificationService | undefined {
  return typeof window === 'undefined' ? undefined : window.__OSTREL_HOST__?.notification;
}

function webNotificationsAvailable(): boolean {
  return typeof Notification !== 'undefined';
}

export type NotificationPermissionState = 'default' | 'granted' | 'denied';

/** The permission as known when the view opens: the web view's, else not asked yet. */
export function initialNotificationPermission(): NotificationPermissionState {
  if (hostNotifications() || !webNotificationsAvailable()) return 'default';
  return Notification.permission;
}

export interface PermissionAnswer {
  state: 'granted' | 'denied';
  /** True when the host's own notifications were asked. */
  native: boolean;
}

/**
 * Asks for notifications: the host's service when it offers one, else the
 * web view's when it has not been asked yet. Null when nothing was answered.
 */
export async function askNotificationPermission(): Promise<PermissionAnswer | null> {
  const host = hostNotifications();
  if (host) {
    const granted =
      (await host.isPermissionGranted()) || (await host.requestPermission()) === 'granted';
    return { state: granted ? 'granted' : 'denied', native: true };
  }
  if (!webNotificationsAvailable() || Notification.permission !== 'default') return null;
  const answer = await Notification.requestPermission();
  return answer === 'default' ? null : { state: answer, native: false };
}

export function notificationBody(productName: string, elapsedMinutes: number): string {
  return `${productName} - ${elapsedMinutes} min écoulées\nLimite de 2h approchée (5 min restantes)`;
}

/** Sends the system notification of a cooling near its limit, if permitted. */
export async function sendCoolingNotification(
  record: Pick<CoolingRecord, 'id' | 'productName'>,
  elapsedMinutes: number,
): Promise<void> {
  const body = notificationBody(record.productName, elapsedMinutes);
  const host = hostNotifications();
  if (host) {
    if (await host.isPermissionGranted())
      host.sendNotification({ title: NOTIFICATION_TITLE, body });
    return;
  }
  if (!webNotificationsAvailable() || Notification.permission !== 'granted') return;
  const notification = new Notification(NOTIFICATION_TITLE, {
    body,
    icon: NOTIFICATION_ICON,
    tag: `cooling-${record.id}`,
    requireInteraction: true,
  });
  notification.onclick = () => {
    window.focus();
    notification.close();
  };
}

function reasonText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** The looping alarm clip, shipped with the page (no network needed). */
export class AlarmSound {
  private readonly audio: HTMLAudioElement | null;

  constructor() {
    if (typeof Audio === 'undefined') {
      this.audio = null;
      return;
    }
    this.audio = new Audio(ALARM_SOUND_URL);
    this.audio.loop = true;
    this.audio.preload = 'auto';
  }

  /**
   * Plays from the start and vibrates where the device can. `report` gets the
   * French description of a refused or failing playback.
   */
  play(report: (description: string) => void): void {
    if (!this.audio) return;
    try {
      this.audio.currentTime = 0;
      const playing = this.audio.play();
      if (playing) {
        playing.catch((error: unknown) =>
          report(`Impossible de jouer le son: ${reasonText(error)}`),
        );
      }
    } catch (error) {
      console.error('CoolingControl', 'Lecture du son impossible', error);
      report("Impossible de jouer le son d'alerte");
    }
    if ('vibrate' in navigator) navigator.vibrate(VIBRATION_PATTERN);
  }

  stop(): void {
    if (!this.audio) return;
    this.audio.pause();
    this.audio.currentTime = 0;
  }
}

/** Keeps the screen on while a cooling runs; refusals are ignored. */
export class ScreenWakeLock {
  private sentinel: WakeLockSentinel | null = null;
  private wanted = false;

  constructor(private readonly onChange: (held: boolean) => void) {}

  get held(): boolean {
    return this.sentinel !== null;
  }

  async request(): Promise<void> {
    if (this.wanted || !('wakeLock' in navigator)) return;
    this.wanted = true;
    try {
      const sentinel = await navigator.wakeLock.request('screen');
      // Released while the request was on its way.
      if (!this.wanted) {
        void sentinel.release().catch(() => undefined);
        return;
      }
      this.sentinel = sentinel;
      sentinel.addEventListener('release', () => {
        if (this.sentinel !== sentinel) return;
        this.sentinel = null;
        this.wanted = false;
        this.onChange(false);
      });
      this.onChange(true);
    } catch {
      this.wanted = false;
    }
  }

  release(): void {
    this.wanted = false;
    const sentinel = this.sentinel;
    if (!sentinel) return;
    this.sentinel = null;
    this.onChange(false);
    void sentinel.release().catch(() => undefined);
  }
}
