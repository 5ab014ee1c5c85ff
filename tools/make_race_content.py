#!/usr/bin/env python3
"""Writes the online race maps and the race car templates.

    tools/make_race_content.py            # write
    tools/make_race_content.py --check    # fail when the committed output differs

Output: data/scenes/MP_Map_<n>.json (two lanes side by side along x: the own lane
at z 0, the opponent's at z 6, the same mines and checkpoints under the same
names in both), data/templates/<car>.json for every catalogue multiplayer car
(its race car, built on a career car's body and wheels) and MP_<car>.json (its
showroom copy), the race screen data/templates/RaceUI.json and the driver
figures data/templates/Figure_<name>.json.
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
DRIVERS = os.path.join(ROOT, "data", "catalogue", "drivers.json")
BASE_CAR = os.path.join(TEMPLATES, "DuneRunner.json")

LANE_MY, LANE_ENEMY = 0.0, 6.0
EMOJIS = ["1", "2", "3", "4", "5"]  # emoji ids: the objects' names on the cars and the race screen
MINE_LAYER = 11

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import career_track  # noqa: E402

# Each map: the career's track description (seeded rolling hills, slopes capped,
# crests and hollows rounded), the jumps over gaps in it, plain checkpoints at x,
# mines at x, the bot's nitro and off zones; it finishes on the flat at the end.
# A jump: the take-off `edge`, the gap's `width`, the `lip` the track rises over
# LIP_RUN metres before the edge, and the landing `drop` metres below the lip.
MAPS = {
    "MP_Map_1": {
        "track": {"length": 570, "seed": 2101, "hills": 2.0, "ramps": 0},
        "jumps": [{"edge": 330, "width": 12, "lip": 0.5, "drop": 3.0}],
        "checkpoints": [150, 285, 380, 480],
        "mines": [200, 420, 530],
        "nitro": 60,
        "off": [430, 455],
    },
    "MP_Map_2": {
        "track": {"length": 590, "seed": 2202, "hills": 2.3, "ramps": 0},
        "jumps": [{"edge": 300, "width": 12, "lip": 0.5, "drop": 3.0}],
        "checkpoints": [140, 255, 360, 500],
        "mines": [190, 400, 550],
        "nitro": 80,
        "off": [540, 565],
    },
}
LIP_RUN = 10.0     # metres of take-off ramp before a gap's edge
APPROACH = 60.0    # flat track before a take-off: a car from the checkpoint there gathers speed
LANDING = 30.0     # flat track after a gap
GAP_DEPTH = 15.0   # a gap's floor under the lower of its edges: the ground a fallen car stops on
FALL_HEIGHT = 8.0  # the fall trigger's height over that floor
RUN_OUT = 120.0    # flat ground past the end of the track
BANK, MAX_BANK = 40.0, 0.3  # a climb after the run-out: its length and slope
WALL = 10.0        # the walls at both ends of the ground


class RaceTrack:
    """A map's track: the career's profile with its jumps shaped in; `points`
    runs over each gap in a straight line (heights along the track), `ground`
    (the collider) has the gaps carved out down to their floors."""

    def __init__(self, design):
        desc = dict(design["track"])
        desc["flats"] = [[j["edge"] - APPROACH, j["edge"] + j["width"] + LANDING] for j in design["jumps"]]
        track = career_track.Track(0, {"track": desc})
        self.length, self.finish = track.length, track.finish
        points = track.points
        for j in design["jumps"]:
            points = career_track.jump(points, j["edge"], j["width"], j["lip"], j["drop"], LIP_RUN)
        self.points = points
        # A finished car rolls on without its engine: a long run-out, a bank and a
        # wall stop it; a wall closes the ground behind the start too.
        back, end = -career_track.BACK_GROUND, self.length + RUN_OUT
        y0, y1 = points[0][1], points[-1][1]
        bank = r(y1 + BANK * MAX_BANK)
        ground = ([(back - 0.5, r(y0 + WALL)), (back, y0)] + points +
                  [(end, y1), (end + BANK, bank), (end + BANK + 0.5, r(bank + WALL))])
        self.gaps = []
        for j in design["jumps"]:
            x0, x1 = j["edge"], j["edge"] + j["width"]
            ground = career_track._ravine(ground, x0, x1, GAP_DEPTH)
            floor = min(self.height(x0), self.height(x1)) - GAP_DEPTH
            self.gaps.append((x0, x1, floor))
        self.ground = ground

    def height(self, x):
        return career_track.height_at(self.points, x)


def trigger(name, x, y, z, size, components, layer=None):
    obj = {"name": name, "position": [x, y, z],
           "components": [{"type": "BoxCollider", "isTrigger": True, "size": size}] + components}
    if layer is not None:
        obj["layer"] = layer
    return obj


def lane(design, track, z, suffix):
    h = track.height
    # A checkpoint stands a metre over the track: a car sent back to it drops 2 m from
    # its centre, as it stands at the start.
    checkpoints = [trigger("Checkpoint_%d" % (i + 1), x, r(h(x) + 1), z, [2, 12, 4],
                           [{"type": "MP_Checkpoint"}]) for i, x in enumerate(design["checkpoints"])]
    # A fall trigger fills each gap low down, over its floor: a car that came up short
    # drops into it and is sent back to its last checkpoint.
    checkpoints += [trigger("Fall_%d" % (i + 1), r((x0 + x1) / 2), r(floor + FALL_HEIGHT / 2), z,
                            [x1 - x0, FALL_HEIGHT, 4], [{"type": "MP_Checkpoint", "isFall": True}])
                    for i, (x0, x1, floor) in enumerate(track.gaps)]
    fx = track.finish
    checkpoints.append(trigger("Finish", fx, r(h(fx) + 1), z, [2, 12, 4],
                               [{"type": "MP_Checkpoint", "isFinish": True}]))
    mines = [trigger("Mine_%d" % (i + 1), x, r(h(x) + 0.5), z, [1, 1, 2], [], MINE_LAYER)
             for i, x in enumerate(design["mines"])]
    nx = design["nitro"]
    x0, x1 = design["off"]
    zones = [trigger("NitroZone", nx, r(h(nx) + 3), z, [4, 8, 4], [{"type": "MP_Trigger", "isNitro": True}]),
             trigger("OffZone", (x0 + x1) / 2, r(h((x0 + x1) / 2) + 3), z, [x1 - x0, 8, 4],
                     [{"type": "MP_Trigger", "isOff": True}])]
    return ({"name": "Checkpoints_" + suffix, "children": checkpoints + zones},
            {"name": "Mines_%s_Parent" % suffix, "children": mines})


def r(v):
    return round(v, 2)


def check_design(name, design, track):
    """What a race on the map needs of its layout; a layout that breaks it stops the generator."""
    solid = lambda x: all(not (x0 - 1 <= x <= x1 + 1) for x0, x1, _ in track.gaps)
    objects = design["checkpoints"] + design["mines"] + [design["nitro"], track.finish] + list(design["off"])
    for x in objects:
        if not solid(x):
            raise ValueError(f"{name}: an object at x {x} stands over a gap")
    for x0, x1, _ in track.gaps:
        before = [x for x in design["checkpoints"] if x < x0]
        if not before or not (x0 - APPROACH <= max(before) < x0 - LIP_RUN):
            raise ValueError(f"{name}: the gap at x {x0} needs a checkpoint on its approach")
        off0, off1 = design["off"]
        if off0 < x1 and off1 > x0 - APPROACH:
            raise ValueError(f"{name}: the bot must not coast into the gap at x {x0}")


def scene(name, design):
    track = RaceTrack(design)
    check_design(name, design, track)
    h = track.height
    cp_my, mines_my = lane(design, track, LANE_MY, "My")
    cp_enemy, mines_enemy = lane(design, track, LANE_ENEMY, "Enemy")
    fx = track.finish
    start_y = r(h(0) + 1)
    objects = [
        {"name": "AllData", "components": [{"type": "AllData"}]},
        {"name": "Ground", "components": [{"type": "TrackProfileCollider", "points": [[x, y] for x, y in track.ground],
                                           "depth": 30, "thickness": 6, "material": "Ground"}]},
        {"name": "respawn_my", "position": [0, start_y, LANE_MY], "rotation": [0, 90, 0]},
        {"name": "respawn_enemy", "position": [0, start_y, LANE_ENEMY], "rotation": [0, 90, 0]},
        {"name": "finish", "position": [fx, r(h(fx)), (LANE_MY + LANE_ENEMY) / 2]},
        cp_my, cp_enemy, mines_my, mines_enemy,
        {"name": "respawn_Driver_My", "position": [-4, start_y, LANE_MY - 2], "rotation": [0, 180, 0]},
        {"name": "respawn_Driver_Enemy", "position": [-4, start_y, LANE_ENEMY + 2], "rotation": [0, 0, 0]},
        {"name": "respawn_Driver_Wait", "position": [4, start_y, LANE_MY - 3], "rotation": [0, 200, 0]},
        {"name": "Cameras", "children": [
            {"name": "go_Cam", "components": [{"type": "Camera", "fieldOfView": 50}]},
            {"name": "go_Cam_Lobby", "position": [-4, start_y + 2, -10], "components": [
                {"type": "Camera", "fieldOfView": 40}]},
            {"name": "go_Cam_Wait", "active": False, "position": [2, start_y + 2, -9], "components": [
                {"type": "Camera", "fieldOfView": 40}]}]},
        {"name": "MP_Scene", "components": [{
            "type": "MP_Scene", "mp_UI": {"ref": "RaceUI"}, "respawn_my": {"ref": "respawn_my"},
            "respawn_enemy": {"ref": "respawn_enemy"},
            "Mines_My_Parent": {"ref": "Mines_My_Parent"}, "Mines_Enemy_Parent": {"ref": "Mines_Enemy_Parent"},
            "finish": {"ref": "finish"}, "explosion": "Explosion",
            "respawn_Driver_My": {"ref": "respawn_Driver_My"}, "respawn_Driver_Enemy": {"ref": "respawn_Driver_Enemy"},
            "respawn_Driver_Wait": {"ref": "respawn_Driver_Wait"}, "go_Cam": {"ref": "Cameras/go_Cam"},
            "go_Cam_Lobby": {"ref": "Cameras/go_Cam_Lobby"}, "go_Cam_Wait": {"ref": "Cameras/go_Cam_Wait"}},
            {"type": "MP_Stat"}]},
        {"name": "CameraRig", "position": [0, start_y, LANE_MY], "components": [
            {"type": "CameraController", "cam": {"ref": "CameraRig/Main Camera"}, "minFOV": 50, "maxFOV": 70,
             "isMP": True}, {"type": "Animator", "defaultState": "Intro"}],
         "children": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera",
                                                                                  "fieldOfView": 50}]}]},
        {"template": "RaceUI"},
    ]
    return {"name": name, "objects": objects}


def race_car(base, record):
    """The race car of a catalogue record: the base body with the record's base
    engine and top speed, which is what a car with no levels (the bot's) drives
    with; a player's car is set up from its own levels when it spawns."""
    display_name = record["displayName"]
    car = copy.deepcopy(base)
    car["name"] = display_name
    car["tag"] = "Player"
    keep = {"Rigidbody", "VehicleController", "VehicleCamera", "VehicleRules", "CarSlip"}
    car["components"] = [c for c in car["components"] if c["type"] in keep]
    # Each wheel's dust, shown on the other device's copy while its owner drifts on dirt.
    for holder in car.get("children", []):
        if holder.get("name") != "Wheel Colliders":
            continue
        for wheel in holder.get("children", []):
            path = "Wheel Colliders/" + wheel["name"] + "/Dust"
            wheel["children"] = wheel.get("children", []) + [{"name": "Dust", "components": [
                {"type": "ParticleSystem", "loop": True, "duration": 1, "emissionRate": 30, "emissionEnabled": False}]}]
            for c in wheel.get("components", []):
                if c["type"] == "VehicleWheel":
                    c["dirt"] = {"ref": path}
    for c in car["components"]:
        if c["type"] == "VehicleRules":
            c["mp"] = True
        if c["type"] == "VehicleController":
            c["maxEngineRPM"] = record["engineBase"]
            c["maxspeed"] = record["speedBase"]
    car["components"].append({"type": "MP_Car", "lerpSpeed": 12, "isCanTorque": True, "flagGO": {"ref": "Flag"},
                              "flagMesh": {"ref": "Flag"}, "carMesh": {"ref": "Chassis"}, "explosion": "Explosion"})
    # The other device's copy waits at its start at the height this car stands at.
    car["components"].append({"type": "MP_Sync"})
    car["components"].append({"type": "MP_Nitro", "nitro_GO": {"ref": "NitroFlame"}, "nitroSound": {"ref": "NitroFlame"},
                              "nitroSoundTransirion": 2, "nitro_Max": 10, "nitro_Add": 10, "nitroForce": 2000000,
                              "speedLimit": 25, "timerApply_Max": 5})
    car["components"].append({"type": "MP_Smiles", "smiles": [{"ref": "Smiles/" + e} for e in EMOJIS]})
    car["children"] = car.get("children", []) + [
        {"name": "Smiles", "position": [0, 3, 0], "children": [
            {"name": e, "active": False, "components": [{"type": "Renderer"}]} for e in EMOJIS]},
        {"name": "Flag", "active": False, "position": [-1.2, 1.6, 0], "components": [{"type": "Renderer"}]},
        {"name": "NitroFlame", "active": False, "position": [-2, 0.4, 0], "components": [
            {"type": "ParticleSystem", "loop": True, "duration": 1, "emissionRate": 80},
            {"type": "AudioSource", "clip": "nitro", "loop": True, "volume": 0}]},
    ]
    return car


def showroom_car(race, display_name):
    """The garage's copy: the race car without its nitro, driven by nobody (its
    race identity has no network view, so the body effects would give it nothing)."""
    car = copy.deepcopy(race)
    car["name"] = "MP_" + display_name
    car["components"] = [c for c in car["components"]
                         if c["type"] not in ("MP_Nitro", "MP_Smiles", "MP_Sync", "CarSlip")]
    return car


def figure(template):
    return {"name": template, "components": [{"type": "Animator", "defaultState": "Idle"}],
            "children": [{"name": "Body", "position": [0, 1, 0], "components": [{"type": "Renderer"}]}]}


def text(name, value="", key=None, active=None):
    obj = {"name": name, "components": [{"type": "Text", "text": key or value}]}
    if key:
        obj["components"].append({"type": "TransliteText", "key": key})
    if active is not None:
        obj["active"] = active
    return obj


def button(name, method, arg=None, active=None, label=None):
    call = {"target": {"ref": "."}, "method": method}
    if arg is not None:
        call["arg"] = arg
    obj = {"name": name, "components": [{"type": "Image", "sprite": ""}, {"type": "Button", "onClick": [call]}]}
    if label:
        obj["children"] = [text("Label", key=label)]
    if active is not None:
        obj["active"] = active
    return obj


def window(name, children, active=False):
    return {"name": name, "active": active, "children": children}


def race_ui():
    """The race screen; every name unique where a play script taps it."""
    ref = lambda path: {"ref": path}
    pedal = lambda name: {"name": name, "components": [{"type": "Image", "sprite": ""},
                                                       {"type": "PedalButton", "sensitivity": 5, "gravity": 5}]}
    smiles = lambda parent, clickable: {"name": parent, "children": [
        (button(e, "Click_Smile", e) if clickable else {"name": e, "components": [{"type": "Image", "sprite": ""}]})
        for e in EMOJIS]}
    marks = [{"name": "Mark%d" % i, "active": False, "components": [{"type": "Slider"}]} for i in range(8)]
    hud = window("go_hud", [
        {"name": "slider_My", "components": [{"type": "Slider"}]},
        {"name": "slider_Enemy", "components": [{"type": "Slider"}]},
        {"name": "sliderCheckpoints", "children": marks},
        {"name": "ArrowSpeed", "components": [{"type": "Image", "sprite": "arrow"}]},
        pedal("btn_Nitro"),
        text("txt_Nitro", "0%"),
        text("txt_currNitroApply", "0"),
        {"name": "progress_Nitro", "components": [{"type": "Image", "sprite": "nitro", "fillAmount": 1}]},
        smiles("smiles_Menu", True), smiles("smiles_My", False), smiles("smiles_Enemy", False),
        {"name": "Controls", "children": [
            {"name": "Type1", "children": [pedal("Gas"), pedal("Brake")]},
            {"name": "Type2", "active": False, "children": [pedal("Gas1"), pedal("Brake1"), pedal("Left"),
                                                             pedal("Right")]}]},
        {"name": "go_TimerRespawn", "active": False, "children": [text("RespawnTitle", key="mp_respawn")] + [
            {"name": "Respawn%d" % i, "active": False, "components": [{"type": "Text", "text": str(i)}]}
            for i in range(6)]},
    ])
    row = lambda name, place, timer, user: {"name": name, "children": [
        text(place, ""), text(timer, ""), text(user + "Result", "")]}
    result = window("go_result", [
        text("ResultTitle", key="mp_place"),
        text("TimeTitle", key="mp_time"),
        {"name": "listPlace", "children": [row("RowMy", "txt_result_placeMy", "txt_result_timerMy", "My"),
                                            row("RowEnemy", "txt_result_placeEnemy", "txt_result_timerEnemy",
                                                "Enemy")]},
        text("RewardTitle", key="mp_reward"),
        text("txt_result_rewardMoney", "0"),
        text("txt_result_rewardGold", "0"),
        button("btn_ResultAD", "Click_AD", label="mp_x2"),
        button("btn_ResultContinue", "Click_ResultContinue", label="mp_continue"),
        button("btn_ResultMenu", "Click_Menu", label="mp_menu"),
    ])
    ui = {
        "name": "RaceUI",
        "components": [
            {"type": "Canvas"},
            {"type": "MP_UI",
             "ArrowSpeed": ref("go_hud/ArrowSpeed"), "slider_My": ref("go_hud/slider_My"),
             "slider_Enemy": ref("go_hud/slider_Enemy"),
             "sliderCheckpoints": [ref("go_hud/sliderCheckpoints/Mark%d" % i) for i in range(8)],
             "btn_Nitro": ref("go_hud/btn_Nitro"), "txt_Nitro": ref("go_hud/txt_Nitro"),
             "txt_currNitroApply": ref("go_hud/txt_currNitroApply"), "progress_Nitro": ref("go_hud/progress_Nitro"),
             "smiles_Menu": [ref("go_hud/smiles_Menu/" + e) for e in EMOJIS],
             "smiles_My": [ref("go_hud/smiles_My/" + e) for e in EMOJIS],
             "smiles_Enemy": [ref("go_hud/smiles_Enemy/" + e) for e in EMOJIS],
             "go_hud": ref("go_hud"), "go_wait": ref("go_wait"), "go_lobby": ref("go_lobby"),
             "go_result": ref("go_result"), "go_resultReward": ref("go_resultReward"),
             "go_resultCraft": ref("go_resultCraft"), "go_loading": ref("go_loading"),
             "txt_lobby_timer": ref("go_lobby/txt_lobby_timer"),
             "txt_result_timerMy": ref("go_result/listPlace/RowMy/txt_result_timerMy"),
             "txt_result_timerEnemy": ref("go_result/listPlace/RowEnemy/txt_result_timerEnemy"),
             "txt_result_placeMy": ref("go_result/listPlace/RowMy/txt_result_placeMy"),
             "txt_result_placeEnemy": ref("go_result/listPlace/RowEnemy/txt_result_placeEnemy"),
             "txt_result_rewardMoney": ref("go_result/txt_result_rewardMoney"),
             "txt_result_rewardGold": ref("go_result/txt_result_rewardGold"),
             "go_Timer": ref("go_Timer"), "go_TimerNum": [ref("go_Timer/Num%d" % i) for i in range(11)],
             "go_TimerRespawn": ref("go_hud/go_TimerRespawn"),
             "go_TimerNumRespawn": [ref("go_hud/go_TimerRespawn/Respawn%d" % i) for i in range(6)],
             "rewardedBlock": ref("rewardedBlock"), "listPlace": ref("go_result/listPlace"),
             "btn_ResultAD": ref("go_result/btn_ResultAD"),
             "img_Craft": ref("go_resultCraft/img_Craft"), "txt_Craft": ref("go_resultCraft/txt_Craft"),
             "avatar_My": ref("go_lobby/avatar_My"), "avatar_Enemy": ref("go_lobby/avatar_Enemy"),
             "username_My": ref("go_lobby/username_My"), "username_Enemy": ref("go_lobby/username_Enemy"),
             "alertDisconnect": ref("alertDisconnect")},
            {"type": "MobileInputController", "gas": ref("go_hud/Controls/Type1/Gas"),
             "brake": ref("go_hud/Controls/Type1/Brake"), "gas1": ref("go_hud/Controls/Type2/Gas1"),
             "brake1": ref("go_hud/Controls/Type2/Brake1"), "left": ref("go_hud/Controls/Type2/Left"),
             "right": ref("go_hud/Controls/Type2/Right"), "type1": ref("go_hud/Controls/Type1"),
             "type2": ref("go_hud/Controls/Type2")},
        ],
        "children": [
            window("go_wait", [text("WaitTitle", key="mp_wait")]),
            window("go_lobby", [text("LobbyTitle", key="mp_getReady"), text("txt_lobby_timer", ""),
                                {"name": "avatar_My", "components": [{"type": "Image", "sprite": ""}]},
                                text("username_My", ""),
                                {"name": "avatar_Enemy", "components": [{"type": "Image", "sprite": ""}]},
                                text("username_Enemy", "")]),
            window("go_Timer", [{"name": "Num%d" % i, "active": False,
                                 "components": [{"type": "Text", "text": str(i)}]} for i in range(11)]),
            hud,
            result,
            window("go_resultReward", [button("btn_RewardMenu", "Click_Menu", label="mp_menu")]),
            window("go_resultCraft", [text("CraftTitle", key="mp_blueprint"),
                                      {"name": "img_Craft", "components": [{"type": "Image", "sprite": ""}]},
                                      text("txt_Craft", ""),
                                      button("btn_CraftMenu", "Click_Menu", label="mp_menu")]),
            window("go_loading", [text("LoadingTitle", key="mp_loading")]),
            {"name": "rewardedBlock", "active": False, "components": [{"type": "Image", "sprite": ""}]},
            window("alertDisconnect", [text("DisconnectTitle", key="mp_disconnect"),
                                       button("btn_DisconnectMenu", "Click_Menu", label="mp_menu")]),
        ],
    }
    return ui


def dump(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


def outputs():
    out = {os.path.join(SCENES, n + ".json"): dump(scene(n, d)) for n, d in MAPS.items()}
    with open(BASE_CAR, encoding="utf-8") as f:
        base = json.load(f)
    with open(CARS, encoding="utf-8") as f:
        cars = json.load(f)["records"]
    for c in cars:
        race = race_car(base, c)
        out[os.path.join(TEMPLATES, c["displayName"] + ".json")] = dump(race)
        out[os.path.join(TEMPLATES, c["templateOffline"] + ".json")] = dump(showroom_car(race, c["displayName"]))
    with open(DRIVERS, encoding="utf-8") as f:
        for d in json.load(f)["records"]:
            out[os.path.join(TEMPLATES, d["template"] + ".json")] = dump(figure(d["template"]))
    out[os.path.join(TEMPLATES, "RaceUI.json")] = dump(race_ui())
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
