// ESLint's checks of the page's JavaScript (scripts/web.sh lint, run by
// scripts/web.sh test): the recommended rules, with the globals each file
// really has. Run from the top of the checkout, where the patterns start.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  {
    // The page's glue runs in the browser beside emscripten's tavo.js.
    files: ['web/tavo_page.js'],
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
];
