import { Button, Dialog } from '@/shell/ui';
import { draftSummary, type ReceptionDraft } from './receptionDraft';

interface DraftDialogProps {
  draft: ReceptionDraft | null;
  onDelete: () => void;
  onRestore: (draft: ReceptionDraft) => void;
  /** Closed without a choice: the draft stays stored. */
  onDismiss: () => void;
}

/** Offers a reception found unsaved at start: put it back or delete it. */
export function DraftDialog({ draft, onDelete, onRestore, onDismiss }: DraftDialogProps) {
  const summary = draft ? draftSummary(draft) : null;
  return (
    <Dialog
      open={draft !== null}
      onOpenChange={(open) => !open && onDismiss()}
      title="Brouillon trouvé !"
      description="Une réception non enregistrée a été trouvée. Voulez-vous la récupérer ?"
      footer={
        <>
          <Button size="lg" variant="outline" onClick={onDelete}>
            Supprimer le brouillon
          </Button>
          <Button size="lg" onClick={() => draft && onRestore(draft)}>
            Récupérer le brouillon
          </Button>
        </>
      }
    >
      {summary && (
        <ul className="flex flex-col gap-1 text-slate-700">
          <li>📦 {summary.lines} produit(s)</li>
          <li>📸 {summary.photos} photo(s)</li>
          <li>🕒 Sauvegardé le {summary.savedAt}</li>
        </ul>
      )}
    </Dialog>
  );
}
