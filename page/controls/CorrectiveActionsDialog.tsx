import type { ReactNode } from 'react';
import { Button, Checkbox, Dialog, Label } from '@/shell/ui';
import { toggleAction } from './correctiveActions';

export interface CorrectiveActionsDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: string;
  description: string;
  /** The non-conforming reading, shown in the red box above the choices. */
  summary: ReactNode;
  /** The fixed list of the control, in display order. */
  actions: readonly string[];
  /** Ticked actions in the order they were ticked. */
  selected: readonly string[];
  onSelectedChange: (selected: string[]) => void;
  onSave: () => void;
  /** True while the record is being stored: the save button waits. */
  saving?: boolean;
}

/**
 * Corrective actions for a non-conforming control: several may be ticked,
 * kept in ticking order, and nothing is saved until at least one is ticked.
 * "Annuler" and the close control leave the pending record untouched.
 */
export function CorrectiveActionsDialog({
  open,
  onOpenChange,
  title,
  description,
  summary,
  actions,
  selected,
  onSelectedChange,
  onSave,
  saving = false,
}: CorrectiveActionsDialogProps) {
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
          <Button variant="destructive" disabled={selected.length === 0 || saving} onClick={onSave}>
            Enregistrer
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4">
        <div className="rounded-lg border border-red-200 bg-red-50 p-3 text-sm text-red-800">
          {summary}
        </div>
        <fieldset className="flex flex-col gap-3">
          <legend className="mb-2 text-sm font-medium text-slate-700">
            Actions correctives mises en place :
          </legend>
          {actions.map((action, index) => {
            const id = `corrective-action-${index}`;
            return (
              <div key={action} className="flex items-start gap-3">
                <Checkbox
                  id={id}
                  checked={selected.includes(action)}
                  onCheckedChange={(checked) =>
                    onSelectedChange(toggleAction(selected, action, checked))
                  }
                  className="mt-0.5"
                />
                <Label htmlFor={id} className="cursor-pointer leading-snug font-normal">
                  {action}
                </Label>
              </div>
            );
          })}
        </fieldset>
      </div>
    </Dialog>
  );
}
