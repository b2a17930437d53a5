"""The heads-up bar's pictures, in screen pixels at their own size.

The bar (hud.png) is drawn at (240, 0); the unit buttons (200 x 150) over it at
x 300, 500 and 700, the command heading at 900 and the command icons (30 high)
at x 1100, y 20, 50 and 80. The game writes the cost texts in yellow at y 160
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
    # the command area, from the heading at 900 to past the icons
    body.append(well(896 - HUD_X, -12, 1332 - HUD_X, 122))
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


def command_heading():
    """A war banner over the label ORDERS, at the left end of the command area."""
    body = [line([(30, 8), (30, 118)], INK, 12) + line([(30, 8), (30, 118)], "#a87844", 6)]
    body.append(circle(30, 10, 8, TRIM, sw=3))
    flag = poly_d([(36, 18), (170, 18), (146, 52), (170, 86), (36, 86)])
    body.append(shape(flag, "#3f80d8", sw=5) + f'<path d="{poly_d([(36, 70), (162, 70), (170, 86), (36, 86)])}" fill="#2b5faa"/>')
    # crossed swords on the flag
    for a, b in (((62, 76), (120, 28)), ((120, 76), (62, 28))):
        body.append(line([a, b], INK, 11) + line([a, b], "#e8eef4", 5))
    body.append(line([(58, 60), (74, 74)], INK, 9) + line([(124, 60), (108, 74)], INK, 9))
    ribbon = poly_d([(4, 104), (186, 104), (176, 124), (186, 144), (4, 144), (14, 124)])
    body.append(shape(ribbon, TRIM, sw=4))
    w = word_width("ORDERS", 20)
    body.append(word("ORDERS", 95 - w / 2, 114, 20, fill=WELL, edge="#f8e6b0", weight=3.5))
    return 190, 150, body


COMMANDS = {
    "retreat": ("RETREAT", "#f2ae3e"),
    "defend": ("DEFEND", "#4fa2f0"),
    "attack": ("ATTACK", "#f2604c"),
}


def command_icon(kind):
    """A 220 x 30 plate: a symbol and the command's name, bright enough that the
    grey tint of the commands not in force dims it clearly."""
    text, colour = COMMANDS[kind]
    body = [f'<rect x="2" y="2" width="216" height="26" rx="8" fill="{colour}" stroke="{INK}" stroke-width="3"/>']
    body.append('<rect x="6" y="5" width="208" height="6" rx="3" fill="#ffffff" fill-opacity="0.3"/>')
    if kind == "retreat":
        symbol = poly_d([(8, 15), (20, 5), (20, 11), (34, 11), (34, 19), (20, 19), (20, 25)])
    elif kind == "defend":
        symbol = "M12 6 L30 6 L30 14 Q30 22 21 26 Q12 22 12 14 Z"
    else:
        symbol = poly_d([(8, 13), (26, 13), (26, 9), (36, 15), (26, 21), (26, 17), (8, 17)])
    body.append(shape(symbol, "#ffffff", sw=2.5))
    body.append(word(text, 46, 7, 16, weight=3.2))
    return 220, 30, body


def arrow_mark(direction):
    """A small round badge with an arrow (blue to the left, red to the right)."""
    colour = "#3d8ad6" if direction < 0 else "#d8453a"
    body = [circle(32, 32, 27, colour, sw=4)]
    arrow = [(14, 32), (30, 18), (30, 26), (50, 26), (50, 38), (30, 38), (30, 46)]
    if direction > 0:
        arrow = [(64 - x, y) for x, y in arrow]
    body.append(shape(poly_d(arrow), "#ffffff", sw=3))
    return 64, 64, body
