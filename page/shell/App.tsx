import { useEffect, useState } from 'react';
import { haccpStorage } from '@/storage';
import { AppShell } from './AppShell';
import type { ComponentType } from 'react';
import type { CompanionProps, SectionDefinition } from './sections';
import { ErrorScreen } from './ErrorScreen';
import { StartupScreen } from './StartupScreen';
import { Toaster } from './Toaster';

type FrameState = { phase: 'starting' } | { phase: 'ready' } | { phase: 'failed'; message: string };

function failureMessage(error: unknown): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === 'string' && error) return error;
  return 'Une erreur inconnue est survenue.';
}

/** The page's frame: start-up screen until the storage is ready, then the application. */
export function App({
  sections,
  companions,
}: {
  sections: readonly SectionDefinition[];
  companions?: readonly ComponentType<CompanionProps>[];
}) {
  const [state, setState] = useState<FrameState>({ phase: 'starting' });

  useEffect(() => {
    let current = true;
    haccpStorage.initializationPromise.then(
      () => current && setState({ phase: 'ready' }),
      (error: unknown) => {
        console.error('AppShell', error);
        if (current) setState({ phase: 'failed', message: failureMessage(error) });
      },
    );
    return () => {
      current = false;
    };
  }, []);

  if (state.phase === 'starting') return <StartupScreen />;
  if (state.phase === 'failed') return <ErrorScreen message={state.message} />;
  return (
    <div className="flex min-h-screen flex-col">
      <div className="flex-1">
        <AppShell sections={sections} companions={companions} />
      </div>
      <footer className="py-4 text-center text-xs text-slate-400">v.3.0.3</footer>
      <Toaster />
    </div>
  );
}
