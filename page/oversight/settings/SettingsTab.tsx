import { AlertTriangle, Building2, RotateCcw, Save } from 'lucide-react';
import { emitStorageChange, haccpStorage, useHACCPDatabase } from '@/storage';
import {
  Button,
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  confirmAction,
  showMessage,
  TextField,
} from '@/shell/ui';
import { ReminderSetting } from './ReminderSetting';

const RESET_QUESTION =
  "⚠️ ATTENTION : Cette action va supprimer TOUTES les données de l'application et réinitialiser aux valeurs par défaut.\n\nVoulez-vous créer une sauvegarde avant de continuer ?";
const BACKUP_NOW_QUESTION = 'Voulez-vous créer une sauvegarde maintenant ?';
const LAST_QUESTION =
  "Êtes-vous ABSOLUMENT SÛR de vouloir réinitialiser l'application ?\n\nCette action est IRRÉVERSIBLE !";

interface SettingsTabProps {
  companyName: string;
  onCompanyNameChange: (name: string) => void;
  /** the whole backup flow; resolves once it has finished, successfully or not */
  runBackup: () => Promise<void>;
  /** reloads the administration lists and the statistics */
  onDataReplaced: () => Promise<void>;
}

/** "Paramètres": the company name, and the reset of the whole application. */
export function SettingsTab({
  companyName,
  onCompanyNameChange,
  runBackup,
  onDataReplaced,
}: SettingsTabProps) {
  const { resetAllData } = useHACCPDatabase();

  const saveCompanyName = async () => {
    try {
      await haccpStorage.saveSettings({ companyName });
      // Announced once more so that the header and the dashboard read the name again.
      emitStorageChange('settings', { companyName });
      showMessage('Parametres sauvegardes avec succes !');
    } catch (error) {
      console.error('AdminPanel', error);
      showMessage('Erreur lors de la sauvegarde des parametres');
    }
  };

  const resetApplication = async () => {
    if (!confirmAction(RESET_QUESTION)) return;
    if (confirmAction(BACKUP_NOW_QUESTION)) await runBackup();
    if (!confirmAction(LAST_QUESTION)) return;
    try {
      // The browser record store's clearing empties the settings too; the name outlives a reset.
      const { companyName: kept } = await haccpStorage.getSettings();
      await resetAllData();
      if (kept) await haccpStorage.saveSettings({ companyName: kept });
      await onDataReplaced();
      showMessage('✅ Application réinitialisée avec succès !');
    } catch (error) {
      console.error('AdminPanel', error);
      showMessage('❌ Une erreur est survenue lors de la réinitialisation.');
    }
  };

  return (
    <div className="flex flex-col gap-4">
      <Card>
        <CardHeader>
          <CardTitle className="flex items-center gap-2">
            <Building2 className="size-5 text-blue-600" aria-hidden="true" />
            Entreprise
          </CardTitle>
          <CardDescription>Informations générales</CardDescription>
        </CardHeader>
        <CardContent className="flex flex-col gap-4">
          <TextField
            id="settings-company-name"
            label="Nom de l'entreprise"
            value={companyName}
            onValueChange={onCompanyNameChange}
            autoComplete="organization"
          />
          <Button className="self-start" onClick={() => void saveCompanyName()}>
            <Save aria-hidden="true" />
            Sauvegarder les paramètres
          </Button>
        </CardContent>
      </Card>

      <ReminderSetting />

      <Card className="border-red-200">
        <CardHeader>
          <CardTitle className="flex items-center gap-2 text-red-700">
            <AlertTriangle className="size-5" aria-hidden="true" />
            Zone de danger
          </CardTitle>
          <CardDescription>Actions irréversibles</CardDescription>
        </CardHeader>
        <CardContent className="flex flex-col gap-4">
          <div
            role="note"
            className="rounded-lg border border-red-200 bg-red-50 p-4 text-sm text-red-900"
          >
            <p className="mb-1 font-semibold">Attention</p>
            <p>
              La réinitialisation supprimera <strong>TOUTES les données</strong> de
              l&apos;application de manière <strong>IRRÉVERSIBLE</strong>. Assurez-vous d&apos;avoir
              créé une sauvegarde avant de continuer.
            </p>
          </div>
          <Button
            variant="destructive"
            className="self-start"
            onClick={() => void resetApplication()}
          >
            <RotateCcw aria-hidden="true" />
            Réinitialiser l&apos;application
          </Button>
        </CardContent>
      </Card>
    </div>
  );
}
