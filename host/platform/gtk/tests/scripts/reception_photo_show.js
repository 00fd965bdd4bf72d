// After a restart: the reception's photo shows as a thumbnail in the history.
const deadline = Date.now() + 75000;
const wait = async (find, what) => {
  while (Date.now() < deadline) {
    const found = find();
    if (found) return found;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`not found: ${what}`);
};
const button = (test) =>
  [...document.querySelectorAll('button, [role="tab"]')].find((b) => test(b.textContent.trim()));
try {
  (await wait(() => document.querySelector('button[aria-label="Ouvrir le menu"]'), 'menu')).click();
  (await wait(() => button((t) => t === '📦 Réception'), 'reception entry')).click();
  const tab = await wait(() => button((t) => t === 'Historique (1)'), 'history tab');
  tab.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 0 }));
  tab.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
  tab.click();
  (await wait(() => button((t) => t.startsWith('Boucherie')), 'reception panel')).click();
  const image = await wait(
    () => document.querySelector('[data-testid="history-product"] img[data-loaded="true"]'),
    'loaded thumbnail',
  );
  await wait(() => image.complete && image.naturalWidth > 0, 'decoded thumbnail');
  return image.src.startsWith('blob:') ? 'ok' : image.src;
} catch (error) {
  return String(error);
}
