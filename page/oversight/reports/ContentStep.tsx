import { ArrowLeft } from 'lucide-react';
import { Button, Card, CardContent, CardDescription, CardHeader, CardTitle } from '@/shell/ui';
import { Checkbox, Label } from '@/shell/ui';
import { SECTION_KINDS, selectAllLabel, type SelectableId } from './reportModel';

interface ContentStepProps {
  selected: ReadonlySet<SelectableId>;
  onToggle: (id: SelectableId) => void;
  onToggleAll: () => void;
  onBack: () => void;
  onNext: () => void;
}

export function ContentStep({ selected, onToggle, onToggleAll, onBack, onNext }: ContentStepProps) {
  return (
    <Card>
      <CardHeader>
        <CardTitle>Sélection du Contenu</CardTitle>
        <CardDescription>Sélectionnez les éléments à inclure dans le rapport</CardDescription>
      </CardHeader>
      <CardContent className="flex flex-col gap-4">
        <div className="flex flex-wrap items-center justify-between gap-2">
          <p className="text-sm text-slate-600">{`${selected.size} sections sélectionnées`}</p>
          <Button variant="outline" size="sm" onClick={onToggleAll}>
            {selectAllLabel(selected)}
          </Button>
        </div>
        <div className="grid gap-3 sm:grid-cols-2">
          {SECTION_KINDS.map((kind) => (
            <div
              key={kind.id}
              className="flex items-center gap-3 rounded-md border border-slate-200 p-3"
            >
              <Checkbox
                id={`report-content-${kind.id}`}
                checked={selected.has(kind.id)}
                onCheckedChange={() => onToggle(kind.id)}
              />
              <span aria-hidden="true">{kind.icon}</span>
              <Label htmlFor={`report-content-${kind.id}`} className="cursor-pointer">
                {kind.label}
              </Label>
            </div>
          ))}
        </div>
        <div className="flex justify-between gap-2">
          <Button variant="outline" onClick={onBack}>
            <ArrowLeft aria-hidden="true" /> Retour
          </Button>
          <Button onClick={onNext} disabled={selected.size === 0}>
            Suivant
          </Button>
        </div>
      </CardContent>
    </Card>
  );
}
