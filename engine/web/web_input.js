// Input the page itself makes -- fingers on the picture, its on-screen controls, a
// hidden tab -- waits in Module.dezudodiInput until the game polls, where WebPlatform
// takes it after the browser's SDL events, as the machine's own input.
Module.dezudodiInput = Module.dezudodiInput || [];

// Writes the next waiting event's fields at `at` (eight 32-bit numbers: type, key,
// button, x, y, control, focus, gained); 0 when nothing waits.
Module.dezudodiTakeInput = function(at) {
  var event = Module.dezudodiInput.shift();
  if (!event) return 0;
  HEAP32.set([event.type, event.key || 0, event.button || 0, event.x || 0, event.y || 0,
    event.control || 0, event.focus || 0, event.gained ? 1 : 0], at >> 2);
  return 1;
};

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
