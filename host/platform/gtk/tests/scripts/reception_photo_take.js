// Takes a product photo with WebKit's simulated camera in the reception form.
// Returns the photo reference the form's draft keeps, or what went wrong.
// The window test gives these windows 90 s: the script answers well before that.
const start = Date.now();
const deadline = start + 75000;
const reached = [];
const wait = async (find, what) => {
  while (Date.now() < deadline) {
    const found = find();
    if (found) {
      reached.push(`${what} ${Date.now() - start}`);
      return found;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`not found: ${what} after ${reached.join(', ')}`);
};
const button = (text, root = document) =>
  [...root.querySelectorAll('button')].find((b) => b.textContent.trim() === text && !b.disabled);
const setValue = (element, value) => {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(element, value);
  element.dispatchEvent(new Event('input', { bubbles: true }));
};
const field = (id) => wait(() => document.getElementById(id), id);
try {
  (await wait(() => document.querySelector('button[aria-label="Ouvrir le menu"]'), 'menu')).click();
  (await wait(() => button('📦 Réception'), 'reception entry')).click();
  setValue(await field('entry-name'), 'Poulet');
  (await wait(() => button('Prendre une photo'), 'photo button')).click();
  const dialog = await wait(() => document.querySelector('[role="dialog"]'), 'camera dialog');
  (await wait(() => button('Prendre une photo', dialog), 'camera detected')).click();
  const video = await wait(() => dialog.querySelector('video'), 'live view');
  await wait(() => video.videoWidth > 0, 'a video frame');
  (await wait(() => button('Capturer', dialog), 'capture')).click();
  await wait(() => !document.querySelector('[role="dialog"]'), 'dialog closed');
  await wait(() => document.body.textContent.includes('Stockée comme fichier.'), 'photo stored');
  const draft = JSON.parse(localStorage.getItem('haccp_reception_draft') ?? '{}');
  return draft.newProduct?.photos?.[0] ?? 'no photo in the draft';
} catch (error) {
  return String(error);
}
