#!/usr/bin/python3
"""Checks the two localisation files the way the game reads them.

Usage: check.py [RESOURCES_FOLDER]   (default: the repository's resources/)

The parser below follows the game's line rules exactly (see services/LocalizedString.cpp): a
line holding "/*", "//" or "*/" anywhere is skipped whole, a line without "=" is skipped, the key
ends one character before the first "=", both sides are trimmed of blanks and quotes, a trailing
";" is dropped from the text, "\\n" becomes a line feed, and the first definition of a key wins.

On top of that it checks what the game cannot: every key of keys.txt is defined in both files,
every line is a blank, a comment or a well-formed entry (so no entry is lost to a "//" in its
text or to a missing blank), no key is written twice, printf conversions match between the
languages, no backslash other than "\\n" slips in, and the files are UTF-8 with LF line ends.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = {"ja": "Localized_ja", "en": "Localized_en"}
COMMENT_MARKERS = ("/*", "//", "*/")
ENTRY = re.compile(r'^[ \t]*"([^"]+)" = "(.*)";[ \t]*$')
CONVERSION = re.compile(r"%[-+ #0]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|L|j|z|t)?[diouxXeEfFgGaAcspn%]")


def parse(text):
    """The game's table from the file's text: key -> display text, first definition winning."""
    table = {}
    for line in text.split("\n"):
        if any(m in line for m in COMMENT_MARKERS):
            continue
        equals = line.find("=")
        if equals < 0:
            continue
        key = line[: max(equals - 1, 0)].strip(" \t").lstrip('"').rstrip('"')
        value = line[equals + 1 :].strip(" \t").lstrip('"').rstrip(";").rstrip('"')
        value = value.replace("\\n", "\n")
        table.setdefault(key, value)
    return table


def check_lines(name, text, errors):
    """Every line must be blank, a whole comment line or one well-formed entry."""
    seen = set()
    for number, line in enumerate(text.split("\n"), start=1):
        where = "%s:%d" % (name, number)
        stripped = line.strip(" \t")
        if not stripped:
            continue
        if stripped.startswith("/*") and stripped.endswith("*/"):
            if "=" in stripped and '"' in stripped:
                errors.append(where + ": an entry inside a comment line is never read")
            continue
        m = ENTRY.match(line)
        if not m:
            errors.append(where + ": not a well-formed entry: " + line)
            continue
        key, value = m.groups()
        if any(marker in line for marker in COMMENT_MARKERS):
            errors.append(where + ": %s holds a comment marker, so the game skips the line" % key)
        if key in seen:
            errors.append(where + ": %s is defined again (the first definition wins)" % key)
        seen.add(key)
        if re.search(r"\\(?!n)", value):
            errors.append(where + ": %s has a backslash that is not \\n; it would show as is" % key)
        if value.endswith('"'):
            errors.append(where + ": %s ends with a quote, which the game trims away" % key)


def read_keys():
    keys = []
    with open(os.path.join(HERE, "keys.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                keys.append(line)
    return keys


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "resources")
    errors = []
    tables = {}
    for lang, file in FILES.items():
        path = os.path.join(folder, file)
        with open(path, "rb") as f:
            data = f.read()
        if b"\r" in data:
            errors.append(file + ": has CR characters; the game needs LF line ends")
        if data.startswith(b"\xef\xbb\xbf"):
            errors.append(file + ": starts with a byte order mark, which would join the first key")
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError as e:
            errors.append("%s: not UTF-8 (%s)" % (file, e))
            continue
        check_lines(file, text, errors)
        tables[lang] = parse(text)
        if tables[lang].get("language") != lang:
            errors.append('%s: "language" must be "%s"' % (file, lang))

    keys = read_keys()
    for lang, table in tables.items():
        for key in keys:
            if key not in table:
                errors.append("%s: %s is not defined" % (FILES[lang], key))
            elif not table[key]:
                errors.append("%s: %s is empty" % (FILES[lang], key))
        for key in sorted(set(table) - set(keys)):
            print("note: %s defines %s, which the game never looks up" % (FILES[lang], key))

    if len(tables) == len(FILES):
        ja, en = tables["ja"], tables["en"]
        for key in sorted(set(ja) & set(en)):
            if CONVERSION.findall(ja[key]) != CONVERSION.findall(en[key]):
                errors.append("%s: printf conversions differ: %r vs %r"
                              % (key, CONVERSION.findall(ja[key]), CONVERSION.findall(en[key])))

    for e in errors:
        print("error: " + e, file=sys.stderr)
    if not errors:
        print("texts: %d keys defined in both files" % len(keys))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
