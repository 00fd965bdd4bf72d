import { afterEach, describe, expect, it, vi } from 'vitest';
import type { HostNotificationService } from '@/storage/hostBridge';
import {
  AlarmSound,
  askNotificationPermission,
  NOTIFICATION_TITLE,
  ScreenWakeLock,
  sendCoolingNotification,
} from './coolingAlarm';

const record = { id: 'cooling-1', productName: 'Sauce bolognaise' };
const BODY = 'Sauce bolognaise - 115 min écoulées\nLimite de 2h approchée (5 min restantes)';

function hostService(granted: boolean, answer = 'granted') {
  const service = {
    isPermissionGranted: vi.fn(async () => granted),
    requestPermission: vi.fn(async () => answer),
    sendNotification: vi.fn(),
  } satisfies HostNotificationService;
  window.__OSTREL_HOST__ = { invoke: vi.fn(), notification: service };
  return service;
}

function webNotification(permission: NotificationPermission, answer = permission) {
  const created: { title: string; options?: NotificationOptions }[] = [];
  class FakeNotification {
    static permission = permission;
    static requestPermission = vi.fn(async () => answer);
    onclick: (() => void) | null = null;
    constructor(title: string, options?: NotificationOptions) {
      created.push({ title, options });
    }
    close() {}
  }
  vi.stubGlobal('Notification', FakeNotification);
  return { created, requestPermission: FakeNotification.requestPermission };
}

afterEach(() => {
  delete window.__OSTREL_HOST__;
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('cooling notifications', () => {
  it.each([
    [true, 'granted', { state: 'granted', native: true }, false],
    [false, 'granted', { state: 'granted', native: true }, true],
    [false, 'denied', { state: 'denied', native: true }, true],
  ])(
    'asks the host service (already granted: %s, answer %s)',
    async (granted, answer, expected, asked) => {
      const service = hostService(granted, answer);
      const web = webNotification('default');
      expect(await askNotificationPermission()).toEqual(expected);
      expect(service.requestPermission).toHaveBeenCalledTimes(asked ? 1 : 0);
      expect(web.requestPermission).not.toHaveBeenCalled();
    },
  );

  it('sends through the host only when it grants the permission', async () => {
    const refused = hostService(false);
    await sendCoolingNotification(record, 115);
    expect(refused.sendNotification).not.toHaveBeenCalled();

    const granted = hostService(true);
    await sendCoolingNotification(record, 115);
    expect(granted.sendNotification).toHaveBeenCalledWith({
      title: NOTIFICATION_TITLE,
      body: BODY,
    });
  });

  it('falls back to the web view, asking only while undecided', async () => {
    const undecided = webNotification('default', 'denied');
    expect(await askNotificationPermission()).toEqual({ state: 'denied', native: false });
    expect(undecided.requestPermission).toHaveBeenCalledTimes(1);

    const decided = webNotification('denied');
    expect(await askNotificationPermission()).toBeNull();
    expect(decided.requestPermission).not.toHaveBeenCalled();
  });

  it('shows a web notification per cooling that stays until acted on', async () => {
    const denied = webNotification('denied');
    await sendCoolingNotification(record, 115);
    expect(denied.created).toEqual([]);

    const granted = webNotification('granted');
    await sendCoolingNotification(record, 115);
    expect(granted.created).toEqual([
      {
        title: NOTIFICATION_TITLE,
        options: expect.objectContaining({
          body: BODY,
          tag: 'cooling-cooling-1',
          requireInteraction: true,
        }),
      },
    ]);
  });
});

describe('alarm sound', () => {
  it.each([
    [
      'refused',
      () => Promise.reject(new Error('NotAllowedError')),
      'Impossible de jouer le son: NotAllowedError',
    ],
    [
      'throwing',
      () => {
        throw new Error('boom');
      },
      "Impossible de jouer le son d'alerte",
    ],
  ])('reports a %s playback in French', async (_name, play, expected) => {
    vi.spyOn(HTMLMediaElement.prototype, 'play').mockImplementation(play);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const report = vi.fn();
    new AlarmSound().play(report);
    await Promise.resolve();
    await Promise.resolve();
    expect(report).toHaveBeenCalledWith(expected);
  });
});

describe('screen wake lock', () => {
  function fakeWakeLock() {
    let resolve: (sentinel: WakeLockSentinel) => void = () => {};
    const sentinel = { release: vi.fn(async () => {}), addEventListener: vi.fn() };
    vi.stubGlobal('navigator', {
      ...navigator,
      wakeLock: { request: () => new Promise<WakeLockSentinel>((r) => (resolve = r)) },
    });
    return { sentinel, grant: () => resolve(sentinel as unknown as WakeLockSentinel) };
  }

  it('reports the lock held, then released', async () => {
    const { sentinel, grant } = fakeWakeLock();
    const onChange = vi.fn();
    const lock = new ScreenWakeLock(onChange);
    const request = lock.request();
    grant();
    await request;
    expect(onChange).toHaveBeenLastCalledWith(true);
    lock.release();
    expect(onChange).toHaveBeenLastCalledWith(false);
    expect(sentinel.release).toHaveBeenCalled();
  });

  it('gives back a lock granted after the view let it go', async () => {
    const { sentinel, grant } = fakeWakeLock();
    const onChange = vi.fn();
    const lock = new ScreenWakeLock(onChange);
    const request = lock.request();
    lock.release();
    grant();
    await request;
    expect(sentinel.release).toHaveBeenCalled();
    expect(onChange).not.toHaveBeenCalledWith(true);
    expect(lock.held).toBe(false);
  });
});
