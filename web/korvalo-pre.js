// Joined to the front of korvalo.js: the page's side of the platform (src/platform/webPage.*).
// It takes what the loader of index.html (korvaloLoad) has fetched and made into the game's
// folders, keeps the documents in IndexedDB, tells the game at once when the page is put away
// or comes back and when the back gesture comes, wakes its resting frames on input, and
// removes the loading screen with the first frame.
var load = window.korvaloLoad;
Module.canvas = document.getElementById('canvas');
Module.locateFile = function (name) { return load.site.files[name] || name; };
// The game's code was compiled by the loader as it streamed in.
Module.instantiateWasm = function (imports, receive) {
  load.wasm.then(function (module) {
    return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
  }).then(null, function (e) {
    load.fail('The game\'s code could not be started (' + e.message + ').');
  });
  return {};
};

// ---- files ----------------------------------------------------------------------------------

// The file takes the bytes it is given as its own (no copy): they are the loader's, made or
// fetched for this file alone, and nothing else keeps them.
function korvaloWriteResource(path, bytes) {
  var slash = path.lastIndexOf('/');
  if (slash > 0) FS.mkdirTree('/' + path.slice(0, slash));
  FS.writeFile('/' + path, bytes, { canOwn: true });
}
// A pack's files, as the loader gives them: [path, bytes] each.
function korvaloWriteResources(files) {
  files.forEach(function (f) { korvaloWriteResource(f[0], f[1]); });
}
// Files that come once the game runs (made, kept in the cache, the flags' pack), written in the
// loader's slices (load.queueWork), a file each; the game hears of them once per slice that
// finished a batch, so it never looks while a batch is half written. Until its file is written
// a path counts as still coming (load.writing).
var korvaloArrivalDue = false;
function korvaloWriteInSlices(files, urgent, done) {
  files.forEach(function (f) { load.writing[f[0]] = true; });
  load.queueWork(files.map(function (f) {
    return function () {
      korvaloWriteResource(f[0], f[1]);
      delete load.writing[f[0]];
    };
  }), urgent, function () {
    if (done) done();
    korvaloArrivalDue = true;
  });
}
load.afterSlice = function () {
  if (!korvaloArrivalDue || !korvaloRunning) return;
  korvaloArrivalDue = false;
  Module._korvalo_resources_arrived();
};

// Run as soon as this script has run, while the game's code is still on its way (the runtime's
// own preRun waits for the code): the file system is there already, so the documents are read
// and the core pack written meanwhile.
Module.preInit = Module.preInit || [];
Module.preInit.push(function () {
  // The in-memory files compare what is written with the game's memory, which is made with
  // the code: a view of nothing stands in for it until then.
  if (!HEAP8) HEAP8 = new Int8Array(0);
  // What the first frame needs: WebGL, the core pack (with the backdrop picture), the lock on
  // the documents and the documents themselves (IndexedDB), each a dependency of the start.
  addRunDependency('korvalo-support');
  load.supported().then(function (yes) { if (yes) removeRunDependency('korvalo-support'); });
  addRunDependency('korvalo-core');
  load.core.then(function (files) {
    korvaloWriteResources(files);
    // The files are views into the pack's bytes (written without a copy), which stay as long
    // as the files do; the loader lets go of its own hold on them.
    load.core = null;
    removeRunDependency('korvalo-core');
  }, function (e) { load.fail('The game\'s files could not be loaded (' + e.message + ').'); });

  // Pictures and sounds are written as they are made, before the flags; the game is told of
  // those that come after it has started.
  load.onMade = function (results) {
    var files = [];
    results.forEach(function (item) {
      if (item.path.indexOf(kVenues) === 0 && typeof createImageBitmap !== 'undefined') korvaloKeepEncoded(item.path, item.bytes);
      else files.push([item.path, item.bytes]);
    });
    korvaloWriteInSlices(files, true);
  };

  FS.mkdir('/documents');
  FS.mount(IDBFS, {}, '/documents');
  addRunDependency('korvalo-documents');
  load.lock.then(function () {
    FS.syncfs(true, function () {
      // A player who has been here before (the progress record is written at the first start).
      if (load.home) load.home.returning = FS.analyzePath('/documents/progress.json').exists;
      load.step('documents');
      removeRunDependency('korvalo-documents');
    });
  });
});
// The game's exported calls may be made once its code runs.
var korvaloRunning = false;
Module.onRuntimeInitialized = function () {
  korvaloRunning = true;
  load.step('started');
};

// ---- documents --------------------------------------------------------------------------------

// Each document the game writes is copied to IndexedDB at once, in a transaction of its own
// started during the write: transactions on one store run in the order they began, so the
// last write always wins, and a page closed right after a step has its copies under way.
// The entry is what IDBFS keeps, so the next start loads it as its own.
(function () {
  var copies = Module.korvaloCopies = [];  // { path, started, ms }: when each copy began, how long it took
  var whole = { copying: false, again: false };
  function copyEverything() {  // IDBFS's own copy, when a copy of one file fails
    if (whole.copying) { whole.again = true; return; }
    whole.copying = true;
    whole.again = false;
    FS.syncfs(false, function () {
      whole.copying = false;
      if (whole.again) copyEverything();
    });
  }
  // A transaction of its own on the documents' store for work(store, transaction); IDBFS's
  // own copy instead when there is no database yet or the transaction fails.
  function inStore(work) {
    var db = IDBFS.dbs && IDBFS.dbs['/documents'];
    if (!db) return copyEverything();
    try {
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      transaction.onabort = function () { copyEverything(); };
      work(transaction.objectStore(IDBFS.DB_STORE_NAME), transaction);
    } catch (e) {
      copyEverything();
    }
  }
  // The browser may drop a site's storage under pressure unless it was asked to keep it. It
  // is asked once the player has something to lose and a reason to say yes: after the first
  // match of the page's life (every match, in a competition too, leaves its replay), never at
  // load.
  var storage = Module.korvaloStorage = { asked: false, persisted: null };
  function askToKeep(path) {
    if (storage.asked || path.indexOf('/documents/replays/') !== 0) return;
    if (!navigator.storage || !navigator.storage.persist) return;
    storage.asked = true;
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (kept) { storage.persisted = !!kept; }, function () { storage.persisted = false; });
  }
  var pending = 0;
  // Resolves once every copy under way has finished (before a reload for a new version).
  load.documentsCopied = function () {
    return new Promise(function (done) {
      var waited = 0;
      (function check() {
        if ((pending === 0 && !whole.copying) || waited > 3000) return done();
        waited += 50;
        setTimeout(check, 50);
      })();
    });
  };
  Module.korvaloPersist = function (path) {
    askToKeep(path);
    var started = performance.now();
    inStore(function (store, transaction) {
      ++pending;
      transaction.addEventListener('complete', function () { --pending; });
      transaction.addEventListener('abort', function () { --pending; });
      var stat = FS.stat(path);
      // A document in a folder of the documents: the folders first, as IDBFS keeps them.
      var parts = path.split('/');
      for (var i = 3; i < parts.length; ++i) {
        var folder = parts.slice(0, i).join('/');
        var info = FS.stat(folder);
        store.put({ timestamp: info.mtime, mode: info.mode }, folder);
      }
      store.put({ timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }, path);
      transaction.oncomplete = function () {
        copies.push({ path: path, started: started, ms: performance.now() - started });
      };
    });
  };
  // A document the game removed (the oldest replay) goes from IndexedDB too.
  Module.korvaloForget = function (path) {
    inStore(function (store) { store.delete(path); });
  };
  // Put away with a whole copy still waiting for the one before it: it starts now.
  Module.korvaloPersistNow = function () {
    if (whole.again) {
      whole.copying = false;
      copyEverything();
    }
  };
})();

// ---- the screen kept on ------------------------------------------------------------------------

// While a match runs or a replay plays the game asks to keep the screen on; the page holds a
// wake lock meanwhile where the browser has them. The browser lets go of it when the page
// is hidden; the game is paused then, and asks again when it plays again.
(function () {
  var state = Module.korvaloWakeLock = { wanted: false, held: false, refused: '' };
  var sentinel = null, asking = false;
  function apply() {
    if (state.wanted && !sentinel && !asking && navigator.wakeLock && document.visibilityState === 'visible') {
      asking = true;
      navigator.wakeLock.request('screen').then(function (lock) {
        asking = false;
        sentinel = lock;
        state.held = true;
        lock.addEventListener('release', function () {
          if (sentinel === lock) sentinel = null;
          state.held = false;
        });
        apply();  // no longer wanted meanwhile
      }, function (e) {
        asking = false;
        state.refused = e && e.name || 'refused';
      });
    } else if (!state.wanted && sentinel) {
      var lock = sentinel;
      sentinel = null;
      state.held = false;
      lock.release().catch(function () {});
    }
  }
  Module.korvaloKeepScreenOn = function (on) {
    state.wanted = on;
    apply();
  };
  document.addEventListener('visibilitychange', apply);
})();

// ---- files the player saves and opens ----------------------------------------------------------

// A replay saved to a file: the browser's download of the file's bytes under a name.
Module.korvaloDownload = function (path, name) {
  var url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'application/json' }));
  var a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
};
// A replay (or a whole save) opened from a file: the page's file picker, then the file's bytes into the
// page's own files (not the documents: it is watched, not kept), and the game told.
Module.korvaloChooseFile = function () {
  var input = document.getElementById('korvalo-open');
  if (!input) {
    input = document.createElement('input');
    input.type = 'file';
    input.id = 'korvalo-open';
    input.accept = '.json,application/json';
    input.style.display = 'none';
    document.body.appendChild(input);
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      input.value = '';
      // Far larger than any replay or whole save (kMaxSaveBytes): a file that big is neither.
      if (!file || file.size > (48 << 20)) return;
      file.arrayBuffer().then(function (bytes) {
        FS.mkdirTree('/opened');
        FS.writeFile('/opened/replay.json', new Uint8Array(bytes));  // kOpenedFile of webPage.h
        if (korvaloRunning) Module._korvalo_file_opened();
      });
    });
  }
  input.click();
};

// ---- put away and back ------------------------------------------------------------------------

// Hidden (another tab, the home button, a call), or turned to landscape on a touch device
// where the page shows its notice instead: the game is put away at once, before the
// browser stops the page's frames; its sound stops with the page's audio.
(function () {
  var landscape = matchMedia('(orientation: landscape) and (hover: none) and (pointer: coarse)');
  var away = false;
  function update(hiddenNow) {
    var now = hiddenNow || document.visibilityState === 'hidden' || landscape.matches;
    if (now === away) return;
    away = now;
    if (korvaloRunning) Module._korvalo_put_away(away ? 1 : 0);
    Module.korvaloAway = away;
    Module.korvaloSettleSound();
    if (away && Module.korvaloPersistNow) Module.korvaloPersistNow();
  }
  document.addEventListener('visibilitychange', function () { update(false); });
  window.addEventListener('pagehide', function () { update(true); });
  window.addEventListener('pageshow', function () { update(false); });
  if (landscape.addEventListener) landscape.addEventListener('change', function () { update(false); });
  Module.postRun = (Module.postRun || []).concat([function () { away = false; update(false); }]);
})();

// The phone's back gesture is the game's back key. The page keeps one history entry of its
// own above the one it was opened at while the game is anywhere but its home screen, so the
// gesture lands here; there, with nothing over it, back leaves the page as anywhere else.
(function () {
  var entry = false, dropping = 0, home = true;
  function keep(want) {
    if (want && !entry) {
      history.pushState({ korvalo: 'game' }, '');
      entry = true;
    } else if (!want && entry) {
      entry = false;
      ++dropping;
      history.back();
    }
  }
  window.addEventListener('popstate', function () {
    if (dropping > 0) { --dropping; return; }
    if (!entry) return;
    entry = false;  // the gesture took our entry
    var stays = korvaloRunning ? Module._korvalo_back() : 0;
    if (stays) keep(!home);
    else history.back();
  });
  Module.korvaloBackLeaves = function (leaves) {
    home = leaves;
    keep(!leaves);
  };
})();

// ---- frames ----------------------------------------------------------------------------------

// Frames rest while nothing moves (the game stops asking for them); any input wakes them.
['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchstart', 'touchmove', 'touchend', 'touchcancel',
 'mousedown', 'mousemove', 'mouseup', 'wheel', 'keydown', 'keyup', 'resize', 'focus', 'blur', 'fullscreenchange',
 'orientationchange'].forEach(function (name) {
  window.addEventListener(name, function () { if (korvaloRunning) Module._korvalo_wake(); },
    { capture: true, passive: true });
});

// The page's audio context runs only when the sound may play (after a gesture, as browsers
// require), the game is not put away, and something sounds: while nothing does (an idle
// menu with the music off) the game rests its output and the page its context, so no
// callback mixes silence on the page's thread. A change asked for while another is under
// way is settled once that one is done.
(function () {
  var changing = false;
  Module.korvaloSettleSound = function () {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx || changing) return;
    var wanted = !!Module.korvaloSoundUnlocked && !Module.korvaloAway && !Module.korvaloSoundResting &&
      document.visibilityState !== 'hidden';
    var change = wanted && ctx.state === 'suspended' ? ctx.resume() : !wanted && ctx.state === 'running' ? ctx.suspend() : null;
    if (!change) return;
    changing = true;
    change.then(function () {}, function () {}).then(function () {
      changing = false;
      Module.korvaloSettleSound();
    });
  };
})();
Module.korvaloSoundRests = function (resting) {
  Module.korvaloSoundResting = resting;
  Module.korvaloSettleSound();
};
// Browsers keep sound off until a gesture; these are the events that count as one.
['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (name) {
  window.addEventListener(name, function () {
    Module.korvaloSoundUnlocked = true;
    Module.korvaloSettleSound();
  }, true);
});

Module.korvaloFrameDone = function (frames, drawn, resting, backLeaves, steps) {
  Module.korvaloFrames = frames;
  Module.korvaloSteps = steps;
  Module.korvaloResting = resting;
  if (backLeaves !== Module.korvaloBackLeavesNow) {
    Module.korvaloBackLeavesNow = backLeaves;
    Module.korvaloBackLeaves(backLeaves);
    // Back leaves the page only from the main menu with nothing over it.
    if (load.onHome) load.onHome(backLeaves);
  }
  if (drawn >= 1 && !Module.korvaloFirstFrameMs) {
    Module.korvaloFirstFrameMs = performance.now();
    load.step('frame');
    var cover = document.getElementById('loading');
    if (cover) cover.remove();
    korvaloDropEarlyTextures();
    load.afterFirstFrame().then(function (files) {
      korvaloWriteInSlices(files, false, function () { load.flagsHere = true; });
    });
  }
};
// Large pictures never reach the game's heap whole, which never gives memory back. The menu's
// backdrop comes as decoded pixels (a BMP, decoded from its WebP by the page's worker for the
// first frame) that the page uploads into its texture from the file's own bytes. A venue (a JPEG
// the page keeps) is decoded by the browser when the game asks (the screens that lead to a
// match ask while the player chooses) into a bitmap the game's texture is filled from, which
// then goes at once. Either is wanted only to make its texture: it goes once read, and when
// the game next wants it, it is decoded again from the kept form; the game waits for it
// meanwhile as for any picture being made.
function korvaloDecodedAgain() { return load.decodedAgain || {}; }
// The pixels of such a file, as the worker writes it (a top-down 32-bit BMP whose masks name
// red, green and blue): a view into the file's own bytes, or null for any other file. The
// game has them uploaded from here into its texture (bound on the game's context) rather
// than reading 8 MB into its heap first.
Module.korvaloDecodedPixels = function (file) {
  var node;
  try { node = FS.lookupPath(file).node; } catch (e) { return null; }
  var b = node.contents, size = node.usedBytes;
  if (!b || !b.subarray || size < 66 || b[0] !== 0x42 || b[1] !== 0x4d) return null;
  var v = new DataView(b.buffer, b.byteOffset, size);
  var at = v.getUint32(10, true), w = v.getInt32(18, true), h = -v.getInt32(22, true);
  if (v.getUint32(14, true) !== 40 || v.getUint16(28, true) !== 32 || v.getUint32(30, true) !== 3 ||
      v.getUint32(54, true) !== 0xff || v.getUint32(58, true) !== 0xff00 || v.getUint32(62, true) !== 0xff0000 ||
      w <= 0 || h <= 0 || at < 66 || at + w * h * 4 > size) return null;
  return { width: w, height: h, pixels: b.subarray(at, at + w * h * 4) };
};
Module.korvaloUploadDecoded = function (file, gl) {
  var key = korvaloFileKey(file), early = korvaloEarlyTextures[key];
  delete korvaloEarlyTextures[key];
  if (early && gl && early.gl === gl) {
    // Filled while the code downloaded: SDL's texture (bound) gives its name to that one.
    var own = gl.getParameter(gl.TEXTURE_BINDING_2D);
    if (own && own.name && GL.textures[own.name] === own) {
      early.texture.name = own.name;
      GL.textures[own.name] = early.texture;
      gl.deleteTexture(own);
      gl.bindTexture(gl.TEXTURE_2D, early.texture);
      return true;
    }
    gl.deleteTexture(early.texture);
  }
  var p = Module.korvaloDecodedPixels(file);
  if (!p || !gl) return false;
  gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, p.width, p.height, gl.RGBA, gl.UNSIGNED_BYTE, p.pixels);
  return true;
};
// The first 8 MB through a WebGL context cost it tens of milliseconds of the page's thread on
// a phone (later ones a few): the decoded backdrop is put into a texture of the canvas's
// context (the game's, made by the page while the code downloads) in a task of its own
// then, set as SDL sets its own (linear, clamped to the edge), and the game's texture takes
// it over when it is made. Nothing of SDL's state is touched: the binding is undone.
var korvaloEarlyTextures = {};  // by korvaloFileKey
// One the first frame did not take (a start on another screen) is not kept for later.
function korvaloDropEarlyTextures() {
  Object.keys(korvaloEarlyTextures).forEach(function (key) {
    var early = korvaloEarlyTextures[key];
    delete korvaloEarlyTextures[key];
    if (!early.gl.isContextLost()) early.gl.deleteTexture(early.texture);
  });
}
function korvaloFileKey(file) { return file.replace(/^(\.?\/)+/, ''); }
Module.preInit = Module.preInit || [];
Module.preInit.push(function () {
  var core = load.core;
  Promise.all([load.supported(), core]).then(function (both) {
    if (!both[0]) return;
    setTimeout(function () {
      var gl = Module.canvas.getContext('webgl');
      if (!gl || (typeof korvaloRunning !== 'undefined' && korvaloRunning)) return;
      both[1].forEach(function (f) {
        if (load.site.decodeFirst.indexOf(f[0]) < 0) return;
        var file = '/' + f[0], pixels = null;
        try { pixels = Module.korvaloDecodedPixels(file); } catch (e) { pixels = null; }
        if (!pixels) return;
        var texture = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, pixels.width, pixels.height, 0, gl.RGBA, gl.UNSIGNED_BYTE,
          pixels.pixels);
        gl.bindTexture(gl.TEXTURE_2D, null);
        korvaloEarlyTextures[korvaloFileKey(file)] = { gl: gl, texture: texture };
      });
    }, 0);
  }, function () {});
});
var kVenues = 'Images/Fields/';
var korvaloDecodedUnread = [];  // paths decoded and not yet read, oldest first
var kDecodedUnreadHeld = 2;     // two cover the screen that leads to a match and the one before it
function korvaloDropDecoded(path) {
  var picture = korvaloDecodedAgain()[path];
  if (!picture || picture.gone) return;
  korvaloDecodedUnread = korvaloDecodedUnread.filter(function (p) { return p !== path; });
  if (picture.bitmap) {
    picture.bitmap.close();  // its pixels go now, not at the next collection
    picture.bitmap = null;
    picture.gone = true;
    return;
  }
  var bytes = null;
  try { bytes = FS.lookupPath('/' + path).node.contents; } catch (e) { /* none */ }
  try { FS.unlink('/' + path); picture.gone = true; } catch (e) { return; /* kept */ }
  korvaloHandBack(bytes);
}
// Decoded pixels the page has let go of (the backdrop's 8 MB) go back to the generator's worker,
// which ends with everything made: left to the page's collector, the bytes, held outside the
// JS heap, would hasten no collection and stay with the tab into a match. Only bytes that own
// their whole buffer (a pack's files share theirs).
function korvaloHandBack(bytes) {
  var worker = load.maker && load.maker.worker, buffer = bytes && bytes.buffer;
  if (!worker || !buffer || !(buffer instanceof ArrayBuffer) || buffer === HEAP8.buffer ||
      bytes.byteOffset !== 0 || bytes.byteLength !== buffer.byteLength) return;
  try { worker.postMessage({ type: 'drop', bytes: buffer }, [buffer]); } catch (e) { /* left to the collector */ }
}
Module.korvaloPictureRead = korvaloDropDecoded;
function korvaloDecoded(path) {
  korvaloDecodedUnread.push(path);
  while (korvaloDecodedUnread.length > kDecodedUnreadHeld) korvaloDropDecoded(korvaloDecodedUnread[0]);
  Module._korvalo_resources_arrived();
}
// A venue's bitmap, decoded off the page's thread; null where the browser cannot.
function korvaloBitmapOf(blob) {
  if (!blob || typeof createImageBitmap === 'undefined') return Promise.resolve(null);
  return createImageBitmap(blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' })
    .then(null, function () { return null; });
}
// What the page made, as the site's cache keeps it (index.html puts it there, or the page's
// worker): null where there is no such cache or it does not hold the file.
function korvaloCached(path) {
  if (typeof caches === 'undefined' || !window.isSecureContext) return Promise.resolve(null);
  return caches.open('korvalo-' + load.site.version).then(function (c) {
    return c.match(new URL('made/' + path, location.href).href);
  }).then(function (r) { return r ? r.blob() : null; }).then(null, function () { return null; });
}
// A kept venue the cache holds too is read from there when wanted: the page lets go of its
// own copy (a few of the page's megabytes), once it has seen the cache's whole.
function korvaloLetGoOnceCached(path, tries) {
  korvaloCached(path).then(function (blob) {
    var picture = korvaloDecodedAgain()[path];
    if (!picture || !picture.webp) return;
    if (blob && blob.size === (picture.webp.byteLength === undefined ? picture.webp.size : picture.webp.byteLength)) {
      picture.webp = null;
      picture.cached = true;
    } else if (tries > 0) {
      setTimeout(function () { korvaloLetGoOnceCached(path, tries - 1); }, 2000);
    }
  });
}
function korvaloDecodeAgain(path) {
  var picture = korvaloDecodedAgain()[path];
  if (picture.worker) return;
  function here() {  // decoded again (a bitmap) or written again (its pixels)
    picture.gone = false;
    picture.again = (picture.again || 0) + 1;  // how often
    korvaloDecoded(path);
  }
  if (picture.mime === 'image/jpeg') {
    picture.worker = true;  // until decoded
    var source = picture.webp ? Promise.resolve(new Blob([picture.webp], { type: picture.mime })) : korvaloCached(path);
    var read = null;  // the JPEG as found, kept or from the cache
    source.then(function (blob) {
      read = blob;
      if (!picture.noBitmap) return korvaloBitmapOf(blob);
      // Written as it is, for the game to decode (where WebGL could not take the bitmap).
      return blob && blob.arrayBuffer().then(function (b) { picture.webp = new Uint8Array(b); return null; });
    }).then(function (bitmap) {
      picture.worker = null;
      // A venue the browser could not decode is written as bytes for the game to decode, from
      // the page's copy or the cache's, whichever was read.
      var kept = picture.webp instanceof Blob ? picture.webp : !picture.webp ? read : null;
      if (!bitmap && kept) {
        return kept.arrayBuffer().then(function (b) { picture.webp = new Uint8Array(b); done(null); },
          function () { picture.webp = null; done(null); });
      }
      if (!bitmap) return done(null);
      picture.bitmap = bitmap;
      here();
    }).then(null, function () {
      // Never left "on its way" for good: the game draws on without it.
      picture.worker = null;
      done(null);
    });
    return;
  }
  var worker, copy = picture.webp.slice();
  function done(bytes) {
    if (worker) worker.terminate();
    picture.worker = null;
    if (bytes) {
      korvaloWriteResource(path, bytes);
      return here();
    }
    if (picture.readable && picture.webp) {
      korvaloWriteResource(path, picture.webp);  // the game decodes it itself from now on
      delete korvaloDecodedAgain()[path];
    } else {
      delete korvaloDecodedAgain()[path];  // left missing, the game draws on without it
    }
    Module._korvalo_resources_arrived();
  }
  try {
    worker = picture.worker = new Worker(load.site.files['paint-worker.js']);
  } catch (e) {
    return done(null);
  }
  worker.onmessage = function (event) { done(event.data.type === 'decoded' ? event.data.bytes : null); };
  worker.onerror = function () { done(null); };
  worker.postMessage({ type: 'decode', id: 1, bytes: copy, mime: picture.mime }, [copy.buffer]);
}
// The size of the bitmap decoded for the picture (width times 65536 plus height), 0 when none.
Module.korvaloBitmapSize = function (path) {
  var picture = korvaloDecodedAgain()[path];
  var bitmap = picture && picture.bitmap;
  return bitmap ? bitmap.width * 65536 + bitmap.height : 0;
};
// Fills the texture the game has bound (RGBA bytes, its size) from the picture's bitmap, which
// goes then. False when it could not.
Module.korvaloFillFromBitmap = function (path) {
  var picture = korvaloDecodedAgain()[path];
  if (!picture || !picture.bitmap) return false;
  try {
    GLctx.texSubImage2D(GLctx.TEXTURE_2D, 0, 0, 0, GLctx.RGBA, GLctx.UNSIGNED_BYTE, picture.bitmap);
    return true;
  } catch (e) {
    picture.noBitmap = true;  // from now on the game decodes it itself
    return false;
  } finally {
    korvaloDropDecoded(path);
  }
};
// A venue as made (or read from the site's cache) is kept as it is, beside the game's files
// (or only in the cache, once it is there); decoded at once when the game already asked for it.
// It comes as a Blob (index.html's kVenueBlobs), whose bytes the browser holds outside the
// page's heap: as bytes, dropped ones would stay with the tab until a collection came along.
var korvaloAskedFor = {};
function korvaloKeepEncoded(path, bytes) {
  var before = korvaloDecodedAgain()[path];
  if (before && before.bitmap) before.bitmap.close();  // delivered again: the old one goes now
  korvaloDecodedAgain()[path] = { webp: bytes, mime: 'image/jpeg', readable: true, gone: true };
  if (korvaloAskedFor[path]) korvaloDecodeAgain(path);
  korvaloLetGoOnceCached(path, 5);
}
Module.korvaloWant = function (path) {
  var picture = korvaloDecodedAgain()[path];
  if (picture && picture.gone) korvaloDecodeAgain(path);
  else if (!picture && path.indexOf(kVenues) === 0) korvaloAskedFor[path] = true;
  if (!picture) load.want(path);
};
// A picture the game will draw soon (the venue of the match being chosen): decoded now.
// Anything else not here yet is left to be asked for when it is drawn.
Module.korvaloPrefetch = function (path) {
  path = path.replace(/^\/+/, '');
  if (korvaloDecodedAgain()[path] || path.indexOf(kVenues) === 0) Module.korvaloWant(path);
};
Module.korvaloComing = function (path) {
  var picture = korvaloDecodedAgain()[path];
  return picture && picture.gone ? true : load.coming(path);
};
Module.korvaloHeld = function (on) {
  Module.korvaloHeldNow = on;
  if (on) Module.korvaloHolds = (Module.korvaloHolds || 0) + 1;
  load.held(on);
};
