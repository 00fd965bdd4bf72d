import { spawn, type ChildProcess } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { Builder, Capabilities, type WebDriver } from 'selenium-webdriver';
import { afterAll, afterEach, beforeAll } from 'vitest';
import type { AppDriver } from '../e2e/flows/driver';
import { webdriverDriver, type WindowFolders } from './webdriver-driver';

const OSTREL_BIN = path.resolve('build/ostrel');
const WEBDRIVER_BIN = process.env.WEBKIT_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';
export const PICTURES = path.resolve('screenshots/window');

export interface WindowSession {
  driver: WebDriver;
  app: AppDriver;
  folders: WindowFolders & { data: string };
  close(): Promise<void>;
}

function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() => resolve(typeof address === 'object' && address ? address.port : 0));
    });
  });
}

async function waitForServer(url: string, server: ChildProcess, log: () => string): Promise<void> {
  for (let i = 0; i < 100; i++) {
    if (server.exitCode !== null) throw new Error(`WebKitWebDriver ended:\n${log()}`);
    try {
      if ((await fetch(`${url}/status`)).ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`WebKitWebDriver did not answer:\n${log()}`);
}

// The first start builds the profile and the record store: longer than a step.
async function waitForDashboard(driver: WebDriver): Promise<void> {
  await driver.wait(
    async () =>
      String(await driver.executeScript('return document.body.innerText')).includes(
        'Tableau de Bord HACCP',
      ),
    60_000,
    'the dashboard did not show',
  );
}

/**
 * One window for the test file. A failed test leaves its picture
 * (`failed-<test>`) and a reloaded page, so the next one starts clean.
 */
export function windowPerFile(): () => WindowSession {
  let session: WindowSession | undefined;
  beforeAll(async () => {
    session = await openWindow();
  });
  afterEach(async ({ task }) => {
    if (!session || task.result?.state !== 'fail') return;
    await session.app.picture(`failed-${task.name.replace(/\W+/g, '-')}`);
    await session.driver.navigate().refresh();
    await waitForDashboard(session.driver);
  });
  afterAll(() => session?.close());
  return () => {
    if (!session) throw new Error('the window did not open');
    return session;
  };
}

/**
 * The desktop window on a fresh data folder, driven by WebKitWebDriver. Home,
 * settings and the Downloads folder are temporary: nothing of the user's is read.
 */
export async function openWindow(): Promise<WindowSession> {
  const work = mkdtempSync(path.join(tmpdir(), 'ostrel-window-e2e-'));
  const folders = {
    data: path.join(work, 'data'),
    downloads: path.join(work, 'Downloads'),
    pictures: PICTURES,
  };
  const env = {
    ...process.env,
    HOME: path.join(work, 'home'),
    XDG_CONFIG_HOME: path.join(work, 'config'),
    XDG_CACHE_HOME: path.join(work, 'cache'),
    XDG_DATA_HOME: path.join(work, 'share'),
    MESA_SHADER_CACHE_DISABLE: 'true',
  };
  for (const folder of [env.HOME, env.XDG_CONFIG_HOME, folders.downloads]) {
    mkdirSync(folder, { recursive: true });
  }
  writeFileSync(
    path.join(env.XDG_CONFIG_HOME, 'user-dirs.dirs'),
    `XDG_DOWNLOAD_DIR="${folders.downloads}"\n`,
  );

  const port = await freePort();
  let log = '';
  const server = spawn(WEBDRIVER_BIN, [`--port=${port}`], {
    env,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  server.stdout?.on('data', (chunk: Buffer) => (log += chunk.toString()));
  server.stderr?.on('data', (chunk: Buffer) => (log += chunk.toString()));
  const url = `http://127.0.0.1:${port}`;
  const stop = () => {
    try {
      if (server.pid) process.kill(-server.pid, 'SIGTERM');
    } catch {
      // already ended
    }
    rmSync(work, { recursive: true, force: true });
  };
  try {
    await waitForServer(url, server, () => log);
    // WebKitWebDriver starts the binary with these arguments only, and points it at
    // its inspector server through WEBKIT_INSPECTOR_SERVER.
    const capabilities = new Capabilities({
      browserName: 'ostrel',
      unhandledPromptBehavior: 'ignore',
      'webkitgtk:browserOptions': {
        binary: OSTREL_BIN,
        args: ['--automation', '--data-dir', folders.data],
      },
    });
    const driver = await new Builder().usingServer(url).withCapabilities(capabilities).build();
    const app = webdriverDriver(driver, folders);
    await waitForDashboard(driver);
    return {
      driver,
      app,
      folders,
      close: async () => {
        await driver.quit().catch(() => undefined);
        stop();
      },
    };
  } catch (error) {
    stop();
    throw new Error(`${String(error)}\n${log}`, { cause: error });
  }
}
