// A run's life on the page: it starts when the page opens and, later, when
// the user asks for a new one; it ends when the program exits or Ctrl-C
// stops it. A finished run's report stays on the screen: a new run scrolls
// it into the terminal's scrollback, keeps it in the list of reports, and
// is never started by an Enter or a tap that comes within a second of the
// end, such as a second Enter after the last answer or a double tap.

import { host } from './host.js';

const settle = 1000; // ms after the end in which no new run is started

// The terminal's text from line from to line to, the lines the terminal
// wrapped joined again, as the program wrote them.
export function textof(term, from, to) {
  const b = term.buffer.active;
  const lines = [];
  for (let i = from; i <= to; i++) {
    const l = b.getLine(i);
    const s = l.translateToString(true);
    if (l.isWrapped && lines.length) lines[lines.length - 1] += s;
    else lines.push(s);
  }
  return lines.join('\n');
}

// term: the terminal; page: {spoken, reports, ended(stopped), started(),
// asks(what)}, the parts of the page that show a run's state.
export function runs(term, page) {
  let current = null; // the host of the run under way
  let mark = null; // the terminal's line where the current run began
  let endat = -Infinity;

  // The run's text: from its first line to the cursor, which stands where
  // the output ended.
  function text() {
    const b = term.buffer.active;
    return textof(term, mark && !mark.isDisposed ? mark.line : 0, b.baseY + b.cursorY);
  }

  function end(run, stopped) {
    if (current !== run) return;
    current = null;
    endat = performance.now();
    page.asks(null);
    page.ended(stopped);
    // The report once the terminal has shown all of the run.
    term.write('', () => page.reports.add(text(), stopped));
  }

  function start() {
    page.started();
    page.spoken.clear();
    // The last run's screen scrolled up into the scrollback, and the new
    // run from the top of the screen, whose line is marked as its first;
    // the program's own clear then finds nothing to scroll.
    term.write('\x1b[0m\r\n\x1b[2J\x1b[H', () => {
      mark?.dispose();
      mark = term.registerMarker(0);
    });
    const run = host(term, {
      out: (t) => page.spoken.write(t),
      asks: (what) => {
        if (what) page.spoken.question(what);
        if (current === run) page.asks(what);
      },
      stopped: () => end(run, true),
    });
    current = run;
    term.focus();
    window.sinebar({
      host: run,
      onExit: () => end(run, run.halted),
    });
    return run;
  }

  // A new run, granted once the last one has been on the screen for a
  // second.
  function again() {
    if (current || performance.now() - endat < settle) return false;
    start();
    return true;
  }

  return {
    start,
    text,
    running: () => current !== null,
    // A key's text from the user.
    key(data, commit) {
      if (current) {
        // Ctrl-C stops the run; Ctrl-Z, which would suspend a program on
        // a terminal, does nothing here.
        if (data === '\x03') current.stop();
        else if (data !== '\x1a') current.feed(data, commit);
      } else if (data === '\r') {
        again();
      }
    },
    // A key's text typed before the run could show it, as it would have
    // been taken had the run been there: a Ctrl-C among such keys stops the
    // run only where the keys before it have led it.
    ahead(data, commit) {
      if (current && data !== '\x1a') current.feed(data, commit);
    },
    again,
  };
}
