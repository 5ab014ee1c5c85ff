/*
 * Checks LocalRemoteSettings and LocalRemoteTuning, whose values come from a file or straight from
 * their configuration. Settings arrive only once frames are pumped, and a fetch ends in a call to
 * the updated handlers whether it worked or not. The tests therefore count updates to know when a
 * fetch is over, and only then look at the values.
 */
#include "ServicesFixture.h"

class RemoteSettingsTest : public ServicesTest {
 protected:
  ScratchDir dir;
};

TEST_F(RemoteSettingsTest, AFetchReadsTheFileAndRaisesTheUpdatedEvent) {
  std::string file = dir.Write("remote.json", R"({"Applied": "Test_Bonus,Variant_Bonus_2", "Test_Bonus": "True/0/0/0/Variant_Bonus_2",
                                                 "count": 5, "on": true, "nested": {"x": 1}})");
  LocalRemoteSettingsConfig fromFile;
  fromFile.file = file;
  LocalRemoteSettings settings(fromFile);
  std::vector<RemoteSettingsUpdate> updates;
  settings.AddUpdatedHandler([&](const RemoteSettingsUpdate& u) { updates.push_back(u); });
  EXPECT_EQ(settings.GetCount(), 0) << "nothing before the first fetch arrives";
  // ForceUpdate has not been called yet, so this update comes from a fetch that the object starts
  // by itself.
  ASSERT_TRUE(Pump([&] { return updates.size() == 1; }));
  EXPECT_TRUE(updates[0].fromServer && updates[0].changed);
  EXPECT_EQ(settings.GetString("Applied", "null"), "Test_Bonus,Variant_Bonus_2");
  EXPECT_EQ(settings.GetString("missing", "null"), "null");
  EXPECT_EQ(settings.GetInt("count"), 5);
  // A JSON true reads back as the text "True", with a capital letter.
  EXPECT_EQ(settings.GetString("on"), "True");
  EXPECT_TRUE(settings.GetBool("on"));
  // An object is not a single value, so its key is left out.
  EXPECT_FALSE(settings.HasKey("nested"));
  // The stored text is not a number, so the caller's fallback is returned.
  EXPECT_EQ(settings.GetInt("Applied", -1), -1);

  dir.Write("remote.json", R"({"Applied": "null"})");
  settings.ForceUpdate();
  ASSERT_TRUE(Pump([&] { return updates.size() == 2; }));
  EXPECT_EQ(settings.GetString("Applied"), "null");
  // A good fetch replaces the whole set: "count" and "on" are gone, not merged with the new key.
  EXPECT_EQ(settings.GetCount(), 1);
}

TEST_F(RemoteSettingsTest, AMalformedOrMissingFileKeepsTheValuesAndSaysSo) {
  std::string file = dir.Write("remote.json", R"({"url_img": "http://x"})");
  LocalRemoteSettingsConfig fromFile;
  fromFile.file = file;
  LocalRemoteSettings settings(fromFile);
  std::vector<RemoteSettingsUpdate> updates;
  settings.AddUpdatedHandler([&](const RemoteSettingsUpdate& u) { updates.push_back(u); });
  ASSERT_TRUE(Pump([&] { return updates.size() == 1; }));
  std::vector<std::string> texts = MalformedJsonTexts();
  // A marker for the loop below, not file content: it makes the round delete the file.
  texts.push_back("<missing>");
  for (const auto& text : texts) {
    if (text == "<missing>") std::filesystem::remove(file);
    else dir.Write("remote.json", text);
    // Counting from here ties the wait to this round's fetch, since a failed fetch also adds one
    // update.
    size_t before = updates.size();
    settings.ForceUpdate();
    ASSERT_TRUE(Pump([&] { return updates.size() == before + 1; }));
    EXPECT_FALSE(updates.back().fromServer) << text;
    EXPECT_FALSE(updates.back().error.empty()) << text;
    EXPECT_EQ(settings.GetString("url_img"), "http://x") << text;
  }
}

TEST_F(RemoteSettingsTest, HandlersAreRemovedByIdAndTuningFallsBackToDefaults) {
  LocalRemoteSettingsConfig inline_;
  inline_.values = {{"a", "1"}};
  LocalRemoteSettings settings(inline_);
  int calls = 0;
  int id = settings.AddUpdatedHandler([&](const RemoteSettingsUpdate&) { ++calls; });
  settings.AddUpdatedHandler([&](const RemoteSettingsUpdate&) { ++calls; });
  settings.RemoveUpdatedHandler(id);
  Frames(2);
  // Two handlers were added and one removed before any frame ran, so one call shows that the other
  // is still served and that two frames bring only one update.
  EXPECT_EQ(calls, 1);

  LocalRemoteTuningConfig answered;
  answered.answers = {{"ads", "lot"}};
  LocalRemoteTuning tuning(answered);
  std::vector<TuningAnswer> answers;
  auto keep = [&](const TuningAnswer& a) { answers.push_back(a); };
  // Only "ads" has a configured answer, "lot"; "monster" gets its own default back with fromServer
  // false. The checks below rely on answers coming in the order of the questions.
  tuning.AskQuestions({{"ads", "normal", keep}, {"monster", "monster_1", keep}});
  ASSERT_TRUE(Pump([&] { return answers.size() == 2; }));
  EXPECT_EQ(answers[0].value, "lot");
  EXPECT_TRUE(answers[0].fromServer);
  EXPECT_EQ(answers[1].value, "monster_1");
  EXPECT_FALSE(answers[1].fromServer);
}
