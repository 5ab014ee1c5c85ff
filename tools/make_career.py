#!/usr/bin/env python3
"""Writes the career catalogue and the location scenes from one description.

    tools/make_career.py            # catalogue + scenes
    tools/make_career.py --check    # fail when the committed output differs

Input:  data/levels/career.json   areas and their locations, each with a compact
                                  track description (seed, length, hills, ramps)
                                  and "drive", the seconds the scripted driver
                                  took to its finish (the par time follows from it)
Output: data/catalogue/areas.json, data/catalogue/locations.json,
        data/scenes/<sceneName>.json for every location not marked "handMadeScene"
        (the scene name defaults to the location id), and the generated levels
        level_3..level_5 with their road block templates (tools/generated_levels.py).

Everything is deterministic: the same description gives byte-identical files.
"""
import argparse
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DESIGN = os.path.join(ROOT, "data", "levels", "career.json")
CATALOGUE = os.path.join(ROOT, "data", "catalogue")
SCENES = os.path.join(ROOT, "data", "scenes")
TEMPLATES = os.path.join(ROOT, "data", "templates")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import career_track  # noqa: E402
import generated_levels  # noqa: E402

QUEST_DESC = {"Flips": "questFlips", "Keys": "questKeys", "HP": "questHP", "Push": "questPush"}


def location_record(area_num, loc, track):
    lid = f"Location_{area_num}_{loc['n']}"
    quest = loc.get("quest")
    rec = {
        "Id": lid,
        "icon_": f"loc_{area_num}_{loc['n']}",
        "displayName_": loc["displayName_"],
        "sceneName": loc.get("sceneName", lid),
        "time": track.par_time,
        "posInMap": [loc["n"] * 250.0, 0.0],
        "carForStar": loc["carForStar"],
        "weather": loc["weather"],
        "price": loc["price"],
        "quest_Type": quest["type"] if quest else "None",
        "quest_Img": f"quest_{quest['type']}" if quest else "",
        "quest_Desc": QUEST_DESC[quest["type"]] if quest else "",
        "quest_Exp": quest.get("exp", 0) if quest else 0,
        "quest_Money": quest.get("money", 0) if quest else 0,
        "quest_ValMax": quest.get("max", 0) if quest else 0,
        "quest_Koef": quest.get("koef", 1.0) if quest else 1.0,
        "bestTime": 0,
        "bestTime_Reward_Car": loc.get("rewardCar", ""),
        # The level map runs left to right through every area, nine items per area.
        "levelMapPos": [((area_num - 1) * 9 + loc["n"] - 1) * 420.0, 160.0 * (loc["n"] % 3)],
        "isDanger": bool(loc.get("isDanger", False)),
    }
    return rec


def dump(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


def build(design, template):
    files = {}
    areas, locations = [], []
    for area in design["areas"]:
        area_num = int(area["Id"].split("_")[1])
        ids = []
        for loc in area["locations"]:
            track = career_track.Track(area_num, loc)
            rec = location_record(area_num, loc, track)
            locations.append(rec)
            ids.append(rec["Id"])
            # A location may play a hand-made level scene instead of a generated one.
            if template is not None and not loc.get("handMadeScene"):
                files[os.path.join(SCENES, rec["sceneName"] + ".json")] = dump(
                    career_track.scene(template, rec, track))
        areas.append({
            "Id": area["Id"],
            "icon_": "area_" + str(area_num),
            "displayName_": area["displayName_"],
            "price_Money": area["price_Money"],
            "price_Real": area.get("price_Real", 0),
            "locations": ids,
        })
    if template is not None:
        generated = generated_levels.build(template)
        for name, obj in generated["scenes"].items():
            files[os.path.join(SCENES, name + ".json")] = dump(obj)
        for name, obj in generated["templates"].items():
            files[os.path.join(TEMPLATES, name + ".json")] = dump(obj)
    files[os.path.join(CATALOGUE, "areas.json")] = dump({"version": 1, "areas": areas})
    files[os.path.join(CATALOGUE, "locations.json")] = dump({"version": 1, "locations": locations})
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    ap.add_argument("--template", default=os.path.join(SCENES, career_track.TEMPLATE_SCENE + ".json"),
                    help="level scene whose objects every location scene starts from")
    args = ap.parse_args()
    with open(DESIGN, encoding="utf-8") as f:
        design = json.load(f)
    template = None
    if os.path.exists(args.template):
        with open(args.template, encoding="utf-8") as f:
            template = json.load(f)
    else:
        print(f"make_career: no template scene {args.template}; writing the catalogue only", file=sys.stderr)
    files = build(design, template)
    stale = []
    for path, text in sorted(files.items()):
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            stale.append(os.path.relpath(path, ROOT))
            if not args.check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
    if args.check and stale:
        print("make_career: out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    print(f"make_career: {len(files)} files, {len(stale)} {'stale' if args.check else 'written'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
