// The command bridge to the desktop host. The host's start-up script defines
// window.__OSTREL_HOST__ before any page script runs; its presence means the
// page runs inside the host.

export interface OstrelHost {
  /** One call by command name with named arguments; rejects with an error text. */
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  /** System notifications, when the host offers them (the cooling alarm uses them). */
  notification?: HostNotificationService;
}

export interface HostNotificationService {
  isPermissionGranted(): Promise<boolean>;
  /** Answers "granted" or another word. */
  requestPermission(): Promise<string>;
  sendNotification(options: { title: string; body: string }): void;
}

declare global {
  interface Window {
    __OSTREL_HOST__?: OstrelHost;
  }
}

/** What the storage needs of the host; tests hand in their own. */
export interface HostBridge {
  isDesktopHost(): boolean;
  invoke<T>(command: string, args?: Record<string, unknown>): Promise<T>;
}

function currentHost(): OstrelHost | undefined {
  return typeof window === 'undefined' ? undefined : window.__OSTREL_HOST__;
}

export function isDesktopHost(): boolean {
  return currentHost() !== undefined;
}

/** The host's system notifications, when it offers them (the desktop window does). */
export function hostNotifications(): HostNotificationService | undefined {
  return currentHost()?.notification;
}

/** Calls the host; a refusal rejects with an Error whose message is the host's text. */
export async function invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const host = currentHost();
  if (!host)
    throw new Error(`Commande ${command} indisponible : l'application de bureau est absente`);
  try {
    return (await host.invoke(command, args)) as T;
  } catch (error) {
    throw toError(error);
  }
}

export const hostBridge: HostBridge = { isDesktopHost, invoke };

/** Host errors arrive as plain texts; callers read `.message`. */
export function toError(value: unknown): Error {
  if (value instanceof Error) return value;
  return new Error(typeof value === 'string' ? value : JSON.stringify(value));
}
