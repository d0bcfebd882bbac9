// Touch controls for a page without a keyboard: the digits while the track
// prompt waits, paging and an end key while the run waits at its last text,
// and otherwise the menu's keys and each lane's levels, the left lane under
// the left thumb and the right lane under the right one.
// A button held down is a key held down (the program repeats a held level
// key itself, so a level held through "-Warten-" takes hold after it); a
// thumb slid onto another button of its side lets go of the first.
//
// The controls show once the page knows it has touch (a coarse pointer or
// a first touch); a desktop never sees them. The keys go through the page's
// key path (window.tavoKeys, web/tavo_page.js).
'use strict';

(function () {
  const keys = window.tavoKeys;
  if (!keys) return;

  // One lane's side, top to bottom: two menu keys, then fast, slow and
  // brake, so that sliding a thumb up asks for more.
  function side(id, lane, menu, levels) {
    const [fast, slow, brake] = levels;
    return {
      id,
      label: `${lane} lane`,
      buttons: [
        ...menu.map(([key, name, hint]) => ({ key, name, hint, menu: true })),
        { key: fast, name: fast.toUpperCase(), hint: 'fast' },
        { key: slow, name: slow.toUpperCase(), hint: 'slow' },
        { key: brake, name: brake.toUpperCase(), hint: 'off / brake' },
      ],
    };
  }
  const SIDES = [
    side('pad-left', 'left', [['l', 'L', 'race on the left'], ['Escape', 'Esc', 'menu / end']], ['e', 'w', 'q']),
    side('pad-right', 'right', [['r', 'R', 'race on the right'], ['b', 'B', 'two players']], ['p', 'o', 'i']),
  ];
  const PAGING = [
    { key: 'PageUp', name: '▲', hint: 'page back' },
    { key: 'PageDown', name: '▼', hint: 'page on' },
    { key: 'Enter', name: 'End', hint: 'ends the run' },
  ];
  const DIGITS = ['1', '2', '3', '4', '5', '6', '7', '8', '9'];
  // The program's track prompt, as its text ends while it waits.
  const PROMPT_WAITS = /\(1-9\) \? $/;

  const stage = document.getElementById('stage');
  const held = new Map(); // pointer id -> the button it holds

  function makeButton(entry, className) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = className;
    // Keyboard players have the keys themselves: these stay out of the Tab order.
    button.tabIndex = -1;
    button.dataset.key = entry.key;
    const name = document.createElement('b');
    name.textContent = entry.name;
    button.appendChild(name);
    if (entry.hint) {
      const hint = document.createElement('small');
      hint.textContent = entry.hint;
      button.appendChild(hint);
    }
    button.setAttribute('aria-label', entry.hint ? `${entry.name}: ${entry.hint}` : entry.name);
    return button;
  }

  function makePad(id, label) {
    const pad = document.createElement('div');
    pad.id = id;
    pad.className = 'pad';
    pad.setAttribute('role', 'group');
    pad.setAttribute('aria-label', label);
    stage.appendChild(pad);
    return pad;
  }

  for (const side of SIDES) {
    const pad = makePad(side.id, side.label);
    for (const entry of side.buttons) pad.appendChild(makeButton(entry, entry.menu ? 'menu-key' : 'level-key'));
  }
  const digits = makePad('digits', 'track');
  for (const digit of DIGITS) digits.appendChild(makeButton({ key: digit, name: digit }, 'digit-key'));
  // At the end of the run (body.last-wait): its text paged back and on, and a key that ends it.
  const paging = makePad('paging', 'the end of the run');
  for (const entry of PAGING) paging.appendChild(makeButton(entry, 'page-key'));

  function press(pointer, button) {
    held.set(pointer, button);
    button.classList.add('held');
    keys.press(button.dataset.key);
  }
  function letGo(pointer) {
    const button = held.get(pointer);
    if (button === undefined) return;
    held.delete(pointer);
    if (![...held.values()].includes(button)) button.classList.remove('held');
    keys.release(button.dataset.key);
  }

  stage.addEventListener('pointerdown', (event) => {
    const button = event.target.closest('button[data-key]');
    if (button === null || !stage.contains(button)) return;
    // No focus moves, no text is selected, no click follows: the canvas keeps the keyboard.
    event.preventDefault();
    letGo(event.pointerId);
    press(event.pointerId, button);
  });
  stage.addEventListener('pointermove', (event) => {
    const from = held.get(event.pointerId);
    if (from === undefined) return;
    const under = document.elementFromPoint(event.clientX, event.clientY);
    const to = under !== null ? under.closest('button[data-key]') : null;
    if (to === null || to === from || to.parentElement !== from.parentElement) return;
    letGo(event.pointerId);
    press(event.pointerId, to);
  });
  for (const end of ['pointerup', 'pointercancel']) stage.addEventListener(end, (event) => letGo(event.pointerId));
  // A long press opens no menu over the buttons.
  stage.addEventListener('contextmenu', (event) => {
    if (event.target.closest('.pad') !== null) event.preventDefault();
  });

  // The touch layout takes room from the canvas: the page lays it out again.
  function showTouch() {
    if (document.body.classList.contains('touch')) return;
    document.body.classList.add('touch');
    window.dispatchEvent(new Event('resize'));
  }
  const coarse = window.matchMedia('(pointer: coarse)');
  if (coarse.matches) showTouch();
  coarse.addEventListener('change', () => {
    if (coarse.matches) showTouch();
  });
  window.addEventListener('touchstart', showTouch, { passive: true, once: true });

  // The digits while the track prompt waits, the race keys otherwise.
  function follow() {
    document.body.classList.toggle('prompt', PROMPT_WAITS.test(keys.text()));
  }
  document.addEventListener('tavo-text', follow);
  follow();
})();
