// A small static file server for the page on this machine only
// (scripts/web.sh and the browser tests). Out of ROOT it gives only the
// page's files (web/page_files.js; / is index.html), and each PREFIX=DIR
// given after it under /PREFIX/ (the tests' scripts). GET and HEAD; gzip
// when the browser takes it; 404 for anything else.
//   node web/serve.js ROOT [PORT] [PREFIX=DIR ...]
// PORT 0 takes a free port; the first line printed is the page's address.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { PAGE_FILES } = require('./page_files.js');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};
// Pictures are compressed already.
const COMPRESSED_TYPES = new Set(['.png']);

// The file an address names, or null: a page's file in the page's folder,
// or any file inside a named folder (never outside it).
function resolveFile(root, folders, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  for (const [prefix, dir] of folders) {
    if (!decoded.startsWith(prefix)) continue;
    const file = path.resolve(dir, '.' + path.posix.normalize('/' + decoded.slice(prefix.length)));
    return file.startsWith(dir + path.sep) ? file : null;
  }
  const name = decoded === '/' ? 'index.html' : decoded.slice(1);
  return PAGE_FILES.includes(name) ? path.join(root, name) : null;
}

// Compressed bodies, kept while their file stays the same.
const gzipped = new Map();
function gzipOf(file, stat, data) {
  const kept = gzipped.get(file);
  if (kept && kept.mtimeMs === stat.mtimeMs && kept.size === stat.size) return kept.body;
  const body = zlib.gzipSync(data);
  gzipped.set(file, { mtimeMs: stat.mtimeMs, size: stat.size, body });
  return body;
}

function acceptsGzip(request) {
  const accepted = String(request.headers['accept-encoding'] || '').split(',');
  return accepted.some((coding) => {
    const [name, ...params] = coding.trim().split(';');
    const refused = params.some((p) => /^\s*q=0(\.0*)?\s*$/.test(p));
    return (name.trim() === 'gzip' || name.trim() === '*') && !refused;
  });
}

function answer(response, code, headers, body, head) {
  response.writeHead(code, { ...headers, 'Content-Length': body.length });
  response.end(head ? undefined : body);
}

function serve(root, port, extra) {
  const pageFolder = path.resolve(root);
  const folders = Object.entries(extra || {}).map(([prefix, dir]) => ['/' + prefix + '/', path.resolve(dir)]);
  const server = http.createServer((request, response) => {
    const head = request.method === 'HEAD';
    if (request.method !== 'GET' && !head) {
      answer(response, 405, { Allow: 'GET, HEAD' }, Buffer.alloc(0), false);
      return;
    }
    const notFound = () => answer(response, 404, { 'Content-Type': 'text/plain' }, Buffer.from('not found\n'), head);
    const file = resolveFile(pageFolder, folders, request.url || '/');
    if (file === null) {
      notFound();
      return;
    }
    fs.stat(file, (statError, stat) => {
      if (statError || !stat.isFile()) {
        notFound();
        return;
      }
      fs.readFile(file, (error, data) => {
        if (error) {
          notFound();
          return;
        }
        const type = path.extname(file);
        const headers = {
          'Content-Type': TYPES[type] || 'application/octet-stream',
          'Cache-Control': 'no-store',
          Vary: 'Accept-Encoding',
        };
        if (!COMPRESSED_TYPES.has(type) && acceptsGzip(request)) {
          headers['Content-Encoding'] = 'gzip';
          answer(response, 200, headers, gzipOf(file, stat, data), head);
        } else {
          answer(response, 200, headers, data, head);
        }
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [root, port, ...pairs] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node serve.js ROOT [PORT] [PREFIX=DIR ...]');
    process.exit(2);
  }
  const extra = Object.fromEntries(pairs.map((p) => p.split('=')));
  serve(root, Number(port || 8032), extra).then((server) => {
    console.log(`http://127.0.0.1:${server.address().port}/`);
  }, (error) => {
    console.error(`serve.js: ${error.message}`);
    process.exit(1);
  });
}
