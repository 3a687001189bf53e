// Runs before the game's main(): the data folder lives on IndexedDB (IDBFS), read in before the
// game starts, and written back after committed changes (at most every half second) and when
// the tab is hidden or closed, so a committed change survives closing the tab.
//
// When the browser keeps nothing for the page (storage blocked, no IndexedDB) the game still
// plays, from an empty folder that is never written back: a folder that could not be read may
// hold saved progress, which a write of the fresh game would replace. A write the browser
// refuses (its storage full) is tried again every few seconds until one goes through. Both are
// said on the page (Module.pegfallStorageNotice) as well as on the console.
//
// One page of the game plays at a time: each holds a lock on the data folder (Web Locks) for as
// long as it plays, so two tabs never write their own copies over each other. A page that
// starts asks the one playing (BroadcastChannel) to write what it has, stop and let go, and
// reads the folder only then; a page that does not answer within a few seconds (frozen in the
// background) has the lock taken from it. The page that let go says so and plays again, with
// what was saved, when tapped (a reload).
(function () {
  var dataFolder = '/home/web_user/.local/share/pegfall';
  var minGapMs = 500, retryGapMs = 5000, writeTimeoutMs = 10000, handOverMs = 3000;
  var lockName = 'pegfall-data';
  var syncing = false, wanted = false, lastSync = 0, timer = null;
  var kept = true;      // false when the stored folder could not be read: nothing is written
  var failing = false;  // the last write failed
  var endWrite = null;  // ends the write under way with an error
  var watchedDb = null;
  var handedOver = false;  // another page plays now: this one makes its last write and stops
  var letGo = null;        // releases the lock this page holds

  function notice(text) {
    if (Module.pegfallStorageNotice) Module.pegfallStorageNotice(text);
  }

  function describe(error) {
    if (error && error.name === 'QuotaExceededError') return "the browser's storage is full";
    return String(error && error.message ? error.name + ': ' + error.message : error);
  }

  // IndexedDB reports a write it refuses (storage full) only as an aborted transaction, which
  // syncfs never calls back for; the abort bubbles up to the database and ends the write here.
  function watchAborts() {
    var db = IDBFS.dbs[dataFolder];
    if (!db || db === watchedDb) return;
    watchedDb = db;
    db.addEventListener('abort', function (event) {
      if (!endWrite) return;
      // That syncfs never ends, so it would be counted as in flight for good (and warned about
      // with every later write).
      if (FS.syncFSRequests > 0) --FS.syncFSRequests;
      endWrite(event.target.error || 'the write was aborted');
    });
  }

  function wrote(error) {
    syncing = false;
    endWrite = null;
    if (handedOver) {
      if (error) console.error('pegfall: the last write before handing over failed: ' + describe(error));
      if (wanted && !error) sync(); else release();
      return;
    }
    if (error) {
      if (!failing) console.error('pegfall: saving the data folder failed: ' + describe(error));
      failing = true;
      notice('Progress is not being saved: ' + describe(error) + '. The game keeps trying.');
      wanted = true;
    } else if (failing) {
      failing = false;
      console.log('pegfall: the data folder is saved again');
      notice('');
    }
    if (wanted) Module.pegfallPersist();
  }

  function sync() {
    timer = null;
    if (!kept) return;
    if (syncing) { wanted = true; return; }
    syncing = true; wanted = false; lastSync = Date.now();
    var ended = false;
    var end = function (error) {
      if (ended) return;
      ended = true;
      clearTimeout(patience);
      wrote(error);
    };
    var patience = setTimeout(function () {
      end('no answer from the browser\'s storage within ' + writeTimeoutMs / 1000 + ' s');
    }, writeTimeoutMs);
    endWrite = end;
    watchAborts();
    FS.syncfs(false, end);
  }

  Module.pegfallPersist = function () {
    if (timer !== null || !kept || handedOver) return;
    var wait = Math.max(0, lastSync + (failing ? retryGapMs : minGapMs) - Date.now());
    timer = setTimeout(sync, wait);
  };

  function syncNow() {
    if (timer !== null) clearTimeout(timer);
    sync();
  }

  // The game stops for good in this page; a tap reloads it, which takes the folder back.
  function stop(text) {
    Module.pegfallHandedOver = true;  // the game's event collector sends nothing more either
    if (Module.pauseMainLoop) Module.pauseMainLoop();
    var sound = Module.SDL2 && Module.SDL2.audioContext;
    if (sound && sound.state === 'running') sound.suspend();
    notice(text);
    document.addEventListener('pointerup', function () { location.reload(); });
  }

  function release() {
    kept = false;
    if (letGo) letGo();
    letGo = null;
  }

  // Asked by a page that starts: the last write, then the lock goes to that page.
  function handOver() {
    if (handedOver || !letGo) return;
    handedOver = true;
    stop('The game is open in another tab now, with your progress. Tap here to play in this one.');
    if (timer !== null) { clearTimeout(timer); timer = null; wanted = true; }
    if (syncing) { wanted = true; return; }
    if (kept) sync(); else release();
  }

  // The lock was taken from this page: it writes nothing more.
  function lost() {
    if (!letGo) return;
    kept = false;
    letGo = null;
    stop('The game is open in another tab now. Tap here to play in this one.');
  }

  // Calls `then` once this page holds the data folder's lock.
  function takeLock(then) {
    if (!navigator.locks) return then();
    var granted = false;
    var start = function () {
      granted = true;
      clearTimeout(impatience);
      then();
    };
    var hold = function () {
      if (granted) return undefined;  // a request left over from before a steal: let go at once
      start();
      return new Promise(function (resolve) { letGo = resolve; });
    };
    // Refused before it was granted, the lock is not to be had here: the page plays without it.
    var refused = function (error) {
      if (granted) return lost();
      console.warn('pegfall: no lock on the data folder (' + describe(error) + '); playing without one');
      start();
    };
    var impatience = setTimeout(function () {
      console.warn('pegfall: the page that played did not let go of the data folder; taking it');
      navigator.locks.request(lockName, { steal: true }, hold).catch(refused);
    }, handOverMs);
    if (channel) channel.postMessage('take');
    navigator.locks.request(lockName, hold).catch(refused);
  }

  function notKept(reason) {
    kept = false;
    console.error('pegfall: progress is not kept: ' + reason);
    notice('Progress is not kept: this browser does not let the game store data.');
  }

  // Some browsers throw on the mere look at indexedDB when storage is blocked.
  function hasIndexedDB() {
    try { return typeof indexedDB !== 'undefined' && !!indexedDB; } catch (e) { return false; }
  }

  // Outside a browser (node) the data folder is the plain in-memory one.
  if (typeof document === 'undefined') return;
  if (!hasIndexedDB()) {
    Module.preRun = Module.preRun || [];
    Module.preRun.push(function () { notKept('the browser offers no IndexedDB'); });
    return;
  }

  var channel = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel(lockName) : null;
  if (channel) channel.onmessage = function (event) { if (event.data === 'take') handOver(); };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    var path = '';
    dataFolder.split('/').slice(1).forEach(function (part) {
      path += '/' + part;
      try { FS.mkdir(path); } catch (e) { /* already there */ }
    });
    FS.mount(IDBFS, {}, dataFolder);
    addRunDependency('pegfall-data');
    takeLock(function () {
      FS.syncfs(true, function (error) {
        if (error) notKept('reading the data folder failed: ' + describe(error));
        removeRunDependency('pegfall-data');
      });
    });
  });

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') syncNow();
  });
  window.addEventListener('pagehide', syncNow);
})();
