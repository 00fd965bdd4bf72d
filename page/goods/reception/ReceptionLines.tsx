import { Pencil, Trash2 } from 'lucide-react';
import { Button, Card, CardContent, CardHeader, CardTitle } from '@/shell/ui';
import { showsTotal, type ReceptionLine } from './receptionRules';

interface ReceptionLinesProps {
  lines: readonly ReceptionLine[];
  onEdit: (id: string) => void;
  onDelete: (id: string) => void;
  saveLabel: string;
  saving: boolean;
  onSave: () => void;
}

/** The product lines added so far, each editable and removable, and the save button. */
export function ReceptionLines({
  lines,
  onEdit,
  onDelete,
  saveLabel,
  saving,
  onSave,
}: ReceptionLinesProps) {
  return (
    <Card>
      <CardHeader>
        <CardTitle>Produits de la réception ({lines.length})</CardTitle>
      </CardHeader>
      <CardContent className="flex flex-col gap-3">
        {lines.map((line) => (
          <div
            key={line.id}
            data-testid="reception-line"
            className="flex flex-col gap-3 rounded-lg border border-slate-200 p-3 sm:flex-row sm:items-center sm:justify-between"
          >
            <div className="min-w-0">
              <p className="font-semibold text-slate-900">{line.name}</p>
              <p className="text-sm break-words text-slate-600">
                {line.category} • {line.quantity} {line.containerType} ({line.measurementUnit}) •{' '}
                {line.temperature}°C • {line.photos.length} photo(s)
                {showsTotal(line) && ` (Total: ${line.totalQuantity} ${line.measurementUnit})`}
              </p>
              {line.allergens.length > 0 && (
                <p className="text-sm text-red-700">⚠️ Allergènes: {line.allergens.join(', ')}</p>
              )}
            </div>
            <div className="flex gap-2">
              <Button
                size="lg"
                variant="outline"
                className="flex-1"
                onClick={() => onEdit(line.id)}
              >
                <Pencil /> Modifier
              </Button>
              <Button
                size="lg"
                variant="destructive"
                className="flex-1"
                onClick={() => onDelete(line.id)}
              >
                <Trash2 /> Supprimer
              </Button>
            </div>
          </div>
        ))}
        <Button size="lg" className="mt-2 w-full" disabled={saving} onClick={onSave}>
          {saveLabel}
        </Button>
      </CardContent>
    </Card>
  );
}
