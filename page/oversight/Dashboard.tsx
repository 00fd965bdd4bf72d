import { useEffect, useState, type ReactNode } from 'react';
import { haccpStorage } from '@/storage';
import {
  formatClockTime,
  formatDateTime,
  formatLongDate,
  formatShortDate,
} from '@/shell/formatters';
import type { SectionViewProps } from '@/shell/sections';
import {
  Badge,
  type BadgeTone,
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  cn,
} from '@/shell/ui';
import { useSettings } from '@/shell/useSettings';
import { TodayTodoCard } from './TodayTodoCard';
import { EMPTY_ACTIVITY, loadDayActivity, oilReading, type DayActivity } from './DashboardActivity';

/** Every change that can alter what the dashboard shows. */
const RELOAD_EVENTS = [
  'haccp-temperature-records-changed',
  'haccp-oil-records-changed',
  'haccp-cleaning-records-changed',
  'haccp-receptions-changed',
  'haccp-hazard-records-changed',
  'haccp-equipments-changed',
  'haccp-suppliers-changed',
  'haccp-oil_fryers-changed',
  'haccp-cleaning_tasks-changed',
  'haccp-settings-changed',
] as const;

type CountKey = keyof DayActivity['counts'];

const TILES: ReadonlyArray<{ key: CountKey; caption: string; section: string; circle: string }> = [
  { key: 'temperatures', caption: 'Températures', section: 'equipment', circle: 'bg-green-500' },
  { key: 'oils', caption: 'Huiles', section: 'oil', circle: 'bg-amber-500' },
  { key: 'cleanings', caption: 'Nettoyages', section: 'cleaning', circle: 'bg-purple-500' },
  { key: 'receptions', caption: 'Réceptions', section: 'reception', circle: 'bg-cyan-500' },
  { key: 'dangers', caption: 'Dangers', section: 'hazards', circle: 'bg-red-500' },
];

function useClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), 1000);
    return () => clearInterval(timer);
  }, []);
  return now;
}

/** Counts the changes of `refreshTrigger` to a non-zero value; a return to 0 asks for nothing. */
function useReloadRequests(refreshTrigger: number): number {
  const [trigger, setTrigger] = useState(refreshTrigger);
  const [requests, setRequests] = useState(0);
  if (refreshTrigger !== trigger) {
    setTrigger(refreshTrigger);
    if (refreshTrigger !== 0) setRequests((n) => n + 1);
  }
  return requests;
}

function useDayActivity(refreshTrigger: number): DayActivity {
  const [activity, setActivity] = useState<DayActivity>(EMPTY_ACTIVITY);
  const reloadRequests = useReloadRequests(refreshTrigger);

  useEffect(() => {
    let open = true;
    const load = async () => {
      let next: DayActivity;
      try {
        next = await loadDayActivity(haccpStorage, new Date());
      } catch (error) {
        console.error('Dashboard', error);
        next = EMPTY_ACTIVITY;
      }
      if (open) setActivity(next);
    };
    void load();
    for (const name of RELOAD_EVENTS) window.addEventListener(name, load);
    return () => {
      open = false;
      for (const name of RELOAD_EVENTS) window.removeEventListener(name, load);
    };
    // A reload request rebuilds the listeners and loads once more.
  }, [reloadRequests]);

  return activity;
}

interface ActivityLine {
  key: string;
  main: string;
  time: string | undefined;
  badge: { text: string; tone: BadgeTone };
}

function ActivityCard({
  title,
  subtitle,
  emptyText,
  lines,
}: {
  title: string;
  subtitle: string;
  emptyText?: string;
  lines: ActivityLine[];
}) {
  return (
    <Card className="min-w-0">
      <CardHeader className="pb-3 sm:pb-3">
        <CardTitle className="text-base sm:text-lg">{title}</CardTitle>
        <CardDescription>{subtitle}</CardDescription>
      </CardHeader>
      <CardContent>
        {lines.length === 0 ? (
          <p className="py-6 text-center text-sm text-slate-500">{emptyText}</p>
        ) : (
          <ul className="max-h-72 divide-y divide-slate-100 overflow-y-auto pr-1">
            {lines.map((line) => (
              <li key={line.key} className="flex items-center gap-3 py-2">
                <div className="min-w-0 flex-1">
                  <p className="truncate text-sm font-medium text-slate-900">{line.main}</p>
                  <p className="text-xs text-slate-500">{formatDateTime(line.time)}</p>
                </div>
                <Badge tone={line.badge.tone}>{line.badge.text}</Badge>
              </li>
            ))}
          </ul>
        )}
      </CardContent>
    </Card>
  );
}

const lineKey = (id: string | undefined, index: number) => `${id ?? 'record'}-${index}`;

function receptionBadge(status: string | undefined): ActivityLine['badge'] {
  if (status === 'conforme') return { text: 'Conforme', tone: 'green' };
  if (status === 'avec-reserves') return { text: 'Réserves', tone: 'amber' };
  return { text: 'Non conforme', tone: 'red' };
}

function Clock({ now }: { now: Date }): ReactNode {
  return (
    <div className="text-right">
      <p className="font-mono text-2xl font-bold text-blue-700 tabular-nums sm:text-3xl">
        {formatClockTime(now)}
      </p>
      <p className="text-xs text-slate-500">Temps réel</p>
    </div>
  );
}

/** Today's activity at a glance; each counter opens the section where such records are made. */
export function Dashboard({ setActiveTab, refreshTrigger }: SectionViewProps) {
  const now = useClock();
  const { settings } = useSettings();
  const { counts, lists } = useDayActivity(refreshTrigger);
  const today = formatLongDate(now);

  return (
    <div className="flex flex-col gap-4 sm:gap-6">
      <Card className="hidden md:block">
        <div className="flex items-center justify-between gap-6 p-6">
          <div className="min-w-0">
            <h1 className="text-2xl font-bold text-slate-900 lg:text-3xl">Tableau de Bord HACCP</h1>
            <p className="text-slate-600">Activité du jour - {today}</p>
            {settings.companyName && (
              <p className="truncate font-medium text-blue-700">{settings.companyName}</p>
            )}
          </div>
          <Clock now={now} />
        </div>
      </Card>
      <Card className="md:hidden">
        <div className="flex items-center justify-between gap-3 p-4">
          <div className="min-w-0">
            <p className="font-semibold text-slate-900">Activité du jour</p>
            <p className="text-sm text-slate-600">{today}</p>
          </div>
          <Clock now={now} />
        </div>
      </Card>

      <TodayTodoCard setActiveTab={setActiveTab} />

      <div className="grid grid-cols-2 gap-3 sm:gap-4 md:grid-cols-5">
        {TILES.map(({ key, caption, section, circle }, index) => (
          <button
            key={key}
            type="button"
            data-tile={key}
            onClick={() => setActiveTab(section)}
            className={cn(
              'flex cursor-pointer flex-col items-center gap-2 rounded-xl border border-slate-200 bg-white p-3 shadow-sm transition hover:-translate-y-0.5 hover:shadow-md focus-visible:ring-2 focus-visible:ring-blue-500 focus-visible:outline-none sm:p-4',
              // Five tiles in two columns: the last one spans the row.
              index === TILES.length - 1 && 'col-span-2 md:col-span-1',
            )}
          >
            <span
              className={cn(
                'flex size-14 items-center justify-center rounded-full text-xl font-bold text-white tabular-nums sm:size-16 sm:text-2xl',
                circle,
              )}
            >
              {counts[key]}
            </span>
            <span className="text-sm font-medium text-slate-700">{caption}</span>
          </button>
        ))}
      </div>

      <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
        <ActivityCard
          title="Derniers Contrôles Température"
          subtitle="20 derniers contrôles effectués aujourd'hui"
          emptyText="Aucun contrôle de température aujourd'hui"
          lines={lists.temperatures.map((r, i) => ({
            key: lineKey(r.id, i),
            main: `${r.equipmentName ?? ''} ${r.temperature ?? ''}°C`,
            time: r.timestamp,
            badge:
              r.status === 'ok'
                ? { text: 'Conforme', tone: 'green' }
                : { text: 'Non conforme', tone: 'red' },
          }))}
        />
        <ActivityCard
          title="Derniers Contrôles Huile"
          subtitle="20 derniers contrôles effectués aujourd'hui"
          emptyText="Aucun contrôle d'huile aujourd'hui"
          lines={lists.oils.map((r, i) => ({
            key: lineKey(r.id, i),
            main: `${r.fryerName ?? ''} ${oilReading(r.tpm)}`,
            time: r.timestamp,
            badge: { text: r.method === 'visual' ? 'Visuel' : 'TPM', tone: 'amber' },
          }))}
        />
        <ActivityCard
          title="Dernières Tâches Nettoyage"
          subtitle="20 dernières tâches effectuées aujourd'hui"
          emptyText="Aucune tâche de nettoyage aujourd'hui"
          lines={lists.cleanings.map((r, i) => ({
            key: lineKey(r.id, i),
            main: `${r.taskName ?? ''} - ${r.zone ?? ''}`,
            time: r.timestamp,
            badge: { text: 'Effectué', tone: 'green' },
          }))}
        />
        <ActivityCard
          title="Dernières Réceptions"
          subtitle="20 dernières réceptions effectuées aujourd'hui"
          emptyText="Aucune réception aujourd'hui"
          lines={lists.receptions.map((r, i) => ({
            key: lineKey(r.id, i),
            main: `${r.supplierName ?? ''} - ${
              (Array.isArray(r.products) && r.products[0]?.name) || 'Produit'
            }`,
            time: r.timestamp,
            badge: receptionBadge(r.status),
          }))}
        />
        {counts.dangers > 0 && (
          <ActivityCard
            title="Derniers Dangers HACCP"
            subtitle="20 derniers dangers signalés aujourd'hui"
            lines={lists.dangers.map((r, i) => ({
              key: lineKey(r.id, i),
              main: r.hazardType ?? '',
              time: r.timestamp,
              badge:
                r.resolved === true
                  ? { text: 'Résolu', tone: 'green' }
                  : { text: 'En cours', tone: 'red' },
            }))}
          />
        )}
      </div>

      <p className="text-center text-xs text-slate-500">
        Dashboard mis à jour automatiquement - Données du {formatShortDate(now)}
      </p>
    </div>
  );
}
