/*
 * Checks two static key-value stores that take no storage argument and work on whichever
 * DeviceStorage is current. A ScopedDeviceStorage supplies that storage while it lives, so most
 * tests hold one in the fixture and call the stores directly. They cover exact round trips,
 * defaults for absent keys, reads under another type and texts that cannot be parsed. The on-disk
 * test opens and closes scopes on one file to tell committed changes from unsaved ones. The last
 * test runs with no scope and falls back to a process-wide default, which it must reset itself.
 */
#include "core/stores/ProgressStore.h"
#include "core/stores/SettingsStore.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class StoresTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so this scope opens before the test body and
  // closes after it.
  ScopedDeviceStorage storage;
};

TEST_F(StoresTest, EveryTypeRoundTripsInBothStores) {
  // The magnitude of the smallest int does not fit in an int, so a parser that reads the digits
  // first and negates afterwards would fail on it.
  const int ints[] = {0, 1, -1, 42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  const int64_t longs[] = {0, 1'700'000'000, -5, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
  const float floats[] = {0.0f, 1.12313f, -0.1f, 1e-30f, 3.4e38f, 0.7f};
  for (int v : ints) {
    ProgressStore::SetInt("i", v);
    SettingsStore::SetInt("i", v);
    EXPECT_EQ(ProgressStore::GetInt("i"), v);
    EXPECT_EQ(SettingsStore::GetInt("i"), v);
  }
  for (int64_t v : longs) {
    ProgressStore::SetLong("l", v);
    EXPECT_EQ(ProgressStore::GetLong("l"), v);
  }
  for (float v : floats) {
    SettingsStore::SetFloat("f", v);
    EXPECT_EQ(SettingsStore::GetFloat("f"), v);  // exact: the text is the shortest round-trip form
  }
  for (bool v : {true, false}) {
    ProgressStore::SetBool("b", v);
    // The default is the opposite of what was stored, so a read that fell back to it could not
    // pass by luck.
    EXPECT_EQ(ProgressStore::GetBool("b", !v), v);
  }
  for (const char* v : {"", "MiJCar", "a/b,c d&e*f", "Грузовик"}) {
    ProgressStore::SetString("s", v);
    EXPECT_EQ(ProgressStore::GetString("s", "default"), v);
  }
  // Colours are four bytes: byte-exact colours come back equal, others to the nearest 1/255.
  const Color colours[] = {Color::White(), Color::Clear(), {128 / 255.0f, 64 / 255.0f, 1.0f, 200 / 255.0f}};
  for (Color c : colours) {
    ProgressStore::SetColor("c", c);
    EXPECT_EQ(ProgressStore::GetColor("c"), c);
  }
  // Parts are clamped to 0..1 and then rounded to a byte: 0.5 * 255 = 127.5 becomes 128, 0.3 * 255
  // = 76.5 becomes 77, 2.0 is held at 1 and -1.0 at 0.
  ProgressStore::SetColor("c", {0.5f, 2.0f, -1.0f, 0.3f});
  Color near = ProgressStore::GetColor("c");
  EXPECT_FLOAT_EQ(near.r, 128 / 255.0f);
  EXPECT_FLOAT_EQ(near.g, 1.0f);
  EXPECT_FLOAT_EQ(near.b, 0.0f);
  EXPECT_FLOAT_EQ(near.a, 77 / 255.0f);
}

TEST_F(StoresTest, MissingKeysGiveTheDefault) {
  EXPECT_EQ(ProgressStore::GetInt("none"), 0);
  EXPECT_EQ(ProgressStore::GetInt("none", 7), 7);
  EXPECT_EQ(SettingsStore::GetFloat("MusicVal", 1.0f), 1.0f);
  EXPECT_EQ(ProgressStore::GetString("curCarName", "MiJCar"), "MiJCar");
  EXPECT_EQ(ProgressStore::GetColor("none", Color::Red()), Color::Red());
  // Comes after the reads of the same key, so it also shows that asking with a default does not
  // store that default.
  EXPECT_FALSE(ProgressStore::HasKey("none"));
}

TEST_F(StoresTest, TheTwoStoresDoNotShareKeys) {
  ProgressStore::SetInt("Music", 5);
  EXPECT_FALSE(SettingsStore::HasKey("Music"));
  EXPECT_EQ(SettingsStore::GetInt("Music", 1), 1);
  // Deleting a key this store does not hold must leave the other store's key of the same name
  // alone.
  SettingsStore::DeleteKey("Music");
  EXPECT_TRUE(ProgressStore::HasKey("Music"));
  ProgressStore::DeleteKey("Music");
  EXPECT_FALSE(ProgressStore::HasKey("Music"));
}

// The rule for reading a key under another type than it was stored with.
TEST_F(StoresTest, ReadingUnderAnotherType) {
  ProgressStore::SetInt("int", 12);
  // The 64-bit operand matters: shifting a 32-bit int by 40 is undefined. The result is too big
  // for an int, while -3 below is also stored as a long but fits, so GetInt accepts one and
  // refuses the other.
  ProgressStore::SetLong("bigLong", int64_t{1} << 40);
  ProgressStore::SetLong("smallLong", -3);
  ProgressStore::SetBool("bool", true);
  ProgressStore::SetString("text", "12");
  ProgressStore::SetFloat("float", 2.5f);
  ProgressStore::SetColor("colour", Color::White());

  // Widening reads work.
  EXPECT_EQ(ProgressStore::GetLong("int", -1), 12);
  EXPECT_EQ(ProgressStore::GetFloat("int", -1), 12.0f);
  EXPECT_EQ(ProgressStore::GetInt("smallLong", -1), -3);
  EXPECT_EQ(ProgressStore::GetInt("bool", -1), 1);
  EXPECT_EQ(ProgressStore::GetLong("bool", -1), 1);
  EXPECT_TRUE(ProgressStore::GetBool("int", false));
  EXPECT_FLOAT_EQ(ProgressStore::GetFloat("bigLong", -1), static_cast<float>(int64_t{1} << 40));

  // Every other mix gives the default and says so at debug level.
  struct Mix {
    const char* key;
    const char* as;
  };
  const Mix mixes[] = {{"bigLong", "int"}, {"text", "int"}, {"float", "int"}, {"colour", "int"},
                       {"text", "long"}, {"float", "long"}, {"int", "string"}, {"float", "string"},
                       {"text", "float"}, {"bool", "float"}, {"int", "colour"}, {"text", "bool"}};
  for (const Mix& m : mixes) {
    SCOPED_TRACE(std::string(m.key) + " as " + m.as);
    // A new capture for each pair, so the debug line must come from this read and not from an
    // earlier one of the same key; "text" alone is read three times.
    LogCapture log;
    // Held as std::string so that == compares the characters and not two pointers.
    std::string as = m.as;
    if (as == "int") {
      EXPECT_EQ(ProgressStore::GetInt(m.key, -9), -9);
    }
    if (as == "long") {
      EXPECT_EQ(ProgressStore::GetLong(m.key, -9), -9);
    }
    if (as == "string") {
      EXPECT_EQ(ProgressStore::GetString(m.key, "def"), "def");
    }
    if (as == "float") {
      EXPECT_EQ(ProgressStore::GetFloat(m.key, -9), -9);
    }
    if (as == "colour") {
      EXPECT_EQ(ProgressStore::GetColor(m.key, Color::Red()), Color::Red());
    }
    if (as == "bool") {
      EXPECT_TRUE(ProgressStore::GetBool(m.key, true));
    }
    EXPECT_TRUE(log.Contains(m.key, LogLevel::Debug));
  }
}

// A damaged file (text that does not parse as its own type) gives the default, never a throw.
TEST_F(StoresTest, UnreadableStoredTextsGiveTheDefault) {
  DeviceStorage& s = storage.Storage();
  // Written past the typed setters, which would not produce such texts. They include trailing
  // letters, a number too large for its type, an exponent in a whole number, a decimal comma, and
  // colours with three parts, five parts or a part above 255.
  const std::pair<StoredType, const char*> damaged[] = {
      {StoredType::Int, "12abc"}, {StoredType::Int, ""}, {StoredType::Int, "99999999999999999999999"},
      {StoredType::Long, "1e5"},  {StoredType::Bool, "true"}, {StoredType::Float, "1,5"},
      {StoredType::Colour, "1,2,3"}, {StoredType::Colour, "1,2,3,256"}, {StoredType::Colour, "1,2,3,4,5"},
  };
  LogCapture log;
  for (auto [type, text] : damaged) {
    s.Set("progress", "bad", {type, text});
    SCOPED_TRACE(text);
    // Each entry goes through several getters, so both ways to the default are met: for the colour
    // "1,2,3" GetColor fails on the text itself, while GetInt is asked for a colour as a number.
    EXPECT_EQ(ProgressStore::GetInt("bad", -7), -7);
    EXPECT_EQ(ProgressStore::GetLong("bad", -7), -7);
    EXPECT_EQ(ProgressStore::GetFloat("bad", -7), -7);
    EXPECT_TRUE(ProgressStore::GetBool("bad", true));
    EXPECT_EQ(ProgressStore::GetColor("bad", Color::Red()), Color::Red());
  }
  EXPECT_TRUE(log.Contains("unreadable", LogLevel::Warning));
}

TEST(StoresOnDisk, SaveCommitsBothStoresAndDeleteAllClearsBoth) {
  // Declared before the storage scopes and so destroyed after them: the file is removed only once
  // the last storage on it is gone.
  TempDirectory dir;
  std::string file = dir.File("stores.db");
  {
    ScopedDeviceStorage storage(file);
    ProgressStore::SetInt("money", 300);
    SettingsStore::SetString("lang", "fr");
    SettingsStore::Save();  // one save commits the progress store's change too
    ProgressStore::SetInt("exp", 9);  // lost: never saved
  }
  {
    ScopedDeviceStorage storage(file);
    EXPECT_EQ(ProgressStore::GetInt("money"), 300);
    EXPECT_EQ(SettingsStore::GetString("lang"), "fr");
    EXPECT_FALSE(ProgressStore::HasKey("exp"));
    ProgressStore::DeleteAll();
    EXPECT_FALSE(SettingsStore::HasKey("lang"));
    // Without this save the third opening would still find "money" and "lang", just as the unsaved
    // "exp" was dropped above.
    ProgressStore::Save();
  }
  ScopedDeviceStorage storage(file);
  EXPECT_FALSE(ProgressStore::HasKey("money"));
  EXPECT_FALSE(SettingsStore::HasKey("lang"));
}

TEST(StoresWithoutStorage, WorkOnTheInMemoryDefault) {
  // A scope still open here would take the calls below, and resetting the default would then prove
  // nothing.
  ASSERT_EQ(DeviceStorage::Current(), nullptr);
  DeviceStorage::ResetDefault();
  ProgressStore::SetInt("money", 5);
  ProgressStore::Save();
  EXPECT_EQ(ProgressStore::GetInt("money"), 5);
  // Save was called above, yet the value does not outlive a reset: the default lives in memory
  // only.
  DeviceStorage::ResetDefault();
  EXPECT_EQ(ProgressStore::GetInt("money"), 0);
}

}  // namespace
