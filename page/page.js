// page.js - the page around the program: its settings from the page's address, the controls, the
// keys, clicks, taps, swipes and the wheel it reads, the legend, full screen, and the run's end.
// It decides nothing the program says: which stage is shown, whether an earlier or a later one
// can be, how the picture fits, the title's and the caption's words, the explanation of the stage
// shown, the picture's name and the devices' numbers are the program's (graph/core/view.cpp,
// through graph/web/canvas.cpp and canvas.js); the page tells it the input used last and shows
// what it is told.
//
// Stable interface, for tests and for anyone curious: the global object cszumra,
//   state     "running", "waiting" (ReadKey waits for a key), "ended" (main returned 0; the
//             final picture stays, and can be looked back over) or "failed" (any other exit
//             code: a failed run-time check, not enough memory; or an address the page can't
//             run, when the program is not started at all and exitCode stays null)
//   trace     the trace lines so far, with ?trace=1 (null without)
//   exitCode  the program's exit code, once it has ended (null before, and when it was stopped
//             without one: the browser aborted it, or it was never started)
//   stdout, stderr   what the program wrote there
//   stage, stages    the picture shown is stage `stage` of the `stages` kept so far (a stage is
//             the surface as it was when a key wait began); stage < stages while looking back,
//             else they are equal; both 0 before the first wait
//   width, height, pixels(x, y, w, h)   the surface's size, and the picture shown read back: its
//             colour numbers 0..15, one byte a pixel, row after row, a Uint8Array, for any
//             rectangle inside the surface (null otherwise, or when there is no surface)
//   memory    the bytes of the run's WebAssembly memory (for the benchmarks)
//   device    the kind of input used last, whose words the caption speaks: "touch", "mouse" or
//             "keyboard" (before any, "touch" on a touch screen, else "mouse")
//   brief     the same in short, shown first (#brief); "Why?" (#why) shows the whole of it
//             (#explanation) in the same room, and the short words again
//   explanation   the program's words for the stage shown (looking back included); "" when it
//             says nothing (before the first wait, while it draws)
//   notes     the page's own lines about its address (a bad, unknown or repeated parameter)
//   language  the language of every word shown, the program's and the page's: its code, one of
//             texts' names ("en" for English)
//   texts     the page's own words in every language, from the program's catalogue (lesson/,
//             put into the page when it is built): { en: { heading: "…", … }, … }, a member a
//             language, named by its code, in the order of lesson/'s table (English first),
//             with {name} places, and in the legend's *bold*, `code` and [n] (colour n's swatch)
//   practice  in practice (?practice=), the practice panel as the program last said
//             (page/practice.js); null without
//   drawing   true while the program asks for a segment to be drawn on the picture (?draw=1):
//             state is "waiting" then too, but a press on the picture, moved and released (a
//             drag), or two presses, give the segment, and no key but Esc goes on
// and the canvas #surface, the picture as the user sees it: shown smaller than the surface, the
// reduced picture at the device pixels it takes; else the surface 1:1, scaled up with sharp
// pixels.
//
// The labels P1 and P2 beside the endpoints' circles of the stage shown (canvas.js places them,
// over #surface, which stays the picture alone): the switch under the picture and Ctrl+L hide and
// show them, and neither is a key of the program.
//
// Looking back: the wheel up over the picture, a swipe to the right (as a page is turned back),
// Ctrl+←, the mouse's back button or the button "◀ earlier" shows the stage before the one
// shown; the wheel down, a swipe to the left, Ctrl+→, the forward button or "later ▶" the one
// after, up to the live surface. A key, or a click or a tap anywhere on the picture's area, goes
// to the program as always, and the live surface is shown first.
//
// A presenter's keys are the program's window's (graph/core/keys.h, decided in the shell): Page
// Down, → and ↓ go on by one wait (a space), or one stage later while looking back; Page Up, ←
// and ↑ show the stage before; Home the first, End the live one; F11 is full screen through the
// Fullscreen API, as the control is. Keys with Ctrl, Alt or Meta, F5 and F12, and Tab and
// Shift+Tab (which move the focus between the controls) are the browser's. A control the keyboard or a screen reader gave the
// focus takes Enter and Space (its own activation); every other key is still the program's.
// Pointers never give a control the focus, so that a Space after a click on "◀ earlier" goes on
// rather than pressing the button again.
//
// The page's address takes ?surface=WxH (as CSZUMRA_SURFACE), ?trace=1 (as CSZUMRA_TRACE),
// ?practice=1|SEED (as CSZUMRA_PRACTICE: the questions asked in the practice panel, practice.js;
// the control "Practice" starts a run in practice, or one without),
// ?segments=X1,Y1,X2,Y2;... and ?window=LEFT,TOP,RIGHT,BOTTOM (as CSZUMRA_SEGMENTS and
// CSZUMRA_WINDOW: a teacher's own segments and clip window on the design grid; a bad one is named
// in the notes and the built-in one shown), ?draw=1 (as CSZUMRA_DRAW: segments drawn on the
// picture with the mouse, a finger or a pen, after any given; the control "Draw" starts such a
// run, or one without), and
// ?lang=CODE (as CSZUMRA_LANG: a code of texts; without it the first of the browser's preferred
// languages that the program speaks, else English). The switch, named in the next language's own
// words, tells every stage anew in that language (the languages in texts' order, around), the
// run kept where it is, and every word of the page's own with it, the lines about the address
// and the end's message too; <html lang> follows it. The page's words
// are the catalogue's (cszumraTexts, written into the page from lesson/ by page/texts.cpp), so
// they are there before a run starts, on an address it won't run and after a run has ended.
// Each element's text is the catalogue's by its key: data-text (its text), data-markup (marked
// text) and data-label (its accessible name), page.html's elements empty until then.
// A parameter given more than once is read from its first value only, and the page says so. A bad
// ?surface= is not run: the page says why, with a link to the page without it. "Run it again"
// starts a new run in the same page (full screen stays), its address without what was bad.
"use strict";

var cszumra = {
  state: "running",
  trace: null,
  exitCode: null,
  stdout: "",
  stderr: "",
  stage: 0,
  stages: 0,
  device: matchMedia("(pointer: coarse)").matches ? "touch" : "mouse",
  explanation: "",
  brief: "",
  notes: [],
  language: Object.keys(cszumraTexts)[0],  // English, until the address or the browser chooses
  texts: cszumraTexts,
  practice: null,
  drawing: false,
};

(function () {
  var $ = function (id) { return document.getElementById(id); };
  var stage = $("stage"), surface = $("surface"), caption = $("caption");
  var explanation = $("explanation"), earlier = $("earlier"), later = $("later");
  var again = $("again"), full = $("full"), help = $("help"), legend = $("legend");
  var notice = $("notice"), labels = $("labels"), labelSwitch = $("label-switch");
  var opening = $("opening"), brief = $("brief"), why = $("why");
  var rubber = $("rubber"), rubberLine = $("rubber-line");

  var run = null;  // the run now: the program's module (graph/web/canvas.js), once started
  var opened = false;  // its surface is on the page
  var sleeping = null;  // while ReadKey waits: what wakes the program
  var early = [];  // keys and taps that came before the program first waited
  var words = null;  // what the program last said is shown (canvas.js's viewed)
  var address = null;  // the page's address read: checkAddress
  var said = null;  // the message shown in the picture's place: [key, places] of say
  // A wheel turned less than a notch (a touchpad's smooth scrolling) moves a stage each this many
  // CSS pixels; a swipe is a touch that moves at least this far, more across than up or down.
  var kWheelStep = 50, kSwipe = 40;
  var wheelRest = 0;  // the part of kWheelStep turned so far
  var touch = null;  // the touch on the picture now: where it began
  var touched = -Infinity;  // when a touch last ended: the click the browser makes of it is no tap

  // The page's text of key in the language shown, its {name} places filled from places.
  function say(key, places) {
    var text = cszumra.texts[cszumra.language][key];
    if (text === undefined) throw new Error("the page has no text " + key);
    return text.replace(/\{(\w+)\}/g, function (all, name) { return String(places[name]); });
  }

  // A text with the legend's marks as elements: *bold*, `code` and [n], colour n's swatch.
  function markup(element, text) {
    element.textContent = "";
    var into = element;
    text.split(/(\*|`|\[[0-9]+\])/).forEach(function (part) {
      if (part === "*" || part === "`") {
        var tag = part === "*" ? "B" : "CODE";
        if (into.tagName === tag) {
          into = into.parentNode;
        } else {
          into = into.appendChild(document.createElement(tag));
        }
      } else if (/^\[[0-9]+\]$/.test(part)) {
        var swatch = into.appendChild(document.createElement("span"));
        swatch.className = "swatch";
        swatch.dataset.colour = part.slice(1, -1);
      } else if (part) {
        into.appendChild(document.createTextNode(part));
      }
    });
  }

  function setState(state) {
    cszumra.state = state;
    show();
  }

  // The title, the explanation, the caption, the buttons and the picture's name, as the program
  // last said. The title keeps the demonstration's name, the page's heading.
  function show() {
    if (!words) return;
    // Set only when they change: each change costs the page a new layout.
    var set = function (element, what, value) {
      if (element[what] !== value) element[what] = value;
    };
    var heading = say("heading");
    var title = !words.title ? heading
                : words.title.indexOf(heading) >= 0 ? words.title : heading + " — " + words.title;
    set(document, "title", title);
    set(explanation, "textContent", words.text);
    set(brief, "textContent", words.brief || words.text);
    // "Why?" shows the whole explanation in place of the short words, and hides it again; not
    // there when the short words are all there is.
    set(why, "hidden", !words.text || words.brief === words.text);
    var whole = why.getAttribute("aria-expanded") === "true" && !why.hidden;
    set(explanation, "hidden", !whole);
    set(brief, "hidden", whole);
    set(caption, "textContent", words.line);
    set(earlier, "disabled", !words.earlier);
    set(later, "disabled", !words.later);
    if (surface.getAttribute("aria-label") !== words.picture) {
      surface.setAttribute("aria-label", words.picture);
    }
  }

  why.addEventListener("click", function () {
    why.setAttribute("aria-expanded", why.getAttribute("aria-expanded") === "true" ? "false"
                                                                                   : "true");
    show();
  });

  // The input used last, for the caption's words: "touch", "mouse" or "keyboard".
  function used(device) {
    if (cszumra.device === device) return;
    cszumra.device = device;
    if (run && opened) run.page.used(device);
  }

  // The wheel, a swipe or a button: the view steps stages back (negative) or forward, if it can.
  function look(steps) {
    if (run && opened) run.page.look(steps);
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

  // A key or a tap: straight to the program while it waits, else kept for it.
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
    if (event.key === "Tab") {  // the browser's: the focus moves
      used("keyboard");
      return;
    }
    if (lookKey(event) || labelsKey(event) || browserKey(event) || controlKey(event)) return;
    if (event.isComposing) return;
    var key = event.key;
    used("keyboard");
    // The final picture stays to be looked back over: the presenter's keys still move it.
    if (opened && (sleeping || cszumra.state === "ended")) {
      if (run.page.key(key) > 0) {
        event.preventDefault();  // F11 too: the page's full screen, not the browser's
        if (sleeping) wake();
      }
    } else {
      press(function () { run.page.key(key); });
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

  // Ctrl+L hides and shows the labels P1 and P2: the page's, as Ctrl combinations are.
  function labelsKey(event) {
    if (!event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return false;
    if (event.key !== "l" && event.key !== "L") return false;
    event.preventDefault();
    used("keyboard");
    showLabels(labels.hidden);
    return true;
  }

  function showLabels(on) {
    labels.hidden = !on;
    labelSwitch.setAttribute("aria-pressed", on ? "true" : "false");
  }
  labelSwitch.addEventListener("click", function () { showLabels(labels.hidden); });

  // Keys the browser keeps: held with Ctrl, Alt or Meta (reload, tabs, zoom; AltGr types),
  // reload (F5), its tools (F12), and Escape leaving full screen.
  function browserKey(event) {
    var altGr = event.getModifierState && event.getModifierState("AltGraph");
    if ((event.ctrlKey || event.altKey || event.metaKey) && !altGr) return true;
    if (event.key === "F5" || event.key === "F12") return true;
    return event.key === "Escape" && document.fullscreenElement != null;
  }

  // Enter and Space on a control that has the focus activate it, and are no key of the program.
  function controlKey(event) {
    var focused = event.target && event.target.closest && event.target.closest("button, a");
    return focused != null && (event.key === "Enter" || event.key === " ");
  }

  function tap() {
    press(function () { run.page.tap(); });
  }

  // A click anywhere on the picture's area (the black around the picture too) is a key press. A
  // touch's tap is taken when the finger is lifted (below), and the click the browser makes of it
  // later, if any, is none: a tap that stops a swipe's fling gets no click at all.
  stage.addEventListener("click", function (event) {
    if (event.target.closest("#message")) return;
    event.preventDefault();
    if (cszumra.drawing || drawn > performance.now() - 1000) return;  // a point, not a key
    var pointer = event.pointerType;
    if (pointer === "touch" || pointer === "pen") return;
    if (performance.now() - touched < 1000) return;
    tap();
  });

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

  // A touch (or a pen) on the picture's area: a tap when it stays put, a swipe when it moves, to
  // the right an earlier stage, to the left a later.
  stage.addEventListener("pointerdown", function (event) {
    if (draw(0, event)) return;
    var mouse = event.pointerType === "mouse";
    touch = mouse ? null : { id: event.pointerId, x: event.clientX, y: event.clientY };
  });
  stage.addEventListener("pointerup", function (event) {
    if (draw(2, event)) return;
    if (!touch || touch.id !== event.pointerId) return;
    var dx = event.clientX - touch.x, dy = event.clientY - touch.y;
    touch = null;
    touched = performance.now();
    if (event.target.closest("#message")) return;
    if (Math.max(Math.abs(dx), Math.abs(dy)) < kSwipe) {
      tap();
    } else if (Math.abs(dx) > Math.abs(dy)) {
      look(dx > 0 ? -1 : 1);
    }
  });
  stage.addEventListener("pointermove", function (event) { draw(1, event); });
  stage.addEventListener("pointercancel", function (event) {
    touch = null;
    draw(2, event);
  });

  // While the program asks for a segment, the pointer on the picture's area draws it: down (0),
  // moved (1) and up (2), in CSS pixels of the room; the program decides what they make. True
  // when the event was the drawing's. The pointer stays the drawing's until it is released.
  var drawer = null;  // the pointer drawing now
  var drawn = -Infinity;  // when a drawing's pointer was last released: its click is no key
  function draw(kind, event) {
    if (kind === 0 && !cszumra.drawing) return false;
    if (kind !== 0 && (drawer === null || drawer !== event.pointerId)) return false;
    if (event.target.closest("#message")) return false;
    event.preventDefault();
    if (kind === 0) {
      drawer = event.pointerId;
      if (stage.setPointerCapture) stage.setPointerCapture(event.pointerId);
    } else if (kind === 2) {
      drawer = null;
      drawn = performance.now();
    }
    if (!run || !opened || !sleeping) return true;
    var box = stage.getBoundingClientRect();
    run.page.pointer(kind, event.clientX - box.left, event.clientY - box.top);
    wake();
    return true;
  }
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
  document.querySelectorAll("#bar button, #legend button, #legend a").forEach(function (control) {
    control.addEventListener("mousedown", function (event) { event.preventDefault(); });
  });
  [[earlier, -1], [later, 1]].forEach(function (button) {
    button[0].addEventListener("click", function () { look(button[1]); });
  });
  again.addEventListener("click", function () {
    runAgain();
  });
  // A control that turns one of the address's settings on or off, as a new run: "Practice" (in
  // practice on the built-in segments; in practice, one without) and "Draw" (on segments drawn on
  // the picture; drawing, one on the built-in segments).
  var practise = $("practise"), drawControl = $("draw");
  [[practise, "practice"], [drawControl, "draw"]].forEach(function (control) {
    var parameter = control[1];
    control[0].addEventListener("click", function () {
      var url = new URL(address.url, location.href);
      if (address[parameter]) {
        url.searchParams.delete(parameter);
      } else {
        url.searchParams.set(parameter, "1");
      }
      address.url = url.pathname + url.search + url.hash;
      runAgain();
    });
  });
  cszumraPractice.attach(press, function () { return run && opened ? run.page : null; });

  // Full screen: the page as it is, on the whole screen; the same control leaves it.
  full.hidden = !document.fullscreenEnabled;
  full.addEventListener("click", fullScreen);
  function fullScreen() {
    if (!document.fullscreenEnabled) return;  // a phone's browser may have none
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else {
      // Refused (no user's gesture, a frame without the permission): the page stays as it is.
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }
  document.addEventListener("fullscreenchange", fullWords);
  function fullWords() {
    var on = document.fullscreenElement != null;
    full.setAttribute("aria-label", say(on ? "leave_full" : "full"));
    full.querySelector(".glyph").textContent = on ? "⤡\uFE0E" : "⤢\uFE0E";
    full.querySelector(".word").textContent = " " + say(on ? "leave_full" : "full");
  }

  // The legend: room beside or under the picture, which shrinks to stay whole; keys still go to
  // the program while it is open.
  function openLegend(open) {
    legend.hidden = !open;
    help.setAttribute("aria-expanded", open ? "true" : "false");
  }
  help.addEventListener("click", function () { openLegend(legend.hidden); });
  $("legend-close").addEventListener("click", function () { openLegend(false); });

  // The message that takes the picture's place: the page's own lines, what it says, and what the
  // program wrote when it failed.
  function message(key, places, written) {
    surface.hidden = true;
    opening.hidden = true;
    labels.textContent = $("mark").textContent = "";
    earlier.hidden = true;
    later.hidden = true;
    again.hidden = false;
    said = [key, places];
    $("noted").hidden = cszumra.notes.length === 0;
    notice.hidden = true;  // the same lines, now with the rest of the message
    tellNotes();
    var output = $("output");
    output.textContent = written;
    output.hidden = written === "";
    $("defaults").hidden = !address.fatal;
    $("message").hidden = false;
  }

  // The end: the picture is gone by now; say so, with what the program wrote when it failed.
  function finish(code, key, places) {
    opened = false;
    sleeping = null;
    cszumra.exitCode = code;
    // The message below says it all; the title is the heading's, in the language shown.
    if (words) words.line = words.text = words.title = "";
    cszumra.explanation = cszumra.brief = "";
    setState(code === 0 ? "ended" : "failed");
    message(key, places, code === 0 ? "" : cszumra.stdout + cszumra.stderr);
  }

  // What the program's module asks of the page (graph/web/canvas.js).
  var host = {
    surface: surface,
    room: stage,
    labels: labels,
    mark: $("mark"),
    opened: function () {
      opened = true;
      opening.hidden = true;
      earlier.hidden = false;
      later.hidden = false;
    },
    closed: function () {
      opened = false;
      earlier.hidden = true;
      later.hidden = true;
    },
    viewed: function (view) {
      cszumra.stage = view.stage;
      cszumra.stages = view.stages;
      cszumra.explanation = view.text;
      cszumra.brief = view.brief;
      words = view;
      show();
    },
    sleep: function (go) {
      sleeping = go;
      setState("waiting");
      if (early.length) setTimeout(deliver, 0);
    },
    kept: function () {
      sleeping = null;
      cszumra.exitCode = 0;
      cszumra.state = "ended";
      again.hidden = false;
    },
    stopped: function (why) { finish(null, "stopped", { why: why }); },
    device: function () { return cszumra.device; },
    trace: function (line) { cszumra.trace.push(line); },
    practice: cszumraPractice.show,
    drawing: function (asked, line) {
      cszumra.drawing = asked;
      rubber.hidden = !line;
      if (!line) return;
      rubberLine.setAttribute("x1", line.x1);
      rubberLine.setAttribute("y1", line.y1);
      rubberLine.setAttribute("x2", line.x2);
      rubberLine.setAttribute("y2", line.y2);
    },
    fullScreen: fullScreen,
    palette: function (colours) {
      colours.forEach(function (colour, n) {
        document.documentElement.style.setProperty("--colour-" + n, colour);
      });
    },
  };

  // The page's address: its lines about it (a bad value, a parameter it does not know, one given
  // twice; each as [key, places] of say, told in the language shown), the program's environment,
  // and the address without what was bad. A bad ?surface= is fatal: the page does not run the
  // program with it. The program checks the size again.
  function checkAddress() {
    var query = new URLSearchParams(location.search);
    var read = { notes: [], environment: {}, trace: false, fatal: false,
                 clean: new URLSearchParams(), practice: false, draw: false };
    var names = [];
    query.forEach(function (value, name) {
      if (names.indexOf(name) < 0) names.push(name);
    });
    names.forEach(function (name) {
      var values = query.getAll(name), value = values[0];
      // The value as given, its control characters and quotes escaped; each language's text
      // quotes it in its own quotation marks. Both at most kEcho characters.
      var given = echo(JSON.stringify(value).slice(1, -1));
      var places = { name: echo(name), got: given, times: values.length, value: given };
      var bad = function (key) {
        read.notes.push([values.length > 1 ? key + "_twice" : key, places]);
      };
      var good = false;
      if (name === "surface") {
        var sides = /^([0-9]+)[xX]([0-9]+)$/.exec(value);
        var side = function (digits) { return Number(digits) >= 1 && Number(digits) <= 32767; };
        good = sides != null && side(sides[1]) && side(sides[2]);
        if (good) {
          read.environment.CSZUMRA_SURFACE = value;
        } else {
          read.fatal = true;
          bad("bad_surface");
        }
      } else if (name === "trace") {
        good = value === "1";
        if (good) {
          read.trace = true;
          read.environment.CSZUMRA_TRACE = "the page";
        } else {
          bad("bad_trace");
        }
      } else if (name === "practice") {
        // 1 or a seed, as CSZUMRA_PRACTICE (0: none); else the program names it once it runs.
        good = /^[0-9]{1,9}$/.test(value);
        if (good && Number(value) > 0) {
          read.practice = true;
          read.environment.CSZUMRA_PRACTICE = value;
        } else if (!good) {
          bad("bad_practice");
        }
      } else if (name === "draw") {
        good = value === "0" || value === "1";
        if (value === "1") {
          read.draw = true;
          read.environment.CSZUMRA_DRAW = "1";
        } else if (!good) {
          bad("bad_draw");
        }
      } else if (name === "segments" || name === "window") {
        // As CSZUMRA_SEGMENTS and CSZUMRA_WINDOW, read as the program reads them; a bad one is
        // not handed on, and the built-in segments or window are shown. Empty: not given.
        good = value === "" || (name === "segments" ? givenSegments(value) : givenWindow(value));
        if (good && value !== "") {
          read.environment[name === "segments" ? "CSZUMRA_SEGMENTS" : "CSZUMRA_WINDOW"] = value;
        } else if (!good) {
          bad(name === "segments" ? "bad_segments" : "bad_window");
        }
      } else if (name === "lang") {
        good = kLanguages.indexOf(value) >= 0;
        if (!good) bad("bad_lang");
      } else {
        read.notes.push(["unknown", places]);
      }
      if (good) {
        read.clean.set(name, value);
        if (values.length > 1) read.notes.push(["twice", places]);
      }
    });
    var clean = read.clean.toString();
    read.url = location.pathname + (clean ? "?" + clean : "") + location.hash;
    return read;
  }

  // Whole numbers from -32768 to 32767 apart by commas, blanks around each allowed: the numbers,
  // or null.
  function wholeNumbers(text) {
    var numbers = [];
    var fields = text.split(",");
    for (var i = 0; i < fields.length; ++i) {
      var number = /^[ \t]*(-?[0-9]+)[ \t]*$/.exec(fields[i]);
      if (number === null) return null;
      var value = Number(number[1]);  // one too large to be exact is out of range all the same
      if (value < -32768 || value > 32767) return null;
      numbers.push(value);
    }
    return numbers;
  }

  // One to five segments x1,y1,x2,y2 apart by ";", on the 640 x 480 design grid.
  function givenSegments(text) {
    var segments = text.split(";");
    return segments.length <= 5 && segments.every(function (segment) {
      var numbers = wholeNumbers(segment);
      return numbers !== null && numbers.length === 4;
    });
  }

  // left,top,right,bottom on the design grid: left < right within 0..639, top < bottom within
  // 0..479.
  function givenWindow(text) {
    var n = wholeNumbers(text);
    return n !== null && n.length === 4 && n[0] >= 0 && n[0] < n[2] && n[2] <= 639 &&
           n[1] >= 0 && n[1] < n[3] && n[3] <= 479;
  }

  // A parameter's name or value as the page's lines say it: at most kEcho characters, the rest
  // elided, so that a long one neither floods a live region nor takes the picture's room.
  var kEcho = 80;
  function echo(text) {
    var characters = Array.from(text);
    return characters.length <= kEcho ? text : characters.slice(0, kEcho - 1).join("") + "…";
  }

  // The codes of the languages the program speaks, in the order of lesson/'s table: English,
  // the language spoken when none is chosen, first. The switch offers the next one after the
  // language shown, in its own words.
  var kLanguages = Object.keys(cszumra.texts);
  var languageSwitch = $("language");
  function nextLanguage(language) {
    return kLanguages[(kLanguages.indexOf(language) + 1) % kLanguages.length];
  }

  // ?lang= when it is one of them; else the first of the browser's preferred languages that is
  // (a territory left out: "de-AT" is "de"); else English.
  function firstLanguage() {
    var asked = new URLSearchParams(location.search).get("lang");
    if (asked !== null) return kLanguages.indexOf(asked) >= 0 ? asked : kLanguages[0];
    var preferred = navigator.languages || [navigator.language || ""];
    for (var i = 0; i < preferred.length; ++i) {
      var code = String(preferred[i]).toLowerCase().split("-")[0];
      if (kLanguages.indexOf(code) >= 0) return code;
    }
    return kLanguages[0];
  }

  // The words in language: <html lang>, every text of the page's own, the lines about the
  // address and the message, the switch offering the other language, and the program's words of
  // every stage, told anew.
  function speak(language) {
    cszumra.language = language;
    document.documentElement.lang = language;
    document.querySelectorAll("[data-text]").forEach(function (element) {
      var space = element.dataset.space;
      var text = say(element.dataset.text);
      element.textContent = space === "before" ? " " + text : space === "after" ? text + " " : text;
    });
    document.querySelectorAll("[data-markup]").forEach(function (element) {
      markup(element, say(element.dataset.markup));
    });
    document.querySelectorAll("[data-label]").forEach(function (element) {
      element.setAttribute("aria-label", say(element.dataset.label));
    });
    fullWords();
    var other = nextLanguage(language);
    languageSwitch.textContent = cszumra.texts[other].language;
    languageSwitch.lang = other;
    languageSwitch.setAttribute("aria-label", cszumra.texts[other].in_language);
    tellNotes();
    if (run && opened) run.page.language(language);
    show();
    if (!words) document.title = say("heading");
  }

  // The lines about the address, and the message in the picture's place, in the language shown.
  function tellNotes() {
    if (!address) return;
    cszumra.notes = address.notes.map(function (note) { return say(note[0], note[1]); });
    notice.textContent = $("noted").textContent = cszumra.notes.join("\n");
    if (said) $("said").textContent = say(said[0], said[1]);
  }
  // The address follows, so that "Run it again" and a reload keep the language.
  languageSwitch.addEventListener("click", function () {
    speak(nextLanguage(cszumra.language));
    var url = new URL(location.href);
    url.searchParams.set("lang", cszumra.language);
    history.replaceState(null, "", url);
    var clean = new URL(address.url, location.href);
    clean.searchParams.set("lang", cszumra.language);
    address.url = clean.pathname + clean.search + clean.hash;
  });

  // A run: the program started afresh in its own module, the page as at its start.
  function start() {
    address = checkAddress();
    said = null;
    tellNotes();
    cszumra.trace = address.trace ? [] : null;
    cszumra.exitCode = null;
    cszumra.stdout = cszumra.stderr = cszumra.explanation = cszumra.brief = "";
    cszumra.stage = cszumra.stages = 0;
    opened = false;
    sleeping = null;
    early = [];
    words = null;
    labels.textContent = $("mark").textContent = "";
    $("message").hidden = true;
    again.hidden = true;
    // The looking-back buttons take their room from the start, so that the room the surface is
    // made for is the one it is shown in.
    earlier.hidden = later.hidden = false;
    earlier.disabled = later.disabled = true;
    cszumraPractice.reset();
    practise.setAttribute("aria-pressed", address.practice ? "true" : "false");
    drawControl.setAttribute("aria-pressed", address.draw ? "true" : "false");
    cszumra.drawing = false;
    drawer = null;
    rubber.hidden = true;
    notice.hidden = cszumra.notes.length === 0;
    $("defaults").href = address.url;
    if (address.fatal) {
      cszumra.state = "failed";
      message("no_run", {}, "");
      return;
    }
    cszumra.state = "running";
    address.environment.CSZUMRA_LANG = cszumra.language;
    var me = {
      host: host,
      environment: address.environment,
      print: function (line) { if (run === me) cszumra.stdout += line + "\n"; },
      printErr: function (line) { if (run === me) cszumra.stderr += line + "\n"; },
      onExit: function (code) {
        if (run !== me) return;
        finish(code, code === 0 ? "ended" : "exit", { code: code });
      },
      onAbort: function (what) {
        if (run === me) finish(null, "stopped", { why: what });
      },
    };
    run = me;
    // "Opening…" over the picture's room, seen only when the surface takes longer than half a
    // second to open (page.css delays it): the program starts once the sign is on the screen,
    // since opening a large surface keeps the page's thread busy until it is done.
    opening.hidden = false;
    requestAnimationFrame(function () {
      setTimeout(function () {
        if (run === me) cszumraRun(me);
      });
    });
  }

  // "Run it again": a new run in this page, so that full screen stays; its address without what
  // was bad.
  function runAgain() {
    if (run && run.page) run.page.stop();
    run = null;
    var url = address.url;
    if (location.pathname + location.search + location.hash !== url) {
      try {
        history.replaceState(null, "", url);
      } catch (error) {
        location.href = url;  // an address this page can't take on itself: load it
        return;
      }
    }
    start();
  }

  // For tests and tools: the surface's size and the picture shown read back.
  Object.defineProperty(cszumra, "width", {
    get: function () { return run && run.page ? run.page.width() : 0; },
  });
  Object.defineProperty(cszumra, "height", {
    get: function () { return run && run.page ? run.page.height() : 0; },
  });
  Object.defineProperty(cszumra, "memory", {
    get: function () { return run && run.page ? run.page.memory() : 0; },
  });
  cszumra.pixels = function (x, y, w, h) {
    return run && run.page ? run.page.pixels(x, y, w, h) : null;
  };

  speak(firstLanguage());
  start();
})();
