import { Component, type ErrorInfo, type ReactNode } from 'react';
import { Button } from './ui';

interface Props {
  sectionId: string;
  onBackToDashboard: () => void;
  children: ReactNode;
}

interface State {
  error: unknown;
  failed: boolean;
}

/** Shows the in-place error panel when the active view fails; header and menu keep working. */
export class SectionErrorBoundary extends Component<Props, State> {
  override state: State = { error: undefined, failed: false };

  static getDerivedStateFromError(error: unknown): State {
    return { error, failed: true };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error('AppShell', `section "${this.props.sectionId}"`, error, info.componentStack);
  }

  override render() {
    if (!this.state.failed) return this.props.children;
    const { error } = this.state;
    const message = error instanceof Error && error.message ? error.message : 'Erreur inconnue';
    return (
      <div
        role="alert"
        className="mx-auto flex max-w-xl flex-col items-center gap-3 rounded-xl border border-red-200 bg-red-50 p-6 text-center"
      >
        <h2 className="text-xl font-semibold text-red-800">❌ Erreur de chargement</h2>
        <p className="text-slate-700">
          Une erreur s'est produite lors du chargement de l'onglet "{this.props.sectionId}".
        </p>
        <p className="text-sm break-words text-red-700">Erreur: {message}</p>
        <Button onClick={this.props.onBackToDashboard}>🏠 Retour au tableau de bord</Button>
      </div>
    );
  }
}
