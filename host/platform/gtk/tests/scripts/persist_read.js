// Reads back what persist_write.js stored. Returns "ok" or what was found.
const record = await new Promise((resolve, reject) => {
  const open = indexedDB.open('ostrel_window_test', 1);
  open.onupgradeneeded = () => open.result.createObjectStore('records');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const get = open.result.transaction('records').objectStore('records').get('temp-1');
    get.onsuccess = () => resolve(get.result ?? null);
    get.onerror = () => reject(get.error);
  };
});
const item = localStorage.getItem('ostrel-window-test');
return record?.temperature === 5.2 && item === 'brouillon é' ? 'ok' : { record, item };
