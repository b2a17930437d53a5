"""The heads-up bar's pictures, in screen pixels at their own size.

The bar (hud.png) is drawn at (240, 0); the unit buttons (200 x 150) over it at
x 300, 500 and 700, the command rows at 900 and the command icons over them at
x 1100, y 20, 50 and 80. The game writes the cost texts in yellow at y 160
and the gold at (1400, 45) on the bar's dark wood, and the queue count and the
countdown in black at (X + 60, 100) and (X + 40, 50) on the buttons' light card."""

import math

from svgkit import INK, circle, ellipse_d, group, line, num, poly_d, shape, smooth_d

HUD_X = 240
HUD_W, HUD_H = 1560, 220
BUTTON_XS = (300, 500, 700)
WOOD, WOOD_DARK, WELL, TRIM = "#4d3426", "#3b271c", "#2c1d15", "#d4a23f"
CARD, CARD_EDGE, WINDOW = "#f5e8c6", "#dcc79c", "#d3eaf8"

# A small stroke font on a 4 x 6 grid, for the few words the bar shows.
GLYPHS = {
    "A": [[(0, 6), (0, 2), (2, 0), (4, 2), (4, 6)], [(0, 3.6), (4, 3.6)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "D": [[(0, 0), (0, 6), (2.6, 6), (4, 4.6), (4, 1.4), (2.6, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 3.6)], [(1.4, 2.6), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "1": [[(0.8, 1.4), (2.4, 0), (2.4, 6)], [(0.8, 6), (4, 6)]],
    "2": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2.2), (0, 6), (4, 6)]],
    "3": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)], [(1.4, 3), (3, 3)]],
}


def word(text, x, y, height, fill="#ffffff", edge=INK, weight=3.0):
    """Block letters of the given height with their top-left corner at (x, y)."""
    k = height / 6.0
    strokes = []
    for i, ch in enumerate(text):
        ox = x + i * 6.0 * k
        strokes += [[(ox + gx * k, y + gy * k) for gx, gy in stroke] for stroke in GLYPHS[ch]]
    under = "".join(line(s, edge, weight + 4) for s in strokes)
    over = "".join(line(s, fill, weight) for s in strokes)
    return under + over


def word_width(text, height):
    return (6.0 * len(text) - 2.0) * height / 6.0


def coin(x, y, r):
    return circle(x, y, r, "#ffcf3a", sw=3) + circle(x, y, r * 0.6, "#f0b020", stroke="#b07a10", sw=2) + (
        f'<path d="{ellipse_d(x - r * 0.35, y - r * 0.4, r * 0.28, r * 0.18)}" fill="#fff3b8"/>'
    )


def well(x0, y0, x1, y1):
    return f'<rect x="{num(x0)}" y="{num(y0)}" width="{num(x1 - x0)}" height="{num(y1 - y0)}" rx="12" fill="{WELL}" stroke="{INK}" stroke-width="4"/>'


def hud():
    body = [f'<rect x="4" y="-30" width="{HUD_W - 8}" height="{HUD_H + 26}" rx="24" fill="{WOOD}" stroke="{INK}" stroke-width="6"/>']
    for y in (48, 104, 160):
        body.append(f'<line x1="10" y1="{y}" x2="{HUD_W - 10}" y2="{y}" stroke="{WOOD_DARK}" stroke-width="4"/>')
    for x, y in ((40, 20), (HUD_W - 40, 20), (40, HUD_H - 24), (HUD_W - 40, HUD_H - 24)):
        body.append(circle(x, y, 6, TRIM, sw=3))
    body.append(f'<rect x="14" y="-20" width="{HUD_W - 28}" height="{HUD_H + 4}" rx="16" fill="none" stroke="{TRIM}" stroke-width="3"/>')
    for bx in BUTTON_XS:
        x = bx - HUD_X
        body.append(well(x - 8, -12, x + 208, 156))
        # the plate under the button where the game writes the cost
        body.append(f'<rect x="{x + 10}" y="156" width="180" height="54" rx="12" fill="{WELL}" stroke="{TRIM}" stroke-width="3"/>')
        body.append(coin(x + 36, 182, 15))
    # the command area, around its three rows
    body.append(well(896 - HUD_X, -12, 1332 - HUD_X, COMMAND_ROWS["attack"][1] + 8))
    # the gold counter: a coin stack left of where the number stands
    body.append(f'<rect x="{1340 - HUD_X}" y="24" width="{HUD_W - 1340 + HUD_X - 28}" height="92" rx="16" fill="{WELL}" stroke="{TRIM}" stroke-width="3"/>')
    for k, dy in enumerate((28, 14, 0)):
        body.append(shape(ellipse_d(1368 - HUD_X, 58 + dy + 22, 20, 9), "#e0a820", sw=3))
    body.append(coin(1368 - HUD_X, 64, 18))
    return HUD_W, HUD_H, body


def faint_mark(kind):
    """A light emblem on a button's card behind where its numbers go."""
    colour = CARD_EDGE
    if kind == "pick":
        return line([(40, 120), (96, 40)], colour, 10) + f'<path d="M58 30 Q100 24 128 52 Q96 42 70 46 Z" fill="{colour}"/>'
    if kind == "fist":
        return f'<path d="{smooth_d([(40, 60), (100, 44), (120, 80), (100, 120), (50, 120), (34, 90)], tension=0.6)}" fill="{colour}"/>'
    pts = []


    for i in range(10):
        r = 44 if i % 2 == 0 else 18
        a = math.radians(-90 + 36 * i)
        pts.append((80 + r * math.cos(a), 82 + r * math.sin(a)))
    return f'<path d="{poly_d(pts)}" fill="{colour}"/>'


PORTRAITS = {
    # drawing function name: (scale, centre of the view in the unit's cell, emblem)
    "miner": (0.25, (392, 560), "pick"),
    "golem": (0.29, (450, 420), "fist"),
    "unicorn": (0.34, (590, 330), "star"),
}


def unit_button(draw):
    s, (cx, cy), mark = PORTRAITS[draw.__name__]
    win = (106, 12, 190, 138)
    body = [f'<rect x="3" y="3" width="194" height="144" rx="14" fill="{CARD}" stroke="{INK}" stroke-width="6"/>']
    body.append(f'<rect x="11" y="11" width="178" height="128" rx="8" fill="none" stroke="{CARD_EDGE}" stroke-width="3"/>')
    body.append(faint_mark(mark))
    wx, wy = (win[0] + win[2]) / 2, (win[1] + win[3]) / 2
    body.append(f'<clipPath id="portrait"><rect x="{win[0]}" y="{win[1]}" width="{win[2] - win[0]}" height="{win[3] - win[1]}" rx="8"/></clipPath>')
    body.append(
        f'<g clip-path="url(#portrait)"><rect x="0" y="0" width="200" height="150" fill="{WINDOW}"/>'
        f'<rect x="0" y="{win[3] - 26}" width="200" height="40" fill="#a7d07c"/>'
        + group([draw(0)], f"translate({num(wx - cx * s)} {num(wy - cy * s)}) scale({s})")
        + "</g>"
    )
    body.append(f'<rect x="{win[0]}" y="{win[1]}" width="{win[2] - win[0]}" height="{win[3] - win[1]}" rx="8" fill="none" stroke="{INK}" stroke-width="4"/>')
    return 200, 150, body


# The command area in screen pixels. A left click there gives a command by its
# row of pixels: retreat at y 1..49, defend at 50..89, attack at 90..150; x 900
# itself still belongs to the ranged button. Each command has a row (top and
# bottom edge) well inside its band, transparent gaps between them, and its
# icon, drawn at x 1100 and the given y, centred on its row.
COMMAND_AREA_X = 900
COMMAND_ROW_X = (904, 1320)  # clear of the gold counter from 1340
COMMAND_ICON_X = 1100
COMMAND_ICON_W, COMMAND_PLATE_H = 210, 24
COMMAND_ROWS = {"retreat": (15, 49), "defend": (55, 89), "attack": (95, 129)}
COMMAND_ICON_Y = {"retreat": 20, "defend": 50, "attack": 80}
COMMANDS = {
    # name, colour, key
    "retreat": ("RETREAT", "#f2ae3e", "1"),
    "defend": ("DEFEND", "#4fa2f0", "2"),
    "attack": ("ATTACK", "#f2604c", "3"),
}
ROW_WOOD, ROW_LIGHT = "#6e4c36", "#8a6446"


def plate_top(kind):
    """The screen y of the top edge of the command's icon plate."""
    top, bottom = COMMAND_ROWS[kind]
    return (top + bottom - COMMAND_PLATE_H) // 2


def chevron(x, y, h, direction, colour):
    """A chevron of height h with its tip at (x, y), pointing left (-1) or right (1)."""
    w = h * 0.45 * direction
    t = h * 0.32 * direction
    outline = [(x - w, y - h / 2), (x, y), (x - w, y + h / 2), (x - w - t, y + h / 2), (x - t, y), (x - w - t, y - h / 2)]
    return shape(poly_d(outline), colour, sw=2.5)


def row_sign(kind, x0, x1, cy):
    """Between the key and the icon: which way the army goes on this command."""
    colour = COMMANDS[kind][1]
    h = 20
    if kind == "retreat":
        return "".join(chevron(x0 + 10 + 34 * i, cy, h, -1, colour) for i in range(3))
    if kind == "attack":
        return "".join(chevron(x1 - 10 - 34 * i, cy, h, 1, colour) for i in range(3))
    # defend: the army comes up to a wall and holds there
    mid = (x0 + x1) / 2
    wall = f'<rect x="{num(mid - 6)}" y="{num(cy - 12)}" width="12" height="24" rx="2" fill="{colour}" stroke="{INK}" stroke-width="2.5"/>'
    return chevron(mid - 14, cy, h, 1, colour) + wall + chevron(mid + 14, cy, h, -1, colour)


def key_cap(x, y, size, label):
    """A keyboard key seen from the front: a light face on a darker base."""
    base = f'<rect x="{num(x)}" y="{num(y)}" width="{size}" height="{size}" rx="6" fill="{CARD_EDGE}" stroke="{INK}" stroke-width="2.5"/>'
    face = f'<rect x="{num(x + 3)}" y="{num(y + 2)}" width="{size - 6}" height="{size - 8}" rx="4" fill="{CARD}"/>'
    h = 14
    glyph = word(label, x + (size - word_width(label, h)) / 2, y + 2 + (size - 8 - h) / 2, h, fill=INK, edge=CARD, weight=2.6)
    return base + face + glyph


def command_area():
    """The command area: a wooden row for each command, in its click band, with the
    key that gives it and the way the army goes; the icons lie over the rows' right ends."""
    x0, x1 = (x - COMMAND_AREA_X for x in COMMAND_ROW_X)
    body = []
    for kind, (top, bottom) in COMMAND_ROWS.items():
        # the stroke lies inside the edges, so the row covers exactly top..bottom - 1
        body.append(
            f'<rect x="{num(x0 + 1.5)}" y="{num(top + 1.5)}" width="{x1 - x0 - 3}" height="{bottom - top - 3}"'
            f' rx="9" fill="{ROW_WOOD}" stroke="{INK}" stroke-width="3"/>'
        )
        body.append(f'<rect x="{x0 + 6}" y="{top + 5}" width="{x1 - x0 - 12}" height="4" rx="2" fill="{ROW_LIGHT}"/>')
        size = bottom - top - 8
        body.append(key_cap(x0 + 8, top + 4, size, COMMANDS[kind][2]))
        sign_x0 = x0 + 8 + size + 12
        sign_x1 = COMMAND_ICON_X - COMMAND_AREA_X - 10
        body.append(row_sign(kind, sign_x0, sign_x1, (top + bottom) / 2))
    return x1 + 2, COMMAND_ROWS["attack"][1] + 2, body


def command_icon(kind):
    """A plate with a symbol and the command's name, bright enough that the grey
    tint of the commands not in force dims it clearly. The picture starts at the
    game's drawing position and holds the plate at its row's height."""
    text, colour, _ = COMMANDS[kind]
    y = plate_top(kind) - COMMAND_ICON_Y[kind]
    w, h = COMMAND_ICON_W, COMMAND_PLATE_H
    body = [f'<rect x="1.5" y="{num(y + 1.5)}" width="{w - 3}" height="{h - 3}" rx="7" fill="{colour}" stroke="{INK}" stroke-width="3"/>']
    body.append(f'<rect x="6" y="{y + 4}" width="{w - 12}" height="5" rx="2.5" fill="#ffffff" fill-opacity="0.3"/>')
    cy = y + h / 2
    if kind == "retreat":
        symbol = poly_d([(8, cy), (19, cy - 9), (19, cy - 4), (32, cy - 4), (32, cy + 4), (19, cy + 4), (19, cy + 9)])
    elif kind == "defend":
        symbol = f"M11 {num(cy - 8)} L29 {num(cy - 8)} L29 {num(cy - 1)} Q29 {num(cy + 6)} 20 {num(cy + 9)} Q11 {num(cy + 6)} 11 {num(cy - 1)} Z"
    else:
        symbol = poly_d([(8, cy - 2), (24, cy - 2), (24, cy - 7), (34, cy), (24, cy + 7), (24, cy + 2), (8, cy + 2)])
    body.append(shape(symbol, "#ffffff", sw=2.5))
    th = 14
    body.append(word(text, 44, cy - th / 2, th, weight=3.0))
    return w, y + h, body


def arrow_mark(direction):
    """A small round badge with an arrow (blue to the left, red to the right)."""
    colour = "#3d8ad6" if direction < 0 else "#d8453a"
    body = [circle(32, 32, 27, colour, sw=4)]
    arrow = [(14, 32), (30, 18), (30, 26), (50, 26), (50, 38), (30, 38), (30, 46)]
    if direction > 0:
        arrow = [(64 - x, y) for x, y in arrow]
    body.append(shape(poly_d(arrow), "#ffffff", sw=3))
    return 64, 64, body
