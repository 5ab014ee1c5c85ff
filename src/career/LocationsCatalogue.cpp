/*
 * Builds the career's areas and locations from two JSON texts, checking each record on the way.
 * LoadDefault picks the catalogue directory, LoadFromDirectory reads both files, and LoadFromTexts
 * does the parsing, so it can also be called with texts that come from elsewhere. Locations are
 * read first into a map by id; the areas then pick theirs from it and share the same objects. A
 * bad record is reported through Reader and skipped or repaired while the rest still loads, but an
 * unreadable file or a wrong top-level shape gives an empty career.
 */
#include "career/LocationsCatalogue.h"

#include "platform/log.h"
#include "platform/local_file.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <set>

#ifndef DUSTLINE_DATA_DIR
#define DUSTLINE_DATA_DIR "data"
#endif

namespace {

using Json = nlohmann::json;

// An empty string means no override, and ContentRoot then falls back to DUSTLINE_DATA_DIR. As a
// function-local static it is built on first use, so it does not depend on the order in which
// other statics are initialised.
std::string& RootOverride() {
  static std::string root;
  return root;
}

// A missing file returns false without a message here, since LoadFromDirectory reports the
// failure; other read errors are logged with their reason. `out` changes only on success.
bool ReadFile(const std::string& path, std::string& out) {
  LocalFile::Result file = LocalFile::Read(path, LocalFile::kContentBytes);
  if (!file.Ok()) {
    if (file.error != LocalFile::Error::Missing) Log::Error("LocationsCatalogue: {} is {}", path, file.Why());
    return false;
  }
  out = std::move(*file.bytes);
  return true;
}

// Collects the problems of one load. `errors` is not owned and may be null; when given, it
// receives the messages without the origin, which goes only to the log.
struct Reader {
  std::string origin;
  std::vector<std::string>* errors;

  void Fail(const std::string& what) {
    Log::Error("LocationsCatalogue: {}: {}", origin, what);
    if (errors) errors->push_back(what);
  }

  // Typed field readers: a present field of the wrong type is an error and keeps the default.
  void Str(const Json& rec, const char* key, std::string& out, const std::string& where) {
    if (!rec.contains(key)) return;
    if (rec[key].is_string()) out = rec[key].get<std::string>();
    else Fail(where + ": field " + key + " is not a text");
  }
  // Takes integers and fractions alike and converts to the field's type, so 2.7 read into an int
  // field becomes 2.
  template <typename N>
  void Num(const Json& rec, const char* key, N& out, const std::string& where) {
    if (!rec.contains(key)) return;
    if (rec[key].is_number()) out = rec[key].get<N>();
    else Fail(where + ": field " + key + " is not a number");
  }
  void Bool(const Json& rec, const char* key, bool& out, const std::string& where) {
    if (!rec.contains(key)) return;
    if (rec[key].is_boolean()) out = rec[key].get<bool>();
    else Fail(where + ": field " + key + " is not a boolean");
  }
  void Vec2(const Json& rec, const char* key, Vector2& out, const std::string& where) {
    if (!rec.contains(key)) return;
    const Json& v = rec[key];
    // The pair is taken whole or not at all: one bad element leaves both coordinates at their
    // defaults.
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
      out = {v[0].get<float>(), v[1].get<float>()};
    } else {
      Fail(where + ": field " + key + " is not a pair of numbers");
    }
  }
  // Accepts a value by its exact name or by its number. `count` is an exclusive limit: with 8, the
  // numbers 0 to 7 pass. It has to match the enum, because the cast itself checks nothing.
  template <typename E>
  void Enum(const Json& rec, const char* key, E& out, const std::map<std::string, E>& names, int count,
            const std::string& where) {
    if (!rec.contains(key)) return;
    const Json& v = rec[key];
    if (v.is_string()) {
      auto it = names.find(v.get<std::string>());
      if (it != names.end()) out = it->second;
      else Fail(where + ": field " + key + " names no value: " + v.get<std::string>());
    } else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < count) {
      out = static_cast<E>(v.get<int>());
    } else {
      Fail(where + ": field " + key + " is out of range");
    }
  }
  // An unknown field does not reject the record. Reporting it brings a misspelt key to light,
  // which would otherwise just leave the real field at its default.
  void Unknown(const Json& rec, const std::set<std::string>& known, const std::string& where) {
    for (auto it = rec.begin(); it != rec.end(); ++it) {
      if (!known.count(it.key())) Fail(where + ": unknown field " + it.key());
    }
  }
};

// A new weather value needs an entry here and a higher count in ReadLocation's call to Enum, or it
// cannot be named or numbered in the catalogue.
const std::map<std::string, WeatherType>& WeatherNames() {
  static const std::map<std::string, WeatherType> names{
      {"Night_Clear", WeatherType::Night_Clear},     {"Morning_Clear", WeatherType::Morning_Clear},
      {"Day_Clear", WeatherType::Day_Clear},         {"Evening_Clear", WeatherType::Evening_Clear},
      {"Night_Rain", WeatherType::Night_Rain},       {"Morning_Rain", WeatherType::Morning_Rain},
      {"Day_Rain", WeatherType::Day_Rain},           {"Evening_Rain", WeatherType::Evening_Rain}};
  return names;
}

const std::map<std::string, QuestType>& QuestNames() {
  static const std::map<std::string, QuestType> names{{"None", QuestType::None},
                                                            {"Flips", QuestType::Flips},
                                                            {"Push", QuestType::Push},
                                                            {"HP", QuestType::HP},
                                                            {"Keys", QuestType::Keys}};
  return names;
}

// Returns null for a record that cannot be used, one with a malformed id or no scene. Other bad
// values are reported and replaced, and the location is kept.
std::shared_ptr<LocationData> ReadLocation(Reader& r, const Json& rec, const std::string& where) {
  static const std::set<std::string> known{
      "Id",          "icon_",      "displayName_", "sceneName",   "time",      "posInMap",
      "carForStar",  "weather",    "price",        "quest_Type",  "quest_Img", "quest_Desc",
      "quest_Exp",   "quest_Money", "quest_ValMax", "quest_Koef", "bestTime",  "bestTime_Reward_Car",
      "levelMapPos", "isDanger"};
  auto loc = std::make_shared<LocationData>();
  // The id is read before the other fields so that their messages can carry it, as in "location #3
  // Location_1_4".
  r.Str(rec, "Id", loc->Id, where);
  std::string at = where + " " + loc->Id;
  r.Unknown(rec, known, at);
  r.Str(rec, "icon_", loc->icon_, at);
  r.Str(rec, "displayName_", loc->displayName_, at);
  r.Str(rec, "sceneName", loc->sceneName, at);
  r.Num(rec, "time", loc->time, at);
  r.Vec2(rec, "posInMap", loc->posInMap, at);
  r.Str(rec, "carForStar", loc->carForStar, at);
  r.Enum(rec, "weather", loc->weather, WeatherNames(), 8, at);
  r.Num(rec, "price", loc->price, at);
  r.Enum(rec, "quest_Type", loc->quest_Type, QuestNames(), 5, at);
  r.Str(rec, "quest_Img", loc->quest_Img, at);
  r.Str(rec, "quest_Desc", loc->quest_Desc, at);
  r.Num(rec, "quest_Exp", loc->quest_Exp, at);
  r.Num(rec, "quest_Money", loc->quest_Money, at);
  r.Num(rec, "quest_ValMax", loc->quest_ValMax, at);
  r.Num(rec, "quest_Koef", loc->quest_Koef, at);
  r.Num(rec, "bestTime", loc->bestTime, at);
  r.Str(rec, "bestTime_Reward_Car", loc->bestTime_Reward_Car, at);
  r.Vec2(rec, "levelMapPos", loc->levelMapPos, at);
  r.Bool(rec, "isDanger", loc->isDanger, at);
  // "Location_" has nine characters, so a length of ten guarantees the character at index 9 that
  // AreaNameOf reads. Searching backwards from position 0 tests the prefix only.
  if (loc->Id.size() < 10 || loc->Id.rfind("Location_", 0) != 0) {
    r.Fail(at + ": location id must read Location_<digit>_<n>");
    return nullptr;
  }
  if (loc->sceneName.empty()) {
    r.Fail(at + ": no sceneName");
    return nullptr;
  }
  if (loc->price < 0) {
    r.Fail(at + ": negative price taken as 0");
    loc->price = 0;
  }
  if (loc->quest_Type != QuestType::None && loc->quest_ValMax <= 0) {
    // The run divides by the target (keys and flips counters, the cargo's
    // health): a quest without one is played as no quest.
    r.Fail(at + ": quest without a target (quest_ValMax <= 0) played as no quest");
    loc->quest_Type = QuestType::None;
  }
  // The finite test is needed as well, because NaN compares false with 0 and would slip past `<
  // 0`. With a par of 0, no run time of zero or more can earn the time star.
  if (!std::isfinite(loc->time) || loc->time < 0) {
    r.Fail(at + ": par time is not a number of seconds; taken as 0");
    loc->time = 0;
  }
  return loc;
}

}  // namespace

void LocationsCatalogue::SetContentRoot(const std::string& dir) { RootOverride() = dir; }

std::string LocationsCatalogue::ContentRoot() {
  return RootOverride().empty() ? std::string(DUSTLINE_DATA_DIR) : RootOverride();
}

LocationsCatalogue::Areas LocationsCatalogue::LoadDefault() {
  return LoadFromDirectory(ContentRoot() + "/catalogue");
}

LocationsCatalogue::Areas LocationsCatalogue::LoadFromDirectory(const std::string& dir) {
  std::string areas, locations;
  // Both files are needed. If the areas cannot be read, the locations are not tried.
  if (!ReadFile(dir + "/areas.json", areas) || !ReadFile(dir + "/locations.json", locations)) {
    Log::Error("LocationsCatalogue: cannot read {}/areas.json and locations.json; the career is empty", dir);
    return {};
  }
  return LoadFromTexts(areas, locations, dir);
}

LocationsCatalogue::Areas LocationsCatalogue::LoadFromTexts(const std::string& areasJson,
                                                            const std::string& locationsJson,
                                                            const std::string& origin,
                                                            std::vector<std::string>* errors) {
  Reader r{origin, errors};
  // The false argument makes a syntax error return a discarded value instead of throwing, which is
  // why is_discarded is tested below.
  Json areasDoc = Json::parse(areasJson, nullptr, false);
  Json locsDoc = Json::parse(locationsJson, nullptr, false);
  // The order of these tests matters: `contains` must pass before the [] lookup, which would add a
  // missing key to a non-const object.
  if (areasDoc.is_discarded() || !areasDoc.is_object() || !areasDoc.contains("areas") ||
      !areasDoc["areas"].is_array()) {
    r.Fail("areas.json is not an object with an \"areas\" array");
    return {};
  }
  if (locsDoc.is_discarded() || !locsDoc.is_object() || !locsDoc.contains("locations") ||
      !locsDoc["locations"].is_array()) {
    r.Fail("locations.json is not an object with a \"locations\" array");
    return {};
  }

  std::map<std::string, std::shared_ptr<LocationData>> byId;
  int index = 0;
  for (const Json& rec : locsDoc["locations"]) {
    // The index counts from 0 and moves on for skipped records too, so the number in a message is
    // the record's place in the array.
    std::string where = "location #" + std::to_string(index++);
    if (!rec.is_object()) {
      r.Fail(where + ": not an object");
      continue;
    }
    auto loc = ReadLocation(r, rec, where);
    if (!loc) continue;
    // emplace leaves an existing entry alone, so the first record with an id wins and a later one
    // is reported and dropped.
    if (!byId.emplace(loc->Id, loc).second) r.Fail(where + ": duplicate id " + loc->Id);
  }

  static const std::set<std::string> knownArea{"Id", "icon_", "displayName_", "price_Money", "price_Real",
                                               "locations"};
  Areas areas;
  std::set<std::string> usedLocations, areaIds;
  index = 0;
  for (const Json& rec : areasDoc["areas"]) {
    std::string where = "area #" + std::to_string(index++);
    if (!rec.is_object()) {
      r.Fail(where + ": not an object");
      continue;
    }
    auto area = std::make_shared<AreaData>();
    r.Str(rec, "Id", area->Id, where);
    std::string at = where + " " + area->Id;
    r.Unknown(rec, knownArea, at);
    r.Str(rec, "icon_", area->icon_, at);
    r.Str(rec, "displayName_", area->displayName_, at);
    r.Num(rec, "price_Money", area->price_Money, at);
    r.Num(rec, "price_Real", area->price_Real, at);
    // "Area_" and one more character make six. AreaNameOf builds names of the same form, which
    // lets the two be compared as plain text below.
    if (area->Id.rfind("Area_", 0) != 0 || area->Id.size() != 6) {
      r.Fail(at + ": area id must read Area_<digit>");
      continue;
    }
    // As with locations, the first area with an id is kept. The insert comes after the id check,
    // so a malformed id does not take up a place in the set.
    if (!areaIds.insert(area->Id).second) {
      r.Fail(at + ": duplicate area");
      continue;
    }
    if (area->price_Money < 0) {
      r.Fail(at + ": negative price taken as 0");
      area->price_Money = 0;
    }
    // An area without a list is still added, with no locations in it.
    if (rec.contains("locations") && rec["locations"].is_array()) {
      for (const Json& id : rec["locations"]) {
        if (!id.is_string()) {
          r.Fail(at + ": a location entry is not an id");
          continue;
        }
        auto it = byId.find(id.get<std::string>());
        if (it == byId.end()) {
          r.Fail(at + ": unknown location " + id.get<std::string>());
          continue;
        }
        // The area in a location's id must agree with the area that lists it: Location_2_1 under
        // Area_1 gives "Area_2" here and is refused.
        if (LocationData::AreaNameOf(it->first) != area->Id) {
          r.Fail(at + ": location " + it->first + " belongs to another area by its id");
          continue;
        }
        // This check comes last so that an entry refused above is not marked as used and can still
        // turn up in the sweep for unlisted locations.
        if (!usedLocations.insert(it->first).second) {
          r.Fail(at + ": location listed twice " + it->first);
          continue;
        }
        // Locations keep the order of the area's own list, not the sorted order of the map. The
        // pointer is shared with byId, so nothing is copied.
        area->locations.push_back(it->second);
      }
    }
    areas.push_back(area);
  }
  // A location that no area took is only reported. It is not part of the result, so its data goes
  // away with byId when the function returns.
  for (const auto& [id, loc] : byId) {
    if (!usedLocations.count(id)) r.Fail("location " + id + " is in no area");
  }
  return areas;
}
