import { useMemo, useState } from 'react';
import { ArrowDown, Search } from 'lucide-react';
import { haccpStorage, STORAGE_EVENTS } from '@/storage';
import type { Reception } from '@/storage/types';
import { formatShortDate } from '@/shell/formatters';
import { toast } from '@/shell/toast';
import {
  Badge,
  Button,
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  cn,
  Input,
  Label,
} from '@/shell/ui';
import { GoodsHeader } from '../StepIndicator';
import { useLiveRecords } from '../useLiveRecords';
import { ExitsCard, FinishedProductCard, ProductionsCard, ReceptionCard } from './TraceCards';
import {
  buildSuggestions,
  isEmptyTrace,
  matchingSuggestions,
  normalizeLot,
  traceLot,
  type TraceResult,
} from './traceRules';

const LOG_TAG = 'TraceabilitySearch';
// The suggestions follow the change events of the three kinds.
const RELOAD_EVENTS = [
  STORAGE_EVENTS.receptions,
  STORAGE_EVENTS.productionRecords,
  STORAGE_EVENTS.salesRecords,
  STORAGE_EVENTS.data,
] as const;

/** The three kinds from the facade's lists, kept in step with this page's writes. */
const readLists = () =>
  Promise.all([
    haccpStorage.getReceptions(),
    haccpStorage.getProductionRecords(),
    haccpStorage.getSalesRecords(),
  ]);

/**
 * The same read past the record store's cached copies: a lot being traced (a
 * recall, an inspection) must show what is stored now, even what another tab
 * or window of the app wrote.
 */
const readFresh = () => {
  haccpStorage.invalidateCache('receptions');
  haccpStorage.invalidateCache('production_records');
  haccpStorage.invalidateCache('sales_records');
  return readLists();
};
const logLoadError = (error: unknown) => console.error(LOG_TAG, 'Erreur lors du chargement', error);

/** Follows one lot number from reception to production and exit, both ways. */
export function TraceabilityView() {
  const [typed, setTyped] = useState('');
  const [lastText, setLastText] = useState('');
  const [searching, setSearching] = useState(false);
  const [result, setResult] = useState<TraceResult | null>(null);
  const [receptions, setReceptions] = useState<Reception[]>([]);
  const live = useLiveRecords(readLists, RELOAD_EVENTS, logLoadError);
  const suggestions = useMemo(
    () => (live.records ? buildSuggestions(...live.records) : []),
    [live.records],
  );

  const searchLot = async (text: string) => {
    const lot = normalizeLot(text);
    if (!lot) return;
    setSearching(true);
    try {
      // Typing only filters the suggestions; the search itself reads afresh.
      const [r, p, e] = await readFresh();
      const found = traceLot(lot, r, p, e);
      setReceptions(r);
      if (isEmptyTrace(found)) {
        toast({
          title: 'Aucun résultat',
          description: `Aucune trace trouvée pour le lot ${lot}`,
          variant: 'destructive',
        });
        setResult(null);
      } else {
        setResult(found);
      }
    } catch (error) {
      console.error(LOG_TAG, 'Erreur lors de la recherche', error);
      toast({
        title: 'Erreur',
        description: 'Impossible de rechercher la traçabilité',
        variant: 'destructive',
      });
    } finally {
      setSearching(false);
    }
  };

  const follow = (lot: string) => {
    setLastText(lot);
    setTyped('');
    void searchLot(lot);
    window.scrollTo({ top: 0, behavior: 'smooth' });
  };

  const shown = useMemo(() => matchingSuggestions(suggestions, typed), [suggestions, typed]);

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-6">
      <GoodsHeader
        title="Traçabilité"
        subtitle="Suivez un produit de la réception jusqu'aux sorties"
      />
      <Card>
        <CardHeader>
          <CardTitle>Rechercher un lot</CardTitle>
          <CardDescription>Recherchez par nom de produit ou numéro de lot</CardDescription>
        </CardHeader>
        <CardContent className="flex flex-col gap-3">
          <Label htmlFor="trace-search">Recherche</Label>
          <div className="flex flex-col gap-2 sm:flex-row">
            <Input
              id="trace-search"
              placeholder="Ex: cerv, sauce, 240115, LOT-123..."
              value={typed}
              onChange={(event) => {
                setTyped(event.target.value);
                setLastText(event.target.value);
              }}
              onKeyDown={(event) => {
                if (event.key === 'Enter') {
                  const text = typed;
                  setTyped('');
                  void searchLot(text);
                }
              }}
            />
            <Button
              disabled={searching || !lastText.trim()}
              onClick={() => void searchLot(lastText)}
            >
              <Search aria-hidden="true" />
              {searching ? 'Recherche...' : 'Rechercher'}
            </Button>
          </div>
          {shown.length > 0 && (
            <ul
              className="flex flex-col gap-1 rounded-lg border border-slate-200"
              aria-label="Suggestions"
            >
              {shown.map((s, index) => (
                <li key={`${s.kind}-${s.lot}-${index}`}>
                  <button
                    type="button"
                    className={cn(
                      'w-full cursor-pointer border-b border-slate-100 p-3 text-left hover:bg-blue-50',
                      s.kind !== 'exit' && !s.inStock && 'opacity-60',
                    )}
                    onClick={() => follow(s.lot)}
                  >
                    <span className="flex flex-wrap items-center gap-2 font-medium">
                      {s.productName}
                      {s.kind !== 'exit' &&
                        (s.inStock ? (
                          <Badge tone="green">EN STOCK</Badge>
                        ) : (
                          <Badge tone="red">EPUISE</Badge>
                        ))}
                    </span>
                    <span className="block text-sm text-slate-600">
                      Lot: {s.lot} • Type: {s.typeLabel}
                      {s.kind !== 'exit' && ` • Stock restant: ${s.stock} ${s.unit}`}
                    </span>
                    {s.kind === 'reception' && (
                      <span className="block text-xs text-slate-500">
                        {s.supplierName} • {formatShortDate(s.receptionDate)}
                      </span>
                    )}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </CardContent>
      </Card>

      {result && (
        <div className="flex flex-col gap-4" aria-label="Résultat de traçabilité">
          {result.reception && (
            <ReceptionCard
              reception={result.reception.reception}
              product={result.reception.product}
              result={result}
              onFollow={follow}
            />
          )}
          {result.finishedProduct && (
            <FinishedProductCard
              production={result.finishedProduct}
              receptions={receptions}
              onFollow={follow}
            />
          )}
          {result.productions.length > 0 && (
            <>
              <ArrowDown className="mx-auto size-6 text-slate-400" aria-hidden="true" />
              <ProductionsCard
                productions={result.productions}
                lot={result.lot}
                onFollow={follow}
              />
            </>
          )}
          {result.exits.length > 0 && (
            <ExitsCard exits={result.exits} line={result.reception?.product ?? null} />
          )}
        </div>
      )}
    </div>
  );
}

export default TraceabilityView;
