"""Makes the desktop player's icons from the game's own icon drawing (art_icons.app_icon, the same
one as resources/app_icon.png): the SVG itself and PNGs at the sizes desktops ask for, into
desktop/icons/, where the install picks them up.

    /usr/bin/python3 tools/pictures/desktop_icons.py [--out DIR]

Needs rsvg-convert and Pillow (tools/setup.sh --data); the same drawing gives the same bytes."""

import argparse
import os

from art_icons import app_icon
from render import png_bytes, svg_to_image

SIZES = (48, 64, 128, 256)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "desktop", "icons"))
    out = parser.parse_args().out
    os.makedirs(out, exist_ok=True)
    svg = app_icon()
    with open(os.path.join(out, "icon.svg"), "w", encoding="utf-8", newline="\n") as f:
        f.write(svg)
    for size in SIZES:
        with open(os.path.join(out, "icon-%d.png" % size), "wb") as f:
            f.write(png_bytes(svg_to_image(svg, size, size)))
    print("desktop icons: icon.svg and %s in %s" % (", ".join("%dpx" % s for s in SIZES), os.path.normpath(out)))


if __name__ == "__main__":
    main()
