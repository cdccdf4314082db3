// The back-key stack driven by key events through the engine: which handler runs, what stays on the
// stack, when the app exits, and what the debounce and the lock swallow.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "game/common/comp_backbutton.h"

namespace {

using game::BackButton;

struct Fixture {
  eng::Engine engine{eng::EngineConfig{}};
  BackButton back{engine};
  std::string ran;  // labels of the handlers that ran, in order

  Fixture() { back.initlistener(); }

  // Labels: a letter runs and is popped after; "s" pushes itself again; "r" empties the stack; "p" pops.
  void pushLabel(char label) {
    switch (label) {
      case 's':
        back.push(selfPusher());
        return;
      case 'r':
        back.push([this] {
          ran += 'r';
          back.reset();
        });
        return;
      case 'p':
        back.push([this] {
          ran += 'p';
          back.pop();
        });
        return;
      default:
        back.push([this, label] { ran += label; });
    }
  }
  BackButton::Handler selfPusher() {
    return [this] {
      ran += 's';
      back.push(selfPusher());
    };
  }

  // Script words: "down", "up", "press" (down then up), "vol" (volume up, down then up), "wait:N",
  // "lock", "unlock". Returns one letter per key event: h = claimed, n = left to the system.
  std::string run(const std::string& script) {
    std::istringstream in(script);
    std::string word, claimed;
    auto key = [&](const std::string& name, eng::KeyPhase phase) {
      claimed += engine.key(name, phase) ? 'h' : 'n';
    };
    while (in >> word) {
      if (word == "down") key("back", eng::KeyPhase::Down);
      if (word == "up") key("back", eng::KeyPhase::Up);
      if (word == "press") {
        key("back", eng::KeyPhase::Down);
        key("back", eng::KeyPhase::Up);
      }
      if (word == "vol") {
        key("volumeUp", eng::KeyPhase::Down);
        key("volumeUp", eng::KeyPhase::Up);
      }
      if (word.rfind("wait:", 0) == 0) engine.advance(std::stod(word.substr(5)));
      if (word == "lock") back.lock();
      if (word == "unlock") back.unlock();
    }
    return claimed;
  }
};

struct KeyCase {
  const char* name;
  const char* stack;  // bottom to top
  const char* script;
  const char* claimed;
  const char* ran;
  size_t sizeAfter;
  bool exits;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class BackKeySequence : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BackKeySequence, RunsPopsAndExitsAsTheUserExpects) {
  const KeyCase& c = GetParam();
  Fixture f;
  for (const char* p = c.stack; *p; ++p) f.pushLabel(*p);
  EXPECT_EQ(f.run(c.script), c.claimed);
  EXPECT_EQ(f.ran, c.ran);
  EXPECT_EQ(f.back.size(), c.sizeAfter);
  EXPECT_EQ(f.engine.exitRequested(), c.exits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackKeySequence,
    ::testing::Values(
        KeyCase{"EmptyStackExits", "", "press", "hh", "", 0, true},
        KeyCase{"TopHandlerRunsAndIsRemoved", "ab", "press", "hh", "b", 1, false},
        KeyCase{"SecondPressInsideDebounceIsSwallowed", "ab", "press wait:499 press", "hhhh", "b", 1, false},
        KeyCase{"PressAtFiveHundredMsCountsAgain", "ab", "press wait:500 press", "hhhh", "ba", 0, false},
        KeyCase{"VolumeKeysGoToTheSystem", "a", "vol", "nn", "", 1, false},
        KeyCase{"VolumeKeysSwallowedDuringDebounce", "ab", "press vol", "hhhh", "b", 1, false},
        KeyCase{"SelfPushingHandlerKeepsTheStack", "as", "press wait:600 press wait:600 press", "hhhhhh",
                "sss", 2, false},
        KeyCase{"HandlerThatEmptiesTheStack", "ar", "press wait:600 press", "hhhh", "r", 0, true},
        KeyCase{"HandlerThatPopsRemovesOneMore", "abp", "press", "hh", "p", 1, false},
        KeyCase{"LockSwallowsEveryKey", "a", "lock press vol wait:600 press", "hhhhhh", "", 1, false},
        KeyCase{"UnlockGivesTheKeyBack", "a", "lock press unlock press", "hhhh", "a", 0, false},
        KeyCase{"ReleaseWithoutPressSinceStart", "a", "up", "h", "", 1, false},
        KeyCase{"ReleaseWhosePressTheLockSwallowed", "a", "lock down unlock up", "hh", "", 1, false},
        KeyCase{"DebounceTimerDoesNotLiftTheLock", "ab", "press lock wait:600 press", "hhhh", "b", 1, false},
        KeyCase{"UnlockDoesNotCutTheDebounce", "ab", "press lock unlock wait:100 press", "hhhh", "b", 1,
                false},
        KeyCase{"HeldKeyRunsOnItsRelease", "a", "down wait:1000 up", "hh", "a", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackButton, DownPressIsSetByTheFirstDownAndStays) {
  Fixture f;
  EXPECT_FALSE(f.back.downPress);
  f.run("down");
  EXPECT_TRUE(f.back.downPress);
  f.run("up wait:600");
  EXPECT_TRUE(f.back.downPress);
}

TEST(BackButton, DebounceOutlivesCancelledTransitions) {
  // A scene exit cancels every value transition; the key must still wake up after 500 ms.
  Fixture f;
  f.pushLabel('a');
  f.pushLabel('b');
  f.run("press");
  f.engine.transitions().cancelAll();
  f.run("wait:500 press");
  EXPECT_EQ(f.ran, "ba");
}

TEST(BackButton, SimulateBackRunsTopWithoutDebounceOrExit) {
  Fixture f;
  f.pushLabel('a');
  f.pushLabel('b');
  f.back.simulate_back();
  EXPECT_EQ(f.ran, "b");
  EXPECT_FALSE(f.back.isDebouncing());
  f.run("press");
  EXPECT_EQ(f.ran, "ba");
  f.back.simulate_back();  // empty: nothing, and no exit
  EXPECT_FALSE(f.engine.exitRequested());
}

TEST(BackButton, PopAndResetOnAnEmptyStackAreHarmless) {
  Fixture f;
  f.back.pop();
  f.back.reset();
  EXPECT_EQ(f.back.size(), 0u);
  EXPECT_EQ(f.back.top(), nullptr);
}

TEST(BackButton, ListenerCanBeRemovedAndInstalledOnce) {
  Fixture f;
  f.back.initlistener();  // a second install must not run the handler twice
  f.pushLabel('a');
  f.pushLabel('b');
  f.run("press");
  EXPECT_EQ(f.ran, "b");
  f.back.removelistener();
  EXPECT_EQ(f.run("wait:600 press"), "nn");
  EXPECT_EQ(f.ran, "b");
}

TEST(BackButton, PressWhileAScreenComesInNeverExits) {
  // The stack is empty from the moment a screen leaves until the next one's enter pushes its handler;
  // a press in that gap must not end the game.
  Fixture f;
  f.engine.scenes().registerScene("first", [] { return std::make_unique<eng::Scene>(); });
  f.engine.scenes().registerScene("next", [] { return std::make_unique<eng::Scene>(); });
  ASSERT_TRUE(f.engine.scenes().gotoScene("first"));
  f.engine.advance(100);
  eng::SceneOptions o;
  o.effect = eng::SceneEffect::CrossFade;
  o.timeMs = 400;
  ASSERT_TRUE(f.engine.scenes().gotoScene("next", o));
  f.engine.advance(100);
  ASSERT_TRUE(f.engine.scenes().isChanging());
  f.run("press");
  EXPECT_FALSE(f.engine.exitRequested());
  // Held down across the end of the change and released on the screen at rest: still no way out.
  f.run("wait:200 down");
  ASSERT_TRUE(f.engine.scenes().isChanging());
  f.run("wait:400 up");
  ASSERT_FALSE(f.engine.scenes().isChanging());
  EXPECT_FALSE(f.engine.exitRequested());
  f.run("wait:600 press");  // at rest with nothing on the stack: the landing screen's way out
  EXPECT_TRUE(f.engine.exitRequested());
}

TEST(BackButton, APressOnAnEntryThatGoesBeforeItsReleaseDoesNotExit) {
  // A panel's entry is on the stack when the key goes down; a touch closes the panel (popping the
  // entry) before the key comes up.
  Fixture f;
  f.pushLabel('a');
  f.run("down");
  f.back.pop();
  f.run("up");
  EXPECT_FALSE(f.engine.exitRequested());
  f.run("wait:600 press");
  EXPECT_TRUE(f.engine.exitRequested());
}

TEST(BackButton, TimerOfAGoneStackDoesNothing) {
  eng::Engine engine{eng::EngineConfig{}};
  {
    BackButton back(engine);
    back.initlistener();
    back.push([] {});
    engine.key("back", eng::KeyPhase::Down);
    engine.key("back", eng::KeyPhase::Up);
  }
  engine.advance(600);
  EXPECT_FALSE(engine.key("back", eng::KeyPhase::Down));
}

}  // namespace
