// window.cpp - the backend that shows the surface in an SDL2 window on a thread of its own: the
// thread and its handshake with open(), SDL's set-up, the window's placement, and its events.
//
// Everything SDL happens on the window thread: initialisation, the window, its renderer and
// textures, the event loop and the teardown. The program's thread calls no SDL function but
// SDL_PushEvent, which wakes the window thread. The window opens maximized unless given a size
// that fits, and never larger than the screen's work area; un-maximized, its frame fits it too.
// Events become the view's calls (view.h): what is shown, looking back included (the wheel, the
// side buttons, Ctrl+arrows), and how it fits beside the words band (band.h); the picture
// (picture.cpp) puts the pixels the view names, the words (words.cpp) the band's letters.
// Practice (ask()): the program's thread asks and grades, blocked between answers; the window
// thread hands it the keys, the text typed and the clicks on the picture, and shows the band's
// words it sets, the stage held back (View::hold) until the questions are answered.
// Not here: drawing (raster.cpp), colours (palette.cpp), what a key event means (key_events.cpp),
// what a mouse event asks of the view (mouse_events.cpp), the caption and the window manager's
// placement (x11_window.cpp), the textures (picture.cpp), the font (words.cpp).
#include <pthread.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "backend.h"
#include "core/band.h"
#include "core/view.h"
#include "core/window_practice.h"
#include "practice.h"
#include "sdl/key_events.h"
#include "sdl/mouse_events.h"
#include "sdl/picture.h"
#include "sdl/window_icon.h"
#include "sdl/words.h"
#include "sdl/x11_errors.h"
#include "sdl/x11_window.h"

namespace graph {
namespace {

constexpr const char* kShortName = "cszumra";  // for a taskbar or an icon
// How long a window manager may take to frame the window before its size is taken as it is.
constexpr int kFrameWaitMs = 1500;
// How long it may take to say what frame it will put around the window.
constexpr int kExtentsWaitMs = 500;
// The window's inside: at least this large when it opens (room for the picture, its words, and
// the frame's title and buttons), and no smaller when the user shrinks it; both within the work
// area.
constexpr int kOpenW = 640, kOpenH = 480;
constexpr int kLeastW = 320, kLeastH = 240;
constexpr const char* kHeadlessHint = "; CSZUMRA_HEADLESS=1 runs the program without a window";
// How near a click on the picture must come to a point, in shown pixels.
constexpr int kClickSlack = 4;

// What a wake event asks the window thread to do (its user.code).
enum Wake : Sint32 { kRepaint, kView, kQuit };  // kView: a key wait began or ended

class WindowBackend final : public Backend {
 public:
  WindowBackend(Surface& surface, KeyQueue& keys) : surface_(surface), keys_(keys) {}
  ~WindowBackend() override { close(); }

  bool open(int width, int height, std::string& why) override {
    close();
    std::promise<bool> opened;
    std::future<bool> result = opened.get_future();
    try {
      // The promise goes with the thread: it may still be reporting when open() returns.
      thread_ = std::thread([this, width, height, report = std::move(opened)]() mutable {
        run(width, height, report);
      });
    } catch (const std::system_error& e) {
      why = std::string("Window creation failed: no thread for the window (") + e.what() + ")" +
            kHeadlessHint;
      return false;
    }
    if (!result.get()) {
      thread_.join();
      why = "Window creation failed: " + error_ + kHeadlessHint;
      return false;
    }
    running_ = true;
    keys_.open_source();
    return true;
  }

  void changed() override {
    if (!running_) return;
    // One repaint in flight is enough: it converts everything dirty at the time it runs.
    if (!repaint_pending_.exchange(true) && !wake(kRepaint)) repaint_pending_ = false;
  }

  void waiting(bool on) override {
    if (!running_) return;
    {
      // A key wait begins: the surface as it is now is the newest stage. The window thread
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
    wake(kView);
  }

  void explain(const std::optional<lesson::Facts>& facts) override {
    std::lock_guard<std::mutex> hold(surface_.lock);
    view_.explain(facts);  // shown when the wait begins, which wakes the window thread
  }

  void language(lesson::Language language) override {
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      view_.set_language(language);
    }
    wake(kView);
  }

  // The wait's questions in the band, the stage before shown, answered by keys and clicks; then
  // the stage with its words, and a key goes on. Each answer is graded here, on the program's
  // thread, which alone touches practice.
  std::optional<bool> ask(lesson::Practice& practice) override {
    // Without the band's font the window has nowhere to ask: the terminal does.
    if (!running_ || !band_ready_) return std::nullopt;
    practising_ = true;  // from now on every key and click is practice's, typed ahead or not
    lesson::Language language;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      language = view_.language();
      if (practice.asking()) view_.hold();
    }
    uint32_t seed = 1;
    PracticeSeed(seed);  // stays 1 on the built-in segments
    ask_in_band(practice, language, seed,
                PracticeBand{[this](std::string line, std::string text) {
                               band(std::move(line), std::move(text));
                             },
                             [this] { return inputs_.next(); },
                             [this] {
                               std::lock_guard<std::mutex> hold(surface_.lock);
                               view_.release();
                             }});
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      practice_band_ = false;  // the caption's words again once the wait ends
    }
    return true;
  }

  void close() override {
    // The window thread itself may end the process (Xlib exits on an X error it can't report
    // otherwise); then there is nothing to wait for, and joining itself would abort.
    if (!thread_.joinable() || std::this_thread::get_id() == thread_.get_id()) return;
    bool was_running = running_;
    if (running_) {
      running_ = false;
      // The queue refuses an event only while full, and the window thread is draining it.
      while (!wake(kQuit)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread_.join();
    if (was_running) keys_.end_source();  // no more keys from a window that is gone
  }

 private:
  // Practice's words for the band, shown at once. From the program's thread.
  void band(std::string line, std::string text) {
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      practice_band_ = true;
      practice_line_ = std::move(line);
      practice_text_ = std::move(text);
    }
    wake(kView);
  }

  // A left click at (x, y) in window points, for practice: the surface pixel under it, through
  // the view's fit; nothing off the picture.
  void click(int x, int y) {
    int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 || win_w < 1 || win_h < 1) {
      out_w = win_w;
      out_h = win_h;
    }
    // Output pixels, then the view's room.
    const int ox = static_cast<int>(int64_t{x} * out_w / std::max(1, win_w)) - offset_x_;
    const int oy = static_cast<int>(int64_t{y} * out_h / std::max(1, win_h)) - offset_y_;
    PracticeInput in;
    in.type = PracticeInput::Type::kClick;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      const Fit& fit = view_.fit();
      const int width = surface_.bitmap.width, height = surface_.bitmap.height;
      if (!surface_point(fit, width, height, ox, oy, in.at)) return;
      in.slack = surface_span(fit, width, height, kClickSlack);
    }
    inputs_.hand_over(std::move(in));
  }

  // Pushes a wake event; safe from any thread once the window thread has registered the type.
  bool wake(Wake what) {
    SDL_Event e{};
    e.type = wake_type_;
    e.user.code = what;
    return SDL_PushEvent(&e) == 1;
  }

  // The window thread: set up, report to open(), serve events until asked to quit, tear down.
  void run(int width, int height, std::promise<bool>& opened) {
    pthread_setname_np(pthread_self(), "cszumra window");  // as ps, top and debuggers show it
    bool ok = start(width, height);
    opened.set_value(ok);
    if (ok) serve();
    stop();
    SDL_TLSCleanup();  // SDL keeps per-thread state (its error text) for threads it did not start
  }

  bool fail(const std::string& reason) {
    error_ = reason;
    return false;
  }
  bool fail_sdl(const char* what) { return fail(std::string(what) + ": " + SDL_GetError()); }

  bool start(int width, int height) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C and friends belong to the console
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Sixteen colours scaled nearest-neighbour need no GPU. SDL's software renderer is ready in
    // well under a millisecond and presents through the X server's shared-memory image, while
    // creating an OpenGL context (a software one under Xvfb) costs more than all the rest of the
    // start-up. Defaults only: SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the
    // environment still choose.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Left to itself SDL ends up in a driver that shows nobody anything (offscreen) and tries
    // Wayland even where there is none, which prints to standard error. Unless the user chose.
    bool ours = SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr;
    if (ours) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER,
                  std::getenv("WAYLAND_DISPLAY") ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
    }
    handle_x_errors();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      if (!ours) return fail(SDL_GetError());
      const char* display = std::getenv("DISPLAY");
      if (display && *display) return fail(std::string("cannot open display ") + display);
      return fail("no display to show it on (DISPLAY is not set)");
    }
    sdl_started_ = true;
    wake_type_ = SDL_RegisterEvents(1);
    if (wake_type_ == static_cast<Uint32>(-1)) return fail_sdl("no user event left");

    band_ready_ = words_.start();  // without the font, the picture alone: said on standard error
    if (!make_window(width, height)) return false;
    // The surface before the pictures of it, so that a surface too large for the machine is
    // reported as such, not as whatever part of SDL ran out first.
    try {
      Bitmap bitmap = make_bitmap(width, height);
      History history;
      history.reset(width, height, stage_budget(width, height));
      std::lock_guard<std::mutex> hold(surface_.lock);
      surface_.bitmap = std::move(bitmap);
      surface_.history = std::move(history);
      surface_.dirty.reset(width, height);
      surface_.dirty.mark(Rect{0, 0, width, height});
    } catch (const std::bad_alloc&) {
      return fail("not enough memory for " + std::to_string(width) + " x " +
                  std::to_string(height) + " pixels");
    }

    // The driver SDL_HINT_RENDER_DRIVER names, else the first one that works.
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail(SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    max_texture_w_ = info.max_texture_width;
    max_texture_h_ = info.max_texture_height;
    picture_.start(renderer_);

    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      view_.reset(false);
      if (!follow_output_locked()) return fail(picture_.error());
    }
    if (info.flags & SDL_RENDERER_SOFTWARE) {
      // The new bitmap is all black, so clearing the window shows it exactly. Its conversion
      // into the texture stays marked and waits for the first present that needs it, off the
      // time to the first picture.
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_RenderPresent(renderer_);
    } else {
      // A GPU renderer prepares its texture drawing at the first copy: have that done here, not
      // in some later repaint that could still be running while the process exits.
      repaint();
    }
    SDL_StartTextInput();
    return true;
  }

  // The band for a window inside of w x h showing a width x height surface (0 x 0: the surface
  // is still to be chosen), or none without the font.
  BandFrame frame_for(int w, int h, int width, int height) const {
    if (!words_.ready()) {
      BandFrame none;
      none.picture = Rect{0, 0, w, h};
      return none;
    }
    return band_frame(w, h, width, height, words_.measure());
  }

  // The inside that shows a width x height surface 1:1 beside its band, at least kOpenW x kOpenH.
  void inside_for(int width, int height, int& w, int& h) const {
    w = std::max(width, kOpenW);
    h = std::max(height, kOpenH);
    // The band's extent depends a little on the inside it is in: a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
      const BandFrame f = frame_for(w, h, width, height);
      const int more_w = std::max(0, width - f.picture.w), more_h = std::max(0, height - f.picture.h);
      if (more_w == 0 && more_h == 0) break;
      w = static_cast<int>(std::min<int64_t>(int64_t{w} + more_w, 1 << 20));
      h = static_cast<int>(std::min<int64_t>(int64_t{h} + more_h, 1 << 20));
    }
  }

  // Creates the window and shows it: with the inside a surface asked for needs (the surface 1:1,
  // its band, at least kOpenW x kOpenH) if its frame fits the screen's usable area, else (or
  // when none was asked) maximized as the window manager makes it. Un-maximized, a window
  // keeps a size whose frame fits the usable area. Asked for no size, width and height become
  // the picture's area (the inside less the band) once the window manager has framed it.
  bool make_window(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
      return fail_sdl("cannot find the display's size");
    }
    const bool fill = width == 0 || height == 0;
    int want_w = usable.w, want_h = usable.h;
    if (!fill) inside_for(width, height, want_w, want_h);
    // Hidden until its caption, icon, size and state are set: the window manager sees them at
    // once.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(title_.c_str(), usable.x, usable.y, std::min(want_w, usable.w),
                               std::min(want_h, usable.h), flags);
    if (!window_) return fail(SDL_GetError());
    const bool managed = x11_managed(window_);  // asked now, while the window manager is idle
    FrameExtents e;
    if (managed && !x11_frame_extents(window_, kExtentsWaitMs, e)) {
      e = FrameExtents{};
    }
    // The most the inside can be with its frame in the usable area.
    const int room_w = std::max(1, usable.w - e.left - e.right);
    const int room_h = std::max(1, usable.h - e.top - e.bottom);
    bool maximized = fill || want_w > room_w || want_h > room_h;
    const int w = std::min(want_w, room_w), h = std::min(want_h, room_h);
    SDL_SetWindowSize(window_, w, h);
    // Where the frame's corner goes (a window manager places the frame, keeping the window's
    // north-west gravity); without one, the window's own.
    SDL_SetWindowPosition(window_, usable.x + (room_w - w) / 2, usable.y + (room_h - h) / 2);
    SDL_SetWindowMinimumSize(window_, std::min(kLeastW, room_w), std::min(kLeastH, room_h));
    set_caption(title_);
    set_icon();
    if (maximized) SDL_MaximizeWindow(window_);  // the size above is what un-maximizing gives
    SDL_ShowWindow(window_);
    int inside_w = w, inside_h = h;
    if (managed) {
      // Only a framed window has a known frame: its size is taken from it then, not guessed.
      Placement placed;
      bool framed = x11_wait_framed(window_, maximized, kFrameWaitMs, placed);
      if (framed && !maximized && !placed.fits()) {
        SDL_MaximizeWindow(window_);  // a frame that doesn't fit the work area: the most that does
        x11_wait_framed(window_, true, kFrameWaitMs, placed);
      }
      inside_w = placed.inside.w;
      inside_h = placed.inside.h;
      // SDL learns the new size only as serve() pumps the events that tell it, before any
      // repaint there; the first paint, before that, is black, and so right at any size.
    }  // else no window manager, no frame: the size asked for, at most the usable area
    if (fill) {
      const BandFrame f = frame_for(inside_w, inside_h, 0, 0);
      width = f.picture.w;
      height = f.picture.h;
    }
    if (width < 1 || height < 1) return fail("the display has no room for a window");
    return true;
  }

  void set_caption(const std::string& caption) {
    if (!x11_set_caption(window_, caption, kShortName)) {
      SDL_SetWindowTitle(window_, caption.c_str());
    }
  }

  // The program's picture as the window's icon, when the build has made one.
  void set_icon() {
    if (!&kWindowIcon) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(kWindowIcon.argb), kWindowIcon.size, kWindowIcon.size, 32,
        kWindowIcon.size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;  // a window without its icon is still the window
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }

  void serve() {
    SDL_Event e;
    std::string keys;
    while (SDL_WaitEvent(&e)) {
      if (e.type == wake_type_) {
        switch (e.user.code) {
          case kRepaint:
            repaint_pending_ = false;  // before taking the dirty bands: later draws wake again
            repaint();
            break;
          case kView:
            {
              std::lock_guard<std::mutex> hold(surface_.lock);
              view_.record();  // the step's repaint came first: it was woken first
            }
            repaint();  // the wait's end (a key from the terminal too) may have gone live
            break;
          case kQuit:
            return;
        }
        continue;
      }
      switch (e.type) {
        case SDL_QUIT:
          end_process(0);
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) end_process(0);
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            repaint();  // the texture holds only what has been converted so far
          }
          break;
        case SDL_KEYDOWN:
          device_ = Device::kKeys;
          if (int steps = window_look_steps(e.key.keysym)) {
            look(steps);  // Ctrl+arrows look back and forth, as in the page: no key is read
            break;
          }
          if (window_labels_key(e.key.keysym)) {
            if (!e.key.repeat) labels_shown_ = !labels_shown_;  // no key is read either
            repaint();
            break;
          }
          keys.clear();
          window_key_down(e.key.keysym, keys);
          if (practising_) {
            if (!keys.empty()) {
              inputs_.hand_over(PracticeInput{PracticeInput::Type::kKey,
                                              static_cast<unsigned char>(keys[0]), {}, {}, 0});
            }
            break;
          }
          if (!keys.empty()) go_live();  // the key goes on, and what it does is seen
          keys_.push(keys);
          break;
        case SDL_TEXTINPUT:
          device_ = Device::kKeys;
          if (practising_) {
            inputs_.hand_over(PracticeInput{PracticeInput::Type::kText, 0, e.text.text, {}, 0});
            break;
          }
          keys.clear();
          window_text(e.text.text, keys);
          if (!keys.empty()) go_live();
          keys_.push(keys);
          break;
        default:
          if (int steps = view_steps(e)) {
            device_ = Device::kMouse;
            look(steps);
          } else if (practising_ && e.type == SDL_MOUSEBUTTONDOWN &&
                     e.button.button == SDL_BUTTON_LEFT) {
            device_ = Device::kMouse;
            click(e.button.x, e.button.y);
          }
          break;
      }
    }
  }

  void stop() {
    picture_.drop();
    words_.drop();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (sdl_started_) SDL_Quit();
    sdl_started_ = false;
  }

  // The view fitted to the window's inside, in output pixels (not window points, so a HiDPI
  // screen gets sharp pixels), and the textures it needs. Under the surface lock.
  bool follow_output_locked() {
    int out_w = 0, out_h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0) {
      SDL_GetWindowSize(window_, &out_w, &out_h);
    }
    const int width = surface_.bitmap.width, height = surface_.bitmap.height;
    if (out_w != frame_out_w_ || out_h != frame_out_h_ || width != frame_width_ ||
        height != frame_height_) {
      frame_ = frame_for(out_w, out_h, width, height);  // the band, and the picture's area
      frame_out_w_ = out_w;
      frame_out_h_ = out_h;
      frame_width_ = width;
      frame_height_ = height;
      frame_changed_ = true;
    }
    const Rect& area = frame_.picture;
    int w = area.w, h = area.h;
    texture_room(w, h);
    // Centred in the picture's area when the room is less than all of it.
    offset_x_ = area.x + (area.w - w) / 2;
    offset_y_ = area.y + (area.h - h) / 2;
    if (room_.w != w || room_.h != h || room_.x != offset_x_ || room_.y != offset_y_) {
      room_ = Rect{offset_x_, offset_y_, w, h};
      frame_changed_ = true;
    }
    view_.resize(w, h);
    return picture_.follow(view_.fit(), surface_.bitmap.width, surface_.bitmap.height);
  }

  // Narrows the room for the picture, w x h output pixels, when the surface is larger than a
  // texture can be: larger than the renderer's largest texture, or 2 GiB or more of pixels,
  // since SDL's software renderer, which reports no largest texture, finds a texture's rows with
  // int arithmetic. Such a surface is shown reduced within the room, never refused; on a screen
  // of today's sizes the room stays the whole window.
  void texture_room(int& w, int& h) const {
    const int width = surface_.bitmap.width, height = surface_.bitmap.height;
    if ((max_texture_w_ > 0 && width > max_texture_w_) ||
        (max_texture_h_ > 0 && height > max_texture_h_)) {
      if (max_texture_w_ > 0) w = std::min(w, max_texture_w_);
      if (max_texture_h_ > 0) h = std::min(h, max_texture_h_);
    }
    constexpr int64_t kMostPixels = (int64_t{1} << 31) / 4 - 1;  // 4 bytes a pixel
    if (int64_t{width} * height > kMostPixels) {
      while (int64_t{w} * h > kMostPixels) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
      }
    }
  }

  // Brings the picture up to date with the view, shows it, and says in the caption what it is.
  // While looking back the picture shows the stage the history shows, and what is drawn
  // meanwhile waits in the dirty bands.
  void repaint() {
    Fit fit;
    Caption caption;
    lesson::Point p1, p2;
    bool labelled = false;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      follow_output_locked();  // a texture that can't be made leaves its picture black
      view_.take_paints(paints_);
      fit = view_.fit();
      picture_.paint(paints_, surface_, fit);
      caption = view_.caption(device_);
      if (practice_band_) {
        caption.line = practice_line_;
        caption.text = practice_text_;
      }
      caption.line += " " + lesson::labels_key(view_.language(), labels_shown_);
      labelled = labels_shown_ && view_.endpoints(p1, p2);
    }
    fit.shown.x += offset_x_;
    fit.shown.y += offset_y_;
    picture_.draw(fit);
    draw_labels(labelled, fit, p1, p2);
    words_.draw(renderer_, frame_, caption.line, caption.text);
    SDL_RenderPresent(renderer_);
    if (caption.title != title_) set_caption(caption.title);
    title_ = caption.title;
    std::string words = caption.line + "\n" + caption.text;
    if (frame_changed_ || words != words_shown_) {
      x11_set_band(window_, words, room_, frame_.band);
      words_shown_ = std::move(words);
      frame_changed_ = false;
    }
  }

  // P1 and P2 beside their circles, over the picture (the surface and its stages unchanged), at
  // the band's letter size; their boxes in _CSZUMRA_LABELS when they change.
  void draw_labels(bool labelled, const Fit& fit, lesson::Point p1, lesson::Point p2) {
    std::vector<Rect> boxes;
    const int px = frame_.font_px > 0 ? frame_.font_px : 16;
    const int width = frame_width_, height = frame_height_;
    if (labelled) {
      for (auto [text, at] : {std::pair("P1", p1), std::pair("P2", p2)}) {
        int w = 0, h = 0;
        if (!words_.label_size(text, px, w, h)) break;
        Rect box = label_box(fit, width, height, at, w, h);
        if (box.empty()) continue;
        words_.draw_label(renderer_, text, px, box.x, box.y);
        boxes.push_back(box);
      }
    }
    if (!same_boxes(boxes, labels_shown_at_)) {
      x11_set_labels(window_, boxes);
      labels_shown_at_ = std::move(boxes);
    }
  }

  static bool same_boxes(const std::vector<Rect>& a, const std::vector<Rect>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].w != b[i].w || a[i].h != b[i].h) {
        return false;
      }
    }
    return true;
  }

  // Moves the view steps stages (back when negative) as far as there are stages, and shows it.
  void look(int steps) {
    bool moved = false;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      moved = view_.look(steps);
    }
    if (moved) repaint();
  }

  // Back to the live surface, shown at once, if an earlier stage is shown.
  void go_live() {
    bool moved = false;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      moved = view_.go_live();
    }
    if (moved) repaint();
  }

  Surface& surface_;
  KeyQueue& keys_;
  std::thread thread_;
  std::atomic<bool> running_{false};          // the window is open and serving events
  std::atomic<bool> repaint_pending_{false};  // a repaint wake is in the queue
  View view_{surface_};  // what is shown; under Surface::lock
  std::atomic<Uint32> wake_type_{0};
  std::string error_;  // why start() failed; read by open() after the thread reported
  // The window thread's own.
  bool sdl_started_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int max_texture_w_ = 0, max_texture_h_ = 0;  // the renderer's largest texture; 0: no limit
  int offset_x_ = 0, offset_y_ = 0;  // where the view's room is in the window
  Rect room_;                         // the view's room: the picture is fitted in it
  Picture picture_;
  Words words_;
  BandFrame frame_;  // where the band and the picture go in the window, for:
  int frame_out_w_ = -1, frame_out_h_ = -1, frame_width_ = -1, frame_height_ = -1;
  bool frame_changed_ = true;  // since its properties were set
  std::string words_shown_;    // the band's words as last set in its property
  Device device_ = Device::kAny;  // the input used last, in whose words the captions speak
  std::vector<Paint> paints_;  // one repaint's; kept to reuse its memory
  std::string title_ = view_.caption(Device::kAny).title;  // the caption as last set
  // Practice: the band's words while asked (under Surface::lock; practice_band_ false: the
  // caption's), and what the window thread hands the program's thread.
  bool practice_band_ = false;
  bool labels_shown_ = true;             // the window thread's: Ctrl+L hides and shows them
  std::vector<Rect> labels_shown_at_;  // the boxes as last set in _CSZUMRA_LABELS
  std::string practice_line_, practice_text_;
  std::atomic<bool> practising_{false};
  std::atomic<bool> band_ready_{false};  // the band's font was found: practice is asked there
  PracticeInputs inputs_;  // handed over by the window thread, taken by practice
};

}  // namespace

std::unique_ptr<Backend> make_window_backend(Surface& surface, KeyQueue& keys) {
  return std::make_unique<WindowBackend>(surface, keys);
}

}  // namespace graph
