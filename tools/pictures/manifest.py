"""Every picture the game loads: its name, size, where it goes (a loose file in resources/ or a
frame of a sprite sheet), the drawing that makes it and the positions it was sized for. The
generator, the checker and PICTURES.md all read this one table."""

import os
from dataclasses import dataclass
from typing import Callable

import art_icons as icons
import art_runner as runner
import art_scenery as scenery
import art_tiles as tiles
import art_ui as ui
from parts import BLUE, GREEN, ORANGE, PINK, PURPLE

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

LOOSE = "file"
SHEETS = ("tiles", "tileset_with_padding", "chara_running", "chara_running_red")


@dataclass(frozen=True)
class Picture:
    name: str
    width: int
    height: int
    where: str            # LOOSE or the name of the sheet holding it as a frame
    draw: Callable[[], str]
    sized_for: str


def catalogue_short_names():
    """The sibling apps' short names, read from the catalogue's name list (key other_app_<short>)."""
    path = os.path.join(REPO, "services", "catalogue_names.txt")
    names = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            key = line.split("\t")[0].strip()
            if key.startswith("other_app_"):
                names.append(key[len("other_app_"):])
    return names


def pictures():
    P = Picture
    out = []
    for c in range(0, 8):
        for f in range(4):
            draw = (lambda c=c, f=f: tiles.ring_tile(f)) if c == 0 else (lambda c=c, f=f: tiles.colour_tile(c, f))
            what = "the ring" if c == 0 else "colour %d" % c
            out.append(P("tile0%d_%d.png" % (c, f), 88, 88, "tiles", draw,
                         "board cell 88 x 88 (tileW, tileH); %s, %s" % (what, "still" if f == 0 else "erase frame %d" % f)))
    for f in range(4):
        out.append(P("bomb%d.png" % f, 88, 88, "tiles", lambda f=f: tiles.bomb(f), "board cell 88 x 88; animation frame"))
        out.append(P("bomb_red%d.png" % f, 88, 88, "tiles", lambda f=f: tiles.bomb(f, True), "board cell 88 x 88; animation frame"))
    for f in range(2):
        out.append(P("lightning%d.png" % f, 88, 88, "tiles", lambda f=f: tiles.lightning(f), "board cell 88 x 88"))
        out.append(P("lightning_red%d.png" % f, 88, 88, "tiles", lambda f=f: tiles.lightning(f, True), "board cell 88 x 88"))
    for c in range(1, 8):
        out.append(P("tile0%d.png" % c, 40, 50, "tiles", lambda c=c: tiles.title_block(c),
                     "title blocks 40 apart in x, 50 apart in y, sunk 10 into the ground"))
    for f in range(6):
        out.append(P("chara_running_%d.png" % f, 40, 60, "chara_running", lambda f=f: runner.runner_frame(f),
                     "the runner's collision box 40 x 60 (anchor (0,0)); row runner on 88-point rows"))
        out.append(P("chara_running_red_%d.png" % f, 40, 60, "chara_running_red",
                     lambda f=f: runner.runner_frame(f, True), "as chara_running, the red runner"))
    for name, props in scenery.TILESET:
        out.append(P(name + ".png", 32, 32, "tileset_with_padding", lambda n=name: scenery.action_tile(n),
                     "action map tile 32 x 32; maps give it: %s" % props))

    def loose(name, w, h, draw, sized_for):
        out.append(P(name, w, h, LOOSE, draw, sized_for))

    loose("clock.png", 88, 88, icons.clock_icon, "item icon on the 110-point item plate (grid pitch 130)")
    loose("runspeed.png", 88, 88, lambda: icons.run_icon(False), "item icon on the 110-point item plate")
    loose("runred.png", 88, 88, lambda: icons.run_icon(True), "item icon on the 110-point item plate")
    loose("sky.png", 640, 480, scenery.sky,
          "width 640; puzzle: from board top + 20 to the top of a 1252 canvas (390) and more; top-anchored elsewhere")
    loose("cloud.png", 640, 120, scenery.cloud_band,
          "puzzle: at board top; solid over its lower 50 (hides row 7 up to the sky at +20); labels at +10..+84")
    loose("ground.png", 640, 80, scenery.ground,
          "puzzle: bottomMargin up to boardY (80); result/menu: 40 under the bars; item/stage select: db + 185")
    loose("default_image.png", 640, 1252, scenery.default_image, "startup: centred, the tallest canvas 640 x 1252")
    loose("title_back3.png", 600, 220, scenery.title_board,
          "title: top at h - 10; 52 pt title at its centre, version at (width - 25, 20)")
    loose("menu_header.png", 640, 114, scenery.menu_header,
          "header height 114; title (160, 85), purse (500, 85), level row at y 30 (bar 120..442)")
    loose("modal_back.png", 512, 420, ui.modal_back,
          "title at (256, 376), message 472 x 230 at (256, 210), buttons at y 50, consent box 512 x 412")
    loose("modal_button.png", 150, 64, lambda: ui.plain_button(150, 64, GREEN, radius=22),
          "up to three buttons at x 85.33 / 256 / 426.67, y 50; 24 pt label")
    loose("button_select.png", 500, 110, lambda: ui.nine_slice_button(500, 110, ORANGE, 50),
          "rows 140 apart (110 + 30), label at (250, 55); nine-slice centre 400 x 10 at (50, 50)")
    loose("small_button.png", 254, 104, lambda: ui.nine_slice_button(254, 104, ORANGE, 50),
          "nine-slice source 254 x 104, centre 154 x 4 at (50, 50); pause: anchor (0.5, 0) at d")
    loose("big_button.png", 254, 218, lambda: ui.plain_button(254, 218, GREEN, radius=40),
          "pause: centre d + 109 (218 tall, like the title's 254 x 218 start); stage PLAY labels at 0.35 / 0.65")
    loose("basic_btn2.png", 300, 159, lambda: ui.plain_button(300, 159, ORANGE, radius=40),
          "height 159 (share screen spacing y0 + 159 + 20); exit panel two at w/4, 3w/4")
    loose("game_start_button.png", 200, 210, lambda: ui.plain_button(200, 210, GREEN, radius=36),
          "three at (2i + 1) / 6 x 640 (213 apart), centre db + 130 within the 260 band; labels at top and foot")
    loose("item_btn.png", 110, 110, lambda: ui.item_button(False), "item grid 130 apart, price 60 below the centre")
    loose("item_btn_selected.png", 110, 110, lambda: ui.item_button(True), "as item_btn")
    loose("item_btn_focus.png", 126, 150, ui.item_focus, "height 150 = the grid's row pitch (grid top = J + 75)")
    loose("lock_item.png", 110, 110, ui.item_lock, "over item_btn")
    loose("lock.png", 48, 56, ui.lock_small, "on the mode button: top at half height, a 32 pt label 5 below")
    loose("lock_stage.png", 320, 200, ui.lock_stage,
          "centred on the stage picture at (w/2, Y - 180); stage pictures 320 x 200; label at (160, 10)")
    loose("lean_or_button.png", 568, 580, ui.lean_or_button,
          "action panel: texts at (284, 538) and (284, 438), buttons at (146, 58) and (410, 58)")
    loose("how_to_play.png", 568, 600, lambda: ui.how_to_play_panel(568, 600),
          "texts centred at x 284 (y 518, 234), picture at (284, 388), OK at (284, 60); bottom at boardY + 20")
    for m in range(3):
        loose("how_to_play_%d.png" % m, 480, 170, lambda m=m: ui.how_to_play_groups(m),
              "centred at (284, 388), between the texts at 234 and 518; groups of %d" % (m + 3))
    loose("button_plane.png", 230, 88, lambda: ui.plain_button(230, 88, ORANGE, radius=28),
          "OK at (284, 60); input-mode choices at (146, 58), (410, 58)")
    loose("button_m.png", 300, 80, lambda: ui.plain_button(300, 80, BLUE, radius=26),
          "centred on its holder with a 32 pt label from 16 above the centre")
    loose("end_button.png", 300, 96, lambda: ui.plain_button(300, 96, PINK, radius=30),
          "result button, 32 pt label centred; rises to bottomMargin + 200")
    loose("pause_btn.png", 72, 72, ui.pause_button, "centre (50, h - 50); pause zone 100 x 100")
    loose("jump.png", 640, 200, lambda: ui.control_button("jump"), "tilt mode: the whole 640 x 200 band; 80 pt JUMP")
    loose("left.png", 213, 200, lambda: ui.control_button("left"), "first third of the 200-point band (x <= w/3)")
    loose("right.png", 213, 200, lambda: ui.control_button("right"), "middle third, centred at w/2")
    loose("jump_mini.png", 213, 200, lambda: ui.control_button("jump_mini"), "last third (x > 2w/3); 40 pt JUMP")
    loose("twitter.png", 120, 120, ui.share_bird, "result share button, shown scaled to 100 wide at (5, 164)")
    loose("new_icon.png", 64, 40, ui.new_badge, "centred 10 in from a button's or card's top-right corner")
    loose("notice_icon.png", 44, 44, ui.notice_badge, "centred 10 in from a row's top-right corner; 24 pt number")
    loose("setting_button.png", 150, 76, ui.setting_switch,
          "switch knob at x 301 / 489 (188 apart) on a 500-wide row; tinted (247, 171, 166) as the marker")
    loose("label_frame.png", 320, 70, ui.label_frame, "screen title frame, 32 pt title; as tall as back_button")
    loose("back_button.png", 100, 70, ui.back_button, "anchor (0, 1) at (3, h - 114 - 3)")
    loose("menu_back_button.png", 140, 100, lambda: ui.plain_button(140, 100, BLUE, radius=30),
          "centre at (w/8 or w/2, footer - 80) in the 160-point button area; 36 pt label")
    loose("setting.png", 100, 100, lambda: ui.round_icon_button("setting", BLUE),
          "footer at x 240, top 10 below the footer top; 26 pt caption just below")
    loose("share.png", 100, 100, lambda: ui.round_icon_button("share", GREEN), "footer at x 400")
    loose("ranking.png", 100, 100, lambda: ui.round_icon_button("ranking", ORANGE), "footer at x 560")
    loose("arrow_r.png", 64, 48, lambda: ui.arrow_icon("r"), "left edge at x 0 beside a row (row starts at 70), bobs 50")
    loose("arrow_d.png", 56, 64, lambda: ui.arrow_icon("d"), "centre db + 270, above the buttons' top (db + 235)")
    loose("app_frame.png", 256, 290, ui.app_frame,
          "card: icon (128, 194), name (128, 119), button (128, 50); cards 295 x 304 apart")
    loose("app_button.png", 220, 70, lambda: ui.plain_button(220, 70, GREEN, radius=24), "centre (128, 50) on the card")
    loose("movie_button.png", 280, 150, ui.movie_button, "centre (w * 0.75, b + 130); 30 pt label from x 5")
    loose("stage_select.png", 120, 120, lambda: ui.stage_arrow(), "prev/next at x 10 / w - 10 beside the 320-wide "
          "stage picture; label at height / 4; mirrored for next")
    loose("coin_icon_s.png", 28, 28, ui.coin_icon_small, "right edge 40 left of the item, beside the 26 pt price")
    loose("square_16x16.png", 16, 16, ui.startup_blank, "nine-slice 16 x 16, centre 8 x 8 at (4, 4)")
    loose("blank_56x28.png", 56, 28, lambda: ui.rounded_blank(56, 28, 10),
          "nine-slice 56 x 28, centre 36 x 8 at (10, 10); tinted (231, 182, 132)")
    loose("app_icon.png", 160, 160, icons.app_icon,
          "resume panel: bottom at 40, under the buttons' foot at 200; share screen above the app name")
    loose("particle_spark.png", 32, 32, scenery.soft_particle, "texture of particle_explosion.plist")
    for short in catalogue_short_names():
        loose("link_%s.png" % short, 100, 100, lambda s=short: icons.link_icon(s),
              "centred at (128, 194) on the 256 x 290 card, above the name at y 119")
    return out
