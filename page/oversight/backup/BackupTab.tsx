import { useRef, type ReactNode } from 'react';
import { Database, Download, RefreshCw, Upload } from 'lucide-react';
import type { DatabaseStats } from '@/storage';
import { Button, Card, CardContent, CardDescription, CardHeader, CardTitle } from '@/shell/ui';
import type { BackupMode } from './BackupProgressDialog';

interface BackupTabProps {
  stats: DatabaseStats | null;
  statsLoading: boolean;
  onRefreshStats: () => void;
  running: BackupMode | null;
  onBackup: () => void;
  onRestore: (file: File | undefined) => void;
}

const IMPORTANT = [
  '• Sauvegarde complète au format ZIP (données + photos)',
  '• Sauvegarde manuelle régulière recommandée',
  '• Stockage local uniquement',
  '• La restauration écrase les données actuelles',
];

const ANDROID = [
  "• Une fois la sauvegarde créée, le menu de partage natif d'Android apparaît.",
  '• Choisissez une application ou une action pour enregistrer le fichier.',
  '• Par exemple : Google Drive, Gmail, Bluetooth ou « Enregistrer dans Fichiers ».',
];

function StatisticsBox({ stats }: { stats: DatabaseStats }) {
  return (
    <section
      aria-label="Statistiques de la base de données"
      className="rounded-lg border border-slate-200 bg-slate-50 p-4"
    >
      <h4 className="mb-2 font-semibold text-slate-900">Statistiques de la base de données</h4>
      <dl className="grid grid-cols-[auto_1fr] gap-x-3 gap-y-1 text-sm">
        <dt className="text-slate-600">Espace utilisé:</dt>
        <dd className="font-medium">{stats.estimatedSize}</dd>
        <dt className="text-slate-600">Total d&apos;enregistrements:</dt>
        <dd className="font-medium">{stats.totalRecords}</dd>
      </dl>
      <p className="mt-3 mb-1 text-sm text-slate-600">Détails par type:</p>
      <ul className="grid max-w-2xl grid-cols-1 gap-x-8 gap-y-0.5 text-sm sm:grid-cols-2">
        {Object.entries(stats.recordsByType).map(([label, count]) => (
          <li key={label} className="flex justify-between gap-2">
            <span>{label}:</span>
            <span className="font-medium tabular-nums">{count}</span>
          </li>
        ))}
      </ul>
    </section>
  );
}

interface NoticeBoxProps {
  title: string;
  lines: ReactNode[];
  tone: string;
}

function NoticeBox({ title, lines, tone }: NoticeBoxProps) {
  return (
    <section className={`rounded-lg border p-4 text-sm ${tone}`}>
      <h4 className="mb-1 font-semibold">{title}</h4>
      <ul className="flex flex-col gap-0.5">
        {lines.map((line, i) => (
          <li key={i}>{line}</li>
        ))}
      </ul>
    </section>
  );
}

/** "Sauvegarde": record counts, the backup to a ZIP file and the restore from one. */
export function BackupTab({
  stats,
  statsLoading,
  onRefreshStats,
  running,
  onBackup,
  onRestore,
}: BackupTabProps) {
  const fileInput = useRef<HTMLInputElement>(null);

  return (
    <Card>
      <CardHeader>
        <CardTitle className="flex items-center gap-2">
          <Database className="size-5 text-blue-600" aria-hidden="true" />
          Sauvegarde &amp; Restauration
        </CardTitle>
        <CardDescription>Gérez vos données</CardDescription>
      </CardHeader>
      <CardContent className="flex flex-col gap-4">
        {stats && <StatisticsBox stats={stats} />}
        <Button
          variant="outline"
          className="self-start"
          onClick={onRefreshStats}
          disabled={statsLoading}
        >
          <RefreshCw aria-hidden="true" className={statsLoading ? 'animate-spin' : undefined} />
          {statsLoading ? 'Chargement...' : 'Actualiser les statistiques'}
        </Button>
        <NoticeBox
          title="⚠️ Important :"
          lines={IMPORTANT}
          tone="border-amber-200 bg-amber-50 text-amber-900"
        />
        <NoticeBox
          title="📱 Processus de sauvegarde sur Android :"
          lines={[
            ...ANDROID,
            <>
              • Le fichier sera nommé{' '}
              <code className="rounded bg-white/70 px-1">haccp-backup-JJ-MM-AAAA.zip</code>.
            </>,
          ]}
          tone="border-blue-200 bg-blue-50 text-blue-900"
        />
        <div className="flex flex-col gap-2 sm:flex-row">
          <Button onClick={onBackup} disabled={running === 'backup'}>
            <Download aria-hidden="true" />
            {running === 'backup' ? 'Création en cours...' : 'Créer une sauvegarde ZIP'}
          </Button>
          <Button
            variant="outline"
            onClick={() => fileInput.current?.click()}
            disabled={running === 'restore'}
          >
            <Upload aria-hidden="true" />
            Restaurer une sauvegarde ZIP
          </Button>
          <input
            ref={fileInput}
            type="file"
            accept="application/zip,.zip"
            className="hidden"
            aria-label="Fichier de sauvegarde ZIP"
            data-testid="backup-file-input"
            onChange={(event) => {
              const file = event.target.files?.[0];
              // Cleared so that choosing the same file again is seen as a change.
              event.target.value = '';
              // The restore asks its question after the change has been handled: in
              // WebKitGTK a box raised inside it holds the file hand-over until answered.
              setTimeout(() => onRestore(file), 0);
            }}
          />
        </div>
      </CardContent>
    </Card>
  );
}
