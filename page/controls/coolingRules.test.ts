import { describe, expect, it } from 'vitest';
import type { CoolingRecord } from '@/storage/types';
import {
  alertCountdownText,
  coolingEndStatus,
  foregroundAlertsDue,
  formatCoolingDuration,
  minutesBetween,
  roundToTenth,
  timedAlertsDue,
} from './coolingRules';

const START = Date.UTC(2026, 5, 1, 10, 0, 0);
const at = (minutes: number, seconds = 0) => START + minutes * 60_000 + seconds * 1000;

describe('cooling duration', () => {
  it.each([
    [120, 29, 120],
    [120, 30, 121],
    [95, 40, 96],
    [0, 0, 0],
  ])('%s min %s s counts as %s min', (minutes, seconds, expected) => {
    expect(minutesBetween(new Date(START).toISOString(), at(minutes, seconds))).toBe(expected);
  });

  it.each([
    [undefined, '-'],
    [0, '0min'],
    [45, '45min'],
    [60, '1h'],
    [65, '1h 5min'],
    [120, '2h'],
    [125, '2h 5min'],
  ])('%s minutes read "%s"', (minutes, text) => {
    expect(formatCoolingDuration(minutes)).toBe(text);
  });
});

describe('cooling conformity', () => {
  it.each([
    ['hot-to-cold', 120, 10, 'completed'],
    ['hot-to-cold', 121, 10, 'non-conforme'],
    ['hot-to-cold', 120, 10.1, 'non-conforme'],
    ['hot-to-cold', 30, -5, 'completed'],
    ['fresh-to-frozen', 90, -24, 'completed'],
    ['fresh-to-frozen', 90, -23.9, 'non-conforme'],
    ['fresh-to-frozen', 121, -30, 'non-conforme'],
  ])('%s in %s min ending at %s°C is %s', (type, minutes, endTemp, status) => {
    expect(coolingEndStatus(type, minutes, endTemp)).toBe(status);
  });

  it('rounds temperatures to a tenth, halves upward', () => {
    expect(roundToTenth(10.04)).toBe(10);
    expect(coolingEndStatus('hot-to-cold', 120, roundToTenth(10.04))).toBe('completed');
    expect(roundToTenth(10.05)).toBe(10.1);
    expect(roundToTenth(1.45)).toBe(1.5);
    expect(roundToTenth(-23.95)).toBe(-23.9);
    expect(roundToTenth(63)).toBe(63);
  });
});

describe('cooling alarm timing', () => {
  const running = (id: string, startMinutesAgo = 0): CoolingRecord => ({
    id,
    productName: id,
    coolingType: 'hot-to-cold',
    startTemp: 63,
    startTime: new Date(START - startMinutesAgo * 60_000).toISOString(),
    status: 'in-progress',
    operator: 'Léa',
  });
  const record = running('sauce');

  it.each([
    [114, 29, false],
    [114, 30, true],
    [115, 0, true],
    [115, 29, true],
    [115, 30, false],
    [130, 0, false],
  ])('the timed check at %s min %s s rings: %s', (minutes, seconds, rings) => {
    expect(timedAlertsDue([record], at(minutes, seconds), new Set())).toHaveLength(rings ? 1 : 0);
  });

  it('rings once per record and never for an ended one', () => {
    expect(timedAlertsDue([record], at(115), new Set(['sauce']))).toEqual([]);
    const ended = { ...record, status: 'completed' };
    expect(timedAlertsDue([ended], at(115), new Set())).toEqual([]);
    expect(foregroundAlertsDue([ended], at(130), new Set())).toEqual([]);
  });

  it('rings on return to the foreground from the 115th minute on, without upper bound', () => {
    const late = running('late', 20);
    expect(foregroundAlertsDue([record, late], at(100), new Set()).map((r) => r.id)).toEqual([
      'late',
    ]);
    expect(
      foregroundAlertsDue([record, late], at(130), new Set(['late'])).map((r) => r.id),
    ).toEqual(['sauce']);
  });

  it.each([
    [0, '(Alerte dans 115 min)'],
    [114, '(Alerte dans 1 min)'],
    [115, '(Alerte déclenchée!)'],
    [130, '(Alerte déclenchée!)'],
  ])('countdown at %s min reads %s', (minutes, text) => {
    expect(alertCountdownText(minutes)).toBe(text);
  });
});
