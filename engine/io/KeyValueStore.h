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

class KeyValueStore {
 public:
  using Entries = std::map<std::string, Value>;

  virtual ~KeyValueStore() = default;
  // The stored value, or nothing when the key was never saved.
  virtual std::optional<Value> get(const std::string& key) const = 0;
  // Texts, numbers, booleans, records and lists keep their types. Saving null removes the key.
  virtual bool save(const std::string& key, const Value& value) { return saveMany({{key, value}}); }
  // All entries are stored together or none of them is.
  virtual bool saveMany(const Entries& entries) = 0;
};

class MemoryKeyValueStore : public KeyValueStore {
 public:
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
  explicit SqliteKeyValueStore(std::string path);
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  std::optional<Value> get(const std::string& key) const override;
  bool saveMany(const Entries& entries) override;

  // Where the game keeps its store: `fileName` in SDL's per-user data directory for this app.
  static std::string userDataPath(const std::string& organisation, const std::string& app,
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
