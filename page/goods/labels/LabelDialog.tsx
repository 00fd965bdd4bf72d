import { Dialog } from '@/shell/ui';
import { PrintButton } from './PrintButton';
import { LABEL_ELEMENT_ID, ProductLabel } from './ProductLabel';
import type { LabelProduct } from './labelProduct';

interface LabelDialogProps {
  product: LabelProduct;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/** The label preview and its print button; loaded the first time a label is asked for. */
export default function LabelDialog({ product, open, onOpenChange }: LabelDialogProps) {
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title="Imprimer l'étiquette"
      description="Vérifiez l'aperçu de l'étiquette avant de continuer."
      footer={<PrintButton elementId={LABEL_ELEMENT_ID} caption="Lancer la détection" />}
    >
      <div className="flex justify-center">
        <ProductLabel product={product} />
      </div>
    </Dialog>
  );
}
