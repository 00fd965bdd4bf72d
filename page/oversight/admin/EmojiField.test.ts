import { describe, expect, it } from 'vitest';
import { firstCharacters } from './EmojiField';

describe('emoji field', () => {
  it.each([
    ['🧊', '🧊'],
    ['🇫🇷', '🇫🇷'],
    ['🇫🇷🇧🇪🇨🇭', '🇫🇷🇧🇪'],
    ['👨‍👩‍👧', '👨‍👩‍👧'],
    ['👍🏽👍🏽👍🏽', '👍🏽👍🏽'],
    ['abc', 'ab'],
    ['', ''],
  ])('keeps %s as %s', (typed, kept) => {
    expect(firstCharacters(typed, 2)).toBe(kept);
  });
});
