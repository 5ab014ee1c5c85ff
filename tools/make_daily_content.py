#!/usr/bin/env python3
"""Writes the daily modes' content: the catalogue, the two mode cars, the daily
HUD template, the reward item and meteor templates, the hub's daily-mode window
and one scene per mode. Run from the repository root; --check only compares.

The scenes share one layout: a ground profile along x, the respawn at x 0, the
finish at FINISH_X, a fall zone below, a camera rig and the DailyModeUI HUD;
each mode adds its rule and its own objects."""

import copy
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
FINISH_X = 260

MODES = [
    # Id, mode, scene, car, ticketsAdd, progressMax, rewards
    ("dm_cargo", "Cargo", "daily_cargo", "DM_Truck", 3, 12,
     [("Currency", "Money", 1000), ("Currency", "Gold", 5)]),
    ("dm_gravity", "Gravity", "daily_gravity", "DM_Rover", 3, 40, [("Currency", "Gold", 10)]),
    ("dm_armageddon", "Armageddon", "daily_armageddon", "DM_Rover", 3, 3, [("Car", "1975", 4)]),
    ("dm_weather", "Weather", "daily_weather", "DM_Rover", 3, 3, [("Currency", "Money", 1500)]),
    ("dm_circus", "Circus", "daily_circus", "DM_Rover", 3, 10, [("Flag", "Flag_Checker", 1)]),
    ("dm_football", "Football", "daily_football", "DM_Rover", 3, 3, [("Currency", "Gold", 10)]),
    ("dm_danger", "Danger", "daily_danger", "DM_Rover", 3, 3, [("carOffline", "ArmyRover", 1)]),
    ("dm_survival", "Survival", "daily_survival", "DM_Rover", 2, 3,
     [("Currency", "Money", 2000), ("Currency", "Gold", 5)]),
]

ICONS = {"Money": "icon_money_mp", "Gold": "icon_gold"}


def reward(kind, name, num):
    if kind == "carOffline":
        return {"carOffline": name}
    if kind == "Currency":
        return {"craft": {"kind": "Currency", "currency": name, "name": name, "icon": ICONS[name]}, "num": num}
    return {"craft": {"kind": kind, "name": name}, "num": num}


def catalogue():
    records = []
    for mid, mode, scene, car, tickets, pmax, rewards in MODES:
        records.append({
            "mode": mode, "Id": mid, "displayName": mid + "_name", "description": mid + "_desc",
            "icon": "icon_" + mid, "scene": scene, "car": car, "ticketsAdd": tickets, "progressMax": pmax,
            "rewardList": [reward(*r) for r in rewards],
        })
    return {"version": 1, "records": records}


# --- small builders ---

def ref(path):
    return {"ref": path}


def obj(name, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def text(name, value="", localised=None, **extra):
    c = [{"type": "Text", "text": value}]
    if localised:
        c.append({"type": "TransliteText", "key": localised})
    return obj(name, c, **extra)


def image(name, sprite="", fill=None, **extra):
    c = {"type": "Image", "sprite": sprite}
    if fill is not None:
        c["imageType"] = 3  # filled
        c["fillAmount"] = fill
    return obj(name, [c], **extra)


def button(name, target, method, arg=None, **extra):
    call = {"target": ref(target), "method": method}
    if arg is not None:
        call["arg"] = arg
    return obj(name, [{"type": "Image", "sprite": ""}, {"type": "Button", "onClick": [call]}], **extra)


def box(name, position, size, trigger=False, tag=None, components=(), **extra):
    c = [{"type": "BoxCollider", "size": size}]
    if trigger:
        c[0]["isTrigger"] = True
    o = obj(name, c + list(components), position=position, **extra)
    if tag:
        o["tag"] = tag
    return o


# --- cars ---

def mode_car(name, truck):
    car = json.loads((DATA / "templates" / "MiJeep.json").read_text())
    car["name"] = name
    for c in car["components"]:
        if c["type"] == "CarSettings":
            c["name"] = name
            c["icon"] = "car_" + name
            c["desc"] = [{"lang": "en", "desc": name}]
            c["baseColor"] = "#8A6F3D" if truck else "#5C6E7A"
        if c["type"] == "Rigidbody" and truck:
            c["mass"] = 1500
    car["components"].append({"type": "DailyMode_Car"})
    if truck:
        for ch in car["children"]:
            if ch["name"] == "Chassis":
                ch["components"][0]["size"] = [1.8, 0.8, 5.0]
                ch["components"][0]["center"] = [0, 0.95, -0.4]
        # A bed with low boards: the load rides loose inside them.
        car["children"].append(obj("Bed", tag="Player", children=[
            box("BoardLeft", [-0.95, 1.55, -2.05], [0.1, 0.4, 1.7], tag="Player"),
            box("BoardRight", [0.95, 1.55, -2.05], [0.1, 0.4, 1.7], tag="Player"),
            box("Tailgate", [0, 1.55, -2.95], [1.9, 0.4, 0.1], tag="Player"),
        ]))
        pieces = []
        for i, (x, z) in enumerate([(-0.45, -1.6), (0.45, -1.6), (-0.45, -2.45), (0.45, -2.45)]):
            pieces.append(obj(f"Cargo{i + 1}", [
                {"type": "Rigidbody", "mass": 25, "drag": 0.1, "angularDrag": 0.5},
                {"type": "BoxCollider", "size": [0.7, 0.5, 0.7], "material": "Rock"},
                {"type": "Renderer", "materialName": "Crate"},
                {"type": "Cargo"},
            ], position=[x, 1.62, z]))
        car["children"].append(obj("Load", children=pieces))
    return car


# --- the daily HUD ---

def daily_ui():
    hud = obj("HUD", children=[
        image("ArrowSpeed", "hud_needle"),
        image("ArrowFuel", "hud_needle"),
        image("LowFuel", "hud_lowfuel", active=False),
        text("Dist", "0 m."),
        obj("TimeFly", active=False, children=[text("txt_TimeFly", "0")]),
        obj("Salto", active=False, children=[text("txt_Salto", "0")]),
        obj("Bomb", [{"type": "CanvasGroup", "alpha": 0}], children=[image("Bar", "hud_bomb_bar", fill=1)]),
        obj("Controls", children=[
            obj("Type1", children=[
                obj("Gas", [{"type": "PedalButton", "sensitivity": 5, "gravity": 5}]),
                obj("Brake", [{"type": "PedalButton", "sensitivity": 5, "gravity": 5}]),
            ]),
            obj("Type2", active=False, children=[
                obj(n, [{"type": "PedalButton", "sensitivity": 5, "gravity": 5}])
                for n in ("Gas1", "Brake1", "Left", "Right")
            ]),
        ]),
    ])
    welcome = obj("Welcome", active=False, children=[
        text("txt_Name"), text("txt_Desc"), image("img_Icon"),
        button("btnPlay", ".", "Click_Play"),
    ])
    result = obj("Result", [{
        "type": "UI_DailyModeResult",
        "img_progressCurr": ref("Result/ProgressCurr"), "img_progressNew": ref("Result/ProgressNew"),
        "txt_Result": ref("Result/txt_Result"), "txt_Progress": ref("Result/txt_Progress"),
        "txt_tickets": ref("Result/txt_Tickets"), "txt_Name": ref("Result/txt_Name"),
        "txt_Desc": ref("Result/txt_Desc"), "txt_Reason": ref("Result/txt_Reason"),
        "rewardedBlock": ref("RewardedBlock"), "go_GetTickets": ref("GetTickets"),
    }], active=False, children=[
        image("ProgressCurr", "bar_progress", fill=0), image("ProgressNew", "bar_progress_new", fill=0),
        text("txt_Result", "0"), text("txt_Progress", "0/0"), text("txt_Tickets", "0"),
        text("txt_Name"), text("txt_Desc"), text("txt_Reason"),
        button("btnMenu", "Result", "Click_LoadMenu"),
        button("btnRestart", "Result", "Click_Restart"),
        button("btnAddTickets", "Result", "Click_AddTickets"),
    ])
    get_tickets = obj("GetTickets", active=False, children=[
        text("txt_Title", localised="dm_no_tickets"),
        button("btnAd", "Result", "Click_AddTickets"),
        button("btnClose", "GetTickets", "SetActive", False),
    ])
    return obj("DailyModeUI", [
        {"type": "Canvas"},
        {"type": "UI_DailyMode_Game",
         "winLoadDailyMode": ref("Loading"), "ArrowSpeed": ref("HUD/ArrowSpeed"), "ArrowFuel": ref("HUD/ArrowFuel"),
         "lowFuel": ref("HUD/LowFuel"), "dist": ref("HUD/Dist"), "go_Welcome": ref("Welcome"),
         "txt_Welcome_Name": ref("Welcome/txt_Name"), "txt_Welcome_Desc": ref("Welcome/txt_Desc"),
         "img_Welcome_Icon": ref("Welcome/img_Icon"), "go_TimeFly": ref("HUD/TimeFly"),
         "txt_TimeFly": ref("HUD/TimeFly/txt_TimeFly"), "go_Salto": ref("HUD/Salto"),
         "txt_Salto": ref("HUD/Salto/txt_Salto"), "bombCanvas": ref("HUD/Bomb"), "bombAlphaSpeed": 1,
         "bombBar": ref("HUD/Bomb/Bar")},
        {"type": "MobileInputController", "gas": ref("HUD/Controls/Type1/Gas"),
         "brake": ref("HUD/Controls/Type1/Brake"), "gas1": ref("HUD/Controls/Type2/Gas1"),
         "brake1": ref("HUD/Controls/Type2/Brake1"), "left": ref("HUD/Controls/Type2/Left"),
         "right": ref("HUD/Controls/Type2/Right"), "type1": ref("HUD/Controls/Type1"),
         "type2": ref("HUD/Controls/Type2")},
    ], children=[hud, welcome, result, obj("Loading", active=False, children=[text("txt_Loading", localised="dm_loading")]),
                 get_tickets, obj("RewardedBlock", active=False)])


def reward_item():
    return obj("DailyModeItem", [{
        "type": "UI_DailyModeItem", "txt_Name": ref("txt_Name"), "txt_Num": ref("txt_Num"),
        "img_Icon": ref("img_Icon"), "go_Received": ref("Received"),
    }], children=[text("txt_Name"), text("txt_Num", "x0"), image("img_Icon"), image("Received", "mark_received", active=False)])


def meteor():
    return obj("DM_Meteor", [
        {"type": "Rigidbody", "mass": 500, "isKinematic": True, "useGravity": False},
        {"type": "SphereCollider", "radius": 1.5},
        {"type": "Renderer", "materialName": "Crate"},
        {"type": "CrashObj", "isMove": True, "moveDirection": [0, -1, 0], "moveSpeed": 8,
         "isDestroyOnCollide": True, "areaTemplate": "DM_MeteorMarker"},
    ])


def meteor_marker():
    return obj("DM_MeteorMarker", [{"type": "Renderer", "materialName": "Crate"}], scale=[3, 0.05, 3])


# --- the hub window ---

def hub_window():
    w = "."
    return obj("winDailyMode", [{
        "type": "UI_DailyMode",
        "txt_Name": ref("txt_Name"), "txt_Desc": ref("txt_Desc"), "txt_Name_tomorrow": ref("txt_Name_tomorrow"),
        "txt_Desc_tomorrow": ref("txt_Desc_tomorrow"), "txt_Tickets": ref("txt_Tickets"),
        "txt_Timer": ref("txt_Timer"), "txt_Progress": ref("txt_Progress"), "img_icon": ref("img_icon"),
        "img_icon_tomorrow": ref("img_icon_tomorrow"), "img_progress": ref("img_progress"),
        "rewardTemplate": "DailyModeItem", "trParent_Reward": ref("Rewards"), "go_GetReward": ref("btnGetReward"),
        "rewardRecieved": ref("RewardReceived"), "go_GetTickets": ref("GetTickets"),
    }], active=False, children=[
        text("txt_Title", localised="dm_title"),
        text("txt_Today", localised="dm_today"),
        text("txt_Name"), text("txt_Desc"), image("img_icon"),
        text("txt_Tomorrow", localised="dm_tomorrow"),
        text("txt_Name_tomorrow"), text("txt_Desc_tomorrow"), image("img_icon_tomorrow"),
        text("txt_TicketsLabel", localised="dm_tickets"), text("txt_Tickets", "0"),
        text("txt_TimerLabel", localised="dm_next_mode"), text("txt_Timer", "00:00:00:00"),
        text("txt_ProgressLabel", localised="dm_progress"), text("txt_Progress", "0/0"),
        image("img_progress", "bar_progress", fill=0),
        obj("Rewards"),
        image("RewardReceived", "mark_received", active=False),
        button("btnPlay", w, "Click_Play"),
        button("btnGetReward", w, "Click_GetReward", active=False),
        button("btnAddTickets", w, "Click_AddTickets"),
        obj("GetTickets", active=False, children=[
            text("txt_Title", localised="dm_no_tickets"),
            button("btnAd", w, "Click_AddTickets"),
            button("btnClose", "GetTickets", "SetActive", False),
        ]),
        button("btnClose", w, "SetActive", False),
    ])


# --- scenes ---

def ground(points):
    return obj("Ground", [{"type": "TrackProfileCollider", "points": points, "depth": 30, "thickness": 6,
                           "material": "Ground"}])


FLAT = [[-60, 0], [FINISH_X + 80, 0]]


def weather_manager():
    level = json.loads((DATA / "scenes" / "level_1.json").read_text())
    for o in level["objects"]:
        if o.get("name") == "WeatherManager":
            return copy.deepcopy(o)
    raise SystemExit("level_1 has no WeatherManager to copy")


def camera_rig():
    return obj("CameraRig", [{"type": "CameraController", "cam": ref("CameraRig/Main Camera"), "minFOV": 50,
                              "maxFOV": 70}],
               children=[obj("Main Camera", [{"type": "Camera", "fieldOfView": 50}, {"type": "ColorGrading"},
                                              {"type": "Bloom"}], tag="MainCamera")])


def scene(name, rule, points=FLAT, extra=(), finish=True):
    objects = [
        obj("CarsList", [{"type": "CarsList", "cars": ["MiJCar", "MiJeep", "DuneRunner", "HaulTruck",
                                                        "FieldTractor", "ArmyRover", "Schwimmwagen", "SandStorm"]}]),
        obj("AllData", [{"type": "AllData"}]),
        ground(points),
        obj("Respawn", tag="Respawn", position=[0, 0.5, 0], rotation=[0, 90, 0]),
        obj("DailyMode", [{"type": "DailyMode_LevelController", "tr_Respawn": ref("Respawn"),
                           "windowResult": ref("DailyModeUI/Result"), "explosion": "Explosion"}]),
        obj("Rule", [rule]),
        box("FallZone", [FINISH_X / 2, -40, 0], [900, 10, 60], trigger=True,
            components=[{"type": "DailyMode_Checkpoint", "isFall": True}]),
        obj("Sun", [{"type": "Light", "intensity": 1, "shadowStrength": 1}], rotation=[50, -30, 0]),
        camera_rig(),
    ]
    if finish:
        objects.append(box("Finish", [FINISH_X, 8, 0], [4, 20, 30], trigger=True,
                           components=[{"type": "DailyMode_Checkpoint", "isFinish": True}]))
    objects.extend(extra)
    objects.append({"template": "DailyModeUI"})
    return {"name": name, "objects": objects}


def scenes():
    out = {}
    out["daily_cargo"] = scene("daily_cargo", {"type": "DailyMode_Cargo"},
                               extra=[box("CargoLimit", [FINISH_X / 2, -3, 0], [900, 4, 60], trigger=True,
                                          components=[{"type": "CargoLimit"}])])
    bumps = [[-60, 0], [60, 0], [85, 1.5], [110, 0], [150, 0], [175, 1.5], [200, 0], [FINISH_X + 80, 0]]
    out["daily_gravity"] = scene("daily_gravity", {"type": "DailyMode_Gravity", "gravity": [0, -3.27, 0]},
                                 points=FLAT)
    out["daily_armageddon"] = scene("daily_armageddon", {"type": "DailyMode_Armageddon", "meteor": "DM_Meteor",
                                                         "trParent_CrashObj": ref("Meteors")},
                                    extra=[obj("Meteors", active=False)])
    wm = weather_manager()
    out["daily_weather"] = scene("daily_weather", {"type": "DailyMode_Weather", "lutTexture": "lut_storm",
                                                   "camEffect": ref("CameraRig/Main Camera")},
                                 extra=[wm])
    for o in out["daily_weather"]["objects"]:
        if o.get("name") == "WeatherManager":
            o["components"][0]["dirLight"] = ref("Sun")
    out["daily_circus"] = scene("daily_circus", {"type": "DailyMode_Circus"}, points=bumps)
    out["daily_football"] = scene("daily_football", {"type": "DailyMode_Football"}, finish=False, extra=[
        obj("Ball", [{"type": "Rigidbody", "mass": 20, "drag": 0.2, "angularDrag": 0.2},
                     {"type": "SphereCollider", "radius": 1.0, "material": "Rubber"},
                     {"type": "Renderer", "materialName": "Crate"}, {"type": "Ball"}], position=[12, 1.1, 0]),
        # The pitch: a flat slab under the ball, which rolls on boxes.
        box("Pitch", [FINISH_X / 2, -0.5, 0], [FINISH_X + 140, 1, 30]),
        box("Goal", [FINISH_X - 60, 8, 0], [4, 20, 30], trigger=True,
            components=[{"type": "DailyMode_Checkpoint", "isFinish": True}]),
    ])
    out["daily_danger"] = scene("daily_danger", {"type": "DailyMode_Danger"})
    hazards = []
    for i, (x, phase) in enumerate(SURVIVAL_HAZARDS):
        hazards.append(obj(f"Hazard{i + 1}", [
            {"type": "Rigidbody", "mass": 500, "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "size": [2, 2, 4]},
            {"type": "Renderer", "materialName": "Crate"},
            {"type": "CrashObj", "pingPongVal": [0, 8, 0], "pingPongSpeed": 4},
        ], position=[x, 1.5 + phase, 0], active=False))
    out["daily_survival"] = scene("daily_survival", {"type": "DailyMode_Survival",
                                                     "trParent_CrashObj": ref("Hazards")},
                                  extra=[obj("Hazards", active=False, children=hazards)])
    return out


# x of each swinging block and its lift above the road when it starts (0 to 8).
SURVIVAL_HAZARDS = [(90, 4.0), (160, 4.0), (220, 4.0)]


def write(path, data, check):
    body = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    if check:
        if not path.exists() or path.read_text() != body:
            print(f"{path.relative_to(ROOT)} is not what tools/make_daily_content.py writes")
            return False
        return True
    path.write_text(body)
    return True


def main():
    check = "--check" in sys.argv
    files = {
        DATA / "catalogue" / "daily_modes.json": catalogue(),
        DATA / "templates" / "DM_Truck.json": mode_car("DM_Truck", True),
        DATA / "templates" / "DM_Rover.json": mode_car("DM_Rover", False),
        DATA / "templates" / "DailyModeUI.json": daily_ui(),
        DATA / "templates" / "DailyModeItem.json": reward_item(),
        DATA / "templates" / "DM_Meteor.json": meteor(),
        DATA / "templates" / "DM_MeteorMarker.json": meteor_marker(),
        DATA / "templates" / "Hub_winDailyMode.json": hub_window(),
    }
    for name, data in scenes().items():
        files[DATA / "scenes" / (name + ".json")] = data
    ok = all([write(p, d, check) for p, d in files.items()])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
