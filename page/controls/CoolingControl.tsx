import { useCallback, useEffect, useRef, useState } from 'react';
import { haccpStorage } from '@/storage';
import type { CoolingRecord } from '@/storage/types';
import { formatDayMonthTime } from '@/shell/formatters';
import { toast } from '@/shell/toast';
import { blankTextError } from '@/shell/requiredText';
import { isPlausibleTemperature, temperatureTextError } from '@/shell/temperatureRange';
import { Badge, Button, Dialog, SelectField, Switch, TextField } from '@/shell/ui';
import {
  DeleteButton,
  DetailGrid,
  DetailItem,
  FormCard,
  ListCard,
  LoadingCard,
  ObservationsNote,
  OperatorField,
  RecordCard,
  RulesNote,
  ViewHeader,
} from './ControlParts';
import { CorrectiveActionsDialog } from './CorrectiveActionsDialog';
import { CorrectiveActionsLine } from './FollowUpBlock';
import { COOLING_CORRECTIVE_ACTIONS } from './correctiveActions';
import {
  AlarmSound,
  askNotificationPermission,
  initialNotificationPermission,
  ScreenWakeLock,
  sendCoolingNotification,
  type NotificationPermissionState,
} from './coolingAlarm';
import {
  ALERT_CHECK_MS,
  alertCountdownText,
  canStartCooling,
  coolingBadge,
  coolingEndStatus,
  coolingTypeShort,
  DISPLAY_REFRESH_MS,
  EMPTY_COOLING_FORM,
  endTemperaturePrefill,
  foregroundAlertsDue,
  formatCoolingDuration,
  isRunning,
  minutesBetween,
  RECENT_COOLING_COUNT,
  roundToTenth,
  timedAlertsDue,
  type CoolingForm,
} from './coolingRules';
import {
  deleteAfterAsking,
  failureToast,
  toastCheckStored,
  useCorrectiveChoice,
  useRecordSave,
} from './useRecordSave';
import { useStoredList } from './useStoredList';

const LOG_TAG = 'CoolingControl';
const CHANGE_EVENTS = ['haccp-cooling-records-changed'] as const;
const FAILURE = failureToast(LOG_TAG, 'Erreur');
/** Storing the end or the corrective actions has no message of its own; it must not fail unseen. */
const END_FAILURE = failureToast(LOG_TAG, '❌ Erreur');

const TYPE_OPTIONS = [
  { value: 'hot-to-cold', label: '🔥 Chaud → Froid (+63°C → +10°C)' },
  { value: 'fresh-to-frozen', label: '❄️ Frais → Congelé (→ -24°C)' },
];

type EndChanges = Required<Pick<CoolingRecord, 'endTemp' | 'endTime' | 'duration' | 'status'>>;

const readCoolingRecords = () => haccpStorage.getCoolingRecords();

/** The display clock of the running rows, refreshed every 30 seconds. */
function useDisplayClock(): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), DISPLAY_REFRESH_MS);
    return () => clearInterval(timer);
  }, []);
  return now;
}

/**
 * Coolings with a running timer: an alarm five minutes before the two-hour
 * limit and the final temperature deciding conformity. The alarm machinery
 * lives only while the view is shown; running coolings are stored records.
 */
export function CoolingControl() {
  const { records, setRecords, loaded, reload } = useStoredList<CoolingRecord>(
    readCoolingRecords,
    LOG_TAG,
    CHANGE_EVENTS,
  );
  const [form, setForm] = useState<CoolingForm>(EMPTY_COOLING_FORM);
  const startSave = useRecordSave(FAILURE);
  const endSave = useRecordSave(END_FAILURE);
  const busy = startSave.busy || endSave.busy;
  const [muted, setMuted] = useState(false);
  const [screenAwake, setScreenAwake] = useState(false);
  const [permission, setPermission] = useState<NotificationPermissionState>(
    initialNotificationPermission,
  );
  const [ending, setEnding] = useState<{ record: CoolingRecord; text: string } | null>(null);
  const correction = useCorrectiveChoice<{ record: CoolingRecord; changes: EndChanges }>();
  const { pending, ticked } = correction;
  const now = useDisplayClock();

  /** Records that already rang during this showing of the view. */
  const alerted = useRef(new Set<string>());
  const sound = useRef<AlarmSound | null>(null);
  const wakeLock = useRef<ScreenWakeLock | null>(null);

  useEffect(() => {
    const alarm = new AlarmSound();
    const lock = new ScreenWakeLock(setScreenAwake);
    sound.current = alarm;
    wakeLock.current = lock;
    return () => {
      alarm.stop();
      lock.release();
      sound.current = null;
      wakeLock.current = null;
    };
  }, []);

  const playAlarm = useCallback(() => {
    if (muted) return;
    sound.current?.play((description) =>
      toast({ title: 'Erreur audio', description, variant: 'destructive' }),
    );
  }, [muted]);

  const stopAlarm = () => sound.current?.stop();

  const running = records.filter(isRunning);
  const anyRunning = running.length > 0;

  // Timed check: each running cooling rings once in its 115th minute.
  useEffect(() => {
    if (!anyRunning) {
      alerted.current.clear();
      wakeLock.current?.release();
      // Nothing left to end: a ringing alarm would have no button to stop it.
      sound.current?.stop();
      return;
    }
    const timer = setInterval(() => {
      const at = Date.now();
      for (const record of timedAlertsDue(records, at, alerted.current)) {
        sendCoolingNotification(record, minutesBetween(record.startTime, at)).catch(
          (error: unknown) => console.error(LOG_TAG, 'Notification impossible', error),
        );
        void wakeLock.current?.request();
        playAlarm();
        alerted.current.add(record.id);
        toast({
          title: '⚠️ Alerte Refroidissement',
          description: `${record.productName} - 5 minutes avant la limite de 2h`,
          variant: 'destructive',
        });
      }
    }, ALERT_CHECK_MS);
    return () => clearInterval(timer);
  }, [records, anyRunning, playAlarm]);

  // Back in the foreground: keep the screen on and ring what is past its 115th minute.
  useEffect(() => {
    const onVisibility = () => {
      if (document.visibilityState !== 'visible') return;
      const at = Date.now();
      if (records.some(isRunning)) void wakeLock.current?.request();
      for (const record of foregroundAlertsDue(records, at, alerted.current)) {
        void wakeLock.current?.request();
        playAlarm();
        alerted.current.add(record.id);
        toast({
          title: '⚠️ Alerte de refroidissement',
          description: `${record.productName} - Limite de temps approchée (${minutesBetween(record.startTime, at)} min)`,
          variant: 'destructive',
        });
      }
    };
    document.addEventListener('visibilitychange', onVisibility);
    return () => document.removeEventListener('visibilitychange', onVisibility);
  }, [records, playAlarm]);

  const askPermission = () => {
    askNotificationPermission()
      .then((answer) => {
        if (!answer) return;
        setPermission(answer.state);
        if (answer.state === 'granted') {
          toast({
            title: 'Notifications activées',
            description: answer.native
              ? 'Vous recevrez des alertes natives même en mode veille'
              : 'Vous recevrez des alertes même en mode veille',
          });
        } else {
          toast({
            title: 'Notifications refusées',
            description: "Vous ne recevrez que l'alerte sonore",
            variant: 'destructive',
          });
        }
      })
      .catch((error: unknown) => console.error(LOG_TAG, 'Permission de notification', error));
  };

  const setField = (field: keyof CoolingForm) => (value: string) =>
    setForm((current) => ({ ...current, [field]: value }));

  const handleStart = async () => {
    if (busy || !canStartCooling(form)) return;
    // Not awaited: an unanswered permission prompt must not hold the start.
    if (permission === 'default') askPermission();
    const started = await startSave.save(
      () =>
        haccpStorage.saveCoolingRecord({
          productName: form.productName,
          coolingType: form.coolingType,
          startTemp: roundToTenth(Number(form.startTemp)),
          status: 'in-progress',
          operator: form.operator,
          ...(form.observations ? { observations: form.observations } : {}),
        }),
      'Erreur lors du démarrage du refroidissement',
    );
    if (!started) return;
    setForm(EMPTY_COOLING_FORM);
    toast({
      title: 'Refroidissement démarré',
      description: `${form.productName} - Alerte à 1h55 (5 min avant la limite)`,
    });
  };

  const openEnd = (record: CoolingRecord) => {
    stopAlarm();
    alerted.current.delete(record.id);
    setEnding({ record, text: endTemperaturePrefill(record.coolingType) });
  };

  const handleValidateEnd = async () => {
    if (!ending || busy) return;
    const typed = Number(ending.text);
    if (ending.text.trim() === '' || !isPlausibleTemperature(typed)) return;
    const { record } = ending;
    const endTime = new Date();
    const endTemp = roundToTenth(typed);
    const duration = minutesBetween(record.startTime, endTime);
    const changes: EndChanges = {
      endTemp,
      endTime: endTime.toISOString(),
      duration,
      status: coolingEndStatus(record.coolingType, duration, endTemp),
    };
    setEnding(null);
    alerted.current.delete(record.id);
    // The end is stored before any corrective action is asked.
    const stored = await endSave.save(
      () => haccpStorage.updateCoolingRecord(record.id, changes),
      "Erreur lors de l'enregistrement de la fin du refroidissement",
      "Erreur lors de l'enregistrement de la fin",
    );
    if (!stored) return;
    if (changes.status === 'completed') {
      toastCheckStored('Refroidissement terminé', record.productName, false);
      void reload();
      return;
    }
    correction.ask({ record, changes });
  };

  const handleSaveActions = async () => {
    if (!pending || ticked.length === 0 || busy) return;
    const stored = await endSave.save(
      () =>
        haccpStorage.updateCoolingRecord(pending.record.id, {
          ...pending.changes,
          correctiveActions: ticked,
        }),
      "Erreur lors de l'enregistrement des actions correctives",
    );
    if (!stored) return;
    correction.clear();
    toastCheckStored('Refroidissement terminé', pending.record.productName, true);
    void reload();
  };

  const handleDelete = async (id: string) => {
    const removed = await deleteAfterAsking(FAILURE, () => {
      alerted.current.delete(id);
      return haccpStorage.deleteCoolingRecord(id);
    });
    if (removed) setRecords((current) => current.filter((r) => r.id !== id));
  };

  const toggleSound = (soundOn: boolean) => {
    if (!soundOn) stopAlarm();
    setMuted(!soundOn);
    toast(
      soundOn
        ? { title: 'Son activé', description: 'Les alertes sonores sont réactivées' }
        : { title: 'Son désactivé', description: 'Les alertes sonores sont désactivées' },
    );
  };

  const pendingRecord = pending && { ...pending.record, ...pending.changes };

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-6">
      {anyRunning && (
        <section
          aria-label="Refroidissements en cours"
          className="flex flex-col gap-3 rounded-xl border-2 border-blue-300 bg-blue-50 p-4"
        >
          <div className="flex flex-wrap items-center justify-between gap-3">
            <div className="flex flex-col gap-1">
              <div className="flex flex-wrap items-center gap-2">
                <p className="font-semibold text-blue-900">
                  {running.length} refroidissement(s) en cours
                </p>
                {screenAwake && <Badge tone="green">Écran actif</Badge>}
              </div>
              <p className="text-sm text-blue-800">
                Notification + alerte sonore à 1h55 (5 min avant la limite de 2h)
              </p>
            </div>
            <div className="flex items-center gap-3">
              <label className="flex cursor-pointer items-center gap-2 text-sm font-medium text-slate-800">
                <Switch checked={!muted} onCheckedChange={toggleSound} />
                {muted ? '🔇 Sourdine' : '🔊 Son'}
              </label>
              <Button variant="outline" size="sm" onClick={playAlarm}>
                🔔 Tester
              </Button>
            </div>
          </div>
          <ul className="flex flex-col gap-2">
            {running.map((record) => {
              const elapsed = Math.max(0, minutesBetween(record.startTime, now));
              return (
                <li
                  key={record.id}
                  className="flex flex-wrap items-center justify-between gap-2 rounded-lg bg-white p-3"
                >
                  <div className="min-w-0">
                    <p className="font-semibold break-words text-slate-900">{record.productName}</p>
                    <p className="text-sm text-slate-600">
                      Démarré il y a {elapsed} min - Temp. départ: {record.startTemp}°C{' '}
                      <span className="font-medium text-orange-700">
                        {alertCountdownText(elapsed)}
                      </span>
                    </p>
                  </div>
                  <Button size="sm" onClick={() => openEnd(record)}>
                    Terminer
                  </Button>
                </li>
              );
            })}
          </ul>
        </section>
      )}

      <ViewHeader
        title="Contrôles de Refroidissement"
        subtitle="Surveillance et traçabilité des processus de refroidissement HACCP"
      />

      <FormCard
        title="Démarrer un Nouveau Refroidissement"
        description="Enregistrer le début d'un processus de refroidissement"
        onSubmit={() => void handleStart()}
        submitLabel="Démarrer le Refroidissement"
        canSubmit={!busy && canStartCooling(form)}
      >
        <div className="grid gap-4 md:grid-cols-2">
          <TextField
            id="cooling-product"
            label="Nom du Produit *"
            value={form.productName}
            error={blankTextError(form.productName)}
            placeholder="Ex: Sauce bolognaise"
            onValueChange={setField('productName')}
          />
          <SelectField
            id="cooling-type"
            label="Type de Refroidissement *"
            value={form.coolingType}
            onValueChange={setField('coolingType')}
            options={TYPE_OPTIONS}
            placeholder="Sélectionner le type"
          />
          <TextField
            id="cooling-start-temp"
            label="Température de Départ (°C) *"
            type="number"
            step="0.1"
            inputMode="decimal"
            value={form.startTemp}
            error={temperatureTextError(form.startTemp)}
            placeholder={form.coolingType === 'hot-to-cold' ? 'Ex: 63' : 'Ex: 5'}
            onValueChange={setField('startTemp')}
          />
          <OperatorField
            id="cooling-operator"
            value={form.operator}
            onChange={setField('operator')}
          />
        </div>
        <TextField
          id="cooling-observations"
          label="Observations (optionnel)"
          value={form.observations}
          placeholder="Observations particulières..."
          onValueChange={setField('observations')}
        />
        <RulesNote title="ℹ️ Réglementation HACCP">
          <ul className="list-disc space-y-0.5 pl-5">
            <li>
              <strong>Chaud → Froid:</strong> De +63°C à +10°C en moins de 2 heures
            </li>
            <li>
              <strong>Frais → Congelé:</strong> Atteindre -24°C en moins de 2 heures
            </li>
          </ul>
        </RulesNote>
      </FormCard>

      {loaded ? (
        <ListCard
          title="Historique des Refroidissements"
          description="Derniers contrôles de refroidissement effectués"
          isEmpty={records.length === 0}
          emptyTitle="Aucun refroidissement enregistré"
          emptyHint="Démarrez votre premier contrôle de refroidissement ci-dessus."
        >
          <ul className="flex flex-col gap-3">
            {records.slice(0, RECENT_COOLING_COUNT).map((record) => (
              <CoolingCard
                key={record.id}
                record={record}
                onEnd={() => openEnd(record)}
                onDelete={() => void handleDelete(record.id)}
              />
            ))}
          </ul>
        </ListCard>
      ) : (
        <LoadingCard />
      )}

      <Dialog
        open={ending !== null}
        onOpenChange={(open) => {
          if (!open) setEnding(null);
        }}
        title="Température Finale"
        description={
          ending ? `Température finale atteinte pour "${ending.record.productName}" (°C):` : ''
        }
        footer={
          <>
            <Button variant="outline" onClick={() => setEnding(null)}>
              Annuler
            </Button>
            <Button
              disabled={
                !ending || ending.text.trim() === '' || !!temperatureTextError(ending.text) || busy
              }
              onClick={() => void handleValidateEnd()}
            >
              Valider
            </Button>
          </>
        }
      >
        {ending && (
          <form
            onSubmit={(event) => {
              event.preventDefault();
              void handleValidateEnd();
            }}
          >
            <TextField
              id="cooling-end-temp"
              label="Température (°C) *"
              type="number"
              step="0.1"
              inputMode="decimal"
              autoFocus
              value={ending.text}
              placeholder={endTemperaturePrefill(ending.record.coolingType)}
              error={temperatureTextError(ending.text)}
              onValueChange={(text) => setEnding({ ...ending, text })}
            />
          </form>
        )}
      </Dialog>

      <CorrectiveActionsDialog
        {...correction.dialog}
        title="Refroidissement Non Conforme - Actions Correctives"
        description="Le refroidissement n'a pas respecté les normes HACCP. Sélectionnez les actions correctives mises en place :"
        summary={
          pendingRecord && (
            <>
              <p className="font-semibold">
                {pendingRecord.productName}: {pendingRecord.startTemp}°C → {pendingRecord.endTemp}
                °C
              </p>
              <p>Durée: {pendingRecord.duration} minutes</p>
              <p>Opérateur: {pendingRecord.operator}</p>
            </>
          )
        }
        actions={COOLING_CORRECTIVE_ACTIONS}
        onSave={() => void handleSaveActions()}
        saving={busy}
      />
    </div>
  );
}

interface CoolingCardProps {
  record: CoolingRecord;
  onEnd: () => void;
  onDelete: () => void;
}

function CoolingCard({ record, onEnd, onDelete }: CoolingCardProps) {
  const badge = coolingBadge(record.status);
  return (
    <RecordCard
      title={record.productName}
      subtitle={coolingTypeShort(record.coolingType)}
      badge={<Badge tone={badge.tone}>{badge.label}</Badge>}
      actions={
        <div className="flex shrink-0 items-center gap-1">
          {!record.endTime && (
            <Button size="sm" onClick={onEnd}>
              Terminer
            </Button>
          )}
          <DeleteButton onClick={onDelete} />
        </div>
      }
    >
      <DetailGrid>
        <DetailItem term="Début:">{formatDayMonthTime(record.startTime)}</DetailItem>
        <DetailItem term="Fin:">
          {record.endTime ? formatDayMonthTime(record.endTime) : 'En cours'}
        </DetailItem>
        <DetailItem term="Temp. Départ:">{record.startTemp}°C</DetailItem>
        <DetailItem term="Temp. Arrivée:">
          {record.endTemp === undefined || record.endTemp === null ? '-' : `${record.endTemp}°C`}
        </DetailItem>
        <DetailItem term="Durée:">{formatCoolingDuration(record.duration)}</DetailItem>
        <DetailItem term="Opérateur:">{record.operator}</DetailItem>
      </DetailGrid>
      {record.observations && <ObservationsNote label="Observations:" text={record.observations} />}
      <CorrectiveActionsLine actions={record.correctiveActions ?? []} />
    </RecordCard>
  );
}
