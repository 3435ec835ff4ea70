#!/usr/bin/python3
"""Checks the stage pictures against the stage maps they are drawn from.

Usage: check.py [RESOURCES_FOLDER [SUMS_FILE]]   (default: the repository's resources/ and
tools/stages/pictures.sums)

Needs only the standard library. For every stage_<n>.tmx in the folder: stage<n>.png exists, has
the size of lock_stage.png, and is the very picture tools/stages/generate.py made from the map as
it is now (the SHA-256 of both are in tools/stages/pictures.sums). A picture without its map is
an error too. A map edited without running tools/stages/generate.sh fails here."""

import hashlib
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SUMS = os.path.join(HERE, "pictures.sums")
MAP_NAME = re.compile(r"^stage_(\d+)\.tmx$")
PICTURE_NAME = re.compile(r"^stage(\d+)\.png$")
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != PNG_SIGNATURE or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def read_sums(path):
    sums = {}
    if not os.path.exists(path):
        return sums
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) == 4 and not line.startswith("#"):
                sums[fields[0]] = (fields[1], fields[2], fields[3])
    return sums


def problems(folder, sums_path=SUMS):
    found = []
    lock = png_size(os.path.join(folder, "lock_stage.png"))
    if lock is None:
        return ["lock_stage.png is missing or not a PNG"]
    sums = read_sums(sums_path)
    names = os.listdir(folder)
    maps = {int(m.group(1)): n for n in names for m in [MAP_NAME.match(n)] if m}
    pictures = {int(m.group(1)): n for n in names for m in [PICTURE_NAME.match(n)] if m}
    rerun = " (run tools/stages/generate.sh)"
    for stage, map_name in sorted(maps.items()):
        picture = "stage%d.png" % stage
        if stage not in pictures:
            found.append("%s has no picture %s%s" % (map_name, picture, rerun))
            continue
        size = png_size(os.path.join(folder, picture))
        if size != lock:
            found.append("%s is %s, not the %d x %d of lock_stage.png" % (picture, size, *lock))
        recorded = sums.get(map_name)
        if recorded is None:
            found.append("%s is not in %s%s" % (map_name, os.path.basename(sums_path), rerun))
        elif recorded[0] != sha256(os.path.join(folder, map_name)):
            found.append("%s was drawn from an older %s%s" % (picture, map_name, rerun))
        elif recorded[1] != picture or recorded[2] != sha256(os.path.join(folder, picture)):
            found.append("%s is not the picture drawn from %s%s" % (picture, map_name, rerun))
    for stage, picture in sorted(pictures.items()):
        if stage not in maps:
            found.append("%s has no map stage_%d.tmx" % (picture, stage))
    return found


def main(argv):
    folder = argv[0] if argv else os.path.join(ROOT, "resources")
    found = problems(folder, argv[1] if len(argv) > 1 else SUMS)
    for line in found:
        print("stage pictures: " + line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
