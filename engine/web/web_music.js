// The music of the browser build: the browser decodes a track file (MP3) from the
// game's file system into one buffer, and plays it looping, with no gap, on a gain
// node. Decoding takes a moment; a track asked to play before it is ready starts
// as soon as it is. Browsers start sound only after the first click or key press.
mergeInto(LibraryManager.library, {
  $DezudodiMusic__deps: ['$autoResumeAudioContext'],
  $DezudodiMusic: {
    context: null,
    tracks: {},
    lastHandle: 0,
    audioContext: function() {
      if (DezudodiMusic.context === null) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return null;
        DezudodiMusic.context = new Context();
        autoResumeAudioContext(DezudodiMusic.context);
      }
      return DezudodiMusic.context;
    },
    start: function(track) {
      if (!track.buffer || !track.wanted || track.source) return;
      var context = DezudodiMusic.context;
      track.gain = context.createGain();
      track.gain.gain.value = track.wantedGain;
      track.gain.connect(context.destination);
      track.source = context.createBufferSource();
      track.source.buffer = track.buffer;
      track.source.loop = true;
      track.source.connect(track.gain);
      track.source.start();
      // Tracks started so far: what the page test listens for.
      Module.dezudodiTracksStarted = (Module.dezudodiTracksStarted || 0) + 1;
    },
  },

  dezudodi_music_open__deps: ['$DezudodiMusic'],
  dezudodi_music_open: function(pathPointer) {
    var path = UTF8ToString(pathPointer);
    var context = DezudodiMusic.audioContext();
    if (context === null) return 0;
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (missing) {
      return 0;
    }
    var handle = ++DezudodiMusic.lastHandle;
    var track = {buffer: null, wanted: false, wantedGain: 1, source: null, gain: null};
    DezudodiMusic.tracks[handle] = track;
    // decodeAudioData takes the bytes over, so it gets a copy of its own.
    context.decodeAudioData(bytes.slice().buffer, function(buffer) {
      track.buffer = buffer;
      DezudodiMusic.start(track);
    }, function() {
      delete DezudodiMusic.tracks[handle];
    });
    return handle;
  },

  dezudodi_music_play__deps: ['$DezudodiMusic'],
  dezudodi_music_play: function(handle, gain) {
    var track = DezudodiMusic.tracks[handle];
    if (!track) return;
    track.wanted = true;
    track.wantedGain = gain;
    DezudodiMusic.start(track);
  },

  dezudodi_music_close__deps: ['$DezudodiMusic'],
  dezudodi_music_close: function(handle) {
    var track = DezudodiMusic.tracks[handle];
    if (!track) return;
    if (track.source) {
      track.source.stop();
      track.source.disconnect();
      track.gain.disconnect();
    }
    delete DezudodiMusic.tracks[handle];
  },
});
