import { Dialog as DialogPrimitive, VisuallyHidden } from 'radix-ui';
import { X } from 'lucide-react';
import type { SectionDefinition } from './sections';
import { cn } from './ui';

interface MenuPanelProps {
  sections: readonly SectionDefinition[];
  open: boolean;
  onOpenChange: (open: boolean) => void;
  activeSection: string;
  onSelect: (id: string) => void;
}

/** The navigation panel sliding in from the left, the same at every window width. */
export function MenuPanel({
  sections,
  open,
  onOpenChange,
  activeSection,
  onSelect,
}: MenuPanelProps) {
  return (
    <DialogPrimitive.Root open={open} onOpenChange={onOpenChange}>
      <DialogPrimitive.Portal>
        <DialogPrimitive.Overlay className="animate-fade-in fixed inset-0 z-50 bg-black/40" />
        <DialogPrimitive.Content className="animate-slide-in-left fixed inset-y-0 left-0 z-50 flex w-64 flex-col bg-white pt-[env(safe-area-inset-top)] shadow-xl focus:outline-none">
          <VisuallyHidden.Root>
            <DialogPrimitive.Title>Menu de navigation</DialogPrimitive.Title>
            <DialogPrimitive.Description>
              Accéder aux différentes sections de l'application HACCP
            </DialogPrimitive.Description>
          </VisuallyHidden.Root>
          <div className="flex items-center justify-between border-b border-slate-200 px-4 py-3">
            <span className="text-lg font-semibold text-slate-900" aria-hidden="true">
              Menu
            </span>
            <DialogPrimitive.Close
              aria-label="Fermer"
              className="cursor-pointer rounded-md p-1.5 text-slate-500 hover:bg-slate-100 hover:text-slate-900"
            >
              <X className="size-5" aria-hidden="true" />
            </DialogPrimitive.Close>
          </div>
          <nav className="min-h-0 flex-1 overflow-y-auto p-2" aria-label="Sections">
            <ul className="flex flex-col gap-0.5">
              {sections.map(({ id, label, icon: Icon }) => {
                const active = id === activeSection;
                return (
                  <li key={id}>
                    <button
                      type="button"
                      data-section={id}
                      aria-current={active ? 'page' : undefined}
                      onClick={() => onSelect(id)}
                      className={cn(
                        'flex h-10 w-full cursor-pointer items-center gap-3 rounded-md px-3 text-left text-sm transition-colors sm:h-11 sm:text-base',
                        active
                          ? 'bg-blue-600 font-semibold text-white'
                          : 'text-slate-700 hover:bg-slate-100',
                      )}
                    >
                      <Icon className="size-4 shrink-0" aria-hidden="true" />
                      <span className="truncate">{label}</span>
                    </button>
                  </li>
                );
              })}
            </ul>
          </nav>
        </DialogPrimitive.Content>
      </DialogPrimitive.Portal>
    </DialogPrimitive.Root>
  );
}
