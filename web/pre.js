// Runs before the game's main: the data folder lives in IndexedDB, and main waits until what an
// earlier visit stored has been read back.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('hexway-data');
  FS.syncfs(true, function (err) {
    // Private windows may have no IndexedDB: the game then runs with what is in memory.
    if (err) console.warn('hexway: stored data could not be read: ' + err);
    removeRunDependency('hexway-data');
  });
});
