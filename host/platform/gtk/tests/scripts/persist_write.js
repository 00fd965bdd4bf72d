// Writes one IndexedDB record and one localStorage item, as the page's storage does.
localStorage.setItem('ostrel-window-test', 'brouillon é');
await new Promise((resolve, reject) => {
  const open = indexedDB.open('ostrel_window_test', 1);
  open.onupgradeneeded = () => open.result.createObjectStore('records');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const transaction = open.result.transaction('records', 'readwrite');
    transaction.objectStore('records').put({ id: 'temp-1', temperature: 5.2 }, 'temp-1');
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
  };
});
return 'written';
