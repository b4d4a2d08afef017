// The page's side of the game, run before it starts.
// - The data folder /saves is the page's IndexedDB mirror: read in full before the first frame,
//   written back after each save the game makes (Module.stitchPersist, called by the game).
// - A few of the game's options come from the page address: ?open=C:L opens picture L of
//   collection C at once, ?lang=xx picks the language, ?report-layout logs where the board and
//   its controls are (for the tests). Nothing else of the address is read.
Module["arguments"] = Module["arguments"] || [];
(function () {
  var query = new URLSearchParams((typeof location !== "undefined" && location.search) || "");
  var open = query.get("open");
  if (open && /^[0-9]{1,3}:[0-9]{1,4}$/.test(open)) {
    Module["arguments"].push("--open", open);
  }
  var lang = query.get("lang");
  if (lang && /^[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8})?$/.test(lang)) {
    Module["arguments"].push("--lang", lang);
  }
  if (query.has("report-layout")) {
    Module["arguments"].push("--report-layout");
  }
})();

Module["stitchSavesRead"] = false;
Module["stitchPersisted"] = 0;
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir("/saves");
  FS.mount(IDBFS, {}, "/saves");
  addRunDependency("stitchbook-saves");
  FS.syncfs(true, function (err) {
    if (err) {
      console.warn("Stitchbook: the saved progress could not be read (" + err + "); starting afresh");
    }
    Module["stitchSavesRead"] = true;
    removeRunDependency("stitchbook-saves");
  });
});

(function () {
  var running = false;
  var again = false;
  Module["stitchPersist"] = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) {
        console.warn("Stitchbook: the progress could not be stored in the browser (" + err + ")");
      } else {
        Module["stitchPersisted"] += 1;
      }
      if (again) {
        again = false;
        Module["stitchPersist"]();
      }
    });
  };
})();
