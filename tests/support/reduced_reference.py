"""reduced_reference.py - what the tests hold the reduced picture against: the order in which
the colours of a cover show (graph/core/reduce.h), the circles the trace drew before a key wait,
and the rings they are shown as. Shared by the page's tests and the Windows build's."""

# The colours from the least to the most shown in a reduced cover (graph/core/reduce.h).
SHOW_ORDER = [0, 2, 6, 7, 8, 9, 10, 11, 12, 13, 4, 14, 5, 3, 1, 15]


def circles_before_wait(trace, wait):
    """The circles (x, y, radius, colour) drawn about a point of the surface before key wait
    number wait (1 for the first) began, as the trace records them."""
    circles, colour, waits, size = [], 15, 0, (0, 0)
    for line in trace:
        words = line.split()
        if not words:
            continue
        if words[0] == "ReadKey":
            waits += 1
            if waits == wait:
                break
        elif words[0] == "InitGraph":
            circles, size = [], (int(words[1]), int(words[2]))
        elif words[0] == "ClearDevice":
            circles = []
        elif words[0] == "SetColor":
            colour = int(words[1])
        elif words[0] == "Circle":
            x, y, r = map(int, words[1:4])
            if 0 <= x < size[0] and 0 <= y < size[1] and len(circles) < 512:
                circles.append((x, y, r, colour))
    return circles


def on_ring(dx, dy, r):
    """Whether (dx, dy) is on the ring of radius r: its distance rounds to r."""
    d = 4 * (dx * dx + dy * dy)
    return (2 * r - 1) ** 2 <= d < (2 * r + 1) ** 2
