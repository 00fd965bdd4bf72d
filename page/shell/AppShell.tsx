import { Suspense, useCallback, useEffect, useRef, useState, type ComponentType } from 'react';
import { Header } from './Header';
import { HelpDialog } from './HelpDialog';
import { MenuPanel } from './MenuPanel';
import { holdsTypedInput, needsLeaveConfirmation, UNSAVED_RECEPTION_MESSAGE } from './navigation';
import {
  DEFAULT_SECTION,
  resolveSection,
  type CompanionProps,
  type SectionDefinition,
  type SectionId,
  type SectionSelection,
} from './sections';
import { SectionErrorBoundary } from './SectionErrorBoundary';
import { confirmAction, SectionPlaceholder } from './ui';

/** The dashboard's forced-reload counter; nothing in the shell changes it today. */
const REFRESH_TRIGGER = 0;

/**
 * How long after the first screen the views kept in scripts of their own are
 * fetched: late enough not to compete with it, early enough to be in before
 * the cook opens one.
 */
export const PRELOAD_DELAY_MS = 500;

interface AppShellProps {
  sections: readonly SectionDefinition[];
  /** pieces living as long as the application, beside the views */
  companions?: readonly ComponentType<CompanionProps>[];
}

/** Header, menu, help and the view of the one active section among `sections`. */
export function AppShell({ sections, companions = [] }: AppShellProps) {
  const [activeSection, setActiveSection] = useState<string>(DEFAULT_SECTION);
  // Handed to the next view only: any later switch without one clears it.
  const [selection, setSelection] = useState<SectionSelection | undefined>();
  const [menuOpen, setMenuOpen] = useState(false);
  const [helpOpen, setHelpOpen] = useState(false);
  const [receptionDirty, setReceptionDirty] = useState(false);
  // Bumped to rebuild a view that failed even when the target is the same section.
  const [buildAttempt, setBuildAttempt] = useState(0);

  const showSection = useCallback((id: string, chosen?: SectionSelection) => {
    setActiveSection(id);
    setSelection(chosen);
    setMenuOpen(false);
  }, []);

  /** Menu and header title: asks before leaving unsaved reception input. */
  const requestSection = useCallback(
    (target: string) => {
      if (needsLeaveConfirmation(activeSection, target, receptionDirty)) {
        if (!confirmAction(UNSAVED_RECEPTION_MESSAGE)) return;
        setReceptionDirty(false);
      }
      showSection(target);
    },
    [activeSection, receptionDirty, showSection],
  );

  useEffect(() => {
    if (!receptionDirty) return;
    const warnBeforeLeaving = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      // Older engines only ask when returnValue is set.
      event.returnValue = '';
    };
    window.addEventListener('beforeunload', warnBeforeLeaving);
    return () => window.removeEventListener('beforeunload', warnBeforeLeaving);
  }, [receptionDirty]);

  useEffect(() => {
    const timer = window.setTimeout(() => {
      for (const { view } of sections) void view?.preload?.();
    }, PRELOAD_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [sections]);

  const viewArea = useRef<HTMLElement>(null);
  const openSectionIfIdle = useCallback(
    (id: SectionId) => {
      if (id === activeSection) return;
      if (receptionDirty || (viewArea.current && holdsTypedInput(viewArea.current))) return;
      // Dialogs (corrective actions, menu, help) sit outside the view area.
      if (document.querySelector('[role="dialog"], [role="alertdialog"]')) return;
      showSection(id);
    },
    [activeSection, receptionDirty, showSection],
  );

  const backToDashboard = useCallback(() => {
    setReceptionDirty(false);
    setBuildAttempt((n) => n + 1);
    showSection(DEFAULT_SECTION);
  }, [showSection]);

  const section = resolveSection(sections, activeSection);
  const View = section.view;

  return (
    <>
      <Header
        onOpenMenu={() => setMenuOpen(true)}
        onHome={() => requestSection(DEFAULT_SECTION)}
        onOpenHelp={() => setHelpOpen(true)}
      />
      <MenuPanel
        sections={sections}
        open={menuOpen}
        onOpenChange={setMenuOpen}
        activeSection={activeSection}
        onSelect={requestSection}
      />
      <HelpDialog open={helpOpen} onOpenChange={setHelpOpen} />
      {companions.map((Companion, index) => (
        <Companion key={index} openSectionIfIdle={openSectionIfIdle} />
      ))}
      <main
        ref={viewArea}
        className="mx-auto w-full max-w-7xl px-3 pt-[calc(env(safe-area-inset-top)+70px+5mm)] pb-4 sm:px-6"
        data-section={section.id}
      >
        <SectionErrorBoundary
          key={`${section.id}#${buildAttempt}`}
          sectionId={activeSection}
          onBackToDashboard={backToDashboard}
        >
          <Suspense fallback={<p className="p-6 text-center text-slate-500">Chargement…</p>}>
            {View ? (
              <View
                setActiveTab={showSection}
                initialSelection={selection}
                notifyDirty={setReceptionDirty}
                refreshTrigger={REFRESH_TRIGGER}
              />
            ) : (
              <SectionPlaceholder title={section.label} />
            )}
          </Suspense>
        </SectionErrorBoundary>
      </main>
    </>
  );
}
