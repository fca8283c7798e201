// command.h - what a console command beside the program (cszumra-results) needs of its system,
// none of the layer's window, terminal or drawing: its arguments as UTF-8, a file opened by its
// UTF-8 name, and text written to a standard stream so that whoever reads it sees its characters.
//
// posix/command.cpp: main's arguments as they came (the shell has expanded their wildcards),
// fopen, the bytes as they are. win32/command.cpp: the command line in UTF-16, an argument with
// * or ? in its last part expanded to the files it names (cmd and PowerShell pass it on as typed),
// _wfopen, a console written in its own characters (WriteConsoleW), a pipe or a file UTF-8 bytes
// with bare line feeds, as on every other system.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace graph {

// The command's arguments after its name. A pattern that names no file stays as it was typed,
// as a shell leaves it, so that the command can say it found nothing by that name.
std::vector<std::string> command_arguments(int argc, char** argv);

// The file at path (UTF-8), opened with std::fopen's mode; nullptr and errno on a failure.
std::FILE* open_file(const std::string& path, const char* mode);

// Writes text (UTF-8) on stream, which is stdout or stderr; false when it could not be written.
bool write_text(std::FILE* stream, const std::string& text);

}  // namespace graph
