// The program's first screen is in the page's HTML, so that it shows before
// the terminal and the program have loaded. It gives way once the
// terminal's own rows show text: in the same frame, so nothing flickers.
const first = document.getElementById('first-screen');
if (first) {
  const watch = new MutationObserver(() => {
    const rows = document.querySelector('#terminal .xterm-rows');
    if (rows && rows.textContent.trim()) {
      watch.disconnect();
      first.remove();
    }
  });
  watch.observe(document.getElementById('terminal') || document.body,
                {childList: true, subtree: true, characterData: true});
}
