// Runs before the game starts: turns the page's address into the game's command line, keeps the
// game's stored files in the browser's storage, starts the sound on the player's first gesture,
// holds the game while the page is out of sight, and gives the game the browser's share sheet,
// links and vibration.
//   ?seed=N&scene=MainGame&script=<url-encoded script text>&verbose&frame-times
// A script's dumps and the game's warnings (with verbose, its whole log) go to the console.
(function () {
  var dataDir = '/data';
  // The picture cache is a mount of its own: it only speeds up a start, so it is copied into the
  // browser's storage now and then, never on the way of a save.
  var cacheDir = '/cache';
  var query = new URLSearchParams(window.location.search);
  var canvas = Module.canvas;
  var box = canvas.getBoundingClientRect();
  var args = ['--data-dir', dataDir, '--size', Math.round(box.width) + 'x' + Math.round(box.height)];
  ['seed', 'scene'].forEach(function (name) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  });
  ['verbose', 'frame-times'].forEach(function (name) {
    if (query.has(name)) args.push('--' + name);
  });
  var script = query.get('script');
  if (script !== null) args.push('--script', '/script.txt');
  Module.arguments = args;

  // Called by the game once its first frame is on the canvas.
  Module.onFirstFrame = function () {
    Module.firstFrameMs = performance.now();
    if (Module.hideLoading) Module.hideLoading();
    console.log('First frame shown ' + Math.round(Module.firstFrameMs) + ' ms after the page began to load');
    if (Module.onPageShown) Module.onPageShown();
    setTimeout(keepCache, 3000);
  };

  // The game quit (0) or stopped on a failure, or the page itself failed: the canvas keeps its
  // last frame, so the player is told.
  function end(text) {
    if (Module.hideLoading) Module.hideLoading();
    if (Module.showMessage) Module.showMessage(text);
  }
  Module.onGameEnded = function (exitCode) {
    Module.gameExitCode = exitCode;
    end(exitCode === 0 ? 'The game has ended. Reload the page to play again.' : 'The game stopped. Reload the page to play on.');
  };
  Module.onAbort = function () {
    end('The game stopped. Reload the page to play on.');
  };

  // ---- stored files ---------------------------------------------------------------------------
  // The browser's database takes a copy of the data folder some milliseconds after a save, and a
  // page closed or reloaded in between loses what it had not taken. So every file the game puts
  // in place or removes is first written to the page's synchronous storage, which a reload or a
  // close cannot cut short; once a copy into the database that began after that write has
  // finished, the entry is dropped. A start reads the database and then applies what is left.
  var kPending = 'tundrel.pending:';
  var kPendingLimit = 512 * 1024;  // bigger files (none of the game's stored files) wait for the copy
  var pendingSerial = 0;

  function bytesToText(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 8192) parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 8192)));
    return parts.join('');
  }
  function textToBytes(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  function storage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null;  // storage switched off: the database copy is all there is
    }
  }

  function notePending(path) {
    var store = storage();
    if (!store) return;
    var entry = { serial: ++pendingSerial, data: null };
    try {
      if (FS.analyzePath(path).exists) {
        var bytes = FS.readFile(path);
        if (bytes.length > kPendingLimit) {
          store.removeItem(kPending + path);  // an older entry must not come back over it
          return;
        }
        entry.data = bytesToText(bytes);
      }
      store.setItem(kPending + path, JSON.stringify(entry));
    } catch (e) {
      console.warn('The save of ' + path + ' could not be kept at once: ' + e + '; it waits for the copy to the browser storage');
    }
  }

  function pendingPaths() {
    var store = storage();
    var paths = [];
    if (!store) return paths;
    for (var i = 0; i < store.length; ++i) {
      var key = store.key(i);
      if (key && key.indexOf(kPending) === 0) paths.push(key.slice(kPending.length));
    }
    return paths;
  }

  // Drops the entries that a finished copy took (those written before it began).
  function dropPending(upToSerial) {
    var store = storage();
    pendingPaths().forEach(function (path) {
      try {
        var entry = JSON.parse(store.getItem(kPending + path));
        if (!entry || entry.serial <= upToSerial) store.removeItem(kPending + path);
      } catch (e) {
        store.removeItem(kPending + path);
      }
    });
  }

  // Puts the entries left by the last visit into the data folder, over what the database held.
  // This visit's entries count on from theirs, so the first copy takes them all away.
  function applyPending() {
    var store = storage();
    var applied = 0;
    pendingPaths().forEach(function (path) {
      if (path.indexOf(dataDir + '/') !== 0 || path.indexOf('/../') !== -1) return;
      try {
        var entry = JSON.parse(store.getItem(kPending + path));
        if (typeof entry.serial === 'number') pendingSerial = Math.max(pendingSerial, entry.serial);
        if (entry.data === null) {
          if (FS.analyzePath(path).exists) FS.unlink(path);
        } else {
          FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          FS.writeFile(path, textToBytes(entry.data));
        }
        applied += 1;
      } catch (e) {
        console.warn('A save of the last visit (' + path + ') could not be put back: ' + e);
      }
    });
    return applied;
  }

  function mountOf(path) {
    return FS.lookupPath(path).node.mount;
  }

  // One copy at a time; a save during a copy is followed by one more copy when it ends. A copy
  // lists the folder first and reads the files later, so a file the game removed in between (its
  // journal of pending writes, say) fails it; the copy that follows that change takes its place,
  // and only a failure with no copy after it is reported, leaving dataStored false.
  var copying = false;
  var again = false;
  Module.dataStored = true;
  function copyData() {
    Module.dataStored = false;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    var upTo = pendingSerial;
    IDBFS.syncfs(mountOf(dataDir), false, function (error) {
      copying = false;
      if (!error) dropPending(upTo);
      if (again) {
        again = false;
        copyData();
      } else if (error) {
        console.warn('The saved game could not be written to the browser storage: ' + error);
      } else {
        Module.dataStored = true;
      }
    });
  }
  Module.persistData = function (path) {
    if (path) notePending(path);
    copyData();
  };

  var cacheCopying = false;
  function keepCache() {
    if (cacheCopying || !Module.cacheMounted) return;
    cacheCopying = true;
    IDBFS.syncfs(mountOf(cacheDir), false, function () {
      cacheCopying = false;  // a cache not kept is made again: nothing to report
    });
  }

  // The databases open while the game's code compiles; the files are read into the file system
  // once the code's memory, which that needs, is there.
  Module.preInit = (Module.preInit || []).concat(function () {
    [dataDir, cacheDir].forEach(function (name) { IDBFS.getDB(name, function () {}); });
  });
  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    FS.mkdir(cacheDir);
    if (script !== null) FS.writeFile('/script.txt', script);
    addRunDependency('stored data');
    IDBFS.syncfs(mountOf(dataDir), true, function (error) {
      if (error) console.warn('The saved game could not be read from the browser storage: ' + error);
      // Earlier versions kept the picture cache inside the data folder; it leaves the stored
      // files, and the next copy takes it out of the browser storage too.
      if (FS.analyzePath(dataDir + '/cache').exists) removeTree(dataDir + '/cache');
      if (applyPending() > 0) copyData();
      removeRunDependency('stored data');
    });
    addRunDependency('picture cache');
    FS.mount(IDBFS, {}, cacheDir);
    IDBFS.syncfs(mountOf(cacheDir), true, function () {
      Module.cacheMounted = true;  // an unreadable cache is an empty one
      removeRunDependency('picture cache');
    });
  });

  function removeTree(path) {
    FS.readdir(path).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var child = path + '/' + name;
      if (FS.isDir(FS.stat(child).mode)) removeTree(child);
      else FS.unlink(child);
    });
    FS.rmdir(path);
  }

  // ---- leaving and coming back ------------------------------------------------------------------
  // A page out of sight gets no frames, so the game would not hear of it until it is back: it is
  // told at once, plays out the taps already delivered (so a pop right before a close is saved)
  // and holds; the sound is stopped too. The stored files and the cache are copied again.
  function leaving() {
    if (Module._tundrel_page_hidden && Module.calledRun) Module._tundrel_page_hidden();
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'running') context.suspend();
    copyData();
    keepCache();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      leaving();
    } else {
      startSound();
    }
  });
  window.addEventListener('pagehide', leaving);

  // ---- sound ----------------------------------------------------------------------------------
  // A browser lets a page's sound start only inside a gesture it counts (a touch that ends, a
  // click, a key), not a touch that begins. The game cancels a touch's default action, so no click
  // follows a tap: every such gesture tries again until the sound runs.
  function startSound() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context || context.state === 'running' || document.visibilityState === 'hidden') return;
    context.resume().catch(function () {
      // not allowed yet: the next gesture tries again
    });
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, startSound, { capture: true, passive: true });
  });
  Module.postRun = (Module.postRun || []).concat(startSound);

  // ---- what the game asks of the browser ------------------------------------------------------

  // Shares the message (and the picture, where the browser's share sheet takes files) through the
  // browser's share sheet, else copies the message to the clipboard. The game is told the outcome:
  // 0 shared or dismissed, 1 copied, 2 neither was possible.
  Module.shareMessage = function (text, picturePath) {
    function tell(outcome) {
      if (Module._tundrel_share_finished) Module._tundrel_share_finished(outcome);
    }
    function copy() {
      if (!navigator.clipboard || !navigator.clipboard.writeText) {
        tell(2);
        return;
      }
      navigator.clipboard.writeText(text).then(function () { tell(1); }, function (error) {
        console.warn('The share message could not be copied: ' + error);
        tell(2);
      });
    }
    if (!navigator.share) {
      copy();
      return;
    }
    function share(bytes) {
      var data = { text: text };
      if (bytes) {
        var file = new File([bytes], name, { type: 'image/png' });
        if (navigator.canShare && navigator.canShare({ files: [file] })) data.files = [file];
      }
      navigator.share(data).then(function () { tell(0); }, function (error) {
        if (error && error.name === 'AbortError') tell(0);  // the player closed the sheet
        else copy();
      });
    }
    var name = picturePath.slice(picturePath.lastIndexOf('/') + 1);
    if (FS.analyzePath(picturePath).exists) {
      share(FS.readFile(picturePath));
      return;
    }
    // The picture is not in the first download: it lies beside the page (kept offline by the
    // service worker). The press still counts as the gesture the share sheet needs for a few seconds.
    fetch(name).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (buffer) { share(new Uint8Array(buffer)); }, function (error) {
      console.warn('The share picture could not be fetched (' + error + '): the message goes alone');
      share(null);
    });
  };

  // A mail address opens the mail program without leaving the page; any other link a new tab.
  Module.openLink = function (url) {
    if (url.indexOf('mailto:') === 0) {
      var link = document.createElement('a');
      link.href = url;
      link.click();
    } else {
      window.open(url, '_blank', 'noopener');
    }
  };

  Module.canVibrate = function () {
    return typeof navigator.vibrate === 'function';
  };
  Module.vibrate = function (ms) {
    try {
      navigator.vibrate(ms);
    } catch (e) {
      // not allowed before the first gesture: nothing to do
    }
  };
})();
