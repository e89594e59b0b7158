// The music of the browser build: the browser decodes a track file (MP3), fetched
// from the site when first asked for (web_files.js), into one buffer, and plays it
// looping, with no gap, on a gain node. Fetching and decoding take a moment; a track
// asked to play before it is ready starts as soon as it is. A track is a file of the
// site, so it opens at once, as on the desktop where the file is there. Browsers
// start sound only after the first click or key press.
mergeInto(LibraryManager.library, {
  $DezudodiMusic__deps: ['$autoResumeAudioContext'],
  $DezudodiMusic: {
    context: null,
    tracks: {},
    level: 1,  // the player's music level, over every track's own volume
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
      track.gain.gain.value = track.wantedGain * DezudodiMusic.level;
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
    var handle = ++DezudodiMusic.lastHandle;
    var track = {buffer: null, wanted: false, wantedGain: 1, source: null, gain: null};
    DezudodiMusic.tracks[handle] = track;
    Module.dezudodiFetch(path).then(function(bytes) {
      // decodeAudioData takes the bytes over, so it gets a copy of its own.
      return new Promise(function(resolve, reject) {
        context.decodeAudioData(bytes.slice().buffer, resolve, reject);
      });
    }).then(function(buffer) {
      track.buffer = buffer;
      DezudodiMusic.start(track);
    }).catch(function(error) {
      console.warn('dezudodi: no music from ' + path + ': ' + error);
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
    if (track.gain) track.gain.gain.value = gain * DezudodiMusic.level;
    DezudodiMusic.start(track);
  },

  dezudodi_music_level__deps: ['$DezudodiMusic'],
  dezudodi_music_level: function(level) {
    DezudodiMusic.level = level;
    Object.keys(DezudodiMusic.tracks).forEach(function(handle) {
      var track = DezudodiMusic.tracks[handle];
      if (track.gain) track.gain.gain.value = track.wantedGain * level;
    });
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
