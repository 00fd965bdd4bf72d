import { memo, useEffect, useState, type ReactNode } from 'react';
import { ChevronDown, ChevronRight } from 'lucide-react';
import { formatDateTime } from '@/shell/formatters';
import { Badge, Card, CardContent, CardDescription, CardHeader, CardTitle } from '@/shell/ui';
import type { Report, ReportSection, SectionRecords } from './reportModel';
import {
  cleaningBadge,
  conformityBadge,
  coolingBadge,
  hazardBadge,
  oilActionText,
  oilStatusBadge,
  orDash,
  statusBadge,
  withUnit,
  type BadgeText,
} from './viewerFormat';

/**
 * Blocks are rendered a batch at a time, a batch per frame, so a card of a
 * year's records opens at once and the page keeps answering while it fills.
 */
const BLOCKS_PER_STEP = 200;

/** How many of `total` blocks to render: all of them, a batch at a time. */
function useGrowingCount(total: number): number {
  const [shown, setShown] = useState(Math.min(total, BLOCKS_PER_STEP));
  useEffect(() => {
    if (shown >= total) return;
    const timer = setTimeout(() => setShown((n) => Math.min(total, n + BLOCKS_PER_STEP)), 16);
    return () => clearTimeout(timer);
  }, [shown, total]);
  return shown;
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex min-w-0 flex-wrap items-center gap-1">
      <span className="font-medium text-slate-600">{label}</span>
      <span className="min-w-0 break-words text-slate-900">{children}</span>
    </div>
  );
}

const StatusBadge = ({ badge }: { badge: BadgeText }) => (
  <Badge tone={badge.tone}>{badge.text}</Badge>
);

interface FollowUp {
  observations?: string;
  correctiveActions?: string[] | string;
  actionResolved?: boolean;
}

function FollowUpLines({
  record,
  observations = true,
}: {
  record: FollowUp;
  observations?: boolean;
}) {
  const actions = Array.isArray(record.correctiveActions) ? record.correctiveActions : [];
  return (
    <>
      {observations && record.observations && (
        <p className="text-sm text-slate-700">📝 Observations: {record.observations}</p>
      )}
      {actions.length > 0 && (
        <div className="rounded-md border border-red-200 bg-red-50 p-2 text-sm text-red-800">
          <p className="font-semibold">🔧 Action requise:</p>
          <p>{actions.join(', ')}</p>
          {record.actionResolved === true && (
            <p className="font-semibold text-green-700">✅ Résolu</p>
          )}
        </div>
      )}
    </>
  );
}

type BlockOf<Id extends keyof SectionRecords> = (record: SectionRecords[Id]) => ReactNode;

const BLOCKS: { [Id in keyof SectionRecords]: BlockOf<Id> } = {
  temperatures: (r) => (
    <>
      <Field label="📅 Date:">{formatDateTime(r.timestamp)}</Field>
      <Field label="⚙️ Équipement:">{orDash(r.equipmentName)}</Field>
      <Field label="🌡️ Temp:">{withUnit(r.temperature, '°C')}</Field>
      <Field label="👤 Opérateur:">{orDash(r.operator)}</Field>
      <Field label="Statut:">
        <StatusBadge badge={statusBadge(r.status)} />
      </Field>
    </>
  ),
  oils: (r) => (
    <>
      <Field label="📅 Date:">{formatDateTime(r.timestamp)}</Field>
      <Field label="🍳 Équipement:">{orDash(r.fryerName)}</Field>
      <Field label="TPM:">{withUnit(r.tpm, '%')}</Field>
      <Field label="👤 Opérateur:">{orDash(r.operator)}</Field>
      <Field label="Statut:">
        <StatusBadge badge={oilStatusBadge(r.status)} />
      </Field>
      <Field label="Action:">
        <Badge tone="gray">{oilActionText(r.actionTaken)}</Badge>
      </Field>
    </>
  ),
  cleanings: (r) => (
    <>
      <Field label="📅 Date:">{formatDateTime(r.timestamp)}</Field>
      <Field label="🧹 Zone:">{orDash(r.zone)}</Field>
      <Field label="🧽 Tâche:">{orDash(r.taskName)}</Field>
      <Field label="👤 Opérateur:">{orDash(r.operator)}</Field>
      <Field label="Statut:">
        <StatusBadge badge={cleaningBadge(r.status)} />
      </Field>
    </>
  ),
  coolings: (r) => (
    <>
      <Field label="📅 Début:">{formatDateTime(r.startTime)}</Field>
      <Field label="❄️ Produit:">{orDash(r.productName)}</Field>
      <Field label="T° Initiale:">{withUnit(r.startTemp, '°C')}</Field>
      <Field label="T° Finale:">{withUnit(r.endTemp, '°C')}</Field>
      <Field label="⏱️ Durée:">{withUnit(r.duration, ' min')}</Field>
      <Field label="👤 Opérateur:">{orDash(r.operator)}</Field>
      <Field label="Statut:">
        <StatusBadge badge={coolingBadge(r.status)} />
      </Field>
    </>
  ),
  cookings: (r) => (
    <>
      <Field label="📅 Date:">{formatDateTime(r.timestamp)}</Field>
      <Field label="🍳 Produit:">{orDash(r.productName)}</Field>
      <Field label="T° Cœur:">{withUnit(r.coreTemp, '°C')}</Field>
      <Field label="T° Cible:">{withUnit(r.targetTemp, '°C')}</Field>
      <Field label="Équipement:">{orDash(r.equipment)}</Field>
      <Field label="👤 Opérateur:">{orDash(r.operator)}</Field>
      <Field label="Statut:">
        <StatusBadge badge={conformityBadge(r.status)} />
      </Field>
    </>
  ),
  thermometer_calibrations: (r) => (
    <>
      <Field label="📅 Date:">{formatDateTime(r.timestamp)}</Field>
      <Field label="🌡️ Thermomètre:">{orDash(r.thermometerName)}</Field>
      <Field label="Type:">{orDash(r.testType)}</Field>
      <Field label="T° Mesurée:">{withUnit(r.measuredTemp, '°C')}</Field>
      <Field label="T° Attendue:">{withUnit(r.expectedTemp, '°C')}</Field>
      <Field label="📉 Écart:">{withUnit(r.deviation, '°C')}</Field>
      <Field label="👤 Opérateur:">{orDash(r.operator)}</Field>
      <Field label="Statut:">
        <StatusBadge badge={conformityBadge(r.status)} />
      </Field>
    </>
  ),
  hazards: (r) => (
    <>
      <Field label="📅 Date:">{formatDateTime(r.timestamp)}</Field>
      <Field label="⚠️ Type:">{orDash(r.hazardType)}</Field>
      <Field label="Sévérité:">{orDash(r.severity)}</Field>
      <Field label="👤 Opérateur:">{orDash(r.operator)}</Field>
      <Field label="Statut:">
        <StatusBadge badge={hazardBadge(r.resolved)} />
      </Field>
      <Field label="Desc:">{orDash(r.description)}</Field>
    </>
  ),
};

function RecordBlock({ section, index }: { section: ReportSection; index: number }) {
  // Each section's items match its own block (both keyed by the section id).
  const record = section.items[index] as never;
  const block = BLOCKS[section.id] as (r: never) => ReactNode;
  return (
    <li className="flex flex-col gap-2 rounded-lg border border-slate-200 bg-slate-50 p-3 text-sm [contain-intrinsic-size:auto_6rem] [content-visibility:auto]">
      <div className="grid gap-x-4 gap-y-1 sm:grid-cols-2 lg:grid-cols-3">{block(record)}</div>
      <FollowUpLines record={record} observations={section.id !== 'hazards'} />
    </li>
  );
}

/** One batch of blocks; a batch once rendered is left alone while the next ones arrive. */
const BlockBatch = memo(function BlockBatch({
  section,
  from,
  to,
}: {
  section: ReportSection;
  from: number;
  to: number;
}) {
  const blocks: ReactNode[] = [];
  for (let index = from; index < to; index++) {
    blocks.push(
      <RecordBlock key={section.items[index].id ?? index} section={section} index={index} />,
    );
  }
  return <>{blocks}</>;
});

function SectionBlocks({ section }: { section: ReportSection }) {
  const shown = useGrowingCount(section.items.length);
  const batches: ReactNode[] = [];
  for (let from = 0; from < shown; from += BLOCKS_PER_STEP) {
    const to = Math.min(shown, from + BLOCKS_PER_STEP);
    batches.push(<BlockBatch key={`${from}-${to}`} section={section} from={from} to={to} />);
  }
  return (
    <ul className="flex flex-col gap-2" aria-label={section.title}>
      {batches}
    </ul>
  );
}

function SectionCard({ section }: { section: ReportSection }) {
  const [open, setOpen] = useState(false);
  const Chevron = open ? ChevronDown : ChevronRight;
  return (
    <Card>
      <button
        type="button"
        className="flex w-full cursor-pointer items-center justify-between gap-2 p-4 text-left font-semibold text-slate-900 hover:bg-slate-50"
        aria-expanded={open}
        onClick={() => setOpen((value) => !value)}
      >
        <span>{`${section.title} (${section.count})`}</span>
        <Chevron className="size-5 shrink-0 text-slate-500" aria-hidden="true" />
      </button>
      {open && (
        <CardContent>
          <SectionBlocks section={section} />
        </CardContent>
      )}
    </Card>
  );
}

/** The report on screen: its summary, then one collapsible card per section. */
export function ReportViewer({ report }: { report: Report }) {
  return (
    <div className="flex flex-col gap-4">
      <Card>
        <CardHeader>
          <CardTitle>Synthèse de l'activité</CardTitle>
          <CardDescription>{`Entreprise : ${report.metadata.companyName}`}</CardDescription>
        </CardHeader>
        <CardContent>
          <dl className="grid gap-2 sm:grid-cols-2 lg:grid-cols-3" aria-label="Synthèse">
            {report.summary.map((line) => (
              <div
                key={line.label}
                className="flex items-center justify-between gap-2 rounded-md bg-slate-50 px-3 py-2"
              >
                <dt className="text-sm text-slate-600">{line.label}</dt>
                <dd className="text-lg font-bold text-slate-900">{line.value}</dd>
              </div>
            ))}
          </dl>
        </CardContent>
      </Card>
      {report.sections.length === 0 ? (
        <p className="text-center text-slate-500">Aucun enregistrement pour cette période.</p>
      ) : (
        report.sections.map((section) => <SectionCard key={section.id} section={section} />)
      )}
    </div>
  );
}
