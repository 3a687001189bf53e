#!/usr/bin/env python3
"""Writes the Challenges mode: its scene, its twelve levels and their level data.

    python3 tools/make_challenges.py           # writes the files
    python3 tools/make_challenges.py --check   # exits with 1 when the files on disk differ

Output (deterministic, committed next to this script):
    assets/scenes/Challenges.json          the scene: managers, camera rig, interface, effects
    assets/templates/ChallengeNN.json      one board per level (pins, catchers, walls)
    assets/settings/ChallengeNN.json       its LevelData (the level's name is the file name)
    assets/templates/ChallengeCountdown.json   the 3-2-1 shown at each play start

A level is a pegboard in world units, x from -2.5 to 2.5: the drop point sweeps above it, pins
in staggered rows, then a row of catchers of chosen widths and values between dividers. The
table LEVELS below is the whole design: balls in hand, the money goal, catcher widths and values,
rows of pins, and which pins move or spin. Later levels ask more of the player: higher goals,
fewer balls, moving and spinning pins, narrower catchers of value.
"""

import json
import sys
from pathlib import Path

from content_nodes import Ids, node, r, vec

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"

HALF = 2.5              # half the board's inner width
TOP_ROW_Y = 2.2
ROW_GAP = 0.62
PIN_SPACING = 0.72
PIN_RADIUS = 0.07
CATCHER_Y = -3.35
CATCHER_HEIGHT = 0.3
DIVIDER_WIDTH = 0.06
DIVIDER_HEIGHT = 0.6
DROP_Y = 3.3
WALL = 0.12

# Per level: balls, goal, catchers as (width, value) from left to right (widths add up to 5),
# pin rows, moving pins as (row, index) and spinners as (x, y, length, degrees per second).
# The first level cannot be lost: every catcher pays at least 1 and the goal is one per ball.
LEVELS = [
    dict(balls=6, goal=6, rows=5, catchers=[(1, 1), (1, 2), (1, 4), (1, 2), (1, 1)]),
    dict(balls=6, goal=8, rows=6, catchers=[(1, 1), (1, 2), (1, 4), (1, 2), (1, 1)]),
    dict(balls=5, goal=8, rows=6, catchers=[(1.1, 1), (0.9, 2), (1, 5), (0.9, 2), (1.1, 1)]),
    dict(balls=5, goal=8, rows=7, catchers=[(1.2, 0), (0.9, 2), (0.8, 6), (0.9, 2), (1.2, 0)]),
    dict(balls=5, goal=10, rows=6, catchers=[(1.1, 1), (0.9, 2), (1, 5), (0.9, 2), (1.1, 1)],
         moving=[(2, 1), (2, 4), (4, 2)]),
    dict(balls=5, goal=9, rows=7, catchers=[(1.2, 0), (0.9, 3), (0.8, 6), (0.9, 3), (1.2, 0)],
         moving=[(1, 2), (3, 1), (3, 4), (5, 3)]),
    dict(balls=5, goal=11, rows=6, catchers=[(1.2, 1), (0.9, 3), (0.8, 6), (0.9, 3), (1.2, 1)],
         spinners=[(0, -0.4, 1.0, 90)]),
    dict(balls=4, goal=9, rows=7, catchers=[(1.25, 0), (0.9, 3), (0.7, 8), (0.9, 3), (1.25, 0)],
         moving=[(2, 1), (2, 4)]),
    dict(balls=4, goal=9, rows=7, catchers=[(1.3, 1), (0.9, 3), (0.6, 9), (0.9, 3), (1.3, 1)],
         spinners=[(-1.2, -0.2, 0.8, 120), (1.2, -0.2, 0.8, -120)]),
    dict(balls=4, goal=10, rows=7, catchers=[(1.35, 0), (0.9, 4), (0.5, 10), (0.9, 4), (1.35, 0)],
         moving=[(1, 2), (3, 2), (5, 2)]),
    dict(balls=4, goal=10, rows=8, catchers=[(1.35, 1), (0.9, 4), (0.5, 12), (0.9, 4), (1.35, 1)],
         moving=[(2, 1), (2, 4)], spinners=[(0, -1.1, 0.8, 100)]),
    dict(balls=3, goal=12, rows=8, catchers=[(1.4, 0), (0.9, 5), (0.4, 14), (0.9, 5), (1.4, 0)],
         moving=[(1, 1), (1, 4), (4, 2)], spinners=[(-1.3, -0.6, 0.7, 140), (1.3, -0.6, 0.7, -140)]),
]

PIN_COLOR = "#F4F6FF"
MOVING_COLOR = "#FF9F43"
SPINNER_COLOR = "#FF5E7E"
WALL_COLOR = "#6F7FE0"
PANEL_COLOR = "#1A2058"
CATCHER_COLORS = {0: "#39406E", 1: "#3B7DD8", 2: "#2FB4A0", 3: "#4CC36A", 4: "#8BC34A",
                  5: "#E0B43A", 6: "#F0A030", 8: "#F08A24", 9: "#F07A20", 10: "#F06A1C",
                  12: "#F05A18", 14: "#F04A14"}
GOLD = "#FFD24A"


def sprite(color, shape="Circle", size=(0.2, 0.2), order=0):
    return {"type": "SpriteRenderer", "color": color, "shape": shape, "size": vec(*size), "sortingOrder": order}


def box(size, trigger=False, bounce=0.2):
    made = {"type": "BoxCollider2D", "size": vec(*size)}
    if trigger:
        made["isTrigger"] = True
    else:
        made["material"] = {"bounciness": bounce, "friction": 0.1}
    return made


# ---- one level

def pin_positions(rows):
    """Staggered rows; odd rows are shifted by half a spacing and keep clear of the walls."""
    rows_out = []
    for row in range(rows):
        y = TOP_ROW_Y - row * ROW_GAP
        shift = PIN_SPACING / 2 if row % 2 else 0
        xs = []
        x = -3 * PIN_SPACING + shift
        while x <= HALF - 0.2 + 1e-9:
            if x >= -HALF + 0.2 - 1e-9:
                xs.append(x)
            x += PIN_SPACING
        rows_out.append([(x, y) for x in xs])
    return rows_out


def pin(ids, row, index, x, y, moving):
    name = f"Pin {row}.{index}"
    bumper = node(ids, f"{name} Bumper", components=[sprite(MOVING_COLOR if moving else PIN_COLOR, size=(0.16, 0.16), order=2)])
    components = []
    if moving:
        # A kinematic body: the physics carries it where the mover puts the transform.
        components.append({"type": "Rigidbody2D", "bodyType": "Kinematic"})
    components += [
        {"type": "CircleCollider2D", "radius": PIN_RADIUS, "material": {"bounciness": 0.3, "friction": 0.1}},
        {"type": "PinObject", "bounceTimer": 0.2, "bumperObj": {"object": bumper["id"]}},
    ]
    if moving:
        components.append({"type": "DynamicObstacle", "movementType": "Movement", "movementDistance": 0.3,
                           "movementSpeed": 1.6, "movementAxis": [1, 0, 0], "pingPong": False,
                           "reversed": index % 2 == 1})
    return node(ids, name, (x, y), components, [bumper])


def spinner(ids, index, x, y, length, speed):
    name = f"Spinner {index}"
    bar = node(ids, f"{name} Bar", components=[sprite(SPINNER_COLOR, "RoundedRectangle", (length, 0.09), order=2)])
    hub = node(ids, f"{name} Hub", components=[sprite(PIN_COLOR, size=(0.14, 0.14), order=3)])
    return node(ids, name, (x, y), [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        box((length, 0.09), bounce=0.4),
        {"type": "RotateAround", "_updateMethod": "FixedStep", "speed": speed, "axis": [0, 0, 1]},
    ], [bar, hub])


def catcher(ids, index, left, width, value):
    name = f"Catcher {index}"
    x = left + width / 2
    body = node(ids, f"{name} Body", components=[
        sprite(CATCHER_COLORS.get(value, GOLD), "RoundedRectangle", (width - DIVIDER_WIDTH, CATCHER_HEIGHT), order=0)])
    label = node(ids, f"{name} Value", (0, 0), [
        {"type": "TextMesh", "text": "", "fontSize": 32, "characterSize": 0.0085, "anchor": "MiddleCenter",
         "alignment": "Center", "color": "#FFFFFF", "sortingOrder": 5, "outlineColor": "#0B1030",
         "maxWidth": r(width - DIVIDER_WIDTH - 0.04)}])
    return node(ids, name, (x, CATCHER_Y), [
        box((width - DIVIDER_WIDTH, CATCHER_HEIGHT), trigger=True),
        {"type": "ChallengeCatcher", "value": value, "valueText": {"component": label["id"], "type": "TextMesh"}},
    ], [body, label])


def level_template(number, level):
    ids = Ids()
    moving = set(map(tuple, level.get("moving", [])))
    pins = []
    for row, positions in enumerate(pin_positions(level["rows"])):
        for index, (x, y) in enumerate(positions):
            pins.append(pin(ids, row, index, x, y, (row, index) in moving))
    spinners = [spinner(ids, i, *s) for i, s in enumerate(level.get("spinners", []))]

    widths = [w for w, _ in level["catchers"]]
    assert abs(sum(widths) - 2 * HALF) < 1e-6, (number, sum(widths))
    catchers, dividers = [], []
    left = -HALF
    for index, (width, value) in enumerate(level["catchers"]):
        catchers.append(catcher(ids, index, left, width, value))
        left += width
        if index < len(level["catchers"]) - 1:
            dividers.append(node(ids, f"Divider {index}", (left, CATCHER_Y + 0.1), [
                box((DIVIDER_WIDTH, DIVIDER_HEIGHT), bounce=0.1),
                sprite(WALL_COLOR, "RoundedRectangle", (DIVIDER_WIDTH, DIVIDER_HEIGHT), order=1)]))

    top, bottom = DROP_Y + 0.6, CATCHER_Y - 0.45
    mid, height = (top + bottom) / 2, top - bottom
    walls = [
        node(ids, "Wall Left", (-HALF - WALL / 2, mid), [box((WALL, height)),
                                                         sprite(WALL_COLOR, "RoundedRectangle", (WALL, height), order=1)]),
        node(ids, "Wall Right", (HALF + WALL / 2, mid), [box((WALL, height)),
                                                          sprite(WALL_COLOR, "RoundedRectangle", (WALL, height), order=1)]),
        node(ids, "Floor", (0, bottom), [box((2 * HALF + 2 * WALL, 0.1), bounce=0.0),
                                         sprite(WALL_COLOR, "RoundedRectangle", (2 * HALF + 2 * WALL, 0.1), order=1)]),
        node(ids, "Panel", (0, mid), [dict(sprite(PANEL_COLOR, "RoundedRectangle", (2 * HALF + 0.3, height + 0.2), order=-11),
                                           cornerRadius=0.08)]),
    ]
    groups = [node(ids, "Pins", children=pins)]
    if spinners:
        groups.append(node(ids, "Spinners", children=spinners))
    groups += [node(ids, "Catchers", children=catchers), node(ids, "Dividers", children=dividers),
               node(ids, "Walls", children=walls)]
    root = node(ids, f"Challenge {number:02d}", (0, 0), [
        {"type": "Level"},
        {"type": "ChallengeLevel", "balls": level["balls"], "moneyGoal": level["goal"]},
    ], groups)
    return {"objects": [root]}


def level_data(number):
    return {"type": "LevelData", "levelTemplate": {"template": f"Challenge{number:02d}"}, "hasTutorial": number == 1}


# ---- the count-down

def countdown_template():
    ids = Ids()
    return {"objects": [node(ids, "Countdown", components=[
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 120], "sizeDelta": [400, 300]},
        {"type": "UITextMesh", "text": "3", "fontSize": 220, "alignment": "MiddleCenter", "color": GOLD,
         "raycastTarget": False},
        {"type": "CountDownUI", "duration": 3},
    ])]}


# ---- the scene

def rect(anchor_min, anchor_max, pivot=(0.5, 0.5), position=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": vec(*anchor_min), "anchorMax": vec(*anchor_max),
            "pivot": vec(*pivot), "anchoredPosition": vec(*position), "sizeDelta": vec(*size)}


def label(ids, name, text, anchor, position, size, font=56, color="#FFFFFF", extra=None, align="MiddleCenter", **more):
    components = [rect(anchor, anchor, (0.5, 0.5), position, size),
                  {"type": "UITextMesh", "text": text, "fontSize": font, "alignment": align, "color": color,
                   "raycastTarget": False}]
    components += extra or []
    return node(ids, name, components=components, **more)


def button(ids, name, caption, anchor, position, size, color, on_click, font=54):
    cap = label(ids, f"{name} Caption", caption, (0.5, 0.5), (0, 0), size, font=font)
    return node(ids, name, components=[
        rect(anchor, anchor, (0.5, 0.5), position, size),
        {"type": "Image", "sprite": "rounded", "color": color, "raycastTarget": True},
        {"type": "Button", "onClick": on_click},
    ], children=[cap])


def screen(ids, name, controller, children, extra=None):
    """A screen: a full-canvas object whose children are shown and hidden together."""
    fields = {"type": controller,
              "uiObjects": [{"component": child["id"], "type": "RectTransform"} for child in children],
              "subUIElements": []}
    fields.update(extra or {})
    return node(ids, name, components=[rect((0, 0), (1, 1)), fields], children=children)


def scene(levels):
    ids = Ids()
    objects = []
    objects.append(node(ids, "RemoteConfig", components=[{"type": "RemoteConfig", "increaseSceneOnLoad": False}]))
    objects.append(node(ids, "ActionManager", components=[{"type": "ActionManager"}]))
    objects.append(node(ids, "Game Hub", components=[{"type": "NoTemplateActionManager"}]))
    objects.append(node(ids, "Touch Controller", components=[{"type": "TouchController"}]))
    objects.append(node(ids, "CoreManager", components=[
        {"type": "CoreManager", "autoSave": True, "autoStart": False, "lockFrameRate": 60, "allowInputOnlyInGameplay": False},
        {"type": "GameManager"}]))
    objects.append(node(ids, "HapticManager", components=[{"type": "HapticManager", "minBreak": 0.15}]))
    names = [{"settings": f"Challenge{n:02d}"} for n in range(1, len(levels) + 1)]
    objects.append(node(ids, "LevelManager", components=[
        {"type": "LevelManager", "AutoLoad": True, "TestLevelIndex": -1, "Levels": names, "AllLevels": names}]))

    # The drop point sweeps above the board; a guide under it follows its x, smoothed.
    nozzle = node(ids, "Nozzle", components=[sprite(GOLD, "Circle", (0.34, 0.34), order=4)])
    drop = node(ids, "Drop Point", (0, DROP_Y), [
        {"type": "BallDropPosition", "movementRange": 1.9, "speed": 1.3, "objectToPunch": {"object": nozzle["id"]}}],
        [nozzle])
    objects.append(drop)
    objects.append(node(ids, "Aim Guide", (0, DROP_Y - 0.45), [
        sprite("#FFD24A80", "Circle", (0.12, 0.12), order=3),
        {"type": "TargetFollower", "target": {"object": drop["id"]}, "followPosition": True, "preserveOffset": True,
         "followPositionWithLerp": True, "followPositionLerpSpeed": 12, "followPosX": True, "followPosY": False,
         "followPosZ": False}]))

    # The camera rig: a wide shot before play, the play framing kept on the drop point (a quarter
    # of its sweep), a close shot of the catchers on a win, a step back on a loss.
    objects.append(node(ids, "Main Camera", (0, 0, -13), [
        {"type": "Camera", "fieldOfView": 60, "clipPlanes": [0.3, 1000], "backgroundColor": "#101540"},
        {"type": "CameraBrain", "blendTime": 0.8, "blendEasing": "InOutQuad"}], tag="MainCamera"))
    objects.append(node(ids, "Start Camera", (0, -0.2, -13.5), [{"type": "VirtualCamera", "priority": 1}]))
    focus = node(ids, "Camera Focus", (0, DROP_Y))
    objects.append(focus)
    objects.append(node(ids, "Play Camera", (0, 0.5, -11.5), [
        {"type": "VirtualCamera", "priority": 1, "follow": {"object": focus["id"]}, "lookAt": {"object": focus["id"]},
         "followOffset": [0, -DROP_Y + 0.5, -11.5], "aimOffset": [0, -DROP_Y + 0.5, 0]},
        {"type": "CameraRatioAligner", "ratio": 0.25}]))
    objects.append(node(ids, "Win Camera", (0, -1.2, -10.5), [{"type": "VirtualCamera", "priority": 1}]))
    objects.append(node(ids, "Lost Camera", (0, 0.6, -15), [{"type": "VirtualCamera", "priority": 1}]))
    objects.append(node(ids, "CameraManager", components=[
        {"type": "CameraManager",
         "virtualCameras": [
             {"cameraStatus": "StartCamera", "camera": {"component": "start_camera", "type": "VirtualCamera"}},
             {"cameraStatus": "InGameCamera", "camera": {"component": "play_camera", "type": "VirtualCamera"}},
             {"cameraStatus": "WinCamera", "camera": {"component": "win_camera", "type": "VirtualCamera"}},
             {"cameraStatus": "LostCamera", "camera": {"component": "lost_camera", "type": "VirtualCamera"}}],
         "brain": {"component": "main_camera", "type": "CameraBrain"}}]))

    objects.append(node(ids, "Scene Loader", components=[{"type": "SceneLoader"}]))
    objects.append(node(ids, "Coin Flow", (0, 0, 0), [
        {"type": "ParticleSystem", "maxParticles": 40, "emissionRate": 0, "looping": False, "playOnAwake": False,
         "startLifetime": {"min": 1.2, "max": 1.2}, "startSpeed": {"min": 1, "max": 2.5},
         "startSize": {"min": 0.22, "max": 0.22}, "startColor": GOLD, "simulationSpace": "World"},
        {"type": "MoneyFlowController", "ViewPortAim": [0.85, 0.95], "flowStartLifeTime": 0.35, "planeDistance": 10,
         "deltaBetweenEmits": 0.04}]))

    # ---- interface
    top = node(ids, "Top Bar", components=[rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 150)),
                                           {"type": "Image", "color": "#0B1030C0", "raycastTarget": True}],
               children=[
                   button(ids, "Back Button", "< Main", (0, 0.5), (150, 0), (250, 110), "#3B4A9A",
                          [{"target": "scene_loader", "component": "SceneLoader", "operation": "LoadScene", "argument": 2}],
                          font=46),
                   label(ids, "Wallet", "$0", (1, 0.5), (-170, 0), (300, 110), font=58, color=GOLD,
                         extra=[{"type": "MoneyText", "moneyType": "GameMoney", "prefix": "$"}]),
               ])
    start = screen(ids, "Start Screen", "StartUIController", [
        label(ids, "Start Title", "CHALLENGES", (0.5, 0.5), (0, 700), (1000, 160), font=100, color=GOLD),
        label(ids, "Start Level", "Level 1", (0.5, 0.5), (0, 585), (800, 120), font=72,
              extra=[{"type": "LevelText", "prefix": "Level "}]),
        label(ids, "Start Hint", "Tap to start", (0.5, 0.5), (0, -620), (900, 120), font=70),
    ])
    ingame = screen(ids, "InGame Screen", "InGameUIController", [
        label(ids, "Play Level", "Level 1", (0.5, 1), (0, -200), (600, 90), font=60,
              extra=[{"type": "LevelText", "prefix": "Level "}]),
        label(ids, "Level Money", "$0", (0, 1), (230, -290), (420, 90), font=64, color=GOLD,
              extra=[{"type": "MoneyText", "moneyType": "LevelMoney", "prefix": "$"}]),
        label(ids, "Goal", "goal", (0, 1), (230, -365), (420, 70), font=44,
              extra=[{"type": "TextController", "prefix": "goal $"}]),
        label(ids, "Total Money", "", (1, 1), (-230, -290), (420, 90), font=48,
              extra=[{"type": "MoneyText", "moneyType": "TotalMoney", "prefix": "total $"}]),
        label(ids, "Balls Left", "", (1, 1), (-230, -365), (420, 70), font=44,
              extra=[{"type": "TextController", "prefix": "balls "}]),
    ])
    tutorial = screen(ids, "Tutorial Overlay", "TutorialUIController", [
        label(ids, "Tutorial Hint", "Tap the board when the dropper\nis above the best catcher", (0.5, 0), (0, 150),
              (1000, 150), font=46, color="#FFE9A0"),
    ])
    win_reward = label(ids, "Win Reward", "", (0.5, 0.5), (0, 230), (800, 110), font=70, color=GOLD,
                       extra=[{"type": "TextController", "prefix": "+$"}])
    win_panel = node(ids, "Win Panel", components=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 150), (860, 640)),
                                                   {"type": "Image", "sprite": "rounded", "color": "#1E6B4AE0",
                                                    "raycastTarget": True}],
                     children=[
                         label(ids, "Win Title", "Level complete!", (0.5, 0.5), (0, 380 - 150), (820, 120), font=76),
                         win_reward,
                         button(ids, "Next Button", "Next", (0.5, 0.5), (0, -120), (420, 150), "#2FB46A",
                                [{"target": "challenge", "component": "ChallengeSession", "operation": "GoNext"}], font=64),
                     ], active=False)
    # The reward sits inside the panel; keep it below the title.
    win_reward["components"][0]["anchoredPosition"] = [0, 60]
    win_panel["children"][0]["components"][0]["anchoredPosition"] = [0, 210]
    fail_panel = node(ids, "Fail Panel", components=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 150), (860, 560)),
                                                     {"type": "Image", "sprite": "rounded", "color": "#7A2340E0",
                                                      "raycastTarget": True}],
                      children=[
                          label(ids, "Fail Title", "Out of balls", (0.5, 0.5), (0, 160), (820, 120), font=76),
                          button(ids, "Restart Button", "Restart", (0.5, 0.5), (0, -100), (460, 150), "#C2255C",
                                 [{"target": "challenge", "component": "ChallengeSession", "operation": "GoRestart"}],
                                 font=64),
                      ], active=False)
    # The screen shows the panels' holder; which panel is on inside it is the end screen's choice.
    holder = node(ids, "End Panels", components=[rect((0, 0), (1, 1))], children=[win_panel, fail_panel])
    end = screen(ids, "End Screen", "EndUIController", [holder],
                 {"winPanel": {"object": win_panel["id"]}, "failPanel": {"object": fail_panel["id"]}})
    countdown_holder = node(ids, "Countdown Holder", components=[rect((0, 0), (1, 1))])
    loading = node(ids, "Loading Screen", components=[
        rect((0, 0), (1, 1)), {"type": "Image", "color": "#101540", "raycastTarget": False},
        {"type": "LoadingScreen", "fadeDuration": 0.35}],
        children=[label(ids, "Loading Label", "...", (0.5, 0.5), (0, 0), (600, 120), font=80, color=GOLD)])
    canvas = node(ids, "Canvas", components=[
        {"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0, "sortingOrder": 0},
        {"type": "RectTransform"}, {"type": "UIManager"}],
        children=[start, ingame, tutorial, end, countdown_holder, top, loading])
    objects.append(canvas)

    objects.append(node(ids, "Challenge", components=[
        {"type": "ChallengeSession", "ballTemplate": {"template": "Ball"}, "dropPoint": {"object": drop["id"]},
         "countdownTemplate": {"template": "ChallengeCountdown"}, "countdownParent": {"object": countdown_holder["id"]},
         "endScreen": {"component": end["id"], "type": "EndUIController"},
         "ballsText": {"component": "balls_left", "type": "TextController"},
         "goalText": {"component": "goal", "type": "TextController"},
         "rewardText": {"component": win_reward["id"], "type": "TextController"},
         "coinFlow": {"component": "coin_flow", "type": "MoneyFlowController"},
         "cameraFocus": {"object": focus["id"]}, "focusSpeed": 3,
         "coinsPerWin": 12, "ballLifetime": 15, "lostBelowY": -6}]))

    # Effects on the game's moments, bound by action name.
    objects.append(node(ids, "Effects", children=[
        node(ids, "Win Feedback", components=[
            {"type": "FeedbackPlayer", "cooldown": 0.1, "steps": [
                {"step": "Sound", "sound": "chime"},
                {"step": "PunchScale", "target": {"object": win_panel["id"]}, "punch": [0.15, 0.15, 0], "duration": 0.4},
                {"step": "Wait", "duration": 0.15},
                {"step": "Sound", "sound": "coin"}]},
            {"type": "FeedbackTrigger", "eventName": "OnGameWin", "feedbacks": [{"component": "win_feedback"}]},
            {"type": "HapticTrigger", "eventName": "OnGameWin", "presetType": "Success"}]),
        node(ids, "Lost Feedback", components=[
            {"type": "FeedbackPlayer", "cooldown": 0.1, "steps": [
                {"step": "Sound", "sound": "buzz"},
                {"step": "PunchPosition", "target": {"object": fail_panel["id"]}, "punch": [30, 0, 0], "duration": 0.4}]},
            {"type": "FeedbackTrigger", "eventName": "OnGameLost", "feedbacks": [{"component": "lost_feedback"}]},
            {"type": "HapticTrigger", "eventName": "OnGameLost", "presetType": "Failure"}]),
        node(ids, "Start Feedback", components=[
            {"type": "FeedbackPlayer", "cooldown": 0.1, "steps": [{"step": "Sound", "sound": "click"}]},
            {"type": "FeedbackTrigger", "eventName": "OnGameStarted", "feedbacks": [{"component": "start_feedback"}]},
            {"type": "HapticTrigger", "eventName": "OnGameStarted", "presetType": "LightImpact"}]),
    ]))

    # The statistics overlay, debug panel, finger picture and touch switches shared with the main game.
    objects.append(node(ids, "Diagnostics", components=[
        {"type": "TemplateInstance", "template": {"template": "Diagnostics"}}]))
    return {"objects": objects}


def render(document):
    """One line per component and per small object, so the files stay short and diffs readable."""
    lines = ['{"objects": [']
    objects = document["objects"]
    for i, item in enumerate(objects):
        write_object(item, 1, lines, i == len(objects) - 1)
    lines.append("]}")
    return "\n".join(lines) + "\n"


def write_object(item, depth, lines, last):
    pad = "  " * depth
    tail = "" if last else ","
    flat = json.dumps(item)
    # A small object, or one whose children are leaves (a pin and its bumper), fits on one line.
    leaves = all(not child.get("children") for child in item.get("children", []))
    if len(flat) <= 160 or (leaves and len(flat) < 460):
        lines.append(pad + flat + tail)
        return
    head = {k: v for k, v in item.items() if k not in ("components", "children")}
    lines.append(pad + json.dumps(head)[:-1] + ",")
    parts = []
    if item.get("components"):
        parts.append("components")
    if item.get("children"):
        parts.append("children")
    for p, key in enumerate(parts):
        lines.append(pad + ' "' + key + '": [')
        entries = item[key]
        for e, entry in enumerate(entries):
            end = "" if e == len(entries) - 1 else ","
            if key == "components":
                lines.append(pad + "   " + json.dumps(entry) + end)
            else:
                write_object(entry, depth + 2, lines, e == len(entries) - 1)
        lines.append(pad + " ]" + ("" if p == len(parts) - 1 else ","))
    lines.append(pad + "}" + tail)


def outputs():
    files = {ASSETS / "scenes" / "Challenges.json": render(scene(LEVELS)),
             ASSETS / "templates" / "ChallengeCountdown.json": render(countdown_template())}
    for number, level in enumerate(LEVELS, start=1):
        files[ASSETS / "templates" / f"Challenge{number:02d}.json"] = render(level_template(number, level))
        files[ASSETS / "settings" / f"Challenge{number:02d}.json"] = json.dumps(level_data(number)) + "\n"
    return files


def main(argv):
    check = "--check" in argv
    stale = []
    for path, text in outputs().items():
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path)
        else:
            path.write_text(text)
    if stale:
        for path in stale:
            print(f"{path.relative_to(ROOT)} differs from what tools/make_challenges.py writes", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
