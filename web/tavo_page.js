// The page around tavo: one run of the program at a time (createTavo, from
// tavo.js), its canvas, keys, bell, pictures and the file picker. The
// program calls into the `page` object of its run (src/platform/page_*.cpp).
//
// URL parameters (for scripted runs and the tests):
//   ?args=v%20--fps=150   options and the screen letter, separated by blanks
//   ?script=race.txt      a script (docs/race.md) fetched and passed as --script
// After '#': track=SECTION.CHECK, a track that a link carries (Share).
//
// The tracks a visitor builds (Build a track, tavo --edit) are kept in the
// browser's storage as the bytes of their database and raced from My tracks.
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
  let building = false;     // the run is the builder's
  let lastSection = null;   // the section the builder saved last, for Share

  const TRACKS_KEY = 'tavo.tracks';
  const TRACKS_FILE = '/user/tracks.gb1';
  const LINK_PREFIX = '#track=';
  const SECTION_MAX = 4000;
  const pageTitle = document.title;

  // A test may set window.tavoTestHooks before the page loads; the shipped
  // page has none. screenEnds(canvas, context, textLength) is called before
  // the canvas changes mode (the text screen and the graphics take turns),
  // with the length of the text shown when it was the text screen.
  const hooks = window.tavoTestHooks || null;

  // What the page tells about its run: rectangles put, keys the program has
  // taken, bells, the console's text, whether the run has ended.
  const status = {
    runs: 0,
    framesPresented: 0,
    keysTaken: 0,
    bells: 0,
    firstFrameMs: null,
    text: '',
    ended: false,
    exitStatus: null,
    pictures: [],
    tracksKept: 0,     // times the builder's tracks went into the browser's storage
    sharedLink: null,  // the last link Share made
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

  // The canvas in device pixels by the window's own rule, which the program
  // gives (src/platform/picture_box.h): the largest 4:3 box that fits,
  // snapped to a whole multiple of the mode's width when that loses little.
  // Before the program is there, nothing is shown to lay out.
  function layout() {
    const program = current !== null ? current.module : undefined;
    if (program === undefined) return;
    const ratio = window.devicePixelRatio || 1;
    const outW = Math.floor(screenArea.clientWidth * ratio);
    const outH = Math.floor(screenArea.clientHeight * ratio);
    const w = program._tavoPictureWidth(outW, outH, canvas.width);
    const h = program._tavoPictureHeight(outW, outH, canvas.width);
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

  function bytesToBase64(bytes) {
    let binary = '';
    for (const byte of bytes) binary += String.fromCharCode(byte);
    return btoa(binary);
  }
  function base64ToBytes(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  // FNV-1a over the bytes: a damaged link does not pass for a track.
  function check(bytes) {
    let hash = 0x811c9dc5;
    for (const byte of bytes) hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
    return hash.toString(16).padStart(8, '0');
  }
  function sameBytes(a, b) {
    if (a === null || b === null || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  function storedTracks() {
    try {
      const text = window.localStorage.getItem(TRACKS_KEY);
      return text ? base64ToBytes(text) : null;
    } catch {
      return null;
    }
  }
  function storeTracks(bytes) {
    try {
      window.localStorage.setItem(TRACKS_KEY, bytesToBase64(bytes));
      return true;
    } catch {
      stateText.textContent = 'the browser keeps no tracks here (storage refused)';
      return false;
    }
  }

  // The sections of a database's bytes, each from its '@' line to the next.
  function sections(bytes) {
    const text = new TextDecoder('latin1').decode(bytes);
    const found = [];
    const starts = [];
    for (let at = text.startsWith('@') ? 0 : text.indexOf('\n@'); at >= 0; at = text.indexOf('\n@', at + 1)) {
      starts.push(text[at] === '\n' ? at + 1 : at);
    }
    for (let i = 0; i < starts.length; ++i) found.push(text.slice(starts[i], i + 1 < starts.length ? starts[i + 1] : text.length));
    return found;
  }
  function latin1Bytes(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  // The builder's file into the browser's storage, and the section that
  // changed as the one to share.
  function keepTracks(page) {
    if (!building || !page.module) return;
    let bytes = null;
    try {
      bytes = page.module.FS.readFile(TRACKS_FILE);
    } catch {
      return;
    }
    const before = storedTracks();
    if (sameBytes(before, bytes)) return;
    const old = before !== null ? new Set(sections(before)) : new Set();
    const changed = sections(bytes).filter((section) => !old.has(section));
    if (changed.length > 0) lastSection = changed[changed.length - 1];
    if (storeTracks(bytes)) status.tracksKept += 1;
  }

  // The track a link carries, or null with the reason in status.linkError.
  function trackOfLink(hash) {
    if (!hash.startsWith(LINK_PREFIX)) return null;
    const [data, sum] = hash.slice(LINK_PREFIX.length).split('.');
    let bytes = null;
    try {
      bytes = base64ToBytes(decodeURIComponent(data || '').replace(/-/g, '+').replace(/_/g, '/'));
    } catch {
      bytes = null;
    }
    const text = bytes !== null ? new TextDecoder('latin1').decode(bytes) : '';
    if (bytes === null || sum !== check(bytes) || bytes.length > SECTION_MAX || !/^@Tr[1-9]\r\n/.test(text) ||
        !text.endsWith('\r\n')) {
      return null;
    }
    return bytes;
  }

  function shareLink() {
    let section = lastSection;
    if (section === null) {
      const stored = storedTracks();
      const all = stored !== null ? sections(stored) : [];
      section = all.length > 0 ? all[all.length - 1] : null;
    }
    if (section === null) {
      stateText.textContent = 'no track of yours to share yet: Build a track, save it with W';
      return;
    }
    const bytes = latin1Bytes(section);
    const data = bytesToBase64(bytes).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    const url = window.location.href.split('#')[0] + LINK_PREFIX + data + '.' + check(bytes);
    status.sharedLink = url;
    stateText.textContent = `link to ${section.slice(1, 4)}: ${url}`;
    if (navigator.clipboard) navigator.clipboard.writeText(url).catch(() => {});
  }

  // The page object of one run. A run that has been let go draws nothing
  // more; its keys say that the input has ended, so it runs out quickly.
  function makePage() {
    const keys = [];
    let picture = null;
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
        if (keys.length === 0) return null;
        const key = keys.shift();
        if (!key.up) status.keysTaken += 1;  // presses; a key let go is no key of its own
        return key;
      },
      // Resolves when a key waits or the run is let go.
      keyArrives() {
        if (page.released || keys.length > 0) return Promise.resolve();
        return new Promise((resolve) => { page.wake = resolve; });
      },
      wake: null,
      // A key for the run, or the run let go: the waiting program goes on.
      woken() {
        const wake = page.wake;
        page.wake = null;
        if (wake !== null) wake();
      },
      canPresent() { return true; },
      open(width, height) {
        if (!page.active) return;
        if (page.shown && hooks !== null && hooks.screenEnds) hooks.screenEnds(canvas, context, page.textShownLength);
        page.shown = false;
        canvas.width = width;
        canvas.height = height;
        layout();
        canvas.focus();
      },
      // The program's picture lives in its memory (buffer, from byte
      // offset on); one ImageData over it is kept while it stays there.
      present(buffer, offset, width, height, x, y, w, h) {
        if (!page.active) return;
        if (picture === null || picture.data.buffer !== buffer || picture.data.byteOffset !== offset ||
            picture.width !== width || picture.height !== height) {
          picture = new ImageData(new Uint8ClampedArray(buffer, offset, width * height * 4), width, height);
        }
        context.putImageData(picture, 0, 0, x, y, w, h);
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
      current.woken();
    }
    const page = makePage();
    current = page;
    status.runs += 1;
    status.ended = false;
    status.exitStatus = null;
    status.text = '';
    status.framesPresented = 0;
    status.keysTaken = 0;
    if (!building) stateText.textContent = userDatabase !== null ? 'own tracks' : '';
    const options = optionsFromUrl();
    const args = options.args.slice();
    const tracks = building ? storedTracks() : null;
    if (building) {
      args.push('--edit', '--database', TRACKS_FILE);
      stateText.textContent = 'the builder: W saves into this browser';
    }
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
        if (database !== null || building) module.FS.mkdir('/user');
        if (database !== null) module.FS.writeFile('/user/TAVO.GB1', database);
        if (tracks !== null) module.FS.writeFile(TRACKS_FILE, tracks);
        if (scriptText !== null) module.FS.writeFile('/script.txt', scriptText);
      }],
      print: (line) => console.log(line),
      printErr: (line) => console.error(line),
      onExit: (code) => {
        keepTracks(page);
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
    // A held key is one press; the program repeats a held level key itself.
    if (event.repeat) return;
    if (current.keys.length >= KEY_QUEUE_MAX) return;
    current.keys.push({ key: event.key, ctrl: event.ctrlKey, alt: event.altKey });
    current.woken();
  });

  // Letting go counts for the level keys held down; keys let go while the
  // page had no focus are all let go.
  document.addEventListener('keyup', (event) => {
    if (current === null || event.key.length !== 1) return;
    current.keys.push({ key: event.key, ctrl: false, alt: false, up: true });
  });
  window.addEventListener('blur', () => {
    if (current !== null) current.keys.push({ key: '', ctrl: false, alt: false, up: true });
  });

  document.getElementById('file').addEventListener('change', (event) => {
    const file = event.target.files[0];
    if (!file) return;
    file.arrayBuffer().then((buffer) => {
      userDatabase = new Uint8Array(buffer);
      building = false;
      event.target.value = '';
      event.target.blur();
      start();
    });
  });

  document.getElementById('restart').addEventListener('click', (event) => {
    event.target.blur();
    start();
  });

  document.getElementById('build').addEventListener('click', (event) => {
    event.target.blur();
    building = true;
    userDatabase = null;
    start();
  });

  document.getElementById('mine').addEventListener('click', (event) => {
    event.target.blur();
    if (current !== null) keepTracks(current);
    const stored = storedTracks();
    building = false;
    if (stored === null) {
      stateText.textContent = 'no tracks of yours yet: Build a track';
      return;
    }
    userDatabase = stored;
    start();
  });

  document.getElementById('share').addEventListener('click', (event) => {
    event.target.blur();
    if (current !== null) keepTracks(current);
    shareLink();
  });

  // A link pasted into this page's address changes only the part after '#':
  // the page starts again with its track.
  window.addEventListener('hashchange', () => window.location.reload());

  // What the builder saves is kept at once, not only when it ends.
  setInterval(() => {
    if (current !== null && building) keepTracks(current);
  }, 500);

  const options = optionsFromUrl();
  const hash = window.location.hash;
  let linkMessage = '';
  if (hash.startsWith(LINK_PREFIX)) {
    const linked = trackOfLink(hash);
    if (linked !== null) {
      userDatabase = linked;
      linkMessage = `a track from a link: choose ${String.fromCharCode(linked[3])}`;
    } else {
      linkMessage = 'this link carries no track that can be read (damaged?): here are the shipped tracks';
    }
    status.linkMessage = linkMessage;
  }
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
    if (linkMessage !== '') stateText.textContent = linkMessage;
  }
})();
