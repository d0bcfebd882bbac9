// Game controllers in the page, through the browser's Gamepad API, as the
// window's pads are: the first pad drives the left lane, the second the
// right one, and each types its lane's keys into the page's key path
// (window.tavoKeys, web/tavo_page.js). Which key each button types (X off
// and brake, A slow, B fast, Start a race on the pad's lane, Y two
// players, Back Esc) and the trigger's steps are the program's own, asked
// from it (src/platform/pad_lanes.h), so that all pads share one table.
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

  // Which key a button types, and each lane's levels, are the program's
  // (keys.padButtonKey, keys.padLevelKey); here only the trigger's index in
  // the standard layout (w3.org/TR/gamepad, "standard" mapping).
  const RIGHT_TRIGGER = 7;
  const OFF = 0;
  const SLOW = 1;
  const FAST = 2;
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
    const key = keys.padButtonKey(lane, which);
    if (key === null) return;
    if (key === keys.padLevelKey(lane, SLOW) || key === keys.padLevelKey(lane, FAST)) {
      hold(slot, key, which);
      return;
    }
    if (key === keys.padLevelKey(lane, OFF)) slot.driving = false;
    tap(key);
  }

  function trigger(slot, lane, value) {
    const zone = keys.triggerZone(slot.zone, value);
    if (zone === slot.zone) return;
    slot.zone = zone;
    const key = keys.padLevelKey(lane, zone);
    if (key === null) return;
    if (zone === OFF) {
      if (slot.heldBy === TRIGGER) letGo(slot);
      slot.driving = false;
      tap(key);
      return;
    }
    hold(slot, key, TRIGGER);
  }

  function removed(slot, lane) {
    letGo(slot);
    // A pad pulled out while it drove lets its car roll instead of racing on.
    const off = keys.padLevelKey(lane, OFF);
    if (slot.driving && off !== null) tap(off);
    slots[lane] = freeSlot();
  }

  function read(slot, lane, pad) {
    pad.buttons.forEach((state, which) => {
      if (which === RIGHT_TRIGGER) return;
      const down = state.pressed;
      if (down === (slot.pressed.get(which) === true)) return;
      slot.pressed.set(which, down);
      button(slot, lane, which, down);
    });
    const rightTrigger = pad.buttons[RIGHT_TRIGGER];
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
