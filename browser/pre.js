// The page's side of the game, run before it starts.
// - The data folder /saves is the page's IndexedDB mirror: read in full before the first frame,
//   written back after each save the game makes (Module.stitchPersist, called by the game), and
//   bridged through localStorage when the page is left before that write could finish.
// - The fonts of the scripts beyond Latin are files beside the page, fetched into /fonts the first
//   time a text needs one (Module.stitchFetchFont, asked by the game).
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

// Copying to IndexedDB takes several asynchronous steps, which a page being left does not live
// to finish. So when the page goes away with a copy still owed (the game saves as it quits,
// see WebLoop), the data folder is also written synchronously to localStorage, and the next
// start puts those files back before the game reads them.
var STITCH_PENDING_KEY = "stitchbook-unsynced-saves";
var stitchOwed = false;
// Whether a copy to IndexedDB is still owed (the tests wait for it).
Module["stitchCopyPending"] = function () {
  return stitchOwed;
};

function stitchReadPending() {
  var text = null;
  try {
    text = localStorage.getItem(STITCH_PENDING_KEY);
  } catch (e) {
    return false;
  }
  if (!text) {
    return false;
  }
  try {
    var files = JSON.parse(text);
    Object.keys(files).forEach(function (name) {
      if (!/^[A-Za-z0-9_.-]+$/.test(name)) {
        return;  // only plain file names inside the data folder
      }
      var binary = atob(files[name]);
      var bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; i++) {
        bytes[i] = binary.charCodeAt(i);
      }
      FS.writeFile("/saves/" + name, bytes);
    });
  } catch (e) {
    console.warn("Stitchbook: the progress kept at the last page close is unreadable (" + e + ")");
  }
  return true;
}

function stitchWritePending() {
  var files = {};
  FS.readdir("/saves").forEach(function (name) {
    if (name === "." || name === ".." || !FS.isFile(FS.stat("/saves/" + name).mode)) {
      return;
    }
    var bytes = FS.readFile("/saves/" + name);
    var binary = "";
    for (var i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    files[name] = btoa(binary);
  });
  try {
    localStorage.setItem(STITCH_PENDING_KEY, JSON.stringify(files));
  } catch (e) {
    console.warn("Stitchbook: the last progress could not be kept (" + e + ")");
  }
}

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
    if (stitchReadPending()) {
      // Newer than IndexedDB's copy: store them there, then forget them.
      Module["stitchPersist"](function () {
        localStorage.removeItem(STITCH_PENDING_KEY);
      });
    }
    Module["stitchSavesRead"] = true;
    removeRunDependency("stitchbook-saves");
  });
});

(function () {
  var running = false;
  var again = false;
  var whenDone = [];
  Module["stitchPersist"] = function (done) {
    stitchOwed = true;
    if (done) {
      whenDone.push(done);
    }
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
        return;
      }
      if (!err) {
        stitchOwed = false;
        whenDone.splice(0).forEach(function (f) { f(); });
      }
    });
  };
})();

if (typeof window !== "undefined") {
  // After the game's own leaving handler (it saves there), which runs on "beforeunload".
  window.addEventListener("pagehide", function () {
    if (stitchOwed && Module["stitchSavesRead"]) {
      stitchWritePending();
    }
  });
  // Leaving ended the game; a page the browser brings back from its history cache starts anew.
  window.addEventListener("pageshow", function (event) {
    if (event.persisted) {
      location.reload();
    }
  });
}

// The game asks for a font file it lacks; answers whether it can come. Once it is written into
// the font folder, every ticket waiting for it is handed back to the game; when the fetch fails
// or takes longer than STITCH_FONT_TIMEOUT_MS, every ticket is ended as failed (the game draws
// with the fonts it has and asks again later).
var STITCH_FONT_TIMEOUT_MS = 30000;
(function () {
  var coming = {};
  Module["stitchFontsFetched"] = [];
  Module["stitchFontsFailed"] = [];
  Module["stitchFetchFont"] = function (path, ticket) {
    var name = path.split("/").pop();
    var fonts = (Module["stitchPage"] && Module["stitchPage"].fonts) || {};
    if (path !== "/fonts/" + name || !Object.prototype.hasOwnProperty.call(fonts, name)) {
      return 0;
    }
    if (coming[name]) {
      coming[name].push(ticket);
      return 1;
    }
    coming[name] = [ticket];
    var end = function (exported) {
      var tickets = coming[name] || [];
      delete coming[name];
      tickets.forEach(function (t) { Module[exported](t); });
    };
    var abort = typeof AbortController !== "undefined" ? new AbortController() : null;
    var timer = setTimeout(function () {
      if (abort) {
        abort.abort();
      }
    }, STITCH_FONT_TIMEOUT_MS);
    fetch(fonts[name], abort ? { signal: abort.signal } : {}).then(function (response) {
      if (!response.ok) {
        throw new Error("HTTP " + response.status);
      }
      return response.arrayBuffer();
    }).then(function (bytes) {
      clearTimeout(timer);
      FS.writeFile(path, new Uint8Array(bytes));
      Module["stitchFontsFetched"].push(name);
      end("_stitch_font_fetched");
    }).catch(function (e) {
      clearTimeout(timer);
      var why = e && e.name === "AbortError" ? "no answer within " + STITCH_FONT_TIMEOUT_MS / 1000 +
        " s" : String(e);
      console.warn("Stitchbook: the font " + name + " could not be fetched (" + why + "); its " +
                   "letters are drawn with the fonts the page has until it is asked for again");
      Module["stitchFontsFailed"].push(name);
      end("_stitch_font_failed");
    });
    return 1;
  };
})();
