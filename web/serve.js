// A small static file server for the page on this machine only
// (scripts/web.sh and the browser tests). Serves ROOT, and each
// PREFIX=DIR given after it under /PREFIX/.
//   node web/serve.js ROOT [PORT] [PREFIX=DIR ...]
// PORT 0 takes a free port; the first line printed is the page's address.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

function resolveFile(roots, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  for (const [prefix, dir] of roots) {
    if (!decoded.startsWith(prefix)) continue;
    let rest = decoded.slice(prefix.length);
    if (rest === '' || rest.endsWith('/')) rest += 'index.html';
    const file = path.resolve(dir, '.' + path.posix.normalize('/' + rest));
    if (file !== dir && !file.startsWith(dir + path.sep)) return null;  // nothing outside the folder
    return file;
  }
  return null;
}

function serve(root, port, extra) {
  const roots = Object.entries(extra || {}).map(([prefix, dir]) => ['/' + prefix + '/', path.resolve(dir)]);
  roots.push(['/', path.resolve(root)]);
  const server = http.createServer((request, response) => {
    const file = resolveFile(roots, request.url || '/');
    if (file === null || request.method !== 'GET') {
      response.writeHead(400);
      response.end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' });
        response.end('not found\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(data);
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
