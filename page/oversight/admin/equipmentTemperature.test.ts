import { describe, expect, it } from 'vitest';
import { TEMPERATURE_RANGE_MESSAGE } from '@/shell/temperatureRange';
import {
  limitTextError,
  NOT_A_TEMPERATURE,
  readTemperature,
  resolveTemperatureLimits,
  temperatureTextOnBlur,
} from './equipmentTemperature';

describe('equipment temperature field', () => {
  it.each([
    ['-3,5', -3.5],
    ['4.', 4],
    ['.5', 0.5],
    ['-18', -18],
    [' 4 ', 4],
    ['1e308', 1e308],
    ['', null],
    ['-', null],
    [',', null],
    ['abc', null],
  ])('reads %j as %s', (text, value) => {
    expect(readTemperature(text)).toBe(value);
  });

  it.each([
    ['', undefined],
    ['-', undefined],
    ['-80', undefined],
    ['400', undefined],
    ['abc', NOT_A_TEMPERATURE],
    ['3.5.1', NOT_A_TEMPERATURE],
    ['1e308', TEMPERATURE_RANGE_MESSAGE],
    ['-81', TEMPERATURE_RANGE_MESSAGE],
  ])('judges %j: %s', (text, error) => {
    expect(limitTextError(text)).toBe(error);
  });

  it('shows the last valid number again when left empty or on a lone minus', () => {
    expect(temperatureTextOnBlur('', -2.5)).toBe('-2.5');
    expect(temperatureTextOnBlur('-', 4)).toBe('4');
    expect(temperatureTextOnBlur('7,', 4)).toBe('7,');
  });
});

describe('resolveTemperatureLimits', () => {
  const last = { minTemp: 0, maxTemp: 4 };
  it.each([
    ['cold', '8', '2', { minTemp: 2, maxTemp: 8 }],
    ['freezer', '-15', '-22', { minTemp: -22, maxTemp: -15 }],
    ['hot', '8', '2', { minTemp: 8, maxTemp: 2 }],
    ['cold', '-3,5', '', { minTemp: -3.5, maxTemp: 4 }],
    ['cold', '-', '6', { minTemp: 0, maxTemp: 6 }],
    ['hot', '60', '1e308', { error: `Temp. Max : ${TEMPERATURE_RANGE_MESSAGE}` }],
    ['cold', 'froid', '4', { error: `Temp. Min : ${NOT_A_TEMPERATURE}` }],
  ])('%s with %j and %j', (type, minText, maxText, expected) => {
    expect(resolveTemperatureLimits(type, minText, maxText, last)).toEqual(expected);
  });
});
