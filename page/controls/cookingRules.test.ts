import { describe, expect, it } from 'vitest';
import {
  buildCookingDraft,
  cookingStatus,
  EMPTY_COOKING_FORM,
  isCookingFormComplete,
  type CookingForm,
} from './cookingRules';

const filled: CookingForm = {
  ...EMPTY_COOKING_FORM,
  productName: 'Poulet rôti',
  coreTemp: '70',
  operator: 'Marie',
};

describe('cooking conformity', () => {
  it.each([
    { core: 63, target: 63, status: 'conforme' },
    { core: 62.9, target: 63, status: 'non-conforme' },
    { core: 75, target: 75, status: 'conforme' },
    { core: 70, target: 75, status: 'non-conforme' },
    { core: -2, target: 0, status: 'non-conforme' },
  ])('core $core against target $target is $status', ({ core, target, status }) => {
    expect(cookingStatus(core, target)).toBe(status);
  });

  it.each(['cooking', 'hot-holding'])('judges %s on the target alone', (cookingType) => {
    expect(buildCookingDraft({ ...filled, cookingType, targetTemp: '75' })?.status).toBe(
      'non-conforme',
    );
  });
});

describe('cooking form', () => {
  it('starts with the cooking type and a 63 °C target', () => {
    expect(EMPTY_COOKING_FORM).toMatchObject({ cookingType: 'cooking', targetTemp: '63' });
  });

  it.each([
    ['product name', { productName: '  ' }, false],
    ['core temperature', { coreTemp: '' }, false],
    ['target temperature', { targetTemp: '' }, false],
    ['operator', { operator: '' }, false],
    ['core temperature "0"', { coreTemp: '0' }, true],
    ['unreadable number', { coreTemp: 'abc' }, false],
  ])('with %s: complete = %s', (_name, change, complete) => {
    expect(isCookingFormComplete({ ...filled, ...change })).toBe(complete);
  });

  it('builds real numbers and leaves empty optional texts out', () => {
    expect(buildCookingDraft({ ...filled, coreTemp: '74.5' })).toEqual({
      productName: 'Poulet rôti',
      cookingType: 'cooking',
      coreTemp: 74.5,
      targetTemp: 63,
      operator: 'Marie',
      status: 'conforme',
    });
    expect(
      buildCookingDraft({ ...filled, observations: 'Four chaud', equipment: 'Four 1' }),
    ).toMatchObject({ observations: 'Four chaud', equipment: 'Four 1' });
  });
});
