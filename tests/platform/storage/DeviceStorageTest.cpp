/*
 * Checks that DeviceStorage holds changes in memory until Save writes them to its SQLite file, and
 * what it does when that file is unusable, out of reach or read-only. To prove what is on disk, a
 * test closes one storage at the end of a block and opens another on the same file. An unusable
 * file gives a session in memory whose saves succeed, while a read-only one still gives its values
 * but refuses saves. The last test covers the storage shared by the whole process.
 */
#include "platform/log.h"
#include "platform/storage.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

StoredValue Text(const std::string& s) { return {StoredType::String, s}; }

class DeviceStorageTest : public ::testing::Test {
 protected:
  TempDirectory dir;
  // Built from dir, so it must stay declared after it: members are initialized in the order of
  // their declaration.
  std::string file = dir.File("storage.db");
};

TEST_F(DeviceStorageTest, SavedValuesSurviveReopenUnsavedOnesDoNot) {
  {
    DeviceStorage storage(file);
    EXPECT_TRUE(storage.IsPersistent());
    storage.Set("progress", "money", {StoredType::Int, "150"});
    storage.Set("settings", "lang", Text("ru"));
    EXPECT_TRUE(storage.HasPendingChanges());
    EXPECT_TRUE(storage.Save());
    EXPECT_FALSE(storage.HasPendingChanges());
    storage.Set("progress", "exp", {StoredType::Int, "7"});  // never saved
    storage.Delete("settings", "lang");                       // never saved
    // The file still holds "ru" at this point, so reads must put pending changes before saved
    // values.
    EXPECT_FALSE(storage.Has("settings", "lang"));
  }
  DeviceStorage reopened(file);
  // The comparison covers the type as well as the text, so a number coming back as a string would
  // fail.
  EXPECT_EQ(reopened.Get("progress", "money"), (StoredValue{StoredType::Int, "150"}));
  EXPECT_EQ(reopened.Get("settings", "lang"), Text("ru"));
  EXPECT_FALSE(reopened.Has("progress", "exp"));
}

TEST_F(DeviceStorageTest, SavedDeleteRemovesTheKeyFromDisk) {
  {
    DeviceStorage storage(file);
    storage.Set("progress", "a", Text("1"));
    storage.Set("progress", "b", Text("2"));
    // Saving both keys first means the second save must remove a stored row, not just drop a
    // change that never reached the disk.
    ASSERT_TRUE(storage.Save());
    storage.Delete("progress", "a");
    ASSERT_TRUE(storage.Save());
  }
  DeviceStorage reopened(file);
  EXPECT_FALSE(reopened.Has("progress", "a"));
  EXPECT_TRUE(reopened.Has("progress", "b"));
}

TEST_F(DeviceStorageTest, ViewsAreSeparateAndDeleteAllClearsBoth) {
  {
    DeviceStorage storage(file);
    storage.Set("progress", "key", Text("p"));
    storage.Set("settings", "key", Text("s"));
    EXPECT_EQ(storage.Get("progress", "key"), Text("p"));
    EXPECT_EQ(storage.Get("settings", "key"), Text("s"));
    ASSERT_TRUE(storage.Save());
    storage.DeleteAll();
    EXPECT_FALSE(storage.Has("progress", "key"));
    EXPECT_FALSE(storage.Has("settings", "key"));
    // Values set after the delete-all are kept by the same save.
    storage.Set("settings", "after", Text("x"));
    ASSERT_TRUE(storage.Save());
  }
  DeviceStorage reopened(file);
  // The saved "key" entries are gone from both views and only "after" is left. The save therefore
  // has to clear the old rows before it writes the new values.
  EXPECT_EQ(reopened.Count("progress"), 0u);
  EXPECT_EQ(reopened.Count("settings"), 1u);
  EXPECT_EQ(reopened.Get("settings", "after"), Text("x"));
}

TEST_F(DeviceStorageTest, KeysAndTextsAreStoredVerbatim) {
  // Each text must come back byte for byte, both as a key and as a value. The explicit length of
  // 10 keeps the zero byte inside the string, which would otherwise end at "nul". The two long
  // texts exceed SQLite's default page of 4096 bytes.
  const std::string cases[] = {
      "plain",
      "it's \"quoted\"",
      "a;b; DROP TABLE entries;",
      "-- comment",
      "' OR '1'='1",
      "  leading and trailing blanks  ",
      " ",
      "tab\tnew\nline",
      "Грузовик ёлка 日本語 🚙",
      std::string("nul\0inside", 10),
      std::string(10 * 1024, 'k'),
      std::string(10 * 1024, 'x') + "end",
  };
  {
    DeviceStorage storage(file);
    int i = 0;
    for (const std::string& s : cases) {
      storage.Set("progress", s, Text(s));                        // the text as a key
      storage.Set("settings", "value" + std::to_string(i++), Text(s));  // and as a value
    }
    storage.Set("progress", "", Text("empty key"));
    ASSERT_TRUE(storage.Save());
  }
  DeviceStorage reopened(file);
  // Counts from 0 again so that each value name meets the text it was saved with, such as "value0"
  // with "plain".
  int i = 0;
  for (const std::string& s : cases) {
    EXPECT_EQ(reopened.Get("progress", s), Text(s)) << "key of " << s.size() << " bytes";
    EXPECT_EQ(reopened.Get("settings", "value" + std::to_string(i++)), Text(s)) << "value of " << s.size() << " bytes";
  }
  EXPECT_EQ(reopened.Get("progress", ""), Text("empty key"));
  // The extra one is the empty key. Two keys merged into one, for example " " trimmed to "", would
  // make the count too small.
  EXPECT_EQ(reopened.Count("progress"), std::size(cases) + 1);
}

TEST_F(DeviceStorageTest, FileCarriesItsSchemaVersion) {
  { DeviceStorage storage(file); }
  // The file is read with SQLite directly, so the check does not depend on DeviceStorage. Opening
  // the storage once, without a Save, must be enough to write the version.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name='schema'", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // The returned text belongs to the statement and is gone after finalize, so it is copied into a
  // string first.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
            std::to_string(DeviceStorage::kSchemaVersion));
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// A file the game cannot use is never overwritten: the session runs in memory.
TEST_F(DeviceStorageTest, UnusableFilesAreLeftUntouched) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"not a database",
       [](const std::string& path) { std::ofstream(path) << "this is no database, just some text"; }},
      {"newer schema",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         // Builds a proper database whose only oddity is its version. The case holds as long as
         // kSchemaVersion stays below 99.
         sqlite3_exec(db, "CREATE TABLE meta(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
                          "INSERT INTO meta VALUES('schema','99');", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.File(std::string(c.name) + ".db");
    c.make(path);
    std::ifstream before(path, std::ios::binary);
    std::string original((std::istreambuf_iterator<char>(before)), {});
    // Capturing starts before the storage opens, so an error logged during opening is caught too.
    LogCapture log;
    {
      DeviceStorage storage(path);
      EXPECT_FALSE(storage.IsPersistent());
      storage.Set("progress", "money", {StoredType::Int, "5"});
      EXPECT_TRUE(storage.Save());  // into memory
      EXPECT_EQ(storage.Get("progress", "money"), (StoredValue{StoredType::Int, "5"}));
    }
    EXPECT_TRUE(log.Contains("not usable", LogLevel::Error));
    // Read after the storage is destroyed, so a write made while closing would be noticed as well.
    std::ifstream after(path, std::ios::binary);
    std::string now((std::istreambuf_iterator<char>(after)), {});
    EXPECT_TRUE(now == original) << "the file was changed";
  }
}

TEST_F(DeviceStorageTest, MissingDirectoryFallsBackToMemory) {
  LogCapture log;
  // The parent directories do not exist, and the storage is expected to work from memory instead
  // of creating them.
  DeviceStorage storage(dir.File("no/such/dir/storage.db"));
  EXPECT_FALSE(storage.IsPersistent());
  storage.Set("progress", "k", Text("v"));
  EXPECT_TRUE(storage.Has("progress", "k"));
}

// A storage that cannot be written is still read: the player sees the progress,
// and a save says it failed instead of pretending.
TEST_F(DeviceStorageTest, AFileThatCannotBeWrittenIsReadAndRefusesSaves) {
  {
    DeviceStorage storage(file);
    storage.Set("progress", "money", {StoredType::Int, "5000"});
    ASSERT_TRUE(storage.Save());
  }
  // Shared by both ways of becoming read-only. The refused save must keep the new value pending,
  // and the reopening at the end of the test shows that 6000 never reached the file.
  const auto readOnlyOpens = [&](DeviceStorage& storage) {
    EXPECT_TRUE(storage.IsReadOnly());
    EXPECT_FALSE(storage.IsPersistent());
    EXPECT_EQ(storage.Get("progress", "money"), (StoredValue{StoredType::Int, "5000"}));
    storage.Set("progress", "money", {StoredType::Int, "6000"});
    LogCapture log;
    EXPECT_FALSE(storage.Save());
    EXPECT_TRUE(log.Contains("read-only", LogLevel::Error));
    EXPECT_TRUE(storage.HasPendingChanges());
  };
  {
    // Here the caller asks for read-only access to a file that could be written; further down the
    // storage has to find out by itself.
    DeviceStorage storage(file, DeviceStorage::Access::ReadOnly);
    readOnlyOpens(storage);
  }
  // A read-only directory and file, as a player's copied or mounted data directory
  // (the superuser writes anyway, so this half needs an ordinary user).
  if (geteuid() != 0) {
    namespace fs = std::filesystem;
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The directory loses its write permission too, since SQLite creates its journal files beside
    // the database.
    fs::permissions(dir.Path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
      DeviceStorage storage(file);
      readOnlyOpens(storage);
    }
    // Permissions are restored before the last open, which expects a writable storage. The
    // directory and the file each lost theirs, so both are given back.
    fs::permissions(dir.Path(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
  }
  DeviceStorage reopened(file);
  EXPECT_FALSE(reopened.IsReadOnly());
  EXPECT_EQ(reopened.Get("progress", "money"), (StoredValue{StoredType::Int, "5000"}));
}

TEST(DeviceStorageCurrent, ActiveFallsBackToAProcessWideMemoryStorage) {
  // A current storage left behind by another test would hide the default one and make the checks
  // below meaningless.
  ASSERT_EQ(DeviceStorage::Current(), nullptr);
  DeviceStorage::ResetDefault();
  DeviceStorage::Active().Set("progress", "k", Text("default"));
  {
    // While it lives, the scoped storage takes the place of the default. The key "k" is only
    // hidden, not lost, and is found again after the block.
    ScopedDeviceStorage scoped;
    EXPECT_EQ(DeviceStorage::Current(), &scoped.Storage());
    EXPECT_FALSE(DeviceStorage::Active().Has("progress", "k"));
  }
  EXPECT_EQ(DeviceStorage::Current(), nullptr);
  EXPECT_EQ(DeviceStorage::Active().Get("progress", "k"), Text("default"));
  // The default outlives scopes and tests, so it is emptied here to leave nothing for whichever
  // test runs next.
  DeviceStorage::ResetDefault();
  EXPECT_FALSE(DeviceStorage::Active().Has("progress", "k"));
}

}  // namespace
