// file.cpp - a small file written whole on a POSIX system: aside, then renamed over it.
#include "file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/settings.h"

namespace graph {
namespace {

std::string failure(const std::string& what, const std::string& path, const std::string& reason) {
  return "cszumra: cannot write " + what + " " + quoted(path) + ": " + reason;
}

// Beside the target, so that rename() replaces it in one step on the same file system.
std::string aside(const std::string& path) {
  return path + "." + std::to_string(getpid()) + ".tmp";
}

// Writes all of text to fd; the error number, or 0.
int write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

bool can_write_file(const std::string& what, const std::string& path, std::string& why) {
  struct stat there;
  if (path.empty()) {
    why = "cszumra: " + what + " has an empty name";
    return false;
  }
  if (stat(path.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) {
    why = failure(what, path, "it is a folder");
    return false;
  }
  const std::string temporary = aside(path);
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    why = failure(what, path, std::strerror(errno));
    return false;
  }
  close(fd);
  unlink(temporary.c_str());
  return true;
}

bool write_file(const std::string& what, const std::string& path, const std::string& text,
                std::string& why) {
  const std::string temporary = aside(path);
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    why = failure(what, path, std::strerror(errno));
    return false;
  }
  int error = write_all(fd, text);
  // close can report a failure of the last write (NFS, quotas) that nothing reported before.
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    why = failure(what, path, std::strerror(error));
    return false;
  }
  return true;
}

}  // namespace graph
