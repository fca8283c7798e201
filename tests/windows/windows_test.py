#!/usr/bin/env python3
"""windows_test.py - the Windows build under Wine, held against the Linux build.

Usage: windows_test.py WINDOWS_BUILD LINUX_BUILD [WORDS]   (script/windows test runs it, with the
Wine prefix and server it has set up; WORDS: only the tests whose names hold them)

- The whole run's trace at every size of the exactness table (tests/support/sizes.h) is the
  Linux build's, byte for byte; so is what is written on standard output and error, and the exit
  code, for the explanation and for wrong settings.
- The snapshots are 8-bit indexed PNGs with the 16 colours, the same pictures pixel for pixel as
  Linux's (the compressed bytes differ: each system has its own encoder).
- A failed run-time check ends with its number (201, 215) and the report checks.h describes,
  after the surface is closed.
- The window, on an X server and window manager of this test's own: it appears with its caption
  and icon, keys go on (the trace counts them), its picture is the headless snapshot at each
  stage shown (the labels P1 and P2 hidden with Ctrl+L, which reads no key), the wheel, the side
  buttons and Ctrl+arrows look back and forth, it is painted again after being hidden, and the
  window manager's close ends the run with 0, nothing written. With CSZUMRA_LANG=hu its caption
  and its words band say Linux's Hungarian words of the stage.
- The labels P1 and P2 beside the stage's endpoints, where the Linux window puts them, the
  picture elsewhere the snapshot; Ctrl+L hides them (the picture then the snapshot exactly) and
  shows them again, reading no key, and the band's line says so in the Linux window's words.
- The window's tests where the screen's size plays a part (a maximized window's layout and
  picture, its size and F11's full screen, a surface shown smaller, the band's letters holding
  the words, the DPI) on 1024 x 768, 1366 x 768 and 1920 x 1080 screens; the others, whose
  640 x 480 window is the same on any of them, on 1024 x 768.
- Characters typed in the window are read as the console gives them: in the code page of the
  user's console, none where it has none.
- Practice with its answers on a pipe writes what Linux's does, byte for byte; in the window its
  questions are answered by typed answers and a click, in English and in Hungarian (its letters
  read whole), each wait's key read only once they are, and the trace is Linux's practice run's.
- The zip holds the program, the README and the copyright, and its program runs the whole
  demonstration as Linux's does; the installer puts it under Program Files with a Start-menu
  shortcut, and removing it leaves nothing behind.
"""
import concurrent.futures
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "support")]
from reduced_reference import circles_before_wait, reduced_colours  # noqa: E402
from wine_retry import RETRIES_A_SUITE, last_wait, waits, wine_failed  # noqa: E402

WINE = "/usr/bin/wine"
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINDOWS_BUILD = os.path.abspath(sys.argv[1])
LINUX_BUILD = os.path.abspath(sys.argv[2])
EXE = os.path.join(WINDOWS_BUILD, "cszumra.exe")
LINUX = os.path.join(LINUX_BUILD, "cszumra")
SCRATCH = tempfile.mkdtemp(prefix="cszumra-windows-")


def windows(exe=EXE):
    return [WINE, exe]


# The runs that Wine, not the program, failed and that were run again, in the whole suite; more
# than RETRIES_A_SUITE fail it. Said on standard error as they come, with the test's name.
second_tries = []
second_tries_lock = threading.Lock()
running = threading.local()  # .test: the test this thread runs


def run_again(program, why):
    """Says and counts a second try of program, which Wine failed for why."""
    with second_tries_lock:
        second_tries.append(program)
        count = len(second_tries)
    print(f"windows_test.py: {getattr(running, 'test', '')}: {program} run again ({count} in "
          f"the suite, {RETRIES_A_SUITE} allowed): {why}", file=sys.stderr, flush=True)


def under_wine(start, program, trace=None, whole=None):
    """start() once, or again when Wine failed it (wine_retry.py), three times at most; a run
    failed so three times running is reported as it ended. program: its name, to say it.
    trace: the trace the run writes, removed before each start so that an earlier try's can't
    speak for this one; whole: how many waits the whole run has (the Linux build's), so that the
    trace shows whether the run did all it had to."""
    for tries in range(3):
        if trace and os.path.exists(trace):
            os.remove(trace)
        r = start()
        written = read(trace) if trace and os.path.exists(trace) else None
        done = last_wait(written, whole) if written is not None and whole else None
        why = wine_failed(r.returncode, r.stdout or b"", r.stderr or b"", done, written)
        if not why or tries == 2:
            break
        run_again(program, why)
    return r


def run(command, env=None, keys="", timeout=300, whole=None):
    """Runs command with the CSZUMRA_ settings given (none inherited) and keys on standard input;
    under Wine, whole: as under_wine()."""
    full = {k: v for k, v in os.environ.items() if not k.startswith("CSZUMRA_")}
    full.update(env or {})
    go = lambda: subprocess.run(command, input=keys.encode(), capture_output=True, env=full,
                                timeout=timeout)
    if command[0] != WINE:
        return go()
    return under_wine(go, os.path.basename(command[1]), full.get("CSZUMRA_TRACE"), whole)


def headless(width, height, **settings):
    env = {"CSZUMRA_HEADLESS": "1", "CSZUMRA_SURFACE": f"{width}x{height}"}
    env.update(settings)
    return env


def read(path):
    with open(path, "rb") as f:
        return f.read()


def fresh(name):
    path = os.path.join(SCRATCH, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def first_difference(a, b):
    lines_a, lines_b = a.split(b"\n"), b.split(b"\n")
    for i, (x, y) in enumerate(zip(lines_a, lines_b)):
        if x != y:
            return f"line {i + 1}: {x!r} on Linux, {y!r} on Windows"
    return f"{len(lines_a)} lines on Linux, {len(lines_b)} on Windows"


# PNGs, read back --------------------------------------------------------------------------------

def png_chunks(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def png_decode(data):
    """(width, height, bit depth, colour type, palette bytes, rows of raw samples)."""
    idat, palette = b"", b""
    for kind, body in png_chunks(data):
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert interlace == 0, "interlaced"
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color]
    bpp = max(1, channels * depth // 8)
    stride = (width * channels * depth + 7) // 8
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if kind else 0):  # 0: the row as it is
            left = row[i - bpp] if i >= bpp else 0
            up = previous[i]
            corner = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, depth, color, palette, rows


def snapshot(path):
    """A snapshot's size, palette and rows of colour numbers; it must be 8-bit indexed with the
    16 colours."""
    width, height, depth, color, palette, rows = png_decode(read(path))
    assert (depth, color) == (8, 3), f"{path}: not 8-bit indexed (depth {depth}, type {color})"
    assert len(palette) == 48, f"{path}: {len(palette) // 3} palette entries, not 16"
    return width, height, palette, rows


def snapshot_rgb(path):
    """A snapshot's pixels as RGB bytes."""
    _, _, palette, rows = snapshot(path)
    colors = [palette[3 * i:3 * i + 3] for i in range(16)]
    return b"".join(b"".join(colors[index] for index in row) for row in rows)


# Tests ------------------------------------------------------------------------------------------

def exact_sizes():
    text = open(os.path.join(SOURCE, "tests", "support", "sizes.h")).read()
    return [(int(w), int(h)) for w, h in re.findall(r"\{(\d+), (\d+), \"", text)]


def test_trace(size):
    """The whole run at one size: the same trace, byte for byte."""
    width, height = size
    traces = []
    for name, command in (("linux", [LINUX]), ("windows", windows())):
        path = os.path.join(SCRATCH, f"{name}-{width}x{height}.trace")
        r = run(command, headless(width, height, CSZUMRA_TRACE=path), keys=" " * 64,
                whole=waits(traces[0]) if traces else None)
        assert r.returncode == 0, f"{name} ended with {r.returncode}: {r.stderr!r}"
        traces.append(read(path))
    assert b"\nReadKey" in traces[0], "the Linux run drew nothing"
    assert traces[0] == traces[1], first_difference(*traces)


def test_snapshots(size):
    """Every snapshot of a run: the Linux build's picture, pixel for pixel."""
    width, height = size
    folders = []
    for name, command in (("linux", [LINUX]), ("windows", windows())):
        folder = fresh(f"{name}-{width}x{height}-snapshots")
        r = run(command, headless(width, height, CSZUMRA_SNAPSHOTS=folder), keys=" " * 64)
        assert r.returncode == 0, f"{name} ended with {r.returncode}: {r.stderr!r}"
        folders.append(folder)
    names = sorted(os.listdir(folders[0]))
    assert names and names == sorted(os.listdir(folders[1])), "different snapshot files"
    for name in names:
        # The same palette and the same colour numbers: the same pixels.
        linux, windows_ = (snapshot(os.path.join(f, name)) for f in folders)
        assert linux == windows_, f"{name} differs"
    same_bytes = all(read(os.path.join(folders[0], n)) == read(os.path.join(folders[1], n))
                     for n in names)
    return f"{len(names)} snapshots equal pixel for pixel" + (
        ", byte for byte too" if same_bytes else " (their compressed bytes differ)")


MESSAGE_CASES = [
    ("the explanation of the whole run", headless(640, 480, CSZUMRA_EXPLAIN="1"), " " * 15),
    ("a surface size that is no size", {"CSZUMRA_HEADLESS": "1", "CSZUMRA_SURFACE": "abc"}, ""),
    ("a headless setting that is neither", {"CSZUMRA_HEADLESS": "yes"}, ""),
    ("an explanation setting that is neither", headless(640, 480, CSZUMRA_EXPLAIN="2"), ""),
    ("keys that end too soon", headless(640, 480), "   "),
    ("a trace in a folder that is not there",
     headless(640, 480, CSZUMRA_TRACE="/nonexistent-cszumra/run.trace"), " " * 15),
    ("a snapshot folder that is a file",
     headless(640, 480, CSZUMRA_SNAPSHOTS=os.path.join(SOURCE, "README.md")), " " * 15),
]


def test_messages(case):
    """What is written on standard output and error, and the exit code, as on Linux."""
    _, env, keys = case
    linux, windows_ = run([LINUX], env, keys), run(windows(), env, keys)
    assert linux.returncode == windows_.returncode, \
        f"exit {linux.returncode} on Linux, {windows_.returncode} on Windows"
    assert linux.stdout == windows_.stdout, first_difference(linux.stdout, windows_.stdout)
    assert linux.stderr == windows_.stderr, f"{linux.stderr!r} on Linux, {windows_.stderr!r}"


# The options on the command line: the same output and exit codes as on Linux.
OPTION_CASES = [
    ("--help", ["--help"], {}, ""),
    ("--help in Hungarian", ["--help", "--lang", "hu"], {}, ""),
    ("--version", ["--version"], {}, ""),
    ("--lang hu --practice 31415", ["--lang", "hu", "--practice", "31415"],
     {"CSZUMRA_HEADLESS": "1", "CSZUMRA_SURFACE": "640x480"},
     "".join(a + "\n" for a in ["?", "0", "elfogad", "1000", "?", "(100; 121)"] * 40)),
    ("an option over its variable", ["--surface", "320x200", "--explain"],
     headless(640, 480, CSZUMRA_EXPLAIN="0"), " " * 15),
    ("segments and a window given", ["--segments", "50,150,150,50;-500,-400,1200,900;16410,200,"
                                      "-16410,210", "--window", "200,150,400,300", "--explain"],
     headless(333, 777), " " * 30),
    ("a bad segment list", ["--segments", "1,2,3,4;5,6,7"], headless(640, 480), ""),
    ("a bad window", ["--window", "500,100,100,350"], headless(640, 480), ""),
    ("an unknown option", ["--colour", "red"], {}, ""),
    ("an option without its value", ["--surface"], {}, ""),
    ("a bad value", ["--surface", "abc"], {}, ""),
]


def test_options(case):
    """An option's run: standard output and error and the exit code, Linux's."""
    _, options, env, keys = case
    linux = run([LINUX] + options, env, keys)
    windows_ = run(windows() + options, env, keys)
    assert linux.returncode == windows_.returncode, \
        f"exit {linux.returncode} on Linux, {windows_.returncode} on Windows"
    assert linux.stdout == windows_.stdout, first_difference(linux.stdout, windows_.stdout)
    assert linux.stderr == windows_.stderr, f"{linux.stderr!r} on Linux, {windows_.stderr!r}"
    lines = linux.stdout.count(b"\n")
    return f"exit {linux.returncode}, {lines} lines"


LAUNCH = os.path.join(WINDOWS_BUILD, "launch.exe")
LOCALE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")


def hungarian_user():
    """The environment of a Wine whose user is Hungarian (locale hu-HU, UI language 0x040E): its
    Unix side's locale, made here as Debian keeps none but C; launch.exe then takes the locale's
    variables out of the Windows side, where no Windows has them."""
    locales = os.path.join(SCRATCH, "locales")
    if not os.path.exists(os.path.join(locales, "hu_HU.UTF-8")):
        os.makedirs(locales, exist_ok=True)
        subprocess.run(["localedef", "-i", "hu_HU", "-f", "UTF-8",
                        os.path.join(locales, "hu_HU.UTF-8")], capture_output=True, check=True)
    env = {k: v for k, v in os.environ.items() if k not in LOCALE_VARIABLES}
    env.update(LOCPATH=locales, LC_ALL="hu_HU.UTF-8", LANG="hu_HU.UTF-8")
    return env


def launched(args, env, keys="", timeout=300):
    """cszumra.exe started by launch.exe with args before the program's, the locale's variables
    out of its environment, under Wine with env."""
    command = [WINE, LAUNCH] + [a for name in LOCALE_VARIABLES for a in ("--without", name)] + args
    return under_wine(lambda: subprocess.run(command, input=keys.encode(), capture_output=True,
                                             env=env, timeout=timeout), "launch.exe")


def test_language_from_windows():
    """A Hungarian Windows user, none of the locale's variables set: the words are Hungarian, as
    with CSZUMRA_LANG=hu on Linux; CSZUMRA_LANG=en and --lang en still choose English."""
    env = {k: v for k, v in hungarian_user().items() if not k.startswith("CSZUMRA_")}
    env.update(headless(640, 480, CSZUMRA_EXPLAIN="1"))
    said = []
    for language, settings, options in (("hu", {}, []), ("en", {"CSZUMRA_LANG": "en"}, []),
                                        ("en", {}, ["--lang", "en"])):
        linux = run([LINUX], headless(640, 480, CSZUMRA_EXPLAIN="1", CSZUMRA_LANG=language),
                    keys=" " * 15)
        r = launched([EXE] + options, dict(env, **settings), keys=" " * 15)
        assert r.returncode == 0, f"{settings} {options}: exit {r.returncode}, {r.stderr!r}"
        assert r.stdout == linux.stdout, \
            f"{settings} {options}: " + first_difference(linux.stdout, r.stdout)
        said.append(linux.stdout.split(b"\n")[0][:20].decode() + "…")
    return ", ".join(said)


# A bad setting started as from Explorer: each line written on standard error in a box.
BOX_CASES = [
    ("a surface size that is no size", ["--surface", "abc"], {}),
    ("an unknown option", ["--colour"], {}),
    ("a snapshot folder that is a file", [],
     headless(640, 480, CSZUMRA_SNAPSHOTS=os.path.join(SOURCE, "README.md"))),
]


def test_message_box():
    """Started without a console, a bad setting is shown in a message box titled "cszumra" (found
    by the dialogs' window class and read by launch.exe, on an X server of the test's own), each
    line Linux writes on standard error a box; the exit code is Linux's, 1. Started with
    standard error, the same messages show no box (the other message tests)."""
    desktop = Desktop(1024, 768)
    try:
        for name, options, settings in BOX_CASES:
            linux = run([LINUX] + options, settings)
            env = {k: v for k, v in desktop.env.items() if not k.startswith("CSZUMRA_")}
            env.update(settings)
            r = under_wine(lambda: subprocess.run([WINE, LAUNCH, "--no-console", EXE] + options,
                                                  capture_output=True, env=env, timeout=120),
                           "launch.exe")
            assert r.returncode == linux.returncode == 1, \
                f"{name}: exit {r.returncode}, Linux's {linux.returncode}"
            said = r.stdout.decode("utf-8").split("\n")[:-1]
            captions, texts = said[0::2], said[1::2]
            assert captions and set(captions) == {"cszumra"}, f"{name}: boxes {said!r}"
            assert "".join(t + "\n" for t in texts).encode() == linux.stderr, \
                f"{name}: the boxes say {texts!r}, Linux {linux.stderr!r}"
    finally:
        desktop.close()
    return f"{len(BOX_CASES)} settings"


def test_any_path():
    """The trace and the snapshots in "Ő mappa" and "Дом", given by variables and by options,
    under code page 1252 (Wine's for the C locale): written there, the same as Linux's."""
    folder = fresh("paths")
    for how in ("variables", "options"):
        results = []
        for name, command in (("linux", [LINUX]), ("windows", windows())):
            base = os.path.join(folder, how, name)
            trace_dir, shots = os.path.join(base, "Ő mappa"), os.path.join(base, "Дом")
            os.makedirs(trace_dir)
            trace = os.path.join(trace_dir, "run.trace")
            env = {"LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"}
            args = []
            if how == "variables":
                env.update(headless(640, 480, CSZUMRA_TRACE=trace, CSZUMRA_SNAPSHOTS=shots))
            else:
                env.update(headless(640, 480))
                args = ["--trace", trace, "--snapshots", shots]
            r = run(command + args, env, keys=" " * 15)
            assert r.returncode == 0, f"{name}, {how}: exit {r.returncode}, {r.stderr!r}"
            assert sorted(os.listdir(base)) == ["Ő mappa", "Дом"], \
                f"{name}, {how}: {sorted(os.listdir(base))}"
            results.append((read(trace), sorted(os.listdir(shots))))
        assert results[0] == results[1], f"{how}: not Linux's trace and snapshots"
        assert len(results[0][1]) == 15, f"{how}: {len(results[0][1])} snapshots"
    return "15 snapshots in Дом, the trace in Ő mappa"


REPORT = re.compile(rb"Runtime error ([0-9]+) at \$([0-9A-F]{16})\n  \$([0-9A-F]{16})\n"
                    rb"(  \$[0-9A-F]{16}\n)*\n")


def test_check(code):
    """A failed check: its exit code, then the report, after the surface closed."""
    trace = os.path.join(SCRATCH, f"check-{code}.trace")
    r = run(windows(os.path.join(WINDOWS_BUILD, "check_fails.exe")) + [str(code)],
            headless(640, 480, CSZUMRA_TRACE=trace), keys=" ")
    assert r.returncode == code, f"exit {r.returncode}: {r.stdout!r} {r.stderr!r}"
    match = REPORT.fullmatch(r.stdout)
    assert match, f"not the report: {r.stdout!r}"
    assert match.group(1) == str(code).encode()
    assert match.group(2) == match.group(3), "the trace does not start where the check failed"
    assert match.group(2) != b"0" * 16
    frames = r.stdout.count(b"\n  $")
    assert frames >= 3, f"only {frames} calls in the trace: the stack walk stopped early"
    assert r.stderr == b"", r.stderr
    assert read(trace).split(b"\n")[-2] == b"CloseGraph", "the surface was not closed first"
    return f"{frames} calls reported"


# The window -------------------------------------------------------------------------------------

# The screen Wine's desktop was last started on by this suite (none yet: the one the prefix's
# wineboot started without a display, of a default size).
wine_screen = [None]


def wine_desktop_on(desktop, screen):
    """Wine's desktop on desktop's screen. Wine takes the screen's size (its monitor, its work
    area) from its desktop process, which starts with its server and keeps that size for as long
    as the server lives: for a screen of another size the server is started again (as
    script/windows starts it, outside the tests' pipes) and its desktop on this display."""
    if wine_screen[0] == screen:
        return
    quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL,
             "stderr": subprocess.DEVNULL, "timeout": 120}
    subprocess.run(["wineserver", "-k"], **quiet)
    subprocess.run(["wineserver", "-w"], **quiet)
    subprocess.run(["wineserver", "-p"], **quiet)
    r = under_wine(lambda: subprocess.run([WINE, "wineboot"], env=desktop.env, **quiet),
                   "wineboot")
    assert r.returncode == 0, f"wineboot on a {screen[0]} x {screen[1]} screen: {r.returncode}"
    wine_screen[0] = screen


class Desktop:
    """Xvfb on a display of its own choosing, with openbox on it, and Wine's desktop on it."""

    def __init__(self, width, height):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            self.display = ":" + f.readline().strip()
        # xprop writes a UTF-8 caption as it is only in a UTF-8 locale.
        self.env = dict(os.environ, DISPLAY=self.display, LC_ALL="C.UTF-8")
        self.manager = subprocess.Popen(
            ["openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        until(20, lambda: self.tool("wmctrl", "-m").returncode == 0, "no window manager")
        time.sleep(1)  # openbox says it runs a moment before it manages new windows
        wine_desktop_on(self, (width, height))

    def tool(self, *args):
        return subprocess.run(list(args), capture_output=True, env=self.env, timeout=30)

    def close(self):
        for p in (self.manager, self.server):
            p.terminate()
            p.wait()


def until(seconds, done, what):
    end = time.monotonic() + seconds
    while True:
        value = done()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"{what} (waited {seconds} s)")
        time.sleep(0.1)


def window_title(desktop, window):
    r = desktop.tool("xprop", "-id", window, "-notype", "_NET_WM_NAME")
    m = re.search(rb'_NET_WM_NAME = "(.*)"', r.stdout)
    return m.group(1).decode("utf-8").replace('\\"', '"') if m else ""


def window_pixels(desktop, window):
    """The window's inside as RGB bytes, and its size."""
    info = desktop.tool("xwininfo", "-id", window).stdout.decode()
    width = int(re.search(r"Width: (\d+)", info).group(1))
    height = int(re.search(r"Height: (\d+)", info).group(1))
    rgb = desktop.tool("import", "-window", window, "-depth", "8", "rgb:-").stdout
    return width, height, rgb


def picture_shown(desktop, window, width, height):
    """The window's top-left width x height pixels: the picture of a surface shown 1:1."""
    w, h, rgb = window_pixels(desktop, window)
    if len(rgb) != 3 * w * h or w < width or h < height:
        return None
    return b"".join(rgb[3 * w * y:3 * w * y + 3 * width] for y in range(height))


def icon_sizes_as_drawn(desktop, window):
    """The window's icons (_NET_WM_ICON): each size the build drew is its picture, exactly."""
    r = desktop.tool("xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON")
    numbers = [int(n) for n in re.findall(rb"\d+", r.stdout.split(b"=", 1)[-1])]
    sizes = []
    while len(numbers) >= 2:
        w, h = numbers[0], numbers[1]
        argb, numbers = numbers[2:2 + w * h], numbers[2 + w * h:]
        drawn = os.path.join(LINUX_BUILD, "icon", f"{w}x{h}.png")
        if os.path.exists(drawn):
            _, _, depth, color, _, rows = png_decode(read(drawn))
            assert (depth, color) == (8, 6), f"{drawn} is not 8-bit RGBA"
            rgba = b"".join(rows)
            expected = [rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]
                        for i in range(0, len(rgba), 4)]
            assert argb == expected, f"the {w} x {h} icon is not the one the build drew"
        sizes.append(f"{w}")
    assert sizes, "the window has no icon"
    return sizes


LABEL = b"\xff\xb0\x40"  # the labels' colour, none of the sixteen


def label_pixels(rgb, width):
    """Where rgb (width pixels a row) has the labels' colour, as (x, y)."""
    found, at = [], rgb.find(LABEL)
    while at >= 0:
        if at % 3 == 0:
            found.append((at // 3 % width, at // 3 // width))
        at = rgb.find(LABEL, at + 1)
    return found


class Window:
    """The program in a window on desktop, tracing; found by its caption."""

    def __init__(self, desktop, name, **settings):
        self.desktop = desktop
        self.folder = fresh(name)
        self.trace = os.path.join(self.folder, "window.trace")
        self.out = open(os.path.join(self.folder, "out"), "wb")
        self.err = open(os.path.join(self.folder, "err"), "wb")
        env = {k: v for k, v in desktop.env.items() if not k.startswith("CSZUMRA_")}
        env.update(settings, CSZUMRA_TRACE=self.trace)
        starts = [0]

        def start():
            for f in (self.out, self.err):  # the offset is the children's too
                f.seek(0)
                f.truncate()
            self.program = subprocess.Popen(windows(), env=env, stdin=subprocess.DEVNULL,
                                            stdout=self.out, stderr=self.err)
            starts[0] += 1
        start()

        def found():
            code = self.program.poll()
            trace = read(self.trace) if os.path.exists(self.trace) else None
            why = code is not None and wine_failed(code, read(self.out.name),
                                                   read(self.err.name), None, trace)
            if why and starts[0] < 3:
                run_again("cszumra.exe", why)  # only a start: a window's run never ends itself
                start()
                return None
            r = desktop.tool("xdotool", "search", "--classname", "cszumra.exe")
            ids = [w for w in r.stdout.decode().split()
                   if window_title(desktop, w).startswith("cszumra")]  # not Wine's own
            return ids[0] if ids else None
        # A fresh prefix's first window waits for Wine to set up its display side (its fonts'
        # cache among it): seconds, more while the other tests run.
        self.id = until(120, found, "no window with a caption appeared")
        # The window shows a moment before InitGraph returns and traces.
        init = until(20, lambda: re.search(rb"InitGraph (\d+) (\d+)", read(self.trace)),
                     "no InitGraph in the trace")
        self.width, self.height = map(int, init.groups())

    def keys_read(self):
        return len(re.findall(rb"ReadKey (\d+)", read(self.trace)))

    def first_key(self):
        """Focuses the window and presses a space there, until the program has it: Wine gives
        keys to the window it has itself taken as focused, which a moment after the X server."""
        before = self.keys_read()
        self.desktop.tool("xdotool", "windowactivate", "--sync", self.id)
        for _ in range(10):
            self.desktop.tool("xdotool", "key", "space")
            try:
                until(1, lambda: self.keys_read() > before, "")
                return
            except AssertionError:
                self.desktop.tool("xdotool", "windowactivate", "--sync", self.id)
        raise AssertionError("the window never took a key")

    def labelled(self):
        """Whether the labels' colour shows anywhere in the window."""
        w, _, rgb = window_pixels(self.desktop, self.id)
        return bool(label_pixels(rgb, w))

    def labels_key(self, shown):
        """Ctrl+L, pressed until the labels P1 and P2 are shown or hidden as asked (Wine takes
        the focus a moment after the X server, as for first_key); it reads no key."""
        before = self.keys_read()
        until(20, lambda: self.labelled() != shown,
              "the labels are " + ("shown" if shown else "hidden") + " already")
        self.desktop.tool("xdotool", "windowactivate", "--sync", self.id)
        for _ in range(10):
            self.desktop.tool("xdotool", "key", "ctrl+l")
            try:
                until(2, lambda: self.labelled() == shown, "")
                break
            except AssertionError:
                self.desktop.tool("xdotool", "windowactivate", "--sync", self.id)
        else:
            raise AssertionError("Ctrl+L never " + ("showed" if shown else "hid") + " the labels")
        time.sleep(0.5)  # a key it gave would have been read by now
        assert self.keys_read() == before, f"Ctrl+L read a key: {self.keys_read() - before}"

    def closed_by_window_manager(self):
        """The window manager's close: exit code 0, nothing written."""
        self.desktop.tool("wmctrl", "-i", "-c", self.id)
        code = self.program.wait(20)
        assert code == 0, f"the close ended the run with {code}"
        self.out.close()
        self.err.close()
        assert read(self.out.name) == b"" and read(self.err.name) == b"", "the close wrote"

    def end(self):
        if self.program.poll() is None:
            self.program.kill()
            self.program.wait()


def linux_stages(width, height, name, **settings):
    """What the same run shows at each wait: Linux's headless snapshots and words."""
    snapshots = fresh(name)
    linux = run([LINUX], headless(width, height, CSZUMRA_SNAPSHOTS=snapshots,
                                  CSZUMRA_EXPLAIN="1", **settings), keys=" " * 15)
    assert linux.returncode == 0, linux.stderr
    return snapshots, linux.stdout.decode("utf-8").split("\n")


def short_caption(words):
    """The window's caption while a stage is live, from that stage's words as Linux writes them:
    the program's name and the words up to their colon ("segment 3 of 5, step 2"), the English
    first letter lowered and after an em dash, the Hungarian article dropped and after an en
    dash."""
    lead = words.split(":", 1)[0]
    for article in ("Az ", "A "):
        if lead.startswith(article):
            return "cszumra – " + lead[len(article):]
    return "cszumra — " + lead[:1].lower() + lead[1:]


# The screens the window is tried on where their size plays a part: the layout of a maximized
# window, the band's letters, full screen, the screen's DPI.
SCREENS = [(1024, 768), (1366, 768), (1920, 1080)]


def on_screen(name, screen):
    """A window test's name, with the screen it is tried on but for the first."""
    return name if screen == SCREENS[0] else f"{name} on a {screen[0]} x {screen[1]} screen"


def test_window_at_its_size(screen):
    """Given a size that fits, the window opens at it, showing the surface 1:1, and runs to the
    end, its words on standard output; F11 takes the whole screen."""
    desktop = Desktop(*screen)
    window = None
    try:
        window = Window(desktop, "window-sized", CSZUMRA_SURFACE="640x480", CSZUMRA_EXPLAIN="1")
        assert (window.width, window.height) == (640, 480)
        state = desktop.tool("xprop", "-id", window.id, "_NET_WM_STATE").stdout
        assert b"MAXIMIZED" not in state, "maximized, though the size fits"
        window.labels_key(False)  # the picture alone, as the snapshots hold it
        snapshots, words = linux_stages(640, 480, "window-sized-snapshots")
        first = snapshot_rgb(os.path.join(snapshots, "0001.png"))
        until(10, lambda: picture_shown(desktop, window.id, 640, 480) == first,
              "the window does not show the first stage")
        until(10, lambda: window_title(desktop, window.id) == short_caption(words[0]),
              f"the caption is {window_title(desktop, window.id)!r}")
        # F11 takes the whole screen, its frame off, and gives the window back; it is no key.
        def inside():
            info = desktop.tool("xwininfo", "-id", window.id).stdout.decode()
            return tuple(int(re.search(rf"{k}: (\d+)", info).group(1)) for k in ("Width", "Height"))
        framed = inside()
        desktop.tool("xdotool", "windowactivate", "--sync", window.id)
        desktop.tool("xdotool", "key", "F11")
        until(10, lambda: inside() == screen, f"F11: the window is {inside()}, not the screen")
        desktop.tool("xdotool", "key", "F11")
        until(10, lambda: inside() == framed, f"F11 again: the window is {inside()}, not {framed}")
        assert window.keys_read() == 0, "F11 was read as a key"
        # To the end with the window's keys: the window closes and the run ends with 0.
        window.first_key()
        desktop.tool("xdotool", "key", "--delay", "50", *["space"] * 14)
        until(30, lambda: window.program.poll() is not None,
              f"the run did not end: {window.keys_read()} keys read")
        code = window.program.wait()
        assert code == 0, f"the run ended with {code}"
        keys = re.findall(rb"ReadKey (\d+)", read(window.trace))
        assert keys == [b"32"] * 15, keys
        # A window program still writes the words on a redirected standard output.
        window.out.close()
        assert read(window.out.name).decode("utf-8").split("\n") == words, "not Linux's words"
    finally:
        if window:
            window.end()
        desktop.close()


def built_in_answers():
    """The built-in practice run's questions' right answers, by wait, in the order asked: the
    table the Linux tests answer the same run with."""
    table = read(os.path.join(SOURCE, "tests", "support", "built_in_practice.h")).decode()
    found = re.findall(r'\{(\d+),\s*(?:"(?:[^"\\]|\\.)*"\s*)+,\s*"([^"]*)"\}', table)
    answers = {}
    for wait, answer in found:
        answers.setdefault(int(wait), []).append(answer)
    assert sum(map(len, answers.values())) == 41, "the built-in run has 41 questions"
    return answers


# The built-in run's answers in words as a Hungarian student types them, by wait, in place of the
# English ones: letters beyond ASCII among them (ő, ü, á, ó, é), all read right the first time.
HUNGARIAN_ANSWERS = {
    (1, "a"): "elfogadja", (3, "left"): "balra", (3, "inside"): "belül", (3, "clipped"): "vágja",
    (4, "a"): "elfogadja", (6, "c"): "vágja", (7, "left"): "bal oldali", (7, "inside"): "belül",
    (7, "s"): "újabb lépés", (8, "right"): "jobb", (8, "a"): "elfogad",
    (10, "above right"): "fent jobbra", (10, "r"): "elveti", (12, "below left"): "lent balra",
    (12, "c"): "vág", (13, "bottom"): "alsó", (13, "step"): "lépés", (14, "top"): "felső",
    (14, "inside"): "bent", (14, "a"): "elfogadva"}


def test_window_practice(language):
    """The built-in practice run answered in the window, by typed answers and a point picked by a
    click on the picture and moved by the arrows, two wrong answers (one of them the point picked,
    a pixel off), one fixed with Backspace, one shown with "?" and one cleared with Esc among
    them: each wait's key is read only once its questions are answered right and its
    stage's words shown, and the trace is Linux's practice run's in the terminal. In Hungarian
    the worded answers are typed in Hungarian, with its letters ("felső"): the band reads them
    whole, whatever the console's code page has of them."""
    answers = built_in_answers()
    if language == "hu":
        answers = {wait: [HUNGARIAN_ANSWERS.get((wait, a), a) for a in asked]
                   for wait, asked in answers.items()}
    folder = fresh(f"window-practice-linux-{language}")
    linux_trace = os.path.join(folder, "linux.trace")
    linux = run([LINUX], headless(640, 480, CSZUMRA_PRACTICE="1", CSZUMRA_TRACE=linux_trace,
                                  CSZUMRA_LANG=language), keys="?\n" * 200)
    assert linux.returncode == 0, linux.stderr
    desktop = Desktop(1024, 768)
    window = None
    try:
        window = Window(desktop, f"window-practice-{language}", CSZUMRA_SURFACE="640x480",
                        CSZUMRA_PRACTICE="1", CSZUMRA_LANG=language)
        # The first stage drawn: the program asks about it.
        until(20, lambda: b"Line 328 229 271 221" in read(window.trace), "nothing drawn")
        desktop.tool("xdotool", "windowactivate", "--sync", window.id)
        time.sleep(2)  # Wine takes the focus a moment after the X server

        def typed(text, *then):
            desktop.tool("xdotool", "type", "--delay", "30", text)
            desktop.tool("xdotool", "key", "--delay", "30", *then)

        for wait in range(1, 16):
            for answer in answers.get(wait, []):
                if wait == 1 and answer == "0":
                    typed("15", "Return")  # wrong: told so, the same question again
                    typed("9", "Escape")  # cleared before Enter: nothing answered
                    typed("01", "BackSpace")
                    typed("", "Return")
                elif answer == "100 121":
                    # A click picks (101, 122), shown 1:1 from the corner: a pixel off both
                    # ways, wrong; the arrows move it to the point, right.
                    desktop.tool("xdotool", "mousemove", "--window", window.id, "101", "122",
                                 "click", "1")
                    typed("", "Return")
                    typed("", "Left", "Up", "Return")
                elif wait == 10 and answer == "1":
                    typed(" ?")  # show me the shared bits, a space out of habit before it
                else:
                    typed(answer, "Return")
            # Answered: the stage's words; no key read before they are, one after.
            time.sleep(0.5)
            assert window.keys_read() == wait - 1, f"wait {wait}: {window.keys_read()} keys read"
            desktop.tool("xdotool", "key", "Return")
            if wait < 15:
                until(20, lambda: window.keys_read() == wait,
                      f"wait {wait}: the questions not all answered, {window.keys_read()} keys read")
        code = window.program.wait(30)
        assert code == 0, f"the run ended with {code}"
        window.out.close()
        window.err.close()
        assert read(window.err.name) == b"", read(window.err.name)
        assert read(window.trace) == read(linux_trace), \
            "the trace: " + first_difference(read(linux_trace), read(window.trace))
    finally:
        if window:
            window.end()
        desktop.close()


# Characters typed in the window, as the console gives them to ReadKey: each its byte in the code
# page a console of the user's opens with (the system locale's OEM one: the program has no
# console), none where that has no byte for it (no '?', no look-alike).
TYPED_CASES = [
    ("a Hungarian user's code page 852", True, "aőŐéűŰ€b",
     [97, 0x8B, 0x8A, 0x82, 0xFB, 0xEB, 98]),
    ("the C locale's code page 437", False, "aéőñŰ€b", [97, 0x82, 0xA4, 98]),
]


def test_window_typed():
    """Each case's characters typed into the window after its first key (xdotool types them,
    Wine hands them over as WM_CHAR): the keys read are each one's byte in the code page, and
    no key for those it lacks, the next one read in its place."""
    desktop = Desktop(1024, 768)
    said = []
    try:
        for name, hungarian, typed, keys in TYPED_CASES:
            locale = {k: v for k, v in hungarian_user().items()
                      if k in ("LOCPATH", "LC_ALL", "LANG")} if hungarian else {}
            window = Window(desktop, "window-typed", CSZUMRA_SURFACE="640x480", **locale)
            try:
                window.first_key()
                desktop.tool("xdotool", "type", "--delay", "50", typed)
                until(10, lambda: window.keys_read() == 1 + len(keys),
                      f"{name}: {window.keys_read() - 1} keys read of {typed!r}, not {len(keys)}")
                time.sleep(0.5)  # a key too many would have been read by now
                read_keys = [int(k) for k in re.findall(rb"ReadKey (\d+)", read(window.trace))]
                assert read_keys == [32] + keys, f"{name}: {typed!r} read as {read_keys[1:]}"
                window.closed_by_window_manager()
            finally:
                window.end()
            said.append(f"{typed} as {' '.join(f'{k:02X}' for k in keys)}")
    finally:
        desktop.close()
    return ", ".join(said)


def band_words(desktop, texts, inside, surface=(0, 0), lines=None):
    """The words bands of a window whose inside is inside (width, height) showing a surface of
    surface's size (0 x 0: one of its picture's area), each showing one of texts with the line of
    lines above it (none without), as the window lays them out and its own band code draws them
    (band_words.exe, on desktop's display, as Wine's desktop is there): for each, the band's place
    in the inside (x, y, width, height), its words' rows as RGB bytes, whether they are there
    whole, not ending in "…", and the whole band as RGB bytes."""
    folder = tempfile.mkdtemp(dir=SCRATCH, prefix="band-words-")
    text, picture = os.path.join(folder, "words"), os.path.join(folder, "band.rgb")
    with open(text, "wb") as f:
        f.write("".join(t + ("\t" + line if line else "") + "\n"
                        for t, line in zip(texts, lines or [None] * len(texts))).encode("utf-8"))
    r = under_wine(lambda: subprocess.run(
        [WINE, os.path.join(WINDOWS_BUILD, "band_words.exe"), text, *map(str, inside),
         *map(str, surface), picture], capture_output=True, env=desktop.env, timeout=300),
        "band_words.exe")
    assert r.returncode == 0, f"band_words.exe ended with {r.returncode}: {r.stderr!r}"
    said = [line.split() for line in r.stdout.decode().splitlines()]
    assert len(said) == len(texts), f"band_words.exe drew {len(said)} bands, not {len(texts)}"
    pictures, at = read(picture), 0
    bands = []
    for (x, y, w, h, top, rows, whole) in said:
        place = tuple(map(int, (x, y, w, h)))
        size = 3 * place[2] * place[3]
        band = pictures[at:at + size]
        words = band[3 * place[2] * int(top):3 * place[2] * (int(top) + int(rows))]
        bands.append((place, words, whole == "whole", band))
        at += size
    assert at == len(pictures), f"band_words.exe wrote {len(pictures)} bytes, not {at}"
    return bands


def band_shown(desktop, window, place):
    """The window's band at place (x, y, width, height) as RGB bytes; None while the window is
    not that large."""
    w, h, rgb = window_pixels(desktop, window.id)
    x, y, bw, bh = place
    if len(rgb) != 3 * w * h or x + bw > w or y + bh > h:
        return None
    return b"".join(rgb[3 * (w * row + x):3 * (w * row + x + bw)] for row in range(y, y + bh))


def band_is(desktop, window, words, what):
    """The window's words band shows words: their rows as the window's band code sets them, under
    whatever line it has above them."""
    want = None

    def shown():
        nonlocal want
        w, h, _ = window_pixels(desktop, window.id)
        if want is None:
            place, rows, _, _ = band_words(desktop, [words], (w, h),
                                           (window.width, window.height))[0]
            want = (place, rows)
        band = band_shown(desktop, window, want[0])
        row = 3 * want[0][2]
        at = band.find(want[1]) if band else -1
        while at > 0 and at % row:
            at = band.find(want[1], at + 1)
        return at >= 0
    until(10, shown, f"{what}: the band does not show the words {words[:40]!r}…")
    assert want[1].count(0) < len(want[1]), "the band's words drew nothing"


def maximized_inside(desktop):
    """The inside of a maximized window on desktop, and the height of its surface."""
    probe = Window(desktop, "window-probe")
    try:
        w, h, _ = window_pixels(desktop, probe.id)
        return (w, h), probe.height
    finally:
        probe.closed_by_window_manager()
        probe.end()


def test_band_holds_the_words(screen):
    """Every stage's words, in both languages, with the line above them, are whole in the words
    band of the screen's maximized window, in smaller letters where they need more lines."""
    cut = []
    desktop = Desktop(*screen)
    try:
        inside, _ = maximized_inside(desktop)
        # A long line as the window says it at a wait: which stage, how to go on and look back.
        line = "Stage 15, the last stage: a key ends the demonstration; Ctrl+←, the wheel or " \
               "the back side button looks back. Ctrl+L hides the labels P1 and P2."
        for language in ("en", "hu"):
            _, words = linux_stages(640, 480, f"band-{language}", CSZUMRA_LANG=language)
            texts = [w for w in words if w]
            bands = band_words(desktop, texts, inside, lines=[line] * len(texts))
            cut += [f"{language} stage {n + 1}" for n, (_, _, whole, _) in enumerate(bands)
                    if not whole]
    finally:
        desktop.close()
    assert not cut, "cut: " + ", ".join(cut)


def test_window_hungarian():
    """With CSZUMRA_LANG=hu the caption is Hungarian, and so are the band's words: the Linux
    build's Hungarian words of each stage shown, live and looking back."""
    desktop = Desktop(1024, 768)
    window = None
    try:
        window = Window(desktop, "window-hu", CSZUMRA_SURFACE="640x480", CSZUMRA_LANG="hu")
        _, words = linux_stages(640, 480, "window-hu-snapshots", CSZUMRA_LANG="hu")

        def caption_is(expected, what):
            until(10, lambda: window_title(desktop, window.id) == expected,
                  f"{what}: the caption is {window_title(desktop, window.id)!r}, "
                  f"not {expected!r}")
        caption_is(short_caption(words[0]), "the first wait")
        band_is(desktop, window, words[0], "the first wait")
        window.first_key()
        caption_is(short_caption(words[1]), "the second wait")
        band_is(desktop, window, words[1], "the second wait")
        desktop.tool("xdotool", "key", "ctrl+Left")
        caption_is(short_caption(words[0]) + " – visszatekintés", "looking back")
        window.closed_by_window_manager()
        return short_caption(words[1])
    finally:
        if window:
            window.end()
        desktop.close()


def linux_window_labels(desktop):
    """The Linux window showing a 640 x 480 surface 1:1 at its first stage, on desktop: its
    band's line with the labels shown and with them hidden by Ctrl+L (the first line of its
    _CSZUMRA_WORDS), and the labels' boxes, (x, y, width, height) in its picture
    (_CSZUMRA_LABELS)."""
    env = {k: v for k, v in desktop.env.items() if not k.startswith("CSZUMRA_")}
    env["CSZUMRA_SURFACE"] = "640x480"
    program = subprocess.Popen([LINUX], env=env, stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        found = desktop.tool("xdotool", "search", "--sync", "--onlyvisible", "--pid",
                             str(program.pid), "--name", "cszumra").stdout.split()
        assert found, "no Linux window"
        window = found[0].decode()

        def numbers(name):
            said = desktop.tool("xprop", "-id", window, "-notype", name).stdout
            return [int(n) for n in re.findall(rb"\d+", said.split(b"=", 1)[1])] \
                if b"=" in said else []

        def line():
            said = desktop.tool("xprop", "-id", window, "-notype", "_CSZUMRA_WORDS").stdout
            m = re.search(rb'_CSZUMRA_WORDS = "(.*?)\\n', said)
            return m.group(1).decode("utf-8").replace('\\"', '"') if m else ""
        boxes = until(20, lambda: (lambda v: v if len(v) == 8 else None)(
            numbers("_CSZUMRA_LABELS")), "the Linux window shows no labels")
        area = numbers("_CSZUMRA_PICTURE_AREA")
        assert area[2:] == [640, 480], f"the Linux window's picture is {area}, not 1:1"
        shown = until(10, line, "the Linux window's band has no words")
        desktop.tool("xdotool", "windowactivate", "--sync", window)
        desktop.tool("xdotool", "key", "ctrl+l")
        until(10, lambda: not numbers("_CSZUMRA_LABELS"), "Ctrl+L left the Linux window's labels")
        hidden = until(10, lambda: line() != shown and line(),
                       "Ctrl+L did not change the Linux window's line")
        return shown, hidden, [(boxes[i] - area[0], boxes[i + 1] - area[1], boxes[i + 2],
                                boxes[i + 3]) for i in (0, 4)]
    finally:
        program.kill()
        program.wait()


def test_window_labels():
    """The endpoints P1 and P2 of the stage shown labelled beside their circles over the picture,
    the picture elsewhere the headless snapshot: clear of the circles, their letters set from the
    left and bottom edges of the Linux window's boxes; Ctrl+L hides them (the picture then the
    snapshot exactly) and shows them again, reading no key, and the band's line says which it
    does in the Linux window's words. The next segment's endpoints are labelled at its stage, and
    looking back the first stage's labels are there again, painted again after being hidden."""
    desktop = Desktop(1024, 768)
    window = None
    try:
        line_shown, line_hidden, linux_boxes = linux_window_labels(desktop)
        snapshots, words = linux_stages(640, 480, "window-labels-snapshots")
        window = Window(desktop, "window-labels", CSZUMRA_SURFACE="640x480")
        assert (window.width, window.height) == (640, 480)

        def endpoints(n):
            found = [re.search(rf"P{i} \((\d+), (\d+)\)", words[n - 1]) for i in (1, 2)]
            assert all(found), f"stage {n}'s words name no endpoints: {words[n - 1]!r}"
            return [tuple(map(int, m.groups())) for m in found]

        def stage(n):
            return snapshot_rgb(os.path.join(snapshots, f"{n:04d}.png"))

        def labelled(n, what, linux=None):
            """The window's picture once it shows stage n labelled at its endpoints."""
            ends, expected, why = endpoints(n), stage(n), [""]

            def check():
                picture = picture_shown(desktop, window.id, 640, 480)
                if not picture:
                    return None
                pixels = label_pixels(picture, 640)
                letters = []
                for i, (cx, cy) in enumerate(ends):
                    mine = [(x, y) for x, y in pixels if min(
                        range(2), key=lambda k: abs(x - ends[k][0]) + abs(y - ends[k][1])) == i]
                    if len(mine) < 10:
                        why[0] = f"P{i + 1}: {len(mine)} pixels of its label"
                        return None
                    box = (min(x for x, _ in mine), min(y for _, y in mine),
                           max(x for x, _ in mine), max(y for _, y in mine))
                    near = max(box[0] - cx, 0, cx - box[2], box[1] - cy, 0, cy - box[3])
                    if not 7 < near <= 20:  # the circle's radius 5 and a little room
                        why[0] = f"P{i + 1}'s label {near} pixels from the circle's centre"
                        return None
                    if linux:
                        # At 1:1 a box takes the same corner beside the circle on both systems:
                        # the letters start a little right of its left edge, end above its bottom.
                        lx, ly, lw, lh = linux[i]
                        if not (0 < box[0] - lx <= 6 and 0 < ly + lh - 1 - box[3] <= 8):
                            why[0] = f"P{i + 1}'s letters {box}, the Linux box {linux[i]}"
                            return None
                    letters.append(box)
                # Elsewhere the snapshot: only the labels' boxes, around their letters, differ.
                for y in range(480):
                    row = slice(3 * 640 * y, 3 * 640 * (y + 1))
                    if picture[row] == expected[row]:
                        continue
                    for x in range(640):
                        if picture[3 * (640 * y + x):3 * (640 * y + x + 1)] != \
                                expected[3 * (640 * y + x):3 * (640 * y + x + 1)] and not any(
                                    b[0] - 6 <= x <= b[2] + 6 and b[1] - 6 <= y <= b[3] + 6
                                    for b in letters):
                            why[0] = f"({x}, {y}) is not the snapshot's, away from the labels"
                            return None
                return picture
            try:
                return until(10, check, f"{what}: stage {n} not labelled")
            except AssertionError as e:
                raise AssertionError(f"{e}: {why[0]}") from None

        def band_says(line, what):
            w, h, _ = window_pixels(desktop, window.id)
            place, _, _, band = band_words(desktop, [words[0]], (w, h), (640, 480), [line])[0]
            until(10, lambda: band_shown(desktop, window, place) == band,
                  f"{what}: the band's line does not say {line!r}")

        first = labelled(1, "as it opens", linux_boxes)
        band_says(line_shown, "as it opens")
        window.labels_key(False)
        until(10, lambda: picture_shown(desktop, window.id, 640, 480) == stage(1),
              "hidden: the picture is not the snapshot")
        band_says(line_hidden, "hidden")
        window.labels_key(True)
        until(10, lambda: picture_shown(desktop, window.id, 640, 480) == first,
              "shown again: not the labels as they were")
        band_says(line_shown, "shown again")
        assert window.keys_read() == 0, "Ctrl+L read a key"

        # Segment 2 drawn whole, two keys on: its endpoints labelled; two stages back, the first.
        window.first_key()
        desktop.tool("xdotool", "key", "space")
        until(10, lambda: window.keys_read() == 2, f"{window.keys_read()} keys read, not 2")
        labelled(3, "the next segment")
        desktop.tool("xdotool", "key", "--delay", "100", "ctrl+Left", "ctrl+Left")
        until(10, lambda: picture_shown(desktop, window.id, 640, 480) == first,
              "looking back: not the first stage's labels")
        desktop.tool("xdotool", "windowminimize", "--sync", window.id)
        time.sleep(0.5)
        desktop.tool("xdotool", "windowactivate", "--sync", window.id)
        until(10, lambda: picture_shown(desktop, window.id, 640, 480) == first,
              "after being hidden and shown again: not the labels as they were")
        assert re.findall(rb"ReadKey (\d+)", read(window.trace)) == [b"32", b"32"]
        window.closed_by_window_manager()
        return f"P1 and P2 in {len(label_pixels(first, 640))} pixels of their colour"
    finally:
        if window:
            window.end()
        desktop.close()


FAINT_GUIDE = b"\x00\x55\x00"  # the dotted guides' green, shown reduced


def reduced(path, w, h, circles=()):
    """A snapshot shown at w x h as the layer shows a surface smaller (graph/core/reduce.h), the
    dotted guides faint. As RGB bytes."""
    width, height, palette, rows = snapshot(path)
    colors = [palette[3 * i:3 * i + 3] for i in range(16)]
    shown, faint = reduced_colours(b"".join(rows), width, height, w, h, circles)
    return b"".join(FAINT_GUIDE if dim else colors[c] for c, dim in zip(shown, faint))


def picture_at(desktop, window, x, y, w, h, area_w=None):
    """The window's pixels in the rectangle (x, y, w, h), and whether all around it in the rows
    of the picture's area (area_w wide from the left; the whole width without) is black."""
    width, height, rgb = window_pixels(desktop, window)
    if len(rgb) != 3 * width * height or x + w > width or y + h > height:
        return None, False
    area_w = width if area_w is None else area_w
    inside = b"".join(rgb[3 * (width * row + x):3 * (width * row + x + w)]
                      for row in range(y, y + h))
    black = all(rgb[3 * (width * row):3 * (width * row + x)].count(0) == 3 * x and
                rgb[3 * (width * row + x + w):3 * (width * row + area_w)].count(0) ==
                3 * (area_w - x - w) for row in range(y, y + h))
    return inside, black


def test_window_shown_smaller(screen):
    """A surface larger than the work area: the window maximized, the surface shown smaller,
    aspect kept and centred, black around, with no line lost (live and looking back)."""
    desktop = Desktop(*screen)
    window = None
    try:
        window = Window(desktop, "window-smaller", CSZUMRA_SURFACE="1500x1200")
        assert (window.width, window.height) == (1500, 1200)
        state = desktop.tool("xprop", "-id", window.id, "_NET_WM_STATE").stdout
        assert b"MAXIMIZED" in state, "not maximized, though the size does not fit"
        snapshots, _ = linux_stages(1500, 1200, "window-smaller-snapshots")
        # The picture's area: the maximized window's inside beside or above its words band,
        # laid out as the window lays it out for this surface.
        inside_w, inside_h, _ = window_pixels(desktop, window.id)
        band = band_words(desktop, [""], (inside_w, inside_h), (1500, 1200))[0][0]
        area_w = band[0] if band[1] == 0 else inside_w
        area_h = band[1] if band[1] > 0 else inside_h
        if area_w * 1200 <= area_h * 1500:
            w, h = area_w, 1200 * area_w // 1500
        else:
            w, h = 1500 * area_h // 1200, area_h
        x, y = (area_w - w) // 2, (area_h - h) // 2

        def shows(n, what):
            circles = circles_before_wait(read(window.trace).decode().split("\n"), n)
            expected = reduced(os.path.join(snapshots, f"{n:04d}.png"), w, h, circles)
            until(10, lambda: picture_at(desktop, window.id, x, y, w, h, area_w) ==
                  (expected, True),
                  f"{what}: not stage {n} shown smaller at {w} x {h}")
        window.labels_key(False)  # the picture alone, as the snapshots hold it
        shows(1, "the first wait")
        window.first_key()
        shows(2, "after a key")
        desktop.tool("xdotool", "mousemove", "--window", window.id, str(area_w // 2),
                     str(area_h // 2))
        desktop.tool("xdotool", "click", "4")
        shows(1, "looking back")
        window.closed_by_window_manager()
        return f"{w} x {h} at ({x}, {y})"
    finally:
        if window:
            window.end()
        desktop.close()


def set_screen_dpi(dpi):
    """The screen's dots an inch as Wine tells programs started from now on."""
    r = under_wine(lambda: subprocess.run(
        [WINE, "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
         "/d", str(dpi), "/f"], capture_output=True, timeout=60), "reg add")
    assert r.returncode == 0, f"reg add ended with {r.returncode}"


def test_window_dpi(screen):
    """On a screen of 192 dots an inch the window is laid out in the screen's own pixels: its
    words band's letters a thirtieth of the window's height or the screen's readable size (16
    pixels at 96, 32 at 192), whichever is larger, so the band takes more of the same inside at
    192 where the height gives less than 32 (and the same where it gives more), and the surface
    as wide as the picture's area beside or above it, and no taller. (At 192 Wine's first
    maximized inside, which the surface is made for, is a little shorter than the window
    manager's frame leaves it. Wine enlarges no program, aware of the DPI or not, so that
    the program declares itself aware shows on Windows only.)"""
    desktop = Desktop(*screen)
    layouts = {}
    try:
        for dpi in (96, 192):
            set_screen_dpi(dpi)
            window = Window(desktop, f"window-{dpi}-dpi")
            try:
                inside_w, inside_h, _ = window_pixels(desktop, window.id)
                place = band_words(desktop, [""], (inside_w, inside_h))[0][0]
                layouts[dpi] = ((inside_w, inside_h), place)
                if place[1] == 0 and window.height < inside_h:
                    # Made for Wine's first inside, shorter: beside the band the picture's area
                    # is as high as the inside, so the surface's height is that inside's, whose
                    # letters (by its height) and band may be a little smaller.
                    place = band_words(desktop, [""], (inside_w, window.height))[0][0]
                picture = (place[0], inside_h) if place[1] == 0 else (inside_w, place[1])
                assert window.width == picture[0] and window.height <= picture[1], \
                    f"at {dpi}: the surface is {window.width} x {window.height}, not the " \
                    f"picture's area {picture[0]} x {picture[1]} beside the band {place}"
                window.closed_by_window_manager()
            finally:
                window.end()
    finally:
        set_screen_dpi(96)
        desktop.close()
    (inside_96, band_96), (inside_192, band_192) = layouts[96], layouts[192]
    assert inside_192 == inside_96, f"the inside at 96: {inside_96}, at 192: {inside_192}"
    extent = lambda band: band[2] if band[1] == 0 else band[3]  # beside: its width; below: height
    # The letters by the inside alone (a thirtieth of its height, or of a 4:3 part of its width):
    # where that is 32 or more, the screen's readable size at 192 changes nothing.
    by_inside = min(inside_96[0] * 3 // 4, inside_96[1]) // 30
    if by_inside < 32:
        assert extent(band_192) > extent(band_96), \
            f"at 192 the band {band_192} takes no more than at 96 {band_96}: its letters no larger"
    else:
        assert band_192 == band_96, \
            f"letters of {by_inside} pixels by the inside: the band {band_192} at 192, " \
            f"{band_96} at 96"
    return f"the inside {inside_96}, the band {band_96} at 96 and {band_192} at 192 dots an inch"


def test_window(screen):
    """The window maximized on the screen, its surface as large as the picture's area: the
    stages, the keys, looking back, the icon and caption, painted again once hidden."""
    desktop = Desktop(*screen)
    program = None
    try:
        program = Window(desktop, "window")
        window, trace = program.id, program.trace
        width, height = program.width, program.height
        snapshots, words = linux_stages(width, height, "window-snapshots")

        def stage(n):
            return snapshot_rgb(os.path.join(snapshots, f"{n:04d}.png"))

        def shows(n, what):
            until(10, lambda: picture_shown(desktop, window, width, height) == stage(n),
                  f"{what}: the window does not show stage {n}")

        def caption_is(expected, what):
            until(10, lambda: window_title(desktop, window) == expected,
                  f"{what}: the caption is {window_title(desktop, window)!r}, not {expected!r}")

        def keys_read():
            return read(trace).count(b"\nReadKey ")

        caption_is(short_caption(words[0]), "the first wait")
        sizes = icon_sizes_as_drawn(desktop, window)
        program.labels_key(False)  # the picture alone, as the snapshots hold it
        shows(1, "the first wait")

        program.first_key()
        assert keys_read() == 1, "a space did not go on once"
        shows(2, "after a key")
        desktop.tool("xdotool", "key", "Insert")  # a key without a character counts two
        until(10, lambda: keys_read() == 3, "Insert did not count two keys")
        assert re.findall(rb"ReadKey (\d+)", read(trace)) == [b"32", b"0", b"82"]
        shows(4, "after Insert")
        caption_is(short_caption(words[3]), "the fourth wait")

        desktop.tool("xdotool", "mousemove", "--window", window, str(width // 2), str(height // 2))
        desktop.tool("xdotool", "click", "4")  # the wheel away from the user: back
        shows(3, "the wheel up")
        caption_is(short_caption(words[2]) + " — looking back", "looking back")
        desktop.tool("xdotool", "key", "ctrl+Left")
        shows(2, "Ctrl+Left")
        desktop.tool("xdotool", "click", "9")  # the forward side button
        shows(3, "the forward button")
        desktop.tool("xdotool", "click", "8")  # the back side button
        shows(2, "the back button")
        desktop.tool("xdotool", "key", "ctrl+Right")
        shows(3, "Ctrl+Right")
        desktop.tool("xdotool", "click", "5")
        shows(4, "the wheel down, back to the live picture")
        caption_is(short_caption(words[3]), "live again")
        assert keys_read() == 3, "looking back went on"

        desktop.tool("xdotool", "click", "4")
        shows(3, "the wheel up again")
        desktop.tool("xdotool", "key", "a")  # goes on from the newest stage
        until(10, lambda: keys_read() == 4, "a key while looking back did not go on")
        shows(5, "a key while looking back")

        desktop.tool("xdotool", "windowminimize", "--sync", window)
        time.sleep(0.5)
        desktop.tool("xdotool", "windowactivate", "--sync", window)
        shows(5, "after being hidden and shown again")

        program.closed_by_window_manager()
        return f"{width} x {height} maximized, icon sizes {', '.join(sizes)}"
    finally:
        if program:
            program.end()
        desktop.close()


# Practice ---------------------------------------------------------------------------------------

# Practice's answers from a pipe, right, wrong, asked for hints and unreadable: what the run
# writes is Linux's, byte for byte, in both languages and from a seed's segments.
PRACTICE_CASES = [
    ("the built-in segments, hints asked", {"CSZUMRA_PRACTICE": "1"}, "?\n" * 200),
    ("wrong and unreadable answers", {"CSZUMRA_PRACTICE": "1"},
     "".join(a + "\n" for a in ["1000", "x", "0", "(100, 121)", "accept", "reject", "?", "",
                                 "0000", "left", "8", "yes"] * 20) + "?\n" * 200),
    ("a seed's segments in Hungarian, explained",
     {"CSZUMRA_PRACTICE": "31415", "CSZUMRA_LANG": "hu", "CSZUMRA_EXPLAIN": "1"},
     "".join(a + "\n" for a in ["?", "0", "elfogad", "1000", "?", "(100; 121)"] * 40)),
    ("answers that end too soon", {"CSZUMRA_PRACTICE": "1"}, "?\n0\n"),
]


def test_practice(case):
    """Headless practice with its answers on a pipe: standard output and error, the exit code
    and the trace, Linux's."""
    name, settings, answers = case
    folder = fresh("practice-" + re.sub(r"\W+", "-", name))
    results = []
    for system, command in (("linux", [LINUX]), ("windows", windows())):
        path = os.path.join(folder, f"{system}.trace")
        r = run(command, headless(640, 480, CSZUMRA_TRACE=path, **settings), keys=answers,
                whole=waits(results[0][3]) if results else None)
        results.append((r.returncode, r.stdout, r.stderr, read(path) if os.path.exists(path)
                        else b""))
    linux, windows_ = results
    assert windows_[0] == linux[0], f"exit {windows_[0]}, not Linux's {linux[0]}"
    assert windows_[1] == linux[1], "standard output: " + first_difference(linux[1], windows_[1])
    assert windows_[2] == linux[2], f"standard error {windows_[2]!r}, not {linux[2]!r}"
    assert windows_[3] == linux[3], "the trace: " + first_difference(linux[3], windows_[3])
    lines = linux[1].count(b"\n")
    return f"{lines} lines, exit {linux[0]}"


# What a user downloads --------------------------------------------------------------------------

def whole_run_as_linux(command, folder):
    """The whole demonstration: the same trace and words as Linux's."""
    results = []
    for name, cmd in (("linux", [LINUX]), ("windows", command)):
        path = os.path.join(folder, f"{name}.trace")
        r = run(cmd, headless(640, 480, CSZUMRA_TRACE=path, CSZUMRA_EXPLAIN="1"), keys=" " * 15,
                whole=waits(results[0][0]) if results else None)
        assert r.returncode == 0, f"{name}: exit {r.returncode}, {r.stderr!r}"
        results.append((read(path), r.stdout))
    assert results[0] == results[1], "not the same run as on Linux"


def download(kind):
    names = [n for n in os.listdir(WINDOWS_BUILD)
             if re.fullmatch(r"cszumra-[0-9.]+-windows-x86_64\." + kind, n)]
    assert len(names) == 1, f"{len(names)} .{kind} files in {WINDOWS_BUILD}"
    return os.path.join(WINDOWS_BUILD, names[0])


PUBLISHER = "cszumra developers"  # the .exe's, the installer's and Windows' list of programs'

# The DLLs every Windows 10 and 11 has: the program needs no other.
SYSTEM_DLLS = {"gdi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "user32.dll",
               "windowscodecs.dll", "advapi32.dll", "shell32.dll"}


def test_program_file():
    """A window program (no console window from Explorer), needing no DLL beyond Windows' own,
    with its icon and its version."""
    r = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", EXE], capture_output=True, check=True)
    headers = r.stdout.decode()
    assert re.search(r"Subsystem\s+00000002\s+\(Windows GUI\)", headers), "not a window program"
    dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
    assert dlls and dlls <= SYSTEM_DLLS, f"needs {sorted(dlls - SYSTEM_DLLS)}"
    data = read(EXE)
    version = re.search(rb"project\(cszumra VERSION ([0-9.]+)",
                        read(os.path.join(SOURCE, "CMakeLists.txt"))).group(1)
    assert "FileVersion\0".encode("utf-16-le") in data and \
        (version.decode() + "\0").encode("utf-16-le") in data, "no version resource"
    assert f"{PUBLISHER}\0".encode("utf-16-le") in data, f"the publisher is not {PUBLISHER!r}"
    # The manifest, as its resource holds it: the versions, the DPI, the code page, the controls.
    for part in (b"<supportedOS Id=", b">PerMonitorV2<", b">UTF-8</activeCodePage>",
                 b'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'):
        assert part in data, f"the manifest lacks {part!r}"
    r = subprocess.run(["x86_64-w64-mingw32-objdump", "-h", EXE], capture_output=True, check=True)
    assert b".debug" not in r.stdout, "debugging sections"
    return ", ".join(sorted(dlls)) + f", {len(data) // 1024} KiB"


def test_keys_from_a_file():
    """Standard input a file: the keys are read from it, as from a pipe."""
    folder = fresh("keys-file")
    keys = os.path.join(folder, "keys")
    with open(keys, "w") as f:
        f.write("\x1b[A" + " " * 13)  # an arrow (two keys) and 13 spaces: the whole run
    traces = []
    for name, command in (("linux", [LINUX]), ("windows", windows())):
        path = os.path.join(folder, f"{name}.trace")
        env = {k: v for k, v in os.environ.items() if not k.startswith("CSZUMRA_")}
        env.update(headless(640, 480, CSZUMRA_TRACE=path))
        def go():
            with open(keys, "rb") as stdin:
                return subprocess.run(command, stdin=stdin, capture_output=True, env=env,
                                      timeout=120)
        r = under_wine(go, "cszumra.exe", path, waits(traces[0])) if command[0] == WINE else go()
        assert r.returncode == 0, f"{name}: exit {r.returncode}, {r.stderr!r}"
        traces.append(read(path))
    assert re.findall(rb"ReadKey (\d+)", traces[0]) == [b"0", b"72"] + [b"32"] * 13
    assert traces[0] == traces[1], first_difference(*traces)


def test_zip():
    path = download("zip")
    top = os.path.basename(path)[:-4]
    with zipfile.ZipFile(path) as z:
        names = sorted(z.namelist())
        assert names == [f"{top}/COPYRIGHT.txt", f"{top}/README.txt", f"{top}/cszumra.exe"], names
        folder = fresh("zip")
        z.extractall(folder)
    assert read(os.path.join(folder, top, "cszumra.exe")) == read(EXE)
    readme = read(os.path.join(folder, top, "README.txt"))
    assert f"msiexec /i {top}.msi".encode() in readme, "the README names no installer"
    assert b"@VERSION@" not in readme, "the README's version left a placeholder"
    for words in (b"--practice", b"--lang", b"exit codes", "kilépési kódok".encode(),
                  b"SmartScreen", b'"cszumra"'):
        assert words in readme, f"the README says nothing of {words!r}"
    whole_run_as_linux(windows(os.path.join(folder, top, "cszumra.exe")), folder)


# The installer's Start-menu shortcuts: what each starts, given to it on standard input (a
# headless run, its words said on standard output) and what Linux's same run writes.
SHORTCUTS = {
    "cszumra.lnk": ([], {"CSZUMRA_EXPLAIN": "1"}, " " * 15),
    "cszumra – practice.lnk": (["--practice", "1"], {}, "?\n" * 200),
    "cszumra – magyarul.lnk": (["--lang", "hu"], {"CSZUMRA_EXPLAIN": "1"}, " " * 15),
}


def test_installer():
    msi = download("msi")
    drive = os.path.join(os.environ["WINEPREFIX"], "drive_c")
    installed = os.path.join(drive, "Program Files", "cszumra")

    def shortcuts():
        found = {}
        for root, _, files in os.walk(drive):
            found.update({f: os.path.join(root, f) for f in files
                          if f.startswith("cszumra") and f.endswith(".lnk") and
                          "Start Menu" in root})
        return found

    r = under_wine(lambda: subprocess.run([WINE, "msiexec", "/i", msi, "/qn"],
                                          capture_output=True, timeout=120), "msiexec /i")
    assert r.returncode == 0, f"msiexec /i ended with {r.returncode}"
    assert sorted(os.listdir(installed)) == ["COPYRIGHT.txt", "README.txt", "cszumra.exe"]
    found = shortcuts()
    assert sorted(found) == sorted(list(SHORTCUTS) + ["cszumra README.lnk"]), sorted(found)
    for name, (options, settings, keys) in SHORTCUTS.items():
        linux = run([LINUX] + options, headless(640, 480, **settings), keys=keys)
        env = {k: v for k, v in os.environ.items() if not k.startswith("CSZUMRA_")}
        env.update(headless(640, 480, **settings))
        started = under_wine(lambda: subprocess.run(
            [WINE, LAUNCH, found[name]], input=keys.encode(), capture_output=True, env=env,
            timeout=300), "launch.exe")
        assert (started.returncode, started.stdout) == (linux.returncode, linux.stdout), \
            f"{name}: exit {started.returncode}, " + first_difference(linux.stdout, started.stdout)
    # Windows' list of programs: the publisher, where it is, and the README as its help.
    r = under_wine(lambda: subprocess.run(
        [WINE, "reg", "query", "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
         "/s"], capture_output=True, timeout=60), "reg query")
    listed = r.stdout.decode("utf-8", "replace").replace("\r", "")
    for value, want in (("Publisher", PUBLISHER), ("InstallLocation", "cszumra\\"),
                        ("HelpLink", "cszumra\\README.txt")):
        assert re.search(rf"{value}\s+REG_SZ\s+.*{re.escape(want)}", listed), \
            f"the list of programs has no {value} with {want!r}"
    whole_run_as_linux(windows(os.path.join(installed, "cszumra.exe")), fresh("installed"))
    r = under_wine(lambda: subprocess.run([WINE, "msiexec", "/x", msi, "/qn"],
                                          capture_output=True, timeout=120), "msiexec /x")
    assert r.returncode == 0, f"msiexec /x ended with {r.returncode}"
    assert not os.path.exists(installed), "Program Files\\cszumra is still there"
    assert not shortcuts(), "a shortcut is still there"
    return ", ".join(sorted(found))


def main():
    tests = [(f"the trace at {w}x{h}", test_trace, (w, h)) for w, h in exact_sizes()]
    tests += [(f"the snapshots at {w}x{h}", test_snapshots, (w, h))
              for w, h in ((640, 480), (17, 480), (1, 1), (603, 2438))]
    tests += [(f"messages: {case[0]}", test_messages, case) for case in MESSAGE_CASES]
    tests += [(f"a failed check: {code}", test_check, code) for code in (201, 215)]
    tests += [(f"practice: {case[0]}", test_practice, case) for case in PRACTICE_CASES]
    tests += [(f"options: {case[0]}", test_options, case) for case in OPTION_CASES]
    tests += [("the language from Windows", test_language_from_windows, None),
              ("any path", test_any_path, None)]
    # Only where the screen's size plays a part, on each screen: a maximized window's layout
    # and picture, full screen, a surface shown smaller, the band's letters, the DPI.
    on_screens = [(on_screen(name, screen), function, screen) for name, function in (
        ("the window", test_window), ("the window at its size", test_window_at_its_size),
        ("the window shown smaller", test_window_shown_smaller),
        ("the window's words band holds every stage's words", test_band_holds_the_words))
        for screen in SCREENS]
    tests[:0] = on_screens + [
        ("the window in Hungarian", test_window_hungarian, None),
        ("the window's labels P1 and P2", test_window_labels, None),
        ("the window's practice", test_window_practice, "en"),
        ("the window's practice in Hungarian", test_window_practice, "hu"),
        ("the window's typed characters", test_window_typed, None),
        ("the window of an error: a message box", test_message_box, None)]
    dpi = [(on_screen("the window at 192 dots an inch", screen), test_window_dpi, screen)
           for screen in SCREENS]
    tests += [("the program file", test_program_file, None),
              ("keys from a file", test_keys_from_a_file, None),
              ("the zip", test_zip, None), ("the installer", test_installer, None)] + dpi
    if len(sys.argv) > 3:
        tests = [t for t in tests if sys.argv[3] in t[0]]
    failures = []
    printing = threading.Lock()

    def report(name, call):
        running.test = name
        start = time.monotonic()
        try:
            note = call()
            line = f"ok    {name} ({time.monotonic() - start:.1f} s){': ' + note if note else ''}"
        except Exception as e:  # a failed assertion, a time-out, a tool that is missing
            failures.append(name)
            line = f"FAIL  {name}: {type(e).__name__}: {e}"
        with printing:
            print(line, flush=True)

    def call(test):
        name, function, argument = test
        report(name, function if argument is None else lambda: function(argument))

    # The headless runs side by side; then the windows one after the other, each on a display of
    # its own, as Wine keeps one keyboard focus for all its windows, and on a machine no longer
    # loaded by the runs, whose load slows a window's keys and its leaving; the installer and the
    # screen's DPI last, as they change the prefix they all use.
    last = [t for t in tests if t[0] == "the installer" or t[1] is test_window_dpi]
    # A screen's tests together: Wine's desktop is started again for each size.
    screen_of = lambda t: t[2] if t[2] in SCREENS else SCREENS[0]
    windows_ = sorted((t for t in tests if t[0].startswith("the window") and t not in last),
                      key=lambda t: SCREENS.index(screen_of(t)))
    last.sort(key=lambda t: SCREENS.index(screen_of(t)))
    runs = [t for t in tests if t not in windows_ and t not in last]
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
        list(pool.map(call, runs))
    for test in windows_ + last:
        call(test)
    if len(second_tries) > RETRIES_A_SUITE:
        failures.append("the suite's second tries")
        print(f"FAIL  the suite's second tries: {len(second_tries)} runs Wine failed were run "
              f"again ({', '.join(second_tries)}), more than {RETRIES_A_SUITE}")
    shutil.rmtree(SCRATCH, ignore_errors=True)
    if failures:
        print(f"windows_test.py: {len(failures)} failed: {', '.join(failures)}")
        sys.exit(1)
    print("windows_test.py: all passed")


main()
