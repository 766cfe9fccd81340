// The transcript pieces, as the piped transcript tests have them, and the
// runs that every browser must get right.
'use strict';

const title = 'SINEBAR CALCULATIONS\n\n';
const distance = 'Distance between sine bar rolls [5] ? ';
const mode = 'Angle input mode [D]ecimal degrees, (X) deg/min/sec ? ';
const decimal = 'angle in decimal degrees [4.93468141 deg] ? ';
const degrees = 'degrees [30 deg] ? ';
const minutes = 'minutes [7 min] ? ';
const seconds = 'seconds [30 sec] ? ';
const heading = '\nBlocks from standard 81 gage block set needed to form stack = ';
const units = 'Stack height measured in same units as roll separation.\n';
const report = (l, a, h) =>
  `\nDistance between rolls = ${l}\nAngle = ${a}` + ` deg\nStack height = ${h}\n${units}`;
const errors = (el, eh) =>
  `A .001 error in the roll distance will cause an angle error of ${el} deg\n` +
  `A .001 error in the stack height will cause an angle error of ${eh} deg\n`;

// The title and the questions with the answers as they stand after them.
const dialogue = (...asked) => title + asked.map(([q, a]) => `${q}${a}\n`).join('');

const dmsrun =
  dialogue([distance, '5'], [mode, ''], [degrees, '30'], [minutes, '7'], [seconds, '30']) +
  report('5.000000', '30.125000', '2.509441') +
  errors('0.006649', '0.013249') +
  heading +
  '2.5094 in:\n\n2.0000\n0.3000\n0.1090\n0.1004\n';
// Answers that are none of the defaults, so that a key lost or taken by
// the wrong question shows.
const sevenrun =
  dialogue([distance, '7'], [mode, ''], [degrees, '45'], [minutes, '0'], [seconds, '0']) +
  report('7.000000', '45.000000', '4.949747') +
  errors('0.008185', '0.011575') +
  heading +
  '4.9497 in:\n\n4.0000\n0.7000\n0.1490\n0.1007\n';
const defaults =
  dialogue([distance, ''], [mode, ''], [decimal, '']) +
  report('5.000000', '4.934681', '0.430100') +
  errors('0.000989', '0.011502') +
  heading;
const outofrange =
  dialogue([distance, '26.53'], [mode, ''], [decimal, '90']) +
  report('26.530000', '90.000000', '26.530000') +
  'required stack size larger than total length of all blocks\n\n';

// Each step waits for the text before it to end the terminal's text, then
// types its keys ('\r' is Enter, '\b' Backspace, '\x03' Ctrl-C, '\x04'
// Ctrl-D, '\x1a' Ctrl-Z) or pastes them (paste).
const cases = [
  {
    name: 'deg/min/sec, typed',
    steps: [
      [distance, '5\r'],
      [mode, 'x'],
      [degrees, '30\r'],
      [minutes, '7\r'],
      [seconds, '30\r'],
    ],
    want: dmsrun,
  },
  {
    name: 'decimal degrees with blocks, typed with corrections',
    steps: [
      [distance, '\r'],
      [mode, 'd'],
      [decimal, '61\b0\r'],
    ],
    want:
      dialogue([distance, ''], [mode, ''], [decimal, '60']) +
      report('5.000000', '60.000000', '4.330127') +
      errors('0.019848', '0.022918') +
      heading +
      '4.3301 in:\n\n4.0000\n0.1300\n0.1001\n0.1000\n',
  },
  {
    name: 'out of range: the alarm',
    steps: [
      [distance, '26.53\r'],
      [mode, 'd'],
      [decimal, '90\r'],
    ],
    want: outofrange,
    alarm: true,
  },
  {
    // Before a key or a click of the user's the page plays no sound: the
    // paste here is a script's.
    name: 'out of range on a page not touched yet: a silent alarm',
    fresh: true,
    paste: '26.53\nd90\n',
    want: outofrange,
    alarm: true,
  },
  {
    // The keys as typed: the mode key takes no Enter.
    name: 'every answer pasted at once',
    paste: '5\nx30\n7\n30\n',
    want: dmsrun,
  },
  {
    // Its echo is still being shown when the run ends, and a new run must
    // not show the rest of it.
    name: 'a new run after a long pasted answer',
    paste: '7'.repeat(20000) + '\nd\n',
    restart: true,
    want: title + distance,
    alarm: true, // the height is infinite
  },
  {
    // Ctrl-D on an empty line ends the input, as on a terminal: every
    // answer is then the default.
    name: 'Ctrl-D',
    steps: [[distance, '\x04']],
    want: defaults + '0.4301 in:\n\n0.2000\n0.1300\n0.1001\n',
  },
  {
    name: 'a key waiting at the search stops it',
    paste: '\nd\n\nq',
    want: defaults + '0.4301 in:\n\n',
  },
  {
    name: 'Ctrl-C at the mode question stops the run',
    steps: [
      [distance, '5\r'],
      [mode, '\x03'],
    ],
    want: dialogue([distance, '5'], [mode, '^C']),
    stopped: true,
  },
  {
    name: 'Ctrl-C in an answer stops the run; Ctrl-Z does nothing',
    steps: [
      [distance, '\x1a5\r'],
      [mode, '\x1ax'],
      [degrees, '12\x03'],
    ],
    want: dialogue([distance, '5'], [mode, ''], [degrees, '12^C']),
    stopped: true,
  },
];

module.exports = {
  cases,
  dialogue,
  distance,
  mode,
  decimal,
  degrees,
  minutes,
  seconds,
  dmsrun,
  sevenrun,
};
