import { describe, expect, it } from 'vitest';
import type { Equipment } from '@/storage/types';
import {
  EMPTY_TEMPERATURE_FORM,
  canRecordReading,
  recordObservations,
  selectableEquipment,
  temperatureBadge,
  temperatureStatus,
  temperatureToastDescription,
} from './temperatureRules';

const fridge = { type: 'cold', minTemp: 0, maxTemp: 4 };
const freezer = { type: 'freezer', minTemp: -22, maxTemp: -18 };
const hotUnit = { type: 'hot', minTemp: 63, maxTemp: 85 };

describe('temperature conformity', () => {
  it.each([
    ['fridge', fridge, 0, 'ok'],
    ['fridge', fridge, 4, 'ok'],
    ['fridge', fridge, 4.1, 'alert'],
    ['fridge', fridge, -0.1, 'alert'],
    ['freezer', freezer, -18, 'ok'],
    ['freezer', freezer, -22, 'ok'],
    ['freezer', freezer, -17.9, 'alert'],
    ['freezer', freezer, -22.1, 'alert'],
    ['hot unit', hotUnit, 63, 'ok'],
    ['hot unit (no upper bound)', hotUnit, 95, 'ok'],
    ['hot unit', hotUnit, 62.9, 'alert'],
  ])('%s at %s°C is %s', (_name, equipment, temperature, status) => {
    expect(temperatureStatus(temperature as number, equipment)).toBe(status);
  });
});

describe('temperature form', () => {
  const filled = { ...EMPTY_TEMPERATURE_FORM, equipmentId: 'equip-1', operator: 'Léa' };

  it.each([
    ['"0" counts as filled', { ...filled, temperature: '0' }, 1, true],
    ['negative reading', { ...filled, temperature: '-18.5' }, 1, true],
    ['empty temperature', { ...filled, temperature: '' }, 1, false],
    ['lowest plausible reading', { ...filled, temperature: '-80' }, 1, true],
    ['colder than any kitchen', { ...filled, temperature: '-80.1' }, 1, false],
    ['1e308 °C', { ...filled, temperature: '1e308' }, 1, false],
    ['blank operator', { ...filled, temperature: '3', operator: '  ' }, 1, false],
    ['no equipment chosen', { ...filled, temperature: '3', equipmentId: '' }, 1, false],
    ['no selectable equipment', { ...filled, temperature: '3' }, 0, false],
  ])('%s', (_name, form, count, allowed) => {
    expect(canRecordReading(form, count)).toBe(allowed);
  });

  it('offers only active cold, freezer and hot units in stored order', () => {
    const make = (id: string, type: string, isActive = true): Equipment => ({
      id,
      name: id,
      type,
      zone: 'Cuisine',
      minTemp: 0,
      maxTemp: 4,
      isActive,
    });
    const list = [
      make('b', 'hot'),
      make('a', 'cold'),
      make('c', 'freezer', false),
      make('d', 'storage'),
      make('e', 'freezer'),
    ];
    expect(selectableEquipment(list).map((e) => e.id)).toEqual(['b', 'a', 'e']);
  });
});

describe('temperature texts', () => {
  it('describes the saved reading in the toast', () => {
    expect(temperatureToastDescription('Frigo 1', 3.5, 'ok')).toBe('Frigo 1 - 3.5°C (Conforme)');
    expect(temperatureToastDescription('Frigo 1', 5.2, 'alert')).toBe(
      'Frigo 1 - 5.2°C (Non conforme)',
    );
  });

  it.each([
    ['ok', 'Conforme', 'green'],
    ['alert', 'Non-conforme', 'red'],
    ['checked', 'Statut inconnu', 'gray'],
  ])('badge of status %s', (status, label, tone) => {
    expect(temperatureBadge(status)).toEqual({ label, tone });
  });

  it('reads remarks from observations, then notes', () => {
    expect(recordObservations({ observations: 'porte', notes: 'x' })).toBe('porte');
    expect(recordObservations({ notes: 'ancienne note' })).toBe('ancienne note');
    expect(recordObservations({})).toBe('');
  });
});
