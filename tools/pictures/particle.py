"""The bomb's explosion, in the engine's particle file format: one short, bright, additive burst.

Eighty particles leave the centre within 0.1 s in every direction at 260..540 points per second
and live about half a second, shrinking from about 56 to 10 points and going from white-hot
yellow to a transparent orange-red; a light pull downwards makes the sparks arc. At the normal
bomb's scale of 0.5 the burst reaches about 100 points, the 3 x 3 cells it clears; the red bomb
draws it at full size, about 200 points, over its 5 x 5 blast."""

TEXTURE = "particle_spark.png"

VALUES = [
    ("textureFileName", "string", TEXTURE),
    ("maxParticles", "integer", 80),
    ("duration", "real", 0.1),
    ("emissionRate", "real", 800.0),
    ("particleLifespan", "real", 0.5),
    ("particleLifespanVariance", "real", 0.15),
    ("angle", "real", 90.0),
    ("angleVariance", "real", 180.0),
    ("speed", "real", 400.0),
    ("speedVariance", "real", 140.0),
    ("gravityx", "real", 0.0),
    ("gravityy", "real", -300.0),
    ("sourcePositionVariancex", "real", 12.0),
    ("sourcePositionVariancey", "real", 12.0),
    ("startParticleSize", "real", 56.0),
    ("startParticleSizeVariance", "real", 18.0),
    ("finishParticleSize", "real", 10.0),
    ("startColorRed", "real", 1.0),
    ("startColorGreen", "real", 0.92),
    ("startColorBlue", "real", 0.45),
    ("startColorAlpha", "real", 1.0),
    ("finishColorRed", "real", 1.0),
    ("finishColorGreen", "real", 0.3),
    ("finishColorBlue", "real", 0.05),
    ("finishColorAlpha", "real", 0.0),
    ("blendAdditive", "bool", True),
]


def particle_plist():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key, kind, value in VALUES:
        lines.append("    <key>%s</key>" % key)
        if kind == "bool":
            lines.append("    <true/>" if value else "    <false/>")
        elif kind == "real":
            lines.append("    <real>%s</real>" % repr(float(value)))
        else:
            lines.append("    <%s>%s</%s>" % (kind, value, kind))
    lines += ["</dict>", "</plist>"]
    return "\n".join(lines) + "\n"
