// The page: a terminal of 80 by 25 for the program, the line discipline
// that a terminal driver would give it, its alarm on Web Audio, and a new
// run once a run has ended.
'use strict';

// The PC's text palette, which the program's colours come from.
const palette = {
  black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
  blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
  brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55',
  brightYellow: '#ffff55', brightBlue: '#5555ff', brightMagenta: '#ff55ff',
  brightCyan: '#55ffff', brightWhite: '#ffffff',
};

const term = new Terminal({
  cols: 80,
  rows: 25,
  convertEol: true,  // the program ends its lines with LF alone
  cursorBlink: true,
  fontSize: 16,
  scrollback: 1000,
  theme: Object.assign({
    background: palette.green,
    foreground: palette.brightYellow,
    cursor: palette.brightYellow,
    cursorAccent: palette.green,
  }, palette),
});
term.open(document.getElementById('terminal'));

// All 80 columns on a narrow screen too: a monospace character is about
// 0.6 of the font size wide.
function fit() {
  const size = Math.floor((window.innerWidth - 32) / (80 * 0.6));
  term.options.fontSize = Math.max(6, Math.min(16, size));
}
fit();
window.addEventListener('resize', fit);

const ended = document.getElementById('ended');
const again = document.getElementById('again');
const utf8 = new TextEncoder();

// The alarm. A browser lets a page play sound only once a key or a click
// of the user's has reached it, so the sound is set up then; until then a
// tone is silent and the run goes on.
const audio = {
  ctx: null,
  osc: null,
  begun: 0,  // performance.now() when the tone began
  started: 0,  // the audio clock then
  // What was sounded, for whoever watches the page: {hz, ms, heard}.
  log: [],
  allow() {
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    if (!this.ctx) this.ctx = new AC();
    if (this.ctx.state === 'suspended') this.ctx.resume();
  },
  // hz 0 ends the tone. The program waits out the tone's length without
  // handing the page back, so the end is placed on the audio clock by the
  // time that has passed, not by the audio clock's own reading.
  tone(hz) {
    const now = performance.now();
    if (hz > 0) {
      this.log.push({hz, ms: 0, heard: false});
      this.begun = now;
      if (!this.ctx || this.ctx.state !== 'running') return;
      const gain = this.ctx.createGain();
      gain.gain.value = 0.1;
      gain.connect(this.ctx.destination);
      this.osc = this.ctx.createOscillator();
      this.osc.type = 'square';  // as the timer's output is
      this.osc.frequency.value = hz;
      this.osc.connect(gain);
      this.started = this.ctx.currentTime;
      this.osc.start(this.started);
      this.log[this.log.length - 1].heard = true;
    } else if (this.log.length) {
      this.log[this.log.length - 1].ms = now - this.begun;
      if (this.osc) this.osc.stop(this.started + (now - this.begun) / 1000);
      this.osc = null;
    }
  },
};

// The host of one run: what the program asks of its terminal
// (platform/terminal-web.cpp and web/library.js).
function host() {
  // What each key sent, oldest first; those from first on are not taken
  // yet (a paste of a long text is taken from the front without copying).
  let keys = [];
  let first = 0;
  const take = () => {
    const k = keys[first++];
    if (first === keys.length) {
      keys = [];
      first = 0;
    }
    return k;
  };
  let wake = null;  // the program waiting for a key
  let rest = new Uint8Array(0);  // a line's bytes not yet read
  let over = false;  // Ctrl-D on an empty line ended the input

  function nextkey() {
    if (first < keys.length) return Promise.resolve(take());
    return new Promise((resolve) => {
      wake = () => resolve(take());
    });
  }

  // One answer line, edited and echoed as a terminal in line mode does:
  // Backspace takes back a character, Enter ends the line, Ctrl-D on an
  // empty line ends the input. Other control keys and the sequences of
  // cursor and function keys are no part of an answer.
  async function line() {
    const chars = [];
    for (;;) {
      const k = await nextkey();
      if (k === '\r' || k === '\n') {
        term.write('\r\n');
        chars.push('\n');
        return utf8.encode(chars.join(''));
      }
      if (k === '\x7f' || k === '\b') {
        if (chars.length) {
          chars.pop();
          term.write('\b\x1b[K');  // erased, not overwritten with a blank
        }
      } else if (k === '\x04') {
        if (!chars.length) return null;
      } else if (k >= ' ') {
        chars.push(k);
        term.write(k);
      }
    }
  }

  return {
    tty: true,
    // A key sends a character, or an escape sequence as a whole; a paste
    // is the keys of its characters, as if typed.
    feed(data) {
      if (data.startsWith('\x1b')) keys.push(data);
      else for (const c of data) keys.push(c === '\n' ? '\r' : c);
      if (wake && first < keys.length) {
        const w = wake;
        wake = null;
        w();
      }
    },
    async read(cap) {
      if (!rest.length && !over) {
        const l = await line();
        if (l) rest = l;
        else over = true;
      }
      const b = rest.subarray(0, cap);
      rest = rest.subarray(b.length);
      return b;
    },
    async key() {
      return utf8.encode(await nextkey())[0];
    },
    waiting() {
      return first < keys.length;
    },
    write(fd, bytes) {
      term.write(bytes.slice());  // the program's memory is not kept
      return 0;
    },
    tone(hz) {
      audio.tone(hz);
    },
  };
}

let current = null;  // the host of the run under way, or null once it ended

function start() {
  ended.hidden = true;
  // A full reset, queued behind what the last run wrote: the terminal
  // takes what is written in slices, and may not have shown it all yet.
  term.write('\x1bc');
  term.focus();
  current = host();
  sinebar({
    host: current,
    onExit() {
      current = null;
      ended.hidden = false;
    },
  });
}

term.onData((data) => {
  if (current) current.feed(data);
  else if (data === '\r') start();
});
// Only what the user does lets sound in: not a paste that a script makes.
const allow = (e) => {
  if (e.isTrusted) audio.allow();
};
term.textarea.addEventListener('keydown', allow);
document.addEventListener('pointerdown', allow);
again.addEventListener('click', (e) => {
  allow(e);
  start();
});

// For the browser test: the terminal's text and the alarms.
window.sinebarpage = {
  // The text from the top to the cursor, which stands where the output
  // ended: the lines that the terminal wrapped joined again.
  text() {
    const b = term.buffer.active;
    const lines = [];
    for (let i = 0; i <= b.baseY + b.cursorY; i++) {
      const l = b.getLine(i);
      const s = l.translateToString(true);
      if (l.isWrapped && lines.length) lines[lines.length - 1] += s;
      else lines.push(s);
    }
    return lines.join('\n');
  },
  tones: audio.log,
  running: () => current !== null,
  // The terminal has shown everything written to it.
  settled: () => new Promise((resolve) => term.write('', resolve)),
};

start();
