// Not the game: the least a page must do to show the changes the game
// shows (measure.js), so that the page's cost can be read against it.
//   ?mode=first         puts one whole picture at once (the first frame)
//   ?mode=whole&changes=URL  each 1/60 s puts the whole canvas when it changed
//   ?mode=rects&changes=URL  each 1/60 s puts only the changed rectangles
//   ?mode=idle          ticks 60 times a second and puts nothing
//   &css=WxH            the canvas's size on the page, as the page shows it
// changes: [[frame, x, y, w, h], ...], frames counted from the start.
'use strict';
(function () {
  const params = new URLSearchParams(window.location.search);
  const canvas = document.getElementById('canvas');
  const css = (params.get('css') || '').split('x').map(Number);
  if (css.length === 2 && css[0] > 0) {
    canvas.style.width = css[0] + 'px';
    canvas.style.height = css[1] + 'px';
  }
  const context = canvas.getContext('2d', { alpha: false });
  const picture = new ImageData(canvas.width, canvas.height);
  const pixels = new Uint32Array(picture.data.buffer);
  const mode = params.get('mode');

  function paint(x, y, w, h, colour) {
    for (let row = y; row < y + h; ++row) pixels.fill(colour, row * canvas.width + x, row * canvas.width + x + w);
  }

  paint(0, 0, canvas.width, canvas.height, 0xFF555555);
  if (mode === 'first') {
    context.putImageData(picture, 0, 0);
    return;
  }
  const frameMs = 1000 / 60;
  const start = performance.now();
  window.floorStartMs = start;
  let frame = 0;
  let next = 0;
  let changes = [];
  function tick() {
    let changed = false;
    while (next < changes.length && changes[next][0] <= frame) {
      const [, x, y, w, h] = changes[next++];
      paint(x, y, w, h, 0xFF000000 | (frame * 2654435761 >>> 8));
      if (mode === 'rects') context.putImageData(picture, 0, 0, x, y, w, h);
      changed = true;
    }
    if (changed && mode === 'whole') context.putImageData(picture, 0, 0);
    frame += 1;
    setTimeout(tick, Math.max(0, start + frame * frameMs - performance.now()));
  }
  if (params.get('changes')) {
    fetch(params.get('changes')).then((r) => r.json()).then((list) => {
      changes = list;
      context.putImageData(picture, 0, 0);
      tick();
    });
  } else {
    tick();
  }
})();
