// launch.cpp - for windows_test.py: starts a program as Windows itself would, from outside a
// console, and says what it showed.
//
// Usage: launch [--without NAME]... [--no-console] PROGRAM [ARGUMENT]...
//   PROGRAM         a program, or a shortcut (.lnk): then its target with its arguments, and
//                   the ARGUMENTs after them, as Explorer starts it
//   --without NAME  NAME taken out of the program's environment (Wine hands every variable of
//                   the Linux side over: LANG among them, which no Windows sets)
//   --no-console    started as from Explorer: no console of its own or of ours to attach to, no
//                   standard handles. Each message box it shows (the dialogs' window class,
//                   "#32770", of its process) is read, its caption and text written on standard
//                   output as UTF-8 ("caption\ntext\n"), and closed.
// Ends with the program's exit code (255 when it could not be started).
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// One argument as CommandLineToArgvW reads it back.
std::wstring quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

std::string utf8(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

struct Boxes {
  DWORD process;
  std::vector<HWND> found;
};

BOOL CALLBACK box_of(HWND window, LPARAM boxes_address) {
  auto* boxes = reinterpret_cast<Boxes*>(boxes_address);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (process == boxes->process && std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(window)) {
    boxes->found.push_back(window);
  }
  return TRUE;
}

std::wstring text_of(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A shortcut's target and its arguments, quoted as a command line; empty if it is none.
std::wstring shortcut_line(const wchar_t* path) {
  std::wstring line;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IShellLinkW, reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(path, STGM_READ))) {
    wchar_t target[MAX_PATH] = {}, arguments[1024] = {};
    if (SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
        SUCCEEDED(link->GetArguments(arguments, 1024))) {
      line = quoted(target) + (arguments[0] ? L" " + std::wstring(arguments) : L"");
    }
  }
  if (file) file->Release();
  if (link) link->Release();
  return line;
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  int at = 1;
  bool no_console = false;
  for (; at < count; ++at) {
    if (std::wcscmp(argv[at], L"--without") == 0 && at + 1 < count) {
      SetEnvironmentVariableW(argv[++at], nullptr);
    } else if (std::wcscmp(argv[at], L"--no-console") == 0) {
      no_console = true;
    } else {
      break;
    }
  }
  if (at >= count) return 255;
  const size_t length = std::wcslen(argv[at]);
  const bool is_shortcut = length > 4 && _wcsicmp(argv[at] + length - 4, L".lnk") == 0;
  std::wstring line = is_shortcut ? shortcut_line(argv[at]) : quoted(argv[at]);
  if (line.empty()) return 255;
  for (int i = at + 1; i < count; ++i) line += L" " + quoted(argv[i]);
  _setmode(_fileno(stdout), _O_BINARY);  // bare line feeds, as the test reads them

  STARTUPINFOW start = {};
  start.cb = sizeof start;
  DWORD flags = 0;
  BOOL inherit = TRUE;
  if (no_console) {
    FreeConsole();  // nothing of ours to attach to
    flags = DETACHED_PROCESS;
    inherit = FALSE;
  } else {
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION started = {};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, inherit, flags, nullptr, nullptr,
                      &start, &started)) {
    std::fprintf(stderr, "launch: cannot start the program (error %lu)\n", GetLastError());
    return 255;
  }
  while (WaitForSingleObject(started.hProcess, 100) == WAIT_TIMEOUT) {
    if (!no_console) continue;
    Boxes boxes{started.dwProcessId, {}};
    EnumWindows(box_of, reinterpret_cast<LPARAM>(&boxes));
    for (HWND box : boxes.found) {
      // A message box's text is its static control of the identifier 0xFFFF.
      const std::string said =
          utf8(text_of(box)) + "\n" + utf8(text_of(GetDlgItem(box, 0xFFFF))) + "\n";
      std::fwrite(said.data(), 1, said.size(), stdout);
      std::fflush(stdout);
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    if (!boxes.found.empty()) Sleep(500);  // the box goes before it is looked for again
  }
  DWORD code = 255;
  GetExitCodeProcess(started.hProcess, &code);
  return static_cast<int>(code);
}
