import { TEMPERATURE_RANGE_MESSAGE, isPlausibleTemperature } from '@/shell/temperatureRange';

// The equipment limits are kept as typed: the field takes any text, and a
// text that is not a plausible temperature is refused when saving, never
// turned into another number.

export const NOT_A_TEMPERATURE = 'Saisissez un nombre, par exemple -18 ou 3,5';

/** Empty or a lone "-": nothing typed yet (the field shows its number again on leaving). */
function isUnfinished(text: string): boolean {
  const trimmed = text.trim();
  return trimmed === '' || trimmed === '-';
}

/** The number a temperature text stands for (comma as decimal point), or null. */
export function readTemperature(text: string): number | null {
  if (isUnfinished(text)) return null;
  const value = Number(text.trim().replace(',', '.'));
  return Number.isNaN(value) ? null : value;
}

/** Why a typed limit is refused; none while it is a plausible temperature or unfinished. */
export function limitTextError(text: string): string | undefined {
  if (isUnfinished(text)) return undefined;
  const value = readTemperature(text);
  if (value === null) return NOT_A_TEMPERATURE;
  return isPlausibleTemperature(value) ? undefined : TEMPERATURE_RANGE_MESSAGE;
}

/** A field left empty or holding a lone "-" shows the last valid number again. */
export function temperatureTextOnBlur(text: string, lastValid: number): string {
  return isUnfinished(text) ? String(lastValid) : text;
}

export type ResolvedLimits = { minTemp: number; maxTemp: number } | { error: string };

/**
 * The limits to store: each text read, or the last valid number when nothing
 * was typed; a text that is no plausible temperature refuses the save. For
 * cold and freezer equipment a minimum above the maximum is swapped.
 */
export function resolveTemperatureLimits(
  type: string,
  minText: string,
  maxText: string,
  lastValid: { minTemp: number; maxTemp: number },
): ResolvedLimits {
  const minError = limitTextError(minText);
  if (minError) return { error: `Temp. Min : ${minError}` };
  const maxError = limitTextError(maxText);
  if (maxError) return { error: `Temp. Max : ${maxError}` };
  const minTemp = readTemperature(minText) ?? lastValid.minTemp;
  const maxTemp = readTemperature(maxText) ?? lastValid.maxTemp;
  const keepsColdRange = type === 'cold' || type === 'freezer';
  return keepsColdRange && minTemp > maxTemp
    ? { minTemp: maxTemp, maxTemp: minTemp }
    : { minTemp, maxTemp };
}
