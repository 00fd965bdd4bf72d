import { lazy, type ComponentProps, type ComponentType, type FunctionComponent } from 'react';

// As with React.lazy, the props are checked where the view is used, not here.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
type AnyComponent = ComponentType<any>;

/** A view kept in a script of its own, which may be fetched before it is first shown. */
export type LazyView<T extends AnyComponent> = FunctionComponent<ComponentProps<T>> & {
  /** Fetches the view's script ahead of time; a failure is logged, never thrown. */
  preload: () => Promise<void>;
};

/**
 * Like `React.lazy`, plus `preload()`: once the script is in, the view renders
 * at once instead of suspending, as React keeps a shown fallback on screen for
 * a while even when the script is already cached.
 */
export function lazyView<T extends AnyComponent>(load: () => Promise<{ default: T }>): LazyView<T> {
  let loaded: T | undefined;
  let fetching: Promise<T> | undefined;

  function fetchView(): Promise<T> {
    fetching ??= load().then(
      (module) => (loaded = module.default),
      (error: unknown) => {
        fetching = undefined;
        throw error;
      },
    );
    return fetching;
  }

  // Shown before the script is in: suspends as React.lazy does, and keeps a
  // failure for the error boundary of later showings too, as before.
  const Suspending = lazy(() => fetchView().then((view) => ({ default: view })));

  function LazyLoadedView(props: ComponentProps<T>) {
    // React reconciles a resolved lazy type with the type itself, so a view
    // shown before its script came in keeps its state once `loaded` is set.
    const View: AnyComponent = loaded ?? Suspending;
    return <View {...props} />;
  }

  return Object.assign(LazyLoadedView, {
    preload: () =>
      fetchView().then(
        () => undefined,
        (error: unknown) =>
          console.warn('lazyView', 'preload failed; fetched again when shown', error),
      ),
  });
}
