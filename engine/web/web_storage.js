// The player's files in the browser: "scores.dat" and the replays live in the
// game's working folder (in memory) and are kept in the browser's IndexedDB
// (IDBFS, mounted at /saved). Before the game starts they are brought back; after
// the game saves they are copied out and written through.
Module.preRun = Module.preRun || [];
Module.dezudodiGameFolder = '/dezudodi';
Module.dezudodiSavedFolder = '/saved';

Module.preRun.push(function() {
  var game = Module.dezudodiGameFolder;
  var saved = Module.dezudodiSavedFolder;
  FS.mkdirTree(game);
  FS.mkdir(saved);
  FS.mount(IDBFS, {}, saved);
  addRunDependency('dezudodi-saved-files');
  FS.syncfs(true, function(error) {
    if (error) Module.dezudodiStorageFailed('the saved files could not be read', error);
    FS.readdir(saved).forEach(function(name) {
      if (name === '.' || name === '..') return;
      var path = saved + '/' + name;
      if (FS.isFile(FS.stat(path).mode)) FS.writeFile(game + '/' + name, FS.readFile(path));
    });
    removeRunDependency('dezudodi-saved-files');
  });
});

// A browser with no storage for the page (a private window, storage full or turned
// off): the page says so once, the game plays on.
Module.dezudodiStorageFailed = function(what, error) {
  var detail = (error && (error.name || error.message)) || String(error);
  console.warn('dezudodi: ' + what + ': ' + detail);
  if (Module.dezudodiStorageProblem) Module.dezudodiStorageProblem(what + ': ' + detail);
};

// Copies one file of the working folder to the saved folder (if it exists).
Module.dezudodiKeep = function(name) {
  var from = Module.dezudodiGameFolder + '/' + name;
  try {
    var bytes = FS.readFile(from);
  } catch (missing) {
    return;
  }
  try {
    FS.writeFile(Module.dezudodiSavedFolder + '/' + name, bytes);
  } catch (error) {
    Module.dezudodiStorageFailed('the saved files could not be kept', error);
  }
};

// Writes the saved folder through to IndexedDB; one write at a time, and a save
// asked for meanwhile runs after it.
Module.dezudodiSyncing = false;
Module.dezudodiSyncAgain = false;
Module.dezudodiSync = function() {
  if (Module.dezudodiSyncing) {
    Module.dezudodiSyncAgain = true;
    return;
  }
  Module.dezudodiSyncing = true;
  FS.syncfs(false, function(error) {
    if (error) Module.dezudodiStorageFailed('the saved files could not be written', error);
    Module.dezudodiSyncing = false;
    Module.dezudodiSaves = (Module.dezudodiSaves || 0) + 1;
    if (Module.dezudodiSyncAgain) {
      Module.dezudodiSyncAgain = false;
      Module.dezudodiSync();
    }
  });
};
