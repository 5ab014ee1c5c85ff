#pragma once
// How every SQLite file of the game is journaled: write-ahead log with NORMAL sync. A
// commit is in the log when it returns, so a killed game keeps every committed
// transaction and a crash never leaves half of one; the log reaches the disk at
// checkpoints instead of at every commit, so saving mid-drive does not wait on the disk.
// Only a power cut can take the last few commits back, never corrupting what is left.

#include <sqlite3.h>

#include <string>

// Switches `db` (opened from `path`) to that journal; false (with the reason in `error`)
// when the file refuses it. In-memory databases are left as they are.
bool UseWriteAheadLog(sqlite3* db, const std::string& path, std::string& error);
