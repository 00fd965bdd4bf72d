import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { CheckCircle2, Plus, Sparkles, X } from 'lucide-react';
import { haccpStorage } from '@/storage';
import type { ProductionRecord, Reception } from '@/storage/types';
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
  TextareaField,
  TextField,
} from '@/shell/ui';
import { dayAtTime, localDateTimeInput, readDate } from '../dates';
import { LabelPrintButton } from '../labels';
import { GoodsHeader, StepIndicator } from '../StepIndicator';
import { stockCandidates, type StockCandidate } from '../stock';
import { IngredientSearchDialog, QuantityDialog } from './IngredientDialogs';
import { ProductionHistory } from './ProductionHistory';
import {
  buildProductionRecord,
  canLeaveFinishingStep,
  canLeaveIngredientStep,
  canLeaveProductStep,
  generateLotNumber,
  ingredientAllergens,
  ingredientFrom,
  searchCandidates,
  type Ingredient,
  type ProductionForm,
} from './productionRules';
import { storeProduction } from './storeProduction';

const LOG_TAG = 'ProductionRecords';
const STEPS = ['Produit fini', 'Ingrédients', 'Finition', 'Confirmation'] as const;

const emptyForm = (): ProductionForm => ({
  name: '',
  lot: '',
  date: localDateTimeInput(new Date()),
  internalDlc: '',
  operator: '',
  observations: '',
});

function errorToast(description: string) {
  toast({ title: 'Erreur', description, variant: 'destructive' });
}

/** Production batches made from received lots; saving draws their stock down. */
export function ProductionView() {
  const [loading, setLoading] = useState(true);
  const [productions, setProductions] = useState<ProductionRecord[]>([]);
  const [receptions, setReceptions] = useState<Reception[]>([]);
  const [step, setStep] = useState(1);
  const [saved, setSaved] = useState(false);
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);
  const [form, setForm] = useState<ProductionForm>(emptyForm);
  const [ingredients, setIngredients] = useState<Ingredient[]>([]);
  const [searchOpen, setSearchOpen] = useState(false);
  const [search, setSearch] = useState('');
  const [quantityFor, setQuantityFor] = useState<StockCandidate | null>(null);

  const load = useCallback(async () => {
    const [storedProductions, storedReceptions] = await Promise.all([
      haccpStorage.getProductionRecords(),
      haccpStorage.getReceptions(),
    ]);
    setProductions(storedProductions);
    setReceptions(storedReceptions);
  }, []);

  useEffect(() => {
    const start = async () => {
      try {
        await load();
      } catch (error) {
        console.error(LOG_TAG, 'Erreur lors du chargement', error);
        errorToast('Impossible de charger les données');
      } finally {
        setLoading(false);
      }
    };
    void start();
  }, [load]);

  const candidates = useMemo(() => stockCandidates(receptions), [receptions]);
  const found = useMemo(
    () => searchCandidates(candidates, ingredients, search),
    [candidates, ingredients, search],
  );
  const allergens = useMemo(() => ingredientAllergens(ingredients), [ingredients]);
  const setField = (field: keyof ProductionForm) => (value: string) =>
    setForm((current) => ({ ...current, [field]: value }));

  const openSearch = () => {
    setSearch('');
    setSearchOpen(true);
  };

  const addIngredient = (quantity: number, more: boolean) => {
    if (!quantityFor) return;
    setIngredients((current) => [...current, ingredientFrom(quantityFor, receptions, quantity)]);
    setQuantityFor(null);
    if (more) openSearch();
  };

  const validate = async () => {
    // Held in a ref as well: a double click must not store two productions.
    if (savingRef.current) return;
    savingRef.current = true;
    setSaving(true);
    try {
      await storeProduction(
        {
          saveProductionRecord: haccpStorage.saveProductionRecord,
          getReceptions: haccpStorage.getReceptions,
          saveReception: haccpStorage.saveReception,
          invalidateCache: (store) => haccpStorage.invalidateCache(store),
        },
        buildProductionRecord(form, ingredients),
        ingredients,
      );
    } catch (error) {
      console.error(LOG_TAG, "Erreur lors de l'enregistrement", error);
      errorToast("Impossible d'enregistrer la production");
      savingRef.current = false;
      setSaving(false);
      return;
    }
    setSaved(true);
    savingRef.current = false;
    setSaving(false);
    // The production is stored: a failed refresh of the lists is only logged.
    haccpStorage.invalidateCache('receptions');
    load().catch((error: unknown) => console.error(LOG_TAG, 'Erreur lors du rechargement', error));
  };

  const startOver = () => {
    setForm(emptyForm());
    setIngredients([]);
    setSearch('');
    setSaved(false);
    setStep(1);
  };

  if (loading) {
    return <p className="py-12 text-center text-slate-500">Chargement...</p>;
  }

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-6">
      <GoodsHeader
        title="🏭 Production"
        subtitle="Enregistrement des productions et traçabilité des ingrédients"
      />
      <Card>
        <CardContent className="pt-4 sm:pt-6">
          <StepIndicator steps={STEPS} current={step} allDone={saved} />
        </CardContent>
      </Card>

      {saved ? (
        <Card className="border-green-300 bg-green-50">
          <CardContent className="flex flex-col items-center gap-3 pt-6 text-center sm:pt-8">
            <CheckCircle2 className="size-12 text-green-600" aria-hidden="true" />
            <h3 className="text-xl font-bold text-green-900">Production enregistrée !</h3>
            <p className="text-green-800">Lot PF{form.lot} créé avec succès — stocks mis à jour</p>
            <div className="flex flex-col gap-2 sm:flex-row">
              <LabelPrintButton
                product={{
                  name: form.name || 'Produit Fini',
                  lot: form.lot,
                  productionDate: form.date,
                  internalDlc: form.internalDlc,
                  allergens,
                }}
              />
              <Button onClick={startOver}>Nouvelle production</Button>
            </div>
          </CardContent>
        </Card>
      ) : step === 1 ? (
        <StepCard
          title="Quel produit fabriquez-vous ?"
          description="Renseignez les informations du produit fini"
        >
          <TextField
            id="production-name"
            label="Nom du produit fini *"
            autoFocus
            placeholder="Ex: Sauce tomate à la crème"
            value={form.name}
            onValueChange={setField('name')}
          />
          <TextField
            id="production-lot"
            label="Numéro de lot PF *"
            placeholder="Ex: 260515-042"
            value={form.lot}
            onValueChange={setField('lot')}
          >
            <div className="flex items-center gap-2">
              <Button
                variant="outline"
                size="sm"
                title="Générer automatiquement"
                onClick={() => setField('lot')(generateLotNumber(new Date()))}
              >
                <Sparkles aria-hidden="true" />
                Générer automatiquement
              </Button>
              <span className="text-xs text-slate-500">
                Cliquez sur le bouton pour générer automatiquement
              </span>
            </div>
          </TextField>
          <TextField
            id="production-date"
            label="Date et heure de production *"
            type="datetime-local"
            value={form.date}
            onValueChange={setField('date')}
          />
          <StepButtons>
            <Button disabled={!canLeaveProductStep(form)} onClick={() => setStep(2)}>
              Suivant : Ingrédients
            </Button>
          </StepButtons>
        </StepCard>
      ) : step === 2 ? (
        <StepCard
          title="Matières premières utilisées"
          description="Ajoutez les ingrédients un par un"
        >
          {ingredients.length === 0 ? (
            <div className="rounded-lg border border-dashed border-slate-300 p-6 text-center">
              <p className="font-medium text-slate-700">Aucun ingrédient ajouté</p>
              <p className="text-sm text-slate-500">
                Cliquez sur le bouton ci-dessous pour commencer
              </p>
            </div>
          ) : (
            <ul className="flex flex-col gap-2" aria-label="Ingrédients choisis">
              {ingredients.map((i) => (
                <li
                  key={i.lotNumber}
                  className="flex items-center justify-between gap-3 rounded-lg border border-slate-200 p-3"
                >
                  <div className="min-w-0">
                    <p className="font-medium text-slate-900">{i.productName}</p>
                    <p className="text-sm text-slate-600">Lot: {i.lotNumber}</p>
                    {i.allergens.length > 0 && (
                      <div className="mt-1 flex flex-wrap gap-1">
                        {i.allergens.map((a) => (
                          <Badge key={a} tone="red">
                            {a}
                          </Badge>
                        ))}
                      </div>
                    )}
                  </div>
                  <div className="flex items-center gap-2">
                    <Badge tone="blue">
                      {i.quantityUsed} {i.unit}
                    </Badge>
                    <Button
                      variant="ghost"
                      size="icon"
                      aria-label={`Retirer ${i.productName}`}
                      onClick={() =>
                        setIngredients((current) =>
                          current.filter((x) => x.lotNumber !== i.lotNumber),
                        )
                      }
                    >
                      <X aria-hidden="true" />
                    </Button>
                  </div>
                </li>
              ))}
            </ul>
          )}
          <Button variant="outline" onClick={openSearch}>
            <Plus aria-hidden="true" />
            {ingredients.length === 0
              ? 'Ajouter un premier ingrédient'
              : 'Ajouter un autre ingrédient'}
          </Button>
          <StepButtons>
            <Button variant="outline" onClick={() => setStep(1)}>
              Retour
            </Button>
            <Button disabled={!canLeaveIngredientStep(ingredients)} onClick={() => setStep(3)}>
              Suivant : Finition
            </Button>
          </StepButtons>
        </StepCard>
      ) : step === 3 ? (
        <StepCard
          title="Informations de finition"
          description="DLC interne, opérateur et observations"
        >
          <TextField
            id="production-dlc"
            label="DLC Interne *"
            type="date"
            autoFocus
            value={form.internalDlc}
            onValueChange={setField('internalDlc')}
          />
          <TextField
            id="production-operator"
            label="Opérateur *"
            placeholder="Nom de l'opérateur"
            value={form.operator}
            onValueChange={setField('operator')}
          />
          <TextareaField
            id="production-observations"
            label="Observations"
            rows={3}
            placeholder="Notes supplémentaires..."
            value={form.observations}
            onValueChange={setField('observations')}
          />
          <StepButtons>
            <Button variant="outline" onClick={() => setStep(2)}>
              Retour
            </Button>
            <Button disabled={!canLeaveFinishingStep(form)} onClick={() => setStep(4)}>
              Récapitulatif
            </Button>
          </StepButtons>
        </StepCard>
      ) : (
        <StepCard
          title="Récapitulatif de la production"
          description="Vérifiez les informations avant de valider"
        >
          <SummaryBox title="Produit fini">
            <SummaryRow label="Produit" value={form.name} />
            <SummaryRow label="N° de lot" value={`PF${form.lot}`} />
            <SummaryRow label="Date de production" value={dayAtTime(form.date) ?? ''} />
            <SummaryRow label="DLC interne" value={formatShortDate(readDate(form.internalDlc))} />
            <SummaryRow label="Opérateur" value={form.operator} />
          </SummaryBox>
          <SummaryBox title={`Ingrédients utilisés (${ingredients.length})`}>
            <ul className="flex flex-col gap-1">
              {ingredients.map((i) => (
                <li key={i.lotNumber} className="flex items-center justify-between gap-2 text-sm">
                  <span className="min-w-0">
                    <span className="font-medium">{i.productName}</span>{' '}
                    <span className="text-slate-600">Lot: {i.lotNumber}</span>
                  </span>
                  <Badge tone="blue">
                    {i.quantityUsed} {i.unit}
                  </Badge>
                </li>
              ))}
            </ul>
          </SummaryBox>
          {allergens.length > 0 && (
            <SummaryBox title="Allergènes détectés" tone="red">
              <div className="flex flex-wrap gap-1">
                {allergens.map((a) => (
                  <Badge key={a} tone="red">
                    {a}
                  </Badge>
                ))}
              </div>
            </SummaryBox>
          )}
          {form.observations && (
            <SummaryBox title="Observations">
              <p className="text-sm">{form.observations}</p>
            </SummaryBox>
          )}
          <StepButtons>
            <Button variant="outline" disabled={saving} onClick={() => setStep(3)}>
              Retour
            </Button>
            <Button variant="success" disabled={saving} onClick={() => void validate()}>
              Valider la production
            </Button>
          </StepButtons>
        </StepCard>
      )}

      <ProductionHistory productions={productions} />

      <IngredientSearchDialog
        open={searchOpen}
        onOpenChange={setSearchOpen}
        search={search}
        onSearchChange={setSearch}
        found={found}
        onChoose={(candidate) => {
          setSearchOpen(false);
          setQuantityFor(candidate);
        }}
      />
      <QuantityDialog
        candidate={quantityFor}
        onClose={() => setQuantityFor(null)}
        onBack={() => {
          setQuantityFor(null);
          openSearch();
        }}
        onAdd={addIngredient}
      />
    </div>
  );
}

function StepCard({
  title,
  description,
  children,
}: {
  title: string;
  description: string;
  children: ReactNode;
}) {
  return (
    <Card>
      <CardHeader>
        <CardTitle>{title}</CardTitle>
        <CardDescription>{description}</CardDescription>
      </CardHeader>
      <CardContent className="flex flex-col gap-4">{children}</CardContent>
    </Card>
  );
}

function StepButtons({ children }: { children: ReactNode }) {
  return (
    <div className="flex flex-col-reverse gap-2 pt-2 sm:flex-row sm:justify-end">{children}</div>
  );
}

function SummaryBox({
  title,
  tone = 'plain',
  children,
}: {
  title: string;
  tone?: 'plain' | 'red';
  children: ReactNode;
}) {
  return (
    <section
      aria-label={title}
      className={
        tone === 'red'
          ? 'rounded-lg border border-red-200 bg-red-50 p-4'
          : 'rounded-lg border border-slate-200 bg-slate-50 p-4'
      }
    >
      <h4 className="mb-2 font-semibold text-slate-900">{title}</h4>
      {children}
    </section>
  );
}

function SummaryRow({ label, value }: { label: string; value: string }) {
  return (
    <div className="flex justify-between gap-3 text-sm">
      <span className="text-slate-600">{label}</span>
      <span className="text-right font-medium break-words">{value}</span>
    </div>
  );
}

export default ProductionView;
