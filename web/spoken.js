// What a screen reader reads: the program's output as lines of plain text
// in a live region, since the terminal draws its rows for the eye. The line
// that a question leaves open is added once the program waits for the
// answer, so that the question is read before the answer is typed.

// Text without the escape sequences of colours and screen clearing.
export function plain(text) {
  return text.replace(/\x1b(\[[0-?]*[ -/]*[@-~]|.)/g, ''); // eslint-disable-line no-control-regex
}

export function spoken(log) {
  let open = '';
  const add = (line) => {
    const p = document.createElement('p');
    p.textContent = line;
    log.append(p);
  };
  return {
    clear() {
      log.replaceChildren();
      open = '';
    },
    write(text) {
      const lines = (open + plain(text)).split('\n');
      open = lines.pop();
      for (const l of lines) add(l);
    },
    // The program waits for an answer.
    question() {
      if (open) add(open);
      open = '';
    },
  };
}
