// The host of one run in the page: what platform/terminal-web.cpp and
// web/library.js ask of the page, as web/host-protocol.md sets it down. The
// program's input comes through the line discipline, its output goes to the
// terminal, and Ctrl-C stops the run as a terminal's interrupt would.

import { column, discipline } from './line.js';
import { tone } from './alarm.js';

// term: the terminal; out(text): the program's output as text, for whoever
// else shows it; asks(what): the program now waits for 'line' (an answer
// line), 'key' (one key) or null (nothing); stopped(): the program waits
// for input after Ctrl-C and will never have it, so the run is over.
export function host(term, { out, asks, stopped }) {
  const col = column();
  const keys = discipline(term, col, () => stop());
  const text = new TextDecoder();
  let halted = false; // Ctrl-C came
  let rest = new Uint8Array(0); // a line's bytes not yet read
  let over = false; // Ctrl-D on an empty line ended the input
  let asking = null; // what the program waits for now
  const ask = (what) => {
    asking = what;
    asks(what);
  };

  // Ctrl-C: the run ends at the question it waits at, or after the search,
  // which a waiting key ends; the answer being typed stays on the screen,
  // as a terminal shows it.
  function stop() {
    if (halted) return;
    halted = true;
    term.write('^C\r\n');
    col.set(0);
    if (asking) {
      asks(null);
      stopped();
    }
  }

  // A wait for input: after Ctrl-C one that never ends.
  async function wait(what, f) {
    if (halted) {
      stopped();
      return new Promise(() => {});
    }
    ask(what);
    try {
      return await f();
    } finally {
      ask(null);
    }
  }

  return {
    tty: true,
    async read(cap) {
      if (!rest.length && !over) {
        const l = await wait('line', keys.line);
        if (l) rest = l;
        else over = true;
      }
      const b = rest.subarray(0, cap);
      rest = rest.subarray(b.length);
      return b;
    },
    key: () => wait('key', keys.key),
    waiting: () => halted || keys.waiting(),
    error: () => 0,
    write(fd, bytes) {
      term.write(bytes.slice()); // the program's memory is not kept
      const t = text.decode(bytes, { stream: true });
      col.advance(t);
      out(t);
      return 0;
    },
    tone,

    // For the page: whether Ctrl-C stopped the run.
    get halted() {
      return halted;
    },
    // A key's text for the program; a Ctrl-C here is one typed ahead, for
    // the question that the keys before it lead to.
    feed(data, commit) {
      if (!halted) keys.feed(data, commit);
    },
    // Ctrl-C now.
    stop,
  };
}
