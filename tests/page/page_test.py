#!/usr/bin/python3
"""The demonstration's page in a real headless Chromium, against the native headless program.

    tests/page/page_test.py BUILD_WEB_DIR NATIVE_PROGRAM

At each surface size the page's whole trace equals the native trace, and at every key wait the
picture read back (cszumra.pixels) equals the native snapshot pixel for pixel, and so does the
canvas #surface where it shows the surface 1:1 (reduced, where it is shown smaller), the final
picture staying after the end; the largest surfaces on sampled rectangles at every wait and a
stage back; the words under the picture, at stages live, looked back at and after the end, the
native CSZUMRA_EXPLAIN=1 lines; keys, taps, typed-ahead keys, looking back at earlier stages with
the wheel, the buttons, swipes, Ctrl+arrows and the mouse's side buttons, also after the end; the
labels P1 and P2 beside the trace's endpoints, over the picture, their switch and Ctrl+L; the
keys left to the browser, Tab and Shift+Tab through the controls, full screen (kept through "Run it
again"), the legend (its colours the palette's, its help within the page, on a phone), focus and
the screen reader's words, each a case of its own; the caption read whole, the heading shown and
the controls large enough and clear of the picture on phones, tablets and a desktop, the picture
in one place and size over a whole run; a phone turned mid-run, a projector and 200 % zoom; taps
after swipes and on the black beside the picture; bad and repeated settings, the surface shown
smaller and larger, a failed run-time check, a surface too large for the memory, from file:// and
from http://127.0.0.1; practice asked in the page's own panel (whole runs answered by keyboard
alone against the native terminal's questions, score and trace, hints, "show me", a tapped
point, seeds, the language switched, a bad ?practice=, the results saved and read back). Nothing may appear on the browser's
console. Ends with one line saying how
it went; the exit code is non-zero on any failure.
"""
import base64
import functools
import http.server
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.parse
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from reduced_reference import circles_before_wait, reduced_colours  # noqa: E402

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

WEB_DIR, NATIVE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
# The sizes where arithmetic other than the x87 extended format, or other rounding, would draw
# otherwise (tests/cross_trace_test.cpp has the same table, with why), and the extremes.
SIZES = [(640, 480), (1920, 1017), (640, 13), (17, 480), (640, 3), (2, 3), (1145, 1179),
         (1262, 2357), (603, 2438), (1, 1), (32767, 1), (1, 32767)]
# Surfaces whose full-size picture the page can't keep (more pixels than a canvas may hold, or a
# side longer): compared on sampled rectangles.
LARGE = [(16384, 16385), (32767, 32767)]
# The page's heading, kept in its title.
HEADING = "Cohen–Sutherland line clipping"
PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def native_run(width, height, keys=" " * 64, indices=False):
    """The native headless run: its trace lines and its snapshots as RGBA bytes; with indices,
    also as colour numbers, a byte a pixel."""
    got = native_words(width, height, keys, indices)
    return (got[0], got[1], got[3]) if indices else (got[0], got[1])


def native_words(width, height, keys=" " * 64, indices=False, settings=None):
    """The native headless run with its words: its trace lines, its snapshots as RGBA bytes and
    the explanation of each key wait, as CSZUMRA_EXPLAIN=1 writes them (stage k's is [k - 1]);
    with indices, then the snapshots as colour numbers too. Settings: more variables."""
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, CSZUMRA_HEADLESS="1", CSZUMRA_SURFACE=f"{width}x{height}",
                   CSZUMRA_TRACE=f"{tmp}/trace", CSZUMRA_SNAPSHOTS=f"{tmp}/shots",
                   CSZUMRA_EXPLAIN="1", **(settings or {}))
        run = subprocess.run([NATIVE], input=keys.encode(), env=env, capture_output=True)
        check(run.returncode == 0, f"native run at {width}x{height}: exit {run.returncode}")
        with open(f"{tmp}/trace") as f:
            trace = f.read().splitlines()
        names = [f"{tmp}/shots/{name}" for name in sorted(os.listdir(f"{tmp}/shots"))]
        shots = [png_rgba(name) for name in names]
        words = run.stdout.decode().splitlines()
        check(len(words) == len(shots), f"{len(words)} explanations for {len(shots)} waits")
        if indices:
            whole = [(0, 0, width, height)]
            return trace, shots, words, [png_rectangles(name, whole)[0] for name in names]
        return trace, shots, words


def words_shown(page):
    """The explanation the page shows, and the one cszumra.explanation holds."""
    return page.js("return [explanation.textContent, cszumra.explanation]")


def png_rgba(path):
    """A snapshot's pixels as RGBA bytes: the snapshots are 8-bit indexed PNGs of unfiltered rows
    (as snapshot.cpp writes them), which is all this reads."""
    width, height, palette, idat = png_parts(path)
    rows = bytearray(zlib.decompress(b"".join(idat)))
    check(len(rows) == height * (width + 1) and not any(rows[::width + 1]),
          f"{path}: rows not as written unfiltered")
    del rows[::width + 1]
    rgba = bytearray(4 * width * height)
    for k in range(3):
        plane = bytes(palette[3 * i + k] if 3 * i + k < len(palette) else 0 for i in range(256))
        rgba[k::4] = rows.translate(plane)
    rgba[3::4] = b"\xff" * (width * height)
    return bytes(rgba)


def png_parts(path):
    """An 8-bit indexed snapshot's width, height, palette and compressed rows (IDAT chunks)."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG")
    at, idat, palette = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            check((depth, colour) == (8, 3), f"{path}: not 8-bit indexed")
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    return width, height, palette, idat


def png_rectangles(path, rects):
    """The colour numbers (the palette indices) of rectangles (x, y, w, h) of a snapshot, each as
    bytes row after row: the rows inflated a part at a time and only the ones wanted kept, so a
    snapshot of any size costs no more memory than a part."""
    width, height, _, idat = png_parts(path)
    stride = width + 1  # each row after its filter byte, which is 0 (none)
    wanted = {}
    for x, y, w, h in rects:
        for row in range(y, y + h):
            wanted.setdefault(row, []).append((x, w))
    rows = {}
    inflate, pending, first = zlib.decompressobj(), b"", 0  # pending starts at row first
    for body in idat + [None]:
        data = inflate.decompress(body, 1 << 24) if body is not None else inflate.flush()
        while True:
            pending += data
            whole = len(pending) // stride
            for row in range(first, first + whole):
                if row in wanted:
                    line = pending[(row - first) * stride:(row - first + 1) * stride]
                    check(line[0] == 0, f"{path}: row {row} filtered")
                    rows[row] = line[1:]
            pending, first = pending[whole * stride:], first + whole
            if body is None or not inflate.unconsumed_tail:
                break
            data = inflate.decompress(inflate.unconsumed_tail, 1 << 24)
    check(first == height and not pending, f"{path}: {first} rows, not {height}")
    return [b"".join(rows[row][x:x + w] for row in range(y, y + h)) for x, y, w, h in rects]


def sampled_rectangles(trace, width, height, side=48):
    """Rectangles worth comparing on a large surface: its corners, the clip window's corners and
    the middles of its edges, and every circle's centre (the segments' endpoints)."""
    points = [(0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)]
    for line in trace:
        words = line.split()
        if words[0] == "Rectangle":
            x1, y1, x2, y2 = map(int, words[1:])
            points += [(x1, y1), (x2, y1), (x1, y2), (x2, y2), ((x1 + x2) // 2, y1),
                       ((x1 + x2) // 2, y2), (x1, (y1 + y2) // 2), (x2, (y1 + y2) // 2)]
        elif words[0] == "Circle":
            points.append((int(words[1]), int(words[2])))
    rects = set()
    for px, py in points:
        w, h = min(side, width), min(side, height)
        x = min(max(0, px - w // 2), width - w)
        y = min(max(0, py - h // 2), height - h)
        rects.add((x, y, w, h))
    return sorted(rects)


class Page:
    """One headless Chromium for all the cases, with a static server for http://."""

    def __init__(self):
        handler = functools.partial(Quiet, directory=WEB_DIR)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.profile = tempfile.TemporaryDirectory()
        options = webdriver.ChromeOptions()
        flags = ["--headless=new", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--window-size=1000,800", f"--user-data-dir={self.profile.name}"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        for flag in flags:
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.console = []

    def url(self, page, query, http_too):
        if http_too:
            return f"http://127.0.0.1:{self.server.server_address[1]}/{page}{query}"
        return f"file://{WEB_DIR}/{page}{query}"

    def open(self, query="", http_too=False, page="cszumra.html", timeout=20):
        self.driver.get(self.url(page, query, http_too))
        self.until(lambda: self.js("return cszumra.state") != "running", "the page starts",
                   timeout)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def until(self, ready, what, timeout=20):
        end = time.monotonic() + timeout
        while not ready():
            check(time.monotonic() < end, f"timed out: {what}")
            time.sleep(0.005)

    def waits(self):
        return sum(1 for line in self.js("return cszumra.trace") if line.startswith("ReadKey"))

    # Types keys and waits until the program has taken n of them in all and waits or ended.
    def type_until(self, n, act, timeout=20):
        act(ActionChains(self.driver)).perform()
        self.until(lambda: self.js("return cszumra.state") != "running" and self.waits() >= n,
                   f"{n} keys taken", timeout)

    # Hands the parts (byte arrays) back deflated and in base64, as the last of the script's
    # arguments asks: a picture is too large to come back as a list of numbers.
    DEFLATED = """
        const send = (parts, done) => {
          const deflated = new Blob(parts).stream().pipeThrough(new CompressionStream("deflate"));
          new Response(deflated).arrayBuffer().then(buffer => {
            const bytes = new Uint8Array(buffer);
            let text = "";
            for (let i = 0; i < bytes.length; i += 32768) {
              text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
            }
            done(btoa(text));
          });
        };"""

    def canvas(self, element="surface"):
        """The canvas's RGBA pixels, deflated in the page and inflated here."""
        data = self.driver.execute_async_script(self.DEFLATED + """
            const done = arguments[arguments.length - 1];
            const c = document.getElementById(arguments[0]);
            send([c.getContext("2d").getImageData(0, 0, c.width, c.height).data], done);""",
                                                element)
        return zlib.decompress(base64.b64decode(data))

    def view(self):
        return self.js("return [cszumra.stage, cszumra.stages]")

    def pixels(self, rects):
        """cszumra.pixels of each rectangle (x, y, w, h): the colour numbers shown, all deflated
        together in the page and parted here."""
        data = self.driver.execute_async_script(self.DEFLATED + """
            const done = arguments[arguments.length - 1], rects = arguments[0];
            const parts = rects.map(r => cszumra.pixels(r[0], r[1], r[2], r[3]));
            if (parts.some(p => !p)) return done(null);
            send(parts, done);""", [list(r) for r in rects])
        check(data is not None, f"cszumra.pixels gave nothing for one of {rects}")
        data, parts = zlib.decompress(base64.b64decode(data)), []
        for x, y, w, h in rects:
            parts.append(data[:w * h])
            data = data[w * h:]
        return parts

    def touch(self, *path, rest=0.15):
        """A finger on the picture, from its centre along path (offsets in CSS pixels), resting
        there before it is lifted (so that it does not fling), through CDP's touch input."""
        x, y = self.js("const r = document.getElementById('stage').getBoundingClientRect();"
                       "return [r.x + r.width / 2, r.y + r.height / 2]")
        send = lambda kind, points: self.driver.execute_cdp_cmd(
            "Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
        send("touchStart", [{"x": x, "y": y}])
        for dx, dy in path:
            send("touchMove", [{"x": x + dx, "y": y + dy}])
        if path:
            time.sleep(rest)
        send("touchEnd", [])

    def drain_console(self):
        self.console += [entry["message"] for entry in self.driver.get_log("browser")]

    def close(self):
        self.driver.quit()
        self.server.shutdown()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def first_difference(got, want, width, size=4):
    for i in range(0, min(len(got), len(want)), size):
        if got[i:i + size] != want[i:i + size]:
            p = i // size
            return (f"first at ({p % width}, {p // width}): {got[i:i + size].hex()} not "
                    f"{want[i:i + size].hex()}")
    return f"{len(got)} bytes, not {len(want)}"


def case_size(page, width, height, http_too):
    """The whole run at one size: the trace and every key wait's picture, read back whole, and
    #surface itself where the page shows the surface 1:1."""
    trace, shots, colours = native_run(width, height, indices=True)
    page.open(f"?surface={width}x{height}&trace=1", http_too)
    check(page.js("return [cszumra.width, cszumra.height]") == [width, height], "the size")
    size = page.js("const c = document.getElementById('surface'); return [c.width, c.height]")
    room = page.js("const s = document.getElementById('stage'); return [s.clientWidth, "
                   "s.clientHeight]")
    fits = width <= room[0] and height <= room[1]
    check(size == [width, height] if fits else size[0] <= room[0] and size[1] <= room[1],
          f"#surface is {size} in {room}")
    for n, shot in enumerate(shots):
        check(page.js("return cszumra.state") == "waiting", f"waiting at wait {n + 1}")
        got = page.pixels([(0, 0, width, height)])[0]
        check(got == colours[n], f"wait {n + 1}: cszumra.pixels differs from the snapshot: "
              + first_difference(got, colours[n], width, 1))
        if fits:
            got = page.canvas()
            check(got == shot, f"wait {n + 1}: #surface differs from the snapshot: "
                  + first_difference(got, shot, width))
        page.type_until(n + 1, lambda a: a.send_keys(" "))
    check(page.js("return [cszumra.state, cszumra.exitCode]") == ["ended", 0], "ended with 0")
    check(page.js("return cszumra.trace") == trace, "the trace equals the native trace")
    got = page.pixels([(0, 0, width, height)])[0]
    check(got == colours[-1], "the final picture stays: "
          + first_difference(got, colours[-1], width, 1))
    if fits:
        got = page.canvas()
        check(got == shots[-1], "the final picture stays on #surface: "
              + first_difference(got, shots[-1], width))
    check("The demonstration has ended." in page.js("return document.body.innerText"),
          "the page says it has ended")


def case_large(page, width, height):
    """A surface too large for the full-size picture to be kept: every wait reached, and at each
    the picture read back (cszumra.pixels) on sampled rectangles equals the native snapshot, and
    so does the stage before it, looked back at; the native run writes its snapshots meanwhile,
    each read as soon as it is complete."""
    env = dict(os.environ, CSZUMRA_HEADLESS="1", CSZUMRA_SURFACE=f"{width}x{height}")
    with tempfile.TemporaryDirectory() as tmp:
        run = subprocess.run([NATIVE], input=b" " * 64, capture_output=True,
                             env=dict(env, CSZUMRA_TRACE=f"{tmp}/trace"))
        check(run.returncode == 0, f"native run: exit {run.returncode}")
        with open(f"{tmp}/trace") as f:
            trace = f.read().splitlines()
        rects = sampled_rectangles(trace, width, height)
        waits = sum(1 for line in trace if line.startswith("ReadKey"))
        native = subprocess.Popen([NATIVE], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL,
                                  env=dict(env, CSZUMRA_SNAPSHOTS=f"{tmp}/shots"))
        native.stdin.write(b" " * 64)
        native.stdin.close()
        shots = {}  # wait number: the rectangles of its snapshot, once read

        def read_snapshots():
            for n in range(1, waits + 1):
                # A snapshot is complete once the next one is begun, or the run has ended.
                while not (os.path.exists(f"{tmp}/shots/{n + 1:04d}.png")
                           or native.poll() is not None):
                    time.sleep(0.05)
                shots[n] = png_rectangles(f"{tmp}/shots/{n:04d}.png", rects)

        reader = threading.Thread(target=read_snapshots, daemon=True)
        reader.start()

        def compare(n, what):
            page.until(lambda: n in shots, f"snapshot {n} read", timeout=300)
            got = page.pixels(rects)
            for r, a, b in zip(rects, got, shots[n]):
                check(a == b, f"{what}: rectangle {r} differs from snapshot {n}")

        try:
            page.open(f"?surface={width}x{height}&trace=1", timeout=300)
            check(page.js("return [cszumra.width, cszumra.height]") == [width, height], "size")
            for n in range(1, waits + 1):
                check(page.js("return cszumra.state") == "waiting", f"waiting at wait {n}")
                compare(n, f"wait {n}")
                if n > 1:
                    page.driver.find_element(By.ID, "earlier").click()
                    page.until(lambda: page.view() == [n - 1, n], "a stage back", timeout=300)
                    compare(n - 1, f"wait {n}, a stage back")
                    page.driver.find_element(By.ID, "later").click()
                    page.until(lambda: page.view() == [n, n], "live again", timeout=300)
                page.type_until(n, lambda a: a.send_keys(" "), timeout=300)
            check(page.js("return [cszumra.state, cszumra.exitCode]") == ["ended", 0], "exit 0")
            check(page.js("return cszumra.trace") == trace, "the trace equals the native trace")
        finally:
            native.wait()
            reader.join()


def case_keys(page):
    """Keys without a character (Insert, F1) count two, a presenter's arrow and a click one,
    modifiers alone nothing, keys held with Ctrl and F5 and F12 are the browser's, F11 the page's
    full screen, keys typed ahead are kept, and the last of 15 presses at 640x480 ends the
    run."""
    page.open("?surface=640x480&trace=1")
    check(page.js("return document.title") == f"{HEADING} — segment 1 of 5, drawn in red", "title")
    check("Click the picture or press a key to go on" in page.js("return caption.textContent"),
          "the caption says how to go on, with a mouse")
    surface = page.driver.find_element(By.ID, "surface")
    page.type_until(6, lambda a: a.send_keys(Keys.INSERT + Keys.ARROW_RIGHT).click(surface)
                    .key_down(Keys.SHIFT).key_up(Keys.SHIFT)
                    .key_down(Keys.CONTROL).send_keys("b").key_up(Keys.CONTROL)
                    .send_keys("a\u00e9"))
    keys = [line for line in page.js("return cszumra.trace") if line.startswith("ReadKey")]
    check(keys == ["ReadKey 0", "ReadKey 82", "ReadKey 32", "ReadKey 32", "ReadKey 97",
                   "ReadKey 233"], f"keys taken: {keys}")
    page.type_until(14, lambda a: a.send_keys(Keys.F5 + Keys.F12 + Keys.F1 + "xyz"
                                              + Keys.ENTER + "12"))
    check(page.js("return cszumra.state") == "waiting", "still waiting after 14 presses")
    page.type_until(15, lambda a: a.send_keys(Keys.ESCAPE))
    page.until(lambda: page.js("return cszumra.state") == "ended", "the 15th press ends it")
    page.driver.find_element(By.ID, "again").click()
    page.until(lambda: page.js("return cszumra.state") == "waiting", "run again")


def case_keys_before_the_start(page):
    """Keys and a tap that come while the page is still loading are kept for the first waits."""
    early = page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        document.addEventListener("DOMContentLoaded", () => {
          for (const key of ["x", "Shift", "Insert"]) {
            document.dispatchEvent(new KeyboardEvent("keydown", {key: key, bubbles: true}));
          }
          document.getElementById("surface").click();
        });"""})
    try:
        page.driver.get(page.url("cszumra.html", "?surface=640x480&trace=1", False))
        page.until(lambda: page.js("return cszumra.state") == "waiting" and page.waits() >= 4,
                   "the early keys taken")
    finally:
        page.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                    {"identifier": early["identifier"]})
    keys = [line for line in page.js("return cszumra.trace") if line.startswith("ReadKey")]
    check(keys == ["ReadKey 120", "ReadKey 0", "ReadKey 82", "ReadKey 32"], f"keys: {keys}")


# Ways to look one stage back (-1) or forward (1).
LOOKS = {
    "the wheel": lambda page, step: ActionChains(page.driver).scroll_from_origin(
        ScrollOrigin.from_element(page.driver.find_element(By.ID, "stage")), 0, 100 * step)
        .perform(),
    "the buttons": lambda page, step: page.driver.find_element(
        By.ID, "earlier" if step < 0 else "later").click(),
    # To the right an earlier stage, as a page is turned back.
    "swipes": lambda page, step: page.touch(*[(-20 * step * i, 3 * i) for i in range(1, 6)]),
}
# Ways to press a key while looking back.
PRESSES = {
    "a key": lambda page: ActionChains(page.driver).send_keys(" ").perform(),
    "a click": lambda page: page.driver.find_element(By.ID, "surface").click(),
    "a tap": lambda page: page.touch(),
}


def short_title(words):
    """Which stage words tell of, as a title says it: "segment 3 of 5, step 2"."""
    lead = words.split(":")[0]
    return lead[0].lower() + lead[1:]


def case_looking_back(page, look, press):
    """After four keys, each step back shows exactly that stage's snapshot, each step forward the
    next, up to the live surface, and past either end nothing moves; none of it is a key. A key
    while looking back is read once, and the live surface shows its step."""
    trace, shots, words = native_words(640, 480)
    page.open("?surface=640x480&trace=1")
    page.type_until(4, lambda a: a.send_keys("    "))
    live = 5  # the stages: the four waits before, and the live surface, the fifth's
    check(page.view() == [live, live], f"live: {page.view()}")
    disabled = lambda: page.js("return ['earlier', 'later'].map(b => document.getElementById(b)"
                               ".disabled)")
    check(disabled() == [False, True], "only earlier stages to see")

    def go(step, stage):
        LOOKS[look](page, step)
        page.until(lambda: page.view() == [stage, live], f"stage {stage} shown: {page.view()}")
        got = page.canvas()
        check(got == shots[stage - 1], f"stage {stage} differs from its snapshot: "
              + first_difference(got, shots[stage - 1], 640))
        check(page.waits() == 4, "looking back is no key")
        check(words_shown(page) == [words[stage - 1]] * 2, f"stage {stage}'s words: "
              + repr(words_shown(page)))

    check(words_shown(page) == [words[live - 1]] * 2, "the live stage's words")
    for stage in range(live - 1, 0, -1):
        go(-1, stage)
    check(disabled() == [True, False], "at the first stage, only later ones to see")
    title = page.js("return document.title")
    touch = look == "swipes"
    later = "Swipe left for later stages" if touch else "Scroll down for later stages"
    go_on = "Tap the picture to go on" if touch else "Click the picture or press a key to go on"
    check(title == f"{HEADING} — {short_title(words[0])} — looking back", f"title: {title}")
    check(f"Looking back: stage 1 of 5. {later}" in page.js("return caption.textContent"),
          "the caption")
    if look != "the buttons":  # a disabled button is not there to press
        LOOKS[look](page, -1)  # past the first: nothing moves
    for stage in range(2, live + 1):
        go(1, stage)
    check(disabled() == [False, True], "live again")
    title = page.js("return document.title")
    check(title == f"{HEADING} — {short_title(words[live - 1])}", f"title: {title}")
    check(f"Stage {live}. {go_on}" in page.js("return caption.textContent"), "the caption")
    if look != "the buttons":
        LOOKS[look](page, 1)  # past the live surface: nothing moves
    go(-1, live - 1)
    go(-1, live - 2)
    PRESSES[press](page)
    page.until(lambda: page.waits() >= 5 and page.js("return cszumra.state") == "waiting",
               "the key taken")
    check(page.waits() == 5, f"the key read once: {page.waits()} keys")
    check(page.view() == [live + 1, live + 1], f"live with the key's step: {page.view()}")
    got = page.canvas()
    check(got == shots[live], "the key's step: " + first_difference(got, shots[live], 640))
    check(words_shown(page) == [words[live]] * 2, "the key's step's words")


# The caption's box, the picture and every control shown: what does not hold, and the caption.
LAYOUT = """
const problems = [];
const inside = r => r.left >= -0.5 && r.top >= -0.5 && r.right <= innerWidth + 0.5
                    && r.bottom <= innerHeight + 0.5;
for (const c of [document.getElementById("caption"), document.getElementById("brief")]) {
  const box = c.getBoundingClientRect();
  const text = document.createRange();
  text.selectNodeContents(c);
  const t = text.getBoundingClientRect();
  if (!c.textContent) problems.push(`no ${c.id}`);
  // Words longer than their room may scroll within it (the room keeps the picture in place).
  const scrolls = c.id === "brief" && ["auto", "scroll"].includes(getComputedStyle(c).overflowY);
  if (c.scrollWidth > c.clientWidth || (!scrolls && c.scrollHeight > c.clientHeight)) {
    problems.push(`the ${c.id} overflows: ${c.scrollWidth}x${c.scrollHeight} in `
                  + `${c.clientWidth}x${c.clientHeight}`);
  }
  if (t.left < box.left - 0.5 || t.right > box.right + 0.5
      || (!scrolls && t.bottom > box.bottom + 0.5)) {
    problems.push(`the ${c.id}'s text leaves its box`);
  }
  if (getComputedStyle(c).textOverflow === "ellipsis") problems.push(`an ellipsis in ${c.id}`);
  if (!inside(box)) problems.push(`the ${c.id} is off the screen`);
}
const c = document.getElementById("caption");
const picture = [...document.querySelectorAll("canvas")].find(e => !e.hidden);
const p = picture && picture.getBoundingClientRect();
if (!p || p.width < 1 || p.height < 1 || !inside(p)) problems.push("the picture is not whole");
for (const b of document.querySelectorAll("button")) {
  if (!b.getClientRects().length) continue;  // not shown
  const r = b.getBoundingClientRect();
  if (r.width < 44 || r.height < 44) problems.push(`#${b.id} is ${r.width} x ${r.height}`);
  if (!inside(r)) problems.push(`#${b.id} is off the screen`);
  if (p && r.left < p.right && r.right > p.left && r.top < p.bottom && r.bottom > p.top) {
    problems.push(`#${b.id} is over the picture`);
  }
}
const h = document.getElementById("heading");
if (h.textContent !== arguments[0] || !h.getClientRects().length
    || !inside(h.getBoundingClientRect()) || h.scrollWidth > h.clientWidth) {
  problems.push("the heading is not shown whole");
}
if (!document.title.includes(arguments[0])) problems.push(`the title lacks the heading`);
return [c.textContent + " | " + document.getElementById("explanation").textContent, problems,
        p ? [p.x, p.y, p.width, p.height] : null];
"""


def check_layout(page, what, sizes=None):
    """The layout holds; with sizes, a list, the picture's rectangle is added to it."""
    text, problems, picture = page.js(LAYOUT, HEADING)
    check(not problems, f"{what} ({text!r}): {'; '.join(problems)}")
    if sizes is not None:
        sizes.append((what, picture))
    return text


def one_size(sizes, what):
    """The picture kept one place and size over the checks in sizes."""
    shown = {tuple(round(v, 1) for v in rect) for _, rect in sizes}
    check(len(shown) == 1, f"{what}: the picture moved: " + ", ".join(
        f"{when}: {rect}" for when, rect in sizes))


def key_look(page, step):
    """Ctrl+← (-1) or Ctrl+→ (1)."""
    arrow = Keys.ARROW_LEFT if step < 0 else Keys.ARROW_RIGHT
    ActionChains(page.driver).key_down(Keys.CONTROL).send_keys(arrow).key_up(Keys.CONTROL).perform()


def side_button(page, button):
    action = ActionBuilder(page.driver)
    action.pointer_action.move_to(page.driver.find_element(By.ID, "stage"))
    action.pointer_action.pointer_down(button).pointer_up(button)
    action.perform()


# Phones and tablets (touch) and a desktop: CSS width, height, device pixels to a CSS pixel.
DEVICES = [(320, 568, 2, True), (390, 844, 3, True), (820, 1180, 2, True), (1180, 820, 2, True),
           (1280, 800, 1, False)]


def case_device(page, width, height, scale, touch):
    """The whole run on a phone, a tablet or a desktop: at every stage, looking back and after
    the end included, the caption's whole text fits its box, in the words of the input used,
    every control is at least 44 x 44 CSS pixels, on the screen and clear of the picture, the
    heading is shown and in the title, and the picture keeps one place and size; also with the
    legend open."""
    cdp = page.driver.execute_cdp_cmd
    cdp("Emulation.setDeviceMetricsOverride",
        {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": touch})
    cdp("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})
    try:
        page.open("?trace=1")
        sizes = []
        words = "Tap the picture" if touch else "Click the picture"
        check(words in check_layout(page, "at the start", sizes), "the device's words at the start")
        look = (lambda step: page.touch(*[(-20 * step * i, 2 * i) for i in range(1, 6)])) \
            if touch else (lambda step: key_look(page, step))
        for n in range(1, 16):
            if touch:
                page.touch()
            else:
                ActionChains(page.driver).send_keys(" ").perform()
            page.until(lambda: page.waits() >= n and page.js("return cszumra.state") != "running",
                       f"key {n} taken")
            if n == 15:
                break
            words = "Tap the picture" if touch else "Press a key"
            if n == 14:  # the last wait says so
                words = "the last stage: a tap ends" if touch else "the last stage: a key ends"
            check(words in check_layout(page, f"stage {n + 1}", sizes),
                  f"the device's words, {n + 1}")
            if n in (1, 13):  # looking back over one-digit and two-digit stages
                look(-1)
                page.until(lambda: page.view() == [n, n + 1], f"looking back from {n + 1}")
                check_layout(page, f"looking back at {n}", sizes)
                look(1)
                page.until(lambda: page.view() == [n + 1, n + 1], f"live again at {n + 1}")
        check(page.js("return cszumra.state") == "ended", "ended")
        check("has ended" in check_layout(page, "the end", sizes), "the end said")
        look(-1)
        page.until(lambda: page.view() == [14, 15], "looking back after the end")
        check_layout(page, "looking back after the end", sizes)
        one_size(sizes, "over the run")
        if width == 320:  # every device's words, on the narrowest screen
            LOOKS["the wheel"](page, -1)
            page.until(lambda: page.view() == [13, 15], "the wheel")
            check("Scroll down" in check_layout(page, "the mouse's words"), "the mouse's words")
            key_look(page, -1)
            page.until(lambda: page.view() == [12, 15], "Ctrl+←")
            check("Ctrl+" in check_layout(page, "the keyboard's words"), "the keyboard's words")
        page.js("document.getElementById('help').click()")
        page.until(lambda: page.driver.find_element(By.ID, "legend").is_displayed(), "the legend")
        page.until(lambda: not page.js(LAYOUT, HEADING)[1], "the picture makes room for the legend")
        check_layout(page, "with the legend")
    finally:
        cdp("Emulation.clearDeviceMetricsOverride", {})
        cdp("Emulation.setTouchEmulationEnabled", {"enabled": False})


def at_stage_four(page):
    """The native words and snapshots at 640x480, and the page after three keys (stage 4 of 4)."""
    trace, shots, words = native_words(640, 480)
    page.open("?surface=640x480&trace=1")
    page.type_until(3, lambda a: a.send_keys("   "))
    check(page.view() == [4, 4], f"live: {page.view()}")
    return shots, words


def shows(page, shots, stage, stages, keys, what, read=lambda page: page.canvas()):
    """Stage `stage` of `stages` is shown, exactly its snapshot, and no key more was read."""
    page.until(lambda: page.view() == [stage, stages], f"{what}: stage {stage}: {page.view()}")
    got = read(page)
    check(got == shots[stage - 1], f"{what}: stage {stage}: "
          + first_difference(got, shots[stage - 1], 640))
    check(page.waits() == keys, f"{what}: no key read")


def picture_name(page):
    return page.driver.find_element(By.ID, "surface").get_attribute("aria-label")


def labels_shown(page):
    """The labels over the picture: (text, box) each, the box in device pixels of the room, and
    the picture's rectangle there; none while they are hidden."""
    return page.js("""
        const ratio = window.devicePixelRatio, room = stage.getBoundingClientRect();
        const place = r => [(r.x - room.x) * ratio, (r.y - room.y) * ratio, r.width * ratio,
                            r.height * ratio];
        const labels = document.getElementById("labels");
        const shown = labels.hidden ? [] : [...labels.children];
        return [shown.map(l => [l.textContent, place(l.getBoundingClientRect()),
                                getComputedStyle(l).color, getComputedStyle(l).backgroundColor]),
                place(surface.getBoundingClientRect())];""")


def check_labels(page, trace, stage, what, size=(640, 480)):
    """P1 and P2 beside the circles of the endpoints the native trace drew for the stage (its
    last two of radius 5), scaled by the fit: clear of each circle as shown, near it (within
    three of the label's heights more), on none of the pixels the picture shows drawn, and
    never over each other."""
    got, picture = labels_shown(page)
    ends = [(x, y) for x, y, r, _ in circles_before_wait(trace, stage) if r == 5][-2:]
    check([text for text, *_ in got] == ["P1", "P2"], f"{what}: the labels {got}")
    px, py, pw, ph = picture
    for (text, (x, y, w, h), colour, back), (ex, ey) in zip(got, ends):
        check(colour == "rgb(255, 176, 64)" and back == "rgb(0, 0, 0)", f"{what}: {text} {colour}")
        cx, cy = px + (ex + 0.5) * pw / size[0], py + (ey + 0.5) * ph / size[1]
        clear = max(5 * pw / size[0], 2) + 3  # the circle's radius as shown, and the gap
        gap_x = x - cx if x > cx else cx - (x + w)
        gap_y = y - cy if y > cy else cy - (y + h)
        check(clear - 2 <= max(gap_x, gap_y) <= clear + 3 * h + 2,
              f"{what}: {text} at {(x, y, w, h)}, its endpoint ({ex}, {ey}) at {(cx, cy)}, the "
              f"picture at {picture}")
    (_, a, *_), (_, b, *_) = got
    check(not (a[0] < b[0] + b[2] - 0.5 and b[0] < a[0] + a[2] - 0.5
               and a[1] < b[1] + b[3] - 0.5 and b[1] < a[1] + a[3] - 0.5),
          f"{what}: P1 at {a} over P2 at {b}")
    covered = labels_cover(page, got, picture)
    check(not covered, f"{what}: drawn pixels under the labels: {covered}")


def labels_cover(page, got, picture):
    """The drawn pixels of #surface, the picture as shown, under the labels' boxes: each canvas
    pixel whose shown area's centre lies in a box; (label, x, y, colour) of the first few."""
    width, height = page.js("return [surface.width, surface.height]")
    rgba = page.canvas()
    px, py, pw, ph = picture
    found = []
    for text, (x, y, w, h), *_ in got:
        i0 = max(0, math.ceil((x - px) * width / pw - 0.5))
        i1 = min(width - 1, math.floor((x + w - px) * width / pw - 0.5))
        j0 = max(0, math.ceil((y - py) * height / ph - 0.5))
        j1 = min(height - 1, math.floor((y + h - py) * height / ph - 0.5))
        for j in range(j0, j1 + 1):
            for i in range(i0, i1 + 1):
                at = 4 * (j * width + i)
                if rgba[at:at + 3] != b"\0\0\0" and len(found) < 5:
                    found.append((text, i, j, rgba[at:at + 3].hex()))
    return found


def case_labels_cover_nothing(page):
    """The labels' boxes cover none of the pixels the picture shows drawn, nor each other, at the
    first and the last stage, on surfaces of a desk, a large screen and a phone held upright
    (the last on a phone of that size)."""
    for width, height in [(640, 480), (1280, 1024), (390, 844)]:
        what = f"{width}x{height}"
        trace, shots, words = native_words(width, height)
        phone = (width, height) == (390, 844)
        if phone:
            emulate(page, 390, 844, 3, True)
        try:
            page.open(f"?surface={width}x{height}&trace=1")
            for stage in (1, len(words)):
                if stage > 1:
                    page.type_until(stage - 1, lambda a: a.send_keys(" " * (stage - 1)))
                page.until(lambda: page.view() == [stage, stage], f"{what}: stage {stage}")
                settled(page, trace, stage, f"{what}, stage {stage}", (width, height))
        finally:
            if phone:
                unemulate(page)


def settled(page, trace, stage, what, size=(640, 480)):
    """check_labels once the page has fitted the picture anew: the room and the device pixels to
    a CSS pixel may change in more than one step."""
    def right():
        try:
            check_labels(page, trace, stage, what, size)
            return True
        except Failure:
            return False
    end = time.monotonic() + 5
    while not right() and time.monotonic() < end:
        time.sleep(0.05)
    check_labels(page, trace, stage, what, size)


def case_labels(page):
    """P1 and P2 beside their circles at every stage, looking back and on re-fit, over #surface,
    which stays the picture alone; the switch and Ctrl+L hide and show them and read no key; the
    switch's name in both languages."""
    trace, shots, words = native_words(640, 480)
    page.open("?surface=640x480&trace=1&lang=en")
    check_labels(page, trace, 1, "stage 1")
    page.type_until(3, lambda a: a.send_keys("   "))
    shows(page, shots, 4, 4, 3, "stage 4")
    check_labels(page, trace, 4, "stage 4")
    page.type_until(6, lambda a: a.send_keys("   "))  # a swap of the endpoints: stage 7
    shows(page, shots, 7, 7, 6, "stage 7")
    check_labels(page, trace, 7, "stage 7")
    for _ in range(2):
        key_look(page, -1)
    shows(page, shots, 5, 7, 6, "looking back")
    check_labels(page, trace, 5, "looking back")
    switch = page.driver.find_element(By.ID, "label-switch")
    size = page.js("const r = arguments[0].getBoundingClientRect(); return [r.width, r.height]",
                   switch)
    check(min(size) >= 44, f"the switch is {size}")
    for hide, what in [(lambda: switch.click(), "the switch"),
                       (lambda: ActionChains(page.driver).key_down(Keys.CONTROL).send_keys("l")
                        .key_up(Keys.CONTROL).perform(), "Ctrl+L")]:
        for shown in (False, True):
            hide()
            page.until(lambda: (switch.get_attribute("aria-pressed") == "true") == shown,
                       f"{what} {'shows' if shown else 'hides'} the labels")
            got = labels_shown(page)[0]
            check(bool(got) == shown, f"{what}: {got}")
            shows(page, shots, 5, 7, 6, what)
    check_labels(page, trace, 5, "shown again")
    before = labels_shown(page)[1]
    emulate(page, 480, 800)  # the picture fitted anew, smaller
    page.until(lambda: labels_shown(page)[1] != before, "the picture fitted anew")
    settled(page, trace, 5, "fitted anew")
    unemulate(page)
    page.until(lambda: labels_shown(page)[1] == before, "the picture fitted back")
    settled(page, trace, 5, "fitted back")
    shows(page, shots, 5, 7, 6, "fitted back")
    tabbed = tabbing(page, Keys.TAB, 12)
    check("label-switch" in tabbed, f"Tab visits {tabbed}")
    page.js("document.activeElement.blur()")
    for language in ("en", "hu"):
        if language == "hu":
            page.driver.find_element(By.ID, "language").click()
        want = page.js("return cszumra.texts[arguments[0]]", language)
        check(switch.get_attribute("aria-label") == want["labels_name"]
              and switch.text == want["labels"], f"{language}: the switch says "
              f"{switch.text!r}, named {switch.get_attribute('aria-label')!r}")
    check(page.js("return cszumra.texts.en.labels_name") != page.js(
          "return cszumra.texts.hu.labels_name"), "the switch's name told in Hungarian")
    check(page.waits() == 6, "no key read")


def case_browser_keys(page):
    """F5 and F12 are left to the browser, F11 is the page's full screen; a key of the program is
    taken, and only it."""
    at_stage_four(page)
    prevented = page.js("""return ["F5", "F11", "F12", "x"].map(key => {
        const event = new KeyboardEvent("keydown", {key: key, bubbles: true, cancelable: true});
        document.dispatchEvent(event);
        return event.defaultPrevented;
      })""")
    check(prevented == [False, True, False, True], f"the browser's keys: {prevented}")
    page.until(lambda: page.waits() == 4 and page.js("return cszumra.state") == "waiting",
               "x taken, and only x")


def case_presenter_keys(page):
    """A presenter's remote: Page Down at stage 4 shows stage 5 and reads one key, a space; Page
    Up, Home, End and the arrows move the stage shown and read none; F11 gives full screen
    through the Fullscreen API, and F11 again leaves it; after the end they still look back."""
    shots, words = at_stage_four(page)
    ActionChains(page.driver).send_keys(Keys.PAGE_DOWN).perform()
    page.until(lambda: page.waits() == 4 and page.js("return cszumra.state") == "waiting",
               "Page Down taken")
    keys = [line for line in page.js("return cszumra.trace") if line.startswith("ReadKey")]
    check(keys == ["ReadKey 32"] * 4, f"one key, a space: {keys}")
    shows(page, shots, 5, 5, 4, "Page Down")
    for key, stage in [(Keys.PAGE_UP, 4), (Keys.HOME, 1), (Keys.END, 5), (Keys.ARROW_UP, 4),
                       (Keys.ARROW_LEFT, 3), (Keys.ARROW_DOWN, 4), (Keys.PAGE_DOWN, 5)]:
        ActionChains(page.driver).send_keys(key).perform()
        shows(page, shots, stage, 5, 4, f"key {key!r}")
        check(words_shown(page) == [words[stage - 1]] * 2, f"stage {stage}'s words")
    ActionChains(page.driver).send_keys(Keys.F11).perform()
    page.until(lambda: page.js("return document.fullscreenElement !== null"), "full screen")
    page.until(lambda: page.driver.find_element(By.ID, "full").get_attribute("aria-label")
               == "leave full screen", "the control says it leaves")
    ActionChains(page.driver).send_keys(Keys.F11).perform()
    page.until(lambda: page.js("return document.fullscreenElement === null"), "full screen left")
    check(page.waits() == 4, "F11 reads no key")
    page.type_until(15, lambda a: a.send_keys(Keys.PAGE_DOWN * 11))
    page.until(lambda: page.js("return cszumra.state") == "ended", "ended by Page Down")
    ActionChains(page.driver).send_keys(Keys.PAGE_UP).perform()
    page.until(lambda: page.view() == [14, 15], f"looking back after the end: {page.view()}")
    ActionChains(page.driver).send_keys(Keys.PAGE_DOWN + "x").perform()
    page.until(lambda: page.view() == [15, 15], f"later after the end: {page.view()}")
    check(page.waits() == 15, "no key read after the end")


# axe-core, which the test setup installs into the build (script/test's web phase).
AXE = os.path.join(WEB_DIR, "axe", "node_modules", "axe-core", "axe.min.js")


def axe_violations(page):
    """The serious and critical violations axe-core finds on the page as it is now: (rule, the
    elements' selectors) each; every other impact listed apart."""
    if not page.js("return typeof axe !== 'undefined'"):
        with open(AXE) as f:
            page.js(f.read())
    found = page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        axe.run(document, {resultTypes: ["violations"]}).then(r => done(r.violations.map(v =>
          [v.id, v.impact, v.nodes.map(n => n.target.join(" "))])), e => done([["error", "critical",
          [String(e)]]]));""")
    return ([(rule, nodes) for rule, impact, nodes in found if impact in ("serious", "critical")],
            [(rule, impact, nodes) for rule, impact, nodes in found
             if impact not in ("serious", "critical")])


def case_accessibility(page):
    """axe-core finds no serious or critical violation at the first stage, with practice open,
    with the legend open and in Hungarian; each control's visible words begin its accessible
    name, and the heading is in a landmark."""
    check(os.path.exists(AXE), f"axe-core is not installed at {AXE}")
    states = [("the first stage", "?surface=640x480", None),
              ("practice open", "?surface=640x480&practice=1", None),
              ("the legend open", "?surface=640x480", "help"),
              ("in Hungarian", "?surface=640x480&lang=hu", None)]
    for what, query, press in states:
        page.open(query)
        if "practice" in query:
            page.until(lambda: page.js("return !document.getElementById('practice').hidden"),
                       f"{what}: the practice panel")
        if press:
            page.driver.find_element(By.ID, press).click()
            page.until(lambda: page.driver.find_element(By.ID, "legend").is_displayed(),
                       f"{what}: the legend")
        serious, others = axe_violations(page)
        check(not serious, f"{what}: axe-core finds {serious}")
        if others:
            print(f"page_test: note: {what}: axe-core also finds {others}", flush=True)
        names = page.js("""return [...document.querySelectorAll("button, a")]
            .filter(e => e.getClientRects().length)
            .map(e => [e.id, e.innerText.replace(/\s+/g, " ").trim(),
                       (e.getAttribute("aria-label") || e.innerText).replace(/\s+/g, " ").trim()])
            """)
        for control, shown, name in names:
            words = re.sub(r"^[^\w]+", "", shown, flags=re.UNICODE)
            check(not words or name.lower().startswith(words.lower()),
                  f"{what}: #{control} shows {shown!r} but is named {name!r}")
        check(page.js("return document.getElementById('heading').closest("
                      "'header, main, nav, aside, footer, section[aria-labelledby], "
                      "[role=banner], [role=main], [role=region], [role=contentinfo]') !== null"),
              f"{what}: the heading is in no landmark")


# The short words and the line saying how to go on: whether either clips its text or lies off the
# screen, and their letters' sizes.
WORDS_FIT = """
const problems = [];
for (const id of ["brief", "caption"]) {
  const e = document.getElementById(id), box = e.getBoundingClientRect();
  const size = parseFloat(getComputedStyle(e).fontSize);
  if (e.hidden || !e.textContent) problems.push(`no #${id}`);
  if (e.scrollHeight > e.clientHeight || e.scrollWidth > e.clientWidth) {
    problems.push(`#${id} clips: ${e.scrollWidth}x${e.scrollHeight} in ${e.clientWidth}x`
                  + `${e.clientHeight}`);
  }
  if (box.top < -0.5 || box.bottom > innerHeight + 0.5 || box.right > innerWidth + 0.5) {
    problems.push(`#${id} off the screen: ${box.top}..${box.bottom} of ${innerHeight}`);
  }
  if (size < 16) problems.push(`#${id} in ${size} px letters`);
}
return problems;"""

# The sizes a class meets: a projector, a laptop, a phone held upright and sideways.
CLASS_SIZES = [(1920, 1080, 1, False), (1366, 768, 1, False), (390, 844, 3, True),
               (844, 390, 3, True)]


def case_words_fit(page):
    """At a projector's, a laptop's and a phone's sizes, held both ways, in English and in
    Hungarian, at every stage: the short words and the line saying how to go on are whole, on the
    screen and at least 16 CSS pixels; the picture fills its room; "why" shows the whole
    explanation in their room, where it scrolls, and the short words again."""
    cdp = page.driver.execute_cdp_cmd
    for width, height, scale, touch in CLASS_SIZES:
        cdp("Emulation.setDeviceMetricsOverride",
            {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": touch})
        cdp("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})
        try:
            for language in ("en", "hu"):
                what = f"{width}x{height} {language}"
                _, _, words = native_words(*page_default_surface(page, language), " " * 64)
                page.open(f"?lang={language}&trace=1")
                for n in range(1, len(words) + 1):
                    if n > 1:
                        page.type_until(n - 1, lambda a: a.send_keys(" "))
                    page.until(lambda: page.view() == [n, n], f"{what}: stage {n}")
                    problems = page.js(WORDS_FIT)
                    # The surface made for the room fills it: every row the controls take was
                    # counted when it was made.
                    gaps = page.js("const p = surface.getBoundingClientRect(), r = document"
                                   ".getElementById('stage').getBoundingClientRect();"
                                   "return [r.width - p.width, r.height - p.height]")
                    check(max(gaps) <= 1, f"{what}, stage {n}: black bands of {gaps} around "
                          "the picture")
                    check(not problems, f"{what}, stage {n}: {problems}: "
                          f"{page.js('return [brief.textContent, caption.textContent]')}")
                    if n == 2:
                        why = page.driver.find_element(By.ID, "why")
                        why.click()
                        shown = page.js("return [brief.hidden, explanation.hidden, "
                                        "getComputedStyle(explanation).overflowY]")
                        check(shown == [True, False, "auto"], f"{what}: why: {shown}")
                        why.click()
                        check(page.js("return [brief.hidden, explanation.hidden]")
                              == [False, True], f"{what}: why again")
        finally:
            cdp("Emulation.clearDeviceMetricsOverride", {})
            cdp("Emulation.setTouchEmulationEnabled", {"enabled": False})


def page_default_surface(page, language):
    """The surface the page makes for its room at the size emulated now: opened once to see."""
    page.open(f"?lang={language}")
    return page.js("return [cszumra.width, cszumra.height]")


def case_polish(page):
    """A tap tints nothing; the state of "labels" and "Practice" is seen, not only announced; a
    long parameter is echoed at most 80 characters long; "opening…" is there, half a second
    late, while a large surface opens, and gone once it is open."""
    page.open("?surface=640x480")
    check(page.js("return getComputedStyle(document.getElementById('stage'))"
                  ".webkitTapHighlightColor") == "rgba(0, 0, 0, 0)", "a tap tints the picture")
    look = """const e = document.getElementById(arguments[0]), s = getComputedStyle(e);
        return [e.getAttribute("aria-pressed"), s.backgroundColor, s.boxShadow, s.color]"""
    on = page.js(look, "label-switch")
    page.driver.find_element(By.ID, "label-switch").click()
    off = page.js(look, "label-switch")
    check(on[0] == "true" and off[0] == "false" and on[1:] != off[1:],
          f"the labels' switch looks the same on and off: {on} {off}")
    practise_off = page.js(look, "practise")
    page.open("?surface=640x480&practice=1")
    practise_on = page.js(look, "practise")
    check(practise_on[0] == "true" and practise_off[0] == "false"
          and practise_on[1:] != practise_off[1:],
          f"Practice looks the same on and off: {practise_on} {practise_off}")
    check(practise_on[1:] == on[1:] and practise_off[1:] == off[1:], "the two switches agree")
    for query in ["?surface=" + "9" * 30000, "?" + "n" * 30000 + "=1",
                  "?trace=" + "\U0001F600" * 20000]:
        page.open(query)
        notes = page.js("return cszumra.notes")
        check(notes and all(len(n) < 400 for n in notes), f"echoed: {[len(n) for n in notes]}")
        check(any("…" in n for n in notes), f"not elided: {[n[:100] for n in notes]}")
    early = page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        document.addEventListener("DOMContentLoaded", () => requestAnimationFrame(() => {
          const o = document.getElementById("opening");
          window.openingSeen = [o.hidden, getComputedStyle(o).animationDelay, o.textContent,
                                document.getElementById("surface").hidden];
        }));"""})
    try:
        page.open("?surface=16384x16385", timeout=120)
    finally:
        page.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                    {"identifier": early["identifier"]})
    seen = page.js("return window.openingSeen")
    check(seen == [False, "0.5s", "Opening the picture…", True],
          f"while it opens: {seen}")
    check(page.js("return document.getElementById('opening').hidden"), "open: still opening")


def case_screen_reader(page):
    """The words and the caption are live regions; the picture's name says which stage it shows,
    live, looking back and at a new stage."""
    shots, words = at_stage_four(page)
    for element in ["caption", "explanation"]:
        check(page.driver.find_element(By.ID, element).get_attribute("aria-live") == "polite",
              f"the {element} is announced")
    check(picture_name(page) == "the demonstration, stage 4 of 4 — Segment 2 of 5, step 1",
          f"the picture's name: {picture_name(page)}")
    key_look(page, -1)
    shows(page, shots, 3, 4, 3, "Ctrl+←")
    check(picture_name(page) == "the demonstration, looking back at stage 3 of 4 — Segment 2 of "
          "5, drawn in red", f"name: {picture_name(page)}")
    ActionChains(page.driver).send_keys(" ").perform()
    page.until(lambda: page.view() == [5, 5], "a key goes on")
    check(picture_name(page) == "the demonstration, stage 5 of 5 — Segment 2 of 5, accepted "
          "after 1 step", f"the new stage's name: {picture_name(page)}")


def case_keyboard_looks_back(page):
    """Ctrl+← and Ctrl+→ look back and forth, read no key, and the caption speaks of them."""
    shots, words = at_stage_four(page)
    key_look(page, -1)
    shows(page, shots, 3, 4, 3, "Ctrl+←")
    check(words_shown(page) == [words[2]] * 2, f"stage 3's words: {words_shown(page)}")
    caption = page.driver.find_element(By.ID, "caption").text
    check(caption == "Looking back: stage 3 of 4. Press Ctrl+→ for later stages; press a key to "
          "go on.",
          f"the keyboard's words: {caption}")
    key_look(page, -1)
    shows(page, shots, 2, 4, 3, "Ctrl+←")
    key_look(page, 1)
    shows(page, shots, 3, 4, 3, "Ctrl+→")


def case_side_buttons(page):
    """The mouse's side buttons look back and forth, never navigate, and are kept from the
    browser; the caption speaks of the wheel."""
    page.open("?surface=640x480")  # something to go back to, were the side button to navigate
    shots, words = at_stage_four(page)
    page.js("window.unchanged = true")
    page.js("""window.sides = [];
        for (const type of ["mousedown", "mouseup", "auxclick"]) {
          window.addEventListener(type, e => sides.push([e.button, e.defaultPrevented]));
        }""")
    side_button(page, MouseButton.BACK)
    shows(page, shots, 3, 4, 3, "the back button")
    caption = page.driver.find_element(By.ID, "caption").text
    check("Scroll down" in caption, f"the mouse's words: {caption}")
    side_button(page, MouseButton.FORWARD)
    shows(page, shots, 4, 4, 3, "the forward button")
    time.sleep(0.3)  # time for a navigation to begin
    check(page.js("return window.unchanged === true && location.search") == "?surface=640x480&"
          "trace=1", "the side buttons did not navigate")
    sides = page.js("return sides")
    check(sorted(sides) == [[3, True]] * 3 + [[4, True]] * 3, f"kept from the browser: {sides}")


def focus_rings(page):
    """Every control shown takes the focus and then shows a ring."""
    for control in page.js("return [...document.querySelectorAll('button, a')]"
                           ".filter(b => b.getClientRects().length && !b.disabled)"
                           ".map(b => b.id || b.getAttribute('href'))"):
        style = page.js("const b = [...document.querySelectorAll('button, a')].find(b => "
                        "(b.id || b.getAttribute('href')) === arguments[0]); b.focus();"
                        "const s = getComputedStyle(b);"
                        "return [document.activeElement === b, s.outlineStyle,"
                        " parseFloat(s.outlineWidth)]", control)
        check(style[0] and style[1] != "none" and style[2] >= 2, f"{control}'s focus: {style}")
    page.js("document.activeElement.blur()")


def case_focus(page):
    """A control with the focus shows it, takes Enter and Space, and leaves the program the rest."""
    shots, words = at_stage_four(page)
    focus_rings(page)
    page.js("document.getElementById('earlier').focus()")  # as a screen reader would
    ActionChains(page.driver).send_keys(" ").perform()
    shows(page, shots, 3, 4, 3, "Space on the focused button")
    ActionChains(page.driver).send_keys(Keys.ENTER).perform()
    shows(page, shots, 2, 4, 3, "Enter on the focused button")
    ActionChains(page.driver).send_keys("x").perform()
    page.until(lambda: page.waits() == 4 and page.view() == [5, 5], "x goes to the program")


def tabbing(page, key, times):
    """The controls the focus visits with key pressed `times` times, in order."""
    visited = []
    for _ in range(times):
        ActionChains(page.driver).send_keys(key).perform()
        visited.append(page.js("return document.activeElement.id || "
                               "document.activeElement.tagName"))
    return visited


def case_tab(page):
    """Tab and Shift+Tab move the focus through every control during the run, and read no key;
    Enter on the focused one presses it."""
    shots, words = at_stage_four(page)
    key_look(page, -1)
    shows(page, shots, 3, 4, 3, "Ctrl+←")  # both buttons usable
    controls = page.js("return [...document.querySelectorAll('button')].filter(b => "
                       "b.getClientRects().length && !b.disabled).map(b => b.id)")
    check(set(controls) >= {"earlier", "later", "full", "help"}, f"the controls: {controls}")
    forth = tabbing(page, Keys.TAB, len(controls) + 1)
    check(set(controls) <= set(forth), f"Tab visits {forth}, not all of {controls}")
    back = tabbing(page, Keys.SHIFT + Keys.TAB, len(controls) + 1)
    check(set(controls) <= set(back), f"Shift+Tab visits {back}, not all of {controls}")
    check(page.waits() == 3 and page.view() == [3, 4], "Tab read no key and moved nothing")
    page.js("document.getElementById('later').focus()")
    ActionChains(page.driver).send_keys(Keys.ENTER).perform()
    shows(page, shots, 4, 4, 3, "Enter on later")


def rgb(colour):
    return f"rgb({colour >> 16}, {(colour >> 8) & 255}, {colour & 255})"


def case_legend(page):
    """The legend: what each part and colour of the picture means, each colour exactly the
    picture's, no desktop setting, its help in the page itself (reached by a link of 44 x 44),
    the picture whole beside it, keys still the program's, its controls' focus rings."""
    at_stage_four(page)
    help = page.driver.find_element(By.ID, "help")
    check(help.text == "?", f"the legend's control: {help.text!r}")
    help.click()
    legend = page.driver.find_element(By.ID, "legend")
    check(legend.is_displayed() and help.get_attribute("aria-expanded") == "true", "legend open")
    text = legend.text.lower().replace("looking back", "look back")
    for word in ["clip window", "thick", "dotted", "nine regions", "red", "yellow", "magenta",
                 "cyan", "blue", "white", "green", "go on", "look back", "tab"]:
        check(word in text, f"tells {word}")
    check("CSZUMRA_" not in legend.text and "README" not in legend.text, "no desktop settings")
    swatches = page.js("return [...document.querySelectorAll('#legend .swatch')].map(e => "
                       "[Number(e.dataset.colour), e.parentElement.textContent.trim(), "
                       "getComputedStyle(e).backgroundColor])")
    names = {2: "green", 4: "red", 14: "yellow", 5: "magenta", 3: "cyan", 1: "blue", 15: "white"}
    check(sorted(n for n, _, _ in swatches) == sorted(names), f"the colours: {swatches}")
    for n, name, colour in swatches:
        check(name == names[n] and colour == rgb(PALETTE[n]),
              f"{name}'s colour is {colour}, not the picture's {rgb(PALETTE[n])}")
    links = page.js("return [...document.querySelectorAll('#legend a')].map(a => "
                    "[a.getAttribute('href'), a.getBoundingClientRect().width, "
                    "a.getBoundingClientRect().height])")
    check(links and all(href.startswith("#") and w >= 44 and h >= 44 for href, w, h in links),
          f"the legend's links lead within the page, 44 x 44 at least: {links}")
    for href, _, _ in links:
        check(page.js("return document.getElementById(arguments[0]) !== null && "
                      "document.getElementById('legend').contains(document.getElementById("
                      "arguments[0]))", href[1:]), f"{href} is in the legend")
    page.driver.find_element(By.CSS_SELECTOR, "#legend a").click()
    page.until(lambda: page.js("const u = document.getElementById('using').getBoundingClientRect(),"
                               " l = document.getElementById('legend').getBoundingClientRect();"
                               "return u.top >= l.top - 1 && u.top < l.bottom"),
               "the link shows the help")
    check(page.js("return location.pathname.endsWith('cszumra.html')"), "still the page")
    page.until(lambda: not page.js(LAYOUT, HEADING)[1], "the picture whole beside the legend: "
               + "; ".join(page.js(LAYOUT, HEADING)[1]))
    page.type_until(4, lambda a: a.send_keys(" "))
    focus_rings(page)  # the legend's own controls too
    page.driver.find_element(By.ID, "legend-close").click()
    check(not legend.is_displayed() and help.get_attribute("aria-expanded") == "false", "closed")


def emulate(page, width, height, scale=1, touch=False):
    cdp = page.driver.execute_cdp_cmd
    cdp("Emulation.setDeviceMetricsOverride",
        {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": touch})
    cdp("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})


def unemulate(page):
    cdp = page.driver.execute_cdp_cmd
    cdp("Emulation.clearDeviceMetricsOverride", {})
    cdp("Emulation.setTouchEmulationEnabled", {"enabled": False})


def case_legend_on_a_phone(page):
    """At 320 x 568 the legend fits the screen, scrolling within itself, its controls 44 x 44
    and whole, and the picture keeps at least half its size."""
    emulate(page, 320, 568, 2, True)
    try:
        page.open("?trace=1")
        page.touch()
        page.until(lambda: page.waits() >= 1 and page.js("return cszumra.state") == "waiting",
                   "a tap taken")
        before = page.js(LAYOUT, HEADING)[2]
        page.js("document.getElementById('help').click()")
        page.until(lambda: page.driver.find_element(By.ID, "legend").is_displayed(), "open")
        page.until(lambda: not page.js(LAYOUT, HEADING)[1], "the layout holds with the legend")
        after = page.js(LAYOUT, HEADING)[2]
        check(after[2] >= before[2] / 2 and after[3] >= before[3] / 2,
              f"the picture keeps half its size: {after} of {before}")
        box = page.js("const l = document.getElementById('legend'), r = l.getBoundingClientRect();"
                      "return [r.top, r.bottom, innerHeight, l.scrollHeight, l.clientHeight, "
                      "getComputedStyle(l).overflowY]")
        check(box[0] >= 0 and box[1] <= box[2] + 0.5, f"the legend is on the screen: {box}")
        check(box[3] <= box[4] or box[5] in ("auto", "scroll"), f"the legend scrolls: {box}")
        page.js("document.getElementById('legend').scrollTop = 1e6")
        close = page.js("const r = document.getElementById('legend-close')"
                        ".getBoundingClientRect(); return [r.width, r.height]")
        check(close[0] >= 44 and close[1] >= 44, f"the legend's ✕: {close}")
        ends = page.js("const l = document.getElementById('legend').getBoundingClientRect(),"
                       " u = document.querySelector('#legend ul:last-of-type')"
                       ".getBoundingClientRect(); return u.bottom <= l.bottom + 1")
        check(ends, "the legend's end can be scrolled to")
    finally:
        unemulate(page)


def case_full_screen(page):
    """Full screen keeps the controls (an on-screen one leaves it), looking back and the legend;
    Escape is the browser's; "Run it again" keeps it."""
    shots, words = at_stage_four(page)
    full = page.driver.find_element(By.ID, "full")
    full.click()
    page.until(lambda: page.js("return document.fullscreenElement !== null"), "full screen")
    shown = page.js("return [...document.querySelectorAll('button, canvas, #brief, "
                    "#caption, #heading')].filter(e => e.getClientRects().length).map(e => e.id)")
    for element in ["surface", "heading", "brief", "why", "caption", "earlier", "later", "full",
                    "help"]:
        check(element in shown, f"full screen shows #{element}: {shown}")
    page.until(lambda: full.get_attribute("aria-label") == "leave full screen",
               "the control says it leaves")
    page.driver.find_element(By.ID, "earlier").click()
    # The screen may have less room than the surface: the picture read back as RGBA.
    shows(page, shots, 3, 4, 3, "looking back in full screen", lambda page: b"".join(
        bytes([c >> 16, (c >> 8) & 255, c & 255, 255]) for c in
        (PALETTE[i] for i in page.pixels([(0, 0, 640, 480)])[0])))
    page.driver.find_element(By.ID, "help").click()
    check(page.driver.find_element(By.ID, "legend").is_displayed(), "the legend in full screen")
    page.driver.find_element(By.ID, "legend-close").click()
    escape = page.js("""const event = new KeyboardEvent("keydown", {key: "Escape", bubbles: true,
        cancelable: true});
      document.dispatchEvent(event);
      return event.defaultPrevented;""")
    check(not escape, "Escape is left to the browser in full screen")
    check(page.waits() == 3, "Escape in full screen was no key")
    page.type_until(15, lambda a: a.send_keys(" " * 12))
    page.until(lambda: page.js("return cszumra.state") == "ended", "ended")
    page.driver.find_element(By.ID, "again").click()
    page.until(lambda: page.js("return cszumra.state") == "waiting" and page.waits() == 0,
               "run again")
    check(page.js("return document.fullscreenElement !== null"), "still full screen")
    check(page.pixels([(0, 0, 640, 480)])[0] == bytes(
        [PALETTE.index(int.from_bytes(shots[0][i:i + 3], "big")) for i in
         range(0, len(shots[0]), 4)]), "the new run's first picture")
    full.click()
    page.until(lambda: page.js("return document.fullscreenElement === null"), "full screen left")
    # The control is told once the page has heard of the change, which may come a little later.
    page.until(lambda: full.get_attribute("aria-label") == "full screen",
               "the control says it enters")
    check(page.waits() == 0, "leaving was no key")


def fitted(surface, room):
    """The width and height of a surface fitted in a room, its aspect kept."""
    scale = min(room[0] / surface[0], room[1] / surface[1])
    return surface[0] * scale, surface[1] * scale


def case_turned(page):
    """A phone turned from 320 x 568 to 568 x 320 and back mid-run, live and looking back: the
    picture follows at once, at least 60 % of the size the whole screen would allow it, and the
    layout holds; on its side the words are beside the picture."""
    emulate(page, 320, 568, 2, True)
    try:
        page.open("?trace=1")
        surface = page.js("return [cszumra.width, cszumra.height]")
        for n, (width, height, back) in enumerate([(568, 320, False), (320, 568, False),
                                                   (568, 320, True), (320, 568, True)]):
            page.touch()
            page.until(lambda: page.waits() >= n + 1 and page.js("return cszumra.state") ==
                       "waiting", f"tap {n + 1}")
            if back:
                LOOKS["swipes"](page, -1)
                page.until(lambda: page.view() == [n + 1, n + 2], "looking back")
            emulate(page, width, height, 2, True)
            want = fitted(surface, (width, height))
            what = f"turned to {width}x{height}{', looking back' if back else ''}"
            # Turned back upright, the picture fitted on its side is still wide enough: it has
            # followed once the layout holds as well.
            page.until(lambda: page.js(LAYOUT, HEADING)[2][2] >= 0.6 * want[0] - 0.5
                       and not page.js(LAYOUT, HEADING)[1], f"{what}: the picture follows")
            check_layout(page, what)
            picture = page.js(LAYOUT, HEADING)[2]
            check(picture[2] >= 0.6 * want[0] - 0.5 and picture[3] >= 0.6 * want[1] - 0.5,
                  f"{what}: the picture {picture} is less than 60 % of {want}")
            beside = page.js("const p = document.getElementById('surface').getBoundingClientRect(),"
                             " e = document.getElementById('words').getBoundingClientRect();"
                             "return e.left >= p.right - 0.5")
            check(beside == (width > height), f"{what}: the words beside the picture: {beside}")
            if back:
                page.until(lambda: page.view() == [n + 1, n + 2], "still looking back")
                shown = page.pixels([(0, 0) + tuple(surface)])[0]
                check(len(shown) == surface[0] * surface[1], "the stage read back")
    finally:
        unemulate(page)


# The viewports of one picture size per run, beside the devices' whole runs: CSS width, height.
STEADY = [(800, 600), (568, 320), (1366, 768)]


def case_one_size(page, width, height):
    """A whole run at one viewport, keys and looking back: the picture never moves or changes
    size, whatever the words."""
    emulate(page, width, height)
    try:
        page.open("?trace=1")
        sizes = []
        for n in range(1, 16):
            check_layout(page, f"stage {n}", sizes)
            if n in (2, 8):
                key_look(page, -1)
                page.until(lambda: page.view() == [n - 1, n], "looking back")
                check_layout(page, f"looking back at {n - 1}", sizes)
            ActionChains(page.driver).send_keys(" ").perform()
            page.until(lambda: page.waits() >= n and page.js("return cszumra.state") != "running",
                       f"key {n}")
        check_layout(page, "the end", sizes)
        one_size(sizes, f"at {width}x{height}")
    finally:
        unemulate(page)


def case_projector(page):
    """At 1920 x 1080 the words are at least 24 CSS pixels; at 200 % zoom on 1024 x 768 the
    picture keeps at least a third of the page."""
    emulate(page, 1920, 1080)
    try:
        page.open("")
        sizes = page.js("return ['heading', 'explanation', 'caption', 'earlier'].map(id => "
                        "parseFloat(getComputedStyle(document.getElementById(id)).fontSize))")
        check(min(sizes) >= 24, f"the words' sizes at 1920 x 1080: {sizes}")
        check_layout(page, "at 1920 x 1080")
        emulate(page, 512, 384, 2)  # what 200 % zoom leaves of 1024 x 768
        page.open("")
        picture = page.js(LAYOUT, HEADING)[2]
        share = picture[2] * picture[3] / (512 * 384)
        check(share >= 1 / 3, f"at 200 % zoom the picture is {share:.0%} of the page")
        check_layout(page, "at 200 % zoom")
    finally:
        unemulate(page)


def case_taps_after_swipes(page):
    """Taps right after swipes, flung or not, each go on once; a swipe is no tap."""
    emulate(page, 390, 844, 3, True)
    try:
        page.open("?trace=1")
        for n in range(1, 5):
            page.touch()
            page.until(lambda: page.waits() >= n and page.js("return cszumra.state") == "waiting",
                       f"tap {n}")
        for n in range(5, 13):
            rest = 0 if n % 2 else 0.15  # a swipe let go at speed flings
            page.touch(*[(25 * i, 2 * i) for i in range(1, 6)], rest=rest)
            page.until(lambda: page.view()[0] == n - 1, f"swipe {n - 4} looked back")
            page.touch()  # at once
            page.until(lambda: page.waits() >= n and page.js("return cszumra.state") ==
                       "waiting", f"the tap after swipe {n - 4}")
            check(page.waits() == n and page.view() == [n + 1, n + 1],
                  f"the tap after swipe {n - 4} went on once: {page.waits()} keys, {page.view()}")
    finally:
        unemulate(page)


def case_the_black_band(page):
    """A click or a tap on the black beside the picture goes on, as one on the picture does."""
    page.open("?surface=200x400&trace=1")
    band = page.js("const p = document.getElementById('surface').getBoundingClientRect(),"
                   " s = document.getElementById('stage').getBoundingClientRect();"
                   "return [p.left - s.left, s.top + s.height / 2]")
    check(band[0] > 40, f"a band beside the picture: {band}")
    ActionChains(page.driver).move_to_element_with_offset(
        page.driver.find_element(By.ID, "stage"), -int(page.js(
            "return document.getElementById('stage').clientWidth") / 2) + 10, 0).click().perform()
    page.until(lambda: page.waits() == 1 and page.js("return cszumra.state") == "waiting",
               "the click on the band")
    page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                {"enabled": True, "maxTouchPoints": 5})
    try:
        send = lambda kind, points: page.driver.execute_cdp_cmd(
            "Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
        send("touchStart", [{"x": 10, "y": band[1]}])
        send("touchEnd", [])
        page.until(lambda: page.waits() == 2 and page.js("return cszumra.state") == "waiting",
                   "the tap on the band")
    finally:
        page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})


def case_the_end(page):
    """After the 15th key the final picture stays, with the end said and "Run it again"; looking
    back over the whole run still works, keys do nothing more, and the run can be run again."""
    trace, shots, words = native_words(640, 480)
    page.open("?surface=640x480&trace=1")
    page.type_until(15, lambda a: a.send_keys(" " * 15))
    page.until(lambda: page.js("return cszumra.state") == "ended", "ended")
    check(page.js("return cszumra.exitCode") == 0, "exit code 0")
    check(page.canvas() == shots[14], "the final picture is the last snapshot")
    check(page.view() == [15, 15], f"the last stage: {page.view()}")
    check(words_shown(page) == [words[14]] * 2, f"the last stage's words: {words_shown(page)}")
    caption = page.driver.find_element(By.ID, "caption")
    check(caption.text.startswith("The demonstration has ended."), f"the end said: {caption.text}")
    again = page.driver.find_element(By.ID, "again")
    check(again.is_displayed() and again.get_attribute("aria-label") == "Run it again"
          and "Run it again" in again.get_attribute("textContent"), "Run it again")
    LOOKS["the wheel"](page, -1)
    page.until(lambda: page.view() == [14, 15], "looking back after the end")
    check(page.canvas() == shots[13], "stage 14")
    label = page.driver.find_element(By.ID, "surface").get_attribute("aria-label")
    check(label == "the demonstration, ended, looking back at stage 14 of 15 — Segment 5 of 5, "
          "step 2", f"name: {label}")
    check(words_shown(page) == [words[13]] * 2, f"stage 14's words: {words_shown(page)}")
    for stage in range(13, 0, -1):
        key_look(page, -1)
        page.until(lambda: page.view() == [stage, 15], f"stage {stage}")
    check(page.canvas() == shots[0], "back at the first stage")
    check(page.js("return document.getElementById('earlier').disabled"), "nothing earlier")
    ActionChains(page.driver).send_keys(" ").perform()
    page.driver.find_element(By.ID, "surface").click()
    page.driver.find_element(By.ID, "later").click()
    page.until(lambda: page.view() == [2, 15], "later, after the end")
    check(page.canvas() == shots[1], "stage 2")
    check(words_shown(page) == [words[1]] * 2, f"stage 2's words: {words_shown(page)}")
    check(page.waits() == 15 and page.js("return cszumra.state") == "ended", "no more keys")
    again.click()
    page.until(lambda: page.js("return cszumra.state") == "waiting" and page.waits() == 0,
               "run again")
    check(page.canvas() == shots[0], "the new run's first picture")


def case_bad_surface(page):
    """A bad ?surface: only the page's own words, naming it once; nothing run or drawn; a link to
    the page without it, and "Run it again" runs without it, the rest of the address kept."""
    for value, query in [("0x480", "0x480"), ("abc", "abc"), ("640x48000", "640x48000"),
                         ("10xé", "10x%C3%A9")]:
        page.open(f"?surface={query}&trace=1")
        check(page.js("return [cszumra.state, cszumra.exitCode, cszumra.stderr]") ==
              ["failed", None, ""], f"{value}: not run")
        line = f'?surface= must be WIDTHxHEIGHT, each side 1 to 32767 (got "{value}")'
        notes = page.js("return cszumra.notes")
        check(notes == [line], f"{value}: {notes}")
        text = page.js("return document.body.innerText")
        check(text.count("?surface=") == 1 and "CSZUMRA" not in text,
              f"{value}: the page's words only, the parameter named once: {text!r}")
        check(page.js("return document.getElementById('surface').width") == 0, "nothing drawn")
        link = page.driver.find_element(By.ID, "defaults")
        check(link.is_displayed() and link.get_attribute("href") == page.url(
            "cszumra.html", "?trace=1", False), f"the link: {link.get_attribute('href')}")
        size = link.size
        check(size["width"] >= 44 and size["height"] >= 44, f"the link is {size}")
        if value == "abc":
            link.click()
        else:
            page.driver.find_element(By.ID, "again").click()
        page.until(lambda: page.js("return cszumra.state") == "waiting", f"{value}: run again")
        check(page.js("return [location.search, cszumra.notes, cszumra.trace !== null]") ==
              ["?trace=1", [], True], f"{value}: run without the bad parameter")


def case_given_twice(page):
    """A parameter given twice is read from its first value only, and the page says so, once."""
    for query, size, lines in [
            ("?surface=640x480&surface=abc", [640, 480],
             ['?surface= is given 2 times: only the first, "640x480", is read']),
            ("?surface=320x200&trace=1&surface=640x480&trace=1", [320, 200],
             ['?surface= is given 2 times: only the first, "320x200", is read',
              '?trace= is given 2 times: only the first, "1", is read'])]:
        page.open(query)
        check(page.js("return [cszumra.state, cszumra.width, cszumra.height]") ==
              ["waiting"] + size, f"{query}: runs at {size}")
        check(page.js("return cszumra.notes") == lines, f"{query}: {page.js('return cszumra.notes')}")
    page.open("?surface=abc&surface=640x480")
    check(page.js("return cszumra.notes") == ['?surface= must be WIDTHxHEIGHT, each side 1 to '
                                              '32767 (got "abc"); it is given 2 times, and only '
                                              'the first is read'], "a bad first value")
    check(page.js("return cszumra.state") == "failed", "a bad first value is not run")


def case_bad_address(page):
    """A bad ?trace= or ?draw= and parameters the page does not know: each named in a line on the
    page, and the run goes on."""
    for query, lines in [
            ("?trace=2", ['?trace= must be 1 (got "2"): the run goes on without a trace']),
            ("?draw=yes", ['?draw= must be 1 (the segments drawn on the picture) or 0 (got '
                           '"yes"): the run goes on with the built-in segments']),
            ("?surface=640x480&trace=yes&size=3&Surface=1x1",
             ['?trace= must be 1 (got "yes"): the run goes on without a trace',
              "?size= is no setting of this page (it knows ?surface=, ?trace=, ?lang=, "
              "?practice=, ?segments=, ?window= and ?draw=): the run goes on without it",
              "?Surface= is no setting of this page (it knows ?surface=, ?trace=, ?lang=, "
              "?practice=, ?segments=, ?window= and ?draw=): the run goes on without it"])]:
        page.open(query)
        notes = page.js("return cszumra.notes")
        check(notes == lines, f"{query}: {notes}")
        notice = page.driver.find_element(By.ID, "notice")
        check(notice.is_displayed() and notice.text == "\n".join(lines),
              f"{query}: {notice.text!r}")
        check(page.js("return [cszumra.state, cszumra.trace]") == ["waiting", None],
              f"{query}: the run goes on, untraced")
        ActionChains(page.driver).send_keys(" ").perform()
        page.until(lambda: page.js("return cszumra.stages") == 2, f"{query}: a key taken")
    page.open("?surface=640x480&trace=1")
    check(page.js("return cszumra.notes") == [] and not page.driver.find_element(
        By.ID, "notice").is_displayed(), "good settings: no line")


def native_lines(width, height, language):
    """The native headless run's explanation of each key wait in language ("en", "hu")."""
    env = dict(os.environ, CSZUMRA_HEADLESS="1", CSZUMRA_SURFACE=f"{width}x{height}",
               CSZUMRA_EXPLAIN="1", CSZUMRA_LANG=language)
    for name in ("CSZUMRA_TRACE", "CSZUMRA_SNAPSHOTS"):
        env.pop(name, None)
    run = subprocess.run([NATIVE], input=b" " * 64, env=env, capture_output=True)
    check(run.returncode == 0, f"native run in {language}: exit {run.returncode}")
    return run.stdout.decode().splitlines()


def case_language(page):
    """The words in Hungarian from ?lang=hu and from the browser's preferred languages, <html
    lang> following; the switch mid-run and while looking back tells every stage anew, earlier
    ones included, the run kept where it is, the address keeping it (for "Run it again"); a bad
    ?lang= named in the notes, the run in English."""
    en, hu = native_lines(640, 480, "en"), native_lines(640, 480, "hu")
    switch = page.driver.find_element

    def speaks(language, words, k, what):
        got = page.js("return [document.documentElement.lang, cszumra.language, "
                      "explanation.textContent, cszumra.stage, "
                      "document.getElementById('language').textContent]")
        other = "English" if language == "hu" else "magyar"
        check(got == [language, language, words[k - 1], k, other], f"{what}: {got}")

    page.open("?surface=640x480&trace=1&lang=hu")
    speaks("hu", hu, 1, "?lang=hu")
    check(page.js("return cszumra.notes") == [], "?lang=hu: no note")
    page.type_until(3, lambda a: a.send_keys("   "))
    speaks("hu", hu, 4, "three keys on")
    switch(By.ID, "language").click()
    speaks("en", en, 4, "switched to English")
    check(page.waits() == 3 and page.js("return cszumra.state") == "waiting",
          "the switch takes no key")
    check("lang=en" in page.js("return location.search"), "the address keeps the language")
    key_look(page, -1)
    key_look(page, -1)
    speaks("en", en, 2, "looking back")
    switch(By.ID, "language").click()
    speaks("hu", hu, 2, "switched while looking back")
    key_look(page, 1)
    speaks("hu", hu, 3, "a later stage")
    check(page.js("return cszumra.stages") == 4, "the run where it was")
    page.type_until(4, lambda a: a.send_keys(" "))
    speaks("hu", hu, 5, "a key goes on")

    page.open("?surface=640x480&lang=de")
    check(page.js("return cszumra.notes") ==
          ['?lang= must be hu or en (got "de"): the run goes on in English'],
          f"?lang=de: {page.js('return cszumra.notes')}")
    speaks("en", en, 1, "?lang=de")

    # The browser's preferred languages, the first the program speaks.
    for languages, language in [("de-DE,hu,en", "hu"), ("hu-HU", "hu"),
                                ("fr,en-GB", "en"), ("de", "en")]:
        page.driver.execute_cdp_cmd("Emulation.setUserAgentOverride", {
            "userAgent": page.js("return navigator.userAgent"), "acceptLanguage": languages})
        page.open("?surface=640x480")
        speaks(language, hu if language == "hu" else en, 1, f"the browser's {languages}")
    page.driver.execute_cdp_cmd("Emulation.setUserAgentOverride", {
        "userAgent": page.js("return navigator.userAgent"), "acceptLanguage": "en-US"})


def pieces_of(texts, key):
    """What a reader reads of one of the page's texts: the pieces between its places and marks,
    its `code` left out (the same in every language)."""
    text = re.sub(r"`[^`]*`", "\0", texts[key])
    pieces = (piece.strip(" ,.;:()") for piece in re.split(r"\{\w+\}|\[\d+\]|\*|\0", text))
    return {piece for piece in pieces if len(piece) >= 4}


def words_left(page, language):
    """The pieces of the page's own texts in language left where the page shows them in the other
    one: in the body's text (the program's own messages, #output, left out), every accessible
    name and title, and the document's title. The switch's words are left out: it names the
    other language in that language's own words."""
    texts = page.js("return cszumra.texts[arguments[0]]", language)
    pieces = set()
    for key in texts:
        if key not in ("language", "in_language"):
            pieces |= pieces_of(texts, key)
    shown = page.js("""
        const output = document.getElementById('output');
        let text = document.body.innerText;
        if (!output.hidden) text = text.split(output.innerText).join('');
        const names = [...document.querySelectorAll('[aria-label], [title]')].map(
            e => (e.getAttribute('aria-label') || '') + '\\n' + (e.getAttribute('title') || ''));
        return [text, ...names, document.title].join('\\n');""")
    return sorted(piece for piece in pieces if piece in shown)


def tells(page, language, what, legend=True):
    """Every word of the page's own in language, <html lang> with it, nothing of the other
    language left, with the legend closed and open."""
    other = "en" if language == "hu" else "hu"
    got = page.js("""
        const texts = cszumra.texts[arguments[0]];
        const wrong = [];
        document.querySelectorAll('[data-text]').forEach(e => {
          if (e.textContent.trim() !== texts[e.dataset.text]) wrong.push(e.dataset.text);
        });
        document.querySelectorAll('[data-label]').forEach(e => {
          if (e.getAttribute('aria-label') !== texts[e.dataset.label]) wrong.push(e.dataset.label);
        });
        document.querySelectorAll('[data-markup]').forEach(e => {
          if (e.textContent !== texts[e.dataset.markup].replace(/[*`]|\\[[0-9]+\\]/g, ''))
            wrong.push(e.dataset.markup);
        });
        return [document.documentElement.lang, cszumra.language, wrong,
                document.title.startsWith(texts.heading)];""", language)
    check(got == [language, language, [], True], f"{what}: {got}")
    left = words_left(page, other)
    check(not left, f"{what}: words of the other language left: {left}")
    if legend:
        page.js("document.getElementById('help').click()")
        left = words_left(page, other)
        page.js("document.getElementById('legend-close').click()")
        check(not left, f"{what}, the legend open: words of the other language left: {left}")


def case_hungarian_page(page):
    """The page in Hungarian: every word of its own (heading, controls and their names, legend,
    notes, messages, the end), none left in English, on a live run, looking back, on an address
    it won't run, at the end and after a failed check; the switch tells them all anew at once,
    mid-run, looking back and after the end; the program's own report as it wrote it."""
    switch = lambda: page.driver.find_element(By.ID, "language").click()
    hu_trace = ('A ?trace= értéke csak 1 lehet (a kapott érték: „2”): a futás nyomkövetés '
                'nélkül folytatódik')
    en_trace = '?trace= must be 1 (got "2"): the run goes on without a trace'
    hu_twice = 'A ?surface= 2 alkalommal szerepel: csak az első értéke számít: „640x480”'
    page.open("?surface=640x480&trace=2&surface=640x480&lang=hu")
    check(page.js("return document.getElementById('heading').textContent") ==
          "Cohen–Sutherland-féle szakaszvágás", "the heading in Hungarian")
    check(page.js("return cszumra.notes") == [hu_twice, hu_trace],
          f"the notes in Hungarian: {page.js('return cszumra.notes')}")
    tells(page, "hu", "?lang=hu")
    ActionChains(page.driver).send_keys("   ").perform()
    page.until(lambda: page.js("return [cszumra.state, cszumra.stages]") == ["waiting", 4],
               "three keys taken")
    switch()
    tells(page, "en", "switched mid-run")
    check(page.js("return cszumra.notes")[1] == en_trace and page.js(
        "return document.getElementById('notice').textContent").endswith(en_trace),
          "the notes told again in English")
    key_look(page, -1)
    page.until(lambda: page.view() == [3, 4], "looking back")
    switch()
    tells(page, "hu", "switched while looking back")
    check(page.js("return document.getElementById('notice').textContent") ==
          hu_twice + "\n" + hu_trace, "the notes told again in Hungarian")
    check(page.view() == [3, 4], "the run where it was")

    # Its heading and controls whole, clear of the picture, on a phone either way up and at a
    # desk, the legend open too.
    heading = page.js("return cszumra.texts.hu.heading")
    for width, height, scale, touch in [(320, 568, 2, True), (568, 320, 2, True),
                                        (1280, 800, 1, False)]:
        emulate(page, width, height, scale, touch)
        try:
            page.open("?lang=hu")
            for legend in (False, True):
                if legend:
                    page.js("document.getElementById('help').click()")
                page.until(lambda: not page.js(LAYOUT, heading)[1],
                           f"the Hungarian page at {width}x{height}, legend {legend}: "
                           + "; ".join(page.js(LAYOUT, heading)[1]))
        finally:
            unemulate(page)

    # An address the page won't run: the program never starts, its words are the page's own.
    page.open("?surface=abc&lang=hu")
    check(page.js("return [cszumra.state, cszumra.exitCode]") == ["failed", None], "not run")
    check(page.js("return [cszumra.notes, said.textContent, defaults.textContent]") ==
          [['A ?surface= értéke SZÉLESSÉGxMAGASSÁG alakú legyen, mindkét oldala 1 és 32\u202f767 '
            'között (a kapott érték: „abc”)'], "A bemutató ezzel a webcímmel nem indítható.",
           "Indítás az alapbeállításokkal"], "the bad address in Hungarian")
    tells(page, "hu", "a bad ?surface")
    switch()
    tells(page, "en", "a bad ?surface, switched")
    check(page.js("return said.textContent") == "The demonstration can't run with this address.",
          "its message in English")
    switch()
    tells(page, "hu", "a bad ?surface, switched back")

    # The end: the program's words and the page's, and looking back over it.
    page.open("?surface=640x480&trace=1&lang=hu")
    page.type_until(15, lambda a: a.send_keys(" " * 15))
    page.until(lambda: page.js("return cszumra.state") == "ended", "ended")
    check(page.js("return caption.textContent").startswith("A bemutató véget ért."),
          f"the end said: {page.js('return caption.textContent')}")
    check(page.js("return again.getAttribute('aria-label')") == "Újraindítás", "Run it again")
    tells(page, "hu", "the end")
    LOOKS["the wheel"](page, -1)
    page.until(lambda: page.view() == [14, 15], "looking back after the end")
    tells(page, "hu", "looking back after the end", legend=False)
    switch()
    tells(page, "en", "looking back after the end, switched", legend=False)
    switch()

    # A failed check: the page says it in Hungarian around the program's report, unchanged.
    page.open("?lang=hu", page="check_fails.html")
    page.driver.find_element(By.TAG_NAME, "body").send_keys(" ")
    page.until(lambda: page.js("return cszumra.state") == "failed", "the check fails")
    check(page.js("return said.textContent") == "A bemutató leállt, kilépési kódja: 201.",
          f"the exit code in Hungarian: {page.js('return said.textContent')}")
    check(page.js("return output.textContent") == page.js("return cszumra.stdout") and
          page.js("return cszumra.stdout").startswith("Runtime error 201 at $"),
          "the program's report as it wrote it")
    tells(page, "hu", "a failed check")
    switch()
    check(page.js("return said.textContent") ==
          "The demonstration stopped with exit code 201.", "told again in English")
    tells(page, "en", "a failed check, switched")

def case_no_memory(page):
    """A surface the module's memory can't hold (a build whose memory may grow to 64 MB only):
    the desktop's message in the page's words, nothing drawn, exit code 1, no abort."""
    page.open("?surface=5000x5000", page="small_memory.html")
    check(page.js("return [cszumra.state, cszumra.exitCode]") == ["failed", 1], "failed with 1")
    said = page.js("return cszumra.stderr")
    check(said == "Canvas creation failed: not enough memory for 5000 x 5000 pixels\n"
          "Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)\n",
          f"the message: {said!r}")
    check(page.js("return document.getElementById('output').textContent") == said, "shown")
    check("exit code 1" in page.js("return document.body.innerText"), "the exit code shown")
    check(page.js("return [cszumra.width, cszumra.pixels(0, 0, 1, 1)]") == [0, None],
          "no surface")
    page.open("?surface=640x480", page="small_memory.html")
    check(page.js("return [cszumra.state, cszumra.width]") == ["waiting", 640],
          "a surface it can hold runs")


FAINT_GUIDE = 0x005500  # the dotted guides' green, shown reduced


def reduce(rgba, width, height, w, h, circles=()):
    """The reduced picture (graph/core/reduce.h), the dotted guides faint, as RGBA bytes."""
    index = {bytes([c >> 16, (c >> 8) & 255, c & 255, 255]): i for i, c in enumerate(PALETTE)}
    colours = [index[rgba[i:i + 4]] for i in range(0, len(rgba), 4)]
    shown, faint = reduced_colours(colours, width, height, w, h, circles)
    out = bytearray()
    for colour, dim in zip(shown, faint):
        c = FAINT_GUIDE if dim else PALETTE[colour]
        out += bytes([c >> 16, (c >> 8) & 255, c & 255, 255])
    return bytes(out)


def case_shown_smaller_and_larger(page):
    """Shown smaller, the picture is the reduced one, no line lost; larger, sharp pixels."""
    trace, shots, colours = native_run(1200, 900, indices=True)
    page.driver.set_window_size(700, 500)
    page.open("?surface=1200x900&trace=1")
    check(page.driver.find_element(By.ID, "surface").is_displayed(), "the picture shows")
    w, h = page.js("const c = document.getElementById('surface'); return [c.width, c.height]")
    check(w < 1200 and h < 900 and abs(w / h - 4 / 3) < 0.02, f"reduced to {w}x{h}")
    got = page.canvas()
    want = reduce(shots[0], 1200, 900, w, h, circles_before_wait(trace, 1))
    check(got == want, "the reduced picture: " + first_difference(got, want, w))
    whole = [(0, 0, 1200, 900)]
    check(page.pixels(whole)[0] == colours[0], "read back whole while shown smaller")
    page.type_until(1, lambda a: a.send_keys(" "))
    LOOKS["the wheel"](page, -1)
    page.until(lambda: page.view() == [1, 2], "looking back at the first stage")
    got = page.canvas()
    check(got == want, "the first stage's reduced picture: " + first_difference(got, want, w))
    check(page.pixels(whole)[0] == colours[0], "the stage shown read back")
    page.driver.set_window_size(1000, 800)
    page.until(lambda: page.js("return document.getElementById('surface').width") != w,
               "resize")
    page.open("?surface=160x120")
    surface = page.driver.find_element(By.ID, "surface")
    check(surface.is_displayed() and surface.size["width"] > 160 * 2, "enlarged")
    check(surface.value_of_css_property("image-rendering") == "pixelated", "sharp pixels")
    page.open("")
    size = page.js("const c = document.getElementById('surface'); return [c.width, c.height]")
    stage = page.js("const s = document.getElementById('stage'); return [s.clientWidth, s.clientHeight]")
    check(size == stage, f"by default the surface is the page's room: {size}, {stage}")


def case_one_pixel_across(page):
    """The widest and the highest surfaces shown smaller: a line one pixel high, a column one
    pixel wide, with their colours (the reduced picture), never nothing."""
    page.driver.set_window_size(700, 500)
    for width, height in [(32767, 1), (1, 32767)]:
        trace, shots = native_run(width, height)
        page.open(f"?surface={width}x{height}")
        check(page.driver.find_element(By.ID, "surface").is_displayed(), "the picture shows")
        w, h = page.js("const c = document.getElementById('surface'); return [c.width, c.height]")
        check((h == 1 and w > 1) if height == 1 else (w == 1 and h > 1), f"shown as {w}x{h}")
        got = page.canvas()
        want = reduce(shots[0], width, height, w, h, circles_before_wait(trace, 1))
        check(got == want, f"{width}x{height} reduced: " + first_difference(got, want, w))
        check(any(got[i:i + 3] != b"\0\0\0" for i in range(0, len(got), 4)), "colours shown")
    page.driver.set_window_size(1600, 900)


def case_failed_check(page):
    """A failed run-time check: the picture goes, then the report as the program writes it."""
    page.open("", page="check_fails.html")
    page.driver.find_element(By.TAG_NAME, "body").send_keys(" ")
    page.until(lambda: page.js("return cszumra.state") == "failed", "the check fails")
    check(page.js("return cszumra.exitCode") == 201, "exit code 201")
    out = page.js("return cszumra.stdout")
    lines = out.split("\n")
    check(lines[0].startswith("Runtime error 201 at $") and len(lines[0]) == 30, f"report {out!r}")
    check(lines[1] == "  " + lines[0][-9:] and lines[-2:] == ["", ""], f"report {out!r}")
    check(all(len(line) == 11 and line.startswith("  $") for line in lines[1:-2]), f"{out!r}")
    check(page.js("return document.getElementById('output').textContent") == out, "shown as is")
    check("exit code 201" in page.js("return document.body.innerText"), "the exit code shown")
    check(not page.driver.find_element(By.ID, "surface").is_displayed(), "the picture is gone")


# Practice: the page asks at each key wait with its own controls, graded by the program.
EDGES = {"top": 1, "right": 2, "bottom": 4, "left": 8}


def practice_answers(words):
    """The right answer of every question of a run, in the order asked, read from the native
    run's words of each stage (CSZUMRA_EXPLAIN), not from practice's grading: (ask, value)."""
    answers = []
    for n, text in enumerate(words):
        head = text.split(":")[0]
        codes = [int(c) for c in re.findall(r"P[12] \(\d+, \d+\), code (\d+)", text)]
        if ", step " in head:
            point = re.search(r"P1 is now \((\d+), (\d+)\), code (\d+)", text).groups()
            # The loop's test: what the next stage shows, another step or the result.
            after = words[n + 1].split(":")[0]
            loop = 3 if ", step " in after else 2 if " rejected after " in after else 1
            answers += [("mover", 2 if "endpoints change places" in text else 1),
                        ("edge", EDGES[re.search(r"onto the (\w+) edge", text).group(1)]),
                        ("point", tuple(int(v) for v in point[:2])),
                        ("moved", int(point[2])), ("loop", loop)]
            if loop == 2:
                shared = [int(c) for c in
                          re.findall(r"P[12] \(\d+, \d+\), code (\d+)", words[n + 1])]
                answers.append(("shared", shared[0] & shared[1]))
        elif "drawn in red" in head:
            decision = (3 if "clipping starts" in text else 1 if "Both codes are 0" in text
                        else 2)
            answers += [("code1", codes[0]), ("code2", codes[1]), ("decision", decision)]
            if decision == 2:
                answers.append(("shared", codes[0] & codes[1]))
    return answers


def terminal_line(ask, value):
    """An answer as the terminal takes it."""
    if value == "show me":
        return "show me"
    if ask == "point":
        return f"{value[0]} {value[1]}"
    if ask == "decision":
        return "arc"[value - 1]
    if ask == "loop":
        return "ars"[value - 1]
    if ask == "mover":
        return f"P{value}"
    return str(value)


def native_practice(lines, width=640, height=480, seed="1", language="en"):
    """The native terminal's practice run with those answer lines: its trace and what it wrote."""
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, CSZUMRA_HEADLESS="1", CSZUMRA_SURFACE=f"{width}x{height}",
                   CSZUMRA_TRACE=f"{tmp}/trace", CSZUMRA_PRACTICE=seed, CSZUMRA_LANG=language,
                   CSZUMRA_EXPLAIN="0")
        run = subprocess.run([NATIVE], input="".join(l + "\n" for l in lines).encode(), env=env,
                             capture_output=True)
        check(run.returncode == 0, f"native practice: exit {run.returncode}: {run.stderr!r}")
        with open(f"{tmp}/trace") as f:
            return f.read().splitlines(), run.stdout.decode().splitlines()


def panel(page):
    return page.js("return cszumra.practice")


def until_asked(page, what, timeout=20):
    """Until the program waits with the panel asking or answered; the panel then."""
    page.until(lambda: page.js("return cszumra.state === 'waiting' && cszumra.practice !== null"
                               " && cszumra.practice.phase !== 'ended'"), what, timeout)
    return panel(page)


def focused(page):
    return page.js("const e = document.activeElement; return e ? (e.id || e.name || e.tagName)"
                   " : null")


def answer_by_keys(page, ask, value):
    """One answer by keyboard alone, from the panel's control that has the focus (its first, or
    after a wrong answer the one last used, the answer kept to be mended): Space ticks a bit or
    chooses a radio, the arrows the others, Tab and Shift+Tab the next and the previous field or
    button, Enter answers."""
    shown = panel(page)
    check(shown["ask"] == ask, f"asked {shown['ask']}, expected {ask}")
    first = "practice-x" if ask == "point" else "practice-choice"
    check(focused(page) in (first, "practice-y"),
          f"{ask}: the focus is on {focused(page)}, not the answers")
    # Where the focus is among the answers, and which are ticked or chosen.
    at, ticked = page.js("""
        const inputs = [...document.querySelectorAll("#practice-choices input")];
        return [Math.max(0, inputs.indexOf(document.activeElement)),
                inputs.map(i => i.checked)];""")
    keys = ActionChains(page.driver)
    # A point's fields: x, its - and +, then y, its - and +.
    back = at if shown["form"] == "code" else 3 if focused(page) == "practice-y" else 0
    for _ in range(back):  # to the first bit, or to x
        keys.key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT)
    if value == "show me":
        stops = {"code": 4, "choice": 1, "point": 6}[shown["form"]] + 1
        for _ in range(stops):
            keys.send_keys(Keys.TAB)
        keys.send_keys(Keys.ENTER)
    elif shown["form"] == "code":
        for k in range(4):
            if bool(value & (1 << k)) != ticked[k]:
                keys.send_keys(" ")
            if k < 3:
                keys.send_keys(Keys.TAB)
        keys.send_keys(Keys.ENTER)
    elif shown["form"] == "point":
        select = lambda: keys.key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL)
        select()
        keys.send_keys(str(value[0]), Keys.TAB, Keys.TAB, Keys.TAB)
        select()
        keys.send_keys(str(value[1]), Keys.ENTER)
    else:
        want = [choice[0] for choice in shown["choices"]].index(value)
        keys.send_keys(" ")
        for _ in range(abs(want - at)):
            keys.send_keys(Keys.ARROW_RIGHT if want > at else Keys.ARROW_LEFT)
        keys.send_keys(Keys.ENTER)
    keys.perform()
    page.until(lambda: page.js("return cszumra.state") == "waiting" and panel(page) != shown,
               f"{ask}: the answer graded")
    return panel(page)


def live_region_says(page, text, what):
    region = page.driver.find_element(By.ID, "practice-said")
    check(region.get_attribute("aria-live") == "polite", f"{what}: no polite live region")
    check(text and region.text.replace("\n", " ") == text.replace("\n", " "),
          f"{what}: the region says {region.text!r}, not {text!r}")


def practice_by_keys(page, query, words, shots, plan, what, layout=None):
    """The page's whole practice run at ?practice=1, answered by keyboard alone as plan says
    (each question's tries, the last right unless "show me"): every question in order, the stage
    before shown while asked unless the stage drawn is a segment drawn whole (the picture's name
    with its points, no codes; looking back allowed, not on), the stage drawn with its words
    after, a key going on. The page's questions, feedback and trace."""
    page.open(query)
    asked, said = [], []
    plan = list(plan)
    for stage in range(1, len(words) + 1):
        shown = until_asked(page, f"{what}: stage {stage} asked")
        # Focus follows the keyboard: the first Tab brings it to the panel.
        if stage == 1:
            ActionChains(page.driver).send_keys(Keys.TAB).perform()
            page.until(lambda: page.js("return document.getElementById('practice')"
                                       ".contains(document.activeElement)"),
                       f"{what}: Tab reaches the panel")
            if focused(page) != ("practice-x" if shown["form"] == "point" else "practice-choice"):
                page.js("document.querySelector('#practice-form input').focus()")
        # A segment drawn whole is shown while asked about, its picture holding none of the
        # answers; every other stage is held back, the one before it shown.
        whole = "drawn in red" in words[stage - 1].split(":")[0]
        over = stage if whole else max(1, stage - 1)
        while shown["phase"] == "asking":
            check(page.view()[0] == over, f"{what}: stage {stage} asked over stage {page.view()}")
            name = picture_name(page)
            check("code" not in name and re.search(r"P1 \(\d+, \d+\)", name),
                  f"{what}: the picture's name while asked: {name!r}")
            # Earlier stages can be looked back at while asked; never on to the one held back.
            check(page.js("return [document.getElementById('earlier').disabled, "
                          "document.getElementById('later').disabled]") == [over == 1, True],
                  f"{what}: looking back, not on, while asked")
            if layout:
                layout(page, f"{what}: stage {stage}, {shown['ask']}")
            ask, tries = plan.pop(0)
            asked.append(shown["typed_question"])
            check(re.search(r"\b(Tick|Choose|Tap|Jelöld|Válassz|Válaszd|Koppints)\b",
                            shown["question"]) and not re.search(r"\b(Type|Írj|Írd)\b",
                                                                 shown["question"]),
                  f"{what}: the panel's question speaks of typing: {shown['question']!r}")
            for value in tries:
                shown = answer_by_keys(page, ask, value)
                said.append(shown["feedback"].split("\n")[0])  # the last: then the score
                live_region_says(page, shown["feedback"], f"{what}: {ask}")
        check(shown["phase"] == "answered", f"{what}: stage {stage}: {shown['phase']}")
        check(page.view() == [stage, stage], f"{what}: stage {stage} shown: {page.view()}")
        check(words_shown(page) == [words[stage - 1]] * 2, f"{what}: stage {stage}'s words")
        got = page.pixels([(0, 0, 640, 480)])[0]
        check(got == shots[stage - 1], f"{what}: stage {stage}'s picture differs")
        if layout:
            layout(page, f"{what}: stage {stage} answered")
        check(focused(page) == "practice-go" or stage == 1 and not asked,
              f"{what}: the focus on Go on: {focused(page)}")
        page.js("document.getElementById('practice-go').focus()")
        ActionChains(page.driver).send_keys(Keys.ENTER).perform()
        page.until(lambda: page.waits() >= stage, f"{what}: stage {stage} went on")
    page.until(lambda: page.js("return cszumra.state") == "ended", f"{what}: the run ends")
    check(not plan, f"{what}: {len(plan)} questions never asked")
    return asked, said


def practice_plan(answers, wrong=None, show=()):
    """Each question's tries: right at once; at the indices in wrong, first the wrong value
    given; at those in show, "show me"."""
    plan = []
    for n, (ask, value) in enumerate(answers):
        tries = [value]
        if wrong and n in wrong:
            tries = [wrong[n], value]
        if n in show:
            tries = ["show me"]
        plan.append((ask, tries))
    return plan


PRACTICE_LAYOUT = """
const problems = [];
const inside = r => r.left >= -0.5 && r.top >= -0.5 && r.right <= innerWidth + 0.5
                    && r.bottom <= innerHeight + 0.5;
const picture = document.getElementById("surface").getBoundingClientRect();
const over = r => r.left < picture.right && r.right > picture.left && r.top < picture.bottom
                  && r.bottom > picture.top;
if (picture.width < 1 || !inside(picture)) problems.push("the picture is not whole");
const panel = document.getElementById("practice").getBoundingClientRect();
if (over(panel)) problems.push("the panel is over the picture");
const controls = [...document.querySelectorAll(
    "#bar button, #practice .practice-choice, #practice .practice-field,"
    + " #practice .practice-nudge")]
    .filter(e => e.getClientRects().length);
for (const c of controls) {
  const r = c.getBoundingClientRect();
  const name = c.id || c.textContent.trim();
  if (r.width < 44 || r.height < 44) problems.push(`${name} is ${r.width} x ${r.height}`);
  if (over(r)) problems.push(`${name} is over the picture`);
}
return [problems, [picture.x, picture.y, picture.width, picture.height],
        controls.map(c => c.querySelector("input") || c)];
"""


def practice_layout(sizes):
    tabbed_forms = set()

    def layout(page, what):
        problems, picture, controls = page.js(PRACTICE_LAYOUT)
        check(not problems, f"{what}: {'; '.join(problems)}")
        sizes.append((what, picture))
        form = (panel(page) or {}).get("form")
        if form in tabbed_forms:
            return
        tabbed_forms.add(form)
        # Every control is reached by Tab from the panel's first, and nothing else changes.
        reached = page.js("""
            const order = [...document.querySelectorAll(
                "#practice input, #practice button, #bar button")].filter(
                e => e.getClientRects().length && !e.disabled && e.tabIndex >= 0);
            return order.length;""")
        tabbed = set()
        start = focused(page)
        for _ in range(reached + 8):
            tabbed.add(page.js("return document.activeElement"))
            ActionChains(page.driver).send_keys(Keys.TAB).perform()
        for control in controls:
            if control.tag_name == "input" and control.get_attribute("type") == "radio":
                group = page.js("return [...document.getElementsByName(arguments[0].name)]",
                                control)
                check(any(r in tabbed for r in group), f"{what}: a radio group is not reached")
            elif control.is_enabled():
                name = control.get_attribute("id") or control.get_attribute("value")
                check(control in tabbed, f"{what}: {name} not reached by Tab")
        # Back to the panel's first control (Shift+Tab alone would do as well).
        page.js("const f = document.querySelector('#practice-form input:not([hidden])');"
                "const g = document.getElementById('practice-go');"
                "(g.hidden ? f : g).focus()")
        check(focused(page) == start or start in (None, "BODY"),
              f"{what}: the focus on {focused(page)} after tabbing, was on {start}")
    return layout


def practice_checked(page, query, plan_of, what, layout=None):
    """A whole practice run in the page and in the native terminal with the same answers: the
    same questions in the same order, the same feedback, the same score at the end, the same
    trace, which is also the native run's without practice but with Enter at every wait."""
    trace, _, words, shots = native_words(640, 480, indices=True)
    answers = practice_answers(words)
    plan = plan_of(answers)
    asked, said = practice_by_keys(page, query, words, shots, plan, what, layout)
    lines = [terminal_line(ask, value) for ask, tries in plan for value in tries]
    native_trace, out = native_practice(lines)
    questions = [line for line in out if line in asked]
    check(questions == asked, f"{what}: the questions differ from the terminal's: "
          f"{[q for q in asked if q not in out][:2]}")
    for text in said:
        check(text in out, f"{what}: {text!r} is not what the terminal says")
    final = panel(page)
    summary = final["feedback"].split("\n")[1:]  # after the last answer's feedback
    check(final["phase"] == "ended" and summary and out[-len(summary):] == summary,
          f"{what}: the score {summary!r}, not the terminal's {out[-len(summary or [1]):]!r}")
    shown = page.js("return document.getElementById('practice-said').textContent")
    check(shown == final["feedback"], f"{what}: the score shown: {shown!r}")
    got = page.js("return cszumra.trace")
    check(got == native_trace, f"{what}: the trace differs from the terminal's")
    check(native_trace == [line.replace("ReadKey 32", "ReadKey 13") for line in trace],
          f"{what}: the trace differs from the default run's")
    return answers, final, said


def screenshot(page, name):
    """With PRACTICE_SHOTS=DIR, the page as it is now, for a developer to look at."""
    if os.environ.get("PRACTICE_SHOTS"):
        page.driver.save_screenshot(os.path.join(os.environ["PRACTICE_SHOTS"], name))


def case_practice(page):
    """The whole built-in run answered right by keyboard alone, at a desktop's 1280 x 800: every
    control reachable, at least 44 x 44, never over the picture."""
    emulate(page, 1280, 800)
    try:
        sizes = []
        practice_checked(page, "?surface=640x480&trace=1&practice=1", practice_plan,
                         "answered right", practice_layout(sizes))
        one_size(sizes, "practice at 1280 x 800")
        screenshot(page, "practice-desktop.png")
    finally:
        unemulate(page)


def case_practice_mistakes(page):
    """Above and below swapped, the codes OR-ed, and "show me": each hint said in the live
    region, and the score at the end the terminal's with the same answers."""
    def plan(answers):
        first = lambda test: [n for n, (ask, value) in enumerate(answers) if test(ask, value)][:2]
        # Codes with bit 1 or 4 but not both: upside down, that bit is the other; each mistake
        # made twice, so that the summary names it.
        wrong = {n: answers[n][1] ^ 5 for n in
                 first(lambda ask, value: ask.startswith("code") and (value & 5) in (1, 4))}
        wrong.update({n: 2 for n in first(lambda ask, value: ask == "decision" and value == 3)})
        return practice_plan(answers, wrong, set(first(lambda ask, value: ask == "edge")[:1]))
    page.driver.set_window_size(1280, 800)
    answers, final, said = practice_checked(page, "?surface=640x480&trace=1&practice=1", plan,
                                            "mistakes")
    for hint in ["That has above and below swapped", "That would be the codes OR-ed"]:
        check(any(hint in text for text in said), f"the hint {hint!r} not said: {said}")
    check("above and below swapped" in final["feedback"] and "OR-ed" in final["feedback"],
          f"mistakes named in the summary: {final['feedback']!r}")
    check(re.search(r"Edges: \d+ right the first time, 0 right after a hint, 1 shown",
                    final["feedback"]), f"show me counted: {final['feedback']!r}")


def case_practice_on_a_phone(page):
    """Practice by keyboard alone at 390 x 844 with touch: every control reachable, 44 x 44 at
    least, never over the picture; the picture in one place through the run; then a tap answers
    a point, the feedback said."""
    emulate(page, 390, 844, 3, True)
    try:
        sizes = []
        practice_checked(page, "?surface=640x480&trace=1&practice=1", practice_plan,
                         "on a phone", practice_layout(sizes))
        one_size(sizes, "practice on a phone")
        screenshot(page, "practice-phone.png")
    finally:
        unemulate(page)


def case_practice_results(page):
    """"Save results", between two waits: the download is the run's results as the program keeps
    them, read back by the native cszumra-results with the score of the answers given in the
    panel (a code shown, one right, a decision wrong once and then right); the control is hidden
    while a question is open, and axe-core finds nothing serious with it shown."""
    tool = os.path.join(os.path.dirname(NATIVE), "cszumra-results")
    with tempfile.TemporaryDirectory() as downloads:
        page.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": downloads})
        try:
            page.open("?surface=640x480&practice=1")
            shown = until_asked(page, "results: asked")
            check(page.js("return document.getElementById('practice-save').hidden"),
                  "Save results is shown while a question is open")

            def answered(script, what):
                before = panel(page)
                page.js(script)
                page.until(lambda: panel(page) != before, what)
                return panel(page)

            submit = "document.getElementById('practice-form').requestSubmit()"
            choose = ("document.querySelector('#practice-choices input[value=\"%d\"]').checked ="
                      " true;" + submit)
            shown = answered("document.getElementById('practice-show').click()", "shown")
            check(shown["ask"] == "code2", f"asked {shown['ask']}")
            shown = answered(submit, "P2's code, no bit ticked: inside")
            check(shown["ask"] == "decision", f"asked {shown['ask']}")
            shown = answered(choose % 2, "rejected, for a segment accepted at once")
            check(shown["verdict"] == "wrong", f"{shown}")
            shown = answered(choose % 1, "accepted")
            check(shown["phase"] == "answered", f"{shown}")
            save = page.driver.find_element(By.ID, "practice-save")
            check(save.is_displayed() and save.text == "Save results" and
                  "control" in save.get_attribute("class"), "the Save results control")
            serious, _ = axe_violations(page)
            check(not serious, f"with Save results shown: axe-core finds {serious}")
            save.click()
            name = os.path.join(downloads, "cszumra-results-built-in.json")
            page.until(lambda: os.path.exists(name), "the download")
            with open(name, encoding="utf-8") as f:
                saved = f.read()
            check(saved == panel(page)["results"], "the download is not the results kept")
            run = subprocess.run([tool, name], capture_output=True, text=True,
                                 env=dict(os.environ, LANG="C.UTF-8", LANGUAGE="", LC_ALL=""))
            check(run.returncode == 0 and run.stderr == "",
                  f"cszumra-results: exit {run.returncode}: {run.stderr}")
            row = [line for line in run.stdout.splitlines() if line.startswith(name + " ")]
            check(len(row) == 1 and re.search(
                r" +built-in +in progress +1/2 +1/1 +- +- +2/3 +1$", row[0]), run.stdout)
            check("accepted and rejected mixed up: 1 (in 1 file)" in run.stdout, run.stdout)
        finally:
            page.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "default"})


def case_practice_tap(page):
    """A point picked by a tap on the picture shown at 0.65 x (a 640 x 480 surface at 1280 x
    800): the surface pixel under it is said in the fields and marked over the picture (the
    picture itself left as drawn), and graded exactly once answered: a pixel off is wrong, with
    how far off; moved by the + and - buttons to the right point, it is right."""
    trace, shots, words = native_words(640, 480)
    answers = practice_answers(words)
    page.driver.set_window_size(1280, 800)
    page.open("?surface=640x480&practice=1")
    for ask, value in answers:
        shown = until_asked(page, "tap: asked")
        while shown["phase"] == "answered":
            page.js("document.getElementById('practice-go').click()")
            page.until(lambda: panel(page) != shown, "went on")
            shown = until_asked(page, "tap: asked")
        check(shown["ask"] == ask, f"tap: asked {shown['ask']}, not {ask}")
        if ask == "point":
            break
        page.js("document.getElementById('practice-show').click()")
        page.until(lambda: panel(page) != shown, "shown")
    check(panel(page)["ask"] == "point", "a point asked")
    x, y = value

    def tap_at(px, py):
        r = page.js("return document.getElementById('surface').getBoundingClientRect().toJSON()")
        cx, cy = r["x"] + (px + 0.5) * r["width"] / 640, r["y"] + (py + 0.5) * r["height"] / 480
        for kind in ("touchStart", "touchEnd"):
            page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
                "type": kind, "touchPoints": [{"x": cx, "y": cy}] if kind == "touchStart" else []})
        return r["width"] / 640

    fields = lambda: page.js("return [document.getElementById('practice-x').value,"
                             " document.getElementById('practice-y').value]")
    # The mark's bars over the picture, in CSS pixels of the page, and the mark's colour.
    marks = lambda: page.js("""
        return [...document.querySelectorAll("#mark span")].map(e => {
          const r = e.getBoundingClientRect();
          return [r.x, r.y, r.width, r.height, getComputedStyle(e).backgroundColor]; });""")
    nudge = lambda which: page.js(f"document.getElementById('practice-{which}').click()")
    page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                {"enabled": True, "maxTouchPoints": 5})
    try:
        before = panel(page)
        picture = page.pixels([(0, 0, 640, 480)])[0]
        # A tap at the centre of surface pixel (x, y + 6): a wrong point, at 0.65 x.
        scale = tap_at(x, y + 6)
        check(abs(scale - 0.65) < 0.01, f"the picture shown at {scale}, not 0.65")
        page.until(lambda: panel(page).get("pick"), "the tap picked a point")
        tapped = panel(page)
        check(tapped["verdict"] == before["verdict"] and tapped["ask"] == "point",
              f"a tap picks, it does not answer: {tapped}")
        px, py = tapped["pick"][1:]
        check(abs(px - x) + abs(py - y - 6) <= 1, f"tapped ({x}, {y + 6}), picked ({px}, {py})")
        check(fields() == [str(px), str(py)], f"the fields say {fields()}, not ({px}, {py})")
        bars = marks()
        r = page.js("return document.getElementById('surface').getBoundingClientRect().toJSON()")
        cx, cy = r["x"] + (px + 0.5) * scale, r["y"] + (py + 0.5) * scale
        around = lambda b: abs(b[0] + b[2] / 2 - cx) < 14 and abs(b[1] + b[3] / 2 - cy) < 14
        check(len(bars) == 8 and all(around(b) for b in bars)
              and sum(b[4] == "rgb(255, 176, 64)" for b in bars) == 4,
              f"the mark at ({cx}, {cy}): {bars}")
        check(page.pixels([(0, 0, 640, 480)])[0] == picture, "the mark was drawn into the surface")
        screenshot(page, "practice-tap.png")
        # The buttons that move it are named for what they do, and nothing serious is found.
        names = page.js("return [...document.querySelectorAll('.practice-nudge')]"
                        ".map(b => b.getAttribute('aria-label'))")
        check(names == ["x: one pixel less", "x: one pixel more", "y: one pixel less",
                        "y: one pixel more"], f"the buttons are named {names}")
        serious, _ = axe_violations(page)
        check(not serious, f"a point picked: axe-core finds {serious}")
        # Confirmed as picked: graded exactly, a wrong point told how far off it is.
        page.js("document.getElementById('practice-answer').click()")
        page.until(lambda: panel(page)["verdict"] == "wrong", "the tapped point graded")
        wrong = panel(page)
        off = py - y
        check(f"you answered ({px}, {py})" in wrong["feedback"] and
              f"{abs(off)} pixel{'s' if abs(off) != 1 else ''} too {'low' if off > 0 else 'high'}"
              in wrong["feedback"] and wrong["phase"] == "asking", f"wrong: {wrong}")
        live_region_says(page, wrong["feedback"], "a wrong tap")
        check(fields() == [str(px), str(py)] and len(marks()) == 8,
              "answered wrongly, the point stays to be moved")
        # Moved by a pixel at a time to one pixel off: still wrong, graded exactly.
        for _ in range(abs(px - x)):
            nudge("x-more" if px < x else "x-less")
        for _ in range(abs(py - y) - 1):
            nudge("y-less" if py > y else "y-more")
        check(fields() == [str(x), str(y + 1)], f"moved to {fields()}, not ({x}, {y + 1})")
        page.until(lambda: abs(marks()[4][1] + marks()[4][3] / 2 - (r["y"] + (y + 0.5) * scale))
                   < 14, "the mark follows the fields")
        page.js("document.getElementById('practice-answer').click()")
        page.until(lambda: panel(page)["feedback"] != wrong["feedback"], "one pixel off graded")
        one_off = panel(page)
        check(one_off["verdict"] == "wrong" and "1 pixel too low" in one_off["feedback"],
              f"one pixel off: {one_off}")
        nudge("y-less")
        page.js("document.getElementById('practice-answer').click()")
        page.until(lambda: panel(page)["verdict"] == "right", "the right point graded")
        right = panel(page)
        check(f"({x}, {y})" in right["feedback"], f"right: {right}")
        # The loop goes on with the moved point's new code, the stage still held back, unmarked.
        check(right["ask"] == "moved" and page.view()[0] < page.view()[1],
              f"the new code asked next: {right['ask']!r}, {page.view()}")
        check(not marks(), f"the mark stays: {marks()}")
    finally:
        page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})


# The question, its choices and Answer: each whole on the screen and inside the panel's view, and
# Answer the element at its own centre; the picture's room's share of the page.
IN_VIEW = """
const problems = [], panel = document.getElementById("practice").getBoundingClientRect();
const within = (r, o) => r.left >= o.left - 0.5 && r.top >= o.top - 0.5
                         && r.right <= o.right + 0.5 && r.bottom <= o.bottom + 0.5;
const screen = {left: 0, top: 0, right: innerWidth, bottom: innerHeight};
for (const id of ["practice-question", "practice-choices", "practice-answer"]) {
  const r = document.getElementById(id).getBoundingClientRect();
  if (!r.width || !within(r, panel) || !within(r, screen)) {
    problems.push(`#${id} at ${Math.round(r.top)}..${Math.round(r.bottom)} is not in view `
                  + `(the panel ${Math.round(panel.top)}..${Math.round(panel.bottom)})`);
  }
}
const a = document.getElementById("practice-answer").getBoundingClientRect();
const hit = document.elementFromPoint(a.left + a.width / 2, a.top + a.height / 2);
if (!hit || !hit.closest("#practice-answer")) problems.push(`Answer's centre is ${hit && hit.id}`);
const room = document.getElementById("stage").getBoundingClientRect();
return [problems, room.width * room.height / (innerWidth * innerHeight)];"""


def case_practice_in_view(page):
    """On a phone held upright and sideways, in English and Hungarian: the first question, its
    choices and Answer are in view together, Answer can be tapped at its centre, there and after
    a wrong answer, and the picture keeps a quarter of the page at least."""
    cdp = page.driver.execute_cdp_cmd
    for width, height in [(390, 844), (844, 390)]:
        cdp("Emulation.setDeviceMetricsOverride",
            {"width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})
        cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        try:
            for language in ("en", "hu"):
                what = f"{width}x{height} {language}"
                page.open(f"?practice=1&lang={language}")
                shown = until_asked(page, f"{what}: asked")
                for when in ("the first question", "after a wrong answer"):
                    problems, share = page.js(IN_VIEW)
                    check(not problems, f"{what}, {when}: {problems}")
                    check(share >= 0.25, f"{what}, {when}: the picture has {share:.0%} of the page")
                    check(page.js("return document.getElementById('words')"
                                  ".getClientRects().length") == 0,
                          f"{what}, {when}: the words' room takes room while asked")
                    if when == "the first question":
                        # Every bit ticked: a code no point has.
                        page.js("document.querySelectorAll('#practice-choices input')"
                                ".forEach(b => { b.checked = true; })")
                        page.driver.find_element(By.ID, "practice-answer").click()
                        page.until(lambda: panel(page)["verdict"] == "wrong",
                                   f"{what}: told it is wrong")
        finally:
            cdp("Emulation.clearDeviceMetricsOverride", {})
            cdp("Emulation.setTouchEmulationEnabled", {"enabled": False})


def case_practice_seed(page):
    """?practice=SEED: the same five segments as the native build's seed (the traces equal),
    the seed said; every question shown with "show me"; in Hungarian the native words."""
    for seed, language in [("31415", "en"), ("2718", "hu")]:
        page.open(f"?surface=640x480&trace=1&practice={seed}&lang={language}")
        shown = until_asked(page, f"seed {seed}")
        check(seed in shown["set"], f"the seed said: {shown['set']!r}")
        count = 0
        while True:
            page.until(lambda: page.js("return cszumra.state") in ("waiting", "ended"), "a wait")
            if page.js("return cszumra.state") == "ended":
                break
            shown = panel(page)
            button = "practice-show" if shown["phase"] == "asking" else "practice-go"
            count += shown["phase"] == "asking"
            page.js(f"document.getElementById('{button}').click()")
            page.until(lambda: panel(page) != shown or page.js("return cszumra.state") == "ended",
                       "answered")
        native_trace, out = native_practice(["?"] * count, seed=seed, language=language)
        check(page.js("return cszumra.trace") == native_trace, f"seed {seed}: the traces differ")
        summary = panel(page)["feedback"].split("\n")
        check(summary[-5:] == out[-5:], f"seed {seed}: the score {summary[-5:]} vs {out[-5:]}")


def case_practice_language(page):
    """The language switched while a question is open: the question, its choices and the
    control's words told again in Hungarian, as the native terminal asks it."""
    trace, shots, words = native_words(640, 480)
    count = len(practice_answers(words))
    _, out = native_practice(["?"] * count, language="hu")
    page.open("?surface=640x480&practice=1&lang=en")
    shown = until_asked(page, "asked in English")
    check(shown["labels"]["showMe"] == "show me", f"in English: {shown['labels']}")
    page.js("document.getElementById('language').click()")
    page.until(lambda: panel(page)["question"] != shown["question"], "told again")
    hu = panel(page)
    check(hu["typed_question"] == out[1],
          f"in Hungarian: {hu['typed_question']!r}, not {out[1]!r}")
    check([c[1] for c in hu["choices"]] == ["fent (1)", "jobbra (2)", "lent (4)", "balra (8)"]
          and hu["labels"]["showMe"] == "mutasd", f"the choices in Hungarian: {hu}")
    check(page.driver.find_element(By.ID, "practise").get_attribute("aria-label") == "Gyakorlás",
          "the Practice control in Hungarian")


def case_practice_bad(page):
    """?practice=abc is named in the page's notes, and the run goes on without practice; the
    "Practice" control starts one."""
    page.open("?surface=640x480&practice=abc")
    notes = page.js("return cszumra.notes")
    want = ('?practice= must be 1 (the built-in segments) or a seed from 2 to 999999999 (got '
            '"abc"): the run goes on without practice')
    check(notes == [want], f"notes: {notes}")
    check(page.driver.find_element(By.ID, "notice").text == want, "the note shown")
    check(page.js("return cszumra.practice") is None and page.js("return cszumra.state")
          == "waiting", "no practice")
    check(not page.driver.find_element(By.ID, "practice").is_displayed(), "no panel")
    page.js("document.getElementById('practise').click()")
    shown = until_asked(page, "the Practice control")
    check(shown["ask"] == "code1" and "practice=1" in page.driver.current_url
          and "abc" not in page.driver.current_url, f"practice: {page.driver.current_url}")
    check(page.js("return cszumra.notes") == [], "the bad value is gone")


def built_in_passes(width, height):
    """The native run's trace at width x height: its set-up (to the clip window drawn) and its
    segments' passes, each from its SetColor 4 through the ReadKey after its result."""
    trace = native_run(width, height)[0]
    # Red is a segment's first colour only: each pass begins with it.
    starts = [i for i, line in enumerate(trace) if line == "SetColor 4"]
    return trace[:starts[0]], [trace[a:b] for a, b in zip(starts, starts[1:] + [len(trace)])]


def segment_at(page, width, x, y):
    """Where in the viewport, in CSS pixels, the centre of surface pixel (x, y) is shown, the
    surface shown at least 1:1 (each surface pixel a CSS pixel or more)."""
    r = page.js("return document.getElementById('surface').getBoundingClientRect().toJSON()")
    scale = r["width"] / width
    check(scale >= 1, f"the picture shown at {scale} CSS pixels a surface pixel")
    return r["x"] + (x + 0.5) * scale, r["y"] + (y + 0.5) * scale


def drawn_pass(page, set_up, passes, segment, drag, what):
    """The page asks for a segment; segment's (1..5) built-in points, dragged with drag(a, b),
    are traced and its pass is the built-in run's, a key at a time; then it asks again."""
    page.until(lambda: page.js("return cszumra.drawing && cszumra.state === 'waiting'"),
               f"{what}: a segment asked for")
    check(page.js("return document.title").endswith("draw a segment"), f"{what}: the title")
    before = page.js("return cszumra.trace")
    check(before[:len(set_up)] == set_up, f"{what}: the set-up traced: {before[:12]}")
    one = passes[segment - 1]
    red = next(line for line in one if line.startswith("Line "))
    x1, y1, x2, y2 = (int(v) for v in red.split()[1:])
    drag(segment_at(page, 320, x1, y1), segment_at(page, 320, x2, y2))
    expected = before + [f"PickPoints {x1} {y1} {x2} {y2}"]
    page.until(lambda: len(page.js("return cszumra.trace")) >= len(expected) + 8,
               f"{what}: the segment drawn")
    got = page.js("return cszumra.trace")[:len(expected) + 8]
    check(got == expected + one[:8], f"{what}: drawn as {got[len(before):]}, not {one[:8]}")
    check(not page.js("return cszumra.drawing"), f"{what}: no longer asking")
    check(page.driver.find_element(By.ID, "rubber").get_attribute("hidden") is not None,
          f"{what}: the line drawn is gone")
    keys = one.count("ReadKey 32")
    for k in range(1, keys + 1):
        page.type_until(page.waits() + 1, lambda a: a.send_keys(" "))
    got = page.js("return cszumra.trace")
    check(got == expected + one, f"{what}: its pass {got[len(expected):]}, not {one}")


def case_draw_with_the_mouse(page):
    """?draw=1 with the mouse: the third built-in segment's points dragged, the line being drawn
    shown over the picture (not on it) while the button is held; clipped as the built-in run
    clips it, a key at a time; Esc ends the run with exit code 0, its picture kept."""
    page.open("?surface=320x240&trace=1&draw=1")
    check(page.driver.find_element(By.ID, "draw").get_attribute("aria-pressed") == "true",
          "the Draw control pressed")
    set_up, passes = built_in_passes(320, 240)

    def drag(a, b):
        check(page.js("return document.getElementById('surface').getBoundingClientRect().width")
              >= 640, "the surface shown twice its size: a whole CSS pixel is inside its pixel")
        a, b = (round(a[0]), round(a[1])), (round(b[0]), round(b[1]))
        action = ActionBuilder(page.driver)
        action.pointer_action.move_to_location(*a).pointer_down()
        action.pointer_action.move_to_location((a[0] + b[0]) // 2, (a[1] + b[1]) // 2)
        action.perform()
        check(page.driver.find_element(By.ID, "rubber").get_attribute("hidden") is None,
              "the line being drawn shown")
        line = page.driver.find_element(By.ID, "rubber-line")
        r = page.js("return document.getElementById('stage').getBoundingClientRect().toJSON()")
        check(abs(float(line.get_attribute("x1")) + r["x"] - a[0]) <= 1
              and abs(float(line.get_attribute("y2")) + r["y"] - (a[1] + b[1]) // 2) <= 1,
              "the line from the press to the pointer")
        action = ActionBuilder(page.driver)
        action.pointer_action.move_to_location(*b).pointer_up()
        action.perform()

    drawn_pass(page, set_up, passes, 3, drag, "dragged")
    page.until(lambda: page.js("return cszumra.drawing"), "the next asked for")
    ActionChains(page.driver).send_keys(Keys.ESCAPE).perform()
    page.until(lambda: page.js("return cszumra.state") == "ended", "Esc ends the run")
    check(page.js("return cszumra.exitCode") == 0, "exit code 0")
    check(page.js("return cszumra.trace")[-1] == "PickPoints ended", "the drawing ended")
    page.js("document.getElementById('draw').click()")
    page.until(lambda: page.js("return cszumra.state") == "waiting", "a run without drawing")
    check("draw=" not in page.driver.current_url and not page.js("return cszumra.drawing"),
          f"the Draw control: {page.driver.current_url}")


def case_draw_with_a_finger(page):
    """?draw=1 on a phone: the fifth built-in segment's points dragged with a finger (CDP's touch
    input), then the second's: each traced and clipped as the built-in run's, a tap at a time."""
    emulate(page, 390, 844, 3, True)
    try:
        page.open("?surface=320x240&trace=1&draw=1")
        set_up, passes = built_in_passes(320, 240)
        send = lambda kind, points: page.driver.execute_cdp_cmd(
            "Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

        def drag(a, b):
            send("touchStart", [{"x": a[0], "y": a[1]}])
            for t in (0.25, 0.5, 0.75, 1):
                send("touchMove", [{"x": a[0] + (b[0] - a[0]) * t, "y": a[1] + (b[1] - a[1]) * t}])
            send("touchEnd", [])

        drawn_pass(page, set_up, passes, 5, drag, "a finger")
        drawn_pass(page, set_up, passes, 2, drag, "a finger again")
    finally:
        unemulate(page)


BAD_SEGMENTS = ('?segments= must be one to five segments x1,y1,x2,y2 apart by ";", each number '
                'a whole one from −32768 to 32767 (got "{}"): the run goes on with the '
                'built-in segments')
BAD_WINDOW = ('?window= must be left,top,right,bottom on the 640 × 480 design grid, whole '
              'numbers with 0 ≤ left < right ≤ 639 and 0 ≤ top < bottom ≤ 479 '
              '(got "{}"): the run goes on with the built-in window')


def case_given(page):
    """?segments= and ?window= reach the program: the whole run's trace, every wait's picture and
    its words are the native run's with CSZUMRA_SEGMENTS and CSZUMRA_WINDOW. A bad one is named
    in the notes, as the program would refuse it, and the built-in one is shown."""
    segments, window = "50,150,150,50;-500,-400,1200,900;300,200,300,200", "200,150,400,300"
    trace, shots, words, colours = native_words(
        640, 480, indices=True, settings={"CSZUMRA_SEGMENTS": segments, "CSZUMRA_WINDOW": window})
    page.open(f"?surface=640x480&trace=1&segments={urllib.parse.quote(segments)}"
              f"&window={window}")
    check(page.js("return cszumra.notes") == [], f"no note: {page.js('return cszumra.notes')}")
    for n, shot in enumerate(colours):
        check(page.js("return cszumra.state") == "waiting", f"waiting at wait {n + 1}")
        got = page.pixels([(0, 0, 640, 480)])[0]
        check(got == shot, f"wait {n + 1}: " + first_difference(got, shot, 640, 1))
        check(words_shown(page) == [words[n]] * 2, f"wait {n + 1}'s words: {words_shown(page)}")
        page.type_until(n + 1, lambda a: a.send_keys(" "))
    check(page.js("return [cszumra.state, cszumra.exitCode]") == ["ended", 0], "ended with 0")
    check(page.js("return cszumra.trace") == trace, "the trace equals the native trace")
    built_in, _ = native_run(640, 480)
    for query, notes in [
            ("segments=1,2,3", [BAD_SEGMENTS.format("1,2,3")]),
            ("segments=1,2,3,4%3B", [BAD_SEGMENTS.format("1,2,3,4;")]),
            ("segments=0,0,0,32768", [BAD_SEGMENTS.format("0,0,0,32768")]),
            ("segments=" + ";".join(["1,1,2,2"] * 6),
             [BAD_SEGMENTS.format(";".join(["1,1,2,2"] * 6))]),
            ("segments=1,2,3,4.5&window=500,100,100,350",
             [BAD_SEGMENTS.format("1,2,3,4.5"), BAD_WINDOW.format("500,100,100,350")]),
            ("window=0,0,640,479", [BAD_WINDOW.format("0,0,640,479")]),
            ("window=1,2,3", [BAD_WINDOW.format("1,2,3")])]:
        page.open(f"?surface=640x480&trace=1&{query}")
        check(page.js("return cszumra.notes") == notes,
              f"{query}: {page.js('return cszumra.notes')}")
        check(page.driver.find_element(By.ID, "notice").text == "\n".join(notes),
              f"{query}: the notes shown")
        page.type_until(15, lambda a: a.send_keys(" " * 15))
        check(page.js("return [cszumra.state, cszumra.exitCode, cszumra.trace]") ==
              ["ended", 0, built_in], f"{query}: the built-in run")


def main():
    page = Page()
    cases = [(f"{w}x{h} from {'http' if i % 2 else 'file'}", functools.partial(case_size, page, w, h, i % 2 == 1))
             for i, (w, h) in enumerate(SIZES)]
    cases += [(f"{w}x{h}, sampled", functools.partial(case_large, page, w, h))
              for w, h in LARGE]
    cases += [(f"looking back with {look}, then {press}",
               functools.partial(case_looking_back, page, look, press))
              for look, press in zip(LOOKS, PRESSES)]
    cases += [(f"{w}x{h} at {scale}x, {'touch' if touch else 'a desktop'}",
               functools.partial(case_device, page, w, h, scale, touch))
              for w, h, scale, touch in DEVICES]
    cases += [(f"one picture size at {w}x{h}", functools.partial(case_one_size, page, w, h))
              for w, h in STEADY]
    cases += [(name, functools.partial(case, page)) for name, case in [
        ("the browser's keys", case_browser_keys),
        ("a presenter's keys", case_presenter_keys),
        ("the labels P1 and P2", case_labels),
        ("the labels cover nothing drawn", case_labels_cover_nothing),
        ("a screen reader's words", case_screen_reader),
        ("accessibility by axe-core", case_accessibility),
        ("the words fit a class's screens", case_words_fit),
        ("a tap, the switches, long parameters, opening", case_polish),
        ("looking back by keyboard", case_keyboard_looks_back),
        ("the side buttons", case_side_buttons),
        ("focus", case_focus),
        ("Tab and Shift+Tab", case_tab),
        ("the legend", case_legend),
        ("the legend on a phone", case_legend_on_a_phone),
        ("full screen", case_full_screen),
        ("a phone turned", case_turned),
        ("a projector and 200 % zoom", case_projector),
        ("taps after swipes", case_taps_after_swipes),
        ("the black band", case_the_black_band),
        ("the end", case_the_end),
        ("keys, taps and the end", case_keys),
        ("keys before the start", case_keys_before_the_start),
        ("a bad ?surface", case_bad_surface),
        ("a parameter given twice", case_given_twice),
        ("not enough memory", case_no_memory),
        ("a bad ?trace and unknown parameters", case_bad_address),
        ("the language: ?lang, the browser's, the switch", case_language),
        ("the page's own words in Hungarian", case_hungarian_page),
        ("shown smaller and larger", case_shown_smaller_and_larger),
        ("one pixel across", case_one_pixel_across),
        ("a failed run-time check", case_failed_check),
        ("practice answered right by keyboard at a desktop", case_practice),
        ("practice: mistakes, hints and show me", case_practice_mistakes),
        ("practice by keyboard on a phone", case_practice_on_a_phone),
        ("practice: a point tapped", case_practice_tap),
        ("practice: the results saved", case_practice_results),
        ("practice in view on a phone", case_practice_in_view),
        ("practice: seeds, in English and Hungarian", case_practice_seed),
        ("practice: the language switched while asked", case_practice_language),
        ("practice: a bad ?practice and the Practice control", case_practice_bad),
        ("segments and a window given", case_given),
        ("a segment drawn with the mouse", case_draw_with_the_mouse),
        ("segments drawn with a finger", case_draw_with_a_finger)]]
    # PAGE_TEST_ONLY=words runs only the cases whose names hold one of the words (a developer's
    # shortcut; the suite runs them all).
    only = os.environ.get("PAGE_TEST_ONLY", "").split()
    if only:
        cases = [(name, run) for name, run in cases if any(word in name for word in only)]
    failed = []
    try:
        for name, run in cases:
            start = time.monotonic()
            try:
                run()
                page.drain_console()
                print(f"page_test: ok   {name} ({time.monotonic() - start:.1f} s)", flush=True)
            except Exception as e:  # one failing case must not hide the others
                failed.append(name)
                detail = str(e) if isinstance(e, Failure) else traceback.format_exc()
                print(f"page_test: FAIL {name}: {detail}", flush=True)
        page.drain_console()
    finally:
        page.close()
    if page.console:
        failed.append("the console")
        print("page_test: FAIL the browser's console is not empty:\n  " + "\n  ".join(page.console))
    if failed:
        print(f"page_test: {len(failed)} of {len(cases) + 1} checks failed: {', '.join(failed)}")
        return 1
    print(f"page_test: all {len(cases)} cases passed, nothing on the console")
    return 0


if __name__ == "__main__":
    sys.exit(main())
