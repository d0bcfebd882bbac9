// The page around tavo: one run of the program at a time (createTavo, from
// tavo.js), its canvas, keys, bell, pictures and the file picker. The
// program calls into the `page` object of its run (src/platform/browser_*.cpp).
//
// URL parameters (for scripted runs and the tests):
//   ?args=v%20--fps=150   options and the screen letter, separated by blanks
//   ?script=race.txt      a script (docs/race.md) fetched and passed as --script
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const screenArea = document.getElementById('screen');
  const stateText = document.getElementById('state');
  const context = canvas.getContext('2d', { alpha: false });

  const KEY_QUEUE_MAX = 64;
  const BELL_HZ = 880;
  const BELL_SECONDS = 0.12;

  let audio = null;
  let current = null;   // the page object of the running program
  let userDatabase = null;  // bytes of a loaded .GB1, or null for the shipped one
  let scriptText = null;
  const pageTitle = document.title;

  // What the tests read: frames drawn, each picture the canvas held when
  // its mode changed (the text screen and the graphics take turns), the
  // console's text, whether the run has ended.
  const status = {
    runs: 0,
    framesPresented: 0,
    bells: 0,
    firstFrameMs: null,
    // {width, height, data: [R, G, B, A, ...], textLength}, oldest first; the
    // text screens among them show the first textLength characters of text
    screens: [],
    text: '',
    ended: false,
    exitStatus: null,
    pictures: [],
  };
  window.tavoPage = status;
  // A file of the running (or ended) program, as text: a recording made
  // with ?args=--record%20/rec.txt, for instance. null when there is none.
  status.readFile = (file) => {
    try {
      return current.module.FS.readFile(file, { encoding: 'utf8' });
    } catch {
      return null;
    }
  };

  // The largest 4:3 box that fits, snapped down to a whole multiple of the
  // mode's width (in device pixels) when that loses little, as the window does.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const outW = Math.floor(screenArea.clientWidth * ratio);
    const outH = Math.floor(screenArea.clientHeight * ratio);
    let w = outW;
    let h = Math.floor(outW * 3 / 4);
    if (h > outH) {
      h = outH;
      w = Math.floor(outH * 4 / 3);
    }
    const fbw = canvas.width;
    if (fbw > 0 && w >= fbw) {
      const snapped = Math.floor(w / fbw) * fbw;
      if (snapped * 10 >= w * 9) {
        w = snapped;
        h = Math.floor(snapped * 3 / 4);
      }
    }
    canvas.style.width = (w / ratio) + 'px';
    canvas.style.height = (h / ratio) + 'px';
  }
  window.addEventListener('resize', layout);

  function bell() {
    try {
      if (audio === null) audio = new (window.AudioContext || window.webkitAudioContext)();
      if (audio.state === 'suspended') audio.resume();
      const start = audio.currentTime;
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.frequency.value = BELL_HZ;
      // Short fades at both ends, so that it does not click.
      gain.gain.setValueAtTime(0, start);
      gain.gain.linearRampToValueAtTime(0.25, start + 0.01);
      gain.gain.setValueAtTime(0.25, start + BELL_SECONDS - 0.01);
      gain.gain.linearRampToValueAtTime(0, start + BELL_SECONDS);
      tone.connect(gain).connect(audio.destination);
      tone.start(start);
      tone.stop(start + BELL_SECONDS);
    } catch {
      // No sound in this browser: the bell stays silent.
    }
  }

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    status.pictures.push(name);
  }

  // The page object of one run. A run that has been let go draws nothing
  // more; its keys say that the input has ended, so it runs out quickly.
  function makePage() {
    const keys = [];
    const page = {
      active: true,
      released: false,
      keys,
      shown: false,
      textShownLength: 0,
      write(text) {
        if (page.active) status.text += text;
      },
      textShown() {
        page.textShownLength = status.text.length;
      },
      bell() {
        if (!page.active) return;
        status.bells += 1;
        bell();
      },
      nextKey() {
        if (page.released) return 'released';
        return keys.length > 0 ? keys.shift() : null;
      },
      canPresent() { return true; },
      open(width, height) {
        if (!page.active) return;
        if (page.shown) {
          const image = context.getImageData(0, 0, canvas.width, canvas.height);
          status.screens.push({
            width: canvas.width, height: canvas.height, data: Array.from(image.data), textLength: page.textShownLength,
          });
        }
        page.shown = false;
        canvas.width = width;
        canvas.height = height;
        layout();
        canvas.focus();
      },
      present(rgba, width, height) {
        if (!page.active) return;
        const image = new ImageData(width, height);
        image.data.set(rgba);
        context.putImageData(image, 0, 0);
        page.shown = true;
        status.framesPresented += 1;
        if (status.firstFrameMs === null) status.firstFrameMs = performance.now();
      },
      close() {},
      title(text) {
        if (page.active) document.title = text === 'tavo' ? pageTitle : text;
      },
      download(name, bytes) {
        if (page.active) download(name, bytes);
      },
    };
    return page;
  }

  function optionsFromUrl() {
    const params = new URLSearchParams(window.location.search);
    const args = (params.get('args') || '').split(' ').filter((a) => a.length > 0);
    return { args, script: params.get('script') };
  }

  function start() {
    if (current !== null) {
      current.released = true;
      current.active = false;
    }
    const page = makePage();
    current = page;
    status.runs += 1;
    status.ended = false;
    status.exitStatus = null;
    status.text = '';
    status.screens = [];
    status.framesPresented = 0;
    stateText.textContent = userDatabase !== null ? 'own tracks' : '';
    const options = optionsFromUrl();
    const args = options.args.slice();
    if (scriptText !== null) args.push('--script', '/script.txt');
    const database = userDatabase;
    createTavo({
      page,
      arguments: args,
      // The program looks for TAVO.GB1 beside itself: an own file lies
      // beside a program in /user, the shipped one beside the default.
      thisProgram: database !== null ? '/user/tavo' : './this.program',
      preRun: [(module) => {
        page.module = module;
        if (database !== null) {
          module.FS.mkdir('/user');
          module.FS.writeFile('/user/TAVO.GB1', database);
        }
        if (scriptText !== null) module.FS.writeFile('/script.txt', scriptText);
      }],
      print: (line) => console.log(line),
      printErr: (line) => console.error(line),
      onExit: (code) => {
        if (current !== page) return;
        status.ended = true;
        status.exitStatus = code;
        stateText.textContent = 'ended – Restart plays again';
      },
    });
  }

  document.addEventListener('keydown', (event) => {
    if (current === null) return;
    if (['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'NumLock'].includes(event.key)) return;
    // The browser keeps its own shortcuts (Ctrl+R, Ctrl+W, ...).
    const browserShortcut = event.metaKey || (event.ctrlKey && !event.altKey);
    if (!browserShortcut) event.preventDefault();
    if (audio === null) {
      // Sound may start only after the player's first key.
      try { audio = new (window.AudioContext || window.webkitAudioContext)(); } catch { audio = null; }
    }
    // A held key is one press.
    if (event.repeat) return;
    if (current.keys.length >= KEY_QUEUE_MAX) return;
    current.keys.push({ key: event.key, ctrl: event.ctrlKey, alt: event.altKey });
  });

  document.getElementById('file').addEventListener('change', (event) => {
    const file = event.target.files[0];
    if (!file) return;
    file.arrayBuffer().then((buffer) => {
      userDatabase = new Uint8Array(buffer);
      event.target.value = '';
      event.target.blur();
      start();
    });
  });

  document.getElementById('restart').addEventListener('click', (event) => {
    event.target.blur();
    start();
  });

  const options = optionsFromUrl();
  if (options.script) {
    fetch(options.script).then((r) => {
      if (!r.ok) throw new Error(`${r.status} ${r.statusText}`);
      return r.text();
    }).then((text) => {
      scriptText = text;
      start();
    }, (error) => {
      stateText.textContent = `cannot load the script ${options.script}: ${error.message}`;
    });
  } else {
    start();
  }
})();
