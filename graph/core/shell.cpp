// shell.cpp - the one window: the Backend over a driver, every decision of a window made here.
#include "core/shell.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <future>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "core/keys.h"
#include "core/labels.h"
#include "core/paint.h"

namespace graph {
namespace {

// How far the pointer must go, in output pixels, while held, for a drag: less is a click.
constexpr int kDragLeast = 4;

// What the program's thread asks of a threaded driver's thread (Event::wake).
enum Wake : int {
  kRepaint,  // the program drew: show what changed
  kView,     // a key wait began or ended: its stage recorded once the step is shown
  kWords,    // the words changed (a question's, or another language): tell them again
  kQuit = -1,
};

// The inputs handed to a question and not yet taken, in order; from any thread.
class Inputs {
 public:
  void hand_over(Input in) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      inputs_.push_back(std::move(in));
    }
    ready_.notify_one();
  }
  // Blocks until there is one.
  Input next() {
    std::unique_lock<std::mutex> hold(lock_);
    ready_.wait(hold, [this] { return !inputs_.empty(); });
    return take();
  }
  bool try_next(Input& in) {
    std::lock_guard<std::mutex> hold(lock_);
    if (inputs_.empty()) return false;
    in = take();
    return true;
  }

 private:
  Input take() {
    Input in = std::move(inputs_.front());
    inputs_.pop_front();
    return in;
  }
  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<Input> inputs_;
};

// The step an arrow key moves a point picked by, or false for any other key.
bool nudge_of(const std::string& keys, Point& step) {
  if (keys.size() != 2 || keys[0] != '\0') return false;
  switch (static_cast<unsigned char>(keys[1])) {
    case kScanLeft: step = {-1, 0}; return true;
    case kScanRight: step = {1, 0}; return true;
    case kScanUp: step = {0, -1}; return true;
    case kScanDown: step = {0, 1}; return true;
  }
  return false;
}

Input key_input(int key) {
  Input in;
  in.type = Input::Type::kKey;
  in.key = key;
  return in;
}

// The text's lines are paragraphs of their own (practice's question, answer, verdict); the line
// comes first, or last (line_last).
std::vector<std::string> paragraphs_of(const std::string& line, const std::string& text,
                                       bool line_last) {
  std::vector<std::string> paragraphs;
  if (!line_last) paragraphs.push_back(line);
  for (size_t at = 0; at <= text.size();) {
    const size_t nl = std::min(text.find('\n', at), text.size());
    paragraphs.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  if (line_last) paragraphs.push_back(line);
  return paragraphs;
}

// Two points being picked (Backend::pick): the first, once pressed, where the pointer is, and how
// it ended. Output pixels of the inside, but for the points picked, which are the surface's.
struct Drawing {
  bool on = false;
  bool first = false;    // the first point is down
  bool held = false;     // the pointer is still held since it went down there
  int x1 = 0, y1 = 0;    // where it went down
  int x = 0, y = 0;      // where the pointer is now
  Point a, b;            // the points picked
  bool done = false, ended = false;
};

// A question's words, shown in place of the stage's (Asker::show).
struct Asked {
  bool on = false;
  bool own_text = false;
  std::string line, text, picture;
};

class Shell final : public Backend, private Asker {
 public:
  Shell(std::unique_ptr<Driver> driver, Surface& surface, KeyQueue& keys)
      : driver_(std::move(driver)), surface_(surface), keys_(keys) {}
  ~Shell() override { close(); }

  bool open(int width, int height, std::string& why) override {
    close();
    if (!driver_->threaded()) {
      if (!start(width, height)) {
        why = error_;
        return false;
      }
      opened();
      repaint();
      return true;
    }
    std::promise<bool> started;
    std::future<bool> result = started.get_future();
    try {
      // The promise goes with the thread: it may still be reporting when open() returns.
      thread_ = std::thread([this, width, height, report = std::move(started)]() mutable {
        const bool ok = start(width, height);
        report.set_value(ok);
        if (ok) serve();
        driver_->stop();
      });
    } catch (const std::system_error& e) {
      why = driver_->failure(std::string("no thread for the window (") + e.what() + ")");
      return false;
    }
    if (!result.get()) {
      thread_.join();
      why = error_;
      return false;
    }
    opened();
    return true;
  }

  void changed() override {
    if (!open_ || !driver_->threaded()) return;  // the page is brought up to date at each wait
    // One repaint in flight is enough: it converts everything dirty at the time it runs.
    if (!repaint_pending_.exchange(true) && !driver_->wake(kRepaint)) repaint_pending_ = false;
  }

  void explain(int words) override {
    std::lock_guard<std::mutex> hold(surface_.lock);
    view_.explain(words);  // shown when the wait begins
  }

  void waiting(bool on) override {
    if (!open_) return;
    if (driver_->threaded()) {
      {
        // A key wait begins: the surface as it is now is the newest stage. The window's thread
        // records it once it has shown the step's picture, off the step's way to the screen; the
        // program draws nothing while it waits. The wait's end records it if it came first, and
        // shows the live picture, so that what the key does is seen.
        std::lock_guard<std::mutex> hold(surface_.lock);
        if (on) {
          view_.wait_begins();
        } else {
          view_.wait_ends();
        }
      }
      driver_->wake(kView);
      return;
    }
    // The page: the canvas is brought up to date as the wait begins, and its stage recorded
    // once the page has shown it.
    if (on) {
      view_.wait_begins();
      paints_ = true;
      repaint();
      if (view_.pending()) driver_->record_later();
    } else {
      view_.wait_ends();
      repaint();
    }
  }

  int wait_key(KeyQueue& keys) override {
    if (driver_->threaded()) return keys.pop();
    for (;;) {
      if (std::optional<int> key = keys.try_pop()) return *key;
      driver_->yield();
    }
  }

  int ask(Presentation& presentation) override {
    if (!open_ || !driver_->can_ask()) return presentation.ask(nullptr);
    asking_ = true;  // from now on every key and click is a question's, typed ahead or not
    return presentation.ask(this);
  }

  void words_changed() override { refresh(); }

  // The program's thread: two points picked in the window's events (pointer(), below); blocks
  // until they are, or gives the page its thread meanwhile.
  Pick pick_points(Point& a, Point& b) override {
    if (!open_) return Pick::kNone;
    {
      std::lock_guard<std::mutex> hold(drawing_lock_);
      drawing_ = Drawing{};
      drawing_.on = true;
    }
    drawing_on_ = true;
    go_live_later();
    Drawing got;
    if (driver_->threaded()) {
      std::unique_lock<std::mutex> hold(drawing_lock_);
      drawn_.wait(hold, [this] { return drawing_.done; });
      got = drawing_;
    } else {
      for (;;) {
        {
          std::lock_guard<std::mutex> hold(drawing_lock_);
          got = drawing_;
        }
        if (got.done || !open_) break;
        driver_->yield();
      }
    }
    drawing_on_ = false;
    refresh();  // the line drawn and the words asking for it are gone
    if (!got.done || got.ended) return Pick::kEnded;
    a = got.a;
    b = got.b;
    return Pick::kPicked;
  }

  void close() override {
    if (!driver_->threaded()) {
      if (!open_) return;
      open_ = false;
      surface_.history = History{};  // no stages of a surface that is gone
      driver_->closed();
      keys_.end_source();
      return;
    }
    // The window's thread itself may end the process (Xlib exits on an X error it can't report
    // otherwise); then there is nothing to wait for, and joining itself would abort.
    if (!thread_.joinable() || std::this_thread::get_id() == thread_.get_id()) return;
    const bool was_open = open_;
    if (open_) {
      open_ = false;
      // The queue refuses an event only while full, and the window's thread is draining it.
      while (!driver_->wake(kQuit)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread_.join();
    if (was_open) keys_.end_source();  // no more keys from a window that is gone
  }

  void handle(const Event& e) {
    if (e.device != Device::kAny) device_ = e.device;
    switch (e.type) {
      case Event::Type::kWake:
        if (e.wake == kRepaint) repaint_pending_ = false;  // before taking the dirty bands
        if (e.wake == kView) {
          std::lock_guard<std::mutex> hold(surface_.lock);
          view_.record();  // the step's repaint came first: it was woken first
        }
        repaint();  // the wait's end (a key from the terminal too) may have gone live
        break;
      case Event::Type::kRepaint:
        repaint();
        break;
      case Event::Type::kDevice:
        present_only();
        break;
      case Event::Type::kClose:
        if (Presentation* p = presentation()) p->closing();  // what it keeps, kept first
        end_process(0);
      case Event::Type::kLook:
        look(e.steps);
        break;
      case Event::Type::kLabels:
        labels_shown_ = !labels_shown_;
        repaint();
        break;
      case Event::Type::kPointerMove:
      case Event::Type::kPointerUp:
        if (drawing_on_) pointer(e.type, e.x, e.y);
        break;
      case Event::Type::kKey: {
        if (drawing_on_) {
          // Esc ends the drawing; no other key goes on while points are asked for, nor waits
          // to go on the moment they are picked.
          if (e.text == "\x1b") end_drawing();
          break;
        }
        // A point asked: the arrows move it, a pixel a press, and look back no more.
        Point step;
        if (asking_ && picking_ && nudge_of(e.text, step)) {
          Input in;
          in.type = Input::Type::kNudge;
          in.at = step;
          inputs_.hand_over(std::move(in));
          break;
        }
        if (presenter(e.text)) break;
        if (asking_) {
          if (!e.text.empty()) inputs_.hand_over(key_input(static_cast<unsigned char>(e.text[0])));
          break;
        }
        to_program(e.text);
        break;
      }
      case Event::Type::kText: {
        if (drawing_on_) break;
        if (asking_) {
          Input in;
          in.type = Input::Type::kText;
          in.text = e.text;
          inputs_.hand_over(std::move(in));
          break;
        }
        std::string keys;
        if (e.keys) {
          keys = *e.keys;
        } else {
          text_keys(e.text.c_str(), keys);
        }
        to_program(keys);
        break;
      }
      case Event::Type::kClick:
        if (drawing_on_) {
          pointer(e.type, e.x, e.y);
          break;
        }
        if (asking_) {
          click(e.x, e.y);
        } else if (driver_->taps_go_on()) {
          to_program(" ");
        }
        break;
      case Event::Type::kShown: {
        bool recorded;
        {
          std::lock_guard<std::mutex> hold(surface_.lock);
          recorded = view_.record();
        }
        if (recorded) present_only();
        break;
      }
      case Event::Type::kAnswer:
        if (asking_) {
          Input in;
          in.type = Input::Type::kPanel;
          in.panel = e.answer;
          inputs_.hand_over(std::move(in));
        }
        break;
      case Event::Type::kEnded:
        {
          std::lock_guard<std::mutex> hold(surface_.lock);
          view_.run_ended();
        }
        if (Presentation* p = presentation()) p->run_ended();
        repaint();
        break;
    }
  }

 private:
  // The window's thread (or the page's, at open): the window, the surface, and what shows it.
  bool start(int width, int height) {
    paints_ = driver_->threaded();  // set on the thread that paints, before it serves
    std::string why;
    if (!driver_->start(width, height, why)) return fail(driver_->failure(why));
    // The surface before the pictures of it, so that a surface too large for the machine is
    // reported as such, not as whatever part of the platform ran out first.
    try {
      Bitmap bitmap = make_bitmap(width, height);
      History history;
      history.reset(width, height, stage_budget(width, height));
      std::lock_guard<std::mutex> hold(surface_.lock);
      surface_.bitmap = std::move(bitmap);
      surface_.history = std::move(history);
      surface_.dirty.reset(width, height);
      surface_.dirty.mark(Rect{0, 0, width, height});
      view_.reset(driver_->taps_go_on());
    } catch (const std::bad_alloc&) {
      return fail(driver_->failure("not enough memory for " + std::to_string(width) + " x " +
                                   std::to_string(height) + " pixels"));
    }
    if (!driver_->ready(why)) return fail(driver_->failure(why));
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      if (!layout_locked(why)) return fail(driver_->failure(why));
    }
    if (driver_->paints_at_start()) repaint();
    return true;
  }

  void opened() {
    open_ = true;
    keys_.open_source();
  }

  bool fail(const std::string& why) {
    error_ = why;
    return false;
  }

  void serve() {
    Event e;
    while (driver_->next(e)) handle(e);
  }

  // A presenter's key (core/keys.h), done; false for any other key, and for Page Down while a
  // question is asked with the live stage shown, which is the question's as any key is.
  bool presenter(const std::string& keys) {
    int stages;
    bool back;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      stages = view_.stages();
      back = view_.can_forward();
    }
    switch (presenter_key(keys)) {
      case Presenter::kNone:
        return false;
      case Presenter::kOn:
        if (back) {
          look(1);  // looking back, later first: the live stage before any wait goes by
          return true;
        }
        if (asking_) return false;
        to_program(" ");  // one wait, whichever key the remote sent
        return true;
      case Presenter::kBack:
        look(-1);
        return true;
      case Presenter::kFirst:
        look(-stages);
        return true;
      case Presenter::kLive:
        look(stages);  // as far as a question holding its stage back allows
        return true;
      case Presenter::kFullScreen:
        driver_->full_screen();
        return true;
    }
    return false;
  }

  // Keys go to the program; the live picture is shown first, so that what they do is seen. Once
  // the run has ended (the page keeps its final picture) there is no program to read them.
  void to_program(const std::string& keys) {
    if (keys.empty()) return;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      if (view_.ended()) return;
    }
    go_live();
    keys_.push(keys);
  }

  // A click at (x, y) of the inside, for a question: the surface pixel under it, exactly,
  // through the view's fit; nothing off the picture.
  void click(int x, int y) {
    Input in;
    in.type = Input::Type::kClick;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      const int width = surface_.bitmap.width, height = surface_.bitmap.height;
      if (!surface_point(view_.fit(), width, height, x - room_.x, y - room_.y, in.at)) return;
    }
    inputs_.hand_over(std::move(in));
  }

  // The pointer while two points are picked: down (kClick), moved or up at (x, y) of the inside.
  // A press on the picture puts the first point; a release far enough from it is a drag, whose
  // end is the second, on the picture's edge when the pointer left it; else the next press is.
  void pointer(Event::Type type, int x, int y) {
    bool picked = false, shown = false;
    {
      std::lock_guard<std::mutex> hold(drawing_lock_);
      Drawing& p = drawing_;
      if (!p.on || p.done) return;
      if (type == Event::Type::kClick) {
        Point at;
        if (!drawn_point(x, y, false, at)) return;
        if (!p.first) {
          p.first = p.held = true;
          p.a = at;
          p.x1 = p.x = x;
          p.y1 = p.y = y;
          shown = true;
        } else {
          p.b = at;
          picked = p.done = true;
        }
      } else if (p.first) {
        shown = p.x != x || p.y != y;
        p.x = x;
        p.y = y;
        const bool far = std::max(std::abs(x - p.x1), std::abs(y - p.y1)) >= kDragLeast;
        if (type == Event::Type::kPointerUp && p.held) {
          p.held = false;
          if (far && drawn_point(x, y, true, p.b)) picked = p.done = true;
        }
      }
    }
    if (picked) {
      drawn_.notify_one();
    } else if (shown) {
      present_only();
    }
  }

  void end_drawing() {
    {
      std::lock_guard<std::mutex> hold(drawing_lock_);
      if (!drawing_.on || drawing_.done) return;
      drawing_.done = drawing_.ended = true;
    }
    drawn_.notify_one();
  }

  // The surface pixel under (x, y) of the inside, through the view's fit; off the picture none,
  // or (nearest) the nearest on its edge.
  bool drawn_point(int x, int y, bool nearest, Point& at) {
    std::lock_guard<std::mutex> hold(surface_.lock);
    const Fit& fit = view_.fit();
    const Rect& r = fit.shown;
    x -= room_.x;
    y -= room_.y;
    if (nearest && r.w > 0 && r.h > 0) {
      x = std::clamp(x, r.x, r.x + r.w - 1);
      y = std::clamp(y, r.y, r.y + r.h - 1);
    }
    return surface_point(fit, surface_.bitmap.width, surface_.bitmap.height, x, y, at);
  }

  // The live picture, with the words asking for points, from the program's thread.
  void go_live_later() {
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      view_.go_live();
    }
    changed_view();
  }

  // The band and the picture's room for the inside as it is now, the view fitted to the room
  // and the pictures the fit needs. Under the surface lock.
  bool layout_locked(std::string& why) {
    int w = 0, h = 0;
    driver_->inside(w, h);
    const int width = surface_.bitmap.width, height = surface_.bitmap.height;
    if (w != inside_w_ || h != inside_h_ || width != frame_width_ || height != frame_height_) {
      frame_ = band_or_none(w, h, width, height, driver_->measure());
      inside_w_ = w;
      inside_h_ = h;
      frame_width_ = width;
      frame_height_ = height;
    }
    room_ = driver_->room(frame_.picture);
    view_.resize(room_.w, room_.h);
    return driver_->follow(view_.fit(), width, height, why);
  }

  // Brings the picture up to date with the view and puts it, its words and its labels on the
  // screen. While looking back the picture shows the stage the history shows, and what is drawn
  // meanwhile waits in the dirty bands.
  void repaint() { show(true); }
  // The same without putting what changed (the page, between its waits).
  void present_only() { show(false); }

  void show(bool paint) {
    Scene scene;
    Asked asked;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      std::string why;
      layout_locked(why);  // a picture that can't be made stays black
      if (paint && paints_) {
        view_.take_paints(paints_list_);
        driver_->paint(paints_list_, surface_, view_.fit());
      }
      scene.fit = view_.fit();
      scene.room = room_;
      scene.frame = frame_;
      scene.moment = view_.moment(device_);
      scene.can_forward = view_.can_forward();
      asked = asked_;
      if (mark_) {
        Rect pixel = shown_pixel(scene.fit, surface_.bitmap.width, surface_.bitmap.height, *mark_);
        Rect within = scene.fit.shown;
        for (Rect* r : {&pixel, &within}) {
          r->x += room_.x;
          r->y += room_.y;
        }
        scene.mark = mark_bars(pixel, within);
      }
    }
    if (drawing_on_) {
      std::lock_guard<std::mutex> hold(drawing_lock_);
      scene.moment.drawing = drawing_.on && !drawing_.done;
      if (scene.moment.drawing && drawing_.first) {
        scene.rubber = Scene::Rubber{true, drawing_.x1, drawing_.y1, drawing_.x, drawing_.y};
      }
    }
    Presentation* presentation = graph::presentation();
    if (presentation) tell(*presentation, asked, scene);
    // Asked, the band reads as the student answers: the question, the answer typed, its
    // verdict, and the line's help last.
    set_band(presentation, scene, asked.on);
    // While a segment is drawn, no earlier stage's endpoints are labelled over it.
    if (presentation && labels_shown_ && !scene.moment.drawing) set_labels(*presentation, scene);
    scene.label_px = label_px();
    driver_->present(scene);
  }

  // The words of what is shown. Asked, the question's words stand in for the stage's: an earlier
  // stage shown keeps its own words, the one held back tells none.
  static void tell(const Presentation& presentation, const Asked& asked, Scene& scene) {
    scene.caption = presentation.caption(scene.moment);
    if (!asked.on) return;
    scene.caption.line = asked.line;
    const bool keep = asked.own_text || (asked.text.empty() && scene.moment.looking_back);
    if (!keep) scene.caption.text = scene.caption.brief = asked.text;
    if (!asked.picture.empty()) scene.caption.picture = asked.picture;
  }

  // The band's lines, its line (ending with the labels' key) first or last, and the words: the
  // whole explanation, or where it would be cut, the same in short if that is whole.
  void set_band(const Presentation* presentation, Scene& scene, bool line_last) const {
    const TextMeasure* measure = driver_->measure();
    if (measure && frame_.side != BandSide::kNone) {
      if (presentation) scene.caption.line += " " + presentation->labels_key(labels_shown_);
      scene.band = band_lines(
          frame_, paragraphs_of(scene.caption.line, scene.caption.text, line_last), *measure);
      const std::string& brief = scene.caption.brief;
      if (!scene.band.whole && !brief.empty() && brief != scene.caption.text) {
        BandText shorter =
            band_lines(frame_, paragraphs_of(scene.caption.line, brief, line_last), *measure);
        if (shorter.whole) {
          scene.band = std::move(shorter);
          scene.caption.text = brief;
        }
      }
      if (!scene.caption.line.empty()) {
        scene.line_lines = wrap(scene.caption.line, frame_.band.w - 2 * frame_.padding,
                                scene.band.font_px, *measure)
                               .size();
      }
      const size_t lines = scene.band.lines.size();
      scene.line_lines = std::min(scene.line_lines, lines);
      scene.line_at = line_last ? lines - scene.line_lines : 0;
    }
    scene.words = line_last ? scene.caption.text + "\n" + scene.caption.line
                            : scene.caption.line + "\n" + scene.caption.text;
  }

  // P1 and P2 beside their circles in the stage shown, over the picture, at the band's letter
  // size, where they cover nothing drawn (labels.h); none for a stage without words, or where
  // the picture has no room for one.
  void set_labels(const Presentation& presentation, Scene& scene) {
    Point p1, p2;
    if (!presentation.endpoints(scene.moment.words, p1, p2)) return;
    std::vector<LabelAsk> asks;
    for (Point at : {p1, p2}) {
      int w = 0, h = 0;
      if (!driver_->label_size(asks.empty() ? "P1" : "P2", label_px(), w, h)) break;
      asks.push_back(LabelAsk{label_spot(scene.fit, frame_width_, frame_height_, at), w, h});
    }
    const std::vector<Rect>& boxes = labels_placed(scene.fit, asks);
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].empty()) continue;
      Rect box = boxes[i];
      box.x += room_.x;
      box.y += room_.y;
      scene.labels.push_back(Label{i == 0 ? "P1" : "P2", box});
    }
  }

  int label_px() const { return frame_.font_px > 0 ? frame_.font_px : 16; }

  // The labels' boxes for asks over the picture shown (labels.h), read from it under the
  // surface's lock; the same as last time while the same stage is shown the same way, since a
  // stage with labels is one the program is not drawing.
  const std::vector<Rect>& labels_placed(const Fit& fit, const std::vector<LabelAsk>& asks) {
    std::lock_guard<std::mutex> hold(surface_.lock);
    LabelsKey key{fit, view_.stage(), view_.stages(), view_.looking_back(), {}};
    for (const LabelAsk& a : asks) {
      key.asks.insert(key.asks.end(), {a.spot.centre.x, a.spot.centre.y, a.spot.clear, a.w, a.h});
    }
    if (key == labels_key_) return labels_;
    DrawnMap drawn;
    std::vector<uint8_t> part;
    for (const LabelAsk& a : asks) {
      Rect reach = label_reach(fit, a.spot, a.w, a.h);
      reach.x -= fit.shown.x;  // in the picture's own pixels
      reach.y -= fit.shown.y;
      shown_drawn(surface_, fit, reach, part);
      reach.x += fit.shown.x;
      reach.y += fit.shown.y;
      drawn.add(reach, part);
    }
    labels_ = place_labels(fit, asks, drawn);
    labels_key_ = std::move(key);
    return labels_;
  }

  // What is shown changed on the program's thread: shown by the window's thread, or at once.
  void refresh() {
    if (!open_) return;
    if (driver_->threaded()) {
      driver_->wake(kWords);
    } else {
      present_only();
    }
  }

  // Moves the view steps stages (back when negative) as far as there are stages, and shows it.
  void look(int steps) {
    bool moved;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      moved = view_.look(steps);
    }
    if (moved) repaint();
  }

  // Back to the live surface, shown at once, if an earlier stage is shown.
  void go_live() {
    bool moved;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      moved = view_.go_live();
    }
    if (moved) repaint();
  }

  // Asker: a question on the program's thread.
  void hold() override {
    bool moved;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      moved = view_.hold();
    }
    if (moved) changed_view();
  }
  void show(const std::string& line, const std::string& text, const std::string& picture,
            bool own_text) override {
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      asked_ = Asked{true, own_text, line, text, picture};
    }
    refresh();
  }
  void pick(bool on) override { picking_ = on; }
  void mark(const Point* at) override {
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      if (at) {
        mark_ = *at;
      } else {
        mark_.reset();
      }
    }
    refresh();
  }
  bool has_panel() const override { return driver_->has_panel(); }
  void panel(const std::string& json) override { driver_->panel(json); }
  Input next() override {
    if (driver_->threaded()) return inputs_.next();
    Input in;
    while (!inputs_.try_next(in)) {
      if (!open_) {
        in.type = Input::Type::kEnded;
        return in;
      }
      driver_->yield();
    }
    return in;
  }
  void release() override {
    picking_ = false;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      view_.release();
      mark_.reset();  // answered: the stage as the program drew it
    }
    changed_view();
  }
  void done() override {
    picking_ = false;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      asked_.on = false;
      mark_.reset();
    }
    refresh();
  }

  // The stage shown changed on the program's thread.
  void changed_view() {
    if (!open_) return;
    if (driver_->threaded()) {
      driver_->wake(kWords);
    } else {
      repaint();
    }
  }

  std::unique_ptr<Driver> driver_;
  Surface& surface_;
  KeyQueue& keys_;
  std::thread thread_;
  std::atomic<bool> open_{false};             // the window is open and serving events
  std::atomic<bool> repaint_pending_{false};  // a repaint wake is on its way
  std::atomic<bool> asking_{false};           // inputs go to questions, not to the program
  std::atomic<bool> picking_{false};          // a point is asked: the arrows move it
  std::string error_;  // why start() failed; read by open() after the thread reported
  View view_{surface_};  // what is shown; under Surface::lock
  // The window's thread's own (the program's, for the page).
  bool paints_ = true;  // the page puts the picture only from its first wait on
  BandFrame frame_;
  Rect room_;
  int inside_w_ = -1, inside_h_ = -1, frame_width_ = -1, frame_height_ = -1;
  Device device_ = Device::kAny;  // the input used last, in whose words the captions speak
  bool labels_shown_ = true;      // the labels' key hides and shows them
  std::vector<Paint> paints_list_;  // one repaint's; kept to reuse its memory
  // The labels last placed, and for what.
  struct LabelsKey {
    Fit fit;
    int stage = -1, stages = -1;
    bool looking_back = false;
    std::vector<int> asks;
    bool operator==(const LabelsKey& o) const {
      return fit == o.fit && stage == o.stage && stages == o.stages &&
             looking_back == o.looking_back && asks == o.asks;
    }
  };
  LabelsKey labels_key_;
  std::vector<Rect> labels_;
  Asked asked_;  // a question's words in place of the stage's; under Surface::lock
  std::optional<Point> mark_;  // the point a question picked, marked; under Surface::lock
  Inputs inputs_;  // and its inputs
  // Two points being picked: set by the program's thread, moved by the window's events.
  std::atomic<bool> drawing_on_{false};
  std::mutex drawing_lock_;
  std::condition_variable drawn_;
  Drawing drawing_;  // under drawing_lock_
};

}  // namespace

std::string window_failure(const std::string& reason) {
  return "Window creation failed: " + reason +
         "; CSZUMRA_HEADLESS=1 runs the program without a window";
}

std::unique_ptr<Backend> make_shell(std::unique_ptr<Driver> driver, Surface& surface,
                                    KeyQueue& keys) {
  return std::make_unique<Shell>(std::move(driver), surface, keys);
}

void handle_event(Backend& shell, const Event& event) { static_cast<Shell&>(shell).handle(event); }

}  // namespace graph
