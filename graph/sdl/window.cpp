// window.cpp - the backend that shows the surface in an SDL2 window on a thread of its own.
//
// Everything SDL happens on the window thread: initialisation, the window, its renderer and
// texture, the event loop and the teardown. The program's thread calls no SDL function but
// SDL_PushEvent, which wakes the window thread. The surface is shown whole, its aspect kept,
// letterboxed in black: at its own size 1:1, enlarged nearest-neighbour, and shown smaller as
// its reduced picture (reduce.h), in which no drawn pixel is lost. A repaint converts only the
// dirty bands (dirty.h), one rectangle per band. The window opens maximized unless given a size
// that fits, and never larger than the screen's work area. At every key wait the surface is
// recorded as a stage (history.h); the mouse wheel and side buttons show earlier ones, and a key
// brings the live surface back first.
// Not here: drawing (raster.cpp), colours (palette.cpp), what a key event means (key_events.cpp),
// what a mouse event asks of the view (mouse_events.cpp), the caption and the window manager's
// placement (x11_window.cpp).
#include <pthread.h>

#include <SDL.h>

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
#include "core/palette.h"
#include "core/reduce.h"
#include "sdl/key_events.h"
#include "sdl/mouse_events.h"
#include "sdl/window_icon.h"
#include "sdl/x11_errors.h"
#include "sdl/x11_window.h"

namespace graph {
namespace {

constexpr const char* kTitle = "cszumra — Cohen–Sutherland line clipping, step by step";
const std::string kWaitingTitle = std::string(kTitle) + " — press a key to go on";
constexpr const char* kShortName = "cszumra";  // for a taskbar or an icon
// How long a window manager may take to frame the window before its size is taken as it is.
constexpr int kFrameWaitMs = 1500;
constexpr const char* kHeadlessHint = "; CSZUMRA_HEADLESS=1 runs the program without a window";

// What a wake event asks the window thread to do (its user.code).
enum Wake : Sint32 { kRepaint, kRetitle, kQuit };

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
      // program draws nothing while it waits, and records it itself if the wait ends first.
      std::lock_guard<std::mutex> hold(surface_.lock);
      if (on) {
        stage_pending_ = true;
      } else {
        record_pending_stage();
      }
    }
    if (!on) key_taken_ = true;  // the view goes live, so that what the key does is seen
    waiting_ = on;
    wake(kRetitle);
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

    if (!make_window(width, height)) return false;
    // The surface before the pictures of it, so that a surface too large for the machine is
    // reported as such, not as whatever part of SDL ran out first.
    try {
      Bitmap bitmap = make_bitmap(width, height);
      History history;
      history.reset(width, height, static_cast<size_t>(width) * height);  // a byte a pixel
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
    if (SDL_GetRendererInfo(renderer_, &info) == 0 &&
        ((info.max_texture_width > 0 && width > info.max_texture_width) ||
         (info.max_texture_height > 0 && height > info.max_texture_height))) {
      return fail(std::to_string(width) + " x " + std::to_string(height) +
                  " pixels are more than the renderer can show (at most " +
                  std::to_string(info.max_texture_width) + " x " +
                  std::to_string(info.max_texture_height) + ")");
    }
    // XRGB8888: to_argb's bytes with the alpha ignored, so nothing is blended, and on a 24-bit X
    // screen the software renderer copies it into the window row by row, unconverted.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (!texture_) return fail(SDL_GetError());
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);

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
      if (!update_texture()) return false;
      present();
    }
    SDL_StartTextInput();
    return true;
  }

  // Creates the window and shows it: at the size asked for if it fits the screen's usable area,
  // else (or when none was asked) maximized as the window manager makes it. Asked for no size,
  // width and height become the window's inside once the window manager has framed it.
  bool make_window(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
      return fail_sdl("cannot find the display's size");
    }
    const bool fill = width == 0 || height == 0;
    bool maximized = fill || width > usable.w || height > usable.h;
    const int w = maximized ? usable.w : width, h = maximized ? usable.h : height;
    // Hidden until its caption, icon and state are set: the window manager sees them at once.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (maximized) flags |= SDL_WINDOW_MAXIMIZED;
    window_ = SDL_CreateWindow(kTitle, usable.x + (usable.w - w) / 2,
                               usable.y + (usable.h - h) / 2, w, h, flags);
    if (!window_) return fail(SDL_GetError());
    const bool managed = x11_managed(window_);  // asked now, while the window manager is idle
    set_caption(kTitle);
    set_icon();
    SDL_ShowWindow(window_);
    if (managed) {
      // Only a framed window has a known frame: its size is taken from it then, not guessed.
      Placement placed;
      bool framed = x11_wait_framed(window_, maximized, kFrameWaitMs, placed);
      if (framed && !maximized && !placed.fits()) {
        SDL_MaximizeWindow(window_);  // a frame that doesn't fit the work area: the most that does
        x11_wait_framed(window_, true, kFrameWaitMs, placed);
      }
      if (fill) {
        width = placed.inside.w;
        height = placed.inside.h;
      }
      // SDL learns the new size only as serve() pumps the events that tell it, before any
      // repaint there; the first paint, before that, is black, and so right at any size.
    } else if (fill) {
      width = w;  // no window manager, no frame: the usable area is the window's inside
      height = h;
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
          case kRetitle:
            {
              std::lock_guard<std::mutex> hold(surface_.lock);
              record_pending_stage();  // the step's repaint came first: it was woken first
            }
            // A key was taken, from the terminal too: what it does is to be seen.
            if (key_taken_.exchange(false)) {
              go_live();
            } else if (looking_back()) {
              repaint();  // a stage recorded meanwhile may have moved the view
            }
            retitle();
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
          keys.clear();
          window_key_down(e.key.keysym, keys);
          if (!keys.empty()) go_live();  // the key goes on, and what it does is seen
          keys_.push(keys);
          break;
        case SDL_TEXTINPUT:
          keys.clear();
          window_text(e.text.text, keys);
          if (!keys.empty()) go_live();
          keys_.push(keys);
          break;
        default:
          if (int steps = view_steps(e)) look(steps);
          break;
      }
    }
  }

  void stop() {
    drop_reduced();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (sdl_started_) SDL_Quit();
    sdl_started_ = false;
  }

  // Converts what changed since the last time into the texture, and into the reduced one if
  // there is one, under the surface lock: each rectangle straight into the texture's memory (the
  // software renderer's lock is its own pixels, not a copy). While looking back the textures
  // show the stage the history shows, and what is drawn meanwhile waits in the dirty bands.
  bool update_texture() {
    std::lock_guard<std::mutex> hold(surface_.lock);
    return update_texture_locked();
  }

  bool update_texture_locked() {
    surface_.history.take_repaint(dirty_);
    if (surface_.history.looking_back()) return paint(dirty_, true);
    if (!paint(dirty_, false)) return false;
    surface_.dirty.take(dirty_);
    return paint(dirty_, false);
  }

  // Converts rectangles of the surface (or of the stage shown) into the texture and the reduced
  // one.
  bool paint(const std::vector<Rect>& rects, bool from_stage) {
    const Bitmap& b = surface_.bitmap;
    const History& history = surface_.history;
    for (const Rect& r : rects) {
      uint32_t* pixels = nullptr;
      int pitch = 0;
      if (!lock(texture_, r, pixels, pitch)) return false;
      if (from_stage) {
        history.to_argb(r, pixels, pitch);
      } else {
        to_argb(b, r, pixels, pitch);
      }
      SDL_UnlockTexture(texture_);
      if (!reduced_) continue;
      const Rect area = reduced_area(b, r, reduced_w_, reduced_h_);
      if (!lock(reduced_, area, pixels, pitch)) return false;
      if (from_stage) {
        reduce_to_argb(history, reduced_w_, reduced_h_, area, pixels, pitch);
      } else {
        reduce_to_argb(b, reduced_w_, reduced_h_, area, pixels, pitch);
      }
      SDL_UnlockTexture(reduced_);
    }
    return true;
  }

  // The stage a key wait began with, if it is not recorded yet. Under the surface lock.
  void record_pending_stage() {
    if (!stage_pending_) return;
    surface_.history.record(surface_.bitmap);
    stage_pending_ = false;
  }

  // Moves the view steps stages (back when negative) as far as there are stages, and shows it.
  void look(int steps) {
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      record_pending_stage();  // the newest stage first, so that a step back leaves it
      History& history = surface_.history;
      if (!history.looking_back()) update_texture_locked();  // leaving it, the live surface whole
      for (; steps < 0 && history.back(); ++steps) {
      }
      for (; steps > 0 && history.forward(); --steps) {
      }
      update_texture_locked();
    }
    present();
    retitle();
  }

  // Back to the live surface, shown at once, if an earlier stage is shown.
  void go_live() {
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      if (!surface_.history.live()) return;
      update_texture_locked();
    }
    present();
    retitle();
  }

  bool looking_back() {
    std::lock_guard<std::mutex> hold(surface_.lock);
    return surface_.history.looking_back();
  }

  void retitle() {
    std::string title = waiting_ ? kWaitingTitle : kTitle;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      const History& history = surface_.history;
      if (history.looking_back()) title = looking_back_title(history.shown(), history.newest());
    }
    if (title != title_) set_caption(title);
    title_ = title;
  }

  bool lock(SDL_Texture* texture, Rect r, uint32_t*& pixels, int& pitch) {
    SDL_Rect area{r.x, r.y, r.w, r.h};
    void* p = nullptr;
    if (SDL_LockTexture(texture, &area, &p, &pitch) != 0) return fail_sdl("texture");
    pixels = static_cast<uint32_t*>(p);
    return true;
  }

  // The surface's reduced picture at w x h, made whole when the size is new. False (and no
  // reduced texture) when there is no memory for it.
  bool reduce_to(int w, int h) {
    if (reduced_ && reduced_w_ == w && reduced_h_ == h) return true;
    drop_reduced();
    reduced_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 w, h);
    if (!reduced_) return false;
    SDL_SetTextureBlendMode(reduced_, SDL_BLENDMODE_NONE);
    reduced_w_ = w;
    reduced_h_ = h;
    uint32_t* pixels = nullptr;
    int pitch = 0;
    const Rect all{0, 0, w, h};
    if (!lock(reduced_, all, pixels, pitch)) {
      drop_reduced();
      return false;
    }
    std::lock_guard<std::mutex> hold(surface_.lock);
    if (surface_.history.looking_back()) {
      reduce_to_argb(surface_.history, w, h, all, pixels, pitch);
    } else {
      reduce_to_argb(surface_.bitmap, w, h, all, pixels, pitch);
    }
    SDL_UnlockTexture(reduced_);
    return true;
  }

  void drop_reduced() {
    if (reduced_) SDL_DestroyTexture(reduced_);
    reduced_ = nullptr;
  }

  // Brings the texture up to date as far as it can, and shows it.
  void repaint() {
    update_texture();
    present();
  }

  // Shows the texture whole, as large as the window allows, its aspect kept; black around it.
  void present() {
    int out_w = 0, out_h = 0;
    int w = 0, h = 0;
    SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h);
    // In output pixels, not window points, so a HiDPI screen gets sharp pixels.
    if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0) {
      SDL_GetWindowSize(window_, &out_w, &out_h);
    }
    SDL_Rect dst;
    if (static_cast<int64_t>(out_w) * h <= static_cast<int64_t>(out_h) * w) {
      dst.w = out_w;
      dst.h = static_cast<int>(static_cast<int64_t>(h) * out_w / w);
    } else {
      dst.h = out_h;
      dst.w = static_cast<int>(static_cast<int64_t>(w) * out_h / h);
    }
    dst.x = (out_w - dst.w) / 2;
    dst.y = (out_h - dst.h) / 2;
    if (dst.w != out_w || dst.h != out_h) {  // the black bars; a texture filling it needs none
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
    // Shown smaller, nearest-neighbour would drop whole rows and columns, and lines with them.
    const bool smaller = dst.w < w || dst.h < h;
    if (!smaller) drop_reduced();  // shown whole again: not kept up to date for nothing
    SDL_RenderCopy(renderer_, smaller && reduce_to(dst.w, dst.h) ? reduced_ : texture_, nullptr,
                   &dst);
    SDL_RenderPresent(renderer_);
  }

  Surface& surface_;
  KeyQueue& keys_;
  std::thread thread_;
  std::atomic<bool> running_{false};          // the window is open and serving events
  std::atomic<bool> repaint_pending_{false};  // a repaint wake is in the queue
  std::atomic<bool> waiting_{false};          // ReadKey is waiting: the caption says so
  std::atomic<bool> key_taken_{false};        // ReadKey has taken a key: the view goes live
  bool stage_pending_ = false;  // a key wait's stage is still to be recorded; under Surface::lock
  std::atomic<Uint32> wake_type_{0};
  std::string error_;  // why start() failed; read by open() after the thread reported
  // The window thread's own.
  bool sdl_started_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* reduced_ = nullptr;  // the reduced picture, while the surface is shown smaller
  int reduced_w_ = 0, reduced_h_ = 0;
  std::vector<Rect> dirty_;  // the bands taken for one repaint; kept to reuse its memory
  std::string title_ = kTitle;  // the caption as last set
};

}  // namespace

std::unique_ptr<Backend> make_window_backend(Surface& surface, KeyQueue& keys) {
  return std::make_unique<WindowBackend>(surface, keys);
}

}  // namespace graph
