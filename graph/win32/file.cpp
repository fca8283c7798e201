// file.cpp - a small file written whole on Windows: aside, then moved over it. The path is opened
// as UTF-16 (any letters, whatever the code page), and the bytes are written as they are.
#include "file.h"

#include <windows.h>

#include "core/settings.h"
#include "win32/text.h"

namespace graph {
namespace {

std::string failure(const std::string& what, const std::string& path, const std::string& reason) {
  return "cszumra: cannot write " + what + " " + quoted(path) + ": " + reason;
}

// Beside the target, so that the move replaces it on the same volume.
std::wstring aside(const std::string& path) {
  return widen(path) + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
}

}  // namespace

bool can_write_file(const std::string& what, const std::string& path, std::string& why) {
  if (path.empty()) {
    why = "cszumra: " + what + " has an empty name";
    return false;
  }
  const DWORD attributes = GetFileAttributesW(widen(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    why = failure(what, path, "it is a folder");
    return false;
  }
  const std::wstring temporary = aside(path);
  HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    why = failure(what, path, system_message(GetLastError()));
    return false;
  }
  CloseHandle(handle);
  return true;
}

bool write_file(const std::string& what, const std::string& path, const std::string& text,
                std::string& why) {
  const std::wstring temporary = aside(path);
  HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    why = failure(what, path, system_message(GetLastError()));
    return false;
  }
  DWORD error = 0, written = 0;
  if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
      written != text.size()) {
    error = GetLastError();
    if (error == 0) error = ERROR_WRITE_FAULT;
  }
  if (!CloseHandle(handle) && error == 0) error = GetLastError();
  if (error == 0 &&
      !MoveFileExW(temporary.c_str(), widen(path).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    error = GetLastError();
  }
  if (error != 0) {
    DeleteFileW(temporary.c_str());
    why = failure(what, path, system_message(error));
    return false;
  }
  return true;
}

}  // namespace graph
