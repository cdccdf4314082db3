// The memory game and its scene on the generated resources: the deal of each level, the lids, judging
// pairs, trading places, the finish with its lock, celebration, balloons and Next, the ways out, and the
// board on the screen.
#include "game/Classes/Games/Memory/Memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/TextUtil.h"
#include "engine/physics/Physics.h"
#include "game/Classes/Slider.h"
#include "game/Classes/Util/Director.h"
#include "game/Classes/Util/Overlay.h"
#include "game/Game.h"
#include "game/SceneList.h"
#include "game/Scenes/Games/scene-memory.h"
#include "game/Scenes/scene-menu.h"
#include "game/common/comp_backbutton.h"
#include "game/main.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using test::GameFixture;

// Drives the game for the tests below: it starts the engine, opens the memory scene at a level,
// taps boxes and reads back the board, the blockers and the sounds. Nothing here waits for a pair
// to be judged, so a test must advance the clock itself between pairs; taps made while the screen
// is blocked have no effect on the boxes.
struct MemoryRoad {
  // The menu is replaced by a probe unless realMenu is set, so most tests need only the name of
  // the scene they land in. The probe is registered after registerScenes because both use the same
  // scene name. The seed is set once the start is over, which makes each deal repeatable, and the
  // audio log is emptied so that plays() counts from zero.
  explicit MemoryRoad(int pixelWidth = 960, int pixelHeight = 640, bool realMenu = false)
      : f(test::GameOptions::screen(pixelWidth, pixelHeight)) {
    registerScenes(*f.g);
    if (!realMenu)
      e().scenes().registerScene("Scenes.scene-menu",
                                 [this] { return std::make_unique<test::ProbeScene>(menuLog, "menu"); });
    f.start();
    f.advance(100);
    e().random().seed(20270101);
    f.audioLog->clearLog();
  }

  eng::Engine& e() { return *f.engine; }
  Game& g() { return *f.g; }
  double now() { return e().nowMs(); }
  std::string current() { return e().scenes().currentName(); }
  // The change takes 0 ms, and the short advance afterwards lets the scene come up before a test
  // asks for it.
  void open(eng::Value params = eng::Value::object()) {
    eng::SceneOptions o;
    o.timeMs = 0;
    o.params = std::move(params);
    e().scenes().gotoScene(SceneMemory::kName, std::move(o));
    f.advance(20);
  }
  void openLevel(int level) { open(eng::Value::object({{"level", level}})); }
  SceneMemory* scene() { return dynamic_cast<SceneMemory*>(e().scenes().scene(SceneMemory::kName)); }
  // Valid only while the memory scene exists, as neither pointer is checked. Next builds a new
  // board, so a reference taken earlier must not be used after it.
  Memory& board() { return *scene()->board(); }

  void tap(const eng::DisplayObject& o) { f.tapOn(o); }
  void tapBox(const MemoryBox& box) { tap(*box.bottom); }
  // The boxes still in play, by animal.
  std::map<std::string, std::vector<std::shared_ptr<MemoryBox>>> pairs() {
    std::map<std::string, std::vector<std::shared_ptr<MemoryBox>>> out;
    // Leaves out the pair hidden on levels 2 and 4 as well as the pairs already matched, whose
    // touch is 0. An empty map therefore means that nothing is left to tap.
    for (const auto& b : board().dealt())
      if (b->isVisible && b->touch != 0) out[b->data].push_back(b);
    return out;
  }
  // Opens a matching pair, as a child who remembers where it saw them.
  std::string matchOnePair() {
    // The map is sorted, so this takes the first animal by name and not the first by place. No box
    // may be open beforehand, or the first tap would complete another pair. It returns right after
    // the second tap, while the match still blocks the screen, and gives an empty name when no
    // pair is in play.
    auto p = pairs();
    if (p.empty()) return {};
    const auto& [name, boxes] = *p.begin();
    tapBox(*boxes[0]);
    f.advance(e().frameMs());
    tapBox(*boxes[1]);
    return name;
  }
  // Opens the first box and one of another animal; answers both.
  std::pair<std::shared_ptr<MemoryBox>, std::shared_ptr<MemoryBox>> openAMismatch() {
    // The loop does not stop at the first hit, so b is the last box dealt with another animal.
    // Visibility is not looked at, which is why the callers use levels 1 and 3, where every box is
    // shown.
    auto a = board().dealt()[0];
    std::shared_ptr<MemoryBox> b;
    for (const auto& box : board().dealt())
      if (box->data != a->data) b = box;
    tapBox(*a);
    tapBox(*b);
    return {a, b};
  }
  size_t plays(const std::string& effect) const { return f.timesPlayed(effect); }
  bool blocked() {
    // The overlay state may not exist yet; that counts as not blocked.
    const auto* st = g().findState<OverlayState>();
    return st && !st->global_overlays.empty();
  }
  bool backKey() { return f.back(); }

  std::vector<std::string> menuLog;  // before the game, which its probe outlives otherwise
  GameFixture f;
};

// Checks the deal itself, without a tap. Three seeds a level show that the counts and places do
// not hang on one lucky shuffle.
TEST(Memory, EachLevelDealsItsGridOfDistinctPairsAndHidesOnePairOnLevelsTwoAndFour) {
  struct Row {
    // shown is the number of visible boxes and target the number of matched boxes that ends the
    // level. Level 4 deals 4 x 3 = 12 boxes and hides one pair, so both are 10.
    int columns, rows, shown, target;
  };
  const Row rows[] = {{3, 2, 6, 6}, {4, 2, 6, 6}, {4, 2, 8, 8}, {4, 3, 10, 10}, {4, 3, 12, 12}};
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    const Row& want = rows[level - 1];
    for (const unsigned seed : {1u, 2u, 3u}) {
      MemoryRoad r;
      r.e().random().seed(seed);
      r.openLevel(level);
      ASSERT_TRUE(r.scene());
      EXPECT_EQ(r.scene()->level(), level);
      Memory& m = r.board();
      const int n = want.columns * want.rows;
      ASSERT_EQ(m.dealt().size(), size_t(n));
      EXPECT_EQ(m.target(), want.target);
      std::map<std::string, int> count;
      std::map<std::string, int> hidden;
      for (size_t k = 0; k < m.dealt().size(); ++k) {
        const auto& box = m.dealt()[k];
        ++count[box->data];
        if (!box->isVisible) ++hidden[box->data];
        EXPECT_EQ(box->cIndex, int(k) + 1);
        // Slots run row by row from the top left. With four columns, k = 5 gives column 1 and row
        // 1, so the box stands at x = 136, y = 139 and has cIndex 6.
        const int col = int(k) % want.columns, row = int(k) / want.columns;
        EXPECT_FLOAT_EQ(box->x, (126 + 10) * float(col));
        EXPECT_FLOAT_EQ(box->y, (129 + 10) * float(row));
        EXPECT_EQ(m.positions()[k], std::make_pair(box->x, box->y));
        ASSERT_TRUE(box->picture) << box->data;
        EXPECT_NE(
            box->picture->source.file.find("Assets/Images/Puzzles/Puzzles/" + box->data + "/" + box->data),
            std::string::npos);
        EXPECT_FLOAT_EQ(box->picture->xScale, 0.35f);
      }
      EXPECT_EQ(count.size(), size_t(n / 2)) << "distinct animals";
      for (const auto& [name, c] : count) EXPECT_EQ(c, 2) << name << ": in one pair only";
      // hidden has one entry per animal, not per box, hence the factor of two: 12 - 2 * 1 = 10 on
      // level 4.
      EXPECT_EQ(n - 2 * int(hidden.size()), want.shown);
      for (const auto& [name, c] : hidden) EXPECT_EQ(c, 2) << "the two boxes of one pair";
    }
  }
}

TEST(Memory, EachLevelEndsAtItsCountAndOnlyTheLastTradesPlaces) {
  // Half of each level's target, since matched() counts boxes and this counts pairs.
  const int pairsToFinish[] = {3, 3, 4, 5, 6};
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    MemoryRoad r;
    r.openLevel(level);
    int finished = 0;
    // The comma counts the event and then hands back false as the listener's answer.
    r.board().addEventListener(Memory::kFinished, [&](const eng::Event&) { return ++finished, false; });
    int moves = 0;
    for (int p = 1; p <= pairsToFinish[level - 1]; ++p) {
      EXPECT_EQ(finished, 0) << "not before pair " << p;
      std::vector<int> before;
      for (const auto& b : r.board().dealt()) before.push_back(b->cIndex);
      // Counted before the match, so the boxes that remain afterwards are left - 2.
      const int left = int(r.pairs().size()) * 2;
      ASSERT_FALSE(r.matchOnePair().empty());
      // Long enough for the block after the match and any trade of places to end, so the indexes
      // and positions below are read at rest.
      r.f.advance(2600);
      int changed = 0;
      // dealt() keeps its order while cIndex follows the slot, so a different cIndex at the same i
      // means that this box has moved. Two swaps of separate boxes change four of them.
      for (size_t i = 0; i < before.size(); ++i) changed += r.board().dealt()[i]->cIndex != before[i];
      moves += changed;
      // With twelve boxes the pairs leave 10, 8, 6, 4, 2 and 0 behind, so the first four matches
      // move four boxes each and the last two move none.
      if (level == 5) {
        // Two swaps of two while four or more boxes remain after the match; none after the fifth.
        EXPECT_EQ(changed, left - 2 >= 4 ? 4 : 0) << "pair " << p;
        for (const auto& b : r.board().boxes())
          if (b) {
            // cIndex counts from 1 and positions() from 0. A box must end exactly on the place of
            // its new slot, or later taps and swaps would start from a wrong spot.
            EXPECT_EQ(r.board().positions()[size_t(b->cIndex - 1)], std::make_pair(b->x, b->y));
          }
      }
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(r.board().matched(), 2 * pairsToFinish[level - 1]);
    if (level < 5) {
      EXPECT_EQ(moves, 0);
    }
    if (level == 5) {
      for (const auto& b : r.board().dealt())
        EXPECT_FLOAT_EQ(b->alpha, 0) << "every pair fades on the last level";
    }
  }
}

TEST(Memory, AMismatchClosesAfterASecondWhileTheScreenIsBlocked) {
  MemoryRoad r;
  r.openLevel(3);
  Memory& m = r.board();
  std::shared_ptr<MemoryBox> a = m.dealt()[0], b, c;
  // b becomes the first box of another animal and c the first box that is neither a nor b. c may
  // be the twin of a, which does no harm, because its tap must be ignored whatever it holds.
  for (const auto& box : m.dealt())
    if (box->data != a->data && !b)
      b = box;
    else if (box != a && box != b && !c)
      c = box;
  r.tapBox(*a);
  r.f.advance(100);
  r.tapBox(*a);  // the open first box again: nothing
  EXPECT_EQ(r.plays("coverbox-open"), 1u);
  EXPECT_EQ(m.firstOpen(), a);
  r.f.advance(100);
  // Taken just before the second tap, because the second's wait runs from that tap and not from
  // the first.
  const double t = r.now();
  r.tapBox(*b);
  EXPECT_EQ(r.plays("coverbox-open"), 2u);
  EXPECT_TRUE(r.blocked());
  r.f.advance(800);
  EXPECT_FLOAT_EQ(a->lid->alpha, 0) << "open";
  EXPECT_FLOAT_EQ(b->lid->alpha, 0);
  // The pose of an open lid: moved aside, tilted and with one corner pulled out. The closing has
  // to undo all of it, which is checked again further down.
  EXPECT_NEAR(a->lid->x, 100, 1e-3);
  EXPECT_NEAR(a->lid->rotation, -10, 1e-3);
  EXPECT_NEAR(a->lid->cornerOffsets[3], 10, 1e-3);
  r.tapBox(*c);  // a third box while the pair is judged
  EXPECT_EQ(r.plays("coverbox-open"), 2u);
  EXPECT_FLOAT_EQ(c->lid->alpha, 1);
  // Advances to a fixed moment, 1760 ms after the second tap: the wait of 1000 ms and then the
  // time the lids need to close. As 800 ms have gone by, this steps 960 ms.
  r.f.advance(t + 1000 + 760 - r.now());
  EXPECT_FALSE(r.blocked());
  for (const auto& box : {a, b}) {
    EXPECT_FLOAT_EQ(box->lid->alpha, 1);
    EXPECT_NEAR(box->lid->x, 0, 1e-3);
    EXPECT_NEAR(box->lid->xScale, 1, 1e-3);
    EXPECT_NEAR(box->lid->cornerOffsets[3], 0, 1e-3);
  }
  // Both must be empty again, or the next tap would be judged against a box that is already
  // closed.
  EXPECT_FALSE(m.firstOpen());
  EXPECT_FALSE(m.secondOpen());
  EXPECT_EQ(m.matched(), 0);
}

// Two animations compete for one lid here: the close still running and the open started by the
// tap. The open has to win, or the box would count as open under a covering lid.
TEST(Memory, ATapOnAClosingLidLeavesItOpenAndClear) {
  MemoryRoad r;
  r.openLevel(1);
  Memory& m = r.board();
  const auto [a, b] = r.openAMismatch();
  // The close starts at 1000 ms, so 100 ms later the lid is partly back and the block is gone,
  // which lets the tap through.
  r.f.advance(1000 + 100);  // closing
  EXPECT_GT(a->lid->alpha, 0);
  r.tapBox(*a);
  r.f.advance(1000);
  EXPECT_FLOAT_EQ(a->lid->alpha, 0) << "never opaque over an open box";
  EXPECT_NEAR(a->lid->x, 100, 1e-3);
  // The mismatched pair was forgotten when its lids began to close, so this tap starts a new pair
  // with a as its first box.
  EXPECT_EQ(m.firstOpen(), a);
}

TEST(Memory, AMatchBurstsStarsOverBothBoxesSpeaksTheNameAndLeavesThemOpen) {
  MemoryRoad r;
  r.openLevel(1);
  Memory& m = r.board();
  // The bursts are appended to the board's group, so they are found at the indexes before and
  // before + 1.
  const size_t before = m.childCount();
  const std::string name = r.matchOnePair();
  ASSERT_EQ(m.childCount(), before + 2) << "one burst a box, in the game's group";
  for (size_t i = before; i < before + 2; ++i) {
    auto burst = std::dynamic_pointer_cast<eng::Group>(m.childAt(i));
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->childCount(), 15u);
  }
  // Burst about the middles of the two boxes.
  std::vector<std::pair<float, float>> middles;
  for (const auto& b : m.dealt())
    if (b->data == name) middles.push_back(m.centreOf(*b));
  for (size_t i = 0; i < 2; ++i) {
    // No time has passed since the second tap, so the stars are still within 5 units of where they
    // started. Which burst belongs to which box is left open; each only has to be near one of the
    // two middles.
    const auto star = std::static_pointer_cast<eng::Group>(m.childAt(before + i))->childAt(0);
    const bool near = std::any_of(middles.begin(), middles.end(), [&](const auto& c) {
      return std::fabs(star->x - c.first) <= 5 && std::fabs(star->y - c.second) <= 5;
    });
    EXPECT_TRUE(near);
  }
  const auto played = r.f.audioLog->calls("play");
  ASSERT_FALSE(played.empty());
  EXPECT_NE(played.back().file.find("Assets/Sound/Speech/English/" + eng::toLower(name) + ".mp3"),
            std::string::npos)
      << played.back().file;
  EXPECT_EQ(m.matched(), 2);
  EXPECT_TRUE(r.blocked());
  // 1400 ms and then 1600 ms after the match enclose the end of the block at 1500 ms.
  r.f.advance(1400);
  EXPECT_TRUE(r.blocked()) << "1500 ms after a match";
  r.f.advance(200);
  EXPECT_FALSE(r.blocked());
  const size_t opens = r.plays("coverbox-open");
  for (const auto& b : m.dealt())
    if (b->data == name) {
      r.tapBox(*b);
      EXPECT_FLOAT_EQ(b->lid->alpha, 0) << "stays open";
    }
  EXPECT_EQ(r.plays("coverbox-open"), opens) << "matched boxes take no more touches";
}

// Solves the level showing, waits for Next and presses it; answers the scenes shown on the way.
std::set<std::string> solveAndGoOn(MemoryRoad& r) {
  // Gathers scene names so that a test can tell which detour was taken. It works from a level in
  // any state, as long as no single box is open.
  std::set<std::string> seen;
  // The guard ends the loop if matches stop counting; six pairs, the most a level has, fit within
  // its eight rounds.
  for (int guard = 0; guard < 8 && !r.pairs().empty() && r.board().matched() < r.board().target(); ++guard) {
    r.matchOnePair();
    r.f.advance(1700);
  }
  // Next comes 9 s after the last match; the rest lets it finish appearing before it is tapped.
  r.f.advance(9000 + 1200);
  EXPECT_TRUE(r.scene()->nextButton());
  // An EXPECT does not stop the test, so this return prevents a null button from being
  // dereferenced below.
  if (!r.scene()->nextButton()) return seen;
  r.tap(*r.scene()->nextButton());
  // Steps one frame at a time, because a detour scene can come and go between two longer steps and
  // would be missed.
  for (int i = 0; i < 90; ++i) {
    r.f.advance(r.e().frameMs());
    seen.insert(r.current());
  }
  return seen;
}

TEST(MemoryScene, TheFinishLocksTheBackKeyCelebratesReleasesBalloonsAndShowsNextAtNineSeconds) {
  MemoryRoad r;
  r.openLevel(1);
  // Remembered to show that locking and unlocking leave the entries of the back stack as they
  // were.
  const size_t stack = r.g().backbutton->size();
  for (int p = 0; p < 2; ++p) {
    r.matchOnePair();
    r.f.advance(1600);
  }
  r.matchOnePair();
  // The times of the finish are all measured from this last match, so later steps advance to t
  // plus a fixed delay, whatever has been spent on taps in between.
  const double t = r.now();
  EXPECT_TRUE(r.g().backbutton->isLocked());
  r.f.advance(100);
  r.backKey();
  r.f.advance(500);
  EXPECT_EQ(r.current(), SceneMemory::kName) << "the back key does nothing for 9 s";
  r.tap(*r.scene()->backButton());
  r.f.advance(500);
  EXPECT_EQ(r.current(), SceneMemory::kName) << "nor does the back button";
  EXPECT_EQ(r.plays("cheer"), 0u);
  // About 1100 ms have gone by, so this steps about 920 ms and stops just past the cheer, before
  // the balloons.
  r.f.advance(t + 2000 + 20 - r.now());
  EXPECT_EQ(r.plays("cheer"), 1u) << "2 s after the last match";
  EXPECT_FALSE(r.scene()->balloons());
  r.f.advance(1000 + 300);
  ASSERT_TRUE(r.scene()->balloons());
  auto balloons = r.scene()->balloons();
  EXPECT_EQ(balloons->parent(), &r.e().stage());
  EXPECT_EQ(balloons->childCount(), 20u);
  // Above every blocker, so a balloon can be popped while the screen is blocked.
  for (const auto& [id, w] : r.g().findState<OverlayState>()->global_overlays)
    EXPECT_LT(r.e().stage().indexOf(w->group.get()), r.e().stage().indexOf(balloons.get()));
  r.f.advance(1200);
  std::shared_ptr<eng::DisplayObject> target;
  // Keeps at least 60 units from the top and bottom edges, so that the tap lands on a balloon that
  // is well on the screen.
  for (const auto& c : balloons->children())
    if (c->y > 60 && c->y < r.e().screen().contentHeight() - 60) target = c;
  ASSERT_TRUE(target);
  r.tap(*target);
  EXPECT_EQ(r.plays("baloon_pop"), 1u);
  EXPECT_TRUE(target->isRemoved());

  // Stops 100 ms short of the 9 s and then goes 100 ms past it, so Next, the end of the block and
  // the unlocking are all pinned to that moment.
  r.f.advance(t + 8900 - r.now());
  EXPECT_FALSE(r.scene()->nextButton());
  EXPECT_TRUE(r.blocked());
  r.f.advance(200);
  ASSERT_TRUE(r.scene()->nextButton()) << "at 9 s";
  EXPECT_FALSE(r.blocked());
  EXPECT_FALSE(r.g().backbutton->isLocked());
  EXPECT_EQ(r.plays("bubble-pop"), 1u);
  r.f.advance(1100);
  const auto& next = r.scene()->nextButton();
  EXPECT_FLOAT_EQ(next->alpha, 1);
  EXPECT_NEAR(next->xScale, 1, 1e-3);
  const auto& s = r.e().screen();
  EXPECT_NEAR(next->x, s.contentWidth() - 70, 1e-3);
  // The height less 30, halved, puts the button 15 units above the middle of the screen.
  EXPECT_NEAR(next->y, (s.contentHeight() - 30) / 2, 1e-3);
  EXPECT_EQ(r.g().backbutton->size(), stack);
  r.backKey();
  r.f.advance(600);
  EXPECT_EQ(r.current(), "Scenes.scene-menu") << "the back key works again";
}

TEST(MemoryScene, NextOpensTheFollowingLevelThroughTheDetourAndLevelFiveAgainAfterFive) {
  MemoryRoad r;
  r.openLevel(4);
  auto first = r.scene()->board();
  const std::set<std::string> seen = solveAndGoOn(r);
  EXPECT_TRUE(seen.count("transition-helper")) << "through the detour";
  EXPECT_FALSE(seen.count("transition-helper-ADS"));
  ASSERT_EQ(r.current(), SceneMemory::kName);
  EXPECT_EQ(r.scene()->level(), 5);
  EXPECT_NE(r.scene()->board(), first) << "a fresh level";
  // The second round begins on level 5, which has no successor, so Next must open the same level
  // with nothing matched.
  solveAndGoOn(r);
  ASSERT_EQ(r.current(), SceneMemory::kName);
  EXPECT_EQ(r.scene()->level(), 5);
  EXPECT_EQ(r.scene()->board()->matched(), 0);
}

TEST(MemoryScene, WithAnAdvertReadyTheWaysOutGoThroughTheAdvertDetour) {
  {
    MemoryRoad r;
    r.f.plugin->ready = {{"SAV", true}};
    r.openLevel(1);
    r.tap(*r.scene()->backButton());
    r.f.advance(50);
    EXPECT_TRUE(r.e().scenes().scene("transition-helper-ADS")) << "as an overlay";
  }
  {
    MemoryRoad r;
    r.openLevel(2);
    // Set only after the level has opened, so readiness has to be asked for when Next is pressed
    // and not when the scene starts.
    r.f.plugin->ready = {{"SAV", true}};
    const std::set<std::string> seen = solveAndGoOn(r);
    EXPECT_TRUE(seen.count("transition-helper-ADS")) << "Next, too";
    r.e().systemEvent(eng::SystemEventType::Resume);  // the advert hands the app back
    r.f.advance(1500);
    ASSERT_EQ(r.current(), SceneMemory::kName);
    EXPECT_EQ(r.scene()->level(), 3);
  }
  {
    MemoryRoad r;
    r.openLevel(1);
    // The second tap comes while the first is already leaving. It must not leave again or take a
    // second entry off the back stack; the probe menu adds none of its own, so the size is 0.
    r.tap(*r.scene()->backButton());
    r.tap(*r.scene()->backButton());
    r.f.advance(450);
    EXPECT_EQ(r.current(), "Scenes.scene-menu") << "straight to the menu";
    EXPECT_EQ(r.g().backbutton->size(), 0u) << "the scene's entry given back once";
  }
}

TEST(MemoryScene, TheBackKeyDuringAPairsWaitReachesAMenuThatAnswersAtOnce) {
  // Uses the real menu, since the point is whether its bulb can be tapped after the wait was cut
  // short.
  MemoryRoad r(960, 640, true);
  r.openLevel(3);
  r.openAMismatch();
  r.f.advance(300);
  ASSERT_TRUE(r.blocked());
  r.backKey();
  // Runs to 1500 ms after the second tap, beyond the 1000 ms at which the pair would have been
  // closed, so a timer that outlived its scene would have fired by now.
  r.f.advance(1200);
  ASSERT_EQ(r.current(), "Scenes.scene-menu");
  EXPECT_FALSE(r.blocked()) << "the wait ended without its callback";
  auto* menu = dynamic_cast<SceneMenu*>(r.e().scenes().scene("Scenes.scene-menu"));
  ASSERT_TRUE(menu);
  // The index is dereferenced below, so the test has to stop here if the menu has not set it.
  ASSERT_TRUE(menu->globals().BulbIconIndex);
  // The bulb icon takes the child straight back to the game.
  menu->pager()->jumpToSlide(*menu->globals().BulbIconIndex, 0);
  r.f.advance(1000);
  ASSERT_TRUE(menu->bulbIcon());
  r.tap(*menu->bulbIcon());
  r.f.advance(600);
  EXPECT_EQ(r.current(), SceneMemory::kName);
  EXPECT_EQ(r.scene()->level(), 1) << "the bulb opens level 1";
}

TEST(MemoryScene, TheLevelParameterIsAWholeNumberFromOneToFive) {
  // Numbers are rounded and then held between 1 and 5, so 2.4 gives 2, 2.6 gives 3 and 1e9 gives
  // 5. Anything that is not a usable number gives 1, including the text "4", true and NaN.
  const std::pair<eng::Value, int> cases[] = {{eng::Value(), 1},
                                              {eng::Value(0), 1},
                                              {eng::Value(-3), 1},
                                              {eng::Value(1), 1},
                                              {eng::Value(3), 3},
                                              {eng::Value(5), 5},
                                              {eng::Value(6), 5},
                                              {eng::Value(1e9), 5},
                                              {eng::Value(2.4), 2},
                                              {eng::Value(2.6), 3},
                                              {eng::Value("4"), 1},
                                              {eng::Value(true), 1},
                                              {eng::Value(std::nan("")), 1}};
  for (const auto& [v, level] : cases) {
    eng::Value params = eng::Value::object();
    // For the null case the key is left out altogether, as when the menu opens the game without a
    // level.
    if (!v.isNull()) params = eng::Value::object({{"level", v}});
    EXPECT_EQ(memoryLevelFrom(params), level) << v.toString();
  }
}

// The board fits every screen from 480 x 320 to 512 x 384 and beyond: within the screen and centred on
// it, 70 % of its height unless 90 % of its width comes first.
TEST(MemoryScene, TheBoardStandsInsideTheScreenOnEveryShape) {
  // Levels 1, 3 and 5 cover the three grid shapes, 3 x 2, 4 x 2 and 4 x 3, so both the height and
  // the width get a chance to be the limit.
  for (const auto& [pw, ph] : {std::pair{480, 320}, {512, 384}, {1280, 720}}) {
    for (const int level : {1, 3, 5}) {
      SCOPED_TRACE(std::to_string(pw) + "x" + std::to_string(ph) + " level " + std::to_string(level));
      MemoryRoad r(pw, ph);
      r.openLevel(level);
      const auto& s = r.e().screen();
      const float W = s.viewableWidth(), H = s.viewableHeight();
      const auto b = r.board().contentBounds();
      EXPECT_GE(b.xMin, 0);
      EXPECT_LE(b.xMax, W);
      EXPECT_GE(b.yMin, 0);
      EXPECT_LE(b.yMax, H);
      EXPECT_NEAR((b.xMin + b.xMax) / 2, W / 2, 0.5);
      EXPECT_NEAR((b.yMin + b.yMax) / 2, H / 2, 0.5);
      // A larger ratio of 1 means that one limit is met exactly and the other not exceeded. For a
      // viewable area of 480 x 320 the limits are 432 wide and 224 high.
      EXPECT_NEAR(std::max(b.height() / (0.7f * H), b.width() / (0.9f * W)), 1, 1e-3);
      // Clear of the back button.
      const auto back = r.scene()->backButton()->contentBounds();
      // Being apart in one direction is enough: the button ends left of the board or above it.
      EXPECT_TRUE(back.xMax <= b.xMin || back.yMax <= b.yMin);
    }
  }
  // Without the special case a size of 0 would mean a division by zero.
  EXPECT_FLOAT_EQ(memoryBoardScale(480, 320, 0, 0), 1) << "an empty board";
}

TEST(MemoryScene, ItsExitEndsTheWaitsReleasesTheLockAndTakesTheBalloonsAlong) {
  MemoryRoad r;
  r.openLevel(1);
  for (int p = 0; p < 3; ++p) {
    r.matchOnePair();
    r.f.advance(1600);
  }
  // With the 1600 ms of the last round this is 3600 ms after the final match: past the balloons at
  // 3 s and well before Next at 9 s.
  r.f.advance(2000);  // celebrating, balloons out, the back key locked
  ASSERT_TRUE(r.scene()->balloons());
  // A copy of the pointer keeps the group alive after the scene has gone, so its removal can still
  // be checked.
  auto balloons = r.scene()->balloons();
  ASSERT_TRUE(r.g().backbutton->isLocked());
  ASSERT_TRUE(r.blocked());
  // Leaves through the Director, because the back key is locked at this point.
  r.g().Director->animateFadeTo("Scenes.scene-menu");
  r.f.advance(600);
  EXPECT_EQ(r.current(), "Scenes.scene-menu");
  EXPECT_FALSE(r.g().backbutton->isLocked());
  EXPECT_FALSE(r.blocked());
  EXPECT_TRUE(balloons->isRemoved());
  // Removing the balloons from the stage is not enough; their bodies must leave the physics world
  // too.
  EXPECT_EQ(r.g().findState<eng::Physics>()->bodyCount(), 0u);
  // Passes the 9 s mark, when a surviving timer would show Next and play its sound.
  r.f.advance(10000);
  EXPECT_EQ(r.plays("bubble-pop"), 0u) << "no Next after the scene has gone";
}

// A name in both theme lists is one animal: no level deals it in two pairs.
TEST(Memory, AnAnimalOfBothThemeListsIsDealtInOnePairOnly) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's directory, and the fixture
  // tree is copied so that its menus can be rewritten.
  const fs::path dir = fs::temp_directory_path() / ("memory-res-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(GameFixture::fixtureRes(), dir, fs::copy_options::recursive);
  // The stream is a temporary, so the file is closed at the end of this statement, before any game
  // reads it.
  std::ofstream(dir / "Assets/Images/Puzzles/Grassland/MainMenu.xml")
      << R"(<menu><animal name="Bear"/><animal name="Bee"/><animal name="Fox"/></menu>)";
  std::ofstream(dir / "Assets/Images/Puzzles/Jungle/MainMenu.xml")
      << R"(<menu><animal name="Bear"/><animal name="Bee"/><animal name="Fox"/><animal name="Bat"/></menu>)";
  // The two lists hold seven entries but four animals, and each deal draws three. Drawing one name
  // twice depends on the shuffle, hence thirty seeds; it would show as fewer than three names and
  // a count of 4.
  for (unsigned seed = 1; seed <= 30; ++seed) {
    test::GameOptions o;
    o.resourceDir = dir.string();
    GameFixture f(o);
    f.console().setQuiet(true);  // the small tree has no sounds to load
    f.start();
    f.engine->random().seed(seed);
    auto m = Memory::construct(*f.g, 3, 2, false);
    std::map<std::string, int> count;
    for (const auto& b : m->dealt()) ++count[b->data];
    EXPECT_EQ(count.size(), 3u) << seed;
    for (const auto& [name, c] : count) EXPECT_EQ(c, 2) << name << " seed " << seed;
  }
  // Too few animals for the grid: the pairs there are, with a line.
  test::GameOptions o;
  o.resourceDir = dir.string();
  GameFixture f(o);
  f.console().setQuiet(true);
  f.start();
  // Drops whatever the start has logged, so that the first fault read below comes from the deal.
  f.console().clear();
  auto m = Memory::construct(*f.g, 4, 3, false);
  // A 4 x 3 grid wants six pairs, but four animals make only four, so eight boxes are dealt and
  // the rest of the grid stays empty.
  EXPECT_EQ(m->dealt().size(), 8u);
  ASSERT_FALSE(f.console().faults().empty());
  EXPECT_EQ(f.console().faults()[0], "FAULT: Memory: 4 animals for 6 pairs") << "said first, as a fault";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace game
