// Not a test: the page's size and its time to the first frame (the
// introduction on the canvas), measured in chromium over fresh loads.
//   TAVO_WEB=build-web node tests/web/first_frame.js [LOADS]
'use strict';
const fs = require('fs');
const path = require('path');
const { launchBrowser } = require('./browser.js');
const { serve } = require('../../web/serve.js');

const WEB = path.resolve(process.env.TAVO_WEB || path.join(__dirname, '..', '..', 'build-web'));
const LOADS = Number(process.argv[2] || 5);

(async () => {
  const sizes = ['tavo.js', 'tavo.wasm', 'tavo_page.js', 'index.html'].map((f) => [f, fs.statSync(path.join(WEB, f)).size]);
  const server = await serve(WEB, 0, {});
  const { browser, close } = await launchBrowser();
  const times = [];
  try {
    for (let i = 0; i < LOADS; ++i) {
      // A fresh context each time: nothing cached from the load before.
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
      await page.waitForFunction(() => window.tavoPage && window.tavoPage.firstFrameMs !== null, { timeout: 30000 });
      times.push(await page.evaluate(() => window.tavoPage.firstFrameMs));
      await context.close();
    }
  } finally {
    await close();
    server.close();
  }
  for (const [file, size] of sizes) console.log(`${file.padEnd(14)} ${size} bytes`);
  console.log(`program (js + wasm): ${sizes[0][1] + sizes[1][1]} bytes`);
  times.sort((a, b) => a - b);
  console.log(`first frame after navigation: median ${times[Math.floor(times.length / 2)].toFixed(0)} ms ` +
    `(${times.map((t) => t.toFixed(0)).join(', ')} ms over ${times.length} loads)`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
