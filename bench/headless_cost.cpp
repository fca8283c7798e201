// headless_cost.cpp - the cost of a whole headless run of the program against its floor.
//
// For each surface size the program runs headless with the demonstration's 15 keys waiting on
// standard input, and, alternating with it, the floor: this tool re-run as a child that
// allocates the surface's bytes, clears them once and frees them. Both are timed from just
// before the fork to just after the wait, so both pay for a process start; the floor's is the
// leaner one (this tool links no SDL, no libpng), which is counted against the program. Peak
// memory is each child's own ru_maxrss from wait4. Prints one tab-separated line per size.
//
// Usage: cszumra_headless_cost [--runs N] [--sizes WxH,WxH,...] PROGRAM
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "child.h"

namespace {

constexpr const char* kKeys = "               ";  // 15 keys: every wait of the demonstration

const char* kDefaultSizes =
    "640x480,1280x1024,1920x1080,2560x1440,3840x2160,4096x4096,7680x4320,8192x8192,"
    "11585x11585,16384x16384";

// The floor child: a fresh allocation of the surface's bytes, cleared once, freed.
int floor_child(size_t bytes) {
  if (bytes == 0) return 0;
  auto* p = static_cast<unsigned char*>(std::malloc(bytes));
  if (!p) return 3;
  // A zero the compiler cannot see, or malloc + memset would become a calloc that touches
  // no page; and the escape keeps the clearing, which nothing reads afterwards.
  volatile int zero = 0;
  std::memset(p, zero, bytes);
  asm volatile("" : : "r"(p) : "memory");
  std::free(p);
  return 0;
}

struct Size {
  int w, h;
  std::string text;
};

std::vector<Size> parse_sizes(const std::string& list) {
  std::vector<Size> sizes;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string item = list.substr(start, end - start);
    Size s{};
    if (std::sscanf(item.c_str(), "%dx%d", &s.w, &s.h) != 2 || s.w < 1 || s.h < 1) {
      std::fprintf(stderr, "cszumra_headless_cost: bad size '%s' (want WxH)\n", item.c_str());
      std::exit(2);
    }
    s.text = item;
    sizes.push_back(s);
    start = end + 1;
  }
  return sizes;
}

struct Sample {
  double seconds;
  long max_rss_kib;
};

Sample run(const ChildSpec& spec, const char* what) {
  Child c = start_child(spec);
  Ended e = wait_child(c);
  if (e.status != 0) {
    std::fprintf(stderr, "cszumra_headless_cost: %s ended with %s\n", what,
                 describe_status(e.status).c_str());
    std::exit(1);
  }
  return Sample{e.ended - c.started, e.max_rss_kib};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--floor") == 0) {
    return floor_child(std::strtoull(argv[2], nullptr, 10));
  }
  DriverArgs args;
  args.runs = 5;
  args.value = kDefaultSizes;
  if (!parse_driver_args(argc, argv, "--sizes", args)) {
    std::fprintf(stderr, "usage: cszumra_headless_cost [--runs N] [--sizes WxH,...] PROGRAM\n");
    return 2;
  }
  const int runs = args.runs;
  const std::string& program = args.program;
  const std::string self = self_path();

  // What starting a child costs at all: this tool re-run, allocating nothing.
  std::vector<double> empty;
  for (int r = 0; r < runs; ++r) {
    ChildSpec spec;
    spec.args = {self, "--floor", "0"};
    empty.push_back(run(spec, "the empty child").seconds);
  }
  std::printf("# an empty child process (start, exit, wait): %.2f ms, median of %d\n",
              median(empty) * 1e3, runs);
  std::printf(
      "# surface\tpixels\trun_ms\tfloor_ms\tratio\trun_bytes_per_pixel\t"
      "floor_bytes_per_pixel\n");
  std::fflush(stdout);

  for (const Size& s : parse_sizes(args.value)) {
    const double pixels = static_cast<double>(s.w) * s.h;
    ChildSpec program_spec;
    program_spec.args = {program};
    program_spec.set_env = {{"CSZUMRA_HEADLESS", "1"}, {"CSZUMRA_SURFACE", s.text}};
    program_spec.unset_env = {"CSZUMRA_TRACE", "CSZUMRA_SNAPSHOTS"};
    program_spec.input = kKeys;
    ChildSpec floor_spec;
    floor_spec.args = {self, "--floor", std::to_string(static_cast<size_t>(s.w) * s.h)};
    std::vector<double> run_s, floor_s;
    long run_rss = 0, floor_rss = 0;
    for (int r = 0; r < runs; ++r) {  // alternating, so both see the same machine
      Sample p = run(program_spec, "the program");
      Sample f = run(floor_spec, "the floor");
      run_s.push_back(p.seconds);
      floor_s.push_back(f.seconds);
      run_rss = std::max(run_rss, p.max_rss_kib);
      floor_rss = std::max(floor_rss, f.max_rss_kib);
    }
    const double run_ms = median(run_s) * 1e3, floor_ms = median(floor_s) * 1e3;
    std::printf("%s\t%.0f\t%.2f\t%.2f\t%.2f\t%.3f\t%.3f\n", s.text.c_str(), pixels, run_ms,
                floor_ms, run_ms / floor_ms, run_rss * 1024.0 / pixels,
                floor_rss * 1024.0 / pixels);
    std::fflush(stdout);
  }
  return 0;
}
