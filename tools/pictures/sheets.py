"""Packs frames into sprite-sheet atlases and writes their property lists.

Every frame gets a 2-pixel border filled by repeating its own edge pixels, so a texture filter
that reaches past a frame's edge reads the frame's colours and never its neighbour's (no bleeding).
Frames are packed on shelves, tallest first and then by name, which keeps the layout the same
from run to run."""

from PIL import Image

PAD = 2
MAX_WIDTH = 1024


def extrude(image, pad):
    """The image with `pad` pixels added on each side, copied from its outermost rows/columns."""
    w, h = image.size
    out = Image.new("RGBA", (w + 2 * pad, h + 2 * pad), (0, 0, 0, 0))
    out.paste(image, (pad, pad))
    top, bottom = image.crop((0, 0, w, 1)), image.crop((0, h - 1, w, h))
    for i in range(pad):
        out.paste(top, (pad, i))
        out.paste(bottom, (pad, pad + h + i))
    left, right = out.crop((pad, 0, pad + 1, h + 2 * pad)), out.crop((pad + w - 1, 0, pad + w, h + 2 * pad))
    for i in range(pad):
        out.paste(left, (i, 0))
        out.paste(right, (pad + w + i, 0))
    return out


def shelf_layout(sizes):
    """Positions (x, y) of the frames' top-left corners for {name: (w, h)}, and the atlas size."""
    order = sorted(sizes, key=lambda n: (-sizes[n][1], n))
    x = y = shelf_h = width = 0
    placed = {}
    for name in order:
        w, h = sizes[name][0] + 2 * PAD, sizes[name][1] + 2 * PAD
        if x + w > MAX_WIDTH:
            x, y, shelf_h = 0, y + shelf_h, 0
        placed[name] = (x + PAD, y + PAD)
        x += w
        shelf_h = max(shelf_h, h)
        width = max(width, x)
    return placed, (width, y + shelf_h)


def grid_layout(names, tile, columns):
    """A tileset grid for tile maps: margin 2 and spacing 4 (2 on each side of every tile), in
    the given order, row by row."""
    placed = {}
    for i, name in enumerate(names):
        col, row = i % columns, i // columns
        placed[name] = (PAD + col * (tile + 2 * PAD), PAD + row * (tile + 2 * PAD))
    rows = (len(names) + columns - 1) // columns
    return placed, (columns * (tile + 2 * PAD), rows * (tile + 2 * PAD))


def build_atlas(images, placed, size):
    atlas = Image.new("RGBA", size, (0, 0, 0, 0))
    for name in sorted(placed):
        x, y = placed[name]
        atlas.paste(extrude(images[name], PAD), (x - PAD, y - PAD))
    return atlas


def sheet_plist(atlas_name, images, placed, size):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<plist version="1.0">',
        "<dict>",
        "    <key>frames</key>",
        "    <dict>",
    ]
    for name in sorted(placed):
        x, y = placed[name]
        w, h = images[name].size
        lines += [
            "        <key>%s</key>" % name,
            "        <dict>",
            "            <key>frame</key>",
            "            <string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
            "            <key>offset</key>",
            "            <string>{0,0}</string>",
            "            <key>sourceSize</key>",
            "            <string>{%d,%d}</string>" % (w, h),
            "        </dict>",
        ]
    lines += [
        "    </dict>",
        "    <key>metadata</key>",
        "    <dict>",
        "        <key>format</key>",
        "        <integer>1</integer>",
        "        <key>size</key>",
        "        <string>{%d,%d}</string>" % size,
        "        <key>textureFileName</key>",
        "        <string>%s</string>" % atlas_name,
        "    </dict>",
        "</dict>",
        "</plist>",
    ]
    return "\n".join(lines) + "\n"
