#include "platform/storage/SqliteJournal.h"

namespace {

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  error = std::string(sql) + ": " + (message ? message : sqlite3_errstr(rc));
  sqlite3_free(message);
  return false;
}

}  // namespace

bool UseWriteAheadLog(sqlite3* db, const std::string& path, std::string& error) {
  if (path.empty() || path == ":memory:") return Exec(db, "PRAGMA synchronous=NORMAL", error);
  // A brand-new file holds nothing yet: turning it into a log-journaled one needs no
  // wait on the disk, as a crash meanwhile only leaves an empty file to begin again.
  int pages = -1;
  sqlite3_stmt* count = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &count, nullptr) == SQLITE_OK && sqlite3_step(count) == SQLITE_ROW)
    pages = sqlite3_column_int(count, 0);
  sqlite3_finalize(count);
  if (pages == 0 && !Exec(db, "PRAGMA synchronous=OFF", error)) return false;
  if (!Exec(db, "PRAGMA journal_mode=WAL", error)) return false;
  if (!Exec(db, "PRAGMA synchronous=NORMAL", error)) return false;
  // The log stays beside the file when the game closes and is read back on the next
  // start, so closing costs no checkpoint and its syncs.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return true;
}
