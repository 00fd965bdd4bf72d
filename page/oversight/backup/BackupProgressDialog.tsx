import { Loader2 } from 'lucide-react';
import { Dialog } from '@/shell/ui';
import type { BackupProgress } from './createBackup';

export type BackupMode = 'backup' | 'restore';

const TEXTS: Record<BackupMode, { title: string; description: string }> = {
  backup: {
    title: 'Création de la sauvegarde...',
    description: 'Veuillez patienter pendant la création de votre sauvegarde',
  },
  restore: {
    title: 'Importation des données...',
    description: "Veuillez patienter pendant l'importation de vos données",
  },
};

interface BackupProgressDialogProps {
  mode: BackupMode | null;
  progress: BackupProgress | null;
}

/** Covers the page while a backup or a restore runs; it cannot be closed. */
export function BackupProgressDialog({ mode, progress }: BackupProgressDialogProps) {
  const texts = TEXTS[mode ?? 'backup'];
  return (
    <Dialog
      open={mode !== null}
      onOpenChange={() => {}}
      dismissible={false}
      title={texts.title}
      description={texts.description}
    >
      <div className="flex flex-col items-center gap-4 py-2">
        <Loader2 className="size-10 animate-spin text-blue-600" aria-hidden="true" />
        {progress && (
          <div className="flex w-full flex-col gap-2">
            <div
              role="progressbar"
              aria-valuemin={0}
              aria-valuemax={progress.total}
              aria-valuenow={progress.current}
              aria-label={progress.message}
              className="h-3 w-full overflow-hidden rounded-full bg-slate-200"
            >
              <div
                className="h-full rounded-full bg-blue-600 transition-[width] duration-300"
                style={{ width: `${Math.min(100, Math.max(0, progress.current))}%` }}
              />
            </div>
            <p className="text-center text-sm font-medium text-slate-800">{progress.message}</p>
            <p className="text-center text-xs text-slate-500">
              {progress.current}% - Phase: {progress.phase}
            </p>
          </div>
        )}
      </div>
    </Dialog>
  );
}
