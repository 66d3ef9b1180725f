"""Writing content files the way a person would lay them out: short objects and lists on one line,
longer ones broken over lines with two-space indents, numbers without float noise, and a header
line naming the generator. Shared by the generators in tools/.
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
WIDTH = 100  # a line that fits in this many characters stays on one line


def number(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, int):
        return str(v)
    if math.isnan(v) or math.isinf(v):
        raise ValueError("content numbers are finite")
    r = round(v, 4)
    if r == int(r) and abs(r) < 1e9:
        return str(int(r)) if r != 0 else "0"
    return ("%.4f" % r).rstrip("0").rstrip(".")


def inline(v):
    if isinstance(v, dict):
        if not v:
            return "{}"
        return "{ " + ", ".join(json.dumps(k) + ": " + inline(x) for k, x in v.items()) + " }"
    if isinstance(v, (list, tuple)):
        return "[" + ", ".join(inline(x) for x in v) + "]"
    if v is None:
        return "null"
    if isinstance(v, str):
        return json.dumps(v, ensure_ascii=False)
    return number(v)


def dumps(v, indent=0, used=None):
    """`v` as text, its first line starting after `used` characters (default `indent`) of a line
    indented by `indent`."""
    used = indent if used is None else used
    one = inline(v)
    if len(one) + used <= WIDTH or not isinstance(v, (dict, list, tuple)) or not v:
        return one
    pad = " " * (indent + 2)
    if isinstance(v, dict):
        items = []
        for k, x in v.items():
            key = json.dumps(k, ensure_ascii=False) + ": "
            items.append(pad + key + dumps(x, indent + 2, indent + 2 + len(key)))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    # Lists of numbers wrap like text; other lists take a line per element.
    if all(isinstance(x, (int, float)) and not isinstance(x, bool) for x in v):
        lines, line = [], ""
        for x in v:
            piece = number(x)
            if line and len(pad) + len(line) + len(piece) + 2 > WIDTH:
                lines.append(line + ",")
                line = piece
            else:
                line = line + ", " + piece if line else piece
        lines.append(line)
        return "[\n" + "\n".join(pad + l for l in lines) + "\n" + " " * indent + "]"
    return "[\n" + ",\n".join(pad + dumps(x, indent + 2) for x in v) + "\n" + " " * indent + "]"


def write(path, data, generator, comment=None):
    """Writes content/<path>.json with a header naming the generator; returns the file name."""
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    head = "// Made by %s; edit it there.\n" % generator
    if comment:
        head += "".join("// " + line + "\n" for line in comment.split("\n"))
    with open(full, "w", encoding="utf-8") as f:
        f.write(head + dumps(data) + "\n")
    return full


def write_bytes(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)
    return full
