// The page with no network after the first visit: a service worker (sw.js)
// keeps this build's files. A browser gives service workers only to a
// secure origin (https, localhost); elsewhere the page simply loads from
// its server each time, and says nothing about it.
if ('serviceWorker' in navigator) {
  // After the load, so that the worker's copying of the files does not
  // compete with the page's own first fetch of them.
  const register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register);
}
