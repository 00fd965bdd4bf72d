import type { ReactNode } from 'react';
import { Dialog as DialogPrimitive } from 'radix-ui';
import { X } from 'lucide-react';
import { cn } from './cn';

export interface DialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: ReactNode;
  /** Read by assistive technology with the title; shown under it. */
  description: ReactNode;
  children?: ReactNode;
  /** Buttons at the bottom, right-aligned on wide screens, stacked on narrow ones. */
  footer?: ReactNode;
  /** Width on wide screens: "md" for forms (default), "lg" and "xl" for long lists. */
  size?: DialogSize;
  className?: string;
  /**
   * False for work that must finish (backup, restore): no close button, and
   * Escape or a click outside do nothing. True by default.
   */
  dismissible?: boolean;
}

export type DialogSize = 'md' | 'lg' | 'xl';

const sizeClasses: Record<DialogSize, string> = {
  md: 'max-w-lg',
  lg: 'max-w-2xl',
  xl: 'max-w-3xl',
};

/**
 * The one modal dialog of the application: a centred panel with title,
 * description, scrollable body, optional footer and a close button. It closes
 * with the close button, Escape or a click outside, unless it is not dismissible.
 */
export function Dialog({
  open,
  onOpenChange,
  title,
  description,
  children,
  footer,
  size = 'md',
  className,
  dismissible = true,
}: DialogProps) {
  const keepOpen = (event: Event) => {
    if (!dismissible) event.preventDefault();
  };
  return (
    <DialogPrimitive.Root open={open} onOpenChange={onOpenChange}>
      <DialogPrimitive.Portal>
        <DialogPrimitive.Overlay className="animate-fade-in fixed inset-0 z-50 bg-black/50" />
        <DialogPrimitive.Content
          className={cn(
            'animate-dialog-in fixed top-1/2 left-1/2 z-50 flex max-h-[92dvh] w-[calc(100vw-1.5rem)] -translate-x-1/2 -translate-y-1/2 flex-col rounded-xl bg-white shadow-xl focus:outline-none',
            sizeClasses[size],
            className,
          )}
          onEscapeKeyDown={keepOpen}
          onPointerDownOutside={keepOpen}
          onInteractOutside={keepOpen}
        >
          <div className="flex flex-col gap-1 border-b border-slate-100 p-4 pr-12 sm:p-6 sm:pr-12">
            <DialogPrimitive.Title className="text-lg leading-tight font-semibold text-slate-900">
              {title}
            </DialogPrimitive.Title>
            <DialogPrimitive.Description className="text-sm text-slate-500">
              {description}
            </DialogPrimitive.Description>
          </div>
          <div className="min-h-0 flex-1 overflow-y-auto p-4 sm:p-6">{children}</div>
          {footer && (
            <div className="flex flex-col-reverse gap-2 border-t border-slate-100 p-4 sm:flex-row sm:justify-end sm:px-6">
              {footer}
            </div>
          )}
          {dismissible && (
            <DialogPrimitive.Close
              className="absolute top-3 right-3 cursor-pointer rounded-md p-1.5 text-slate-500 hover:bg-slate-100 hover:text-slate-900 focus-visible:ring-2 focus-visible:ring-blue-500 focus-visible:outline-none"
              aria-label="Fermer"
            >
              <X className="size-5" aria-hidden="true" />
            </DialogPrimitive.Close>
          )}
        </DialogPrimitive.Content>
      </DialogPrimitive.Portal>
    </DialogPrimitive.Root>
  );
}
