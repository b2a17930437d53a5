"""The three unit types, drawn facing right in an 800 x 800 cell whose bottom edge
is the ground: the miner (a stout digger with a pick), the melee fighter (a stone
golem) and the ranged fighter (a unicorn that casts bolts from its horn).

Each unit function takes a column of its sheet and returns the SVG of that cell:
column 0 idle, 1-4 walk, 5-8 attack (the blow on 8), 9-10 mine (for the fighters,
which never mine, two more idle frames)."""

import math

from svgkit import (
    INK,
    OUT,
    add,
    circle,
    circle_d,
    ellipse_d,
    group,
    joint,
    limb,
    num,
    line,
    perp,
    poly_d,
    polar,
    rotate_about,
    scale,
    shaded,
    shape,
    smooth_d,
    sub,
    unit,
)

GROUND = 780  # the soles stand here; the outline reaches the cell's bottom edge


def ground_shadow(cx, rx):
    return f'<ellipse cx="{cx}" cy="{GROUND - 4}" rx="{rx}" ry="18" fill="#000000" fill-opacity="0.28"/>'


def star_d(cx, cy, r_out, r_in, n, start=-90.0, squash=1.0):
    points = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        x, y = polar((0, 0), start + 180.0 * i / n, r)
        points.append((cx + x, cy + y * squash))
    return poly_d(points)


def impact(cx, cy, r, colour="#fff3b0", squash=1.0):
    """A spiky burst where a blow lands."""
    return shape(star_d(cx, cy, r, r * 0.62, 8, -80, squash), colour) + shape(
        star_d(cx, cy, r * 0.5, r * 0.3, 8, -58, squash), "#ffffff", sw=0, stroke=None
    )


def walk_feet(column, centre, stride, lift, ankle_y):
    """Foot positions of a near and a far leg for walk columns 1-4: legs in
    opposite phase, the swinging leg lifted."""
    theta = (column - 1) * math.pi / 2
    feet = []
    for phase in (theta, theta + math.pi):
        x = centre + stride * math.cos(phase)
        y = ankle_y - lift * max(0.0, -math.sin(phase))
        feet.append((x, y))
    return feet


# --- miner --------------------------------------------------------------------

M_SKIN, M_SKIN_SH = "#f4bd8f", "#d8916a"
M_BEARD, M_BEARD_SH = "#d9672c", "#a9481b"
M_HELMET, M_HELMET_SH, M_LAMP = "#f7c638", "#d19a14", "#fff7b0"
M_VEST, M_VEST_SH = "#8d5b3b", "#6c4127"
M_SHIRT, M_SHIRT_SH = "#d8c497", "#ad9a6e"
M_PANTS, M_PANTS_SH = "#5a5472", "#433e58"
M_BOOT = "#4a3024"
WOOD, WOOD_SH = "#b27a44", "#8a5a2c"
METAL, METAL_SH, METAL_LI = "#c3ccd4", "#8f9ba6", "#eef3f6"


def boot(ankle, colour):
    x, y = ankle
    d = smooth_d([(x - 30, y - 14), (x - 34, y + 26), (x + 60, y + 28), (x + 62, y + 4), (x + 24, y - 18)], tension=0.7)
    return shape(d, colour)


def pick(hand, direction, handle):
    """A pick gripped at hand, its handle along direction, its curved head at the
    far end with the tips bent back toward the hands."""
    u = unit(direction)
    n = perp(u)
    start = add(hand, scale(u, -24))
    end = add(hand, scale(u, handle))
    tip_a = add(add(end, scale(n, 118)), scale(u, -46))
    tip_b = add(add(end, scale(n, -104)), scale(u, -34))
    outer = add(end, scale(u, 70))
    inner = add(end, scale(u, 8))
    head_d = (
        f"M{num(tip_a[0])} {num(tip_a[1])} Q{num(outer[0])} {num(outer[1])} {num(tip_b[0])} {num(tip_b[1])}"
        f" Q{num(inner[0])} {num(inner[1])} {num(tip_a[0])} {num(tip_a[1])} Z"
    )
    shine = poly_d([add(end, scale(u, 36)), add(add(end, scale(n, 80)), scale(u, -10)), add(end, scale(n, 30))])
    return limb([start, end], 30, WOOD) + shaded(head_d, METAL, [(shine, METAL_LI)]), tip_a


def miner(column):
    """Column 0: the pick on the shoulder and one stride; column 1: the pick
    struck into the ground in front and the other stride. In turn they read as
    walking and as digging."""
    blow = column % 2 == 1
    hip = (394, 640)
    ankle_y = GROUND - 28
    front_foot, back_foot = ((326, ankle_y), (470, ankle_y)) if blow else ((478, ankle_y), (320, ankle_y))
    lean = 8 if blow else -3

    def rot(p):
        a = math.radians(lean)
        dx, dy = p[0] - hip[0], p[1] - hip[1]
        return (hip[0] + dx * math.cos(a) - dy * math.sin(a), hip[1] + dx * math.sin(a) + dy * math.cos(a))

    if blow:
        hand_f, u = (548, 628), unit((0.8, 0.6))
        hand_b = add(hand_f, scale(u, -74))
        tool, tip = pick(hand_f, u, 150)
    else:
        hand_f, u = (488, 586), unit((-0.6, -0.8))
        hand_b = add(hand_f, scale(u, 84))
        tool, tip = pick(hand_f, u, 300)

    legs = []
    for foot, colour, dx in ((back_foot, M_PANTS_SH, -22), (front_foot, M_PANTS, 20)):
        h = (hip[0] + dx, hip[1])
        knee = joint(h, foot, 68, 68, -1)
        legs.append(limb([h, knee, foot], 58, colour) + boot(foot, M_BOOT))

    shoulder_b, shoulder_f = rot((360, 530)), rot((432, 532))
    elbow_b = joint(shoulder_b, hand_b, 72, 72, 1)
    far_arm = limb([shoulder_b, elbow_b, hand_b], 42, M_SHIRT_SH) + circle(hand_b[0], hand_b[1], 26, M_SKIN_SH)
    elbow_f = joint(shoulder_f, hand_f, 72, 72, 1)
    near_arm = limb([shoulder_f, elbow_f, hand_f], 44, M_SHIRT) + circle(hand_f[0], hand_f[1], 28, M_SKIN)

    torso = smooth_d([(322, 540), (370, 498), (460, 500), (505, 565), (498, 636), (440, 668), (350, 666), (306, 620)])
    belt = poly_d([(290, 612), (520, 604), (520, 642), (290, 650)])
    body = [
        shaded(
            torso,
            M_VEST,
            [
                (ellipse_d(310, 590, 70, 110), M_VEST_SH),
                (smooth_d([(440, 500), (486, 526), (494, 600), (458, 610), (430, 560)]), M_SHIRT),
                (belt, "#3b2a20"),
            ],
        ),
        shape(poly_d([(432, 604), (474, 602), (474, 644), (432, 646)]), "#e8c15a", sw=12),
    ]
    head = [
        shaded(circle_d(424, 446, 66), M_SKIN, [(circle_d(376, 462, 56), M_SKIN_SH)]),
        shaded(
            smooth_d([(372, 458), (432, 478), (502, 474), (514, 522), (488, 580), (430, 606), (380, 584), (352, 520)]),
            M_BEARD,
            [(smooth_d([(350, 520), (410, 560), (440, 620), (360, 610)]), M_BEARD_SH)],
        ),
        shape(ellipse_d(474, 482, 40, 17), M_BEARD_SH, sw=14),
        circle(494, 460, 22, "#f2a17c", sw=16),
        circle(452, 440, 14, INK, stroke=None),
        circle(456, 436, 5, "#ffffff", stroke=None),
        line([(430, 418), (470, 420)], INK, 18),
        shaded("M342 412 A84 78 0 0 1 506 412 Z", M_HELMET, [(ellipse_d(366, 396, 46, 70), M_HELMET_SH)]),
        shape(ellipse_d(426, 414, 98, 16), M_HELMET_SH, sw=16),
        circle(490, 372, 26, M_LAMP, sw=14) + circle(490, 372, 10, "#ffffff", stroke=None),
    ]

    parts = [ground_shadow(400, 150), legs[0], far_arm]
    if not blow:
        parts.append(tool)
    parts += [group(body + head, rotate_about(lean, *hip)), legs[1]]
    if blow:
        parts.append(tool)
    parts.append(near_arm)
    if blow:
        parts.append(impact(tip[0], tip[1] - 16, 46))
        for x, y, r in ((tip[0] - 60, tip[1] - 70, 16), (tip[0] + 50, tip[1] - 84, 13), (tip[0] + 74, tip[1] - 30, 11)):
            parts.append(shape(star_d(x, y, r * 1.6, r * 0.7, 4, 0), "#fff3b0", sw=10))
    return "".join(parts)


# --- stone golem (melee) -------------------------------------------------------------

G_STONE, G_STONE_SH, G_STONE_LI = "#a09486", "#786c62", "#c4bbb0"
G_DARK = "#655a52"
G_MOSS, G_MOSS_SH = "#79a94c", "#557f33"
G_EYE, G_GLOW = "#fff1a0", "#ffab2e"
G_NEAR = "#aca193"


def rock_d(cx, cy, rx, ry, wobble, turn=0.0):
    """A blocky rock: an eight-cornered outline, slightly rounded."""
    points = []
    for i, w in enumerate(wobble):
        a = math.radians(turn + 360.0 * i / len(wobble))
        points.append((cx + rx * w * math.cos(a), cy + ry * w * math.sin(a)))
    return smooth_d(points, tension=0.45)


def golem_fist(centre, turn, colour):
    cx, cy = centre
    d = rock_d(cx, cy, 92, 82, (1, 0.92, 1.05, 0.9, 1, 0.95, 1.05, 0.9), turn)
    knuckles = line([polar(centre, turn - 50, 34), polar(centre, turn - 12, 70)], INK, 16)
    return shaded(d, colour, [(ellipse_d(cx - 40, cy + 46, 80, 60), G_STONE_SH)]) + knuckles


def golem_arm(shoulder, fist, colour, bend, turn=0.0):
    elbow = joint(shoulder, fist, 140, 140, bend)
    return (
        limb([shoulder, elbow], 96, colour)
        + limb([elbow, fist], 110, colour)
        + shape(rock_d(elbow[0], elbow[1], 60, 56, (1, 0.9, 1, 1.05, 0.95, 1, 0.9, 1.05)), colour)
        + golem_fist(fist, turn, colour)
    )


def golem_leg(hip, foot, colour):
    x, y = foot
    column = smooth_d([(hip[0] - 62, hip[1]), (hip[0] + 62, hip[1]), (x + 50, y - 10), (x - 50, y - 10)], tension=0.3)
    block = rock_d(x + 20, y + 6, 86, 36, (1, 1.05, 0.95, 1, 1, 0.95, 1.05, 1))
    return shaded(column, colour, [(poly_d([(hip[0] - 70, hip[1]), (hip[0] - 20, hip[1]), (x - 10, y), (x - 60, y)]), G_STONE_SH)]) + shaded(
        block, colour, [(ellipse_d(x - 30, y + 40, 70, 30), G_STONE_SH)]
    )


def vein(points):
    """A glowing crack in the stone."""
    return line(points, INK, 34) + line(points, G_GLOW, 12)


def golem(column):
    """Walk: the stumpy legs alternate and the fists swing. Attack: crouch (5),
    fists drawn back (6), raised overhead (7), smashed into the ground (8)."""
    ankle_y = GROUND - 40
    pivot = (392, 660)
    lean, bob = 0.0, 0.0
    fist_f, fist_b = (560, 640), (250, 630)
    feet = [(452, ankle_y), (300, ankle_y)]  # near and far leg
    burst = None
    glow = 1.0
    if column in (0, 9, 10):
        bob = {0: 0, 9: 6, 10: 12}[column]
        fist_f, fist_b = (556, 646 + bob), (262, 636 + bob)
        glow = {0: 1.0, 9: 0.85, 10: 0.7}[column]
    elif 1 <= column <= 4:
        feet = walk_feet(column, 380, 96, 60, ankle_y)
        theta = (column - 1) * math.pi / 2
        bob = -14 * abs(math.sin(theta))
        swing = 70 * math.cos(theta)
        fist_f = (560 - swing, 560 + bob)
        fist_b = (270 + swing, 556 + bob)
    else:
        feet = [(492, ankle_y), (282, ankle_y)]
        if column == 5:
            bob, lean = 18, 6
            fist_f, fist_b = (600, 480), (500, 470)
        elif column == 6:
            bob, lean = 6, -8
            fist_f, fist_b = (470, 250), (360, 270)
        elif column == 7:
            bob, lean = -6, -14
            fist_f, fist_b = (380, 126), (290, 160)
            glow = 1.3
        else:
            bob, lean = 26, 16
            fist_f, fist_b = (640, 690), (560, 680)
            burst = (704, 736)

    def rot(p):
        a = math.radians(lean)
        dx, dy = p[0] - pivot[0], p[1] - pivot[1]
        return (pivot[0] + dx * math.cos(a) - dy * math.sin(a), pivot[1] + dx * math.sin(a) + dy * math.cos(a))

    b = bob
    upper = []
    torso = rock_d(392, 440 + b, 180, 172, (1, 0.9, 1.05, 0.95, 1.02, 0.92, 1.06, 0.95), 10)
    moss = smooth_d([(236, 390 + b), (290, 300 + b), (420, 270 + b), (548, 318 + b), (520, 364 + b), (420, 330 + b), (300, 380 + b)])
    upper.append(
        shaded(
            torso,
            G_STONE,
            [
                (ellipse_d(300, 530 + b, 190, 170), G_STONE_SH),
                (ellipse_d(470, 390 + b, 70, 46), G_STONE_LI),
                (moss, G_MOSS),
                (smooth_d([(236, 390 + b), (300, 380 + b), (330, 400 + b), (250, 420 + b)]), G_MOSS_SH),
            ],
        )
    )
    upper.append(vein([(318, 420 + b), (370, 470 + b), (340, 520 + b), (380, 570 + b)]))
    upper.append(vein([(470, 480 + b), (430, 530 + b), (460, 580 + b)]))
    head = rock_d(490, 282 + b, 80, 64, (1, 0.95, 1.05, 1, 0.95, 1, 1.05, 0.9), 0)
    upper.append(shaded(head, G_STONE, [(ellipse_d(446, 322 + b, 70, 50), G_STONE_SH)]))
    for ex in (504, 552):
        upper.append(circle(ex, 290 + b, 30 * glow, G_GLOW, stroke=None, extra=' fill-opacity="0.4"'))
        upper.append(shape(ellipse_d(ex, 290 + b, 16 * glow + 2, 12), G_EYE, sw=10))
    upper.append(line([(462, 264 + b), (578, 258 + b)], INK, 24))

    parts = [ground_shadow(392, 210)]
    parts.append(golem_leg((330, 620 + b * 0.5), feet[1], G_DARK))
    parts.append(golem_arm(rot((296, 370 + b)), fist_b, G_DARK, 1 if column != 7 else -1, 20))
    parts.append(golem_leg((440, 620 + b * 0.5), feet[0], G_STONE))
    parts.append(group(upper, rotate_about(lean, *pivot)))
    parts.append(golem_arm(rot((484, 380 + b)), fist_f, G_NEAR, 1 if column not in (6, 7) else -1, -10))
    if burst:
        parts.append(impact(burst[0], burst[1], 110, squash=0.62))
        for x, y, r in ((500, 640, 24), (770, 660, 22), (750, 570, 18), (640, 560, 16)):
            parts.append(shaded(rock_d(x, y, r, r, (1, 0.8, 1.1, 0.9, 1, 0.85, 1, 0.9)), G_STONE, sw=12))
    return "".join(parts)


# --- unicorn (ranged) -------------------------------------------------------------------------------

U_COAT, U_COAT_SH, U_FAR = "#f8f5ff", "#d5cbee", "#c2b7e0"
U_MANE, U_MANE_SH, U_MANE_LI = "#a874e4", "#7c4cc0", "#ff9ad2"
U_HORN, U_HORN_SH = "#ffd54d", "#dca326"
U_HOOF = "#7d6e93"
MAGIC, MAGIC_CORE = "#ff7fd0", "#ffffff"


def unicorn_leg(hip, hoof, colour, bend):
    knee = joint(hip, hoof, 98, 98, bend)
    x, y = hoof
    hoof_d = poly_d([(x - 30, y - 8), (x + 30, y - 8), (x + 34, y + 26), (x - 34, y + 26)])
    return limb([hip, knee, hoof], 50, colour) + shape(hoof_d, U_HOOF, sw=16)


def magic_glow(x, y, r):
    return (
        circle(x, y, r * 1.6, MAGIC, stroke=None, extra=' fill-opacity="0.35"')
        + circle(x, y, r, MAGIC, sw=14)
        + circle(x, y, r * 0.5, MAGIC_CORE, stroke=None)
    )


def unicorn(column):
    ankle_y = GROUND - 26
    pivot = (300, 560)  # the body turns about the hind quarters when it rears
    turn = 0.0
    head_tilt = 0.0
    tail_swish = 0.0
    bob = 0.0
    front_feet = [(540, ankle_y), (500, ankle_y)]  # near, far (in the body's frame)
    hind_feet = [(262, ankle_y), (300, ankle_y)]
    horn_glow = 0.0
    burst = False
    if column in (0, 9, 10):
        tail_swish = {0: 0, 9: 18, 10: -14}[column]
        head_tilt = {0: 0, 9: -5, 10: 4}[column]
    elif 1 <= column <= 4:
        theta = (column - 1) * math.pi / 2
        f_near, f_far = walk_feet(column, 520, 70, 56, ankle_y)
        h_near, h_far = walk_feet(column, 282, 70, 56, ankle_y)
        front_feet = [f_near, f_far]
        hind_feet = [h_far, h_near]
        bob = -10 * abs(math.sin(theta))
        head_tilt = 4 * math.cos(theta)
        tail_swish = 14 * math.sin(theta)
    elif column == 5:
        head_tilt, bob = 14, 8
        front_feet = [(568, ankle_y), (530, ankle_y)]
        horn_glow = 22
    elif column == 6:
        turn, head_tilt = -11, -6
        front_feet = [(590, 640), (560, 670)]
        horn_glow = 28
        tail_swish = 16
    elif column == 7:
        turn, head_tilt = -19, -10
        front_feet = [(600, 610), (570, 646)]
        horn_glow = 40
        tail_swish = 24
    else:
        turn, head_tilt, bob = 4, 8, 6
        front_feet = [(600, ankle_y), (560, ankle_y)]
        burst = True

    def rot(p):
        a = math.radians(turn)
        dx, dy = p[0] - pivot[0], p[1] - pivot[1]
        return (pivot[0] + dx * math.cos(a) - dy * math.sin(a), pivot[1] + dx * math.sin(a) + dy * math.cos(a))

    def unrot(p):
        a = math.radians(-turn)
        dx, dy = p[0] - pivot[0], p[1] - pivot[1]
        return (pivot[0] + dx * math.cos(a) - dy * math.sin(a), pivot[1] + dx * math.sin(a) + dy * math.cos(a))

    b = bob
    front_hip_near, front_hip_far = (514, 560 + b), (486, 556 + b)
    hind_hip_near, hind_hip_far = (262, 556 + b), (292, 552 + b)

    body = []
    # far legs (in the body's frame for the front, on the ground for the hind)
    body.append(unicorn_leg(front_hip_far, unrot(front_feet[1]) if turn else front_feet[1], U_FAR, 1))
    # tail
    tail = smooth_d(
        [
            (214, 470 + b),
            (170, 470 + b + tail_swish * 0.3),
            (120, 540 + b + tail_swish),
            (110, 640 + b + tail_swish),
            (150, 600 + b + tail_swish * 0.6),
            (170, 560 + b),
            (200, 520 + b),
        ]
    )
    body.append(shaded(tail, U_MANE, [(ellipse_d(150, 600 + b + tail_swish, 40, 50), U_MANE_SH), (ellipse_d(190, 480 + b, 30, 16), U_MANE_LI)]))
    # barrel
    barrel = ellipse_d(384, 510 + b, 186, 92)
    body.append(shaded(barrel, U_COAT, [(ellipse_d(360, 600 + b, 220, 60), U_COAT_SH)]))
    # neck and head, turned together
    hx, hy = 560, 420 + b
    neck = smooth_d([(468, 470 + b), (520, 380 + b), (580, 300 + b), (630, 330 + b), (600, 420 + b), (566, 520 + b)], tension=0.8)
    head_parts = [shaded(neck, U_COAT, [(ellipse_d(500, 500 + b, 60, 90), U_COAT_SH)])]
    mane = smooth_d(
        [
            (600, 262 + b),
            (560, 270 + b),
            (520, 320 + b),
            (486, 380 + b),
            (446, 440 + b),
            (470, 462 + b),
            (500, 420 + b),
            (540, 380 + b),
            (580, 330 + b),
        ]
    )
    head_parts.append(shaded(mane, U_MANE, [(ellipse_d(470, 440 + b, 40, 60), U_MANE_SH), (ellipse_d(560, 290 + b, 26, 20), U_MANE_LI)]))
    head = smooth_d([(576, 290 + b), (622, 258 + b), (676, 292 + b), (736, 352 + b), (730, 392 + b), (684, 400 + b), (612, 362 + b), (570, 330 + b)])
    head_parts.append(shaded(head, U_COAT, [(ellipse_d(620, 360 + b, 60, 30), U_COAT_SH)]))
    head_parts.append(shape(poly_d([(594, 276 + b), (598, 214 + b), (628, 264 + b)]), U_COAT))
    head_parts.append(circle(640, 310 + b, 13, INK, stroke=None) + circle(644, 305 + b, 5, "#ffffff", stroke=None))
    head_parts.append(circle(714, 374 + b, 7, INK, stroke=None))
    horn_base = (632, 272 + b)
    horn_tip = polar(horn_base, -58, 140)
    hu = unit(sub(horn_tip, horn_base))
    hn = perp(hu)
    horn_d = poly_d([add(horn_base, scale(hn, 20)), horn_tip, add(horn_base, scale(hn, -20))])
    head_parts.append(shaded(horn_d, U_HORN, [(poly_d([horn_base, horn_tip, add(horn_base, scale(hn, -24))]), U_HORN_SH)], sw=16))
    for t in (0.25, 0.5, 0.72):
        c = add(horn_base, scale(hu, 140 * t))
        w = 20 * (1 - t) + 4
        head_parts.append(line([add(c, scale(hn, w)), add(add(c, scale(hn, -w)), scale(hu, 14))], INK, 10))
    if horn_glow:
        head_parts.append(magic_glow(horn_tip[0], horn_tip[1], horn_glow))
    if burst:
        head_parts.append(impact(horn_tip[0] + 6, horn_tip[1], 62, "#ffc2ea"))
    body.append(group(head_parts, rotate_about(head_tilt, hx, hy)))
    # near front leg
    body.append(unicorn_leg(front_hip_near, unrot(front_feet[0]) if turn else front_feet[0], U_COAT, 1))

    parts = [ground_shadow(370, 220)]
    # the far hind leg stands on the ground whatever the body does
    parts.append(unicorn_leg(rot(hind_hip_far), hind_feet[1], U_FAR, -1))
    parts.append(group(body, rotate_about(turn, *pivot)))
    parts.append(unicorn_leg(rot(hind_hip_near), hind_feet[0], U_COAT, -1))
    # a haunch over the near hind leg's top keeps the joint round
    hip_c = rot((282, 520 + b))
    parts.append(shape(ellipse_d(hip_c[0], hip_c[1], 80, 70), U_COAT, stroke=None))
    parts.append(
        f'<path d="M{hip_c[0] - 84:.1f} {hip_c[1] + 6:.1f} A84 74 0 0 0 {hip_c[0] + 70:.1f} {hip_c[1] + 40:.1f}" fill="none" stroke="{INK}" stroke-width="{OUT}" stroke-linecap="round"/>'
    )
    if burst:
        for x, y, r in ((640, 110, 16), (740, 90, 12), (770, 250, 12)):
            parts.append(shape(star_d(x, y, r * 1.8, r * 0.6, 4, 0), "#ffe6f6", sw=10))
    return group(parts, "translate(-30 0)")


UNITS = {"miner": miner, "golem": golem, "unicorn": unicorn}
