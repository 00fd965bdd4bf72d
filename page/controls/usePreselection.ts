import { useEffect, useRef } from 'react';

/**
 * Chooses `wanted` in the view's form once its choices are loaded, when it is
 * one of them. Only once per opening of the view: a saved form that empties
 * itself is not filled again.
 */
export function usePreselection(
  wanted: string | undefined,
  choices: readonly { id: string }[],
  loaded: boolean,
  choose: (id: string) => void,
): void {
  const done = useRef(false);
  const chooseRef = useRef(choose);
  useEffect(() => {
    chooseRef.current = choose;
  });
  useEffect(() => {
    if (done.current || !loaded) return;
    done.current = true;
    if (wanted && choices.some((choice) => choice.id === wanted)) chooseRef.current(wanted);
  }, [wanted, choices, loaded]);
}
