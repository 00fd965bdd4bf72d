import { describe, expect, it } from 'vitest';
import { blankTextError, isBlank } from './requiredText';
import { TEMPERATURE_RANGE_MESSAGE, temperatureTextError } from './temperatureRange';

describe('temperature range of every temperature field', () => {
  it.each([
    ['', undefined],
    ['-', undefined],
    ['abc', undefined],
    ['0', undefined],
    ['-80', undefined],
    ['400', undefined],
    ['3,5', undefined],
    ['-80.1', TEMPERATURE_RANGE_MESSAGE],
    ['400,5', TEMPERATURE_RANGE_MESSAGE],
    ['1e308', TEMPERATURE_RANGE_MESSAGE],
    ['-1e308', TEMPERATURE_RANGE_MESSAGE],
    ['Infinity', TEMPERATURE_RANGE_MESSAGE],
  ])('"%s" → %s', (text, message) => {
    expect(temperatureTextError(text)).toBe(message);
  });
});

describe('required text', () => {
  it.each([
    ['', true, undefined],
    ['   ', true, 'Des espaces seuls ne suffisent pas : saisissez un texte'],
    ['\u00a0\t', true, 'Des espaces seuls ne suffisent pas : saisissez un texte'],
    [' Léa ', false, undefined],
  ])('"%s" blank: %s', (text, blank, message) => {
    expect(isBlank(text)).toBe(blank);
    expect(blankTextError(text)).toBe(message);
  });
});
