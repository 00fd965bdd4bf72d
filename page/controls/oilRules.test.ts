import { describe, expect, it } from 'vitest';
import {
  EMPTY_OIL_FORM,
  chooseOilAction,
  gradeOil,
  hasUnsavedInput,
  oilActionRequired,
  oilActionShort,
  oilGradeBadge,
  oilGradeLabel,
  oilThresholdText,
  type OilMethod,
} from './oilRules';

describe('oil grading', () => {
  it.each<[OilMethod, number, string, boolean]>([
    ['digital', 14, 'excellent', false],
    ['digital', 14.1, 'good', false],
    ['digital', 20, 'good', false],
    ['digital', 20.1, 'warning', true],
    ['digital', 21, 'warning', true],
    ['digital', 25, 'warning', true],
    ['digital', 25.1, 'critical', true],
    ['strips', 16, 'excellent', false],
    ['strips', 16.1, 'good', false],
    ['strips', 22, 'good', false],
    ['strips', 22.1, 'warning', true],
    ['strips', 27, 'warning', true],
    ['strips', 27.1, 'critical', true],
  ])('%s at %s TPM is %s (action required: %s)', (method, tpm, status, action) => {
    const grade = gradeOil(method, tpm, 'visual-ok');
    expect(grade).toBe(status);
    expect(oilActionRequired(grade, tpm)).toBe(action);
  });

  it('takes the visual state for a visual check, which stores no TPM', () => {
    expect(gradeOil('visual', undefined, 'visual-ok')).toBe('visual-ok');
    expect(gradeOil('visual', undefined, 'visual-alert')).toBe('visual-alert');
    expect(oilActionRequired('visual-ok', undefined)).toBe(false);
    expect(oilActionRequired('visual-alert', undefined)).toBe(true);
  });

  it('labels grades and unknown values as stored', () => {
    expect(oilGradeLabel('good')).toBe('Bon (≤20 TPM)');
    expect(oilGradeLabel('visual-alert')).toBe('Visuel - Non conforme');
    expect(oilGradeLabel('toString')).toBe('toString');
    expect(oilGradeBadge('excellent')).toEqual({ label: 'Excellent', tone: 'darkGreen' });
    expect(oilGradeBadge('warning')).toEqual({ label: 'Attention', tone: 'yellow' });
    expect(oilGradeBadge('autre')).toEqual({ label: 'autre', tone: 'gray' });
  });

  it('reminds the thresholds of the chosen method', () => {
    expect(oilThresholdText('digital')).toBe(
      'Seuils: Excellent ≤14 | Bon ≤20 | Attention ≤25 | Critique >25',
    );
    expect(oilThresholdText('strips')).toBe(
      'Seuils: Excellent ≤16 | Bon ≤22 | Attention ≤27 | Critique >27',
    );
  });
});

describe('oil corrective action', () => {
  it('is a single choice', () => {
    expect(chooseOilAction('', 'reused', true)).toBe('reused');
    expect(chooseOilAction('reused', 'changed', true)).toBe('changed');
    expect(chooseOilAction('changed', 'changed', false)).toBe('');
    expect(chooseOilAction('changed', 'reused', false)).toBe('changed');
  });

  it.each([
    ['reused', 'Réutilisée'],
    ['filtered-reused', 'Filtrée'],
    ['changed', 'Changée'],
    ['', '-'],
    [undefined, '-'],
  ])('shows action %s as %s', (action, text) => {
    expect(oilActionShort(action)).toBe(text);
  });
});

describe('oil unsaved input', () => {
  it.each([
    ['empty form', EMPTY_OIL_FORM, false],
    ['method alone', { ...EMPTY_OIL_FORM, method: 'strips' as const }, false],
    ['visual state alone', { ...EMPTY_OIL_FORM, visualStatus: 'visual-alert' as const }, false],
    ['operator typed', { ...EMPTY_OIL_FORM, operator: 'M' }, true],
    ['fryer chosen', { ...EMPTY_OIL_FORM, fryerId: 'fryer-1' }, true],
    ['TPM typed', { ...EMPTY_OIL_FORM, tpm: '0' }, true],
  ])('%s → %s', (_name, form, unsaved) => {
    expect(hasUnsavedInput(form)).toBe(unsaved);
  });
});
