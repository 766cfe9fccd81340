// The program's first screen is in the page's HTML, so that it shows before
// the terminal and the program have loaded. It gives way once the
// terminal's own rows show text, and not before it has been painted once:
// the terminal, unseen until then (first-screen.css), takes its place in
// the same frame, so nothing flickers.
const first = document.getElementById('first-screen');

// Resolved once the page has painted its text (the first screen).
const painted = new Promise((resolve) => {
  const types = window.PerformanceObserver && PerformanceObserver.supportedEntryTypes;
  if (!types || !types.includes('paint')) {
    resolve();
    return;
  }
  new PerformanceObserver((list, observer) => {
    if (list.getEntriesByName('first-contentful-paint').length) {
      observer.disconnect();
      resolve();
    }
  }).observe({ type: 'paint', buffered: true });
  setTimeout(resolve, 1000); // a page painted in the background reports none
});

if (first) {
  const watch = new MutationObserver(() => {
    const rows = document.querySelector('#terminal .xterm-rows');
    if (rows && rows.textContent.trim()) {
      watch.disconnect();
      painted.then(() => first.remove());
    }
  });
  watch.observe(document.getElementById('terminal') || document.body, {
    childList: true,
    subtree: true,
    characterData: true,
  });
}
