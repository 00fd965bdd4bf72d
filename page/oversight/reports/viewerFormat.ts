// Texts of the integrated viewer: badges translated from stored status words,
// and "-" for what a record does not hold.

import type { BadgeTone } from '@/shell/ui';

export interface BadgeText {
  text: string;
  tone: BadgeTone;
}

const isBlank = (value: unknown) => value === undefined || value === null || value === '';

/** The value as stored, or "-" when there is none (a 0 is shown). */
export function orDash(value: unknown): string {
  return isBlank(value) ? '-' : String(value);
}

/** A measure with its unit ("3.5°C", "0°C"), or "-" when nothing was measured. */
export function withUnit(value: unknown, unit: string): string {
  return isBlank(value) ? '-' : `${String(value)}${unit}`;
}

const CONFORMING = new Set(['conforme', 'ok', 'completed', 'done', 'resolved']);
const STATUS_WORDS: Record<string, string> = {
  conforme: 'Conforme',
  ok: 'Conforme',
  'non-conforme': 'Non conforme',
  alert: 'Non conforme',
  completed: 'Effectué',
  done: 'Effectué',
  resolved: 'Résolu',
  critical: 'Critique',
  warning: 'Avertissement',
  excellent: 'Excellent',
};

/** The status badge of a temperature reading. */
export function statusBadge(status: string | undefined): BadgeText {
  const value = status ?? '';
  const text = STATUS_WORDS[value] ?? (value === '' ? 'En attente' : value);
  return { text, tone: CONFORMING.has(value) ? 'green' : 'red' };
}

const OIL_STATUS: Record<string, BadgeText> = {
  critical: { text: 'Critique', tone: 'red' },
  warning: { text: 'Avertissement', tone: 'gray' },
  excellent: { text: 'Excellent', tone: 'green' },
  'visual-ok': { text: 'Visuel Conforme', tone: 'green' },
  'visual-alert': { text: 'Visuel Non Conforme', tone: 'red' },
};

export function oilStatusBadge(status: string | undefined): BadgeText {
  return OIL_STATUS[status ?? ''] ?? { text: orDash(status), tone: 'blue' };
}

const OIL_ACTIONS: Record<string, string> = {
  changed: 'Changée',
  reused: 'Réutilisée',
  'filtered-reused': 'Filtrée et réutilisée',
};

export function oilActionText(action: string | undefined): string {
  return OIL_ACTIONS[action ?? ''] ?? orDash(action);
}

const conformity = (conforming: boolean): BadgeText =>
  conforming ? { text: 'Conforme', tone: 'green' } : { text: 'Non conforme', tone: 'red' };

export const cleaningBadge = (status: string | undefined): BadgeText =>
  status === 'completed' || status === 'done'
    ? { text: 'Effectué', tone: 'green' }
    : { text: 'En attente', tone: 'red' };
export const coolingBadge = (status: string | undefined) => conformity(status === 'completed');
export const conformityBadge = (status: string | undefined) => conformity(status === 'conforme');
export const hazardBadge = (resolved: boolean | undefined): BadgeText =>
  resolved === true ? { text: 'Résolu', tone: 'green' } : { text: 'En cours', tone: 'red' };
