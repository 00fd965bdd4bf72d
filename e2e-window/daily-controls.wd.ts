import { test } from 'vitest';
import { DAILY_CONTROL_FLOWS } from '../e2e/flows/daily-controls';
import { windowPerFile } from './window-session';

const window = windowPerFile();

for (const [name, flow] of DAILY_CONTROL_FLOWS) {
  test(name, () => flow(window().app));
}
