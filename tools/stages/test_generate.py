#!/usr/bin/python3
"""Tests of the stage picture generator and its check, on small maps of their own drawn with the
game's real tileset. Exits 77 (skipped) when Pillow is not installed."""

import base64
import gzip
import os
import shutil
import struct
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "resources")
sys.path.insert(0, HERE)

try:
    from PIL import Image
except ImportError:
    print("test_generate: Pillow is not installed; skipped")
    sys.exit(77)

import check
import generate
import miniature
import tmx

W, H = 12, 6
# Grass along the floor, a plank, two coins and a cloud, one brick mirrored left to right.
GIDS = [0] * (W * H)
for col in range(W):
    GIDS[(H - 1) * W + col] = 2
GIDS[3 * W + 4] = 10
GIDS[2 * W + 4] = 13
GIDS[2 * W + 5] = 14
GIDS[1 * W + 9] = 12
GIDS[4 * W + 1] = 5 | tmx.FLIP_H

TILESET = ('<tileset firstgid="1" name="t" tilewidth="32" tileheight="32" spacing="4" margin="2" '
           'tilecount="16" columns="4"><image source="tileset_with_padding.png" width="144" height="144"/>'
           '</tileset>')


def layer_data(encoding, gids):
    if encoding == "csv":
        rows = [",".join(str(g) for g in gids[r * W:(r + 1) * W]) for r in range(H)]
        return '<data encoding="csv">\n%s\n</data>' % ",\n".join(rows)
    if encoding == "xml":
        return "<data>%s</data>" % "".join('<tile gid="%d"/>' % g for g in gids)
    raw = struct.pack("<%dI" % len(gids), *gids)
    compression = {"base64": None, "zlib": zlib.compress, "gzip": lambda b: gzip.compress(b, mtime=0)}[encoding]
    attr = "" if compression is None else ' compression="%s"' % encoding
    return '<data encoding="base64"%s>%s</data>' % (attr, base64.b64encode(compression(raw) if compression else raw)
                                                     .decode())


def map_text(encoding="csv", tileset=TILESET, gids=GIDS):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<map version="1.10" orientation="orthogonal" '
            'renderorder="right-down" width="%d" height="%d" tilewidth="32" tileheight="32" infinite="0">\n'
            '%s\n<layer name="collisionLayer" width="%d" height="%d">%s</layer>\n</map>\n'
            % (W, H, tileset, W, H, layer_data(encoding, gids)))


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="stage-pictures-")
        for name in ("tileset_with_padding.png", "lock_stage.png"):
            shutil.copy(os.path.join(RESOURCES, name), self.dir)
        self.sums = os.path.join(self.dir, "pictures.sums")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def write(self, name, text):
        with open(os.path.join(self.dir, name), "w", encoding="utf-8") as f:
            f.write(text)

    def read(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def run_generator(self):
        self.assertEqual(generate.main(["--resources", self.dir, "--sums", self.sums]), 0)

    def test_every_layer_encoding_and_an_external_tileset_give_the_same_picture(self):
        self.write("tiles.tsx", '<?xml version="1.0"?>\n' + TILESET.replace(' firstgid="1"', ""))
        external = '<tileset firstgid="1" source="tiles.tsx"/>'
        variants = [("csv", TILESET), ("xml", TILESET), ("base64", TILESET), ("zlib", TILESET),
                    ("gzip", TILESET), ("csv", external)]
        for stage, (encoding, tileset) in enumerate(variants, start=1):
            self.write("stage_%d.tmx" % stage, map_text(encoding, tileset))
        self.run_generator()
        first = self.read("stage1.png")
        for stage in range(2, len(variants) + 1):
            self.assertEqual(self.read("stage%d.png" % stage), first, variants[stage - 1])
        with Image.open(os.path.join(self.dir, "stage1.png")) as picture, \
                Image.open(os.path.join(self.dir, "lock_stage.png")) as lock:
            self.assertEqual(picture.size, lock.size)
            self.assertEqual(picture.mode, "RGBA")
            # Rounded corners like the lock cover: the very corner is clear, the middle is not.
            self.assertEqual(picture.getpixel((0, 0))[3], 0)
            self.assertEqual(picture.getpixel((lock.size[0] // 2, lock.size[1] // 2))[3], 255)

    def test_the_same_map_gives_the_same_bytes(self):
        self.write("stage_3.tmx", map_text())
        self.run_generator()
        picture, sums = self.read("stage3.png"), self.read("pictures.sums")
        os.remove(os.path.join(self.dir, "stage3.png"))
        self.run_generator()
        self.assertEqual(self.read("stage3.png"), picture)
        self.assertEqual(self.read("pictures.sums"), sums)

    def test_tiles_are_drawn_where_the_map_puts_them_flips_included(self):
        self.write("stage_1.tmx", map_text())
        drawn = miniature.render_map(tmx.load(os.path.join(self.dir, "stage_1.tmx")))
        sheet = Image.open(os.path.join(self.dir, "tileset_with_padding.png")).convert("RGBA")
        ts = tmx.load(os.path.join(self.dir, "stage_1.tmx")).tilesets[0]
        cases = [((4, 3), 10, False), ((4, 2), 13, False), ((0, 5), 2, False), ((1, 4), 5, True)]
        for (col, row), gid, mirrored in cases:
            want = sheet.crop(ts.source_rect(gid - 1))
            if mirrored:
                want = want.transpose(Image.Transpose.FLIP_LEFT_RIGHT)
            got = drawn.crop((col * 32, row * 32, col * 32 + 32, row * 32 + 32))
            self.assertEqual(got.tobytes(), want.tobytes(), (col, row, gid))
        self.assertEqual(drawn.getpixel((0, 0))[3], 0, "an empty cell stays clear")

    def test_check_tells_a_picture_drawn_from_an_older_map(self):
        self.write("stage_2.tmx", map_text())
        self.run_generator()
        self.assertEqual(check.problems(self.dir, self.sums), [])

        changed = list(GIDS)
        changed[2 * W + 7] = 13
        self.write("stage_2.tmx", map_text(gids=changed))
        found = check.problems(self.dir, self.sums)
        self.assertEqual(len(found), 1)
        self.assertIn("older stage_2.tmx", found[0])
        self.run_generator()
        self.assertEqual(check.problems(self.dir, self.sums), [])

        with open(os.path.join(self.dir, "stage2.png"), "ab") as f:
            f.write(b"\0")
        self.assertIn("not the picture drawn from stage_2.tmx", check.problems(self.dir, self.sums)[0])

        os.remove(os.path.join(self.dir, "stage_2.tmx"))
        self.assertEqual(check.problems(self.dir, self.sums), ["stage2.png has no map stage_2.tmx"])

        self.write("stage_4.tmx", map_text())
        self.assertIn("stage_4.tmx has no picture stage4.png", check.problems(self.dir, self.sums)[0])

    def test_broken_maps_are_refused_naming_the_file(self):
        cases = [
            ("a short layer", map_text().replace(",2\n</data>", "\n</data>")),
            ("an unknown encoding", map_text().replace('encoding="csv"', 'encoding="hex"')),
            ("a missing tileset file", map_text(tileset='<tileset firstgid="1" source="none.tsx"/>')),
            ("an isometric map", map_text().replace("orthogonal", "isometric")),
            ("a tile of no tileset", map_text(gids=[0] * (W * H - 1) + [40])),
            ("no tiles at all", map_text(gids=[0] * (W * H))),
        ]
        for what, text in cases:
            with self.subTest(what):
                self.write("stage_9.tmx", text)
                path = os.path.join(self.dir, "stage_9.tmx")
                with self.assertRaises(tmx.TmxError) as caught:
                    miniature.picture(tmx.load(path), 320, 200)
                self.assertIn("stage_9.tmx", str(caught.exception))

    def test_a_long_map_is_cut_into_the_strips_that_show_it_largest(self):
        cases = [
            ((3040, 320), (314, 194), 2),
            ((7680, 640), (314, 194), 3),
            ((640, 400), (314, 194), 1),
            ((100, 3000), (314, 194), 1),
        ]
        for size, box, strips in cases:
            with self.subTest(size=size):
                self.assertEqual(miniature.best_strips(*size, *box)[0], strips)


if __name__ == "__main__":
    unittest.main()
