// The page against the native program: the same scripted runs give the same
// text and the same pixels under node, in the browser's canvas and in the
// native headless screenshot; then a session at the page's keyboard as a
// player would have it (track choice, a two-player race, a car that flies
// off, waits and drives again, a picture, the report, an own database).
//
//   TAVO_NATIVE=build/tavo TAVO_WEB=build-web node --test tests/web/web_test.js
//   TAVO_WEB_NODE_ONLY=1 ...   only the fast check under node
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const { decodePalettePng, rgbaOf } = require('./png.js');
const { runTavoUnderNode } = require('./tavo_node.js');

const ROOT = path.resolve(__dirname, '..', '..');
const NATIVE = path.resolve(process.env.TAVO_NATIVE || path.join(ROOT, 'build', 'tavo'));
const WEB = path.resolve(process.env.TAVO_WEB || path.join(ROOT, 'build-web'));
const NODE_ONLY = process.env.TAVO_WEB_NODE_ONLY === '1';
// The native build's helper that draws a text on the text screen.
const TEXT_SCREEN_PICTURE = path.join(path.dirname(NATIVE), 'tests', 'web', 'text_screen_picture');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tavo-web-test-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));

// Scripted runs (docs/race.md): the clock is virtual, so every build shows
// the same race frame for frame.
const RUNS = [
  {
    name: 'plan of track 1 on the VGA screen',
    args: [],
    script: 'keys 1\nend 1\n',
  },
  {
    name: 'two players on track 1: slow, fast, one flies off, brake, drive again',
    args: [],
    script: 'keys 1\nat 2 B\nat 180 W\nat 180.1 E\nat 420 Q\nat 480 E\nat 700 Q\nat 760 W\nend 1100\n',
  },
  {
    name: 'one player against the computer on track 9, CGA',
    args: ['c'],
    script: 'keys 9\nat 2 L\nat 180 E\nat 300 W\nend 800\n',
  },
  {
    name: 'two players on track 5, Hercules',
    args: ['h'],
    script: 'keys 5\nat 2 b\nat 180 o\nat 180.1 w\nend 700\n',
  },
];

function scriptFile(index) {
  const file = path.join(work, `run${index}.txt`);
  fs.writeFileSync(file, RUNS[index].script);
  return file;
}

const nativeResults = new Map();
// The native program: its standard output and its screenshot's colours.
function native(index) {
  if (nativeResults.has(index)) return nativeResults.get(index);
  const run = RUNS[index];
  const shot = path.join(work, `native${index}.png`);
  const result = spawnSync(NATIVE, ['--headless', '--script', scriptFile(index), '--screenshot', shot, ...run.args], {
    cwd: work, input: '', timeout: 60000,
  });
  assert.strictEqual(result.status, 0, `native tavo failed: ${result.stderr}`);
  const picture = decodePalettePng(fs.readFileSync(shot));
  const out = { text: result.stdout.toString('utf8'), picture, rgba: rgbaOf(picture) };
  nativeResults.set(index, out);
  return out;
}

// The text screen after this text, as the page must show it; with
// linesBack, as the run's last wait shows it: the note below the last text,
// the view scrolled back that far (as far as the text goes). linesBack of
// the picture is how far it is scrolled back.
function textScreenRgba(text, linesBack) {
  const textFile = path.join(work, 'text.txt');
  const pictureFile = path.join(work, 'text.png');
  fs.writeFileSync(textFile, text);
  const back = linesBack === undefined ? [] : [String(linesBack)];
  const result = spawnSync(TEXT_SCREEN_PICTURE, [textFile, pictureFile, ...back], { timeout: 30000 });
  assert.strictEqual(result.status, 0, `text_screen_picture failed: ${result.stderr}`);
  const picture = decodePalettePng(fs.readFileSync(pictureFile));
  return {
    width: picture.width, height: picture.height, rgba: rgbaOf(picture), linesBack: Number(result.stdout.toString()),
  };
}

// FNV-1a of a picture's bytes: the page computes it of its canvas (its
// source is handed to the page), the test of the picture it expects.
function rgbaHash(data) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < data.length; ++i) hash = Math.imul(hash ^ data[i], 0x01000193) >>> 0;
  return hash;
}

function firstDifference(a, b, width) {
  if (a.length !== b.length) return `sizes differ: ${a.length} and ${b.length} bytes`;
  for (let i = 0; i < a.length; ++i) {
    if (a[i] !== b[i]) {
      const pixel = Math.floor(i / 4);
      return `first different pixel at x ${pixel % width}, y ${Math.floor(pixel / width)}`;
    }
  }
  return null;
}

test('the core under node: the same text and picture as the native program', async (t) => {
  for (let i = 0; i < RUNS.length; ++i) {
    await t.test(RUNS[i].name, async () => {
      const expected = native(i);
      const got = await runTavoUnderNode(path.join(WEB, 'tavo-node.js'), {
        args: ['--headless', '--script', '/script.txt', '--screenshot', '/shot.png', ...RUNS[i].args],
        files: { '/script.txt': RUNS[i].script },
        outputs: ['/shot.png'],
      });
      assert.strictEqual(got.status, 0, got.stderr);
      assert.strictEqual(got.text, expected.text);
      assert.ok(got.outputs['/shot.png'], 'no screenshot written');
      const picture = decodePalettePng(got.outputs['/shot.png']);
      assert.deepStrictEqual([picture.width, picture.height], [expected.picture.width, expected.picture.height]);
      assert.deepStrictEqual(picture.palette, expected.picture.palette);
      const difference = firstDifference(picture.indices, expected.picture.indices, picture.width * 4);
      assert.strictEqual(difference, null);
    });
  }
});

test('the page names the version of the native program', () => {
  const version = spawnSync(NATIVE, ['--version'], { encoding: 'utf8' });
  assert.strictEqual(version.status, 0, version.stderr);
  const page = fs.readFileSync(path.join(WEB, 'index.html'), 'utf8');
  const shown = /<span id="version">([^<]*)<\/span>/.exec(page);
  assert.ok(shown, 'the page shows no version');
  assert.strictEqual(shown[1], version.stdout.trim());
});

test('the page in chromium', { skip: NODE_ONLY }, async (t) => {
  const { launchBrowser } = require('./browser.js');
  const { serve } = require('../../web/serve.js');
  const server = await serve(WEB, 0, { runs: work });
  const base = `http://127.0.0.1:${server.address().port}/`;
  const { browser, close } = await launchBrowser();
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads);
  t.after(async () => {
    await close();
    server.close();
  });

  // Each page in a context of its own: what one visit keeps in the
  // browser's storage does not reach the next test. options.device:
  // puppeteer's emulation of a phone or tablet, a desktop without it;
  // options.setUp: a function run in the page before its own scripts.
  async function openPage(query, context, options = {}) {
    const { device, setUp } = options;
    const browserContext = context || await browser.createBrowserContext();
    const page = await browserContext.newPage();
    page.on('pageerror', (error) => { page.failure = error.message; });
    await page.evaluateOnNewDocument(`window.rgbaHash = ${rgbaHash.toString()};`);
    if (device) await page.emulate(device);
    else await page.setViewport({ width: 1024, height: 800 });
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior',
      { behavior: 'allow', downloadPath: downloads, browserContextId: browserContext.id });
    // Each picture the canvas held when its mode changed:
    // {width, height, data: [R, G, B, A, ...], textLength}, oldest first; the
    // text screens among them show the first textLength characters of text.
    await page.evaluateOnNewDocument(() => {
      const screens = [];
      window.tavoTestHooks = {
        screens,
        screenEnds(canvas, context, textLength) {
          const image = context.getImageData(0, 0, canvas.width, canvas.height);
          screens.push({ width: canvas.width, height: canvas.height, data: Array.from(image.data), textLength });
        },
      };
    });
    if (setUp) await page.evaluateOnNewDocument(setUp);
    await page.goto(base + 'index.html' + (query || ''));
    return page;
  }
  const status = (page) => page.evaluate(() => ({ ...window.tavoPage, screens: window.tavoTestHooks.screens }));
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  // Until the page shows the expected picture (or the time is up).
  function canvasShows(page, expected, timeout) {
    return page.waitForFunction((width, height, hash) => {
      const canvas = document.getElementById('canvas');
      if (canvas.width !== width || canvas.height !== height) return false;
      return window.rgbaHash(canvas.getContext('2d').getImageData(0, 0, width, height).data) === hash;
    }, { timeout, polling: 50 }, expected.width, expected.height, rgbaHash(expected.rgba));
  }
  // Presses a key and waits until the program has taken it from the page.
  async function pressTaken(page, key) {
    const taken = await page.evaluate(() => window.tavoPage.keysTaken);
    await page.keyboard.press(key);
    await page.waitForFunction((n) => window.tavoPage.keysTaken > n, { timeout: 30000 }, taken);
  }
  // Whether the page reaches a state within ms.
  const within = (page, ms, predicate, ...args) =>
    page.waitForFunction(predicate, { timeout: ms, polling: 20 }, ...args).then(() => true, () => false);
  async function canvasRgba(page) {
    return page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      return { width: canvas.width, height: canvas.height, data: Array.from(data) };
    });
  }

  // The end of a run: the page waits at the last text, which a key ends
  // (a key typed before it, the race's own, does not).
  async function endTheLastWait(page, key = 'Enter') {
    await page.waitForFunction(() => window.tavoPage.lastWait, { timeout: 30000 });
    await page.keyboard.press(key);
    await page.waitForFunction(() => window.tavoPage.ended, { timeout: 30000 });
  }

  // From the track prompt to a race of two players on track 1, both cars
  // going at the slow level.
  async function raceBothSlow(page) {
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? '), { timeout: 30000 });
    await page.keyboard.press('1');
    await page.waitForFunction(() => document.getElementById('canvas').height === 480, { timeout: 30000 });
    await page.keyboard.press('b');
    await pause(3400);  // the start signal
    await page.keyboard.press('w');
    await page.keyboard.press('o');
  }

  for (let i = 0; i < RUNS.length; ++i) {
    await t.test(`scripted: ${RUNS[i].name}: canvas and text equal the native run`, async () => {
      const expected = native(i);
      scriptFile(i);
      const args = ['--fps=99', ...RUNS[i].args].join(' ');
      const page = await openPage(`?script=/runs/run${i}.txt&args=${encodeURIComponent(args)}`);
      // The report on the text screen, the note of the last wait below it.
      await page.waitForFunction(() => window.tavoPage.lastWait, { timeout: 90000 });
      const waiting = await canvasRgba(page);
      const waitingText = textScreenRgba(expected.text, 0);
      assert.strictEqual(firstDifference(waiting.data, waitingText.rgba, waiting.width), null);
      await endTheLastWait(page);
      const s = await status(page);
      assert.strictEqual(page.failure, undefined);
      assert.strictEqual(s.exitStatus, 0);
      assert.strictEqual(s.text, expected.text);
      // The canvas: the introduction and the prompt on the text screen, the
      // race in its graphics mode, then the report on the text screen.
      assert.strictEqual(s.screens.length, 2);
      const [introduction, race] = s.screens;
      const introductionText = textScreenRgba(expected.text.slice(0, introduction.textLength));
      assert.deepStrictEqual([introduction.width, introduction.height], [introductionText.width, introductionText.height]);
      assert.strictEqual(firstDifference(introduction.data, introductionText.rgba, introduction.width), null);
      assert.ok(expected.text.slice(0, introduction.textLength).endsWith('Welche Bahn (1-9) ? '));
      assert.deepStrictEqual([race.width, race.height], [expected.picture.width, expected.picture.height]);
      assert.strictEqual(firstDifference(race.data, expected.rgba, race.width), null);
      const report = await canvasRgba(page);
      const reportText = textScreenRgba(expected.text);
      assert.deepStrictEqual([report.width, report.height], [reportText.width, reportText.height]);
      assert.strictEqual(firstDifference(report.data, reportText.rgba, report.width), null);
      await page.close();
    });
  }

  await t.test('the end of a run pages back: Page Up and Down, the arrows, the wheel; a key ends it', async () => {
    const expected = native(1);
    const query = `?script=/runs/run1.txt&args=${encodeURIComponent('--fps=99')}`;
    const page = await openPage(query);
    await page.waitForFunction(() => window.tavoPage.lastWait, { timeout: 90000 });
    const { width, height } = textScreenRgba(expected.text, 0);
    await page.mouse.move(width / 2, height / 2);  // over the canvas, for the wheel
    const wheel = (notches) => page.mouse.wheel({ deltaY: -100 * notches });
    // Each step moves the view from where the last one left it, within the
    // run's text (its earliest rows left the screen long ago).
    const steps = [
      { name: 'up', act: () => page.keyboard.press('ArrowUp'), lines: 1 },
      { name: 'the wheel away', act: () => wheel(1), lines: 3 },
      { name: 'down', act: () => page.keyboard.press('ArrowDown'), lines: -1 },
      { name: 'Page Up', act: () => page.keyboard.press('PageUp'), lines: 24 },
      { name: 'Page Up at the top', act: () => page.keyboard.press('PageUp'), lines: 24 },
      { name: 'the wheel away at the top', act: () => wheel(2), lines: 6 },
      { name: 'Page Down', act: () => page.keyboard.press('PageDown'), lines: -24 },
      { name: 'the wheel back, two notches', act: () => wheel(-2), lines: -6 },
      { name: 'down at the bottom', act: () => page.keyboard.press('ArrowDown'), lines: -1 },
    ];
    let back = 0;
    let furthest = 0;
    for (const step of steps) {
      const view = textScreenRgba(expected.text, back + step.lines);
      await step.act();
      await canvasShows(page, view, 10000).catch(() => assert.fail(`${step.name}: the view is not ${view.linesBack} lines back`));
      back = view.linesBack;
      furthest = Math.max(furthest, back);
    }
    assert.strictEqual(back, 0, 'the steps end on the screen itself');
    // Page Up went back to the run's first row, which had left the screen.
    const top = textScreenRgba(expected.text, 1e6).linesBack;
    assert.ok(top > 0 && furthest === top, `back ${furthest} of ${top} lines`);
    const s = await status(page);
    assert.strictEqual(s.ended, false, 'a paging key ended the wait');
    assert.ok((await page.$eval('#state', (e) => e.textContent)).includes('page back'));
    // Any other key ends it; the page keeps the last screen, without the note.
    await page.keyboard.press('x');
    await page.waitForFunction(() => window.tavoPage.ended, { timeout: 30000 });
    assert.strictEqual((await status(page)).exitStatus, 0);
    await canvasShows(page, textScreenRgba(expected.text), 10000);
    assert.strictEqual(await page.$eval('#state', (e) => e.textContent), 'ended – Restart plays again');
    // Restart during the wait: the waiting run lets go, the next one plays.
    await page.click('#restart');
    await page.waitForFunction(() => window.tavoPage.runs === 2 && window.tavoPage.lastWait, { timeout: 90000 });
    await page.click('#restart');
    await page.waitForFunction(() => window.tavoPage.runs === 3 && window.tavoPage.lastWait, { timeout: 90000 });
    assert.strictEqual(page.failure, undefined);
    await page.close();
  });

  await t.test('played at the keyboard: track choice, a race, a flown-off car, a picture, the report', async () => {
    const shot = async (name) => {
      if (process.env.TAVO_WEB_SHOTS) await page.screenshot({ path: path.join(process.env.TAVO_WEB_SHOTS, name) });
    };
    const page = await openPage('');
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? '), { timeout: 30000 });
    // The introduction and the prompt on the text screen, as the native program prints them.
    const introduction = await canvasRgba(page);
    const introductionText = textScreenRgba((await status(page)).text);
    assert.strictEqual(firstDifference(introduction.data, introductionText.rgba, introduction.width), null);
    await shot('introduction.png');
    // Keys that the prompt does not take change nothing; a held key is one
    // press however long it is held (the browser repeats its keydown).
    await page.keyboard.down('x');
    await page.keyboard.down('x');
    await page.keyboard.down('x');
    await page.keyboard.up('x');
    await page.keyboard.press('0');
    await page.keyboard.press('1');
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? 1'), { timeout: 30000 });
    assert.strictEqual((await status(page)).keysTaken, 3, 'x held, 0 and 1: three keys');
    // The plan, before the race, is the native plan of track 1.
    const nativePlan = native(0);
    await canvasShows(page, { width: 640, height: 480, rgba: nativePlan.rgba }, 30000);
    await shot('plan.png');
    const plan = await canvasRgba(page);

    // F12: a picture of the screen as a download, the same pixels.
    await page.keyboard.press('F12');
    await page.waitForFunction(() => window.tavoPage.pictures.length === 1, { timeout: 10000 });
    const pictureFile = path.join(downloads, 'tavo-0001.png');
    for (let waited = 0; !fs.existsSync(pictureFile) && waited < 10000; waited += 100) await pause(100);
    const picture = decodePalettePng(fs.readFileSync(pictureFile));
    assert.strictEqual(firstDifference(Array.from(rgbaOf(picture)), plan.data, plan.width), null);

    // A two-player race: both fast, into the first curve. The keys count
    // only from the start signal on: E and P again until both cars have
    // flown off, each with a beep, too fast for the curve.
    await pressTaken(page, 'b');
    const before = await canvasRgba(page);
    for (let tries = 0; tries < 60 && (await status(page)).bells < 2; ++tries) {
      await page.keyboard.press('e');
      await page.keyboard.press('p');
      await within(page, 500, () => window.tavoPage.bells >= 2);
    }
    assert.ok((await status(page)).bells >= 2, 'the cars did not fly off');
    const waiting1 = await canvasRgba(page);
    assert.notStrictEqual(firstDifference(before.data, waiting1.data, 640), null, 'the cars did not move');
    // A flown-off car waits: over the frames in which the program takes
    // a few keys (none of which drives), nothing moves.
    for (let i = 0; i < 8; ++i) await pressTaken(page, 'x');
    const waiting2 = await canvasRgba(page);
    assert.strictEqual(firstDifference(waiting1.data, waiting2.data, 640), null, 'a flown-off car moved');
    await shot('flown-off.png');
    // It may drive again from the fourth second after: keep asking until
    // frame after frame shows a car moving.
    let drivesAgain = false;
    for (let tries = 0; tries < 40 && !drivesAgain; ++tries) {
      const shown = (await status(page)).framesPresented;
      await pressTaken(page, 'w');
      await pressTaken(page, 'o');
      const a = await canvasRgba(page);
      if (!(await within(page, 500, (n) => window.tavoPage.framesPresented >= n + 10, shown))) continue;
      const b = await canvasRgba(page);
      drivesAgain = firstDifference(a.data, b.data, 640) !== null;
    }
    assert.ok(drivesAgain, 'no car drives again');
    await shot('again.png');

    // Esc twice: back to the menu, then the end of the program and its report.
    await pressTaken(page, 'Escape');
    await page.keyboard.press('Escape');
    await endTheLastWait(page);
    const s = await status(page);
    assert.strictEqual(page.failure, undefined);
    assert.strictEqual(s.exitStatus, 0);
    assert.ok(s.text.includes('Welche Bahn (1-9) ? 1\n'), 'the prompt echoes the chosen track only');
    assert.ok(s.text.includes('Bahn 1:  Rundkurs'), s.text);
    assert.ok(s.text.includes('Gute Fahrt!'), s.text);
    // The run's text beside the canvas, to select and copy.
    assert.strictEqual(await page.$eval('#transcript-text', (e) => e.textContent), s.text);
    // The report on the text screen.
    const report = await canvasRgba(page);
    assert.strictEqual(firstDifference(report.data, textScreenRgba(s.text).rgba, report.width), null);
    await shot('report.png');
    assert.ok(nativePlan.text.includes('Bahn 1:  Rundkurs'));
    await page.close();
  });

  await t.test('the canvas keeps the 4:3 shape of the monitor at any size of the page', async () => {
    const page = await openPage('');
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? '), { timeout: 30000 });
    // Wide, tall and square pages; at 1340 x 1000 the largest box (about
    // 1293 wide) is snapped down to twice the text mode's 640 columns.
    const sizes = [[1024, 800], [1600, 600], [500, 900], [800, 800], [1340, 1000]];
    for (const [width, height] of sizes) {
      await page.setViewport({ width, height });
      const box = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
        const area = document.getElementById('screen');
        const canvas = document.getElementById('canvas');
        resolve({
          areaWidth: area.clientWidth, areaHeight: area.clientHeight, columns: canvas.width,
          width: parseFloat(canvas.style.width), height: parseFloat(canvas.style.height),
        });
      })));
      const where = `page ${width} x ${height}: ${JSON.stringify(box)}`;
      assert.ok(Math.abs(box.width * 3 - box.height * 4) < 4, `not 4:3, ${where}`);
      assert.ok(box.width <= box.areaWidth && box.height <= box.areaHeight, `larger than the page, ${where}`);
      const fills = box.width === box.areaWidth || box.height === box.areaHeight;
      assert.ok(fills || box.width % box.columns === 0, `neither fills nor snapped, ${where}`);
      if (width === 1340) assert.deepStrictEqual([box.width, box.height], [1280, 960], where);
    }
    await page.close();
  });

  await t.test('a fast key held through a fly-off takes hold again at FAHREN', async () => {
    const page = await openPage('');
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? '), { timeout: 30000 });
    await page.keyboard.press('1');
    await page.waitForFunction(() => window.tavoPage.framesPresented > 0, { timeout: 30000 });
    await pause(500);
    await page.keyboard.press('b');
    await pause(3400);  // the start signal comes after three seconds
    // E pressed once and held: the browser sends its key-down once here.
    await page.keyboard.down('e');
    await page.waitForFunction(() => window.tavoPage.bells >= 1, { timeout: 15000 });
    await pause(300);
    // The plan only: the lane messages below it change at the start signal.
    const plan = async () => (await canvasRgba(page)).data.slice(0, 640 * 400 * 4);
    const flownOff = await plan();
    // Four seconds later the car may drive again (its rear swings back into
    // the slot then), and nothing else is typed: it drives on.
    let changed = false;
    for (let waited = 0; waited < 8000 && !changed; waited += 250) {
      await pause(250);
      changed = firstDifference(flownOff, await plan(), 640) !== null;
    }
    assert.ok(changed, 'the car never came back into its slot');
    await pause(300);
    const a = await plan();
    await pause(400);
    const b = await plan();
    await page.keyboard.up('e');
    assert.notStrictEqual(firstDifference(a, b, 640), null, 'the held key did not take hold after the wait');
    await page.keyboard.press('Escape');
    await pause(300);
    await page.keyboard.press('Escape');
    await endTheLastWait(page);
    await page.close();
  });

  // A phone held upright and on its side; touch, as puppeteer emulates it.
  const phone = (width, height) => ({
    viewport: { width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 1 },
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36',
  });
  // Where the canvas and the visible touch controls are, in CSS pixels.
  const touchLayout = (page) => page.evaluate(() => {
    const rect = (element) => {
      if (element === null || getComputedStyle(element).display === 'none') return null;
      const r = element.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    return {
      touch: document.body.classList.contains('touch'),
      screen: rect(document.getElementById('screen')),
      canvas: rect(document.getElementById('canvas')),
      left: rect(document.getElementById('pad-left')),
      right: rect(document.getElementById('pad-right')),
      digits: rect(document.getElementById('digits')),
      paging: rect(document.getElementById('paging')),
    };
  });
  const centre = async (page, selector) => {
    const box = await (await page.$(selector)).boundingBox();
    assert.ok(box, `${selector} is not shown`);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  const shots = process.env.TAVO_WEB_SHOTS;

  await t.test('without a keyboard: the desktop shows no touch controls', async () => {
    const page = await openPage('');
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? '), { timeout: 30000 });
    const layout = await touchLayout(page);
    assert.deepStrictEqual([layout.touch, layout.digits, layout.left, layout.right], [false, null, null, null]);
    await page.close();
  });

  await t.test('before the program runs the page says what it does: loading on a slow connection, a file from the disk', async () => {
    // A slow connection (400 kbit/s, 200 ms each way), in a context of its
    // own (nothing kept from another visit). What the page shows is looked
    // at every 10 ms from its first script on (a timer, which runs also
    // where the page is not in front and gets no display frames).
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.on('pageerror', (error) => { page.failure = error.message; });
    await page.setViewport({ width: 1280, height: 800 });
    await page.evaluateOnNewDocument(() => {
      window.shown = [];
      const looking = setInterval(() => {
        const box = document.getElementById('message');
        if (box === null) return;
        const frames = window.tavoPage ? window.tavoPage.framesPresented : 0;
        const seen = `${box.hidden ? 'hidden' : box.textContent} | ${frames > 0 ? 'the program' : 'nothing'}`;
        if (window.shown[window.shown.length - 1] !== seen) window.shown.push(seen);
        if (frames > 0) clearInterval(looking);
      }, 10);
    });
    const kbitPerSecond = 400;
    await page.emulateNetworkConditions({ download: kbitPerSecond * 125, upload: kbitPerSecond * 125, latency: 200 });
    await page.bringToFront();
    await page.goto(base + 'index.html', { waitUntil: 'domcontentloaded' });
    if (shots) {
      await page.waitForFunction(() => window.shown.length > 2, { timeout: 30000, polling: 10 });
      await page.screenshot({ path: path.join(shots, 'loading-1280x800.png') });
    }
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? ') &&
      window.shown[window.shown.length - 1] === 'hidden | the program', { timeout: 120000, polling: 50 });
    const shown = await page.evaluate(() => window.shown);
    const told = shown.join('\n');
    // While nothing of the program shows, the page says that it loads, with
    // the program's kilobytes as they come, then that it starts; then the
    // program's screen, the message gone. Never an empty page.
    assert.strictEqual(shown[0], 'Loading tavo … | nothing', told);
    assert.strictEqual(shown[shown.length - 1], 'hidden | the program', told);
    // (Starting takes a moment only: a display frame may not see it.)
    const before = shown.slice(1, -1).filter((seen) => seen !== 'Starting tavo … | nothing');
    const kilobytes = before.map((seen) => {
      const progress = /^Loading tavo … (\d+) KB of the program \| nothing$/.exec(seen);
      assert.ok(progress, `not the loading state: ${seen}\n${told}`);
      return Number(progress[1]);
    });
    assert.ok(kilobytes.length >= 3, `too few steps of progress on a slow connection:\n${told}`);
    for (let i = 1; i < kilobytes.length; ++i) assert.ok(kilobytes[i] > kilobytes[i - 1], told);
    // Counted from the first bytes up to the program's size.
    const programKb = Math.round(fs.statSync(path.join(WEB, 'tavo.wasm')).size / 1024);
    assert.ok(kilobytes[0] < programKb / 2 && kilobytes[kilobytes.length - 1] <= programKb, told);
    assert.strictEqual(page.failure, undefined);
    await context.close();

    // Opened as a file, the page cannot fetch its program: it says so and
    // how to serve it.
    const fromDisk = await browser.newPage();
    await fromDisk.setViewport({ width: 1280, height: 800 });
    await fromDisk.goto(`file://${path.join(WEB, 'index.html')}`);
    const says = await fromDisk.waitForFunction(() => {
      const box = document.getElementById('message');
      return !box.hidden && box.textContent.includes('web server') && box.textContent;
    }, { timeout: 30000, polling: 50 }).then((handle) => handle.jsonValue(), async () => fromDisk.$eval('#message', (b) => b.textContent));
    assert.ok(says.includes('scripts/web.sh') && says.includes('http://127.0.0.1:8032/'), says);
    if (shots) await fromDisk.screenshot({ path: path.join(shots, 'from-disk-1280x800.png') });
    await fromDisk.close();
  });

  await t.test('without a keyboard: taps choose a track and start a race; held buttons drive both lanes', async () => {
    for (const [width, height] of [[390, 844], [844, 390]]) {
      const where = `${width} x ${height}`;
      const page = await openPage('', null, { device: phone(width, height) });
      await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? '), { timeout: 30000 });
      // At the prompt only the digits; the canvas as large as the room beside or above them allows.
      let layout = await touchLayout(page);
      assert.ok(layout.touch && layout.digits !== null && layout.left === null && layout.right === null,
        `${where}: ${JSON.stringify(layout)}`);
      const fills = (l) => Math.abs(l.canvas.width - l.screen.width) < 1 || Math.abs(l.canvas.height - l.screen.height) < 1;
      assert.ok(fills(layout), `${where}: the canvas does not fill its room: ${JSON.stringify(layout)}`);
      if (width < height) {
        assert.ok(Math.abs(layout.canvas.width - width) < 1, `${where}: the canvas is narrower than the phone`);
        assert.ok(layout.digits.top >= layout.canvas.bottom - 1, `${where}: the digits are not below the canvas`);
      } else {
        assert.ok(layout.digits.right <= layout.canvas.left + 1, `${where}: the digits are not beside the canvas`);
      }
      if (shots) await page.screenshot({ path: path.join(shots, `touch-prompt-${width}x${height}.png`) });
      // A tap on the canvas opens nothing and types nothing.
      const taken = (await status(page)).keysTaken;
      await page.touchscreen.tap(layout.canvas.left + 10, layout.canvas.top + 10);
      await page.tap('#digits [data-key="3"]');
      await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? 3'), { timeout: 30000 });
      assert.strictEqual((await status(page)).keysTaken, taken + 1, 'the canvas typed a key');
      await page.waitForFunction(() => window.tavoPage.framesPresented > 1 && !document.body.classList.contains('prompt'),
        { timeout: 30000 });

      // The race keys, one lane on each side: beside the canvas on its side, below it upright.
      layout = await touchLayout(page);
      assert.ok(layout.digits === null && layout.left !== null && layout.right !== null, JSON.stringify(layout));
      assert.ok(layout.left.right <= layout.right.left, `${where}: the left lane's buttons are not on the left`);
      // (The canvas may stand out of its room by a fraction of a pixel, which is cut off.)
      const beside = width < height
        ? layout.left.top >= layout.canvas.bottom - 1 && layout.right.top >= layout.canvas.bottom - 1
        : layout.left.right <= layout.canvas.left + 1 && layout.right.left >= layout.canvas.right - 1;
      assert.ok(beside, `${where}: the lanes' buttons overlap the canvas: ${JSON.stringify(layout)}`);
      assert.ok(fills(layout), `${where}: the canvas does not fill its room: ${JSON.stringify(layout)}`);

      // B, then both thumbs on fast before the start signal and held: the
      // levels take hold after "FAHREN", and both cars fly off in the first curve.
      await page.tap('#pad-right [data-key="b"]');
      const fastLeft = await centre(page, '#pad-left [data-key="e"]');
      const fastRight = await centre(page, '#pad-right [data-key="p"]');
      const session = await page.createCDPSession();
      await session.send('Input.dispatchTouchEvent', {
        type: 'touchStart',
        touchPoints: [{ ...fastLeft, id: 1 }, { ...fastRight, id: 2 }],
      });
      const flewOff = await within(page, 20000, () => window.tavoPage.bells >= 2);
      if (shots) await page.screenshot({ path: path.join(shots, `touch-race-${width}x${height}.png`) });
      await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      assert.ok(flewOff, `${where}: the held buttons did not drive both cars off`);
      assert.strictEqual(await page.$$eval('.pad .held', (held) => held.length), 0, 'a button stays held');

      // Esc in the race and in the menu: the report, and the last wait.
      for (let tries = 0; tries < 60 && !(await page.evaluate(() => window.tavoPage.lastWait)); ++tries) {
        await page.tap('#pad-left [data-key="Escape"]');
        await within(page, 500, () => window.tavoPage.lastWait);
      }
      // There the buttons page the run's text and end it.
      layout = await touchLayout(page);
      assert.ok(layout.paging !== null && layout.left === null && layout.right === null && layout.digits === null,
        `${where}: ${JSON.stringify(layout)}`);
      const text = (await status(page)).text;
      await page.tap('#paging [data-key="PageUp"]');
      await canvasShows(page, textScreenRgba(text, 24), 10000);
      if (shots) await page.screenshot({ path: path.join(shots, `touch-paged-${width}x${height}.png`) });
      await page.tap('#paging [data-key="PageDown"]');
      await canvasShows(page, textScreenRgba(text, 0), 10000);
      assert.strictEqual((await status(page)).ended, false, 'paging ended the wait');
      await page.tap('#paging [data-key="Enter"]');
      await page.waitForFunction(() => window.tavoPage.ended, { timeout: 30000 });
      const s = await status(page);
      assert.strictEqual(s.exitStatus, 0);
      assert.ok(s.text.includes('Rennen 1 auf Bahn 3:  links Spieler, rechts Spieler'), s.text);
      assert.strictEqual(page.failure, undefined);
      await page.close();
    }
  });

  await t.test('a gamepad types its lane\'s keys, starts a race on its lane and drives it', async () => {
    // Two scripted pads in the standard layout; the page reads them
    // through navigator.getGamepads, as it reads real ones.
    const page = await openPage('', null, { setUp: () => {
      const pads = [null, null];
      window.padReads = 0;
      Object.defineProperty(navigator, 'getGamepads', {
        configurable: true,
        value: () => { window.padReads += 1; return pads.slice(); },
      });
      const buttons = () => Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      window.scriptedPad = {
        plug(index) {
          pads[index] = { index, id: `scripted ${index}`, connected: true, mapping: 'standard', buttons: buttons(), axes: [0, 0, 0, 0] };
          window.dispatchEvent(new Event('gamepadconnected'));
        },
        pull(index) {
          pads[index] = null;
          window.dispatchEvent(new Event('gamepaddisconnected'));
        },
        set(index, button, value) {
          pads[index].buttons[button] = { pressed: value > 0.5, touched: value > 0, value };
        },
      };
    } });
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? '), { timeout: 30000 });
    // No pad: the page reads none after its first look.
    const readsAlone = await page.evaluate(() => window.padReads);
    await pause(300);
    assert.strictEqual(await page.evaluate(() => window.padReads), readsAlone, 'the page reads pads while there are none');
    await page.keyboard.press('1');
    await page.waitForFunction(() => window.tavoPage.framesPresented > 1, { timeout: 30000 });

    // What each button and the trigger types, kept from the program: pad 0
    // drives the left lane, pad 1 the right one (A: 0, B: 1, X: 2, Y: 3,
    // the right trigger: 7, Back: 8, Start: 9).
    await page.evaluate(() => {
      window.typed = [];
      window.passKeys = false;
      const keys = window.tavoKeys;
      const press = keys.press;
      const release = keys.release;
      keys.press = (key) => { window.typed.push(`+${key}`); if (window.passKeys) press(key); };
      keys.release = (key) => { window.typed.push(`-${key}`); if (window.passKeys) release(key); };
      window.scriptedPad.plug(0);
      window.scriptedPad.plug(1);
    });
    const steps = [
      [0, 2, 1, '+q -q'], [0, 2, 0, ''], [0, 0, 1, '+w'], [0, 1, 1, '-w +e'], [0, 0, 0, ''], [0, 1, 0, '-e'],
      [0, 9, 1, '+l -l'], [0, 9, 0, ''], [0, 3, 1, '+b -b'], [0, 3, 0, ''], [0, 8, 1, '+Escape -Escape'], [0, 8, 0, ''],
      [1, 2, 1, '+i -i'], [1, 2, 0, ''], [1, 0, 1, '+o'], [1, 0, 0, '-o'], [1, 1, 1, '+p'], [1, 1, 0, '-p'],
      [1, 9, 1, '+r -r'], [1, 9, 0, ''],
      // The trigger's steps, each left only a margin past its edge.
      [0, 7, 0.2, ''], [0, 7, 0.3, '+w'], [0, 7, 0.7, ''], [0, 7, 0.8, '-w +e'], [0, 7, 0.7, ''],
      [0, 7, 0.5, '-e +w'], [0, 7, 0.22, ''], [0, 7, 0.1, '-w +q -q'], [1, 7, 1, '+p'], [1, 7, 0, '-p +i -i'],
    ];
    for (const [pad, button, value, expected] of steps) {
      const seen = await page.evaluate(async (index, which, v) => {
        window.typed = [];
        window.scriptedPad.set(index, which, v);
        // Three display frames: the pads are read once a frame.
        for (let i = 0; i < 3; ++i) await new Promise((resolve) => requestAnimationFrame(resolve));
        return window.typed.join(' ');
      }, pad, button, value);
      assert.strictEqual(seen, expected, `pad ${pad}, button ${button} at ${value}`);
    }
    // A pad pulled out while its car drives lets the car roll.
    const pulled = await page.evaluate(async () => {
      window.typed = [];
      window.scriptedPad.set(1, 1, 1);
      await new Promise((resolve) => requestAnimationFrame(resolve));
      await new Promise((resolve) => requestAnimationFrame(resolve));
      window.scriptedPad.pull(1);
      for (let i = 0; i < 3; ++i) await new Promise((resolve) => requestAnimationFrame(resolve));
      return window.typed.join(' ');
    });
    assert.strictEqual(pulled, '+p -p +i -i');

    // Start on the first pad: a race on the left lane against the computer;
    // the trigger held down through the start signal drives the car off
    // the track in the first curve.
    await page.evaluate(() => {
      window.passKeys = true;
      window.scriptedPad.set(0, 9, 1);
    });
    await page.waitForFunction(() => window.typed.includes('+l'), { timeout: 10000, polling: 50 });
    await page.evaluate(() => {
      window.scriptedPad.set(0, 9, 0);
      window.scriptedPad.set(0, 7, 1);
    });
    assert.ok(await within(page, 20000, () => window.tavoPage.bells >= 1), 'the pad did not drive the car off');
    await page.evaluate(() => window.scriptedPad.set(0, 7, 0));
    // Back in the race and in the menu: the program ends.
    for (let tries = 0; tries < 60 && !(await page.evaluate(() => window.tavoPage.ended)); ++tries) {
      await page.evaluate(() => window.scriptedPad.set(0, 8, 1));
      await pause(100);
      await page.evaluate(() => window.scriptedPad.set(0, 8, 0));
      await within(page, 400, () => window.tavoPage.ended);
    }
    const s = await status(page);
    assert.strictEqual(s.exitStatus, 0);
    assert.ok(s.text.includes('Rennen 1 auf Bahn 1:  links Spieler, rechts Computer'), s.text);
    // Both pads gone: the page stops reading them.
    await page.evaluate(() => window.scriptedPad.pull(0));
    await pause(100);
    const readsAfter = await page.evaluate(() => window.padReads);
    await pause(300);
    assert.strictEqual(await page.evaluate(() => window.padReads), readsAfter, 'the page reads pads after the last went');
    assert.strictEqual(page.failure, undefined);
    await page.close();
  });

  await t.test('a race at the keyboard, recorded in the page, replays natively to the same pixels and text', async () => {
    const page = await openPage(`?args=${encodeURIComponent('--record /rec.txt')}`);
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? '), { timeout: 30000 });
    await page.keyboard.press('2');
    await page.waitForFunction(() => window.tavoPage.framesPresented > 1, { timeout: 30000 });
    await page.keyboard.press('b');
    await pause(3300);
    await page.keyboard.press('w');
    await page.keyboard.press('e');
    await pause(1500);
    await page.keyboard.press('i');
    await page.keyboard.press('q');
    await pause(600);
    await page.keyboard.press('o');
    await pause(1200);
    await pressTaken(page, 'Escape');
    await page.keyboard.press('Escape');
    await endTheLastWait(page);
    const s = await status(page);
    assert.strictEqual(s.exitStatus, 0);
    const recording = await page.evaluate(() => window.tavoPage.readFile('/rec.txt'));
    assert.ok(recording && recording.includes('at '), `no keys recorded: ${recording}`);
    const file = path.join(work, 'page-recording.txt');
    fs.writeFileSync(file, recording);
    const shot = path.join(work, 'replayed.png');
    const replay = spawnSync(NATIVE, ['--headless', '--replay', file, '--screenshot', shot], {
      cwd: work, input: '', timeout: 60000,
    });
    assert.strictEqual(replay.status, 0, replay.stderr.toString());
    assert.strictEqual(s.text, replay.stdout.toString('utf8'));
    const race = s.screens[s.screens.length - 1];
    const replayed = decodePalettePng(fs.readFileSync(shot));
    assert.deepStrictEqual([race.width, race.height], [replayed.width, replayed.height]);
    assert.strictEqual(firstDifference(race.data, rgbaOf(replayed), race.width), null);
    await page.close();
  });

  await t.test('where nothing moves, the page sleeps through the frames: they still count, and keys still come', async () => {
    // Counts the timers the page sets: a program woken for every frame sets one a frame.
    const setUp = () => {
      window.timersSet = 0;
      const setTimeoutOfThePage = window.setTimeout;
      window.setTimeout = function (...args) {
        window.timersSet += 1;
        return setTimeoutOfThePage.apply(this, args);
      };
    };
    const page = await openPage(`?args=${encodeURIComponent('--fps=60 --record /still.txt')}`, null, { setUp });
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? '), { timeout: 30000 });
    await page.keyboard.press('3');
    await page.waitForFunction(() => window.tavoPage.framesPresented > 1, { timeout: 30000 });
    await pause(1000);
    const timersBefore = await page.evaluate(() => window.timersSet);
    await pause(2000);
    const timers = (await page.evaluate(() => window.timersSet)) - timersBefore;
    assert.ok(timers < 40, `${timers} timers in 2 s at the menu, where 60 frames a second would set 120`);
    // Keys typed while it sleeps are taken: the left car drives at the
    // menu after its start signal, and rolls to a stop.
    await pressTaken(page, 'w');
    await pause(2500);
    await pressTaken(page, 'q');
    await pause(2500);
    await pressTaken(page, 'Escape');
    await endTheLastWait(page);
    const s = await status(page);
    assert.strictEqual(s.exitStatus, 0);
    // Every second of the clock had its 60 frames (the first and the last
    // are cut short), as the recording's clock lines tell.
    const recording = await page.evaluate(() => window.tavoPage.readFile('/still.txt'));
    const seconds = [...recording.matchAll(/^second (\d+) /gm)].map((m) => Number(m[1]));
    const frames = seconds.slice(2).map((frame, i) => frame - seconds[i + 1]);
    assert.ok(frames.length >= 6 && frames.every((n) => Math.abs(n - 60) <= 3), `frames a second: ${frames}`);
    const rate = /Computerleistung: +(\d+) Bilder/.exec(s.text);
    assert.ok(rate && Math.abs(Number(rate[1]) - 60) <= 3, `the report: ${rate && rate[0]}`);
    // And the run replays natively to the same text.
    const file = path.join(work, 'still-recording.txt');
    fs.writeFileSync(file, recording);
    const replay = spawnSync(NATIVE, ['--headless', '--replay', file], { cwd: work, input: '', timeout: 60000 });
    assert.strictEqual(replay.status, 0, replay.stderr.toString());
    assert.strictEqual(s.text, replay.stdout.toString('utf8'));
    await page.close();
  });

  await t.test('a pause stops the race and its clock, whichever way it comes and goes', async () => {
    const page = await openPage(`?args=${encodeURIComponent('--record /pause.txt')}`);
    await raceBothSlow(page);
    const hidden = (on) => page.evaluate((value) => {
      Object.defineProperty(document, 'hidden', { value, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, on);
    const pauses = [
      { name: 'the Pause key', begin: () => page.keyboard.press('Pause'), end: () => page.keyboard.press('Pause') },
      { name: 'Space in the race', begin: () => page.keyboard.press('Space'), end: () => page.keyboard.press('Space') },
      {
        name: 'the button',
        begin: () => page.click('#pause-button'),
        end: async () => {
          await page.keyboard.press('Enter');  // the button keeps the focus and takes Enter
          await page.focus('#canvas');
        },
      },
      { name: 'the page hidden', begin: () => hidden(true), end: () => hidden(false) },
      {
        name: 'the window left',
        begin: () => page.evaluate(() => window.dispatchEvent(new Event('blur'))),
        end: () => page.evaluate(() => window.dispatchEvent(new Event('focus'))),
      },
    ];
    for (const p of pauses) {
      await p.begin();
      await pause(300);
      const still = await canvasRgba(page);
      assert.strictEqual((await status(page)).paused, true, p.name);
      // Keys typed meanwhile are for nobody.
      await page.keyboard.press('e');
      await pause(1700);
      const later = await canvasRgba(page);
      assert.strictEqual(firstDifference(still.data, later.data, 640), null, `the race went on during ${p.name}`);
      await p.end();
      await pause(700);
      assert.strictEqual((await status(page)).paused, false, p.name);
      const after = await canvasRgba(page);
      assert.notStrictEqual(firstDifference(later.data, after.data, 640), null, `the race stood still after ${p.name}`);
    }
    await page.keyboard.press('Escape');
    await pause(300);
    await page.keyboard.press('Escape');
    await endTheLastWait(page);
    // The race's clock stood still: the recorded seconds go up one by one,
    // with no jump over the ten seconds of pauses, at the pace of the frames.
    const recording = await page.evaluate(() => window.tavoPage.readFile('/pause.txt'));
    const seconds = recording.split('\n').filter((l) => l.startsWith('second ')).map((l) => l.split(' ').map(Number));
    assert.ok(seconds.length >= 8, recording);
    for (let i = 1; i < seconds.length; ++i) {
      assert.strictEqual(seconds[i][2] - seconds[i - 1][2], 1, `a jump of the clock at frame ${seconds[i][1]}`);
    }
    // E (fast) was typed only during the pauses.
    const keysRead = recording.split('\n').filter((l) => l.startsWith('at ')).map((l) => l.split(' ').slice(2)).flat();
    assert.ok(keysRead.includes('w') && keysRead.includes('o'), recording);
    assert.ok(!keysRead.includes('e'), `a key typed during a pause reached the race: ${recording}`);
    await page.close();
  });

  await t.test('the keyboard alone: Tab leaves the canvas, buttons take Enter and Space, the browser keeps its keys', async () => {
    const page = await openPage('');
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? '), { timeout: 30000 });
    const focused = () => page.evaluate(() => document.activeElement.id);
    assert.strictEqual(await focused(), 'canvas');
    assert.ok((await page.$eval('#canvas', (c) => c.getAttribute('aria-label'))).length > 0, 'the canvas has no label');
    await page.keyboard.press('Tab');
    assert.strictEqual(await focused(), 'file', 'Tab does not reach the file input');
    await page.keyboard.press('Tab');
    assert.strictEqual(await focused(), 'restart');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.tavoPage.runs === 2, { timeout: 10000 });
    assert.strictEqual(await focused(), 'canvas', 'after Restart the keys go to the program');
    for (const next of ['file', 'restart', 'build', 'mine', 'share', 'pause-button']) {
      await page.keyboard.press('Tab');
      assert.strictEqual(await focused(), next);
    }
    await page.keyboard.press('Space');
    assert.strictEqual((await status(page)).paused, true, 'Space on the pause button');
    await page.keyboard.press('Space');
    assert.strictEqual((await status(page)).paused, false);
    // A focused control shows it.
    const outline = await page.$eval('#pause-button', (b) => getComputedStyle(b).outlineStyle);
    assert.notStrictEqual(outline, 'none', 'no visible focus');
    // Nothing typed on the buttons reached the program's prompt.
    await page.focus('#canvas');
    const keys = [
      { key: 'F5', taken: false },
      { key: 'F11', taken: false },
      { key: 'ArrowLeft', alt: true, taken: false },
      { key: 'r', ctrl: true, taken: false },
      { key: 'Tab', taken: false },
      { key: 'F1', taken: true },
      { key: 'q', taken: true },
      { key: 'ArrowLeft', taken: true },
    ];
    for (const k of keys) {
      const taken = await page.evaluate((k) => {
        const event = new KeyboardEvent('keydown', { key: k.key, altKey: !!k.alt, ctrlKey: !!k.ctrl, bubbles: true, cancelable: true });
        document.getElementById('canvas').dispatchEvent(event);
        return event.defaultPrevented;
      }, k);
      assert.strictEqual(taken, k.taken, `${k.alt ? 'Alt+' : ''}${k.ctrl ? 'Ctrl+' : ''}${k.key}`);
    }
    await page.close();
  });

  await t.test('the screen and the pace are chosen on the page', async () => {
    const page = await openPage('');
    // A choice made while the plan is shown asks first; the test says yes.
    const asked = [];
    page.on('dialog', (dialog) => {
      asked.push(dialog.message());
      dialog.accept();
    });
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? '), { timeout: 30000 });
    const choices = [
      { select: '#screen-choice', value: 'h', args: 'h', mode: [720, 348] },
      { select: '#pace', value: '50', args: 'h --fps=50', mode: [720, 348] },
      { select: '#screen-choice', value: 'c', args: 'c --fps=50', mode: [640, 200] },
      { select: '#screen-choice', value: '', args: '--fps=50', mode: [640, 480] },
    ];
    for (const [i, c] of choices.entries()) {
      await page.select(c.select, c.value);
      await page.waitForFunction((runs) => window.tavoPage.runs === runs && window.tavoPage.text.includes('Welche Bahn'),
        { timeout: 30000 }, i + 2);
      assert.strictEqual(new URL(page.url()).searchParams.get('args'), c.args);
      await page.keyboard.press('1');
      await page.waitForFunction((w, h) => {
        const canvas = document.getElementById('canvas');
        return canvas.width === w && canvas.height === h;
      }, { timeout: 30000 }, ...c.mode);
    }
    assert.strictEqual(asked.length, choices.length - 1, asked.join('\n'));
    await page.close();
  });

  await t.test('what the program says outside its screen is shown on the page', async () => {
    fs.writeFileSync(path.join(work, 'bad-script.txt'), 'keys 1\nat x B\n');
    const nativeSays = (args) => {
      const r = spawnSync(NATIVE, args, { cwd: work, input: '', timeout: 30000 });
      return (r.stdout.toString('utf8') + r.stderr.toString('utf8')).trim();
    };
    const cases = [
      { query: '?args=--bogus', says: nativeSays(['--bogus']) },
      { query: '?args=--fps=200', says: nativeSays(['--fps=200']) },
      { query: '?args=--help', says: nativeSays(['--help']) },
      { query: '?args=--version', says: nativeSays(['--version']) },
      { query: '?script=/runs/bad-script.txt', says: nativeSays(['--headless', '--script', 'bad-script.txt']).replace('bad-script.txt', '/script.txt') },
      { query: '?script=/runs/no-such-script.txt', says: 'The script /runs/no-such-script.txt cannot be loaded: 404' },
      { query: '?args=--headless', says: '--headless has no place in the page' },
    ];
    for (const c of cases) {
      assert.ok(c.says.length > 0, c.query);
      const page = await openPage(c.query);
      await page.waitForFunction((says) => {
        const box = document.getElementById('message');
        return !box.hidden && box.textContent.includes(says);
      }, { timeout: 30000 }, c.says).catch(async () => {
        const shown = await page.$eval('#message', (b) => (b.hidden ? '(hidden) ' : '') + b.textContent);
        assert.fail(`${c.query}: the page shows ${JSON.stringify(shown)}, not ${JSON.stringify(c.says)}`);
      });
      await page.close();
    }
  });

  await t.test('an own database from the file picker is raced', async () => {
    const own = path.join(work, 'EIGEN.GB1');
    const shipped = fs.readFileSync(path.join(ROOT, 'data', 'TAVO.GB1'), 'latin1');
    fs.writeFileSync(own, shipped.replace('\r\nRundkurs\r\n', '\r\nMeine Bahn\r\n'), 'latin1');
    const page = await openPage('');
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn'), { timeout: 30000 });
    const input = await page.$('#file');
    await input.uploadFile(own);
    await page.waitForFunction(() => window.tavoPage.runs === 2 && window.tavoPage.text.includes('Welche Bahn'),
      { timeout: 30000 });
    await page.keyboard.press('1');
    await page.waitForFunction(() => window.tavoPage.framesPresented > 0, { timeout: 30000 });
    // The frame counted may still be the text screen's, and the race discards
    // the keys waiting when it begins: Esc again until the program has ended.
    for (let tries = 0; tries < 60 && !(await page.evaluate(() => window.tavoPage.ended)); ++tries) {
      const taken = (await status(page)).keysTaken;
      await page.keyboard.press('Escape');
      await within(page, 2000, (n) => window.tavoPage.keysTaken > n || window.tavoPage.ended, taken);
    }
    await page.waitForFunction(() => window.tavoPage.ended, { timeout: 30000 });
    const s = await status(page);
    assert.ok(s.text.includes('Bahn 1:  Meine Bahn'), s.text);
    await page.close();
  });

  // The Esc of the race's menu ends the program; Esc until it has ended
  // (the race discards the keys waiting when it begins).
  async function raceTrackOne(page) {
    await page.keyboard.press('1');
    await page.waitForFunction(() => window.tavoPage.framesPresented > 0, { timeout: 30000 });
    for (let tries = 0; tries < 60 && !(await page.evaluate(() => window.tavoPage.ended)); ++tries) {
      await page.keyboard.press('Escape');
      await pause(500);
    }
    await page.waitForFunction(() => window.tavoPage.ended, { timeout: 30000 });
    return status(page);
  }

  const TRACKS = '/home/web_user/.local/share/tavo/tracks.gb1';

  // A new page (in context, or a context of its own), from its prompt into the builder.
  async function openTheBuilder(context) {
    const page = await openPage('', context);
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn'), { timeout: 30000 });
    await page.click('#build');
    await page.waitForFunction(() => window.tavoPage.runs === 2 && window.tavoPage.framesPresented > 0,
      { timeout: 30000 });
    return page;
  }

  // In the builder: track 1's oval, as docs/tracks.md builds it, with the
  // closing text name, not saved yet.
  async function buildOval(page, name) {
    const keys = ['l', 'Tab', 'Tab', 'Tab', 'Tab', 'PageUp', 'ArrowLeft', 'Tab', 'Tab', ...Array(20).fill('PageUp'),
      'c', '-', '-', 'F4'];
    for (const key of keys) await pressTaken(page, key);
    for (const letter of name) await pressTaken(page, letter === ' ' ? 'Space' : letter);
    await pressTaken(page, 'Enter');
  }

  // The oval, saved (W) and written back into the browser.
  async function buildOvalAndKeepIt(page) {
    await buildOval(page, 'Meine Ovalbahn');
    const keptBefore = await page.evaluate(() => window.tavoPage.folderKept);
    await pressTaken(page, 'w');
    await page.waitForFunction((n) => window.tavoPage.folderKept > n, { timeout: 30000 }, keptBefore);
  }

  await t.test('a track saved just before Restart is kept for the next run and the next visit', async () => {
    const page = await openTheBuilder();
    await buildOval(page, 'Rasch gesichert');
    // Restart at once after the save, before the page has written the
    // folder back on its own.
    await pressTaken(page, 'w');
    await page.evaluate(() => document.getElementById('restart').click());
    // The builder again, with the folder read.
    await page.waitForFunction(() => window.tavoPage.runs === 3 && window.tavoPage.framesPresented > 0,
      { timeout: 30000 });
    const kept = () => page.evaluate((file) => window.tavoPage.readFile(file) || '', TRACKS);
    const readWithIt = await page.waitForFunction((file) => (window.tavoPage.readFile(file) || '').includes('Rasch gesichert'),
      { timeout: 10000 }, TRACKS).then(() => true, () => false);
    assert.ok(readWithIt, `the next run's folder: ${await kept()}`);
    await page.reload();
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn'), { timeout: 30000 });
    assert.ok((await kept()).includes('Rasch gesichert'), `the next visit's folder: ${await kept()}`);
    await page.close();
  });

  await t.test('the builder in the page: a track built, kept in the browser, raced, shared by a link', async () => {
    const page = await openTheBuilder();
    await buildOvalAndKeepIt(page);
    const kept = () => page.evaluate((file) => window.tavoPage.readFile(file) || '', TRACKS);
    assert.ok((await kept()).includes('\r\nM2000\r\nN4L180\r\n2\r\nM1998\r\nN4L180\r\n3\r\nE\r\n'), await kept());
    if (process.env.TAVO_WEB_SHOTS) await page.screenshot({ path: path.join(process.env.TAVO_WEB_SHOTS, 'builder.png') });

    // The next visit finds the track; My tracks (E and the digit at the
    // prompt) races it.
    await page.reload();
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn'), { timeout: 30000 });
    assert.ok((await kept()).includes('Meine Ovalbahn'));
    await page.click('#mine');
    await page.waitForFunction(() => window.tavoPage.runs === 2 && window.tavoPage.text.includes('Welche Bahn'),
      { timeout: 30000 });
    await pressTaken(page, 'e');
    const raced = await raceTrackOne(page);
    assert.ok(raced.text.includes('Bahn 1:  Meine Ovalbahn'), raced.text);

    // Share: a link that carries the track to a browser that has none.
    await page.click('#share');
    const link = await page.evaluate(() => window.tavoPage.sharedLink);
    assert.ok(link && link.includes('#track='), link);
    await page.close();
    const friend = await openPage(link.slice(link.indexOf('#')));
    await friend.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn'), { timeout: 30000 });
    assert.ok((await status(friend)).linkMessage.includes('choose 1'));
    const friends = await raceTrackOne(friend);
    assert.ok(friends.text.includes('Bahn 1:  Meine Ovalbahn'), friends.text);
    await friend.close();

    // A damaged link (a sign changed inside the track, or the link cut
    // short): a clear message, and the shipped tracks.
    const data = link.indexOf('#track=') + '#track='.length;
    const middle = data + Math.floor((link.indexOf('.', data) - data) / 2);
    const changed = link.slice(0, middle) + (link[middle] === 'A' ? 'B' : 'A') + link.slice(middle + 1);
    for (const damaged of [changed, link.slice(0, middle)]) {
      const other = await openPage(damaged.slice(damaged.indexOf('#')));
      await other.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn'), { timeout: 30000 });
      assert.ok((await status(other)).linkMessage.includes('carries no track'), damaged);
      assert.ok((await other.evaluate(() => document.getElementById('state').textContent)).includes('shipped tracks'));
      const shipped = await raceTrackOne(other);
      assert.ok(shipped.text.includes('Bahn 1:  Rundkurs'), shipped.text);
      await other.close();
    }
  });

  await t.test('a faulty own database gives the error report, which waits for E', async () => {
    const empty = path.join(work, 'LEER.GB1');
    fs.writeFileSync(empty, '');
    const page = await openPage('');
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn'), { timeout: 30000 });
    await (await page.$('#file')).uploadFile(empty);
    await page.waitForFunction(() => window.tavoPage.runs === 2 && window.tavoPage.text.includes('bitte Taste E'),
      { timeout: 30000 });
    // The report takes x and goes on waiting: it takes the next key too.
    await pressTaken(page, 'x');
    await pressTaken(page, 'y');
    assert.strictEqual((await status(page)).ended, false, 'the report did not wait for E');
    await page.keyboard.press('e');
    await endTheLastWait(page, 'x');
    const s = await status(page);
    assert.notStrictEqual(s.exitStatus, 0);
    // The message names the visitor's file, as chosen.
    assert.ok(s.text.includes('Datei:  LEER.GB1 fehlerhaft.'), s.text);
    assert.ok(s.text.endsWith('* Programm-Abbruch *\n'), s.text);
    const screen = await canvasRgba(page);
    assert.strictEqual(firstDifference(screen.data, textScreenRgba(s.text).rgba, screen.width), null);
    if (process.env.TAVO_WEB_SHOTS) await page.screenshot({ path: path.join(process.env.TAVO_WEB_SHOTS, 'error.png') });
    // Restart races the same file again; "Shipped tracks" brings the shipped ones back.
    assert.strictEqual(await page.$eval('#state', (e) => e.textContent), 'ended – Restart plays again');
    await page.click('#restart');
    await page.waitForFunction(() => window.tavoPage.runs === 3 && window.tavoPage.text.includes('bitte Taste E'),
      { timeout: 30000 });
    assert.strictEqual(await page.$eval('#shipped', (b) => b.hidden), false, 'no way back to the shipped tracks');
    await page.click('#shipped');
    await page.waitForFunction(() => window.tavoPage.runs === 4 && window.tavoPage.text.includes('Welche Bahn'),
      { timeout: 30000 });
    assert.ok(!(await status(page)).text.includes('fehlerhaft'));
    assert.strictEqual(await page.$eval('#shipped', (b) => b.hidden), true);
    await page.close();
  });

  await t.test('the kept folder is read while the program starts: its first look into it waits, nothing is missed', async () => {
    const context = await browser.createBrowserContext();
    const first = await openTheBuilder(context);
    await buildOvalAndKeepIt(first);
    const tracks = await first.evaluate((file) => window.tavoPage.readFile(file), TRACKS);
    assert.ok(tracks && tracks.includes('Meine Ovalbahn'), tracks);
    await first.close();
    // The next visit, with the browser's storage of the folder held busy
    // (a transaction on the store emscripten's IDBFS reads, kept going)
    // until the test lets it go: the program starts and shows its
    // introduction, but the track prompt, which offers the tracks kept in
    // the folder, waits for the folder.
    const holdFolder = () => {
      const opening = indexedDB.open('/home/web_user/.local/share/tavo');
      opening.onsuccess = () => {
        const store = opening.result.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
        const keepGoing = () => { store.get('nothing').onsuccess = () => { if (!window.folderLetGo) keepGoing(); }; };
        keepGoing();
        window.folderHeld = true;
      };
    };
    const again = await openPage('', context, { setUp: holdFolder });
    await again.waitForFunction(() => window.folderHeld && window.tavoPage.framesPresented > 0 &&
      window.tavoPage.text.includes('Autorennbahn'), { timeout: 30000 });
    let s = await status(again);
    assert.ok(!s.text.includes('Welche Bahn'), `the prompt did not wait for the folder:\n${s.text}`);
    await again.evaluate(() => { window.folderLetGo = true; });
    await again.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? '), { timeout: 30000 });
    // The prompt knew the kept tracks (the title says how to choose them),
    // and the folder holds them whole.
    assert.ok((await again.title()).includes('eigene Bahnen'), await again.title());
    assert.strictEqual(await again.evaluate((file) => window.tavoPage.readFile(file), TRACKS), tracks);
    await again.keyboard.press('Escape');
    await endTheLastWait(again);
    s = await status(again);
    assert.strictEqual(again.failure, undefined);
    assert.strictEqual(s.exitStatus, 0);
    await again.close();
    await context.close();
  });

  await t.test('records and the own database are kept between visits', async () => {
    const context = await browser.createBrowserContext();
    const USER_FOLDER = '/home/web_user/.local/share/tavo';
    const page = await openPage('', context);
    await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? '), { timeout: 30000 });
    assert.strictEqual(await page.evaluate((f) => window.tavoPage.readFile(f), `${USER_FOLDER}/records.txt`), null);
    // A race with laps: the records are written when the program ends.
    await raceBothSlow(page);
    await pause(16000);
    await page.keyboard.press('Escape');
    await pause(300);
    await page.keyboard.press('Escape');
    await endTheLastWait(page);
    await page.waitForFunction(() => window.tavoPage.folderKept > 0, { timeout: 30000 });
    const records = await page.evaluate((f) => window.tavoPage.readFile(f), `${USER_FOLDER}/records.txt`);
    assert.ok(records && records.includes('Tr1'), `no records written: ${records}`);
    const own = path.join(work, 'MEINE.GB1');
    const shipped = fs.readFileSync(path.join(ROOT, 'data', 'TAVO.GB1'), 'latin1');
    fs.writeFileSync(own, shipped.replace('\r\nRundkurs\r\n', '\r\nMeine Bahn\r\n'), 'latin1');
    await (await page.$('#file')).uploadFile(own);
    await page.waitForFunction(() => window.tavoPage.runs === 2, { timeout: 30000 });
    await page.close();
    // The next visit: the same records, and the own database raced again.
    const again = await openPage('', context);
    await again.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? '), { timeout: 30000 });
    assert.strictEqual(await again.evaluate((f) => window.tavoPage.readFile(f), `${USER_FOLDER}/records.txt`), records);
    assert.strictEqual(await again.$eval('#state', (e) => e.textContent), 'own tracks: MEINE.GB1');
    await again.keyboard.press('1');
    await again.waitForFunction(() => document.getElementById('canvas').height === 480, { timeout: 30000 });
    for (let tries = 0; tries < 60 && !(await again.evaluate(() => window.tavoPage.ended)); ++tries) {
      await again.keyboard.press('Escape');
      await pause(500);
    }
    assert.ok((await status(again)).text.includes('Bahn 1:  Meine Bahn'));
    await again.close();
    await context.close();
  });
});
