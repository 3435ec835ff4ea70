"""Draws a stage map as a small picture: the whole map at its own size (tile by tile, layers in
file order, flips applied), trimmed to the rows that hold something plus a band of sky above, cut into
as many strips from left to right as make it largest, the strips stacked top to bottom with a
dark line between them, on the sky of the action stage inside a rounded frame the shape of the
lock cover."""

from PIL import Image, ImageDraw

import tmx

SKY_TOP = (160, 228, 255, 255)
SKY_BOTTOM = (214, 246, 255, 255)
OUTLINE = (74, 44, 16, 255)
RADIUS = 14
BORDER = 3
# Rows of sky kept above the highest tile, so a stage's tallest platform does not touch the frame.
SKY_ROWS = 2
SUPERSAMPLE = 4
# Pixels of frame colour between two strips, and the most strips a map is cut into.
STRIP_GAP = 3
MAX_STRIPS = 4


def _tile_image(cache, tileset, local_id):
    key = (tileset.image, local_id)
    if key not in cache:
        sheet = cache.setdefault(tileset.image, Image.open(tileset.image).convert("RGBA"))
        cache[key] = sheet.crop(tileset.source_rect(local_id))
    return cache[key]


def _flipped(image, gid):
    if gid & tmx.FLIP_D:
        image = image.transpose(Image.Transpose.TRANSPOSE)
    if gid & tmx.FLIP_H:
        image = image.transpose(Image.Transpose.FLIP_LEFT_RIGHT)
    if gid & tmx.FLIP_V:
        image = image.transpose(Image.Transpose.FLIP_TOP_BOTTOM)
    return image


def render_map(the_map):
    """The map at one pixel a map pixel, transparent where no layer has a tile."""
    out = Image.new("RGBA", (the_map.width * the_map.tile_w, the_map.height * the_map.tile_h), (0, 0, 0, 0))
    cache = {}
    for layer in the_map.layers:
        if not layer.visible:
            continue
        for index, raw in enumerate(layer.gids):
            gid = raw & tmx.GID_MASK
            if gid == 0:
                continue
            tileset = the_map.tileset_for(gid)
            if tileset is None:
                raise tmx.TmxError("%s: layer %s: tile id %d is in no tileset" % (the_map.path, layer.name, gid))
            tile = _flipped(_tile_image(cache, tileset, gid - tileset.firstgid), raw)
            col, row = index % layer.width, index // layer.width
            # A tile taller than the map's cells stands on the cell's bottom edge, as Tiled draws it.
            x = col * the_map.tile_w
            y = (row + 1) * the_map.tile_h - tile.height
            out.alpha_composite(tile, (x, y))
    return out


def used_rows(the_map):
    """(first, last) row from the top holding a tile in any visible layer, or None for an empty map."""
    rows = [index // layer.width for layer in the_map.layers if layer.visible
            for index, raw in enumerate(layer.gids) if raw & tmx.GID_MASK]
    return (min(rows), max(rows)) if rows else None


def _sky(width, height):
    sky = Image.new("RGBA", (width, height))
    draw = ImageDraw.Draw(sky)
    for y in range(height):
        t = y / max(1, height - 1)
        draw.line([(0, y), (width, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM)))
    return sky


def _rounded_mask(width, height, inset):
    big = Image.new("L", (width * SUPERSAMPLE, height * SUPERSAMPLE), 0)
    ImageDraw.Draw(big).rounded_rectangle(
        [inset * SUPERSAMPLE, inset * SUPERSAMPLE, (width - inset) * SUPERSAMPLE - 1, (height - inset) * SUPERSAMPLE - 1],
        radius=(RADIUS - inset) * SUPERSAMPLE, fill=255)
    return big.resize((width, height), Image.Resampling.LANCZOS)


def best_strips(map_w, map_h, box_w, box_h):
    """How many strips (1 .. MAX_STRIPS) show a map_w x map_h picture largest in box_w x box_h,
    and the scale they are drawn at. Fewer strips win a tie."""
    best = None
    for strips in range(1, MAX_STRIPS + 1):
        strip_w = -(-map_w // strips)
        room_h = box_h - (strips - 1) * STRIP_GAP
        if room_h <= 0:
            break
        scale = min(box_w / strip_w, room_h / (strips * map_h))
        if best is None or scale > best[1] + 1e-9:
            best = (strips, scale)
    return best


def picture(the_map, width, height):
    """The stage's picture, `width` x `height` pixels."""
    full = render_map(the_map)
    rows = used_rows(the_map)
    if rows is None:
        raise tmx.TmxError("%s: the map has no tiles to draw" % the_map.path)
    top = max(0, rows[0] - SKY_ROWS) * the_map.tile_h
    full = full.crop((0, top, full.width, (rows[1] + 1) * the_map.tile_h))

    inner_w, inner_h = width - 2 * BORDER, height - 2 * BORDER
    strips, scale = best_strips(full.width, full.height, inner_w, inner_h)
    strip_w = -(-full.width // strips)
    small_w = max(1, round(strip_w * scale))
    small_h = max(1, round(full.height * scale))
    used_h = strips * small_h + (strips - 1) * STRIP_GAP
    inside = _sky(inner_w, inner_h)
    y = (inner_h - used_h) // 2
    for k in range(strips):
        if k > 0:
            inside.paste(Image.new("RGBA", (inner_w, STRIP_GAP), OUTLINE), (0, y))
            y += STRIP_GAP
        piece = Image.new("RGBA", (strip_w, full.height), (0, 0, 0, 0))
        piece.alpha_composite(full.crop((k * strip_w, 0, min(full.width, (k + 1) * strip_w), full.height)))
        band = _sky(inner_w, small_h)
        band.alpha_composite(piece.resize((small_w, small_h), Image.Resampling.LANCZOS), ((inner_w - small_w) // 2, 0))
        inside.paste(band, (0, y))
        y += small_h

    out = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    frame = Image.new("RGBA", (width, height), OUTLINE)
    out.paste(frame, (0, 0), _rounded_mask(width, height, 0))
    content = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    content.paste(inside, (BORDER, BORDER))
    out.paste(content, (0, 0), _rounded_mask(width, height, BORDER))
    return out
