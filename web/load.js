// The program and the terminal load once the first screen of the HTML has
// been painted: what the page shows first waits for nothing but the HTML
// and the style. They still run in this order, each once loaded, and the
// program's WebAssembly compiles meanwhile, for each run to start from
// (web/pre.js).
'use strict';

// The first screen asks its question before the terminal is there, so a
// user may answer at once: the field over it (index.html) takes what is
// typed, pasted or sent by a phone's keyboard until then, as the terminal's
// input would take it (input.js), each key's text once and in order.
// window.sinebarearly() ends the taking and gives the page the keys, as
// [data, commit], to hand to the program as if they were typed then.
const field = document.getElementById('early');
if (field) {
  const keys = [];
  let taking = true;
  let composing = false;
  let touched = false; // a key or a tap of the user's came, which lets sound in
  // As in input.js: the last text was an input method's commit, this long
  // ago at most, and an Enter right behind it is that commit's.
  let commitat = -Infinity;
  const committed = () => performance.now() - commitat < 1000;
  const give = (data, commit = false) => {
    commitat = commit ? performance.now() : -Infinity;
    keys.push([data, commit]);
  };
  const clear = () => {
    if (!composing) field.value = '';
  };

  // What the terminal sends for the keys that send no text of their own;
  // null for text, which comes with the input event, and for the keys the
  // browser keeps (paste, copy of a selection).
  const mac = /Mac|iPhone|iPad|iPod/.test(navigator.platform);
  const csi = {
    ArrowUp: 'A',
    ArrowDown: 'B',
    ArrowRight: 'C',
    ArrowLeft: 'D',
    Home: 'H',
    End: 'F',
  };
  const ss3 = { F1: 'P', F2: 'Q', F3: 'R', F4: 'S' };
  const tilde = {
    Insert: 2,
    Delete: 3,
    PageUp: 5,
    PageDown: 6,
    F5: 15,
    F6: 17,
    F7: 18,
    F8: 19,
    F9: 20,
    F10: 21,
    F11: 23,
    F12: 24,
  };
  const keytext = (e) => {
    const k = e.key;
    const m = (e.shiftKey ? 1 : 0) + (e.altKey ? 2 : 0) + (e.ctrlKey ? 4 : 0) + (e.metaKey ? 8 : 0);
    const mod = e.ctrlKey || e.metaKey;
    if ((mod && !e.altKey && /^v$/i.test(k)) || (e.shiftKey && k === 'Insert')) return null;
    if (mod && /^c$/i.test(k) && !document.getSelection()?.isCollapsed) return null;
    if (k === 'Enter') return e.altKey ? '\x1b\r' : '\r';
    if (k === 'Backspace') return (e.altKey ? '\x1b' : '') + (e.ctrlKey ? '\b' : '\x7f');
    if (k === 'Tab') return e.shiftKey ? '\x1b[Z' : '\t';
    if (k === 'Escape') return '\x1b';
    if (csi[k]) return m ? `\x1b[1;${m + 1}${csi[k]}` : `\x1b[${csi[k]}`;
    if (ss3[k]) return m ? `\x1b[1;${m + 1}${ss3[k]}` : `\x1bO${ss3[k]}`;
    if (tilde[k]) return m ? `\x1b[${tilde[k]};${m + 1}~` : `\x1b[${tilde[k]}~`;
    if (e.metaKey || [...k].length !== 1) return null;
    if (e.ctrlKey && !e.altKey && /^[a-z]$/i.test(k)) {
      return String.fromCharCode(k.toUpperCase().charCodeAt(0) - 64);
    }
    if (e.altKey && !e.ctrlKey && !mac) return '\x1b' + k;
    return null;
  };

  document.addEventListener(
    'keydown',
    (e) => {
      if (!taking) return;
      if (e.isTrusted) touched = true;
      // A key pressed with the focus elsewhere: its text follows into the
      // field.
      if (e.target !== field) field.focus();
      if (e.isComposing || e.keyCode === 229) {
        // The text follows as an input or a composition event; but a
        // Backspace in the empty field deletes nothing, and nothing follows.
        if (e.key === 'Backspace' && !composing && !field.value) give('\x7f');
        return;
      }
      const t = keytext(e);
      if (t === null) {
        commitat = -Infinity;
        return;
      }
      e.preventDefault();
      give(t, t === '\r' && committed());
    },
    true,
  );
  field.addEventListener('compositionstart', () => {
    composing = true;
  });
  field.addEventListener('compositionend', (e) => {
    composing = false;
    field.value = '';
    if (taking && e.data) give(e.data, true);
  });
  field.addEventListener('input', (e) => {
    if (!taking || e.isComposing || e.inputType === 'insertCompositionText') return;
    if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      give('\r', committed());
    } else if (e.inputType === 'deleteContentBackward') {
      give('\x7f');
    } else if (e.inputType === 'insertText') {
      const t = e.data ?? field.value;
      if (t) give(t);
    }
    clear();
  });
  // A paste is one piece of text, its line ends as the terminal sends them.
  document.addEventListener(
    'paste',
    (e) => {
      if (!taking) return;
      e.preventDefault();
      const t = e.clipboardData?.getData('text/plain');
      if (t) give(t.replace(/\r?\n/g, '\r'));
    },
    true,
  );
  // A tap on the first screen lands on the field and brings up a phone's
  // keyboard; one elsewhere on the page gives the field the focus too.
  document.addEventListener('pointerdown', (e) => {
    if (e.isTrusted) touched = true;
  });
  document.addEventListener('click', (e) => {
    if (taking && !e.target.closest('button')) field.focus();
  });

  window.sinebarearly = () => {
    taking = false;
    return { keys, commitat, touched };
  };
}

function compile() {
  const fetched = () =>
    fetch('sinebar.wasm').then((r) => {
      if (!r.ok) throw new Error(`sinebar.wasm: ${r.status}`);
      return r;
    });
  // Compiled as it arrives; from the whole file where a server does not
  // call it application/wasm.
  return WebAssembly.compileStreaming(fetched()).catch(() =>
    fetched()
      .then((r) => r.arrayBuffer())
      .then(WebAssembly.compile),
  );
}
document.addEventListener('DOMContentLoaded', () => {
  requestAnimationFrame(() =>
    setTimeout(() => {
      window.sinebarwasm = compile();
      for (const src of ['sinebar.js', 'page.js']) {
        const script = document.createElement('script');
        script.src = src;
        script.async = false;
        document.head.append(script);
      }
    }),
  );
});
