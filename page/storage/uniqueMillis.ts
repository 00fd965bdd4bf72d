/**
 * A source of epoch milliseconds that never answers the same number twice:
 * names and ids built from the clock (photo files, reception lines) would
 * otherwise collide when two are made in the same millisecond, and the second
 * would overwrite the first. A repeat moves on to the next millisecond.
 */
export function createMillisSequence(clock: () => number = Date.now): () => number {
  let last = Number.NEGATIVE_INFINITY;
  return () => {
    const now = clock();
    last = now > last ? now : last + 1;
    return last;
  };
}
