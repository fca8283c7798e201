// environment.cpp - the settings' sources on Windows: the variables and the command line as the
// system keeps them, in UTF-16, so that a path of any letters arrives whole whatever the code
// page (the C library's getenv would hand "Ő" over as "O" on code page 1252); and the user's
// preferred UI languages, which Windows says in place of the locale's variables.
#include "environment.h"

#include <windows.h>
#include <shellapi.h>

#include "win32/text.h"

namespace graph {

std::optional<std::string> variable(const char* name) {
  const std::wstring wide_name = widen(name);
  std::wstring value(64, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetEnvironmentVariableW(wide_name.c_str(), value.data(),
                                            static_cast<DWORD>(value.size()));
    if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    if (n < value.size()) {  // the value and its end (0 also for a value that is empty)
      value.resize(n);
      return narrow(value);
    }
    value.resize(n);  // the size it needs, its end included
  }
}

std::vector<std::string> arguments() {
  std::vector<std::string> all;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return all;
  for (int i = 1; i < count; ++i) all.push_back(narrow(argv[i]));
  LocalFree(argv);
  return all;
}

std::vector<std::string> preferred_languages() {
  std::vector<std::string> names;
  ULONG count = 0, size = 0;
  if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
    std::wstring list(size, L'\0');
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, list.data(), &size)) {
      for (const wchar_t* name = list.c_str(); *name; name += wcslen(name) + 1) {
        names.push_back(narrow(name));
      }
    }
  }
  if (names.empty()) {
    // No list (an older system): the one UI language, by its name.
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                         LOCALE_NAME_MAX_LENGTH, 0) > 0) {
      names.push_back(narrow(name));
    }
  }
  return names;
}

}  // namespace graph
