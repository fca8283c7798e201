// text.cpp - UTF-8 to UTF-16 and back, and the system's error messages as one line.
#include "win32/text.h"

namespace graph {

namespace {

// Called twice over: first for the length, then to fill a string of that size. As the byte count
// is given, n counts no terminating null: "é", two bytes in UTF-8, gives n = 1.
std::wstring to_wide(UINT code_page, const std::string& text) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered before the
  // call.
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
  // A refused conversion gives n = 0, and the caller gets an empty string.
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), n);
  return wide;
}

}  // namespace

std::wstring widen(const std::string& utf8) { return to_wide(CP_UTF8, utf8); }

std::string narrow(const std::wstring& utf16) {
  if (utf16.empty()) return std::string();
  const int size = static_cast<int>(utf16.size());
  // For CP_UTF8 the last two arguments, the default character and its flag, must be null or the
  // call fails.
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), n, nullptr, nullptr);
  return text;
}

unsigned console_code_page() {
  if (const UINT console = GetConsoleCP()) return console;  // 0: no console
  DWORD oem = 0;
  if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTCODEPAGE | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&oem), sizeof oem / sizeof(wchar_t)) > 0 &&
      oem > 1) {  // 0 and 1: CP_ACP and CP_OEMCP, a locale with no code page of its own
    return oem;
  }
  return GetOEMCP();
}

bool code_page_byte(unsigned code_page, uint32_t code, char& byte) {
  if (code_page == CP_UTF8 || code > 0x10FFFF) return false;  // no character of one byte there
  wchar_t units[2];
  int count = 1;
  if (code < 0x10000) {
    units[0] = static_cast<wchar_t>(code);
  } else {
    units[0] = static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    count = 2;
  }
  char bytes[8];
  BOOL lacks = FALSE;
  // A code page that takes no flags (the ISO 2022 ones, UTF-7) fails here: no byte, as none is
  // sure.
  const int n = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, units, count, bytes,
                                    sizeof bytes, nullptr, &lacks);
  if (n != 1 || lacks) return false;
  byte = bytes[0];
  return true;
}

void name_this_thread(const wchar_t* name) {
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  // Looked up at run time, since a direct import would keep the program from starting where the
  // function is absent.
  auto set_description = reinterpret_cast<SetDescription>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  if (set_description) set_description(GetCurrentThread(), name);
}

std::string system_message(DWORD error) {
  char text[512] = {};
  // Without IGNORE_INSERTS, a message holding %1 would call for arguments that are not passed
  // here.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, sizeof text,
                           nullptr);
  if (n == 0) {
    // Language 0 lets the system search its own order of languages.
    n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, text, sizeof text, nullptr);
  }
  std::string message(text, n);
  // The system ends its messages with a full stop and a line end; a line of ours goes on.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  if (message.empty()) message = "error " + std::to_string(error);
  return message;
}

}  // namespace graph
