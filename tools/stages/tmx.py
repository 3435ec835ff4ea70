"""A small reader of the TMX maps the action stages use: orthogonal maps with tilesets inline or
in a .tsx file, layer data as CSV, base64 (plain, zlib or gzip) or <tile> elements, and the three
flip bits of a global tile id. Only what drawing a map needs is kept."""

import base64
import gzip
import os
import struct
import xml.etree.ElementTree as ET
import zlib
from dataclasses import dataclass

FLIP_H = 0x80000000
FLIP_V = 0x40000000
FLIP_D = 0x20000000
GID_MASK = 0x1FFFFFFF


class TmxError(Exception):
    pass


@dataclass
class Tileset:
    firstgid: int
    tile_w: int
    tile_h: int
    spacing: int
    margin: int
    columns: int
    tilecount: int
    image: str  # path of the tileset picture

    def source_rect(self, local_id):
        col = local_id % self.columns
        row = local_id // self.columns
        x = self.margin + col * (self.tile_w + self.spacing)
        y = self.margin + row * (self.tile_h + self.spacing)
        return (x, y, x + self.tile_w, y + self.tile_h)


@dataclass
class Layer:
    name: str
    width: int
    height: int
    gids: list  # row-major from the top-left, flip bits kept
    visible: bool


@dataclass
class Map:
    path: str
    width: int
    height: int
    tile_w: int
    tile_h: int
    tilesets: list
    layers: list

    def tileset_for(self, gid):
        """The tileset holding the (flip-free) gid: the one with the highest firstgid <= gid, when
        the gid is within its tile count; else None."""
        found = None
        for ts in self.tilesets:
            if ts.firstgid <= gid and (found is None or ts.firstgid > found.firstgid):
                found = ts
        if found is not None and found.tilecount > 0 and gid - found.firstgid >= found.tilecount:
            return None
        return found


def _int(element, name, path, default=None):
    value = element.get(name)
    if value is None:
        if default is None:
            raise TmxError("%s: <%s> has no %s" % (path, element.tag, name))
        return default
    try:
        return int(value)
    except ValueError:
        raise TmxError("%s: <%s> %s=%r is not a whole number" % (path, element.tag, name, value))


def _tileset(element, map_dir, path):
    firstgid = _int(element, "firstgid", path)
    source = element.get("source")
    base_dir = map_dir
    if source is not None:
        tsx = os.path.join(map_dir, source)
        if not os.path.exists(tsx):
            raise TmxError("%s: tileset file %s is missing" % (path, source))
        element = ET.parse(tsx).getroot()
        base_dir = os.path.dirname(tsx)
        path = tsx
    image = element.find("image")
    if image is None or image.get("source") is None:
        raise TmxError("%s: tileset has no <image>" % path)
    tile_w = _int(element, "tilewidth", path)
    tile_h = _int(element, "tileheight", path)
    spacing = _int(element, "spacing", path, 0)
    margin = _int(element, "margin", path, 0)
    image_w = _int(image, "width", path, 0)
    columns = _int(element, "columns", path, 0)
    if columns <= 0 and image_w > 0:
        columns = max(1, (image_w - 2 * margin + spacing) // (tile_w + spacing))
    if columns <= 0:
        raise TmxError("%s: tileset gives neither columns nor an image width" % path)
    tilecount = _int(element, "tilecount", path, 0)
    return Tileset(firstgid, tile_w, tile_h, spacing, margin, columns, tilecount,
                   os.path.join(base_dir, image.get("source")))


def _layer_gids(data, count, path, name):
    encoding = data.get("encoding")
    compression = data.get("compression")
    if encoding is None:
        gids = [int(t.get("gid", "0")) for t in data.findall("tile")]
    elif encoding == "csv":
        text = (data.text or "").replace("\n", "").replace("\r", "").strip()
        gids = [int(v) for v in text.split(",") if v.strip() != ""]
    elif encoding == "base64":
        raw = base64.b64decode((data.text or "").strip())
        if compression == "zlib":
            raw = zlib.decompress(raw)
        elif compression == "gzip":
            raw = gzip.decompress(raw)
        elif compression:
            raise TmxError("%s: layer %s: unknown compression %s" % (path, name, compression))
        if len(raw) % 4:
            raise TmxError("%s: layer %s: truncated data" % (path, name))
        gids = list(struct.unpack("<%dI" % (len(raw) // 4), raw))
    else:
        raise TmxError("%s: layer %s: unknown encoding %s" % (path, name, encoding))
    if len(gids) != count:
        raise TmxError("%s: layer %s holds %d tiles instead of %d" % (path, name, len(gids), count))
    return gids


def load(path):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        raise TmxError("%s: not a readable map (%s)" % (path, e))
    if root.tag != "map":
        raise TmxError("%s: the root element is <%s>, not <map>" % (path, root.tag))
    if root.get("orientation", "orthogonal") != "orthogonal":
        raise TmxError("%s: only orthogonal maps are drawn" % path)
    if root.get("infinite", "0") != "0":
        raise TmxError("%s: infinite maps are not drawn" % path)
    width = _int(root, "width", path)
    height = _int(root, "height", path)
    map_dir = os.path.dirname(path)
    tilesets = [_tileset(t, map_dir, path) for t in root.findall("tileset")]
    layers = []
    for element in root.findall("layer"):
        name = element.get("name", "")
        data = element.find("data")
        if data is None:
            raise TmxError("%s: layer %s has no <data>" % (path, name))
        gids = _layer_gids(data, width * height, path, name)
        layers.append(Layer(name, width, height, gids, element.get("visible", "1") != "0"))
    return Map(path, width, height, _int(root, "tilewidth", path), _int(root, "tileheight", path), tilesets,
               layers)
