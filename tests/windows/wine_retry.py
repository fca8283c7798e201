"""wine_retry.py - when a run under Wine may be run again: when Wine, not the program, failed it.
One rule for both places that run the Windows build under Wine: cmake/wine-run (ctest's runs and
the tests' discovery) and tests/windows/windows_test.py.

Wine fails a run in three ways, all seen on a loaded machine:
- its server sends SIGKILL to a process that has not left about half a second after its last
  thread ended (exit 137 from a shell, -9 from Python);
- a leaving process's Wine side loses its server and says "wine client error:" on standard error;
- about one start in a thousand finds its address space laid out so that Wine's shared page can't
  go where it must, and ends with 1 before the program runs, saying "wine: failed to map the
  shared user data" on Wine's error channel for memory (script/windows leaves that one on).

A SIGKILL is also what the kernel's out-of-memory killer sends, at any point of a run, and such a
run must fail, not pass on its second try. So those signs count as Wine's only when the run's
output shows that Wine failed it after the program did all it had to, or before it began:
- after: the caller's evidence that the program did all it had to, for each kind of run:
  - a run asked for a trace: the trace ends with the whole run's last wait, the ReadKey line of
    as many waits as a whole run has (one killed between two waits ends with a ReadKey line too);
  - a GoogleTest run: its closing summary, "[==========] N tests from M test suites ran." and
    the "[  PASSED  ]" line after it (every test run; whether they passed is the run's own
    result, which the second try then reports);
  - a GoogleTest listing, which has no closing line: the listing also written as JSON, which
    GoogleTest does after the listing, whole;
- before: a start failure's words and nothing else written: standard output empty, no trace,
  every line on standard error Wine's own. A kill never counts so, as the out-of-memory killer
  may kill a program before it writes.
Any other run ended as the program ended it, and is reported so.

A run is tried three times at most, and a suite whose runs needed more than RETRIES_A_SUITE
second tries in all fails: Wine failing that often is a fault to look into, not to run past.
windows_test.py counts its own run's; cmake/wine-run, one process a test, counts a ctest run's
in a file they share (count_retry()).
"""
import fcntl
import json
import re
import signal

RETRIES_A_SUITE = 2

START_FAILED = b"wine: failed to map the shared user data"
SERVER_LOST = b"wine client error:"
# What Wine writes on standard error: its debug channels ("0024:err:virtual:...") and its own
# messages. The program writes none of these.
WINE_LINE = re.compile(rb"^([0-9a-f]{4,}:(err|fixme|warn|trace):|wine: |wine client error:)")

GTEST_RAN = re.compile(rb"^\[==========\] \d+ tests? from \d+ test suites? ran\.", re.M)
GTEST_PASSED = re.compile(rb"^\[  PASSED  \] \d+ tests?\.", re.M)


def wine_failed(code, out, err, done=None, trace=None):
    """Why Wine, not the program, failed a run that ended with code, writing out and err (bytes)
    and trace (the trace's bytes, None if no trace was written), or None when the run ended as
    the program ended it. done: what in the output shows that the program did all it had to
    (last_wait(), gtest_summary(), gtest_listing()), None when nothing does."""
    killed = code in (128 + signal.SIGKILL, -signal.SIGKILL)
    said = [line for line in err.splitlines() if START_FAILED in line or SERVER_LOST in line]
    if not killed and not said:
        return None
    sign = "killed by SIGKILL" if killed else f"Wine said {said[0].decode(errors='replace')!r}"
    if done:
        return f"{sign} after {done}"
    began = out or trace or not all(WINE_LINE.match(line) for line in err.splitlines())
    if said and not killed and not began:
        return f"{sign} before the program wrote anything"
    return None


def waits(trace):
    """How many waits a trace holds."""
    return len(re.findall(rb"^ReadKey ", trace, re.M))


def last_wait(trace, whole):
    """"its trace's last wait" when trace (bytes) ends with the ReadKey line of wait number whole,
    the last of a whole run; None otherwise."""
    lines = trace.splitlines()
    if lines and lines[-1].startswith(b"ReadKey ") and waits(trace) == whole:
        return f"its trace's last wait (ReadKey number {whole})"
    return None


def gtest_summary(out):
    """"GoogleTest's closing summary" when a test run's standard output (bytes) holds it, the
    "[  PASSED  ]" line after the "[==========] ... ran." line; None otherwise."""
    ran = GTEST_RAN.search(out)
    if ran and GTEST_PASSED.search(out, ran.end()):
        return "GoogleTest's closing summary"
    return None


def gtest_listing(text):
    """"its listing, whole in JSON" when text (bytes, None if not written) is the JSON listing
    GoogleTest writes after the listing on standard output, whole; None otherwise."""
    try:
        listing = json.loads(text or b"")
    except ValueError:
        return None
    whole = isinstance(listing, dict) and "testsuites" in listing
    return "its listing, whole in JSON" if whole else None


def count_retry(path, suite):
    """One more second try for suite (a name) in the counter file at path, which processes
    running side by side share: the suite's count with it, or None, counting nothing, when the
    suite has had RETRIES_A_SUITE already. The file holds one suite's name and count; another
    suite's name there is an earlier suite's, and the count starts again."""
    with open(path, "a+") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        f.seek(0)
        name, _, count = f.read().strip().rpartition(" ")
        count = int(count) if name == suite else 0
        if count >= RETRIES_A_SUITE:
            return None
        f.seek(0)
        f.truncate()
        f.write(f"{suite} {count + 1}\n")
        return count + 1
