// The development server (web/serve.js): the page's files and the named
// folders, nothing else; HEAD; gzip when the client takes it.
//   node --test tests/web/serve_test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('../../web/serve.js');

// A page folder with two of the page's files and two that are not the
// page's, a named folder for scripts, and a file beside them both.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tavo-serve-test-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));
const pageFolder = path.join(work, 'page');
const runs = path.join(work, 'runs');
fs.mkdirSync(pageFolder);
fs.mkdirSync(runs);
const PAGE = '<!DOCTYPE html><title>tavo</title>\n';
const PROGRAM = 'var tavo = "' + 'slot car '.repeat(400) + '";\n';
const ICON = Buffer.from([0x89, 0x50, 0x4e, 0x47, 1, 2, 3, 4]);
fs.writeFileSync(path.join(pageFolder, 'index.html'), PAGE);
fs.writeFileSync(path.join(pageFolder, 'tavo.js'), PROGRAM);
fs.writeFileSync(path.join(pageFolder, 'tavo-192.png'), ICON);
fs.writeFileSync(path.join(pageFolder, 'CMakeCache.txt'), 'built here\n');
fs.writeFileSync(path.join(pageFolder, 'tavo-node.js'), 'not for the page\n');
fs.mkdirSync(path.join(pageFolder, 'tavo_page.js'));  // a page's name, but a folder
fs.writeFileSync(path.join(runs, 'race.txt'), 'keys 1\nend 1\n');
fs.writeFileSync(path.join(work, 'secret.txt'), 'outside\n');

function request(port, method, urlPath, headers) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: urlPath, headers: headers || {} }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('serve.js', async (t) => {
  const server = await serve(pageFolder, 0, { runs });
  const port = server.address().port;
  t.after(() => server.close());

  await t.test('the page\'s files and the named folder\'s, whatever the query', async () => {
    const cases = [
      ['/', PAGE, 'text/html; charset=utf-8'],
      ['/index.html?args=c%20--fps=60&script=/runs/race.txt', PAGE, 'text/html; charset=utf-8'],
      ['/tavo.js', PROGRAM, 'text/javascript; charset=utf-8'],
      ['/runs/race.txt', 'keys 1\nend 1\n', 'text/plain; charset=utf-8'],
    ];
    for (const [urlPath, body, type] of cases) {
      const got = await request(port, 'GET', urlPath);
      assert.strictEqual(got.status, 200, urlPath);
      assert.strictEqual(got.headers['content-type'], type, urlPath);
      assert.strictEqual(got.body.toString(), body, urlPath);
      assert.strictEqual(Number(got.headers['content-length']), Buffer.byteLength(body), urlPath);
    }
  });

  await t.test('nothing else: not the build\'s other files, nothing outside, nothing missing', async () => {
    const refused = [
      '/CMakeCache.txt', '/tavo-node.js', '/tavo.wasm', '/tavo_page.js', '/runs/', '/runs/none.txt',
      '/../secret.txt', '/%2e%2e/secret.txt', '/runs/../secret.txt', '/runs/%2e%2e/secret.txt',
      '/runs/..%2fsecret.txt', '/runs/%2e%2e%2fpage%2fCMakeCache.txt', '/./CMakeCache.txt',
      '/index.html/', '/%69ndex.html%00', '/%E0%A4%A', '//etc/passwd',
    ];
    for (const urlPath of refused) {
      for (const method of ['GET', 'HEAD']) {
        const got = await request(port, method, urlPath);
        assert.strictEqual(got.status, 404, `${method} ${urlPath}`);
        assert.ok(!got.body.toString().includes('outside') && !got.body.toString().includes('built'), urlPath);
      }
    }
    const posted = await request(port, 'POST', '/index.html');
    assert.strictEqual(posted.status, 405);
    assert.strictEqual(posted.headers.allow, 'GET, HEAD');
  });

  await t.test('HEAD: the headers of GET, no body', async () => {
    for (const encoding of ['', 'gzip']) {
      const headers = encoding ? { 'Accept-Encoding': encoding } : {};
      const got = await request(port, 'GET', '/tavo.js', headers);
      const head = await request(port, 'HEAD', '/tavo.js', headers);
      assert.strictEqual(head.status, 200);
      assert.strictEqual(head.body.length, 0);
      for (const name of ['content-type', 'content-length', 'content-encoding']) {
        assert.strictEqual(head.headers[name], got.headers[name], `${encoding}: ${name}`);
      }
    }
  });

  await t.test('gzip when the client takes it, and only then', async () => {
    const cases = [
      // Accept-Encoding, compressed?
      [undefined, false],
      ['gzip', true],
      ['deflate, gzip;q=0.5, br', true],
      ['*', true],
      ['deflate, br', false],
      ['gzip;q=0', false],
      ['gzip; q=0.000', false],
    ];
    for (const [accepted, compressed] of cases) {
      const got = await request(port, 'GET', '/tavo.js', accepted === undefined ? {} : { 'Accept-Encoding': accepted });
      assert.strictEqual(got.status, 200, accepted);
      assert.strictEqual(got.headers['content-encoding'], compressed ? 'gzip' : undefined, accepted);
      assert.strictEqual(got.headers.vary, 'Accept-Encoding');
      assert.strictEqual(Number(got.headers['content-length']), got.body.length, accepted);
      const body = compressed ? zlib.gunzipSync(got.body) : got.body;
      assert.strictEqual(body.toString(), PROGRAM, accepted);
      if (compressed) assert.ok(got.body.length < PROGRAM.length / 4, `${accepted}: ${got.body.length} bytes`);
    }
    // A picture is compressed already.
    const icon = await request(port, 'GET', '/tavo-192.png', { 'Accept-Encoding': 'gzip' });
    assert.strictEqual(icon.headers['content-encoding'], undefined);
    assert.deepStrictEqual(icon.body, ICON);
  });

  await t.test('a changed file is served changed, compressed too', async () => {
    const file = path.join(pageFolder, 'tavo.js');
    const changed = PROGRAM.replace('tavo', 'tavo2');
    fs.writeFileSync(file, changed);
    const future = new Date(Date.now() + 5000);
    fs.utimesSync(file, future, future);
    t.after(() => fs.writeFileSync(file, PROGRAM));
    const got = await request(port, 'GET', '/tavo.js', { 'Accept-Encoding': 'gzip' });
    assert.strictEqual(zlib.gunzipSync(got.body).toString(), changed);
  });
});
