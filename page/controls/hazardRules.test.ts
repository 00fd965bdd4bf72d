import { describe, expect, it } from 'vitest';
import type { HazardRecord } from '@/storage/types';
import {
  buildHazardDraft,
  EMPTY_HAZARD_FORM,
  hazardActionText,
  hazardCounters,
  hazardSavedDescription,
  isHazardFormComplete,
} from './hazardRules';

const hazard = (severity: string, resolved: boolean): HazardRecord => ({
  id: `hazard-${severity}-${resolved}`,
  timestamp: '2026-12-14T08:00:00.000Z',
  hazardType: 'biological',
  severity,
  description: 'Test',
  correctiveActions: [],
  operator: 'Marie',
  resolved,
});

describe('hazard register rules', () => {
  it('counts every loaded record, not only the twenty shown', () => {
    const records = [
      ...Array.from({ length: 22 }, () => hazard('low', false)),
      hazard('high', true),
      hazard('critical', false),
      hazard('medium', true),
    ];
    expect(hazardCounters(records)).toEqual({
      total: 25,
      open: 23,
      resolved: 2,
      criticalOrHigh: 2,
    });
  });

  it.each([
    ['biological', 'critical', 'Biologique - Gravité: Critique'],
    ['equipment', 'low', 'Équipement - Gravité: Faible'],
    ['radiologique', 'extreme', 'radiologique - Gravité: extreme'],
  ])('describes a saved %s / %s hazard', (type, severity, text) => {
    expect(hazardSavedDescription(type, severity)).toBe(text);
  });

  it('stores the typed action as a one-entry list, or an empty list', () => {
    const form = {
      ...EMPTY_HAZARD_FORM,
      hazardType: 'physical',
      severity: 'high',
      description: 'Morceau de verre',
      operator: 'Marie',
    };
    expect(buildHazardDraft(form)).toEqual({
      hazardType: 'physical',
      severity: 'high',
      description: 'Morceau de verre',
      correctiveActions: [],
      operator: 'Marie',
      resolved: false,
    });
    expect(
      buildHazardDraft({ ...form, correctiveActions: ' Lot isolé ' })?.correctiveActions,
    ).toEqual(['Lot isolé']);
  });

  it.each(['hazardType', 'severity', 'description', 'operator'] as const)(
    'is incomplete without %s',
    (field) => {
      const form = {
        hazardType: 'physical',
        severity: 'high',
        description: 'Verre',
        correctiveActions: '',
        operator: 'Marie',
      };
      expect(isHazardFormComplete(form)).toBe(true);
      expect(isHazardFormComplete({ ...form, [field]: '' })).toBe(false);
    },
  );

  it.each([
    [[], ''],
    [['Lot isolé'], 'Lot isolé'],
    [['A', 'B'], 'A; B'],
  ])('shows the actions %o as "%s"', (actions, text) => {
    expect(hazardActionText({ correctiveActions: actions })).toBe(text);
  });
});
