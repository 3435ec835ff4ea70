"""Makes the stage pictures "stage1.png" ... of the stage selection from the stage maps.

    /usr/bin/python3 tools/stages/generate.py [--resources DIR]

Every "stage_<n>.tmx" in the resource folder gives "stage<n>.png", the size of "lock_stage.png"
(the cover laid over a locked stage's picture). The same map always gives the same bytes: the
drawing is done by Pillow alone and the PNG is written without any metadata. The map's and the
picture's SHA-256 go into tools/stages/pictures.sums, which check.py reads to tell a picture made
from an older map."""

import argparse
import hashlib
import os
import re
import sys

from PIL import Image

import miniature
import tmx

HERE = os.path.dirname(os.path.abspath(__file__))
# Written as every other picture of the game is.
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
from render import png_bytes  # noqa: E402
ROOT = os.path.dirname(os.path.dirname(HERE))
SUMS = os.path.join(HERE, "pictures.sums")
MAP_NAME = re.compile(r"^stage_(\d+)\.tmx$")


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def stage_maps(folder):
    """(stage number, map file name) of every stage map in `folder`, by stage number."""
    found = []
    for name in os.listdir(folder):
        m = MAP_NAME.match(name)
        if m:
            found.append((int(m.group(1)), name))
    return sorted(found)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=os.path.join(ROOT, "resources"))
    parser.add_argument("--sums", default=SUMS)
    args = parser.parse_args(argv)

    with Image.open(os.path.join(args.resources, "lock_stage.png")) as lock:
        width, height = lock.size
    maps = stage_maps(args.resources)
    if not maps:
        print("stage pictures: no stage_<n>.tmx in %s" % args.resources, file=sys.stderr)
        return 1
    lines = []
    for stage, name in maps:
        path = os.path.join(args.resources, name)
        with open(path, "rb") as f:
            map_bytes = f.read()
        try:
            data = png_bytes(miniature.picture(tmx.load(path), width, height))
        except tmx.TmxError as e:
            print("stage pictures: %s" % e, file=sys.stderr)
            return 1
        out_name = "stage%d.png" % stage
        with open(os.path.join(args.resources, out_name), "wb") as f:
            f.write(data)
        lines.append("%s %s %s %s\n" % (name, sha256(map_bytes), out_name, sha256(data)))
        print("%-14s -> %s (%d x %d)" % (name, out_name, width, height))
    with open(args.sums, "w", encoding="utf-8", newline="\n") as f:
        f.write("# map, its SHA-256, the picture made from it, the picture's SHA-256 (tools/stages/generate.py)\n")
        f.writelines(lines)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
