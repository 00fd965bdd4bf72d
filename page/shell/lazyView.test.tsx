import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Component, Suspense, useState, type ComponentType, type ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { lazyView } from './lazyView';

const Greeting = ({ name }: { name: string }) => <p>Bonjour {name}</p>;
type Module = { default: ComponentType<{ name: string }> };

/** A script fetch the test settles by hand. */
function deferredLoad() {
  let settle = { resolve: (_: Module) => {}, reject: (_: unknown) => {} };
  const load = vi.fn(
    () =>
      new Promise<Module>((resolve, reject) => {
        settle = { resolve, reject };
      }),
  );
  return {
    load,
    resolve: () => settle.resolve({ default: Greeting }),
    reject: (error: Error) => settle.reject(error),
  };
}

class Boundary extends Component<{ children: ReactNode }, { error?: Error }> {
  override state: { error?: Error } = {};
  static getDerivedStateFromError(error: Error) {
    return { error };
  }
  override render() {
    return this.state.error ? <p role="alert">{this.state.error.message}</p> : this.props.children;
  }
}

function show(View: ComponentType<{ name: string }>) {
  const fallback = vi.fn(() => <p>Chargement…</p>);
  const Fallback = () => fallback();
  const view = render(
    <Boundary>
      <Suspense fallback={<Fallback />}>
        <View name="Léa" />
      </Suspense>
    </Boundary>,
  );
  return { fallback, unmount: view.unmount };
}

describe('lazyView', () => {
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
  });

  it('shows a preloaded view at once, never its fallback', async () => {
    const load = vi.fn(() => Promise.resolve({ default: Greeting }));
    const View = lazyView(load);
    await View.preload();
    await View.preload();

    const { fallback } = show(View);
    expect(screen.getByText('Bonjour Léa')).toBeInTheDocument();
    expect(fallback).not.toHaveBeenCalled();
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('fetches a view not preloaded once, showing the fallback meanwhile', async () => {
    const { load, resolve } = deferredLoad();
    const View = lazyView(load);
    const first = show(View);
    show(View);
    expect(screen.getAllByText('Chargement…')).toHaveLength(2);

    resolve();
    await waitFor(() => expect(screen.getAllByText('Bonjour Léa')).toHaveLength(2));
    first.unmount();
    show(View);
    expect(screen.getAllByText('Bonjour Léa')).toHaveLength(2);
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('keeps the state of a view shown before its script was in when its parent renders again', async () => {
    const Counter = ({ name }: { name: string }) => {
      const [typed, setTyped] = useState('');
      return <input aria-label={name} value={typed} onChange={(e) => setTyped(e.target.value)} />;
    };
    const View = lazyView(() => Promise.resolve({ default: Counter }));
    const shell = (name: string) => (
      <Suspense fallback={<p>Chargement…</p>}>
        <View name={name} />
      </Suspense>
    );
    const { rerender } = render(shell('Lot'));
    const field = await screen.findByLabelText('Lot');
    fireEvent.change(field, { target: { value: 'L-42' } });

    // The shell renders again (a section marked dirty): the half-typed form stays.
    rerender(shell('Lot'));
    expect(screen.getByLabelText('Lot')).toHaveValue('L-42');
  });

  it('only logs a failed preload, and fetches again when the view is shown', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const load = vi
      .fn<() => Promise<Module>>()
      .mockRejectedValueOnce(new Error('réseau coupé'))
      .mockResolvedValue({ default: Greeting });
    const View = lazyView(load);

    await expect(View.preload()).resolves.toBeUndefined();
    expect(warn).toHaveBeenCalledWith('lazyView', expect.any(String), expect.any(Error));

    show(View);
    expect(await screen.findByText('Bonjour Léa')).toBeInTheDocument();
    expect(load).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['shown before any preload', false],
    ['shown while a preload is under way', true],
  ])('hands a fetch failure to the error boundary when %s, fetching once', async (_, preload) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { load, reject } = deferredLoad();
    const View = lazyView(load);
    const preloading = preload ? View.preload() : undefined;

    show(View);
    reject(new Error('script introuvable'));
    expect(await screen.findByRole('alert')).toHaveTextContent('script introuvable');
    await preloading;
    expect(load).toHaveBeenCalledTimes(1);
  });
});
