"""The generated levels and their road blocks.

Three old levels build their road while the car drives, from block templates:
    level_3  GenarationLevel: twelve 100-unit blocks (number 11 is the special
             block at every third place) and a finish block carrying the finish
             checkpoint at counter 50, on a grid from x 100
    level_4  GenerationOldLevel: seven blocks (number 6 special) and a finish
             block at counter 30, from the reference point (40, 3, 7)
    level_5  the endless level (GenerateController): a start block at the
             respawn point, four road blocks, a finish block; fuel cans come
             from points inside the road blocks while the tank is below half

Each scene is the level template's objects without its laid-out ground,
checkpoints and cans, plus its builder, a death zone under the whole road and,
on the endless level, a pad under the respawn until the first blocks stand.

Every block starts and ends at its own height 0 with flat ends, so the joins
are level; slopes and bends stay within what a car holding the throttle takes
(the same limits as the career tracks). Each block carries a checkpoint near
its far end: a block goes once the car is 250 units past it, and a block of
at most 125 units keeps the last passed checkpoint standing until the next.
"""
import json
import math

STEP = 5.0
CREST_RADIUS = 150.0  # the tightest crest a car at full throttle stays on (as the career tracks)
TRIGGER = [4, 20, 30]
CAN = [2, 8, 30]


def _profile(length, bumps):
    """Ground points from -2 to length + 2: flat ends, then smooth bumps.

    bumps: (start, end, height) in block units; each is height * sin^2 over its span.
    A bump's tightest bend, 2 pi^2 height / span^2, is a crest at its top or at
    its feet: its height is cut to keep that bend within the crest radius."""
    limited = []
    for a, b, h in bumps:
        top = 0.9 * (b - a) ** 2 / (2 * math.pi ** 2 * CREST_RADIUS)
        limited.append((a, b, max(-top, min(top, h))))
    bumps = limited
    xs = [-2.0] + [i * STEP for i in range(int(length // STEP) + 1)] + [length + 2.0]
    pts = []
    for x in xs:
        y = 0.0
        for a, b, h in bumps:
            if a < x < b:
                y += h * math.sin(math.pi * (x - a) / (b - a)) ** 2
        pts.append([round(x, 2), round(y, 2)])
    return pts


def _height(pts, x):
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return pts[-1][1]


def _trigger(name, tag, x, y, size, components, z=0):
    return {"name": name, "tag": tag, "position": [x, y, z],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": size}] + components}


def _ground(pts):
    return {"name": "Ground", "components": [
        {"type": "TrackProfileCollider", "points": pts, "depth": 30, "thickness": 6, "material": "Ground"}]}


def _checkpoint(pts, x, finish=False):
    comp = {"type": "CheckPoint"}
    if finish:
        comp.update({"EndArea": True, "isFinish": True})
    return _trigger("Finish" if finish else "CheckPoint", "checkPoint", x, round(_height(pts, x) + 8, 2), TRIGGER,
                    [comp])


def _can(pts, x, name="Fuel"):
    return _trigger(name, "Untagged", x, round(_height(pts, x) + 3, 2), CAN,
                    [{"type": "FuelController", "fullFuel": ""}])


# --- the older levels: 100-unit blocks with joints at x 0 and 100 ---

OLD_SHAPES = [
    [],                                   # flat
    [(10, 90, 2.0)],                      # one hill
    [(10, 90, -1.5)],                     # one hollow
    [(5, 50, 0.8), (50, 95, 0.8)],        # two humps
    [(10, 55, 1.2), (55, 95, -1.0)],      # hill then hollow
    [(10, 55, -1.0), (55, 95, 1.2)],      # hollow then hill
    [(15, 85, 1.5)],                      # broad hill
    [(20, 80, -1.2)],                     # broad hollow
    [(10, 40, 0.5), (40, 70, 0.5), (70, 95, 0.4)],  # ripples
    [(10, 90, 1.0)],                      # low hill
    [(25, 75, 0.9)],                      # short hill
]
SPECIAL_SHAPE = [(30, 70, 1.8)]           # a rise in the middle of a flat


def _old_block(name, pts, finish=False):
    children = [
        {"name": "PointLeft", "position": [0, 0, 0]},
        {"name": "PointRight", "position": [100, 0, 0]},
        _ground(pts),
        _checkpoint(pts, 90),
    ]
    if finish:
        children.append(_checkpoint(pts, 50, finish=True))
    else:
        children.append(_can(pts, 50))
    return {"name": name, "components": [
        {"type": "Block", "pointLeft": {"ref": "PointLeft"}, "pointRight": {"ref": "PointRight"}}],
        "children": children}


def _old_templates(prefix, count, special):
    out = {}
    shapes = list(OLD_SHAPES)
    names = []
    for k in range(count):
        shape = SPECIAL_SHAPE if k == special else shapes[k % len(shapes)]
        name = f"{prefix}_Block{k}"
        out[name] = _old_block(name, _profile(100, shape))
        names.append(name)
    fin = f"{prefix}_Finish"
    out[fin] = _old_block(fin, _profile(100, []), finish=True)
    return out, names, fin


# --- the endless level ---

ROADS = [  # (length, bumps)
    (100, [(10, 90, 1.8)]),
    (110, [(10, 55, -1.2), (55, 100, 1.2)]),
    (120, [(10, 60, 0.8), (60, 110, 0.8)]),
    (105, [(15, 90, -1.5)]),
]


def _endless_block(name, length, bumps, points, back=0.0):
    pts = _profile(length, bumps)
    if back:
        pts = [[-back, 0.0]] + pts[1:]
    children = [{"name": "ConnectPoint", "position": [length, 0, 0]}, _ground(pts), _checkpoint(pts, length - 10)]
    for k, x in enumerate(points, 1):
        children.append({"name": f"FuelPoint{k}", "position": [x, round(_height(pts, x) + 3, 2), 0],
                         "components": [{"type": "GeneratePoint", "pointType": "Fuel"}]})
    return {"name": name, "components": [{"type": "GenerateBlock", "connectPoint": {"ref": "ConnectPoint"}}],
            "children": children}


def _endless_templates():
    out = {}
    # The start block begins 15 behind the respawn point: ground behind it too.
    out["Level5_Start"] = _endless_block("Level5_Start", 135, [], [45, 95], back=45.0)
    roads = []
    for k, (length, bumps) in enumerate(ROADS, 1):
        name = f"Level5_Road{k}"
        out[name] = _endless_block(name, length, bumps, [x for x in (30, 80) if x < length])
        roads.append(name)
    out["Level5_Finish"] = _endless_block("Level5_Finish", 150, [], [])
    out["Level5_FuelCan"] = {"name": "Level5_FuelCan", "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": CAN}, {"type": "FuelController", "fullFuel": ""}]}
    return out, roads


def _death_zone(x0, x1, z=0):
    span = x1 - x0
    return _trigger("DeathZone", "checkPoint", round(x0 + span / 2, 1), -40, [round(span, 1), 10, 60],
                    [{"type": "CheckPoint", "Fall": True}], z)


OLD_WEATHER_FIELDS = ("lightRot", "lightInt", "lightColor", "sky", "skyColor", "fogColor", "fogEnd")


def _old_weather(manager):
    """The template's weather manager as the older one: base preset and fog only."""
    for comp in manager["components"]:
        if comp.get("type") == "WeatherManager":
            comp["type"] = "WeatherManagerOld"
            comp["weathers"] = [{k: w[k] for k in OLD_WEATHER_FIELDS if k in w} for w in comp.get("weathers", [])]
            for key in ("isRandom", "timerSetRandMin", "timerSetRandMax", "timeChange"):
                comp.pop(key, None)
    return manager


def _scene(template, name, respawn, extra, old_weather=False):
    out = {"name": name, "objects": []}
    for obj in template["objects"]:
        n = obj.get("name")
        if n in ("Ground", "Checkpoints", "FuelCans", "Water"):
            continue
        o = json.loads(json.dumps(obj))
        if n == "Respawn":
            o["position"] = respawn
        if n == "WeatherManager" and old_weather:
            o = _old_weather(o)
        out["objects"].append(o)
    out["objects"].extend(extra)
    return out


def build(template):
    """{"scenes": {name: scene}, "templates": {name: template}}"""
    scenes, templates = {}, {}

    t3, blocks3, fin3 = _old_templates("Level3", 12, 11)
    templates.update(t3)
    scenes["level_3"] = _scene(template, "level_3", [115, 1, 0], [
        {"name": "RoadStart", "position": [100, 0, 0]},
        {"name": "Generator", "components": [{"type": "GenarationLevel", "blocks": blocks3, "finish": fin3,
                                              "pointRight": {"ref": "RoadStart"}}]},
        _death_zone(0, 6000),
        # The first time the level is played, a camera flies over it with the HUD hidden.
        {"name": "FlyOverCamera", "active": False, "position": [115, 25, -60], "rotation": [15, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50}]},
        {"name": "Presentation", "components": [{"type": "PresentionLevelController",
                                                 "camPresentation": {"ref": "FlyOverCamera"},
                                                 "camMain": {"ref": "CameraRig/Main Camera"},
                                                 "canvas": {"ref": "LevelUI"}, "timer": 15}]},
    ])

    t4, blocks4, fin4 = _old_templates("Level4", 7, 6)
    templates.update(t4)
    scenes["level_4"] = _scene(template, "level_4", [50, 4, 7], [
        {"name": "RoadStart", "position": [40, 3, 7]},
        {"name": "Generator", "components": [{"type": "GenerationOldLevel", "blocks": blocks4, "finish": fin4,
                                              "pointRight": {"ref": "RoadStart"}}]},
        _death_zone(0, 4000, 7),
    ], old_weather=True)

    t5, roads = _endless_templates()
    templates.update(t5)
    scenes["level_5"] = _scene(template, "level_5", [0, 1, 0], [
        {"name": "Generator", "components": [{
            "type": "GenerateController", "template_Fuel": "Level5_FuelCan", "distFinish": 5000,
            "templateBlockStart": "Level5_Start", "templateBlockFinish": "Level5_Finish",
            "templatesBlockRoad": roads}]},
        # Holds the car until the first blocks stand, 0.1 s after the start.
        {"name": "StartPad", "components": [{"type": "TrackProfileCollider", "points": [[-20, 0], [20, 0]],
                                              "depth": 30, "thickness": 6, "material": "Ground"}]},
        _death_zone(-100, 7000),
    ])
    return {"scenes": scenes, "templates": templates}
