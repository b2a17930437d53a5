"""The battlefield's two background pictures, drawn in world pixels.

The camera's top-left corner ranges over x 0..4000 and y -900..-500, and screens
go up to 2560 x 1440, so the world seen lies within x 0..6560 and y -900..940.
bgbg.png, drawn at (0, -900), covers all of it: sky, mountains, hills, the two
strongholds behind the bases, the meadow and the dirt road on which the units
walk (their feet are at y 0..400). bg.png, drawn over it at (1000, 0), carries
the details of the ground from x 1000 on: stones, tufts, ruts, bushes, flowers
and the computer's gold seam; the player's seam and the details left of x 1000
are painted into bgbg.png, which lies under bg.png's transparent parts."""

import math

from svgkit import Rng, ellipse_d, group, num, poly_d, smooth_d

VIEW_W, VIEW_TOP, VIEW_BOTTOM = 6560, -900, 940
NEAR_X, NEAR_Y = 1000, 0
ROAD_TOP, ROAD_BOTTOM = -36, 436
HORIZON = -120


def road_edge(x, base):
    return base + 10 * math.sin(x / 310.0) + 6 * math.sin(x / 97.0 + 1.3)


def blob(circles, fill, edge, width, shade=None):
    """A union of circles with one outline round the whole: outlines first, then
    (when shade is given) a darker lower part, then the fills."""
    out = [f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(r + width)}" fill="{edge}"/>' for x, y, r in circles]
    if shade:
        out += [f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(r)}" fill="{shade}"/>' for x, y, r in circles]
        out += [f'<circle cx="{num(x - r * 0.1)}" cy="{num(y - r * 0.18)}" r="{num(r * 0.86)}" fill="{fill}"/>' for x, y, r in circles]
    else:
        out += [f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(r)}" fill="{fill}"/>' for x, y, r in circles]
    return "".join(out)


def toned(d, fill, edge, width):
    return f'<path d="{d}" fill="{fill}" stroke="{edge}" stroke-width="{num(width)}" stroke-linejoin="round"/>'


# --- far layers -----------------------------------------------------------------------


def sky():
    return [
        '<defs><linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="-900" x2="0" y2="-60">'
        '<stop offset="0" stop-color="#3d6bb5"/><stop offset="0.5" stop-color="#7fb3e4"/>'
        '<stop offset="1" stop-color="#f4e4b8"/></linearGradient>'
        '<linearGradient id="meadow" gradientUnits="userSpaceOnUse" x1="0" y1="-140" x2="0" y2="940">'
        '<stop offset="0" stop-color="#a9d379"/><stop offset="0.45" stop-color="#7fb85a"/>'
        '<stop offset="1" stop-color="#5b9a44"/></linearGradient></defs>',
        f'<rect x="0" y="{VIEW_TOP}" width="{VIEW_W}" height="{VIEW_BOTTOM - VIEW_TOP}" fill="url(#sky)"/>',
    ]


def sun():
    x, y = 1700, -640
    return [
        f'<circle cx="{x}" cy="{y}" r="210" fill="#fff6d0" fill-opacity="0.18"/>',
        f'<circle cx="{x}" cy="{y}" r="140" fill="#fff6d0" fill-opacity="0.3"/>',
        f'<circle cx="{x}" cy="{y}" r="86" fill="#fff8dc"/>',
    ]


def clouds(rng):
    out = []
    x = 150.0
    while x < VIEW_W:
        y = rng.uniform(-860, -430)
        s = rng.uniform(0.7, 1.3)
        parts = [(x, y, 60 * s), (x + 70 * s, y - 34 * s, 74 * s), (x + 150 * s, y - 10 * s, 62 * s), (x + 210 * s, y + 10 * s, 44 * s)]
        parts += [(x + 40 * s, y + 20 * s, 50 * s), (x + 130 * s, y + 24 * s, 50 * s)]
        out.append(blob(parts, "#ffffff", "#a9c2e2", 5, shade="#d9e6f5"))
        x += rng.uniform(420, 760)
    return out


def mountains(rng, base, low, high, step, fill, snow, edge):
    points = [(-200.0, base)]
    x = -200.0
    peaks = []
    while x < VIEW_W + 300:
        x += rng.uniform(step * 0.6, step * 1.2)
        valley = (x, rng.uniform(low, low + 60))
        x += rng.uniform(step * 0.6, step * 1.2)
        peak = (x, rng.uniform(high, low - 80))
        points += [valley, peak]
        peaks.append((len(points) - 1, peak))
    points.append((x + 300, base))
    out = [toned(poly_d(points), fill, edge, 6)]
    if snow:
        for index, peak in peaks:
            if peak[1] > high + 120 or index + 1 >= len(points):
                continue
            left, right = points[index - 1], points[index + 1]
            f = 0.3
            a = (peak[0] + (left[0] - peak[0]) * f, peak[1] + (left[1] - peak[1]) * f)
            b = (peak[0] + (right[0] - peak[0]) * f, peak[1] + (right[1] - peak[1]) * f)
            mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            cap = [peak, b, (mid[0] + 20, mid[1] - 16), (mid[0] - 10, mid[1] + 10), a]
            out.append(toned(poly_d(cap), snow, edge, 4))
    return out


def hills(rng):
    points = [(-200.0, 200.0)]
    x = -200.0
    while x < VIEW_W + 400:
        points.append((x, rng.uniform(-250, -160)))
        x += rng.uniform(300, 480)
    points.append((x, 200.0))
    out = [toned(smooth_d(points[1:-1], closed=False) + f" L{num(x)} 200 L-200 200 Z", "#8fbf6f", "#6a9c52", 6)]
    # trees along the hills' crests
    tx = 60.0
    while tx < VIEW_W:
        y = -150 + rng.uniform(-40, 30)
        out.append(tree(tx, y, rng.uniform(0.55, 0.9), rng))
        tx += rng.uniform(90, 260)
    return out


def tree(x, y, s, rng):
    if rng.next() % 3 == 0:  # a fir
        layers = []
        for k in range(3):
            w = (70 - 14 * k) * s
            top = y - (60 + 46 * k) * s
            layers.append(poly_d([(x - w, top + 70 * s), (x, top - 20 * s), (x + w, top + 70 * s)]))
        trunk = f'<rect x="{num(x - 9 * s)}" y="{num(y - 30 * s)}" width="{num(18 * s)}" height="{num(40 * s)}" fill="#6b4a30" stroke="#3f3020" stroke-width="4"/>'
        return trunk + "".join(toned(d, "#3f7d55", "#2d5a3c", 5) for d in layers)
    trunk = f'<rect x="{num(x - 10 * s)}" y="{num(y - 60 * s)}" width="{num(20 * s)}" height="{num(70 * s)}" fill="#6b4a30" stroke="#3f3020" stroke-width="4"/>'
    crown = [(x, y - 110 * s, 52 * s), (x - 42 * s, y - 80 * s, 40 * s), (x + 42 * s, y - 80 * s, 40 * s), (x, y - 70 * s, 44 * s)]
    return trunk + blob(crown, "#5c9e4e", "#355f33", 5, shade="#467f40")


# --- strongholds behind the bases ----------------------------------------------------


def battlements(x0, x1, top, merlon, stone, edge):
    out = []
    x = x0
    while x + merlon <= x1 + 1:
        out.append(f'<rect x="{num(x)}" y="{num(top - merlon)}" width="{num(merlon)}" height="{num(merlon + 4)}" fill="{stone}" stroke="{edge}" stroke-width="5"/>')
        x += merlon * 2
    return out


def tower(x0, x1, top, bottom, stone, stone_sh, roof, roof_sh, edge, flag):
    w = x1 - x0
    out = [f'<rect x="{num(x0)}" y="{num(top)}" width="{num(w)}" height="{num(bottom - top)}" fill="{stone}" stroke="{edge}" stroke-width="6"/>']
    out.append(f'<rect x="{num(x0 + 3)}" y="{num(top + 3)}" width="{num(w * 0.22)}" height="{num(bottom - top - 6)}" fill="{stone_sh}"/>')
    for k in range(int((bottom - top) // 60)):
        y = top + 30 + 60 * k
        out.append(f'<rect x="{num(x0 + w / 2 - 9)}" y="{num(y)}" width="18" height="34" rx="9" fill="#2e2630"/>')
    apex = (x0 + w / 2, top - w * 0.95)
    out.append(toned(poly_d([(x0 - 16, top + 4), apex, (x1 + 16, top + 4)]), roof, edge, 6))
    out.append(f'<path d="{poly_d([(x0 - 10, top + 1), apex, (x0 + w * 0.35, top + 1)])}" fill="{roof_sh}"/>')
    pole_top = apex[1] - 90
    out.append(f'<line x1="{num(apex[0])}" y1="{num(apex[1])}" x2="{num(apex[0])}" y2="{num(pole_top)}" stroke="{edge}" stroke-width="6"/>')
    out.append(toned(poly_d([(apex[0], pole_top), (apex[0] + 70 * flag, pole_top + 18), (apex[0], pole_top + 40)]), roof, edge, 4))
    return out


def stronghold(x0, x1, keep_x, stone, stone_sh, roof, roof_sh, banner, edge, flag):
    out = []
    top, bottom = -210, -30
    out.append(f'<rect x="{num(x0)}" y="{top}" width="{num(x1 - x0)}" height="{bottom - top}" fill="{stone}" stroke="{edge}" stroke-width="6"/>')
    for row in range(1, 5):
        y = top + 36 * row
        shift = 30 if row % 2 else 0
        out.append(f'<line x1="{num(x0 + 4)}" y1="{y}" x2="{num(x1 - 4)}" y2="{y}" stroke="{stone_sh}" stroke-width="4"/>')
        x = x0 + shift
        while x < x1:
            out.append(f'<line x1="{num(x)}" y1="{y - 36}" x2="{num(x)}" y2="{y}" stroke="{stone_sh}" stroke-width="4"/>')
            x += 60
    out += battlements(x0, x1, top, 34, stone, edge)
    # banners hanging from the wall
    for bx in (x0 + 0.3 * (x1 - x0), x0 + 0.7 * (x1 - x0)):
        out.append(toned(poly_d([(bx - 28, top + 10), (bx + 28, top + 10), (bx + 28, top + 120), (bx, top + 96), (bx - 28, top + 120)]), banner, edge, 5))
        out.append(f'<circle cx="{num(bx)}" cy="{top + 54}" r="13" fill="#ffe08a" stroke="{edge}" stroke-width="4"/>')
    out += tower(keep_x, keep_x + 140, -430, bottom, stone, stone_sh, roof, roof_sh, edge, flag)
    return out


# --- the ground ---------------------------------------------------------------------


def meadow():
    edge = [(x, HORIZON + 14 * math.sin(x / 420.0)) for x in range(-100, VIEW_W + 201, 100)]
    d = smooth_d(edge, closed=False) + f" L{VIEW_W + 200} {VIEW_BOTTOM + 10} L-100 {VIEW_BOTTOM + 10} Z"
    return [f'<path d="{d}" fill="url(#meadow)" stroke="#6a9c52" stroke-width="6"/>']


def road():
    top = [(x, road_edge(x, ROAD_TOP)) for x in range(-100, VIEW_W + 201, 40)]
    bottom = [(x, road_edge(x + 777, ROAD_BOTTOM)) for x in range(VIEW_W + 200, -101, -40)]
    d = poly_d(top + bottom)
    out = [toned(d, "#d8b987", "#a98656", 10)]
    # a worn middle band and a darker far edge, as seen from the side
    band = [(x, road_edge(x + 300, 150)) for x in range(-100, VIEW_W + 201, 40)]
    band += [(x, road_edge(x + 500, 290)) for x in range(VIEW_W + 200, -101, -40)]
    out.append(f'<path d="{poly_d(band)}" fill="#d1b07c"/>')
    near_edge = [(x, road_edge(x, ROAD_TOP) + 4) for x in range(-100, VIEW_W + 201, 40)]
    near_edge += [(x, road_edge(x, ROAD_TOP) + 34) for x in range(VIEW_W + 200, -101, -40)]
    out.append(f'<path d="{poly_d(near_edge)}" fill="#c29f6c"/>')
    return out


def in_near(x0, x1):
    """Whether a detail from x0 to x1 lies wholly in the near picture."""
    return x0 >= NEAR_X + 4 and x1 <= VIEW_W


def ground_details(rng):
    """Details of the ground as (left, right, svg), the same in both pictures'
    world coordinates; each goes to the picture it fits in."""
    items = []
    # lighter and darker patches of dirt
    x = -100.0
    while x < VIEW_W:
        w = rng.uniform(200, 520)
        y = rng.uniform(40, 380)
        colour = rng.pick(["#ccaa74", "#e0c594", "#c8a46e"])
        patch = smooth_d([(x, y), (x + w * 0.3, y - 30), (x + w * 0.7, y - 24), (x + w, y + 4), (x + w * 0.6, y + 30), (x + w * 0.2, y + 26)], tension=0.8)
        items.append((x, x + w, f'<path d="{patch}" fill="{colour}"/>'))
        x += rng.uniform(150, 420)
    # ruts along the road
    x = -60.0
    while x < VIEW_W:
        w = rng.uniform(160, 420)
        y = rng.uniform(10, 400)
        items.append((x, x + w, f'<path d="{ellipse_d(x + w / 2, y, w / 2, 7)}" fill="#c09a66"/>'))
        x += rng.uniform(120, 360)
    # pebbles and stones on the road
    x = 0.0
    while x < VIEW_W:
        y = rng.uniform(-10, 420)
        r = rng.uniform(7, 16)
        items.append((x - r, x + r, toned(ellipse_d(x, y, r * 1.3, r), "#a8a197", "#6e665c", 4) + f'<path d="{ellipse_d(x - r * 0.3, y - r * 0.35, r * 0.5, r * 0.3)}" fill="#c8c2b8"/>'))
        x += rng.uniform(60, 190)
    # tufts along both edges of the road
    x = 20.0
    while x < VIEW_W:
        for edge_y in (road_edge(x, ROAD_TOP) + 8, road_edge(x + 777, ROAD_BOTTOM) - 6):
            s = rng.uniform(0.7, 1.2)
            items.append((x - 30 * s, x + 30 * s, tuft(x, edge_y, s)))
        x += rng.uniform(70, 200)
    # stretches of a rail fence below the road
    x = rng.uniform(200, 600)
    while x < VIEW_W:
        w = rng.uniform(260, 520)
        items.append((x - 10, x + w + 10, fence(x, w, road_edge(x + 777, ROAD_BOTTOM) + 70)))
        x += w + rng.uniform(500, 1100)
    # the foreground: bushes, rocks, flowers and grass below the road
    x = 40.0
    while x < VIEW_W:
        kind = rng.next() % 5
        y = rng.uniform(ROAD_BOTTOM + 60, VIEW_BOTTOM - 30) if rng.next() % 2 else rng.uniform(ROAD_BOTTOM + 60, ROAD_BOTTOM + 220)
        s = rng.uniform(0.8, 1.4)
        if kind == 0:
            circles = [(x, y - 30 * s, 40 * s), (x - 44 * s, y - 10 * s, 32 * s), (x + 46 * s, y - 12 * s, 34 * s)]
            items.append((x - 80 * s, x + 84 * s, blob(circles, "#5fa54a", "#33602c", 6, shade="#4a8a3c")))
        elif kind == 1:
            rock = smooth_d([(x - 50 * s, y), (x - 40 * s, y - 36 * s), (x, y - 52 * s), (x + 44 * s, y - 30 * s), (x + 52 * s, y)], tension=0.5)
            items.append((x - 56 * s, x + 56 * s, toned(rock, "#a19a90", "#5c554d", 6) + f'<path d="{ellipse_d(x - 10 * s, y - 34 * s, 18 * s, 9 * s)}" fill="#c4beb4"/>'))
        elif kind == 2:
            items.append((x - 30, x + 30, flowers(x, y, rng)))
        else:
            items.append((x - 36 * s, x + 36 * s, tuft(x, y, s * 1.3)))
        x += rng.uniform(70, 200)
    return items


def fence(x0, width, bottom):
    posts = max(2, int(width // 130) + 1)
    step = width / (posts - 1)
    out = []
    for rail_y in (bottom - 56, bottom - 26):
        out.append(toned(poly_d([(x0, rail_y - 7), (x0 + width, rail_y - 9), (x0 + width, rail_y + 7), (x0, rail_y + 9)]), "#a87a4a", "#4f3620", 5))
    for k in range(posts):
        px = x0 + k * step
        out.append(toned(poly_d([(px - 10, bottom), (px - 10, bottom - 70), (px, bottom - 82), (px + 10, bottom - 70), (px + 10, bottom)]), "#b8885a", "#4f3620", 5))
    return "".join(out)


def tuft(x, y, s):
    blades = [(x - 26 * s, y), (x - 18 * s, y - 34 * s), (x - 8 * s, y - 6 * s), (x, y - 44 * s), (x + 8 * s, y - 6 * s), (x + 20 * s, y - 32 * s), (x + 26 * s, y)]
    return toned(poly_d(blades), "#78b050", "#3f7030", 4)


def flowers(x, y, rng):
    out = []
    colour = rng.pick(["#ffffff", "#ffd84a", "#ff9ac8", "#b9a0ff"])
    for k in range(3):
        fx, fy = x + rng.uniform(-26, 26), y + rng.uniform(-16, 10)
        out.append(f'<line x1="{num(fx)}" y1="{num(fy)}" x2="{num(fx)}" y2="{num(fy + 22)}" stroke="#3f7030" stroke-width="4"/>')
        out.append(f'<circle cx="{num(fx)}" cy="{num(fy)}" r="9" fill="{colour}" stroke="#4a3a2a" stroke-width="3"/>')
        out.append(f'<circle cx="{num(fx)}" cy="{num(fy)}" r="3.5" fill="#e0902a"/>')
    return "".join(out)


def gold_seam(x0, x1, rng):
    """Rocks with gold nuggets across the road where a team's miners dig."""
    out = []
    y = -20.0
    while y < ROAD_BOTTOM - 10:
        x = rng.uniform(x0, x1)
        r = rng.uniform(22, 34)
        rock = smooth_d([(x - r * 1.3, y + r * 0.5), (x - r, y - r * 0.4), (x, y - r * 0.7), (x + r * 1.1, y - r * 0.3), (x + r * 1.3, y + r * 0.5)], tension=0.5)
        out.append(toned(rock, "#8f8478", "#4f463e", 5))
        for k in range(2):
            nx, ny = x + rng.uniform(-r * 0.7, r * 0.7), y + rng.uniform(-r * 0.3, r * 0.2)
            out.append(toned(poly_d([(nx - 9, ny), (nx - 3, ny - 9), (nx + 8, ny - 6), (nx + 9, ny + 4), (nx, ny + 8)]), "#ffd54a", "#8a5a0c", 3))
        y += rng.uniform(34, 56)
    return out


# --- the two pictures -------------------------------------------------------------------------


def scene_layers():
    rng = Rng(20261217)
    far = []
    far += sky()
    far += sun()
    far += clouds(Rng(11))
    far += mountains(Rng(21), 120, -330, -560, 240, "#a2afd8", "#f2f5fc", "#8292c0")
    far += mountains(Rng(22), 120, -240, -420, 200, "#8497c7", None, "#6c7fb0")
    far += hills(Rng(23))
    far += meadow()
    far += stronghold(-20, 420, 20, "#cdc6b6", "#aaa291", "#3f6fc8", "#2b509a", "#3f80d8", "#4e463e", 1)
    far += stronghold(4620, 5280, 5080, "#857b8a", "#675e6c", "#c8443a", "#922c25", "#d8483c", "#3a3038", -1)
    far += road()
    near = []
    for x0, x1, svg in ground_details(rng):
        (near if in_near(x0, x1) else far).append(svg)
    far += gold_seam(420, 520, Rng(31))
    near += gold_seam(4600, 4680, Rng(32))
    return far, near


_layers = []


def layers():
    if not _layers:
        _layers.append(scene_layers())
    return _layers[0]


def far_background():
    far, _ = layers()
    return VIEW_W, VIEW_BOTTOM - VIEW_TOP, [group(far, f"translate(0 {-VIEW_TOP})")]


def near_background():
    _, near = layers()
    return VIEW_W - NEAR_X, VIEW_BOTTOM - NEAR_Y, [group(near, f"translate({-NEAR_X} {-NEAR_Y})")]
