// The settings store: typed values under text keys that survive restarts. The game's copy is an SQLite
// file in the user's data directory; tests use the in-memory one.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Value.h"

struct sqlite3;

namespace eng {

class Console;

class KeyValueStore {
 public:
  using Entries = std::map<std::string, Value>;

  // Faults (a refused value, a damaged file) are said on `console`.
  explicit KeyValueStore(Console& console) : console_(console) {}
  virtual ~KeyValueStore() = default;
  // The stored value, or nothing when the key was never saved.
  virtual std::optional<Value> get(const std::string& key) const = 0;
  // Texts, numbers, booleans, records and lists keep their types. Saving null removes the key.
  virtual bool save(const std::string& key, const Value& value) { return saveMany({{key, value}}); }
  // All entries are stored together or none of them is.
  virtual bool saveMany(const Entries& entries) = 0;

 protected:
  Console& console_;
};

class MemoryKeyValueStore : public KeyValueStore {
 public:
  explicit MemoryKeyValueStore(Console& console) : KeyValueStore(console) {}
  std::optional<Value> get(const std::string& key) const override;
  bool saveMany(const Entries& entries) override;
  const Entries& entries() const { return entries_; }

 private:
  Entries entries_;
};

class SqliteKeyValueStore : public KeyValueStore {
 public:
  // Opens or creates the store at `path`. A file that cannot be opened or is damaged is moved aside under
  // a new name (said on the console) and a fresh store takes its place. A file that another program holds
  // locked is left alone. When no file can be used the store keeps its values in memory for this run.
  SqliteKeyValueStore(std::string path, Console& console);
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  std::optional<Value> get(const std::string& key) const override;
  bool saveMany(const Entries& entries) override;

  // Where the game keeps its store: `fileName` in SDL's per-user data directory for this app.
  static std::string userDataPath(Console& console, const std::string& organisation, const std::string& app,
                                  const std::string& fileName);
  const std::string& path() const { return path_; }
  bool isPersistent() const { return db_ != nullptr; }

 private:
  int open();
  void moveAside(const std::string& why);
  void close();
  bool recoverAfter(int code, const char* what);

  std::string path_;
  sqlite3* db_ = nullptr;
  // Values saved while no file could be used, so the run still sees its own settings.
  MemoryKeyValueStore fallback_;
};

}  // namespace eng
