#!/usr/bin/env python3
"""Writes the online race maps and the race car templates.

    tools/make_race_content.py            # write
    tools/make_race_content.py --check    # fail when the committed output differs

Output: data/scenes/MP_Map_<n>.json (two lanes side by side along x: the own lane
at z 0, the opponent's at z 6, the same mines and checkpoints under the same
names in both), data/templates/<car>.json for every catalogue multiplayer car
(its race car, built on a career car's body and wheels).
Deterministic: the same input gives byte-identical files.
"""
import argparse
import copy
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SCENES = os.path.join(ROOT, "data", "scenes")
TEMPLATES = os.path.join(ROOT, "data", "templates")
CARS = os.path.join(ROOT, "data", "catalogue", "cars_mp.json")
BASE_CAR = os.path.join(TEMPLATES, "DuneRunner.json")

LANE_MY, LANE_ENEMY = 0.0, 6.0
MINE_LAYER = 11

# Each map: its ground profile (x, y), plain checkpoints at x, fall zones under
# gaps at x, mines at x, and where it finishes.
MAPS = {
    "MP_Map_1": {
        "ground": [[-60, 0], [150, 0], [200, 8], [260, 8], [310, 0], [520, 0], [580, 12], [640, 12], [700, 4],
                   [820, 4], [900, 0]],
        "checkpoints": [180, 400, 620],
        "falls": [350],
        "mines": [260, 470, 760],
        "finish": 860,
    },
    "MP_Map_2": {
        "ground": [[-60, 0], [120, 0], [180, 10], [240, 10], [300, 2], [450, 2], [520, 16], [600, 16], [680, 6],
                   [860, 6], [960, 0], [1060, 0]],
        "checkpoints": [200, 470, 720],
        "falls": [380],
        "mines": [220, 560, 900],
        "finish": 1000,
    },
}


def ground_y(points, x):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return points[-1][1]


def trigger(name, x, y, z, size, components, layer=None):
    obj = {"name": name, "position": [x, y, z],
           "components": [{"type": "BoxCollider", "isTrigger": True, "size": size}] + components}
    if layer is not None:
        obj["layer"] = layer
    return obj


def lane(design, z, suffix):
    g = design["ground"]
    checkpoints = [trigger("Checkpoint_%d" % (i + 1), x, ground_y(g, x) + 5, z, [2, 12, 4],
                           [{"type": "MP_Checkpoint"}]) for i, x in enumerate(design["checkpoints"])]
    checkpoints += [trigger("Fall_%d" % (i + 1), x, -30, z, [60, 4, 4], [{"type": "MP_Checkpoint", "isFall": True}])
                    for i, x in enumerate(design["falls"])]
    fx = design["finish"]
    checkpoints.append(trigger("Finish", fx, ground_y(g, fx) + 5, z, [2, 12, 4],
                               [{"type": "MP_Checkpoint", "isFinish": True}]))
    mines = [trigger("Mine_%d" % (i + 1), x, ground_y(g, x) + 0.5, z, [1, 1, 2], [], MINE_LAYER)
             for i, x in enumerate(design["mines"])]
    return ({"name": "Checkpoints_" + suffix, "children": checkpoints},
            {"name": "Mines_%s_Parent" % suffix, "children": mines})


def scene(name, design):
    g = design["ground"]
    cp_my, mines_my = lane(design, LANE_MY, "My")
    cp_enemy, mines_enemy = lane(design, LANE_ENEMY, "Enemy")
    fx = design["finish"]
    start_y = ground_y(g, 0) + 1
    objects = [
        {"name": "AllData", "components": [{"type": "AllData"}]},
        {"name": "Ground", "components": [{"type": "TrackProfileCollider", "points": g, "depth": 30,
                                           "thickness": 6, "material": "Ground"}]},
        {"name": "respawn_my", "position": [0, start_y, LANE_MY], "rotation": [0, 90, 0]},
        {"name": "respawn_enemy", "position": [0, start_y, LANE_ENEMY], "rotation": [0, 90, 0]},
        {"name": "finish", "position": [fx, ground_y(g, fx), (LANE_MY + LANE_ENEMY) / 2]},
        cp_my, cp_enemy, mines_my, mines_enemy,
        {"name": "MP_Scene", "components": [{
            "type": "MP_Scene", "respawn_my": {"ref": "respawn_my"}, "respawn_enemy": {"ref": "respawn_enemy"},
            "Mines_My_Parent": {"ref": "Mines_My_Parent"}, "Mines_Enemy_Parent": {"ref": "Mines_Enemy_Parent"},
            "finish": {"ref": "finish"}, "explosion": "Explosion"}, {"type": "MP_UI"}]},
        {"name": "CameraRig", "position": [0, start_y, LANE_MY], "components": [
            {"type": "CameraController", "cam": {"ref": "CameraRig/Main Camera"}, "minFOV": 50, "maxFOV": 70}],
         "children": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera",
                                                                                  "fieldOfView": 50}]}]},
    ]
    return {"name": name, "objects": objects}


def race_car(base, display_name):
    car = copy.deepcopy(base)
    car["name"] = display_name
    car["tag"] = "Player"
    keep = {"Rigidbody", "VehicleController", "VehicleCamera", "VehicleRules"}
    car["components"] = [c for c in car["components"] if c["type"] in keep]
    for c in car["components"]:
        if c["type"] == "VehicleRules":
            c["mp"] = True
    car["components"].append({"type": "MP_Car", "lerpSpeed": 12, "isCanTorque": True})
    return car


def dump(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


def outputs():
    out = {os.path.join(SCENES, n + ".json"): dump(scene(n, d)) for n, d in MAPS.items()}
    with open(BASE_CAR, encoding="utf-8") as f:
        base = json.load(f)
    with open(CARS, encoding="utf-8") as f:
        cars = json.load(f)["records"]
    for c in cars:
        out[os.path.join(TEMPLATES, c["displayName"] + ".json")] = dump(race_car(base, c["displayName"]))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    args = ap.parse_args()
    stale = []
    for path, text in outputs().items():
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("out of date (run tools/make_race_content.py):\n  " + "\n  ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
