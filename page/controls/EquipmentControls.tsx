import { useState } from 'react';
import { haccpStorage } from '@/storage';
import type { Equipment, TemperatureRecord } from '@/storage/types';
import { formatDayMonthTime } from '@/shell/formatters';
import type { SectionViewProps } from '@/shell/sections';
import { temperatureTextError } from '@/shell/temperatureRange';
import { toast } from '@/shell/toast';
import { Badge, SelectField, showMessage, TextField } from '@/shell/ui';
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
import { CorrectiveActionsDialog } from './CorrectiveActionsDialog';
import { CorrectiveActionsLine } from './FollowUpBlock';
import { TEMPERATURE_CORRECTIVE_ACTIONS } from './correctiveActions';
import {
  canRecordReading,
  EMPTY_TEMPERATURE_FORM,
  EQUIPMENT_TYPE_LABELS,
  parseReading,
  RECENT_TEMPERATURE_COUNT,
  recordObservations,
  selectableEquipment,
  temperatureBadge,
  temperatureStatus,
  temperatureToastDescription,
  type TemperatureForm,
} from './temperatureRules';
import {
  deleteAfterAsking,
  failureToast,
  useCorrectiveSave,
  type FailureReport,
} from './useRecordSave';
import { TemperatureTrend } from './trends/TemperatureTrend';
import { usePreselection } from './usePreselection';
import { useStoredList } from './useStoredList';

const LOG_TAG = 'EquipmentControls';
const EQUIPMENT_EVENTS = ['haccp-equipments-changed'] as const;
const RECORD_EVENTS = ['haccp-temperature-records-changed'] as const;
const SAVE_FAILURE = failureToast(LOG_TAG, '❌ Erreur', 3000);
const DELETE_FAILURE: FailureReport = {
  logTag: LOG_TAG,
  show: (description) => showMessage(`❌ ${description}`),
};
const NO_EQUIPMENT = 'Aucun équipement de température configuré';

type TemperatureDraft = Omit<TemperatureRecord, 'id' | 'timestamp'>;

const readEquipment = () => haccpStorage.getEquipments();
const readRecords = () => haccpStorage.getRecentRecords('temperatures', RECENT_TEMPERATURE_COUNT);

function equipmentLabel(e: Equipment): string {
  return `${e.emoji ? `${e.emoji} ` : ''}${e.name} (${e.minTemp}°C à ${e.maxTemp}°C)`;
}

/** Temperature readings of cold rooms, refrigerators, freezers and hot-holding units. */
export function EquipmentControls({ initialSelection }: Partial<SectionViewProps> = {}) {
  const equipmentList = useStoredList<Equipment>(readEquipment, LOG_TAG, EQUIPMENT_EVENTS);
  const recordList = useStoredList<TemperatureRecord>(readRecords, LOG_TAG, RECORD_EVENTS);
  const [form, setForm] = useState<TemperatureForm>(EMPTY_TEMPERATURE_FORM);

  const selectable = selectableEquipment(equipmentList.records);
  const loaded = equipmentList.loaded && recordList.loaded;
  usePreselection(
    initialSelection && 'equipmentId' in initialSelection
      ? initialSelection.equipmentId
      : undefined,
    selectable,
    loaded,
    (equipmentId) => setForm((current) => ({ ...current, equipmentId })),
  );

  const setField = (field: keyof TemperatureForm) => (value: string) =>
    setForm((current) => ({ ...current, [field]: value }));

  /** Stores the reading; the list follows through the change event. */
  const reading = useCorrectiveSave({
    failure: SAVE_FAILURE,
    saveError: 'Erreur lors de la sauvegarde',
    store: (draft: TemperatureDraft) => haccpStorage.saveTemperatureRecord(draft),
    needsActions: (draft) => draft.status === 'alert',
    onSaved: (stored, draft) => {
      setForm(EMPTY_TEMPERATURE_FORM);
      toast({
        title: '✅ Contrôle effectué',
        description: temperatureToastDescription(
          stored.equipmentName ?? draft.equipmentName ?? '',
          stored.temperature,
          stored.status,
        ),
        duration: 3000,
      });
    },
  });
  const { busy: saving, pending } = reading;

  const handleRecord = () => {
    if (saving || !canRecordReading(form, selectable.length)) return;
    const equipment = equipmentList.records.find((e) => e.id === form.equipmentId);
    const temperature = parseReading(form.temperature);
    if (!equipment || temperature === null) return;
    reading.record({
      equipmentId: equipment.id,
      equipmentName: equipment.name,
      temperature,
      operator: form.operator,
      status: temperatureStatus(temperature, equipment),
      ...(form.observations ? { observations: form.observations } : {}),
    });
  };

  const handleDelete = async (id: string) => {
    const removed = await deleteAfterAsking(DELETE_FAILURE, () =>
      haccpStorage.deleteTemperatureRecord(id),
    );
    if (removed) recordList.setRecords((current) => current.filter((r) => r.id !== id));
  };

  if (!loaded) {
    return (
      <div className="mx-auto flex max-w-5xl flex-col gap-6">
        <LoadingCard
          title="Chargement des équipements..."
          detail="Initialisation du système de stockage..."
        />
      </div>
    );
  }

  const equipmentOptions =
    selectable.length > 0
      ? selectable.map((e) => ({ value: e.id, label: equipmentLabel(e) }))
      : [{ value: 'none', label: NO_EQUIPMENT, disabled: true }];

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-6">
      <ViewHeader
        title="Contrôles de Température"
        subtitle="Surveillance et enregistrement des températures des équipements"
        short={{ title: 'Températures', subtitle: 'Contrôles des équipements' }}
      />

      <FormCard
        title="Nouveau Contrôle de Température"
        description="Enregistrer une nouvelle mesure de température"
        onSubmit={handleRecord}
        submitLabel="Enregistrer la mesure"
        canSubmit={!saving && canRecordReading(form, selectable.length)}
      >
        <div className="grid gap-4 md:grid-cols-3">
          <SelectField
            id="temperature-equipment"
            label="Équipement *"
            value={form.equipmentId}
            onValueChange={setField('equipmentId')}
            options={equipmentOptions}
            placeholder="Sélectionner un équipement"
          >
            {selectable.length === 0 && (
              <p className="text-sm text-slate-500">
                Aucun équipement de température configuré. Allez dans{' '}
                <strong>Admin → Équipements</strong> pour ajouter des équipements de type Froid,
                Congélation ou Chaud.
              </p>
            )}
          </SelectField>
          <TextField
            id="temperature-value"
            label="Température (°C) *"
            type="number"
            step="0.1"
            inputMode="decimal"
            value={form.temperature}
            error={temperatureTextError(form.temperature)}
            placeholder="Ex: 3.5"
            onValueChange={setField('temperature')}
          />
          <OperatorField
            id="temperature-operator"
            value={form.operator}
            onChange={setField('operator')}
          />
        </div>
        <ObservationsField
          id="temperature-observations"
          value={form.observations}
          onChange={setField('observations')}
        />
      </FormCard>

      <TemperatureTrend equipment={selectable} chosenId={form.equipmentId} />

      <ListCard
        title="Derniers Contrôles de Température"
        description="Dernières mesures de température effectuées"
        isEmpty={recordList.records.length === 0}
        emptyTitle="Aucun contrôle enregistré"
        emptyHint="Ajoutez votre premier contrôle de température ci-dessus."
      >
        <ul className="flex flex-col gap-3">
          {recordList.records.slice(0, RECENT_TEMPERATURE_COUNT).map((record) => (
            <TemperatureCard
              key={record.id}
              record={record}
              onDelete={() => void handleDelete(record.id)}
            />
          ))}
        </ul>
      </ListCard>

      <ListCard
        title={`Équipements de Température (${selectable.length})`}
        isEmpty={selectable.length === 0}
        emptyTitle="Aucun équipement de température configuré."
        emptyHint={
          <>
            Allez dans l'onglet <strong>Admin → Équipements</strong> pour ajouter des équipements.
          </>
        }
      >
        <ul className="grid gap-3 sm:grid-cols-2 lg:grid-cols-3">
          {selectable.map((e) => (
            <ActiveItemCard
              key={e.id}
              fullName={e.name}
              name={
                <>
                  {e.emoji ? `${e.emoji} ` : ''}
                  {e.name}
                </>
              }
            >
              <p className="text-sm text-slate-600">Zone: {e.zone}</p>
              <p className="text-sm text-slate-600">
                Plage: {e.minTemp}°C à {e.maxTemp}°C
              </p>
              <p className="text-sm text-slate-600">Type: {EQUIPMENT_TYPE_LABELS[e.type]}</p>
            </ActiveItemCard>
          ))}
        </ul>
      </ListCard>

      <CorrectiveActionsDialog
        {...reading.dialog}
        title="Température Non Conforme - Actions Correctives"
        description="La température mesurée est hors des limites acceptables. Sélectionnez les actions correctives mises en place :"
        summary={
          pending && (
            <>
              <p className="font-semibold">
                {pending.equipmentName}: {pending.temperature}°C
              </p>
              <p>Opérateur: {pending.operator}</p>
            </>
          )
        }
        actions={TEMPERATURE_CORRECTIVE_ACTIONS}
      />
    </div>
  );
}

function TemperatureCard({
  record,
  onDelete,
}: {
  record: TemperatureRecord;
  onDelete: () => void;
}) {
  const badge = temperatureBadge(record.status);
  const observations = recordObservations(record);
  return (
    <RecordCard
      title={record.equipmentName}
      subtitle={formatDayMonthTime(record.timestamp)}
      badge={<Badge tone={badge.tone}>{badge.label}</Badge>}
      actions={<DeleteButton onClick={onDelete} />}
    >
      <DetailGrid>
        <DetailItem term="Température:">
          <span className={record.status === 'alert' ? 'font-semibold text-red-700' : undefined}>
            {record.temperature}°C
          </span>
        </DetailItem>
        <DetailItem term="Opérateur:">{record.operator}</DetailItem>
      </DetailGrid>
      {observations && <ObservationsNote text={observations} />}
      <CorrectiveActionsLine actions={record.correctiveActions ?? []} />
    </RecordCard>
  );
}
