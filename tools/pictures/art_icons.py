"""Item icons (88 x 88, shown on the 110-point item plates), the app's own icon and the icons of
the sibling apps in the other-games list (100 x 100, centred on their cards)."""

import math

from art_runner import runner_frame
from art_scenery import _inner, cloud_shape
from art_tiles import ring_tile
from parts import (BLUE, GOLD, GREEN, ORANGE, OUTLINE, PINK, PURPLE, TILE_COLOURS, coin, sparkle,
                   tile_face)
from svg import Svg, circle, dark, ellipse, group, light, line, path, polygon, rect, star_points


def clock_icon():
    """More time: a stopwatch with a green plus."""
    svg = Svg(88, 88)
    svg.add(rect(37, 6, 14, 10, rx=3, fill="#9aa6b4", stroke=OUTLINE, stroke_width=2.5))
    svg.add(circle(44, 48, 33, fill=svg.radial([(0, "#ffffff"), (1, "#d8ecff")]), stroke=OUTLINE, stroke_width=3))
    svg.add(circle(44, 48, 33, fill="none", stroke=BLUE, stroke_width=6, opacity=0.9))
    for i in range(12):
        a = math.radians(i * 30)
        svg.add(line(44 + 22 * math.cos(a), 48 + 22 * math.sin(a), 44 + 26 * math.cos(a), 48 + 26 * math.sin(a),
                     stroke=OUTLINE, stroke_width=2.5 if i % 3 == 0 else 1.5, stroke_linecap="round"))
    svg.add(line(44, 48, 44, 28, stroke=OUTLINE, stroke_width=4, stroke_linecap="round"))
    svg.add(line(44, 48, 57, 55, stroke="#ff4d4d", stroke_width=3.5, stroke_linecap="round"))
    svg.add(circle(44, 48, 4, fill=OUTLINE))
    svg.add(circle(70, 70, 15, fill=GREEN, stroke=OUTLINE, stroke_width=2.5))
    svg.add(path("M70,62 L70,78 M62,70 L78,70", stroke="#ffffff", stroke_width=5, stroke_linecap="round"))
    return svg.text()


def run_icon(red):
    """The row runner items: the runner with speed lines (faster runner) or the red runner over
    two glowing rows (a runner that clears two rows)."""
    svg = Svg(88, 88)
    back = "#ffe0e0" if red else "#e0f3ff"
    svg.add(rect(6, 6, 76, 76, rx=20, fill=back, stroke=light(OUTLINE, 0.4), stroke_width=2))
    if red:
        for y in (30, 54):
            svg.add(rect(10, y, 68, 20, rx=6, fill="#fab24a", opacity=0.75))
    for i, y in enumerate((34, 46, 58)):
        svg.add(line(10 + i * 4, y, 28 + i * 4, y, stroke=ORANGE if not red else "#ff4d4d", stroke_width=4,
                     stroke_linecap="round"))
    svg.add('<g transform="translate(24 6) scale(1.25)">%s</g>' % _inner(runner_frame(1, red)))
    return svg.text()


def app_icon():
    """The game's own icon, 160 x 160: tiles behind the ring on a sky square."""
    svg = Svg(160, 160)
    svg.add(rect(4, 6, 152, 152, rx=36, fill="#000000", opacity=0.2))
    svg.add(rect(4, 2, 152, 152, rx=36, fill=svg.linear([(0, "#5cc2ff"), (1, "#c1f4ff")]), stroke=OUTLINE,
                 stroke_width=4))
    for i, (x, y, c) in enumerate(((18, 20, 1), (90, 20, 4), (18, 88, 2), (90, 88, 3))):
        colour, symbol = TILE_COLOURS[c]
        svg.add(tile_face(svg, colour, x, y, 52, symbol=symbol))
    svg.add('<g transform="translate(24 22) scale(1.28)">%s</g>' % _inner(ring_tile(0)))
    svg.add(sparkle(136, 22, 10), sparkle(24, 140, 8))
    return svg.text()


def _frame(svg, top, bottom):
    svg.add(rect(4, 6, 92, 92, rx=22, fill="#000000", opacity=0.18))
    svg.add(rect(4, 3, 92, 92, rx=22, fill=svg.linear([(0, top), (1, bottom)]), stroke=OUTLINE, stroke_width=3))


def _eyes(svg, x1, x2, y, r=4):
    for x in (x1, x2):
        svg.add(circle(x, y, r, fill=OUTLINE), circle(x + r * 0.35, y - r * 0.35, r * 0.35, fill="#ffffff"))


W = dict(stroke=OUTLINE, stroke_width=2.5, stroke_linejoin="round")


def link_icon(short):
    """The icon of one sibling app, by its short name."""
    svg = Svg(100, 100)
    draw = LINK_DRAWINGS[short]
    draw(svg)
    return svg.text()


def _bubble(svg):
    _frame(svg, "#6fd3ff", "#2b86e0")
    for x, y, r in ((38, 58, 22), (66, 36, 14), (70, 70, 10), (30, 28, 8)):
        svg.add(circle(x, y, r, fill="#ffffff", fill_opacity=0.35, stroke="#ffffff", stroke_width=3))
        svg.add(ellipse(x - r * 0.35, y - r * 0.4, r * 0.3, r * 0.18, fill="#ffffff"))


def _jelly(svg):
    _frame(svg, "#ffd6f0", "#ff8fd0")
    svg.add(path("M22,78 Q20,36 50,30 Q80,36 78,78 Z", fill="#7be07a", **W))
    svg.add(ellipse(38, 44, 8, 5, fill="#ffffff", opacity=0.6))
    _eyes(svg, 42, 60, 58)
    svg.add(path("M46,68 Q51,72 56,68", fill="none", stroke=OUTLINE, stroke_width=2.5, stroke_linecap="round"))


def _garden(svg):
    _frame(svg, "#c9f5ff", "#8fe07a")
    svg.add(path("M34,62 L66,62 L61,86 L39,86 Z", fill="#e27a3a", **W))
    svg.add(path("M50,62 L50,40", stroke="#2e8a22", stroke_width=4))
    svg.add(ellipse(40, 50, 9, 5, fill="#43b52f", transform="rotate(-30 40 50)", **W))
    for i in range(6):
        a = math.radians(i * 60)
        svg.add(circle(50 + 9 * math.cos(a), 30 + 9 * math.sin(a), 7, fill="#ff7eb0", **W))
    svg.add(circle(50, 30, 6, fill=GOLD, **W))


def _penguin(svg):
    _frame(svg, "#d8f3ff", "#7cc8f0")
    svg.add(ellipse(50, 58, 26, 30, fill="#2f3a56", **W))
    svg.add(ellipse(50, 64, 17, 22, fill="#ffffff"))
    _eyes(svg, 42, 58, 46, 3.5)
    svg.add(polygon([(44, 54), (56, 54), (50, 62)], fill=ORANGE, **W))
    svg.add(ellipse(40, 88, 8, 4, fill=ORANGE, **W), ellipse(60, 88, 8, 4, fill=ORANGE, **W))


def _cookie(svg):
    _frame(svg, "#fff0d0", "#ffc47a")
    for i, y in enumerate((70, 52, 34)):
        svg.add(ellipse(50, y, 26 - i * 3, 10, fill="#d99a52", **W))
        for dx in (-10, 2, 12):
            svg.add(circle(50 + dx - i, y - 1 + (dx % 3), 2.5, fill="#5a3310"))


def _rocket(svg):
    _frame(svg, "#3b4a8f", "#1a2250")
    for x, y in ((20, 20), (78, 30), (26, 70), (80, 78)):
        svg.add(sparkle(x, y, 5))
    svg.add(path("M50,14 Q66,30 64,62 L36,62 Q34,30 50,14 Z", fill="#ffffff", **W))
    svg.add(circle(50, 38, 7, fill=BLUE, **W))
    svg.add(path("M36,52 L26,70 L38,64 Z M64,52 L74,70 L62,64 Z", fill="#ff4d4d", **W))
    svg.add(path("M42,64 Q50,90 58,64 Z", fill=GOLD, **W))


def _fishing(svg):
    _frame(svg, "#bff0ff", "#3aa0e0")
    svg.add(path("M8,40 Q28,34 50,40 T92,40", fill="none", stroke="#ffffff", stroke_width=3, opacity=0.8))
    svg.add(path("M30,64 Q50,46 70,64 Q50,82 30,64 Z", fill=ORANGE, **W))
    svg.add(polygon([(70, 64), (84, 54), (84, 74)], fill=ORANGE, **W))
    svg.add(circle(40, 61, 3, fill=OUTLINE))
    svg.add(path("M50,8 L50,36 Q50,44 44,42", fill="none", stroke=OUTLINE, stroke_width=2.5))


def _blocks(svg):
    _frame(svg, "#e8f7ff", "#a8d8ff")
    for x, y, c in ((22, 58, 1), (50, 58, 4), (36, 30, 3)):
        colour, _ = TILE_COLOURS[c]
        svg.add(tile_face(svg, colour, x, y, 28))


def _kitten(svg):
    _frame(svg, "#fff3d8", "#ffd08a")
    svg.add(polygon([(24, 40), (30, 16), (46, 32)], fill="#f4a460", **W))
    svg.add(polygon([(76, 40), (70, 16), (54, 32)], fill="#f4a460", **W))
    svg.add(ellipse(50, 56, 30, 26, fill="#f4a460", **W))
    _eyes(svg, 40, 60, 54)
    svg.add(polygon([(47, 62), (53, 62), (50, 66)], fill="#ff7eb0"))
    svg.add(path("M20,60 L34,62 M20,68 L34,66 M80,60 L66,62 M80,68 L66,66", stroke=OUTLINE, stroke_width=1.5))


def _marble(svg):
    _frame(svg, "#efe6ff", "#b79bff")
    svg.add(path("M18,26 L82,26 L82,74 L36,74 L36,50 L60,50", fill="none", stroke="#6a4ab0", stroke_width=8,
                 stroke_linecap="round", stroke_linejoin="round"))
    svg.add(circle(60, 50, 10, fill=svg.radial([(0, "#ffffff"), (1, "#ff4d4d")], cx=0.35, cy=0.3), **W))


def _sushi(svg):
    _frame(svg, "#fff6e6", "#ffd9a8")
    svg.add(rect(22, 50, 56, 26, rx=12, fill="#ffffff", **W))
    svg.add(path("M20,52 Q50,30 80,52 Q50,60 20,52 Z", fill="#ff7a4a", **W))
    svg.add(path("M34,46 L42,54 M48,42 L56,52 M62,44 L68,52", stroke="#ffffff", stroke_width=2.5, opacity=0.8))
    svg.add(rect(44, 50, 12, 26, fill="#2a3a2a"))


def _star(svg):
    _frame(svg, "#4a3f9f", "#1f1a50")
    svg.add(polygon(star_points(50, 52, 32, 14), fill=GOLD, **W))
    _eyes(svg, 43, 57, 50, 3)
    for x, y in ((20, 22), (80, 24), (22, 80)):
        svg.add(sparkle(x, y, 6))


def _tower(svg):
    _frame(svg, "#d8f3ff", "#8fc8ff")
    for i, (w, c) in enumerate(((60, "#ff8f1f"), (48, "#38c94b"), (36, "#3f8cff"), (24, "#ff4d4d"))):
        svg.add(rect(50 - w / 2, 76 - i * 16, w, 14, rx=4, fill=c, **W))


def _farm(svg):
    _frame(svg, "#c9f5ff", "#7fd86a")
    svg.add(path("M50,34 L72,44 L50,88 Z", fill=ORANGE, **W))
    svg.add(path("M50,34 L28,44 L50,88 Z", fill=light(ORANGE, 0.2), **W))
    svg.add(path("M50,34 Q44,16 36,14 M50,34 Q52,14 60,12 M50,34 Q58,20 68,22", fill="none",
                 stroke="#2e8a22", stroke_width=4, stroke_linecap="round"))


def _balloon(svg):
    _frame(svg, "#e6f8ff", "#9fdcff")
    svg.add(path("M50,70 Q46,80 52,90", fill="none", stroke=OUTLINE, stroke_width=2))
    svg.add(ellipse(50, 44, 22, 27, fill="#ff4d4d", **W))
    svg.add(polygon([(46, 72), (54, 72), (50, 66)], fill="#ff4d4d", **W))
    svg.add(ellipse(42, 34, 6, 9, fill="#ffffff", opacity=0.6))


def _dino(svg):
    _frame(svg, "#fff8d6", "#ffe08a")
    svg.add(path("M20,76 Q24,46 46,46 L58,46 Q58,24 72,24 Q86,24 86,38 Q86,50 72,50 L66,52 Q66,78 46,80 Z",
                 fill="#5cd65c", **W))
    _eyes(svg, 74, 74, 34, 3.2)
    for x in (34, 44, 54):
        svg.add(polygon([(x - 5, 47), (x, 38), (x + 5, 47)], fill="#2e8a22"))
    svg.add(rect(36, 76, 8, 10, rx=3, fill="#5cd65c", **W), rect(52, 76, 8, 10, rx=3, fill="#5cd65c", **W))


def _lines(svg):
    _frame(svg, "#ffffff", "#e6eefb")
    for i in range(5):
        colour = TILE_COLOURS[[1, 6, 4, 3, 2][i]][0]
        svg.add(rect(16, 18 + i * 14, 68, 9, rx=4.5, fill=colour, stroke=OUTLINE, stroke_width=1.5))


def _ninja(svg):
    _frame(svg, "#ffe6e6", "#ff9a9a")
    svg.add(circle(50, 52, 30, fill="#2b2f45", **W))
    svg.add(rect(24, 42, 52, 16, rx=8, fill="#ffd6ad", **W))
    _eyes(svg, 41, 59, 50, 3.5)
    svg.add(path("M76,44 Q88,38 92,30 M76,48 Q88,50 92,44", fill="none", stroke="#ff4d4d", stroke_width=4,
                 stroke_linecap="round"))


def _owl(svg):
    _frame(svg, "#5a4fa8", "#20214f")
    svg.add(circle(76, 24, 9, fill="#fff3b0"), circle(80, 21, 8, fill="#3d3680"))
    svg.add(ellipse(50, 60, 24, 27, fill="#b07a4a", **W))
    svg.add(ellipse(50, 68, 15, 17, fill="#f3d9b0"))
    svg.add(polygon([(28, 38), (34, 26), (40, 36)], fill="#b07a4a", **W))
    svg.add(polygon([(72, 38), (66, 26), (60, 36)], fill="#b07a4a", **W))
    svg.add(circle(41, 48, 9, fill="#ffffff", **W), circle(59, 48, 9, fill="#ffffff", **W))
    _eyes(svg, 41, 59, 48, 4)
    svg.add(polygon([(46, 56), (54, 56), (50, 63)], fill=ORANGE, **W))
    svg.add(sparkle(20, 22, 5))


def _snow(svg):
    _frame(svg, "#e9f7ff", "#9fd4ff")
    svg.add(path("M8,82 Q50,68 92,82 L92,92 L8,92 Z", fill="#ffffff", opacity=0.9))
    svg.add(circle(50, 64, 22, fill="#ffffff", **W))
    svg.add(circle(50, 34, 15, fill="#ffffff", **W))
    _eyes(svg, 45, 55, 31, 2.6)
    svg.add(polygon([(49, 36), (52, 36), (62, 39)], fill=ORANGE, **W))
    svg.add(path("M36,46 Q50,53 64,46", fill="none", stroke="#ff4d4d", stroke_width=5, stroke_linecap="round"))
    for x, y in ((22, 24), (80, 30), (74, 14)):
        svg.add(circle(x, y, 3, fill="#ffffff", stroke=light(OUTLINE, 0.4), stroke_width=1))


LINK_DRAWINGS = {
    "bubble": _bubble, "jelly": _jelly, "garden": _garden, "penguin": _penguin, "cookie": _cookie,
    "rocket": _rocket, "fishing": _fishing, "blocks": _blocks, "kitten": _kitten, "marble": _marble,
    "sushi": _sushi, "star": _star, "tower": _tower, "farm": _farm, "balloon": _balloon, "dino": _dino,
    "lines": _lines, "ninja": _ninja, "owl": _owl, "snow": _snow,
}
