import { useEffect, useRef, useState } from 'react';
import { ArrowLeft, ArrowUp, CircleCheck, FileDown, RotateCcw } from 'lucide-react';
import { downloadFile } from '@/shell/download';
import { toast } from '@/shell/toast';
import { Button, Card, CardContent, CardHeader, CardTitle, showMessage } from '@/shell/ui';
import { haccpStorage, useHACCPDatabase } from '@/storage';
import { buildReport } from './buildReport';
import { ContentStep } from './ContentStep';
import { FormatStep, type ExportFormat, type GenerationProgress } from './FormatStep';
import { generateReportPdf } from './pdfGeneration';
import { PeriodStep } from './PeriodStep';
import { ReportViewer } from './ReportViewer';
import { toggleAll, toggleOne, type Report, type SelectableId } from './reportModel';
import {
  periodLimits,
  periodText,
  reportFileName,
  type Period,
  type PeriodType,
} from './reportPeriod';

const LOG_TAG = 'Reports';
export const REPORT_FAILURE_MESSAGE = 'Une erreur est survenue lors de la génération du rapport.';

type Step = 1 | 2 | 3 | 4;
const STEP_NAMES = { 1: 'Période', 2: 'Contenu', 3: 'Exportation' } as const;

function WizardHeading({ step }: { step: 1 | 2 | 3 }) {
  return (
    <header className="flex flex-col gap-2">
      <h2 className="text-2xl font-bold text-slate-900">Génération de Rapports</h2>
      <p className="text-slate-600">{`Étape ${step} sur 3 : ${STEP_NAMES[step]}`}</p>
      <div
        className="h-2 w-full overflow-hidden rounded-full bg-slate-200"
        role="progressbar"
        aria-label="Étapes du rapport"
        aria-valuemin={0}
        aria-valuemax={3}
        aria-valuenow={step}
      >
        <div
          className="h-full bg-blue-600 transition-all"
          style={{ width: `${(step / 3) * 100}%` }}
        />
      </div>
    </header>
  );
}

/** Lays the report out as a PDF, hands it to the web view as a download and says so. */
async function savePdf(
  report: Report,
  period: Period,
  setProgress: (progress: GenerationProgress) => void,
): Promise<void> {
  const label = 'Mise en page du PDF…';
  setProgress({ label });
  const bytes = await generateReportPdf(report, (done, total) =>
    setProgress({ label, done, total }),
  );
  const fileName = reportFileName(period);
  // The bytes sit on a plain ArrayBuffer; the cast only narrows what TypeScript allows.
  downloadFile(new Blob([bytes as BlobPart], { type: 'application/pdf' }), fileName);
  toast({
    title: '✅ Rapport téléchargé',
    description: `Le rapport "${fileName}" a été téléchargé avec succès!`,
    duration: 3000,
  });
}

/** The reports section: period, content and format, then the viewer or the PDF download. */
export function Reports() {
  const database = useHACCPDatabase();
  const [step, setStep] = useState<Step>(1);
  const [periodType, setPeriodType] = useState<PeriodType>('daily');
  const [period, setPeriod] = useState<Period>(() =>
    periodLimits('daily', new Date(), { start: new Date(), end: new Date() }),
  );
  const [selected, setSelected] = useState<ReadonlySet<SelectableId>>(new Set());
  const [format, setFormat] = useState<ExportFormat>('viewer');
  const [generating, setGenerating] = useState(false);
  const [progress, setProgress] = useState<GenerationProgress | null>(null);
  const [report, setReport] = useState<Report | null>(null);
  const resultRef = useRef<HTMLDivElement>(null);
  const scrollTimer = useRef<ReturnType<typeof setTimeout>>(undefined);

  useEffect(() => () => clearTimeout(scrollTimer.current), []);

  const changePeriodType = (type: PeriodType) => {
    setPeriodType(type);
    setPeriod((current) => periodLimits(type, new Date(), current));
  };

  const generate = async () => {
    setGenerating(true);
    setReport(null);
    setProgress({ label: 'Lecture des enregistrements…' });
    try {
      const settings = await haccpStorage.getSettings();
      const data = await database.getDataByDateRange(period.start, period.end);
      const built = buildReport(data, selected, settings?.companyName, period);
      if (format === 'viewer') {
        setReport(built);
        setStep(4);
        scrollTimer.current = setTimeout(
          () => resultRef.current?.scrollIntoView({ behavior: 'smooth', block: 'start' }),
          100,
        );
      } else {
        await savePdf(built, period, setProgress);
      }
    } catch (error) {
      console.error(LOG_TAG, error);
      showMessage(REPORT_FAILURE_MESSAGE);
    } finally {
      setGenerating(false);
      setProgress(null);
    }
  };

  if (step === 4 && report) {
    return (
      // Scrolled to below the sticky page header.
      <div ref={resultRef} className="mx-auto flex max-w-5xl scroll-mt-24 flex-col gap-6">
        <div className="flex items-center gap-3 rounded-xl border border-green-200 bg-green-50 p-4 text-green-900">
          <CircleCheck className="size-6 shrink-0 text-green-600" aria-hidden="true" />
          <div>
            <p className="font-semibold">Rapport généré avec succès</p>
            <p className="text-sm">Visionneuse interactive</p>
          </div>
        </div>
        <Card>
          <CardHeader className="flex-row flex-wrap items-center justify-between gap-3 sm:flex-row">
            <div className="flex items-center gap-2">
              <Button variant="ghost" size="icon" aria-label="Retour" onClick={() => setStep(3)}>
                <ArrowLeft aria-hidden="true" />
              </Button>
              <div>
                <CardTitle>Aperçu du Rapport</CardTitle>
                <p className="text-sm text-slate-600">{periodText(period)}</p>
              </div>
            </div>
            <div className="flex flex-wrap gap-2">
              <Button
                variant="outline"
                onClick={() => {
                  setReport(null);
                  setStep(1);
                }}
              >
                <RotateCcw aria-hidden="true" /> Nouveau rapport
              </Button>
              <Button
                onClick={() => {
                  setFormat('pdf');
                  setStep(3);
                }}
              >
                <FileDown aria-hidden="true" /> Exporter (PDF)
              </Button>
            </div>
          </CardHeader>
          <CardContent>
            <ReportViewer report={report} />
          </CardContent>
        </Card>
        <div className="flex justify-center">
          <Button variant="outline" onClick={() => window.scrollTo({ top: 0, behavior: 'smooth' })}>
            <ArrowUp aria-hidden="true" /> Retour en haut
          </Button>
        </div>
      </div>
    );
  }

  const wizardStep = step === 4 ? 3 : step;
  return (
    <div className="mx-auto flex max-w-3xl flex-col gap-6">
      <WizardHeading step={wizardStep} />
      {wizardStep === 1 && (
        <PeriodStep
          periodType={periodType}
          period={period}
          onPeriodTypeChange={changePeriodType}
          onPeriodChange={setPeriod}
          onNext={() => setStep(2)}
        />
      )}
      {wizardStep === 2 && (
        <ContentStep
          selected={selected}
          onToggle={(id) => setSelected((current) => toggleOne(current, id))}
          onToggleAll={() => setSelected((current) => toggleAll(current))}
          onBack={() => setStep(1)}
          onNext={() => setStep(3)}
        />
      )}
      {wizardStep === 3 && (
        <FormatStep
          format={format}
          generating={generating}
          progress={progress}
          onFormatChange={setFormat}
          onBack={() => setStep(2)}
          onGenerate={() => void generate()}
        />
      )}
    </div>
  );
}
