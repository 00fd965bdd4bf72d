// The tables of the PDF report: the columns of each section, how each value is
// written into its cell, and the colour style each cell takes. The PDF's own
// texts keep to plain ASCII where the printed form has always done so
// ("Effectue", "Resolu", "Eau glacee").

import { formatDateTimeSeconds, formatShortDate } from '@/shell/formatters';
import type { ReportSectionId } from './reportModel';

type Fields = Record<string, unknown>;

export interface Column {
  header: string;
  /** the cell's text before the empty-cell rule */
  write: (record: Fields) => string;
}

export const EMPTY_CELL = '-';

const isBlank = (value: unknown) => value === undefined || value === null || value === '';

function asText(value: unknown): string {
  if (isBlank(value)) return '';
  if (Array.isArray(value)) return value.join(', ');
  return String(value);
}

/** A column that writes `field` through `written` when the field holds something. */
function column(header: string, field: string, written?: (value: unknown) => string): Column {
  return {
    header,
    write: (record) => {
      const value = record[field];
      if (isBlank(value)) return '';
      return written ? written(value) : asText(value);
    },
  };
}

const suffixed = (suffix: string) => (value: unknown) => `${asText(value)}${suffix}`;
const translated =
  (names: Record<string, string>, otherwise?: string) =>
  (value: unknown): string => {
    const text = asText(value);
    return names[text] ?? otherwise ?? text;
  };

const dateTime = (value: unknown) => formatDateTimeSeconds(value as string);
const dateOnly = (value: unknown) => formatShortDate(value as string);

/** The record's `correctiveActions`, else its older `correctiveAction` text. */
const correctiveActions: Column = {
  header: 'Actions Correctives',
  write: (record) =>
    asText(isBlank(record.correctiveActions) ? record.correctiveAction : record.correctiveActions),
};

export const PDF_COLUMNS: Record<ReportSectionId, readonly Column[]> = {
  temperatures: [
    column('Date/Heure', 'timestamp', dateTime),
    column('Équipement', 'equipmentName'),
    column('Température', 'temperature', suffixed('°C')),
    column('Statut', 'status', (value) => (value === 'ok' ? 'Conforme' : 'Non conforme')),
    column('Opérateur', 'operator'),
    column('Observations', 'observations'),
    column('Actions Correctives', 'correctiveActions'),
  ],
  oils: [
    column('Date/Heure', 'timestamp', dateTime),
    column('Équipement', 'fryerName'),
    column('Résultat', 'tpm', (value) =>
      typeof value === 'number' && Number.isFinite(value) ? `${value}% TPM` : asText(value),
    ),
    column(
      'Statut',
      'status',
      translated({
        'visual-ok': 'Visuel Conforme',
        'visual-alert': 'Visuel Non Conforme',
        ok: 'Excellent',
        excellent: 'Excellent',
        warning: 'Avertissement',
        critical: 'Critique',
      }),
    ),
    column(
      'Action',
      'actionTaken',
      translated({
        changed: 'Changée',
        reused: 'Réutilisée',
        'filtered-reused': 'Filtrée et réutilisée',
      }),
    ),
    column('Opérateur', 'operator'),
  ],
  cleanings: [
    column('Date/Heure', 'timestamp', dateTime),
    column('Zone/Équipement', 'zone'),
    column('Tâche', 'taskName'),
    column('Opérateur', 'operator'),
    column('Statut', 'status', (value) =>
      value === 'completed' || value === 'done' ? 'Effectue' : 'En attente',
    ),
    column('Observations', 'observations'),
  ],
  coolings: [
    column('Date/Heure', 'startTime', dateTime),
    column('Produit', 'productName'),
    column('T° Initiale', 'startTemp', suffixed('°C')),
    column('T° Finale', 'endTemp', suffixed('°C')),
    column('Durée', 'duration', suffixed(' min')),
    column(
      'Statut',
      'status',
      translated({ completed: 'Conforme', 'non-conforme': 'Non conforme' }, 'En cours'),
    ),
    column('Opérateur', 'operator'),
    correctiveActions,
  ],
  cookings: [
    column('Date/Heure', 'timestamp', dateTime),
    column('Produit', 'productName'),
    column('T° Cœur', 'coreTemp', suffixed('°C')),
    column('T° Cible', 'targetTemp', suffixed('°C')),
    column('Équipement', 'equipment'),
    column('Opérateur', 'operator'),
    column('Statut', 'status', (value) => (value === 'conforme' ? 'Conforme' : 'Non conforme')),
    correctiveActions,
  ],
  thermometer_calibrations: [
    column('Date/Heure', 'timestamp', dateTime),
    column('Thermomètre', 'thermometerName'),
    column(
      'Type Test',
      'testType',
      translated({
        'ice-water': 'Eau glacee',
        'boiling-water': 'Eau bouillante',
        reference: 'Reference',
      }),
    ),
    column('Temp. Mesurée', 'measuredTemp', suffixed('°C')),
    column('Temp. Attendue', 'expectedTemp', suffixed('°C')),
    column('Écart', 'deviation', (value) => `${Number(value) > 0 ? '+' : ''}${asText(value)}°C`),
    column('Statut', 'status', (value) => (value === 'conforme' ? 'Conforme' : 'Non conforme')),
    column('Opérateur', 'operator'),
    correctiveActions,
  ],
  hazards: [
    column('Date', 'timestamp', dateOnly),
    column(
      'Type',
      'hazardType',
      translated({
        biological: 'Biologique',
        chemical: 'Chimique',
        physical: 'Physique',
        temperature: 'Temperature',
        hygiene: 'Hygiene',
        equipment: 'Equipement',
      }),
    ),
    column('Description', 'description'),
    column(
      'Sévérité',
      'severity',
      translated({ critical: 'Critique', high: 'Elevee', medium: 'Moyenne' }, 'Faible'),
    ),
    { ...correctiveActions, header: 'Action Corrective' },
    column('Statut', 'resolved', (value) => (value === true ? 'Resolu' : 'En cours')),
  ],
};

/** The text of a cell: "-" for nothing to show, but a 0 is shown. */
export function cellText(column: Column, record: Fields): string {
  const text = column.write(record);
  return text === '' ? EMPTY_CELL : text;
}

export function tableRows(id: ReportSectionId, records: readonly object[]): string[][] {
  const columns = PDF_COLUMNS[id];
  return records.map((record) => columns.map((c) => cellText(c, record as Fields)));
}

// ---- Cell colours -----------------------------------------------------------

export type Rgb = readonly [number, number, number];

export interface CellStyle {
  fill: Rgb;
  text: Rgb;
  bold: boolean;
}

export const CELL_STYLES = {
  conforming: { fill: [220, 252, 231], text: [22, 101, 52], bold: false },
  nonConforming: { fill: [254, 226, 226], text: [153, 27, 27], bold: false },
  warning: { fill: [254, 243, 199], text: [146, 64, 14], bold: false },
  note: { fill: [255, 251, 235], text: [120, 53, 15], bold: true },
} as const satisfies Record<string, CellStyle>;

const STATUS_COLUMN: Record<ReportSectionId, number> = {
  temperatures: 3,
  oils: 3,
  cleanings: 4,
  coolings: 5,
  cookings: 6,
  thermometer_calibrations: 6,
  hazards: 5,
};

/** Free-text columns other than the last one of their table. */
const NOTE_COLUMN: Partial<Record<ReportSectionId, number>> = { cleanings: 5, hazards: 4 };

const CONFORMING_WORDS = new Set([
  'conforme',
  'effectue',
  'excellent',
  'bon',
  'ok',
  'résolu',
  'visuel conforme',
  'completed',
]);
const NON_CONFORMING_WORDS = new Set([
  'non conforme',
  'en attente',
  'alerte',
  'critique',
  'a changer',
  'en cours',
  'visuel non conforme',
]);
const WARNING_WORDS = new Set(['a surveiller', 'avertissement', 'avec reserves', 'warning']);

const firstLine = (text: string) => text.split('\n')[0];

function statusStyle(text: string): CellStyle | null {
  const word = firstLine(text).trim().toLowerCase();
  if (CONFORMING_WORDS.has(word)) return CELL_STYLES.conforming;
  if (NON_CONFORMING_WORDS.has(word)) return CELL_STYLES.nonConforming;
  if (WARNING_WORDS.has(word)) return CELL_STYLES.warning;
  return null;
}

/**
 * The style of a cell (header cells included), or null to keep the table's
 * own. A filled note column outranks the status colour.
 */
export function cellStyle(
  id: ReportSectionId,
  columnIndex: number,
  text: string,
): CellStyle | null {
  const lastColumn = PDF_COLUMNS[id].length - 1;
  const isNoteColumn = columnIndex === NOTE_COLUMN[id] || columnIndex === lastColumn;
  const line = firstLine(text);
  if (isNoteColumn && line.length > 1 && line !== EMPTY_CELL) return CELL_STYLES.note;
  return columnIndex === STATUS_COLUMN[id] ? statusStyle(text) : null;
}
