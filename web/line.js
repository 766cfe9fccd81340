// The line discipline that a terminal driver would give the program: the
// keys as they came, each taken once and in order, and answer lines edited
// and echoed on the terminal.

const utf8 = new TextEncoder();

// The position that output has reached on its logical line, so that an
// echoed answer can be erased across the rows the terminal wrapped it on.
export function column() {
  let col = 0;
  let esc = ''; // an escape sequence not yet ended
  return {
    get: () => col,
    set(c) {
      col = c;
    },
    // The program's output: plain text with a few CSI sequences.
    advance(text) {
      for (const c of text) {
        if (esc) {
          esc += c;
          const csi = esc.startsWith('\x1b[');
          if ((csi && esc.length > 2 && c >= '@' && c <= '~') || (!csi && esc.length === 2)) {
            if (esc === '\x1b[H' || esc === '\x1bc') col = 0;
            esc = '';
          }
        } else if (c === '\x1b') {
          esc = c;
        } else if (c === '\n' || c === '\r') {
          col = 0;
        } else if (c === '\b') {
          col = Math.max(0, col - 1);
        } else if (c >= ' ') {
          col++;
        }
      }
    },
  };
}

// term: write(text) and cols; col: the column() of the output;
// interrupt(): a Ctrl-C that was typed ahead has been reached.
export function discipline(term, col, interrupt) {
  // Each key's text, oldest first, as {k, commit}: commit marks the one
  // character of an input method's commit, or the Enter right behind one.
  // Those from first on are not taken yet (a long paste is taken from the
  // front without copying).
  let keys = [];
  let first = 0;
  let wake = null; // the program waiting for a key
  // The key question took the whole of a commit: an Enter that only
  // committed it is no answer to the next question.
  let skipenter = false;

  const take = () => {
    const k = keys[first++];
    if (first === keys.length) {
      keys = [];
      first = 0;
    }
    const skip = skipenter;
    skipenter = false;
    if (skip && k.k === '\r' && k.commit) return null;
    return k;
  };

  async function next() {
    for (;;) {
      const k =
        first < keys.length
          ? take()
          : await new Promise((resolve) => {
              wake = () => resolve(take());
            });
      // A Ctrl-C typed ahead stops the run where the keys before it left
      // it; the keys behind it are never taken.
      if (k?.interrupt) {
        interrupt();
        return new Promise(() => {});
      }
      if (k) return k;
    }
  }

  // Erases the character before the cursor, which may stand on the row
  // above when the answer wrapped. Erasing to the end of the screen, not
  // of the row, also unmarks a row the answer had wrapped onto, so that
  // the next line is not taken for the answer's continuation.
  let pending = false; // the cursor waits at the end of a full row
  function erase(at) {
    const cols = term.cols;
    const row = pending ? at / cols - 1 : Math.floor(at / cols);
    const p = at - 1;
    const up = row - Math.floor(p / cols);
    term.write((up > 0 ? `\x1b[${up}A` : '') + `\x1b[${(p % cols) + 1}G\x1b[J`);
    pending = false;
    col.set(p);
  }
  function echo(c) {
    term.write(c);
    col.advance(c);
    pending = col.get() % term.cols === 0;
  }

  return {
    // A key's text: a character, or an escape sequence as a whole; a paste
    // is the keys of its characters, as if typed. A Ctrl-C alone is one
    // typed ahead, which interrupts once the keys before it are taken.
    feed(data, commit = false) {
      if (data === '\x03') keys.push({ k: data, commit: false, interrupt: true });
      else if (data.startsWith('\x1b')) keys.push({ k: data, commit: false });
      else {
        const cs = [...data];
        const one = commit && cs.length === 1;
        for (const c of cs) keys.push({ k: c === '\n' ? '\r' : c, commit: one });
      }
      if (wake && first < keys.length) {
        const w = wake;
        wake = null;
        w();
      }
    },
    waiting: () => first < keys.length,
    // The first byte of the next key, unechoed.
    async key() {
      const k = await next();
      skipenter = k.commit && k.k !== '\r';
      return utf8.encode(k.k)[0];
    },
    // One answer line, edited and echoed as a terminal in line mode does:
    // Backspace takes back a character, Enter ends the line, Ctrl-D on an
    // empty line ends the input (null). Other control keys and the
    // sequences of cursor and function keys are no part of an answer.
    async line() {
      const chars = [];
      pending = false;
      for (;;) {
        const { k } = await next();
        if (k === '\r') {
          term.write('\r\n');
          col.set(0);
          chars.push('\n');
          return utf8.encode(chars.join(''));
        }
        if (k === '\x7f' || k === '\b') {
          if (chars.length) {
            chars.pop();
            erase(col.get());
          }
        } else if (k === '\x04') {
          if (!chars.length) return null;
        } else if (k >= ' ') {
          chars.push(k);
          echo(k);
        }
      }
    },
  };
}
