// text.h - the words Windows takes and gives: UTF-16 from the layer's UTF-8, and the system's
// own message for an error code.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace graph {

// UTF-8 as UTF-16, for the W functions (a caption with "—" and "²", a path of any letters). A malformed byte becomes
// U+FFFD, as the system converts it.
std::wstring widen(const std::string& utf8);

// UTF-16 as UTF-8: what a keyboard typed, for the layer (a lone surrogate becomes U+FFFD).
std::string narrow(const std::wstring& utf16);

// The code page whose bytes the console gives a program's keys in: its console's input code page
// when the process has a console (a Command Prompt's, attached to), else the one a console opens
// with, the system locale's OEM code page (852 on a Hungarian Windows). Not GetOEMCP(): the
// manifest's UTF-8 makes that 65001 in this process, though no console is.
unsigned console_code_page();

// The byte code (a Unicode code point) has in code page code_page, as the console converts a
// character typed: exactly, no look-alike in its place (ő is no o). False where the code page has
// no such byte: none at all, or only a sequence of several (UTF-8, a double-byte code page).
bool code_page_byte(unsigned code_page, uint32_t code, char& byte);

// Names the calling thread as debuggers and Process Explorer show it, where the system can
// (Windows 10 1607 on); elsewhere nothing happens.
void name_this_thread(const wchar_t* name);

// The system's message for error (GetLastError's), one line without its end, in English where
// the system has it; "error N" when it has none.
std::string system_message(DWORD error);

}  // namespace graph
