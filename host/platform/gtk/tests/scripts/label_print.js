// A label printed from the traceability view: "Imprimer l'étiquette", then
// "Lancer la détection". Each fact is recorded as a folder the test reads:
// the hidden frame's image size, then the print status after the dialog.
const host = window.__OSTREL_HOST__;
const dataDir = await host.invoke('plugin:path|resolve_directory', { directory: 14 });
const photos = await host.invoke('plugin:path|join', { paths: [dataDir, 'haccp_photos'] });
await host.invoke('create_dir_all', { path: photos });
const record = (name) => host.invoke('create_dir_all', { path: `${photos}/${name}` });
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
async function waitFor(find, what, seconds = 10) {
  for (let i = 0; i < seconds * 20; i++) {
    const found = find();
    if (found) return found;
    await sleep(50);
  }
  throw new Error(`not found: ${what}`);
}
const button = (text, root = document) =>
  [...root.querySelectorAll('button')].find((b) => b.textContent.trim() === text);

// The steps run after the answer, so the window's start-up time limit does not cover them.
setTimeout(async () => {
  try {
    await waitFor(() => document.body.textContent.includes('Tableau de Bord HACCP'), 'dashboard');
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open('haccp_database');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    await new Promise((resolve, reject) => {
      const tx = db.transaction(['receptions', 'sales_records'], 'readwrite');
      tx.objectStore('receptions').put({
        id: 'reception-1',
        timestamp: new Date().toISOString(),
        supplierId: 'supplier-1',
        supplierName: 'Boucherie Martin',
        deliveryNumber: 'BL-1',
        status: 'conforme',
        products: [
          {
            id: '1',
            name: 'Steak haché',
            lotNumber: 'LOT-PRINT',
            quantity: 4,
            remainingPieces: 3,
            dlc: '2099-12-31',
            allergens: ['Gluten'],
          },
        ],
      });
      tx.objectStore('sales_records').put({
        id: 'sales-1',
        finishedProductName: 'Steak haché',
        finishedProductLot: 'LOT-PRINT',
        customerName: 'Service / Cuisine',
        deliveryNumber: 'SORTIE-1',
        saleDate: new Date().toISOString(),
        quantity: 1,
        unit: 'pieces',
        observations: 'Opérateur: Jean-Pierre',
        lotNumber: 'LOT-PRINT',
        receptionId: 'reception-1',
      });
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();

    document.querySelector('button[aria-label="Ouvrir le menu"]').click();
    (await waitFor(() => button('🔍 Traçabilité'), 'menu entry')).click();
    const field = await waitFor(() => document.getElementById('trace-search'), 'search field');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(
      field,
      'lot-print',
    );
    field.dispatchEvent(new Event('input', { bubbles: true }));
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    const exits = await waitFor(() => document.querySelector('[data-card="exits"]'), 'exits card');
    button("Imprimer l'étiquette", exits).click();
    const dialog = await waitFor(() => document.querySelector('[role="dialog"]'), 'label dialog');
    const start = await waitFor(() => button('Lancer la détection', dialog), 'print button');

    // The frame is looked at when it appears, before the print dialog holds the page.
    new MutationObserver(async (_, observer) => {
      const frame = document.querySelector('iframe');
      if (!frame) return;
      observer.disconnect();
      const image = await waitFor(() => {
        const img = frame.contentDocument?.querySelector('img');
        return img?.complete && img.naturalWidth > 0 ? img : null;
      }, 'label image');
      await record(`label-image-${image.naturalWidth}x${image.naturalHeight}`);
    }).observe(document.body, { childList: true });

    await sleep(100);
    start.click();
    const status = await waitFor(
      () => (dialog.textContent.includes('Print successful!') ? 'printed' : null),
      'status',
      90,
    );
    await record(`status-${status}`);
    await waitFor(() => (document.querySelector('iframe') ? null : 'gone'), 'frame removal', 30);
    await record('frame-removed');
  } catch (error) {
    await record(`failed-${String(error.message).replace(/[^A-Za-z0-9-]+/g, '-')}`);
  }
}, 0);
return 'ok';
