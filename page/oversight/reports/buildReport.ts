// Turns the records of a period into a report: the selected sections that have
// records, the summary lines of the selected ids, and the header texts.

import type { DateRangeData } from '@/storage/types';
import {
  SECTION_KINDS,
  type Report,
  type ReportSection,
  type SelectableId,
  type SummaryLine,
} from './reportModel';
import { periodText, type Period } from './reportPeriod';

export const UNDEFINED_COMPANY = 'Non défini';

interface SummaryRule {
  id: SelectableId;
  label: string;
  count: (data: DateRangeData) => number;
}

/** The summary lines after "Total des Enregistrements", in their order. */
const SUMMARY_RULES: readonly SummaryRule[] = [
  {
    id: 'temperatures',
    label: 'Alertes Température',
    count: (d) => d.temperatures.filter((r) => r.status === 'alert').length,
  },
  {
    id: 'oils',
    label: "Changements d'Huile",
    count: (d) => d.oils.filter((r) => r.actionTaken === 'changed').length,
  },
  { id: 'cleanings', label: 'Tâches de Nettoyage', count: (d) => d.cleanings.length },
  {
    id: 'coolings',
    label: 'Refroidissements Non Conformes',
    count: (d) => d.coolings.filter((r) => r.status === 'non-conforme').length,
  },
  { id: 'cookings', label: 'Contrôles de Cuisson', count: (d) => d.cookings.length },
  {
    id: 'receptions',
    label: 'Réceptions Non Conformes',
    count: (d) => d.receptions.filter((r) => r.status === 'non-conforme').length,
  },
  {
    id: 'hazards',
    label: 'Dangers Non Résolus',
    // A hazard stored without the flag has not been resolved either.
    count: (d) => d.hazards.filter((r) => r.resolved !== true).length,
  },
  {
    id: 'thermometer_calibrations',
    label: 'Calibrations Thermomètres',
    count: (d) => d.thermometerCalibrations.length,
  },
];

function sectionsOf(data: DateRangeData, selected: ReadonlySet<SelectableId>): ReportSection[] {
  const sections: ReportSection[] = [];
  for (const kind of SECTION_KINDS) {
    const items = data[kind.list];
    if (!selected.has(kind.id) || items.length === 0) continue;
    // The list under `kind.list` holds the records of `kind.id` (see SECTION_KINDS).
    sections.push({ id: kind.id, title: kind.title, count: items.length, items } as ReportSection);
  }
  return sections;
}

function summaryOf(data: DateRangeData, selected: ReadonlySet<SelectableId>): SummaryLine[] {
  return [
    { label: 'Total des Enregistrements', value: data.totalRecords },
    ...SUMMARY_RULES.filter((rule) => selected.has(rule.id)).map((rule) => ({
      label: rule.label,
      value: rule.count(data),
    })),
  ];
}

export function buildReport(
  data: DateRangeData,
  selected: ReadonlySet<SelectableId>,
  companyName: string | undefined,
  period: Period,
): Report {
  return {
    summary: summaryOf(data, selected),
    sections: sectionsOf(data, selected),
    metadata: {
      companyName: companyName?.trim() ? companyName : UNDEFINED_COMPANY,
      period: periodText(period),
    },
  };
}
