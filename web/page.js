// page.js - the page around the program: its settings from the page's address, the canvas it
// draws on, the keys and taps it waits for, looking back at earlier stages, the legend, full
// screen, and its end. Which stage is shown, how the picture fits, the caption's words, the
// explanation of the stage shown and the picture's name are the program's (graph/core/view.cpp):
// the page tells it the input used last and shows what it is told.
//
// Stable interface, for tests and for anyone curious: the global object cszumra,
//   state     "running", "waiting" (ReadKey waits for a key), "ended" (main returned 0; the
//             final picture stays, and can be looked back over) or "failed" (any other exit
//             code: a bad setting, a failed run-time check)
//   trace     the trace lines so far, with ?trace=1 (null without)
//   exitCode  the program's exit code, once it has ended (null before, and when it was stopped
//             without one: the browser aborted it)
//   stdout, stderr   what the program wrote there
//   stage, stages    the picture shown is stage `stage` of the `stages` kept so far (a stage is
//             the surface as it was when a key wait began); stage < stages while looking back,
//             else they are equal; both 0 before the first wait
//   width, height, pixels(x, y, w, h)   the surface's size, and the picture shown read back
//             (below)
//   device    the kind of input used last, whose words the caption speaks: "touch", "mouse" or
//             "keyboard" (before any, "touch" on a touch screen, else "mouse")
//   explanation   the program's words for the stage shown (looking back included): which
//             segment, its endpoints with their region codes, what the algorithm decides; "" when
//             it says nothing (before the first wait, while it draws)
//   notes     the page's own lines about its address (a bad or unknown parameter)
//   language  the language of the program's words: "en" or "hu"
// and the canvas #surface, the picture as the user sees it: shown smaller than the surface, the
// reduced picture at the device pixels it takes; else the surface 1:1, scaled up with sharp
// pixels. So it never holds more pixels than the page's room for the picture.
//
// Looking back: the wheel up over the picture, a swipe to the right (as a page is turned back),
// Ctrl+←, the mouse's back button or the button "◀ earlier" shows the stage before the one
// shown; the wheel down, a swipe to the left, Ctrl+→, the forward button or "later ▶" the one
// after, up to the live surface. A key, or a click or a tap on the picture, goes to the program
// as always, and the live surface is shown first. After the last key the final picture stays,
// and the whole run can still be looked back over.
//
// Keys with Ctrl, Alt or Meta, and F5, F11 and F12, are the browser's. A control the keyboard
// or a screen reader gave the focus takes Enter and Space (its own activation); every other
// key is still the program's. Pointers never give a control the focus, so that a Space after a
// click on "◀ earlier" goes on rather than pressing the button again.
//
// The page's address takes ?surface=WxH (as CSZUMRA_SURFACE), ?trace=1 (as CSZUMRA_TRACE) and
// ?lang=hu|en (as CSZUMRA_LANG; without it the first of the browser's preferred languages that
// the program speaks, else English). The switch "magyar" / "English" tells every stage anew in
// the other language, the run kept where it is, and <html lang> follows it.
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
  device: "mouse",
  explanation: "",
  notes: [],
  language: "en",
};

var Module = (function () {
  var query = new URLSearchParams(location.search);

  var stage = document.getElementById("stage");
  var surface = document.getElementById("surface");
  var caption = document.getElementById("caption");
  var explanation = document.getElementById("explanation");
  var earlier = document.getElementById("earlier");
  var later = document.getElementById("later");
  var again = document.getElementById("again");
  var full = document.getElementById("full");
  var help = document.getElementById("help");
  var legend = document.getElementById("legend");
  var notice = document.getElementById("notice");
  var languageSwitch = document.getElementById("language");
  // Opaque; kept in memory, since tests and tools may read the picture shown back (#surface).
  var context = { alpha: false, willReadFrequently: true };
  var surfaceContext = null;
  var surfaceSize = [0, 0];  // the program's surface, width and height
  var opened = false;  // the surface is on the page
  var sleeping = null;  // while ReadKey waits: what wakes the program
  var early = [];  // keys and taps that came before the program first waited
  var started = false;  // the program has waited once: from then on main returns to the page
  // What the program says is shown: its title, the line under the picture, the explanation of
  // the stage shown, the picture's name, and whether the buttons can show an earlier and a later
  // stage.
  var words = { title: document.title, line: "", text: "",
                picture: surface.getAttribute("aria-label"), earlier: false, later: false };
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

  // The title, the explanation, the caption, the buttons and the picture's name, as the program
  // last said.
  function show() {
    // Set only when they change: each change costs the page a new layout.
    var set = function (element, what, value) {
      if (element[what] !== value) element[what] = value;
    };
    set(document, "title", words.title);
    set(explanation, "textContent", words.text);
    set(caption, "textContent", words.line);
    set(earlier, "disabled", !(canLook() && words.earlier));
    set(later, "disabled", !(canLook() && words.later));
    if (surface.getAttribute("aria-label") !== words.picture) {
      surface.setAttribute("aria-label", words.picture);
    }
  }

  // The input used last, for the caption's words: "touch", "mouse" or "keyboard".
  var kDevices = { keyboard: 1, mouse: 2, touch: 3 };
  function used(device) {
    if (cszumra.device === device) return;
    cszumra.device = device;
    if (opened) Module._cszumra_device(kDevices[device]);
  }

  // The run has ended and its final picture stays, to be looked back over.
  function kept() {
    return opened && cszumra.state === "ended";
  }

  // Whether the view can move now: while the program waits for a key, and after its end.
  function canLook() {
    return opened && (sleeping !== null || kept());
  }

  // The wheel, a swipe or a button: the view steps stages back (negative) or forward.
  function look(steps) {
    if (canLook() && steps) Module._cszumra_look(steps);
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
    if (lookKey(event) || browserKey(event) || controlKey(event)) return;
    if (event.isComposing) return;
    var key = event.key;
    used("keyboard");
    if (opened && sleeping) {
      if (giveKey(key) > 0) {
        event.preventDefault();
        wake();
      }
    } else {
      press(function () { giveKey(key); });
    }
  });

  // Ctrl+← one stage earlier, Ctrl+→ one later: the page's, as Ctrl combinations are.
  function lookKey(event) {
    if (!event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return false;
    var steps = { ArrowLeft: -1, ArrowRight: 1 }[event.key];
    if (!steps) return false;
    event.preventDefault();
    used("keyboard");
    look(steps);
    return true;
  }

  // Keys the browser keeps: held with Ctrl, Alt or Meta (reload, tabs, zoom; AltGr types),
  // reload (F5), full screen (F11), its tools (F12), and Escape leaving full screen.
  function browserKey(event) {
    var altGr = event.getModifierState && event.getModifierState("AltGraph");
    if ((event.ctrlKey || event.altKey || event.metaKey) && !altGr) return true;
    if (event.key === "F5" || event.key === "F11" || event.key === "F12") return true;
    return event.key === "Escape" && document.fullscreenElement != null;
  }

  // Enter and Space on a control that has the focus activate it, and are no key of the program.
  function controlKey(event) {
    var focused = event.target && event.target.closest && event.target.closest("button, a");
    return focused != null && (event.key === "Enter" || event.key === " ");
  }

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
    used("mouse");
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
  window.addEventListener("pointerdown", function (event) {
    used(event.pointerType === "mouse" ? "mouse" : "touch");
  }, true);

  // The mouse's side buttons, anywhere over the page: back an earlier stage, forward a later
  // one, as in the window; the browser's navigation (on the button's release) is kept from
  // them, since it would end the run.
  var kSideButtons = { 3: -1, 4: 1 };
  window.addEventListener("mousedown", function (event) {
    if (!kSideButtons[event.button]) return;
    event.preventDefault();
    used("mouse");
    look(kSideButtons[event.button]);
  }, true);
  ["mouseup", "auxclick"].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (kSideButtons[event.button]) event.preventDefault();
    }, true);
  });

  // A pointer never gives a control the focus (see the top); the keyboard and screen readers do.
  document.querySelectorAll("#bar button, #legend button").forEach(function (button) {
    button.addEventListener("mousedown", function (event) { event.preventDefault(); });
  });
  [[earlier, -1], [later, 1]].forEach(function (button) {
    button[0].addEventListener("click", function () { look(button[1]); });
  });
  // The picture follows its room: the window, the caption's lines, the legend, full screen.
  new ResizeObserver(function () {
    if (canLook()) layout();
  }).observe(stage);
  again.addEventListener("click", function () {
    location.reload();
  });

  // Full screen: the picture and the caption alone (page.css hides the rest).
  full.hidden = !document.fullscreenEnabled;
  full.addEventListener("click", function () {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else {
      // Refused (no user's gesture, a frame without the permission): the page stays as it is.
      document.documentElement.requestFullscreen().catch(function () {});
    }
  });

  // The legend: room beside or under the picture, which shrinks to stay whole; keys still go to
  // the program while it is open.
  function openLegend(open) {
    legend.hidden = !open;
    help.setAttribute("aria-expanded", open ? "true" : "false");
  }
  help.addEventListener("click", function () { openLegend(legend.hidden); });
  document.getElementById("legend-close").addEventListener("click", function () {
    openLegend(false);
  });

  // The end: the picture is gone by now; say so, with what the program wrote when it failed.
  function finish(code, said) {
    opened = false;
    sleeping = null;
    cszumra.exitCode = code;
    words.line = words.text = cszumra.explanation = "";  // the message below says it all
    setState(code === 0 ? "ended" : "failed");
    surface.hidden = true;
    earlier.hidden = true;
    later.hidden = true;
    again.hidden = false;
    var noted = document.getElementById("noted");
    noted.textContent = cszumra.notes.join("\n");
    noted.hidden = cszumra.notes.length === 0;
    notice.hidden = true;  // the same lines, now with the rest of the message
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
  //
  // Main's return after the last key, with 0, is the end of a run whose final picture stays and
  // whose stages can still be looked back over: that needs the program's memory, so the runtime
  // is not exited then (code called in an exited runtime is not to be relied on). The exit
  // handlers it leaves unrun would only close the surface.
  function awaitEnd() {
    function ended(error) {
      if (!error || error.name !== "ExitStatus") finish(null, "The demonstration stopped: " + error);
    }
    Asyncify.whenDone().then(function (code) {
      if (code === 0 && opened) {
        keep(code);
        return;
      }
      try {
        Module._exit(code);
      } catch (error) {
        ended(error);
      }
    }, ended);
  }

  // The run has ended with its final picture on the page, to be looked back over.
  function keep(code) {
    sleeping = null;
    cszumra.exitCode = code;
    cszumra.state = "ended";
    again.hidden = false;
    Module._cszumra_end();  // the program's words for the end, and looking back over it
  }

  // The page's own lines about its address: a bad value, or a parameter it does not know. The
  // program checks the surface's size again, and says so in its own words.
  function checkAddress() {
    query.forEach(function (value, name) {
      var got = " (got " + JSON.stringify(value) + ")";
      if (name === "surface") {
        var sides = /^([0-9]+)[xX]([0-9]+)$/.exec(value);
        var side = function (digits) { return Number(digits) >= 1 && Number(digits) <= 32767; };
        if (!sides || !side(sides[1]) || !side(sides[2])) {
          cszumra.notes.push("?surface= must be WIDTHxHEIGHT, each side 1 to 32767" + got);
        }
      } else if (name === "lang") {
        if (kLanguages.indexOf(value) < 0) {
          cszumra.notes.push("?lang= must be hu or en" + got + ": the run goes on in English");
        }
      } else if (name === "trace") {
        if (value !== "1") {
          cszumra.notes.push("?trace= must be 1" + got + ": the run goes on without a trace");
        }
      } else {
        cszumra.notes.push("?" + name + "= is no setting of this page (it knows ?surface=, "
                           + "?trace= and ?lang=): the run goes on without it");
      }
    });
    notice.textContent = cszumra.notes.join("\n");
    notice.hidden = cszumra.notes.length === 0;
  }

  // The languages the program speaks (lesson/words.h), each with the switch's words for it, in
  // that language: the switch offers the other one.
  var kLanguages = ["en", "hu"];
  var kSwitch = { en: { text: "English", label: "in English" },
                  hu: { text: "magyar", label: "magyarul" } };

  // ?lang= when it is one of them; else the first of the browser's preferred languages that is
  // ("hu-HU" is "hu"); else English.
  function firstLanguage() {
    var asked = query.get("lang");
    if (asked !== null) return kLanguages.indexOf(asked) >= 0 ? asked : "en";
    var preferred = navigator.languages || [navigator.language || ""];
    for (var i = 0; i < preferred.length; ++i) {
      var code = String(preferred[i]).toLowerCase().split("-")[0];
      if (kLanguages.indexOf(code) >= 0) return code;
    }
    return "en";
  }

  // The words in language: <html lang>, the switch offering the other, the address (so that
  // "Run it again" keeps it), and the program's words of every stage, told anew.
  function speak(language) {
    cszumra.language = language;
    document.documentElement.lang = language;
    var other = language === "hu" ? "en" : "hu";
    languageSwitch.textContent = kSwitch[other].text;
    languageSwitch.lang = other;
    languageSwitch.setAttribute("aria-label", kSwitch[other].label);
    if (!opened) return;
    var bytes = new TextEncoder().encode(language);
    var at = Module._cszumra_key_name();  // the page's buffer for a name, free between keys
    Module.HEAPU8.set(bytes, at);
    Module.HEAPU8[at + bytes.length] = 0;
    Module._cszumra_language(at);
  }
  languageSwitch.addEventListener("click", function () {
    speak(cszumra.language === "hu" ? "en" : "hu");
    var address = new URL(location.href);
    address.searchParams.set("lang", cszumra.language);
    history.replaceState(null, "", address);
  });

  if (query.get("trace") === "1") cszumra.trace = [];
  if (matchMedia("(pointer: coarse)").matches) cszumra.device = "touch";
  checkAddress();
  speak(firstLanguage());

  return {
    preRun: [function () {
      // The page's settings are the program's environment, read and checked as on the desktop.
      var size = query.get("surface");
      if (size !== null) ENV.CSZUMRA_SURFACE = size;
      if (cszumra.trace) ENV.CSZUMRA_TRACE = "the page";
      ENV.CSZUMRA_LANG = cszumra.language;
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
      // buttons can go earlier and later; the title, the line under the picture, the stage's
      // explanation and the picture's name.
      viewed: function (stage, stages, earlier, later, title, line, text, picture) {
        cszumra.stage = stage;
        cszumra.stages = stages;
        cszumra.explanation = text;
        words = { title: title, line: line, text: text, picture: picture, earlier: earlier,
                  later: later };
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
      // surface 1:1 or its reduced picture.
      put: function (x, y, w, h, rgba) {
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
      // The kind of input used last, as the program numbers it (cszumra_device).
      device: function () { return kDevices[cszumra.device]; },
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
