import { useState } from 'react';
import { haccpStorage } from '@/storage';
import type { CookingRecord } from '@/storage/types';
import { formatDayMonthTime } from '@/shell/formatters';
import { blankTextError } from '@/shell/requiredText';
import { temperatureTextError } from '@/shell/temperatureRange';
import { SelectField, TextField } from '@/shell/ui';
import {
  ConformityBadge,
  DeleteButton,
  DetailGrid,
  DetailItem,
  FormCard,
  ListCard,
  LoadingCard,
  ObservationsField,
  OperatorField,
  RecordCard,
  RulesNote,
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
  toastCheckStored,
  useCorrectiveSave,
} from './useRecordSave';
import { useStoredList } from './useStoredList';

const LOG_TAG = 'CookingControl';
const CHANGE_EVENTS = ['haccp-cooking-records-changed'] as const;
const SHOWN_RECORDS = 10;
const FAILURE = failureToast(LOG_TAG, 'Erreur');

const readCookingRecords = () => haccpStorage.getRecentRecords('cookings', SHOWN_RECORDS);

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
      toastCheckStored('Contrôle enregistré', draft.productName, withActions);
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

      <FormCard
        title="Enregistrer un Nouveau Contrôle"
        description="Enregistrer une température à cœur ou un maintien au chaud"
        onSubmit={handleSubmit}
        submitLabel="Enregistrer le Contrôle"
        canSubmit={canSave}
      >
        <div className="grid gap-4 md:grid-cols-2">
          <TextField
            id="cooking-product"
            label="Nom du Produit *"
            value={form.productName}
            error={blankTextError(form.productName)}
            placeholder="Ex: Poulet rôti"
            onValueChange={setField('productName')}
          />
          <SelectField
            id="cooking-type"
            label="Type de Contrôle *"
            value={form.cookingType}
            onValueChange={setField('cookingType')}
            options={COOKING_TYPE_OPTIONS}
            placeholder="Sélectionner le type"
          />
          <TextField
            id="cooking-core"
            label="Température à Cœur (°C) *"
            type="number"
            step="0.1"
            inputMode="decimal"
            value={form.coreTemp}
            error={temperatureTextError(form.coreTemp)}
            placeholder="Ex: 75"
            onValueChange={setField('coreTemp')}
          />
          <TextField
            id="cooking-target"
            label="Température Cible (°C) *"
            type="number"
            step="0.1"
            inputMode="decimal"
            value={form.targetTemp}
            error={temperatureTextError(form.targetTemp)}
            placeholder="Ex: 63"
            onValueChange={setField('targetTemp')}
          />
          <OperatorField
            id="cooking-operator"
            value={form.operator}
            onChange={setField('operator')}
          />
          <TextField
            id="cooking-equipment"
            label="Équipement (optionnel)"
            value={form.equipment}
            placeholder="Ex: Four 1"
            onValueChange={setField('equipment')}
          />
        </div>
        <ObservationsField
          id="cooking-observations"
          value={form.observations}
          onChange={setField('observations')}
        />
        <RulesNote title="ℹ️ Réglementation HACCP">
          <ul className="list-disc space-y-0.5 pl-5">
            <li>
              <strong>Cuisson:</strong> Température à cœur ≥ 63°C (viandes hachées, volailles: ≥
              75°C)
            </li>
            <li>
              <strong>Maintien au chaud:</strong> Température ≥ 63°C en continu
            </li>
          </ul>
        </RulesNote>
      </FormCard>

      {loaded ? (
        <ListCard
          title="Historique des Contrôles de Cuisson"
          description="Derniers contrôles de cuisson effectués"
          isEmpty={records.length === 0}
          emptyTitle="Aucun contrôle enregistré"
          emptyHint="Enregistrez votre premier contrôle de cuisson ci-dessus."
        >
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
        </ListCard>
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
    <RecordCard
      title={record.productName}
      subtitle={cookingTypeBadge(record.cookingType)}
      badge={<ConformityBadge status={record.status} />}
      actions={<DeleteButton onClick={onDelete} />}
    >
      <DetailGrid>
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
      </DetailGrid>
      <FollowUpBlock record={record} resolveLabel="Marquer comme Résolu" onResolve={onResolve} />
    </RecordCard>
  );
}
