"""Drawing pieces shared by many pictures: the palette, the seven tile symbols, cartoon faces
for tiles, buttons and panels, sparkles, coins, padlocks, arrows and stroked letters.

Each piece returns SVG element text for an `Svg` document (some add gradients to it)."""

import math

from svg import (circle, dark, ellipse, group, light, mix, path, polygon, rect, scale_about,
                 star_points, translate)

OUTLINE = "#4a2c10"          # the warm dark brown every outline uses
EARTH = "#6f3b07"            # the earth and header brown the screens fill with (111, 59, 7)
SKY = "#c1f4ff"              # the puzzle's sky colour (193, 244, 255)
MENU_BLUE = "#7dd5fa"        # the menus' background (125, 213, 250)
CREAM = "#fff6de"
ORANGE = "#ffb02e"
GREEN = "#5cd65c"
BLUE = "#4fb4ff"
PINK = "#ff7eb0"
PURPLE = "#a46bff"
GOLD = "#ffcf26"

# The seven tile colours, by colour number 1..7, with the symbol that tells them apart without
# colour: red heart, blue drop, green leaf, yellow star, purple moon, orange flower, pink diamond.
TILE_COLOURS = {
    1: ("#ff4d4d", "heart"),
    2: ("#3f8cff", "drop"),
    3: ("#38c94b", "leaf"),
    4: ("#ffd31a", "star"),
    5: ("#a55cff", "moon"),
    6: ("#ff8f1f", "flower"),
    7: ("#ff6fc4", "diamond"),
}


def symbol_shape(kind, **style):
    """The symbol of a tile colour in a 100 x 100 box centred on (50, 50)."""
    if kind == "heart":
        return path("M50,84 C22,64 8,48 14,31 C20,14 42,12 50,29 C58,12 80,14 86,31 "
                    "C92,48 78,64 50,84 Z", **style)
    if kind == "drop":
        return path("M50,10 C60,30 78,44 78,63 A28,27 0 0 1 22,63 C22,44 40,30 50,10 Z", **style)
    if kind == "leaf":
        return group([
            path("M16,84 C14,46 40,16 86,14 C88,58 62,86 16,84 Z", **style),
            path("M22,78 C40,58 56,42 74,26", fill="none", stroke=style.get("stroke", OUTLINE),
                 stroke_width=5, stroke_linecap="round", opacity=0.55),
        ])
    if kind == "star":
        return polygon(star_points(50, 53, 42, 18), stroke_linejoin="round", **style)
    if kind == "moon":
        return path("M62,10 A41,41 0 1 0 90,66 A33,33 0 1 1 62,10 Z", stroke_linejoin="round", **style)
    if kind == "flower":
        petals = [circle(50 + 24 * math.cos(math.radians(a)), 50 + 24 * math.sin(math.radians(a)), 17,
                         **style) for a in range(-90, 270, 72)]
        centre = circle(50, 50, 15, fill=GOLD, stroke=style.get("stroke"), stroke_width=style.get("stroke_width"))
        return group(petals + [centre])
    if kind == "diamond":
        return group([
            polygon([(50, 10), (86, 40), (50, 90), (14, 40)], stroke_linejoin="round", **style),
            path("M14,40 L86,40 M50,10 L36,40 L50,90 L64,40 Z", fill="none",
                 stroke=style.get("stroke", OUTLINE), stroke_width=3, opacity=0.45),
        ])
    raise ValueError(kind)


def gloss(svg, x, y, w, h, r, strength=0.5):
    """A soft white shine over the upper part of a rounded face."""
    fill = svg.linear([(0, "#ffffff", strength), (1, "#ffffff", 0)])
    return rect(x + w * 0.08, y + h * 0.05, w * 0.84, h * 0.42, rx=max(1, r * 0.8), fill=fill)


def tile_face(svg, colour, x, y, size, radius=None, symbol=None, bright=0.0):
    """A square candy tile: gradient body, dark outline, shine and its white symbol."""
    r = radius if radius is not None else size * 0.22
    base = light(colour, bright) if bright else colour
    body = svg.linear([(0, light(base, 0.35)), (0.55, base), (1, dark(base, 0.18))])
    sw = max(2, size * 0.04)
    parts = [
        rect(x, y + size * 0.05, size, size, rx=r, fill=dark(colour, 0.55), opacity=0.35),
        rect(x, y, size, size * 0.97, rx=r, fill=body, stroke=dark(colour, 0.5), stroke_width=sw),
        gloss(svg, x, y, size, size, r, 0.55),
    ]
    if symbol:
        s = size * 0.64 / 100.0
        parts.append(group([symbol_shape(symbol, fill="#ffffff", stroke=dark(colour, 0.45),
                                         stroke_width=6)],
                           transform="%s scale(%s)" % (translate(x + size * 0.18, y + size * 0.17), round(s, 4))))
    return group(parts)


def button_face(svg, x, y, w, h, colour, radius=None, lip=None, outline=OUTLINE, flat_middle=False):
    """A raised cartoon button: a darker lip under a gradient face with an outline and shine.
    With flat_middle the face keeps one colour through its middle rows, so that a nine-slice
    stretch of those rows shows no band."""
    r = radius if radius is not None else min(w, h) * 0.3
    lip = lip if lip is not None else max(3, round(h * 0.07))
    if flat_middle:
        face = svg.linear([(0, light(colour, 0.4)), (0.35, colour), (0.65, colour), (1, dark(colour, 0.12))])
    else:
        face = svg.linear([(0, light(colour, 0.4)), (0.6, colour), (1, dark(colour, 0.12))])
    sw = max(2, min(w, h) * 0.035)
    inset = sw / 2 + 0.5
    return group([
        rect(x + inset, y + inset + lip, w - 2 * inset, h - 2 * inset - lip, rx=r, fill=dark(colour, 0.35),
             stroke=outline, stroke_width=sw),
        rect(x + inset, y + inset, w - 2 * inset, h - 2 * inset - lip, rx=r, fill=face, stroke=outline,
             stroke_width=sw),
        rect(x + inset + r * 0.5, y + inset + sw, w - 2 * inset - r, min(h * 0.22, r * 0.9), rx=min(h * 0.11, r * 0.45),
             fill="#ffffff", opacity=0.35),
    ])


def panel_face(svg, x, y, w, h, colour=CREAM, border=ORANGE, radius=26, border_w=10):
    """A dialog panel: a coloured frame around a light face, with a soft shadow."""
    inner = svg.linear([(0, light(colour, 0.5)), (1, colour)])
    return group([
        rect(x + 4, y + 8, w - 8, h - 10, rx=radius, fill="#000000", opacity=0.18),
        rect(x + 2, y + 2, w - 4, h - 8, rx=radius, fill=border, stroke=OUTLINE, stroke_width=4),
        rect(x + 2 + border_w, y + 2 + border_w, w - 4 - 2 * border_w, h - 8 - 2 * border_w,
             rx=max(4, radius - border_w), fill=inner, stroke=dark(border, 0.3), stroke_width=2),
    ])


def sparkle(cx, cy, r, colour="#ffffff", rot=0.0, opacity=1.0):
    """A four-pointed twinkle."""
    return polygon(star_points(cx, cy, r, r * 0.28, n=4, rot=rot - 90), fill=colour, opacity=opacity)


def coin(svg, cx, cy, r, colour=GOLD, mark="star"):
    face = svg.radial([(0, light(colour, 0.55)), (0.7, colour), (1, dark(colour, 0.15))], cx=0.4, cy=0.35, r=0.7)
    parts = [
        circle(cx, cy + r * 0.08, r, fill=dark(colour, 0.45)),
        circle(cx, cy, r, fill=face, stroke=dark(colour, 0.55), stroke_width=max(1.2, r * 0.12)),
        circle(cx, cy, r * 0.68, fill="none", stroke=dark(colour, 0.25), stroke_width=max(1, r * 0.08)),
    ]
    if mark == "star":
        parts.append(polygon(star_points(cx, cy + r * 0.04, r * 0.46, r * 0.2), fill=light(colour, 0.7),
                             stroke=dark(colour, 0.35), stroke_width=max(0.8, r * 0.06)))
    parts.append(ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.25, r * 0.14, fill="#ffffff", opacity=0.7))
    return group(parts)


def padlock(svg, cx, cy, h, colour="#ffc233"):
    """A padlock h tall centred on (cx, cy)."""
    w = h * 0.8
    body_h = h * 0.58
    bx, by = cx - w / 2, cy + h / 2 - body_h
    sw = max(1.5, h * 0.05)
    shackle = path("M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s L%s,%s" % (
        cx - w * 0.3, by + 2, cx - w * 0.3, cy - h / 2 + w * 0.3, w * 0.3, w * 0.3,
        cx + w * 0.3, cy - h / 2 + w * 0.3, cx + w * 0.3, by + 2),
        fill="none", stroke="#8e9aa8", stroke_width=h * 0.12, stroke_linecap="round")
    shackle_o = path("M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s L%s,%s" % (
        cx - w * 0.3, by + 2, cx - w * 0.3, cy - h / 2 + w * 0.3, w * 0.3, w * 0.3,
        cx + w * 0.3, cy - h / 2 + w * 0.3, cx + w * 0.3, by + 2),
        fill="none", stroke=OUTLINE, stroke_width=h * 0.12 + 2 * sw, stroke_linecap="round")
    body = svg.linear([(0, light(colour, 0.4)), (1, dark(colour, 0.15))])
    return group([
        shackle_o, shackle,
        rect(bx, by, w, body_h, rx=h * 0.1, fill=body, stroke=OUTLINE, stroke_width=sw),
        circle(cx, by + body_h * 0.42, h * 0.08, fill=OUTLINE),
        rect(cx - h * 0.03, by + body_h * 0.42, h * 0.06, body_h * 0.32, fill=OUTLINE),
        rect(bx + w * 0.12, by + body_h * 0.1, w * 0.76, body_h * 0.18, rx=h * 0.04, fill="#ffffff", opacity=0.4),
    ])


def arrow_shape(length, width, head, **style):
    """A fat arrow pointing right, its tail at x 0 and tip at x length, centred on y 0."""
    shaft = width * 0.5
    pts = [(0, -shaft / 2), (length - head, -shaft / 2), (length - head, -width / 2), (length, 0),
           (length - head, width / 2), (length - head, shaft / 2), (0, shaft / 2)]
    return polygon(pts, stroke_linejoin="round", **style)


# Letters as stroke paths on a 10 x 14 grid (no font is needed to draw them).
LETTERS = {
    "N": "M0,14 L0,0 L10,14 L10,0",
    "E": "M10,0 L0,0 L0,14 L10,14 M0,7 L8,7",
    "W": "M0,0 L2.5,14 L5,5 L7.5,14 L10,0",
}


def stroked_word(word, x, y, height, colour="#ffffff", outline=OUTLINE):
    """The word drawn with round strokes, its top-left at (x, y)."""
    s = height / 14.0
    gap = 13
    parts_o, parts_c = [], []
    for i, ch in enumerate(word):
        d = LETTERS[ch]
        tf = "%s scale(%s)" % (translate(x + i * gap * s, y), round(s, 4))
        parts_o.append(path(d, transform=tf, fill="none", stroke=outline, stroke_width=round(5.2, 2),
                            stroke_linecap="round", stroke_linejoin="round"))
        parts_c.append(path(d, transform=tf, fill="none", stroke=colour, stroke_width=2.6,
                            stroke_linecap="round", stroke_linejoin="round"))
    return group(parts_o + parts_c)


def word_width(word, height):
    return (len(word) * 13 - 3) * height / 14.0


def scaled(elements, cx, cy, s):
    return group(elements, transform=scale_about(cx, cy, s))


