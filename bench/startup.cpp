// startup.cpp - how long the program takes to have its window on the screen, painted.
//
// Starts an X server of its own (Xvfb -displayfd), then runs the program in a window again and
// again, its trace going to a file: the program writes "InitGraph W H" there, flushed, only once
// the window has painted, so the time from just before the fork to that line appearing is the
// start-up. Beside it, as the floor, this tool re-run as the least an SDL program does to paint
// a window (initialise, create the window, a renderer and a streaming texture, present once),
// timed to the same kind of line. Then the program gets its 15 keys and ends. Prints the medians.
//
// With --desktop, Debian's openbox manages the screen (its own configuration): the program
// opens maximized and waits for the frame, and the floor's window is created maximized
// (SDL_WINDOW_MAXIMIZED at the usable size), so both wait for the same window manager.
//
// Usage: cszumra_startup [--desktop] [--runs N] [--surface WxH] PROGRAM
#include <SDL.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "child.h"

namespace {

constexpr const char* kKeys = "               ";  // 15 keys: every wait of the demonstration
constexpr double kBudgetMs = 100;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "cszumra_startup: %s\n", why.c_str());
  std::exit(1);
}

// The floor child: an SDL window painted once, then "InitGraph W H" in the trace file; it stays
// until its standard input ends, as the program does while it waits for keys. Maximized, it is
// created so at the display's usable size, and painted at once, whatever the window manager does.
int bare_window(const char* trace, int w, int h, bool maximized) {
  // The same presentation as the program's window: software renderer, plain X11 framebuffer.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 3;
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (maximized) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 3;
    w = usable.w;
    h = usable.h;
    flags |= SDL_WINDOW_MAXIMIZED;
  }
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window) return 3;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 3;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!texture) return 3;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return 3;
  std::memset(pixels, 0, static_cast<size_t>(pitch) * h);
  SDL_UnlockTexture(texture);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  std::FILE* f = std::fopen(trace, "w");
  if (!f) return 3;
  std::fprintf(f, "InitGraph %d %d\n", w, h);
  std::fflush(f);
  char c;
  while (read(0, &c, 1) > 0) {
  }
  std::fclose(f);
  SDL_Quit();
  return 0;
}

// Starts Xvfb on a free display of its own choosing; returns the display name (":N").
std::string start_xvfb(pid_t& pid) {
  int fds[2];
  if (pipe(fds) != 0) fail("no pipe for Xvfb");
  pid = fork();
  if (pid < 0) fail("cannot fork for Xvfb");
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server goes with this tool, however it ends
    close(fds[0]);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) dup2(null, 1), dup2(null, 2);
    std::string fd = std::to_string(fds[1]);
    // -noreset: the server would start afresh as each run's program leaves, and drop the next
    // one if it connected just then.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) fail("Xvfb did not start (is the xvfb package installed?)");
  return ":" + number;
}

// Starts Debian's openbox on display and waits until it manages the screen; its pid.
pid_t start_openbox(const std::string& display) {
  pid_t pid = fork();
  if (pid < 0) fail("cannot fork for openbox");
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) dup2(null, 1), dup2(null, 2);
    setenv("DISPLAY", display.c_str(), 1);
    execlp("openbox", "openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  Display* x = XOpenDisplay(display.c_str());
  if (!x) fail("cannot open display " + display);
  Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  for (int tries = 0;; ++tries) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, AnyPropertyType, &type,
                       &format, &count, &left, &data);
    if (data) XFree(data);
    if (count == 1) break;
    if (tries == 2000) fail("openbox did not start (is the openbox package installed?)");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  XCloseDisplay(x);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // settled before the first run
  return pid;
}

// Waits until the trace file holds an "InitGraph" line with a real size; the time it appeared.
double wait_for_painted(const std::string& trace, Child& child, double timeout) {
  const double until = child.started + timeout;
  for (;;) {
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line) && !in.eof()) {  // a line without its newline is still coming
      if (line.rfind("InitGraph ", 0) == 0 && line != "InitGraph 0 0") return now_seconds();
    }
    Ended e;
    if (wait_child_for(child, 0, e)) {
      fail("the program ended with " + describe_status(e.status) + " before it painted");
    }
    if (now_seconds() > until) {
      kill(child.pid, SIGKILL);
      wait_child(child);
      fail("no InitGraph line in " + trace + " after " + std::to_string(timeout) + " s");
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// One start-up: the child started, timed to its line, then sent its keys and waited for.
double time_one(const ChildSpec& spec, const std::string& trace) {
  std::remove(trace.c_str());
  Child c = start_child(spec);
  double painted = wait_for_painted(trace, c, 20);
  end_input(c, kKeys);
  Ended e;
  if (!wait_child_for(c, 20, e)) {
    kill(c.pid, SIGKILL);
    wait_child(c);
    fail(spec.args[0] + " did not end after its keys");
  }
  if (e.status != 0) fail(spec.args[0] + " ended with " + describe_status(e.status));
  return painted - c.started;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "--bare-window") == 0) {
    return bare_window(argv[2], std::atoi(argv[3]), std::atoi(argv[4]),
                       std::strcmp(argv[5], "maximized") == 0);
  }
  const bool desktop = argc > 1 && std::strcmp(argv[1], "--desktop") == 0;
  if (desktop) argv[1] = argv[0], ++argv, --argc;
  DriverArgs args;
  args.runs = 9;
  if (!parse_driver_args(argc, argv, "--surface", args)) {
    std::fprintf(stderr, "usage: cszumra_startup [--desktop] [--runs N] [--surface WxH] PROGRAM\n");
    return 2;
  }
  const int runs = args.runs;
  const std::string &surface = args.value, &program = args.program;
  int w = 1920, h = 1080;  // the X server's screen, which the program fills by default
  if (!surface.empty() && std::sscanf(surface.c_str(), "%dx%d", &w, &h) != 2) {
    fail("bad --surface '" + surface + "' (want WxH)");
  }

  pid_t xvfb = -1;
  const std::string display = start_xvfb(xvfb);
  const pid_t openbox = desktop ? start_openbox(display) : -1;
  char dir_template[] = "/tmp/cszumra_startup.XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (!dir) fail("cannot make a temporary folder");
  const std::string trace = std::string(dir) + "/trace";

  ChildSpec program_spec;
  program_spec.args = {program};
  program_spec.set_env = {{"DISPLAY", display}, {"CSZUMRA_TRACE", trace}};
  program_spec.unset_env = {"CSZUMRA_HEADLESS", "CSZUMRA_SNAPSHOTS", "WAYLAND_DISPLAY"};
  program_spec.keep_stdin_open = true;
  if (!surface.empty()) program_spec.set_env.push_back({"CSZUMRA_SURFACE", surface});
  ChildSpec floor_spec;
  const bool maximized = desktop && surface.empty();  // as the program opens then
  floor_spec.args = {self_path(), "--bare-window", trace, std::to_string(w), std::to_string(h),
                     maximized ? "maximized" : "sized"};
  floor_spec.set_env = {{"DISPLAY", display}};
  floor_spec.unset_env = {"WAYLAND_DISPLAY"};
  floor_spec.keep_stdin_open = true;

  std::vector<double> ours, bare;
  for (int r = 0; r < runs; ++r) {  // alternating, so both see the same server and machine
    ours.push_back(time_one(program_spec, trace) * 1e3);
    bare.push_back(time_one(floor_spec, trace) * 1e3);
    std::printf("run %d: program %.1f ms, bare SDL window %.1f ms\n", r + 1, ours.back(),
                bare.back());
  }
  const double m = median(ours), f = median(bare);
  std::printf(
      "median of %d: program %.1f ms (%.2f of the %.0f ms budget), bare SDL window "
      "%.1f ms (program / bare %.2f), surface %s%s\n",
      runs, m, m / kBudgetMs, kBudgetMs, f, m / f,
      surface.empty() ? "filling the 1920x1080 screen" : surface.c_str(),
      desktop ? ", under openbox, both maximized" : "");

  std::remove(trace.c_str());
  rmdir(dir);
  if (openbox > 0) kill(openbox, SIGTERM), waitpid(openbox, nullptr, 0);
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  return 0;
}
