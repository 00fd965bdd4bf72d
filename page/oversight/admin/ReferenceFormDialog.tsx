import type { ReactNode } from 'react';
import { Button, Dialog, Label, Switch } from '@/shell/ui';

interface ReferenceFormDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: string;
  description: string;
  active: boolean;
  onActiveChange: (active: boolean) => void;
  onSave: () => void;
  saving: boolean;
  children: ReactNode;
}

/** The administration form dialog: the kind's fields, then "Actif", "Annuler" and "Sauvegarder". */
export function ReferenceFormDialog({
  open,
  onOpenChange,
  title,
  description,
  active,
  onActiveChange,
  onSave,
  saving,
  children,
}: ReferenceFormDialogProps) {
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={title}
      description={description}
      footer={
        <>
          <Button variant="outline" onClick={() => onOpenChange(false)}>
            Annuler
          </Button>
          <Button onClick={onSave} disabled={saving}>
            Sauvegarder
          </Button>
        </>
      }
    >
      <form
        className="flex flex-col gap-4"
        onSubmit={(event) => {
          event.preventDefault();
          onSave();
        }}
      >
        {children}
        <div className="flex items-center gap-3">
          <Switch id="reference-active" checked={active} onCheckedChange={onActiveChange} />
          <Label htmlFor="reference-active">Actif</Label>
        </div>
        {/* Enter in a field saves, as the "Sauvegarder" button does. */}
        <button type="submit" hidden />
      </form>
    </Dialog>
  );
}
