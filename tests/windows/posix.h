// posix.h - the few POSIX calls the portable tests make, in Windows' C library's terms; included
// ahead of every test source of the Windows build.
#pragma once

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <stdlib.h>

// An empty value removes the variable: Windows keeps no empty ones.
inline int setenv(const char* name, const char* value, int) { return _putenv_s(name, value); }
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
inline int pipe(int fds[2]) { return _pipe(fds, 1 << 16, _O_BINARY); }
