import { useCallback, useRef, useState } from 'react';
import { haccpStorage } from '@/storage';
import { downloadFile } from '@/shell/download';
import { confirmAction, showMessage } from '@/shell/ui';
import { backupFailureText, createBackup, progress, type BackupProgress } from './createBackup';
import type { BackupMode } from './BackupProgressDialog';
import {
  photoFolderTarget,
  restoreBackup,
  restoreFailureText,
  RestoreInterruptedError,
} from './restoreBackup';

const BACKUP_QUESTION =
  'Voulez-vous créer une sauvegarde complète de vos données (incluant les photos) ?';
const RESTORE_QUESTION =
  '⚠️ ATTENTION: Cette action va supprimer TOUTES les données actuelles et les remplacer par celles de la sauvegarde. Cette action est irréversible.\n\nÊtes-vous sûr de vouloir continuer?';

/** The success box follows the closing of the progress dialog. */
const MESSAGE_DELAY_MS = 100;
const later = () => new Promise<void>((resolve) => setTimeout(resolve, MESSAGE_DELAY_MS));

function restoreFailureMessage(error: unknown): string {
  let message = `❌ Une erreur est survenue lors de la restauration : ${restoreFailureText(error)}. Assurez-vous que le fichier sélectionné est bien une sauvegarde ZIP valide.`;
  if (error instanceof RestoreInterruptedError) {
    if (error.rolledBack) {
      message += '\n\nVos données précédentes ont été remises en place.';
      if (error.previousPhotos > 0)
        message += " Les photos précédentes n'ont pas pu être conservées.";
    } else {
      message += "\n\nVos données précédentes n'ont pas pu être remises en place.";
    }
  }
  return message;
}

/**
 * The backup and restore flows of the administration, with their questions,
 * progress and messages. One runs at a time; `onDataReplaced` reloads what the
 * administration shows once the store has been rewritten.
 */
export function useBackupActions(onDataReplaced: () => Promise<void>) {
  const [mode, setMode] = useState<BackupMode | null>(null);
  const [current, setCurrent] = useState<BackupProgress | null>(null);
  const running = useRef(false);

  const begin = (next: BackupMode, first: BackupProgress) => {
    running.current = true;
    setMode(next);
    setCurrent(first);
  };
  const end = () => {
    running.current = false;
    setMode(null);
    setCurrent(null);
  };

  /** Resolves once the backup has finished, whether it succeeded or not. */
  const runBackup = useCallback(async (): Promise<void> => {
    if (running.current || !confirmAction(BACKUP_QUESTION)) return;
    begin('backup', progress('preparing', 0, 'Préparation de la sauvegarde...'));
    try {
      const result = await createBackup(haccpStorage, setCurrent);
      downloadFile(result.blob, result.fileName, 'application/zip');
      end();
      await later();
      showMessage(
        '✅ Sauvegarde créée avec succès! Le fichier se trouve dans vos téléchargements.',
      );
    } catch (error) {
      console.error('AdminPanel', backupFailureText(error), error);
      end();
      showMessage('❌ Une erreur est survenue lors de la création de la sauvegarde.');
    }
  }, []);

  const runRestore = useCallback(
    async (file: File | undefined): Promise<void> => {
      if (running.current) return;
      if (!file) {
        showMessage('❌ Veuillez sélectionner un fichier ZIP de sauvegarde.');
        return;
      }
      if (!confirmAction(RESTORE_QUESTION)) return;
      begin('restore', progress('extracting', 0, 'Démarrage...'));
      try {
        await restoreBackup(file, haccpStorage, setCurrent, { photos: photoFolderTarget });
        await onDataReplaced();
        end();
        await later();
        showMessage(
          "✅ Restauration terminée avec succès! L'application va recharger les données.",
        );
      } catch (error) {
        console.error('AdminPanel', restoreFailureText(error), error);
        if (error instanceof RestoreInterruptedError) await onDataReplaced();
        end();
        showMessage(restoreFailureMessage(error));
      }
    },
    [onDataReplaced],
  );

  return { mode, progress: current, runBackup, runRestore };
}
