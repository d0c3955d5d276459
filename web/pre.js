// Runs before the game starts: turns the page's address into the game's command line, mounts the
// browser's persistent storage at the data folder and loads what it holds, and copies the folder
// back into that storage whenever the game has saved.
//   ?seed=N&scene=MainGame&script=<url-encoded script text>&verbose&frame-times
// A script's dumps and the game's warnings (with verbose, its whole log) go to the console.
(function () {
  var dataDir = '/data';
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
    Module.setStatus('');
    console.log('First frame shown ' + Math.round(Module.firstFrameMs) + ' ms after the page began to load');
  };

  // The game quit (0) or stopped on a failure, or the page itself failed: the canvas keeps its
  // last frame, so the player is told, and the loader's later messages no longer cover that.
  var show = Module.setStatus;
  var over = false;
  Module.setStatus = function (text) {
    if (!over) show(text);
  };
  function end(text) {
    over = true;
    show(text);
  }
  Module.onGameEnded = function (exitCode) {
    Module.gameExitCode = exitCode;
    end(exitCode === 0 ? 'The game has ended. Reload the page to play again.' : 'The game stopped. Reload the page to play on.');
  };
  Module.onAbort = function () {
    end('The game stopped. Reload the page to play on.');
  };

  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    if (script !== null) FS.writeFile('/script.txt', script);
    addRunDependency('stored data');
    FS.syncfs(true, function (error) {
      if (error) console.warn('The saved game could not be read from the browser storage: ' + error);
      removeRunDependency('stored data');
    });
  });

  // One copy at a time; a save during a copy is followed by one more copy when it ends. A copy
  // lists the folder first and reads the files later, so a file the game removed in between (its
  // journal of pending writes, say) fails it; the copy that follows that change takes its place,
  // and only a failure with no copy after it is reported, leaving dataStored false.
  var copying = false;
  var again = false;
  Module.dataStored = true;
  Module.persistData = function () {
    Module.dataStored = false;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (again) {
        again = false;
        Module.persistData();
      } else if (error) {
        console.warn('The saved game could not be written to the browser storage: ' + error);
      } else {
        Module.dataStored = true;
      }
    });
  };
})();
