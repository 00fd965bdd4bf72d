import { useState } from 'react';
import { Download } from 'lucide-react';
import { haccpStorage } from '@/storage';
import type { ThermometerCalibration as CalibrationRecord } from '@/storage/types';
import { formatDayMonthTime } from '@/shell/formatters';
import { blankTextError } from '@/shell/requiredText';
import { temperatureTextError } from '@/shell/temperatureRange';
import { toast } from '@/shell/toast';
import {
  Button,
  cn,
  SelectField,
  Table,
  TableBody,
  TableCell,
  TableHead,
  TableHeader,
  TableRow,
  TextField,
} from '@/shell/ui';
import { downloadCalibrationCsv } from './calibrationExport';
import {
  buildCalibrationDraft,
  deviationText,
  EMPTY_CALIBRATION_FORM,
  isCalibrationFormComplete,
  isExpectedEditable,
  isWithinTolerance,
  observationPreview,
  TEST_TYPE_OPTIONS,
  testTypeLabel,
  withTestType,
  type CalibrationDraft,
  type CalibrationForm,
} from './calibrationRules';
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
} from './ControlParts';
import { CorrectiveActionsDialog } from './CorrectiveActionsDialog';
import { CALIBRATION_CORRECTIVE_ACTIONS } from './correctiveActions';
import { canResolve, hasCorrectiveActions } from './followUp';
import { ActionChips, FollowUpBadge, FollowUpBlock } from './FollowUpBlock';
import {
  deleteAfterAsking,
  failureToast,
  resolveFollowUp,
  toastCheckStored,
  useCorrectiveSave,
} from './useRecordSave';
import { useStoredList } from './useStoredList';

const LOG_TAG = 'ThermometerCalibration';
const CHANGE_EVENTS = ['haccp-thermometer-calibrations-changed'] as const;
const SHOWN_RECORDS = 10;
const FAILURE = failureToast(LOG_TAG, 'Erreur');
/** The export has no failure message of its own; it must not fail unseen. */
const EXPORT_FAILURE = failureToast(LOG_TAG, '❌ Erreur');

const readCalibrations = () => haccpStorage.getThermometerCalibrations();

function DeviationText({ deviation }: { deviation: number }) {
  return (
    <span
      className={cn(
        'font-semibold',
        isWithinTolerance(deviation) ? 'text-green-700' : 'text-red-700',
      )}
    >
      {deviationText(deviation)}
    </span>
  );
}

export function ThermometerCalibration() {
  const { records, setRecords, loaded, reload } = useStoredList<CalibrationRecord>(
    readCalibrations,
    LOG_TAG,
    CHANGE_EVENTS,
  );
  const [form, setForm] = useState<CalibrationForm>(EMPTY_CALIBRATION_FORM);

  const setField = (field: keyof CalibrationForm) => (value: string) =>
    setForm((current) => ({ ...current, [field]: value }));

  const calibration = useCorrectiveSave({
    failure: FAILURE,
    saveError: "Erreur lors de l'enregistrement",
    store: (draft: CalibrationDraft) => haccpStorage.saveThermometerCalibration(draft),
    needsActions: (draft) => draft.status === 'non-conforme',
    onSaved: (_stored, draft, withActions) => {
      void reload();
      setForm(EMPTY_CALIBRATION_FORM);
      toastCheckStored('Calibration enregistrée', draft.thermometerName, withActions);
    },
  });
  const { busy, pending } = calibration;

  const handleSubmit = () => {
    const draft = buildCalibrationDraft(form);
    if (draft) calibration.record(draft);
  };

  const handleResolve = async (record: CalibrationRecord) => {
    const resolved = await resolveFollowUp(FAILURE, record, (changes) =>
      haccpStorage.updateThermometerCalibration(record.id, changes),
    );
    if (resolved) void reload();
  };

  const handleDelete = async (id: string) => {
    const removed = await deleteAfterAsking(FAILURE, () =>
      haccpStorage.deleteThermometerCalibration(id),
    );
    if (removed) setRecords((current) => current.filter((r) => r.id !== id));
  };

  const handleExport = () => {
    try {
      downloadCalibrationCsv(records);
    } catch (error) {
      console.error(LOG_TAG, "Erreur lors de l'export CSV", error);
      EXPORT_FAILURE.show("Erreur lors de l'export CSV");
      return;
    }
    toast({ title: 'Export réussi', description: 'Les calibrations ont été exportées en CSV' });
  };

  const expectedEditable = isExpectedEditable(form.testType);
  const canSave = isCalibrationFormComplete(form) && !busy;
  const shown = records.slice(0, SHOWN_RECORDS);

  return (
    <div className="mx-auto flex max-w-7xl flex-col gap-6">
      <FormCard
        title="Enregistrer une Nouvelle Calibration"
        description="Tester la précision d'un thermomètre avec un test de référence"
        onSubmit={handleSubmit}
        submitLabel="Enregistrer la Calibration"
        canSubmit={canSave}
      >
        <div className="grid gap-4 md:grid-cols-2">
          <TextField
            id="calibration-name"
            label="Nom du Thermomètre *"
            value={form.thermometerName}
            error={blankTextError(form.thermometerName)}
            placeholder="Ex: Thermomètre 1"
            onValueChange={setField('thermometerName')}
          />
          <SelectField
            id="calibration-type"
            label="Type de Test *"
            value={form.testType}
            onValueChange={(value) => setForm((current) => withTestType(current, value))}
            options={TEST_TYPE_OPTIONS}
            placeholder="Sélectionner le type de test"
          />
          <TextField
            id="calibration-expected"
            label="Température Attendue (°C) *"
            type="number"
            step="0.1"
            inputMode="decimal"
            value={form.expectedTemp}
            error={temperatureTextError(form.expectedTemp)}
            placeholder="Ex: 0"
            disabled={!expectedEditable}
            onValueChange={setField('expectedTemp')}
          />
          <TextField
            id="calibration-measured"
            label="Température Mesurée (°C) *"
            type="number"
            step="0.1"
            inputMode="decimal"
            value={form.measuredTemp}
            error={temperatureTextError(form.measuredTemp)}
            placeholder="Ex: 1.5"
            onValueChange={setField('measuredTemp')}
          />
          <OperatorField
            id="calibration-operator"
            value={form.operator}
            onChange={setField('operator')}
          />
          <ObservationsField
            id="calibration-observations"
            value={form.observations}
            onChange={setField('observations')}
          />
        </div>
        <RulesNote title="ℹ️ Critères de Conformité">
          <p>• Écart acceptable: ±0,5°C maximum</p>
          <p>• Test eau glacée: 0°C (±0,5°C)</p>
          <p>• Test eau bouillante: 100°C (±0,5°C, ajuster selon l&apos;altitude)</p>
          <p>• Fréquence recommandée: mensuelle ou après chaque choc</p>
        </RulesNote>
      </FormCard>

      {loaded ? (
        <ListCard
          title="Historique des Calibrations"
          description="Dernières calibrations effectuées"
          headerAction={
            records.length > 0 && (
              <Button variant="outline" size="sm" onClick={handleExport}>
                <Download aria-hidden="true" />
                <span className="hidden sm:inline">Exporter CSV</span>
                <span className="sm:hidden">CSV</span>
              </Button>
            )
          }
          isEmpty={records.length === 0}
          emptyTitle="Aucune calibration enregistrée"
          emptyHint="Enregistrez votre première calibration ci-dessus."
        >
          <ul className="flex flex-col gap-3 xl:hidden">
            {shown.map((record) => (
              <CalibrationCard
                key={record.id}
                record={record}
                onResolve={() => void handleResolve(record)}
                onDelete={() => void handleDelete(record.id)}
              />
            ))}
          </ul>
          <div className="hidden xl:block">
            <CalibrationTable
              records={shown}
              onResolve={(record) => void handleResolve(record)}
              onDelete={(record) => void handleDelete(record.id)}
            />
          </div>
        </ListCard>
      ) : (
        <LoadingCard />
      )}

      <CorrectiveActionsDialog
        {...calibration.dialog}
        title="Calibration Non Conforme - Actions Correctives"
        description="L'écart de température dépasse ±0,5°C. Sélectionnez les actions correctives mises en place :"
        summary={
          pending && (
            <>
              <p className="font-semibold">
                {pending.thermometerName}: Écart de {deviationText(pending.deviation)}
              </p>
              <p>
                Attendu: {pending.expectedTemp}°C | Mesuré: {pending.measuredTemp}°C
              </p>
              <p>Opérateur: {pending.operator}</p>
            </>
          )
        }
        actions={CALIBRATION_CORRECTIVE_ACTIONS}
      />
    </div>
  );
}

interface CalibrationCardProps {
  record: CalibrationRecord;
  onResolve: () => void;
  onDelete: () => void;
}

function CalibrationCard({ record, onResolve, onDelete }: CalibrationCardProps) {
  return (
    <RecordCard
      title={record.thermometerName}
      subtitle={testTypeLabel(record.testType)}
      badge={<ConformityBadge status={record.status} />}
      actions={<DeleteButton onClick={onDelete} />}
    >
      <DetailGrid>
        <DetailItem term="Date:">{formatDayMonthTime(record.timestamp)}</DetailItem>
        <DetailItem term="Opérateur:">{record.operator}</DetailItem>
        <DetailItem term="Attendue:">{record.expectedTemp}°C</DetailItem>
        <DetailItem term="Mesurée:">{record.measuredTemp}°C</DetailItem>
        <DetailItem term="Écart:">
          <DeviationText deviation={record.deviation} />
        </DetailItem>
      </DetailGrid>
      {record.observations && (
        <div className="rounded-md bg-slate-50 p-2 text-sm">
          <span className="font-medium text-slate-700">📝 Observations:</span>{' '}
          <span className="break-words text-slate-900">{record.observations}</span>
        </div>
      )}
      <FollowUpBlock record={record} resolveLabel="Résoudre" onResolve={onResolve} />
    </RecordCard>
  );
}

interface CalibrationTableProps {
  records: readonly CalibrationRecord[];
  onResolve: (record: CalibrationRecord) => void;
  onDelete: (record: CalibrationRecord) => void;
}

function CalibrationTable({ records, onResolve, onDelete }: CalibrationTableProps) {
  return (
    <Table className="text-xs [&_td]:px-2 [&_th]:px-2">
      <TableHeader>
        <TableRow>
          <TableHead>Thermomètre</TableHead>
          <TableHead>Type de Test</TableHead>
          <TableHead>Date/Heure</TableHead>
          <TableHead>Temp. Attendue</TableHead>
          <TableHead>Temp. Mesurée</TableHead>
          <TableHead>Écart</TableHead>
          <TableHead>Statut</TableHead>
          <TableHead>Opérateur</TableHead>
          <TableHead>Observations</TableHead>
          <TableHead>Actions Correctives</TableHead>
          <TableHead>Statut Action</TableHead>
          <TableHead>Actions</TableHead>
        </TableRow>
      </TableHeader>
      <TableBody>
        {records.map((record) => (
          <TableRow key={record.id}>
            <TableCell className="font-medium">{record.thermometerName}</TableCell>
            <TableCell>{testTypeLabel(record.testType)}</TableCell>
            <TableCell className="whitespace-nowrap">
              {formatDayMonthTime(record.timestamp)}
            </TableCell>
            <TableCell>{record.expectedTemp}°C</TableCell>
            <TableCell>{record.measuredTemp}°C</TableCell>
            <TableCell className="whitespace-nowrap">
              <DeviationText deviation={record.deviation} />
            </TableCell>
            <TableCell>
              <ConformityBadge status={record.status} />
            </TableCell>
            <TableCell>{record.operator}</TableCell>
            <TableCell className="max-w-48 break-words" title={record.observations}>
              {observationPreview(record.observations)}
            </TableCell>
            <TableCell className="max-w-64">
              {hasCorrectiveActions(record) ? (
                <div className="flex flex-col gap-1">
                  <ActionChips actions={record.correctiveActions ?? []} />
                  {record.actionResolved === true && (
                    <span className="text-xs text-green-700">
                      ✅ Résolu le {formatDayMonthTime(record.resolvedAt)}
                      {record.resolvedBy ? ` par ${record.resolvedBy}` : ''}
                    </span>
                  )}
                </div>
              ) : (
                '-'
              )}
            </TableCell>
            <TableCell>
              {hasCorrectiveActions(record) ? <FollowUpBadge record={record} /> : '-'}
            </TableCell>
            <TableCell>
              <div className="flex flex-wrap items-center gap-1">
                {canResolve(record) && (
                  <Button size="sm" variant="success" onClick={() => onResolve(record)}>
                    Résoudre
                  </Button>
                )}
                <DeleteButton onClick={() => onDelete(record)} />
              </div>
            </TableCell>
          </TableRow>
        ))}
      </TableBody>
    </Table>
  );
}
