import { describe, expect, it } from 'vitest';
import { toggleAction } from './correctiveActions';

describe('toggleAction', () => {
  it.each([
    { ticked: [], action: 'C', checked: true, expected: ['C'] },
    { ticked: ['C'], action: 'A', checked: true, expected: ['C', 'A'] },
    { ticked: ['C', 'A', 'B'], action: 'A', checked: false, expected: ['C', 'B'] },
    { ticked: ['C', 'A'], action: 'C', checked: true, expected: ['A', 'C'] },
    { ticked: ['A'], action: 'B', checked: false, expected: ['A'] },
  ])('$ticked ± $action ($checked) → $expected', ({ ticked, action, checked, expected }) => {
    expect(toggleAction(ticked, action, checked)).toEqual(expected);
  });
});
