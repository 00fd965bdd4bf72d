import { test } from 'vitest';
import { GOODS_FLOWS } from '../e2e/flows/goods';
import { OVERSIGHT_FLOWS } from '../e2e/flows/oversight';
import { windowPerFile } from './window-session';

const window = windowPerFile();

// One window and data folder: each step draws on the records of the steps before.
for (const [name, flow] of [...GOODS_FLOWS, ...OVERSIGHT_FLOWS]) {
  test(name, () => flow(window().app));
}
