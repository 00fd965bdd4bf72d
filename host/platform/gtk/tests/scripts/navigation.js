// A scripted navigation away from the app is refused: the page stays.
const before = location.href;
location.href = 'http://127.0.0.1:9/';
await new Promise((resolve) => setTimeout(resolve, 1000));
return location.href === before && typeof window.__OSTREL_HOST__?.invoke === 'function' ? 'ok' : location.href;
