// shell_test.cpp - the one window's decisions, made over a scripted driver: events in, scenes
// out. What a key means, a look back, the labels' key and a question's answer are all decided in
// the shell; the driver only hands it the events and keeps what it is told to show.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/keyqueue.h"
#include "core/keys.h"
#include "core/shell.h"

namespace graph {
namespace {

// A driver without a thread of its own, as the page's: its events come from a script, one each
// time the shell gives it the thread, and it keeps every scene and paint it is handed.
class Scripted final : public Driver {
 public:
  bool threaded() const override { return false; }
  bool start(int& width, int& height, std::string&) override {
    width = 16;
    height = 8;
    return true;
  }
  bool ready(std::string&) override { return true; }
  bool wake(int) override { return true; }
  void yield() override {
    ASSERT_FALSE(script.empty()) << "the shell waits for an event the script does not have";
    const Event e = script.front();
    script.pop_front();
    handle_event(*shell, e);
  }
  void stop() override {}
  std::string failure(const std::string& reason) const override { return reason; }
  void inside(int& w, int& h) override {  // the 16 x 8 surface shown twice as large
    w = inside_w;
    h = inside_h;
  }
  bool can_ask() override { return true; }
  // A font whose letters are half as wide as they are high, when the test gives the band one.
  const TextMeasure* measure() override { return font ? &letters : nullptr; }
  bool label_size(const char*, int, int& w, int& h) override {
    w = 6;
    h = 4;
    return true;
  }
  bool follow(const Fit&, int, int, std::string&) override { return true; }
  void paint(const std::vector<Paint>& p, const Surface&, const Fit&) override {
    paints += static_cast<int>(p.size());
  }
  void present(const Scene& scene) override { scenes.push_back(scene); }
  void full_screen() override { ++full_screens; }

  Backend* shell = nullptr;
  std::deque<Event> script;
  std::vector<Scene> scenes;
  int paints = 0;
  int full_screens = 0;
  bool font = false;
  int inside_w = 32, inside_h = 16;
  TextMeasure letters{[](int px, const std::string& s) { return static_cast<int>(s.size()) * px / 2; },
                      [](int px) { return px + px / 5; }};
};

// A presentation that tags each wait with its number, names what is shown by it, and asks one
// question at the waits it is told to.
class Told final : public Presentation {
 public:
  bool reads_input() const override { return false; }
  int wait_begins() override { return ++waits; }
  bool asks() const override { return asking; }
  int ask(Asker* asker) override {
    if (!asker) return -1;
    asker->hold();
    asker->show("answer", "where does P1 go?", "");
    if (picking) {
      // A point asked: marked, and every input taken until Enter.
      asker->pick(true);
      const Point at{4, 2};
      asker->mark(&at);
      for (answer = asker->next(); answer.type != Input::Type::kKey || answer.key != 13;
           answer = asker->next()) {
        inputs.push_back(answer);
      }
    } else {
      answer = asker->next();
    }
    asker->release();
    asker->done();
    return 13;
  }
  Caption caption(const Moment& m) const override {
    Caption c;
    c.title = "stage " + std::to_string(m.stage) + " of " + std::to_string(m.stages) +
              (m.looking_back ? " back" : "") + " words " + std::to_string(m.words);
    if (m.words >= 0) {
      c.text = text;
      c.brief = brief;
    }
    return c;
  }
  bool endpoints(int words, Point& p1, Point& p2) const override {
    if (words < 0) return false;
    p1 = Point{3, 3};
    p2 = Point{12, 5};
    return true;
  }

  int waits = 0;
  bool asking = false;
  bool picking = false;  // the question is a point's
  Input answer;
  std::vector<Input> inputs;  // a point's, before Enter
  std::string text, brief;  // the stage's words, whole and in short
};

struct Fixture : ::testing::Test {
  void SetUp() override {
    set_presentation(&told);
    auto d = std::make_unique<Scripted>();
    driver = d.get();
    shell = make_shell(std::move(d), surface, keys);
    driver->shell = shell.get();
    std::string why;
    ASSERT_TRUE(shell->open(0, 0, why)) << why;
  }
  void TearDown() override {
    shell->close();
    set_presentation(nullptr);
  }
  // A key wait as ReadKey has it, its events scripted: the key it gives.
  int wait(std::vector<Event> events) {
    driver->script.assign(events.begin(), events.end());
    shell->explain(told.wait_begins());
    shell->waiting(true);
    begun = driver->scenes.size();
    const int key = told.asking ? shell->ask(told) : shell->wait_key(keys);
    waited = std::vector<Scene>(driver->scenes.begin() + static_cast<long>(begun),
                                driver->scenes.end());
    shell->waiting(false);
    EXPECT_TRUE(driver->script.empty()) << "events left over";
    return key;
  }
  // The last scene shown while the wait lasted.
  const Scene& shown() const { return waited.back(); }

  Surface surface;
  KeyQueue keys;
  Told told;
  Scripted* driver = nullptr;
  std::unique_ptr<Backend> shell;
  size_t begun = 0;           // the scenes shown before the wait's events
  std::vector<Scene> waited;  // and those shown while it lasted
};

Event key(const char* text) {
  Event e;
  e.type = Event::Type::kKey;
  e.text = text;
  return e;
}

// A key without a character, as a window or the page reports it.
Event scan(uint8_t code) {
  Event e;
  e.type = Event::Type::kKey;
  push_scan_key(code, e.text);
  return e;
}

Event of(Event::Type type, int steps = 0) {
  Event e;
  e.type = type;
  e.steps = steps;
  return e;
}

TEST_F(Fixture, AKeyGoesToTheProgramAndALookBackShowsTheStageBeforeItsKeyGoesLive) {
  EXPECT_EQ(wait({key("a")}), 'a');
  EXPECT_GT(driver->paints, 0) << "the page's canvas is brought up to date as the wait begins";
  EXPECT_EQ(wait({of(Event::Type::kLook, -1), key("b")}), 'b');
  std::vector<std::string> titles;
  for (const Scene& s : waited) titles.push_back(s.caption.title);
  // The stage before with its words, then live again for the key.
  const std::vector<std::string> expected = {"stage 1 of 2 back words 1", "stage 2 of 2 words 2"};
  EXPECT_EQ(titles, expected);
  EXPECT_TRUE(waited[0].can_forward);
  EXPECT_TRUE(waited[1].moment.can_back);
}

TEST_F(Fixture, TheLabelsKeyHidesAndShowsTheLabelsAndReadsNoKey) {
  EXPECT_EQ(wait({of(Event::Type::kLabels), of(Event::Type::kLabels), key("c")}), 'c');
  std::vector<size_t> labels;
  for (const Scene& s : waited) labels.push_back(s.labels.size());
  // Hidden, then shown again: P1 and P2, each inside the picture.
  EXPECT_EQ(labels, (std::vector<size_t>{0, 2}));
  EXPECT_EQ(driver->scenes[begun - 1].labels.size(), 2u) << "shown as the wait began";
  for (const Label& l : shown().labels) {
    EXPECT_GE(l.box.x, shown().fit.shown.x);
    EXPECT_LE(l.box.x + l.box.w, shown().fit.shown.x + shown().fit.shown.w);
  }
  EXPECT_EQ(keys.try_pop(), std::nullopt) << "the labels' key is no key";
}

TEST_F(Fixture, AQuestionTakesAClickAsTheSurfacePixelUnderItAndTheWaitGoesOnAsEnter) {
  told.asking = true;
  Event click = of(Event::Type::kClick);
  click.x = 9;  // output pixel (9, 5): surface pixel (4, 2) at twice the size
  click.y = 5;
  EXPECT_EQ(wait({click}), 13);
  EXPECT_EQ(told.answer.type, Input::Type::kClick);
  EXPECT_EQ(told.answer.at.x, 4);
  EXPECT_EQ(told.answer.at.y, 2);
  // The question's words stood in for the stage's while it was open.
  bool asked = false;
  for (const Scene& s : waited) asked = asked || s.caption.line == "answer";
  EXPECT_TRUE(asked);
  EXPECT_NE(shown().caption.line, "answer") << "answered, the stage's own words again";
  // A key while asked is the question's, not the program's.
  told.answer = Input{};
  EXPECT_EQ(wait({key("z")}), 13);
  EXPECT_EQ(told.answer.type, Input::Type::kKey);
  EXPECT_EQ(told.answer.key, 'z');
  EXPECT_EQ(keys.try_pop(), std::nullopt);
}

// A point asked: it is marked over the picture (never in the surface), the arrows move it a
// surface pixel a press, none of them the program's or a look back, while Page Up still looks
// back; answered, the mark is gone and the arrows are the presenter's again.
TEST_F(Fixture, APointAskedIsMarkedAndTheArrowsMoveItNotTheView) {
  EXPECT_EQ(wait({key("a")}), 'a');  // a stage to look back at
  told.asking = told.picking = true;
  const std::vector<uint8_t> arrows = {kScanLeft, kScanRight, kScanUp, kScanDown};
  std::vector<Event> events;
  for (uint8_t a : arrows) events.push_back(scan(a));
  events.push_back(scan(kScanPgUp));
  events.push_back(key("\r"));
  const std::vector<uint8_t> before = surface.bitmap.pixels;
  EXPECT_EQ(wait(events), 13);
  std::vector<std::pair<int, int>> steps;
  for (const Input& in : told.inputs) {
    if (in.type == Input::Type::kNudge) steps.emplace_back(in.at.x, in.at.y);
  }
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}));
  EXPECT_EQ(keys.try_pop(), std::nullopt) << "no arrow reached the program";
  bool looked_back = false;
  for (const Scene& s : waited) looked_back = looked_back || s.moment.looking_back;
  EXPECT_TRUE(looked_back) << "Page Up looks back still";
  // Marked: surface pixel (4, 2) is shown at output (8, 4) to (9, 5), twice the size; the bars
  // point at it from each side, leaving it seen, and stay on the picture.
  const Scene* marked = nullptr;
  for (const Scene& s : waited) {
    if (!s.mark.fills.empty()) marked = &s;
  }
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(marked->mark.fills.size(), 4u);
  for (const Rect& bar : marked->mark.fills) {
    EXPECT_TRUE(bar.x + bar.w <= 8 || bar.x >= 10 || bar.y + bar.h <= 4 || bar.y >= 6)
        << "a bar over the pixel at " << bar.x << "," << bar.y;
    const Rect& shown = marked->fit.shown;
    EXPECT_TRUE(bar.x >= shown.x && bar.y >= shown.y && bar.x + bar.w <= shown.x + shown.w &&
                bar.y + bar.h <= shown.y + shown.h);
  }
  EXPECT_TRUE(shown().mark.fills.empty()) << "answered: no mark";
  EXPECT_EQ(surface.bitmap.pixels, before) << "the mark is not the surface's";
  // Another question: the arrows look back, as ever.
  told.picking = false;
  told.answer = Input{};
  EXPECT_EQ(wait({scan(kScanLeft), key("\r")}), 13);
  EXPECT_EQ(told.answer.type, Input::Type::kKey);
  EXPECT_EQ(told.answer.key, 13) << "the arrow was no input";
  looked_back = false;
  for (const Scene& s : waited) looked_back = looked_back || s.moment.looking_back;
  EXPECT_TRUE(looked_back);
}

Event typed(const char* utf8, std::optional<std::string> keys = std::nullopt) {
  Event e;
  e.type = Event::Type::kText;
  e.text = utf8;
  e.keys = std::move(keys);
  return e;
}

// Text typed is the program's as keys: those the driver says it gives (Windows, its console's
// code page's), else one a character as text_keys makes them; a character the driver gives no key
// for is no key at all. A question has the text itself, whatever its keys.
TEST_F(Fixture, TypedTextIsTheDriversKeysForTheProgramAndTheWholeTextForAQuestion) {
  EXPECT_EQ(wait({typed("\xc3\xa9")}), 0xE9) << "é, with no keys said: its code";
  EXPECT_EQ(wait({typed("\xc5\x91", "\x8b")}), 0x8B) << "ő, code page 852's byte";
  EXPECT_EQ(wait({typed("\xe2\x82\xac", ""), key("a")}), 'a') << "€, none: the next key";
  EXPECT_EQ(keys.try_pop(), std::nullopt);
  told.asking = true;
  EXPECT_EQ(wait({typed("fels\xc5\x91", "fels\x8b")}), 13);
  EXPECT_EQ(told.answer.type, Input::Type::kText);
  EXPECT_EQ(told.answer.text, "fels\xc5\x91") << "the answer's UTF-8, not the console's bytes";
  EXPECT_EQ(wait({typed("\xe2\x82\xac", "")}), 13);
  EXPECT_EQ(told.answer.text, "\xe2\x82\xac") << "a character with no key still the answer's";
}

// A presenter's remote: each press of Page Down (or → or ↓) is one wait, read as a space;
// Page Up, ←, ↑, Home and End only move the stage shown, and while looking back the keys that go
// on go later first; F11 asks the driver for full screen. Other keys without a character keep
// the console's 0 and scan code.
TEST_F(Fixture, APresentersKeysShowOneStageAPressAndReadOneKeyOnlyToGoOn) {
  EXPECT_EQ(wait({scan(kScanPgDn)}), ' ');
  EXPECT_EQ(wait({scan(kScanRight)}), ' ');
  struct Press {
    uint8_t scan;
    const char* title;  // the scene it shows; "" for none
  };
  const Press presses[] = {
      {kScanPgUp, "stage 2 of 3 back words 2"}, {kScanHome, "stage 1 of 3 back words 1"},
      {kScanHome, ""},                          {kScanEnd, "stage 3 of 3 words 3"},
      {kScanUp, "stage 2 of 3 back words 2"},   {kScanLeft, "stage 1 of 3 back words 1"},
      {kScanDown, "stage 2 of 3 back words 2"}, {kScanPgDn, "stage 3 of 3 words 3"},
      {kScanF11, ""},                           {kScanEnd, ""},
  };
  std::vector<Event> events;
  std::vector<std::string> expected;
  for (const Press& p : presses) {
    events.push_back(scan(p.scan));
    if (*p.title) expected.push_back(p.title);
  }
  events.push_back(scan(kScanDown));  // live: on by one wait
  EXPECT_EQ(wait(events), ' ');
  std::vector<std::string> titles;
  for (const Scene& s : waited) titles.push_back(s.caption.title);
  EXPECT_EQ(titles, expected);
  EXPECT_EQ(driver->full_screens, 1);
  EXPECT_EQ(keys.try_pop(), std::nullopt) << "no key but the one that went on";
  // Any other key without a character is the console's: 0, then its scan code.
  driver->script.assign({scan(kScanF1)});
  shell->explain(told.wait_begins());
  shell->waiting(true);
  EXPECT_EQ(shell->wait_key(keys), 0);
  EXPECT_EQ(keys.try_pop(), std::optional<int>(kScanF1));
  shell->waiting(false);
}

// Asked, Page Down with the stage before shown as its question holds its own back is the
// question's, as any key is; F11 is still full screen.
TEST_F(Fixture, AskedAPresentersKeyThatGoesOnIsTheQuestionsAndF11StaysFullScreen) {
  EXPECT_EQ(wait({key("a")}), 'a');
  told.asking = true;
  EXPECT_EQ(wait({scan(kScanF11), scan(kScanPgDn)}), 13);
  EXPECT_EQ(driver->full_screens, 1);
  EXPECT_EQ(told.answer.type, Input::Type::kKey);
  EXPECT_EQ(told.answer.key, 0);
  EXPECT_EQ(keys.try_pop(), std::nullopt);
}

// Once the run has ended with its final picture kept (the page), no key is the program's, and
// the presenter's keys still look back over it.
TEST_F(Fixture, AfterTheEndKeysReadNothingAndThePresentersKeysStillLookBack) {
  EXPECT_EQ(wait({key("a")}), 'a');
  EXPECT_EQ(wait({key("b")}), 'b');
  handle_event(*shell, of(Event::Type::kEnded));
  const size_t before = driver->scenes.size();
  handle_event(*shell, key("c"));
  handle_event(*shell, scan(kScanPgDn));
  EXPECT_EQ(keys.try_pop(), std::nullopt);
  EXPECT_EQ(driver->scenes.size(), before) << "nothing moved";
  handle_event(*shell, scan(kScanPgUp));
  ASSERT_GT(driver->scenes.size(), before);
  EXPECT_EQ(driver->scenes.back().caption.title, "stage 1 of 2 back words 1");
  EXPECT_EQ(keys.try_pop(), std::nullopt);
}

Event pointer(Event::Type type, int x, int y) {
  Event e = of(type);
  e.x = x;
  e.y = y;
  return e;
}

// Two points picked on the 16 x 8 surface shown at twice its size: a press and a release far
// from it (a drag), or a press, a release beside it and a second press (two clicks); a release
// off the picture the nearest pixel on its edge, a press off it nothing; Esc ends it instead,
// and no other key or text reaches the program meanwhile.
TEST_F(Fixture, TwoPointsArePickedByADragOrByTwoClicksAndEscEndsThePicking) {
  using T = Event::Type;
  const struct {
    const char* what;
    std::vector<Event> events;
    Backend::Pick result;
    Point a, b;
  } cases[] = {
      {"a drag",
       {pointer(T::kPointerMove, 1, 1), pointer(T::kClick, 3, 3), pointer(T::kPointerMove, 10, 5),
        pointer(T::kPointerUp, 25, 11)},
       Backend::Pick::kPicked, {1, 1}, {12, 5}},
      {"two clicks",
       {pointer(T::kClick, 3, 3), pointer(T::kPointerUp, 4, 4), pointer(T::kPointerMove, 20, 9),
        pointer(T::kClick, 25, 11)},
       Backend::Pick::kPicked, {1, 1}, {12, 5}},
      {"a drag off the picture",
       {pointer(T::kClick, 31, 15), pointer(T::kPointerUp, -40, 100)},
       Backend::Pick::kPicked, {15, 7}, {0, 7}},
      {"a press off the picture, then two clicks on one pixel",
       {pointer(T::kClick, 32, 3), pointer(T::kClick, 6, 2), pointer(T::kPointerUp, 6, 2),
        pointer(T::kClick, 7, 3)},
       Backend::Pick::kPicked, {3, 1}, {3, 1}},
      {"keys, text, then Esc",
       {pointer(T::kClick, 3, 3), key("a"), key(" "), key("\r"), of(T::kText), key("\x1b")},
       Backend::Pick::kEnded, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    driver->script.assign(c.events.begin(), c.events.end());
    const size_t before = driver->scenes.size();
    Point a{-1, -1}, b{-1, -1};
    EXPECT_EQ(shell->pick_points(a, b), c.result);
    EXPECT_TRUE(driver->script.empty()) << "events left over";
    if (c.result == Backend::Pick::kPicked) {
      EXPECT_EQ(a.x, c.a.x);
      EXPECT_EQ(a.y, c.a.y);
      EXPECT_EQ(b.x, c.b.x);
      EXPECT_EQ(b.y, c.b.y);
    }
    EXPECT_EQ(keys.try_pop(), std::nullopt) << "no key for the program";
    ASSERT_GT(driver->scenes.size(), before + 1);
    EXPECT_TRUE(driver->scenes[before].moment.drawing) << "asked for as it begins";
    EXPECT_FALSE(driver->scenes[before].rubber.on) << "no line before the first press";
    EXPECT_FALSE(driver->scenes.back().moment.drawing) << "no longer asked for";
    EXPECT_FALSE(driver->scenes.back().rubber.on);
  }
}

// While a drag goes on, the line from its press to the pointer is shown over the picture, and
// the surface is left as it was; no labels of an earlier stage stand over it meanwhile.
TEST_F(Fixture, TheLineBeingDrawnFollowsThePointerAndTheSurfaceHoldsNone) {
  EXPECT_EQ(wait({key("a")}), 'a');  // a stage whose endpoints have labels
  using T = Event::Type;
  driver->script.assign({pointer(T::kClick, 3, 3), pointer(T::kPointerMove, 10, 5),
                         pointer(T::kPointerMove, 20, 9), pointer(T::kPointerUp, 20, 9)});
  const size_t before = driver->scenes.size();
  const int paints = driver->paints;
  Point a, b;
  ASSERT_EQ(shell->pick_points(a, b), Backend::Pick::kPicked);
  std::vector<std::vector<int>> lines;
  for (size_t i = before; i < driver->scenes.size(); ++i) {
    const Scene& s = driver->scenes[i];
    if (s.moment.drawing) {
      EXPECT_TRUE(s.labels.empty()) << "scene " << i - before;
    }
    if (s.rubber.on) lines.push_back({s.rubber.x1, s.rubber.y1, s.rubber.x2, s.rubber.y2});
  }
  const std::vector<std::vector<int>> expected = {{3, 3, 3, 3}, {3, 3, 10, 5}, {3, 3, 20, 9}};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(driver->paints, paints) << "nothing painted: the surface did not change";
  for (uint8_t pixel : surface.bitmap.pixels) ASSERT_EQ(pixel, 0);
}

// The window's band shows the stage's whole words where they fit, and its short words where the
// whole would be cut.
TEST_F(Fixture, TheBandShowsTheShortWordsWhereTheWholeWouldBeCut) {
  driver->font = true;  // and room for a band beside the picture
  driver->inside_w = 640;
  driver->inside_h = 480;
  told.brief = "Short.";
  for (size_t length : {size_t{8}, size_t{2000}}) {
    told.text = std::string(length, 'w');
    SCOPED_TRACE(std::to_string(length) + " letters");
    EXPECT_EQ(wait({key("a")}), 'a');
    const Scene& s = driver->scenes[begun - 1];  // as the wait began
    ASSERT_NE(s.frame.side, BandSide::kNone);
    const std::string shown = s.words.substr(s.words.find('\n') + 1);
    EXPECT_EQ(shown, length == 8 ? told.text : told.brief);
    EXPECT_TRUE(s.band.whole);
  }
}

}  // namespace
}  // namespace graph
