#!/usr/bin/env python3
"""Writes the runners: the rig of rigid parts (content/prefabs/runner.json), the player's and the
opponents' templates on top of it, their animation clips and their two animator controllers
(content/anim/runner/).

The rig stands on its feet at y 0 and faces +z. Clips are written from a few sine curves per
pose; every clip keys every animated channel (a channel a clip leaves out would keep the pose of
the state before). Angles are degrees; with the engine's left-handed axes a positive turn about
x swings a hanging limb backward, a positive turn about z swings it toward +x.
Run from anywhere: python3 tools/make_runners.py
"""
import math

import contentjson as cj

GEN = "tools/make_runners.py"
A = "anim/runner/"

# --- The rig -----------------------------------------------------------------------------------

HIP_Y = 0.62  # the rig's pivot above the feet
REST = {  # channel -> rest value; every clip keys all of these
    ("Rig", "localPosition.y"): HIP_Y,
    ("Rig", "localEulerAngles.x"): 0.0,
    ("Rig", "localEulerAngles.y"): 0.0,
    ("Rig", "localEulerAngles.z"): 0.0,
    ("Rig/Head", "localEulerAngles.x"): 0.0,
    ("Rig/Head", "localEulerAngles.y"): 0.0,
    ("Rig/Head", "localEulerAngles.z"): 0.0,
    ("Rig/ArmL", "localEulerAngles.x"): 0.0,
    ("Rig/ArmL", "localEulerAngles.z"): -8.0,
    ("Rig/ArmR", "localEulerAngles.x"): 0.0,
    ("Rig/ArmR", "localEulerAngles.z"): 8.0,
    ("Rig/LegL", "localEulerAngles.x"): 0.0,
    ("Rig/LegR", "localEulerAngles.x"): 0.0,
}


def facing_camera(n):
    """Turns a part to face the screen every frame (names and flags)."""
    n["components"]["BillboardBehaviour"] = {}
    return n


def part(name, mesh, material, position, children=None, rotation=None, scale=None):
    n = {"name": name, "position": position}
    if rotation:
        n["rotation"] = rotation
    if scale:
        n["scale"] = scale
    n["components"] = {"MeshRenderer": {"mesh": "meshes/" + mesh,
                                        "sharedMaterial": "materials/" + material}}
    if children:
        n["children"] = children
    return n


def joint(name, position, children):
    return {"name": name, "position": position, "children": children}


# The sparkle when a runner reappears on an island after a fall: a ring of bright specks that
# rise and fade. Its colour is the runner's, set at set-up.
RESPAWN_SPARKLE = {
    "playOnAwake": False, "loop": False, "duration": 0.35, "startLifetime": 0.8, "startSpeed": 2.2,
    "startSize": 0.22, "startColor": "#FFFFFF", "gravityModifier": -0.15, "rateOverTime": 0,
    "bursts": [{"time": 0, "count": 18}, {"time": 0.2, "count": 10}], "maxParticles": 40,
    "shapeAngle": 40, "shapeRadius": 0.35, "speedSpread": 0.5, "sizeSpread": 0.4,
    "blendMode": "Additive", "endColor": "#FFFFFF00", "endSize": 0.3,
}


def rig():
    return [
        joint("Rig", [0, HIP_Y, 0], [
            part("Body", "runner_body", "runner_body", [0, 0.32, 0]),
            part("Head", "runner_head", "runner_skin", [0, 0.84, 0.02], [
                part("EyeL", "runner_eye", "runner_eye", [-0.095, 0.04, 0.24]),
                part("EyeR", "runner_eye", "runner_eye", [0.095, 0.04, 0.24]),
            ]),
            joint("ArmL", [-0.35, 0.52, 0], [part("Mesh", "runner_arm", "runner_skin", [0, 0, 0])]),
            joint("ArmR", [0.35, 0.52, 0], [part("Mesh", "runner_arm", "runner_skin", [0, 0, 0])]),
            joint("LegL", [-0.14, 0.04, 0], [part("Mesh", "runner_leg", "runner_legs", [0, 0, 0])]),
            joint("LegR", [0.14, 0.04, 0], [part("Mesh", "runner_leg", "runner_legs", [0, 0, 0])]),
            # Carried tiles stack up from here, on the runner's back.
            {"name": "HexPivot", "position": [0, 0.36, -0.52]},
        ]),
        {"name": "CrownHolder", "position": [0, 1.86, 0], "children": [
            {"name": "Crown", "active": False, "scale": 1.5, "components": {
                "MeshRenderer": {"mesh": "meshes/crown", "sharedMaterial": "materials/crown"},
                "Crown": {"RotationSpeed": 90, "VerticalSpeed": 3, "VerticalRange": 0.08}}}]},
        {"name": "Spawn", "position": [0, 0.1, 0], "rotation": [-90, 0, 0],
         "components": {"ParticleSystem": RESPAWN_SPARKLE}},
        # The flag and name float over the runner, facing the camera behind it.
        facing_camera(part("Flag", "flag", "flag", [0, 2.5, 0], scale=[0.5, 0.34, 1])),
        {"name": "Name", "position": [0, 2.9, 0],
         "components": {"TextMesh": {"fontSize": 48, "characterSize": 0.05, "color": "#FFFFFF"},
                        "BillboardBehaviour": {}}},
    ]


def runner_template():
    flags = ["flags/flag_%02d" % k for k in range(1, 11)]
    return {
        "name": "Runner",
        "components": {
            "Animator": {},
            "CapsuleCollider": {"radius": 0.3, "height": 1.6, "center": [0, 0.8, 0]},
            "Rigidbody": {"freezeRotation": True},
            "CharacterDataBehaviour": {"FlagRenderer": "Flag", "PlayerName": "Name", "Flags": flags},
        },
        "children": rig(),
    }


def runner(name, controller_type, controller, extra=None):
    comps = {"Animator": {"controller": A + controller},
             controller_type: {"HexPivot": "Rig/HexPivot", "Crown": "CrownHolder/Crown",
                               "SpawnParticle": "Spawn", "BodyRenderer": "Rig/Body"}}
    node = {"template": "prefabs/runner", "name": name, "components": comps}
    if extra:
        node["overrides"] = extra
    return node


# --- Clips ---------------------------------------------------------------------------------------

def wave(base, amp, period, phase=0.0):
    """A channel that swings around `base` by `amp` over `period` seconds."""
    return lambda t: base + amp * math.sin(2 * math.pi * t / period + phase)


def const(v):
    return lambda t: v


def clip(name, length, channels, loop=True, samples=12, events=None):
    """channels: {(path, property): f(t)}; the rest keep their rest value."""
    unknown = set(channels) - set(REST)
    assert not unknown, unknown
    curves = []
    for key, rest in REST.items():
        f = channels.get(key, const(rest))
        values = [f(length * k / samples) for k in range(samples + 1)]
        if max(values) - min(values) < 1e-4:
            keys = [(0, values[0])]
        else:
            keys = [(round(length * k / samples, 4), v) for k, v in enumerate(values)]
        curves.append({"path": key[0], "property": key[1],
                       "keys": [{"time": t, "value": round(v, 3)} for t, v in keys]})
    d = {"type": "AnimationClip", "length": length, "loop": loop, "curves": curves}
    if events:
        d["events"] = events
    cj.write(A + name, d, GEN)
    return A + name


def ch(path, prop):
    return ("Rig" + ("/" + path if path else ""), prop)


BOB = ch("", "localPosition.y")
LEAN = ch("", "localEulerAngles.x")
TWIST = ch("", "localEulerAngles.y")
ROLL = ch("", "localEulerAngles.z")
HEAD_X, HEAD_Y, HEAD_Z = (ch("Head", "localEulerAngles." + a) for a in "xyz")
ARM_LX, ARM_LZ = ch("ArmL", "localEulerAngles.x"), ch("ArmL", "localEulerAngles.z")
ARM_RX, ARM_RZ = ch("ArmR", "localEulerAngles.x"), ch("ArmR", "localEulerAngles.z")
LEG_L, LEG_R = ch("LegL", "localEulerAngles.x"), ch("LegR", "localEulerAngles.x")

# Arms holding the stack on the back: up and behind the head.
CARRY_X = 150.0


def hump(t, length):
    return math.sin(math.pi * t / length)


def make_idles(suffix, idle_events):
    """The idles of one controller; the player's call StartIdleAnimation when they end."""
    c = {}
    # Idles, blended by IdleFloat: breathing, looking around, a little hop-and-wave.
    c["idle1"] = clip("idle1" + suffix, 2.4, {
        BOB: wave(HIP_Y, 0.015, 2.4), ARM_LZ: wave(-8, 3, 2.4), ARM_RZ: wave(8, -3, 2.4),
        HEAD_X: wave(0, 3, 2.4, 1.0)}, events=idle_events(2.4))
    c["idle2"] = clip("idle2" + suffix, 3.0, {
        BOB: wave(HIP_Y, 0.012, 1.5), HEAD_Y: wave(0, 28, 3.0), TWIST: wave(0, 8, 3.0),
        ARM_LZ: wave(-10, 4, 1.5), ARM_RZ: wave(10, -4, 1.5)}, events=idle_events(3.0))
    c["idle3"] = clip("idle3" + suffix, 1.6, {
        BOB: lambda t: HIP_Y + 0.06 * max(0.0, math.sin(2 * math.pi * t / 0.8)),
        ARM_RZ: wave(150, 20, 0.8), ARM_RX: const(-10), HEAD_Z: wave(0, 6, 1.6)},
        events=idle_events(1.6))
    return c


def make_clips():
    """The clips both controllers share."""
    c = {}
    c["idle_carry"] = clip("idle_carry", 2.4, {
        BOB: wave(HIP_Y, 0.012, 2.4), ARM_LX: wave(CARRY_X, 4, 2.4), ARM_RX: wave(CARRY_X, 4, 2.4),
        ARM_LZ: const(-20), ARM_RZ: const(20), LEAN: const(6)})
    # Running: legs and arms swing in opposition, two bobs per stride, a forward lean.
    stride = 0.5
    run = {BOB: lambda t: HIP_Y + 0.05 * abs(math.sin(2 * math.pi * t / stride)),
           LEAN: const(10), TWIST: wave(0, 6, stride),
           LEG_L: wave(0, -42, stride), LEG_R: wave(0, 42, stride),
           ARM_LX: wave(0, 40, stride), ARM_RX: wave(0, -40, stride), HEAD_X: const(-6)}
    c["run"] = clip("run", stride, run)
    carry = dict(run)
    carry.update({ARM_LX: wave(CARRY_X, 5, stride), ARM_RX: wave(CARRY_X, -5, stride),
                  ARM_LZ: const(-20), ARM_RZ: const(20), LEAN: const(14)})
    c["run_carry"] = clip("run_carry", stride, carry)
    # Laying a tile: a hop, the arms sweep down and forward as the tile goes under the feet.
    c["placing"] = clip("placing", 0.32, {
        BOB: lambda t: HIP_Y + 0.07 * hump(t, 0.32),
        LEAN: const(16), LEG_L: wave(0, -30, 0.32), LEG_R: wave(0, 30, 0.32),
        ARM_LX: lambda t: CARRY_X - 60 * hump(t, 0.32),
        ARM_RX: lambda t: CARRY_X - 60 * hump(t, 0.32),
        ARM_LZ: const(-25), ARM_RZ: const(25)}, loop=False, samples=8)
    # Sinking after a fall: arms flail overhead, legs kick.
    c["float"] = clip("float", 0.8, {
        BOB: wave(HIP_Y - 0.1, 0.05, 0.8), ARM_LZ: wave(-150, 25, 0.4),
        ARM_RZ: wave(150, -25, 0.4), LEG_L: wave(0, 25, 0.4), LEG_R: wave(0, -25, 0.4),
        HEAD_X: const(-15)})
    # The finish jump: crouch, spring, tuck, land.
    c["jump2"] = clip("jump2", 0.7, {
        BOB: lambda t: HIP_Y + (-0.1 if t < 0.12 else 0.25 * hump(t - 0.12, 0.58)),
        LEG_L: lambda t: -40 * hump(t, 0.7), LEG_R: lambda t: -40 * hump(t, 0.7),
        ARM_LZ: lambda t: -8 - 140 * hump(t, 0.7),
        ARM_RZ: lambda t: 8 + 140 * hump(t, 0.7)}, loop=False, samples=14)
    # Winning: both arms up, hopping, a happy wiggle.
    c["win"] = clip("win", 0.8, {
        BOB: lambda t: HIP_Y + 0.12 * abs(math.sin(2 * math.pi * t / 0.8)),
        ARM_LZ: wave(-160, 15, 0.4), ARM_RZ: wave(160, -15, 0.4), ROLL: wave(0, 8, 0.8),
        HEAD_Z: wave(0, -10, 0.8), LEG_L: wave(0, -15, 0.4), LEG_R: wave(0, -15, 0.4)})
    # Losing, three ways: a slumped head shake, a stomp, hands on the head.
    c["frustration1"] = clip("frustration1", 1.2, {
        BOB: const(HIP_Y - 0.03), LEAN: const(12), HEAD_X: const(25), HEAD_Y: wave(0, 25, 0.6),
        ARM_LZ: const(-3), ARM_RZ: const(3)})
    c["frustration2"] = clip("frustration2", 0.6, {
        BOB: lambda t: HIP_Y + 0.05 * abs(math.sin(2 * math.pi * t / 0.6)),
        LEG_L: lambda t: -35 * max(0.0, math.sin(2 * math.pi * t / 0.6)),
        LEG_R: lambda t: -35 * max(0.0, -math.sin(2 * math.pi * t / 0.6)),
        ARM_LX: const(-30), ARM_RX: const(-30), ARM_LZ: const(-35), ARM_RZ: const(35),
        HEAD_X: const(10)})
    c["frustration3"] = clip("frustration3", 1.0, {
        ARM_LZ: const(-150), ARM_RZ: const(150), ARM_LX: const(-25), ARM_RX: const(-25),
        HEAD_Z: wave(0, 14, 1.0), HEAD_X: const(15), LEAN: wave(4, 4, 1.0)})
    return c


def param(name, kind):
    return {"name": name, "type": kind}


def cond(parameter, mode="If"):
    return {"parameter": parameter, "mode": mode}


def tr(frm, to, *conds, exit_time=None, to_self=False):
    d = {"from": frm, "to": to, "conditions": list(conds)}
    if exit_time is not None:
        d["hasExitTime"] = True
        d["exitTime"] = exit_time
    if to_self:
        d["canTransitionToSelf"] = True
    return d


# Every parameter the runners' code sets: idle1, IdleFloat, bringing, placing, float, jump2, win
# and run on every runner, frustration1-3 on the player's after a loss.
PARAMETERS = ([param("idle1", "Trigger"), param("IdleFloat", "Float"), param("run", "Bool"),
               param("bringing", "Bool"), param("placing", "Bool"), param("float", "Bool"),
               param("jump2", "Trigger"), param("win", "Trigger")] +
              [param("frustration%d" % k, "Trigger") for k in (1, 2, 3)])


def controller(name, c):
    states = [
        {"name": "Idle", "blendParameter": "IdleFloat", "blendMotions": [
            {"clip": c["idle1"], "threshold": 0}, {"clip": c["idle2"], "threshold": 0.5},
            {"clip": c["idle3"], "threshold": 1}]},
        {"name": "IdleCarry", "clip": c["idle_carry"]},
        {"name": "Run", "clip": c["run"], "speed": 1.5},
        {"name": "RunCarry", "clip": c["run_carry"], "speed": 1.5},
        {"name": "Placing", "clip": c["placing"]},
        {"name": "Float", "clip": c["float"]},
        {"name": "Jump", "clip": c["jump2"]},
        {"name": "Win", "clip": c["win"]},
    ] + [{"name": "Frustration%d" % k, "clip": c["frustration%d" % k]} for k in (1, 2, 3)]
    run, carry, placing = cond("run"), cond("bringing"), cond("placing")
    still, empty, laid = cond("run", "IfNot"), cond("bringing", "IfNot"), cond("placing", "IfNot")
    transitions = [
        # Interruptions, from whatever plays.
        tr("Any", "Float", cond("float")),
        tr("Any", "Win", cond("win")),
        tr("Any", "Jump", cond("jump2")),
    ] + [tr("Any", "Frustration%d" % k, cond("frustration%d" % k)) for k in (1, 2, 3)] + [
        # A new idle (set-up, respawn, the idle clips' own event) starts over with a new blend.
        tr("Any", "Idle", cond("idle1"), to_self=True),
        tr("Float", "Idle", cond("float", "IfNot")),
        tr("Jump", "Idle", exit_time=1.0),
        # Standing, running, carrying: the four combinations of run and bringing.
        tr("Idle", "RunCarry", run, carry), tr("Idle", "Run", run), tr("Idle", "IdleCarry", carry),
        tr("IdleCarry", "RunCarry", run), tr("IdleCarry", "Idle", empty),
        tr("Run", "Placing", placing), tr("Run", "Idle", still), tr("Run", "RunCarry", carry),
        tr("RunCarry", "Placing", placing), tr("RunCarry", "IdleCarry", still),
        tr("RunCarry", "Run", empty),
        # Laying a tile plays its sweep to the end before the runner takes up its stride again.
        tr("Placing", "RunCarry", laid, run, carry, exit_time=1.0),
        tr("Placing", "Run", laid, run, exit_time=1.0),
        tr("Placing", "IdleCarry", laid, carry, exit_time=1.0),
        tr("Placing", "Idle", laid, exit_time=1.0),
        tr("Placing", "RunCarry", run, carry, exit_time=1.0),
    ]
    cj.write(A + name, {"type": "AnimatorController", "parameters": PARAMETERS, "states": states,
                        "transitions": transitions, "defaultState": "Idle"}, GEN)


def main():
    # The player's idles restart themselves (StartIdleAnimation picks a new blend); opponents'
    # objects have no such method, so their clips carry no event.
    shared = make_clips()
    player = make_idles("", lambda length: [{"time": length, "functionName": "StartIdleAnimation"}])
    enemy = make_idles("_enemy", lambda length: None)
    controller("Player", dict(shared, **player))
    controller("Enemy", dict(shared, **enemy))
    cj.write("prefabs/runner", runner_template(), GEN,
             "The rig both runners share: rigid parts under \"Rig\" (hips), the crown, the\n"
             "respawn sparkle, the flag and the name. The animator's controller and the runner's\n"
             "own component come with the player's and the opponents' templates.")
    cj.write("prefabs/player", runner("Player", "PlayerController", "Player",
                                      # Only the opponents are given a flag; the player's
                                      # blank one would float over it as a white card.
                                      {"Name": {"components": {"TextMesh": {"text": "You"}}},
                                       "Flag": {"active": False}}), GEN,
             "The player's runner, steered by the joystick. Named \"Player\".")
    cj.write("prefabs/enemy", runner("Enemy", "EnemyController", "Enemy"), GEN,
             "An opponent runner (pool \"enemy\"): the rig, the AI, the flag and name over it.")


if __name__ == "__main__":
    main()
