// Stores a reception whose product carries the photo the form's draft kept
// (the window's time limit is too short to type a whole reception under load),
// and drops the draft so the next start opens no question.
const reference = JSON.parse(localStorage.getItem('haccp_reception_draft') ?? '{}').newProduct
  ?.photos?.[0];
if (!reference) return 'no photo in the draft';
const db = await new Promise((resolve, reject) => {
  const open = indexedDB.open('haccp_database');
  open.onsuccess = () => resolve(open.result);
  open.onerror = () => reject(open.error);
});
const tx = db.transaction('receptions', 'readwrite');
tx.objectStore('receptions').put({
  id: 'reception-1700000000000',
  timestamp: new Date().toISOString(),
  supplierId: 'supp-1',
  supplierName: 'Boucherie du Centre',
  deliveryNumber: 'BL-FENETRE',
  status: 'conforme',
  products: [{ id: '1700000000000', name: 'Poulet', lotNumber: 'LOT-W1', photos: [reference] }],
});
await new Promise((resolve, reject) => {
  tx.oncomplete = resolve;
  tx.onerror = () => reject(tx.error);
});
db.close();
localStorage.removeItem('haccp_reception_draft');
localStorage.setItem('haccp_reception_deleted', 'true');
return 'ok';
