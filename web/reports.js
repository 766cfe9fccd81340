// The reports of finished runs, kept on the page as text until it is
// closed: a new run clears the terminal's screen, and its scrollback may
// drop the oldest lines, but these stay to be read again and copied.

// Copies text to the clipboard. Where the page may not write to it (a page
// served over plain http), the text is selected instead, for the browser's
// own copy.
export async function copy(text, pre) {
  try {
    await navigator.clipboard.writeText(text);
    return 'Copied.';
  } catch {
    const r = document.createRange();
    r.selectNodeContents(pre);
    const s = window.getSelection();
    s.removeAllRanges();
    s.addRange(r);
    try {
      if (document.execCommand('copy')) return 'Copied.';
    } catch {
      // the selection stays for the user's own copy
    }
    return 'Selected: copy it from the browser\u2019s menu.';
  }
}

// section: the element that holds the list, hidden while it is empty.
export function reports(section) {
  const list = section.querySelector('ol');
  let n = 0;
  return {
    // Adds a finished run's text; gives the <pre> that shows it.
    add(text, stopped) {
      n++;
      const item = document.createElement('li');
      const details = document.createElement('details');
      const summary = document.createElement('summary');
      summary.textContent = `Run ${n}${stopped ? ', stopped' : ''}`;
      const pre = document.createElement('pre');
      pre.textContent = text;
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = `Copy run ${n}`;
      const said = document.createElement('span');
      said.setAttribute('role', 'status');
      button.addEventListener('click', async () => {
        said.textContent = await copy(text, pre);
      });
      details.append(summary, pre, button, ' ', said);
      item.append(details);
      list.append(item);
      section.hidden = false;
      return pre;
    },
  };
}
