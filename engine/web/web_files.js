// The data files the page does not preload (the sounds: see tools/web/pack_data.py)
// come from the site beside it: each when the game first asks for it, and all of
// them in the background once the game runs, one after another, after whatever was
// asked for first. Each lands in the game's folder, where the game reads it as if it
// had been there from the start.
Module.dezudodiFetches = {};  // path in the game's folder -> a promise of its bytes

Module.dezudodiFetch = function(path) {
  var fetches = Module.dezudodiFetches;
  if (!fetches[path]) {
    fetches[path] = fetch(path).then(function(response) {
      if (!response.ok) throw new Error(path + ': ' + response.status);
      return response.arrayBuffer();
    }).then(function(buffer) {
      var bytes = new Uint8Array(buffer);
      var file = Module.dezudodiGameFolder + '/' + path;
      FS.mkdirTree(file.substring(0, file.lastIndexOf('/')));
      FS.writeFile(file, bytes);
      return bytes;
    });
    // A failed fetch may be asked for again (the network came back).
    fetches[path].catch(function() { delete fetches[path]; });
  }
  return fetches[path];
};

Module.dezudodiFetchTheRest = function() {
  var asked = Object.keys(Module.dezudodiFetches).map(function(path) {
    return Module.dezudodiFetches[path].catch(function() {});
  });
  return Promise.all(asked).then(function() {
    return fetch('ondemand.json');
  }).then(function(response) {
    return response.json();
  }).then(function(paths) {
    return paths.reduce(function(previous, path) {
      return previous.then(function() {
        return Module.dezudodiFetch(path).catch(function(error) {
          console.warn('dezudodi: ' + error);
        });
      });
    }, Promise.resolve());
  }).then(function() {
    Module.dezudodiAllFetched = true;
  }).catch(function(error) {
    console.warn('dezudodi: the sounds could not be fetched: ' + error);
  });
};
