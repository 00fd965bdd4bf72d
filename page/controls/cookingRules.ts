import type { SelectOption } from '@/shell/ui';
import { parseTemperature, isFilled } from './followUp';

export type CookingStatus = 'conforme' | 'non-conforme';

export const DEFAULT_TARGET_TEMP = '63';

export const COOKING_TYPE_OPTIONS: readonly SelectOption[] = [
  { value: 'cooking', label: '🔥 Cuisson (≥63°C à cœur)' },
  { value: 'hot-holding', label: '🌡️ Maintien au chaud (≥63°C)' },
];

export interface CookingForm {
  productName: string;
  cookingType: string;
  coreTemp: string;
  targetTemp: string;
  operator: string;
  observations: string;
  equipment: string;
}

export const EMPTY_COOKING_FORM: Readonly<CookingForm> = {
  productName: '',
  cookingType: 'cooking',
  coreTemp: '',
  targetTemp: DEFAULT_TARGET_TEMP,
  operator: '',
  observations: '',
  equipment: '',
};

/** Below the target (strictly) is non-conforming, whatever the type of control. */
export function cookingStatus(coreTemp: number, targetTemp: number): CookingStatus {
  return coreTemp < targetTemp ? 'non-conforme' : 'conforme';
}

/** Name used in the corrective-action box. */
export function cookingTypeName(cookingType: string): string {
  return cookingType === 'cooking' ? 'Cuisson' : 'Maintien au chaud';
}

/** Line shown on a history card. */
export function cookingTypeBadge(cookingType: string): string {
  return cookingType === 'cooking' ? '🔥 Cuisson' : '🌡️ Maintien au chaud';
}

export function isCookingFormComplete(form: CookingForm): boolean {
  return (
    isFilled(form.productName) &&
    isFilled(form.operator) &&
    parseTemperature(form.coreTemp) !== null &&
    parseTemperature(form.targetTemp) !== null
  );
}

export interface CookingDraft {
  productName: string;
  cookingType: string;
  coreTemp: number;
  targetTemp: number;
  operator: string;
  status: CookingStatus;
  observations?: string;
  equipment?: string;
  correctiveActions?: string[];
}

/** The record to store for a complete form; null when the form is not complete. */
export function buildCookingDraft(form: CookingForm): CookingDraft | null {
  const coreTemp = parseTemperature(form.coreTemp);
  const targetTemp = parseTemperature(form.targetTemp);
  if (!isCookingFormComplete(form) || coreTemp === null || targetTemp === null) return null;
  const draft: CookingDraft = {
    productName: form.productName.trim(),
    cookingType: form.cookingType,
    coreTemp,
    targetTemp,
    operator: form.operator.trim(),
    status: cookingStatus(coreTemp, targetTemp),
  };
  if (isFilled(form.observations)) draft.observations = form.observations.trim();
  if (isFilled(form.equipment)) draft.equipment = form.equipment.trim();
  return draft;
}
