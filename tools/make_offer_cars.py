#!/usr/bin/env python3
"""Writes the car templates the store products and car offers grant.

Each car copies the chassis of a catalogue car of its type and gets its own
settings (name, icon, colour, description in every language). The catalogue
(data/scenes/boot.json, CarsList "cars") lists them after the older cars.

  tools/make_offer_cars.py          write data/templates/<Car>.json
  tools/make_offer_cars.py --check  exit 1 when a written file differs
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TEMPLATES = ROOT / "data" / "templates"

# The chassis each type copies: 0 SUV, 1 truck, 2 tractor, 3 military.
CHASSIS = {0: "DuneRunner", 1: "HaulTruck", 2: "FieldTractor", 3: "ArmyRover"}

# name, type, colour
CARS = [
    ("Sandking", 0, "#E0B040"),
    ("Raptor", 0, "#3060C0"),
    ("Conqueror", 1, "#505860"),
    ("Guardian", 3, "#5A6B3A"),
    ("AmericanTruck", 1, "#B02828"),
    ("MuscleCar", 0, "#E07010"),
    ("Greenwood", 0, "#2E8B57"),
    ("HeavyDuty", 1, "#D0A020"),
    ("BigRadioCar", 1, "#8E44AD"),
    ("LuxaryHMR", 0, "#101010"),
]

# What each type is, in every language of the game.
KIND = {
    0: {"en": "an off-road car", "ru": "внедорожник", "de": "ein Geländewagen", "fr": "un tout-terrain",
        "es": "un todoterreno", "it": "un fuoristrada", "pt": "um fora de estrada", "pl": "samochód terenowy",
        "tr": "bir arazi aracı", "ja": "オフロードカー", "ko": "오프로드 자동차"},
    1: {"en": "a heavy truck", "ru": "тяжёлый грузовик", "de": "ein schwerer Lastwagen", "fr": "un camion lourd",
        "es": "un camión pesado", "it": "un camion pesante", "pt": "um caminhão pesado", "pl": "ciężka ciężarówka",
        "tr": "ağır bir kamyon", "ja": "大型トラック", "ko": "대형 트럭"},
    2: {"en": "a tractor", "ru": "трактор", "de": "ein Traktor", "fr": "un tracteur", "es": "un tractor",
        "it": "un trattore", "pt": "um trator", "pl": "traktor", "tr": "bir traktör", "ja": "トラクター",
        "ko": "트랙터"},
    3: {"en": "a military vehicle", "ru": "военная машина", "de": "ein Militärfahrzeug",
        "fr": "un véhicule militaire", "es": "un vehículo militar", "it": "un veicolo militare",
        "pt": "um veículo militar", "pl": "pojazd wojskowy", "tr": "bir askeri araç", "ja": "軍用車両",
        "ko": "군용 차량"},
}
LANGUAGES = ["ru", "de", "fr", "en", "es", "ja", "tr", "ko", "pl", "it", "pt"]


def build(name, kind, colour):
    source = json.loads((TEMPLATES / (CHASSIS[kind] + ".json")).read_text(encoding="utf-8"))
    source["name"] = name
    for component in source.get("components", []):
        if component.get("type") != "CarSettings":
            continue
        component["name"] = name
        component["typeCar"] = kind
        component["price"] = 50000
        component["isCarOffer"] = True
        component["icon"] = "car_" + name
        component["baseColor"] = colour
        component["desc"] = [{"lang": lang, "desc": name + ": " + KIND[kind][lang]} for lang in LANGUAGES]
    return json.dumps(source, ensure_ascii=False, indent=1) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    catalogue = json.loads((ROOT / "data" / "scenes" / "boot.json").read_text(encoding="utf-8"))
    listed = []
    for obj in catalogue.get("objects", []):
        for component in obj.get("components", []):
            if component.get("type") == "CarsList":
                listed = component.get("cars", [])
    stale = []
    for name, kind, colour in CARS:
        if name not in listed:
            stale.append("boot.json CarsList cars lacks " + name)
        path = TEMPLATES / (name + ".json")
        text = build(name, kind, colour)
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(str(path.relative_to(ROOT)))
        else:
            path.write_text(text, encoding="utf-8")
    if stale:
        print("make_offer_cars: out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
