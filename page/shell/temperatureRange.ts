// The temperatures any reading or limit may take, for every temperature field
// of the page: readings, cooling, cooking, calibration and equipment limits.
// Beyond these no kitchen thermometer reads; such a figure is a typing slip.

export const MIN_TEMPERATURE = -80;
export const MAX_TEMPERATURE = 400;

export const TEMPERATURE_RANGE_MESSAGE = `La température doit être comprise entre ${MIN_TEMPERATURE} et ${MAX_TEMPERATURE} °C`;

export function isPlausibleTemperature(value: number): boolean {
  return Number.isFinite(value) && value >= MIN_TEMPERATURE && value <= MAX_TEMPERATURE;
}

/** The message for a typed number outside the range; none for no number or a plausible one. */
export function temperatureRangeError(value: number | null | undefined): string | undefined {
  if (value === null || value === undefined || Number.isNaN(value)) return undefined;
  return isPlausibleTemperature(value) ? undefined : TEMPERATURE_RANGE_MESSAGE;
}

/** The message for a typed text that is a number (comma or point) outside the range. */
export function temperatureTextError(text: string): string | undefined {
  const trimmed = text.trim();
  if (trimmed === '') return undefined;
  const value = Number(trimmed.replace(',', '.'));
  if (Number.isNaN(value)) return undefined;
  return isPlausibleTemperature(value) ? undefined : TEMPERATURE_RANGE_MESSAGE;
}
