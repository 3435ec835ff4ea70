"""Small helpers for writing SVG documents by hand: a document with its gradient and filter
definitions, basic shapes, and colour arithmetic. Everything is plain text so the same calls
always give the same document."""

import math


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i : i + 2], 16) for i in (0, 2, 4))


def hexc(colour):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(c))) for c in colour)


def mix(a, b, t):
    """Colour a moved towards colour b by t (0 gives a, 1 gives b)."""
    ca, cb = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def light(c, t):
    return mix(c, "#ffffff", t)


def dark(c, t):
    return mix(c, "#000000", t)


def fmt(v):
    """Numbers with at most three decimals and no trailing zeros, so documents stay short."""
    if isinstance(v, float):
        s = ("%.3f" % v).rstrip("0").rstrip(".")
        return "0" if s == "-0" else s
    return str(v)


def attrs(**kw):
    out = []
    for key in sorted(kw):
        value = kw[key]
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (name, fmt(value)))
    return " ".join(out)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def pts(points):
    return " ".join("%s,%s" % (fmt(float(x)), fmt(float(y))) for x, y in points)


class Svg:
    """One SVG document of w x h user units (one unit = one output pixel)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.count = 0

    def uid(self, prefix):
        self.count += 1
        return "%s%d" % (prefix, self.count)

    def add(self, *elements):
        self.body.extend(elements)
        return self

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        """A linear gradient; stops are (offset, colour) or (offset, colour, opacity)."""
        gid = self.uid("g")
        self.defs.append(
            '<linearGradient id="%s" %s>%s</linearGradient>'
            % (gid, attrs(x1=x1, y1=y1, x2=x2, y2=y2, gradientUnits=units), _stops(stops))
        )
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        gid = self.uid("g")
        self.defs.append(
            '<radialGradient id="%s" %s>%s</radialGradient>'
            % (gid, attrs(cx=cx, cy=cy, r=r, fx=fx, fy=fy, gradientUnits=units), _stops(stops))
        )
        return "url(#%s)" % gid

    def blur(self, std):
        fid = self.uid("f")
        self.defs.append(
            '<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
            '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, fmt(std))
        )
        return "url(#%s)" % fid

    def clip(self, *elements):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, "".join(elements)))
        return "url(#%s)" % cid

    def text(self):
        return (
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            "<defs>%s</defs>%s</svg>\n"
            % (self.w, self.h, self.w, self.h, "".join(self.defs), "".join(self.body))
        )


def _stops(stops):
    out = []
    for stop in stops:
        offset, colour = stop[0], stop[1]
        opacity = stop[2] if len(stop) > 2 else 1
        out.append(
            '<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (fmt(offset), colour, fmt(opacity))
        )
    return "".join(out)


def rect(x, y, w, h, rx=0, **style):
    return "<rect %s/>" % attrs(x=x, y=y, width=w, height=h, rx=rx or None, **style)


def circle(cx, cy, r, **style):
    return "<circle %s/>" % attrs(cx=cx, cy=cy, r=r, **style)


def ellipse(cx, cy, rx, ry, **style):
    return "<ellipse %s/>" % attrs(cx=cx, cy=cy, rx=rx, ry=ry, **style)


def path(d, **style):
    return "<path %s/>" % attrs(d=d, **style)


def polygon(points, **style):
    return "<polygon %s/>" % attrs(points=pts(points), **style)


def line(x1, y1, x2, y2, **style):
    return "<line %s/>" % attrs(x1=x1, y1=y1, x2=x2, y2=y2, **style)


def group(elements, **style):
    return "<g %s>%s</g>" % (attrs(**style), "".join(elements))


def translate(x, y):
    return "translate(%s %s)" % (fmt(float(x)), fmt(float(y)))


def scale_about(cx, cy, s):
    return "translate(%s %s) scale(%s) translate(%s %s)" % (
        fmt(float(cx)), fmt(float(cy)), fmt(float(s)), fmt(float(-cx)), fmt(float(-cy)))
