#pragma once
// One prepared SQLite statement, finalised when it goes. Values are always
// bound, never spliced into the statement text, so no key or value can change
// what a statement does.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(sqlite3* db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool IsValid() const { return stmt != nullptr; }

  // --- binding (1-based, as SQLite counts) ---
  bool BindText(int index, std::string_view text);
  bool BindInt(int index, int64_t value);

  // --- running ---
  // Steps once: true while a row is available.
  bool StepRow();
  // Runs to the end; true when the statement completed.
  bool Run();
  // Ready for new bindings and another run.
  void Reset();

  // --- reading the current row ---
  std::string ColumnText(int index) const;
  int64_t ColumnInt(int index) const;

  // The result code of the last step (SQLITE_DONE, SQLITE_ROW, an error ...).
  int LastCode() const { return lastCode; }

 private:
  sqlite3_stmt* stmt = nullptr;
  int lastCode = 0;
};
