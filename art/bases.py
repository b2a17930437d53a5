"""The base orbs (living, cracked and broken) as strips of 14 cells of 150 x 300,
and the small pictures: the shot, the grave marker and the alternate picture.

The orb strips loop: every moving thing in them turns with the angle
2 pi * cell / 14, so cell 13 leads back into cell 0 without a jump."""

import math

from svgkit import (
    INK,
    circle,
    circle_d,
    ellipse_d,
    group,
    line,
    poly_d,
    polar,
    shaded,
    shape,
    smooth_d,
)

CELLS = 14
CELL_W, CELL_H = 150, 300
EDGE = 5  # outline thickness at the orbs' own scale

TEAMS = {
    "player": {
        "orb": "#4aa8ff",
        "shade": "#1f5fc4",
        "light": "#c4e8ff",
        "glow": "#7cc8ff",
        "stone": "#cfc8b8",
        "stone_sh": "#a39b8a",
        "dead": "#27466f",
        "ember": "#5fb4ff",
    },
    "computer": {
        "orb": "#ff5a48",
        "shade": "#b8241a",
        "light": "#ffd6c8",
        "glow": "#ff8c6c",
        "stone": "#7d7280",
        "stone_sh": "#5a5060",
        "dead": "#6a211c",
        "ember": "#ff7048",
    },
}


def phase(cell):
    return 2 * math.pi * cell / CELLS


def orb_centre(cell):
    """The orb floats up and down once per loop."""
    return (75.0, 100.0 - 6.0 * math.sin(phase(cell)))


def pedestal(team, colours):
    """The stone stand: a stepped foot, a column with the team's gem and a cup.
    The computer's cup carries two claws, the player's a rounded rim."""
    c = colours
    parts = []
    foot = poly_d([(10, 266), (140, 266), (146, 295), (4, 295)])
    parts.append(shaded(foot, c["stone"], [(poly_d([(4, 282), (146, 282), (146, 300), (4, 300)]), c["stone_sh"])], sw=EDGE))
    column = poly_d([(44, 186), (106, 186), (98, 268), (52, 268)])
    parts.append(shaded(column, c["stone"], [(poly_d([(44, 186), (62, 186), (66, 268), (52, 268)]), c["stone_sh"])], sw=EDGE))
    parts.append(shape(poly_d([(75, 212), (88, 228), (75, 244), (62, 228)]), c["orb"], sw=4))
    if team == "computer":
        for side in (-1, 1):
            claw = poly_d([(75 + side * 40, 184), (75 + side * 70, 122), (75 + side * 58, 178)])
            parts.append(shape(claw, c["stone"], sw=EDGE))
    cup = smooth_d([(18, 164), (132, 164), (118, 184), (75, 194), (32, 184)], tension=0.6)
    parts.append(shaded(cup, c["stone"], [(ellipse_d(75, 196, 60, 16), c["stone_sh"])], sw=EDGE))
    if team == "player":
        parts.append(line([(22, 166), (128, 166)], c["orb"], 5))
    return "".join(parts)


def living_orb(team, cell):
    c = TEAMS[team]
    cx, cy = orb_centre(cell)
    a = phase(cell)
    spark_angle = a
    spark = (cx + 60 * math.cos(spark_angle), cy + 16 * math.sin(spark_angle))
    parts = [pedestal(team, c)]
    pulse = 64 + 4 * math.sin(2 * a)
    parts.append(circle(cx, cy, pulse, c["glow"], stroke=None, extra=' fill-opacity="0.35"'))
    if math.sin(spark_angle) < 0:
        parts.append(sparkle(spark, c))
    swirl = []
    for k in range(3):
        t = a + k * 2 * math.pi / 3
        p0 = polar((cx, cy), math.degrees(t), 40)
        p1 = polar((cx, cy), math.degrees(t) + 70, 26)
        p2 = polar((cx, cy), math.degrees(t) + 140, 9)
        swirl.append((smooth_d([p0, p1, p2, polar((cx, cy), math.degrees(t) + 100, 34)], tension=0.8), c["light"]))
    tones = [(circle_d(cx + 16, cy + 18, 50), c["shade"])] + swirl + [(ellipse_d(cx - 20, cy - 24, 15, 10), "#ffffff")]
    parts.append(shaded(circle_d(cx, cy, 53), c["orb"], tones, sw=EDGE))
    if math.sin(spark_angle) >= 0:
        parts.append(sparkle(spark, c))
    return "".join(parts)


def sparkle(p, c):
    x, y = p
    d = poly_d([(x, y - 11), (x + 4, y - 4), (x + 11, y), (x + 4, y + 4), (x, y + 11), (x - 4, y + 4), (x - 11, y), (x - 4, y - 4)])
    return shape(d, c["light"], sw=3)


CRACKS = [
    [(-4, -10), (-18, -30), (-14, -44)],
    [(-18, -30), (-36, -28)],
    [(-4, -10), (16, -4), (34, -16)],
    [(16, -4), (24, 14), (40, 20)],
    [(-4, -10), (-12, 12), (-30, 24)],
    [(-12, 12), (-2, 34)],
]


def crack_overlay(cell):
    """Cracks only, placed on the orb of the same cell."""
    cx, cy = orb_centre(cell)
    out = []
    for crack in CRACKS:
        points = [(cx + x, cy + y) for x, y in crack]
        out.append(line(points, INK, 6) + line(points, "#ffffff", 2))
    return "".join(out)


def broken_orb(team, cell):
    c = TEAMS[team]
    parts = [pedestal(team, c)]
    a = phase(cell)
    # smoke puffs rising from the shards, one loop per strip
    for k in range(3):
        t = (cell / CELLS + k / 3.0) % 1.0
        y = 160 - 130 * t
        x = 75 + 12 * math.sin(2 * math.pi * t + k)
        r = 9 + 16 * t
        opacity = 0.65 * math.sin(math.pi * t)
        parts.append(circle(x, y, r, "#5d5a60", stroke=None, extra=f' fill-opacity="{opacity:.2f}"'))
    shards = [
        [(40, 168), (56, 140), (70, 166)],
        [(66, 168), (86, 132), (98, 150), (92, 168)],
        [(94, 168), (112, 150), (116, 168)],
        [(28, 168), (34, 154), (44, 168)],
    ]
    ember = 0.5 + 0.4 * math.sin(a)
    for shard in shards:
        parts.append(shape(poly_d(shard), c["dead"], sw=4))
    parts.append(circle(80, 160, 7, c["ember"], stroke=None, extra=f' fill-opacity="{ember:.2f}"'))
    parts.append(circle(52, 162, 5, c["ember"], stroke=None, extra=f' fill-opacity="{1 - ember * 0.8:.2f}"'))
    return "".join(parts)


def strip(cell_fn):
    body = []
    for cell in range(CELLS):
        cid = f"cell{cell}"
        body.append(
            f'<clipPath id="{cid}"><rect x="0" y="0" width="{CELL_W}" height="{CELL_H}"/></clipPath>'
            + group([group([cell_fn(cell)], extra=f' clip-path="url(#{cid})"')], f"translate({CELL_W * cell} 0)")
        )
    return body


# --- small pictures ---------------------------------------------------------------


def projectile():
    """A magic bolt flying right: a star head and a tapering trail, 72 x 40."""
    trail = smooth_d([(4, 20), (20, 12), (44, 10), (56, 14), (56, 26), (44, 30), (20, 28)], tension=0.7)
    parts = [shaded(trail, "#c58cf0", [(poly_d([(0, 20), (60, 16), (60, 26)]), "#ffb8e6")], sw=3)]
    head = poly_d([(70, 20), (60, 24), (56, 34), (52, 24), (42, 20), (52, 16), (56, 6), (60, 16)])
    parts.append(shape(head, "#ff9ad8", sw=3))
    parts.append(circle(56, 20, 6, "#ffffff", stroke=None))
    return parts


def grave():
    """A tombstone on a fresh mound, in an 800 x 800 picture shown at 200 x 200."""
    parts = ['<ellipse cx="400" cy="766" rx="250" ry="26" fill="#000000" fill-opacity="0.25"/>']
    stone = "M270 740 L270 470 A130 130 0 0 1 530 470 L530 740 Z"
    parts.append(shaded(stone, "#a8a4b2", [(poly_d([(270, 300), (330, 300), (330, 760), (270, 760)]), "#84808f"), (ellipse_d(470, 430, 40, 60), "#c9c6d2")]))
    parts.append(line([(400, 420), (400, 620)], INK, 34) + line([(340, 480), (460, 480)], INK, 34))
    parts.append(shaded(smooth_d([(280, 430), (330, 390), (360, 430), (320, 460)]), "#7fae55"))
    mound = smooth_d([(160, 780), (220, 720), (400, 700), (580, 720), (640, 780)], tension=0.8)
    parts.append(shaded(mound, "#8a6040", [(ellipse_d(400, 800, 240, 50), "#6c4a30")]))
    for x in (200, 250, 560, 610):
        parts.append(shape(poly_d([(x - 24, 770), (x - 12, 730), (x, 764), (x + 10, 720), (x + 22, 770)]), "#6aa84a"))
    return parts


def alternate():
    """The one alternate picture: a cheerful jelly blob, 800 x 800, standing on
    the bottom edge so that it also reads as a unit where it replaces a sheet."""
    body = smooth_d([(150, 780), (130, 600), (210, 380), (400, 250), (590, 380), (670, 600), (650, 780)], tension=0.9)
    parts = ['<ellipse cx="400" cy="774" rx="280" ry="22" fill="#000000" fill-opacity="0.25"/>']
    parts.append(
        shaded(
            body,
            "#7ad85a",
            [(ellipse_d(470, 700, 300, 160), "#4fae3c"), (ellipse_d(300, 400, 70, 44), "#c8f6a8")],
        )
    )
    for x in (320, 480):
        parts.append(circle(x, 520, 56, "#ffffff") + circle(x + 12, 528, 26, INK, stroke=None) + circle(x + 20, 518, 9, "#ffffff", stroke=None))
    parts.append(f'<path d="M330 640 Q400 700 470 640" fill="none" stroke="{INK}" stroke-width="22" stroke-linecap="round"/>')
    parts.append(circle(400, 232, 34, "#ffd54d"))
    return parts


def named_strip(kind, team=None):
    if kind == "living":
        return strip(lambda cell: living_orb(team, cell))
    if kind == "dead":
        return strip(lambda cell: broken_orb(team, cell))
    return strip(crack_overlay)



