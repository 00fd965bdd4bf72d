import { lazy, Suspense, useState } from 'react';
import { Printer } from 'lucide-react';
import { Button, type ButtonProps } from '@/shell/ui';
import type { LabelProduct } from './labelProduct';

// The preview and the printing code (html-to-image) load on the first click only.
const LabelDialog = lazy(() => import('./LabelDialog'));

interface LabelPrintButtonProps {
  /** Nothing is shown without a product. */
  product: LabelProduct | null | undefined;
  variant?: ButtonProps['variant'];
  size?: ButtonProps['size'];
  className?: string;
}

/** "Imprimer l'étiquette": opens the label preview with its print button. */
export function LabelPrintButton({
  product,
  variant = 'outline',
  size = 'default',
  className,
}: LabelPrintButtonProps) {
  const [open, setOpen] = useState(false);
  const [wanted, setWanted] = useState(false);
  if (!product) return null;
  return (
    <>
      <Button
        variant={variant}
        size={size}
        className={className}
        onClick={() => {
          setWanted(true);
          setOpen(true);
        }}
      >
        <Printer aria-hidden="true" />
        Imprimer l'étiquette
      </Button>
      {wanted && (
        <Suspense fallback={null}>
          <LabelDialog product={product} open={open} onOpenChange={setOpen} />
        </Suspense>
      )}
    </>
  );
}
