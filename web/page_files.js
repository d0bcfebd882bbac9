// The files that make the page, relative to its folder: what the service
// worker keeps for playing offline and all that web/serve.js gives out of
// the page's folder. A file the page needs goes here, and only here.
'use strict';
const PAGE_FILES = [
  'index.html',
  'tavo.js',
  'tavo.wasm',
  'tavo_page.js',
  'tavo_touch.js',
  'tavo_touch.css',
  'tavo_gamepad.js',
  'page_files.js',
  'service_worker.js',
  'tavo.webmanifest',
  'tavo-192.png',
  'tavo-512.png',
];
if (typeof module !== 'undefined') module.exports = { PAGE_FILES };
