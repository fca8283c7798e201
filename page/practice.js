// practice.js - the page's practice panel: the question the program asks at a key wait, its
// answers as radio buttons, bits to tick, a point picked by a tap on the picture (marked there)
// or typed, moved a pixel at a time by its − and + buttons, "show me", and what the program says
// of each answer, in a polite live region; between the questions and at the end, "Save results"
// downloads the run's results as the program keeps them (its JSON document, lesson/results.h).
// The program decides everything:
// the questions, the choices and their words, the grading (lesson::Practice, through
// graph/web/canvas.cpp, which sends the panel's state as lesson/practice_panel.h says); the
// panel only shows it and hands the answers over. All of it works by keyboard alone: Tab between
// the groups and buttons, the arrows within a radio group, Space to tick a bit, Enter to answer.
//
// page.js makes it with cszumraPractice.attach(press, page): press(give) hands something to the
// program as a key is (at once while it waits, else when it does), page() is the run's
// Module.page or null. For tests: cszumra.practice is the panel's state as last shown (null
// outside practice).
"use strict";

var cszumraPractice = (function () {
  var $ = function (id) { return document.getElementById(id); };
  var panel = $("practice"), form = $("practice-form"), question = $("practice-question");
  var choices = $("practice-choices"), point = $("practice-point"), said = $("practice-said");
  var set = $("practice-set"), answerButton = $("practice-answer"), showMe = $("practice-show");
  var goOn = $("practice-go"), save = $("practice-save"), stage = $("stage"), surface = $("surface");
  var saved = null;  // the address of the results last downloaded, let go at the next
  var press = null, page = null;
  var state = null;  // the panel as the program last said
  var x = $("practice-x"), y = $("practice-y");

  function give(type, number, text) {
    var to = page && page();
    if (!to || !state || state.phase !== "asking") return;
    press(function () { to.answer(type, number, text); });
  }

  // The point as its fields hold it, for the program to mark on the picture (never graded).
  function marked() {
    if (state && state.form === "point") give(2, 0, x.value + " " + y.value);
  }

  function element(tag, properties) {
    var made = document.createElement(tag);
    Object.keys(properties).forEach(function (name) { made[name] = properties[name]; });
    return made;
  }

  // The choices of the open question: a radio group of the answers, or a code's four bits.
  function showChoices(shown) {
    var kind = shown.form === "code" ? "checkbox" : "radio";
    choices.textContent = "";
    shown.choices.forEach(function (choice) {
      var label = element("label", { className: "practice-choice" });
      var input = element("input", { type: kind, name: "practice-choice", value: choice[0] });
      label.appendChild(input);
      label.appendChild(document.createTextNode(" " + choice[1]));
      choices.appendChild(label);
    });
    choices.hidden = shown.form === "point" || !shown.form;
    choices.setAttribute("role", kind === "radio" ? "radiogroup" : "group");
    choices.setAttribute("aria-labelledby", "practice-question");
  }

  // Shows what the program says the panel is now; a new question gets the focus.
  function show(shown) {
    var was = state, focusHere = panel.contains(document.activeElement);
    state = shown;
    cszumra.practice = shown;
    panel.hidden = false;
    document.body.classList.add("practising");
    set.textContent = shown.set;
    var asking = shown.phase === "asking";
    document.body.classList.toggle("asking", asking);
    var fresh = !was || was.phase !== shown.phase || was.question !== shown.question ||
                was.form !== shown.form;
    if (fresh) {
      question.textContent = shown.question;
      question.hidden = !asking;
      showChoices(shown);
      point.hidden = shown.form !== "point";
      x.value = y.value = "";
    }
    // A tap picked a point: its coordinates in the fields, to be moved, typed over or answered.
    if (shown.pick && (!was || !was.pick || was.pick[0] !== shown.pick[0])) {
      x.value = shown.pick[1];
      y.value = shown.pick[2];
    }
    $("practice-point-said").textContent = shown.labels.point;
    $("practice-x-label").textContent = shown.labels.x;
    $("practice-y-label").textContent = shown.labels.y;
    [["x", shown.labels.x], ["y", shown.labels.y]].forEach(function (axis) {
      $("practice-" + axis[0] + "-less").setAttribute("aria-label",
                                                      axis[1] + ": " + shown.labels.less);
      $("practice-" + axis[0] + "-more").setAttribute("aria-label",
                                                      axis[1] + ": " + shown.labels.more);
    });
    answerButton.textContent = shown.labels.answer;
    showMe.textContent = shown.labels.showMe;
    goOn.textContent = shown.labels.goOn;
    answerButton.hidden = showMe.hidden = !asking;
    goOn.hidden = shown.phase !== "answered";
    save.textContent = shown.labels.save;
    save.hidden = asking || !shown.results;
    // Said in words, never by colour alone; a polite live region announces it.
    if (said.textContent !== shown.feedback) said.textContent = shown.feedback;
    said.dataset.verdict = shown.verdict;
    // The keyboard's user goes on from where the panel now is.
    if (fresh && (focusHere || cszumra.device === "keyboard")) {
      var first = asking ? form.querySelector("input") || answerButton : goOn.hidden ? null : goOn;
      if (first) first.focus({ preventScroll: false });
    }
  }

  // The answer chosen: the radio's number, the bits ticked (0 for none: inside), or the point's
  // two fields as typed, read by the program.
  form.addEventListener("submit", function (event) {
    event.preventDefault();
    if (!state || state.phase !== "asking") return;
    if (state.form === "point") {
      give(3, 0, x.value + " " + y.value);
    } else if (state.form === "code") {
      var code = 0;
      choices.querySelectorAll("input:checked").forEach(function (box) { code |= +box.value; });
      give(1, code, "");
    } else {
      var chosen = choices.querySelector("input:checked");
      if (chosen) {
        give(1, +chosen.value, "");
      } else {
        give(3, 0, "");  // nothing chosen: the program says what is expected
      }
    }
  });
  // Enter answers from any of the panel's fields, ticks and radios too.
  form.addEventListener("keydown", function (event) {
    if (event.key !== "Enter" || event.target.tagName !== "INPUT") return;
    event.preventDefault();
    form.requestSubmit();
  });
  showMe.addEventListener("click", function () { give(0, 0, ""); });
  // − and + move the point a surface pixel along their axis; a field that holds no whole number
  // stays as it is.
  point.querySelectorAll(".practice-nudge").forEach(function (button) {
    button.addEventListener("click", function () {
      var field = $(button.dataset.field);
      if (!/^\s*\d+\s*$/.test(field.value)) return;
      field.value = Math.max(0, parseInt(field.value, 10) + +button.dataset.step);
      marked();
    });
  });
  [x, y].forEach(function (field) { field.addEventListener("input", marked); });
  // The results as they stand, downloaded as a file of their own.
  save.addEventListener("click", function () {
    if (!state || !state.results) return;
    if (saved) URL.revokeObjectURL(saved);
    saved = URL.createObjectURL(new Blob([state.results], { type: "application/json" }));
    var link = element("a", { href: saved, download: state.results_name, hidden: true });
    document.body.appendChild(link);
    link.click();
    link.remove();
  });
  goOn.addEventListener("click", function () {
    var to = page && page();
    if (to) press(function () { to.tap(); });
  });

  // While the panel has the focus, its keys are its own, none the program's (page.js's keys).
  window.addEventListener("keydown", function (event) {
    if (panel.contains(event.target) && event.key !== "Tab") event.stopPropagation();
  }, true);

  // A point question: a click or a tap on the picture's area picks the surface pixel under it,
  // at the device pixel of the room it fell on (the program converts it with its fit, marks it
  // and says it: show(), above). It is answered as the fields then hold it.
  function tapped(event) {
    if (!state || state.phase !== "asking" || state.form !== "point") return false;
    if (event.target.closest("#message")) return false;
    var to = page && page();
    if (!to) return true;
    var room = stage.getBoundingClientRect(), ratio = window.devicePixelRatio || 1;
    var at = [(event.clientX - room.left) * ratio, (event.clientY - room.top) * ratio];
    press(function () { to.pick(at[0], at[1]); });
    return true;
  }
  stage.addEventListener("click", function (event) {
    if (tapped(event)) {
      event.preventDefault();
      event.stopPropagation();
    }
  }, true);
  // A touch's tap is its click (above), not a key press.
  stage.addEventListener("pointerup", function (event) {
    if (state && state.phase === "asking" && state.form === "point" &&
        event.pointerType !== "mouse") {
      event.stopPropagation();
    }
  }, true);

  return {
    attach: function (pressing, pageNow) {
      press = pressing;
      page = pageNow;
    },
    show: show,
    // A run without practice: no panel.
    reset: function () {
      state = null;
      cszumra.practice = null;
      panel.hidden = true;
      document.body.classList.remove("practising", "asking");
    },
  };
})();
