import { useEffect, useMemo, useState } from 'react';
import { ChevronRight } from 'lucide-react';
import type { SectionViewProps } from '@/shell/sections';
import { Card, CardContent, CardHeader, CardTitle, cn } from '@/shell/ui';
import {
  dayChecks,
  todayTodo,
  type DayRecords,
  type TodoItem,
  type TodoRecords,
} from './todayTodo';
import { loadTodoRecords } from './todoRecords';

/** Every change of a kind the list reads, including the clear-all and restore spellings. */
const RELOAD_EVENTS = [
  'haccp-temperature-records-changed',
  'haccp-oil-records-changed',
  'haccp-cleaning-records-changed',
  'haccp-cooling-records-changed',
  'haccp-receptions-changed',
  'haccp-hazard-records-changed',
  'haccp-thermometer-calibrations-changed',
  'haccp-equipments-changed',
  'haccp-oil_fryers-changed',
  'haccp-oil-fryers-changed',
  'haccp-cleaning_tasks-changed',
  'haccp-cleaning-tasks-changed',
  'haccp-data-changed',
] as const;

/** Lines shown before "Tout afficher": years of records may leave thousands of old lots due. */
const SHOWN_LINES = 12;

/** Due items follow the clock (noon, cooling minutes) without a reload. */
const CLOCK_TICK_MS = 30_000;

type LoadState =
  | { status: 'loading' }
  | { status: 'failed' }
  /** the day's checks are known, the lots due are still being read */
  | { status: 'checks'; records: DayRecords }
  | { status: 'ready'; records: TodoRecords };

function useTodoRecords(): LoadState {
  const [state, setState] = useState<LoadState>({ status: 'loading' });
  useEffect(() => {
    let latest = 0;
    let open = true;
    const load = async () => {
      // The last load started wins: an earlier, slower one never overwrites newer records.
      const mine = ++latest;
      const current = () => open && mine === latest;
      // The checks go up before the lots only while no whole list is shown: a
      // reload keeps the list on screen until its own is whole.
      const showChecks = (records: DayRecords) => {
        if (current())
          setState((shown) => (shown.status === 'ready' ? shown : { status: 'checks', records }));
      };
      try {
        const records = await loadTodoRecords(new Date(), showChecks);
        if (current()) setState({ status: 'ready', records });
      } catch (error) {
        console.error('Dashboard', error);
        if (current()) setState({ status: 'failed' });
      }
    };
    void load();
    for (const name of RELOAD_EVENTS) window.addEventListener(name, load);
    return () => {
      open = false;
      for (const name of RELOAD_EVENTS) window.removeEventListener(name, load);
    };
  }, []);
  return state;
}

function useMinuteClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), CLOCK_TICK_MS);
    return () => clearInterval(timer);
  }, []);
  return now;
}

function TodoLine({ item, onOpen }: { item: TodoItem; onOpen: () => void }) {
  return (
    <li>
      <button
        type="button"
        data-todo={item.kind}
        onClick={onOpen}
        className={cn(
          'flex min-h-14 w-full cursor-pointer items-center gap-3 rounded-lg border px-3 py-2 text-left transition hover:shadow-sm focus-visible:ring-2 focus-visible:ring-blue-500 focus-visible:outline-none',
          item.urgent
            ? 'border-red-200 bg-red-50 hover:bg-red-100'
            : 'border-amber-200 bg-amber-50 hover:bg-amber-100',
        )}
      >
        <span className="min-w-0 flex-1">
          <span className="block font-medium break-words text-slate-900">{item.what}</span>
          <span
            className={cn(
              'block text-sm break-words',
              item.urgent ? 'text-red-700' : 'text-amber-800',
            )}
          >
            {item.why}
          </span>
        </span>
        <ChevronRight aria-hidden className="size-5 shrink-0 text-slate-400" />
      </button>
    </li>
  );
}

/** What is still due today; each line opens the section where it is recorded. */
export function TodayTodoCard({ setActiveTab }: Pick<SectionViewProps, 'setActiveTab'>) {
  const state = useTodoRecords();
  const now = useMinuteClock();
  const [showAll, setShowAll] = useState(false);
  const items = useMemo(() => {
    if (state.status === 'ready') return todayTodo(state.records, now);
    return state.status === 'checks' ? dayChecks(state.records, now) : [];
  }, [state, now]);
  // Counted, or said to be all done, only once the lots are known too.
  const complete = state.status === 'ready';

  return (
    <Card data-testid="today-todo">
      <CardHeader className="pb-3 sm:pb-3">
        <CardTitle className="text-base sm:text-lg">
          À faire aujourd'hui{complete && items.length > 0 ? ` (${items.length})` : ''}
        </CardTitle>
      </CardHeader>
      <CardContent>
        {state.status === 'loading' && (
          <p className="py-2 text-sm text-slate-500">Vérification en cours…</p>
        )}
        {state.status === 'checks' && (
          <p className="py-2 text-sm text-slate-500">Vérification des DLC en cours…</p>
        )}
        {state.status === 'failed' && (
          <p className="py-2 text-sm text-red-700">
            ❌ La liste des choses à faire n'a pas pu être lue. Elle sera relue au prochain
            enregistrement.
          </p>
        )}
        {complete && items.length === 0 && (
          <p className="py-2 font-medium text-green-700">✅ Tout est à jour pour le moment.</p>
        )}
        {items.length > 0 && (
          <ul className="grid grid-cols-1 gap-2 lg:grid-cols-2">
            {(showAll ? items : items.slice(0, SHOWN_LINES)).map((item) => (
              <TodoLine
                key={item.key}
                item={item}
                onOpen={() => setActiveTab(item.section, item.selection)}
              />
            ))}
          </ul>
        )}
        {!showAll && items.length > SHOWN_LINES && (
          <button
            type="button"
            onClick={() => setShowAll(true)}
            className="mt-3 min-h-10 cursor-pointer text-sm font-medium text-blue-700 underline-offset-2 hover:underline"
          >
            Tout afficher ({items.length - SHOWN_LINES} de plus)
          </button>
        )}
      </CardContent>
    </Card>
  );
}
