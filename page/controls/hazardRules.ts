import type { HazardRecord } from '@/storage/types';
import { isFilled } from './followUp';

export interface HazardType {
  value: string;
  label: string;
  sign: string;
  hint: string;
}

export const HAZARD_TYPES: readonly HazardType[] = [
  { value: 'biological', label: 'Biologique', sign: '🦠', hint: 'Contamination microbienne' },
  { value: 'chemical', label: 'Chimique', sign: '🧪', hint: 'Produits chimiques, allergènes' },
  { value: 'physical', label: 'Physique', sign: '🔧', hint: 'Corps étrangers, débris' },
  {
    value: 'temperature',
    label: 'Température',
    sign: '🌡️',
    hint: 'Rupture de la chaîne du froid/chaud',
  },
  { value: 'hygiene', label: 'Hygiène', sign: '🧼', hint: "Défaut d'hygiène du personnel" },
  { value: 'equipment', label: 'Équipement', sign: '⚙️', hint: 'Dysfonctionnement matériel' },
];

export type SeverityColour = 'green' | 'yellow' | 'orange' | 'red';

export interface Severity {
  value: string;
  label: string;
  colour: SeverityColour;
  /** Coloured dot shown before the label in the choice list. */
  dot: string;
}

export const SEVERITIES: readonly Severity[] = [
  { value: 'low', label: 'Faible', colour: 'green', dot: '🟢' },
  { value: 'medium', label: 'Moyen', colour: 'yellow', dot: '🟡' },
  { value: 'high', label: 'Élevé', colour: 'orange', dot: '🟠' },
  { value: 'critical', label: 'Critique', colour: 'red', dot: '🔴' },
];

export function findHazardType(value: string): HazardType | undefined {
  return HAZARD_TYPES.find((t) => t.value === value);
}

export function findSeverity(value: string): Severity | undefined {
  return SEVERITIES.find((s) => s.value === value);
}

/** "Biologique - Gravité: Critique"; values outside the lists are shown raw. */
export function hazardSavedDescription(hazardType: string, severity: string): string {
  const type = findHazardType(hazardType)?.label ?? hazardType;
  const grade = findSeverity(severity)?.label ?? severity;
  return `${type} - Gravité: ${grade}`;
}

export interface HazardCounters {
  total: number;
  open: number;
  resolved: number;
  criticalOrHigh: number;
}

/** Counted over every loaded record, not only the ones on screen. */
export function hazardCounters(records: readonly HazardRecord[]): HazardCounters {
  const resolved = records.filter((r) => r.resolved === true).length;
  return {
    total: records.length,
    open: records.length - resolved,
    resolved,
    criticalOrHigh: records.filter((r) => r.severity === 'critical' || r.severity === 'high')
      .length,
  };
}

/** The corrective-action text of a record, or empty when none was typed. */
export function hazardActionText(record: Pick<HazardRecord, 'correctiveActions'>): string {
  const actions = record.correctiveActions as unknown;
  // Records restored from older files may hold the text itself instead of a list.
  if (typeof actions === 'string') return actions.trim();
  if (!Array.isArray(actions)) return '';
  return actions.filter((a): a is string => typeof a === 'string' && a.trim() !== '').join('; ');
}

export interface HazardForm {
  hazardType: string;
  severity: string;
  description: string;
  correctiveActions: string;
  operator: string;
}

export const EMPTY_HAZARD_FORM: Readonly<HazardForm> = {
  hazardType: '',
  severity: '',
  description: '',
  correctiveActions: '',
  operator: '',
};

export function isHazardFormComplete(form: HazardForm): boolean {
  return (
    form.hazardType !== '' &&
    form.severity !== '' &&
    isFilled(form.description) &&
    isFilled(form.operator)
  );
}

export type HazardDraft = Omit<HazardRecord, 'id' | 'timestamp'>;

export function buildHazardDraft(form: HazardForm): HazardDraft | null {
  if (!isHazardFormComplete(form)) return null;
  const action = form.correctiveActions.trim();
  return {
    hazardType: form.hazardType,
    severity: form.severity,
    description: form.description.trim(),
    correctiveActions: action ? [action] : [],
    operator: form.operator.trim(),
    resolved: false,
  };
}
