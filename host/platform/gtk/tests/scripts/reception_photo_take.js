// Takes a product photo with WebKit's simulated camera in the reception form
// and saves the reception. Returns the stored photo reference, or what went wrong.
const wait = async (find, what, ms = 20000) => {
  for (let waited = 0; waited < ms; waited += 100) {
    const found = find();
    if (found) return found;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`not found: ${what}`);
};
const button = (text, root = document) =>
  [...root.querySelectorAll('button')].find((b) => b.textContent.trim() === text && !b.disabled);
const setValue = (element, value) => {
  const proto = element instanceof HTMLSelectElement ? HTMLSelectElement : HTMLInputElement;
  Object.getOwnPropertyDescriptor(proto.prototype, 'value').set.call(element, value);
  element.dispatchEvent(
    new Event(element instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }),
  );
};
const field = (id) => wait(() => document.getElementById(id), id);
try {
  (await wait(() => document.querySelector('button[aria-label="Ouvrir le menu"]'), 'menu')).click();
  (await wait(() => button('📦 Réception'), 'reception entry')).click();
  const supplier = await field('reception-supplier');
  setValue(supplier, supplier.options[1].value);
  setValue(await field('reception-delivery-number'), 'BL-FENETRE');
  setValue(await field('entry-name'), 'Poulet');
  setValue(await field('entry-category'), 'viande');
  setValue(await field('entry-lot'), 'LOT-W1');
  setValue(await field('entry-dlc'), '2030-01-01');
  setValue(await field('entry-temperature'), '3');
  setValue(await field('entry-quantity'), '2');
  setValue(await field('entry-container'), 'carton');
  (await wait(() => button('Prendre une photo'), 'photo button')).click();
  const dialog = await wait(() => document.querySelector('[role="dialog"]'), 'camera dialog');
  (await wait(() => button('Prendre une photo', dialog), 'camera detected')).click();
  const video = await wait(() => dialog.querySelector('video'), 'live view');
  await wait(() => video.videoWidth > 0, 'a video frame');
  (await wait(() => button('Capturer', dialog), 'capture')).click();
  await wait(() => !document.querySelector('[role="dialog"]'), 'dialog closed');
  await wait(() => document.body.textContent.includes('Stockée comme fichier.'), 'photo stored');
  (await wait(() => button('Ajouter le produit (1 photo)'), 'add product')).click();
  (await wait(() => button('💾 Enregistrer la réception complète'), 'save')).click();
  await wait(() => document.body.textContent.includes('Réception enregistrée'), 'saved');
  const db = await new Promise((resolve, reject) => {
    const open = indexedDB.open('haccp_database');
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
  const receptions = await new Promise((resolve, reject) => {
    const request = db.transaction('receptions').objectStore('receptions').getAll();
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  db.close();
  return receptions[0]?.products?.[0]?.photos?.[0] ?? 'no photo stored';
} catch (error) {
  return String(error);
}
