// The console: each engine keeps its own lines, and what reports a fault carries the one mark that tools
// (the monkey among them) look for, while what only informs does not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Console.h"
#include "engine/io/Json.h"
#include "engine/native/DesktopNative.h"
#include "support/Harness.h"

namespace eng {
namespace {

TEST(Console, EachEngineKeepsItsOwnLines) {
  test::Harness a, b;
  a.console().clear();
  b.console().clear();
  a.engine().scenes().gotoScene("no-such-scene");
  EXPECT_TRUE(a.consoleHas("no-such-scene"));
  EXPECT_FALSE(b.consoleHas("no-such-scene"));
  EXPECT_TRUE(b.console().lines().empty());
}

TEST(Console, FaultsCarryTheMarkAndInformationDoesNot) {
  test::Harness h;
  Console& c = h.console();
  struct Case {
    const char* what;
    std::function<void()> act;
    bool fault;
  };
  DesktopNative native({}, h.engine().files(), c, nullptr);
  const Case cases[] = {
      {"an unknown scene", [&] { h.engine().scenes().gotoScene("no-such-scene"); }, true},
      {"a missing picture", [&] { h.display().makeImage(nullptr, "no-such.png"); }, true},
      {"a name that leaves its folder", [&] { h.engine().files().path("../x", Dir::Temporary); }, true},
      {"malformed JSON", [&] { json::decode(c, "{", "reply"); }, true},
      {"a link the desktop does not open", [&] { native.openURL("market://details?id=x"); }, false},
  };
  for (const Case& k : cases) {
    c.clear();
    k.act();
    ASSERT_FALSE(c.lines().empty()) << k.what;
    EXPECT_EQ(Console::isFault(c.lines().back()), k.fault) << k.what << ": " << c.lines().back();
    EXPECT_EQ(c.faults().size(), k.fault ? c.lines().size() : 0u) << k.what;
  }
}

}  // namespace
}  // namespace eng
