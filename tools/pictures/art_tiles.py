"""The puzzle's pieces: colour tiles with their erase frames, the ring, bombs, lightning, and
the title screen's small blocks."""

import math

from parts import GOLD, OUTLINE, TILE_COLOURS, gloss, scaled, sparkle, symbol_shape, tile_face
from svg import Svg, circle, dark, ellipse, group, light, path, polygon, rect, star_points

SIZE = 88


def colour_tile(colour_no, frame):
    """Colour tile 1..7 (88 x 88). Frame 0 is the still; 1 to 3 pop it: a flash, a shrink with
    twinkles, then a small core inside a ring of sparkles."""
    colour, symbol = TILE_COLOURS[colour_no]
    svg = Svg(SIZE, SIZE)
    face_args = dict(symbol=symbol)
    if frame == 0:
        svg.add(tile_face(svg, colour, 4, 3, 80, **face_args))
    elif frame == 1:
        svg.add(circle(44, 44, 43, fill=svg.radial([(0, "#ffffff", 0.9), (0.7, light(colour, 0.6), 0.6),
                                                     (1, light(colour, 0.6), 0)])))
        svg.add(tile_face(svg, colour, 6, 5, 76, bright=0.5, **face_args))
    elif frame == 2:
        svg.add(scaled([tile_face(svg, colour, 4, 3, 80, bright=0.3, **face_args)], 44, 44, 0.68))
        for i, (dx, dy) in enumerate([(-1, -1), (1, -1), (1, 1), (-1, 1)]):
            svg.add(sparkle(44 + dx * 31, 44 + dy * 31, 10, light(colour, 0.6), rot=15 * i))
    else:
        svg.add(scaled([tile_face(svg, colour, 4, 3, 80, bright=0.6, **face_args)], 44, 44, 0.36))
        for i in range(8):
            a = math.radians(i * 45 + 22.5)
            r = 34 if i % 2 == 0 else 28
            svg.add(sparkle(44 + r * math.cos(a), 44 + r * math.sin(a), 9 if i % 2 == 0 else 6,
                            "#ffffff" if i % 2 else light(colour, 0.45), rot=i * 20))
    return svg.text()


def ring_tile(frame):
    """The ring the player drags: a rainbow donut of the seven colours with a gold rim, no
    square behind it, so it never reads as a colour tile."""
    svg = Svg(SIZE, SIZE)
    rings = []
    cx, cy, r_mid, width = 44, 44, 28, 18
    rings.append(circle(cx, cy + 3, r_mid, fill="none", stroke="#000000", stroke_width=width + 6, opacity=0.22))
    rings.append(circle(cx, cy, r_mid, fill="none", stroke=OUTLINE, stroke_width=width + 6))
    for i in range(7):
        colour = TILE_COLOURS[i + 1][0]
        a0 = math.radians(-90 + i * 360 / 7)
        a1 = math.radians(-90 + (i + 1) * 360 / 7 + 0.8)
        x0, y0 = cx + r_mid * math.cos(a0), cy + r_mid * math.sin(a0)
        x1, y1 = cx + r_mid * math.cos(a1), cy + r_mid * math.sin(a1)
        rings.append(path("M%.3f,%.3f A%d,%d 0 0 1 %.3f,%.3f" % (x0, y0, r_mid, r_mid, x1, y1),
                          fill="none", stroke=colour, stroke_width=width))
    rings.append(circle(cx, cy, r_mid + width / 2 - 1.5, fill="none", stroke=GOLD, stroke_width=3))
    rings.append(circle(cx, cy, r_mid - width / 2 + 1.5, fill="none", stroke=GOLD, stroke_width=3))
    rings.append(path("M%.3f,%.3f A%d,%d 0 0 1 %.3f,%.3f" % (cx - 22, cy - 14, 26, 26, cx + 6, cy - 27),
                      fill="none", stroke="#ffffff", stroke_width=5, stroke_linecap="round", opacity=0.75))
    if frame == 0:
        svg.add(*rings)
    else:
        s = [1.08, 0.8, 0.5][frame - 1]
        svg.add(circle(44, 44, 42, fill=svg.radial([(0, "#ffffff", 0.8), (1, "#ffffff", 0)])))
        svg.add(scaled(rings, 44, 44, s))
        for i in range(frame * 2 + 2):
            a = math.radians(i * 360 / (frame * 2 + 2) + frame * 20)
            svg.add(sparkle(44 + 36 * math.cos(a), 44 + 36 * math.sin(a), 7, "#ffffff", rot=i * 30))
    return svg.text()


def bomb(frame, red=False):
    """The bomb: a round body with a lit fuse whose spark flickers over four frames. The red bomb
    (a bigger blast) is red with a yellow band and a bigger flame."""
    svg = Svg(SIZE, SIZE)
    body_colour = "#e8262b" if red else "#39406b"
    pulse = [1.0, 1.03, 1.06, 1.03][frame]
    body = svg.radial([(0, light(body_colour, 0.55)), (0.55, body_colour), (1, dark(body_colour, 0.45))],
                      cx=0.38, cy=0.36, r=0.7)
    parts = [
        ellipse(42, 82, 27, 4.5, fill="#000000", opacity=0.2),
        rect(48, 18, 16, 14, rx=3, fill=dark(body_colour, 0.3), stroke=OUTLINE, stroke_width=2.5,
             transform="rotate(38 56 25)"),
        circle(42, 52, 29, fill=body, stroke=OUTLINE, stroke_width=3),
    ]
    if red:
        parts.append(path("M16,60 Q42,72 68,60", fill="none", stroke=GOLD, stroke_width=6, stroke_linecap="round"))
    parts.append(ellipse(32, 39, 9, 6, fill="#ffffff", opacity=0.55, transform="rotate(-30 32 39)"))
    parts.append(circle(52, 38, 3, fill="#ffffff", opacity=0.5))
    svg.add(scaled(parts, 42, 52, pulse))
    svg.add(path("M60,19 Q66,8 76,12", fill="none", stroke="#c9a46a", stroke_width=4, stroke_linecap="round"))
    flame = 1.0 + (0.35 if red else 0.0)
    spark_r = [9, 12, 8, 11][frame] * flame
    spark_rot = frame * 22
    svg.add(polygon(star_points(77, 11, spark_r, spark_r * 0.45, n=8, rot=spark_rot), fill="#ffdf3a",
                    stroke="#ff7a1a", stroke_width=1.5, stroke_linejoin="round"))
    svg.add(circle(77, 11, spark_r * 0.35, fill="#ffffff"))
    return svg.text()


def lightning(frame, red=False):
    """The lightning tile: a storm-dark tile holding a bolt; the second frame flashes."""
    svg = Svg(SIZE, SIZE)
    back = "#5a1f3a" if red else "#2b3a78"
    bolt = "#ff5a3c" if red else "#ffe23a"
    if frame == 1:
        svg.add(circle(44, 44, 43, fill=svg.radial([(0, light(bolt, 0.5), 0.9), (1, bolt, 0)])))
    body = svg.linear([(0, light(back, 0.3)), (1, dark(back, 0.2))])
    svg.add(rect(4, 7, 80, 77, rx=17, fill="#000000", opacity=0.3))
    svg.add(rect(4, 3, 80, 78, rx=17, fill=body, stroke=OUTLINE, stroke_width=3))
    svg.add(gloss(svg, 4, 3, 80, 78, 17, 0.3))
    glow_c = light(bolt, 0.6) if frame == 1 else bolt
    bolt_pts = [(52, 9), (24, 48), (42, 48), (32, 80), (66, 36), (47, 36), (60, 9)]
    svg.add(polygon(bolt_pts, fill="none", stroke=bolt, stroke_width=9 if frame else 5,
                    stroke_linejoin="round", opacity=0.45))
    svg.add(polygon(bolt_pts, fill=glow_c, stroke=OUTLINE, stroke_width=2.5, stroke_linejoin="round"))
    svg.add(polygon([(52, 14), (33, 42), (40, 42)], fill="#ffffff", opacity=0.6))
    if frame == 1:
        svg.add(sparkle(20, 22, 7), sparkle(70, 66, 6), sparkle(72, 20, 5))
    return svg.text()


def title_block(colour_no):
    """The title screen's small block, 40 x 50: a 40 x 40 face with the symbol over a 10-point
    side, so the blocks stack 50 points apart."""
    colour, symbol = TILE_COLOURS[colour_no]
    svg = Svg(40, 50)
    side = svg.linear([(0, dark(colour, 0.25)), (1, dark(colour, 0.45))])
    svg.add(rect(1.5, 10, 37, 38.5, rx=7, fill=side, stroke=dark(colour, 0.6), stroke_width=2))
    svg.add(tile_face(svg, colour, 1.5, 1.5, 37, radius=8, symbol=symbol))
    return svg.text()


def mini_tile(colour_no, x, y, size, svg, glow=False):
    colour, symbol = TILE_COLOURS[colour_no]
    parts = []
    if glow:
        parts.append(rect(x - 4, y - 4, size + 8, size + 8, rx=size * 0.3, fill="#fff59a", opacity=0.9))
    parts.append(tile_face(svg, colour, x, y, size, symbol=symbol))
    return group(parts)


def symbol_only(kind, **style):
    return symbol_shape(kind, **style)
