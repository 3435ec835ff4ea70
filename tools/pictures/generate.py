"""Makes every picture, sprite sheet and the particle file of the game from the drawings in this
folder, and the contact sheet and PICTURES.md beside them.

    /usr/bin/python3 tools/pictures/generate.py [--resources DIR] [--docs DIR]

The same sources always give byte-identical files: drawings are plain SVG text rendered by
rsvg-convert, PNGs are rewritten by Pillow without any metadata, sheets are laid out in a fixed
order."""

import argparse
import os
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw, ImageFont

import manifest
import particle
import sheets
from art_scenery import TILESET, TILESET_TILE
from render import png_bytes, svg_to_image

TILESET_COLUMNS = 4


def render_all(pics):
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        images = pool.map(lambda p: svg_to_image(p.draw(), p.width, p.height), pics)
        return {p.name: im for p, im in zip(pics, images)}


def write(path, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode, **({} if mode == "wb" else {"encoding": "utf-8", "newline": "\n"})) as f:
        f.write(data)


def build_sheets(pics, images, out_dir):
    layouts = {}
    for sheet in manifest.SHEETS:
        names = [p.name for p in pics if p.where == sheet]
        frames = {n: images[n] for n in names}
        if sheet == "tileset_with_padding":
            order = [name + ".png" for name, _ in TILESET]
            placed, size = sheets.grid_layout(order, TILESET_TILE, TILESET_COLUMNS)
        else:
            placed, size = sheets.shelf_layout({n: im.size for n, im in frames.items()})
        atlas = sheets.build_atlas(frames, placed, size)
        write(os.path.join(out_dir, sheet + ".png"), png_bytes(atlas))
        write(os.path.join(out_dir, sheet + ".plist"), sheets.sheet_plist(sheet + ".png", frames, placed, size))
        layouts[sheet] = (size, atlas)
    return layouts


def contact_sheet(pics, images, layouts):
    """All pictures on one sheet, each at its own size (large ones scaled to fit 300 points) and
    labelled with its name and size, grouped as they ship: sheet frames first, then files."""
    font = ImageFont.load_default()
    width, limit, gap = 1600, 300, 12
    cells = []
    for p in sorted(pics, key=lambda p: (p.where == manifest.LOOSE, p.where, p.name)):
        im = images[p.name]
        s = min(1.0, limit / im.width, limit / im.height)
        shown = im if s == 1.0 else im.resize((max(1, round(im.width * s)), max(1, round(im.height * s))), Image.LANCZOS)
        label = "%s\n%dx%d%s" % (p.name, p.width, p.height, "" if p.where == manifest.LOOSE else " " + p.where)
        tw = max(int(font.getlength(part)) for part in label.split("\n"))
        cells.append((shown, label, max(shown.width, tw) + gap, shown.height + 30 + gap))
    for sheet, (size, atlas) in sorted(layouts.items()):
        s = min(1.0, 600 / atlas.width, 400 / atlas.height)
        shown = atlas.resize((round(atlas.width * s), round(atlas.height * s)), Image.LANCZOS)
        label = "atlas %s.png\n%dx%d" % (sheet, size[0], size[1])
        tw = max(int(font.getlength(part)) for part in label.split("\n"))
        cells.append((shown, label, max(shown.width, tw) + gap, shown.height + 30 + gap))
    x = y = row_h = 0
    placed = []
    for shown, label, cw, ch in cells:
        if x + cw > width:
            x, y, row_h = 0, y + row_h, 0
        placed.append((shown, label, x, y, cw, ch))
        x += cw
        row_h = max(row_h, ch)
    sheet_im = Image.new("RGBA", (width, y + row_h), (246, 244, 236, 255))
    draw = ImageDraw.Draw(sheet_im)
    for shown, label, x, y, cw, ch in placed:
        draw.rectangle([x + 3, y + 3, x + cw - 4, y + ch - 4], fill=(214, 226, 236, 255))
        sheet_im.alpha_composite(shown, (x + gap // 2, y + gap // 2))
        draw.multiline_text((x + gap // 2, y + ch - gap // 2 - 26), label, fill=(20, 20, 20, 255), font=font)
    return sheet_im


def pictures_md(pics, layouts):
    lines = [
        "# Pictures",
        "",
        "Made by `tools/pictures/generate.sh` (one command; it needs /usr/bin/python3 with Pillow and",
        "rsvg-convert, both from Debian: `tools/setup.sh --data`). It draws every picture as SVG from the",
        "Python drawings in this folder, renders them, packs the sprite sheets, writes the particle file into",
        "`resources/`, and rewrites this table and `contact_sheet.png`. `tools/pictures/check.py` checks the",
        "outputs: names, sizes, sheets, the particle file, and that a fresh run gives the same bytes.",
        "",
        "Sizes are in design points (one point = one pixel of the picture). \"Sized for\" lists the",
        "positions the screens place in and around each picture; where the screens give no size, the size",
        "was chosen to fit those positions.",
        "",
        "Sprite sheets (frame names are the picture names; frames are padded by 2 pixels of their own edge):",
        "",
        "| sheet | atlas | frames |",
        "|---|---|---|",
    ]
    for sheet, (size, _) in sorted(layouts.items()):
        count = sum(1 for p in pics if p.where == sheet)
        lines.append("| %s.plist | %s.png %d x %d | %d |" % (sheet, sheet, size[0], size[1], count))
    lines += [
        "",
        "`tileset_with_padding.png` is also a tile-map tileset: %d x %d tiles, %d columns, margin 2, spacing 4." % (
            TILESET_TILE, TILESET_TILE, TILESET_COLUMNS),
        "Its tiles by id (row by row), with the tile property a stage map is meant to give each:",
        "",
        "| id | tile | property |",
        "|---|---|---|",
    ]
    lines += ["| %d | %s.png | %s |" % (i, name, prop) for i, (name, prop) in enumerate(TILESET)]
    lines += [
        "",
        "`particle_explosion.plist` draws `particle_spark.png`: %s" % " ".join(particle.__doc__.split()),
        "",
        "| picture | size | in | sized for |",
        "|---|---|---|---|",
    ]
    for p in sorted(pics, key=lambda p: (p.where == manifest.LOOSE, p.where, p.name)):
        where = "file" if p.where == manifest.LOOSE else p.where + ".plist"
        lines.append("| %s | %d x %d | %s | %s |" % (p.name, p.width, p.height, where, p.sized_for))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--resources", default=os.path.join(manifest.REPO, "resources"))
    parser.add_argument("--docs", default=manifest.HERE)
    args = parser.parse_args()
    os.makedirs(args.resources, exist_ok=True)
    os.makedirs(args.docs, exist_ok=True)

    pics = manifest.pictures()
    images = render_all(pics)
    for p in pics:
        if p.where == manifest.LOOSE:
            write(os.path.join(args.resources, p.name), png_bytes(images[p.name]))
    layouts = build_sheets(pics, images, args.resources)
    write(os.path.join(args.resources, "particle_explosion.plist"), particle.particle_plist())
    write(os.path.join(args.docs, "contact_sheet.png"), png_bytes(contact_sheet(pics, images, layouts)))
    write(os.path.join(args.docs, "PICTURES.md"), pictures_md(pics, layouts))
    loose = sum(1 for p in pics if p.where == manifest.LOOSE)
    print("pictures: %d files, %d sheet frames in %d sheets, 1 particle file" % (
        loose, len(pics) - loose, len(layouts)))


if __name__ == "__main__":
    main()
