// window.cpp - the desktop's driver: the surface shown in an SDL2 window, for the shell
// (core/shell.h), which decides everything the window does.
//
// Implements:
//  [x] a window on a thread of its own, maximized unless given a size that fits, never larger
//      than the screen's work area; un-maximized, its frame fits it too (x11_window.cpp)
//  [x] keys, text typed, Ctrl+arrows, Ctrl+L, the wheel, the side buttons, clicks, the pointer
//      moved and released (a drag), as events (key_events.cpp, mouse_events.cpp)
//  [x] the line being drawn between two points picked, over the picture
//  [x] the picture in textures (picture.cpp), a point picked marked over it, the band's words
//      and the labels in DejaVu Sans (words.cpp), a HiDPI screen's own pixels
//  [x] the caption in UTF-8, the icon, and the properties tools read (_CSZUMRA_WORDS, ...)
//  [x] full screen as the window manager gives it
//  [ ] a panel of its own for practice: questions are asked in the band
// Everything SDL happens on the window's thread; other threads only push wake events.
#include <pthread.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/shell.h"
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

class SdlDriver final : public Driver {
 public:
  std::string failure(const std::string& reason) const override {
    return window_failure(reason);
  }

  bool start(int& width, int& height, std::string& why) override {
    pthread_setname_np(pthread_self(), "cszumra window");  // as ps, top and debuggers show it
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
      if (!ours) return fail(why, SDL_GetError());
      const char* display = std::getenv("DISPLAY");
      if (display && *display) return fail(why, std::string("cannot open display ") + display);
      return fail(why, "no display to show it on (DISPLAY is not set)");
    }
    sdl_started_ = true;
    wake_type_ = SDL_RegisterEvents(1);
    if (wake_type_ == static_cast<Uint32>(-1)) return fail_sdl(why, "no user event left");
    words_.start();  // without the font, the picture alone: said on standard error
    return make_window(width, height, why);
  }

  bool ready(std::string& why) override {
    // The driver SDL_HINT_RENDER_DRIVER names, else the first one that works.
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail(why, SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    max_texture_w_ = info.max_texture_width;
    max_texture_h_ = info.max_texture_height;
    picture_.start(renderer_);
    if (info.flags & SDL_RENDERER_SOFTWARE) {
      // The new bitmap is all black, so clearing the window shows it exactly. Its conversion
      // into the texture stays marked and waits for the first present that needs it, off the
      // time to the first picture.
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_RenderPresent(renderer_);
    } else {
      // A GPU renderer prepares its texture drawing at the first copy: have that done now, not
      // in some later repaint that could still be running while the process exits.
      paints_at_start_ = true;
    }
    SDL_StartTextInput();
    return true;
  }

  bool paints_at_start() const override { return paints_at_start_; }

  bool next(Event& event) override {
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
      if (translate(e, event)) return event.type != Event::Type::kWake || event.wake >= 0;
    }
    return false;
  }

  bool wake(int what) override {
    SDL_Event e{};
    e.type = wake_type_;
    e.user.code = what;
    return SDL_PushEvent(&e) == 1;
  }

  void stop() override {
    picture_.drop();
    words_.drop();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (sdl_started_) SDL_Quit();
    sdl_started_ = false;
    SDL_TLSCleanup();  // SDL keeps per-thread state (its error text) for threads it did not start
  }

  // In output pixels, not window points, so that a HiDPI screen gets sharp pixels.
  void inside(int& w, int& h) override {
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
  }

  // Narrowed when the surface is larger than a texture can be: larger than the renderer's
  // largest texture, or 2 GiB or more of pixels, since SDL's software renderer, which reports no
  // largest texture, finds a texture's rows with int arithmetic. Such a surface is shown reduced
  // within the room, never refused; on a screen of today's sizes the room is the whole area.
  // Centred in the area when less than all of it.
  Rect room(const Rect& area) override {
    int w = area.w, h = area.h;
    if ((max_texture_w_ > 0 && width_ > max_texture_w_) ||
        (max_texture_h_ > 0 && height_ > max_texture_h_)) {
      if (max_texture_w_ > 0) w = std::min(w, max_texture_w_);
      if (max_texture_h_ > 0) h = std::min(h, max_texture_h_);
    }
    constexpr int64_t kMostPixels = (int64_t{1} << 31) / 4 - 1;  // 4 bytes a pixel
    if (int64_t{width_} * height_ > kMostPixels) {
      while (int64_t{w} * h > kMostPixels) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
      }
    }
    return Rect{area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
  }

  // The window manager's full screen (the desktop's size, no mode change), or out of it.
  void full_screen() override {
    const bool on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  const TextMeasure* measure() override { return words_.ready() ? &words_.measure() : nullptr; }
  bool can_ask() override { return words_.ready(); }

  bool label_size(const char* text, int px, int& w, int& h) override {
    return words_.label_size(text, px, w, h);
  }

  bool follow(const Fit& fit, int width, int height, std::string& why) override {
    width_ = width;
    height_ = height;
    if (picture_.follow(fit, width, height)) return true;
    why = picture_.error();
    return false;
  }

  void paint(const std::vector<Paint>& paints, const Surface& surface, const Fit& fit) override {
    picture_.paint(paints, surface, fit);
  }

  void present(const Scene& scene) override {
    Fit fit = scene.fit;
    fit.shown.x += scene.room.x;
    fit.shown.y += scene.room.y;
    picture_.draw(fit);
    draw_mark(scene.mark);
    std::vector<Rect> boxes;
    for (const Label& label : scene.labels) {
      words_.draw_label(renderer_, label.text, scene.label_px, label.box.x, label.box.y);
      boxes.push_back(label.box);
    }
    if (scene.rubber.on) {
      // The line being drawn, over the picture: light grey, no colour the program draws in.
      const Scene::Rubber& r = scene.rubber;
      SDL_SetRenderDrawColor(renderer_, 192, 192, 192, 255);
      SDL_RenderDrawLine(renderer_, r.x1, r.y1, r.x2, r.y2);
    }
    words_.draw(renderer_, scene.frame, scene.band, scene.line_at, scene.line_lines);
    SDL_RenderPresent(renderer_);
    // A program that says nothing of its stages is called by its name.
    const std::string& title = scene.caption.title.empty() ? kShortName : scene.caption.title;
    if (title != title_) set_caption(title);
    title_ = title;
    if (!same(scene.room, room_shown_) || !same(scene.frame.band, band_shown_) ||
        scene.words != words_shown_) {
      x11_set_band(window_, scene.words, scene.room, scene.frame.band);
      room_shown_ = scene.room;
      band_shown_ = scene.frame.band;
      words_shown_ = scene.words;
    }
    if (boxes.size() != boxes_shown_.size() ||
        !std::equal(boxes.begin(), boxes.end(), boxes_shown_.begin(), same)) {
      x11_set_labels(window_, boxes);
      boxes_shown_ = std::move(boxes);
    }
  }

 private:
  // The point picked, over the picture: its black edges, then the bars in the mark's colour.
  void draw_mark(const MarkBars& mark) {
    if (mark.fills.empty()) return;
    const auto fill = [this](const std::vector<Rect>& rects) {
      for (const Rect& r : rects) {
        const SDL_Rect at{r.x, r.y, r.w, r.h};
        SDL_RenderFillRect(renderer_, &at);
      }
    };
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    fill(mark.edges);
    SDL_SetRenderDrawColor(renderer_, (kMarkArgb >> 16) & 0xFF, (kMarkArgb >> 8) & 0xFF,
                           kMarkArgb & 0xFF, 255);
    fill(mark.fills);
  }

  static bool same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  }

  static bool fail(std::string& why, const std::string& reason) {
    why = reason;
    return false;
  }
  static bool fail_sdl(std::string& why, const char* what) {
    return fail(why, std::string(what) + ": " + SDL_GetError());
  }

  // Creates the window and shows it: with the inside a surface asked for needs (the surface 1:1,
  // its band, at least kOpenW x kOpenH) if its frame fits the screen's usable area, else (or
  // when none was asked) maximized as the window manager makes it. Un-maximized, a window
  // keeps a size whose frame fits the usable area. Asked for no size, width and height become
  // the picture's area (the inside less the band) once the window manager has framed it.
  bool make_window(int& width, int& height, std::string& why) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
      return fail_sdl(why, "cannot find the display's size");
    }
    const bool fill = width == 0 || height == 0;
    int want_w = usable.w, want_h = usable.h;
    if (!fill) inside_for(width, height, kOpenW, kOpenH, measure(), want_w, want_h);
    // Hidden until its caption, icon, size and state are set: the window manager sees them at
    // once.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(kShortName, usable.x, usable.y, std::min(want_w, usable.w),
                               std::min(want_h, usable.h), flags);
    if (!window_) return fail(why, SDL_GetError());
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
    if (Presentation* p = presentation()) title_ = p->caption(Moment{}).title;
    if (title_.empty()) title_ = kShortName;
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
      // SDL learns the new size only as the shell pumps the events that tell it, before any
      // repaint there; the first paint, before that, is black, and so right at any size.
    }  // else no window manager, no frame: the size asked for, at most the usable area
    if (fill) {
      const BandFrame f = band_or_none(inside_w, inside_h, 0, 0, measure());
      width = f.picture.w;
      height = f.picture.h;
    }
    if (width < 1 || height < 1) return fail(why, "the display has no room for a window");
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

  // An SDL event as the shell's; false for one that means nothing to it.
  bool translate(const SDL_Event& e, Event& event) {
    event = Event{};
    if (e.type == wake_type_) {
      event.type = Event::Type::kWake;
      event.wake = e.user.code;
      return true;
    }
    switch (e.type) {
      case SDL_QUIT:
        event.type = Event::Type::kClose;
        return true;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          event.type = Event::Type::kClose;
          return true;
        }
        // The texture holds only what has been converted so far.
        event.type = Event::Type::kRepaint;
        return e.window.event == SDL_WINDOWEVENT_EXPOSED ||
               e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
      case SDL_KEYDOWN:
        event.device = Device::kKeys;
        if (int steps = window_look_steps(e.key.keysym)) {
          event.type = Event::Type::kLook;
          event.steps = steps;
          return true;
        }
        if (window_labels_key(e.key.keysym)) {
          event.type = Event::Type::kLabels;
          return !e.key.repeat;  // once a press: held down, it does not blink
        }
        event.type = Event::Type::kKey;
        window_key_down(e.key.keysym, event.text);
        return !event.text.empty();
      case SDL_TEXTINPUT:
        event.device = Device::kKeys;
        event.type = Event::Type::kText;
        event.text = e.text.text;
        return true;
      default:
        if (int steps = view_steps(e)) {
          event.device = Device::kMouse;
          event.type = Event::Type::kLook;
          event.steps = steps;
          return true;
        }
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
          event.device = Device::kMouse;
          event.type = Event::Type::kClick;
          to_output(e.button.x, e.button.y, event.x, event.y);
          return true;
        }
        // Where the pointer goes and where its button comes up: what a drag on the picture is.
        if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
          event.type = Event::Type::kPointerUp;
          to_output(e.button.x, e.button.y, event.x, event.y);
          return true;
        }
        if (e.type == SDL_MOUSEMOTION) {
          event.type = Event::Type::kPointerMove;
          to_output(e.motion.x, e.motion.y, event.x, event.y);
          return true;
        }
        return false;
    }
  }

  // Window points to output pixels.
  void to_output(int x, int y, int& ox, int& oy) {
    int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 || win_w < 1 || win_h < 1) {
      out_w = win_w;
      out_h = win_h;
    }
    ox = static_cast<int>(int64_t{x} * out_w / std::max(1, win_w));
    oy = static_cast<int>(int64_t{y} * out_h / std::max(1, win_h));
  }

  bool paints_at_start_ = false;
  Uint32 wake_type_ = 0;  // set before the shell's open() returns, then only read
  bool sdl_started_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int max_texture_w_ = 0, max_texture_h_ = 0;  // the renderer's largest texture; 0: no limit
  int width_ = 0, height_ = 0;                 // the surface's
  Picture picture_;
  Words words_;
  std::string title_;  // the caption as last set
  Rect room_shown_, band_shown_;  // the properties as last set
  std::string words_shown_;
  std::vector<Rect> boxes_shown_;
};

}  // namespace

std::unique_ptr<Backend> make_window_backend(Surface& surface, KeyQueue& keys) {
  return make_shell(std::make_unique<SdlDriver>(), surface, keys);
}

}  // namespace graph
