// The page around the game: sizes the picture, turns fingers and the page's own
// controls into the game's input (which web_input.js hands to the game below its
// replay recorder), shows the start screen between sessions, keeps the files when
// the page is hidden or closed, and plays a replay dropped on it.
(function() {
  'use strict';
  var canvas = document.getElementById('canvas');
  var stage = document.getElementById('stage');
  var fill = document.querySelector('#loading .fill');
  var kWidth = 640, kHeight = 480;  // the game's window pixels

  // The game's input event numbers (engine/Platform.h) and key symbols (engine/Keys.h).
  var kFocus = 1, kKeyDown = 2, kKeyUp = 3, kButtonDown = 5, kButtonUp = 6;
  var kFingerDown = 13, kFingerMotion = 14, kFingerUp = 15;
  var kInputFocus = 2, kOnScreen = 4;
  var kRightButton = 3;
  var kReturn = 13, kBackspace = 8;
  var kShortestPress = 60;  // ms: the game reads its keys once a frame; a shorter press goes unseen

  var touchScreen = window.matchMedia('(pointer: coarse)').matches;
  if (touchScreen) document.body.classList.add('touch');

  var params = new URLSearchParams(location.search);
  var replay = params.get('replay');
  var input = [];
  var Module = window.Module = {
    canvas: canvas,
    // Keys reach the game only while its picture has the focus; elsewhere on the
    // page the browser's own keys are the browser's.
    keyboardListeningElement: canvas,
    dezudodiInput: input,
    arguments: replay ? ['--replay', '/dezudodi/page.replay', '--from', params.get('from') || '0'] : [],
    preRun: [],
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    setStatus: function(text) {
      var part = /\((\d+)\/(\d+)\)/.exec(text);
      if (part) fill.style.width = (100 * part[1] / part[2]) + '%';
    },
    onRuntimeInitialized: function() {
      document.getElementById('loading').hidden = true;
      canvas.focus();
      window.dezudodiStarted = true;
      // The sounds, once the game has asked for the menu's music.
      setTimeout(function() { Module.dezudodiFetchTheRest(); }, 0);
    },
    dezudodiTold: function(what, detail) {
      if (what === 'ended') document.getElementById('start').hidden = false;
      if (what === 'refused') showMessage('That file is no replay this game can play (' + detail + ').');
    },
    dezudodiStorageProblem: function(detail) {
      showMessageOnce('storage', 'This browser keeps nothing for the game here (' + detail +
          '): play on, but the high scores and replays go when the page does.');
    },
    dezudodiFullScreen: function(on) {
      if (on && stage.requestFullscreen) {
        stage.requestFullscreen().catch(function() {});
        return true;
      }
      if (!on && document.fullscreenElement) {
        document.exitFullscreen();
        return true;
      }
      return false;
    },
  };
  if (replay) {
    // A replay played on the page (the benchmark's busy late game).
    Module.preRun.push(function() {
      addRunDependency('page-replay');
      fetch(replay).then(function(response) { return response.text(); }).then(function(text) {
        FS.mkdirTree('/dezudodi');
        FS.writeFile('/dezudodi/page.replay', text);
        removeRunDependency('page-replay');
      });
    });
  }
  function running() { return window.dezudodiStarted === true; }

  // --- The picture's size -------------------------------------------------------
  // The largest size that fits, keeping the shape. In the page, steps of half the
  // window size: whole multiples of the game's own 320x240 pixels, so every one
  // shows the same size; smaller than the window (a phone), as large as it fits;
  // full screen fills the screen. Touch screens keep a column each side for the
  // thumbs' controls. The help sits beside the picture where there is room.
  var kHelpWidth = 300;  // px, with its margin
  function fit() {
    var room = stage.getBoundingClientRect();
    var column = touchScreen ? Math.max(72, Math.min(110, Math.round(room.width * 0.12))) : 0;
    stage.style.setProperty('--column-width', column + 'px');
    var scale = Math.min((room.width - 2 * column) / kWidth, room.height / kHeight);
    if (scale >= 1 && document.fullscreenElement !== stage) scale = Math.floor(scale * 2) / 2;
    var shownWidth = Math.floor(kWidth * scale);
    stage.style.setProperty('--shown-width', shownWidth + 'px');
    stage.style.setProperty('--shown-height', Math.floor(kHeight * scale) + 'px');
    document.body.classList.toggle('help-beside', !touchScreen && (room.width - shownWidth) / 2 >= kHelpWidth);
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  // --- Input the page makes -------------------------------------------------------
  var pressedAt = {};
  function keyDown(code) {
    pressedAt[code] = performance.now();
    input.push({type: kKeyDown, key: code});
  }
  function keyUp(code) {
    var left = kShortestPress - (performance.now() - (pressedAt[code] || 0));
    var release = function() { input.push({type: kKeyUp, key: code}); };
    if (left > 0) setTimeout(release, left); else release();
  }
  // Typed keys go in one after another, each held long enough to be seen.
  var toType = [];
  var typing = false;
  function typeKeys(codes) {
    toType.push.apply(toType, codes);
    if (!typing) typeNext();
  }
  function typeNext() {
    typing = toType.length > 0;
    if (!typing) return;
    var code = toType.shift();
    keyDown(code);
    setTimeout(function() {
      keyUp(code);
      setTimeout(typeNext, kShortestPress);
    }, kShortestPress);
  }

  // The page's buttons that stand for a key: held while the pointer holds them. They
  // take no focus: the game keeps the keyboard.
  Array.prototype.forEach.call(document.querySelectorAll('button[data-key]'), function(button) {
    var code = Number(button.dataset.key);
    var held = false;
    button.addEventListener('pointerdown', function(event) {
      event.preventDefault();
      if (held) return;
      held = true;
      keyDown(code);
    });
    var release = function() {
      if (!held) return;
      held = false;
      keyUp(code);
    };
    ['pointerup', 'pointercancel', 'pointerleave'].forEach(function(type) { button.addEventListener(type, release); });
  });

  // Fingers on the picture reach the game as themselves (TouchPlatform makes them
  // pointer and buttons), in the picture's window pixels. They are taken here, before
  // the runtime's own listeners, which would make a finger a press of the left button
  // wherever the reticule happened to be.
  var kFingerTypes = {touchstart: kFingerDown, touchmove: kFingerMotion, touchend: kFingerUp, touchcancel: kFingerUp};
  function clamp(value, low, high) { return Math.max(low, Math.min(high, value)); }
  function onTouch(event) {
    if (event.target !== canvas) return;
    event.preventDefault();
    event.stopPropagation();
    if (event.type === 'touchend' && Module.dezudodiResumeSound) Module.dezudodiResumeSound();
    var box = canvas.getBoundingClientRect();
    for (var i = 0; i < event.changedTouches.length; ++i) {
      var touch = event.changedTouches[i];
      input.push({type: kFingerTypes[event.type], control: touch.identifier,
        x: clamp(Math.floor((touch.clientX - box.left) * kWidth / box.width), 0, kWidth - 1),
        y: clamp(Math.floor((touch.clientY - box.top) * kHeight / box.height), 0, kHeight - 1)});
    }
  }
  Object.keys(kFingerTypes).forEach(function(type) {
    stage.addEventListener(type, onTouch, {capture: true, passive: false});
  });

  // The fire control holds the right button.
  var fire = document.getElementById('fire');
  var fireHeld = false;
  fire.addEventListener('pointerdown', function(event) {
    event.preventDefault();
    if (Module.dezudodiResumeSound) Module.dezudodiResumeSound();
    if (fireHeld) return;
    fireHeld = true;
    fire.classList.add('held');
    input.push({type: kButtonDown, button: kRightButton});
  });
  ['pointerup', 'pointercancel'].forEach(function(type) {
    fire.addEventListener(type, function() {
      if (!fireHeld) return;
      fireHeld = false;
      fire.classList.remove('held');
      input.push({type: kButtonUp, button: kRightButton});
    });
  });

  // "type" brings up the screen's keyboard; what it types reaches the game as keys.
  var typingField = document.getElementById('typing');
  document.getElementById('type').addEventListener('click', function() { typingField.focus(); });
  typingField.addEventListener('input', function() {
    var codes = [];
    for (var i = 0; i < typingField.value.length; ++i) {
      var code = typingField.value.toLowerCase().charCodeAt(i);
      if (code >= 32 && code < 127) codes.push(code);
    }
    typingField.value = '';
    typeKeys(codes);
  });
  typingField.addEventListener('keydown', function(event) {
    if (event.key === 'Enter') {
      event.preventDefault();
      typeKeys([kReturn]);
      typingField.blur();
    } else if (event.key === 'Backspace') {
      event.preventDefault();
      typeKeys([kBackspace]);
    }
  });

  canvas.addEventListener('mousedown', function() { canvas.focus(); });
  Array.prototype.forEach.call(document.querySelectorAll('.fullscreen'), function(button) {
    button.addEventListener('click', function() {
      Module.dezudodiFullScreen(!document.fullscreenElement);
      canvas.focus();
    });
  });
  Array.prototype.forEach.call(document.querySelectorAll('.help-toggle'), function(button) {
    button.addEventListener('click', function() { document.body.classList.toggle('help-open'); });
  });
  document.getElementById('help').addEventListener('click', function() {
    document.body.classList.remove('help-open');
  });

  // --- Away and back ------------------------------------------------------------
  // A hidden page, a window that lost the focus, or the page's focus leaving the
  // picture is a lost focus to the game, which pauses a game in play as on the
  // desktop (and lets go of the keys held). A hidden page runs no frames: the focus
  // comes back two frames after the page does, so the game sees it gone first.
  function afterFrames(count, then) {
    if (count === 0) return then();
    requestAnimationFrame(function() { afterFrames(count - 1, then); });
  }
  function focusChanged(bits, gained) {
    if (!gained) {
      input.push({type: kFocus, focus: bits, gained: false});
      return;
    }
    afterFrames(2, function() { input.push({type: kFocus, focus: bits, gained: true}); });
  }
  function saveNow() {
    if (running() && Module._dezudodiSaveNow) Module._dezudodiSaveNow();
  }
  document.addEventListener('visibilitychange', function() {
    var shown = document.visibilityState === 'visible';
    focusChanged(kInputFocus | kOnScreen, shown);
    if (!shown) saveNow();
  });
  window.addEventListener('blur', function() { focusChanged(kInputFocus, false); });
  window.addEventListener('focus', function() { focusChanged(kInputFocus, true); });
  // The picture's own focus is the game's keyboard: elsewhere on the page it is gone.
  canvas.addEventListener('blur', function() { if (document.hasFocus()) focusChanged(kInputFocus, false); });
  canvas.addEventListener('focus', function() { focusChanged(kInputFocus, true); });
  window.addEventListener('pagehide', saveNow);

  // --- Between sessions -----------------------------------------------------------
  // Input made while no game read it (over the start screen, during a replay) is not
  // the new game's.
  document.getElementById('play').addEventListener('click', function() {
    document.getElementById('start').hidden = true;
    input.length = 0;
    Module._dezudodiPlayAgain();
    canvas.focus();
  });

  var message = document.getElementById('message');
  var messageTimer = null;
  function showMessage(text) {
    message.textContent = text;
    message.hidden = false;
    clearTimeout(messageTimer);
    messageTimer = setTimeout(function() { message.hidden = true; }, 10000);
  }
  message.addEventListener('click', function() { message.hidden = true; });
  var shownOnce = {};
  function showMessageOnce(what, text) {
    if (shownOnce[what]) return;
    shownOnce[what] = true;
    showMessage(text);
  }

  // The last session's replay, as far as it is written (at most a second behind).
  document.getElementById('download').addEventListener('click', function() {
    if (!running()) return;
    var bytes;
    try {
      bytes = Module.FS.readFile('/dezudodi/last.replay');
    } catch (missing) {
      showMessage('There is no replay yet.');
      return;
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
    link.download = 'dezudodi-last.replay';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
  });

  // --- Offline -------------------------------------------------------------------
  // The service worker keeps the site once it has all of it; the page says so beside
  // its buttons, and on a touch screen (which hides them) in a message, once.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    var firstVisit = !navigator.serviceWorker.controller;
    navigator.serviceWorker.register('sw.js').then(function() {
      return navigator.serviceWorker.ready;
    }).then(function() {
      document.getElementById('ready').textContent = 'ready to play offline';
      if (firstVisit && touchScreen) showMessage('The game is kept in this browser now: it plays offline too.');
      window.dezudodiOffline = true;
    }).catch(function(error) {
      console.warn('dezudodi: no offline play: ' + error);
    });
  }

  // A replay file dropped on the page plays; the game in play ends as on quitting.
  document.addEventListener('dragover', function(event) { event.preventDefault(); });
  document.addEventListener('drop', function(event) {
    event.preventDefault();
    var file = event.dataTransfer && event.dataTransfer.files[0];
    if (!file || !running()) return;
    file.arrayBuffer().then(function(buffer) {
      Module.FS.writeFile('/dezudodi/dropped.replay', new Uint8Array(buffer));
      if (Module._dezudodiWatchReplay()) document.getElementById('start').hidden = true;
      canvas.focus();
    });
  });
})();
