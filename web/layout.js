// The terminal's size on the screen at hand. Its text is 14 to 16 CSS px,
// never smaller, so that a phone beside the machine shows the figures
// without zooming: 80 columns where they fit at that size, and as many as
// fit where they do not, the program's longer lines then wrapping as on
// any terminal of that width. Nothing scrolls sideways. The rows fill the
// screen's height, up to the 25 of the PC's text mode where 80 columns fit.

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
  // The terminal's scroll bar lies over its right edge.
  const bar = term.element.querySelector('.scrollbar.vertical')?.offsetWidth || 0;
  box.style.maxWidth = '';
  const width = box.clientWidth - bar;
  if (width <= 0) return;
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
  // Fewer columns than 80 make more rows: then the rows fill the screen,
  // so that a whole run's report shows at once.
  const rows = Math.max(minrows, Math.min(cols < 80 ? 60 : 25, room));
  if (cols !== term.cols || rows !== term.rows) term.resize(cols, rows);
  // The box no wider than the terminal, its scroll bar beside the text.
  box.style.maxWidth = `${Math.ceil(cols * c.w) + bar}px`;
}

// Fits the terminal now and whenever the screen changes size or turns.
export function keepfit(term, box, below) {
  const f = () => fit(term, box, below());
  f();
  window.addEventListener('resize', f);
  // The first fit may come before the web font's metrics are final.
  document.fonts?.ready.then(f);
}
