import { Construction } from 'lucide-react';
import { Card } from './card';

export interface SectionPlaceholderProps {
  /** The section's name as the user knows it, e.g. "🛢️ Huile". */
  title: string;
  /** Optional line under the standard sentence. */
  detail?: string;
}

/** Stands in for a section or tab whose view is not available in this version. */
export function SectionPlaceholder({ title, detail }: SectionPlaceholderProps) {
  return (
    <Card className="mx-auto max-w-xl" data-testid="section-placeholder">
      <div className="flex flex-col items-center gap-3 p-8 text-center sm:p-10">
        <Construction className="size-10 text-amber-500" aria-hidden="true" />
        <h2 className="text-xl font-semibold text-slate-900">{title}</h2>
        <p className="text-slate-600">Cette section sera bientôt disponible.</p>
        {detail && <p className="text-sm text-slate-500">{detail}</p>}
      </div>
    </Card>
  );
}
