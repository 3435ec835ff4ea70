"""Buttons, panels, frames, badges, locks, arrows and icons of the screens. Every button face is
left plain where the game writes a label on it; sizes come from the positions the screens place
inside and around each picture (see PICTURES.md)."""

import math

from art_tiles import mini_tile
from parts import (BLUE, CREAM, GOLD, GREEN, ORANGE, OUTLINE, PINK, PURPLE, arrow_shape, button_face,
                   coin, padlock, panel_face, sparkle, stroked_word, word_width)
from svg import Svg, circle, dark, ellipse, group, light, line, path, polygon, rect, star_points


def plain_button(w, h, colour, radius=None, flat_middle=False):
    svg = Svg(w, h)
    svg.add(button_face(svg, 0, 0, w, h, colour, radius=radius, flat_middle=flat_middle))
    return svg.text()


def nine_slice_button(w, h, colour, corner):
    """A button whose corners fit inside `corner` points, so a nine-slice stretch keeps them."""
    svg = Svg(w, h)
    svg.add(button_face(svg, 0, 0, w, h, colour, radius=corner * 0.7, lip=min(8, corner * 0.16),
                        flat_middle=True))
    return svg.text()


def rounded_blank(w, h, r):
    """A white rounded plate for tinting and nine-slice stretching."""
    svg = Svg(w, h)
    svg.add(rect(0.5, 0.5, w - 1, h - 1, rx=r, fill="#ffffff"))
    return svg.text()


def modal_back():
    """The dialog panel, 512 x 420: title band near the top (title centred at y 376 from the
    bottom), a light message area (472 x 230 around y 210) and room for the buttons at y 50."""
    w, h = 512, 420
    svg = Svg(w, h)
    svg.add(panel_face(svg, 0, 0, w, h))
    svg.add(rect(26, 18, w - 52, 54, rx=18, fill=light(ORANGE, 0.55), stroke=dark(ORANGE, 0.2), stroke_width=2))
    svg.add(rect(20, 88, w - 40, 250, rx=14, fill="#ffffff", opacity=0.75))
    for x in (40, w - 40):
        svg.add(polygon(star_points(x, 45, 10, 4.5), fill=GOLD, stroke=OUTLINE, stroke_width=1.5))
    return svg.text()


def how_to_play_panel(w, h):
    svg = Svg(w, h)
    svg.add(panel_face(svg, 0, 0, w, h, colour="#fffbea", border=BLUE))
    svg.add(rect(22, 22, w - 44, h - 52, rx=16, fill="#ffffff", opacity=0.6))
    return svg.text()


def how_to_play_groups(mode):
    """How a group forms in a mode (groups of 3, 4, 5): a line of tiles one short with the
    missing tile just below, an arrow for the swipe, then the finished line shining."""
    n = mode + 3
    w, h = 480, 170
    svg = Svg(w, h)
    svg.add(rect(2, 2, w - 4, h - 4, rx=20, fill="#e8f8ff", stroke=light(BLUE, 0.2), stroke_width=3))
    size = 34 if n == 5 else 38
    gap = 3
    row_w = n * size + (n - 1) * gap
    left_x = (w / 2 - 30 - row_w) / 2 + 6
    right_x = w / 2 + 30 + (w / 2 - 30 - row_w) / 2 - 6
    top_y, low_y = 38, 38 + size + 10
    hole = n // 2
    for i in range(n):
        x = left_x + i * (size + gap)
        if i == hole:
            svg.add(rect(x, top_y, size, size, rx=8, fill="none", stroke="#9ab", stroke_width=2,
                         stroke_dasharray="5 4"))
            svg.add(mini_tile(1, x, low_y, size, svg))
            svg.add(arrow_shape(26, 20, 11, fill=GOLD, stroke=OUTLINE, stroke_width=2,
                                transform="translate(%s %s) rotate(-90)" % (x + size / 2, low_y - 2)))
        else:
            svg.add(mini_tile(1, x, top_y, size, svg))
            svg.add(mini_tile(2 if i % 2 else 3, x, low_y, size, svg))
    svg.add(arrow_shape(44, 34, 20, fill=ORANGE, stroke=OUTLINE, stroke_width=3,
                        transform="translate(%s %s)" % (w / 2 - 22, top_y + size / 2 + 16)))
    for i in range(n):
        x = right_x + i * (size + gap)
        svg.add(mini_tile(1, x, top_y, size, svg, glow=True))
        svg.add(mini_tile(2 if i % 2 else 3, x, low_y, size, svg))
    for i in range(3):
        svg.add(sparkle(right_x + (i + 0.5) * row_w / 3, top_y - 12 + 6 * (i % 2), 8, GOLD))
    return svg.text()


def lean_or_button():
    """The action stage's how-to-play panel, 568 x 580: its texts sit at y 538 and 438 (from the
    bottom), its two choice buttons at (146, 58) and (410, 58). Between them: a tilted phone over
    the tilt choice, the three control buttons over the button choice."""
    w, h = 568, 580
    svg = Svg(w, h)
    svg.add(panel_face(svg, 0, 0, w, h, colour="#fffbea", border=GREEN))
    svg.add(rect(22, 22, w - 44, h - 52, rx=16, fill="#ffffff", opacity=0.6))
    cx, cy = 146, 330
    svg.add(group([
        rect(cx - 42, cy - 70, 84, 140, rx=14, fill="#3b4252", stroke=OUTLINE, stroke_width=3),
        rect(cx - 34, cy - 56, 68, 110, rx=6, fill=light(BLUE, 0.5)),
        circle(cx, cy + 62, 4, fill="#8899aa"),
    ], transform="rotate(-18 %d %d)" % (cx, cy)))
    for sign in (-1, 1):
        svg.add(path("M%d,%d A80,80 0 0 %d %d,%d" % (cx + sign * 62, cy - 60, 1 if sign > 0 else 0,
                                                     cx + sign * 78, cy + 20),
                     fill="none", stroke=ORANGE, stroke_width=7, stroke_linecap="round"))
        svg.add(polygon([(cx + sign * 78 - 9, cy + 14), (cx + sign * 78 + 9, cy + 14), (cx + sign * 78, cy + 32)],
                        fill=ORANGE))
    bx, by = 410, 330
    size = 70
    for i, colour in enumerate((BLUE, BLUE, GOLD)):
        x = bx - 1.5 * size - 8 + i * (size + 8)
        svg.add(button_face(svg, x, by - size / 2, size, size, colour, radius=14))
        mid_x, mid_y = x + size / 2, by - 3
        turn = (180, 0, -90)[i]
        svg.add(arrow_shape(36, 32, 16, fill="#ffffff", stroke=OUTLINE, stroke_width=2,
                            transform="translate(%s %s) rotate(%d) translate(-18 0)" % (mid_x, mid_y, turn)))
    svg.add(line(w / 2, 220, w / 2, 420, stroke=light(OUTLINE, 0.7), stroke_width=3, stroke_dasharray="8 8"))
    return svg.text()


def item_button(selected):
    """An item's plate, 110 x 110 (the grid is 130 points apart, the price sits 60 below the
    centre). The selected look is green with a tick in the corner."""
    w = h = 110
    svg = Svg(w, h)
    colour = "#8ee07a" if selected else "#fff3c4"
    svg.add(button_face(svg, 2, 2, w - 4, h - 4, colour, radius=20, lip=6))
    svg.add(rect(14, 12, w - 28, h - 32, rx=14, fill="#ffffff", opacity=0.45))
    if selected:
        svg.add(circle(88, 22, 15, fill=GREEN, stroke=OUTLINE, stroke_width=2.5))
        svg.add(path("M80,22 L86,29 L97,15", fill="none", stroke="#ffffff", stroke_width=4.5,
                     stroke_linecap="round", stroke_linejoin="round"))
    return svg.text()


def item_focus():
    """The focus frame, 126 x 150: a glowing outline around the tapped item and its price; its
    height is the row pitch of the grid, so the tap bands match it."""
    w, h = 126, 150
    svg = Svg(w, h)
    svg.add(rect(5, 5, w - 10, h - 10, rx=22, fill="none", stroke="#fff59a", stroke_width=10, opacity=0.8))
    svg.add(rect(5, 5, w - 10, h - 10, rx=22, fill="none", stroke="#ff9d1f", stroke_width=4))
    for x, y in ((10, 10), (w - 10, 10), (10, h - 10), (w - 10, h - 10)):
        svg.add(sparkle(x, y, 9, "#ffffff"))
    return svg.text()


def item_lock():
    w = h = 110
    svg = Svg(w, h)
    svg.add(rect(4, 4, w - 8, h - 10, rx=20, fill="#1b2333", opacity=0.55))
    svg.add(padlock(svg, 55, 50, 56))
    return svg.text()


def lock_small():
    svg = Svg(48, 56)
    svg.add(padlock(svg, 24, 28, 52))
    return svg.text()


def lock_stage():
    """The cover over a locked stage's picture, 320 x 200 (the stage pictures' size), with a light
    plate at the foot for the "Lv." label drawn 10 points up."""
    w, h = 320, 200
    svg = Svg(w, h)
    svg.add(rect(1, 1, w - 2, h - 2, rx=14, fill="#1b2333", opacity=0.6))
    svg.add(padlock(svg, w / 2, 80, 96))
    svg.add(rect(w / 2 - 70, h - 48, 140, 42, rx=14, fill=CREAM, stroke=OUTLINE, stroke_width=2.5))
    return svg.text()


def label_frame():
    """The screen title's frame, 320 x 70: a ribbon with a cream plate for a 32 pt title."""
    w, h = 320, 70
    svg = Svg(w, h)
    for sign in (-1, 1):
        x0 = 0 if sign < 0 else w
        svg.add(polygon([(x0, 16), (x0 - sign * 40, 16), (x0 - sign * 40, 62), (x0, 62), (x0 - sign * 12, 39)],
                        fill=dark(ORANGE, 0.15), stroke=OUTLINE, stroke_width=2.5, stroke_linejoin="round"))
    svg.add(button_face(svg, 22, 2, w - 44, h - 6, light(ORANGE, 0.55), radius=18, lip=5))
    return svg.text()


def arrow_button(w, h, colour, radius, length, width, head, tip_x, mid_y):
    """A button with a white arrow pointing left, its tail at tip_x + length."""
    svg = Svg(w, h)
    svg.add(button_face(svg, 0, 0, w, h, colour, radius=radius))
    svg.add(arrow_shape(length, width, head, fill="#ffffff", stroke=OUTLINE, stroke_width=3,
                        transform="translate(%s %s) rotate(180)" % (tip_x + length, mid_y)))
    return svg.text()


def back_button():
    """Back, 100 x 70: a blue button with a white arrow pointing left."""
    return arrow_button(100, 70, BLUE, 20, 54, 40, 24, 23, 32)


def arrow_icon(direction):
    """The bobbing pointer of a first play: arrow_r (64 x 48) points right, arrow_d (56 x 64)
    points down."""
    if direction == "r":
        w, h = 64, 48
        tf = "translate(4 24)"
        length, width = 56, 40
    else:
        w, h = 56, 64
        tf = "translate(28 4) rotate(90)"
        length, width = 56, 46
    svg = Svg(w, h)
    svg.add(arrow_shape(length, width, 26, fill="#ff5a36", stroke="#ffffff", stroke_width=4, transform=tf))
    svg.add(arrow_shape(length, width, 26, fill="none", stroke=OUTLINE, stroke_width=1.5, transform=tf))
    return svg.text()


def new_badge():
    """"NEW", 64 x 40: a red burst with the word in white strokes."""
    w, h = 64, 40
    svg = Svg(w, h)
    pts = []
    for i in range(24):
        a = math.radians(i * 15)
        r = 1.0 if i % 2 == 0 else 0.86
        pts.append((32 + 31 * r * math.cos(a), 20 + 19 * r * math.sin(a)))
    svg.add(polygon(pts, fill="#ff3b3b", stroke=OUTLINE, stroke_width=2, stroke_linejoin="round"))
    ww = word_width("NEW", 16)
    svg.add(stroked_word("NEW", 32 - ww / 2, 12, 16))
    return svg.text()


def notice_badge():
    """The count badge, 44 x 44: a red disc for a white 24 pt number."""
    svg = Svg(44, 44)
    face = svg.radial([(0, "#ff7a6a"), (1, "#e02020")], cx=0.4, cy=0.35, r=0.7)
    svg.add(circle(22, 23, 19.5, fill="#000000", opacity=0.2))
    svg.add(circle(22, 21.5, 19.5, fill=face, stroke="#ffffff", stroke_width=3))
    return svg.text()


def coin_icon_small():
    svg = Svg(28, 28)
    svg.add(coin(svg, 14, 13.5, 12))
    return svg.text()


def round_icon_button(kind, colour):
    """A footer button, 100 x 100: a round face with a white icon (its caption goes below it)."""
    svg = Svg(100, 100)
    svg.add(button_face(svg, 4, 4, 92, 92, colour, radius=46, lip=6))
    white = dict(fill="#ffffff", stroke=OUTLINE, stroke_width=2.5, stroke_linejoin="round")
    if kind == "setting":
        teeth = []
        for i in range(8):
            teeth.append(rect(-6, -30, 12, 14, rx=3, transform="translate(50 46) rotate(%d)" % (i * 45), **white))
        svg.add(*teeth)
        svg.add(circle(50, 46, 20, **white), circle(50, 46, 8, fill=colour, stroke=OUTLINE, stroke_width=2.5))
    elif kind == "share":
        svg.add(line(32, 48, 66, 30, stroke=OUTLINE, stroke_width=9, stroke_linecap="round"),
                line(32, 48, 66, 64, stroke=OUTLINE, stroke_width=9, stroke_linecap="round"),
                line(32, 48, 66, 30, stroke="#ffffff", stroke_width=4.5, stroke_linecap="round"),
                line(32, 48, 66, 64, stroke="#ffffff", stroke_width=4.5, stroke_linecap="round"))
        for x, y in ((32, 48), (66, 30), (66, 64)):
            svg.add(circle(x, y, 11, **white))
    else:
        svg.add(path("M30,26 L70,26 L67,50 Q64,62 50,63 Q36,62 33,50 Z", **white))
        svg.add(path("M30,30 Q18,30 20,42 Q22,50 33,50 M70,30 Q82,30 80,42 Q78,50 67,50", fill="none",
                     stroke=OUTLINE, stroke_width=7, stroke_linecap="round"))
        svg.add(path("M30,30 Q18,30 20,42 Q22,50 33,50 M70,30 Q82,30 80,42 Q78,50 67,50", fill="none",
                     stroke="#ffffff", stroke_width=3, stroke_linecap="round"))
        svg.add(rect(44, 62, 12, 8, **white), rect(34, 69, 32, 9, rx=3, **white))
        svg.add(polygon(star_points(50, 42, 9, 4), fill=GOLD, stroke=OUTLINE, stroke_width=1.5))
    return svg.text()


def share_bird():
    """The result screen's share button (shown 100 wide): a sky-blue disc with a little bird."""
    svg = Svg(120, 120)
    svg.add(button_face(svg, 4, 4, 112, 112, "#49b8f5", radius=56, lip=7))
    bird = dict(fill="#ffffff", stroke=OUTLINE, stroke_width=2.5, stroke_linejoin="round")
    svg.add(path("M30,66 Q34,92 64,88 Q92,84 92,52 L100,40 L89,42 Q84,32 72,34 Q60,38 62,54 "
                 "Q46,54 30,40 Q26,52 34,58 Q28,58 26,56 Q30,66 38,68 Z", **bird))
    svg.add(circle(78, 46, 3, fill=OUTLINE))
    return svg.text()


def pause_button():
    """The pause button, 72 x 72, centred 50 points in from the top-left corner."""
    svg = Svg(72, 72)
    svg.add(button_face(svg, 2, 2, 68, 68, "#ffffff", radius=34, lip=5))
    for x in (24, 40):
        svg.add(rect(x, 20, 9, 28, rx=3, fill="#3f6fd8", stroke=OUTLINE, stroke_width=1.5))
    return svg.text()


def control_button(kind):
    """The action stage's controls on the 200-point black band: left and right thirds with big
    arrows, the small jump in the last third, and the full-width jump of the tilt mode. The
    words "JUMP" are labels the game writes on them."""
    if kind == "jump":
        w, h = 640, 200
    else:
        w, h = 213, 200
    svg = Svg(w, h)
    colour = GOLD if kind in ("jump", "jump_mini") else BLUE
    svg.add(button_face(svg, 6, 8, w - 12, h - 16, colour, radius=36, lip=10))
    if kind in ("left", "right"):
        tf = "translate(%d 92)" % (w / 2 - 50) if kind == "right" else "translate(%d 92) rotate(180)" % (w / 2 + 50)
        svg.add(arrow_shape(100, 96, 52, fill="#ffffff", stroke=OUTLINE, stroke_width=5, transform=tf))
    elif kind == "jump_mini":
        svg.add(polygon([(w / 2 - 34, 62), (w / 2, 28), (w / 2 + 34, 62)], fill="none", stroke="#ffffff",
                        stroke_width=10, stroke_linecap="round", stroke_linejoin="round"))
    else:
        for x in (90, w - 90):
            for dy in (0, 34):
                svg.add(polygon([(x - 34, 104 + dy), (x, 70 + dy), (x + 34, 104 + dy)], fill="none",
                                stroke="#ffffff", stroke_width=11, stroke_linecap="round",
                                stroke_linejoin="round"))
    return svg.text()


def movie_button():
    """The reward-video button, 280 x 150: the label goes at the left (x 5 on), a film-and-play
    mark sits at the right."""
    w, h = 280, 150
    svg = Svg(w, h)
    svg.add(button_face(svg, 0, 0, w, h, "#c9a4ff", radius=30))
    x, y = 200, 40
    svg.add(rect(x, y, 66, 56, rx=9, fill="#3b3f58", stroke=OUTLINE, stroke_width=2.5))
    for i in range(4):
        svg.add(rect(x + 6 + i * 15, y + 4, 8, 6, rx=1.5, fill="#ffffff", opacity=0.85))
        svg.add(rect(x + 6 + i * 15, y + 46, 8, 6, rx=1.5, fill="#ffffff", opacity=0.85))
    svg.add(polygon([(x + 25, y + 16), (x + 47, y + 28), (x + 25, y + 40)], fill="#ff5a5a", stroke="#ffffff",
                    stroke_width=2, stroke_linejoin="round"))
    return svg.text()


def setting_switch():
    """The sound switch's knob, 150 x 76, light so that the marker's tint shows."""
    svg = Svg(150, 76)
    svg.add(button_face(svg, 0, 0, 150, 76, "#ffffff", radius=36, lip=6, outline=dark(BLUE, 0.4)))
    return svg.text()


def app_frame():
    """A card of the other-games list, 256 x 290: the icon sits at (128, 194), the name at
    y 119 and the button at y 50 (from the bottom)."""
    w, h = 256, 290
    svg = Svg(w, h)
    svg.add(rect(4, 8, w - 8, h - 10, rx=24, fill="#000000", opacity=0.15))
    svg.add(rect(3, 3, w - 6, h - 8, rx=24, fill="#ffffff", stroke=light(OUTLINE, 0.3), stroke_width=3))
    svg.add(rect(64, 38, 128, 116, rx=22, fill=light(BLUE, 0.78)))
    return svg.text()


def startup_blank():
    return rounded_blank(16, 16, 4)


def stage_arrow():
    """"prev" beside the stage picture, 120 x 120: an arrow pointing left in the upper part, a
    plain foot for the label at a quarter of the height (mirrored, it is "next")."""
    return arrow_button(120, 120, PURPLE, 28, 60, 52, 30, 30, 44)
