// text.h - the words Windows takes and gives: UTF-16 from the layer's UTF-8, and the system's
// own message for an error code.
#pragma once

#include <windows.h>

#include <string>

namespace graph {

// UTF-8 as UTF-16, for the W functions (a caption with "—" and "²", a path of any letters). A malformed byte becomes
// U+FFFD, as the system converts it.
std::wstring widen(const std::string& utf8);

// UTF-16 as UTF-8: what a keyboard typed, for the layer (a lone surrogate becomes U+FFFD).
std::string narrow(const std::wstring& utf16);

// Names the calling thread as debuggers and Process Explorer show it, where the system can
// (Windows 10 1607 on); elsewhere nothing happens.
void name_this_thread(const wchar_t* name);

// The system's message for error (GetLastError's), one line without its end, in English where
// the system has it; "error N" when it has none.
std::string system_message(DWORD error);

}  // namespace graph
