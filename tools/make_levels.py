#!/usr/bin/env python3
"""Writes the shipped level templates (content/levels/level_NN.json) from the course plans below.

A course is a chain of islands toward +z joined by pre-built bridges; gaps without a bridge are
shortcuts that cost tiles. Every island is an instance of a part template under
content/levels/parts/, so a level file only places parts and says how big they are.

Run from the repository root: tools/make_levels.py (then hexway --check-content).
"""
import math
import sys

import contentjson as cj

GEN = "tools/make_levels.py"
DECK_WIDTH = 2  # world units across a bridge, unless a course says otherwise


# Island: (x, z, width, depth) of its top face; the first is the start, the last the finish.
# Bridge: (from island, to island, x offset at the start edge, x offset at the end edge); a start
# offset of None puts the start on the line from the first island's centre to the far end.
# Spawner: (island, dx, dz, amount, whole seconds, cumulative). bridge_width: the decks' width.
COURSES = [
    dict(name="First Steps", islands=[(0, 0, 14, 12), (0, 22, 12, 10), (0, 42, 16, 12)],
         # Two bridges over each gap, so that one crumbling under the runners ahead never blocks.
         # They fan out from the island's centre, where a runner that fell in reappears: from
         # there the straight run to either far end stays on its bridge instead of crossing open
         # water, which a runner without tiles cannot do.
         bridges=[(0, 1, None, -4.5), (0, 1, None, 4.5), (1, 2, None, -6), (1, 2, None, 6)],
         # Wide decks: the most wobbly opponent sways up to about 1.8 units either side of its
         # line, and on a 2-wide deck one without tiles fell in at every try until the bridge
         # behind it had rebuilt.
         bridge_width=4,
         spawners=[(1, 0, 0, 6, 3, False)]),
    dict(name="Side Step", islands=[(0, 0, 14, 12), (-8, 22, 10, 10), (6, 40, 10, 10),
                                    (0, 60, 16, 12)],
         bridges=[(0, 1, -3, 0), (1, 2, 2, -2), (2, 3, 0, 3)],
         spawners=[(1, 0, 2, 8, 3, False), (2, 0, 2, 8, 3, False)]),
    dict(name="The Fork", islands=[(0, 0, 14, 12), (-12, 24, 10, 10), (12, 24, 10, 10),
                                   (0, 46, 12, 10), (0, 68, 16, 12)],
         bridges=[(0, 1, -4, 0), (0, 2, 4, 0), (1, 3, 2, -3), (2, 3, -2, 3), (3, 4, 0, 0)],
         spawners=[(1, 0, 0, 10, 4, False), (2, 0, 0, 10, 4, False)]),
    dict(name="Zig Zag", islands=[(0, 0, 14, 12), (-14, 18, 10, 10), (10, 34, 10, 10),
                                  (-10, 52, 10, 10), (0, 74, 16, 12)],
         bridges=[(0, 1, -5, 2), (1, 2, 3, -3), (2, 3, -3, 3), (3, 4, 3, -4)],
         spawners=[(1, 0, 0, 10, 3, True), (3, 0, 0, 10, 3, True)]),
    dict(name="Long Haul", islands=[(0, 0, 14, 12), (-6, 20, 9, 9), (8, 38, 9, 9), (-8, 56, 9, 9),
                                    (6, 74, 9, 9), (0, 96, 16, 12)],
         bridges=[(0, 1, -3, 0), (1, 2, 3, -3), (2, 3, -3, 3), (3, 4, 3, -3), (4, 5, -2, 2)],
         spawners=[(2, 0, 0, 8, 3, False), (4, 0, 0, 8, 3, False)]),
    dict(name="Detour", islands=[(0, 0, 14, 12), (-20, 16, 10, 10), (-20, 40, 10, 10),
                                 (16, 36, 10, 10), (-2, 60, 10, 10), (0, 84, 16, 12)],
         bridges=[(0, 1, -5, 2), (1, 2, 0, 0), (2, 4, 4, -3), (0, 3, 5, -2), (3, 4, -3, 3),
                  (4, 5, 0, 0)],
         spawners=[(1, 0, 0, 12, 4, False), (3, 0, 0, 12, 4, False),
                   (4, 2, 0, 8, 3, True)]),
    dict(name="Islands Apart", islands=[(0, 0, 14, 12), (-22, 24, 10, 10), (22, 24, 10, 10),
                                        (-22, 54, 10, 10), (22, 54, 10, 10), (0, 80, 16, 12)],
         bridges=[(0, 1, -5, 3), (0, 2, 5, -3), (1, 3, 0, 0), (2, 4, 0, 0), (3, 5, 3, -5),
                  (4, 5, -3, 5)],
         spawners=[(1, 0, 0, 12, 3, True), (2, 0, 0, 12, 3, True), (3, 0, 0, 12, 3, True),
                   (4, 0, 0, 12, 3, True)]),
    dict(name="Grand Tour", islands=[(0, 0, 14, 12), (-18, 14, 9, 9), (-26, 36, 9, 9),
                                     (-6, 50, 9, 9), (18, 44, 9, 9), (24, 68, 9, 9),
                                     (4, 84, 9, 9), (0, 106, 16, 12)],
         bridges=[(0, 1, -5, 2), (1, 2, -2, 2), (2, 3, 3, -3), (3, 4, 3, -3), (4, 5, 2, -2),
                  (5, 6, -3, 3), (6, 7, 0, 0)],
         spawners=[(2, 0, 0, 10, 3, True), (4, 0, 0, 10, 3, True), (6, 0, 0, 10, 3, True)]),
    # Two ways round a middle island; the spawners on the outer stones make the longer way pay.
    dict(name="Stepping Stones", islands=[(0, 0, 14, 12), (0, 18, 8, 8), (-10, 33, 8, 8),
                                          (10, 33, 8, 8), (0, 50, 9, 9), (0, 68, 8, 8),
                                          (0, 88, 16, 12)],
         bridges=[(0, 1, 0, 0), (1, 2, -2, 2), (1, 3, 2, -2), (2, 4, 2, -2), (3, 4, -2, 2),
                  (4, 5, 0, 0), (5, 6, 0, 0)],
         spawners=[(2, 0, 0, 10, 3, True), (3, 0, 0, 10, 3, True), (5, 0, 0, 6, 3, False)]),
    # A diamond of crossings: every island has two ways on, and each gap is a gamble.
    dict(name="Crossroads", islands=[(0, 0, 14, 12), (-16, 20, 10, 10), (16, 20, 10, 10),
                                     (0, 38, 10, 10), (-16, 56, 10, 10), (16, 56, 10, 10),
                                     (0, 76, 10, 10), (0, 96, 16, 12)],
         bridges=[(0, 1, -4, 2), (0, 2, 4, -2), (1, 3, 3, -3), (2, 3, -3, 3), (3, 4, -3, 3),
                  (3, 5, 3, -3), (4, 6, 3, -3), (5, 6, -3, 3), (6, 7, 0, 0)],
         spawners=[(1, 0, 0, 8, 3, False), (5, 0, 0, 12, 4, True), (3, 0, 0, 6, 3, True)]),
    # Two long lanes of crumbling bridges and no tiles to be had before the last island: the
    # faster opponents are hard to catch here.
    dict(name="The Gauntlet", islands=[(0, 0, 14, 12), (-12, 26, 9, 9), (12, 26, 9, 9),
                                       (-12, 52, 9, 9), (12, 52, 9, 9), (0, 76, 10, 10),
                                       (0, 96, 16, 12)],
         bridges=[(0, 1, -4, 0), (0, 2, 4, 0), (1, 3, 0, 0), (2, 4, 0, 0), (3, 5, 2, -3),
                  (4, 5, -2, 3), (5, 6, 0, 0)],
         spawners=[(5, 0, 0, 6, 3, False)]),
    # The last course: wide, with three spawners pulling the runners apart.
    dict(name="Grand Finale", islands=[(0, 0, 14, 12), (-20, 16, 9, 9), (20, 16, 9, 9),
                                       (-28, 38, 9, 9), (0, 34, 10, 10), (28, 38, 9, 9),
                                       (-14, 60, 9, 9), (14, 60, 9, 9), (0, 80, 10, 10),
                                       (0, 98, 16, 12)],
         bridges=[(0, 1, -5, 2), (0, 2, 5, -2), (1, 3, -2, 2), (1, 4, 3, -3), (2, 4, -3, 3),
                  (2, 5, 2, -2), (3, 6, 2, -2), (4, 6, -3, 3), (4, 7, 3, -3), (5, 7, -2, 2),
                  (6, 8, 2, -3), (7, 8, -2, 3), (8, 9, 0, 0)],
         spawners=[(3, 0, 0, 12, 3, True), (5, 0, 0, 12, 3, True), (4, 0, 0, 8, 3, False)]),
]


def edge_point(island, toward, x_off):
    """A bridge end 1.5 units inside the island's edge that faces `toward`, shifted by x_off."""
    x, z, w, d = island
    tx, tz = toward
    if abs(tz - z) >= abs(tx - x) * (d / w):
        # Front or back edge.
        sz = 1 if tz > z else -1
        px = max(min(x + x_off, x + w / 2 - 1.5), x - w / 2 + 1.5)
        return px, z + sz * (d / 2 - 1.5)
    sx = 1 if tx > x else -1
    pz = max(min(z + x_off, z + d / 2 - 1.5), z - d / 2 + 1.5)
    return x + sx * (w / 2 - 1.5), pz


def ray_point(island, far):
    """Where the line from the island's centre to `far` meets the bridge-end line of the edge that
    faces `far` (1.5 units inside the edge), for a front or back edge."""
    x, z, w, d = island
    fx, fz = far
    sz = 1 if fz > z else -1
    pz = z + sz * (d / 2 - 1.5)
    return x + (fx - x) * (pz - z) / (fz - z), pz


def r(v):
    return round(v, 3)


def island_mesh(w, d, seed):
    """The island's own mesh: its top w x d at y 0.1 with a rounded rim, a gently wobbling shore
    and a foot that widens into the water."""
    return {"type": "ProceduralMesh", "shape": "Island", "size": [r(w), 2, r(d)],
            "cornerRadius": r(min(w, d) * 0.3), "bevel": 0.35, "bevelSegments": 3, "flare": 0.4,
            "wobble": 0.25, "seed": seed, "smoothing": 1, "closeBottom": False, "segments": 32,
            "offset": [0, -0.9, 0]}


def island_node(kind, i, island, spawners, seed=0):
    x, z, w, d = island
    node = {"template": "levels/parts/" + kind, "name": "Island %d" % i,
            "position": [r(x), 0, r(z)],
            "components": {"BoxCollider": {"size": [r(w), 2, r(d)], "center": [0, -0.9, 0]},
                           "MeshRenderer": {"mesh": island_mesh(w, d, seed * 10 + i)}}}
    if kind == "finish_island":
        node["overrides"] = {"FinishVolume": {"components": {"BoxCollider": {
            "size": [r(w), 4, r(d)], "center": [0, 1.5, 0], "isTrigger": True}}}}
    children = []
    for (si, dx, dz, amount, seconds, cumulative) in spawners:
        if si != i:
            continue
        children.append({"template": "levels/parts/spawner", "name": "Spawner %d" % len(children),
                         "position": [r(dx), 0, r(dz)],
                         "components": {"Spawner": {"_amount": amount, "_time": seconds,
                                                    "_cumulative": cumulative}}})
    if children:
        node["children"] = children
    return node


def bridge_node(i, a, b, width):
    (ax, az), (bx, bz) = a, b
    length = math.hypot(bx - ax, bz - az)
    yaw = math.degrees(math.atan2(bx - ax, bz - az))
    return {"template": "levels/parts/bridge", "name": "Bridge %d" % i,
            "position": [r((ax + bx) / 2), 0, r((az + bz) / 2)],
            "rotation": [0, r(yaw), 0],
            "overrides": {
                "Mesh": {"scale": [width, 0.2, r(length)]},
                "Handles/Start": {"position": [0, 0, r(-length / 2)]},
                "Handles/End": {"position": [0, 0, r(length / 2)]},
            },
            "components": {"BoxCollider": {"size": [width, 0.2, r(length)]}}}


def level_node(n, course):
    islands = course["islands"]
    # Bridges first: an island collects the bridge ends on it when it is switched on, so the
    # bridges must already be there.
    kids = []
    for k, (ia, ib, oa, ob) in enumerate(course["bridges"]):
        A, B = islands[ia], islands[ib]
        b = edge_point(B, (A[0], A[1]), ob)
        a = edge_point(A, (B[0], B[1]), oa) if oa is not None else ray_point(A, b)
        kids.append(bridge_node(k, a, b, course.get("bridge_width", DECK_WIDTH)))
    for i, isl in enumerate(islands):
        kind = "start_island" if i == 0 else "finish_island" if i == len(islands) - 1 else "island"
        kids.append(island_node(kind, i, isl, course.get("spawners", []), n))
    return {"name": "Level %d %s" % (n, course["name"]), "components": {"Level": {}},
            "children": kids}


def main():
    paths = []
    for n, course in enumerate(COURSES, start=1):
        path = "levels/level_%02d" % n
        cj.write(path, level_node(n, course), GEN)
        paths.append(path)
    cj.write("config/level_set", {"type": "LevelSetPrefab", "levelPrefabs": paths}, GEN,
             "The shipped levels in play order; play wraps around after the last.")
    print("wrote %d levels" % len(COURSES), file=sys.stderr)


if __name__ == "__main__":
    main()
