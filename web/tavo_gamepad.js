// Game controllers in the page, through the browser's Gamepad API, as the
// window's pads are (src/platform/pad_lanes.h): the first pad drives the left
// lane, the second the right one, and each types its lane's keys into the
// page's key path (window.tavoKeys, web/tavo_page.js):
//
//   X off / brake (Q / I), A slow (W / O), B fast (E / P); the right
//   trigger: released off, from about a third slow, from three quarters fast;
//   Start: a race against the computer on the pad's lane (L / R);
//   Y: a race for two players (B); Back: Esc.
//
// A held slow or fast button (or trigger) is a held key, which the program
// repeats, so a level chosen before the start signal takes hold after it. A
// new pad takes the first free lane; a pad pulled out while driving lets
// its car roll (off). The pads are read once a display frame, and only
// while one is plugged in: without pads the page spends nothing on them.
'use strict';

(function () {
  const keys = window.tavoKeys;
  if (!keys || !navigator.getGamepads) return;

  // The standard layout's buttons (w3.org/TR/gamepad, "standard" mapping).
  const BUTTON = { A: 0, B: 1, X: 2, Y: 3, RIGHT_TRIGGER: 7, BACK: 8, START: 9 };
  // Per lane: brake, slow, fast, and the one-player race on this lane.
  const LANE_KEYS = [
    { brake: 'q', slow: 'w', fast: 'e', race: 'l' },
    { brake: 'i', slow: 'o', fast: 'p', race: 'r' },
  ];
  const TRIGGER = -1; // the holder of a key held by the trigger

  function freeSlot() {
    return { index: -1, pressed: new Map(), zone: 0, heldKey: null, heldBy: null, driving: false };
  }
  const slots = [freeSlot(), freeSlot()];
  let polling = false;

  function tap(key) {
    keys.press(key);
    keys.release(key);
  }
  function hold(slot, key, by) {
    if (slot.heldKey !== null && slot.heldKey !== key) keys.release(slot.heldKey);
    keys.press(key);
    slot.heldKey = key;
    slot.heldBy = by;
    slot.driving = true;
  }
  // Lets go of a held key; the car keeps its level, as with the keyboard.
  function letGo(slot) {
    if (slot.heldKey !== null) keys.release(slot.heldKey);
    slot.heldKey = null;
    slot.heldBy = null;
  }

  function button(slot, lane, which, down) {
    if (!down) {
      if (slot.heldBy === which) letGo(slot);
      return;
    }
    const lanes = LANE_KEYS[lane];
    switch (which) {
      case BUTTON.A: hold(slot, lanes.slow, which); break;
      case BUTTON.B: hold(slot, lanes.fast, which); break;
      case BUTTON.X:
        slot.driving = false;
        tap(lanes.brake);
        break;
      case BUTTON.START: tap(lanes.race); break;
      case BUTTON.Y: tap('b'); break;
      case BUTTON.BACK: tap('Escape'); break;
      default: break;
    }
  }

  function trigger(slot, lane, value) {
    const zone = keys.triggerZone(slot.zone, value);
    if (zone === slot.zone) return;
    slot.zone = zone;
    if (zone === 0) {
      if (slot.heldBy === TRIGGER) letGo(slot);
      slot.driving = false;
      tap(LANE_KEYS[lane].brake);
      return;
    }
    hold(slot, zone === 1 ? LANE_KEYS[lane].slow : LANE_KEYS[lane].fast, TRIGGER);
  }

  function removed(slot, lane) {
    letGo(slot);
    // A pad pulled out while it drove lets its car roll instead of racing on.
    if (slot.driving) tap(LANE_KEYS[lane].brake);
    slots[lane] = freeSlot();
  }

  function read(slot, lane, pad) {
    for (const which of [BUTTON.A, BUTTON.B, BUTTON.X, BUTTON.Y, BUTTON.BACK, BUTTON.START]) {
      const down = pad.buttons[which] !== undefined && pad.buttons[which].pressed;
      if (down === (slot.pressed.get(which) === true)) continue;
      slot.pressed.set(which, down);
      button(slot, lane, which, down);
    }
    const rightTrigger = pad.buttons[BUTTON.RIGHT_TRIGGER];
    trigger(slot, lane, rightTrigger !== undefined ? rightTrigger.value : 0);
  }

  function poll() {
    polling = false;
    const pads = Array.from(navigator.getGamepads() || []).filter((pad) => pad && pad.connected);
    slots.forEach((slot, lane) => {
      if (slot.index >= 0 && !pads.some((pad) => pad.index === slot.index)) removed(slot, lane);
    });
    for (const pad of pads) {
      let lane = slots.findIndex((slot) => slot.index === pad.index);
      if (lane < 0) {
        // A third pad drives no lane. A new pad's buttons count from
        // released, so the press that made the browser show it is a press.
        lane = slots.findIndex((slot) => slot.index < 0);
        if (lane < 0) continue;
        slots[lane].index = pad.index;
      }
      read(slots[lane], lane, pad);
    }
    if (pads.length > 0) schedule();
  }
  function schedule() {
    if (polling) return;
    polling = true;
    window.requestAnimationFrame(poll);
  }

  window.addEventListener('gamepadconnected', schedule);
  window.addEventListener('gamepaddisconnected', schedule);
  // Pads the browser showed before this page was there.
  poll();
})();
