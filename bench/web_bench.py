#!/usr/bin/python3
"""The page's figures in a headless Chromium: its size, the time to the first picture and the
time of one step at 3840x2160.

    bench/web_bench.py [BUILD_WEB_DIR] [RUNS]      (default build-web, 21 runs)

- the file: bytes, and bytes gzipped at level 9;
- first picture: from navigation start to the first picture on the canvas (the program's first
  key wait, when the canvas is up to date), from file://, median of RUNS loads; beside it, in
  the same browser and the same run, an empty page's load (navigation start to load event end);
- one step: from the key event (its timeStamp) to the canvas updated (the next key wait), every
  step of whole runs at a 3840x2160 surface, shown reduced in a 1000x800 window and shown 1:1 in
  a window larger than the surface, each key once the wait's stage has been recorded;
- recording a stage: the time the page takes for it after the picture is shown, the first
  stage (the whole surface packed) apart from the others;
- practice at 6x CPU throttling (Emulation.setCPUThrottlingRate): from an answer handed to the
  program (its "cszumra-answer" mark) to the program waiting again with the answer graded, its
  words in the panel and, after a wait's last answer, the stage drawn on the canvas; every
  answer of whole runs of ?practice=1 at 640x480 shown in 1000x800, each question answered wrong
  once where it can be, then with "show me" (the longest words there are); beside it a key of
  the run without practice in the same conditions.
"""
import gzip
import os
import statistics
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains

WEB_DIR = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 21
PAGE = f"file://{WEB_DIR}/cszumra.html"


def browser(width, height, profile):
    options = webdriver.ChromeOptions()
    flags = ["--headless=new", "--disable-gpu", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--no-first-run",
             f"--window-size={width},{height}", f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    for flag in flags:
        options.add_argument(flag)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def until_entries(driver, name, n):
    """Until the page has n performance entries of that name, or has ended."""
    driver.execute_async_script("""
        const done = arguments[arguments.length - 1], name = arguments[0], n = arguments[1];
        (function poll() {
          const entries = performance.getEntriesByName(name).length;
          if (cszumra.state === "ended" || entries >= n) done(); else setTimeout(poll, 1);
        })();""", name, n)


def until_waiting(driver, waits):
    until_entries(driver, "cszumra-waiting", waits)


def until_recorded(driver, n):
    until_entries(driver, "cszumra-recorded", n)


def first_picture(driver, empty):
    page, blank = [], []
    for _ in range(RUNS):
        driver.get(empty)
        blank.append(driver.execute_script(
            "return performance.getEntriesByType('navigation')[0].loadEventEnd"))
        driver.get(PAGE)
        until_waiting(driver, 1)
        page.append(driver.execute_script(
            "return performance.getEntriesByName('cszumra-waiting')[0].startTime"))
    return statistics.median(page), statistics.median(blank), min(page), max(page)


def steps(driver, runs):
    times, first, records = [], [], []
    for _ in range(runs):
        driver.get(PAGE + "?surface=3840x2160")
        until_waiting(driver, 1)
        reduced = driver.execute_script(
            "return document.getElementById('surface').width < cszumra.width")
        driver.execute_script("""
            window.keyTimes = [];
            window.addEventListener("keydown", e => keyTimes.push(e.timeStamp), true);""")
        n = 1
        until_recorded(driver, n)
        while driver.execute_script("return cszumra.state") == "waiting":
            ActionChains(driver).send_keys(" ").perform()
            n += 1
            until_waiting(driver, n)
            until_recorded(driver, n)
        times += driver.execute_script("""
            const waits = performance.getEntriesByName("cszumra-waiting").map(m => m.startTime);
            return keyTimes.map((t, i) => (waits[i + 1] !== undefined ? waits[i + 1] : NaN) - t)
                           .filter(t => t === t);""")
        recorded = driver.execute_script(
            "return performance.getEntriesByName('cszumra-recorded').map(m => m.duration)")
        first.append(recorded[0])
        records += recorded[1:]
    return times, reduced, first, records


def practice(driver, runs):
    times, last = [], []
    driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 6})
    try:
        for _ in range(runs):
            driver.get(PAGE + "?surface=640x480&practice=1")
            until_waiting(driver, 1)
            n, tried = 1, None
            while driver.execute_script("return cszumra.state") == "waiting":
                shown = driver.execute_script("return cszumra.practice")
                if shown["phase"] == "asking" and shown["question"] != tried:
                    # A wrong answer first (a code of all four bits, the point (0, 0), the last
                    # choice: none is right, or the question closes), through the panel's own
                    # controls.
                    tried = shown["question"]
                    driver.execute_script("""
                        const inputs = [...document.querySelectorAll("#practice-choices input")];
                        if (cszumra.practice.form === "code") inputs.forEach(b => b.checked = true);
                        else if (cszumra.practice.form === "point") {
                          document.getElementById("practice-x").value = "0";
                          document.getElementById("practice-y").value = "0";
                        } else inputs[inputs.length - 1].checked = true;
                        document.getElementById("practice-answer").click();""")
                else:
                    button = "practice-show" if shown["phase"] == "asking" else "practice-go"
                    driver.execute_script(f"document.getElementById('{button}').click()")
                n += 1
                until_waiting(driver, n)
            answers = performance_pairs(driver)
            times += answers
    finally:
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
    return times


def keys_throttled(driver, runs):
    """Beside practice, in the same conditions: a key of the run without practice, from its
    event to the next wait."""
    times = []
    driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 6})
    try:
        for _ in range(runs):
            driver.get(PAGE + "?surface=640x480")
            until_waiting(driver, 1)
            driver.execute_script("""
                window.keyTimes = [];
                window.addEventListener("keydown", e => keyTimes.push(e.timeStamp), true);""")
            n = 1
            while driver.execute_script("return cszumra.state") == "waiting":
                ActionChains(driver).send_keys(" ").perform()
                n += 1
                until_waiting(driver, n)
            times += driver.execute_script("""
                const waits = performance.getEntriesByName("cszumra-waiting").map(m => m.startTime);
                return keyTimes.map((t, i) => (waits[i + 1] !== undefined ? waits[i + 1] : NaN) - t)
                               .filter(t => t === t);""")
    finally:
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
    return times


def performance_pairs(driver):
    """Each answer's mark to the next wait's."""
    return driver.execute_script("""
        const waits = performance.getEntriesByName("cszumra-waiting").map(m => m.startTime);
        return performance.getEntriesByName("cszumra-answer").map(m => {
          const next = waits.find(t => t >= m.startTime);
          return next === undefined ? NaN : next - m.startTime;
        }).filter(t => t === t);""")


def main():
    html = open(f"{WEB_DIR}/cszumra.html", "rb").read()
    print(f"file: {len(html)} bytes, {len(gzip.compress(html, 9))} bytes gzipped (level 9)")
    with tempfile.TemporaryDirectory() as tmp:
        empty = f"{tmp}/empty.html"
        with open(empty, "w") as f:
            f.write("<!DOCTYPE html><title>empty</title>")
        driver = browser(1000, 800, f"{tmp}/profile")
        try:
            median, blank, low, high = first_picture(driver, f"file://{empty}")
            print(f"first picture: median {median:.1f} ms (min {low:.1f}, max {high:.1f}) over "
                  f"{RUNS} loads; empty page's load: median {blank:.1f} ms")
            for label, size in (("shown reduced in 1000x800", None), ("shown 1:1", (3900, 2400))):
                if size:
                    driver.set_window_size(*size)
                t, reduced, first, records = steps(driver, 3)
                t.sort()
                label += " (reduced)" if reduced else " (#surface itself)"
                print(f"one step at 3840x2160, {label}: median {statistics.median(t):.2f} ms, "
                      f"90th percentile {t[int(0.9 * (len(t) - 1))]:.2f} ms, "
                      f"max {t[-1]:.2f} ms over {len(t)} steps")
                print(f"  recording a stage after it: the first {statistics.median(first):.1f} ms "
                      f"(median of {len(first)}), the others median "
                      f"{statistics.median(records):.2f} ms, max {max(records):.2f} ms")
            driver.set_window_size(1000, 800)
            t = sorted(practice(driver, 3))
            print(f"practice at 6x CPU throttling, an answer graded and the next stage shown: "
                  f"median {statistics.median(t):.2f} ms, 90th percentile "
                  f"{t[int(0.9 * (len(t) - 1))]:.2f} ms, max {t[-1]:.2f} ms over {len(t)} answers")
            t = sorted(keys_throttled(driver, 3))
            print(f"  beside it, a key without practice at 640x480, 6x throttled: median "
                  f"{statistics.median(t):.2f} ms, 90th percentile "
                  f"{t[int(0.9 * (len(t) - 1))]:.2f} ms, max {t[-1]:.2f} ms over {len(t)} keys")
        finally:
            driver.quit()


if __name__ == "__main__":
    main()
