"""Small SVG toolkit for the game's pictures: bold ink outlines, flat fills with
one shade and one light tone, limbs as thick round strokes, and a seeded number
generator, so that every run writes the same SVG text."""

import math

INK = "#2a1c17"  # the outline colour of everything in the foreground
OUT = 20  # outline thickness at the 800 px scale of a unit cell

_next_id = [0]


def new_id(prefix="c"):
    _next_id[0] += 1
    return f"{prefix}{_next_id[0]}"


def num(v):
    """A number as short, fixed text (one decimal), the same on every run."""
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


def pts(points):
    return " ".join(f"{num(x)},{num(y)}" for x, y in points)


def poly_d(points, closed=True):
    d = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in points)
    return d + (" Z" if closed else "")


def smooth_d(points, closed=True, tension=1.0):
    """A smooth curve through the points (Catmull-Rom turned into cubic Beziers)."""
    n = len(points)
    if n < 3:
        return poly_d(points, closed)
    d = [f"M{num(points[0][0])} {num(points[0][1])}"]
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[(i + 1) % n]
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        d.append(
            f"C{num(c1[0])} {num(c1[1])} {num(c2[0])} {num(c2[1])} {num(p2[0])} {num(p2[1])}"
        )
    return " ".join(d) + (" Z" if closed else "")


def ellipse_pts(cx, cy, rx, ry, n=16, start=0.0):
    return [
        (cx + rx * math.cos(start + 2 * math.pi * i / n), cy + ry * math.sin(start + 2 * math.pi * i / n))
        for i in range(n)
    ]


def shape(d, fill, stroke=INK, sw=OUT, extra=""):
    s = f' stroke="{stroke}" stroke-width="{num(sw)}" stroke-linejoin="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{s}{extra}/>'


def shaded(d, fill, tones=(), sw=OUT, stroke=INK):
    """A filled outline with tone shapes (shade, light) clipped inside it, the
    outline drawn last so it stays bold over the tones."""
    out = [f'<path d="{d}" fill="{fill}"/>']
    if tones:
        cid = new_id()
        out.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath>')
        out.append(f'<g clip-path="url(#{cid})">')
        for tone_d, colour in tones:
            out.append(f'<path d="{tone_d}" fill="{colour}"/>')
        out.append("</g>")
    if stroke:
        out.append(
            f'<path d="{d}" fill="none" stroke="{stroke}" stroke-width="{num(sw)}" stroke-linejoin="round"/>'
        )
    return "".join(out)


def line(points, colour, w, cap="round"):
    return (
        f'<polyline points="{pts(points)}" fill="none" stroke="{colour}" stroke-width="{num(w)}"'
        f' stroke-linecap="{cap}" stroke-linejoin="round"/>'
    )


def limb(points, w, fill, sw=OUT, stroke=INK):
    """A thick rounded limb: an ink stroke under a narrower coloured one."""
    return line(points, stroke, w + 2 * sw) + line(points, fill, w)


def circle(cx, cy, r, fill, stroke=INK, sw=OUT, extra=""):
    s = f' stroke="{stroke}" stroke-width="{num(sw)}"' if stroke else ""
    return f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" fill="{fill}"{s}{extra}/>'


def circle_d(cx, cy, r):
    return ellipse_d(cx, cy, r, r)


def ellipse_d(cx, cy, rx, ry):
    return (
        f"M{num(cx - rx)} {num(cy)} A{num(rx)} {num(ry)} 0 1 0 {num(cx + rx)} {num(cy)}"
        f" A{num(rx)} {num(ry)} 0 1 0 {num(cx - rx)} {num(cy)} Z"
    )


def group(children, transform=None, extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}{extra}>" + "".join(children) + "</g>"


def rotate_about(angle, cx, cy):
    return f"rotate({num(angle)} {num(cx)} {num(cy)})"


def document(width, height, body):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}"'
        f' viewBox="0 0 {width} {height}">' + "".join(body) + "</svg>\n"
    )


# --- geometry --------------------------------------------------------------


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def scale(a, k):
    return (a[0] * k, a[1] * k)


def length(a):
    return math.hypot(a[0], a[1])


def unit(a):
    n = length(a) or 1.0
    return (a[0] / n, a[1] / n)


def perp(a):
    return (-a[1], a[0])


def polar(origin, angle_deg, r):
    a = math.radians(angle_deg)
    return (origin[0] + r * math.cos(a), origin[1] + r * math.sin(a))


def joint(root, end, l1, l2, bend):
    """The middle joint of a two-bone limb from root to end (bend +1 or -1 picks
    the side it bends to); the end is pulled in when it lies out of reach."""
    v = sub(end, root)
    d = min(max(length(v), 1e-3), l1 + l2 - 1e-3)
    u = unit(v)
    a = math.acos(max(-1.0, min(1.0, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d))))
    c, s = math.cos(a * bend), math.sin(a * bend)
    return add(root, scale((u[0] * c - u[1] * s, u[0] * s + u[1] * c), l1))


class Rng:
    """xorshift32: a fixed sequence for a given seed, on any Python."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def uniform(self, lo, hi):
        return lo + (hi - lo) * (self.next() / 4294967296.0)

    def pick(self, items):
        return items[self.next() % len(items)]
