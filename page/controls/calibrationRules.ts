import type { SelectOption } from '@/shell/ui';
import { formatDateTimeSeconds } from '@/shell/formatters';
import type { ThermometerCalibration } from '@/storage/types';
import { followUpLabel, isFilled, parseTemperature } from './followUp';

export type CalibrationStatus = 'conforme' | 'non-conforme';

/** Largest accepted gap between measured and expected temperature, inclusive. */
export const CALIBRATION_TOLERANCE = 0.5;

interface TestType {
  value: string;
  label: string;
  /** The reference of a fixed test; null when the user types it. */
  fixedExpected: string | null;
}

export const TEST_TYPES: readonly TestType[] = [
  { value: 'ice-water', label: '🧊 Eau glacée (0°C)', fixedExpected: '0' },
  { value: 'boiling-water', label: '♨️ Eau bouillante (100°C)', fixedExpected: '100' },
  { value: 'reference', label: '📏 Thermomètre de référence', fixedExpected: null },
];

export const TEST_TYPE_OPTIONS: readonly SelectOption[] = TEST_TYPES.map(({ value, label }) => ({
  value,
  label,
}));

/** Label of a test type; a value outside the list is shown unchanged. */
export function testTypeLabel(testType: string): string {
  return TEST_TYPES.find((t) => t.value === testType)?.label ?? testType;
}

export interface CalibrationForm {
  thermometerName: string;
  testType: string;
  expectedTemp: string;
  measuredTemp: string;
  operator: string;
  observations: string;
}

export const EMPTY_CALIBRATION_FORM: Readonly<CalibrationForm> = {
  thermometerName: '',
  testType: 'ice-water',
  expectedTemp: '0',
  measuredTemp: '',
  operator: '',
  observations: '',
};

/** Ice and boiling water set their own reference; a reference thermometer keeps the last value. */
export function withTestType(form: CalibrationForm, testType: string): CalibrationForm {
  const fixed = TEST_TYPES.find((t) => t.value === testType)?.fixedExpected ?? null;
  return { ...form, testType, expectedTemp: fixed ?? form.expectedTemp };
}

export function isExpectedEditable(testType: string): boolean {
  return testType === 'reference';
}

/**
 * Measured minus expected, to the hundredth as the store keeps it, so that
 * e.g. 3.7 against 3.2 is judged on 0.5 and not on a binary remainder.
 */
export function calibrationDeviation(measuredTemp: number, expectedTemp: number): number {
  return Math.round((measuredTemp - expectedTemp) * 100) / 100;
}

export function isWithinTolerance(deviation: number): boolean {
  return Math.abs(deviation) <= CALIBRATION_TOLERANCE;
}

export function calibrationStatus(deviation: number): CalibrationStatus {
  return isWithinTolerance(deviation) ? 'conforme' : 'non-conforme';
}

/** "+0.3°C" for 0.25, "0.0°C" for 0, "-0.6°C" for -0.6; "-" when no deviation is stored. */
export function deviationText(deviation: number | undefined): string {
  if (typeof deviation !== 'number' || !Number.isFinite(deviation)) return '-';
  return `${deviation > 0 ? '+' : ''}${deviation.toFixed(1)}°C`;
}

/** Observations cut to their first 50 characters for the table. */
export function observationPreview(observations: string | undefined, max = 50): string {
  if (!observations) return '-';
  return observations.length > max ? `${observations.slice(0, max)}...` : observations;
}

export function isCalibrationFormComplete(form: CalibrationForm): boolean {
  return (
    isFilled(form.thermometerName) &&
    isFilled(form.operator) &&
    parseTemperature(form.expectedTemp) !== null &&
    parseTemperature(form.measuredTemp) !== null
  );
}

export interface CalibrationDraft {
  thermometerName: string;
  testType: string;
  expectedTemp: number;
  measuredTemp: number;
  deviation: number;
  operator: string;
  status: CalibrationStatus;
  observations?: string;
  correctiveActions?: string[];
}

/** The record to store for a complete form; null when the form is not complete. */
export function buildCalibrationDraft(form: CalibrationForm): CalibrationDraft | null {
  const expectedTemp = parseTemperature(form.expectedTemp);
  const measuredTemp = parseTemperature(form.measuredTemp);
  if (!isCalibrationFormComplete(form) || expectedTemp === null || measuredTemp === null)
    return null;
  const deviation = calibrationDeviation(measuredTemp, expectedTemp);
  const draft: CalibrationDraft = {
    thermometerName: form.thermometerName.trim(),
    testType: form.testType,
    expectedTemp,
    measuredTemp,
    deviation,
    operator: form.operator.trim(),
    status: calibrationStatus(deviation),
  };
  if (isFilled(form.observations)) draft.observations = form.observations.trim();
  return draft;
}

// ---- CSV export -------------------------------------------------------------

export const CALIBRATION_CSV_HEADER =
  'Thermomètre,Type de Test,Date/Heure,Température Attendue (°C),Température Mesurée (°C),Écart (°C),Statut,Opérateur,Observations,Actions Correctives,Statut Action,Résolu le,Résolu par';

export const CALIBRATION_CSV_TYPE = 'text/csv;charset=utf-8;';

/** Every field is quoted; a quote inside is doubled. */
export function csvField(value: string | number | undefined | null): string {
  return `"${String(value ?? '').replaceAll('"', '""')}"`;
}

export function calibrationCsvLine(record: ThermometerCalibration): string {
  const actions = record.correctiveActions ?? [];
  return [
    record.thermometerName,
    testTypeLabel(record.testType),
    formatDateTimeSeconds(record.timestamp),
    record.expectedTemp,
    record.measuredTemp,
    Number(record.deviation).toFixed(1),
    record.status === 'conforme' ? 'Conforme' : 'Non-conforme',
    record.operator,
    record.observations ?? '',
    actions.join('; '),
    followUpLabel(record),
    record.resolvedAt ? formatDateTimeSeconds(record.resolvedAt) : '',
    record.resolvedBy ?? '',
  ]
    .map(csvField)
    .join(',');
}

/** Byte-order mark, header line, then one line per calibration, separated by line feeds. */
export function buildCalibrationCsv(records: readonly ThermometerCalibration[]): string {
  return '\uFEFF' + [CALIBRATION_CSV_HEADER, ...records.map(calibrationCsvLine)].join('\n');
}

/** "calibrations_thermometres_2026-12-14.csv" (date in UTC). */
export function calibrationCsvFileName(now: Date): string {
  return `calibrations_thermometres_${now.toISOString().slice(0, 10)}.csv`;
}
