#!/usr/bin/env python3
"""Draws a stage map whole, at half size on the game's sky colour, for looking at a course:
   preview.py STAGE [OUT.png]   (needs Debian's python3 with Pillow)"""

import pathlib
import re
import sys

from PIL import Image

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
TILE, MARGIN, SPACING, COLUMNS = 32, 2, 4, 4


def main():
    stage = int(sys.argv[1])
    out = sys.argv[2] if len(sys.argv) > 2 else f"/tmp/stage_{stage}_preview.png"
    text = (ROOT / "resources" / f"stage_{stage}.tmx").read_text(encoding="utf-8")
    width = int(re.search(r'<map [^>]*\swidth="(\d+)"', text).group(1))
    height = int(re.search(r'<map [^>]*\sheight="(\d+)"', text).group(1))
    sheet = Image.open(ROOT / "resources" / "tileset_with_padding.png").convert("RGBA")
    picture = Image.new("RGBA", (width * TILE, height * TILE), (119, 218, 255, 255))
    for data in re.findall(r"<data encoding=\"csv\">(.*?)</data>", text, re.S):
        gids = [int(g) for g in data.replace("\n", "").split(",")]
        for i, gid in enumerate(gids):
            if gid == 0:
                continue
            local = gid - 1
            sx = MARGIN + (local % COLUMNS) * (TILE + SPACING)
            sy = MARGIN + (local // COLUMNS) * (TILE + SPACING)
            tile = sheet.crop((sx, sy, sx + TILE, sy + TILE))
            picture.alpha_composite(tile, ((i % width) * TILE, (i // width) * TILE))
    picture = picture.resize((width * TILE // 2, height * TILE // 2))
    picture.save(out)
    print(out)


if __name__ == "__main__":
    main()
