/*
 * Wraps a prepared statement so that it is finalised exactly once, even when moved. A failed
 * prepare leaves the handle null, and binding, stepping and reading then return false or empty
 * values instead of calling SQLite. The usual order is bind, step or run, read columns, then Reset
 * before binding again.
 */
#include "platform/storage/SqliteStatement.h"

#include "platform/log.h"

#include <sqlite3.h>

#include <utility>

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
  lastCode = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (lastCode != SQLITE_OK) {
    Log::Error("DeviceStorage: cannot prepare a statement: {}", sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    stmt = nullptr;
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt); }

// The source is left null, so its destructor finalises nothing.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt(std::exchange(other.stmt, nullptr)), lastCode(other.lastCode) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  // Without this test a self-move would finalise the statement and then keep the dead handle.
  if (this != &other) {
    sqlite3_finalize(stmt);
    stmt = std::exchange(other.stmt, nullptr);
    lastCode = other.lastCode;
  }
  return *this;
}

bool SqliteStatement::BindText(int index, std::string_view text) {
  if (!stmt) return false;
  // SQLITE_TRANSIENT: SQLite copies the bytes, so the caller's string may go.
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

bool SqliteStatement::BindInt(int index, int64_t value) {
  if (!stmt) return false;
  return sqlite3_bind_int64(stmt, index, value) == SQLITE_OK;
}

bool SqliteStatement::StepRow() {
  if (!stmt) return false;
  lastCode = sqlite3_step(stmt);
  return lastCode == SQLITE_ROW;
}

bool SqliteStatement::Run() {
  if (!stmt) return false;
  do {
    lastCode = sqlite3_step(stmt);
  } while (lastCode == SQLITE_ROW);
  return lastCode == SQLITE_DONE;
}

// `lastCode` is kept, so LastCode still reports the last step.
void SqliteStatement::Reset() {
  if (!stmt) return;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

std::string SqliteStatement::ColumnText(int index) const {
  if (!stmt) return {};
  const unsigned char* text = sqlite3_column_text(stmt, index);
  // Asked after sqlite3_column_text, which may convert the value; the count then fits the
  // converted text.
  int bytes = sqlite3_column_bytes(stmt, index);
  if (!text || bytes <= 0) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

int64_t SqliteStatement::ColumnInt(int index) const {
  if (!stmt) return 0;
  return sqlite3_column_int64(stmt, index);
}
