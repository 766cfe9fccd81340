// The terminal's class for a script of the page that names it as a global,
// as one loaded beside xterm.js would: the bundler puts this import in its
// place.
export { Terminal } from '@xterm/xterm';
