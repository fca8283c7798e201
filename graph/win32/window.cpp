// window.cpp - the Windows driver: the surface shown in a window of Windows' own, for the shell
// (core/shell.h), which decides everything the window does.
//
// Implements:
//  [x] a window on a thread of its own, maximized in the work area unless given a size whose
//      frame fits there; aware of the screen's DPI, so that its pixels are the screen's
//  [x] keys, characters typed (the console's key for each, its text for an answer), Ctrl+arrows,
//      Ctrl+L, the wheel, the side buttons, clicks, the pointer moved and released (a drag), as
//      events (keys.cpp for what a key message gives)
//  [x] the line being drawn between two points picked, over the picture
//  [x] the picture in 8-bit DIBs (picture.cpp), a point picked marked over it, the band's words
//      (words_band.cpp) and the labels (labels.cpp) in the system's message font
//  [x] the caption in UTF-16, the icon of the program's resource
//  [x] full screen (F11): the frame taken off, the whole screen taken, and back
//  [ ] properties for tools to read the band's words from: Windows has no such thing
//  [ ] a panel of its own for practice: questions are asked in the band
// Everything of the window happens on its thread: the class, the window, the message loop, the
// painting and the teardown. Other threads only post wake messages to it.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "core/shell.h"
#include "win32/keys.h"
#include "win32/labels.h"
#include "win32/picture.h"
#include "win32/text.h"
#include "win32/words_band.h"

namespace graph {
namespace {

constexpr const wchar_t* kClassName = L"cszumra";
constexpr const char* kShortName = "cszumra";  // the caption before the lesson has its own
constexpr int kIconResource = 1;  // the program's icon (package/windows/cszumra.rc)
constexpr UINT kWakeMessage = WM_APP + 1;  // wParam: what the shell asked for
// The window's inside at least this large when it opens with a size asked for: room for the
// picture, its words, and the frame's title and buttons.
constexpr int kOpenW = 640, kOpenH = 480;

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

RECT rect_of(const Rect& r) { return RECT{r.x, r.y, r.x + r.w, r.y + r.h}; }

class Win32Driver final : public Driver {
 public:
  std::string failure(const std::string& reason) const override {
    return window_failure(reason);
  }

  bool start(int& width, int& height, std::string& why) override {
    name_this_thread(L"cszumra window");
    become_dpi_aware();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.style = CS_HREDRAW | CS_VREDRAW;
    type.lpfnWndProc = &Win32Driver::on_message;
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
      return fail(why, "cannot register the window class: " + system_message(GetLastError()));
    }
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
      return fail(why, "cannot find the desktop's work area: " + system_message(GetLastError()));
    }
    words_.start();  // without the font, the picture alone
    can_ask_ = words_.ready();
    return make_window(work, width, height, why);
  }

  bool ready(std::string&) override {
    // The new bitmap is all black, and so is a window without a scene: it shows it exactly. Its
    // conversion waits for the first repaint that needs it.
    UpdateWindow(window_);
    return true;
  }

  bool next(Event& event) override {
    for (;;) {
      if (!events_.empty()) {
        event = std::move(events_.front());
        events_.pop_front();
        return event.type != Event::Type::kWake || event.wake >= 0;
      }
      MSG message;
      if (GetMessageW(&message, nullptr, 0, 0) <= 0) return false;
      // Ctrl+L is the labels' key alone: untranslated, it types no 12 for ReadKey.
      if (!is_labels_key(message)) TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  // Posted to the window, so that a modal loop (the user moving or sizing it) passes it on too.
  bool wake(int what) override {
    return PostMessageW(window_, kWakeMessage, static_cast<WPARAM>(what), 0) != 0;
  }

  // window_ stays: another thread may still be posting to it, which then fails.
  void stop() override {
    if (window_) DestroyWindow(window_);
    words_.drop();
  }

  void inside(int& w, int& h) override {
    RECT client{};
    GetClientRect(window_, &client);
    w = client.right - client.left;
    h = client.bottom - client.top;
  }

  // F11: the window over its whole screen without its frame, and back as it was. The window
  // manager of the system keeps no such state for a window, so the frame's style is taken off
  // and put back, and the placement kept meanwhile.
  void full_screen() override {
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    if (style & WS_CAPTION) {
      MONITORINFO screen{};
      screen.cbSize = sizeof screen;
      placement_.length = sizeof placement_;
      if (!GetWindowPlacement(window_, &placement_) ||
          !GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &screen)) {
        return;
      }
      SetWindowLongPtrW(window_, GWL_STYLE, style & ~WS_OVERLAPPEDWINDOW);
      const RECT& r = screen.rcMonitor;
      SetWindowPos(window_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
      SetWindowLongPtrW(window_, GWL_STYLE, style | WS_OVERLAPPEDWINDOW);
      SetWindowPlacement(window_, &placement_);
      SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
  }

  const TextMeasure* measure() override { return words_.ready() ? &words_.measure() : nullptr; }
  bool can_ask() override { return can_ask_; }  // from the program's thread

  bool label_size(const char* text, int px, int& w, int& h) override {
    if (!words_.ready()) return false;
    HDC dc = GetDC(window_);
    const bool ok = graph::label_size(dc, words_.font(px), text, w, h);
    ReleaseDC(window_, dc);
    return ok;
  }

  bool follow(const Fit& fit, int width, int height, std::string& why) override {
    if (picture_.follow(fit, width, height)) return true;
    why = "not enough memory for the picture of " + std::to_string(width) + " x " +
          std::to_string(height) + " pixels";
    return false;
  }

  void paint(const std::vector<Paint>& paints, const Surface& surface, const Fit& fit) override {
    picture_.paint(paints, surface, fit);
  }

  void present(const Scene& scene) override {
    scene_ = scene;
    has_scene_ = true;
    if (scene.caption.title != title_) SetWindowTextW(window_, widen(scene.caption.title).c_str());
    title_ = scene.caption.title;
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
  }

 private:
  static bool fail(std::string& why, const std::string& reason) {
    why = reason;
    return false;
  }

  // Creates the window and shows it: with the inside a surface asked for needs (the surface 1:1,
  // its band, at least kOpenW x kOpenH) if its frame fits the work area, else (or when none was
  // asked) maximized there. Asked for no size, width and height become the picture's area (the
  // inside less the band).
  bool make_window(const RECT& work, int& width, int& height, std::string& why) {
    const DWORD style = WS_OVERLAPPEDWINDOW;
    const bool fill = width == 0 || height == 0;
    const int work_w = work.right - work.left, work_h = work.bottom - work.top;
    int inside_w = work_w, inside_h = work_h;
    if (!fill) inside_for(width, height, kOpenW, kOpenH, measure(), inside_w, inside_h);
    RECT frame{0, 0, inside_w, inside_h};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const bool maximized =
        fill || frame.right - frame.left > work_w || frame.bottom - frame.top > work_h;
    const int w = maximized ? work_w : frame.right - frame.left;
    const int h = maximized ? work_h : frame.bottom - frame.top;
    if (Presentation* p = presentation()) title_ = p->caption(Moment{}).title;
    if (title_.empty()) title_ = kShortName;
    window_ = CreateWindowExW(0, kClassName, widen(title_).c_str(), style,
                              work.left + (work_w - w) / 2, work.top + (work_h - h) / 2, w, h,
                              nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window_) return fail(why, "cannot create the window: " + system_message(GetLastError()));
    ShowWindow(window_, maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    if (fill) {
      int client_w = 0, client_h = 0;
      inside(client_w, client_h);
      const BandFrame f = band_or_none(client_w, client_h, 0, 0, measure());
      width = f.picture.w;
      height = f.picture.h;
    }
    if (width < 1 || height < 1) return fail(why, "the desktop has no room for a window");
    return true;
  }

  static LRESULT CALLBACK on_message(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
      auto* created = reinterpret_cast<CREATESTRUCTW*>(l);
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(created->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Driver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, w, l);
    return self->handle(window, message, w, l);
  }

  Event& queue(Event::Type type, Device device = Device::kAny) {
    Event& e = events_.emplace_back();
    e.type = type;
    e.device = device;
    return e;
  }

  void look(int steps, Device device) {
    if (steps) queue(Event::Type::kLook, device).steps = steps;
  }

  // A message as the shell's events, queued for next().
  LRESULT handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
      case kWakeMessage:
        queue(Event::Type::kWake).wake = static_cast<int>(static_cast<INT_PTR>(w));
        return 0;
      case WM_CLOSE:
        queue(Event::Type::kClose);
        return 0;
      case WM_ERASEBKGND:
        return 1;  // WM_PAINT paints every pixel
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (has_scene_) {
          show(dc);
        } else {
          FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        EndPaint(window, &paint);
        return 0;
      }
      case WM_SIZE:
        if (w != SIZE_MINIMIZED) queue(Event::Type::kRepaint);  // laid out for the new inside
        return 0;
      case WM_DPICHANGED: {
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
          // Once a press: held down, it does not blink.
          if (!(l & (LPARAM{1} << 30))) queue(Event::Type::kLabels, Device::kKeys);
          return 0;
        }
        std::string keys;
        look(window_key_down(static_cast<unsigned>(w), ctrl, keys), Device::kKeys);
        if (keys.empty() && message == WM_SYSKEYDOWN) break;  // Alt+F4 stays the system's
        if (!keys.empty()) queue(Event::Type::kKey, Device::kKeys).text = keys;
        return 0;  // F10 too, which would otherwise open the system menu
      }
      case WM_CHAR:
        typed(static_cast<uint16_t>(w));
        return 0;
      case WM_MOUSEWHEEL: {
        // A notch away from the user is a stage back; a fine wheel adds up to whole notches.
        wheel_ += GET_WHEEL_DELTA_WPARAM(w);
        const int notches = wheel_ / WHEEL_DELTA;
        wheel_ -= notches * WHEEL_DELTA;
        look(-notches, Device::kMouse);
        return 0;
      }
      case WM_LBUTTONDOWN: {
        SetCapture(window);  // a drag's release comes here even off the window
        Event& e = queue(Event::Type::kClick, Device::kMouse);
        e.x = GET_X_LPARAM(l);
        e.y = GET_Y_LPARAM(l);
        return 0;
      }
      // Where the pointer goes and where its button comes up: what a drag on the picture is.
      case WM_MOUSEMOVE:
      case WM_LBUTTONUP: {
        if (message == WM_LBUTTONUP) ReleaseCapture();
        Event& e = queue(message == WM_LBUTTONUP ? Event::Type::kPointerUp
                                                 : Event::Type::kPointerMove);
        e.x = GET_X_LPARAM(l);
        e.y = GET_Y_LPARAM(l);
        return 0;
      }
      case WM_XBUTTONDOWN:
        look(GET_XBUTTON_WPARAM(w) == XBUTTON1 ? -1 : 1, Device::kMouse);  // back, forward
        return TRUE;
      default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
  }

  // A WM_CHAR's UTF-16 unit (keys.cpp): a control character a key, any other text typed, and
  // the key the console would give for it.
  void typed(uint16_t unit) {
    static const CodePageByte console_byte = [](uint32_t code, char& byte) {
      return code_page_byte(console_code_page(), code, byte);
    };
    std::string text, keys;
    switch (window_char(unit, high_surrogate_, console_byte, text, keys)) {
      case Typed::kKey: queue(Event::Type::kKey, Device::kKeys).text = std::move(keys); break;
      case Typed::kText: {
        Event& e = queue(Event::Type::kText, Device::kKeys);
        e.text = std::move(text);
        e.keys = std::move(keys);
        break;
      }
      case Typed::kNothing: break;
    }
  }

  // The last scene: the picture around the labels, then the labels, the band, and black where
  // neither is (a resize not yet laid out): every pixel painted once.
  void show(HDC dc) {
    const Scene& s = scene_;
    RECT client{};
    GetClientRect(window_, &client);
    const RECT room = rect_of(s.room);
    const bool band = s.frame.side != BandSide::kNone && words_.ready();
    int saved = SaveDC(dc);
    ExcludeClipRect(dc, room.left, room.top, room.right, room.bottom);
    if (band) {
      const RECT b = rect_of(s.frame.band);
      ExcludeClipRect(dc, b.left, b.top, b.right, b.bottom);
    }
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RestoreDC(dc, saved);
    saved = SaveDC(dc);
    exclude_labels(dc, s.labels);
    for (const Rect& r : s.mark.edges) ExcludeClipRect(dc, r.x, r.y, r.x + r.w, r.y + r.h);
    picture_.present(dc, room, s.fit);
    RestoreDC(dc, saved);
    draw_mark(dc, s.mark);
    if (s.rubber.on) {
      // The line being drawn, over the picture: light grey, no colour the program draws in.
      HPEN pen = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
      HGDIOBJ was = SelectObject(dc, pen);
      MoveToEx(dc, s.rubber.x1, s.rubber.y1, nullptr);
      LineTo(dc, s.rubber.x2, s.rubber.y2);
      SetPixel(dc, s.rubber.x2, s.rubber.y2, RGB(192, 192, 192));  // LineTo leaves its last out
      SelectObject(dc, was);
      DeleteObject(pen);
    }
    HFONT label_font = s.labels.empty() ? nullptr : words_.font(s.label_px);
    draw_labels(dc, label_font, s.labels);
    if (band) words_.draw(dc, s.frame, s.band, s.line_at, s.line_lines);
  }

  // The point picked, over the picture (whose painting left its place out): its black edges,
  // then the bars in the mark's colour.
  static void draw_mark(HDC dc, const MarkBars& mark) {
    if (mark.fills.empty()) return;
    const HBRUSH colour = CreateSolidBrush(
        RGB((kMarkArgb >> 16) & 0xFF, (kMarkArgb >> 8) & 0xFF, kMarkArgb & 0xFF));
    for (const Rect& r : mark.edges) {
      const RECT at = rect_of(r);
      FillRect(dc, &at, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    for (const Rect& r : mark.fills) {
      const RECT at = rect_of(r);
      FillRect(dc, &at, colour ? colour : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    if (colour) DeleteObject(colour);
  }

  HWND window_ = nullptr;  // set before the shell's open() returns; then only posted to elsewhere
  bool can_ask_ = false;   // set before the shell's open() returns, then only read
  std::deque<Event> events_;  // what the window procedure made of the messages, for next()
  Picture picture_;
  WordsBand words_;
  Scene scene_;             // the scene as last presented, for WM_PAINT
  bool has_scene_ = false;  // none yet: the window is black
  std::string title_;       // the caption as last set
  int wheel_ = 0;           // a fine wheel's turn short of a whole notch
  WINDOWPLACEMENT placement_{};  // where the window was before it took the whole screen
  uint16_t high_surrogate_ = 0;  // a WM_CHAR pair's first half, waiting for its second
};

}  // namespace

std::unique_ptr<Backend> make_window_backend(Surface& surface, KeyQueue& keys) {
  return make_shell(std::make_unique<Win32Driver>(), surface, keys);
}

}  // namespace graph
