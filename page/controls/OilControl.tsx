import { useEffect, useState } from 'react';
import { haccpStorage } from '@/storage';
import type { Fryer, OilRecord } from '@/storage/types';
import { formatDayMonthTime } from '@/shell/formatters';
import type { SectionViewProps } from '@/shell/sections';
import { toast } from '@/shell/toast';
import { Badge, Button, Checkbox, Dialog, Label, SelectField, TextField } from '@/shell/ui';
import {
  ActiveItemCard,
  DeleteButton,
  DetailGrid,
  DetailItem,
  FormCard,
  ListCard,
  LoadingCard,
  ObservationsField,
  ObservationsNote,
  OperatorField,
  RecordCard,
  ViewHeader,
} from './ControlParts';
import {
  canRecordOilCheck,
  chooseOilAction,
  EMPTY_OIL_FORM,
  gradeOil,
  hasUnsavedInput,
  OIL_ACTIONS,
  OIL_LEAVE_TEXT,
  oilActionRequired,
  oilActionShort,
  oilGradeBadge,
  oilGradeLabel,
  oilMethodLabel,
  oilThresholdText,
  RECENT_OIL_COUNT,
  type OilAction,
  type OilForm,
  type OilMethod,
  type VisualStatus,
} from './oilRules';
import { deleteAfterAsking, useRecordSave, type FailureReport } from './useRecordSave';
import { OilTrend } from './trends/OilTrend';
import { usePreselection } from './usePreselection';
import { useStoredList } from './useStoredList';

const LOG_TAG = 'OilControl';

const METHOD_OPTIONS = [
  { value: 'visual', label: 'Contrôle visuel' },
  { value: 'digital', label: 'Testeur digital' },
  { value: 'strips', label: 'Bandelettes' },
];

const VISUAL_OPTIONS = [
  { value: 'visual-ok', label: '🟢 Conforme (Huile propre et claire)' },
  { value: 'visual-alert', label: '🔴 Non conforme (Huile usée, sombre, mousse ou odeur)' },
];

const readFryers = () => haccpStorage.getFryers();
const readOilRecords = () => haccpStorage.getRecentRecords('oils', RECENT_OIL_COUNT);

function fryerLabel(f: Fryer): string {
  return `${f.emoji ? `${f.emoji} ` : ''}${f.name} (${f.oilCapacity}L - ${f.zone})`;
}

function failure(title: string, description: string) {
  toast({ title, description, variant: 'destructive', duration: 3000 });
}

const FAILURE: FailureReport = {
  logTag: LOG_TAG,
  show: (description) => failure('❌ Erreur', description),
};

/**
 * While the form holds typed input that is not stored, closing the window
 * asks the web view to confirm the leave. The input counts as unsaved until
 * the reading is stored or the fields are emptied; time and a hidden page
 * change nothing.
 */
function useLeaveGuard(unsaved: boolean) {
  useEffect(() => {
    if (!unsaved) return;
    const onBeforeUnload = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      // Older engines only ask when returnValue is set.
      event.returnValue = OIL_LEAVE_TEXT;
      return OIL_LEAVE_TEXT;
    };
    window.addEventListener('beforeunload', onBeforeUnload);
    return () => window.removeEventListener('beforeunload', onBeforeUnload);
  }, [unsaved]);
}

/** Frying-oil quality checks: visual, digital tester or test strips. */
export function OilControl({ initialSelection }: Partial<SectionViewProps> = {}) {
  const fryerList = useStoredList<Fryer>(readFryers, LOG_TAG);
  const recordList = useStoredList<OilRecord>(readOilRecords, LOG_TAG);
  const [form, setForm] = useState<OilForm>(EMPTY_OIL_FORM);
  const [pending, setPending] = useState<OilRecord | null>(null);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [action, setAction] = useState<OilAction | ''>('');
  const { busy: saving, save: store } = useRecordSave(FAILURE);
  // A fryer chosen for the cook from the to-do list is no typed input of theirs.
  const [preselected, setPreselected] = useState('');
  const unsaved = hasUnsavedInput(
    preselected && form.fryerId === preselected ? { ...form, fryerId: '' } : form,
  );
  useLeaveGuard(unsaved);

  const fryers = fryerList.records;
  const activeFryers = fryers.filter((f) => f.isActive);
  const loaded = fryerList.loaded && recordList.loaded;
  usePreselection(
    initialSelection && 'fryerId' in initialSelection ? initialSelection.fryerId : undefined,
    activeFryers,
    loaded,
    (fryerId) => {
      setPreselected(fryerId);
      setForm((current) => ({ ...current, fryerId }));
    },
  );

  /** Typed input: fryer, TPM, operator and observations mark the form as unsaved. */
  const typeInto = (field: 'fryerId' | 'tpm' | 'operator' | 'observations') => (value: string) => {
    setForm((current) => ({ ...current, [field]: value }));
  };

  const chooseMethod = (method: string) =>
    setForm((current) => ({ ...current, method: method as OilMethod, tpm: '' }));

  const save = async (record: OilRecord) => {
    const stored = await store(
      () => haccpStorage.saveOilRecord(record),
      'Erreur lors de la sauvegarde',
    );
    if (!stored) return;
    void recordList.reload();
    setForm(EMPTY_OIL_FORM);
    setAction('');
    setDialogOpen(false);
    setPending(null);
    toast({
      title: '✅ Contrôle effectué',
      description: `${record.fryerName} - ${oilGradeLabel(record.status)}`,
      duration: 3000,
    });
  };

  const handleRecord = () => {
    if (saving) return;
    if (!form.fryerId || !form.operator.trim()) {
      failure('❌ Champs manquants', 'Veuillez remplir tous les champs obligatoires');
      return;
    }
    const tpm = form.method === 'visual' ? undefined : Number(form.tpm);
    if (tpm !== undefined && (form.tpm.trim() === '' || !Number.isFinite(tpm))) {
      failure(
        '❌ Valeur TPM manquante',
        'Veuillez saisir la valeur TPM pour cette méthode de contrôle',
      );
      return;
    }
    const fryer = fryers.find((f) => f.id === form.fryerId);
    if (!fryer) {
      failure('❌ Erreur', 'Friteuse non trouvée');
      return;
    }
    const now = new Date();
    const status = gradeOil(form.method, tpm, form.visualStatus);
    const record: OilRecord = {
      id: `oil_${now.getTime()}`,
      timestamp: now.toISOString(),
      fryerId: fryer.id,
      fryerName: fryer.name,
      method: form.method,
      ...(tpm !== undefined ? { tpm } : {}),
      operator: form.operator,
      status,
      ...(form.observations ? { observations: form.observations } : {}),
      actionTaken: '',
    };
    if (oilActionRequired(status, tpm)) {
      setPending(record);
      setAction('');
      setDialogOpen(true);
      return;
    }
    void save(record);
  };

  const handleSaveWithAction = () => {
    if (!pending || !action || saving) return;
    void save({ ...pending, actionTaken: action });
  };

  const handleDelete = async (id: string) => {
    if (await deleteAfterAsking(FAILURE, () => haccpStorage.deleteOilRecord(id)))
      void recordList.reload();
  };

  if (!loaded) {
    return (
      <div className="mx-auto flex max-w-5xl flex-col gap-6">
        <LoadingCard
          title="Chargement des données..."
          detail="Initialisation du système de stockage..."
        />
      </div>
    );
  }

  const fryerOptions =
    activeFryers.length > 0
      ? activeFryers.map((f) => ({ value: f.id, label: fryerLabel(f) }))
      : [{ value: 'none', label: 'Aucune friteuse configurée', disabled: true }];

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-6">
      <ViewHeader
        title="Contrôles Huile de Friture"
        subtitle="Surveillance et enregistrement de la qualité de l'huile (TPM)"
        short={{ title: 'Huile de Friture', subtitle: 'Contrôles qualité (TPM)' }}
      />

      {unsaved && (
        <div
          role="status"
          className="flex items-center gap-2 rounded-lg border border-amber-300 bg-amber-50 px-4 py-2 text-sm font-medium text-amber-900"
        >
          <span className="size-2.5 animate-pulse rounded-full bg-amber-500" aria-hidden="true" />
          Modifications non sauvegardées
        </div>
      )}

      <FormCard
        title="Nouveau Contrôle Huile"
        description="Enregistrer un nouveau contrôle de qualité de l'huile"
        onSubmit={handleRecord}
        submitLabel="Enregistrer le contrôle"
        canSubmit={!saving && canRecordOilCheck(form, activeFryers.length)}
      >
        <div className="grid gap-4 md:grid-cols-2">
          <SelectField
            id="oil-fryer"
            label="Friteuse *"
            value={form.fryerId}
            onValueChange={typeInto('fryerId')}
            options={fryerOptions}
            placeholder="Sélectionner une friteuse"
          >
            {activeFryers.length === 0 && (
              <p className="text-sm text-slate-500">
                Aucune friteuse configurée. Allez dans <strong>Admin → Friteuses</strong> pour
                ajouter des friteuses.
              </p>
            )}
          </SelectField>
          <SelectField
            id="oil-method"
            label="Méthode de contrôle *"
            value={form.method}
            onValueChange={chooseMethod}
            options={METHOD_OPTIONS}
          />
          {form.method === 'visual' ? (
            <SelectField
              id="oil-visual"
              label="État de l'huile (Visuel) *"
              className="md:col-span-2"
              value={form.visualStatus}
              onValueChange={(value) =>
                setForm((current) => ({ ...current, visualStatus: value as VisualStatus }))
              }
              options={VISUAL_OPTIONS}
            />
          ) : (
            <TextField
              id="oil-tpm"
              label="Valeur TPM (Total Polar Materials) *"
              className="md:col-span-2"
              type="number"
              step="0.1"
              inputMode="decimal"
              value={form.tpm}
              placeholder="Ex: 18.5"
              onValueChange={typeInto('tpm')}
            >
              <p className="text-sm text-slate-500">
                {oilThresholdText(form.method)}
                <br />
                <strong>Action corrective requise si TPM &gt; 24</strong>
              </p>
            </TextField>
          )}
          <OperatorField
            id="oil-operator"
            value={form.operator}
            onChange={typeInto('operator')}
            className="md:col-span-2"
          />
        </div>
        <ObservationsField
          id="oil-observations"
          value={form.observations}
          onChange={typeInto('observations')}
        />
      </FormCard>

      <OilTrend fryers={activeFryers} chosenId={form.fryerId} />

      <ListCard
        title="Derniers Contrôles Huile"
        description="Derniers contrôles de qualité de l'huile effectués"
        isEmpty={recordList.records.length === 0}
        emptyTitle="Aucun contrôle enregistré"
        emptyHint="Ajoutez votre premier contrôle d'huile ci-dessus."
      >
        <ul className="flex flex-col gap-3">
          {recordList.records.slice(0, RECENT_OIL_COUNT).map((record) => (
            <OilCard
              key={record.id}
              record={record}
              onDelete={() => void handleDelete(record.id)}
            />
          ))}
        </ul>
      </ListCard>

      <ListCard
        title={`Friteuses Configurées (${activeFryers.length})`}
        description="Liste des friteuses actives dans le système"
        isEmpty={activeFryers.length === 0}
        emptyTitle={
          fryers.length === 0
            ? 'Aucune friteuse trouvée dans le storage.'
            : `${fryers.length} friteuses trouvées mais aucune n'est active.`
        }
        emptyHint={
          fryers.length === 0 ? (
            <>
              Allez dans l'onglet <strong>Admin → Friteuses</strong> pour ajouter des friteuses.
            </>
          ) : (
            <>
              Vérifiez le statut des friteuses dans <strong>Admin → Friteuses</strong>.
            </>
          )
        }
      >
        <ul className="grid gap-3 sm:grid-cols-2 lg:grid-cols-3">
          {activeFryers.map((f) => (
            <ActiveItemCard
              key={f.id}
              fullName={f.name}
              name={
                <>
                  {f.emoji ? `${f.emoji} ` : ''}
                  {f.name}
                </>
              }
            >
              <p className="text-sm text-slate-600">Zone: {f.zone}</p>
              <p className="text-sm text-slate-600">Capacité: {f.oilCapacity}L</p>
              <p className="text-sm text-slate-600">Temp. max: {f.maxOilTemp}°C</p>
            </ActiveItemCard>
          ))}
        </ul>
      </ListCard>

      <Dialog
        open={dialogOpen}
        onOpenChange={setDialogOpen}
        title="Huile Non Conforme - Action Corrective"
        description="La qualité de l'huile nécessite une action corrective (TPM > 24). Sélectionnez l'action menée :"
        footer={
          <>
            <Button variant="outline" onClick={() => setDialogOpen(false)}>
              Annuler
            </Button>
            <Button
              variant="destructive"
              disabled={!action || saving}
              onClick={handleSaveWithAction}
            >
              Enregistrer
            </Button>
          </>
        }
      >
        {pending && (
          <div className="flex flex-col gap-4">
            <div className="rounded-lg border border-red-200 bg-red-50 p-3 text-sm text-red-800">
              <p className="font-semibold">
                {pending.fryerName}: {oilGradeLabel(pending.status)}
              </p>
              <p>Opérateur: {pending.operator}</p>
              {pending.tpm !== undefined && <p>TPM: {pending.tpm}% (Action requise)</p>}
            </div>
            <fieldset className="flex flex-col gap-3">
              <legend className="mb-2 text-sm font-medium text-slate-700">
                Action corrective menée :
              </legend>
              {OIL_ACTIONS.map((option) => {
                const id = `oil-action-${option.value}`;
                return (
                  <div key={option.value} className="flex items-start gap-3">
                    <Checkbox
                      id={id}
                      checked={action === option.value}
                      onCheckedChange={(checked) =>
                        setAction((current) => chooseOilAction(current, option.value, checked))
                      }
                      className="mt-0.5"
                    />
                    <Label htmlFor={id} className="cursor-pointer leading-snug font-normal">
                      {option.text}
                    </Label>
                  </div>
                );
              })}
            </fieldset>
          </div>
        )}
      </Dialog>
    </div>
  );
}

function OilCard({ record, onDelete }: { record: OilRecord; onDelete: () => void }) {
  const badge = oilGradeBadge(record.status);
  return (
    <RecordCard
      title={record.fryerName}
      subtitle={formatDayMonthTime(record.timestamp)}
      badge={<Badge tone={badge.tone}>{badge.label}</Badge>}
      actions={<DeleteButton onClick={onDelete} />}
    >
      <DetailGrid>
        <DetailItem term="Méthode:">{oilMethodLabel(record.method)}</DetailItem>
        <DetailItem term="TPM:">{record.tpm ?? '-'}</DetailItem>
        <DetailItem term="Opérateur:">{record.operator}</DetailItem>
        <DetailItem term="Action:">{oilActionShort(record.actionTaken)}</DetailItem>
      </DetailGrid>
      {record.observations && <ObservationsNote text={record.observations} />}
    </RecordCard>
  );
}
