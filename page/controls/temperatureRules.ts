// Conformity of a temperature reading against its equipment's range.
import type { Equipment, TemperatureRecord } from '@/storage/types';
import type { BadgeTone } from '@/shell/ui';
import { isPlausibleTemperature } from '@/shell/temperatureRange';

export type TemperatureStatus = 'ok' | 'alert';

const TEMPERATURE_TYPES = ['cold', 'freezer', 'hot'] as const;

export const EQUIPMENT_TYPE_LABELS: Record<string, string> = {
  cold: 'Froid',
  freezer: 'Congélation',
  hot: 'Chaud',
};

/**
 * Cold rooms and freezers must stay within [minTemp, maxTemp], bounds
 * included; a hot-holding unit only has a floor (minTemp), its maxTemp is
 * informative.
 */
export function temperatureStatus(
  temperature: number,
  equipment: Pick<Equipment, 'type' | 'minTemp' | 'maxTemp'>,
): TemperatureStatus {
  if (equipment.type === 'cold' || equipment.type === 'freezer') {
    return temperature >= equipment.minTemp && temperature <= equipment.maxTemp ? 'ok' : 'alert';
  }
  return temperature >= equipment.minTemp ? 'ok' : 'alert';
}

/** Equipment offered in the selector: active cold, freezer or hot units, in stored order. */
export function selectableEquipment(equipment: readonly Equipment[]): Equipment[] {
  return equipment.filter(
    (e) => e.isActive && (TEMPERATURE_TYPES as readonly string[]).includes(e.type),
  );
}

/** A reading's text, or null when it holds no plausible temperature ("0" is one). */
export function parseReading(text: string): number | null {
  if (text.trim() === '') return null;
  const value = Number(text);
  return isPlausibleTemperature(value) ? value : null;
}

export interface TemperatureForm {
  equipmentId: string;
  temperature: string;
  operator: string;
  observations: string;
}

export const EMPTY_TEMPERATURE_FORM: TemperatureForm = {
  equipmentId: '',
  temperature: '',
  operator: '',
  observations: '',
};

export function canRecordReading(form: TemperatureForm, selectableCount: number): boolean {
  return (
    selectableCount > 0 &&
    form.equipmentId !== '' &&
    parseReading(form.temperature) !== null &&
    form.operator.trim() !== ''
  );
}

export function temperatureToastDescription(
  equipmentName: string,
  temperature: number,
  status: string,
): string {
  return `${equipmentName} - ${temperature}°C (${status === 'ok' ? 'Conforme' : 'Non conforme'})`;
}

export function temperatureBadge(status: string): { label: string; tone: BadgeTone } {
  if (status === 'ok') return { label: 'Conforme', tone: 'green' };
  if (status === 'alert') return { label: 'Non-conforme', tone: 'red' };
  return { label: 'Statut inconnu', tone: 'gray' };
}

/** Older records keep their remarks under `notes`. */
export function recordObservations(record: Pick<TemperatureRecord, 'observations' | 'notes'>) {
  return record.observations || record.notes || '';
}

export const RECENT_TEMPERATURE_COUNT = 8;
