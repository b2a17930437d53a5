#!/usr/bin/python3
"""Makes every picture under assets/ from the drawings in this folder.

Each picture is written as SVG, rendered with rsvg-convert (Debian: librsvg2-bin)
and compressed with optipng (Debian: optipng). Nothing here is random beyond a
fixed-seed sequence, so two runs give the same files.

    /usr/bin/python3 art/make_assets.py            # every picture
    /usr/bin/python3 art/make_assets.py orb.png    # only the named ones
"""

import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # leave no caches in the clone

import bases  # noqa: E402
import scenery  # noqa: E402
import ui  # noqa: E402
import units  # noqa: E402
from svgkit import document, group  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CELL = 800
COLUMNS = 11  # idle 0, walk 1-4, attack 5-8, mine 9-10


def sheet(draw, row, columns):
    """A sprite sheet: the unit's cells in the row of its type, rows above it empty."""
    body = []
    for column in range(columns):
        cid = f"sheet{column}"
        x, y = CELL * column, CELL * row
        body.append(f'<clipPath id="{cid}"><rect x="0" y="0" width="{CELL}" height="{CELL}"/></clipPath>')
        body.append(group([group([draw(column)], extra=f' clip-path="url(#{cid})"')], f"translate({x} {y})"))
    return CELL * columns, CELL * (row + 1), body


def strip(kind, team=None):
    return bases.CELL_W * bases.CELLS, bases.CELL_H, bases.named_strip(kind, team)


PICTURES = {
    "minersheet.png": lambda: sheet(units.miner, 0, 2),
    "earthsheet.png": lambda: sheet(units.golem, 1, COLUMNS),
    "unisheet.png": lambda: sheet(units.unicorn, 3, COLUMNS),
    "orb.png": lambda: strip("living", "computer"),
    "orb_alt.png": lambda: strip("living", "player"),
    "orb_dead.png": lambda: strip("dead", "computer"),
    "orb_alt_dead.png": lambda: strip("dead", "player"),
    "orb_crack.png": lambda: strip("crack"),
    "projectile.png": lambda: (72, 40, bases.projectile()),
    "grave.png": lambda: (800, 800, bases.grave()),
    "vemb/final.png": lambda: (800, 800, bases.alternate()),
    "bgbg.png": scenery.far_background,
    "bg.png": scenery.near_background,
    "ui/hud.png": ui.hud,
    "ui/icon.png": lambda: ui.unit_button(units.miner),
    "ui/icon1.png": lambda: ui.unit_button(units.golem),
    "ui/icon2.png": lambda: ui.unit_button(units.unicorn),
    "ui/icon3.png": ui.command_area,
    "ui/icm.png": lambda: ui.command_icon("attack"),
    "ui/icm2.png": lambda: ui.command_icon("defend"),
    "ui/icm3.png": lambda: ui.command_icon("retreat"),
    "ui/lhr.png": lambda: ui.arrow_mark(-1),
    "ui/rhb.png": lambda: ui.arrow_mark(1),
}


def write_svg(name, workdir):
    width, height, body = PICTURES[name]()
    svg_path = os.path.join(workdir, name.replace("/", "_") + ".svg")
    with open(svg_path, "w") as f:
        f.write(document(width, height, body))
    return svg_path


def render(name, svg_path):
    raw_path = svg_path + ".png"
    out_path = os.path.join(ROOT, "assets", name)
    subprocess.run(["rsvg-convert", "--format=png", "-o", raw_path, svg_path], check=True)
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    if os.path.exists(out_path):
        os.remove(out_path)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", "-out", out_path, raw_path], check=True)
    return name, os.path.getsize(out_path)


def main(names):
    unknown = [n for n in names if n not in PICTURES]
    if unknown:
        sys.exit(f"unknown pictures: {' '.join(unknown)}")
    names = names or list(PICTURES)
    with tempfile.TemporaryDirectory() as workdir:
        # drawing numbers its clip paths in turn, so it runs in one thread
        svgs = [write_svg(name, workdir) for name in names]
        with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            for name, size in pool.map(render, names, svgs):
                print(f"{size:>9}  assets/{name}")


if __name__ == "__main__":
    main(sys.argv[1:])
