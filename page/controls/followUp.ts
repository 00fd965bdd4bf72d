// Follow-up of a non-conforming cooking or calibration record: it waits
// ("En attente") until someone marks its corrective action as resolved.
import { isPlausibleTemperature } from '@/shell/temperatureRange';

export interface FollowUpFields {
  operator?: string;
  correctiveActions?: string[];
  actionResolved?: boolean;
  resolvedAt?: string;
  resolvedBy?: string;
}

export interface ResolutionChanges {
  actionResolved: true;
  resolvedAt: string;
  resolvedBy: string;
}

/** A record without a list, or with an empty one, has no corrective actions. */
export function hasCorrectiveActions(record: FollowUpFields): boolean {
  return (record.correctiveActions?.length ?? 0) > 0;
}

/** "Résolu", "En attente", or empty when the record has no corrective action. */
export function followUpLabel(record: FollowUpFields): '' | 'Résolu' | 'En attente' {
  if (record.actionResolved === true) return 'Résolu';
  return hasCorrectiveActions(record) ? 'En attente' : '';
}

/** The resolve button is offered only while actions wait for their resolution. */
export function canResolve(record: FollowUpFields): boolean {
  return hasCorrectiveActions(record) && record.actionResolved !== true;
}

export function resolutionChanges(record: FollowUpFields, now: Date): ResolutionChanges {
  return {
    actionResolved: true,
    resolvedAt: now.toISOString(),
    resolvedBy: record.operator?.trim() ? record.operator : 'Utilisateur',
  };
}

/** A form text counts as filled when it holds anything but blanks ("0" is filled). */
export function isFilled(text: string): boolean {
  return text.trim() !== '';
}

/** A typed temperature: a plausible real number, or null when the text is not one. */
export function parseTemperature(text: string): number | null {
  if (!isFilled(text)) return null;
  const value = Number(text.trim().replace(',', '.'));
  return isPlausibleTemperature(value) ? value : null;
}
