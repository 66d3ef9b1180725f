#!/usr/bin/env python3
"""Writes the UI kit's templates, animations and assets under content/KUI/ and the demo scene.

The kit's templates share one layout language (a canvas at the root, rectangles anchored in a
1080 x 1920 portrait reference), so they are generated from the small builders below rather than
written by hand. Edit this file and run it again: python3 tools/make_kui_templates.py
"""
import os

import contentjson as cj

ROOT = cj.ROOT
GEN = "tools/make_kui_templates.py"
FONT = "fonts/display"  # the rounded display face, with the CJK fallback
S = "KUI/Sprites/"  # the sprites drawn by tools/make_kui_sprites.py


def write(path, data):
    cj.write(path, data, GEN)


# --- Nodes -------------------------------------------------------------------------------------

def node(name, components=None, children=None, active=True, position=None, scale=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    if position is not None:
        n["position"] = position
    if scale is not None:
        n["scale"] = scale
    n["components"] = components or {}
    if children:
        n["children"] = children
    return n


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def image(color, raycast=False, sprite=None, sliced=False, **extra):
    d = {"color": color, "raycastTarget": raycast}
    if sprite:
        d["sprite"] = S + sprite
        if sliced:  # panels, buttons and bar frames: only the flat middle stretches
            d["type"] = "Sliced"
        else:
            d["preserveAspect"] = True
    d.update(extra)
    return d


def text(value, size, color="#FFFFFFFF"):
    return {"text": value, "font": FONT, "fontSize": size, "color": color,
            "alignment": "MiddleCenter", "raycastTarget": False}


def canvas_root(name, order, manager, children):
    comps = {"Canvas": {"sortingOrder": order},
             "CanvasScaler": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
             "RectTransform": stretch()}
    comps.update(manager)
    return node(name, comps, children)


def button(name, pos, size, color, label=None, label_size=48, active=True, extra=None,
           sprite=None):
    comps = {"RectTransform": rect(pos, size),
             "Image": image(color, True, sprite, sliced=bool(label)), "Button": {}}
    if extra:
        comps.update(extra)
    kids = [node("Label", {"RectTransform": stretch(), "Text": text(label, label_size)})] \
        if label else None
    return node(name, comps, kids, active=active)


# --- Animations --------------------------------------------------------------------------------

def clip(path, length, curves=(), events=(), loop=False):
    write(path, {"type": "AnimationClip", "length": length, "loop": loop,
                 "curves": [{"path": p, "property": prop, "keys": [{"time": t, "value": v}
                                                                   for t, v in keys]}
                            for p, prop, keys in curves],
                 "events": [{"time": t, "functionName": fn} for t, fn in events]})
    return path


def controller(path, default, states, transitions, triggers):
    """Transitions are (trigger, to state, restarts): every one is from any state, and `restarts`
    says whether the trigger set again while its state plays starts that state over (a fade asked
    for twice fades twice) or is ignored (an element already leaving does not leave again)."""
    write(path, {"type": "AnimatorController",
                 "parameters": [{"name": t, "type": "Trigger"} for t in triggers],
                 "states": [{"name": n, "clip": c} for n, c in states],
                 "transitions": [{"from": "Any", "to": to,
                                  "conditions": [{"parameter": trig, "mode": "If"}],
                                  "canTransitionToSelf": restarts}
                                 for trig, to, restarts in transitions],
                 "defaultState": default})
    return path


def pop_in(p=""):
    """A springy open: up past full size, back under it, settling; y lags x a little."""
    return [(p, "localScale.x", [(0, 0.3), (0.12, 1.12), (0.2, 0.95), (0.27, 1.03), (0.34, 1)]),
            (p, "localScale.y", [(0, 0.2), (0.14, 1.14), (0.22, 0.94), (0.29, 1.02), (0.36, 1)])]


def shrink_out(length, p=""):
    """A springy close: a small swell, then down to nothing."""
    return [(p, "localScale.x", [(0, 1), (length * 0.3, 1.08), (length, 0)]),
            (p, "localScale.y", [(0, 1), (length * 0.3, 1.08), (length, 0)])]


A = "KUI/Animations/"

# Popups: the body opens when switched on; "hide" shrinks it for 1 s (the dimming panel's fade)
# and then switches off the body and the container around it.
popup_ctrl = controller(A + "PopupController", "Open",
                        [("Open", clip(A + "PopupOpen", 0.36, pop_in())),
                         ("Hide", clip(A + "PopupHide", 1.0, shrink_out(0.3),
                                       [(1.0, "DisableParentAndGO")]))],
                        [("hide", "Hide", False)], ["hide"])

# Labels and bars that leave with "hide" / "out".
label_hide_ctrl = controller(A + "LabelHideController", "Shown",
                             [("Shown", clip(A + "LabelShow", 0.36, pop_in())),
                              ("Hide", clip(A + "LabelHide", 0.3, shrink_out(0.3),
                                            [(0.3, "DisableGO")]))],
                             [("hide", "Hide", False)], ["hide"])
bar_out_ctrl = controller(A + "BarOutController", "Shown",
                          [("Shown", clip(A + "BarShow", 0.36, pop_in())),
                           ("Out", clip(A + "BarOut", 0.3, shrink_out(0.3),
                                        [(0.3, "DisableGO")]))],
                          [("out", "Out", False)], ["out"])

# Pause menu: the panel drops in on open and goes on close; the "1" pair (sound feature on)
# shows the sound button, the plain pair leaves it out.
def panel_clip(name, opening, with_sound):
    on, off = (1, 0) if opening else (0, 0)
    curves = [("Panel", "active", [(0, 1), (0.2, on)]),
              ("Panel", "localScale.y", [(0, 0.2 if opening else 1), (0.2, 1 if opening else 0.2)]),
              ("Panel/ButtonSounds", "active", [(0, 1 if with_sound else 0)])]
    if not opening:
        curves[0] = ("Panel", "active", [(0, 1), (0.2, off)])
    return clip(A + name, 0.2, curves)


pause_ctrl = controller(A + "PauseController", "Closed",
                        [("Closed", clip(A + "PauseClosed", 0.1, [("Panel", "active", [(0, 0)])])),
                         ("Open", panel_clip("PauseOpen", True, False)),
                         ("Close", panel_clip("PauseClose", False, False)),
                         ("Open1", panel_clip("PauseOpen1", True, True)),
                         ("Close1", panel_clip("PauseClose1", False, True))],
                        # Opening an open menu plays the drop-in again and uses the trigger up,
                        # so it cannot linger and reopen the menu after the next close.
                        [("open", "Open", True), ("close", "Close", True), ("open1", "Open1", True),
                         ("close1", "Close1", True)],
                        ["open", "close", "open1", "close1"])

# Banners pop, hold and switch themselves off.
banner_ctrl = controller(A + "BannerController", "Pop",
                         [("Pop", clip(A + "BannerPop", 1.2,
                                       pop_in() + [("", "Image.color.a",
                                                    [(0, 1), (0.9, 1), (1.2, 0)])],
                                       [(1.2, "DisableGO")]))], [], [])

# Tutorial hand: a looping gesture per type, moving the hand along x or y.
def gesture(name, axis, span, period=1.2, scale_pulse=False):
    curves = [("Hand", "RectTransform.anchoredPosition." + axis,
               [(0, -span), (period / 2, span), (period, -span)])] if span else []
    if scale_pulse:
        curves += [("Hand", "localScale.x", [(0, 1), (period / 2, 0.8), (period, 1)]),
                   ("Hand", "localScale.y", [(0, 1), (period / 2, 0.8), (period, 1)])]
    path = clip(A + "Tutorial" + name, period, curves, loop=True)
    return controller(A + "Tutorial" + name + "Controller", "Play", [("Play", path)], [], [])


# Full-screen fade: black comes in and goes again.
fade_ctrl = controller(A + "FadeScreenController", "Idle",
                       [("Idle", clip(A + "FadeIdle", 0.1, [("", "Image.color.a", [(0, 0)])])),
                        ("Fade", clip(A + "FadeBlack", 0.6,
                                      [("", "Image.color.a", [(0, 0), (0.25, 1), (0.6, 0)])]))],
                       [("fade", "Fade", True)], ["fade"])

# --- Sprites (simple shapes written by tools/make_kui_sprites.py) ------------------------------

def sprites(*names):
    return [S + n for n in names]


# The popups' sprite tables, index by index as their managers read them for each of the kit's
# colours (the panel behind, the continue button on it, the stars' base).
COMPLETE_PANELS = sprites("panel_blue", "panel_green", "panel_grey", "panel_pink")
# GREEN's panel takes button 0, GRAY's 1, BLUE's and PINK's 2: a contrasting button on each.
COMPLETE_BUTTONS = sprites("button_orange", "button_blue", "button_green", "button_pink",
                           "button_yellow")
LOST_PANELS = sprites("panel_blue", "panel_orange", "panel_grey", "panel_pink")
# ORANGE's and PINK's panels take button 1, BLUE's and GRAY's 4.
LOST_BUTTONS = sprites("button_green", "button_blue", "button_pink", "button_yellow",
                       "button_orange")
# A won level shows one of the happy faces, a lost one a sad face.
HAPPY = sprites("face_happy_0", "face_happy_1", "face_happy_2")
SAD = sprites("face_sad_0", "face_sad_1", "face_sad_2")


# --- Templates ---------------------------------------------------------------------------------

def level_completed(name):
    mgr = {"LevelCompleteManager": {
        "titleTexts": ["GOOD!", "GREAT!", "PERFECT!"],
        "starsBaseSprites": sprites(*["stars_row_grey"] * 5), "buttonSprites": COMPLETE_BUTTONS,
        "emoticons": HAPPY, "popupBackgrounds": COMPLETE_PANELS,
        "popUpImage": "Container/Popup", "animator": "Container/Popup",
        "TXT_coinsToEarn": "Container/Popup/Reward/Amount", "container": "Container",
        "ButtonContinue": "Container/Popup/ButtonContinue",
        "starsContainer": "Container/Popup/Stars",
        "stars": ["Container/Popup/Stars/Star0", "Container/Popup/Stars/Star1",
                  "Container/Popup/Stars/Star2"],
        "reward": "Container/Popup/Reward", "TXT_title": "Container/Popup/Title",
        "emoticonImage": "Container/Popup/Emoticon", "starsBaseImage": "Container/Popup/Stars",
        "panelBackGround": "Container/PanelBackground",
        "coinsRewardAtLevelCompletes": 50, "opacity": 0.6}}
    # The gold stars stand on the grey row: the row is the stars' base sprite, three of it.
    star = lambda i, x, y: node("Star%d" % i, {"RectTransform": rect((x, y), (180, 180)),
                                               "Image": image("#FFFFFFFF", sprite="star_gold")})
    popup = node("Popup", {
        "RectTransform": rect((0, 0), (860, 1100)),
        "Image": image("#FFFFFFFF", True, "panel_blue", sliced=True),
        "Animator": {"controller": popup_ctrl}, "DisableAfterAnimation": {}}, [
        node("Title", {"RectTransform": rect((0, 420), (800, 140)), "Text": text("GOOD!", 104)}),
        node("Emoticon", {"RectTransform": rect((0, 170), (280, 280)),
                          "Image": image("#FFFFFFFF", sprite="face_happy_0")}),
        node("Stars", {"RectTransform": rect((0, -70), (600, 220)),
                       "Image": image("#FFFFFFFF", sprite="stars_row_grey")},
             [star(0, -200, -10), star(1, 0, 10), star(2, 200, -10)], active=False),
        node("Reward", {"RectTransform": rect((0, -250), (380, 110)),
                        "Image": image("#FFFFFFFF", sprite="panel_dark", sliced=True),
                        # When the reward shows, a flock of coins flies to the coin counter.
                        "FlockManager": {"StartPoint": "Container/Popup/Reward",
                                         "EndPoint": "Container/CoinsTarget",
                                         "Boid": "KUI/LevelCompleted/CoinBoid"},
                        "LifecycleCallbacks": {"OnEnable": [
                            {"target": "Container/Popup/Reward", "component": "FlockManager",
                             "method": "SpawnBoids"}]}},
             [node("Coin", {"RectTransform": rect((-120, 0), (84, 84)),
                            "Image": image("#FFFFFFFF", sprite="coin")}),
              node("Amount", {"RectTransform": rect((40, 0), (240, 100)), "Text": text("+50", 68)})],
             active=False),
        button("ButtonContinue", (0, -430), (520, 160), "#FFFFFFFF", "CONTINUE", 60,
               active=False, sprite="button_green"),
    ], active=False)
    # Where the coin counter's coin sits (the Coins template, anchored top right).
    coins_target = node("CoinsTarget", {
        "RectTransform": rect((-310, -100), (100, 100), anchor=(1, 1)),
        "CircleCollider2D": {"isTrigger": True, "radius": 50}})
    root = canvas_root(name, 20, mgr, [node("Container", {"RectTransform": stretch()}, [
        node("PanelBackground", {"RectTransform": stretch(), "Image": image("#00000000", True)}),
        popup, coins_target], active=False)])
    write("KUI/LevelCompleted/" + name, root)


def coin_boid():
    # Triggers, so the coins of one flock pass through each other instead of piling up.
    write("KUI/LevelCompleted/CoinBoid", node("CoinBoid", {
        "RectTransform": rect((0, 0), (72, 72)), "Image": image("#FFFFFFFF", sprite="coin"),
        "CircleCollider2D": {"isTrigger": True, "radius": 36}, "FlockBoid": {}}))


def level_lost(name):
    mgr = {"LevelLostManager": {
        "buttonSprites": LOST_BUTTONS, "emoticons": SAD, "popupBackgrounds": LOST_PANELS,
        "popUpImage": "Container/Popup", "animator": "Container/Popup", "container": "Container",
        "ButtonContinue": "Container/Popup/ButtonContinue",
        "emoticonImage": "Container/Popup/Emoticon",
        "panelBackGround": "Container/PanelBackground", "opacity": 0.6}}
    popup = node("Popup", {
        "RectTransform": rect((0, 0), (860, 900)),
        "Image": image("#FFFFFFFF", True, "panel_orange", sliced=True),
        "Animator": {"controller": popup_ctrl}, "DisableAfterAnimation": {}}, [
        node("Title", {"RectTransform": rect((0, 320), (800, 140)),
                       "Text": text("LEVEL FAILED", 92)}),
        node("Emoticon", {"RectTransform": rect((0, 60), (280, 280)),
                          "Image": image("#FFFFFFFF", sprite="face_sad_0")}),
        button("ButtonContinue", (0, -300), (520, 160), "#FFFFFFFF", "RETRY", 60, active=False,
               sprite="button_blue"),
    ], active=False)
    root = canvas_root(name, 20, mgr, [node("Container", {"RectTransform": stretch()}, [
        node("PanelBackground", {"RectTransform": stretch(), "Image": image("#00000000", True)}),
        popup], active=False)])
    write("KUI/LevelLost/" + name, root)


def pause_sets():
    paths = []
    for i, name in enumerate(["Blue", "Green", "Pink", "Grey"]):
        path = "KUI/Pause/PauseSet%d%s" % (i, name)
        icon = lambda face: "KUI/Sprites/pause_%s_%s" % (name.lower(), face)
        write(path, {"type": "KUIPauseResources",
                     "pauseUP": icon("pause_up"), "pauseDOWN": icon("pause_down"),
                     "vibrationON": icon("vibration_on"), "vibrationOFF": icon("vibration_off"),
                     "reloadUP": icon("reload_up"), "reloadDOWN": icon("reload_down"),
                     "soundsON": icon("sound_on"), "soundsOFF": icon("sound_off")})
        paths.append(path)
    return paths


def pause_menu():
    mgr = {"PauseManager": {"resourcesList": pause_sets(),
                            "buttonPause": ["Menu/ButtonPause"],
                            "buttonVibration": ["Menu/Panel/ButtonVibration"],
                            "buttonRefresh": ["Menu/Panel/ButtonRefresh"],
                            "buttonSounds": ["Menu/Panel/ButtonSounds"],
                            "animator": "Menu"}}
    top_left = dict(anchor=(0, 1), pivot=(0, 1))
    menu = node("Menu", {"RectTransform": stretch(), "Animator": {"controller": pause_ctrl}}, [
        # The pause menu sets each button's face from its sprite set (up or down, on or off).
        node("ButtonPause", {"RectTransform": rect((40, -40), (150, 150), **top_left),
                             "Image": image("#FFFFFFFF", True, "pause_blue_pause_up"),
                             "Button": {}}),
        node("Panel", {"RectTransform": rect((40, -210), (150, 520), **top_left),
                       "Image": image("#FFFFFFD0", sprite="panel_dark", sliced=True)}, [
            button("ButtonRefresh", (0, 170), (130, 130), "#FFFFFFFF",
                   sprite="pause_blue_reload_up"),
            button("ButtonVibration", (0, 0), (130, 130), "#FFFFFFFF",
                   sprite="pause_blue_vibration_on"),
            button("ButtonSounds", (0, -170), (130, 130), "#FFFFFFFF",
                   sprite="pause_blue_sound_on"),
        ], active=False),
    ], active=False)
    write("KUI/Pause/PauseMenu", canvas_root("PauseMenu", 15, mgr, [menu]))


def coins():
    mgr = {"CoinsManager": {"container": "Container", "TM_coins": "Container/Amount",
                            "containerImage": "Container",
                            "containerSprites": sprites("panel_blue", "panel_green", "panel_grey",
                                                        "panel_pink")}}
    top_right = dict(anchor=(1, 1), pivot=(1, 1))
    body = node("Container", {"RectTransform": rect((-40, -40), (330, 120), **top_right),
                              "Image": image("#FFFFFFFF", True, "panel_blue", sliced=True),
                              "Button": {},
                              "Animator": {"controller": label_hide_ctrl},
                              "DisableAfterAnimation": {}}, [
        node("Coin", {"RectTransform": rect((-105, 0), (88, 88)),
                      "Image": image("#FFFFFFFF", sprite="coin")}),
        node("Amount", {"RectTransform": rect((45, 0), (200, 100)), "Text": text("0", 60)}),
    ], active=False)
    write("KUI/Coins/Coins", canvas_root("Coins", 12, mgr, [body]))


def progress_bar(name, kind):
    """kind "rounded" (pill-shaped frame and fill) or "squared" (nearly square corners)."""
    mgr = {"ProgressbarManager": {
        "progressContainerImage": "Container/Frame", "progressImageFill": "Container/Frame/Fill",
        "containersSprites": sprites("bar_frame_%s_grey" % kind, "bar_frame_%s_blue" % kind),
        "fillbarSprites": sprites(*["bar_fill_%s_%s" % (kind, c)
                                    for c in ("blue", "green", "grey", "pink")]),
        "startPointSpike": "Container/Frame/StartPoint",
        "endPointSpike": "Container/Frame/EndPoint",
        "particleTransform": "Container/Frame/Spike", "particles": ["Container/Frame/Spike"],
        "container": "Container", "speedPointsAnimation": 0.3, "offsetStartXSpike": 0}}
    frame = node("Frame", {"RectTransform": rect((0, 0), (700, 70)),
                           "Image": image("#FFFFFFFF", sprite="bar_frame_%s_grey" % kind,
                                          sliced=True)}, [
        node("Fill", {"RectTransform": rect((0, 0), (680, 50)),
                      "Image": dict(image("#FFFFFFFF", sprite="bar_fill_%s_blue" % kind,
                                          sliced=True), type="Filled", fillAmount=0)}),
        # The spike and its end points sit in the frame's space without rectangles: the spike is
        # moved by tweens, which the UI layout would otherwise put back.
        node("StartPoint", {}, position=[-340, 0, 0]),
        node("EndPoint", {}, position=[340, 0, 0]),
        node("Spike", {"ParticleSystem": {"uiSpace": True, "playOnAwake": False, "loop": True,
                                          "duration": 1,
                                          "startLifetime": 0.4, "startSpeed": 60,
                                          "startSize": 12, "rateOverTime": 40,
                                          "startColor": "#FFFFFFFF"}},
             position=[-340, 0, 0]),
    ])
    body = node("Container", {"RectTransform": rect((0, -230), (760, 120), (0.5, 1)),
                              "Animator": {"controller": bar_out_ctrl},
                              "DisableAfterAnimation": {}}, [frame], active=False)
    write("KUI/ProgressBar/" + name, canvas_root(name, 11, mgr, [body]))


def squared_progress_bar():
    """The squared bar: the rounded one with the squared frame and fills."""
    fills = sprites(*["bar_fill_squared_" + c for c in ("blue", "green", "grey", "pink")])
    write("KUI/ProgressBar/ProgressbarSquared", {
        "template": "KUI/ProgressBar/ProgressbarRounded", "name": "ProgressbarSquared",
        "components": {"ProgressbarManager": {
            "containersSprites": sprites("bar_frame_squared_grey", "bar_frame_squared_blue"),
            "fillbarSprites": fills}},
        "overrides": {
            "Container/Frame": {"components": {"Image": {"sprite": S + "bar_frame_squared_grey"}}},
            "Container/Frame/Fill": {"components": {"Image": {"sprite": fills[0]}}}}})


def dot_progress_bar():
    dots = ["Container/Frame/Dot%d" % i for i in range(5)]
    mgr = {"DotProgressbarManager": {"progressContainerImage": "Container/Frame",
                                     "containersSprites": sprites("panel_blue", "panel_grey",
                                                                  "panel_pink", "panel_purple"),
                                     "container": "Container",
                                     "dots": dots, "speedPointsAnimation": 0.3}}
    frame = node("Frame", {"RectTransform": rect((0, 0), (700, 110)),
                           "Image": image("#FFFFFFFF", sprite="panel_blue", sliced=True)},
                 [node("Dot%d" % i, {"RectTransform": rect((-260 + 130 * i, 0), (80, 80)),
                                     "Image": image("#FFFFFFFF",
                                                    sprite="dot_white" if i else "dot_green")},
                       scale=0) for i in range(5)])
    body = node("Container", {"RectTransform": rect((0, -230), (760, 140), (0.5, 1)),
                              "Animator": {"controller": bar_out_ctrl},
                              "DisableAfterAnimation": {}}, [frame], active=False)
    write("KUI/ProgressBar/DotProgressbar", canvas_root("DotProgressbar", 11, mgr, [body]))


def level_label():
    mgr = {"KUILevelManager": {"colorsText": ["#FFFFFFFF", "#3CA0FFFF", "#3CC864FF",
                                              "#FF6EB4FF", "#A0A0A0FF", "#A064FFFF"],
                               "textLevel": "LevelText", "speedAnimation": 0.4}}
    label = node("LevelText", {"RectTransform": rect((0, -90), (600, 120), (0.5, 1)),
                               "Text": text("1", 80, "#FFFFFF00")})
    write("KUI/KUILevel/KUILevel", canvas_root("KUILevel", 10, mgr, [label]))


def score_label():
    mgr = {"KUIScoreManager": {"textLevel": "ScoreText", "speedAnimation": 0.4, "animate": True}}
    label = node("ScoreText", {"RectTransform": rect((0, -330), (400, 100), (0.5, 1)),
                               "Text": text("0", 64, "#FFFFFF00")})
    write("KUI/KUIScore/KUIScore", canvas_root("KUIScore", 10, mgr, [label]))


def gratifications():
    sentences = [("Great", "GOOD!", "#3CA0FFFF"), ("Fantastic", "FANTASTIC!", "#FF8C28FF"),
                 ("Completed", "COMPLETED!", "#3CC864FF"), ("Awesome", "AWESOME!", "#FF6EB4FF"),
                 ("Bravo", "BRAVO!", "#FFC81EFF")]
    banner = lambda c: "KUI/Sprites/banner_" + c.lower()
    sets = [{"color": c, "great": banner(c), "amazing": banner(c), "awesome": banner(c),
             "bravo": banner(c), "completed": banner(c)}
            for c in ("WHITE_BLUE", "WHITE_ORANGE", "YELLOW", "RED")]
    mgr = {"GratificationsManger": {
        "gratificationResources": sets, "particles": ["Particles"],
        "greatGO": "Great", "fantasticGO": "Fantastic", "completedGO": "Completed",
        "awesomeGO": "Awesome", "bravoGO": "Bravo",
        "gratificationSentences": ["GOOD", "FANTASTIC", "AWESOME", "BRAVO", "COMPLETED"]}}
    banners = [node(n, {"RectTransform": rect((0, 300), (820, 280)),
                        "Image": image("#FFFFFFFF", sprite="banner_yellow"),
                        "Animator": {"controller": banner_ctrl}, "DisableAfterAnimation": {}},
                    [node("Label", {"RectTransform": rect((0, 30), (640, 160)),
                                    "Text": text(t, 84, c)})],
                    active=False) for n, t, c in sentences]
    particles = node("Particles", {"ParticleSystem": {
        "uiSpace": True, "playOnAwake": False, "loop": False, "duration": 0.3, "startLifetime": 0.8,
        "startSpeed": 400, "startSize": 18, "rateOverTime": 0, "bursts": [{"time": 0,
                                                                           "count": 40}],
        "startColor": "#FFE066FF"}}, position=[540, 1260, 0])
    write("KUI/Gratifications/Gratifications",
          canvas_root("Gratifications", 13, mgr, banners + [particles]))


TUTORIALS = [  # template name, hint, hand axis, span
    ("TutorialMove", "DRAG TO MOVE", "x", 220),
    ("TutorialTap", "TAP TO PLAY", None, 0),
    ("TutorialSlideHorizontal", "SLIDE LEFT AND RIGHT", "x", 260),
    ("TutorialSlideVertical", "SLIDE UP AND DOWN", "y", 200),
    ("TutorialHoldAndRelease", "HOLD AND RELEASE", None, 0),
    ("TutorialSwipe", "SWIPE", "x", 320),
]


def tutorials():
    for name, hint, axis, span in TUTORIALS:
        ctrl = gesture(name[len("Tutorial"):], axis or "x", span, scale_pulse=not span)
        container = node("Container", {"RectTransform": stretch()}, [
            # First child: the background button that takes the whole screen.
            node("BackgroundButton", {"RectTransform": stretch(),
                                      "Image": image("#00000000", True), "Button": {}}),
            node("Hint", {"RectTransform": rect((0, 520), (900, 140), (0.5, 0)),
                          "Text": text(hint, 72)}),
            node("Gesture", {"RectTransform": rect((0, 300), (800, 300), (0.5, 0)),
                             "Animator": {"controller": ctrl}}, [
                node("Hand", {"RectTransform": rect((40, -80), (220, 220)),
                              "Image": image("#FFFFFFFF", sprite="hand")})]),
        ], active=False)
        write("KUI/Tutorials/" + name,
              canvas_root(name, 14, {"TutorialManager": {"timeNotInteractable": 1.0}},
                          [container]))


def variant(path, base, name, overrides):
    """A variant of a template: an instance of its base with a few objects changed."""
    write(path, {"template": base, "name": name, "overrides": overrides})


def screen_fades():
    write("KUI/FadeScreen/FadeScreen", canvas_root("FadeScreen", 100, {}, [
        node("Overlay", {"RectTransform": stretch(), "Image": image("#00000000"),
                         "Animator": {"controller": fade_ctrl},
                         "FadeScreenManager": {"screenAN": "Overlay"}})]))
    write("KUI/FadeScreen/ScreenFadeController", node("ScreenFadeController", {
        "Canvas": {"sortingOrder": 101}, "CanvasScaler": {}, "RectTransform": stretch(),
        "ScreenFadeController": {"fadeImg": "Image", "canvas": ".", "cam": "Camera",
                                 "fadeInDuration": 0.3, "fadeOutDuration": 0.4}}, [
        node("Image", {"RectTransform": stretch(), "Image": image("#00000000")}),
        node("Camera", {"Camera": {"depth": 100}}, active=False)]))


def settings_and_sounds():
    write("KUI/KUISettings", {
        "type": "KUISettings",
        "tutorialType": "MOVE",  # the race steers with a floating joystick
        "pauseColor": "BLUE",
        "soundsEnable": True,
        "levelCompleteCoins": "YES",
        "levelCompleteColor": "BLUE",
        "levelCompleteStars": "YES",
        "LevelLostColor": "ORANGE",
        "CoinsColorContainer": "BLUE",
        "ProgressBar_type": "NULL",  # the race has no progress bar
        "ProgressBar_colorBase": "BLUE", "ProgressBar_colorBar": "BLUE",
        "ProgressBar_colorDotted": "BLUE",
        "LevelLabel_color": "WHITE",
        "Gratifications_color": "NULL",  # no banners in the race
        "Gratifications_particlesON": "YES",
        "scoreTYPE": "OFF",
    })
    # The demo builds every element.
    write("KUI/KUISettingsDemo", {
        "type": "KUISettings", "tutorialType": "TAP", "pauseColor": "GREEN",
        "soundsEnable": True, "levelCompleteCoins": "YES", "levelCompleteColor": "GREEN",
        "levelCompleteStars": "YES", "LevelLostColor": "BLUE", "CoinsColorContainer": "GREEN",
        "ProgressBar_type": "ROUNDED", "ProgressBar_colorBase": "BLUE",
        "ProgressBar_colorBar": "GREEN", "ProgressBar_colorDotted": "PINK",
        "LevelLabel_color": "BLUE", "Gratifications_color": "YELLOW",
        "Gratifications_particlesON": "YES", "scoreTYPE": "ON"})
    # The sound set is written with its sounds by tools/make_kui_sounds.py.


# The debug overlay starts below the pause button, which takes the top-left corner (reference px).
DEBUG_TOP = -224


def debug_view():
    """The developers' overlay: frame rate, the result/skip panel and the runners' lines."""
    top_left = dict(anchor=(0, 1), pivot=(0, 1))
    upper_left = dict(text("", 34, "#E8F0FFFF"), alignment="UpperLeft")
    fps = node("FPS", {"RectTransform": rect((24, DEBUG_TOP), (260, 64), **top_left),
                       "Text": dict(text("", 44, "#7CFF7CFF"), alignment="UpperLeft"),
                       "Analytics": {"text": "FPS"}})
    panel = node("Panel", {"RectTransform": rect((24, DEBUG_TOP - 76), (520, 560), **top_left),
                           "Image": image("#000000A0"), "UIDebugCanvas": {}}, [
        button("Win", (-170, 200), (150, 90), "#3CC864FF", "WIN", 36,
               extra={"Button": {"onClick": [{"target": "Panel",
                                              "method": "Debug_TriggerLevelComplete"}]}}),
        button("Lose", (0, 200), (150, 90), "#FF7A3CFF", "LOSE", 36,
               extra={"Button": {"onClick": [{"target": "Panel",
                                              "method": "Debug_TriggerLevelLose"}]}}),
        button("Skip", (170, 200), (150, 90), "#4A5A80FF", "SKIP", 36,
               extra={"Button": {"onClick": [{"target": "Panel",
                                              "method": "Debug_TriggerSkipLevel"}]}}),
        node("Runners", {"RectTransform": rect((0, -60), (480, 380)), "Text": upper_left}),
    ])
    write("debug/DebugView", canvas_root("DebugView", 90, {"DebugView": {
        "runnersLabel": "Panel/Runners"}}, [fps, panel]))



def hide_ui_button():
    # Shown: a white button with a black label, the look the toggle restores.
    b = button("ButtonHideUI", (-40, 40), (200, 90), "#FFFFFFFF", "HIDE UI", 34,
               extra={"RectTransform": rect((-40, 40), (200, 90), anchor=(1, 0),
                                            pivot=(1, 0)),
                      "Button": {"onClick": [{"target": "HideUI/ButtonHideUI",
                                              "method": "Toggle"}]},
                      "ToggleHideUI": {"images": ["DemoPanel", "DebugView"]}})
    b["children"][0]["components"]["Text"]["color"] = "#000000FF"
    return b


def demo_scene():
    labels = [("BT_TUTORIAL", "TUTORIAL"), ("BT_LVC", "COMPLETE"), ("BT_GO", "LOST"),
              ("BT_PB_show", "BAR SHOW"), ("BT_PB_add", "BAR +5"), ("BT_PB_hide", "BAR HIDE"),
              ("BT_PB_reset", "BAR RESET"), ("BT_Lev_show", "LEVEL SHOW"),
              ("BT_Lev_add", "LEVEL +1"), ("BT_Lev_hide", "LEVEL HIDE"),
              ("BT_Lev_reset", "LEVEL RESET"), ("BT_gratification", "PRAISE"),
              ("BT_completed", "COMPLETED")]
    buttons = []
    for i, (field, label) in enumerate(labels):
        col, row = i % 3, i // 3
        buttons.append(button(field, (-340 + 340 * col, 140 + 130 * (4 - row)), (320, 110),
                              "#4A5A80E0", label, 40))
    # Scene paths start at a root object of the scene.
    panel = canvas_root("DemoPanel", 5,
                        {"KUIDemoManager": {f: "DemoPanel/" + f for f, _ in labels}}, buttons)
    for b in panel["children"]:
        b["components"]["RectTransform"]["anchorMin"] = [0.5, 0]
        b["components"]["RectTransform"]["anchorMax"] = [0.5, 0]
    write("scenes/kui_demo", {"objects": [
        node("EventSystem", {"EventSystem": {}}),
        node("Sound", {"AudioSource": {}, "SoundManager": {"soundSet": "KUI/Sounds/KUISounds"}}),
        node("Vibration", {"VibrationManager": {}}),
        {"template": "KUI/FadeScreen/FadeScreen"},
        {"template": "KUI/FadeScreen/ScreenFadeController"},
        node("KUIPrefabManager", {"KUIPrefabManager": {"settings": "KUI/KUISettingsDemo",
                                                       "autoShowLobby": True}}),
        panel,
        {"template": "debug/DebugView"},
        # Hides the demo's panels for clean pictures; a canvas of its own, so it stays.
        canvas_root("HideUI", 95, {}, [hide_ui_button()]),
    ]})


if __name__ == "__main__":
    for f in (lambda: level_completed("LevelCompleted"),
              lambda: variant("KUI/LevelCompleted/LevelCompletedNoPanel",
                              "KUI/LevelCompleted/LevelCompleted", "LevelCompletedNoPanel",
                              {"Container/Popup": {"components": {"Image": {"color": "#00000000"}}}}),
              coin_boid, debug_view,
              lambda: level_lost("LevelLost"),
              lambda: variant("KUI/LevelLost/LevelLostTransparent", "KUI/LevelLost/LevelLost",
                              "LevelLostTransparent",
                              {"Container/Popup": {"components": {"Image": {"color": "#00000000"}}}}),
              pause_menu, coins,
              lambda: progress_bar("ProgressbarRounded", "rounded"),
              squared_progress_bar,
              dot_progress_bar, level_label, score_label, gratifications, tutorials,
              screen_fades, settings_and_sounds, demo_scene):
        f()
    print("UI kit content written under", os.path.normpath(ROOT))
