"""Turns SVG text into PNG bytes with rsvg-convert, then rewrites the PNG with Pillow so the
file holds only the pixels (no text chunks, no times): the same SVG always gives the same bytes."""

import io
import subprocess

from PIL import Image


def svg_to_image(svg_text, width, height):
    result = subprocess.run(
        ["rsvg-convert", "--format", "png", "--width", str(width), "--height", str(height)],
        input=svg_text.encode("utf-8"), capture_output=True, check=True)
    image = Image.open(io.BytesIO(result.stdout))
    image.load()
    image = image.convert("RGBA")
    if image.size != (width, height):
        raise RuntimeError("rendered %s instead of %dx%d" % (image.size, width, height))
    return image


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, format="PNG", optimize=False, compress_level=9)
    return out.getvalue()
