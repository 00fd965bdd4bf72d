import { useSyncExternalStore, type ReactNode } from 'react';

export type ToastVariant = 'default' | 'destructive';

/** What a view passes to `toast`: titles start with "✅ " for successes and "❌ " for failures. */
export interface ToastInput {
  title?: ReactNode;
  description?: ReactNode;
  /** "default" is shown green, "destructive" in the error colour. */
  variant?: ToastVariant;
  /** Milliseconds on screen; 5000 when not given. */
  duration?: number;
  action?: ReactNode;
}

export interface ToastRecord extends ToastInput {
  id: string;
  open: boolean;
}

export interface ToastHandle {
  id: string;
  dismiss: () => void;
  update: (changes: Partial<ToastRecord>) => void;
}

/** Only one notification is on screen: a new one replaces it. */
export const TOAST_LIMIT = 1;
export const TOAST_DEFAULT_DURATION = 5000;
/** A closed notification leaves the store this long after it closed. */
export const TOAST_REMOVE_DELAY = 1_000_000;
/** setTimeout fires at once for longer delays, so such durations mean "until closed". */
const MAX_TIMER_DELAY = 2 ** 31 - 1;

type Listener = (toasts: readonly ToastRecord[]) => void;

export class ToastStore {
  private toasts: readonly ToastRecord[] = [];
  private counter = 0;
  private readonly listeners = new Set<Listener>();
  private readonly closeTimers = new Map<string, ReturnType<typeof setTimeout>>();
  private readonly removeTimers = new Map<string, ReturnType<typeof setTimeout>>();

  getToasts = (): readonly ToastRecord[] => this.toasts;

  subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  toast = (input: ToastInput): ToastHandle => {
    const id = this.nextId();
    const record: ToastRecord = { ...input, id, open: true };
    const kept = [record, ...this.toasts].slice(0, TOAST_LIMIT);
    for (const dropped of this.toasts.filter((t) => !kept.includes(t)))
      this.clearTimers(dropped.id);
    this.setToasts(kept);

    const duration = input.duration ?? TOAST_DEFAULT_DURATION;
    if (Number.isFinite(duration) && duration >= 0 && duration <= MAX_TIMER_DELAY) {
      this.closeTimers.set(
        id,
        setTimeout(() => this.dismiss(id), duration),
      );
    }
    return { id, dismiss: () => this.dismiss(id), update: (changes) => this.update(id, changes) };
  };

  update = (id: string, changes: Partial<ToastRecord>): void => {
    this.setToasts(this.toasts.map((t) => (t.id === id ? { ...t, ...changes, id } : t)));
  };

  /** Closes one notification, or all of them when no id is given. */
  dismiss = (id?: string): void => {
    const targets = this.toasts.filter((t) => t.open && (id === undefined || t.id === id));
    if (targets.length === 0) return;
    for (const target of targets) {
      this.clearTimer(this.closeTimers, target.id);
      if (!this.removeTimers.has(target.id)) {
        this.removeTimers.set(
          target.id,
          setTimeout(() => this.remove(target.id), TOAST_REMOVE_DELAY),
        );
      }
    }
    this.setToasts(this.toasts.map((t) => (targets.includes(t) ? { ...t, open: false } : t)));
  };

  private remove(id: string): void {
    this.clearTimers(id);
    this.setToasts(this.toasts.filter((t) => t.id !== id));
  }

  private nextId(): string {
    this.counter = (this.counter + 1) % Number.MAX_SAFE_INTEGER;
    return this.counter.toString();
  }

  private setToasts(toasts: readonly ToastRecord[]): void {
    this.toasts = toasts;
    for (const listener of this.listeners) listener(toasts);
  }

  private clearTimers(id: string): void {
    this.clearTimer(this.closeTimers, id);
    this.clearTimer(this.removeTimers, id);
  }

  private clearTimer(timers: Map<string, ReturnType<typeof setTimeout>>, id: string): void {
    const timer = timers.get(id);
    if (timer !== undefined) clearTimeout(timer);
    timers.delete(id);
  }
}

/** The one notification store of the page. */
export const toastStore = new ToastStore();
export const toast = toastStore.toast;
export const dismissToast = toastStore.dismiss;

/** The current notifications, re-rendering on every change. */
export function useToast() {
  const toasts = useSyncExternalStore(toastStore.subscribe, toastStore.getToasts);
  return { toasts, toast, dismiss: dismissToast };
}
