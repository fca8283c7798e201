// page.js - the page around the program: its settings from the page's address, the canvas it
// draws on, the keys and taps it waits for, the wheel, swipes and buttons that look back at
// earlier stages, and its end. Which stage is shown, how the picture fits and the caption's
// words are the program's (graph/core/view.cpp): the page shows what it is told.
//
// Stable interface, for tests and for anyone curious: the global object cszumra,
//   state     "running", "waiting" (ReadKey waits for a key), "ended" (exit code 0) or
//             "failed" (any other exit code: a bad setting, a failed run-time check)
//   trace     the trace lines so far, with ?trace=1 (null without)
//   exitCode  the program's exit code, once it has ended (null before, and when it was stopped
//             without one: the browser aborted it)
//   stdout, stderr   what the program wrote there
//   stage, stages    the picture shown is stage `stage` of the `stages` kept so far (a stage is
//             the surface as it was when a key wait began); stage < stages while looking back,
//             else they are equal; both 0 before the first wait
//   width, height, pixels(x, y, w, h)   the surface's size, and the picture shown read back
//             (below)
// and the canvas #surface, the picture as the user sees it: shown smaller than the surface, the
// reduced picture at the device pixels it takes; else the surface 1:1, scaled up with sharp
// pixels. So it never holds more pixels than the page's room for the picture.
//
// Looking back: the wheel up over the picture, a swipe to the right (as a page is turned back)
// or the button "◀ earlier" shows the stage before the one shown; the wheel down, a swipe to the
// left or "later ▶" the one after, up to the live surface. A key, or a click or a tap on the
// picture, goes to the program as always, and the live surface is shown first.
//
// The page's address takes ?surface=WxH (as CSZUMRA_SURFACE) and ?trace=1 (as CSZUMRA_TRACE).
// Module.page is the half of the canvas backend that lives here (graph/web/canvas.cpp).
"use strict";

var cszumra = {
  state: "running",
  trace: null,
  exitCode: null,
  stdout: "",
  stderr: "",
  stage: 0,
  stages: 0,
};

var Module = (function () {
  var query = new URLSearchParams(location.search);

  var stage = document.getElementById("stage");
  var surface = document.getElementById("surface");
  var caption = document.getElementById("caption");
  var earlier = document.getElementById("earlier");
  var later = document.getElementById("later");
  // Opaque; kept in memory, since tests and tools may read the picture shown back (#surface).
  var context = { alpha: false, willReadFrequently: true };
  var surfaceContext = null;
  var surfaceSize = [0, 0];  // the program's surface, width and height
  var opened = false;  // the surface is on the page
  var sleeping = null;  // while ReadKey waits: what wakes the program
  var early = [];  // keys and taps that came before the program first waited
  var started = false;  // the program has waited once: from then on main returns to the page
  // What the program says is shown: its title, the line under the picture, and whether the
  // buttons can show an earlier and a later stage.
  var words = { title: document.title, line: "", earlier: false, later: false };
  // A wheel turned less than a notch (a touchpad's smooth scrolling) moves a stage each this many
  // CSS pixels; a swipe is a touch that moves at least this far, more across than up or down.
  var kWheelStep = 50, kSwipe = 40;
  var wheelRest = 0;  // the part of kWheelStep turned so far
  var touch = null;  // the touch on the picture now: where it began
  var dragged = false;  // the last touch moved too far to be a tap

  function setState(state) {
    cszumra.state = state;
    show();
  }

  // The title, the caption and the buttons, as the program last said.
  function show() {
    // Set only when they change: each change costs the page a new layout.
    var set = function (element, what, value) {
      if (element[what] !== value) element[what] = value;
    };
    set(document, "title", words.title);
    set(caption, "textContent", words.line);
    set(earlier, "disabled", !(opened && words.earlier));
    set(later, "disabled", !(opened && words.later));
  }

  // The wheel, a swipe or a button: the view steps stages back (negative) or forward.
  function look(steps) {
    if (opened && sleeping && steps) Module._cszumra_look(steps);
  }

  // Tells the program the room for the picture, in device pixels; it says how the picture fits
  // (Module.page.fit).
  function layout() {
    if (!opened) return;
    var ratio = window.devicePixelRatio || 1;
    Module._cszumra_shown(Math.round(stage.clientWidth * ratio),
                          Math.round(stage.clientHeight * ratio));
  }

  // Hands the keys and taps that came early to the program, and lets it go on.
  function deliver() {
    if (!opened || !sleeping) return;
    early.forEach(function (give) { give(); });
    early = [];
    wake();
  }

  function wake() {
    var go = sleeping;
    if (!go) return;
    sleeping = null;
    setState("running");
    go();
  }

  // A key or a tap: straight to the program while it is on the page, else kept for it.
  function press(give) {
    if (cszumra.state === "ended" || cszumra.state === "failed") return;
    if (opened && sleeping) {
      give();
      wake();
    } else {
      early.push(give);
    }
  }

  document.addEventListener("keydown", function (event) {
    // Keys held with Ctrl, Alt or Meta are the browser's (reload, tabs, zoom); AltGr types.
    var altGr = event.getModifierState && event.getModifierState("AltGraph");
    if ((event.ctrlKey || event.altKey || event.metaKey) && !altGr) return;
    if (event.isComposing) return;
    var key = event.key;
    if (opened && sleeping) {
      if (giveKey(key) > 0) {
        event.preventDefault();
        wake();
      }
    } else {
      press(function () { giveKey(key); });
    }
  });

  // Hands a key's name to the program; the number of keys it gave (0: a modifier alone...).
  function giveKey(name) {
    var bytes = new TextEncoder().encode(name);
    if (bytes.length >= 64) return 0;
    var at = Module._cszumra_key_name();
    Module.HEAPU8.set(bytes, at);
    Module.HEAPU8[at + bytes.length] = 0;
    return Module._cszumra_key();
  }

  function tap(event) {
    event.preventDefault();
    if (dragged) return;  // the end of a swipe
    press(function () { Module._cszumra_tap(); });
  }
  surface.addEventListener("click", tap);

  // A notch of the wheel is a stage, up for an earlier one; with Ctrl held it is the browser's.
  stage.addEventListener("wheel", function (event) {
    if (event.ctrlKey) return;
    event.preventDefault();
    var pixels = event.deltaY * (event.deltaMode === 1 ? 33 : event.deltaMode === 2 ? 100 : 1);
    if (Math.abs(pixels) >= kWheelStep) {
      wheelRest = 0;
      look(Math.sign(pixels));
    } else if (Math.abs(wheelRest += pixels) >= kWheelStep) {
      look(Math.sign(wheelRest));
      wheelRest = 0;
    }
  }, { passive: false });

  // A swipe on a touch screen (or with a pen): to the right an earlier stage, to the left a later.
  stage.addEventListener("pointerdown", function (event) {
    dragged = false;
    var mouse = event.pointerType === "mouse";
    touch = mouse ? null : { id: event.pointerId, x: event.clientX, y: event.clientY };
  });
  stage.addEventListener("pointerup", function (event) {
    if (!touch || touch.id !== event.pointerId) return;
    var dx = event.clientX - touch.x, dy = event.clientY - touch.y;
    touch = null;
    dragged = Math.max(Math.abs(dx), Math.abs(dy)) >= kSwipe;  // then the click after it is no tap
    if (dragged && Math.abs(dx) > Math.abs(dy)) look(dx > 0 ? -1 : 1);
  });
  stage.addEventListener("pointercancel", function () { touch = null; });

  // The buttons never take the focus: every key is the program's.
  [[earlier, -1], [later, 1]].forEach(function (button) {
    button[0].addEventListener("mousedown", function (event) { event.preventDefault(); });
    button[0].addEventListener("click", function () { look(button[1]); });
  });
  window.addEventListener("resize", function () {
    if (opened && sleeping) layout();
  });
  document.getElementById("again").addEventListener("click", function () {
    location.reload();
  });

  // The end: the picture is gone by now; say so, with what the program wrote when it failed.
  function finish(code, said) {
    opened = false;
    sleeping = null;
    cszumra.exitCode = code;
    setState(code === 0 ? "ended" : "failed");
    surface.hidden = true;
    earlier.hidden = true;
    later.hidden = true;
    document.getElementById("said").textContent = said;
    var output = document.getElementById("output");
    var written = cszumra.stdout + cszumra.stderr;
    output.textContent = written;
    output.hidden = code === 0 || written === "";
    document.getElementById("message").hidden = false;
  }

  // Once the program has waited, main no longer returns to the start-up code but to the page,
  // when the last wait is over: what the start-up code would do then is done here, exit with
  // main's result (the exit handlers run, and Module.onExit says how it ended). An exit called
  // by the program itself arrives here as its ExitStatus, already handled.
  function awaitEnd() {
    function ended(error) {
      if (!error || error.name !== "ExitStatus") finish(null, "The demonstration stopped: " + error);
    }
    Asyncify.whenDone().then(function (code) {
      try {
        Module._exit(code);
      } catch (error) {
        ended(error);
      }
    }, ended);
  }

  if (query.get("trace") === "1") cszumra.trace = [];

  return {
    preRun: [function () {
      // The page's settings are the program's environment, read and checked as on the desktop.
      var size = query.get("surface");
      if (size !== null) ENV.CSZUMRA_SURFACE = size;
      if (cszumra.trace) ENV.CSZUMRA_TRACE = "the page";
    }],
    print: function (line) { cszumra.stdout += line + "\n"; },
    printErr: function (line) { cszumra.stderr += line + "\n"; },
    onExit: function (code) {
      finish(code, code === 0 ? "The demonstration has ended."
                              : "The demonstration stopped with exit code " + code + ".");
    },
    onAbort: function (what) {
      finish(null, "The demonstration stopped: " + what);
    },

    page: {
      // The stage's size in CSS pixels, as a maximized window's inside on a desktop.
      defaultSize: function () {
        return [Math.floor(stage.clientWidth), Math.floor(stage.clientHeight)];
      },
      // 1 when the page can draw (a 2D canvas), and a width x height surface is to be shown;
      // else 0. The canvas gets its size once the program says how the picture fits.
      open: function (width, height) {
        surface.width = 0;
        surface.height = 0;
        surfaceContext = surface.getContext("2d", context);
        if (!surfaceContext) return 0;
        surfaceSize = [width, height];
        opened = true;
        earlier.hidden = false;
        later.hidden = false;
        return 1;
      },
      close: function () {
        opened = false;
        surface.hidden = true;
        earlier.hidden = true;
        later.hidden = true;
      },
      shown: layout,
      // The picture is w x h device pixels: reduced, #surface is the reduced picture at that
      // size; else it is the surface's size, scaled with sharp pixels. The stage centres it. A
      // canvas given a new size is black again, and the program paints it whole.
      fit: function (w, h, reduced) {
        var ratio = window.devicePixelRatio || 1;
        var size = reduced ? [w, h] : surfaceSize;
        if (surface.width !== size[0] || surface.height !== size[1]) {
          surface.width = size[0];
          surface.height = size[1];
        }
        surface.style.width = w / ratio + "px";
        surface.style.height = h / ratio + "px";
        surface.hidden = false;
      },
      // The picture shown is stage `stage` of `stages` (the last: the live surface); whether the
      // buttons can go earlier and later; the title and the line under the picture.
      viewed: function (stage, stages, earlier, later, title, line) {
        cszumra.stage = stage;
        cszumra.stages = stages;
        words = { title: title, line: line, earlier: earlier, later: later };
        show();
      },
      // Once the picture is on the screen (after the next frame), the wait's stage is recorded;
      // a key or a look back before that records it first.
      recordLater: function () {
        requestAnimationFrame(function () {
          setTimeout(function () {
            performance.mark("cszumra-record");
            // For the benchmarks: how long recording took, when it was still to be done here.
            if (Module._cszumra_record()) performance.measure("cszumra-recorded", "cszumra-record");
          });
        });
      },
      // Puts w x h RGBA pixels at (x, y) on #surface, whichever picture the fit makes it: the
      // surface 1:1 (target 0) or the reduced one (1).
      put: function (target, x, y, w, h, rgba) {
        var pixels = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, w * h * 4),
                                   w, h);
        surfaceContext.putImageData(pixels, x, y);
      },
      // ReadKey waits: the picture is up to date; wake() lets the program go on.
      sleep: function (go) {
        if (!started) awaitEnd();
        started = true;
        sleeping = go;
        setState("waiting");
        performance.mark("cszumra-waiting");  // for the benchmarks: the picture is up to date
        if (early.length) setTimeout(deliver, 0);
      },
      trace: function (line) { cszumra.trace.push(line); },
    },
  };
})();

// Reading the picture back, for tests and tools: cszumra.pixels(x, y, w, h) is the picture
// shown (the surface's, or while looking back the stage's) as its colour numbers 0..15, one byte
// a pixel, row after row, a Uint8Array of w * h, for any rectangle inside the surface (null
// otherwise, and once the run has ended); cszumra.width and cszumra.height are the surface's size
// (0 before it is open).
(function () {
  var kPart = 1 << 20;  // pixels read at a time, so the module needs no copy of a large rectangle
  var ready = function () {
    return typeof runtimeInitialized !== "undefined" && runtimeInitialized;
  };
  Object.defineProperty(cszumra, "width", {
    get: function () { return ready() ? Module._cszumra_width() : 0; },
  });
  Object.defineProperty(cszumra, "height", {
    get: function () { return ready() ? Module._cszumra_height() : 0; },
  });
  cszumra.pixels = function (x, y, w, h) {
    if (!(w >= 1 && h >= 1 && x >= 0 && y >= 0 && x + w <= cszumra.width &&
          y + h <= cszumra.height)) {
      return null;
    }
    var out = new Uint8Array(w * h);
    var rows = Math.max(1, Math.floor(kPart / w));  // a side is at most 32767 pixels
    for (var j = 0; j < h; j += rows) {
      var n = Math.min(rows, h - j);
      var at = Module._cszumra_pixels(x, y + j, w, n) >>> 0;  // past 2 GB it comes negative
      if (!at) return null;
      out.set(Module.HEAPU8.subarray(at, at + w * n), j * w);
    }
    return out;
  };
})();
