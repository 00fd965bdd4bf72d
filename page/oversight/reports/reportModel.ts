// What a report is made of: its section kinds (in report order), the report
// handed to the viewer and to the PDF writer, and the selection rules of the
// content step.

import type {
  CleaningRecord,
  CookingRecord,
  CoolingRecord,
  DateRangeData,
  HazardRecord,
  OilRecord,
  TemperatureRecord,
  ThermometerCalibration,
} from '@/storage/types';

/** The record lists of a section, by section id. */
export interface SectionRecords {
  temperatures: TemperatureRecord;
  oils: OilRecord;
  coolings: CoolingRecord;
  cookings: CookingRecord;
  thermometer_calibrations: ThermometerCalibration;
  cleanings: CleaningRecord;
  hazards: HazardRecord;
}

export type ReportSectionId = keyof SectionRecords;
/** "receptions" is only ever selected through "Tout sélectionner" and adds a summary line. */
export type SelectableId = ReportSectionId | 'receptions';

export interface SectionKind {
  id: ReportSectionId;
  /** checkbox label of the content step */
  label: string;
  icon: string;
  /** title of the section in the viewer and the PDF */
  title: string;
  /** where the period's records of this kind are */
  list: keyof Omit<DateRangeData, 'totalRecords'>;
}

/** Every report lists its sections in this order. */
export const SECTION_KINDS: readonly SectionKind[] = [
  {
    id: 'temperatures',
    label: 'Relevés de Température',
    icon: '🌡️',
    title: 'Relevés de Température',
    list: 'temperatures',
  },
  { id: 'oils', label: "Contrôles d'Huile", icon: '🛢️', title: "Contrôles d'Huile", list: 'oils' },
  {
    id: 'coolings',
    label: 'Refroidissements',
    icon: '❄️',
    title: 'Refroidissements',
    list: 'coolings',
  },
  {
    id: 'cookings',
    label: 'Contrôles de Cuisson',
    icon: '🔥',
    title: 'Contrôles de Cuisson',
    list: 'cookings',
  },
  {
    id: 'thermometer_calibrations',
    label: 'Calibrations Thermomètres',
    icon: '⚙️',
    title: 'Calibrations des Thermomètres',
    list: 'thermometerCalibrations',
  },
  {
    id: 'cleanings',
    label: 'Plan de Nettoyage',
    icon: '🧹',
    title: 'Plan de Nettoyage',
    list: 'cleanings',
  },
  { id: 'hazards', label: 'Dangers', icon: '⚠️', title: 'Dangers', list: 'hazards' },
];

/** The seven section ids and "receptions": what "Tout sélectionner" selects. */
export const ALL_SELECTABLE_IDS: readonly SelectableId[] = [
  ...SECTION_KINDS.map((kind) => kind.id),
  'receptions',
];

export type ReportSection = {
  [Id in ReportSectionId]: {
    id: Id;
    title: string;
    count: number;
    items: SectionRecords[Id][];
  };
}[ReportSectionId];

export interface SummaryLine {
  label: string;
  value: number;
}

export interface ReportMetadata {
  companyName: string;
  /** "Du 01/12/2026 au 31/12/2026" */
  period: string;
}

export interface Report {
  summary: SummaryLine[];
  sections: ReportSection[];
  metadata: ReportMetadata;
}

/** Label of the select-all button: it empties the selection only when all eight ids are in it. */
export function selectAllLabel(selected: ReadonlySet<SelectableId>): string {
  return isEverythingSelected(selected) ? 'Tout désélectionner' : 'Tout sélectionner';
}

/** What the select-all button does to the selection. */
export function toggleAll(selected: ReadonlySet<SelectableId>): Set<SelectableId> {
  return isEverythingSelected(selected) ? new Set() : new Set(ALL_SELECTABLE_IDS);
}

/** One checkbox click. */
export function toggleOne(
  selected: ReadonlySet<SelectableId>,
  id: SelectableId,
): Set<SelectableId> {
  const next = new Set(selected);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}

function isEverythingSelected(selected: ReadonlySet<SelectableId>): boolean {
  return selected.size === ALL_SELECTABLE_IDS.length;
}
