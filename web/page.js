// The page: the program in a terminal that fits the screen, phone or
// desktop, with the keys a terminal's user expects, one large button for
// each angle mode on a touch screen, and the reports of finished runs kept
// to read again and copy. Each part is a module of its own; this one puts
// them together.

import { Terminal } from '@xterm/xterm';
import { allow, tones } from './alarm.js';
import { input } from './input.js';
import { keepfit } from './layout.js';
import { copy, reports } from './reports.js';
import { runs, textof } from './run.js';
import { spoken } from './spoken.js';
import { theme } from './theme.js';

const $ = (id) => document.getElementById(id);
const box = $('terminal');
const ended = $('ended');
const modes = $('modes');
const said = $('said');

const term = new Terminal({
  cols: 80,
  rows: 25,
  convertEol: true, // the program ends its lines with LF alone
  cursorBlink: true,
  fontSize: 16,
  scrollback: 5000,
  scrollOnEraseInDisplay: true, // a new run's clear keeps the last run
  // The answer being typed rewraps too when a phone is turned: the page,
  // not a shell, keeps that line.
  reflowCursorLine: true,
  theme,
});
term.open(box);
term.textarea.setAttribute('aria-label', 'Answer');
// Room below the terminal for the mode buttons or the end notice, which
// come and go without moving it.
keepfit(term, box, () => 112);

// A touch screen, where the mode question also has its buttons.
const touch = () => window.matchMedia('(pointer: coarse)').matches;

const list = reports($('reports'));
let last = null; // the last finished run's report: its text and its <pre>

const life = runs(term, {
  spoken: spoken($('spoken')),
  reports: {
    add(text, stopped) {
      last = { text, pre: list.add(text, stopped) };
    },
  },
  started() {
    ended.hidden = true;
    said.textContent = '';
  },
  ended(stopped) {
    $('how').textContent = stopped ? 'The run was stopped.' : 'The run has ended.';
    ended.hidden = false;
    modes.hidden = true;
  },
  // Number questions bring up a keyboard with the digits first; any text
  // can still be pasted or typed on a keyboard.
  asks(what) {
    term.textarea.inputMode = what === 'line' ? 'decimal' : 'text';
    modes.hidden = !(what === 'key' && touch());
    if (!modes.hidden) modes.scrollIntoView({ block: 'nearest' });
  },
});

// The keys given on the first screen before the terminal was there
// (load.js), for the program as if typed now.
const early = window.sinebarearly?.() ?? { keys: [], commitat: -Infinity, touched: false };
const keys = input(term, box, (data, commit) => life.key(data, commit), early.commitat);

// Only what the user does lets sound in: not a paste that a script makes.
const user = (e) => {
  if (e.isTrusted) allow();
};
box.addEventListener('keydown', user, true);
document.addEventListener('pointerdown', user);

for (const b of modes.querySelectorAll('button')) {
  // The input keeps the focus, and the keyboard stays up for the next
  // question.
  b.addEventListener('pointerdown', (e) => e.preventDefault());
  b.addEventListener('click', () => {
    // Only while the question waits: not after a commit that a tap on the
    // button made the keyboard send, nor at a second tap.
    if (modes.hidden) return;
    modes.hidden = true;
    keys.drop();
    life.key(b.dataset.key);
    term.focus();
  });
}
$('again').addEventListener('click', () => life.again());
$('copy').addEventListener('click', async () => {
  if (last) said.textContent = await copy(last.text, last.pre);
});
// A tap anywhere on the terminal's green area brings up the keyboard,
// unless it selects text or works a control.
$('screen').addEventListener('click', (e) => {
  if (e.target.closest('button, summary, #reports pre') || term.hasSelection()) return;
  const sel = window.getSelection();
  if (!sel.isCollapsed && $('reports').contains(sel.anchorNode)) return;
  term.focus();
});

// For the browser test: the current run's text and the alarms.
window.sinebarpage = {
  text: life.text,
  tones,
  running: life.running,
  // The terminal has shown everything written to it.
  settled: () => new Promise((resolve) => term.write('', resolve)),
  font: () => term.options.fontSize,
  // Every line the terminal holds, the scrollback included.
  scrollback: () => textof(term, 0, term.buffer.active.length - 1),
  size: () => [term.cols, term.rows],
  // Selects length cells from a cell of the screen; nothing without one.
  select(col, row, length) {
    if (length) term.select(col, row, length);
    else term.clearSelection();
  },
};

life.start();
// The terminal has the focus now, and the field that stood in for it goes.
$('early')?.remove();
if (early.touched) allow();
for (const [data, commit] of early.keys) life.ahead(data, commit);
