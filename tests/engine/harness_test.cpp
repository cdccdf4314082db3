// The headless harness every later test stands on: scenes opened with params, touches, keys, a temporary
// directory of its own.
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace eng {
namespace {

struct Probe : Scene {
  std::vector<std::string>* log;
  explicit Probe(std::vector<std::string>* l) : log(l) {}
  void create(const Value& p) override { log->push_back("create " + p["level"].asText()); }
  void enter(const Value& p) override { log->push_back("enter " + p["level"].asText()); }
};

TEST(Harness, OpensASceneWithParamsAndDrivesInput) {
  test::Harness h;
  std::vector<std::string> log;
  h.engine().scenes().registerScene("Scenes.probe", [&log] { return std::make_unique<Probe>(&log); });
  Value params = Value::object();
  params["level"] = "two";
  ASSERT_TRUE(h.openScene("Scenes.probe", params));
  EXPECT_EQ(log, (std::vector<std::string>{"create two", "enter two"}));

  auto r = h.display().makeRect(nullptr, 100, 100, 50, 50);
  int taps = 0, moves = 0;
  r->addTapListener([&](const TapEvent&) { return ++taps, true; });
  r->addTouchListener([&](const TouchEvent& e) {
    if (e.phase == TouchPhase::Moved) ++moves;
    return true;
  });
  h.tap(100, 100);
  h.drag(90, 90, 110, 110, 4);
  EXPECT_EQ(taps, 1);  // the drag ends too far from where it began to be a tap
  EXPECT_EQ(moves, 4);
  bool backHeard = false;
  h.engine().addKeyListener([&](const KeyEvent& k) { return backHeard = k.keyName == "back"; });
  EXPECT_TRUE(h.key("back"));
  EXPECT_TRUE(backHeard);
}

TEST(Harness, EachHarnessHasItsOwnTemporaryDirectoryRemovedAfter) {
  std::string first;
  {
    test::Harness a, b;
    ASSERT_FALSE(a.tempDir().empty());
    EXPECT_NE(a.tempDir(), b.tempDir());
    EXPECT_TRUE(std::filesystem::is_directory(a.tempDir()));
    EXPECT_EQ(a.engine().files().path("x.txt", Dir::Temporary), a.tempDir() + "/x.txt");
    first = a.tempDir();
  }
  EXPECT_FALSE(std::filesystem::exists(first));
}

}  // namespace
}  // namespace eng
