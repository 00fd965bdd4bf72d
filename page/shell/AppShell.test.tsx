import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { House, Package, Search } from 'lucide-react';
import type { CompanionProps, SectionDefinition, SectionView, SectionViewProps } from './sections';
import { AppShell, PRELOAD_DELAY_MS } from './AppShell';
import { lazyView } from './lazyView';
import { UNSAVED_RECEPTION_MESSAGE } from './navigation';

const Home = ({ setActiveTab }: SectionViewProps) => (
  <div>
    Accueil
    <button onClick={() => setActiveTab('nowhere')}>Vers inconnu</button>
    <input aria-label="Note" />
    <button onClick={() => setActiveTab('reception', { equipmentId: 'equip-2' })}>Relever</button>
  </div>
);
const Reception = ({ notifyDirty, initialSelection }: SectionViewProps) => (
  <div>
    Formulaire de réception
    <output>{JSON.stringify(initialSelection ?? null)}</output>
    <button onClick={() => notifyDirty(true)}>Saisir</button>
  </div>
);
const Broken = (): never => {
  throw new Error('vue cassée');
};
const sections: SectionDefinition[] = [
  { id: 'dashboard', label: '🏠 Tableau de bord', icon: House, view: Home },
  { id: 'reception', label: '📦 Réception', icon: Package, view: Reception },
  { id: 'traceability', label: '🔍 Traçabilité', icon: Search, view: Broken },
];

async function choose(user: ReturnType<typeof userEvent.setup>, label: string) {
  await user.click(screen.getByRole('button', { name: 'Ouvrir le menu' }));
  await user.click(screen.getByRole('button', { name: label }));
}

describe('AppShell', () => {
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
  });

  it('asks before leaving unsaved reception input, and only then', async () => {
    const user = userEvent.setup();
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(false);
    render(<AppShell sections={sections} />);
    await choose(user, '📦 Réception');
    await user.click(screen.getByRole('button', { name: 'Saisir' }));

    await choose(user, '📦 Réception');
    expect(confirm).not.toHaveBeenCalled();

    await choose(user, '🏠 Tableau de bord');
    expect(confirm).toHaveBeenCalledWith(UNSAVED_RECEPTION_MESSAGE);
    expect(screen.getByText('Formulaire de réception')).toBeInTheDocument();
    expect(screen.getByRole('dialog', { name: 'Menu de navigation' })).toBeInTheDocument();

    confirm.mockReturnValue(true);
    await user.click(screen.getByRole('button', { name: '🏠 Tableau de bord' }));
    expect(screen.getByText('Accueil')).toBeInTheDocument();
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();

    await choose(user, '📦 Réception');
    await choose(user, '🏠 Tableau de bord');
    expect(confirm).toHaveBeenCalledTimes(2);
  });

  it('hands a chosen item to the opened view once, never to a later plain visit', async () => {
    const user = userEvent.setup();
    render(<AppShell sections={sections} />);
    await user.click(screen.getByRole('button', { name: 'Relever' }));
    expect(screen.getByRole('status')).toHaveTextContent('{"equipmentId":"equip-2"}');

    await choose(user, '🏠 Tableau de bord');
    await choose(user, '📦 Réception');
    expect(screen.getByRole('status')).toHaveTextContent('null');
  });

  it('lets a companion open a section only while the view holds no typed input', async () => {
    const user = userEvent.setup();
    const Reminder = ({ openSectionIfIdle }: CompanionProps) => (
      <button onClick={() => openSectionIfIdle('reception')}>Rappel</button>
    );
    render(<AppShell sections={sections} companions={[Reminder]} />);
    await user.type(screen.getByLabelText('Note'), 'frigo 3');
    await user.click(screen.getByRole('button', { name: 'Rappel' }));
    expect(screen.getByText('Accueil')).toBeInTheDocument();

    await user.clear(screen.getByLabelText('Note'));
    await user.click(screen.getByRole('button', { name: 'Rappel' }));
    expect(screen.getByText('Formulaire de réception')).toBeInTheDocument();
  });

  it('guards closing the page only while the reception is dirty', async () => {
    const user = userEvent.setup();
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    render(<AppShell sections={sections} />);
    const tryToLeave = () => {
      const event = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect(tryToLeave()).toBe(false);
    await choose(user, '📦 Réception');
    await user.click(screen.getByRole('button', { name: 'Saisir' }));
    expect(tryToLeave()).toBe(true);
    await user.click(screen.getByRole('button', { name: /Ostrel Logo/ }));
    expect(tryToLeave()).toBe(false);
  });

  it('shows the dashboard for an unknown id and an error panel for a failing view', async () => {
    const user = userEvent.setup();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(<AppShell sections={sections} />);
    await user.click(screen.getByRole('button', { name: 'Vers inconnu' }));
    expect(screen.getByText('Accueil')).toBeInTheDocument();

    await choose(user, '🔍 Traçabilité');
    expect(screen.getByText('❌ Erreur de chargement')).toBeInTheDocument();
    expect(
      screen.getByText(
        'Une erreur s\'est produite lors du chargement de l\'onglet "traceability".',
      ),
    ).toBeInTheDocument();
    expect(screen.getByText('Erreur: vue cassée')).toBeInTheDocument();
    await act(() =>
      user.click(screen.getByRole('button', { name: '🏠 Retour au tableau de bord' })),
    );
    expect(screen.getByText('Accueil')).toBeInTheDocument();
  });
});

describe('AppShell, views kept in scripts of their own', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  const keptApart = (reception: SectionView): SectionDefinition[] => [
    { id: 'dashboard', label: '🏠 Tableau de bord', icon: House, view: Home },
    { id: 'reception', label: '📦 Réception', icon: Package, view: reception },
  ];

  it('preloads them once after the first screen, so they open without a fallback', async () => {
    // Plain clicks: the timers stay in the test's hands.
    const open = (label: string) => {
      fireEvent.click(screen.getByRole('button', { name: 'Ouvrir le menu' }));
      fireEvent.click(screen.getByRole('button', { name: label }));
    };
    const load = vi.fn(() => Promise.resolve({ default: Reception }));
    const reception = lazyView(load);
    const preload = vi.spyOn(reception, 'preload');
    render(<AppShell sections={keptApart(reception)} />);
    expect(screen.getByText('Accueil')).toBeInTheDocument();
    expect(load).not.toHaveBeenCalled();

    await act(() => vi.advanceTimersByTimeAsync(PRELOAD_DELAY_MS));
    expect(load).toHaveBeenCalledTimes(1);
    open('📦 Réception');
    expect(screen.getByText('Formulaire de réception')).toBeInTheDocument();
    expect(screen.queryByText('Chargement…')).not.toBeInTheDocument();

    open('🏠 Tableau de bord');
    await act(() => vi.advanceTimersByTimeAsync(10 * PRELOAD_DELAY_MS));
    expect(preload).toHaveBeenCalledTimes(1);
  });

  it('only logs a failed preload: the cook sees nothing of it', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const failing = lazyView<typeof Reception>(() => Promise.reject(new Error('hors ligne')));
    render(<AppShell sections={keptApart(failing)} />);

    await act(() => vi.advanceTimersByTimeAsync(PRELOAD_DELAY_MS));
    expect(warn).toHaveBeenCalledWith('lazyView', expect.any(String), expect.any(Error));
    expect(screen.getByText('Accueil')).toBeInTheDocument();
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });
});
