import { test } from 'vitest';
import { ADMINISTRATION_FLOWS } from '../e2e/flows/administration';
import { windowPerFile } from './window-session';

const window = windowPerFile();

for (const [name, flow] of ADMINISTRATION_FLOWS) {
  test(name, () => flow(window().app));
}
