// window.cpp - the backend that shows the surface in a window of Windows' own, on a thread of its
// own: the thread and its handshake with open(), the window's placement, and its messages.
//
// Everything of the window happens on the window thread: its class, the window, the message
// loop, the painting and the teardown. The program's thread only posts wake messages to it. The
// window opens maximized in the work area unless given a size whose frame fits there; it is
// aware of the screen's DPI, so its pixels are the screen's. Messages become the view's calls
// (view.h): what is shown, looking back included, and how it fits; the picture (picture.cpp)
// puts the pixels the view names, the words band (words_band.cpp) the view's words, and the
// labels P1 and P2 (labels.cpp) go over the picture beside the stage's endpoints, Ctrl+L hiding
// and showing them.
// Practice (ask()): the program's thread asks and grades (core/window_practice.h), blocked
// between answers; the window thread hands it the characters typed and the clicks on the
// picture, and shows the band's words it sets, the stage held back until the questions are
// answered.
// Not here: drawing (raster.cpp), what a key message means (keys.cpp), the DIBs (picture.cpp).
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "backend.h"
#include "core/view.h"
#include "core/window_practice.h"
#include "practice.h"
#include "win32/keys.h"
#include "win32/labels.h"
#include "win32/picture.h"
#include "win32/text.h"
#include "win32/words_band.h"

namespace graph {
namespace {

constexpr const wchar_t* kClassName = L"cszumra";
constexpr int kIconResource = 1;  // the program's icon (package/windows/cszumra.rc)
constexpr const char* kHeadlessHint = "; CSZUMRA_HEADLESS=1 runs the program without a window";
// How near a click on the picture must come to a point, in shown pixels.
constexpr int kClickSlack = 4;

// What the program's thread asks of the window thread.
enum : UINT { kWakeRepaint = WM_APP + 1, kWakeView, kWakeQuit };  // kWakeView: a wait began or ended

// Per-monitor DPI awareness where the system has it (Windows 10 1703 on), else the system's.
void become_dpi_aware() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  auto set_context = reinterpret_cast<SetContext>(
      reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 is the handle value -4.
  if (set_context && set_context(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)))) return;
  SetProcessDPIAware();
}

// Ctrl held, and not as AltGr's half (which is Ctrl and Alt together).
bool ctrl_held() { return GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0; }

// A key message that is the labels' key: no key at all, not even a WM_CHAR.
bool is_labels_key(const MSG& message) {
  return message.message == WM_KEYDOWN &&
         window_labels_key(static_cast<unsigned>(message.wParam), ctrl_held());
}

int dpi_of(HWND window) {
  using GetDpi = UINT(WINAPI*)(HWND);
  auto get_dpi = reinterpret_cast<GetDpi>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get_dpi && window) return static_cast<int>(get_dpi(window));
  HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

class WindowBackend final : public Backend {
 public:
  WindowBackend(Surface& surface, KeyQueue& keys) : surface_(surface), keys_(keys) {}
  ~WindowBackend() override { close(); }

  bool open(int width, int height, std::string& why) override {
    close();
    std::promise<bool> opened;
    std::future<bool> result = opened.get_future();
    try {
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
    if (!repaint_pending_.exchange(true) && !PostMessageW(window_, kWakeRepaint, 0, 0)) {
      repaint_pending_ = false;
    }
  }

  void waiting(bool on) override {
    if (!running_) return;
    {
      // As in every window: the stage is recorded once the step's picture is shown, or at the
      // wait's end if that comes first, which also shows the live picture again.
      std::lock_guard<std::mutex> hold(surface_.lock);
      if (on) {
        view_.wait_begins();
      } else {
        view_.wait_ends();
      }
    }
    PostMessageW(window_, kWakeView, 0, 0);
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
    if (running_) PostMessageW(window_, kWakeView, 0, 0);  // the caption and the band anew
  }

  // The wait's questions in the band, the stage before shown, answered by keys and clicks; then
  // the stage with its words, and a key goes on. Graded here, on the program's thread, which alone
  // touches practice.
  std::optional<bool> ask(lesson::Practice& practice) override {
    if (!running_) return std::nullopt;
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
    if (!thread_.joinable() || std::this_thread::get_id() == thread_.get_id()) return;
    bool was_running = running_;
    if (running_) {
      running_ = false;
      // A thread's queue refuses a message only while full, and the window thread drains it.
      while (!PostMessageW(window_, kWakeQuit, 0, 0)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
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
    PostMessageW(window_, kWakeView, 0, 0);
  }

  // A left click at (x, y) in the inside, for practice: the surface pixel under it, through the
  // view's fit; nothing off the picture.
  void click(int x, int y) {
    PracticeInput in;
    in.type = PracticeInput::Type::kClick;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      const Fit& fit = view_.fit();
      const int width = surface_.bitmap.width, height = surface_.bitmap.height;
      if (!surface_point(fit, width, height, x, y, in.at)) return;
      in.slack = surface_span(fit, width, height, kClickSlack);
    }
    inputs_.hand_over(std::move(in));
  }

  // A WM_CHAR's unit for practice: Enter, Backspace and Esc as keys, the rest as UTF-8 text (a
  // surrogate pair's halves joined first).
  void practice_char(uint16_t unit) {
    if (unit == '\r' || unit == '\b' || unit == 27) {
      inputs_.hand_over(PracticeInput{PracticeInput::Type::kKey, unit, {}, {}, 0});
      return;
    }
    if (unit >= 0xD800 && unit < 0xDC00) {
      high_surrogate_ = unit;
      return;
    }
    std::wstring wide;
    if (unit >= 0xDC00 && unit < 0xE000) {
      if (!high_surrogate_) return;
      wide = {static_cast<wchar_t>(high_surrogate_), static_cast<wchar_t>(unit)};
    } else if (unit >= 0x20) {
      wide = {static_cast<wchar_t>(unit)};
    }
    high_surrogate_ = 0;
    if (wide.empty()) return;  // Tab and Ctrl+letters are no answer's
    const std::string text = narrow(wide);
    if (!text.empty()) inputs_.hand_over(PracticeInput{PracticeInput::Type::kText, 0, text, {}, 0});
  }

  // The window thread: set up, report to open(), serve messages until asked to quit, tear down.
  void run(int width, int height, std::promise<bool>& opened) {
    name_this_thread(L"cszumra window");
    bool ok = start(width, height);
    opened.set_value(ok);
    if (ok) serve();
    if (window_) DestroyWindow(window_);  // window_ stays: close() may still be posting to it
  }

  bool fail(const std::string& reason) {
    error_ = reason;
    return false;
  }

  bool start(int width, int height) {
    become_dpi_aware();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.style = CS_HREDRAW | CS_VREDRAW;
    type.lpfnWndProc = &WindowBackend::on_message;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    type.hbrBackground = nullptr;  // every pixel is painted: no flicker of a background
    type.lpszClassName = kClassName;
    // The icon in each size the system asks for, from the sizes the resource holds.
    type.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                               GetSystemMetrics(SM_CYICON), 0));
    type.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource),
                                                 IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), 0));
    if (!RegisterClassExW(&type) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      return fail("cannot register the window class: " + system_message(GetLastError()));
    }

    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
      return fail("cannot find the desktop's work area: " + system_message(GetLastError()));
    }
    band_.start(dpi_of(nullptr));
    const DWORD style = WS_OVERLAPPEDWINDOW;
    const bool fill = width == 0 || height == 0;
    RECT frame{0, 0, width, height + band_.height()};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int work_w = work.right - work.left, work_h = work.bottom - work.top;
    const bool maximized =
        fill || frame.right - frame.left > work_w || frame.bottom - frame.top > work_h;
    const int w = maximized ? work_w : frame.right - frame.left;
    const int h = maximized ? work_h : frame.bottom - frame.top;
    title_ = view_.caption(Device::kAny).title;
    window_ = CreateWindowExW(0, kClassName, widen(title_).c_str(), style,
                              work.left + (work_w - w) / 2, work.top + (work_h - h) / 2, w, h,
                              nullptr, nullptr, instance, this);
    if (!window_) return fail("cannot create the window: " + system_message(GetLastError()));
    const int dpi = dpi_of(window_);
    if (dpi != dpi_of(nullptr)) band_.start(dpi);  // on another screen than the first
    ShowWindow(window_, maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    RECT client{};
    GetClientRect(window_, &client);
    if (fill) {
      width = client.right - client.left;
      height = client.bottom - client.top - band_.height();
    }
    if (width < 1 || height < 1) return fail("the desktop has no room for a window");

    // The surface before the pictures of it, so that a surface too large for the machine is
    // reported as such.
    try {
      Bitmap bitmap = make_bitmap(width, height);
      History history;
      history.reset(width, height, stage_budget(width, height));
      std::lock_guard<std::mutex> hold(surface_.lock);
      surface_.bitmap = std::move(bitmap);
      surface_.history = std::move(history);
      surface_.dirty.reset(width, height);
      surface_.dirty.mark(Rect{0, 0, width, height});
      view_.reset(false);
      ready_ = true;
      follow_locked();
    } catch (const std::bad_alloc&) {
      return fail("not enough memory for " + std::to_string(width) + " x " +
                  std::to_string(height) + " pixels");
    }
    // The new bitmap is all black, so a black window shows it exactly; its conversion waits
    // for the first repaint that needs it.
    UpdateWindow(window_);
    return true;
  }

  void serve() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (message.hwnd == window_ && message.message == kWakeQuit) return;
      // Ctrl+L is the labels' key alone: untranslated, it types no 12 for ReadKey.
      if (!is_labels_key(message)) TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  static LRESULT CALLBACK on_message(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
      auto* created = reinterpret_cast<CREATESTRUCTW*>(l);
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(created->lpCreateParams));
    }
    auto* self = reinterpret_cast<WindowBackend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, w, l);
    return self->handle(window, message, w, l);
  }

  LRESULT handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    std::string keys;
    switch (message) {
      case kWakeRepaint:
        repaint_pending_ = false;  // before taking the dirty bands: later draws wake again
        repaint();
        return 0;
      case kWakeView:
        {
          std::lock_guard<std::mutex> hold(surface_.lock);
          view_.record();  // the step's repaint came first: it was posted first
        }
        repaint();  // the wait's end (a key from standard input too) may have gone live
        return 0;
      case WM_CLOSE:
        end_process(0);
      case WM_ERASEBKGND:
        return 1;  // WM_PAINT paints every pixel
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (ready_) {
          present(dc);
        } else {
          FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        EndPaint(window, &paint);
        return 0;
      }
      case WM_SIZE:
        if (ready_ && w != SIZE_MINIMIZED) repaint();  // the fit follows the new inside
        return 0;
      case WM_DPICHANGED: {
        band_.start(HIWORD(w));
        const RECT* suggested = reinterpret_cast<const RECT*>(l);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
      }
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN: {
        const bool ctrl = ctrl_held();
        if (message == WM_KEYDOWN && window_labels_key(static_cast<unsigned>(w), ctrl)) {
          // Once a press: held down, it does not blink. No key is read, in practice neither.
          if (!(l & (LPARAM{1} << 30))) {
            labels_shown_ = !labels_shown_;
            repaint();
          }
          return 0;
        }
        if (int steps = window_key_down(static_cast<unsigned>(w), ctrl, keys)) look(steps);
        if (keys.empty() && message == WM_SYSKEYDOWN) break;  // Alt+F4 stays the system's
        if (practising_) {
          // A key without a character: no answer's, but it goes on from a stage's words.
          if (!keys.empty()) {
            inputs_.hand_over(PracticeInput{PracticeInput::Type::kKey,
                                            static_cast<unsigned char>(keys[0]), {}, {}, 0});
          }
          return 0;
        }
        push(keys);  // F10 too, which would otherwise open the system menu
        return 0;
      }
      case WM_CHAR:
        if (practising_) {
          practice_char(static_cast<uint16_t>(w));
          return 0;
        }
        window_char(static_cast<uint16_t>(w), keys);
        push(keys);
        return 0;
      case WM_MOUSEWHEEL: {
        // A notch away from the user is a stage back; a fine wheel adds up to whole notches.
        wheel_ += GET_WHEEL_DELTA_WPARAM(w);
        const int notches = wheel_ / WHEEL_DELTA;
        wheel_ -= notches * WHEEL_DELTA;
        if (notches) look(-notches);
        return 0;
      }
      case WM_LBUTTONDOWN:
        if (practising_) click(GET_X_LPARAM(l), GET_Y_LPARAM(l));
        return 0;
      case WM_XBUTTONDOWN:
        look(GET_XBUTTON_WPARAM(w) == XBUTTON1 ? -1 : 1);  // back, forward
        return TRUE;
      default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
  }

  // Keys go to the program; the live picture is shown first, so that what they do is seen.
  void push(const std::string& keys) {
    if (keys.empty()) return;
    go_live();
    keys_.push(keys);
  }

  // Where the picture goes: the inside above the words band.
  RECT picture_area() const {
    RECT client{};
    GetClientRect(window_, &client);
    client.bottom = client.bottom - band_.height() > client.top ? client.bottom - band_.height()
                                                                : client.top;
    return client;
  }

  // The view fitted to the picture's area, and the pictures it needs. Under the surface lock.
  void follow_locked() {
    const RECT area = picture_area();
    view_.resize(area.right - area.left, area.bottom - area.top);
    picture_.follow(view_.fit(), surface_.bitmap.width, surface_.bitmap.height);
  }

  // Brings the pictures up to date with the view, puts them on the screen, and says in the
  // caption and the band what is shown.
  void repaint() {
    Caption caption;
    {
      std::lock_guard<std::mutex> hold(surface_.lock);
      follow_locked();
      view_.take_paints(paints_);
      fit_ = view_.fit();
      picture_.paint(paints_, surface_, fit_);
      caption = view_.caption(Device::kAny);
      if (practice_band_) {
        caption.line = practice_line_;
        caption.text = practice_text_;
      }
      caption.line += " " + lesson::labels_key(view_.language(), labels_shown_);
      labelled_ = labels_shown_ && view_.endpoints(p1_, p2_);
      width_ = surface_.bitmap.width;
      height_ = surface_.bitmap.height;
    }
    if (caption.title != title_) SetWindowTextW(window_, widen(caption.title).c_str());
    title_ = caption.title;
    text_ = widen(caption.text);
    line_ = widen(caption.line);
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
  }

  void present(HDC dc) const {
    RECT client{};
    GetClientRect(window_, &client);
    const RECT area = picture_area();
    std::vector<Label> labels;
    if (labelled_) {
      labels = place_labels(dc, band_.font(), band_.dpi(), area, fit_, width_, height_, p1_, p2_);
    }
    // The picture around the labels, then the labels: every pixel painted once.
    const int saved = SaveDC(dc);
    exclude_labels(dc, labels);
    picture_.present(dc, area, fit_);
    RestoreDC(dc, saved);
    draw_labels(dc, band_.font(), band_.dpi(), labels);
    band_.draw(dc, RECT{client.left, area.bottom, client.right, client.bottom}, text_, line_);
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
  std::atomic<bool> running_{false};          // the window is open and serving messages
  std::atomic<bool> repaint_pending_{false};  // a repaint message is in the queue
  View view_{surface_};  // what is shown; under Surface::lock
  HWND window_ = nullptr;  // set before open() returns; the window thread's own after that
  std::string error_;      // why start() failed; read by open() after the thread reported
  // The window thread's own.
  Picture picture_;
  WordsBand band_;
  Fit fit_;
  std::vector<Paint> paints_;  // one repaint's; kept to reuse its memory
  std::string title_;          // the caption as last set
  std::wstring text_, line_;   // the band's words
  bool labels_shown_ = true;   // Ctrl+L hides and shows them
  bool labelled_ = false;      // they are shown, at the endpoints p1_ and p2_ of the stage shown
  lesson::Point p1_, p2_;
  int width_ = 0, height_ = 0;  // the surface's size, for the labels' place
  int wheel_ = 0;              // a fine wheel's turn short of a whole notch
  bool ready_ = false;         // the surface and the view are set up: the window may show them
  uint16_t high_surrogate_ = 0;  // a WM_CHAR pair's first half, waiting for its second
  // Practice: the band's words while asked (under Surface::lock; practice_band_ false: the
  // caption's), and the inputs the window thread hands over.
  bool practice_band_ = false;
  std::string practice_line_, practice_text_;
  std::atomic<bool> practising_{false};
  PracticeInputs inputs_;
};

}  // namespace

std::unique_ptr<Backend> make_window_backend(Surface& surface, KeyQueue& keys) {
  return std::make_unique<WindowBackend>(surface, keys);
}

}  // namespace graph
