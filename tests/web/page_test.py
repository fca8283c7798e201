#!/usr/bin/python3
"""The demonstration's page in a real headless Chromium, against the native headless program.

    tests/web/page_test.py BUILD_WEB_DIR NATIVE_PROGRAM

At each surface size the page's whole trace equals the native trace, and at every key wait the
picture read back (cszumra.pixels) equals the native snapshot pixel for pixel, and so does the
canvas #surface where it shows the surface 1:1 (reduced, where it is shown smaller); the largest
surfaces on sampled rectangles at every wait and a stage back; keys, taps, typed-ahead keys,
looking back at earlier stages with the wheel, the buttons and swipes, a bad setting, the surface
shown smaller and larger, a failed run-time check, a surface too large for the memory, from
file:// and from http://127.0.0.1. Nothing may appear on the browser's console. Ends with one line
saying how it went; the exit code is non-zero on any failure.
"""
import base64
import functools
import http.server
import os
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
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
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, CSZUMRA_HEADLESS="1", CSZUMRA_SURFACE=f"{width}x{height}",
                   CSZUMRA_TRACE=f"{tmp}/trace", CSZUMRA_SNAPSHOTS=f"{tmp}/shots")
        run = subprocess.run([NATIVE], input=keys.encode(), env=env, capture_output=True)
        check(run.returncode == 0, f"native run at {width}x{height}: exit {run.returncode}")
        with open(f"{tmp}/trace") as f:
            trace = f.read().splitlines()
        names = [f"{tmp}/shots/{name}" for name in sorted(os.listdir(f"{tmp}/shots"))]
        shots = [png_rgba(name) for name in names]
        if indices:
            whole = [(0, 0, width, height)]
            return trace, shots, [png_rectangles(name, whole)[0] for name in names]
        return trace, shots


def png_rgba(path):
    """A snapshot's pixels as RGBA bytes: the snapshots are 8-bit indexed PNGs of unfiltered rows
    (as snapshot.cpp writes them), which is all this reads."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG")
    at, idat, palette = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            check((depth, colour) == (8, 3), f"{path}: not 8-bit indexed")
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    rows = bytearray(zlib.decompress(idat))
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
    """An 8-bit indexed snapshot's width, height and compressed rows (IDAT), as png_rgba."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG")
    at, idat = 8, []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            check((depth, colour) == (8, 3), f"{path}: not 8-bit indexed")
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    return width, height, idat


def png_rectangles(path, rects):
    """The colour numbers (the palette indices) of rectangles (x, y, w, h) of a snapshot, each as
    bytes row after row: the rows inflated a part at a time and only the ones wanted kept, so a
    snapshot of any size costs no more memory than a part."""
    width, height, idat = png_parts(path)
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

    def canvas(self, element="surface"):
        """The canvas's RGBA pixels, deflated in the page and inflated here."""
        data = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const c = document.getElementById(arguments[0]);
            const rgba = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
            const deflated = new Blob([rgba]).stream().pipeThrough(new CompressionStream("deflate"));
            new Response(deflated).arrayBuffer().then(buffer => {
              const bytes = new Uint8Array(buffer);
              let text = "";
              for (let i = 0; i < bytes.length; i += 32768) {
                text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
              }
              done(btoa(text));
            });""", element)
        return zlib.decompress(base64.b64decode(data))

    def view(self):
        return self.js("return [cszumra.stage, cszumra.stages]")

    def pixels(self, rects):
        """cszumra.pixels of each rectangle (x, y, w, h): the colour numbers shown, all deflated
        together in the page and parted here."""
        data = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1], rects = arguments[0];
            const parts = rects.map(r => cszumra.pixels(r[0], r[1], r[2], r[3]));
            if (parts.some(p => !p)) return done(null);
            const deflated = new Blob(parts).stream().pipeThrough(new CompressionStream("deflate"));
            new Response(deflated).arrayBuffer().then(buffer => {
              const packed = new Uint8Array(buffer);
              let text = "";
              for (let i = 0; i < packed.length; i += 32768) {
                text += String.fromCharCode.apply(null, packed.subarray(i, i + 32768));
              }
              done(btoa(text));
            });""", [list(r) for r in rects])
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
    check(not page.driver.find_element(By.ID, "surface").is_displayed(), "the picture is gone")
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
    """Arrows count two, a click one, modifiers alone nothing, keys held with Ctrl are the
    browser's, keys typed ahead are kept, and the last of 15 presses at 640x480 ends the run."""
    page.open("?surface=640x480&trace=1")
    check(page.js("return document.title").endswith("press a key or tap to go on"), "title")
    check("tap the picture" in page.js("return document.getElementById('caption').textContent"),
          "the caption says how to go on")
    surface = page.driver.find_element(By.ID, "surface")
    page.type_until(5, lambda a: a.send_keys(Keys.ARROW_RIGHT).click(surface)
                    .key_down(Keys.SHIFT).key_up(Keys.SHIFT)
                    .key_down(Keys.CONTROL).send_keys("b").key_up(Keys.CONTROL)
                    .send_keys("a\u00e9"))
    keys = [line for line in page.js("return cszumra.trace") if line.startswith("ReadKey")]
    check(keys == ["ReadKey 0", "ReadKey 77", "ReadKey 32", "ReadKey 97", "ReadKey 233"],
          f"keys taken: {keys}")
    page.type_until(14, lambda a: a.send_keys(Keys.F5 + "xyz" + Keys.ENTER + "123"))
    check(page.js("return cszumra.state") == "waiting", "still waiting after 14 presses")
    page.type_until(15, lambda a: a.send_keys(Keys.ESCAPE))
    page.until(lambda: page.js("return cszumra.state") == "ended", "the 15th press ends it")
    page.driver.find_element(By.ID, "again").click()
    page.until(lambda: page.js("return cszumra.state") == "waiting", "run again")


def case_keys_before_the_start(page):
    """Keys and a tap that come while the page is still loading are kept for the first waits."""
    early = page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        document.addEventListener("DOMContentLoaded", () => {
          for (const key of ["x", "Shift", "ArrowUp"]) {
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
    check(keys == ["ReadKey 120", "ReadKey 0", "ReadKey 72", "ReadKey 32"], f"keys: {keys}")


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


def case_looking_back(page, look, press):
    """After four keys, each step back shows exactly that stage's snapshot, each step forward the
    next, up to the live surface, and past either end nothing moves; none of it is a key. A key
    while looking back is read once, and the live surface shows its step."""
    trace, shots = native_run(640, 480)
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

    for stage in range(live - 1, 0, -1):
        go(-1, stage)
    check(disabled() == [True, False], "at the first stage, only later ones to see")
    title = page.js("return document.title")
    check(title == "cszumra — looking back: stage 1 of 5 — scroll down to come back, or press a "
          "key to go on", f"title: {title}")
    check("Looking back: stage 1 of 5" in page.js("return caption.textContent"), "the caption")
    if look != "the buttons":  # a disabled button is not there to press
        LOOKS[look](page, -1)  # past the first: nothing moves
    for stage in range(2, live + 1):
        go(1, stage)
    check(disabled() == [False, True], "live again")
    check(page.js("return document.title").endswith("press a key or tap to go on"), "title")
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


def case_bad_surface(page):
    """A bad ?surface: the same message as CSZUMRA_SURFACE, nothing drawn, exit code 1."""
    env = dict(os.environ, CSZUMRA_HEADLESS="1", CSZUMRA_SURFACE="0x480")
    native = subprocess.run([NATIVE], input="", env=env, capture_output=True, text=True)
    page.open("?surface=0x480")
    check(page.js("return [cszumra.state, cszumra.exitCode]") == ["failed", native.returncode],
          "failed with the native exit code")
    check(page.js("return cszumra.stderr") == native.stderr, "the native message")
    shown = page.js("return document.getElementById('output').textContent")
    check(shown == native.stderr, f"the page shows the message: {shown!r}")
    check(page.js("return document.getElementById('surface').width") == 0, "nothing drawn")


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


def reduce(rgba, width, height, w, h):
    """The reduced picture: each shown pixel the highest colour number over its cover."""
    index = {bytes([c >> 16, (c >> 8) & 255, c & 255, 255]): i for i, c in enumerate(PALETTE)}
    colours = [index[rgba[i:i + 4]] for i in range(0, len(rgba), 4)]
    out = bytearray()
    for j in range(h):
        rows = range(j * height // h, -(-(j + 1) * height // h))
        for i in range(w):
            columns = range(i * width // w, -(-(i + 1) * width // w))
            c = PALETTE[max(colours[y * width + x] for y in rows for x in columns)]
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
    want = reduce(shots[0], 1200, 900, w, h)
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
        want = reduce(shots[0], width, height, w, h)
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


def main():
    page = Page()
    cases = [(f"{w}x{h} from {'http' if i % 2 else 'file'}", functools.partial(case_size, page, w, h, i % 2 == 1))
             for i, (w, h) in enumerate(SIZES)]
    cases += [(f"{w}x{h}, sampled", functools.partial(case_large, page, w, h))
              for w, h in LARGE]
    cases += [(f"looking back with {look}, then {press}",
               functools.partial(case_looking_back, page, look, press))
              for look, press in zip(LOOKS, PRESSES)]
    cases += [("keys, taps and the end", functools.partial(case_keys, page)),
              ("keys before the start", functools.partial(case_keys_before_the_start, page)),
              ("a bad ?surface", functools.partial(case_bad_surface, page)),
              ("not enough memory", functools.partial(case_no_memory, page)),
              ("shown smaller and larger", functools.partial(case_shown_smaller_and_larger, page)),
              ("one pixel across", functools.partial(case_one_pixel_across, page)),
              ("a failed run-time check", functools.partial(case_failed_check, page))]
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
