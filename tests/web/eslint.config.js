// ESLint's checks of the page's JavaScript and of its tests (scripts/web.sh
// lint, run by scripts/web.sh test): the recommended rules, with the
// globals each file really has. Run from the top of the checkout, where the patterns start.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  {
    // The page's glue runs in the browser beside emscripten's tavo.js.
    files: ['web/tavo_page.js', 'web/tavo_touch.js', 'web/tavo_gamepad.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, createTavo: 'readonly' },
    },
  },
  {
    // The small file server runs under node.
    files: ['web/serve.js'],
    languageOptions: { sourceType: 'commonjs', globals: globals.node },
  },
  {
    // The list of the page's files is read by the browser and by node.
    files: ['web/page_files.js'],
    languageOptions: { sourceType: 'script', globals: { module: 'writable' } },
  },
  {
    // The service worker, with the list it imports.
    files: ['web/service_worker.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.serviceworker, PAGE_FILES: 'readonly' } },
  },
  {
    // Run before emscripten's program for node, on its Module.
    files: ['web/no_page.js'],
    languageOptions: { sourceType: 'script', globals: { Module: 'writable' } },
  },
  {
    // The tests and the measurements run under node; the functions they
    // hand to the browser run in the page.
    files: ['tests/web/*.js'],
    languageOptions: { sourceType: 'commonjs', globals: { ...globals.node, ...globals.browser } },
  },
  {
    // The floor pages run in the browser only.
    files: ['tests/web/floor/*.js'],
    languageOptions: { sourceType: 'script', globals: globals.browser },
  },
];
