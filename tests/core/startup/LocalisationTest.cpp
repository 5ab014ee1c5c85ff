/*
 * Covers the language service from choosing a language to showing its texts, then the table
 * reader, then the shipped data. Localisation picks its language and loads the table while it is
 * being created, so the stored choice, system language and table folder must be set before Make().
 * A language change is stored, loaded into the table and passed on to the visible TransliteText
 * labels. The later tests read files directly: small ones written to a temporary folder for the
 * parser's rules, and the shipped tables and content for completeness.
 */
#include "core/Localisation.h"
#include "core/StringExtensions.h"
#include "core/TransliteText.h"
#include "core/UIController1.h"
#include "core/stores/SettingsStore.h"
#include "platform/ui.h"
#include "core/startup/StartupFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>

namespace {

struct LocalisationTest : StartupFixture {
  Localisation* Make() { return Spawn<Localisation>("Localisation"); }
};

TEST_F(LocalisationTest, FirstStartTakesTheSystemLanguageAndStoresIt) {
  // Three system languages share Russian, while one without a table, such as Swedish, and an
  // unknown one fall back to English.
  const std::pair<const char*, const char*> cases[] = {
      {"Ukrainian", "ru"}, {"Belarusian", "ru"}, {"Russian", "ru"}, {"Swedish", "en"}, {"English", "en"},
      {"French", "fr"},    {"German", "de"},     {"Italian", "it"}, {"Japanese", "ja"}, {"Korean", "ko"},
      {"Polish", "pl"},    {"Portuguese", "pt"}, {"Spanish", "es"}, {"Turkish", "tr"}, {"Unknown", "en"},
  };
  for (const auto& [system, code] : cases) {
    SCOPED_TRACE(system);
    Restart();
    // Set after Restart() and before Make(), since the new service reads it on creation.
    Device::SetSystemLanguage(system);
    Localisation* l = Make();
    EXPECT_EQ(l->lang, code);
    // The default "none" is no language code, so a match proves that the choice was written.
    EXPECT_EQ(SettingsStore::GetString("lang", "none"), code);
    EXPECT_EQ(l->langManager->CurrentLanguage(), code);
  }
}

TEST_F(LocalisationTest, StoredChoiceWinsOverTheSystemLanguage) {
  SettingsStore::SetString("lang", "pl");
  Device::SetSystemLanguage("Russian");
  EXPECT_EQ(Make()->lang, "pl");
  EXPECT_EQ(SettingsStore::GetString("lang"), "pl");
}

TEST_F(LocalisationTest, StoredUnknownLanguageShowsEnglishWithoutRewritingThenStepsToSpanish) {
  SettingsStore::SetString("lang", "sv");
  Localisation* l = Make();
  EXPECT_EQ(l->lang, "en");
  // The fallback is for display only: the store keeps "sv" until the player presses the button.
  // That press steps on from the English shown, en to es, and only then overwrites it.
  EXPECT_EQ(SettingsStore::GetString("lang"), "sv");
  l->ChoseLang();
  EXPECT_EQ(l->lang, "es");
  EXPECT_EQ(SettingsStore::GetString("lang"), "es");
}

TEST_F(LocalisationTest, ChoseLangWalksTheWholeCycle) {
  SettingsStore::SetString("lang", "ru");
  Localisation* l = Make();
  // Eleven languages starting after ru, then de again to show the wrap.
  const char* expected[] = {"de", "fr", "en", "es", "ja", "tr", "ko", "pl", "it", "pt", "ru", "de"};
  for (const char* code : expected) {
    l->ChoseLang();
    EXPECT_EQ(l->lang, code);
    EXPECT_EQ(SettingsStore::GetString("lang"), code);
    EXPECT_EQ(l->langManager->CurrentLanguage(), code);
  }
}

TEST_F(LocalisationTest, MissingKeyShowsItselfAndAnEmptyKeyShowsNothing) {
  SettingsStore::SetString("lang", "de");
  Localisation* l = Make();
  EXPECT_EQ(l->GetText("finish"), "Ziel!");
  // GetText falls back to the key itself, so a missing translation stays visible on screen.
  EXPECT_EQ(l->GetText("noSuchKey"), "noSuchKey");
  EXPECT_EQ(l->GetText(""), "");
  // The raw table answer has no fallback of its own.
  EXPECT_EQ(StringExtensions::Localize("finish"), "Ziel!");
  EXPECT_EQ(StringExtensions::Localize("noSuchKey"), "");
}

TEST_F(LocalisationTest, LabelsTakeTheirKeyFromTheirTextAndFollowALanguageChange) {
  SettingsStore::SetString("lang", "en");
  Localisation* l = Make();
  GameObject* label = GameObject::Create("Reason");
  // The text is set before TransliteText is added, because the component takes its key from it
  // while being added; no frame runs in between.
  label->AddComponent<Text>()->text = "crash";
  auto* tt = label->AddComponent<TransliteText>();
  EXPECT_EQ(tt->key, "crash");
  EXPECT_EQ(label->GetComponent<Text>()->text, "Crashed!");

  // A hidden label is not re-texted during the change, but localises when it shows again.
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->AddComponent<Text>()->text = "finish";
  // Added while the object is still active, so the label already reads "Finish!" when it is hidden
  // and keeps that through the change to Spanish.
  hidden->AddComponent<TransliteText>();
  hidden->SetActive(false);

  // The language button finds the service when its scene starts.
  auto* button = Spawn<UIController1>("LangButton");
  Engine::StepFrames(1);
  button->ChoseLang();  // en -> es
  EXPECT_EQ(l->lang, "es");
  EXPECT_EQ(label->GetComponent<Text>()->text, "¡Accidente!");
  EXPECT_EQ(hidden->GetComponent<Text>()->text, "Finish!");
  hidden->SetActive(true);
  EXPECT_EQ(hidden->GetComponent<Text>()->text, "¡Meta!");
}

TEST_F(LocalisationTest, ALaterCopyRemovesOnlyItsOwnComponent) {
  Localisation* first = Make();
  GameObject* other = GameObject::Create("Other");
  // A second component on the same object, there to show that only the extra Localisation goes. A
  // later CheckInternet copy takes its whole object with it.
  other->AddComponent<Text>();
  other->AddComponent<Localisation>();
  Engine::StepFrames(1);
  EXPECT_EQ(Localisation::instance.Get(), first);
  EXPECT_FALSE(other->IsDestroyed());
  EXPECT_EQ(other->GetComponent<Localisation>(), nullptr);
  EXPECT_NE(other->GetComponent<Text>(), nullptr);
}

TEST_F(LocalisationTest, ABrokenTableLeavesEveryLabelOnItsKey) {
  const auto dir = std::filesystem::temp_directory_path() / "dustline_localisation_broken";
  std::filesystem::create_directories(dir);
  // The number 5 is not a text, so the table is refused and lookups fall back to their keys. The
  // temporary stream closes at the end of the statement, so the file is complete before it is
  // read.
  std::ofstream(dir / "en.json") << "{\"version\": 1, \"texts\": {\"crash\": 5}}";
  Localisation::tableDirectory = dir.string();
  SettingsStore::SetString("lang", "en");
  LogCapture log;
  Localisation* l = Make();
  EXPECT_TRUE(log.Contains("is not a string", LogLevel::Error));
  EXPECT_EQ(l->GetText("crash"), "crash");
  // Another language without a file: logged, keys shown.
  l->ChoseLang();
  EXPECT_EQ(l->GetText("finish"), "finish");
  std::filesystem::remove_all(dir);
}

// A feature's texts stand in a part file of the language's folder; a key given twice is refused.
TEST(LocalisationTable, ReadsThePartFilesOfALanguageAndRefusesARepeatedKey) {
  const auto dir = std::filesystem::temp_directory_path() / "dustline_localisation_parts";
  // Cleared first because an aborted run could leave shop.json behind, and its repeated key would
  // make the first SetLanguage fail.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "en");
  std::ofstream(dir / "en.json") << R"({"version": 1, "texts": {"crash": "Crashed!"}})";
  std::ofstream(dir / "en" / "hub.json") << R"({"version": 1, "texts": {"hub_title": "Garage"}})";
  LocalisationTable table(dir.string());
  EXPECT_TRUE(table.SetLanguage("en"));
  EXPECT_EQ(table.GetText("crash"), "Crashed!");
  EXPECT_EQ(table.GetText("hub_title"), "Garage");

  std::ofstream(dir / "en" / "shop.json") << R"({"version": 1, "texts": {"crash": "Again"}})";
  LogCapture log;
  // Setting the same language again reads the folder anew and finds the added file. The refusal
  // empties the table, so the texts loaded a moment ago are gone too.
  EXPECT_FALSE(table.SetLanguage("en"));
  EXPECT_TRUE(log.Contains("already in an earlier file", LogLevel::Error));
  EXPECT_EQ(table.Count(), 0u);
  std::filesystem::remove_all(dir);
}

TEST(LocalisationTable, RejectsFilesThatAreNotTables) {
  // Each text breaks one rule: empty input, a root that is not an object, version missing, wrong
  // or given as a string, texts missing or not an object, a null value, and JSON cut off before
  // its end.
  const char* bad[] = {"", "[]", "{\"texts\": {}}", "{\"version\": 2, \"texts\": {}}",
                       "{\"version\": 1}", "{\"version\": 1, \"texts\": []}", "{\"version\": 1, \"texts\": {\"a\": null}}",
                       "{\"version\": 1, \"texts\": {\"a\": \"b\"", "{\"version\": \"1\", \"texts\": {}}"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // Starts with a stale entry to show that a failed Parse empties the map instead of leaving old
    // texts in it.
    std::map<std::string, std::string> out{{"stale", "x"}};
    std::string error;
    EXPECT_FALSE(LocalisationTable::Parse(text, out, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(out.empty());
  }
  LocalisationTable table;
  LogCapture log;
  // A code that contains a path is refused, and the table stays empty.
  EXPECT_FALSE(table.SetLanguage("../en"));
  EXPECT_EQ(table.Count(), 0u);
}

// --- the shipped tables ---

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as stored, without newline translation.
  std::ifstream file(path, std::ios::binary);
  std::stringstream s;
  s << file.rdbuf();
  return s.str();
}

std::map<std::string, std::string> ShippedTable(const std::string& code) {
  std::map<std::string, std::string> texts;
  std::string error;
  // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void. After a
  // failure the caller gets whatever was read.
  EXPECT_TRUE(LocalisationTable::ReadLanguage(LocalisationTable::DefaultDirectory(), code, texts, error))
      << code << ": " << error;
  return texts;
}

TEST(ShippedLocalisation, EveryLanguageTranslatesEveryKeyWithTheSamePlaceholders) {
  const auto english = ShippedTable("en");
  // An empty English table would leave nothing to compare with, so the test stops here.
  ASSERT_FALSE(english.empty());
  for (const char* code : Localisation::languages) {
    SCOPED_TRACE(code);
    const auto table = ShippedTable(code);
    std::set<std::string> keys, englishKeys;
    for (const auto& [k, v] : table) keys.insert(k);
    for (const auto& [k, v] : english) englishKeys.insert(k);
    // Comparing whole key sets reports both missing and surplus keys.
    EXPECT_EQ(keys, englishKeys);
    for (const auto& [key, text] : table) {
      EXPECT_FALSE(text.empty()) << key;
      const auto en = english.find(key);
      // The set comparison above has already reported such a key, and there is no English text to
      // count against.
      if (en == english.end()) continue;
      // Only the number of percent signs is compared: "%d of %d" needs two in each language, but
      // their order and types are not checked.
      EXPECT_EQ(std::count(text.begin(), text.end(), '%'), std::count(en->second.begin(), en->second.end(), '%'))
          << key;
      // rfind from position 0 is a prefix test. Keys starting with "sovet" must differ from the
      // English text; other keys may match it, as some words are the same in both languages.
      if (std::string(code) != "en" && key.rfind("sovet", 0) == 0) {
        EXPECT_NE(text, en->second) << key;
      }
    }
  }
}

// Every localisation key the content names has a text.
TEST(ShippedLocalisation, KeysNamedByTheContentAreInTheTables) {
  const auto english = ShippedTable("en");
  // The table folder's parent also holds the catalogue and scenes folders read below.
  const std::filesystem::path data = std::filesystem::path(LocalisationTable::DefaultDirectory()).parent_path();
  std::set<std::string> keys;
  // A std::function, because the lambda calls itself to walk nested objects and arrays.
  std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& node) {
    if (node.is_object()) {
      for (const auto& [field, value] : node.items()) {
        // A displayName counts as a key only in an object that also has a crateName; elsewhere it
        // is not checked.
        const bool localised = field == "upgradeName" || field == "upgradeDesc" || field == "bonusName" ||
                               field == "quest_Desc" || (field == "displayName" && node.contains("crateName"));
        if (localised && value.is_string() && !value.get<std::string>().empty()) keys.insert(value.get<std::string>());
        collect(value);
      }
    } else if (node.is_array()) {
      for (const auto& v : node) collect(v);
    }
  };
  for (const char* folder : {"catalogue", "scenes"}) {
    for (const auto& entry : std::filesystem::directory_iterator(data / folder)) {
      if (entry.path().extension() != ".json") continue;
      // With exceptions turned off, a file that does not parse comes back as discarded and is
      // skipped.
      const auto doc = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
      if (!doc.is_discarded()) collect(doc);
    }
  }
  // Guards against passing with nothing checked, for instance if the field names above no longer
  // match the content.
  EXPECT_FALSE(keys.empty());
  for (const auto& key : keys) EXPECT_TRUE(english.count(key)) << key;
}

}  // namespace
