"""Checks the generated pictures in resources/ against the picture table (manifest.py):

- every loose picture exists as a PNG of its size;
- every sheet's plist reads as a sprite sheet whose atlas exists, has the size the metadata
  names, and holds each of its frames at the table's size, inside the atlas, without overlap;
- every frame name is in exactly one sheet, and no sheet frame is also shipped as a loose file;
- particle_explosion.plist has every key of the particle format with the right kind, and its
  texture exists;
- regenerating into a temporary folder gives byte-identical files (the committed outputs are
  what the generator makes). Skip this with --no-regen.

Prints each problem and exits with 1 when there is any."""

import argparse
import filecmp
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from PIL import Image

import manifest
import particle

PARTICLE_KINDS = {"string": "string", "integer": "integer", "real": "real", "bool": ("true", "false")}


def read_plist(path):
    """A minimal reader for our XML property lists: dicts, strings, integers, reals, booleans."""
    def value(node):
        if node.tag == "dict":
            children = list(node)
            return {children[i].text: value(children[i + 1]) for i in range(0, len(children), 2)}
        if node.tag == "integer":
            return int(node.text)
        if node.tag == "real":
            return float(node.text)
        if node.tag in ("true", "false"):
            return node.tag == "true"
        return node.text or ""
    root = ET.parse(path).getroot()
    if root.tag != "plist":
        raise ValueError("root is not <plist>")
    return value(list(root)[0]), root


def numbers(text):
    return [int(n) for n in re.findall(r"-?\d+", text)]


def check_loose(pics, res, problems):
    for p in pics:
        if p.where != manifest.LOOSE:
            continue
        path = os.path.join(res, p.name)
        if not os.path.exists(path):
            problems.append("missing file %s" % p.name)
            continue
        with Image.open(path) as im:
            if im.format != "PNG" or im.size != (p.width, p.height):
                problems.append("%s is %s %s, expected PNG %dx%d" % (p.name, im.format, im.size, p.width, p.height))


def check_sheets(pics, res, problems):
    owner = {}
    loose = {p.name for p in pics if p.where == manifest.LOOSE}
    for sheet in manifest.SHEETS:
        plist_path = os.path.join(res, sheet + ".plist")
        try:
            data, _ = read_plist(plist_path)
        except (OSError, ET.ParseError, ValueError, IndexError) as e:
            problems.append("%s.plist unreadable: %s" % (sheet, e))
            continue
        meta = data.get("metadata", {})
        atlas_name = meta.get("textureFileName", "")
        if meta.get("format") != 1:
            problems.append("%s.plist: metadata format is not the integer 1" % sheet)
        atlas_path = os.path.join(res, atlas_name)
        if not os.path.exists(atlas_path):
            problems.append("%s.plist: atlas %s missing" % (sheet, atlas_name))
            continue
        with Image.open(atlas_path) as atlas:
            aw, ah = atlas.size
        if numbers(meta.get("size", "")) != [aw, ah]:
            problems.append("%s.plist: metadata size %s but the atlas is %dx%d" % (sheet, meta.get("size"), aw, ah))
        expected = {p.name: p for p in pics if p.where == sheet}
        frames = data.get("frames", {})
        for name in sorted(set(expected) - set(frames)):
            problems.append("%s.plist lacks frame %s" % (sheet, name))
        rects = []
        for name, frame in sorted(frames.items()):
            if name in owner:
                problems.append("frame %s is in both %s and %s" % (name, owner[name], sheet))
            owner[name] = sheet
            if name in loose:
                problems.append("frame %s is also a loose file" % name)
            x, y, w, h = numbers(frame.get("frame", ""))
            if numbers(frame.get("sourceSize", "")) != [w, h] or numbers(frame.get("offset", "")) != [0, 0]:
                problems.append("%s/%s: sourceSize or offset does not match an untrimmed frame" % (sheet, name))
            if x < 0 or y < 0 or x + w > aw or y + h > ah:
                problems.append("%s/%s lies outside the atlas" % (sheet, name))
            p = expected.get(name)
            if p is None:
                problems.append("%s/%s is not in the picture table" % (sheet, name))
            elif (w, h) != (p.width, p.height):
                problems.append("%s/%s is %dx%d, expected %dx%d" % (sheet, name, w, h, p.width, p.height))
            rects.append((name, x, y, w, h))
        for i, (n1, x1, y1, w1, h1) in enumerate(rects):
            for n2, x2, y2, w2, h2 in rects[i + 1:]:
                if x1 < x2 + w2 + 4 and x2 < x1 + w1 + 4 and y1 < y2 + h2 + 4 and y2 < y1 + h1 + 4:
                    problems.append("%s: frames %s and %s are closer than 4 pixels (2 of padding each)" % (sheet, n1, n2))


def check_particle(res, problems):
    path = os.path.join(res, "particle_explosion.plist")
    try:
        data, root = read_plist(path)
    except (OSError, ET.ParseError, ValueError, IndexError) as e:
        problems.append("particle_explosion.plist unreadable: %s" % e)
        return
    nodes = list(list(root)[0])
    kinds = {nodes[i].text: nodes[i + 1].tag for i in range(0, len(nodes), 2)}
    for key, kind, _ in particle.VALUES:
        want = PARTICLE_KINDS[kind]
        if key not in kinds:
            problems.append("particle_explosion.plist lacks %s" % key)
        elif kinds[key] not in (want if isinstance(want, tuple) else (want,)):
            problems.append("particle_explosion.plist: %s is <%s>, expected %s" % (key, kinds[key], kind))
    if not os.path.exists(os.path.join(res, data.get("textureFileName", ""))):
        problems.append("particle texture %s missing" % data.get("textureFileName"))


def check_regeneration(res, problems):
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as tmp:
        out, docs = os.path.join(tmp, "res"), os.path.join(tmp, "docs")
        subprocess.run([sys.executable, os.path.join(here, "generate.py"), "--resources", out, "--docs", docs],
                       check=True, stdout=subprocess.DEVNULL)
        for name in sorted(os.listdir(out)):
            if not os.path.exists(os.path.join(res, name)) or not filecmp.cmp(
                    os.path.join(out, name), os.path.join(res, name), shallow=False):
                problems.append("resources/%s differs from a fresh generation" % name)
        for name in sorted(os.listdir(docs)):
            if not os.path.exists(os.path.join(here, name)) or not filecmp.cmp(os.path.join(docs, name), os.path.join(here, name), shallow=False):
                problems.append("tools/pictures/%s differs from a fresh generation" % name)


def check_catalogue_icons(pics, problems):
    """The icon names the catalogue code declares ("link_<short>.png") all have a picture."""
    path = os.path.join(manifest.REPO, "services", "HelperCatalogue.cpp")
    with open(path, encoding="utf-8") as f:
        declared = re.findall(r'\{"([a-z0-9_]+)", "[a-z0-9_]+", "', f.read())
    if not declared:
        problems.append("no sibling apps found in services/HelperCatalogue.cpp")
    names = {p.name for p in pics}
    for short in declared:
        if "link_%s.png" % short not in names:
            problems.append("catalogue icon link_%s.png has no picture" % short)


def main():
    parser = argparse.ArgumentParser(description="Checks the generated pictures.")
    parser.add_argument("--resources", default=os.path.join(manifest.REPO, "resources"))
    parser.add_argument("--no-regen", action="store_true", help="skip the byte-for-byte regeneration")
    args = parser.parse_args()
    pics = manifest.pictures()
    problems = []
    names = [p.name for p in pics]
    for name in sorted({n for n in names if names.count(n) > 1}):
        problems.append("picture %s is listed twice" % name)
    check_catalogue_icons(pics, problems)
    check_loose(pics, args.resources, problems)
    check_sheets(pics, args.resources, problems)
    check_particle(args.resources, problems)
    if not args.no_regen and not problems:
        check_regeneration(args.resources, problems)
    for problem in problems:
        print("check: " + problem)
    loose = sum(1 for p in pics if p.where == manifest.LOOSE)
    print("check: %d files, %d frames: %s" % (loose, len(pics) - loose, "FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
