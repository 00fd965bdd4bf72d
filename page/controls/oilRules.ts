// Grading of frying oil from its polar-material content (TPM) and the single
// corrective action a poor grade calls for.
import type { BadgeTone } from '@/shell/ui';

export type OilMethod = 'visual' | 'digital' | 'strips';
export type VisualStatus = 'visual-ok' | 'visual-alert';
export type OilStatus = 'excellent' | 'good' | 'warning' | 'critical' | VisualStatus;
export type OilAction = 'reused' | 'filtered-reused' | 'changed';

/** Upper TPM limit of each grade, inclusive; above `warning` the oil is critical. */
export const OIL_THRESHOLDS: Record<
  Exclude<OilMethod, 'visual'>,
  Record<'excellent' | 'good' | 'warning', number>
> = {
  digital: { excellent: 14, good: 20, warning: 25 },
  strips: { excellent: 16, good: 22, warning: 27 },
};

/** Any TPM above this calls for an action, whatever the method. */
export const OIL_ACTION_TPM = 24;

export function gradeOil(
  method: OilMethod,
  tpm: number | undefined,
  visualStatus: VisualStatus,
): OilStatus {
  if (method === 'visual' || tpm === undefined) return visualStatus;
  const limits = OIL_THRESHOLDS[method];
  if (tpm <= limits.excellent) return 'excellent';
  if (tpm <= limits.good) return 'good';
  if (tpm <= limits.warning) return 'warning';
  return 'critical';
}

export function oilActionRequired(status: string, tpm: number | undefined): boolean {
  return (
    status === 'warning' ||
    status === 'critical' ||
    status === 'visual-alert' ||
    (tpm !== undefined && tpm > OIL_ACTION_TPM)
  );
}

const GRADES: Record<
  OilStatus,
  { label: string; badge: string; tone: BadgeTone; strong?: boolean }
> = {
  excellent: { label: 'Excellent (≤14 TPM)', badge: 'Excellent', tone: 'darkGreen' },
  good: { label: 'Bon (≤20 TPM)', badge: 'Bon', tone: 'green' },
  warning: { label: 'Attention (≤25 TPM)', badge: 'Attention', tone: 'yellow' },
  critical: { label: 'Critique (>25 TPM)', badge: 'Critique', tone: 'red' },
  'visual-ok': { label: 'Visuel - Conforme', badge: 'Visuel Conforme', tone: 'blue' },
  'visual-alert': { label: 'Visuel - Non conforme', badge: 'Visuel Non Conforme', tone: 'red' },
};

function isOilStatus(status: string): status is OilStatus {
  return Object.hasOwn(GRADES, status);
}

/** Text used in the toast and the action dialog; an unknown grade shows as stored. */
export function oilGradeLabel(status: string): string {
  return isOilStatus(status) ? GRADES[status].label : status;
}

/** Badge of a grade; an unknown grade shows as stored, in grey. */
export function oilGradeBadge(status: string): { label: string; tone: BadgeTone } {
  if (!isOilStatus(status)) return { label: status, tone: 'gray' };
  return { label: GRADES[status].badge, tone: GRADES[status].tone };
}

export const OIL_ACTIONS: readonly { value: OilAction; text: string; short: string }[] = [
  { value: 'reused', text: "Huile réutilisée en l'état", short: 'Réutilisée' },
  { value: 'filtered-reused', text: 'Huile filtrée puis réutilisée', short: 'Filtrée' },
  { value: 'changed', text: 'Huile changée complètement', short: 'Changée' },
];

/** The action as the list shows it; "-" when none was needed. */
export function oilActionShort(action: string | undefined): string {
  return OIL_ACTIONS.find((a) => a.value === action)?.short ?? '-';
}

/** Ticking one action chooses it alone; unticking the chosen one leaves none. */
export function chooseOilAction(
  current: OilAction | '',
  action: OilAction,
  checked: boolean,
): OilAction | '' {
  if (checked) return action;
  return current === action ? '' : current;
}

export const OIL_METHOD_LABELS: Record<OilMethod, string> = {
  visual: 'Visuel',
  digital: 'Digital',
  strips: 'Bandelettes',
};

export function oilMethodLabel(method: string): string {
  return (OIL_METHOD_LABELS as Record<string, string>)[method] ?? method;
}

/** Reminder under the TPM field, e.g. "Seuils: Excellent ≤14 | Bon ≤20 | Attention ≤25 | Critique >25". */
export function oilThresholdText(method: Exclude<OilMethod, 'visual'>): string {
  const t = OIL_THRESHOLDS[method];
  return `Seuils: Excellent ≤${t.excellent} | Bon ≤${t.good} | Attention ≤${t.warning} | Critique >${t.warning}`;
}

export interface OilForm {
  fryerId: string;
  method: OilMethod;
  tpm: string;
  operator: string;
  observations: string;
  visualStatus: VisualStatus;
}

export const EMPTY_OIL_FORM: OilForm = {
  fryerId: '',
  method: 'visual',
  tpm: '',
  operator: '',
  observations: '',
  visualStatus: 'visual-ok',
};

/** Typing in any of these four fields makes the form count as unsaved input. */
export function hasUnsavedInput(form: OilForm): boolean {
  return [form.fryerId, form.operator, form.tpm, form.observations].some((v) => v !== '');
}

export function canRecordOilCheck(form: OilForm, activeFryerCount: number): boolean {
  return (
    activeFryerCount > 0 &&
    form.fryerId !== '' &&
    form.operator.trim() !== '' &&
    (form.method === 'visual' || form.tpm.trim() !== '')
  );
}

export const OIL_LEAVE_TEXT =
  'Vous avez des modifications non sauvegardées. Êtes-vous sûr de vouloir quitter ?';
export const RECENT_OIL_COUNT = 8;
