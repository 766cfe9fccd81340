// `node sinebar.js` runs the program at once; a page or another script
// that loads the file calls sinebar() itself.
if (typeof require === 'function' && typeof module === 'object' &&
    require.main === module) {
  sinebar();
}
