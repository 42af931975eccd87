// Joined to the front of korvalo.js. The page's side of the platform: the documents
// folder on IndexedDB, sound after the first gesture, and the frame counter the page reads.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The documents live in IndexedDB; the game starts only once they are loaded.
  FS.mkdir('/documents');
  FS.mount(IDBFS, {}, '/documents');
  addRunDependency('korvalo-documents');
  FS.syncfs(true, function () { removeRunDependency('korvalo-documents'); });
});

// One copy to IndexedDB at a time; a write during a copy asks for one more after it, so the
// last write always reaches the browser's storage.
(function () {
  var copying = false, again = false;
  function copy() {
    copying = true;
    again = false;
    FS.syncfs(false, function () {
      copying = false;
      if (again) copy();
    });
  }
  Module.korvaloPersist = function () {
    if (copying) again = true; else copy();
  };
})();

// Browsers keep sound off until a gesture; these are the events that count as one.
(function () {
  function resume() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (name) {
    window.addEventListener(name, resume, true);
  });
})();

Module.korvaloFrameDrawn = function (frames) {
  Module.korvaloFrames = frames;
  if (frames === 1) {
    Module.korvaloFirstFrameMs = performance.now();
    var cover = document.getElementById('loading');
    if (cover) cover.remove();
  }
};
