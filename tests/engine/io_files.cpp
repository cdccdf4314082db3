// Files: names kept inside their directory, whole-file writes that a reader never sees half done.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "io_TempDir.h"
#include "support/TestConsole.h"

using eng::Dir;
using eng::Files;

namespace {

// Checks that Files keeps names inside their directory, writes whole files and answers failures
// without throwing. Each test gets two fresh temporary directories, one as the read-only resources
// and one as the writable place, and a console that records the lines Files reports. Results are
// compared with what really lies on disk.
struct NameCase {
  const char* name;
  bool safe;
};

// The directories and the console are declared before Files because members are built in that
// order and Files is constructed from them.
class FilesTest : public ::testing::Test {
 protected:
  testing_io::TempDir res, tmp;
  eng::test::TestConsole console;
  Files files{res.path, tmp.path, console};
  // Writes straight to disk, since Files itself refuses to write into the resource directory.
  void put(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
  }
};

// Only a part that is exactly ".." is refused, so "a..b", "..a" and "a/.../b" pass. A backslash
// separates parts just like a slash, and "a/.." is refused even though it climbs no higher than
// the directory itself.
TEST_F(FilesTest, NamesThatLeaveTheirDirectoryAreRefused) {
  const NameCase cases[] = {
      {"a.png", true},        {"Assets/Data/facts.json", true},
      {"./a", true},          {"a..b", true},
      {"..a", true},          {"", false},
      {"/etc/passwd", false}, {"..", false},
      {"../a", false},        {"a/../../b", false},
      {"a/..", false},        {"a\\..\\..\\b", false},
      {"..\\a", false},       {"a\\..", false},
      {"a/.../b", true},
  };
  for (const auto& c : cases) {
    console.clear();
    const std::string full = files.path(c.name, Dir::Temporary);
    if (c.safe) {
      EXPECT_EQ(full, tmp / c.name) << c.name;
    } else {
      EXPECT_EQ(full, "") << c.name;
      EXPECT_TRUE(console.contains("refused")) << c.name;
      EXPECT_FALSE(files.canOpen(c.name, Dir::Temporary)) << c.name;
      EXPECT_FALSE(files.write(c.name, Dir::Temporary, "x")) << c.name;
    }
  }
  EXPECT_EQ(files.path("Privacy.txt", Dir::Resource), res / "Privacy.txt");
}

TEST_F(FilesTest, WriteReadCopyAndEmptyFiles) {
  // The length is given because the text holds a zero byte, at which a plain C string would stop
  // after "a".
  const std::string binary("a\0b\r\n\xff", 6);
  ASSERT_TRUE(files.write("data.bin", Dir::Temporary, binary));
  EXPECT_TRUE(files.canOpen("data.bin", Dir::Temporary));
  EXPECT_EQ(files.read("data.bin", Dir::Temporary), binary);

  ASSERT_TRUE(files.write("data.bin", Dir::Temporary, "second"));
  EXPECT_EQ(files.read("data.bin", Dir::Temporary), "second");

  put(res / "Privacy.txt", "privacy text");
  EXPECT_TRUE(files.copy("Privacy.txt", Dir::Resource, "Privacy.htm", Dir::Temporary));
  EXPECT_EQ(files.read("Privacy.htm", Dir::Temporary), "privacy text");

  EXPECT_TRUE(files.createEmpty("video.mp4", Dir::Temporary));
  EXPECT_TRUE(files.canOpen("video.mp4", Dir::Temporary));
  EXPECT_EQ(files.read("video.mp4", Dir::Temporary), "");

  // Every write went through a temporary name; none is left over.
  EXPECT_EQ(tmp.names(), (std::vector<std::string>{"Privacy.htm", "data.bin", "video.mp4"}));
}

TEST_F(FilesTest, FailuresAnswerFalseWithALine) {
  EXPECT_FALSE(files.canOpen("missing.png", Dir::Resource));
  // A missing file reads as nullopt, which keeps it apart from an empty file, read as "".
  EXPECT_EQ(files.read("missing.png", Dir::Resource), std::nullopt);
  EXPECT_FALSE(files.copy("missing.png", Dir::Resource, "copy.png", Dir::Temporary));
  // The failed copy must not leave an empty target behind.
  EXPECT_FALSE(files.canOpen("copy.png", Dir::Temporary));
  // A missing folder is not created on the way; the write fails.
  EXPECT_FALSE(files.write("no-such-folder/a.txt", Dir::Temporary, "x"));
  EXPECT_FALSE(files.write("a.txt", Dir::Resource, "x"));
  EXPECT_TRUE(console.contains("read-only"));
  EXPECT_TRUE(res.names().empty());
  // A directory exists but is no file to read.
  std::filesystem::create_directory(tmp / "folder");
  EXPECT_EQ(files.read("folder", Dir::Temporary), std::nullopt);
}

}  // namespace
