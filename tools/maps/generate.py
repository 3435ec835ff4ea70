#!/usr/bin/env python3
"""Builds the fifteen action stage maps resources/stage_N.tmx from the course sources in stages.txt.

Each stage is a course read left to right: commands that lay ground and gaps move a cursor to the
right, commands that put platforms, walls and coins place things relative to the cursor without
moving it. Heights are in tiles above the current ground. The output is deterministic: the same
source always gives byte-identical maps.

Course commands (one per line, after a "stage N rows=R start=G [floor=F]" line; the map is as
long as its course; floor=F lays a floor F tiles high under every column without ground of its
own down to the bottom, so that a runner falling off a ledge or a cloud lands there):
  run N [c|C]          ground for N columns; c: a coin every other column, C: every column
  gap N [c]            N columns without ground; c: a trail of coins along a jump over it
  up K / down K        the ground level rises / falls by K tiles (the next run shows the step)
  depth D              ground from now on is D tiles thick (0: down to the map's bottom)
  level H              the ground level becomes H tiles
  plank DX H L [c|C]   a one-way plank L long, H above ground, DX columns ahead; coins on it
  cloud DX H L [c|C]   the same as clouds
  brick DX H L [c|C]   a solid brick platform
  ice DX H L [c|C]     an ice row: stops a runner from below, lets it fall through from above
  wall DX H            a stone wall one column wide and H tall on the ground
  coins DX H L         a row of coins in the air
  arc DX L H           coins along a jump's arc over L columns, H tiles high in the middle
  stairs DX N KIND     N one-way steps (plank or cloud) going up 3 tiles every 4 columns,
                       each 3 long with coins on it
  big DX H             a big coin (worth 5)
  bush DX / flower DX  decoration on the ground
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
TILE = 32
# The highest ground beside a pit that a runner standing on the pit's floor can still jump onto.
PIT_ESCAPE = 5

# Global tile ids (local id + 1) of tileset_with_padding.png, and their properties.
GRASS_LEFT, GRASS, GRASS_RIGHT, DIRT, BRICK, STONE, BONUS, ICE = 1, 2, 3, 4, 5, 6, 7, 8
PLANK_LEFT, PLANK, PLANK_RIGHT, CLOUD, COIN, BIG_COIN, BUSH, FLOWER = 9, 10, 11, 12, 13, 14, 15, 16
PROPERTIES = {
    0: ("collision", ""), 1: ("collision", ""), 2: ("collision", ""), 3: ("collision", ""),
    4: ("collision", ""), 5: ("collision", ""), 6: ("collision", ""), 7: ("down_collision", ""),
    8: ("up_collision", ""), 9: ("up_collision", ""), 10: ("up_collision", ""),
    11: ("up_collision", ""), 12: ("coin", "1"), 13: ("coin", "5"),
}


class Stage:
    def __init__(self, number, cols, rows, start):
        self.number = number
        self.cols = cols
        self.rows = rows
        self.level = start
        self.depth = 0
        self.x = 0
        self.solid = [[0] * cols for _ in range(rows)]
        self.coins = [[0] * cols for _ in range(rows)]
        self.decor = [[0] * cols for _ in range(rows)]
        self.ground = [None] * cols  # ground top per column (tiles from the bottom), None in a gap
        self.solid_to_bottom = [False] * cols  # the column's ground reaches the map's bottom
        self.floor_top = [None] * cols  # the top of the floor laid under a column without ground

    # Cells are addressed from the bottom (h = 0 is the map's lowest row).
    def put(self, grid, col, h, gid, keep=False):
        if not (0 <= col < self.cols and 0 <= h < self.rows):
            raise ValueError(f"stage {self.number}: tile at column {col}, height {h} is outside the map")
        row = self.rows - 1 - h
        if keep and grid[row][col]:
            return
        grid[row][col] = gid

    def coin(self, col, h, gid=COIN):
        if self.solid[self.rows - 1 - h][col] == 0:
            self.put(self.coins, col, h, gid)

    def run(self, n, coins=""):
        for i in range(n):
            col = self.x + i
            bottom = 0 if self.depth == 0 else max(0, self.level - self.depth)
            for h in range(bottom, self.level):
                self.put(self.solid, col, h, DIRT)
            self.ground[col] = self.level
            self.solid_to_bottom[col] = bottom == 0
            if coins == "C" or (coins == "c" and i % 2 == 1):
                self.coin(col, self.level)
        self.x += n

    def gap(self, n, coins=""):
        if coins:
            # A trail along the runner's jump from the edge: up to four tiles high in the middle.
            for i in range(n):
                t = (i + 0.5) / n
                self.coin(self.x + i, self.level + 1 + round(3 * 4 * t * (1 - t)))
        self.x += n

    def platform(self, gid_left, gid, gid_right, dx, h, length, coins=""):
        if h < 0:
            raise ValueError("a platform below the ground")
        base = self.level + h
        for i in range(length):
            tile = gid_left if i == 0 else gid_right if i == length - 1 else gid
            self.put(self.solid, self.x + dx + i, base, tile)
            if coins == "C" or (coins == "c" and i % 2 == 0):
                self.coin(self.x + dx + i, base + 1)

    def arc(self, dx, length, h):
        for i in range(length):
            t = (i + 0.5) / length
            self.coin(self.x + dx + i, self.level + 1 + round(h * 4 * t * (1 - t)))

    def stairs(self, dx, n, kind):
        tiles = (PLANK_LEFT, PLANK, PLANK_RIGHT) if kind == "plank" else (CLOUD, CLOUD, CLOUD)
        for k in range(n):
            self.platform(*tiles, dx + 4 * k, 3 * (k + 1), 3, "C")

    def wall(self, dx, h):
        for k in range(h):
            self.put(self.solid, self.x + dx, self.level + k, STONE)

    def finish(self, floor):
        # Ground that reaches the map's bottom must stay low enough to jump onto from a pit's
        # floor (about 5.6 tiles): a deeper pit would keep the runner for the rest of the round.
        for col in range(self.cols):
            if self.solid_to_bottom[col] and self.ground[col] > PIT_ESCAPE:
                sys.exit(f"stages.txt: stage {self.number}: ground {self.ground[col]} tiles high at column "
                         f"{col} reaches the map's bottom: a pit beside it would trap the runner")
        if floor:
            for col in range(self.cols):
                if not self.solid_to_bottom[col]:
                    for h in range(floor):
                        if self.solid[self.rows - 1 - h][col] == 0:
                            self.put(self.solid, col, h, DIRT)
                    if self.ground[col] is None or self.ground[col] > floor:
                        self.floor_top[col] = floor
        # Grass on every ground column's top, with rounded ends beside gaps and steps.
        for col in range(self.cols):
            for top, tops in ((self.ground[col], self.ground), (self.floor_top[col], self.floor_top)):
                if top is None or top == 0:
                    continue
                left = tops[col - 1] if col > 0 else top
                right = tops[col + 1] if col + 1 < self.cols else top
                tile = GRASS
                if left is None or left < top:
                    tile = GRASS_LEFT
                elif right is None or right < top:
                    tile = GRASS_RIGHT
                self.put(self.solid, col, top - 1, tile)

    def tmx(self):
        def csv(grid):
            return ",\n".join(",".join(str(g) for g in row) for row in grid)

        tiles = "\n".join(
            f'  <tile id="{i}">\n   <properties>\n    <property name="{name}" value="{value}"/>\n'
            f"   </properties>\n  </tile>"
            for i, (name, value) in sorted(PROPERTIES.items()))
        layers = []
        for name, grid in (("decoration", self.decor), ("collisionLayer", self.solid), ("coinLayer", self.coins)):
            layers.append(f' <layer name="{name}" width="{self.cols}" height="{self.rows}">\n'
                          f'  <data encoding="csv">\n{csv(grid)}\n</data>\n </layer>')
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                f'<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{self.cols}" '
                f'height="{self.rows}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0">\n'
                f' <tileset firstgid="1" name="tileset_with_padding" tilewidth="{TILE}" tileheight="{TILE}" '
                'spacing="4" margin="2" tilecount="16" columns="4">\n'
                '  <image source="tileset_with_padding.png" width="144" height="144"/>\n'
                f"{tiles}\n </tileset>\n" + "\n".join(layers) + "\n</map>\n")


def build(number, header, lines):
    fields = dict(item.split("=") for item in header)
    # The map is as long as the course: the runs and gaps laid end to end.
    cols = sum(int(words[1]) for _, words in lines if words[0] in ("run", "gap"))
    stage = Stage(number, cols, int(fields["rows"]), int(fields["start"]))
    for line_no, words in lines:
        op, args = words[0], words[1:]
        num = [int(a) for a in args if a.lstrip("-").isdigit()]
        flag = next((a for a in args if a in ("c", "C")), "")
        try:
            if op == "run":
                stage.run(num[0], flag)
            elif op == "gap":
                stage.gap(num[0], flag)
            elif op == "up":
                stage.level += num[0]
            elif op == "down":
                stage.level -= num[0]
            elif op == "level":
                stage.level = num[0]
            elif op == "depth":
                stage.depth = num[0]
            elif op == "plank":
                stage.platform(PLANK_LEFT, PLANK, PLANK_RIGHT, *num, coins=flag)
            elif op == "cloud":
                stage.platform(CLOUD, CLOUD, CLOUD, *num, coins=flag)
            elif op == "brick":
                stage.platform(BRICK, BRICK, BRICK, *num, coins=flag)
            elif op == "bonus":
                stage.platform(BONUS, BONUS, BONUS, *num, coins=flag)
            elif op == "ice":
                stage.platform(ICE, ICE, ICE, *num, coins=flag)
            elif op == "arc":
                stage.arc(*num)
            elif op == "stairs":
                stage.stairs(num[0], num[1], args[2])
            elif op == "wall":
                stage.wall(*num)
            elif op == "coins":
                dx, h, length = num
                for i in range(length):
                    stage.coin(stage.x + dx + i, stage.level + h)
            elif op == "big":
                dx, h = num
                stage.coin(stage.x + dx, stage.level + h, BIG_COIN)
            elif op in ("bush", "flower"):
                stage.put(stage.decor, stage.x + num[0], stage.level, BUSH if op == "bush" else FLOWER)
            else:
                raise ValueError(f"unknown command '{op}'")
        except (ValueError, IndexError, TypeError) as error:
            sys.exit(f"stages.txt:{line_no}: stage {number}: {' '.join(words)}: {error}")
    stage.finish(int(fields.get("floor", 0)))
    return stage


def parse(text):
    stages = {}
    current = None
    for line_no, raw in enumerate(text.splitlines(), 1):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] == "stage":
            current = int(words[1])
            stages[current] = (words[2:], [])
        elif current is None:
            sys.exit(f"stages.txt:{line_no}: a command before the first stage line")
        else:
            stages[current][1].append((line_no, words))
    return stages


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "resources"
    stages = parse((HERE / "stages.txt").read_text(encoding="utf-8"))
    if sorted(stages) != list(range(1, 16)):
        sys.exit(f"stages.txt: stages {sorted(stages)}, expected 1 to 15")
    for number, (header, lines) in sorted(stages.items()):
        stage = build(number, header, lines)
        (out / f"stage_{number}.tmx").write_text(stage.tmx(), encoding="utf-8")
        count = sum(1 for row in stage.coins for g in row if g)
        print(f"stage_{number}.tmx: {stage.cols} x {stage.rows} tiles, {count} coin tiles")


if __name__ == "__main__":
    main()
