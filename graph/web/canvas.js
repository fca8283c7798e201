// canvas.js - the canvas driver's half in the browser's script (canvas.cpp is the other half):
// the canvas #surface it fits and paints, the room it is given, the waits for a key, the run's
// end, the page's settings as the program's environment, and the picture read back. It is part of
// the program's script (linked in front of it), so it reaches the runtime itself.
//
// Each run is made by the page (page/page.js) with cszumraRun(run), run being this module's
// object, which the page gives:
//   host.surface, host.room   the canvas and the element whose box is the room for the picture
//   host.labels               the element over the room that holds the labels P1 and P2
//   host.mark                 the element over the room that holds the mark of a point picked
//   host.opened(), host.closed()   the surface is on the page, and gone
//   host.viewed(view)         what the program says is shown: { stage, stages, earlier, later,
//                             title, line, text, brief, picture }
//   host.sleep(wake)          ReadKey waits: the picture is up to date; wake() goes on
//   host.kept()               main returned 0 with the picture on the page: it stays
//   host.stopped(why)         the run stopped without an exit code (the browser aborted it)
//   host.device()             the name of the input used last ("keyboard", "mouse", "touch")
//   host.trace(line), host.palette(colours)   a trace line; the palette's colours, as CSS
//   host.practice(panel)      practice's panel as the program has it (lesson/practice_panel.h)
//   host.fullScreen()         the page in full screen, or out of it again (F11)
//   host.drawing(asked, line)     whether the program asks for two points on the picture, and
//                             the line being drawn from the first to the pointer ({ x1, y1, x2,
//                             y2 } in CSS pixels of the room), or null
//   environment               the program's environment (CSZUMRA_SURFACE, CSZUMRA_TRACE)
// and gets Module.page, which the program calls (canvas.cpp's EM_JS) and the page too: key(name),
// tap(), pointer(kind, x, y), look(steps), used(name), answer(...), pick(x, y), width(),
// height(), pixels(x, y, w, h).

Module.preRun = [].concat(Module.preRun || [], function () {
  // The page's settings are the program's environment, read and checked as on the desktop.
  Object.assign(ENV, Module.environment || {});
});

Module.page = (function () {
  var host = Module.host;
  var surface = host.surface, room = host.room;
  // Opaque; kept in memory, since tests and tools may read the picture shown back (#surface).
  var context = { alpha: false, willReadFrequently: true };
  var surfaceContext = null;
  var opened = false;
  var started = false;  // the program has waited once: from then on main returns to the page
  var devices = {};  // a device's name: its number, as canvas.cpp says (page_device_named)
  var watch = null;  // while open: what re-fits the picture when its room changes
  var kPart = 1 << 20;  // pixels read back at a time, so the module needs no copy of a large one
  // The labels P1 and P2: their letters' size and the room around them, in CSS pixels; the
  // context that measures them.
  var kLabelPx = 14, kLabelPad = 3, kLabelFont = "bold {px}px sans-serif";
  var measure = null;
  var fitRatio = 1;  // the device pixels to a CSS pixel the picture was last fitted at

  // A label's letters' size and its room, in device pixels of the fit, as #surface's are.
  function labelPixels() {
    var ratio = fitRatio;
    return { px: Math.max(1, Math.round(kLabelPx * ratio)),
             pad: Math.max(1, Math.round(kLabelPad * ratio)), ratio: ratio };
  }

  // Tells the program the room for the picture, in device pixels; it says how the picture fits
  // (fit, below).
  function layout() {
    if (!opened) return;
    var ratio = window.devicePixelRatio || 1;
    Module._cszumra_shown(Math.round(room.clientWidth * ratio),
                          Math.round(room.clientHeight * ratio));
  }

  // Every change of the room (the window resized or turned, an on-screen keyboard, the legend,
  // full screen) and of the device pixels to a CSS pixel (zoom) fits the picture again.
  function follow(on) {
    if (on && !watch) {
      var observer = new ResizeObserver(layout);
      observer.observe(room);
      window.addEventListener("resize", layout);
      if (window.visualViewport) window.visualViewport.addEventListener("resize", layout);
      watch = observer;
    } else if (!on && watch) {
      watch.disconnect();
      window.removeEventListener("resize", layout);
      if (window.visualViewport) window.visualViewport.removeEventListener("resize", layout);
      watch = null;
    }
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
      if (!error || error.name !== "ExitStatus") host.stopped(String(error));
    }
    Asyncify.whenDone().then(function (code) {
      if (code === 0 && opened) {
        host.kept();
        Module._cszumra_end();  // the program's words for the end, and looking back over it
        return;
      }
      try {
        Module._exit(code);
      } catch (error) {
        ended(error);
      }
    }, ended);
  }

  return {
    // The room's size in CSS pixels, as a maximized window's inside on a desktop.
    defaultSize: function () {
      return [Math.floor(room.clientWidth), Math.floor(room.clientHeight)];
    },
    // 1 when the page can draw (a 2D canvas), and a width x height surface is to be shown;
    // else 0. The canvas gets its size once the program says how the picture fits.
    open: function (width, height) {
      surface.width = 0;
      surface.height = 0;
      surfaceContext = surface.getContext("2d", context);
      if (!surfaceContext) return 0;
      opened = true;
      host.opened();
      follow(true);
      return 1;
    },
    close: function () {
      opened = false;
      follow(false);
      surface.hidden = true;
      host.labels.textContent = host.mark.textContent = "";
      host.closed();
    },
    shown: layout,
    // The picture is w x h device pixels at (x, y) of the room; #surface is canvas_w x canvas_h
    // (the reduced picture, or the surface 1:1 scaled with sharp pixels). A canvas given a new
    // size is black again, and the program paints it whole.
    fit: function (x, y, w, h, canvasW, canvasH) {
      var ratio = fitRatio = window.devicePixelRatio || 1;
      if (surface.width !== canvasW || surface.height !== canvasH) {
        surface.width = canvasW;
        surface.height = canvasH;
      }
      surface.style.left = x / ratio + "px";
      surface.style.top = y / ratio + "px";
      surface.style.width = w / ratio + "px";
      surface.style.height = h / ratio + "px";
      surface.hidden = false;
    },
    // The picture shown is stage `stage` of `stages` (the last: the live surface); whether the
    // buttons can go earlier and later; the title, the line under the picture, the stage's
    // explanation and the picture's name.
    viewed: function (stage, stages, earlier, later, title, line, text, brief, picture) {
      if (!opened) return;  // a run the page has left (stop), its stage recorded late
      host.viewed({ stage: stage, stages: stages, earlier: earlier, later: later, title: title,
                    line: line, text: text, brief: brief, picture: picture });
    },
    // The box of label P<which> in device pixels, as labels draws it: w << 16 | h.
    labelSize: function (which) {
      var at = labelPixels();
      if (!measure) measure = document.createElement("canvas").getContext("2d");
      measure.font = kLabelFont.replace("{px}", at.px);
      var w = Math.ceil(measure.measureText("P" + which).width) + 2 * at.pad;
      return (Math.min(w, 0x7FFF) << 16) | (at.px + 2 * at.pad);
    },
    // The labels of the stage shown, over #surface (which stays the picture alone): five numbers
    // each, which (1 or 2), x, y, w, h in device pixels of the room.
    labels: function (boxes) {
      var into = host.labels, at = labelPixels();
      var shown = into.children;
      for (var i = 0; i * 5 < boxes.length; ++i) {
        var b = boxes.slice(i * 5, i * 5 + 5);
        var label = shown[i] || into.appendChild(document.createElement("span"));
        label.textContent = "P" + b[0];
        label.style.left = b[1] / at.ratio + "px";
        label.style.top = b[2] / at.ratio + "px";
        label.style.width = b[3] / at.ratio + "px";
        label.style.height = label.style.lineHeight = b[4] / at.ratio + "px";
        label.style.font = kLabelFont.replace("{px}", at.px / at.ratio);
      }
      while (shown.length > boxes.length / 5) into.removeChild(into.lastChild);
    },
    // The mark of a point picked, over #surface: four numbers a rectangle (x, y, w, h in device
    // pixels of the room), the first `edges` black, the others in colour rgb.
    mark: function (rects, edges, rgb) {
      var into = host.mark, ratio = fitRatio;
      into.textContent = "";
      var colour = "#" + (rgb | 0x1000000).toString(16).slice(1);
      for (var i = 0; i * 4 < rects.length; ++i) {
        var bar = into.appendChild(document.createElement("span"));
        bar.style.left = rects[i * 4] / ratio + "px";
        bar.style.top = rects[i * 4 + 1] / ratio + "px";
        bar.style.width = rects[i * 4 + 2] / ratio + "px";
        bar.style.height = rects[i * 4 + 3] / ratio + "px";
        bar.style.background = i < edges ? "#000" : colour;
      }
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
    // Puts w x h RGBA pixels at (x, y) on #surface, whichever picture the fit makes it.
    put: function (x, y, w, h, rgba) {
      var pixels = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, w * h * 4),
                                 w, h);
      surfaceContext.putImageData(pixels, x, y);
    },
    // ReadKey waits: the picture is up to date; wake() lets the program go on.
    sleep: function (wake) {
      if (!started) awaitEnd();
      started = true;
      performance.mark("cszumra-waiting");  // for the benchmarks: the picture is up to date
      host.sleep(wake);
    },
    // Two points asked for, and the line drawn so far, in device pixels of the room.
    drawing: function (asked, line, x1, y1, x2, y2) {
      if (!opened) return;
      var ratio = window.devicePixelRatio || 1;
      host.drawing(asked, line ? { x1: x1 / ratio, y1: y1 / ratio, x2: x2 / ratio,
                                     y2: y2 / ratio } : null);
    },
    trace: function (line) { host.trace(line); },
    practice: function (panel) { if (opened) host.practice(panel); },
    fullScreen: function () { if (opened) host.fullScreen(); },
    deviceNamed: function (name, number) { devices[name] = number; },
    device: function () { return devices[host.device()] || 0; },
    palette: function (argb) {
      host.palette(argb.map(function (c) {
        return "#" + ((c & 0xFFFFFF) | 0x1000000).toString(16).slice(1);
      }));
    },

    // The page's calls. Each does nothing once the surface is gone.
    // A key, named as KeyboardEvent.key names it: the number of keys it gave (0: a modifier
    // alone, a name too long).
    key: function (name) {
      if (!opened) return 0;
      var bytes = new TextEncoder().encode(name);
      if (bytes.length >= 64) return 0;
      var at = Module._cszumra_key_name();
      HEAPU8.set(bytes, at);
      HEAPU8[at + bytes.length] = 0;
      return Module._cszumra_key();
    },
    tap: function () { if (opened) Module._cszumra_tap(); },
    // The pointer while two points are asked for: kind 0 down, 1 moved, 2 up, at (x, y) CSS
    // pixels of the room.
    pointer: function (kind, x, y) {
      if (!opened) return;
      var ratio = window.devicePixelRatio || 1;
      Module._cszumra_pointer(kind, Math.round(x * ratio), Math.round(y * ratio));
    },
    // Practice's answer, graded by the program when it goes on: type 0 "show me", 1 a number,
    // 2 the point the fields hold now (text), marked and not answered, 3 the text typed.
    answer: function (type, number, text) {
      if (!opened) return;
      var bytes = new TextEncoder().encode(text || "").subarray(0, 127);
      var at = Module._cszumra_answer_text();
      HEAPU8.set(bytes, at);
      HEAPU8[at + bytes.length] = 0;
      // For the benchmarks: grading and the next stage.
      if (type !== 2) performance.mark("cszumra-answer");
      Module._cszumra_answer(type, number);
    },
    // A tap on the picture while a point is asked, at device pixel (x, y) of the room: the
    // program picks the surface pixel under it.
    pick: function (x, y) { if (opened) Module._cszumra_pick(Math.floor(x), Math.floor(y)); },
    // The language of the program's words, by its code in the table of languages: every stage
    // told anew in it.
    language: function (code) {
      if (!opened) return;
      var bytes = new TextEncoder().encode(code);
      var at = Module._cszumra_key_name();  // the buffer for a name, free between keys
      HEAPU8.set(bytes, at);
      HEAPU8[at + bytes.length] = 0;
      Module._cszumra_language(at);
    },
    // The page has begun another run: this one's picture and events are no longer its.
    stop: function () {
      opened = false;
      follow(false);
    },
    // Steps stages back (negative) or forward; the view says whether it can.
    look: function (steps) { if (opened && steps) Module._cszumra_look(steps); },
    // The input used last changed: the caption's words follow.
    used: function (name) { if (opened) Module._cszumra_device(devices[name] || 0); },
    // The surface's size (0 before it is open), and the picture shown (the surface's, or while
    // looking back the stage's) as its colour numbers 0..15, one byte a pixel, row after row, a
    // Uint8Array of w * h, for any rectangle inside the surface (null otherwise).
    width: function () { return runtimeInitialized ? Module._cszumra_width() : 0; },
    // The bytes of the run's WebAssembly memory, for the benchmarks.
    memory: function () { return wasmMemory.buffer.byteLength; },
    height: function () { return runtimeInitialized ? Module._cszumra_height() : 0; },
    pixels: function (x, y, w, h) {
      var width = this.width(), height = this.height();
      if (!(w >= 1 && h >= 1 && x >= 0 && y >= 0 && x + w <= width && y + h <= height)) {
        return null;
      }
      var out = new Uint8Array(w * h);
      var rows = Math.max(1, Math.floor(kPart / w));  // a side is at most 32767 pixels
      for (var j = 0; j < h; j += rows) {
        var n = Math.min(rows, h - j);
        var at = Module._cszumra_pixels(x, y + j, w, n) >>> 0;  // past 2 GB it comes negative
        if (!at) return null;
        out.set(HEAPU8.subarray(at, at + w * n), j * w);
      }
      return out;
    },
  };
})();
