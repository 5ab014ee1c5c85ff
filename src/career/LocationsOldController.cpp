/*
 * Turns the listed levels' open flags and records into one text and merges such a text back into
 * the progress store. GetDataAsString and Load share the same field order and the same scene-based
 * store keys, so either side can change only together with the other.
 */
#include "career/LocationsOldController.h"

#include "core/TextTokens.h"
#include "core/stores/ProgressStore.h"

#include <algorithm>
#include <limits>
#include <set>

DUSTLINE_COMPONENT(LocationsOldController)

void LocationsOldController::Awake() { Singleton::KeepFirst(instance, this); }

void LocationsOldController::Describe(FieldVisitor& f) { f("listScenesName", listScenesName); }

std::string LocationsOldController::GetDataAsString() const {
  std::vector<std::string> parts;
  for (const std::string& scene : listScenesName) {
    parts.push_back(scene + "," + TextTokens::BoolText(ProgressStore::GetBool("open" + scene, false)) + "," +
                    std::to_string(ProgressStore::GetInt("record" + scene, 0)));
  }
  return TextTokens::Join(parts, "/");
}

void LocationsOldController::Load(const std::string& given) {
  if (given.size() > kMaxTextBytes) {
    Log::Warning("LocationsOldController: a \"LocationsOld\" text of {} bytes ignored", given.size());
    return;
  }
  // Two commas and a one-letter scene name already take 3 characters, so a shorter text cannot
  // hold an entry.
  const std::string text = given.size() < 3 ? GetDataAsString() : given;
  // Remembers the names already reported, so a name repeated in the text is logged once per call.
  std::set<std::string> unknown;
  for (const std::string& entry : TextTokens::Split(text, '/')) {
    const std::vector<std::string> fields = TextTokens::Split(entry, ',');
    if (fields.size() < 3) continue;
    const std::string& scene = fields[0];
    // The names become store keys: only the designer's own levels.
    if (std::find(listScenesName.begin(), listScenesName.end(), scene) == listScenesName.end()) {
      if (unknown.insert(scene).second) Log::Warning("LocationsOldController: \"{}\" is no old level; skipped", scene);
      continue;
    }
    // Never taken back, never lowered: another device's save may know less.
    if (std::optional<bool> open = TextTokens::ParseBool(fields[1])) {
      ProgressStore::SetBool("open" + scene, ProgressStore::GetBool("open" + scene, false) || *open);
    }
    // A stored 612 stays when the text says 500 and becomes 700 when it says 700. A bad number
    // skips only the record; the entry's open flag has been merged by then.
    if (std::optional<int32_t> record = TextTokens::ParseInt(fields[2]); record && *record >= 0) {
      ProgressStore::SetInt("record" + scene, std::max(ProgressStore::GetInt("record" + scene, 0), *record));
    }
  }
}
