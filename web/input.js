// The keys that reach the terminal's input, from a desktop keyboard or a
// phone's. xterm.js turns key events into text well, but it reads the text
// of a phone's keyboard (key code 229 followed by the text, a composition)
// from its textarea after timers, which loses or doubles characters when
// the events come close together. That text is therefore taken here, once,
// from the input and composition events themselves, and xterm.js never sees
// those events; its own textarea keeps serving as the field on every screen.

// term: the xterm.js terminal; box: the element it was opened in;
// send(data, commit): called once for each piece of text, commit telling
// that it came from an input method's commit or is the Enter right behind
// one; commitat: when the last commit came before the terminal was there.
export function input(term, box, send, commitat = -Infinity) {
  const area = term.textarea;
  const preview = document.createElement('span');
  preview.className = 'composing';
  preview.hidden = true;
  term.element.append(preview);

  let composing = false;
  let dropping = false; // the composition is to end without its text
  // The last text was a commit, this long ago at most: a keyboard sends
  // the Enter that commits at once, a person answers the next question
  // later.
  const committed = () => performance.now() - commitat < 1000;

  const mine = (e) => e.target === area;
  const stop = (e) => e.stopImmediatePropagation();
  const give = (data, commit = false) => {
    commitat = commit ? performance.now() : -Infinity;
    send(data, commit);
  };
  // The textarea holds nothing between keys, so that nothing can be taken
  // from it twice.
  const clear = () => {
    if (!composing) area.value = '';
  };

  // Listeners on the terminal's own box, in the capture phase, run before
  // xterm.js's listeners on its textarea.
  const on = (type, f) =>
    box.addEventListener(
      type,
      (e) => {
        if (mine(e)) f(e);
      },
      true,
    );

  on('keydown', (e) => {
    if (e.isComposing || e.keyCode === 229) {
      stop(e); // the text follows as an input or a composition event
      // But a Backspace in the empty textarea deletes nothing there, and
      // no input event follows it.
      if (e.key === 'Backspace' && !composing && !area.value) give('\x7f');
      return;
    }
    if (e.key === 'Enter' && committed()) {
      // The Enter that ended a composition: taken here to say so.
      stop(e);
      e.preventDefault();
      give('\r', true);
      return;
    }
    commitat = -Infinity;
  });
  on('compositionstart', (e) => {
    stop(e);
    composing = true;
    place();
  });
  on('compositionupdate', (e) => {
    stop(e);
    preview.textContent = e.data;
    preview.hidden = !e.data;
  });
  on('compositionend', (e) => {
    stop(e);
    composing = false;
    preview.hidden = true;
    preview.textContent = '';
    area.value = '';
    if (e.data && !dropping) give(e.data, true);
    dropping = false;
  });
  on('input', (e) => {
    stop(e);
    if (e.isComposing || e.inputType === 'insertCompositionText') return;
    if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      give('\r', committed());
    } else if (e.inputType === 'deleteContentBackward') {
      give('\x7f');
    } else if (e.inputType === 'insertText') {
      const t = e.data ?? area.value;
      if (t) give(t);
    }
    // Not insertFromPaste: the paste event, which xterm.js hears, brought
    // that text already.
    clear();
  });

  // The composition is shown where the answer goes, at the cursor, which
  // xterm.js keeps its textarea at.
  function place() {
    preview.style.left = area.style.left;
    preview.style.top = area.style.top;
    preview.style.lineHeight = area.style.lineHeight;
    preview.style.fontSize = `${term.options.fontSize}px`;
    preview.style.fontFamily = term.options.fontFamily;
  }

  // Keys that a terminal's user expects of the browser rather than of the
  // program: paste, and copy while there is a selection.
  term.attachCustomKeyEventHandler((e) => {
    if (e.type !== 'keydown') return true;
    const mod = e.ctrlKey || e.metaKey;
    const code = e.code || '';
    const pastes =
      (mod && !e.altKey && (code === 'KeyV' || e.key === 'v' || e.key === 'V')) ||
      (e.shiftKey && e.key === 'Insert');
    const copies = mod && !e.altKey && (code === 'KeyC' || e.key === 'c') && term.hasSelection();
    if (pastes || copies) {
      return false; // the browser's own paste or copy, which xterm.js hears
    }
    return true;
  });
  term.onData((data) => give(data));

  return {
    // Ends a composition without sending its text: a mode button answers
    // the question instead of a letter still being composed.
    drop() {
      if (!composing) return;
      dropping = true;
      area.blur();
      term.focus();
    },
  };
}
