import { describe, expect, it } from 'vitest';
import {
  isAcceptedTemperatureText,
  readTemperature,
  resolveTemperatureLimits,
  temperatureTextOnBlur,
} from './equipmentTemperature';

describe('equipment temperature field', () => {
  it.each([
    ['', true],
    ['-', true],
    ['-3,5', true],
    ['4.', true],
    ['12', true],
    ['3.5.1', false],
    ['3,5,', false],
    ['--2', false],
    ['2-', false],
    ['abc', false],
    ['1e3', false],
    [' 4', false],
  ])('accepts %j: %s', (text, accepted) => {
    expect(isAcceptedTemperatureText(text)).toBe(accepted);
  });

  it.each([
    ['-3,5', -3.5],
    ['4.', 4],
    ['.5', 0.5],
    ['-18', -18],
    ['', null],
    ['-', null],
    [',', null],
  ])('reads %j as %s', (text, value) => {
    expect(readTemperature(text)).toBe(value);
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
  ])('%s with %j and %j', (type, minText, maxText, expected) => {
    expect(resolveTemperatureLimits(type, minText, maxText, last)).toEqual(expected);
  });
});
