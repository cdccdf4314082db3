// Tidying a reused resource tree: what the generator no longer makes goes, and nothing else.
#include "Tidy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io_TempDir.h"

namespace fs = std::filesystem;

namespace {

void touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "x";
}

assetgen::Task task(std::vector<std::string> outputs, std::vector<std::string> alsoMakes = {}) {
  assetgen::Task t;
  t.name = outputs.front();
  t.outputs = std::move(outputs);
  t.alsoMakes = std::move(alsoMakes);
  return t;
}

}  // namespace

TEST(AssetTidy, RemovesWhatIsNoLongerMadeAndKeepsEverythingElse) {
  testing_io::TempDir tmp;
  const std::string res = tmp / "res";
  const std::vector<std::string> stale = {
      "ui/Background.png",             // the backdrop before it became a JPEG
      "ui/Background-hd.png",          //
      "sky/main-bg.png",               // a folder whose only picture is now a JPEG
      "ui/old-click.mp3",              // no sound is made in ui/ now, but one was: a sound is a sound
      "puzzles/Fox/Fox.png.tmp123_4",  // an interrupted write
  };
  const std::vector<std::string> kept = {
      "ui/Background.jpg",
      "ui/Background-hd.jpg",
      "ui/button.png",
      "ui/click.wav",
      "sky/main-bg.jpg",
      "puzzles/Fox/Fox.png",
      "puzzles/Fox/Fox.xml",
      "puzzles/Fox/Fox-p01.png",
      "puzzles/Fox/Fox-p12-hd.png",  // pieces, known only once cut
      "ui/notes.txt",                // not a kind made in ui/
      "ui/.hidden.png",              // hidden files are not ours
      "extra/picture.png",           // a folder nothing is made in
      "puzzles/Fox/sub/Fox.png",     // below a folder written into, not in it
      ".assetgen-stamps",
  };
  for (const auto& f : stale) touch(res + "/" + f);
  for (const auto& f : kept) touch(res + "/" + f);
  const assetgen::TaskList tasks = {
      task({"ui/Background.jpg", "ui/Background-hd.jpg", "ui/button.png", "ui/click.wav"}),
      task({"sky/main-bg.jpg"}),
      task({"puzzles/Fox/Fox.png", "puzzles/Fox/Fox.xml"}, {"puzzles/Fox/Fox-p*.png"}),
  };

  const std::vector<std::string> removed = assetgen::removeUnlisted(tasks, {res, "", ""});

  // In name order, so two runs on the same tree say the same.
  EXPECT_EQ(removed,
            (std::vector<std::string>{"puzzles/Fox/Fox.png.tmp123_4", "sky/main-bg.png",
                                      "ui/Background-hd.png", "ui/Background.png", "ui/old-click.mp3"}));
  for (const auto& f : stale) EXPECT_FALSE(fs::exists(res + "/" + f)) << f;
  for (const auto& f : kept) EXPECT_TRUE(fs::exists(res + "/" + f)) << f;
  EXPECT_TRUE(assetgen::removeUnlisted(tasks, {res, "", ""}).empty());
}

TEST(AssetTidy, NeverReachesOutsideTheTree) {
  testing_io::TempDir tmp;
  const std::string res = tmp / "res";
  const std::string outside = tmp / "outside";
  touch(outside + "/Background.png");
  touch(outside + "/sub/Background.png");
  touch(tmp / "sibling.png");
  touch(res + "/ui/button.png");
  fs::create_symlink(outside, res + "/linked");                           // a folder that is a link out
  fs::create_symlink(outside + "/Background.png", res + "/ui/link.png");  // a file that is a link
  const assetgen::TaskList tasks = {
      task({"linked/new.jpg"}),      // writes through the link: still not a folder to tidy
      task({"linked/sub/new.jpg"}),  // nor one below it
      task({"../new.jpg"}),          // a path out of the tree
      task({"ui/button.png"}),
  };

  EXPECT_TRUE(assetgen::removeUnlisted(tasks, {res, "", ""}).empty());
  EXPECT_TRUE(fs::exists(outside + "/Background.png"));
  EXPECT_TRUE(fs::exists(outside + "/sub/Background.png"));
  EXPECT_TRUE(fs::exists(tmp / "sibling.png"));
  EXPECT_TRUE(fs::is_symlink(res + "/ui/link.png"));
  // A tree that does not exist yet has nothing to tidy.
  EXPECT_TRUE(assetgen::removeUnlisted(tasks, {tmp / "none", "", ""}).empty());
}
