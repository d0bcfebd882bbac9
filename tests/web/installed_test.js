// The page as an installed app: chromium finds it installable (manifest,
// icons, service worker), it starts again with no server at all once it
// has been visited, and a new build's files replace the kept ones.
//   TAVO_WEB=build-web node --test tests/web/installed_test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { PAGE_FILES } = require('../../web/page_files.js');

const ROOT = path.resolve(__dirname, '..', '..');
const WEB = path.resolve(process.env.TAVO_WEB || path.join(ROOT, 'build-web'));
const NODE_ONLY = process.env.TAVO_WEB_NODE_ONLY === '1';

test('the page installed and offline in chromium', { skip: NODE_ONLY }, async (t) => {
  const { launchBrowser } = require('./browser.js');
  const { serve } = require('../../web/serve.js');
  const { browser, close } = await launchBrowser();
  t.after(close);
  // Each test serves its own copy of the page: it stops its server, or
  // changes the files under it.
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tavo-installed-test-'));
  t.after(() => fs.rmSync(work, { recursive: true, force: true }));
  async function servedCopy(name) {
    const folder = path.join(work, name);
    fs.mkdirSync(folder);
    for (const file of PAGE_FILES) fs.copyFileSync(path.join(WEB, file), path.join(folder, file));
    const server = await serve(folder, 0);
    const stop = () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    });
    return { folder, url: `http://127.0.0.1:${server.address().port}/`, stop };
  }
  // A page, once its service worker has kept the files and controls it.
  // (Each copy has a port, so an origin, of its own: its own service worker
  // and caches. A context of its own would be incognito: not installable.)
  async function visit(url) {
    const page = await browser.newPage();
    page.on('pageerror', (error) => { page.failure = error.message; });
    await page.goto(url + 'index.html');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    return page;
  }
  const programStarts = (page) => page.waitForFunction(
    () => window.tavoPage && window.tavoPage.text.includes('Welche Bahn (1-9) ? ') && window.tavoPage.framesPresented > 0,
    { timeout: 30000 });

  await t.test('installable: chromium finds nothing missing, the icons are the program\'s', async () => {
    const served = await servedCopy('installable');
    const page = await visit(served.url);
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepStrictEqual(installabilityErrors, []);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      return (await fetch(link.href)).json();
    });
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display), manifest.display);
    assert.ok(!/portrait/.test(manifest.orientation || ''), 'the manifest locks the page upright');
    const sizes = [];
    for (const icon of manifest.icons) {
      const png = fs.readFileSync(path.join(served.folder, icon.src));
      const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
      assert.strictEqual(icon.sizes, `${width}x${height}`, icon.src);
      sizes.push(width);
    }
    assert.ok(sizes.includes(192) && sizes.includes(512), `icons of ${sizes}`);
    await page.close();
    await served.stop();
  });

  await t.test('visited once, the page starts with no server at all', async () => {
    const served = await servedCopy('offline');
    const page = await visit(served.url);
    await programStarts(page);
    await served.stop();
    await page.setOfflineMode(true);
    for (const query of ['', '?args=c']) {
      await page.goto(served.url + 'index.html' + query);
      await programStarts(page);
      assert.strictEqual(page.failure, undefined);
    }
    // The same run as online: the colour screen asked for by the address.
    await page.keyboard.press('1');
    await page.waitForFunction(() => document.getElementById('canvas').height === 200, { timeout: 30000 });
    await page.close();
  });

  await t.test('a new build replaces the kept files and its old cache', async () => {
    const served = await servedCopy('update');
    const page = await visit(served.url);
    await programStarts(page);
    const before = await page.evaluate(() => caches.keys());
    assert.strictEqual(before.length, 1);
    const worker = path.join(served.folder, 'service_worker.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(before[0], 'tavo-9.9.9-rebuilt'));
    const index = path.join(served.folder, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</body>', '<p id="rebuilt"></p></body>'));
    // The visit after a build finds the new worker; it takes over, and the
    // visit after that shows the new page, also with no server.
    await page.reload();
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === 'tavo-9.9.9-rebuilt';
    }, { timeout: 30000, polling: 100 });
    await served.stop();
    await page.reload();
    await programStarts(page);
    assert.ok(await page.$('#rebuilt'), 'the page kept offline is the old one');
    await page.close();
  });
});
