import { describe, expect, it } from 'vitest';
import type { ThermometerCalibration } from '@/storage/types';
import {
  buildCalibrationCsv,
  buildCalibrationDraft,
  CALIBRATION_CSV_HEADER,
  calibrationCsvFileName,
  calibrationCsvLine,
  calibrationDeviation,
  calibrationStatus,
  csvField,
  deviationText,
  EMPTY_CALIBRATION_FORM,
  isCalibrationFormComplete,
  observationPreview,
  testTypeLabel,
  withTestType,
  type CalibrationForm,
} from './calibrationRules';

const form = (change: Partial<CalibrationForm>): CalibrationForm => ({
  ...EMPTY_CALIBRATION_FORM,
  thermometerName: 'Sonde 1',
  operator: 'Marie',
  ...change,
});

describe('calibration conformity', () => {
  it.each([
    { testType: 'ice-water', measured: '0.5', status: 'conforme' },
    { testType: 'ice-water', measured: '-0.5', status: 'conforme' },
    { testType: 'ice-water', measured: '0.6', status: 'non-conforme' },
    { testType: 'ice-water', measured: '-0.6', status: 'non-conforme' },
    { testType: 'boiling-water', measured: '99.5', status: 'conforme' },
    { testType: 'boiling-water', measured: '99.4', status: 'non-conforme' },
    { testType: 'boiling-water', measured: '100.5', status: 'conforme' },
  ])('$testType measured at $measured is $status', ({ testType, measured, status }) => {
    const draft = buildCalibrationDraft(withTestType(form({ measuredTemp: measured }), testType));
    expect(draft?.status).toBe(status);
  });

  it('judges the deviation to the hundredth, not on a binary remainder', () => {
    // 3.7 - 3.2 is 0.5000000000000004 in binary arithmetic
    expect(calibrationDeviation(3.7, 3.2)).toBe(0.5);
    expect(calibrationStatus(calibrationDeviation(3.7, 3.2))).toBe('conforme');
    expect(calibrationStatus(calibrationDeviation(3.71, 3.2))).toBe('non-conforme');
  });

  it.each([
    [0.25, '+0.3°C'],
    [0, '0.0°C'],
    [-0.6, '-0.6°C'],
    [1.2, '+1.2°C'],
    [undefined, '-'],
  ])('deviation %s is shown as %s', (deviation, text) => {
    expect(deviationText(deviation)).toBe(text);
  });
});

describe('calibration form', () => {
  it('sets the reference of fixed tests and keeps it for a reference thermometer', () => {
    const boiling = withTestType(EMPTY_CALIBRATION_FORM, 'boiling-water');
    expect(boiling.expectedTemp).toBe('100');
    const reference = withTestType(boiling, 'reference');
    expect(reference.expectedTemp).toBe('100');
    expect(withTestType({ ...reference, expectedTemp: '4' }, 'ice-water').expectedTemp).toBe('0');
  });

  it('is incomplete without an expected temperature', () => {
    const reference = withTestType(form({ measuredTemp: '4' }), 'reference');
    expect(isCalibrationFormComplete(reference)).toBe(true);
    expect(isCalibrationFormComplete({ ...reference, expectedTemp: '' })).toBe(false);
  });

  it('shows unknown test types unchanged', () => {
    expect(testTypeLabel('ice-water')).toBe('🧊 Eau glacée (0°C)');
    expect(testTypeLabel('infrarouge')).toBe('infrarouge');
  });

  it('cuts long observations to 50 characters', () => {
    expect(observationPreview('a'.repeat(51))).toBe(`${'a'.repeat(50)}...`);
    expect(observationPreview('a'.repeat(50))).toBe('a'.repeat(50));
    expect(observationPreview(undefined)).toBe('-');
  });
});

describe('calibration CSV', () => {
  const local = new Date(2026, 11, 14, 9, 5, 7);
  const resolved = new Date(2026, 11, 15, 18, 0, 1);
  const nonConforming: ThermometerCalibration = {
    id: 'calibration-1',
    timestamp: local.toISOString(),
    thermometerName: 'Sonde "cuisine"',
    testType: 'boiling-water',
    expectedTemp: 100,
    measuredTemp: 99.2,
    deviation: -0.8,
    status: 'non-conforme',
    operator: 'Marie',
    observations: 'Lecture "instable", à revoir',
    correctiveActions: ['Thermomètre recalibré', 'Thermomètre remplacé'],
    actionResolved: true,
    resolvedAt: resolved.toISOString(),
    resolvedBy: 'Marie',
  };

  it('quotes every field and doubles quotes inside', () => {
    expect(csvField('a "b", c')).toBe('"a ""b"", c"');
    expect(csvField(undefined)).toBe('""');
    expect(calibrationCsvLine(nonConforming)).toBe(
      [
        '"Sonde ""cuisine"""',
        '"♨️ Eau bouillante (100°C)"',
        '"14/12/2026 09:05:07"',
        '"100"',
        '"99.2"',
        '"-0.8"',
        '"Non-conforme"',
        '"Marie"',
        '"Lecture ""instable"", à revoir"',
        '"Thermomètre recalibré; Thermomètre remplacé"',
        '"Résolu"',
        '"15/12/2026 18:00:01"',
        '"Marie"',
      ].join(','),
    );
  });

  it.each([
    [{ correctiveActions: ['Thermomètre recalibré'], actionResolved: false }, 'En attente'],
    [{ correctiveActions: [], actionResolved: undefined }, ''],
  ])('writes the follow-up state of %o as "%s"', (change, state) => {
    const line = calibrationCsvLine({
      ...nonConforming,
      ...change,
      resolvedAt: undefined,
      resolvedBy: undefined,
    });
    expect(line.endsWith(`"${state}","",""`)).toBe(true);
  });

  it('starts with a byte-order mark and the header, one line per calibration', () => {
    const conforming = { ...nonConforming, id: 'calibration-2', status: 'conforme', deviation: 0 };
    const csv = buildCalibrationCsv([nonConforming, conforming]);
    expect(csv.startsWith('\uFEFF' + CALIBRATION_CSV_HEADER + '\n')).toBe(true);
    expect(csv.split('\n')).toHaveLength(3);
    expect(csv.split('\n')[2]).toContain('"0.0","Conforme"');
  });

  it('names the file after the UTC date', () => {
    expect(calibrationCsvFileName(new Date('2026-12-14T23:30:00Z'))).toBe(
      'calibrations_thermometres_2026-12-14.csv',
    );
  });
});
