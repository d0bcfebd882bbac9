// Not a test: what the page costs in chromium, read against the floors
// (floor/: pages of our own that show the same changes on a canvas and do
// nothing else). Renderer and GPU processes together, in % of one core.
//   TAVO_WEB=build-web node tests/web/measure.js [first]
// (first: only the size and the times to the first frame and the plan)
// Prints the page's size, the first frame, the plan on screen against the
// floor's first frame, racing and idle against both floors, the renderer's
// peak memory, and whether anything is drawn while nothing changes.
// Steady against a busy machine: CPU is read in nanoseconds (the threads'
// schedstat, not clock ticks), the page and its floors are measured in turn,
// ROUNDS times, and each figure is the median (the range beside it); the
// first frames are LOADS loads of the page and of the floor in turn.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchBrowser } = require('./browser.js');
const { serve } = require('../../web/serve.js');

const WEB = path.resolve(process.env.TAVO_WEB || path.join(__dirname, '..', '..', 'build-web'));
const LOADS = 15;
const ROUNDS = 3;
const SETTLE_MS = 5000;   // from the plan on: the start signal, the cars at speed
const WINDOW_MS = 10000;  // the spell measured
const VIEWPORT = { width: 1024, height: 800 };
// Two players at the slow level: both cars go round and round, never off.
const RACE = 'keys 1\nat 2 B\nat 181 W\nat 181.1 O\nend 2400\n';
const TICKS_PER_SECOND = 100;  // the kernel's clock ticks (getconf CLK_TCK)
// The menu's script ends long after the spell measured (at 60 frames a
// second), so that the spell is the menu's alone.
const MENU = 'keys 1\nend 3600\n';

// Every process below pid, with its type (renderer, gpu-process, ...).
function processTree(pid) {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* gone */ }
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
    } catch { /* gone */ }
    return { pid: p, type };
  });
}

// A process's CPU time so far in nanoseconds: its threads' time on the CPU
// (schedstat); where the kernel keeps none, its clock ticks.
function cpuNs(pid) {
  try {
    let ns = 0;
    for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
      try {
        ns += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
      } catch { /* a thread gone */ }
    }
    if (ns > 0) return ns;
    const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return ((Number(fields[11]) + Number(fields[12])) * 1e9) / TICKS_PER_SECOND;
  } catch {
    return 0;  // gone
  }
}

// Renderer and GPU: their CPU time so far (ns) and the renderers' peak memory.
function sample(browserPid) {
  let ns = 0;
  let peakKb = 0;
  for (const { pid, type } of processTree(browserPid)) {
    if (type !== 'renderer' && type !== 'gpu-process') continue;
    ns += cpuNs(pid);
    if (type === 'renderer') {
      try {
        const m = /VmHWM:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
        if (m) peakKb = Math.max(peakKb, Number(m[1]));
      } catch { /* gone */ }
    }
  }
  return { ns, peakKb };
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

// The canvas's size on the page, in css pixels (WxH).
function canvasCss() {
  const box = document.getElementById('canvas').getBoundingClientRect();
  return `${Math.round(box.width)}x${Math.round(box.height)}`;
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
    return { cpu: (100 * (b.ns - a.ns)) / 1e9 / (WINDOW_MS / 1000), peakMb: b.peakKb / 1024, puts };
  });
}

const median = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];

// The times to the first picture and to the graphics, for each address:
// LOADS fresh loads of each, in turn, so that a busy moment of the machine
// falls on all of them alike. Medians, and the lists they come from.
async function firstFrames(urls) {
  return withBrowser(async (browser) => {
    const seen = urls.map(() => ({ graphics: [], first: [] }));
    for (let i = 0; i < LOADS; ++i) {
      for (let u = 0; u < urls.length; ++u) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport(VIEWPORT);
        await page.evaluateOnNewDocument(watchCanvas, false);
        await page.goto(urls[u]);
        await page.waitForFunction(() => window.measured.graphicsMs !== null, { timeout: 30000 });
        seen[u].graphics.push(await page.evaluate(() => window.measured.graphicsMs));
        seen[u].first.push(await page.evaluate(() => window.measured.firstMs));
        await context.close();
      }
    }
    return seen.map((s) => ({ graphics: median(s.graphics), first: median(s.first), all: s.graphics }));
  });
}

// One figure of several rounds: the median CPU (and its range), the median
// rectangles put, the most a round put and the highest peak memory.
function overRounds(rounds) {
  const cpus = rounds.map((r) => r.cpu);
  return {
    cpu: median(cpus),
    low: Math.min(...cpus),
    high: Math.max(...cpus),
    puts: median(rounds.map((r) => r.puts)),
    mostPuts: Math.max(...rounds.map((r) => r.puts)),
    peakMb: Math.max(...rounds.map((r) => r.peakMb)),
  };
}

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tavo-measure-'));
  fs.writeFileSync(path.join(work, 'race.txt'), RACE);
  fs.writeFileSync(path.join(work, 'plan.txt'), 'keys 1\nend 600\n');
  fs.writeFileSync(path.join(work, 'menu.txt'), MENU);
  const server = await serve(WEB, 0, { runs: work, floor: path.join(__dirname, 'floor') });
  const base = `http://127.0.0.1:${server.address().port}`;
  const race = `${base}/index.html?script=/runs/race.txt&args=--fps=60`;
  const graphicsShown = () => window.measured.graphicsMs !== null;
  try {
    const sizes = ['tavo.js', 'tavo.wasm', 'tavo_page.js', 'index.html'].map((f) => [f, fs.statSync(path.join(WEB, f)).size]);
    for (const [file, size] of sizes) console.log(`${file.padEnd(14)} ${size} bytes`);
    console.log(`program (js + wasm): ${sizes[0][1] + sizes[1][1]} bytes`);

    if (process.argv[2] === 'first') {
      const [{ graphics, first }, { graphics: floorFirst }] =
        await firstFrames([`${base}/index.html?script=/runs/plan.txt`, `${base}/floor/index.html?mode=first`]);
      console.log(`first frame ${first.toFixed(0)} ms, plan ${graphics.toFixed(0)} ms, floor ${floorFirst.toFixed(0)} ms`);
      return;
    }
    // The changes of the race, recorded once (slowly: each frame is read back).
    const { changes, css } = await withBrowser(async (browser) => {
      const page = await open(browser, race, true);
      await page.waitForFunction(graphicsShown, { timeout: 60000 });
      const shown = await page.evaluate(canvasCss);
      await page.waitForFunction(() => window.tavoPage.ended || window.tavoPage.lastWait, { timeout: 120000 });
      return { changes: await page.evaluate(() => window.measured.changes), css: shown };
    });
    const frames = changes.map(([ms, x, y, w, h]) => [Math.round((ms * 60) / 1000), x, y, w, h]);
    fs.writeFileSync(path.join(work, 'changes.json'), JSON.stringify(frames));

    // Each round measures the page and the floors in turn.
    const floorUrl = (mode) => `${base}/floor/index.html?mode=${mode}&changes=/runs/changes.json&css=${css}`;
    const floorStarted = () => window.floorStartMs !== undefined;
    const spells = {
      racing: [race, graphicsShown, SETTLE_MS],
      wholeFloor: [floorUrl('whole'), floorStarted, SETTLE_MS],
      rectsFloor: [floorUrl('rects'), floorStarted, SETTLE_MS],
      idle: [`${base}/index.html`, () => window.tavoPage.text.includes('Welche Bahn'), 1000],
      menu: [`${base}/index.html?script=/runs/menu.txt&args=--fps=60`, graphicsShown, 1000],
      idleFloor: [`${base}/floor/index.html?mode=idle&css=${css}`, floorStarted, 1000],
    };
    const rounds = Object.fromEntries(Object.keys(spells).map((name) => [name, []]));
    for (let round = 0; round < ROUNDS; ++round) {
      for (const [name, [url, ready, settleMs]] of Object.entries(spells)) rounds[name].push(await cpuOf(url, ready, settleMs));
    }
    const { racing, wholeFloor, rectsFloor, idle, menu, idleFloor } =
      Object.fromEntries(Object.entries(rounds).map(([name, list]) => [name, overRounds(list)]));
    const [{ graphics: plan, first, all: plans }, { graphics: floorFirst, all: floorFirsts }] =
      await firstFrames([`${base}/index.html?script=/runs/plan.txt`, `${base}/floor/index.html?mode=first&css=${css}`]);

    const line = (name, r, floor, floorName) => console.log(`${name.padEnd(30)} ${r.cpu.toFixed(1).padStart(5)} % of a core` +
      ` (${r.low.toFixed(1)}-${r.high.toFixed(1)})` +
      (floor ? `  ${(r.cpu / floor.cpu).toFixed(2)} x the ${floorName} floor` : '') +
      `  (${r.puts} puts in ${WINDOW_MS / 1000} s)`);
    console.log(`CPU: the median of ${ROUNDS} rounds (their range), each ${WINDOW_MS / 1000} s; first frames: the median of ${LOADS} loads`);
    console.log(`racing at 60 fps, canvas ${css} css px, ${frames.length} changed frames recorded:`);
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
      ` (${(plan / floorFirst).toFixed(2)} x; ranges ${Math.min(...plans).toFixed(0)}-${Math.max(...plans).toFixed(0)} and` +
      ` ${Math.min(...floorFirsts).toFixed(0)}-${Math.max(...floorFirsts).toFixed(0)} ms)`);
    console.log(`renderer peak memory while racing: ${racing.peakMb.toFixed(0)} MB` +
      ` (floors: ${wholeFloor.peakMb.toFixed(0)}, ${rectsFloor.peakMb.toFixed(0)} MB)`);
    console.log(`drawn while nothing changes (the most of a round): ${idle.mostPuts} puts at the prompt, ${menu.mostPuts} at the menu`);
  } finally {
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
