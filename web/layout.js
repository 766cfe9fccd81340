// The terminal's size on the screen at hand. Its text is 14 to 16 CSS px,
// never smaller, so that a phone beside the machine shows the figures
// without zooming: 80 columns where they fit at that size, and as many as
// fit where they do not, the program's longer lines then wrapping as on
// any terminal of that width. Nothing scrolls sideways. The rows fill the
// screen's height up to the 25 of the PC's text mode.

export const minfont = 14;
const maxfont = 16;
const minrows = 8;

// The size of a cell as the terminal draws it.
function cell(term) {
  const s = term.element.querySelector('.xterm-screen').getBoundingClientRect();
  return { w: s.width / term.cols, h: s.height / term.rows };
}

// box: the element the terminal was opened in, as wide as the page lets
// it be; below: the height (px) to leave under the terminal.
export function fit(term, box, below) {
  const width = box.clientWidth;
  if (!width) return;
  if (term.options.fontSize !== maxfont) term.options.fontSize = maxfont;
  let c = cell(term);
  const size = Math.max(minfont, Math.min(maxfont, Math.floor((maxfont * width) / (80 * c.w))));
  if (size !== maxfont) {
    term.options.fontSize = size;
    c = cell(term);
  }
  document.documentElement.style.setProperty('--text', `${size}px`);
  const cols = Math.max(20, Math.min(80, Math.floor(width / c.w)));
  const top = box.getBoundingClientRect().top + window.scrollY;
  const room = Math.floor((window.innerHeight - top - below) / c.h);
  const rows = Math.max(minrows, Math.min(25, room));
  if (cols !== term.cols || rows !== term.rows) term.resize(cols, rows);
}

// Fits the terminal now and whenever the screen changes size or turns.
export function keepfit(term, box, below) {
  const f = () => fit(term, box, below());
  f();
  window.addEventListener('resize', f);
  // The first fit may come before the web font's metrics are final.
  document.fonts?.ready.then(f);
}
