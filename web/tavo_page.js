//# allFunctionsCalledOnLoad
// (The line above: compiled whole while it loads, see compile_hint.js.)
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
// user folder (below), in tracks.gb1 as the native builder keeps them, and
// offered at the prompt (E and the digit).
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const screenArea = document.getElementById('screen');
  const stateText = document.getElementById('state');
  const transcript = document.getElementById('transcript-text');
  const context = canvas.getContext('2d', { alpha: false });

  const KEY_QUEUE_MAX = 64;
  const BELL_HZ = 880;
  const BELL_SECONDS = 0.12;

  let audio = null;
  let current = null;   // the page object of the running program
  let userDatabase = null;  // {name, bytes} of a loaded .GB1, or null for the shipped one
  let script = null;        // the text of ?script= to come (a promise), or null
  let building = false;     // the run is the builder's
  let lastSection = null;   // the section the builder saved last, for Share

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
    output: '',  // what the program printed on its standard output and error
    ended: false,
    lastWait: false,  // the run waits at its last text, which pages back, for a key
    paused: false,
    folderKept: 0,  // how often the user folder was written back
    exitStatus: null,
    pictures: [],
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

  // A word on the page where the canvas shows nothing: loading, or what the
  // program printed when it ended without a screen.
  const messageBox = document.getElementById('message');
  const LOADING = 'Loading tavo …';
  const STARTING = 'Starting tavo …';
  const HOW_TO_SERVE = 'The page needs a web server (a file opened from the disk cannot load its program): ' +
    'scripts/web.sh serves it at http://127.0.0.1:8032/.';
  function showMessage(text) {
    // The same text again is no change to lay out.
    if (messageBox.textContent !== text) messageBox.textContent = text;
    messageBox.hidden = text === '';
  }

  // The program's code, fetched and compiled from the page's first moment
  // on (index.html's tavoStart); each run only instantiates it. While it
  // comes, the run waiting for it counts its kilobytes, so that a slow
  // connection shows it coming.
  const early = window.tavoStart;

  // The run's program made from the compiled code, telling how far it is.
  function instantiateTelling(page) {
    const tell = (text) => { if (current === page) showMessage(text); };
    return (imports, receive) => {
      const kb = (bytes) => Math.round(bytes / 1024);
      early.codeComing = (loaded, whole) => tell(`${LOADING} ${kb(loaded)}${whole > 0 ? ` of ${kb(whole)}` : ''} KB of the program`);
      if (early.loaded > 0 && !early.compiled) early.codeComing(early.loaded, early.whole);
      early.programCode().then((code) => WebAssembly.instantiate(code, imports).then((instance) => {
        tell(STARTING);
        receive(instance, code);
      }), (error) => tell(`tavo could not be loaded: ${error.message || error}.\n\n${HOW_TO_SERVE}`));
      return {};
    };
  }

  // The canvas in device pixels by the window's own rule, which the program
  // gives (src/platform/picture_box.h): the largest 4:3 box that fits,
  // snapped to a whole multiple of the mode's width when that loses little;
  // pixel for pixel when enlarged, smoothly when shrunk (tavoPictureSmooth).
  // Before the program is there, nothing is shown to lay out. The room
  // the screen area gives is measured when the page changes size, and read
  // by the ResizeObserver (which also follows the bar taking another line)
  // where the page has been laid out anyway; a canvas opened by the program
  // takes the room so kept and does not make the browser lay the page out
  // there and then (nothing observes it before the first layout: measured).
  let room = null;
  function measureRoom() {
    room = { width: screenArea.clientWidth, height: screenArea.clientHeight };
  }
  function layout() {
    const program = current !== null ? current.module : undefined;
    if (program === undefined) return;
    const ratio = window.devicePixelRatio || 1;
    if (room === null) measureRoom();
    const { width, height } = room;
    const outW = Math.floor(width * ratio);
    const outH = Math.floor(height * ratio);
    const w = program._tavoPictureWidth(outW, outH, canvas.width);
    const h = program._tavoPictureHeight(outW, outH, canvas.width);
    canvas.style.width = (w / ratio) + 'px';
    canvas.style.height = (h / ratio) + 'px';
    canvas.classList.toggle('smooth', program._tavoPictureSmooth(outW, outH, canvas.width, canvas.height) !== 0);
  }
  const layoutMeasured = () => {
    measureRoom();
    layout();
  };
  window.addEventListener('resize', layoutMeasured);
  if (window.ResizeObserver) new ResizeObserver(layoutMeasured).observe(screenArea);

  let tonesSounding = 0;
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
      // A running audio context keeps the browser's audio thread busy, even
      // silent: it rests again once the last tone has ended.
      tonesSounding += 1;
      tone.onended = () => {
        tonesSounding -= 1;
        if (tonesSounding === 0) audio.suspend().catch(() => {});
      };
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

  // The visitor's tracks as the run sees them in the user folder, or null.
  function tracksOf(page) {
    try {
      return page.module.FS.readFile(TRACKS_FILE);
    } catch {
      return null;
    }
  }
  // The section the builder saved last, as the one to share: the one that
  // changed since the builder's file was last looked at.
  let tracksSeen = null;
  function noteSavedSection(page) {
    if (!building || !page.module) return;
    const bytes = tracksOf(page);
    if (bytes === null || sameBytes(tracksSeen, bytes)) return;
    const old = tracksSeen !== null ? new Set(sections(tracksSeen)) : new Set();
    const changed = sections(bytes).filter((section) => !old.has(section));
    if (changed.length > 0) lastSection = changed[changed.length - 1];
    tracksSeen = bytes;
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
    if (section === null && current !== null && current.module) {
      const kept = tracksOf(current);
      const all = kept !== null ? sections(kept) : [];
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

  // The last wait shown on the page: its touch controls page (tavo_touch.css).
  function showLastWait(waiting) {
    status.lastWait = waiting;
    document.body.classList.toggle('last-wait', waiting);
  }

  // The page object of one run. A run that has been let go draws nothing
  // more; its keys say that the input has ended, so it runs out quickly.
  function makePage() {
    const keys = [];
    let picture = null;
    let endedAndKept = null;
    const page = {
      active: true,
      released: false,
      // Resolves when the run has ended and its folder is kept.
      ended: new Promise((resolve) => { endedAndKept = resolve; }),
      endedAndKept: () => endedAndKept(),
      keys,
      shown: false,
      textShownLength: 0,
      write(text) {
        if (!page.active) return;
        status.text += text;
        document.dispatchEvent(new Event('tavo-text'));
        transcript.append(text);  // the run's text, selectable beside the canvas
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
        // Presses; a key let go, or the wheel, is no key of its own.
        if (!key.up && !key.wheel) status.keysTaken += 1;
        return key;
      },
      // The run waits at its last text for a key (or not any more).
      lastWait(waiting) {
        if (!page.active) return;
        showLastWait(waiting);
        if (waiting) stateText.textContent = 'the end – Page Up/Down, ↑/↓, the wheel: page back; a key ends';
      },
      graphics: false,
      // Whether the program must wait (it is let go: it must not).
      paused() { return page.active && pauseReasons.size > 0; },
      // Resolves when the pause may have ended (the program asks again).
      resumed() {
        if (!page.paused()) return Promise.resolve();
        return new Promise((resolve) => { page.wake = resolve; });
      },
      // Resolves when a key waits or the run is let go.
      keyArrives() {
        if (page.released || keys.length > 0) return Promise.resolve();
        return new Promise((resolve) => { page.wake = resolve; });
      },
      // The visitor's folder: read from the browser's storage yet (or
      // found unreadable), and the promise of that (both set in preInit,
      // before the program runs).
      folderIsRead: false,
      folderReading: null,
      folderRead() { return page.folderIsRead; },
      folderArrives() { return page.folderReading; },
      // Resolves after ms, or sooner when a key waits or the run is let go:
      // the program sleeps through frames in which nothing moves.
      keyOrTimeout(ms) {
        if (page.released || keys.length > 0) return Promise.resolve();
        return new Promise((resolve) => {
          const wake = () => {
            clearTimeout(timer);
            resolve();
          };
          const timer = setTimeout(() => {
            if (page.wake === wake) page.wake = null;
            resolve();
          }, ms);
          page.wake = wake;
        });
      },
      wake: null,
      // A key for the run, the pause over, or the run let go: the waiting
      // program goes on (and looks again).
      woken() {
        const wake = page.wake;
        page.wake = null;
        if (wake !== null) wake();
      },
      canPresent() { return true; },
      open(width, height, graphics) {
        if (!page.active) return;
        page.graphics = graphics;
        if (page.shown && hooks !== null && hooks.screenEnds) hooks.screenEnds(canvas, context, page.textShownLength);
        page.shown = false;
        canvas.width = width;
        canvas.height = height;
        layout();
        // The keys go to the canvas, unless the player has gone to a button.
        if (document.activeElement === null || document.activeElement === document.body) canvas.focus();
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
        if (!page.shown) showMessage('');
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

  // The visitor's own folder, kept in the browser's storage (IndexedDB)
  // between visits: the records (records.txt) and the visitor's tracks live
  // there, as in the native program's data folder ($HOME/.local/share/tavo,
  // HOME being /home/web_user in the page). It is read while the program
  // starts (the program's first look into the folder waits for it,
  // page_user_folder.cpp) and written back after a file in it was written,
  // renamed or removed, when the program ends and when the page is hidden
  // or left. One step at a time: a run's first read waits for the last
  // one's write. mountFolder's promise resolves when the folder is read.
  const USER_FOLDER = early.userFolder;
  const TRACKS_FILE = USER_FOLDER + '/tracks.gb1';
  const OWN_TRACKS_KEY = 'tavo.ownTracks';  // the name of the visitor's loaded database
  let storage = Promise.resolve();
  function writeFolder(module) {
    return new Promise((resolve) => {
      module.FS.syncfs(false, (error) => {
        if (error) console.error(`tavo: the user folder was not kept: ${error}`);
        status.folderKept += 1;
        resolve();
      });
    });
  }
  // A run's folder once its last state is kept (folderFinal) is written
  // no more: a later write of it would undo what the next run wrote since.
  function keepFolder(module) {
    storage = storage.then(() => (module.folderFinal ? undefined : writeFolder(module)));
    return storage;
  }
  // The run let go is given until its end, and its last write, before the
  // next run reads the folder; one that does not end is not waited for long.
  const LET_GO_WAIT_MS = 2000;
  function afterTheLastRun(last) {
    if (last === null || !last.module) return;
    const given = new Promise((resolve) => setTimeout(resolve, LET_GO_WAIT_MS));
    storage = storage.then(() => Promise.race([last.ended, given]));
  }
  // The folder's database as index.html opened it, for the first run only
  // (later runs open their own), or null.
  let earlyFolderTaken = false;
  function earlyFolder() {
    if (earlyFolderTaken) return null;
    earlyFolderTaken = true;
    return early.keptFolder;
  }
  function mountFolder(module) {
    const fs = module.FS;
    fs.mkdirTree(USER_FOLDER);
    fs.mount(fs.filesystems.IDBFS, {}, USER_FOLDER);
    const read = storage.then(() => earlyFolder()).then((database) => new Promise((resolve) => {
      const idbfs = fs.filesystems.IDBFS;
      if (database !== null && database.objectStoreNames.contains(idbfs.DB_STORE_NAME)) {
        // Read through the page's early opening, which is IDBFS's own from
        // now on (kept open as IDBFS keeps its connections).
        database.onversionchange = null;
        idbfs.dbs[USER_FOLDER] = database;
      } else if (database !== null) {
        database.close();
        // A folder never kept is empty: nothing to read.
        if (database.objectStoreNames.length === 0) {
          resolve();
          return;
        }
      }
      fs.syncfs(true, (error) => {
        if (error) console.error(`tavo: the user folder could not be read: ${error}`);
        resolve();
      });
    }));
    storage = read;
    // Written back shortly after a change, once for a burst of changes.
    let due = null;
    const changed = (path) => {
      if (typeof path !== 'string' || !path.startsWith(USER_FOLDER) || due !== null) return;
      due = setTimeout(() => {
        due = null;
        keepFolder(module);
      }, 50);
    };
    const close = fs.close;
    fs.close = function (stream) {
      const written = stream && (stream.flags & 3) !== 0;  // opened for writing
      const result = close.apply(this, arguments);
      if (written) changed(stream.path);
      return result;
    };
    for (const name of ['rename', 'unlink', 'rmdir']) {
      const original = fs[name];
      fs[name] = function (...paths) {
        const result = original.apply(this, paths);
        paths.forEach(changed);
        return result;
      };
    }
    return read;
  }
  window.addEventListener('pagehide', () => { if (current !== null && current.module) keepFolder(current.module); });

  // The visitor's loaded database stays in localStorage (name and bytes),
  // so that the next visit races it again until "Shipped tracks".
  function plainName(name) {
    // The program names the file in its messages: a plain name, no folder.
    return name.replace(/[/\\]/g, '_').replace(/^\.+/, '') || 'TRACKS.GB1';
  }
  function keepOwnTracks(database) {
    try {
      if (database === null) {
        localStorage.removeItem(OWN_TRACKS_KEY);
        return;
      }
      let binary = '';
      for (const byte of database.bytes) binary += String.fromCharCode(byte);
      localStorage.setItem(OWN_TRACKS_KEY, JSON.stringify({ name: database.name, data: btoa(binary) }));
    } catch {
      // No storage (private mode, full): the file is raced for this visit only.
    }
  }
  function keptOwnTracks() {
    try {
      const kept = JSON.parse(localStorage.getItem(OWN_TRACKS_KEY));
      if (!kept || typeof kept.name !== 'string' || typeof kept.data !== 'string') return null;
      return { name: plainName(kept.name), bytes: Uint8Array.from(atob(kept.data), (c) => c.charCodeAt(0)) };
    } catch {
      return null;
    }
  }

  const shippedButton = document.getElementById('shipped');
  function showTracksChoice() {
    shippedButton.hidden = userDatabase === null;
    if (!building) stateText.textContent = userDatabase !== null ? `own tracks: ${userDatabase.name}` : '';
  }

  function start() {
    if (current !== null) {
      current.released = true;
      current.active = false;
      current.woken();
    }
    afterTheLastRun(current);
    const page = makePage();
    current = page;
    status.runs += 1;
    status.ended = false;
    showLastWait(false);
    status.exitStatus = null;
    status.text = '';
    transcript.textContent = '';
    status.framesPresented = 0;
    status.keysTaken = 0;
    status.output = '';
    document.title = pageTitle;
    showMessage(LOADING);
    showTracksChoice();
    const options = optionsFromUrl();
    const args = options.args.slice();
    if (building) {
      // The builder saves into the user folder, which the page keeps.
      args.push('--edit');
      stateText.textContent = 'the builder: W saves into this browser';
    }
    if (script !== null) args.push('--script', '/script.txt');
    let scriptText = '';
    const database = userDatabase;
    if (database !== null) args.unshift('--database', database.name);
    // A page opened from the disk cannot fetch its program.
    if (typeof createTavo !== 'function' || window.location.protocol === 'file:') {
      showMessage(typeof createTavo !== 'function' ? `tavo.js cannot be loaded. ${HOW_TO_SERVE}` : HOW_TO_SERVE);
      return;
    }
    const module = {
      page,
      arguments: args,
      // The shipped database lies beside the program.
      thisProgram: './this.program',
      instantiateWasm: instantiateTelling(page),
      // The script is fetched while the code is made ready, and the
      // program starts when both are there. The visitor's folder is read
      // meanwhile too, but the program waits for it only where it first
      // looks into it.
      preInit: [() => {
        page.folderReading = mountFolder(module).then(() => { page.folderIsRead = true; });
        if (script !== null) {
          module.addRunDependency('script');
          script.then((text) => {
            scriptText = text;
            module.removeRunDependency('script');
          }, () => {});
        }
      }],
      preRun: [() => {
        // The program is there (the page lays it out, reads its files).
        page.module = module;
        // The visitor's file under its own name, where the program is (/).
        if (database !== null) module.FS.writeFile('/' + database.name, database.bytes);
        if (script !== null) module.FS.writeFile('/script.txt', scriptText);
      }],
      // What the program prints outside its screen (usage, help, version,
      // a script's error) is shown on the page when the run shows nothing.
      print: (line) => {
        console.log(line);
        if (current === page) status.output += line + '\n';
      },
      printErr: (line) => {
        console.error(line);
        if (current === page) status.output += line + '\n';
      },
      onExit: (code) => {
        noteSavedSection(page);
        // A folder never read holds nothing to keep (and must not be written
        // over the kept one). Let go, the next run's read waits for this
        // write: it cannot queue behind that read.
        const kept = !page.folderIsRead ? Promise.resolve()
          : page.released ? writeFolder(page.module) : keepFolder(page.module);
        kept.then(() => {
          page.module.folderFinal = true;
          page.endedAndKept();
        });
        if (current !== page) return;
        showLastWait(false);
        status.ended = true;
        status.exitStatus = code;
        stateText.textContent = 'ended – Restart plays again';
        if (!page.shown) showMessage(status.output || `tavo ended (status ${code}) without a word.`);
      },
    };
    createTavo(module).catch((error) => {
      if (current !== page) return;
      showMessage(`tavo could not be loaded: ${error.message || error}.\n\n${HOW_TO_SERVE}`);
    });
  }

  // A program that ends while it waits for a key (its last wait, or a run
  // let go) leaves through emscripten's ExitStatus, thrown from the
  // promise that woke it: its normal end, no error of the page.
  window.addEventListener('unhandledrejection', (event) => {
    if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
  });

  // The pause: the page hidden, the window left, or the player's pause (the
  // Pause key, Space in the race, the button). The program waits
  // in its next frame and its clock stands still (page_window.cpp). A
  // pause for hiding or leaving ends by itself on return; the player's own
  // pause ends only by the player.
  const pauseReasons = new Set();
  const pauseBox = document.getElementById('pause');
  const pauseButton = document.getElementById('pause-button');
  function setPause(reason, on) {
    if (on) pauseReasons.add(reason); else pauseReasons.delete(reason);
    const paused = pauseReasons.size > 0;
    pauseBox.hidden = !paused;
    pauseButton.setAttribute('aria-pressed', pauseReasons.has('player') ? 'true' : 'false');
    pauseButton.textContent = pauseReasons.has('player') ? 'Go on' : 'Pause';
    status.paused = paused;
    if (!paused && current !== null) current.woken();
  }
  const togglePlayerPause = () => setPause('player', !pauseReasons.has('player'));
  document.addEventListener('visibilitychange', () => setPause('hidden', document.hidden));
  window.addEventListener('blur', () => setPause('away', true));
  window.addEventListener('focus', () => setPause('away', false));
  pauseButton.addEventListener('click', togglePlayerPause);
  pauseBox.addEventListener('click', () => {
    setPause('player', false);
    canvas.focus();
  });

  // Keys the browser keeps: its own shortcuts (Ctrl+R, Ctrl+W, ...), reload,
  // full screen, back and forward, and Tab, which leaves the canvas.
  function browserKey(event) {
    if (event.metaKey || (event.ctrlKey && !event.altKey)) return true;
    // Tab leaves the canvas, except in the builder, where it is the program's.
    if (event.key === 'F5' || event.key === 'F11' || (event.key === 'Tab' && !building)) return true;
    return event.altKey && !event.ctrlKey && (event.key === 'ArrowLeft' || event.key === 'ArrowRight' || event.key === 'Home');
  }

  // Sound may start only after the player's first key.
  function allowSound() {
    if (audio !== null) return;
    try {
      audio = new (window.AudioContext || window.webkitAudioContext)();
      // Unlocked by this key; it runs only while a tone sounds (bell).
      audio.suspend().catch(() => {});
    } catch {
      audio = null;
    }
  }

  // A function the running program exports (its name as emscripten gives
  // it), or null before the program is there.
  function programExport(name) {
    const program = current !== null ? current.module : undefined;
    return program !== undefined && typeof program[name] === 'function' ? program[name] : null;
  }

  // A DOS key code as the keyboard's key value: Esc, or the character (a
  // letter small, as typed without Shift); null for none.
  function keyOfCode(code) {
    if (code === 27) return 'Escape';
    return code > 32 && code < 127 ? String.fromCharCode(code).toLowerCase() : null;
  }

  // The page's other ways to type (web/tavo_touch.js, web/tavo_gamepad.js)
  // give their keys here as the keyboard does: a press, and the letting go
  // of a held one. text() is the program's text so far ('tavo-text' on the
  // document says it grew).
  window.tavoKeys = {
    press(key) {
      allowSound();
      if (current === null || current.keys.length >= KEY_QUEUE_MAX) return;
      current.keys.push({ key, ctrl: false, alt: false });
      current.woken();
    },
    release(key) {
      if (current !== null) current.keys.push({ key, ctrl: false, alt: false, up: true });
    },
    text: () => status.text,
    // The zone (0 off, 1 slow, 2 fast) of a pad's trigger pressed value (0
    // to 1) deep, coming from zone: the program's own steps for its pads.
    triggerZone(zone, value) {
      const steps = programExport('_tavoPadTriggerZone');
      return steps !== null ? steps(zone, Math.round(Math.min(Math.max(value, 0), 1) * 1e6)) : zone;
    },
    // The key a pad's button (its index in the standard layout) types on
    // lane (0 left, 1 right), and the key of lane's level (0 off, 1 slow, 2
    // fast): the program's own table for its pads (src/platform/pad_lanes.h).
    // null for none, and before the program is there.
    padButtonKey(lane, button) {
      const buttonKey = programExport('_tavoPadButtonKey');
      return buttonKey !== null ? keyOfCode(buttonKey(lane, button)) : null;
    },
    padLevelKey(lane, level) {
      const levelKey = programExport('_tavoPadLevelKey');
      return levelKey !== null ? keyOfCode(levelKey(lane, level)) : null;
    },
  };

  document.addEventListener('keydown', (event) => {
    if (current === null) return;
    if (['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'NumLock'].includes(event.key)) return;
    // A focused button, link or the file picker takes its own keys (Enter, Space).
    const focus = document.activeElement;
    if (focus !== null && focus !== canvas && focus !== document.body) return;
    if (browserKey(event)) return;
    event.preventDefault();
    allowSound();
    // A held key is one press; the program repeats a held level key itself.
    if (event.repeat) return;
    // The pause key, as in the window: Pause; and here Space too, on the
    // plan and in the race, where it did nothing (a phone's keyboard has no
    // Pause). On the text screen and in the builder Space types a blank.
    const space = event.key === ' ' && !event.ctrlKey && !event.altKey;
    if (event.key === 'Pause' || (space && current.graphics && !building)) {
      togglePlayerPause();
      return;
    }
    // Keys typed during a pause are for nobody.
    if (pauseReasons.size > 0) return;
    if (current.keys.length >= KEY_QUEUE_MAX) return;
    current.keys.push({ key: event.key, ctrl: event.ctrlKey, alt: event.altKey });
    current.woken();
  });

  // The wheel on the canvas pages the text screen back and on as in the
  // window, by the program's notches (three lines each): a notch is 100
  // pixels of a wheel event (a touchpad's small steps add up), 3 lines, or
  // an eighth of a page.
  let wheelTurned = 0;
  canvas.addEventListener('wheel', (event) => {
    if (current === null || current.graphics) return;
    event.preventDefault();
    const perNotch = [100, 3, 1 / 8][event.deltaMode] || 100;
    wheelTurned -= event.deltaY / perNotch;  // up, away from the player: back
    const notches = Math.trunc(wheelTurned);
    if (notches === 0 || current.keys.length >= KEY_QUEUE_MAX) return;
    wheelTurned -= notches;
    current.keys.push({ key: String(notches), wheel: true });
    current.woken();
  }, { passive: false });

  // Letting go counts for the level keys held down; keys let go while the
  // page had no focus are all let go.
  document.addEventListener('keyup', (event) => {
    if (current === null || event.key.length !== 1) return;
    current.keys.push({ key: event.key, ctrl: false, alt: false, up: true });
  });
  window.addEventListener('blur', () => {
    if (current !== null) current.keys.push({ key: '', ctrl: false, alt: false, up: true });
  });

  // Full screen: the canvas and the bar, as large as the screen is.
  const fullScreenButton = document.getElementById('full-screen');
  if (!document.fullscreenEnabled) fullScreenButton.hidden = true;
  fullScreenButton.addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  });
  document.addEventListener('fullscreenchange', () => {
    fullScreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    layoutMeasured();
  });

  // A race running: its graphics are on the canvas and the program has not ended.
  const racing = () => current !== null && current.graphics && !status.ended;

  document.getElementById('file').addEventListener('change', (event) => {
    const file = event.target.files[0];
    if (!file) return;
    file.arrayBuffer().then((buffer) => {
      event.target.value = '';
      if (racing() && !window.confirm(`Loading ${file.name} ends the race that is running. Load it?`)) return;
      userDatabase = { name: plainName(file.name), bytes: new Uint8Array(buffer) };
      building = false;
      keepOwnTracks(userDatabase);
      canvas.focus();
      start();
    });
  });

  shippedButton.addEventListener('click', () => {
    if (racing() && !window.confirm('The shipped tracks end the race that is running. Go back to them?')) return;
    userDatabase = null;
    keepOwnTracks(null);
    canvas.focus();
    start();
  });

  document.getElementById('restart').addEventListener('click', () => {
    canvas.focus();
    start();
  });

  // The screen and the pace, chosen on the page: they go into the address
  // (?args=), so that a reload and a link keep them, and the program starts
  // again with them.
  const SCREEN_LETTERS = ['v', 'c', 'h'];
  const screenChoice = document.getElementById('screen-choice');
  const paceChoice = document.getElementById('pace');
  function showChoices() {
    const args = optionsFromUrl().args;
    screenChoice.value = args.find((a) => SCREEN_LETTERS.includes(a.toLowerCase()) && a.toLowerCase() !== 'v') || '';
    const fps = args.find((a) => a.startsWith('--fps='));
    paceChoice.value = fps && [...paceChoice.options].some((o) => o.value === fps.slice(6)) ? fps.slice(6) : '';
  }
  function choose() {
    if (racing() && !window.confirm('The new choice ends the race that is running. Start again?')) {
      showChoices();
      return;
    }
    const params = new URLSearchParams(window.location.search);
    const args = optionsFromUrl().args.filter((a) => !SCREEN_LETTERS.includes(a.toLowerCase()) && !a.startsWith('--fps'));
    if (screenChoice.value !== '') args.push(screenChoice.value);
    if (paceChoice.value !== '') args.push(`--fps=${paceChoice.value}`);
    if (args.length > 0) params.set('args', args.join(' ')); else params.delete('args');
    const query = params.toString();
    history.replaceState(null, '', window.location.pathname + (query ? `?${query}` : ''));
    start();
  }
  showChoices();
  screenChoice.addEventListener('change', choose);
  paceChoice.addEventListener('change', choose);

  userDatabase = keptOwnTracks();

  document.getElementById('build').addEventListener('click', (event) => {
    event.target.blur();
    building = true;
    userDatabase = null;
    keepOwnTracks(null);
    start();
  });

  // What looks into the running program's user folder, once the folder is
  // read (at once when it is, or when there is no program).
  function afterFolderRead(action) {
    const page = current;
    if (page === null || page.folderIsRead || page.folderReading === null) {
      action();
      return;
    }
    page.folderReading.then(() => { if (current === page) action(); });
  }

  // The program offers the visitor's tracks at its prompt: E and the digit.
  document.getElementById('mine').addEventListener('click', (event) => {
    event.target.blur();
    afterFolderRead(raceOwnTracks);
  });
  function raceOwnTracks() {
    if (current !== null) noteSavedSection(current);
    if (current === null || tracksOf(current) === null) {
      stateText.textContent = 'no tracks of yours yet: Build a track';
      return;
    }
    building = false;
    userDatabase = null;
    keepOwnTracks(null);
    start();
    stateText.textContent = 'your tracks: E and the digit at the prompt';
  }

  document.getElementById('share').addEventListener('click', (event) => {
    event.target.blur();
    afterFolderRead(() => {
      if (current !== null) noteSavedSection(current);
      shareLink();
    });
  });

  // A link pasted into this page's address changes only the part after '#':
  // the page starts again with its track.
  window.addEventListener('hashchange', () => window.location.reload());

  // The section the builder saves is noted for Share at once.
  setInterval(() => {
    if (current !== null && building) noteSavedSection(current);
  }, 500);

  const options = optionsFromUrl();
  const hash = window.location.hash;
  let linkMessage = '';
  if (hash.startsWith(LINK_PREFIX)) {
    const linked = trackOfLink(hash);
    if (linked !== null) {
      userDatabase = { name: 'link.gb1', bytes: linked };
      linkMessage = `a track from a link: choose ${String.fromCharCode(linked[3])}`;
    } else {
      linkMessage = 'this link carries no track that can be read (damaged?): here are the shipped tracks';
    }
    status.linkMessage = linkMessage;
  }
  if (options.args.some((a) => a === '--headless' || a.startsWith('--headless='))) {
    // Headless, the program would show nothing at all.
    showMessage('--headless has no place in the page: it would show nothing. Leave it out of ?args=.');
  } else if (options.script) {
    // A run without its script never starts.
    script = fetch(options.script).then((r) => {
      if (!r.ok) throw new Error(`${r.status} ${r.statusText}`);
      return r.text();
    });
    start();
    // The run waiting for it is let go, and the page says why; Restart
    // plays without a script.
    script.catch((error) => {
      script = null;
      if (current !== null) {
        current.released = true;
        current.active = false;
        current.woken();
        current = null;
      }
      showMessage(`The script ${options.script} cannot be loaded: ${error.message}.`);
    });
  } else {
    start();
    if (linkMessage !== '') stateText.textContent = linkMessage;
  }
})();
