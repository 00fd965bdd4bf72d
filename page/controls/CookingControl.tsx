import { useState } from 'react';
import { haccpStorage } from '@/storage';
import type { CookingRecord } from '@/storage/types';
import { formatDayMonthTime } from '@/shell/formatters';
import { toast } from '@/shell/toast';
import {
  Badge,
  Button,
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  Input,
  Select,
  Textarea,
} from '@/shell/ui';
import {
  DeleteButton,
  DetailItem,
  EmptyState,
  Field,
  LoadingCard,
  ViewHeader,
} from './ControlParts';
import { CorrectiveActionsDialog } from './CorrectiveActionsDialog';
import { COOKING_CORRECTIVE_ACTIONS } from './correctiveActions';
import {
  buildCookingDraft,
  COOKING_TYPE_OPTIONS,
  cookingTypeBadge,
  cookingTypeName,
  EMPTY_COOKING_FORM,
  isCookingFormComplete,
  type CookingDraft,
  type CookingForm,
} from './cookingRules';
import { FollowUpBlock } from './FollowUpBlock';
import {
  deleteAfterAsking,
  failureToast,
  resolveFollowUp,
  useCorrectiveSave,
} from './useRecordSave';
import { useStoredList } from './useStoredList';

const LOG_TAG = 'CookingControl';
const CHANGE_EVENTS = ['haccp-cooking-records-changed'] as const;
const SHOWN_RECORDS = 10;
const FAILURE = failureToast(LOG_TAG, 'Erreur');

const readCookingRecords = () => haccpStorage.getCookingRecords();

export function CookingControl() {
  const { records, setRecords, loaded, reload } = useStoredList<CookingRecord>(
    readCookingRecords,
    LOG_TAG,
    CHANGE_EVENTS,
  );
  const [form, setForm] = useState<CookingForm>(EMPTY_COOKING_FORM);

  const setField = (field: keyof CookingForm) => (value: string) =>
    setForm((current) => ({ ...current, [field]: value }));

  const check = useCorrectiveSave({
    failure: FAILURE,
    saveError: "Erreur lors de l'enregistrement",
    store: (draft: CookingDraft) => haccpStorage.saveCookingRecord(draft),
    needsActions: (draft) => draft.status === 'non-conforme',
    onSaved: (_stored, draft, withActions) => {
      setForm(EMPTY_COOKING_FORM);
      toast(
        withActions
          ? {
              title: 'Contrôle enregistré',
              description: 'Actions correctives enregistrées',
              variant: 'destructive',
            }
          : { title: 'Contrôle enregistré', description: `${draft.productName} - Conforme` },
      );
      void reload();
    },
  });
  const { busy, pending } = check;

  const handleSubmit = () => {
    const draft = buildCookingDraft(form);
    if (draft) check.record(draft);
  };

  const handleResolve = async (record: CookingRecord) => {
    const resolved = await resolveFollowUp(FAILURE, record, (changes) =>
      haccpStorage.updateCookingRecord(record.id, changes),
    );
    if (resolved) void reload();
  };

  const handleDelete = async (id: string) => {
    const removed = await deleteAfterAsking(FAILURE, () => haccpStorage.deleteCookingRecord(id));
    if (removed) setRecords((current) => current.filter((r) => r.id !== id));
  };

  const canSave = isCookingFormComplete(form) && !busy;

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-6">
      <ViewHeader
        title="Contrôles de Cuisson"
        subtitle="Surveillance des températures à cœur et maintien au chaud HACCP"
      />

      <Card>
        <CardHeader>
          <CardTitle>Enregistrer un Nouveau Contrôle</CardTitle>
          <CardDescription>
            Enregistrer une température à cœur ou un maintien au chaud
          </CardDescription>
        </CardHeader>
        <CardContent>
          <form
            className="flex flex-col gap-4"
            onSubmit={(event) => {
              event.preventDefault();
              handleSubmit();
            }}
          >
            <div className="grid gap-4 md:grid-cols-2">
              <Field id="cooking-product" label="Nom du Produit *">
                <Input
                  id="cooking-product"
                  value={form.productName}
                  placeholder="Ex: Poulet rôti"
                  onChange={(e) => setField('productName')(e.target.value)}
                />
              </Field>
              <Field id="cooking-type" label="Type de Contrôle *">
                <Select
                  id="cooking-type"
                  value={form.cookingType}
                  onValueChange={setField('cookingType')}
                  options={COOKING_TYPE_OPTIONS}
                  placeholder="Sélectionner le type"
                />
              </Field>
              <Field id="cooking-core" label="Température à Cœur (°C) *">
                <Input
                  id="cooking-core"
                  type="number"
                  step="0.1"
                  inputMode="decimal"
                  value={form.coreTemp}
                  placeholder="Ex: 75"
                  onChange={(e) => setField('coreTemp')(e.target.value)}
                />
              </Field>
              <Field id="cooking-target" label="Température Cible (°C) *">
                <Input
                  id="cooking-target"
                  type="number"
                  step="0.1"
                  inputMode="decimal"
                  value={form.targetTemp}
                  placeholder="Ex: 63"
                  onChange={(e) => setField('targetTemp')(e.target.value)}
                />
              </Field>
              <Field id="cooking-operator" label="Opérateur *">
                <Input
                  id="cooking-operator"
                  value={form.operator}
                  placeholder="Nom de l'opérateur"
                  onChange={(e) => setField('operator')(e.target.value)}
                />
              </Field>
              <Field id="cooking-equipment" label="Équipement (optionnel)">
                <Input
                  id="cooking-equipment"
                  value={form.equipment}
                  placeholder="Ex: Four 1"
                  onChange={(e) => setField('equipment')(e.target.value)}
                />
              </Field>
            </div>
            <Field id="cooking-observations" label="Observations (optionnel)">
              <Textarea
                id="cooking-observations"
                rows={2}
                value={form.observations}
                placeholder="Observations particulières..."
                onChange={(e) => setField('observations')(e.target.value)}
              />
            </Field>
            <div className="rounded-lg border border-blue-200 bg-blue-50 p-3 text-sm text-blue-900">
              <p className="mb-1 font-semibold">ℹ️ Réglementation HACCP</p>
              <ul className="list-disc space-y-0.5 pl-5">
                <li>
                  <strong>Cuisson:</strong> Température à cœur ≥ 63°C (viandes hachées, volailles: ≥
                  75°C)
                </li>
                <li>
                  <strong>Maintien au chaud:</strong> Température ≥ 63°C en continu
                </li>
              </ul>
            </div>
            <Button type="submit" disabled={!canSave} className="w-full sm:w-auto sm:self-start">
              Enregistrer le Contrôle
            </Button>
          </form>
        </CardContent>
      </Card>

      {loaded ? (
        <Card>
          <CardHeader>
            <CardTitle>Historique des Contrôles de Cuisson</CardTitle>
            <CardDescription>Derniers contrôles de cuisson effectués</CardDescription>
          </CardHeader>
          <CardContent>
            {records.length === 0 ? (
              <EmptyState
                title="Aucun contrôle enregistré"
                hint="Enregistrez votre premier contrôle de cuisson ci-dessus."
              />
            ) : (
              <ul className="flex flex-col gap-3">
                {records.slice(0, SHOWN_RECORDS).map((record) => (
                  <CookingCard
                    key={record.id}
                    record={record}
                    onResolve={() => void handleResolve(record)}
                    onDelete={() => void handleDelete(record.id)}
                  />
                ))}
              </ul>
            )}
          </CardContent>
        </Card>
      ) : (
        <LoadingCard />
      )}

      <CorrectiveActionsDialog
        {...check.dialog}
        title="Contrôle Non Conforme - Actions Correctives"
        description="La température n'a pas respecté les normes HACCP. Sélectionnez les actions correctives mises en place :"
        summary={
          pending && (
            <>
              <p className="font-semibold">
                {pending.productName}: {pending.coreTemp}°C (cible: {pending.targetTemp}°C)
              </p>
              <p>Type: {cookingTypeName(pending.cookingType)}</p>
              <p>Opérateur: {pending.operator}</p>
            </>
          )
        }
        actions={COOKING_CORRECTIVE_ACTIONS}
      />
    </div>
  );
}

interface CookingCardProps {
  record: CookingRecord;
  onResolve: () => void;
  onDelete: () => void;
}

function CookingCard({ record, onResolve, onDelete }: CookingCardProps) {
  const conforming = record.status === 'conforme';
  return (
    <li className="flex flex-col gap-3 rounded-lg border border-slate-200 p-4">
      <div className="flex items-start justify-between gap-3">
        <div className="flex min-w-0 flex-col gap-1">
          <p className="font-semibold break-words text-slate-900">{record.productName}</p>
          <div className="flex flex-wrap items-center gap-2 text-sm text-slate-600">
            <span>{cookingTypeBadge(record.cookingType)}</span>
            <Badge tone={conforming ? 'green' : 'red'}>
              {conforming ? 'Conforme' : 'Non-conforme'}
            </Badge>
          </div>
        </div>
        <DeleteButton onClick={onDelete} />
      </div>
      <dl className="grid grid-cols-1 gap-x-4 gap-y-1 text-sm sm:grid-cols-2">
        <DetailItem term="Date:">{formatDayMonthTime(record.timestamp)}</DetailItem>
        <DetailItem term="Opérateur:">{record.operator}</DetailItem>
        <DetailItem term="Temp. à cœur:">
          <span className={conforming ? undefined : 'font-semibold text-red-700'}>
            {record.coreTemp}°C
          </span>
        </DetailItem>
        <DetailItem term="Temp. cible:">{record.targetTemp}°C</DetailItem>
        {record.equipment && <DetailItem term="Équipement:">{record.equipment}</DetailItem>}
        {record.observations && (
          <DetailItem term="Observations:" wide>
            {record.observations}
          </DetailItem>
        )}
      </dl>
      <FollowUpBlock record={record} resolveLabel="Marquer comme Résolu" onResolve={onResolve} />
    </li>
  );
}
