// key_events.cpp - window key events to keys. Reads the event's fields only; calls no SDL function.
//
// Characters arrive as text input, already shaped by the keyboard layout, Shift and dead keys; a
// key-down only adds what text input never carries: Enter, Esc, Backspace, Tab, Ctrl+letter and
// the keys without a character.
#include "sdl/key_events.h"

#include "core/keys.h"

namespace graph {
namespace {

// The keys without a character, by what the key means in the layout; 0 if not one of them.
uint8_t scan_of_sym(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_UP: return kScanUp;
    case SDLK_DOWN: return kScanDown;
    case SDLK_LEFT: return kScanLeft;
    case SDLK_RIGHT: return kScanRight;
    case SDLK_HOME: return kScanHome;
    case SDLK_END: return kScanEnd;
    case SDLK_PAGEUP: return kScanPgUp;
    case SDLK_PAGEDOWN: return kScanPgDn;
    case SDLK_INSERT: return kScanIns;
    case SDLK_DELETE: return kScanDel;
    case SDLK_F11: return kScanF11;
    case SDLK_F12: return kScanF12;
    default:
      if (sym >= SDLK_F1 && sym <= SDLK_F10) return static_cast<uint8_t>(kScanF1 + (sym - SDLK_F1));
      return 0;
  }
}

// The keypad's second meaning, which it has while Num Lock is off (and then types no text).
uint8_t scan_of_keypad(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_KP_7: return kScanHome;
    case SDL_SCANCODE_KP_8: return kScanUp;
    case SDL_SCANCODE_KP_9: return kScanPgUp;
    case SDL_SCANCODE_KP_4: return kScanLeft;
    case SDL_SCANCODE_KP_6: return kScanRight;
    case SDL_SCANCODE_KP_1: return kScanEnd;
    case SDL_SCANCODE_KP_2: return kScanDown;
    case SDL_SCANCODE_KP_3: return kScanPgDn;
    case SDL_SCANCODE_KP_0: return kScanIns;
    case SDL_SCANCODE_KP_PERIOD: return kScanDel;
    default: return 0;
  }
}

}  // namespace

void window_key_down(const SDL_Keysym& key_sym, std::string& out) {
  switch (key_sym.sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: out.push_back('\r'); return;
    case SDLK_ESCAPE: out.push_back('\x1b'); return;
    case SDLK_BACKSPACE: out.push_back('\b'); return;
    case SDLK_TAB: out.push_back('\t'); return;
    default: break;
  }
  // Ctrl together with Alt is AltGr on some systems, which types text of its own.
  bool ctrl = (key_sym.mod & KMOD_CTRL) && !(key_sym.mod & (KMOD_ALT | KMOD_MODE));
  if (ctrl && key_sym.sym >= SDLK_a && key_sym.sym <= SDLK_z) {
    out.push_back(static_cast<char>(key_sym.sym - SDLK_a + 1));
    return;
  }
  if (uint8_t scan = scan_of_sym(key_sym.sym)) {
    push_scan_key(scan, out);
    return;
  }
  if (!(key_sym.mod & KMOD_NUM)) {
    if (uint8_t scan = scan_of_keypad(key_sym.scancode)) push_scan_key(scan, out);
  }
}

int window_look_steps(const SDL_Keysym& key_sym) {
  const bool ctrl = (key_sym.mod & KMOD_CTRL) && !(key_sym.mod & (KMOD_ALT | KMOD_MODE));
  if (!ctrl) return 0;
  uint8_t scan = scan_of_sym(key_sym.sym);
  if (!scan && !(key_sym.mod & KMOD_NUM)) scan = scan_of_keypad(key_sym.scancode);
  if (scan == kScanLeft) return -1;
  if (scan == kScanRight) return 1;
  return 0;
}

bool window_labels_key(const SDL_Keysym& key_sym) {
  const bool ctrl = (key_sym.mod & KMOD_CTRL) && !(key_sym.mod & (KMOD_ALT | KMOD_MODE));
  return ctrl && key_sym.sym == SDLK_l;
}

}  // namespace graph
