"""reduced_reference.py - what the tests hold the reduced picture against: the order in which
the colours of a cover show (graph/core/reduce.h), the circles the trace drew before a key wait,
the rings they are shown as, and the reduced picture itself. Shared by the page's tests and the
Windows build's."""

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


def reduced_colours(colours, width, height, w, h, circles=()):
    """A width x height surface's colour numbers (a row after another) shown at w x h as the
    layer shows a surface smaller: each shown pixel the colour of the latest step over its
    cover, and shown halved or smaller each circle a ring. The shown colour numbers, and for
    each whether it is a dotted guide's, shown faint."""
    rank = [SHOW_ORDER.index(c) for c in range(16)]
    shown, faint = [], []
    for j in range(h):
        rows = range(j * height // h, -(-(j + 1) * height // h))
        for i in range(w):
            columns = range(i * width // w, -(-(i + 1) * width // w))
            cover = [colours[y * width + x] for y in rows for x in columns]
            colour = max(cover, key=rank.__getitem__)
            shown.append(colour)
            # Green over less than three quarters of the cover's shorter side: a dotted guide.
            faint.append(colour == 2 and 4 * min(cover.count(2), 255 * len(columns))
                         < 3 * min(len(rows), len(columns)))
    if 2 * w <= width or 2 * h <= height:
        for x, y, r, colour in circles:
            if r < 2 or colour == 0:
                continue
            ring = 3 if r >= 4 else 2
            cx, cy = x * w // width, y * h // height
            for dy in range(-ring, ring + 1):
                for dx in range(-ring, ring + 1):
                    i, j = cx + dx, cy + dy
                    if 0 <= i < w and 0 <= j < h and on_ring(dx, dy, ring) and \
                            rank[colour] >= rank[shown[j * w + i]]:
                        shown[j * w + i], faint[j * w + i] = colour, False
    return shown, faint
