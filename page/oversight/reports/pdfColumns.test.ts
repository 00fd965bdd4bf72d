import { describe, expect, it } from 'vitest';
import { CELL_STYLES, cellStyle, PDF_COLUMNS, tableRows } from './pdfColumns';
import type { ReportSectionId } from './reportModel';

const row = (id: ReportSectionId, record: object) => tableRows(id, [record])[0];
const cell = (id: ReportSectionId, header: string, record: object) =>
  row(id, record)[PDF_COLUMNS[id].findIndex((c) => c.header === header)];

describe('PDF cell texts', () => {
  it.each<[string, ReportSectionId, string, object, string]>([
    ['a 0 reading is printed', 'temperatures', 'Température', { temperature: 0 }, '0°C'],
    ['a missing reading is "-"', 'temperatures', 'Température', {}, '-'],
    ['"ok" reads Conforme', 'temperatures', 'Statut', { status: 'ok' }, 'Conforme'],
    ['"alert" reads Non conforme', 'temperatures', 'Statut', { status: 'alert' }, 'Non conforme'],
    [
      'actions joined',
      'temperatures',
      'Actions Correctives',
      { correctiveActions: ['A', 'B'] },
      'A, B',
    ],
    ['no actions is "-"', 'temperatures', 'Actions Correctives', { correctiveActions: [] }, '-'],
    ['empty observations are "-"', 'temperatures', 'Observations', { observations: '' }, '-'],
    ['a 0 TPM is printed', 'oils', 'Résultat', { tpm: 0 }, '0% TPM'],
    ['an unknown oil status as stored', 'oils', 'Statut', { status: 'good' }, 'good'],
    ['oil changed', 'oils', 'Action', { actionTaken: 'changed' }, 'Changée'],
    ['no oil action is "-"', 'oils', 'Action', { actionTaken: '' }, '-'],
    ['cleaning done', 'cleanings', 'Statut', { status: 'completed' }, 'Effectue'],
    ['cooling running', 'coolings', 'Statut', { status: 'in-progress' }, 'En cours'],
    ['cooling without end', 'coolings', 'T° Finale', { startTemp: 70 }, '-'],
    ['a 0 min cooling', 'coolings', 'Durée', { duration: 0 }, '0 min'],
    [
      'older single action text',
      'coolings',
      'Actions Correctives',
      { correctiveAction: 'Jeté' },
      'Jeté',
    ],
    ['positive deviation', 'thermometer_calibrations', 'Écart', { deviation: 0.5 }, '+0.5°C'],
    ['negative deviation', 'thermometer_calibrations', 'Écart', { deviation: -1 }, '-1°C'],
    ['no deviation', 'thermometer_calibrations', 'Écart', { deviation: 0 }, '0°C'],
    ['ice water', 'thermometer_calibrations', 'Type Test', { testType: 'ice-water' }, 'Eau glacee'],
    ['hazard severity', 'hazards', 'Sévérité', { severity: 'low' }, 'Faible'],
    ['hazard open', 'hazards', 'Statut', { resolved: false }, 'En cours'],
    ['hazard resolved', 'hazards', 'Statut', { resolved: true }, 'Resolu'],
  ])('%s', (_name, id, header, record, text) => {
    expect(cell(id, header, record)).toBe(text);
  });

  it('writes dates in local time, with seconds, and the hazard date alone', () => {
    const timestamp = new Date(2026, 11, 31, 23, 59, 58).toISOString();
    expect(cell('cookings', 'Date/Heure', { timestamp })).toBe('31/12/2026 23:59:58');
    expect(cell('hazards', 'Date', { timestamp })).toBe('31/12/2026');
  });
});

describe('PDF cell colours', () => {
  it.each<[string, ReportSectionId, number, string, keyof typeof CELL_STYLES | null]>([
    ['conforming status', 'temperatures', 3, 'Conforme', 'conforming'],
    ['non-conforming status', 'temperatures', 3, 'Non conforme', 'nonConforming'],
    ['running cooling', 'coolings', 5, 'En cours', 'nonConforming'],
    ['warning', 'oils', 3, 'Avertissement', 'warning'],
    ['unknown oil status', 'oils', 3, 'good', null],
    ['same word outside the status column', 'temperatures', 1, 'Conforme', null],
    ['header of the status column', 'temperatures', 3, 'Statut', null],
    ['filled last column', 'temperatures', 6, 'Porte fermée', 'note'],
    ['empty last column', 'temperatures', 6, '-', null],
    ['oil operator, the last column', 'oils', 5, 'Léa', 'note'],
    ['header of the last column', 'temperatures', 6, 'Actions Correctives', 'note'],
    ['cleaning observations', 'cleanings', 5, 'RAS sous évier', 'note'],
    ['hazard actions', 'hazards', 4, 'Lot isolé', 'note'],
    ['hazard status is the last column', 'hazards', 5, 'En cours', 'note'],
  ])('%s', (_name, id, column, text, style) => {
    expect(cellStyle(id, column, text)).toBe(style ? CELL_STYLES[style] : null);
  });
});
