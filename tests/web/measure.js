// Not a test: what the page costs in chromium, read against the floors
// (floor/: pages of our own that show the same changes on a canvas and do
// nothing else). Renderer and GPU processes together, in % of one core.
//   TAVO_WEB=build-web node tests/web/measure.js [first]
// (first: only the size and the times to the first frame and the plan)
// Prints the page's size, the first frame, the plan on screen against the
// floor's first frame, racing and idle against both floors, the renderer's
// peak memory, and whether anything is drawn while nothing changes.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchBrowser } = require('./browser.js');
const { serve } = require('../../web/serve.js');

const WEB = path.resolve(process.env.TAVO_WEB || path.join(__dirname, '..', '..', 'build-web'));
const LOADS = 5;
const SETTLE_MS = 5000;   // from the plan on: the start signal, the cars at speed
const WINDOW_MS = 10000;  // the spell measured
const VIEWPORT = { width: 1024, height: 800 };
// Two players at the slow level: both cars go round and round, never off.
const RACE = 'keys 1\nat 2 B\nat 181 W\nat 181.1 O\nend 2400\n';
const TICKS_PER_SECOND = 100;  // the kernel's clock ticks (getconf CLK_TCK)

// Every process below pid, with its type (renderer, gpu-process, ...).
function processTree(pid) {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) { /* gone */ }
  }
  const below = [];
  const walk = (p) => {
    for (const [child, parent] of parents) if (parent === p) { below.push(child); walk(child); }
  };
  walk(pid);
  return below.map((p) => {
    let type = '';
    try {
      const m = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${p}/cmdline`, 'utf8'));
      if (m) type = m[1];
    } catch (e) { /* gone */ }
    return { pid: p, type };
  });
}

// Renderer and GPU: their CPU ticks so far and the renderers' peak memory.
function sample(browserPid) {
  let ticks = 0;
  let peakKb = 0;
  for (const { pid, type } of processTree(browserPid)) {
    if (type !== 'renderer' && type !== 'gpu-process') continue;
    try {
      const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
      if (type === 'renderer') {
        const m = /VmHWM:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
        if (m) peakKb = Math.max(peakKb, Number(m[1]));
      }
    } catch (e) { /* gone */ }
  }
  return { ticks, peakKb };
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Notes, without changing what the page does, when the canvas first shows
// a 640 x 480 picture and every rectangle that changed (only when asked:
// reading the canvas back costs).
function watchCanvas(recordChanges) {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.measured = { firstMs: null, graphicsMs: null, changes: [], puts: 0 };
  let before = null;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    const m = window.measured;
    m.puts += 1;
    if (m.firstMs === null) m.firstMs = performance.now();
    const c = this.canvas;
    if (c.width !== 640 || c.height !== 480) return;
    if (m.graphicsMs === null) m.graphicsMs = performance.now();
    if (!recordChanges) return;
    const now = new Uint32Array(this.getImageData(0, 0, 640, 480).data.buffer);
    if (before !== null) {
      let left = 640; let top = 480; let right = -1; let bottom = -1;
      for (let y = 0; y < 480; ++y) {
        for (let x = 0; x < 640; ++x) {
          if (now[y * 640 + x] === before[y * 640 + x]) continue;
          if (x < left) left = x;
          if (x > right) right = x;
          if (y < top) top = y;
          bottom = y;
        }
      }
      if (right >= 0) m.changes.push([performance.now() - m.graphicsMs, left, top, right - left + 1, bottom - top + 1]);
    }
    before = now;
  };
}

async function withBrowser(body) {
  const { browser, close } = await launchBrowser();
  try {
    return await body(browser, browser.process().pid);
  } finally {
    await close();
  }
}

async function open(browser, url, recordChanges) {
  const page = await browser.newPage();
  await page.setViewport(VIEWPORT);
  await page.evaluateOnNewDocument(watchCanvas, recordChanges);
  await page.goto(url);
  return page;
}

// CPU in % of one core over the window, from when ready() holds plus the settling time.
async function cpuOf(url, ready, settleMs) {
  return withBrowser(async (browser, pid) => {
    const page = await open(browser, url, false);
    await page.waitForFunction(ready, { timeout: 60000 });
    await pause(settleMs);
    const a = sample(pid);
    const putsBefore = await page.evaluate(() => window.measured.puts);
    await pause(WINDOW_MS);
    const b = sample(pid);
    const puts = (await page.evaluate(() => window.measured.puts)) - putsBefore;
    const css = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return `${Math.round(c.getBoundingClientRect().width)}x${Math.round(c.getBoundingClientRect().height)}`;
    });
    return { cpu: (100 * (b.ticks - a.ticks)) / TICKS_PER_SECOND / (WINDOW_MS / 1000), peakMb: b.peakKb / 1024, puts, css };
  });
}

async function firstFrames(url) {
  return withBrowser(async (browser) => {
    const times = [];
    const firsts = [];
    for (let i = 0; i < LOADS; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(VIEWPORT);
      await page.evaluateOnNewDocument(watchCanvas, false);
      await page.goto(url);
      await page.waitForFunction(() => window.measured.graphicsMs !== null, { timeout: 30000 });
      times.push(await page.evaluate(() => window.measured.graphicsMs));
      firsts.push(await page.evaluate(() => window.measured.firstMs));
      await context.close();
    }
    const median = (list) => list.sort((a, b) => a - b)[Math.floor(list.length / 2)];
    return { graphics: median(times), first: median(firsts) };
  });
}

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tavo-measure-'));
  fs.writeFileSync(path.join(work, 'race.txt'), RACE);
  fs.writeFileSync(path.join(work, 'plan.txt'), 'keys 1\nend 600\n');
  const server = await serve(WEB, 0, { runs: work, floor: path.join(__dirname, 'floor') });
  const base = `http://127.0.0.1:${server.address().port}`;
  const race = `${base}/index.html?script=/runs/race.txt&args=--fps=60`;
  const graphicsShown = () => window.measured.graphicsMs !== null;
  try {
    const sizes = ['tavo.js', 'tavo.wasm', 'tavo_page.js', 'index.html'].map((f) => [f, fs.statSync(path.join(WEB, f)).size]);
    for (const [file, size] of sizes) console.log(`${file.padEnd(14)} ${size} bytes`);
    console.log(`program (js + wasm): ${sizes[0][1] + sizes[1][1]} bytes`);

    if (process.argv[2] === 'first') {
      const { graphics, first } = await firstFrames(`${base}/index.html?script=/runs/plan.txt`);
      const floorFirst = (await firstFrames(`${base}/floor/index.html?mode=first`)).graphics;
      console.log(`first frame ${first.toFixed(0)} ms, plan ${graphics.toFixed(0)} ms, floor ${floorFirst.toFixed(0)} ms`);
      return;
    }
    // The changes of the race, recorded once (slowly: each frame is read back).
    const changes = await withBrowser(async (browser) => {
      const page = await open(browser, race, true);
      await page.waitForFunction(() => window.tavoPage.ended || window.tavoPage.lastWait, { timeout: 120000 });
      return page.evaluate(() => window.measured.changes);
    });
    const frames = changes.map(([ms, x, y, w, h]) => [Math.round((ms * 60) / 1000), x, y, w, h]);
    fs.writeFileSync(path.join(work, 'changes.json'), JSON.stringify(frames));

    const racing = await cpuOf(race, graphicsShown, SETTLE_MS);
    const floorUrl = (mode) => `${base}/floor/index.html?mode=${mode}&changes=/runs/changes.json&css=${racing.css}`;
    const floorStarted = () => window.floorStartMs !== undefined;
    const wholeFloor = await cpuOf(floorUrl('whole'), floorStarted, SETTLE_MS);
    const rectsFloor = await cpuOf(floorUrl('rects'), floorStarted, SETTLE_MS);
    const idle = await cpuOf(`${base}/index.html`, () => window.tavoPage.text.includes('Welche Bahn'), 1000);
    const menu = await cpuOf(`${base}/index.html?script=/runs/plan.txt&args=--fps=60`, graphicsShown, 1000);
    const idleFloor = await cpuOf(`${base}/floor/index.html?mode=idle&css=${racing.css}`, floorStarted, 1000);
    const { graphics: plan, first } = await firstFrames(`${base}/index.html?script=/runs/plan.txt`);
    const floorFirst = (await firstFrames(`${base}/floor/index.html?mode=first&css=${racing.css}`)).graphics;

    const line = (name, r, floor, floorName) => console.log(`${name.padEnd(30)} ${r.cpu.toFixed(1).padStart(5)} % of a core` +
      (floor ? `  ${(r.cpu / floor.cpu).toFixed(2)} x the ${floorName} floor` : '') +
      `  (${r.puts} puts in ${WINDOW_MS / 1000} s)`);
    console.log(`racing at 60 fps, canvas ${racing.css} css px, ${frames.length} changed frames recorded:`);
    line('  the page', racing, rectsFloor, 'changed-rectangles');
    line('  floor: the whole canvas', wholeFloor, rectsFloor, 'changed-rectangles');
    line('  floor: changed rectangles', rectsFloor);
    console.log(`  the page / whole-canvas floor: ${(racing.cpu / wholeFloor.cpu).toFixed(2)}`);
    console.log('idle (nothing changes):');
    line('  the page at the track prompt', idle, idleFloor, 'idle');
    line('  the page at the menu, 60 fps', menu, idleFloor, 'idle');
    line('  floor: a 60 Hz tick', idleFloor);
    console.log(`first frame (the introduction): ${first.toFixed(0)} ms after navigation`);
    console.log(`plan on screen: ${plan.toFixed(0)} ms after navigation; the floor's first frame ${floorFirst.toFixed(0)} ms` +
      ` (${(plan / floorFirst).toFixed(2)} x)`);
    console.log(`renderer peak memory while racing: ${racing.peakMb.toFixed(0)} MB` +
      ` (floors: ${wholeFloor.peakMb.toFixed(0)}, ${rectsFloor.peakMb.toFixed(0)} MB)`);
    console.log(`drawn while nothing changes: ${idle.puts} puts at the prompt, ${menu.puts} at the menu`);
  } finally {
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
