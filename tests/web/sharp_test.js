// The picture as the browser shows it, read back from chromium's own
// screenshots: at a whole multiple pixel for pixel, enlarged sharp, and
// shrunk with every stroke of the glyphs still there and every gap between
// two strokes still open (no bar of an E, no dash of "-----" lost).
//   TAVO_WEB=build-web node --test tests/web/sharp_test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');

const ROOT = path.resolve(__dirname, '..', '..');
const WEB = path.resolve(process.env.TAVO_WEB || path.join(ROOT, 'build-web'));
const NODE_ONLY = process.env.TAVO_WEB_NODE_ONLY === '1';

// A stroke is seen when some screen pixel over it keeps this share of its
// brightness; a gap stays open when some screen pixel over it is at most
// this share of the strokes beside it.
const STROKE_KEPT = 0.25;
const GAP_OPEN = 0.8;

// The screen pixels over each canvas pixel: those whose centres lie in its
// footprint, or the one under the footprint's centre when it is narrower.
function footprints(size, offset, scale, screenSize) {
  const spans = [];
  for (let i = 0; i < size; ++i) {
    const from = offset + i * scale;
    const to = from + scale;
    let first = Math.ceil(from - 0.5);
    let last = Math.ceil(to - 0.5) - 1;
    if (last < first) first = last = Math.floor((from + to) / 2);
    spans.push([Math.max(first, 0), Math.min(last, screenSize - 1)]);
  }
  return spans;
}

// What the screen lost of the canvas: strokes (lit canvas pixels) that no
// screen pixel shows, and gaps (a dark pixel between two lit ones, across
// or down) that the screen fills.
function lostOnScreen(canvas, screen, box) {
  const at = (image, x, y) => image.data[(y * image.width + x) * 4];  // red: the text is grey
  const columns = footprints(canvas.width, box.x, box.width / canvas.width, screen.width);
  const rows = footprints(canvas.height, box.y, box.height / canvas.height, screen.height);
  const lost = { strokes: 0, gaps: 0, where: null };
  for (let y = 0; y < canvas.height; ++y) {
    for (let x = 0; x < canvas.width; ++x) {
      let brightest = 0;
      let darkest = 255;
      for (let sy = rows[y][0]; sy <= rows[y][1]; ++sy) {
        for (let sx = columns[x][0]; sx <= columns[x][1]; ++sx) {
          const v = at(screen, sx, sy);
          brightest = Math.max(brightest, v);
          darkest = Math.min(darkest, v);
        }
      }
      const v = at(canvas, x, y);
      if (v > 0) {
        if (brightest < STROKE_KEPT * v) {
          lost.strokes += 1;
          lost.where = lost.where || `stroke at ${x}, ${y}`;
        }
        continue;
      }
      const across = x > 0 && x + 1 < canvas.width ? Math.min(at(canvas, x - 1, y), at(canvas, x + 1, y)) : 0;
      const down = y > 0 && y + 1 < canvas.height ? Math.min(at(canvas, x, y - 1), at(canvas, x, y + 1)) : 0;
      const beside = Math.max(across, down);
      if (beside > 0 && darkest > GAP_OPEN * beside) {
        lost.gaps += 1;
        lost.where = lost.where || `gap at ${x}, ${y}`;
      }
    }
  }
  return lost;
}

test('the picture in chromium at every size', { skip: NODE_ONLY }, async (t) => {
  const { launchBrowser } = require('./browser.js');
  const { serve } = require('../../web/serve.js');
  const server = await serve(WEB, 0);
  const { browser, close } = await launchBrowser();
  t.after(async () => {
    await close();
    server.close();
  });
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await page.waitForFunction(() => window.tavoPage.text.includes('Welche Bahn (1-9) ? ') && window.tavoPage.framesPresented > 0,
    { timeout: 30000 });

  // The canvas's pixels, where it lies on the page, and the screen there
  // (without the focus ring, which is the page's, not the picture's).
  async function shown(width, height) {
    await page.setViewport({ width, height });
    await page.evaluate(() => document.activeElement.blur());
    const { canvas, box, smooth } = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
      const element = document.getElementById('canvas');
      const image = element.getContext('2d').getImageData(0, 0, element.width, element.height);
      const r = element.getBoundingClientRect();
      resolve({
        canvas: { width: image.width, height: image.height, data: Array.from(image.data) },
        box: { x: r.x, y: r.y, width: r.width, height: r.height },
        smooth: getComputedStyle(element).imageRendering === 'auto',
      });
    })));
    const clip = { x: Math.floor(box.x), y: Math.floor(box.y) };
    clip.width = Math.ceil(box.x + box.width) - clip.x;
    clip.height = Math.ceil(box.y + box.height) - clip.y;
    const png = await page.screenshot({ clip, encoding: 'base64' });
    const screen = await page.evaluate((data) => new Promise((resolve, reject) => {
      const picture = new Image();
      picture.onload = () => {
        const c = document.createElement('canvas');
        c.width = picture.width;
        c.height = picture.height;
        const context = c.getContext('2d');
        context.drawImage(picture, 0, 0);
        const image = context.getImageData(0, 0, c.width, c.height);
        resolve({ width: image.width, height: image.height, data: Array.from(image.data) });
      };
      picture.onerror = reject;
      picture.src = 'data:image/png;base64,' + data;
    }), png);
    box.x -= clip.x;
    box.y -= clip.y;
    return { canvas, box, smooth, screen };
  }

  // Page sizes: twice the columns, 1.59 times, and 0.97 times (a low wide page).
  const cases = [
    { page: [1920, 1080], multiple: 2 },
    { page: [1280, 800], smooth: false },
    { page: [1600, 500], smooth: true },
  ];
  for (const c of cases) {
    await t.test(`a page of ${c.page.join(' x ')}`, async () => {
      const { canvas, box, smooth, screen } = await shown(...c.page);
      const where = `${JSON.stringify(box)} for ${canvas.width} x ${canvas.height}`;
      if (c.multiple) {
        assert.strictEqual(box.width, c.multiple * canvas.width, where);
        assert.strictEqual(smooth, false, where);
      } else {
        assert.notStrictEqual(box.width % canvas.width, 0, where);
        assert.strictEqual(smooth, c.smooth, where);
      }
      const lost = lostOnScreen(canvas, screen, box);
      assert.deepStrictEqual([lost.strokes, lost.gaps], [0, 0], `${lost.where}, ${where}`);
      if (!smooth) {
        // Pixel for pixel: no colour on the screen that the canvas lacks.
        const colours = new Set();
        for (let i = 0; i < canvas.data.length; i += 4) colours.add(canvas.data[i]);
        const blended = screen.data.filter((v, i) => i % 4 === 0 && !colours.has(v)).length;
        assert.strictEqual(blended, 0, `blended pixels, ${where}`);
      }
    });
  }
});
