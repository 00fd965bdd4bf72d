import { CircleHelp, Menu } from 'lucide-react';
import { Button } from './ui';

interface HeaderProps {
  onOpenMenu: () => void;
  onHome: () => void;
  onOpenHelp: () => void;
}

/** The bar fixed at the top, below the system's safe area. */
export function Header({ onOpenMenu, onHome, onOpenHelp }: HeaderProps) {
  return (
    <header className="fixed inset-x-0 top-0 z-40 border-b border-slate-200 bg-white/95 pt-[env(safe-area-inset-top)] shadow-sm backdrop-blur">
      <div className="mx-auto flex h-16 max-w-7xl items-center gap-2 px-3 sm:gap-3 sm:px-6">
        <Button variant="ghost" size="icon" aria-label="Ouvrir le menu" onClick={onOpenMenu}>
          <Menu className="!size-6" aria-hidden="true" />
        </Button>
        <button
          type="button"
          onClick={onHome}
          className="flex min-w-0 cursor-pointer items-center gap-2 rounded-md p-1 focus-visible:ring-2 focus-visible:ring-blue-500 focus-visible:outline-none"
        >
          <img
            src="/images/logo.png"
            alt="Ostrel Logo"
            width={40}
            height={40}
            className="size-10"
          />
          <span className="truncate text-xl font-bold text-slate-900">Ostrel</span>
        </button>
        <Button variant="outline" className="ml-auto" onClick={onOpenHelp} aria-label="Aide">
          <CircleHelp aria-hidden="true" />
          <span className="hidden sm:inline">Aide</span>
        </Button>
      </div>
    </header>
  );
}
