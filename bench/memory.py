#!/usr/bin/python3
"""Peak memory of whole runs with looking back, in the window and in the page, at large surfaces;
and the largest surface's first picture beside the headless run's set-up at that size.

    bench/memory.py [--sizes WxH,...] [--screen WxH] [--skip-window] [--skip-page]
                    [BUILD_DIR [BUILD_WEB_DIR]]          (default build, build-web)

- the window: the program under an Xvfb of its own (a --screen screen, default 1600x900, no
  window manager: the window is the screen), its keys typed into its standard input (as many as
  a headless run at the size waits for, which also says when each wait begins); at every
  key wait the mouse wheel goes three stages back and three forward, and at the last one back to
  the first stage kept and forward again to the live picture. Its peak resident memory is its
  own ru_maxrss (VmHWM) from wait4. The fixed part is the same run at a 1 x 1 surface.
- the page: a fresh headless Chromium for each size (--window-size the screen), the page from
  file://?surface=WxH, each key typed once its wait's stage is recorded, the buttons "earlier"
  and "later" pressed as above. Then the module's memory (its size, which never shrinks: its
  peak) and the peak resident memory (VmHWM) of the renderer process, found by its command line
  in /proc; and of the browser's other processes, for the record.
- the bound: 2.2 bytes per surface pixel + 16 per shown pixel + the fixed part; shown pixels are
  the screen's (window) or the page's room for the picture in device pixels, the most either can
  show. Printed beside it: (peak - fixed part) / surface pixels.
- the first picture: from just before the fork to the window's caption saying it waits (the
  window thread sets it once the first wait's picture is on the screen), beside a headless run
  at the same size whose standard input is empty, so that it ends at its first key wait.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

PER_SURFACE, PER_SHOWN = 2.2, 16  # the bound: bytes per surface pixel, per shown pixel


def fail(why):
    sys.exit(f"bench/memory.py: {why}")


def until(ready, what, timeout=120, step=0.005):
    end = time.monotonic() + timeout
    while True:
        value = ready()
        if value:
            return value
        if time.monotonic() > end:
            fail(f"timed out: {what}")
        time.sleep(step)


def start_xvfb(screen):
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", screen + "x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=[write],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            fail("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


class WindowRun:
    """The program in a window, its keys on standard input, the wheel through xdotool."""

    def __init__(self, program, display, size, tmp):
        self.display, self.trace = display, f"{tmp}/trace"
        if os.path.exists(self.trace):
            os.remove(self.trace)
        env = {k: v for k, v in os.environ.items()
               if k not in ("CSZUMRA_HEADLESS", "CSZUMRA_SNAPSHOTS", "WAYLAND_DISPLAY")}
        env.update(DISPLAY=display, CSZUMRA_SURFACE=size, CSZUMRA_TRACE=self.trace)
        self.started = time.monotonic()
        self.child = subprocess.Popen([program], env=env, stdin=subprocess.PIPE,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.window = None

    def x(self, *args):
        run = subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display),
                             capture_output=True, text=True)
        return run.stdout.strip() if run.returncode == 0 else None

    def alive(self):
        if self.child.poll() is not None:
            fail(f"the program ended with {self.child.returncode} after {self.keys_read()} keys: "
                 + self.child.stderr.read().decode(errors="replace"))

    def title(self):
        if not self.window:
            found = self.x("search", "--onlyvisible", "--pid", str(self.child.pid), "--name",
                           "cszumra")
            self.window = found.split()[0] if found else None
        return self.x("getwindowname", self.window) if self.window else None

    def until_title(self, part):
        def ready():
            self.alive()
            t = self.title()
            return t is not None and part in t
        until(ready, f"the caption {part!r} (it is {self.title()!r})", step=0.002)

    def lines(self):
        if not os.path.exists(self.trace):
            return 0
        with open(self.trace) as f:
            return sum(1 for _ in f)

    def asleep(self):
        """The program's own thread is blocked (in the key wait, once its step is drawn)."""
        self.alive()
        with open(f"/proc/{self.child.pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "S"

    def keys_read(self):
        with open(self.trace) as f:
            return sum(1 for line in f if line.startswith("ReadKey "))

    def key(self, n):
        self.child.stdin.write(b" ")
        self.child.stdin.flush()
        until(lambda: self.keys_read() >= n or self.alive(), f"key {n} read")

    def look(self, button, stage, newest):
        self.x("mousemove", "--window", self.window, "0", "0", "click", button)  # 1 x 1 too
        self.until_title(f"stage {stage} of {newest}" if stage < newest else "press a key")

    def end(self):
        self.child.stdin.close()
        _, status, usage = os.wait4(self.child.pid, 0)
        self.child.returncode = os.waitstatus_to_exitcode(status)
        if self.child.returncode != 0:
            fail(f"the program ended with {self.child.returncode} after {self.keys_read()} keys: "
                 + self.child.stderr.read().decode(errors="replace"))
        return usage.ru_maxrss * 1024


def traced_waits(program, size, tmp):
    """A headless run's trace: how many lines come before each key wait's ReadKey line."""
    env = dict(os.environ, CSZUMRA_HEADLESS="1", CSZUMRA_SURFACE=size,
               CSZUMRA_TRACE=f"{tmp}/headless")
    subprocess.run([program], env=env, input=b" " * 64, capture_output=True, check=True)
    with open(f"{tmp}/headless") as f:
        lines = f.read().splitlines()
    return [i for i, line in enumerate(lines) if line.startswith("ReadKey ")]


def window_run(program, display, size, tmp):
    """A whole run with looking back; its peak resident bytes and its first picture's time."""
    waits = traced_waits(program, size, tmp)
    run = WindowRun(program, display, size, tmp)
    first = None
    for n, lines in enumerate(waits, 1):
        # Waiting: the step's calls all traced, the program's thread asleep, the caption saying
        # so (the window thread sets it once the step's picture is on the screen).
        until(lambda: run.lines() >= lines and run.asleep(), f"wait {n} at {size}")
        run.until_title("press a key to go on")
        if first is None:
            first = time.monotonic() - run.started
        back = n - 1 if n == len(waits) else min(3, n - 1)
        for k in range(1, back + 1):
            run.look("4", n - k, n)
        for k in range(back - 1, -1, -1):
            run.look("5", n - k, n)
        run.key(n)
    return run.end(), first


def headless_setup(program, size):
    """A headless run at size whose keyboard input is empty: it ends at its first key wait."""
    env = dict(os.environ, CSZUMRA_HEADLESS="1", CSZUMRA_SURFACE=size)
    start = time.monotonic()
    run = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True)
    took = time.monotonic() - start
    if b"keyboard input ended" not in run.stderr:
        fail(f"the headless run at {size}: {run.stderr!r}")
    return took


def pixels(size):
    w, h = map(int, size.split("x"))
    return w * h


def report(where, size, peak, fixed, shown):
    surface = pixels(size)
    per = (peak - fixed) / surface
    bound = PER_SURFACE * surface + PER_SHOWN * shown + fixed
    verdict = "within" if peak <= bound else "OVER"
    print(f"{where:<28}{size:>12}{peak / 2**20:>11.1f}{per:>9.3f}"
          f"{bound / 2**20:>11.1f}  {verdict}", flush=True)


def heading(what, fixed, shown):
    print(f"\n{what}: fixed part {fixed / 2**20:.1f} MiB, {shown} shown pixels")
    print(f"{'':<28}{'surface':>12}{'peak MiB':>11}{'B/pixel':>9}{'bound MiB':>11}")


def window_bench(program, sizes, screen, largest_setup):
    tmp = tempfile.mkdtemp(prefix="cszumra_memory.")
    server, display = start_xvfb(screen)
    try:
        shown = pixels(screen)
        fixed, _ = window_run(program, display, "1x1", tmp)
        heading(f"the window on a {screen} screen (VmHWM)", fixed, shown)
        for size in sizes:
            peak, first = window_run(program, display, size, tmp)
            report("window", size, peak, fixed, shown)
            if size == sizes[-1]:
                print(f"first picture at {size}: {first * 1e3:.0f} ms, headless set-up "
                      f"{largest_setup * 1e3:.0f} ms: {first / largest_setup:.2f} x (goal <= 2)")
    finally:
        server.terminate()
        server.wait()


def processes(root):
    """The processes under root (chromedriver: the browser it started and the browser's own
    children), by kind (--type=renderer, gpu-process, ...; the browser itself): their VmHWM."""
    parents, found = {}, {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            stat = open(f"/proc/{pid}/stat").read()
            parents[int(pid)] = int(stat.rsplit(")", 1)[1].split()[1])
        except OSError:
            continue
    def under(pid):
        while pid in parents:
            if pid == root:
                return True
            pid = parents[pid]
        return False
    for pid in parents:
        if pid == root or not under(pid):
            continue
        try:
            # A child of the browser rewrites its command line as one string: no NULs between.
            args = open(f"/proc/{pid}/cmdline", "rb").read().decode(errors="replace")
            status = open(f"/proc/{pid}/status").read()
        except OSError:
            continue
        kind = re.search(r"--type=(\S+)", args)
        kind = kind.group(1) if kind else "browser"
        hwm = int(re.search(r"VmHWM:\s+(\d+) kB", status).group(1)) * 1024
        found.setdefault(kind, []).append(hwm)
    return found


def page_run(web_dir, size, screen, profile, waits):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    options = webdriver.ChromeOptions()
    w, h = screen.split("x")
    for flag in ["--headless=new", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 f"--window-size={w},{h}", f"--user-data-dir={profile}"] + \
            (["--no-sandbox"] if os.geteuid() == 0 else []):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(300)
    try:
        driver.get(f"file://{web_dir}/cszumra.html?surface={size}")
        js = driver.execute_script
        state = lambda: js("return cszumra.state")
        until(lambda: state() != "running", "the first wait", timeout=300)
        if state() != "waiting":
            fail(f"the page at {size}: {js('return cszumra.stderr')}")
        first = js("return performance.getEntriesByName('cszumra-waiting')[0].startTime")
        shown = js("const s = document.getElementById('stage'); const r = devicePixelRatio;"
                   "return Math.round(s.clientWidth * r) * Math.round(s.clientHeight * r)")

        def view():
            return js("return [cszumra.stage, cszumra.stages, cszumra.state]")

        def press(button, want):
            driver.find_element(By.ID, button).click()
            until(lambda: view()[0] == want, f"stage {want} shown at {size}", timeout=300)

        for n in range(1, waits + 1):
            until(lambda: view()[:2] == [n, n] and view()[2] == "waiting", f"wait {n}",
                  timeout=300)
            back = n - 1 if n == waits else min(3, n - 1)
            for k in range(1, back + 1):
                press("earlier", n - k)
            for k in range(back - 1, -1, -1):
                press("later", n - k)
            ActionChains(driver).send_keys(" ").perform()
            if n < waits:
                until(lambda: js("return performance.getEntriesByName('cszumra-waiting').length")
                      > n, f"wait {n + 1}", timeout=300)
        until(lambda: state() == "ended", "the end", timeout=300)
        memory = js("return cszumra.memory")
        return memory, processes(driver.service.process.pid), shown, first
    finally:
        driver.quit()


def page_bench(program, web_dir, sizes, screen, largest_setup):
    tmp = tempfile.mkdtemp(prefix="cszumra_memory.")
    rows = []
    for size in ["1x1"] + sizes:
        waits = len(traced_waits(program, size, tmp))
        rows.append((size, *page_run(web_dir, size, screen, f"{tmp}/profile-{len(rows)}", waits)))
    _, fixed_memory, fixed_procs, shown, _ = rows[0]
    fixed_renderer = max(fixed_procs.get("renderer", [0]))
    heading(f"the page in a {screen} headless Chromium, its module's memory", fixed_memory, shown)
    for size, memory, _, _, _ in rows[1:]:
        report("module memory", size, memory, fixed_memory, shown)
    heading("the same runs, the renderer process (VmHWM)", fixed_renderer, shown)
    for size, _, procs, _, _ in rows[1:]:
        report("renderer", size, max(procs.get("renderer", [0])), fixed_renderer, shown)
    for size, _, procs, _, _ in rows:
        others = ", ".join(f"{kind} {max(v) / 2**20:.0f} MiB" for kind, v in sorted(procs.items())
                           if kind != "renderer")
        print(f"  {size}: the browser's other processes, peak each: {others}")
    size, first = rows[-1][0], rows[-1][4] / 1e3
    print(f"first picture at {size}: {first * 1e3:.0f} ms from navigation start, headless set-up "
          f"{largest_setup * 1e3:.0f} ms: {first / largest_setup:.2f} x (goal <= 2)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sizes", default="3840x2160,16384x16384,32767x32767")
    parser.add_argument("--screen", default="1600x900")
    parser.add_argument("--skip-window", action="store_true")
    parser.add_argument("--skip-page", action="store_true")
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("build_web", nargs="?", default="build-web")
    args = parser.parse_args()
    program = os.path.abspath(f"{args.build}/cszumra")
    sizes = args.sizes.split(",")
    print(f"machine: nproc {os.cpu_count()}, load {os.getloadavg()[0]:.1f}; bound "
          f"{PER_SURFACE} bytes per surface pixel + {PER_SHOWN} per shown pixel + the fixed part")
    setups = [headless_setup(program, sizes[-1]) for _ in range(3)]
    setup = statistics.median(setups)
    print(f"headless set-up at {sizes[-1]} (to its first key wait, median of 3): "
          f"{setup * 1e3:.0f} ms")
    if not args.skip_window:
        window_bench(program, sizes, args.screen, setup)
    if not args.skip_page:
        page_bench(program, os.path.abspath(args.build_web), sizes, args.screen, setup)


if __name__ == "__main__":
    main()
