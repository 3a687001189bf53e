#!/usr/bin/env python3
"""Writes the board templates assets/templates/Board1.json .. Board5.json.

Five boards full of pins are too much JSON to keep by hand, so their layout lives here as a
handful of numbers per board and this script lays the objects out. The output is deterministic
(same script, same bytes) and is committed next to the script: change a number here, run

    python3 tools/make_boards.py

and commit both. `--check` compares the files on disk with what the script would write and exits
with 1 when they differ. The script prints the camera distance each board needs to fit a 60-degree
vertical view on a 9:16 portrait screen below the top bar; those distances are typed into
CameraPositionSetter.zPositions in assets/scenes/Main.json.

Layout of one board (world units, origin at the board's centre, y up):

    wall |  drop point (sweeps left and right)  | wall
         |   o   o   o   o   o   o              |
         |     o   o   o   o   o                |    staggered pin rows, gates between rows
         |   o   o   o   o   o   o              |
         | $5 | $2 | $1 | $2 | $5 |              |    catchers (triggers) between dividers
    route (left half)     |     route (right half)   triggers below, outside the walls too
    =========================== floor ===========================

A caught ball falls on into the route below it, which carries it out past the wall, up the
board's side and over to above the drop point, where it rejoins the supply. The routes also
reach out past the walls, so a ball that somehow leaves the pin field (a bonus ball dropped at the
edge) still falls into a route and is never lost.
"""

import json
import math
import sys
from pathlib import Path

from content_nodes import Ids, r, vec
from content_nodes import node as obj

ROOT = Path(__file__).resolve().parent.parent
TEMPLATES = ROOT / "assets" / "templates"

# Shared geometry.
SLOT = 0.56            # catcher width and pin spacing in a row
ROW_GAP = 0.5          # vertical distance between pin rows
PIN_RADIUS = 0.07
SWEEP_CLEARANCE = 0.05  # least distance from a pin column to the drop point's turning points
WALL_THICKNESS = 0.12
DIVIDER_WIDTH = 0.06
CATCHER_HEIGHT = 0.34  # trigger height of a catcher
DIVIDER_HEIGHT = 0.55
ROUTE_HEIGHT = 0.4
OUTER_LANE = 0.45      # room outside each wall for the route going up
DROP_CLEARANCE = 0.75  # drop point above the first pin row
WALL_ABOVE_DROP = 0.8
BALL_LAYER = 8         # see assets/settings/Physics2D.json
ROUTE_SPEED = 5.0      # world units per second along a route

# The view the camera must fit each board into.
VERTICAL_FOV_DEGREES = 60.0
ASPECT = 9.0 / 16.0
TOP_BAR_FRACTION = 150.0 / 1920.0     # the HUD bar of the main scene's canvas
BOTTOM_BAR_FRACTION = 250.0 / 1920.0  # the upgrade buttons along the bottom, with a margin
FIT_MARGIN = 1.06
# Where the digits of the main scene's money counter are seen, in the camera's space (x, y,
# distance ahead): each board's money route ends there.
MONEY_COUNTER = (1.1, 3.55, 7.0)
MONEY_Z = -0.5          # money flies just in front of the board
MONEY_FLIGHT_TIME = 1.2
MONEY_PER_GAIN = 4

# Per board: pin rows, catchers, the value of the centre catcher, how fast values grow toward the
# edges, and the multiplier gates as (row gap index below row, x in slots from the centre, times).
# Each catcher is "width" wide, with "pins" pin columns over it. The boards grow in catchers only
# as far as every value still reads on a phone when the camera backs off: the camera fits the
# board's full width, so a value's room shrinks with the number of catchers, whatever their width.
# At 540 x 960 six catchers leave the last board's three-digit values 13 pixels tall; seven left
# those of board 4 at 11 pixels and nine those of board 5 at 10, too small to read.
BOARDS = [
    {"rows": 8, "catchers": 5, "width": 0.65, "pins": 1, "centre": 1.0, "edge_growth": 1.9, "gates": []},
    {"rows": 10, "catchers": 5, "width": 0.8, "pins": 1, "centre": 3.0, "edge_growth": 2.0, "gates": [(5, 0.0, 2)]},
    {"rows": 12, "catchers": 6, "width": 0.82, "pins": 2, "centre": 8.0, "edge_growth": 2.0,
     "gates": [(4, -1.5, 2), (7, 1.5, 2)]},
    {"rows": 14, "catchers": 6, "width": 0.92, "pins": 2, "centre": 30.0, "edge_growth": 2.0,
     "gates": [(4, -2.0, 2), (4, 2.0, 2), (9, 0.0, 3)]},
    {"rows": 16, "catchers": 6, "width": 1.02, "pins": 2, "centre": 60.0, "edge_growth": 2.0,
     "gates": [(4, -2.5, 2), (4, 2.5, 2), (8, 0.0, 3), (12, -2.0, 2), (12, 2.0, 2)]},
]

PIN_COLOR = "#F4F6FF"
PIN_GLOW_COLOR = "#7FA0FF60"
# Round the catcher values, so that white digits read on every catcher colour.
TEXT_OUTLINE_COLOR = "#0B1030"
# A narrow bold face: long values stay large in a narrow catcher.
VALUE_FONT = "LiberationSansNarrow-Bold"
# A catcher's value (or the marker shown instead) is drawn over the balls (sorting orders 10 and
# 11, see assets/templates/Ball.json), so a ball falling through the catcher never hides it.
LABEL_ORDER = 12
WALL_COLOR = "#6F7FE0"
DIVIDER_COLOR = "#8A97F0"
# The board's panel, drawn behind everything on it.
PANEL_COLOR = "#1A2058"
FRAME_MARGIN = 0.12
GATE_COLOR = "#38E0A0"
DROP_COLOR = "#FFD24A"


def sprite(color, shape="Circle", size=(0.2, 0.2), order=0, corner=None):
    made = {"type": "SpriteRenderer", "color": color, "shape": shape, "size": vec(*size),
            "sortingOrder": order}
    if corner is not None:
        made["cornerRadius"] = corner
    return made


def box(size, trigger=False, material=None):
    component = {"type": "BoxCollider2D", "size": vec(*size)}
    if trigger:
        component["isTrigger"] = True
    if material:
        component["material"] = material
    return component


def catcher_values(board):
    """Values from left to right: the centre is worth the least, each step out multiplies. With an
    even count the two catchers either side of the centre both take the centre value."""
    n = board["catchers"]
    centre = (n - 1) / 2
    values = []
    for k in range(n):
        steps = math.floor(abs(k - centre))
        raw = board["centre"] * board["edge_growth"] ** steps
        values.append(nice_money(raw))
    return values


def nice_money(value):
    """Rounds a catcher value to a price-tag number (1, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10, ...)."""
    steps = [1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8]
    exponent = math.floor(math.log10(value))
    mantissa = value / 10 ** exponent
    best = min(steps + [10], key=lambda s: abs(s - mantissa))
    return r(best * 10 ** exponent)


def pin(ids, row, index, x, y):
    name = f"Pin {row}.{index}"
    bumper = obj(ids, f"{name} Bumper", components=[sprite(PIN_COLOR, size=(0.16, 0.16), order=2)])
    # A soft halo under the bumper: while a hit bumper fades, the pin reads as a flash, not a hole.
    glow = obj(ids, f"{name} Glow", components=[sprite(PIN_GLOW_COLOR, size=(0.24, 0.24), order=1)])
    return obj(ids, name, (x, y), [
        {"type": "CircleCollider2D", "radius": PIN_RADIUS,
         "material": {"bounciness": 0.3, "friction": 0.1}},
        {"type": "PinObject", "bounceTimer": 0.2, "bumperObj": {"object": bumper["id"]}},
    ], [bumper, glow])  # the bumper first: the pin fades the first sprite it finds


def particles(color, max_particles, speed, lifetime, looping=False, rate=0.0, gravity=0.6):
    return {"type": "ParticleSystem", "maxParticles": max_particles, "emissionRate": rate,
            "looping": looping, "playOnAwake": False,
            "startLifetime": {"min": lifetime[0], "max": lifetime[1]},
            "startSpeed": {"min": speed[0], "max": speed[1]},
            "startSize": {"min": 0.04, "max": 0.08}, "startColor": color,
            "gravityModifier": gravity, "emitDirection": [0, 1, 0], "spreadDegrees": 70,
            "simulationSpace": "World"}


def catcher(ids, index, x, y, value, slot):
    name = f"Catcher {index}"
    body = obj(ids, f"{name} Body", (0, -0.02), [
        {"type": "MeshRenderer", "mesh": "Quad", "size": vec(slot - DIVIDER_WIDTH, CATCHER_HEIGHT, 0.1),
         "sortingOrder": 0}])
    text = obj(ids, f"{name} Value", (0, 0.02), [
        {"type": "TextMesh", "text": "", "fontSize": 32, "characterSize": 0.0092,
         "fontName": VALUE_FONT, "anchor": "MiddleCenter", "alignment": "Center", "color": "#FFFFFF",
         "sortingOrder": LABEL_ORDER, "maxWidth": r(slot - DIVIDER_WIDTH - 0.03), "outlineColor": TEXT_OUTLINE_COLOR}])
    double = obj(ids, f"{name} Marker Double", (0, 0.02), [
        {"type": "TextMesh", "text": "x2", "fontSize": 36, "characterSize": 0.0062,
         "anchor": "MiddleCenter", "alignment": "Center", "color": "#FFE040", "sortingOrder": LABEL_ORDER}],
        active=False)
    free = obj(ids, f"{name} Marker Free", (0, 0.02), [
        {"type": "TextMesh", "text": "FREE", "fontSize": 28, "characterSize": 0.0045,
         "anchor": "MiddleCenter", "alignment": "Center", "color": "#60F0FF", "sortingOrder": LABEL_ORDER}],
        active=False)
    payout = obj(ids, f"{name} Payout", (0, CATCHER_HEIGHT / 2 + 0.12), [
        {"type": "TextMesh", "text": "", "fontSize": 32, "characterSize": 0.0085,
         "fontName": VALUE_FONT, "anchor": "MiddleCenter", "alignment": "Center", "color": "#FFE27A",
         "sortingOrder": 7, "outlineColor": TEXT_OUTLINE_COLOR}])
    touch = obj(ids, f"{name} Touch Burst", (0, 0.1), [particles("#FFF3A0", 50, (1.0, 2.2), (0.3, 0.6))])
    glow = obj(ids, f"{name} Bonus Glow", (0, 0.1),
               [particles("#FFD040", 40, (0.3, 0.8), (0.6, 1.0), looping=True, rate=20, gravity=-0.05)])
    taken = obj(ids, f"{name} Bonus Taken", (0, 0.1), [particles("#FFFFFF", 60, (1.5, 3.0), (0.4, 0.8))])
    return obj(ids, name, (x, y), [
        box((slot - DIVIDER_WIDTH, CATCHER_HEIGHT), trigger=True),
        {"type": "BallCatcher", "startMoneyAmount": value, "incomeMultiplierAmount": 0.25,
         "maxParticleEmission": 50,
         "moneyText": {"component": text["id"], "type": "TextMesh"},
         "rend": {"component": body["id"], "type": "MeshRenderer"},
         "touchParticle": {"component": touch["id"], "type": "ParticleSystem"},
         "bonusParticle": {"component": glow["id"], "type": "ParticleSystem"},
         "upgradeCaughtParticle": {"component": taken["id"], "type": "ParticleSystem"},
         "_objectAndBonusTypes": [{"type": "DoublePoint", "obj": {"object": double["id"]}},
                                  {"type": "FreeBalls", "obj": {"object": free["id"]}}]},
        {"type": "CatchPayoutPopup", "text": {"component": payout["id"], "type": "TextMesh"}, "rise": 0.6,
         "duration": 0.7},
    ], [body, payout, text, double, free, touch, glow, taken])


def gate(ids, index, x, y, times):
    name = f"Gate {index}"
    label = obj(ids, f"{name} Label", (0, 0), [
        {"type": "TextMesh", "text": "", "fontSize": 30, "characterSize": 0.005,
         "anchor": "MiddleCenter", "alignment": "Center", "color": "#10301E", "sortingOrder": 4}])
    return obj(ids, name, (x, y), [
        box((0.46, 0.12), trigger=True),
        sprite(GATE_COLOR, "RoundedRectangle", (0.46, 0.12), order=3),
        {"type": "BallMultiplier", "bonusBall": {"template": "BonusBall"}, "multiplierAmount": times,
         "punchTimer": 0.2, "text": {"component": label["id"], "type": "TextMesh"}},
    ], [label])


def route(ids, side, half_width, y, lane_x, top_y, drop_y, length_guess):
    """A return route under one half of the board (side -1 left, +1 right)."""
    name = "Route Left" if side < 0 else "Route Right"
    width = half_width + OUTER_LANE + WALL_THICKNESS
    centre_x = side * width / 2
    points_local = [
        (side * lane_x - centre_x, 0),
        (side * lane_x - centre_x, top_y - y),
        (side * 0.25 - centre_x, drop_y + 0.45 - y),
    ]
    points = [obj(ids, f"{name} Point {i}", p) for i, p in enumerate(points_local)]
    move_time = r(max(1.5, length_guess / ROUTE_SPEED))
    return obj(ids, name, (centre_x, y), [
        box((width, ROUTE_HEIGHT), trigger=True),
        {"type": "BallRoute", "moveTime": move_time, "path": [{"object": p["id"]} for p in points]},
    ], points)


def money_route(ids, lane_x, bottom_y, top_y, distance):
    """The money objects' way from the catchers to the money counter, round the pins: out along
    the floor under the catchers, up the right lane outside the wall, over to the counter."""
    ahead = (distance + MONEY_Z) / MONEY_COUNTER[2]
    points_local = [
        (0, bottom_y, MONEY_Z),
        (lane_x * 0.6, bottom_y, MONEY_Z),
        (lane_x, bottom_y + 0.3, MONEY_Z),
        (lane_x, top_y, MONEY_Z),
        (MONEY_COUNTER[0] * ahead, MONEY_COUNTER[1] * ahead, MONEY_Z),
    ]
    points = [obj(ids, f"Money Point {i}", p) for i, p in enumerate(points_local)]
    return obj(ids, "Money Route", (0, 0), [
        {"type": "MoneyRouter", "path": [{"object": p["id"]} for p in points], "moveTime": MONEY_FLIGHT_TIME,
         "moneyObjects": [{"template": "MoneyCoin"}, {"template": "MoneyNote"}], "maxMoneyAmount": MONEY_PER_GAIN},
    ], points)


def sweep_range(wanted, pins):
    """The drop point's sweep: `wanted`, brought in until its turning points lie clear of every
    pin column. The drop point dwells at a turning point (the sine is flat there), so many balls
    leave from exactly that x; over the centre of a pin they would land dead on its top and stay
    balanced there for good."""
    columns = {abs(p["position"][0]) for p in pins}
    sweep = wanted
    while any(abs(x - sweep) < SWEEP_CLEARANCE for x in columns):
        sweep -= SWEEP_CLEARANCE
    return sweep


def board(number, layout):
    ids = Ids()
    rows, n = layout["rows"], layout["catchers"]
    slot = layout["width"]
    columns = n * layout["pins"]  # pin columns across the board
    spacing = slot / layout["pins"]
    width = n * slot
    half = width / 2

    # Heights from the top down, relative to the first pin row at y = 0; shifted at the end.
    drop_y = DROP_CLEARANCE
    last_row_y = -(rows - 1) * ROW_GAP
    catcher_y = last_row_y - 0.5
    divider_top = catcher_y + CATCHER_HEIGHT / 2 + 0.05
    route_y = catcher_y - CATCHER_HEIGHT / 2 - 0.1 - ROUTE_HEIGHT / 2
    floor_y = route_y - ROUTE_HEIGHT / 2 - 0.08
    wall_top = drop_y + WALL_ABOVE_DROP
    wall_bottom = floor_y
    bottom = floor_y - 0.08
    top = wall_top
    outer = half + WALL_THICKNESS + OUTER_LANE

    # Pins: the bottom row sits over the dividers, each row above is offset by half a slot. In
    # the offset rows the outermost pins would leave a gap to the wall narrower than a ball (a
    # trap), and leaving them out would open a free lane down the wall; so they are moved out to
    # touch the wall, as bumps that turn balls back inwards.
    pins = []
    for row in range(rows):
        y = -row * ROW_GAP
        over_dividers = (rows - 1 - row) % 2 == 0
        index = 0
        if over_dividers:
            xs = [-half + k * spacing for k in range(1, columns)]
        else:
            xs = ([-half + PIN_RADIUS] + [-half + (k + 0.5) * spacing for k in range(1, columns - 1)] +
                  [half - PIN_RADIUS])
        for x in xs:
            pins.append(pin(ids, row, index, x, y))
            index += 1

    gates = []
    for i, (gap_row, slots_from_centre, times) in enumerate(layout["gates"]):
        gates.append(gate(ids, i, slots_from_centre * SLOT, -(gap_row + 0.5) * ROW_GAP, times))

    values = catcher_values(layout)
    catchers = [catcher(ids, k, -half + (k + 0.5) * slot, catcher_y, values[k], slot) for k in range(n)]

    dividers = []
    for k in range(1, n):
        dividers.append(obj(ids, f"Divider {k}", (-half + k * slot, divider_top - DIVIDER_HEIGHT / 2), [
            box((DIVIDER_WIDTH, DIVIDER_HEIGHT), material={"bounciness": 0.1, "friction": 0.2}),
            sprite(DIVIDER_COLOR, "RoundedRectangle", (DIVIDER_WIDTH, DIVIDER_HEIGHT), order=1)]))

    wall_height = wall_top - wall_bottom
    wall_mid = (wall_top + wall_bottom) / 2
    walls = [
        obj(ids, "Wall Left", (-half - WALL_THICKNESS / 2, wall_mid), [
            box((WALL_THICKNESS, wall_height), material={"bounciness": 0.2, "friction": 0.1}),
            sprite(WALL_COLOR, "RoundedRectangle", (WALL_THICKNESS, wall_height), order=1)]),
        obj(ids, "Wall Right", (half + WALL_THICKNESS / 2, wall_mid), [
            box((WALL_THICKNESS, wall_height), material={"bounciness": 0.2, "friction": 0.1}),
            sprite(WALL_COLOR, "RoundedRectangle", (WALL_THICKNESS, wall_height), order=1)]),
        obj(ids, "Floor", (0, floor_y - 0.04), [
            box((2 * outer + 0.3, 0.08), material={"bounciness": 0.0, "friction": 0.6}),
            sprite(WALL_COLOR, "RoundedRectangle", (2 * outer + 0.3, 0.08), order=1)]),
        obj(ids, "Rim Left", (-outer - 0.11, floor_y + 0.4), [box((0.08, 0.8))]),
        obj(ids, "Rim Right", (outer + 0.11, floor_y + 0.4), [box((0.08, 0.8))]),
    ]

    lane_x = half + WALL_THICKNESS + OUTER_LANE / 2
    route_top = wall_top - 0.1  # the way up stays inside the board's frame, clear of the HUD
    length_guess = lane_x + (route_top - route_y) + lane_x
    routes = [route(ids, side, half, route_y, lane_x, route_top, drop_y, length_guess) for side in (-1, 1)]

    nozzle = obj(ids, "Nozzle", components=[sprite(DROP_COLOR, "Circle", (0.34, 0.34), order=4)])
    drop = obj(ids, "Drop Point", (0, drop_y), [
        {"type": "BallDropPosition", "movementRange": r(sweep_range(half * 0.5, pins)), "speed": 1.1,
         "objectToPunch": {"object": nozzle["id"]}}], [nozzle])

    # Centre the board's box on its origin, then fit the camera to the box and its frame.
    height = top - bottom + 2 * FRAME_MARGIN
    full_width = 2 * (outer + 0.15)
    distance = camera_distance(full_width, height)
    visible_half_height = distance * math.tan(math.radians(VERTICAL_FOV_DEGREES / 2))
    # Centred in the part of the view below the top bar (the camera sits at y = 0).
    shift = -(top + bottom) / 2 + visible_half_height * (BOTTOM_BAR_FRACTION - TOP_BAR_FRACTION)

    frame_width = 2 * outer + 0.3
    frame_height = top - bottom + 2 * FRAME_MARGIN
    # One panel: every large shape costs a full copy of its pixels in a software renderer, so
    # the frame is not built of overlapping layers.
    frame = [
        obj(ids, "Panel", ((0, (top + bottom) / 2)), [
            sprite(PANEL_COLOR, "RoundedRectangle", (frame_width, frame_height), order=-11, corner=0.045)]),
    ]

    groups = [
        obj(ids, "Frame", (0, shift), children=frame),
        obj(ids, "Pins", (0, shift), children=pins),
        obj(ids, "Gates", (0, shift), children=gates) if gates else None,
        obj(ids, "Catchers", (0, shift), children=catchers),
        obj(ids, "Dividers", (0, shift), children=dividers),
        obj(ids, "Walls", (0, shift), children=walls),
        obj(ids, "Routes", (0, shift), children=routes),
        obj(ids, "Drop", (0, shift), children=[drop]),
    ]
    groups.append(money_route(ids, lane_x, route_y + shift, wall_top + shift, distance))
    root = obj(ids, f"Board {number}", (0, 0), children=[g for g in groups if g])
    summary = {"pins": len(pins), "catchers": n, "gates": len(gates), "values": values,
               "width": r(full_width), "height": r(height), "distance": distance}
    return {"objects": [root]}, summary


def camera_distance(width, height):
    """Smallest camera distance (rounded up to 0.5) at which the board fits below the top bar."""
    tan_half = math.tan(math.radians(VERTICAL_FOV_DEGREES / 2))
    for_width = width / 2 / (tan_half * ASPECT)
    for_height = height / 2 / (tan_half * (1 - TOP_BAR_FRACTION - BOTTOM_BAR_FRACTION))
    return math.ceil(max(for_width, for_height) * FIT_MARGIN * 2) / 2


def render(document):
    """JSON with one line per component and per leaf object, so diffs stay readable."""
    lines = ['{"objects": [']
    write_object(document["objects"][0], 1, lines, last=True)
    lines.append("]}")
    return "\n".join(lines) + "\n"


def write_object(node, depth, lines, last):
    pad = "  " * depth
    head = {k: v for k, v in node.items() if k not in ("components", "children")}
    components = node.get("components", [])
    children = node.get("children", [])
    tail = "" if last else ","
    # A leaf, or a node whose children are leaves (a pin and its bumper), fits on one line.
    flat = all(not child.get("children") for child in children)
    if flat and len(json.dumps(node)) < (110 if not children else 460):
        lines.append(pad + json.dumps(node, separators=(", ", ": ")) + tail)
        return
    text = json.dumps(head, separators=(", ", ": "))[:-1]
    lines.append(pad + text + ",")
    if components:
        lines.append(pad + ' "components": [')
        for i, component in enumerate(components):
            comma = "," if i + 1 < len(components) else ""
            lines.append(pad + "   " + json.dumps(component, separators=(", ", ": ")) + comma)
        lines.append(pad + " ]" + ("," if children else ""))
    if children:
        lines.append(pad + ' "children": [')
        for i, child in enumerate(children):
            write_object(child, depth + 1, lines, last=i + 1 == len(children))
        lines.append(pad + " ]")
    lines.append(pad + "}" + tail)


def main(argv):
    check = "--check" in argv
    stale = []
    for number, layout in enumerate(BOARDS, start=1):
        document, summary = board(number, layout)
        text = render(document)
        json.loads(text)  # the renderer must write valid JSON
        path = TEMPLATES / f"Board{number}.json"
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        print(f"Board{number}: {summary['pins']} pins, {summary['catchers']} catchers, "
              f"{summary['gates']} gates, {summary['width']} x {summary['height']} units, "
              f"camera z -{summary['distance']}, values {summary['values']}")
    if stale:
        for path in stale:
            print(f"out of date: {path.relative_to(ROOT)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
