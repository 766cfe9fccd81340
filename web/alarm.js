// The alarm on Web Audio. A browser lets a page play sound only once a key
// or a click of the user's has reached it, so the sound is set up then;
// until then a tone is silent and the run goes on.

let ctx = null;
let osc = null;
let begun = 0; // performance.now() when the tone began
let started = 0; // the audio clock then

// What was sounded, for whoever watches the page: {hz, ms, heard}.
export const tones = [];

// Called on a key or a click of the user's.
export function allow() {
  const AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) return;
  if (!ctx) ctx = new AC();
  if (ctx.state === 'suspended') ctx.resume();
}

// hz 0 ends the tone. The program waits out the tone's length without
// handing the page back, so the end is placed on the audio clock by the
// time that has passed, not by the audio clock's own reading.
export function tone(hz) {
  const now = performance.now();
  if (hz > 0) {
    tones.push({ hz, ms: 0, heard: false });
    begun = now;
    if (!ctx || ctx.state !== 'running') return;
    const gain = ctx.createGain();
    gain.gain.value = 0.1;
    gain.connect(ctx.destination);
    osc = ctx.createOscillator();
    osc.type = 'square'; // as the timer's output is
    osc.frequency.value = hz;
    osc.connect(gain);
    started = ctx.currentTime;
    osc.start(started);
    tones[tones.length - 1].heard = true;
  } else if (tones.length) {
    tones[tones.length - 1].ms = now - begun;
    if (osc) osc.stop(started + (now - begun) / 1000);
    osc = null;
  }
}
