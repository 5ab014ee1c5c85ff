"""Track profiles of the career's locations and the scenes built on them.

A location's ground is a polyline in the x-y plane (the track runs along +x),
made from its description: a flat start, rolling hills whose height grows with
`hills`, a few ramps, and a flat finish apron. Slopes are capped so that a car
holding the throttle always gets through; that is what the drive test checks.
"""
import json
import math
import random

TEMPLATE_SCENE = "level_template"  # the run's level scene: every location scene starts from its objects
STEP = 5.0          # metres between profile points
MAX_SLOPE = 0.24    # rise over run, about 16 degrees: a climb every car takes holding the throttle
START_FLAT = 30.0
FINISH_FLAT = 40.0
CREST_RADIUS = 150.0   # metres: the tightest crest, about (30 m/s)^2 / g
HOLLOW_RADIUS = 60.0  # metres: the tightest hollow
MAX_ROUNDING_PASSES = 5000
BACK_GROUND = 60.0  # flat ground behind the spawn
RUN_OUT = 80.0      # flat ground past the end of the profile
TRIGGER = [4, 20, 30]   # checkpoint trigger box (x, y, z)
CAN = [2, 8, 30]        # fuel can and key trigger box: tall, so a car hopping a crest still takes it
CAN_SPACING = 110.0     # most metres between two fuel cans
PAR_MARGIN = 1.2        # par time over the scripted driver's time
DIRT_SKIN = 0.02        # a dirt stretch's surface over the ground, so the wheels meet it first
LIFT_WIDTH = 7.0        # the floor of a lift or platform along the track: room for the longest car
LIFT_LEDGE = 20.0       # flat ground on the ledge above a lift
LIFT_BLEND = 30.0       # metres from the ledge back into the hills
COIN = [1, 1.5, 6]      # coin trigger box: deep in z, so a car in any lane takes it
COIN_HEIGHT = 1.2       # coin centre over the ground
START_COINS = (5, 10, 4.0)  # coins on the start flat: count, value, metres apart
CREST_COINS = (3, 20, 3.0)  # coins over the first crest


def height_at(points, x):
    """The height of a polyline (x, y) at x; past its ends, the last point's height."""
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return points[-1][1]


def _carve_start_pit(points, rise):
    """A pit at the start for a lift or a rising platform: the car spawns on its
    floor, `rise` below the track, with a wall at the floor's far side, a ledge
    at the old height above it, and the ledge blending back into the hills.

    Pits only go at the start. Mid-track, a car at full throttle slams the far
    wall and bounces back out before a lift boxes it in, and a platform that has
    risen stays up (it never comes back by itself), so after a respawn before it
    the pit would end in a wall the car cannot climb."""
    top = 0.0
    wall = LIFT_WIDTH / 2
    ledge_end = wall + LIFT_LEDGE
    blend_end = ledge_end + LIFT_BLEND
    after = [(x, y) for x, y in points if x > blend_end]
    carved = [(0.0, top - rise), (wall, top - rise), (wall + 0.5, top), (ledge_end, top),
              (blend_end, round(height_at(points, blend_end), 2))]
    return [(round(x, 2), round(y, 2)) for x, y in carved] + after


def _deck_line(points, x0, x1):
    """The track between x0 and x1 made a straight line (a bridge deck's top)."""
    y0, y1 = round(height_at(points, x0), 2), round(height_at(points, x1), 2)
    return ([(x, y) for x, y in points if x < x0] + [(x0, y0), (x1, y1)] +
            [(x, y) for x, y in points if x > x1])


def _ravine(ground, x0, x1, depth):
    """The ground under a bridge: a ravine `depth` below the deck's ends, with
    steep sides a metre in from each end, so the deck rests on ground there."""
    y0, y1 = height_at(ground, x0), height_at(ground, x1)
    low = min(y0, y1) - depth
    inside = [(x0, y0), (x0 + 1, y0), (x0 + 2, low), (x1 - 2, low), (x1 - 1, y1), (x1, y1)]
    return ([(x, y) for x, y in ground if x < x0] + [(round(x, 2), round(y, 2)) for x, y in inside] +
            [(x, y) for x, y in ground if x > x1])


def jump(points, edge, width, lip, drop, lip_run):
    """A jump over a gap in the track: the track rises `lip` over the `lip_run`
    metres before `edge` (the take-off), the gap is `width` wide, and from the
    landing on the track lies `drop` below the take-off, the rest of the profile
    lowered with it. The gap is bridged by a straight line here (heights along
    the track); `_ravine` carves it out of the ground."""
    start, land = edge - lip_run, edge + width
    base = height_at(points, start)
    shift = height_at(points, land) - (base + lip - drop)
    shaped = [(start, base), (edge, base + lip), (land, base + lip - drop)]
    return ([(x, y) for x, y in points if x < start] + [(round(x, 2), round(y, 2)) for x, y in shaped] +
            [(x, round(y - shift, 2)) for x, y in points if x > land])


class Track:
    def __init__(self, area_num, loc):
        t = loc["track"]
        self.length = float(t["length"])
        rng = random.Random(t["seed"])
        hills = float(t["hills"])
        ramps = int(t["ramps"])
        n = int(self.length // STEP) + 1
        xs = [i * STEP for i in range(n)]
        # Two summed waves with seeded phases give rolling ground.
        p1, p2 = rng.uniform(0, 6.28), rng.uniform(0, 6.28)
        w1, w2 = rng.uniform(55, 80), rng.uniform(22, 34)
        # Flat stretches the description asks for (a race map's jumps): the hills
        # fade out over 20 m on each side, as they do at the start and the finish.
        flats = [(float(a), float(b)) for a, b in t.get("flats", [])]
        ys = []
        for x in xs:
            if x <= START_FLAT or x >= self.length - FINISH_FLAT or any(a <= x <= b for a, b in flats):
                ys.append(0.0)
                continue
            fades = [(a - x) / 20.0 if x < a else (x - b) / 20.0 for a, b in flats]
            ramp_in = min(1.0, (x - START_FLAT) / 20.0, (self.length - FINISH_FLAT - x) / 20.0, *fades)
            y = hills * (2.2 * math.sin(x / w1 * 6.28 + p1) + 0.9 * math.sin(x / w2 * 6.28 + p2))
            ys.append(y * max(0.0, ramp_in))
        # Ramps: a short climb followed by a drop, spread along the middle.
        span = self.length - START_FLAT - FINISH_FLAT
        for k in range(ramps):
            cx = START_FLAT + span * (k + 1) / (ramps + 1) + rng.uniform(-10, 10)
            for i, x in enumerate(xs):
                d = x - cx
                if -15 <= d <= 0:
                    ys[i] += (d + 15) / 15 * 2.0
        # Cap every slope by walking forward and then back.
        for i in range(1, n):
            lim = MAX_SLOPE * STEP
            ys[i] = max(min(ys[i], ys[i - 1] + lim), ys[i - 1] - lim)
        for i in range(n - 2, -1, -1):
            lim = MAX_SLOPE * STEP
            ys[i] = max(min(ys[i], ys[i + 1] + lim), ys[i + 1] - lim)
        # Round every crest and hollow. A car at full throttle leaves the ground
        # on a crest tighter than v^2/g, and in the air held throttle tips it
        # backwards; a tight hollow stops it dead. Points where the bend is too
        # sharp move towards their neighbours until no bend exceeds its limit;
        # averaging neighbours keeps every slope within the cap.
        for _ in range(MAX_ROUNDING_PASSES):
            bent = False
            out = ys[:]
            for i in range(1, n - 1):
                k = (ys[i + 1] - 2 * ys[i] + ys[i - 1]) / (STEP * STEP)
                if k < -1.0 / CREST_RADIUS or k > 1.0 / HOLLOW_RADIUS:
                    out[i] = (ys[i - 1] + 2 * ys[i] + ys[i + 1]) / 4
                    bent = True
            ys = out
            if not bent:
                break
        self.points = [(round(x, 2), round(y, 2)) for x, y in zip(xs, ys)]
        for p in loc.get("props", []):
            if p["kind"] in ("lift", "platform"):
                if float(p["x"]) != 0:
                    raise ValueError(f"a {p['kind']} pit goes at the start (x 0), not at x {p['x']}")
                self.points = _carve_start_pit(self.points, float(p.get("rise", 6 if p["kind"] == "lift" else 5)))
            elif p["kind"] == "bridge":
                self.points = _deck_line(self.points, float(p["x"]), float(p["x"]) + float(p.get("length", 15)))
        # Ground behind the start and past the finish, so the car has room to
        # settle at the spawn and to roll on after the finish line.
        self.ground = [(-BACK_GROUND, self.points[0][1])] + self.points + [(round(self.length + RUN_OUT, 2), 0.0)]
        for p in loc.get("props", []):
            if p["kind"] == "bridge":
                x0 = float(p["x"])
                self.ground = _ravine(self.ground, x0, x0 + float(p.get("length", 15)), float(p.get("depth", 8)))
        self.seed = t["seed"]
        self.props = loc.get("props", [])
        self.checkpoints = [round(self.length * f / 4.0, 1) for f in (1, 2, 3)]
        self.finish = round(self.length - FINISH_FLAT / 2, 1)
        # A full tank lasts about 200 m at full throttle; a can at least every
        # CAN_SPACING metres keeps a car that takes each one running.
        n_cans = max(2, math.ceil(self.length / CAN_SPACING) - 1)
        self.cans = [round(self.length * (k + 1) / (n_cans + 1), 1) for k in range(n_cans)]
        # Par time: a fifth over the scripted driver's time with the first car,
        # so a clean run at full throttle earns the time star and a crash does not.
        # Before a location has been driven, a steady 9 m/s over the track.
        drive = loc.get("drive")
        self.par_time = float(math.ceil(drive * PAR_MARGIN)) if drive else float(math.ceil(self.length / 9.0))

    def height(self, x):
        pts = self.points
        if x <= pts[0][0]:
            return pts[0][1]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if x0 <= x <= x1:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
        return pts[-1][1]


def _trigger(name, tag, x, y, size, components):
    return {"name": name, "tag": tag, "position": [x, y, 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": size}] + components}


def _checkpoints(track):
    children = []
    for i, x in enumerate(track.checkpoints, 1):
        children.append(_trigger(f"CheckPoint{i}", "checkPoint", x, round(track.height(x) + 8, 2), TRIGGER,
                                 [{"type": "CheckPoint"}]))
    fx = track.finish
    children.append(_trigger("Finish", "checkPoint", fx, round(track.height(fx) + 8, 2), TRIGGER,
                             [{"type": "CheckPoint", "EndArea": True, "isFinish": True}]))
    return {"name": "Checkpoints", "children": children}


def _death_zones(track):
    """The death zone sits apart from the checkpoints: every child of "Checkpoints"
    owns a ghost segment, and one numbered last by x would stop the ghost before it."""
    low = min(y for _, y in track.ground)
    span = track.length + BACK_GROUND + RUN_OUT
    mid = round(-BACK_GROUND + span / 2, 1)
    return {"name": "DeathZones", "children": [
        _trigger("DeathZone", "checkPoint", mid, round(low - 40, 2), [round(span + 40, 1), 10, 60],
                 [{"type": "CheckPoint", "Fall": True}])]}


def _cans(track):
    return {"name": "FuelCans", "children": [
        _trigger(f"Fuel{i}", "Untagged", x, round(track.height(x) + 3, 2), CAN,
                 [{"type": "FuelController", "fullFuel": ""}])
        for i, x in enumerate(track.cans, 1)]}


def _quest_parent(rec, track):
    """The parent object the location's quest shows while it is armed."""
    kind = rec["quest_Type"]
    if kind == "None":
        return None
    parent = {"name": kind, "children": []}
    if kind == "Keys":
        # Keys sit between the checkpoints, low enough for any car to take.
        n = max(1, int(rec["quest_ValMax"]))
        for i in range(n):
            x = round(START_FLAT + (track.finish - START_FLAT) * (i + 0.5) / n, 1)
            parent["children"].append(_trigger(f"Key{i + 1}", "Untagged", x, round(track.height(x) + 3, 2), CAN,
                                               [{"type": "KeyObj"}]))
    elif kind == "Push":
        # A light crate on the start flat: the car shoves it on towards the checkpoints.
        x = START_FLAT - 12
        parent["children"].append({
            "name": "Crate", "position": [x, round(track.height(x) + 0.6, 2), 0],
            "components": [
                {"type": "Rigidbody", "mass": 15, "drag": 0.1, "angularDrag": 0.5},
                {"type": "BoxCollider", "size": [1.2, 1.2, 1.2]},
                {"type": "HealthController", "hpMax": 1000, "isFootball": True},
            ]})
    return parent


def first_crest(track):
    """x of the first hill top past the start flat (the middle of the track on flat ground)."""
    pts = track.points
    for (_, y0), (x1, y1), (_, y2) in zip(pts, pts[1:], pts[2:]):
        if x1 > START_FLAT and y1 > 0.5 and y1 >= y0 and y1 > y2:
            return x1
    return round(track.length / 2, 1)


def coin(name, x, y, reward, path):
    """One coin: a trigger that pays `reward` into the run's safe trick money."""
    return {"name": name, "position": [x, y, 0], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": COIN},
        {"type": "MoneyObj", "go_Money": {"ref": path + "/Coin"}, "go_Particle": [{"ref": path + "/Sparkle"}],
         "reward": reward}],
        "children": [{"name": "Coin", "components": [{"type": "Renderer", "materialName": "coin"}]},
                     {"name": "Sparkle", "active": False, "components": [
                         {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 1,
                          "emissionRate": 60}]}]}


def _coins(track):
    """A row of coins on the start flat and a row of richer ones over the first crest."""
    children = []
    count, value, gap = START_COINS
    first = START_FLAT - 6 - gap * (count - 1)
    rows = [(first, count, value, gap)]
    count, value, gap = CREST_COINS
    rows.append((first_crest(track) - gap * (count - 1) / 2, count, value, gap))
    for start, count, value, gap in rows:
        for i in range(count):
            x = round(start + gap * i, 1)
            name = f"Coin{len(children) + 1}"
            children.append(coin(name, x, round(track.height(x) + COIN_HEIGHT, 2), value, "Coins/" + name))
    return {"name": "Coins", "children": children}


def _prop(k, p, track):
    """One prop of a location at its x, on the ground there."""
    x = float(p["x"])
    ground = track.height(x)
    kind = p["kind"]
    if kind == "crate":
        # A solid crate on a kinematic body: the car bursts it and drives on.
        name = f"Crate{k}"
        path = "Props/" + name
        return {"name": name, "position": [x, round(ground + 0.5, 2), 0], "components": [
            {"type": "Rigidbody", "mass": 20, "isKinematic": True},
            {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "Renderer", "materialName": "crate"},
            {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 1, "emissionRate": 60},
            {"type": "AudioSource"},
            {"type": "DestController", "destr": {"ref": path}, "mr": {"ref": path}, "mc": {"ref": path},
             "audio": {"ref": path}, "d": "crate_burst", "money": int(p.get("money", 5)), "isCrate": True}]}
    if kind == "pickup":
        name = f"Pickup{k}"
        path = "Props/" + name
        return {"name": name, "position": [x, round(ground + 3, 2), 0], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": CAN},
            {"type": "DestController", "isTrigger": True, "isDestroy": True, "timerDestroy": 1,
             "money": int(p.get("money", 20)), "go_ForDisable": {"ref": path + "/Coin"},
             "tr_particle": {"ref": path + "/Sparkle"}}],
            "children": [{"name": "Coin", "components": [{"type": "Renderer", "materialName": "coin"}]},
                         {"name": "Sparkle", "active": False}]}
    if kind == "pumpkin":
        name = f"Pumpkin{k}"
        path = "Props/" + name
        return {"name": name, "position": [x, round(ground + 3, 2), 0], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": CAN},
            {"type": "PumpkinController", "part": {"ref": path + "/Burst"}}],
            "children": [{"name": "Burst", "active": False, "components": [
                {"type": "ParticleSystem", "loop": False, "duration": 2, "emissionRate": 80}]}]}
    if kind == "lift":
        # A kinematic floor at the bottom of the pit: walls box the car in, it
        # rides up `rise` to the ledge and the wall on the ledge's side opens.
        name = f"Lift{k}"
        path = "Props/" + name
        rise = float(p.get("rise", 6))
        bottom = round(ground - 0.25, 2)
        wall = {"type": "BoxCollider", "size": [0.4, 4, 30]}
        return {"name": name, "position": [x, bottom, 0], "components": [
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 500},
            {"type": "Elevator", "time": float(p.get("time", 3)), "posY_Finish": round(bottom + rise, 2),
             "border": {"ref": path + "/Border"}, "borderRight": {"ref": path + "/BorderRight"}}],
            "children": [
                # The sensor lies at the far end, so the car is wholly on the floor when the walls go up.
                {"name": "Sensor", "position": [LIFT_WIDTH / 2 - 1.6, 1.75, 0], "components": [
                    {"type": "BoxCollider", "isTrigger": True, "size": [2, 3, 30]}]},
                {"name": "Floor", "components": [{"type": "BoxCollider", "size": [LIFT_WIDTH, 0.5, 30]},
                                                 {"type": "Renderer", "materialName": "crate"}]},
                {"name": "Border", "active": False, "position": [-LIFT_WIDTH / 2 + 0.2, 2.25, 0],
                 "components": [wall]},
                {"name": "BorderRight", "active": False, "position": [LIFT_WIDTH / 2 - 0.4, 2.25, 0],
                 "components": [wall]}]}
    if kind == "platform":
        # A kinematic floor at the bottom of a walled pocket: a car driving on sets
        # it rising `rise` at `speed` up to the ledge, where it stays.
        name = f"Platform{k}"
        rise = float(p.get("rise", 5))
        bottom = round(ground - 0.25, 2)
        return {"name": name, "position": [x, bottom, 0], "components": [
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 500},
            {"type": "Dynamic_Platform", "speed": float(p.get("speed", 2)), "pos_Finish": [x, round(bottom + rise, 2), 0]}],
            "children": [
                {"name": "Sensor", "position": [0, 1.75, 0], "components": [
                    {"type": "BoxCollider", "isTrigger": True, "size": [LIFT_WIDTH, 3, 30]}]},
                # The floor reaches under the pit's far wall, so at the top it meets the
                # ledge with no notch for the front wheels to drop into.
                {"name": "Floor", "position": [0.25, 0, 0], "components": [
                    {"type": "BoxCollider", "size": [LIFT_WIDTH + 0.5, 0.5, 30]},
                    {"type": "Renderer", "materialName": "crate"}]}]}
    if kind == "bridge":
        # A narrow deck over a ravine. The start end switches the car's collision
        # spheres off as they come on, the far end on again as the car leaves it.
        name = f"Bridge{k}"
        length = float(p.get("length", 15))
        x1 = x + length
        y0, y1 = track.height(x), track.height(x1)
        angle = math.atan2(y1 - y0, length)
        thick = 0.5
        cx = (x + x1) / 2 + math.sin(angle) * thick / 2
        cy = (y0 + y1) / 2 - math.cos(angle) * thick / 2
        end = [2, 20, 30]
        return {"name": name, "position": [x, round(y0, 2), 0], "children": [
            {"name": "Deck", "position": [round(cx - x, 3), round(cy - y0, 3), 0],
             "rotation": [0, 0, round(math.degrees(angle), 3)], "components": [
                {"type": "BoxCollider", "size": [round(math.hypot(length, y1 - y0), 3), thick, 6]},
                {"type": "Renderer", "materialName": "crate"}]},
            {"name": "Start", "position": [0, 8, 0], "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": end}, {"type": "Dynamic_Bridge", "isStart": True}]},
            {"name": "End", "position": [length, round(y1 - y0 + 8, 2), 0], "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": end}, {"type": "Dynamic_Bridge", "isStart": False}]}]}
    if kind == "dirt":
        # A stretch of loose dirt: the wheels in it take its grip, and its surface
        # (a skin of "Dirt" just over the ground) is what a car drifts on.
        name = f"Dirt{k}"
        length = float(p.get("length", 40))
        at = [round(x + length / 2, 1), round(ground + 2, 2)]
        line = [x] + [px for px, _ in track.points if x < px < x + length] + [x + length]
        skin = [[round(px - at[0], 2), round(track.height(px) + DIRT_SKIN - at[1], 3)] for px in line]
        return {"name": name, "position": [at[0], at[1], 0], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [length, 8, 30]}, {"type": "Dirt"},
            {"type": "ParticleSystem", "emissionRate": 15}],
            "children": [{"name": "Surface", "components": [
                {"type": "TrackProfileCollider", "points": skin, "depth": 30, "thickness": 0.5,
                 "material": "Dirt"}]}]}
    if kind == "jumppad":
        # A pad on the ground that launches the car up each time it drives on.
        name = f"JumpPad{k}"
        return {"name": name, "position": [x, round(ground + 1, 2), 0], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [3, 2, 30]},
            {"type": "Dynamic_Jump", "force": float(p.get("force", 9000))},
            {"type": "Renderer", "materialName": "crate"}]}
    if kind == "updraft":
        # A column of rising air: its parent's up, in the car's own frame, while the car is inside.
        name = f"Updraft{k}"
        return {"name": name, "position": [x, round(ground, 2), 0], "children": [
            {"name": "Zone", "position": [0, 3, 0], "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [float(p.get("width", 6)), 6, 30]},
                {"type": "Dynamic_Air", "force": float(p.get("force", 12))},
                {"type": "ParticleSystem", "emissionRate": 40}]}]}
    if kind == "rock":
        # A boulder floating and turning slowly behind the track.
        name = f"Rock{k}"
        return {"name": name, "position": [x, round(ground + float(p.get("height", 6)), 2), float(p.get("z", 12))],
                "components": [{"type": "Renderer", "materialName": "rock"}, {"type": "gravityRotation"},
                               {"type": "rot"}]}
    if kind == "dust":
        # A dust cloud that rides along with the player's car.
        name = f"Dust{k}"
        return {"name": name, "position": [x, round(ground, 2), 0], "components": [
            {"type": "ParticleSystem", "emissionRate": 25}, {"type": "target"}]}
    if kind == "decor":
        # Two buttons that hide the props named in "objects" and bring them back.
        name = f"Decor{k}"
        path = "Props/" + name
        gos = [{"ref": "Props/" + o} for o in p["objects"]]
        return {"name": name, "position": [x, round(ground, 2), 0], "components": [
            {"type": "ChangeActiveGOs", "GOs": gos, "btnHide": {"ref": path + "/btnHide"},
             "btnView": {"ref": path + "/btnView"}, "show": True}],
            "children": [
                {"name": "btnHide", "components": [{"type": "Button", "onClick": [
                    {"target": {"ref": path}, "method": "ChangeActive", "arg": False}]}]},
                {"name": "btnView", "active": False, "components": [{"type": "Button", "onClick": [
                    {"target": {"ref": path}, "method": "ChangeActive", "arg": True}]}]}]}
    raise ValueError(f"unknown prop kind {kind!r}")


def _props(track):
    if not track.props:
        return None
    return {"name": "Props", "children": [_prop(k, p, track) for k, p in enumerate(track.props, 1)]}


def scene(template, rec, track):
    """A location scene: the template's objects with this location's ground,
    checkpoints, finish, death zone and cans; the template's water is left out
    (no location crosses water); the quest parent is added when the location
    has a quest."""
    out = {"name": rec["sceneName"], "objects": []}
    for obj in template["objects"]:
        name = obj.get("name")
        if name == "Ground":
            g = json.loads(json.dumps(obj))
            for comp in g["components"]:
                if comp.get("type") == "TrackProfileCollider":
                    comp["points"] = [[x, y] for x, y in track.ground]
            out["objects"].append(g)
        elif name == "Respawn":
            r = json.loads(json.dumps(obj))
            r["position"] = [0, round(track.height(0) + 0.5, 2), 0]
            out["objects"].append(r)
        elif name == "Checkpoints":
            out["objects"].append(_checkpoints(track))
            out["objects"].append(_death_zones(track))
        elif name == "FuelCans":
            out["objects"].append(_cans(track))
        elif name == "Water":
            continue
        else:
            out["objects"].append(json.loads(json.dumps(obj)))
    out["objects"].append(_coins(track))
    quest = _quest_parent(rec, track)
    if quest:
        out["objects"].append(quest)
    props = _props(track)
    if props:
        out["objects"].append(props)
    return out
