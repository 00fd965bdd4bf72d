/** Empty, a lone "-", or an optional minus, digits, at most one "." or ",", digits. */
const TEMPERATURE_TEXT = /^-?\d*[.,]?\d*$/;

/** Whether a keystroke may leave the temperature field holding this text. */
export function isAcceptedTemperatureText(text: string): boolean {
  return TEMPERATURE_TEXT.test(text);
}

/** The number a temperature text stands for (comma as decimal point), or null. */
export function readTemperature(text: string): number | null {
  if (text.trim() === '') return null;
  const value = Number(text.replace(',', '.'));
  return Number.isFinite(value) ? value : null;
}

/** A field left empty or holding a lone "-" shows the last valid number again. */
export function temperatureTextOnBlur(text: string, lastValid: number): string {
  return text === '' || text === '-' ? String(lastValid) : text;
}

/**
 * The limits to store: each text read, or the last valid number when it does
 * not read; for cold and freezer equipment a minimum above the maximum is swapped.
 */
export function resolveTemperatureLimits(
  type: string,
  minText: string,
  maxText: string,
  lastValid: { minTemp: number; maxTemp: number },
): { minTemp: number; maxTemp: number } {
  const minTemp = readTemperature(minText) ?? lastValid.minTemp;
  const maxTemp = readTemperature(maxText) ?? lastValid.maxTemp;
  const keepsColdRange = type === 'cold' || type === 'freezer';
  return keepsColdRange && minTemp > maxTemp
    ? { minTemp: maxTemp, maxTemp: minTemp }
    : { minTemp, maxTemp };
}
