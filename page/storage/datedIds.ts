// Ids of dated records are "prefix-<milliseconds>". With exactly 13 digits
// (every time from 2001-09-09 to 2286-11-20) such ids sort as text in the
// order of their times, so a key range over them reaches a period's records
// without reading the whole store. Any other id (restored or older data,
// another prefix, a shorter or longer tail) is read apart.

const TIME_DIGITS = 13;
export const MIN_ID_TIME = 10 ** (TIME_DIGITS - 1);
export const MAX_ID_TIME = 10 ** TIME_DIGITS - 1;

/** The time of a "prefix-<13 digits>" id, else undefined. */
export function idTime(id: unknown, prefix: string): number | undefined {
  if (typeof id !== 'string' || id.length !== prefix.length + 1 + TIME_DIGITS) return undefined;
  if (!id.startsWith(prefix) || id[prefix.length] !== '-') return undefined;
  for (let i = prefix.length + 1; i < id.length; i++) {
    const c = id.charCodeAt(i);
    if (c < 48 || c > 57) return undefined;
  }
  const time = Number(id.slice(prefix.length + 1));
  return time >= MIN_ID_TIME ? time : undefined;
}

/** The id of `time` (clamped to the 13-digit times) under `prefix`. */
export function idAt(prefix: string, time: number): string {
  const clamped = Math.min(MAX_ID_TIME, Math.max(MIN_ID_TIME, Math.floor(time)));
  return `${prefix}-${clamped}`;
}
