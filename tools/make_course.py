#!/usr/bin/env python3
"""Writes the course's building blocks: the tile templates of the pool (laid, bridge, carried),
the splash of a fall, and the level parts that levels place (islands, the start, spawners,
bridges), each with its meshes, materials and effects.

Effects are authored here with their loop setting, colours, sizes and lifetimes. A particle
system's forward is the way its particles leave; effects that rise are turned up with
rotation [-90, 0, 0]. Run from anywhere: python3 tools/make_course.py
"""
import contentjson as cj

GEN = "tools/make_course.py"
UP = [-90, 0, 0]  # turns an effect's forward (+z) to world up


def renderer(mesh, material, casts_shadows=True):
    r = {"mesh": "meshes/" + mesh, "sharedMaterial": "materials/" + material}
    if not casts_shadows:
        r["castShadows"] = False
    return {"MeshRenderer": r}


def fx(**settings):
    d = {"playOnAwake": True, "loop": False}
    d.update(settings)
    return {"ParticleSystem": d}


# The puff of a laid tile: a ring of soft dust that spreads and thins. Its colour is the tile's,
# set by the runner that lays it. Played when the pool switches the tile on; switches itself off.
PUFF = fx(duration=0.2, startLifetime=0.5, lifetimeSpread=0.3, startSpeed=1.8, speedSpread=0.5,
          startSize=0.28, sizeSpread=0.4, shapeAngle=85, shapeRadius=0.25, gravityModifier=0.25,
          rateOverTime=0, bursts=[{"time": 0, "count": 12}], maxParticles=16,
          stopAction="Disable", endColor="#FFFFFF00", endSize=2.2)
# Bubbles while a used tile sinks away.
BUBBLES = fx(loop=True, duration=1, startLifetime=0.7, lifetimeSpread=0.4, startSpeed=0.6,
             speedSpread=0.5, startSize=0.12, sizeSpread=0.5, shapeAngle=25, shapeRadius=0.35,
             rateOverTime=14, maxParticles=16, startColor="#E8FBFF", endColor="#E8FBFF00",
             endSize=1.6)
# A runner hits the water: a tall spray and a ring of droplets, both falling back.
SPRAY = fx(duration=0.15, startLifetime=0.9, lifetimeSpread=0.3, startSpeed=6.5, speedSpread=0.45,
           startSize=0.32, sizeSpread=0.5, shapeAngle=22, shapeRadius=0.3, gravityModifier=1.4,
           rateOverTime=0, bursts=[{"time": 0, "count": 28}], maxParticles=40,
           startColors=["#FFFFFF", "#CFF4FF", "#9EE6FF"], endColor="#FFFFFF00", endSize=0.5)
RING = fx(duration=0.15, startLifetime=0.7, startSpeed=3.2, speedSpread=0.3, startSize=0.26,
          sizeSpread=0.3, shapeAngle=80, gravityModifier=0.8, rateOverTime=0,
          bursts=[{"time": 0, "count": 22}], maxParticles=30, startColor="#E6FAFF",
          endColor="#E6FAFF00", endSize=1.4)
# A spawner announces its new pile: golden sparks rising around the pad.
ANNOUNCE = fx(playOnAwake=False, duration=0.6, startLifetime=0.9, lifetimeSpread=0.3,
              startSpeed=2.4, speedSpread=0.5, startSize=0.2, sizeSpread=0.4, shapeAngle=30,
              shapeRadius=1.0, gravityModifier=-0.1, rateOverTime=40, maxParticles=40,
              startColors=["#FFE27A", "#FFFFFF", "#FFB84D"], blendMode="Additive",
              endColor="#FFFFFF00", endSize=0.2)


# A bridge tile crumbling: wood dust falling away under it.
CRUMBLE = fx(loop=True, duration=1, startLifetime=0.6, lifetimeSpread=0.3, startSpeed=0.8,
             speedSpread=0.6, startSize=0.16, sizeSpread=0.5, shapeAngle=60, shapeRadius=0.35,
             gravityModifier=0.6, rateOverTime=24, maxParticles=20,
             startColors=["#B98B5E", "#8A6240", "#D9B48A"], endColor="#8A624000", endSize=0.6)


# The finish's confetti: a burst of coloured paper thrown up that flutters down and ends.
CONFETTI = fx(playOnAwake=False, duration=0.5, startLifetime=2.6, lifetimeSpread=0.3,
              startSpeed=9, speedSpread=0.4, startSize=0.2, sizeSpread=0.4, shapeAngle=30,
              shapeRadius=0.4, gravityModifier=0.45, rateOverTime=0,
              bursts=[{"time": 0, "count": 50}, {"time": 0.25, "count": 30}], maxParticles=90,
              startColors=["#FF4F7B", "#FFD23F", "#3EC1FF", "#7CE07A", "#B57BFF", "#FFFFFF"],
              endColor="#FFFFFF80", endSize=0.9)


def podium_column(name, place, x, h):
    """A podium step h high; its place sits one unit below the step's top (a finisher is put at
    its place's height + 1, standing on the step)."""
    step = {"type": "ProceduralMesh", "shape": "Box", "size": [1.5, h, 1.5], "cornerRadius": 0.12,
            "bevel": 0.06, "bevelSegments": 2, "offset": [0, h / 2, 0]}
    return {"name": name, "layer": "Platform", "position": [x, 0, 0],
            "components": {"BoxCollider": {"size": [1.5, h, 1.5], "center": [0, h / 2, 0]},
                           "MeshRenderer": {"mesh": step, "sharedMaterial": "materials/podium"}},
            "children": [{"name": place, "position": [0, round(h - 1.0, 3), 0]}]}


def finish_light(name, x):
    """A lamp post; its light and glow ("Lights/<name>") switch on when the player wins."""
    # The lamps swing about z, out of step with each other.
    swing = {"MinAngle": -20, "MaxAngle": 30} if x < 0 else {"MinAngle": -30, "MaxAngle": 20}
    return {"name": name, "position": [x, 3.1, 4], "components": {
        "Light": {"type": "Point", "color": "#FFE3A0", "intensity": 2.5, "range": 14},
        "SpotlightBehaviour": dict(swing, Speed=1.5)},
        "children": [{"name": "Glow", "scale": 1.25, "components": renderer("light_lamp", "light_lamp")}]}


def finish_island():
    return island("Finish", (16, 12), {"FinalPlatform": {
        "lights": ["Lights/Left", "Lights/Right"],
        "firstPlace": "Podium/ColumnFirst/First",
        "secondPlace": "Podium/ColumnSecond/Second",
        "thirdPlace": "Podium/ColumnThird/Third",
        "confettiParticles": ["Confetti/Left", "Confetti/Right"]}}, [
        {"name": "FinishVolume", "tag": "Finish", "components": {"BoxCollider": {
            "size": [16, 4, 12], "center": [0, 1.5, 0], "isTrigger": True}}},
        {"name": "Podium", "position": [0, 0.1, 3],
         "components": {"PodiumBehaviour": {"Columns": [
             "Podium/ColumnFirst", "Podium/ColumnSecond", "Podium/ColumnThird"]}},
         "children": [podium_column("ColumnFirst", "First", 0, 1.0),
                      podium_column("ColumnSecond", "Second", -1.6, 0.6),
                      podium_column("ColumnThird", "Third", 1.6, 0.3)]},
        {"name": "Posts", "children": [
            {"name": side, "position": [x, 3.1, 4], "components": renderer("light_post", "light_post"),
             "children": [{"name": "Lamp", "components": renderer("light_lamp", "light_post")}]}
            for side, x in (("Left", -6), ("Right", 6))]},
        {"name": "Lights", "children": [dict(finish_light("Left", -6), active=False),
                                        dict(finish_light("Right", 6), active=False)]},
        {"name": "Confetti", "children": [
            {"name": side, "position": [x, 1, 4], "rotation": UP, "components": CONFETTI}
            for side, x in (("Left", -5), ("Right", 5))]},
    ], mesh="island_finish")


def tile(name, component, material, comment, placement=PUFF, movement=BUBBLES, lays=True):
    return {
        "name": name, "layer": "Hexagon",
        # Tiles lie flat side by side at one height: their shadows would fall only into the gaps.
        "components": dict(renderer("tile", material, casts_shadows=False), **{
            "HexPrismCollider": {"radius": 0.5, "height": 0.2},
            "BoxCollider": {"size": [0.8, 1, 0.8], "center": [0, 0.5, 0], "isTrigger": True},
            component: {"placementParticle": "Placement", "movementParticle": "Movement"}}),
        "children": [
            dict({"name": "Placement", "position": [0, 0.1, 0], "rotation": UP,
                  "components": placement}, **({} if lays else {"active": False})),
            {"name": "Movement", "active": False, "position": [0, 0.05, 0], "rotation": UP,
             "components": movement},
        ]}, comment


def island(name, size, components, children=None, mesh="island"):
    """An island part: levels set its collider to the island's size and give it its own mesh."""
    w, d = size
    comps = {"BoxCollider": {"size": [w, 2, d], "center": [0, -0.9, 0]}}
    # An island is a slab whose top lies a tenth of a unit over the sea, level with the middle
    # of the tiles beside it: its shadow falls on the sea, which takes none, and at most on a
    # sliver of those tiles' sides a few hundredths wide. Drawing it into the shadow map, and
    # taking the lookup all over it for its own shadow, would buy nothing to see.
    comps.update(renderer(mesh, "island", casts_shadows=False))
    comps.update(components)
    node = {"name": name, "layer": "Platform", "components": comps}
    if children:
        node["children"] = children
    return node


PARTS = {
    "prefabs/hexagon": tile("Hexagon", "Hexagon", "tile", "A tile a runner lays on the water (pool \"hexagon\")."),
    "prefabs/hexagon_bridge": tile("HexagonBridge", "HexagonBridge", "tile_bridge",
                                   "A tile of a pre-built bridge; crumbles and rebuilds (pool \"hexagonBridge\").",
                                   movement=CRUMBLE, lays=False),
    "prefabs/hexagon_object": ({"name": "HexagonObject",
                                "components": dict(renderer("tile_carried", "tile_carried"),
                                                   HexagonObject={})},
                               "A carried tile: stacked on a runner's back or piled on a spawner (pool \"hexagonObject\")."),
    "prefabs/splash": ({"name": "Splash", "children": [
        {"name": "Spray", "rotation": UP, "components": SPRAY,
         "children": [{"name": "Ring", "components": RING}]}]},
        "The splash of a runner falling into the water (pool \"splash\"). The runner plays the\n"
        "first effect below the root, with its children."),
    "levels/parts/island": (island("Island", (10, 10), {"Platform": {}}),
                            "An island of a course. Levels set the collider's size to the island's width and depth\n"
                            "and give the renderer a mesh of that size; the top face is at y = 0.1."),
    "levels/parts/start_island": (island("Start", (14, 12), {"StartPlatform": {
        "PlayerSpawnPoint": "PlayerSpawn",
        "EnemiesSpawnPoints": ["EnemySpawn 0", "EnemySpawn 1", "EnemySpawn 2", "EnemySpawn 3"]}}, [
        {"name": "PlayerSpawn", "position": [0, 0.1, -2]},
        {"name": "EnemySpawn 0", "position": [-4, 0.1, -2]},
        {"name": "EnemySpawn 1", "position": [4, 0.1, -2]},
        {"name": "EnemySpawn 2", "position": [-2, 0.1, -4]},
        {"name": "EnemySpawn 3", "position": [2, 0.1, -4]},
    ]), "The start: the player's spawn point in front, four opponent spawn points around it."),
    "levels/parts/finish_island": (finish_island(),
                                   "The finish: the whole top is the finish volume; the first three runners go to\n"
                                   "the podium's steps. The lamps light up and the confetti flies when the player wins."),
    "levels/parts/spawner": ({
        "name": "Spawner", "tag": "spawner",
        "components": {
            "BoxCollider": {"size": [2.5, 2, 2.5], "center": [0, 1, 0], "isTrigger": True},
            "Spawner": {"spawnParticle": "SpawnFx", "hexaContainer": "Pile", "_amount": 8,
                        "_time": 3, "_verticalOffset": 0.032, "_verticalGroundOffset": 0.16}},
        "children": [
            {"name": "Pad", "position": [0, 0.14, 0], "components": renderer("spawner_pad", "spawner_pad")},
            {"name": "Pile"},
            {"name": "SpawnFx", "position": [0, 0.2, 0], "rotation": UP, "components": ANNOUNCE},
        ]}, "A tile spawner on an island: a runner standing in its volume takes the whole pile."),
    "levels/parts/bridge": ({
        "name": "Bridge", "layer": "Bridge",
        "components": {
            "BoxCollider": {"size": [2, 0.2, 10], "center": [0, -0.1, 0], "isTrigger": True},
            "EditorBridgeBehaviour": {"StartHandle": "Handles/Start", "EndHandle": "Handles/End",
                                      "Mesh": "Mesh"},
            "Bridge": {}},
        "children": [
            {"name": "Handles", "children": [
                {"name": "Start", "tag": "bridgePoint", "position": [0, 0, -5]},
                {"name": "End", "tag": "bridgePoint", "position": [0, 0, 5]}]},
            # A plank shown before the set-up paves the bridge with tiles (then hidden).
            {"name": "Mesh", "layer": "Bridge", "position": [0, -0.1, 0],
             "components": {"MeshRenderer": {"mesh": {"type": "ProceduralMesh", "shape": "Box"},
                                             "sharedMaterial": "materials/tile_bridge"}}},
            {"name": "Adjustment", "components": {
                "BoxCollider": {"size": [1.8, 0.1, 1], "isTrigger": True},
                "BridgeAdjustement": {}}},
        ]}, "A pre-built bridge, 2 units wide, along its local z between its two handles. Levels place it\n"
            "at the middle of its ends, turn it toward the far end and set its length on the collider,\n"
            "the mesh and the handles. The level set-up paves it with crumbling tiles and hides the mesh."),
}


def main():
    for path, (node, comment) in PARTS.items():
        cj.write(path, node, GEN, comment)


if __name__ == "__main__":
    main()
