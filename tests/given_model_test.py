#!/usr/bin/env python3
"""given_model_test.py - segments and a clip window given on the command line, at four surface
sizes: the program's whole trace (the program the arguments) equals the one worked out here in
exact rationals. The model is the algorithm as its documentation states it, not the program's
code: every real operation of the x87's extended format rounded from its exact value to 64
significant bits, the scale factors stored to 53, coordinates rounded to the nearest whole number
with halves to the even one, and every conversion and difference checked against 16 bits, a failed
check ending the run (201, 215) after the surface is closed. The teaching cases the manual lists
run to their end with the codes and steps written out below, and their explanations name the same
codes."""
import os
import re
import subprocess
import sys
import tempfile
import unittest
from fractions import Fraction

# The program: its path, or a command that runs it (qemu-aarch64 -L /usr/aarch64-linux-gnu
# build-aarch64/cszumra), as the arguments.
PROGRAM, sys.argv[1:] = sys.argv[1:], []

RANGE_ERROR, OVERFLOW_ERROR = 201, 215
RED, WHITE, STEP_COLOURS = 4, 15, (14, 5, 3, 1)
BUILT_IN_WINDOW = (100, 100, 500, 350)  # left, top, right, bottom on the 640 x 480 grid


class Failed(Exception):
    """A run-time check failed: the run ends with this exit code."""

    def __init__(self, code):
        super().__init__(code)
        self.code = code


def rounded(value, bits):
    """value rounded to the nearest number of `bits` significant bits, ties to even."""
    if value == 0:
        return Fraction(0)
    sign, value = (-1 if value < 0 else 1), abs(value)
    exponent = value.numerator.bit_length() - value.denominator.bit_length()
    if Fraction(2) ** exponent > value:
        exponent -= 1
    scale = Fraction(2) ** (bits - 1 - exponent)  # the significand as a whole number
    return sign * nearest(value * scale) / scale


def nearest(value):
    """The nearest whole number, a half to the even one."""
    floor = value.numerator // value.denominator
    rest = value - floor
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and floor % 2 == 1):
        return floor + 1
    return floor


def extended(value):
    return rounded(value, 64)


def coordinate(value):
    """A real made a coordinate: rounded, and range-checked to 16 bits."""
    whole = nearest(value)
    if not -32768 <= whole <= 32767:
        raise Failed(RANGE_ERROR)
    return whole


def difference(a, b):
    if not -32768 <= a - b <= 32767:
        raise Failed(OVERFLOW_ERROR)
    return a - b


class Run:
    """The whole run on a width x height surface, its trace line by line."""

    def __init__(self, width, height, segments, window, key=32):
        self.trace = []
        self.key = key  # the character every ReadKey has
        self.codes = []  # each segment's codes when drawn in red
        self.steps = []  # each segment's steps: (edge bit, piece drawn)
        self.width, self.height = width, height
        try:
            self.run(segments, window)
            self.exit_code = 0
        except Failed as failure:
            self.trace.append("CloseGraph")
            self.exit_code = failure.code

    def call(self, *words):
        self.trace.append(" ".join(str(w) for w in words))

    def run(self, segments, window):
        left, top, right, bottom = window
        self.call("DetectGraph")
        self.call("InitGraph", self.width, self.height)
        self.call("ClearDevice")
        max_x, max_y = self.width - 1, self.height - 1
        nyx = rounded(extended(Fraction(max_x, 640)), 53)
        nyy = rounded(extended(Fraction(max_y, 480)), 53)
        self.kf = coordinate(extended(nyy * top))
        self.ka = coordinate(extended(nyy * bottom))
        self.kb = coordinate(extended(nyx * left))
        self.kj = coordinate(extended(nyx * right))
        scaled = []
        for x1, y1, x2, y2 in segments:
            scaled.append([(coordinate(extended(x1 * nyx)), coordinate(extended(y1 * nyy))),
                           (coordinate(extended(x2 * nyx)), coordinate(extended(y2 * nyy)))])
        self.call("SetColor", 2)
        self.call("SetLineStyle", 1, 0, 1)
        self.call("Line", 0, self.kf, max_x, self.kf)
        self.call("Line", 0, self.ka, max_x, self.ka)
        self.call("Line", self.kb, 0, self.kb, max_y)
        self.call("Line", self.kj, 0, self.kj, max_y)
        self.call("SetLineStyle", 0, 0, 3)
        self.call("Rectangle", self.kb, self.kf, self.kj, self.ka)
        for p1, p2 in scaled:
            self.draw(p1, p2, RED)
            self.codes.append((self.code(p1), self.code(p2)))
            self.call("ReadKey", self.key)
            self.clip(p1, p2)
            self.call("ReadKey", self.key)

    def draw(self, p1, p2, colour):
        self.call("SetColor", colour)
        self.call("SetLineStyle", 0, 0, 1)
        for radius in (5, 2):
            self.call("Circle", p1[0], p1[1], radius)
            self.call("Circle", p2[0], p2[1], radius)
        self.call("SetLineStyle", 0, 0, 3)
        self.call("Line", p1[0], p1[1], p2[0], p2[1])

    def code(self, p):
        x, y = p
        return (1 if y < self.kf else 0) | (2 if x > self.kj else 0) | \
               (4 if y > self.ka else 0) | (8 if x < self.kb else 0)

    def crossing(self, moving, other, edge):
        """Where the line from moving to other crosses the edge at `edge` of the coordinate
        across it, as the clippers evaluate it: the run coordinate of the crossing, rounded."""
        along1, across1 = moving
        along2, across2 = other
        slope = extended(Fraction(difference(along2, along1)) / difference(across2, across1))
        return coordinate(extended(extended(slope * difference(edge, across1)) + along1))

    def clip(self, p1, p2):
        c1, c2 = self.code(p1), self.code(p2)
        steps = []
        while (c1 or c2) and not c1 & c2:
            if c1 == 0:
                c1, c2, p1, p2 = c2, c1, p2, p1
            bit = c1 & -c1
            if bit == 1:
                p1 = (self.crossing(p1, p2, self.kf), self.kf)
            elif bit == 2:
                p1 = (self.kj, self.crossing(p1[::-1], p2[::-1], self.kj))
            elif bit == 4:
                p1 = (self.crossing(p1, p2, self.ka), self.ka)
            else:
                p1 = (self.kb, self.crossing(p1[::-1], p2[::-1], self.kb))
            c1 = self.code(p1)
            colour = STEP_COLOURS[len(steps)]
            steps.append((bit, colour, p1, p2))
            self.draw(p1, p2, colour)
            self.call("ReadKey", self.key)
        self.steps.append(steps)
        if c1 == 0 and c2 == 0:
            self.draw(p1, p2, WHITE)


def program_run(size, segments=None, window=None, explain=False, practice=None):
    """The program headless at size with the settings given as options: its exit code, standard
    output and trace lines."""
    with tempfile.TemporaryDirectory() as folder:
        trace = os.path.join(folder, "run.trace")
        env = {k: v for k, v in os.environ.items() if not k.startswith("CSZUMRA_")}
        env.update(CSZUMRA_HEADLESS="1", CSZUMRA_SURFACE="%dx%d" % size, CSZUMRA_TRACE=trace,
                   CSZUMRA_LANG="en")
        if explain:
            env["CSZUMRA_EXPLAIN"] = "1"
        args = list(PROGRAM)
        if segments is not None:
            args += ["--segments", segments]
        if window is not None:
            args += ["--window", ",".join(str(v) for v in window)]
        if practice is not None:
            args += ["--practice", practice]
        keys = b" " * 64 if practice is None else b"show me\n" * 400
        r = subprocess.run(args, input=keys, capture_output=True, env=env, timeout=120)
        with open(trace) as f:
            return r.returncode, r.stdout.decode(), f.read().splitlines()


def parsed(text):
    return [tuple(int(v) for v in part.split(",")) for part in text.split(";")]


SIZES = [(640, 480), (1, 1), (333, 777), (32767, 1)]

# Segment lists: far off the grid, halfway products, every region, an overflow on the way.
SEGMENTS = [
    "50,50,150,150;50,150,150,50;150,100,450,100;150,30,450,70;300,200,300,200",
    "50,300,300,50;450,30,620,150;540,80,120,450;70,360,620,90;0,0,639,479",
    "-32768,240,32767,241",
    "16410,200,-16410,210",
    "-500,-400,1200,900;320,-32768,321,32767;-1,-1,640,480;5,475,635,5",
    "641,0,0,0;1,1,2,2",
    "320,240,320,240",
]
WINDOWS = [None, (200, 150, 400, 300), (0, 0, 639, 479), (1, 1, 2, 2), (319, 0, 320, 479)]

# At 640 x 480 with the built-in window (x 100..499, y 100..349 on the surface): each teaching
# case's codes when drawn, its steps (the edge by its bit, the colour and the piece drawn), and
# whether it ends accepted, in white.
TEACHING = [
    ("through a corner", "50,50,150,150",
     (9, 0), [(1, 14, (100, 100), (150, 150))], True),
    ("touching a corner from outside", "50,150,150,50",
     (8, 1), [(8, 14, (100, 100), (150, 50)), (1, 5, (100, 100), (100, 100))], True),
    ("on an edge", "150,100,450,100", (0, 0), [], True),
    ("along an edge, beyond both ends", "50,100,550,100",
     (8, 2), [(8, 14, (100, 100), (549, 100)), (2, 5, (499, 100), (100, 100))], True),
    ("both endpoints in one outside region", "150,30,450,70", (1, 1), [], False),
    ("both outside in different regions, yet crossing", "50,300,300,50",
     (8, 1), [(8, 14, (100, 249), (300, 50)), (1, 5, (250, 100), (100, 249))], True),
    ("both outside in different regions, missing the window", "450,30,620,150",
     (1, 2), [(1, 14, (548, 100), (619, 150))], False),
    ("a degenerate segment of one point", "300,200,300,200", (0, 0), [], True),
]


@unittest.skipUnless(PROGRAM, "needs the program")
class GivenRuns(unittest.TestCase):
    def test_the_whole_trace_is_the_exact_arithmetic_s(self):
        for size in SIZES:
            for segments in SEGMENTS:
                for window in WINDOWS:
                    with self.subTest(size=size, segments=segments, window=window):
                        model = Run(*size, parsed(segments), window or BUILT_IN_WINDOW)
                        code, _, trace = program_run(size, segments, window)
                        self.assertEqual(code, model.exit_code)
                        self.assertEqual(trace, model.trace)

    def test_the_explanation_changes_nothing_and_ends_no_run(self):
        # Its words recompute a crossing from the first endpoints, whose differences may not fit
        # 16 bits where the clipper's did (16384 and -16384 differ by -32768 one way only).
        for size in SIZES:
            for segments in SEGMENTS:
                with self.subTest(size=size, segments=segments):
                    model = Run(*size, parsed(segments), BUILT_IN_WINDOW)
                    code, out, trace = program_run(size, segments, explain=True)
                    self.assertEqual(code, model.exit_code)
                    self.assertEqual(trace, model.trace)
                    if code == 0:
                        waits = sum(1 for line in trace if line.startswith("ReadKey"))
                        self.assertEqual(len(out.splitlines()), waits)

    def test_the_built_in_segments_given_are_the_built_in_run(self):
        built_in = "329,229,271,221;81,119,290,139;91,331,519,251;91,91,519,81;41,409,569,31"
        for size in SIZES:
            with self.subTest(size=size):
                plain = program_run(size, explain=True)
                given = program_run(size, built_in, BUILT_IN_WINDOW, explain=True)
                self.assertEqual(given, plain)
                self.assertEqual(plain[2], Run(*size, parsed(built_in), BUILT_IN_WINDOW).trace)

    def test_the_teaching_cases_run_to_their_end(self):
        for name, segment, codes, steps, accepted in TEACHING:
            with self.subTest(name):
                model = Run(640, 480, parsed(segment), BUILT_IN_WINDOW)
                self.assertEqual(model.exit_code, 0)
                self.assertEqual(model.codes, [codes])
                self.assertEqual(model.steps, [steps])
                code, out, trace = program_run((640, 480), segment, explain=True)
                self.assertEqual(code, 0)
                self.assertEqual(trace, model.trace)
                self.assertEqual(accepted, trace[-9] == "SetColor 15")
                # The explanation of the segment drawn whole names both codes.
                first = out.splitlines()[0].replace("\u2212", "-")
                said = re.findall(r"P[12] \(-?\d+, -?\d+\), code (\d+)", first)
                self.assertEqual(tuple(int(c) for c in said), codes, first)

    def test_practice_asks_about_the_segments_given(self):
        code, out, trace = program_run((640, 480), TEACHING[1][1], practice="1")
        self.assertEqual(code, 0)
        self.assertIn("Practice on the segments given.", out)
        # Each wait asked and answered goes on as Enter.
        self.assertEqual(trace, Run(640, 480, parsed(TEACHING[1][1]), BUILT_IN_WINDOW, 13).trace)


class Model(unittest.TestCase):
    """The model's own arithmetic at its hard cases."""

    def test_rounding(self):
        self.assertEqual(nearest(Fraction(5, 2)), 2)
        self.assertEqual(nearest(Fraction(7, 2)), 4)
        self.assertEqual(nearest(Fraction(-5, 2)), -2)
        self.assertEqual(rounded(Fraction(1, 3), 2), Fraction(3, 8))
        self.assertEqual(rounded(Fraction(2 ** 64 + 1), 64), 2 ** 64)
        self.assertEqual(rounded(Fraction(2 ** 64 + 3), 64), 2 ** 64 + 4)

    def test_the_built_in_run_of_the_documentation(self):
        run = Run(640, 480, parsed("91,331,519,251"), BUILT_IN_WINDOW)
        self.assertEqual((run.kf, run.kb, run.ka, run.kj), (100, 100, 349, 499))
        self.assertEqual(run.steps, [[(8, 14, (100, 328), (518, 250)),
                                      (2, 5, (499, 254), (100, 328))]])


if __name__ == "__main__":
    # A build for another processor is made by script/cross; script/test makes it first and says
    # so, and there a missing one is a failure.
    if PROGRAM and not os.path.exists(PROGRAM[-1]):
        print(f"{PROGRAM[-1]} is not built: script/cross", file=sys.stderr)
        sys.exit(1 if os.environ.get("CSZUMRA_CROSS_REQUIRED") else 77)
    unittest.main()
