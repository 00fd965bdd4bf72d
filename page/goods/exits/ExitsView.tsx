import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { CheckCircle2, Loader2 } from 'lucide-react';
import { haccpStorage, STORAGE_EVENTS } from '@/storage';
import { formatDateTime, formatShortDate } from '@/shell/formatters';
import { toast } from '@/shell/toast';
import { Button, Card, CardContent, Input, Label, Textarea, cn } from '@/shell/ui';
import { LabelPrintButton } from '../labels';
import { GoodsHeader, StepIndicator } from '../StepIndicator';
import { useLiveRecords } from '../useLiveRecords';
import {
  buildExitLotIndex,
  buildExitRecord,
  checkExitQuantity,
  EXIT_TYPES,
  exitLabel,
  findExitLots,
  selectLot,
  type ExitEntry,
  type ExitTypeValue,
  type SelectedLot,
} from './exitRules';
import { storeExit } from './storeExit';

const LOG_TAG = 'ProductExits';
const STEPS = ['Lot', 'Quantité', 'Type', 'Confirmation'] as const;
const QUICK_QUANTITIES = [1, 2, 5, 10] as const;
const FOCUS_DELAY_MS = 100;

function refuse(title: string, description: string) {
  toast({ title, description, variant: 'destructive' });
}

/** Receptions and productions as they are in the store now, not as cached: the stock of a chosen lot. */
async function readFresh() {
  haccpStorage.invalidateCache('receptions');
  haccpStorage.invalidateCache('production_records');
  return Promise.all([haccpStorage.getReceptions(), haccpStorage.getProductionRecords()]);
}

/** The lots offered while typing: read when the section opens and on each change of the stock. */
const readStock = () =>
  Promise.all([haccpStorage.getReceptions(), haccpStorage.getProductionRecords()]);
const STOCK_EVENTS = [
  STORAGE_EVENTS.receptions,
  STORAGE_EVENTS.productionRecords,
  STORAGE_EVENTS.data,
] as const;
const logLoadError = (error: unknown) => console.error(LOG_TAG, 'Erreur lors du chargement', error);

/** A stocked lot leaving the stock in four quick steps. */
export function ExitsView() {
  const stock = useLiveRecords(readStock, STOCK_EVENTS, logLoadError);
  // Fixed when the section opens: the date shown in step 4 and on the label.
  const [openedAt] = useState(() => new Date());
  const [step, setStep] = useState(1);
  const [search, setSearch] = useState('');
  const [listOpen, setListOpen] = useState(false);
  const [choosing, setChoosing] = useState(false);
  const [lot, setLot] = useState<SelectedLot | null>(null);
  const [unit, setUnit] = useState('kg');
  const [quantityText, setQuantityText] = useState('');
  const [quantity, setQuantity] = useState(0);
  const [type, setType] = useState<ExitTypeValue>('Service');
  const [operator, setOperator] = useState('');
  const [comment, setComment] = useState('');
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);
  const [saved, setSaved] = useState(false);
  const searchField = useRef<HTMLInputElement>(null);
  const quantityField = useRef<HTMLInputElement>(null);
  const operatorField = useRef<HTMLInputElement>(null);

  const loading = stock.loading;
  const index = useMemo(
    () => buildExitLotIndex(stock.records?.[0] ?? [], stock.records?.[1] ?? []),
    [stock.records],
  );
  // Filtered in memory on each keystroke; the index follows the stock's change events.
  const entries = useMemo(() => findExitLots(index, search), [index, search]);

  useEffect(() => {
    if (loading || saved) return;
    const target =
      step === 1 ? searchField : step === 2 ? quantityField : step === 4 ? operatorField : null;
    if (!target) return;
    const timer = setTimeout(() => target.current?.focus(), step === 1 ? 0 : FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, [step, loading, saved]);

  const choose = async (entry: ExitEntry) => {
    setSearch(entry.lot);
    setListOpen(false);
    setChoosing(true);
    try {
      const [receptions, productions] = await readFresh();
      const selected = selectLot(entry, receptions, productions);
      if (!selected) {
        console.error(LOG_TAG, 'Lot introuvable', entry.lot);
        return;
      }
      setLot(selected);
      setUnit(selected.unit);
      setStep(2);
    } catch (error) {
      console.error(LOG_TAG, 'Erreur lors du chargement du lot', error);
    } finally {
      setChoosing(false);
    }
  };

  const setQuickQuantity = (value: number) => {
    if (!lot) return;
    const chosen = Math.min(value, lot.available);
    setQuantityText(String(chosen));
  };

  const continueWithQuantity = () => {
    if (!lot) return;
    const checked = checkExitQuantity(quantityText, lot.available, unit);
    if ('title' in checked) {
      refuse(checked.title, checked.description);
      return;
    }
    setQuantity(checked.quantity);
    setStep(3);
  };

  const save = async () => {
    if (savingRef.current) return;
    if (!lot || !operator.trim()) {
      refuse('Opérateur requis', 'Veuillez indiquer votre nom');
      return;
    }
    // Held in a ref as well: a double click must not store two exits.
    savingRef.current = true;
    setSaving(true);
    try {
      const record = buildExitRecord(lot, quantity, unit, type, operator, comment, new Date());
      await storeExit(
        {
          saveSalesRecord: haccpStorage.saveSalesRecord,
          getReceptions: haccpStorage.getReceptions,
          saveReception: haccpStorage.saveReception,
          getProductionRecords: haccpStorage.getProductionRecords,
          updateProductionRecord: haccpStorage.updateProductionRecord,
          invalidateCache: (store) => haccpStorage.invalidateCache(store),
        },
        record,
        lot,
      );
      // The stock's change events bring the lots offered up to date.
      setSaved(true);
    } catch (error) {
      console.error(LOG_TAG, "Erreur lors de l'enregistrement", error);
      refuse('Erreur', "Impossible d'enregistrer la sortie");
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const startOver = () => {
    setLot(null);
    setSearch('');
    setListOpen(false);
    setQuantityText('');
    setQuantity(0);
    setOperator('');
    setComment('');
    setUnit('kg');
    setType('Service');
    setSaved(false);
    setStep(1);
  };

  if (loading) return <p className="py-12 text-center text-slate-500">Chargement...</p>;

  const showNothingFound = entries.length === 0 && search.length > 1 && !choosing;

  return (
    <div className="mx-auto flex max-w-3xl flex-col gap-6">
      <GoodsHeader title="Sorties produits" subtitle="Enregistrement rapide de sortie" />
      {!saved && (
        <StepIndicator steps={STEPS} current={step} onStepClick={(target) => setStep(target)} />
      )}

      {saved && lot ? (
        <Card className="border-green-300 bg-green-50">
          <CardContent className="flex flex-col items-center gap-3 pt-6 text-center sm:pt-8">
            <CheckCircle2 className="size-12 text-green-600" aria-hidden="true" />
            <h3 className="text-xl font-bold text-green-900">Sortie enregistrée !</h3>
            <p className="text-green-900">
              <strong>
                {quantity} {unit} de {lot.name}
              </strong>
            </p>
            <p className="text-sm text-green-800">
              {type} • Opérateur : {operator}
            </p>
            <div className="flex flex-col gap-2 sm:flex-row">
              <LabelPrintButton product={exitLabel(lot, openedAt.toISOString())} />
              <Button onClick={startOver}>Nouvelle sortie</Button>
            </div>
          </CardContent>
        </Card>
      ) : step === 1 ? (
        <StepCard
          title="Quel produit sort ?"
          subtitle="Entrez le numéro de lot ou le nom du produit"
        >
          <div className="relative">
            <Input
              ref={searchField}
              aria-label="Numéro de lot ou nom du produit"
              placeholder="Numéro de lot ou nom du produit..."
              value={choosing ? 'Recherche...' : search}
              readOnly={choosing}
              onChange={(event) => {
                const text = event.target.value;
                setSearch(text);
                setListOpen(findExitLots(index, text).length > 0);
              }}
              onFocus={() => setListOpen(entries.length > 0)}
              onKeyDown={(event) => {
                if (event.key === 'Escape') setListOpen(false);
              }}
            />
            {listOpen && (
              <ul
                className="absolute inset-x-0 top-full z-10 mt-1 max-h-96 overflow-y-auto rounded-lg border border-slate-200 bg-white shadow-lg"
                aria-label="Lots en stock"
              >
                {entries.map((entry) => (
                  <li key={`${entry.kind}|${entry.sourceId}|${entry.lot}`}>
                    <button
                      type="button"
                      className="w-full cursor-pointer border-b border-slate-100 p-3 text-left hover:bg-blue-50"
                      onClick={() => void choose(entry)}
                    >
                      <span className="block font-medium text-slate-900">{entry.name}</span>
                      <span className="block text-sm text-slate-600">
                        Lot : {entry.lot} • Stock : {entry.stock} {entry.unit}
                      </span>
                      {entry.kind === 'reception' && (
                        <span className="block text-xs text-slate-500">
                          {entry.supplier} • {formatShortDate(entry.receptionDate)}
                        </span>
                      )}
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </div>
          {showNothingFound && (
            <p className="text-center text-slate-500">Aucun produit trouvé pour "{search}"</p>
          )}
        </StepCard>
      ) : step === 2 && lot ? (
        <StepCard
          title="Quelle quantité sort ?"
          subtitle={`Maximum disponible : ${lot.available} ${unit}`}
        >
          <LotBox lot={lot}>
            <span
              className={cn('font-semibold', lot.available > 0 ? 'text-green-700' : 'text-red-600')}
            >
              {lot.available} {unit}
            </span>
          </LotBox>
          <div className="flex items-center gap-2">
            <Input
              ref={quantityField}
              aria-label="Quantité"
              type="number"
              step="1"
              min="1"
              max={lot.available}
              inputMode="decimal"
              placeholder="0"
              value={quantityText}
              onChange={(event) => setQuantityText(event.target.value)}
              onKeyDown={(event: KeyboardEvent<HTMLInputElement>) => {
                if (event.key === 'Enter') continueWithQuantity();
              }}
            />
            <span className="text-slate-600">{unit}</span>
          </div>
          <div className="flex flex-wrap gap-2">
            {QUICK_QUANTITIES.map((value) => (
              <Button key={value} variant="outline" onClick={() => setQuickQuantity(value)}>
                {value}
              </Button>
            ))}
            <Button variant="outline" onClick={() => setQuickQuantity(lot.available)}>
              Tout ({lot.available})
            </Button>
          </div>
          <StepButtons>
            <Button variant="outline" onClick={() => setStep(1)}>
              Retour
            </Button>
            <Button onClick={continueWithQuantity}>Continuer</Button>
          </StepButtons>
        </StepCard>
      ) : step === 3 && lot ? (
        <StepCard title="Type de sortie ?" subtitle="Sélectionnez pour continuer automatiquement">
          <LotBox lot={lot}>
            <span>
              Lot : {lot.lot} • {quantity} {unit}
            </span>
          </LotBox>
          <div className="grid gap-2 sm:grid-cols-3">
            {EXIT_TYPES.map((t) => (
              <button
                key={t.value}
                type="button"
                className={cn(
                  'cursor-pointer rounded-lg border-2 p-4 text-left hover:border-blue-400',
                  type === t.value ? 'border-blue-600 bg-blue-50' : 'border-slate-200',
                )}
                onClick={() => {
                  setType(t.value);
                  setStep(4);
                }}
              >
                <span className="block font-semibold text-slate-900">{t.label}</span>
                <span className="block text-sm text-slate-600">{t.subtitle}</span>
              </button>
            ))}
          </div>
          <StepButtons>
            <Button variant="outline" onClick={() => setStep(2)}>
              Retour
            </Button>
          </StepButtons>
        </StepCard>
      ) : lot ? (
        <StepCard title="Récapitulatif" subtitle="Vérifiez avant de valider">
          <dl className="grid gap-1 rounded-lg border border-slate-200 bg-slate-50 p-4 text-sm">
            <Row label="Produit" value={lot.name} />
            <Row label="Lot" value={lot.lot} />
            <Row label="Quantité" value={`${quantity} ${unit}`} />
            <Row label="Type" value={type} />
            <Row label="Date" value={formatDateTime(openedAt)} />
          </dl>
          <div className="flex flex-col gap-1.5">
            <Label htmlFor="exit-operator">Votre nom (opérateur) *</Label>
            <Input
              id="exit-operator"
              ref={operatorField}
              placeholder="Ex: Jean Dupont"
              value={operator}
              onChange={(event) => setOperator(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === 'Enter' && operator.trim()) void save();
              }}
            />
          </div>
          <div className="flex flex-col gap-1.5">
            <Label htmlFor="exit-comment">Observations (optionnel)</Label>
            <Textarea
              id="exit-comment"
              rows={2}
              placeholder="Remarques éventuelles..."
              value={comment}
              onChange={(event) => setComment(event.target.value)}
            />
          </div>
          <StepButtons>
            <Button variant="outline" disabled={saving} onClick={() => setStep(3)}>
              Retour
            </Button>
            <Button
              variant="success"
              disabled={saving || !operator.trim()}
              onClick={() => void save()}
            >
              {saving && <Loader2 className="animate-spin" aria-hidden="true" />}
              {saving ? 'Enregistrement...' : 'Valider la sortie'}
            </Button>
          </StepButtons>
        </StepCard>
      ) : null}
    </div>
  );
}

function StepCard({
  title,
  subtitle,
  children,
}: {
  title: string;
  subtitle: string;
  children: ReactNode;
}) {
  return (
    <Card>
      <CardContent className="flex flex-col gap-4 pt-4 sm:pt-6">
        <div>
          <h3 className="text-xl font-semibold text-slate-900">{title}</h3>
          <p className="text-sm text-slate-600">{subtitle}</p>
        </div>
        {children}
      </CardContent>
    </Card>
  );
}

function StepButtons({ children }: { children: ReactNode }) {
  return <div className="flex flex-col-reverse gap-2 sm:flex-row sm:justify-end">{children}</div>;
}

function LotBox({ lot, children }: { lot: SelectedLot; children: ReactNode }) {
  return (
    <div className="rounded-lg border border-blue-200 bg-blue-50 p-3 text-sm">
      <p className="font-semibold text-slate-900">{lot.name}</p>
      <p className="text-slate-600">Lot : {lot.lot}</p>
      {children}
    </div>
  );
}

function Row({ label, value }: { label: string; value: string }) {
  return (
    <div className="flex justify-between gap-3">
      <dt className="text-slate-600">{label}</dt>
      <dd className="text-right font-medium break-words">{value}</dd>
    </div>
  );
}

export default ExitsView;
