// Input the page itself makes -- fingers on the picture, its on-screen controls, a
// hidden tab -- waits in Module.dezudodiInput until the game polls, where WebPlatform
// takes it after the browser's SDL events, as the machine's own input.
Module.dezudodiInput = Module.dezudodiInput || [];

// Writes the next waiting event's fields at `at` (ten 32-bit numbers: type, key,
// button, x, y, control, focus, gained, value, pad); 0 when nothing waits.
Module.dezudodiTakeInput = function(at) {
  var event = Module.dezudodiInput.shift();
  if (!event) return 0;
  HEAP32.set([event.type, event.key || 0, event.button || 0, event.x || 0, event.y || 0,
    event.control || 0, event.focus || 0, event.gained ? 1 : 0, event.value || 0, event.pad || 0], at >> 2);
  return 1;
};

// Gamepads in the browser's "standard" layout, read once a frame (the Gamepad API
// has no events for a button or a stick) and told to the game as the desktop's pads
// are: each change of a control becomes a pad event in the game's names
// (engine/StandardPad.h), whose button numbers are the standard layout's own. A pad
// with another layout is not the game's to guess at.
Module.dezudodiPads = (function() {
  var kPadAxis = 7, kPadButtonDown = 10, kPadButtonUp = 11, kPadAdded = 16, kPadRemoved = 17;
  var kFullThrow = 32767;
  var kButtons = 17;                              // the standard layout's, the guide button last
  var kTriggerButtons = {6: 4, 7: 5};             // the layout's trigger buttons, as the game's trigger axes
  var kStickAxes = 4;                             // left x, left y, right x, right y: the game's axes 0-3
  var seen = {};                                  // pad index: {buttons: [], axes: []} as last told

  function reading(value) {
    var scaled = Math.round(Math.max(-1, Math.min(1, value || 0)) * kFullThrow);
    return scaled === 0 ? 0 : scaled;             // no -0
  }
  function tell(event) { Module.dezudodiInput.push(event); }

  function readPad(pad) {
    var last = seen[pad.index];
    if (!last) {
      last = seen[pad.index] = {buttons: [], axes: [0, 0, 0, 0, 0, 0]};
      tell({type: kPadAdded, pad: pad.index});
    }
    for (var b = 0; b < kButtons && b < pad.buttons.length; ++b) {
      var button = pad.buttons[b];
      if (b in kTriggerButtons) {
        var axis = kTriggerButtons[b];
        var pull = reading(button.value !== undefined ? button.value : (button.pressed ? 1 : 0));
        if (pull !== last.axes[axis]) tell({type: kPadAxis, pad: pad.index, control: axis, value: pull});
        last.axes[axis] = pull;
        continue;
      }
      var down = !!button.pressed;
      if (down !== !!last.buttons[b]) tell({type: down ? kPadButtonDown : kPadButtonUp, pad: pad.index, control: b});
      last.buttons[b] = down;
    }
    for (var a = 0; a < kStickAxes && a < pad.axes.length; ++a) {
      var position = reading(pad.axes[a]);
      if (position !== last.axes[a]) tell({type: kPadAxis, pad: pad.index, control: a, value: position});
      last.axes[a] = position;
    }
  }

  return {
    read: function() {
      var pads = navigator.getGamepads ? navigator.getGamepads() : [];
      var present = {};
      for (var i = 0; i < pads.length; ++i) {
        var pad = pads[i];
        if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
        present[pad.index] = true;
        readPad(pad);
      }
      for (var index in seen) {
        if (present[index]) continue;
        delete seen[index];
        tell({type: kPadRemoved, pad: Number(index)});
      }
    },
  };
})();

// The browser holds sound back until a player's gesture; the page takes the fingers
// on the picture before the runtime's own listeners, so it resumes the sound itself.
Module.dezudodiResumeSound = function() {
  try {
    if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx) AL.currentCtx.audioCtx.resume();
  } catch (ignored) {
  }
  try {
    if (typeof DezudodiMusic !== 'undefined' && DezudodiMusic.context) DezudodiMusic.context.resume();
  } catch (ignored) {
  }
};
