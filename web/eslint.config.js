// The checks on the page's JavaScript: the page's modules run in a
// browser, the tests in Node, and the program's own glue in the JavaScript
// that emscripten wraps around it.
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  { ignores: ['node_modules/'] },
  js.configs.recommended,
  {
    files: ['*.js'],
    ignores: [
      'eslint.config.js',
      'page_test.js',
      'offline_test.js',
      'sw.js',
      'library.js',
      'pre.js',
      'start.js',
    ],
    languageOptions: { sourceType: 'module', globals: globals.browser },
  },
  {
    files: ['eslint.config.js', 'page_test.js', 'offline_test.js', 'test/*.js'],
    languageOptions: { sourceType: 'commonjs', globals: { ...globals.node, ...globals.browser } },
  },
  // The build's own scripts: the bundler, the cache list, the icons.
  { files: ['**/*.mjs'], languageOptions: { sourceType: 'module', globals: globals.node } },
  // The service worker, a classic script in its own global scope.
  { files: ['sw.js'], languageOptions: { sourceType: 'script', globals: globals.serviceworker } },
  {
    // Compiled into sinebar.js by emscripten, which brings these names.
    files: ['library.js', 'pre.js', 'start.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.node,
        Asyncify: 'readonly',
        ExitStatus: 'readonly',
        HEAPU32: 'readonly',
        HEAPU8: 'readonly',
        LibraryManager: 'readonly',
        Module: 'writable',
        exit: 'readonly',
        mergeInto: 'readonly',
        sinebar: 'readonly',
      },
    },
  },
];
