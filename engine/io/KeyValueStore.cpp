// The settings store on SQLite: one row per key with its kind, every save one transaction, WAL journal
// synced on each commit so a killed process loses at most the save it was making.
#include "engine/io/KeyValueStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/Console.h"
#include "engine/io/Json.h"

namespace eng {
namespace {

// A statement that finalizes itself; every value goes in through bound parameters.
class Statement {
 public:
  // A failed prepare leaves stmt_ null, which finalize accepts; callers look at ok() before they
  // bind or step.
  Statement(sqlite3* db, const char* sql) { code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return code_ == SQLITE_OK && stmt_ != nullptr; }
  int code() const { return code_; }
  sqlite3_stmt* get() const { return stmt_; }
  void bindText(int i, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as an encoded JSON text
    // may be passed.
    sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  int step() { return code_ = sqlite3_step(stmt_); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
};

bool isDamage(int code) {
  // Extended result codes carry the primary code in their low byte, so every variety of corruption
  // matches.
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs a statement that returns no rows of interest.
int run(sqlite3* db, const char* sql) {
  Statement s(db, sql);
  if (!s.ok()) return s.code();
  int code;
  while ((code = s.step()) == SQLITE_ROW) {
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

bool hasFiniteNumbers(const Value& v) {
  // A NaN or infinity inside an array or object would be encoded as null, so nested values are
  // searched and the save is refused instead of changing them.
  if (v.isNumber()) return std::isfinite(v.asNumber());
  if (v.isArray())
    for (const auto& item : v.asArray())
      if (!hasFiniteNumbers(item)) return false;
  if (v.isObject())
    for (const auto& [k, item] : v.asObject())
      if (!hasFiniteNumbers(item)) return false;
  return true;
}

}  // namespace

std::optional<Value> MemoryKeyValueStore::get(const std::string& key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

bool MemoryKeyValueStore::saveMany(const Entries& entries) {
  // All entries are checked before the first is stored, so a refused save leaves the map
  // untouched.
  for (const auto& [key, value] : entries)
    if (!hasFiniteNumbers(value)) {
      console_.fault("settings: \"" + key + "\" holds a number that cannot be stored; nothing saved");
      return false;
    }
  for (const auto& [key, value] : entries) {
    // Saving null means removing the key; the SQLite store does the same with a DELETE.
    if (value.isNull())
      entries_.erase(key);
    else
      entries_[key] = value;
  }
  return true;
}

// Opens the store, or after a failure sets an existing file aside and tries once more. Wherever
// this ends without a database, db_ is null, and that alone sends get() and saveMany() to the
// in-memory fallback.
SqliteKeyValueStore::SqliteKeyValueStore(std::string path, Console& console)
    : KeyValueStore(console), path_(std::move(path)), fallback_(console) {
  if (path_.empty()) {
    console_.fault("settings: no place for the store file; settings last for this run only");
    return;
  }
  const int code = open();
  if (code == SQLITE_OK) return;
  // Read before close(), since the message belongs to the handle. The checks in open() can report
  // corruption without an error on the handle, in which case the general text for the code is
  // used.
  const std::string why =
      db_ && sqlite3_errcode(db_) != SQLITE_OK ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  close();
  const int primary = code & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    // Another program holds the file: it is not ours to set aside.
    console_.fault("settings: the store " + path_ + " is in use (" + why +
                   "); settings last for this run only");
    return;
  }
  std::error_code ec;
  // If even the file is missing, for example because its directory cannot be written, there is
  // nothing to set aside and a second try would not help.
  if (!std::filesystem::exists(path_, ec)) {
    console_.fault("settings: cannot create " + path_ + " (" + why + "); settings last for this run only");
    return;
  }
  moveAside(why);
  if (open() != SQLITE_OK) {
    console_.fault("settings: cannot start a fresh store at " + path_ + "; settings last for this run only");
    close();
  }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
  close();
}

void SqliteKeyValueStore::close() {
  // The _v2 form accepts a handle with statements still unfinalized and frees it after the last of
  // them.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Returns SQLITE_OK only for a database that passed its checks and has the settings table. On
// failure db_ may still be set, because SQLite usually hands out a handle even then; the caller
// reads its error and calls close().
int SqliteKeyValueStore::open() {
  close();
  if (const int code =
          sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      code != SQLITE_OK)
    return code;
  // A lock held by another connection is waited for up to two seconds before SQLITE_BUSY comes
  // back.
  sqlite3_busy_timeout(db_, 2000);
  // Checked before anything is written, so a damaged file is set aside exactly as it was found. A damaged
  // file usually shows itself at the first read of its header.
  {
    // The block finalizes this statement before the journal mode changes below, which SQLite does
    // not allow while a read is under way.
    Statement check(db_, "PRAGMA quick_check");
    if (!check.ok()) return check.code();
    if (const int code = check.step(); code != SQLITE_ROW) return code;
    const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    // Damage found by the check arrives as a row of text, not as an error code, so it is turned
    // into one that isDamage() recognises.
    if (!answer || std::string(answer) != "ok") return SQLITE_CORRUPT;
  }
  {
    Statement table(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings'");
    if (!table.ok()) return table.code();
    const int found = table.step();
    if (found != SQLITE_ROW && found != SQLITE_DONE) return found;
    // A table of another shape under our name is as unusable as a damaged file.
    if (found == SQLITE_ROW && !Statement(db_, "SELECT kind, value FROM settings WHERE key = ?1").ok())
      return SQLITE_CORRUPT;
  }
  // The order matters: the journal mode and sync level are set before the table is created, the
  // first possible write to the schema.
  for (const char* sql :
       {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, "
        "value)"})
    if (const int code = run(db_, sql); code != SQLITE_OK) return code;
  return SQLITE_OK;
}

void SqliteKeyValueStore::moveAside(const std::string& why) {
  // The file must be closed before it is renamed, or the open connection would go on using it
  // under its new name.
  close();
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string aside = path_ + ".damaged-" + std::to_string(std::time(nullptr));
  // Two incidents in the same second would get the same name, so "-2", "-3" and so on are added
  // until neither the file nor its journal exists.
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
    aside = path_ + ".damaged-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  // The journal belongs to the damaged file: left behind, it would be replayed into the fresh one.
  for (const char* suffix : {"-wal", "-journal"})
    if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);
  // The shared-memory file is only an index of the journal that SQLite rebuilds, so it is dropped
  // and not kept.
  fs::remove(path_ + "-shm", ec);
  console_.fault("settings: the store " + path_ + " could not be used (" + why + "); kept it as " + aside +
                 " and started a fresh one");
}

// True means that a fresh, empty store is open and the caller may repeat its work. Errors other
// than damage, such as a full disk or a lock, return false with the database still open and the
// file left in place.
bool SqliteKeyValueStore::recoverAfter(int code, const char* what) {
  console_.fault(std::string("settings: ") + what + " failed (" + sqlite3_errstr(code) + ")");
  if (!isDamage(code)) return false;
  moveAside(sqlite3_errstr(code));
  if (open() == SQLITE_OK) return true;
  console_.fault("settings: cannot start a fresh store at " + path_ + "; settings last for this run only");
  // Leaves db_ null, which the caller takes as the sign to use the fallback.
  close();
  return false;
}

std::optional<Value> SqliteKeyValueStore::get(const std::string& key) const {
  if (!db_) return fallback_.get(key);
  Statement s(db_, "SELECT kind, value FROM settings WHERE key = ?1");
  if (!s.ok()) {
    console_.fault(std::string("settings: cannot read \"") + key + "\" (" + sqlite3_errstr(s.code()) + ")");
    return fallback_.get(key);
  }
  s.bindText(1, key);
  const int code = s.step();
  if (code != SQLITE_ROW) {
    // SQLITE_DONE only says that the key has no row, so it is not reported; other codes are.
    if (code != SQLITE_DONE)
      console_.fault(std::string("settings: cannot read \"") + key + "\" (" + sqlite3_errstr(code) + ")");
    return fallback_.get(key);
  }
  const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
  const std::string kind = kindText ? kindText : "";
  if (kind == "number") return Value(sqlite3_column_double(s.get(), 1));
  if (kind == "bool") return Value(sqlite3_column_int(s.get(), 1) != 0);
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
  // The length is asked for after the text, when it counts the bytes of that UTF-8 form, and it
  // keeps any NUL bytes inside the text.
  std::string text(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(s.get(), 1)));
  if (kind == "text") return Value(std::move(text));
  if (kind == "json") {
    // A row that cannot be decoded reads as absent; decode() has already reported it, naming the
    // key.
    if (auto v = json::decode(console_, text, "settings \"" + key + "\"")) return v;
    return std::nullopt;
  }
  console_.fault("settings: \"" + key + "\" has an unknown kind \"" + kind + "\"");
  return std::nullopt;
}

bool SqliteKeyValueStore::saveMany(const Entries& entries) {
  // Done before the database is touched, so one bad number refuses the whole batch, whichever
  // store would have taken it.
  for (const auto& [key, value] : entries)
    if (!hasFiniteNumbers(value)) {
      console_.fault("settings: \"" + key + "\" holds a number that cannot be stored; nothing saved");
      return false;
    }
  if (!db_) return fallback_.saveMany(entries);

  // One complete try at the save, kept as a function so that it can be repeated against a fresh
  // store. Its statements are finalized at the end of each round, before the transaction is
  // committed or rolled back.
  const auto attempt = [&]() -> int {
    // IMMEDIATE takes the write lock at once, so a busy database is noticed here and not halfway
    // through the entries.
    if (const int code = run(db_, "BEGIN IMMEDIATE"); code != SQLITE_OK) return code;
    int code = SQLITE_OK;
    for (const auto& [key, value] : entries) {
      if (value.isNull()) {
        Statement del(db_, "DELETE FROM settings WHERE key = ?1");
        if (!del.ok()) {
          code = del.code();
          break;
        }
        del.bindText(1, key);
        // Deleting a key that has no row also ends in DONE, so it counts as success. The code is
        // then set back to OK, because the checks after the loop take any other value for a
        // failure.
        if ((code = del.step()) != SQLITE_DONE) break;
        code = SQLITE_OK;
        continue;
      }
      // The key is the primary key, so an existing row is replaced together with its kind; a
      // setting can change from number to text.
      Statement put(db_, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)");
      if (!put.ok()) {
        code = put.code();
        break;
      }
      put.bindText(1, key);
      switch (value.type()) {
        case Value::Type::Number:
          put.bindText(2, "number");
          sqlite3_bind_double(put.get(), 3, value.asNumber());
          break;
        case Value::Type::Bool:
          put.bindText(2, "bool");
          sqlite3_bind_int(put.get(), 3, value.asBool() ? 1 : 0);
          break;
        case Value::Type::Text:
          put.bindText(2, "text");
          put.bindText(3, value.asText());
          break;
        // Null was handled above, so arrays and objects come here.
        default:
          put.bindText(2, "json");
          put.bindText(3, json::encode(value));
          break;
      }
      if ((code = put.step()) != SQLITE_DONE) break;
      code = SQLITE_OK;
    }
    if (code == SQLITE_OK) code = run(db_, "COMMIT");
    // Also runs after a failed COMMIT, which can leave the transaction open. Its own result is
    // ignored, since SQLite may already have rolled back and the first error is the one to report.
    if (code != SQLITE_OK) run(db_, "ROLLBACK");
    return code;
  };

  int code = attempt();
  if (code == SQLITE_OK) return true;
  // Tried again only after damage, and only once. The fresh store then holds just these entries;
  // earlier settings remain in the file set aside.
  if (recoverAfter(code, "saving") && (code = attempt()) == SQLITE_OK) return true;
  // Recovery has given up on the file, so the entries go to memory and the answer is true if they
  // are kept there, though they last for this run only.
  if (!db_) return fallback_.saveMany(entries);
  if (code != SQLITE_OK)
    console_.fault(std::string("settings: nothing saved (") + sqlite3_errstr(code) + ")");
  return false;
}

std::string SqliteKeyValueStore::userDataPath(Console& console, const std::string& organisation,
                                              const std::string& app, const std::string& fileName) {
  // SDL creates the directory if needed and returns its path with a separator at the end, so the
  // file name is simply appended. The string is SDL's and must go back through SDL_free.
  char* dir = SDL_GetPrefPath(organisation.c_str(), app.c_str());
  if (!dir) {
    console.fault(std::string("settings: no user data directory (") + SDL_GetError() + ")");
    // Given this empty path, the constructor keeps the settings in memory.
    return "";
  }
  std::string out = std::string(dir) + fileName;
  SDL_free(dir);
  return out;
}

}  // namespace eng
