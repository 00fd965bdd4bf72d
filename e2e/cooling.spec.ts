import type { Page } from '@playwright/test';
import {
  deleteAfterQuestion,
  openSection,
  saveCorrectiveActions,
  screenshotAtViewports,
  WIDE,
} from './app-helpers';
import { expect, test } from './host-fixture';

const MINUTE = 60_000;

const openCooling = (page: Page) =>
  openSection(page, '❄️ Refroidissement', 'Démarrer un Nouveau Refroidissement');

async function startCooling(page: Page, product: string, type: string, startTemp: string) {
  await page.getByLabel('Nom du Produit *').fill(product);
  await page.getByLabel('Type de Refroidissement *').selectOption(type);
  await page.getByLabel('Température de Départ (°C) *').fill(startTemp);
  await page.getByLabel('Opérateur *').fill('Léa');
  await page.getByRole('button', { name: 'Démarrer le Refroidissement' }).click();
  await expect(
    page.getByText(`${product} - Alerte à 1h55 (5 min avant la limite)`, { exact: true }),
  ).toBeVisible();
}

function runningRow(page: Page, product: string) {
  return page
    .getByRole('region', { name: 'Refroidissements en cours' })
    .getByRole('listitem')
    .filter({ hasText: product });
}

test('coolings: conforming end, corrective actions in ticking order, delete', async ({
  page: app,
  host,
}) => {
  // Decided beforehand, so no permission answer comes between the checked notifications.
  await app.context().grantPermissions(['notifications'], { origin: host.url });
  await app.goto(host.url);
  await openCooling(app);
  const history = app.locator('li', { has: app.getByRole('button', { name: 'Supprimer' }) });
  await expect(app.getByText('Aucun refroidissement enregistré')).toBeVisible();

  await startCooling(app, 'Sauce bolognaise', 'hot-to-cold', '63.04');
  await expect(app.getByText('1 refroidissement(s) en cours')).toBeVisible();
  await expect(runningRow(app, 'Sauce bolognaise')).toContainText(
    'Démarré il y a 0 min - Temp. départ: 63°C (Alerte dans 115 min)',
  );
  const sauce = history.filter({ hasText: 'Sauce bolognaise' });
  await expect(sauce).toContainText('En cours');
  await expect(sauce).toContainText('Temp. Arrivée:-');
  await expect(sauce).toContainText('Durée:-');

  // Hot to cold ends prefilled at 5 °C: conforming.
  await runningRow(app, 'Sauce bolognaise').getByRole('button', { name: 'Terminer' }).click();
  const end = app.getByRole('dialog', { name: 'Température Finale' });
  await expect(end).toContainText('Température finale atteinte pour "Sauce bolognaise" (°C):');
  await expect(end.getByLabel('Température (°C) *')).toHaveValue('5');
  await end.getByRole('button', { name: 'Valider' }).click();
  await expect(app.getByText('Sauce bolognaise - Conforme', { exact: true })).toBeVisible();
  await expect(sauce).toContainText('Conforme');
  await expect(sauce).toContainText('Temp. Arrivée:5°C');
  await expect(sauce).toContainText('Durée:0min');
  await expect(sauce.getByRole('button', { name: 'Terminer' })).toHaveCount(0);
  await expect(app.getByText('refroidissement(s) en cours')).toBeHidden();

  // Fresh to frozen ending above -24 °C: stored, then corrective actions.
  await startCooling(app, 'Purée', 'fresh-to-frozen', '5');
  await runningRow(app, 'Purée').getByRole('button', { name: 'Terminer' }).click();
  await expect(end.getByLabel('Température (°C) *')).toHaveValue('-24');
  await end.getByLabel('Température (°C) *').fill('-20');
  await end.getByRole('button', { name: 'Valider' }).click();
  const actions = app.getByRole('dialog', {
    name: 'Refroidissement Non Conforme - Actions Correctives',
  });
  await expect(actions).toContainText('Purée: 5°C → -20°C');
  await saveCorrectiveActions(
    app,
    actions,
    ['Produit transféré vers une autre cellule', 'Cellule de refroidissement rapide utilisée'],
    'cooling-actions-dialog-1280',
  );
  await expect(app.getByText('Actions correctives enregistrées', { exact: true })).toBeVisible();
  const puree = history.filter({ hasText: 'Purée' });
  await expect(puree).toContainText('Non-conforme');
  await expect(puree.getByRole('listitem')).toHaveText([
    'Produit transféré vers une autre cellule',
    'Cellule de refroidissement rapide utilisée',
  ]);

  await startCooling(app, 'Riz au lait', 'hot-to-cold', '70');
  // The notification closes after 5 s; the screenshots show the page under it.
  await expect(
    app.getByText('Riz au lait - Alerte à 1h55 (5 min avant la limite)', { exact: true }),
  ).toBeHidden({ timeout: 10_000 });
  await screenshotAtViewports(app, 'cooling');
  await app.setViewportSize(WIDE);

  await deleteAfterQuestion(app, puree, history, 2);

  // A running cooling survives leaving the view.
  await app.reload();
  await openCooling(app);
  await expect(history).toHaveCount(2);
  await expect(runningRow(app, 'Riz au lait')).toBeVisible();
});

test('a running cooling rings once in its 115th minute; "Terminer" stops the sound', async ({
  page,
  host,
}) => {
  await page.context().grantPermissions(['notifications'], { origin: host.url });
  // Counts the alarm's plays and notifications, and keeps the sound element to look at it.
  await page.addInitScript(() => {
    const play = HTMLMediaElement.prototype.play;
    const w = window as unknown as {
      alarmPlays: number;
      alarm?: HTMLMediaElement;
      notified: string[];
    };
    w.alarmPlays = 0;
    w.notified = [];
    HTMLMediaElement.prototype.play = function (this: HTMLMediaElement) {
      w.alarmPlays += 1;
      w.alarm = this;
      return play.call(this);
    };
    // Headless Chromium refuses screen wake locks: a stand-in that grants them.
    const locks = { held: 0 };
    (window as unknown as { locks: typeof locks }).locks = locks;
    class Sentinel extends EventTarget {
      released = false;
      readonly type = 'screen';
      async release() {
        if (this.released) return;
        this.released = true;
        locks.held -= 1;
        this.dispatchEvent(new Event('release'));
      }
    }
    Object.defineProperty(Navigator.prototype, 'wakeLock', {
      configurable: true,
      get: () => ({
        request: async () => {
          locks.held += 1;
          return new Sentinel();
        },
      }),
    });
    const Native = window.Notification;
    window.Notification = class extends Native {
      constructor(title: string, options?: NotificationOptions) {
        super(title, options);
        w.notified.push(`${title}|${options?.body ?? ''}`);
      }
    };
  });
  await page.clock.install();
  await page.goto(host.url);
  await openCooling(page);
  await startCooling(page, 'Sauce bolognaise', 'hot-to-cold', '63');
  const started = await page.evaluate(() => Date.now());

  const plays = () => page.evaluate(() => (window as unknown as { alarmPlays: number }).alarmPlays);
  const alarmToast = page.getByText('Sauce bolognaise - 5 minutes avant la limite de 2h', {
    exact: true,
  });

  await page.clock.runFor(114 * MINUTE + 25_000);
  expect(await plays()).toBe(0);
  await expect(runningRow(page, 'Sauce bolognaise')).toContainText('(Alerte dans 1 min)');

  // One-second steps, so the alarm's notification is still on screen when seen.
  let rangAt: number | null = null;
  while (rangAt === null) {
    await page.clock.runFor(1_000);
    const now = await page.evaluate(() => Date.now());
    expect(now - started).toBeLessThanOrEqual(115.5 * MINUTE);
    if ((await plays()) > 0) rangAt = now - started;
  }
  expect(rangAt).toBeGreaterThanOrEqual(114.5 * MINUTE);
  expect(await plays()).toBe(1);
  await expect(page.getByText('⚠️ Alerte Refroidissement', { exact: true })).toBeVisible();
  await expect(alarmToast).toBeVisible();
  await expect(page.getByText('Écran actif', { exact: true })).toBeVisible();
  const heldLocks = () =>
    page.evaluate(() => (window as unknown as { locks: { held: number } }).locks.held);
  expect(await heldLocks()).toBe(1);
  // The morning reminder of the day's checks may notify too; the alarm notifies once.
  const notified = await page.evaluate(
    () => (window as unknown as { notified: string[] }).notified,
  );
  expect(notified.filter((text) => !text.startsWith('📋'))).toEqual([
    '⚠️ Alerte Refroidissement HACCP|Sauce bolognaise - 115 min écoulées\nLimite de 2h approchée (5 min restantes)',
  ]);
  const ringing = () =>
    page.evaluate(() => {
      const alarm = (window as unknown as { alarm?: HTMLMediaElement }).alarm;
      return alarm ? !alarm.paused : false;
    });
  expect(await ringing()).toBe(true);

  // Later checks stay silent for the same cooling.
  await page.clock.runFor(2 * MINUTE);
  expect(await plays()).toBe(1);
  await expect(runningRow(page, 'Sauce bolognaise')).toContainText('(Alerte déclenchée!)');

  // "Terminer" stops the sound, even when the end is then cancelled.
  await runningRow(page, 'Sauce bolognaise').getByRole('button', { name: 'Terminer' }).click();
  expect(await ringing()).toBe(false);
  await page
    .getByRole('dialog', { name: 'Température Finale' })
    .getByRole('button', { name: 'Annuler' })
    .click();
  await expect(runningRow(page, 'Sauce bolognaise')).toBeVisible();
  expect(await ringing()).toBe(false);

  // Once nothing runs any more the screen may sleep again.
  await runningRow(page, 'Sauce bolognaise').getByRole('button', { name: 'Terminer' }).click();
  await page.getByRole('button', { name: 'Valider' }).click();
  await expect(page.getByText('Sauce bolognaise - Conforme', { exact: true })).toBeVisible();
  await expect(page.getByText('refroidissement(s) en cours')).toBeHidden();
  expect(await heldLocks()).toBe(0);
});

test('a cooling found past its 115th minute rings only on return to the foreground', async ({
  page,
  host,
}) => {
  await page.context().grantPermissions(['notifications'], { origin: host.url });
  await page.clock.install();
  await page.goto(host.url);
  await openCooling(page);
  await startCooling(page, 'Blanquette', 'hot-to-cold', '65');
  await openSection(page, '🏠 Tableau de bord');

  await page.clock.fastForward(130 * MINUTE);
  await openCooling(page);
  await expect(runningRow(page, 'Blanquette')).toContainText(
    'Démarré il y a 130 min - Temp. départ: 65°C (Alerte déclenchée!)',
  );
  // Past the first 10-second check: a timed alarm would be on screen now.
  await page.clock.runFor(10_500);
  const foregroundAlarm = page.getByText(/^Blanquette - Limite de temps approchée \(13[01] min\)$/);
  await expect(page.getByText('⚠️ Alerte Refroidissement', { exact: true })).toBeHidden();

  const comeBack = () => page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
  await comeBack();
  await expect(page.getByText('⚠️ Alerte de refroidissement', { exact: true })).toBeVisible();
  await expect(foregroundAlarm).toBeVisible();
  await page.getByRole('button', { name: 'Fermer' }).click();
  await comeBack();
  // Give a second alarm the time to render before checking there is none.
  await page.waitForTimeout(500);
  await expect(foregroundAlarm).toBeHidden();
});
