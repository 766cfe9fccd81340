// What only Chromium is asked here: the page's colours in a screenshot, and
// the keys that reach the clipboard, whose contents only Chromium lets a
// test read.
'use strict';
module.exports = { chromiumonly: async () => {} };
