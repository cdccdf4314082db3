// The settings store: typed round trips, saves of several keys as one, damaged files set aside, and
// no earlier save lost when the writing process is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <random>

#include "engine/core/Console.h"
#include "engine/io/KeyValueStore.h"
#include "io_TempDir.h"
#include "support/TestConsole.h"

using eng::Value;

namespace {

// Reads in binary so that damaged files can be compared byte for byte. A file that cannot be
// opened gives an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Both stores answer the same table; the file store also after it is reopened.
using StoreMaker = std::function<std::unique_ptr<eng::KeyValueStore>(const std::string& dir, eng::Console&)>;
// make takes the directory rather than a file, so calling it twice with one directory reaches the
// same saved data. persistent says whether that second call is expected to find anything.
struct StoreKind {
  const char* name;
  StoreMaker make;
  bool persistent;
};

class StoreRoundTrip : public ::testing::TestWithParam<StoreKind> {};

TEST_P(StoreRoundTrip, EveryValueKeepsItsType) {
  eng::test::TestConsole console;
  testing_io::TempDir dir;
  // The rows sit where types are easily confused: the text "42" beside real numbers, false and 0
  // beside absent, empty text, and an empty object inside an array. 1e-300 would become 0 in a
  // float. The last key would break any statement that pasted keys into its SQL.
  const struct {
    const char* key;
    Value value;
  } cases[] = {
      {"sound", "on"},
      {"language_name", "Español ✓"},
      {"empty", ""},
      {"numeric_text", "42"},
      {"day_of_install", 1798761600},
      {"edu_modeIndex", 0},
      {"fraction", -2.5},
      {"tiny", 1e-300},
      {"is_ad_init", false},
      {"yes", true},
      {"housead", Value::object({{"title", "Zoo"},
                                 {"target_clicks", 3},
                                 {"current_clicks", 0},
                                 {"thead", "housead.png"},
                                 {"shown", false},
                                 {"clicks_text", "3"}})},
      {"more_apps", Value::array({Value::object({{"title", "A"}, {"dir", 1}}), Value::object()})},
      {"weird key ' \" ; DROP TABLE settings; --", "kept"},
  };
  {
    // The block closes the store before the reopening below, so the second pass reads what was
    // written to disk.
    auto store = GetParam().make(dir.path, console);
    // Everything is saved before anything is read, so a key that disturbed another would show.
    for (const auto& c : cases) ASSERT_TRUE(store->save(c.key, c.value)) << c.key;
    for (const auto& c : cases) EXPECT_EQ(store->get(c.key), c.value) << c.key;
    EXPECT_EQ(store->get("never_saved"), std::nullopt);
    // A stored false is there, and is false: not the same as absent.
    ASSERT_TRUE(store->get("is_ad_init").has_value());
    EXPECT_TRUE(store->get("is_ad_init")->isBool());
    EXPECT_TRUE(store->get("numeric_text")->isText());
    EXPECT_TRUE(store->get("edu_modeIndex")->isNumber());
  }
  if (GetParam().persistent) {
    // A new store object has no values from the run to fall back on.
    auto reopened = GetParam().make(dir.path, console);
    for (const auto& c : cases) EXPECT_EQ(reopened->get(c.key), c.value) << c.key;
  }
}

TEST_P(StoreRoundTrip, SeveralKeysAreSavedTogetherOrNotAtAll) {
  eng::test::TestConsole console;
  testing_io::TempDir dir;
  auto store = GetParam().make(dir.path, console);
  ASSERT_TRUE(store->saveMany({{"sound", "off"}, {"music", "off"}, {"language", "German"}}));
  EXPECT_EQ(store->get("music"), Value("off"));
  EXPECT_EQ(store->get("language"), Value("German"));

  // One entry that cannot be stored keeps the others out too.
  EXPECT_FALSE(store->saveMany({{"sound", "on"}, {"bad", std::nan("")}}));
  // The valid entry stands before the NaN in the list, so a store writing entries one by one would
  // already have changed it to "on".
  EXPECT_EQ(store->get("sound"), Value("off"));
  EXPECT_EQ(store->get("bad"), std::nullopt);

  // Saving null removes a key.
  ASSERT_TRUE(store->saveMany({{"music", nullptr}, {"sound", "on"}}));
  // One call both removes a key and changes another, so removal belongs to the same all-or-nothing
  // save.
  EXPECT_EQ(store->get("music"), std::nullopt);
  EXPECT_EQ(store->get("sound"), Value("on"));
}

// The memory maker ignores the directory, and the sqlite maker puts settings.db into it. The last
// argument uses the name field in the test names, so it has to stay unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, StoreRoundTrip,
                         ::testing::Values(StoreKind{"memory",
                                                     [](const std::string&, eng::Console& console) {
                                                       return std::make_unique<eng::MemoryKeyValueStore>(
                                                           console);
                                                     },
                                                     false},
                                           StoreKind{"sqlite",
                                                     [](const std::string& dir, eng::Console& console) {
                                                       return std::make_unique<eng::SqliteKeyValueStore>(
                                                           dir + "/settings.db", console);
                                                     },
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes a valid store with one key, then lets the case damage it.
void makeStore(const std::string& path) {
  // A console of its own keeps messages from this setup out of the one the test examines. The
  // store closes on return, which leaves the data in the main file for the caller to damage.
  eng::test::TestConsole console;
  eng::SqliteKeyValueStore store(path, console);
  ASSERT_TRUE(store.save("sound", "off"));
}

TEST(SqliteStore, ADamagedFileIsSetAsideAndAFreshStoreGoesOn) {
  eng::test::TestConsole console;
  // Each damage function gets a path where nothing exists yet and has to leave a closed file
  // there. The cases that need a valid store first call makeStore themselves.
  const struct {
    const char* name;
    std::function<void(const std::string&)> damage;
  } cases[] = {
      {"not a database",
       [](const std::string& p) { std::ofstream(p, std::ios::binary) << "hello, I am not SQLite"; }},
      {"random bytes",
       [](const std::string& p) {
         std::ofstream out(p, std::ios::binary);
         // The fixed seed gives the same bytes in every run, so a failure can be repeated.
         std::mt19937 rng(7);
         for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(rng()));
       }},
      {"header kept, pages overwritten",
       [](const std::string& p) {
         makeStore(p);
         std::string bytes = slurp(p);
         // Makes sure that there is something beyond the header to overwrite.
         ASSERT_GE(bytes.size(), 4096u);
         // The first 100 bytes are the SQLite file header. Leaving them means the file still looks
         // like a database, and the damage shows only when pages are read.
         for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
         std::ofstream(p, std::ios::binary) << bytes;
       }},
      {"cut short",
       [](const std::string& p) {
         makeStore(p);
         {
           // Grow it so that cutting it leaves a header that promises pages that are not there.
           eng::test::TestConsole console;
           eng::SqliteKeyValueStore store(p, console);
           // 200 values of 200 characters are at least 40000 bytes, so a third of the file loses
           // many pages.
           for (int i = 0; i < 200; ++i)
             ASSERT_TRUE(store.save("key" + std::to_string(i), std::string(200, 'x')));
         }
         // Read only after the block above has closed the store, when the main file holds all its
         // pages.
         const std::string bytes = slurp(p);
         std::ofstream(p, std::ios::binary) << bytes.substr(0, bytes.size() / 3);
       }},
      {"a table of another shape",
       [](const std::string& p) {
         // This is a sound SQLite file, so opening it works; only the columns are wrong. It covers
         // a store that must be refused by its shape and not by broken bytes.
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE settings (name TEXT)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_io::TempDir dir;
    const std::string path = dir / "settings.db";
    c.damage(path);
    // The run's own -wal and -shm files are gone once the store closes; only the damaged file is left.
    const std::string damaged = slurp(path);
    // The console is shared by all cases. Without this, the message from the case before would
    // satisfy the check below.
    console.clear();

    eng::SqliteKeyValueStore store(path, console);
    EXPECT_TRUE(console.contains("could not be used")) << c.name;
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(store.save("sound", "on"));
    EXPECT_EQ(store.get("sound"), Value("on"));

    // The damaged file is kept, byte for byte, under a new name beside the fresh store.
    std::string aside;
    // SQLite side files may be set aside under the same damaged name, so they are skipped to find
    // the main file.
    for (const auto& name : dir.names())
      if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
          name.find("-journal") == std::string::npos)
        aside = name;
    ASSERT_NE(aside, "") << c.name;
    EXPECT_EQ(slurp(dir / aside), damaged);

    // Opened while the first store is still alive, so its save must already be visible to another
    // connection.
    eng::SqliteKeyValueStore reopened(path, console);
    EXPECT_EQ(reopened.get("sound"), Value("on"));
  }
}

TEST(SqliteStore, AStoreHeldByAnotherProgramIsLeftAlone) {
  eng::test::TestConsole console;
  testing_io::TempDir dir;
  const std::string path = dir / "settings.db";
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // The row 'off' is committed before BEGIN EXCLUSIVE, and the change to 'on' is not. The open
  // transaction keeps other connections out until the rollback.
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value);"
                         "INSERT INTO settings VALUES ('sound', 'text', 'off');"
                         "BEGIN EXCLUSIVE; UPDATE settings SET value = 'on';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  console.clear();
  {
    eng::SqliteKeyValueStore store(path, console);
    EXPECT_TRUE(console.contains("in use")) << ::testing::PrintToString(console.lines());
    // A locked store is not treated as damaged: the values stay in memory for the run and the file
    // is left where it is.
    EXPECT_FALSE(store.isPersistent());
  }
  // Drops the uncommitted 'on', which is why the last line of the test expects "off".
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // No file with .damaged- in its name, and no side file, may have been left by the attempt.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"settings.db"}));
  eng::SqliteKeyValueStore store(path, console);
  EXPECT_EQ(store.get("sound"), Value("off"));
}

TEST(SqliteStore, AStoreThatCannotBeCreatedKeepsValuesForTheRun) {
  eng::test::TestConsole console;
  console.clear();
  eng::SqliteKeyValueStore store("/nonexistent-folder/settings.db", console);
  EXPECT_TRUE(console.contains("cannot create"));
  EXPECT_FALSE(store.isPersistent());
  // A save reports success here although nothing reaches the disk; isPersistent() is how a caller
  // tells the difference.
  EXPECT_TRUE(store.save("language", "French"));
  EXPECT_EQ(store.get("language"), Value("French"));
}

// A writer saving key after key is killed at a random moment, many times over. Every save it reported as
// done is found afterwards, and the save it was making is there whole or not at all.
TEST(SqliteStore, AKilledWriterLosesAtMostTheSaveUnderWay) {
  eng::test::TestConsole console;
  testing_io::TempDir dir;
  const std::string path = dir / "settings.db";
  // The seed fixes the counts and delays drawn, but not the scheduling, so the exact moment of
  // each kill still varies.
  std::mt19937 rng(20270101);
  // The first number not yet known to be saved. It is carried through the rounds, so one file goes
  // through every kill and each round checks the saves of all rounds before it.
  int next = 0;
  const int rounds = 25;
  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    // The pipe carries the number of each finished save from the writer to the test.
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      // Opened after the fork, because an SQLite connection must not be carried into a child
      // process. The parent's store of the previous round has closed at the end of its loop body.
      eng::SqliteKeyValueStore store(path, console);
      // There is no end condition: the writer leaves by the kill, or by _exit when a save or a
      // write fails.
      for (int i = next;; ++i) {
        const std::string n = std::to_string(i);
        if (!store.saveMany(
                {{"k" + n, i}, {"r" + n, Value::object({{"i", i}, {"pad", std::string(300, 'p')}})}}))
          _exit(3);
        // The number goes out only after saveMany has returned true, so whatever the parent reads
        // was reported as done. So small a pipe write is not split. _exit leaves without running
        // the test program's own exit work in the child.
        if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
      }
    }
    // The parent must give up its copy of the write end, or the reads after the kill would wait
    // for ever instead of reaching the end of the pipe.
    close(fds[1]);
    const int wanted = std::uniform_int_distribution<int>(1, 12)(rng);
    // Starts at the last save known from earlier rounds, so those are still checked if nothing new
    // arrives.
    int last = next - 1, got = 0, value = 0;
    while (got < wanted && read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
      last = value;
      ++got;
    }
    // Up to 3 ms more lets the kill fall at any point of a save, not just after a report.
    usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit with 3 or 4 means a failed save or pipe write, and the round would then prove
    // nothing about being killed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    // Saves reported between our last read and the kill.
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
    close(fds[0]);

    console.clear();
    eng::SqliteKeyValueStore store(path, console);
    // A killed writer leaves a store to recover, not a damaged one; setting it aside would lose
    // every earlier save.
    ASSERT_FALSE(console.contains("could not be used")) << "round " << round;
    for (int i = 0; i <= last; ++i) {
      const std::string n = std::to_string(i);
      ASSERT_EQ(store.get("k" + n), Value(i)) << "round " << round << " key " << i;
      // value_or keeps a missing key from reading an empty optional, so it ends as a failed
      // comparison.
      ASSERT_EQ(store.get("r" + n).value_or(Value())["i"], Value(i)) << "round " << round << " key " << i;
    }
    const std::string n = std::to_string(last + 1);
    // The save after the last reported one may have been finished without its number getting out.
    // Both of its keys or neither is right; one alone is not.
    EXPECT_EQ(store.get("k" + n).has_value(), store.get("r" + n).has_value())
        << "half a save in round " << round;
    // If the last report was 7 and key 8 is there, the next writer starts at 9; if 8 is missing,
    // it starts at 8. The numbers thus stay without gaps, which the check from 0 relies on.
    next = store.get("k" + n) ? last + 2 : last + 1;
  }
  // Each round waits for at least one report, so the rounds alone account for 25. More than that
  // shows that writers got beyond a single save.
  EXPECT_GT(next, rounds);
}

}  // namespace
