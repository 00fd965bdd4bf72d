import { describe, expect, it } from 'vitest';
import { canResolve, followUpLabel, parseTemperature, resolutionChanges } from './followUp';

describe('follow-up of corrective actions', () => {
  it.each([
    [{}, '', false],
    [{ correctiveActions: [] }, '', false],
    [{ correctiveActions: ['A'] }, 'En attente', true],
    [{ correctiveActions: ['A'], actionResolved: false }, 'En attente', true],
    [{ correctiveActions: ['A'], actionResolved: true }, 'Résolu', false],
  ])('%o reads "%s", resolvable: %s', (record, label, resolvable) => {
    expect(followUpLabel(record)).toBe(label);
    expect(canResolve(record)).toBe(resolvable);
  });

  it('is resolved by the record operator, or "Utilisateur" when it has none', () => {
    const now = new Date('2026-12-14T10:00:00.000Z');
    expect(resolutionChanges({ operator: 'Marie' }, now)).toEqual({
      actionResolved: true,
      resolvedAt: '2026-12-14T10:00:00.000Z',
      resolvedBy: 'Marie',
    });
    expect(resolutionChanges({ operator: '' }, now).resolvedBy).toBe('Utilisateur');
    expect(resolutionChanges({}, now).resolvedBy).toBe('Utilisateur');
  });

  it.each([
    ['0', 0],
    ['-0.5', -0.5],
    ['62.9', 62.9],
    ['', null],
    ['  ', null],
    ['abc', null],
  ])('reads the temperature "%s" as %s', (text, value) => {
    expect(parseTemperature(text)).toBe(value);
  });
});
