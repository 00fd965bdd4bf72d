import { ArrowLeft, Eye, FileText } from 'lucide-react';
import type { LucideIcon } from 'lucide-react';
import {
  Badge,
  Button,
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
} from '@/shell/ui';
import { cn } from '@/shell/ui';

export type ExportFormat = 'viewer' | 'pdf';

/** Where a running generation is, shown under the button. */
export interface GenerationProgress {
  label: string;
  /** rows laid out so far and in all, when known */
  done?: number;
  total?: number;
}

const FORMATS: readonly {
  format: ExportFormat;
  icon: LucideIcon;
  title: string;
  description: string;
  tag: string;
}[] = [
  {
    format: 'viewer',
    icon: Eye,
    title: 'Visionneur Intégré',
    description: "Consultation directe dans l'application",
    tag: 'Recommandé',
  },
  {
    format: 'pdf',
    icon: FileText,
    title: 'Document PDF',
    description: 'Format universel pour impression et archivage',
    tag: 'Standard',
  },
];

const numberFormat = new Intl.NumberFormat('fr-FR');

function ProgressNotice({ progress }: { progress: GenerationProgress | null }) {
  const { done, total } = progress ?? {};
  const known = done !== undefined && total !== undefined && total > 0;
  return (
    <div className="flex flex-col gap-2 text-sm text-slate-600" role="status">
      <p>Traitement des données et export en cours...</p>
      {progress && (
        <>
          <p>
            {progress.label}
            {known && ` ${numberFormat.format(done)} / ${numberFormat.format(total)} lignes`}
          </p>
          <div
            className="h-2 w-full overflow-hidden rounded-full bg-slate-200"
            role="progressbar"
            aria-label="Avancement de la génération"
            aria-valuemin={0}
            aria-valuemax={known ? total : undefined}
            aria-valuenow={known ? done : undefined}
          >
            <div
              className={cn('h-full bg-blue-600 transition-all', !known && 'animate-pulse')}
              style={{ width: known ? `${(done / total) * 100}%` : '100%' }}
            />
          </div>
        </>
      )}
    </div>
  );
}

interface FormatStepProps {
  format: ExportFormat;
  generating: boolean;
  progress: GenerationProgress | null;
  onFormatChange: (format: ExportFormat) => void;
  onBack: () => void;
  onGenerate: () => void;
}

export function FormatStep({
  format,
  generating,
  progress,
  onFormatChange,
  onBack,
  onGenerate,
}: FormatStepProps) {
  return (
    <Card>
      <CardHeader>
        <CardTitle>Format d'Exportation</CardTitle>
        <CardDescription>Sélectionnez le format de sortie du rapport</CardDescription>
      </CardHeader>
      <CardContent className="flex flex-col gap-4">
        <div className="grid gap-3 sm:grid-cols-2" role="radiogroup" aria-label="Format">
          {FORMATS.map((choice) => {
            const chosen = choice.format === format;
            const Icon = choice.icon;
            return (
              <button
                key={choice.format}
                type="button"
                role="radio"
                aria-checked={chosen}
                disabled={generating}
                onClick={() => onFormatChange(choice.format)}
                className={cn(
                  'flex cursor-pointer items-start gap-3 rounded-lg border-2 p-4 text-left transition-colors',
                  chosen ? 'border-blue-600 bg-blue-50' : 'border-slate-200 hover:bg-slate-50',
                )}
              >
                <Icon className="mt-0.5 size-6 shrink-0 text-blue-700" aria-hidden="true" />
                <span className="flex min-w-0 flex-col gap-1">
                  <span className="flex flex-wrap items-center gap-2 font-semibold text-slate-900">
                    {choice.title}
                    <Badge tone={choice.format === 'viewer' ? 'green' : 'gray'}>{choice.tag}</Badge>
                  </span>
                  <span className="text-sm text-slate-600">{choice.description}</span>
                </span>
              </button>
            );
          })}
        </div>
        <div className="flex flex-col gap-3">
          <Button size="lg" onClick={onGenerate} disabled={generating}>
            {generating ? 'Génération en cours...' : 'Générer le Rapport'}
          </Button>
          {generating && <ProgressNotice progress={progress} />}
        </div>
        <div>
          <Button variant="outline" onClick={onBack} disabled={generating}>
            <ArrowLeft aria-hidden="true" /> Modifier le contenu
          </Button>
        </div>
      </CardContent>
    </Card>
  );
}
