// The page side of the web driver (app/WebMain.cpp): persistent storage, vibration and the
// first-frame signal. Linked with --js-library.
mergeInto(LibraryManager.library, {
  // Copies the data folder (preferences, analytics, attribution) to IndexedDB. A sync asked for
  // while one runs is queued and run once afterwards, so the last state always lands. IDBFS
  // stores whole files in one transaction: a file is stored as it was after a complete write.
  hexway_persist__deps: ['$FS'],
  hexway_persist: function () {
    var state = Module.hexwayPersistState || (Module.hexwayPersistState = { running: false, again: false, done: 0 });
    if (state.running) {
      state.again = true;
      return;
    }
    state.running = true;
    FS.syncfs(false, function (err) {
      state.running = false;
      if (err) console.warn('hexway: storing the data folder failed: ' + err);
      else state.done++;
      if (state.again) {
        state.again = false;
        _hexway_persist();
      }
    });
  },
  // One vibration pulse in milliseconds (0 stops); browsers without vibration ignore it.
  hexway_vibrate: function (milliseconds) {
    if (typeof navigator !== 'undefined' && navigator.vibrate) {
      try { navigator.vibrate(milliseconds); } catch (e) { /* blocked before a user gesture */ }
    }
  },
  // SDL2 built from source calls these from its JavaScript without declaring them (the same as
  // -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE, without a '$' for the shell of the link command).
  hexway_first_frame__deps: ['$autoResumeAudioContext', '$dynCall'],
  hexway_first_frame: function () {
    if (Module.onFirstFrame) Module.onFirstFrame();
  },
});
