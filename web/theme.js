// The terminal's colours: the PC's text palette, which the program's
// colours come from, but for its green. The program's yellow on the PC's
// green is too faint to read well (2.9:1), so the page's green is darker,
// for 4.8:1; the native program keeps the terminal's own colours.

export const green = '#008000';
export const yellow = '#ffff55';

const palette = {
  black: '#000000',
  red: '#aa0000',
  green,
  yellow: '#aa5500',
  blue: '#0000aa',
  magenta: '#aa00aa',
  cyan: '#00aaaa',
  white: '#aaaaaa',
  brightBlack: '#555555',
  brightRed: '#ff5555',
  brightGreen: '#55ff55',
  brightYellow: yellow,
  brightBlue: '#5555ff',
  brightMagenta: '#ff55ff',
  brightCyan: '#55ffff',
  brightWhite: '#ffffff',
};

export const theme = {
  ...palette,
  background: green,
  foreground: yellow,
  cursor: yellow,
  cursorAccent: green,
  selectionBackground: yellow,
  selectionForeground: green,
};
