"""Backgrounds and boards: sky, cloud band, ground strip, the startup picture, the title board,
the header bar, the action stage's tileset and the soft particle."""

import math

from art_runner import runner_frame
from art_tiles import bomb, colour_tile, ring_tile
from parts import (CREAM, EARTH, GOLD, OUTLINE, SKY, TILE_COLOURS, coin, sparkle, tile_face)
from svg import Svg, circle, dark, ellipse, group, light, path, polygon, rect, star_points

SKY_TOP = "#5cc2ff"


def cloud_shape(cx, cy, s, **style):
    puffs = [(-0.9, 0.15, 0.45), (-0.45, -0.2, 0.6), (0.15, -0.35, 0.7), (0.7, -0.05, 0.5), (1.0, 0.2, 0.35)]
    parts = [ellipse(cx, cy + s * 0.25, s * 1.3, s * 0.35, **style)]
    parts += [circle(cx + dx * s, cy + dy * s, r * s, **style) for dx, dy, r in puffs]
    return group(parts)


def sky():
    """640 x 480, deep blue at the top fading into the screens' sky colour (193, 244, 255) at the
    foot, where a plain fill or the cloud band carries on."""
    w, h = 640, 480
    svg = Svg(w, h)
    svg.add(rect(0, 0, w, h, fill=svg.linear([(0, SKY_TOP), (0.75, SKY), (1, SKY)])))
    svg.add(circle(560, 70, 60, fill=svg.radial([(0, "#fffbe0", 0.9), (1, "#fffbe0", 0)])))
    svg.add(circle(560, 70, 30, fill="#fff3a8"))
    for cx, cy, s in ((110, 120, 42), (380, 200, 30), (250, 70, 22)):
        svg.add(cloud_shape(cx, cy, s, fill="#ffffff", opacity=0.8))
    return svg.text()


def cloud_band():
    """640 x 120: fluffy clouds whose solid lower half hides the puzzle's reserve rows at the
    board's top edge (the sky picture starts 20 points higher)."""
    w, h = 640, 120
    svg = Svg(w, h)
    shade = "#e3f4ff"
    svg.add(rect(0, 70, w, 50, fill=shade))
    for i, (cx, cy, s) in enumerate(((20, 72, 46), (120, 58, 52), (235, 74, 44), (330, 54, 56), (440, 70, 46),
                                     (540, 56, 54), (640, 70, 46))):
        svg.add(cloud_shape(cx, cy + 6, s, fill=shade))
    for i, (cx, cy, s) in enumerate(((20, 80, 40), (120, 66, 46), (235, 82, 38), (330, 62, 50), (440, 78, 40),
                                     (540, 64, 48), (640, 78, 40))):
        svg.add(cloud_shape(cx, cy + 10, s, fill="#ffffff"))
    svg.add(rect(0, 96, w, 24, fill="#ffffff"))
    return svg.text()


def ground():
    """640 x 80: a grass edge over the earth; its lower 40 points are the screens' earth brown
    (111, 59, 7), because bars and bands overlap them."""
    w, h = 640, 80
    svg = Svg(w, h)
    svg.add(rect(0, 22, w, 58, fill=svg.linear([(0, "#8a4f12"), (0.4, EARTH), (1, EARTH)])))
    for i in range(16):
        x = 20 + i * 40 + (i % 3) * 5
        svg.add(ellipse(x, 48 + (i % 2) * 8, 7, 4, fill=dark(EARTH, 0.25), opacity=0.6))
    grass = svg.linear([(0, "#8fea5a"), (1, "#3fae2c")])
    bumps = "M0,30 " + " ".join("Q%d,%d %d,30" % (x + 10, 40, x + 20) for x in range(0, 640, 20)) + " L640,0 L0,0 Z"
    svg.add(rect(0, 4, w, 22, fill=grass))
    svg.add(path(bumps.replace("L640,0 L0,0", "L640,6 L0,6"), fill=grass, stroke="#2e8a22", stroke_width=2))
    svg.add(rect(0, 0, w, 6, fill="#a8f47a"))
    for i in range(12):
        x = 30 + i * 54
        svg.add(path("M%d,10 l4,-9 l4,9" % x, fill="#6fd64a"))
    return svg.text()


def title_board():
    """The title board, 600 x 220: a cream sign with a frame of tile colours, centred title
    (52 pt) and the version in its bottom-right corner (25 in, 20 up)."""
    w, h = 600, 220
    svg = Svg(w, h)
    svg.add(rect(6, 12, w - 12, h - 14, rx=34, fill="#000000", opacity=0.18))
    svg.add(rect(4, 4, w - 8, h - 12, rx=34, fill=GOLD, stroke=OUTLINE, stroke_width=5))
    svg.add(rect(18, 18, w - 36, h - 40, rx=24, fill=svg.linear([(0, "#ffffff"), (1, CREAM)]),
                 stroke=dark(GOLD, 0.3), stroke_width=3))
    for i in range(14):
        colour = TILE_COLOURS[i % 7 + 1][0]
        x = 40 + i * 40
        svg.add(circle(x, 11, 5, fill=colour, stroke=OUTLINE, stroke_width=1.5))
        svg.add(circle(x, h - 15, 5, fill=colour, stroke=OUTLINE, stroke_width=1.5))
    for x, y in ((40, 50), (w - 40, 50)):
        svg.add(polygon(star_points(x, y, 16, 7), fill=GOLD, stroke=OUTLINE, stroke_width=2))
    return svg.text()


def menu_header():
    """The header bar, 640 x 114 (also the result screens' bottom bar): light plates behind the
    title (x 160, y 85), the purse (x 500, y 85) and the level row (y 30)."""
    w, h = 640, 114
    svg = Svg(w, h)
    svg.add(rect(0, 0, w, h, fill=svg.linear([(0, "#8a4f12"), (1, EARTH)])))
    svg.add(rect(0, h - 4, w, 4, fill=dark(EARTH, 0.3)))
    plate = dict(fill=CREAM, stroke=OUTLINE, stroke_width=2.5)
    svg.add(rect(8, 6, 304, 46, rx=16, **plate))
    svg.add(rect(328, 6, 304, 46, rx=16, **plate))
    svg.add(svg_coin_at(svg, 352, 29))
    svg.add(rect(6, 60, w - 12, 48, rx=16, fill=light(CREAM, 0.3), stroke=OUTLINE, stroke_width=2.5))
    return svg.text()


def svg_coin_at(svg, x, y):
    return coin(svg, x, y, 14)


def default_image():
    """The startup picture, 640 x 1252 (the tallest canvas); what matters sits in the middle
    960 rows, which every canvas shows. A sunny sky, the ring with the seven tiles around it and
    the runner on the grass."""
    w, h = 640, 1252
    svg = Svg(w, h)
    svg.add(rect(0, 0, w, h, fill=svg.linear([(0, SKY_TOP), (0.6, SKY), (1, SKY)])))
    rays = []
    for i in range(16):
        a0, a1 = math.radians(i * 22.5), math.radians(i * 22.5 + 11)
        rays.append(polygon([(320, 560), (320 + 900 * math.cos(a0), 560 + 900 * math.sin(a0)),
                             (320 + 900 * math.cos(a1), 560 + 900 * math.sin(a1))], fill="#ffffff", opacity=0.16))
    svg.add(*rays)
    for cx, cy, s in ((110, 260, 60), (520, 330, 48), (160, 880, 50), (520, 820, 58)):
        svg.add(cloud_shape(cx, cy, s, fill="#ffffff", opacity=0.9))
    svg.add(circle(320, 560, 250, fill=svg.radial([(0, "#fffbe0", 0.95), (1, "#fffbe0", 0)])))
    for i in range(7):
        a = math.radians(-90 + i * 360 / 7)
        x, y = 320 + 175 * math.cos(a), 560 + 175 * math.sin(a)
        svg.add('<g transform="translate(%.2f %.2f) scale(1.15)">%s</g>' % (x - 50.6, y - 50.6, _inner(colour_tile(i + 1, 0))))
    svg.add('<g transform="translate(200 440) scale(2.7)">%s</g>' % _inner(ring_tile(0)))
    for i in range(10):
        a = math.radians(i * 36 + 10)
        svg.add(sparkle(320 + 265 * math.cos(a), 560 + 265 * math.sin(a), 14, "#ffffff"))
    svg.add(rect(0, 1000, w, 252, fill=EARTH))
    svg.add('<g transform="translate(0 960)">%s</g>' % _inner(ground()))
    svg.add('<g transform="translate(250 816) scale(2.4)">%s</g>' % _inner(runner_frame(1)))
    svg.add('<g transform="translate(440 860) scale(1.1)">%s</g>' % _inner(bomb(0)))
    return svg.text()


def _inner(svg_text):
    """The content of another picture's document, to draw it inside this one. Its ids are
    renamed so they cannot clash with the host's."""
    start = svg_text.index(">") + 1
    end = svg_text.rindex("</svg>")
    body = svg_text[start:end]
    _inner.count += 1
    prefix = "n%d" % _inner.count
    body = body.replace('id="', 'id="%s' % prefix).replace("url(#", "url(#%s" % prefix)
    return body


_inner.count = 0


TILESET_TILE = 32
TILESET = [
    # name, properties the maps are meant to give it
    ("action_grass_left", "collision"),
    ("action_grass", "collision"),
    ("action_grass_right", "collision"),
    ("action_dirt", "collision"),
    ("action_brick", "collision"),
    ("action_stone", "collision"),
    ("action_bonus", "collision"),
    ("action_ice", "down_collision"),
    ("action_plank_left", "up_collision"),
    ("action_plank", "up_collision"),
    ("action_plank_right", "up_collision"),
    ("action_cloud", "up_collision"),
    ("action_coin", "coin = 1"),
    ("action_coin_big", "coin = 5"),
    ("action_bush", "none (decoration)"),
    ("action_flower", "none (decoration)"),
]


def action_tile(name):
    """One 32 x 32 tile of the action stage's tileset."""
    t = TILESET_TILE
    svg = Svg(t, t)
    dirt = svg.linear([(0, "#a0612a"), (1, "#7a4210")])
    if name.startswith("action_grass") or name == "action_dirt":
        svg.add(rect(0, 0, t, t, fill=dirt))
        for x, y in ((7, 20), (22, 26), (16, 14)):
            svg.add(ellipse(x, y, 3, 2, fill="#5e300a", opacity=0.7))
        if name != "action_dirt":
            svg.add(rect(0, 0, t, 10, fill=svg.linear([(0, "#9af066"), (1, "#43b52f")])))
            svg.add(path("M0,10 " + " ".join("Q%d,14 %d,10" % (x + 4, x + 8) for x in range(0, 32, 8)),
                         fill="#43b52f", stroke="#2e8a22", stroke_width=1))
            if name.endswith("left"):
                svg.add(rect(0, 0, 3, t, fill="#2e8a22", opacity=0.5))
            if name.endswith("right"):
                svg.add(rect(t - 3, 0, 3, t, fill="#2e8a22", opacity=0.5))
    elif name == "action_brick":
        svg.add(rect(0, 0, t, t, fill="#d8643a"))
        for y in (0, 16):
            svg.add(rect(0, y + 7, t, 2, fill="#8a3414"))
        svg.add(rect(0, 15, t, 2, fill="#8a3414"), rect(0, 31, t, 1, fill="#8a3414"))
        for x, y in ((15, 0), (7, 16), (23, 16)):
            svg.add(rect(x, y, 2, 16, fill="#8a3414"))
        svg.add(rect(0, 0, t, 2, fill="#ffffff", opacity=0.3))
    elif name == "action_stone":
        svg.add(rect(0, 0, t, t, fill=svg.linear([(0, "#b9c2cc"), (1, "#7e8893")])))
        svg.add(rect(1, 1, t - 2, t - 2, rx=4, fill="none", stroke="#5d6670", stroke_width=2))
        svg.add(rect(4, 3, 14, 4, rx=2, fill="#ffffff", opacity=0.45))
    elif name == "action_bonus":
        svg.add(rect(0.5, 0.5, t - 1, t - 1, rx=4, fill=svg.linear([(0, "#ffe566"), (1, "#f0a818")]),
                     stroke=OUTLINE, stroke_width=1.5))
        svg.add(polygon(star_points(16, 16.5, 10, 4.5), fill="#ffffff", stroke=OUTLINE, stroke_width=1.2))
    elif name == "action_ice":
        svg.add(rect(0.5, 0.5, t - 1, t - 1, rx=3, fill=svg.linear([(0, "#dff6ff"), (1, "#8fd3f5")]),
                     stroke="#4a9ac4", stroke_width=1.5))
        svg.add(path("M6,8 L12,4 M20,24 L27,19 M6,22 L10,19", stroke="#ffffff", stroke_width=2,
                     stroke_linecap="round"))
    elif name.startswith("action_plank"):
        svg.add(rect(0, 2, t, 12, fill="#c98a4a", stroke="#6b3f14", stroke_width=1.5))
        svg.add(rect(0, 3, t, 3, fill="#ffffff", opacity=0.3))
        if name.endswith("left"):
            svg.add(rect(2, 14, 5, 12, fill="#8a5a2a"))
        if name.endswith("right"):
            svg.add(rect(t - 7, 14, 5, 12, fill="#8a5a2a"))
    elif name == "action_cloud":
        svg.add(cloud_shape(16, 13, 11.5, fill="#9ccbe8"))
        svg.add(cloud_shape(16, 11, 11, fill="#ffffff"))
    elif name == "action_coin":
        svg.add(coin(svg, 16, 16, 11))
    elif name == "action_coin_big":
        svg.add(sparkle(5, 6, 4), sparkle(27, 26, 3.5))
        svg.add(coin(svg, 16, 16, 14, colour="#b27bff"))
    elif name == "action_bush":
        for x, y, r in ((9, 22, 9), (21, 20, 10), (15, 14, 9)):
            svg.add(circle(x, y, r, fill="#3fae2c", stroke="#2e7a22", stroke_width=1.2))
        svg.add(rect(0, 28, t, 4, fill="#3fae2c"))
    elif name == "action_flower":
        svg.add(path("M16,31 L16,16", stroke="#2e8a22", stroke_width=2.5))
        for i in range(5):
            a = math.radians(-90 + i * 72)
            svg.add(circle(16 + 5 * math.cos(a), 12 + 5 * math.sin(a), 4, fill="#ff7eb0", stroke=OUTLINE,
                           stroke_width=0.8))
        svg.add(circle(16, 12, 3, fill=GOLD))
    else:
        raise ValueError(name)
    return svg.text()


def soft_particle():
    """The explosion's particle, 32 x 32: a soft white disc the particle colours tint."""
    svg = Svg(32, 32)
    svg.add(circle(16, 16, 16, fill=svg.radial([(0, "#ffffff", 1), (0.35, "#ffffff", 0.85), (1, "#ffffff", 0)])))
    return svg.text()
