// What a screen reader reads: the program's output as lines of plain text
// in a live region, since the terminal draws its rows for the eye. The line
// that a question leaves open is added once the program waits for the
// answer, so that the question is read before the answer is typed.

// Text without the escape sequences of colours and screen clearing.
export function plain(text) {
  return text.replace(/\x1b(\[[0-?]*[ -/]*[@-~]|.)/g, ''); // eslint-disable-line no-control-regex
}

export function spoken(log) {
  let open = ''; // the line not yet ended
  let asked = false; // the open line was a one-key question, read at once
  const add = (line) => {
    const p = document.createElement('p');
    p.textContent = line;
    log.append(p);
  };
  return {
    clear() {
      log.replaceChildren();
      open = '';
      asked = false;
    },
    write(text) {
      const lines = (open + plain(text)).split('\n');
      open = lines.pop();
      // The line end after a one-key answer ends a question already read.
      if (asked && lines[0] === '') lines.shift();
      if (lines.length || open) asked = false;
      for (const l of lines) add(l);
    },
    // The program waits for an answer line or, what 'key', for one key,
    // whose line end it then writes itself.
    question(what) {
      if (open) add(open);
      open = '';
      asked = what === 'key';
    },
  };
}
