#!/usr/bin/env python3
"""wine_retry_test.py - when a run under Wine is run again (wine_retry.py), without Wine: on the
traces and messages of real runs of the Linux build (its path the first argument), cut where a
kill would cut them, and on GoogleTest's own words; and the suite's count of second tries, kept
by processes side by side."""
import multiprocessing
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_retry import (RETRIES_A_SUITE, count_retry, gtest_listing, gtest_summary,  # noqa: E402
                        last_wait, waits, wine_failed)

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else None
KILLED, KILLED_IN_A_SHELL = -9, 137

START_FAILED = (b"0024:err:virtual:map_fixed_area out of memory for 0x7ffe0000-0x7ffe1000\n"
                b"0024:err:virtual:virtual_alloc_first_teb wine: failed to map the shared user "
                b"data: c0000018\n")
SERVER_LOST = b"wine client error:0024: write: Bad file descriptor\n"


def headless_run(keys):
    """The Linux build's headless run with keys on standard input: its exit code, standard
    output and error, and its trace."""
    with tempfile.TemporaryDirectory() as folder:
        trace = os.path.join(folder, "run.trace")
        env = {k: v for k, v in os.environ.items() if not k.startswith("CSZUMRA_")}
        env.update(CSZUMRA_HEADLESS="1", CSZUMRA_SURFACE="640x480", CSZUMRA_TRACE=trace)
        r = subprocess.run([PROGRAM], input=keys, capture_output=True, env=env, timeout=60)
        with open(trace, "rb") as f:
            return r.returncode, r.stdout, r.stderr, f.read()


@unittest.skipUnless(PROGRAM, "needs the Linux build's program")
class TracedRuns(unittest.TestCase):
    """A run asked for a trace: a kill is Wine's only after the whole run's last wait."""

    @classmethod
    def setUpClass(cls):
        code, _, _, cls.trace = headless_run(b" " * 64)
        assert code == 0
        cls.whole = waits(cls.trace)
        cls.lines = cls.trace.splitlines(keepends=True)

    def retry(self, code, trace, err=b""):
        return wine_failed(code, b"", err, last_wait(trace, self.whole), trace)

    def test_a_run_killed_after_its_last_wait_is_run_again(self):
        for code in (KILLED, KILLED_IN_A_SHELL):
            why = self.retry(code, self.trace)
            self.assertEqual(why, f"killed by SIGKILL after its trace's last wait "
                                  f"(ReadKey number {self.whole})")

    def test_a_run_killed_before_its_last_wait_fails(self):
        between_waits = b"".join(self.lines[:self.lines.index(b"ReadKey 32\n") + 1])
        self.assertTrue(between_waits.endswith(b"\nReadKey 32\n"))  # as a whole run's does
        cases = {
            "between two waits": between_waits,
            "while drawing": b"".join(self.lines[:-2]),
            "before its trace's first line": b"",
        }
        for name, trace in cases.items():
            with self.subTest(name):
                self.assertIsNone(self.retry(KILLED, trace))

    def test_a_whole_run_that_lost_its_wine_server_on_its_way_out_is_run_again(self):
        why = self.retry(0, self.trace, SERVER_LOST)
        self.assertTrue(why.startswith("Wine said 'wine client error:"), why)

    def test_ordinary_endings_are_the_programs(self):
        code, out, err, trace = headless_run(b"   ")  # the keys end too soon
        self.assertEqual((code, err), (1, b"Error: keyboard input ended\n"))
        self.assertIsNone(wine_failed(code, out, err, last_wait(trace, self.whole), trace))
        self.assertIsNone(self.retry(0, self.trace))


class FailedStarts(unittest.TestCase):
    """A start failure's words are Wine's when nothing else was written."""

    def test_a_start_wine_failed_is_run_again(self):
        for err in (START_FAILED, SERVER_LOST):
            with self.subTest(err):
                why = wine_failed(1, b"", err)
                self.assertTrue(why.startswith("Wine said ") and
                                why.endswith(" before the program wrote anything"), why)

    def test_start_failure_words_after_the_program_wrote_fail(self):
        cases = {
            "on standard output": (b"[==========] Running 3 tests from 1 test suite.\n",
                                   START_FAILED, None),
            "on standard error": (b"", b"Error: keyboard input ended\n" + SERVER_LOST, None),
            "in its trace": (b"", START_FAILED, b"InitGraph 640 480\n"),
        }
        for name, (out, err, trace) in cases.items():
            with self.subTest(name):
                self.assertIsNone(wine_failed(1, out, err, None, trace))

    def test_a_kill_with_nothing_written_fails(self):
        self.assertIsNone(wine_failed(KILLED, b"", b""))
        self.assertIsNone(wine_failed(KILLED, b"", START_FAILED))


PASSED = (b"Running main() from gtest_main.cc\r\n"
          b"[==========] Running 2 tests from 1 test suite.\r\n"
          b"[ RUN      ] Raster.A\r\n[       OK ] Raster.A (0 ms)\r\n"
          b"[ RUN      ] Raster.B\r\n[       OK ] Raster.B (0 ms)\r\n"
          b"[==========] 2 tests from 1 test suite ran. (0 ms total)\r\n"
          b"[  PASSED  ] 2 tests.\r\n")
FAILED = (PASSED.replace(b"[       OK ] Raster.B", b"[  FAILED  ] Raster.B")
          .replace(b"[  PASSED  ] 2 tests.", b"[  PASSED  ] 1 test.") +
          b"[  FAILED  ] 1 test, listed below:\r\n[  FAILED  ] Raster.B\r\n\r\n 1 FAILED TEST\r\n")
LISTING = (b'{\n  "tests": 2,\n  "name": "AllTests",\n  "testsuites": [\n    {\n'
           b'      "name": "Raster",\n      "tests": 2,\n      "testsuite": [\n'
           b'        {\n          "name": "A"\n        },\n        {\n          "name": "B"\n'
           b'        }\n      ]\n    }\n  ]\n}\n')


class GoogleTestRuns(unittest.TestCase):
    """ctest's runs: a kill is Wine's only after GoogleTest's closing summary."""

    def test_the_closing_summary(self):
        cases = [
            ("all passed", PASSED, True),
            ("one failed", FAILED, True),
            ("cut before the PASSED line", PASSED[:PASSED.index(b"[  PASSED  ]")], False),
            ("cut in the second test", PASSED[:PASSED.index(b"[ RUN      ] Raster.B")], False),
            ("nothing", b"", False),
        ]
        for name, out, done in cases:
            with self.subTest(name):
                self.assertEqual(bool(gtest_summary(out)), done)
                why = wine_failed(KILLED, out, b"", gtest_summary(out))
                self.assertEqual(why, "killed by SIGKILL after GoogleTest's closing summary"
                                 if done else None)

    def test_a_failing_test_is_not_run_again(self):
        self.assertIsNone(wine_failed(1, FAILED, b"", gtest_summary(FAILED)))

    def test_the_listing_whole_in_json(self):
        cases = [("whole", LISTING, True), ("cut", LISTING[:-20], False),
                 ("empty", b"", False), ("not written", None, False)]
        for name, text, done in cases:
            with self.subTest(name):
                self.assertEqual(bool(gtest_listing(text)), done)
                self.assertEqual(bool(wine_failed(KILLED, b"Raster.\n  A\n  B\n", b"",
                                                  gtest_listing(text))), done)


def try_again(path):
    return count_retry(path, "ctest-1")


class TheSuitesCount(unittest.TestCase):
    """wine-run's count of a suite's second tries, in a file its runs share."""

    def test_two_second_tries_a_suite_then_none(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "wine-retries")
            self.assertEqual([count_retry(path, "ctest-1") for _ in range(4)],
                             [1, 2, None, None])
            self.assertEqual(count_retry(path, "ctest-2"), 1, "a later suite starts again")
            self.assertEqual(count_retry(path, "ctest-1"), 1, "and so does one after that")

    def test_runs_side_by_side_have_two_in_all(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "wine-retries")
            with multiprocessing.Pool(8) as pool:
                counts = pool.map(try_again, [path] * 32)
            self.assertEqual(sorted(c for c in counts if c), list(range(1, RETRIES_A_SUITE + 1)))


if __name__ == "__main__":
    unittest.main()
