// command.cpp - a console command's arguments, files and output on Windows. The command line is
// read and files are opened in UTF-16, so that a name of any letters ("Дом\anna.json") arrives
// whole whatever the code page. No Windows shell expands a wildcard for the program it starts,
// so the command does it here, as its users expect of it. A console is written in UTF-16
// (WriteConsoleW): it shows every character its font has, and its code page is left as it was
// for the programs run after; a pipe or a file gets the UTF-8 bytes.
#include "command.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "environment.h"
#include "win32/text.h"

namespace graph {
namespace {

// Where the last part of a path begins: after its last separator, or a drive's colon.
size_t last_part(const std::wstring& path) {
  const size_t at = path.find_last_of(L"\\/:");
  return at == std::wstring::npos ? 0 : at + 1;
}

bool is_pattern(const std::wstring& argument) {
  return !argument.empty() && argument[0] != L'-' &&
         argument.find_first_of(L"*?", last_part(argument)) != std::wstring::npos;
}

// The files (no folders) pattern names, each as the pattern's folder part and the file's name,
// in the order of their names with case ignored (NTFS's own, the one dir lists them in).
std::vector<std::wstring> matching(const std::wstring& pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  });
  const std::wstring folder = pattern.substr(0, last_part(pattern));
  for (std::wstring& name : names) name = folder + name;
  return names;
}

}  // namespace

std::vector<std::string> command_arguments(int, char**) {
  std::vector<std::string> all;
  for (const std::string& argument : arguments()) {
    const std::wstring wide = widen(argument);
    const std::vector<std::wstring> files = is_pattern(wide) ? matching(wide)
                                                             : std::vector<std::wstring>{};
    if (files.empty()) all.push_back(argument);
    for (const std::wstring& file : files) all.push_back(narrow(file));
  }
  return all;
}

std::FILE* open_file(const std::string& path, const char* mode) {
  const std::wstring wide = widen(path);
  // A pattern that matched nothing: no file has * or ? in its name, so there is none by it (the
  // system would call the name an invalid argument).
  if (wide.find_first_of(L"*?", last_part(wide)) != std::wstring::npos) {
    errno = ENOENT;
    return nullptr;
  }
  return _wfopen(wide.c_str(), widen(mode).c_str());
}

bool write_text(std::FILE* stream, const std::string& text) {
  if (std::fflush(stream) != 0) return false;
  const int fd = _fileno(stream);
  HANDLE handle = fd >= 0 ? reinterpret_cast<HANDLE>(_get_osfhandle(fd)) : INVALID_HANDLE_VALUE;
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    const std::wstring wide = widen(text);
    // In pieces: an older console refuses a long write whole. A piece never ends between the two
    // halves of a surrogate pair.
    constexpr size_t kPiece = 4096;
    for (size_t at = 0; at < wide.size();) {
      size_t n = std::min(kPiece, wide.size() - at);
      if (at + n < wide.size() && wide[at + n - 1] >= 0xD800 && wide[at + n - 1] < 0xDC00) --n;
      DWORD written = 0;
      if (!WriteConsoleW(handle, wide.data() + at, static_cast<DWORD>(n), &written, nullptr) ||
          written == 0) {
        return false;
      }
      at += written;
    }
    return true;
  }
  if (fd >= 0) _setmode(fd, _O_BINARY);  // bare line feeds, the same bytes as on other systems
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

}  // namespace graph
