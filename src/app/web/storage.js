// Runs before the game's main(): the data folder lives on IndexedDB (IDBFS), read in before the
// game starts, and written back after committed changes (at most every half second) and when
// the tab is hidden or closed, so a committed change survives closing the tab.
(function () {
  var dataFolder = '/home/web_user/.local/share/pegfall';
  var minGapMs = 500;
  var syncing = false, wanted = false, lastSync = 0, timer = null;

  function sync() {
    timer = null;
    if (syncing) { wanted = true; return; }
    syncing = true; wanted = false; lastSync = Date.now();
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('pegfall: saving the data folder failed: ' + error);
      if (wanted) Module.pegfallPersist();
    });
  }

  Module.pegfallPersist = function () {
    if (timer !== null) return;
    var wait = Math.max(0, lastSync + minGapMs - Date.now());
    timer = setTimeout(sync, wait);
  };

  function syncNow() {
    if (timer !== null) clearTimeout(timer);
    sync();
  }

  // Outside a browser (node) the data folder is the plain in-memory one.
  if (typeof indexedDB === 'undefined' || typeof document === 'undefined') return;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    var path = '';
    dataFolder.split('/').slice(1).forEach(function (part) {
      path += '/' + part;
      try { FS.mkdir(path); } catch (e) { /* already there */ }
    });
    FS.mount(IDBFS, {}, dataFolder);
    addRunDependency('pegfall-data');
    FS.syncfs(true, function (error) {
      if (error) console.error('pegfall: reading the data folder failed: ' + error);
      removeRunDependency('pegfall-data');
    });
  });

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') syncNow();
  });
  window.addEventListener('pagehide', syncNow);
})();
