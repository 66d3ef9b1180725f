#!/usr/bin/env python3
"""Writes the course's and the runners' mesh and material assets under content/meshes/ and
content/materials/, and the crown's model as a glTF file.

Most meshes are a few numbers for the engine's ProceduralMesh (a hexagonal tile with a soft top
edge, rounded boxes, capsules); the crown is modelled here as triangles and written as glTF 2.0,
the same format an artist's model would come in. Run from anywhere:
    python3 tools/make_meshes.py
"""
import base64
import math
import struct

import contentjson as cj

GEN = "tools/make_meshes.py"


def mesh(shape, **numbers):
    d = {"type": "ProceduralMesh", "shape": shape}
    d.update(numbers)
    return d


# name -> (asset, what it is)
MESHES = {
    # A laid or bridge tile: the grid's cell, 0.5 from centre to corner, 0.2 thick, with a soft
    # chamfer on top so that a causeway reads as single tiles. Corners on local x, as the collider.
    "tile": (mesh("HexPrism", radius=0.49, height=0.2, bevel=0.045, bevelSegments=1),
             "a laid or bridge tile"),
    # A carried tile: the stack puts one every 0.03 units, so these are thin.
    "tile_carried": (mesh("HexPrism", radius=0.34, height=0.026, bevel=0.008, bevelSegments=1),
                     "a tile in a runner's stack or a spawner's pile"),
    # The runner, about 1.6 tall, feet at 0: a rounded body, a big head, capsule limbs.
    "runner_body": (mesh("Box", size=[0.56, 0.6, 0.42], cornerRadius=0.18, bevel=0.16,
                         bevelSegments=3, bevelBottom=True, segments=24),
                    "a runner's body"),
    "runner_head": (mesh("Sphere", radius=0.27, segments=20, rings=12), "a runner's head"),
    "runner_eye": (mesh("Sphere", radius=0.045, segments=10, rings=6), "a runner's eye"),
    # Limbs hang from their joint: the pivot is at the top.
    "runner_arm": (mesh("Capsule", radius=0.08, height=0.48, segments=10, rings=3,
                        offset=[0, -0.2, 0]), "a runner's arm, hanging from the shoulder"),
    "runner_leg": (mesh("Capsule", radius=0.1, height=0.5, segments=10, rings=3,
                        offset=[0, -0.2, 0]), "a runner's leg, hanging from the hip"),
    # The flag over an opponent, facing the camera behind the runners.
    "flag": (mesh("Quad", size=[1, 1, 1]), "the picture of a flag"),
    "flag_pole": (mesh("Cylinder", radius=0.02, height=0.5, segments=8, offset=[0, -0.25, 0]),
                  "the flag's pole"),
    # The sea: the water object's box has its top at the object's origin + 0.5.
    "water": (mesh("Plane", size=[360, 1, 360], segments=128, offset=[0, 0.5, 0]), "the sea"),
    # An island part before a level gives it the mesh of its own size: 10 x 10, top at 0.1.
    "island": (mesh("Island", size=[10, 2, 10], cornerRadius=3, bevel=0.35, bevelSegments=3,
                    flare=0.4, closeBottom=False, segments=32, offset=[0, -0.9, 0]),
               "an island of the default size"),
    "island_finish": (mesh("Island", size=[16, 2, 12], cornerRadius=3.5, bevel=0.35,
                           bevelSegments=3, flare=0.4, closeBottom=False, segments=32,
                           offset=[0, -0.9, 0]), "the finish island of the default size"),
    # The spawner's pad, on the island top.
    "spawner_pad": (mesh("Cylinder", radius=1.15, height=0.08, bevel=0.035, bevelSegments=2,
                         segments=32), "a spawner's pad"),
    # The finish: podium steps, light posts and their lamps.
    "podium_step": (mesh("Box", size=[1.5, 1, 1.5], cornerRadius=0.12, bevel=0.08,
                         bevelSegments=2, offset=[0, -0.5, 0]),
                    "a podium step; its top is at its origin, scale y sets the height"),
    "light_post": (mesh("Cylinder", radius=0.09, height=3, segments=12, offset=[0, -1.5, 0]),
                   "a finish light's post, hanging from the lamp"),
    "light_lamp": (mesh("Sphere", radius=0.32, segments=16, rings=10), "a finish light's lamp"),
    "finish_arch": (mesh("Box", size=[0.4, 4, 0.4], cornerRadius=0.1, bevel=0.08,
                         offset=[0, 2, 0]), "a pillar of the finish arch"),
    "finish_banner": (mesh("Box", size=[9, 0.8, 0.25], cornerRadius=0.08, bevel=0.06),
                      "the finish arch's banner"),
}

# name -> (shader, colours, floats)
MATERIALS = {
    # Tiles take their colour from the game (the runner's tile colour, the bridge colour); _Fade
    # is 1 until they sink.
    "tile": ("Standard", {"_Color": "#FFFFFF"}, {"_Fade": 1}),
    "tile_bridge": ("Standard", {"_Color": "#C8A27A"}, {"_Fade": 1}),
    "tile_carried": ("Standard", {"_Color": "#FFFFFF"}, {}),
    # Islands are coloured by the level's theme.
    "island": ("Standard", {"_Color": "#E9C98F"}, {}),
    # The body takes the runner's colour at set-up.
    "runner_body": ("Standard", {"_Color": "#FFFFFF"}, {}),
    "runner_skin": ("Standard", {"_Color": "#FFD9BA"}, {}),
    "runner_legs": ("Standard", {"_Color": "#3B4160"}, {}),
    "runner_eye": ("Unlit", {"_Color": "#22232E"}, {}),
    "crown": ("Standard", {"_Color": "#FFC62E"}, {}),
    # The flag's picture is set by the game.
    "flag": ("Unlit", {"_Color": "#FFFFFF"}, {}),
    "flag_pole": ("Standard", {"_Color": "#E8E8F0"}, {}),
    # The level's theme sets the deep tone; the shallow tone shows at the shores.
    "water": ("Water", {"_Color": "#5FD0F0", "_DeepWater": "#1F6FA8"}, {}),
    "spawner_pad": ("Standard", {"_Color": "#FFF4DC"}, {}),
    "podium": ("Standard", {"_Color": "#FFFFFF"}, {}),
    "light_post": ("Standard", {"_Color": "#4C5068"}, {}),
    "light_lamp": ("Unlit", {"_Color": "#FFF2B8"}, {}),
    "finish_banner": ("Standard", {"_Color": "#FFFFFF"}, {}),
}


def material(shader, colors, floats):
    d = {"type": "Material", "shader": shader}
    if colors:
        d["colors"] = [{"name": k, "value": v} for k, v in colors.items()]
    if floats:
        d["floats"] = [{"name": k, "value": v} for k, v in floats.items()]
    return d


# --- The crown, modelled -----------------------------------------------------------------------

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    n = math.sqrt(dot(a, a)) or 1.0
    return (a[0] / n, a[1] / n, a[2] / n)


class Model:
    """Flat-shaded triangles: each face gets its own three vertices and its normal."""

    def __init__(self):
        self.positions, self.normals, self.indices = [], [], []

    def tri(self, a, b, c, outward):
        n = cross(sub(b, a), sub(c, a))
        if dot(n, outward) < 0:
            b, c = c, b
            n = (-n[0], -n[1], -n[2])
        n = norm(n)
        for p in (a, b, c):
            self.indices.append(len(self.positions))
            self.positions.append(p)
            self.normals.append(n)

    def quad(self, a, b, c, d, outward):
        self.tri(a, b, c, outward)
        self.tri(a, c, d, outward)


def crown():
    m = Model()
    seg, r_out, r_in, h = 20, 0.24, 0.2, 0.12

    def ring(r, y, k):
        a = 2 * math.pi * k / seg
        return (r * math.cos(a), y, r * math.sin(a))

    for k in range(seg):
        mid = 2 * math.pi * (k + 0.5) / seg
        out = (math.cos(mid), 0, math.sin(mid))
        inn = (-out[0], 0, -out[2])
        m.quad(ring(r_out, 0, k), ring(r_out, 0, k + 1), ring(r_out, h, k + 1), ring(r_out, h, k), out)
        m.quad(ring(r_in, 0, k), ring(r_in, 0, k + 1), ring(r_in, h, k + 1), ring(r_in, h, k), inn)
        m.quad(ring(r_in, h, k), ring(r_in, h, k + 1), ring(r_out, h, k + 1), ring(r_out, h, k), (0, 1, 0))
        m.quad(ring(r_in, 0, k), ring(r_in, 0, k + 1), ring(r_out, 0, k + 1), ring(r_out, 0, k), (0, -1, 0))
    # Five points standing on the band, each a thin wedge, with a gem on its tip.
    points, tall, half = 5, 0.17, 0.3
    for p in range(points):
        a = 2 * math.pi * p / points + math.pi / 2
        out = (math.cos(a), 0, math.sin(a))
        side = (-math.sin(a), 0, math.cos(a))
        rm = (r_out + r_in) / 2

        def at(r, y, s):
            return (r * out[0] + s * side[0], y, r * out[2] + s * side[2])

        w = half * rm
        base = [at(r_out, h, -w), at(r_out, h, w), at(r_in, h, w), at(r_in, h, -w)]
        tip_o, tip_i = at(r_out - 0.01, h + tall, 0), at(r_in + 0.01, h + tall, 0)
        m.tri(base[0], base[1], tip_o, out)
        m.tri(base[3], base[2], tip_i, (-out[0], 0, -out[2]))
        m.quad(base[1], base[2], tip_i, tip_o, side)
        m.quad(base[0], base[3], tip_i, tip_o, (-side[0], 0, -side[2]))
        gem, g = at(rm, h + tall + 0.02, 0), 0.035
        ends = [(gem[0] + g * out[0], gem[1], gem[2] + g * out[2]),
                (gem[0] + g * side[0], gem[1], gem[2] + g * side[2]),
                (gem[0] - g * out[0], gem[1], gem[2] - g * out[2]),
                (gem[0] - g * side[0], gem[1], gem[2] - g * side[2])]
        top, bottom = (gem[0], gem[1] + g, gem[2]), (gem[0], gem[1] - g, gem[2])
        for i in range(4):
            e0, e1 = ends[i], ends[(i + 1) % 4]
            c = ((e0[0] + e1[0]) / 2 - gem[0], 0, (e0[2] + e1[2]) / 2 - gem[2])
            m.tri(e0, e1, top, (c[0], 0.7, c[2]))
            m.tri(e0, e1, bottom, (c[0], -0.7, c[2]))
    return m


def gltf(model, name):
    """A .gltf with its one buffer embedded as base64."""
    pos = b"".join(struct.pack("<3f", *p) for p in model.positions)
    nrm = b"".join(struct.pack("<3f", *n) for n in model.normals)
    idx = b"".join(struct.pack("<H", i) for i in model.indices)
    idx += b"\0" * ((4 - len(idx) % 4) % 4)
    data = pos + nrm + idx
    lo = [round(min(p[k] for p in model.positions), 4) for k in range(3)]
    hi = [round(max(p[k] for p in model.positions), 4) for k in range(3)]
    n = len(model.positions)
    doc = {
        "asset": {"version": "2.0", "generator": GEN},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": name, "mesh": 0}],
        "meshes": [{"name": name, "primitives": [
            {"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2}]}],
        "buffers": [{"byteLength": len(data), "uri": "data:application/octet-stream;base64," +
                     base64.b64encode(data).decode()}],
        "bufferViews": [
            {"buffer": 0, "byteOffset": 0, "byteLength": len(pos), "target": 34962},
            {"buffer": 0, "byteOffset": len(pos), "byteLength": len(nrm), "target": 34962},
            {"buffer": 0, "byteOffset": len(pos) + len(nrm), "byteLength": len(model.indices) * 2,
             "target": 34963}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": n, "type": "VEC3", "min": lo, "max": hi},
            {"bufferView": 1, "componentType": 5126, "count": n, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5123, "count": len(model.indices), "type": "SCALAR"}],
    }
    return (cj.dumps(doc) + "\n").encode()


def main():
    for name, (asset, what) in MESHES.items():
        cj.write("meshes/" + name, asset, GEN, what)
    for name, spec in MATERIALS.items():
        cj.write("materials/" + name, material(*spec), GEN)
    cj.write_bytes("meshes/crown.gltf", gltf(crown(), "crown"))


if __name__ == "__main__":
    main()
