import { describe, expect, it } from 'vitest';
import { oilActionText, oilStatusBadge, orDash, statusBadge, withUnit } from './viewerFormat';

describe('viewer texts', () => {
  it.each([
    [0, '°C', '0°C'],
    [3.5, '°C', '3.5°C'],
    [undefined, '°C', '-'],
    ['', ' min', '-'],
  ])('%j with %j reads %j', (value, unit, text) => {
    expect(withUnit(value, unit)).toBe(text);
  });

  it('shows "-" for nothing but keeps a 0', () => {
    expect([orDash(undefined), orDash(''), orDash(null), orDash(0), orDash('Léa')]).toEqual([
      '-',
      '-',
      '-',
      '0',
      'Léa',
    ]);
  });

  it.each([
    ['ok', 'Conforme', 'green'],
    ['alert', 'Non conforme', 'red'],
    ['done', 'Effectué', 'green'],
    ['resolved', 'Résolu', 'green'],
    ['warning', 'Avertissement', 'red'],
    ['bizarre', 'bizarre', 'red'],
    ['', 'En attente', 'red'],
  ])('temperature status %j reads %j (%s)', (status, text, tone) => {
    expect(statusBadge(status)).toEqual({ text, tone });
  });

  it('translates the oil badges', () => {
    expect(oilStatusBadge('visual-alert')).toEqual({ text: 'Visuel Non Conforme', tone: 'red' });
    expect(oilStatusBadge('good').text).toBe('good');
    expect([oilActionText('filtered-reused'), oilActionText('other'), oilActionText('')]).toEqual([
      'Filtrée et réutilisée',
      'other',
      '-',
    ]);
  });
});
