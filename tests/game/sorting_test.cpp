// The sorting game and its scene on the generated resources: the deal of a set, the tile, the drop test on
// both habitats, the panels' shake, flash and icons, the timeline from the last drop to the next set, the
// first set's smiley, the ways out, and the panels on screens of several shapes.
#include "game/Classes/Games/Sorting/Sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/TextUtil.h"
#include "game/Classes/Slider.h"
#include "game/Classes/Util/Collision.h"
#include "game/Classes/Util/Overlay.h"
#include "game/Game.h"
#include "game/SceneList.h"
#include "game/Scenes/Games/scene-memory.h"
#include "game/Scenes/Games/scene-sorting.h"
#include "game/Scenes/scene-menu.h"
#include "game/common/comp_backbutton.h"
#include "game/main.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using test::GameFixture;

using test::centreOf;

// Plays the sorting game through simulated touches and a simulated clock, and checks when and
// where each part answers. SortingRoad starts the game, with a probe in place of the menu unless
// asked otherwise, and opens the sorting scene on a seeded deal. From there untilTile waits for an
// armed tile, dropOn drags it to a panel, and sortTheSet repeats the two up to the twelfth drop
// and returns its time, from which later moments are measured. scene, set and tile look their
// objects up anew at each call, so a test that needs a replaced object keeps its own shared
// pointer.
struct SortingRoad {
  explicit SortingRoad(int pixelWidth = 960, int pixelHeight = 640, bool realMenu = false)
      : f(test::GameOptions::screen(pixelWidth, pixelHeight)) {
    registerScenes(*f.g);
    // Comes after registerScenes, which gives this name its real menu, so that the probe takes the
    // name over, and before the start.
    if (!realMenu)
      e().scenes().registerScene("Scenes.scene-menu",
                                 [this] { return std::make_unique<test::ProbeScene>(menuLog, "menu"); });
    f.start();
    f.advance(100);
    // Start-up's sounds go, so the counts of plays in the tests begin at zero.
    f.audioLog->clearLog();
  }

  eng::Engine& e() { return *f.engine; }
  Game& g() { return *f.g; }
  double now() { return e().nowMs(); }
  double frame() { return e().frameMs(); }
  std::string current() { return e().scenes().currentName(); }
  // Opens the scene as the desktop program's start-up option does, on a deal from `seed`.
  void open(unsigned seed = 20270101) {
    e().random().seed(seed);
    ASSERT_TRUE(openSceneByName(g(), SceneSorting::kName));
    f.advance(20);
    ASSERT_TRUE(scene());
  }
  // Opens the scene on the first seed from `seed` on whose first set the farm stands on that side.
  void openWithFarm(bool left, unsigned seed = 1) {
    // The deal is the first draw the scene makes.
    for (;; ++seed) {
      // A rehearsal: the same seed gives the same deal, so open seeds again with the one found and
      // the scene draws what was tried here. The loop has no limit but ends soon, as the farm
      // stands left in about six deals of ten.
      e().random().seed(seed);
      if ((dealSortingSet(g()).left == "farm") == left) break;
    }
    open(seed);
    ASSERT_EQ(set().left()->name == "farm", left);
  }
  SceneSorting* scene() { return dynamic_cast<SceneSorting*>(e().scenes().scene(SceneSorting::kName)); }
  // Needs an open scene that holds a set: neither pointer is tested. Where the scene may have
  // gone, ask scene() first.
  Sorting& set() { return *scene()->set(); }
  // Frames until the set's tile can be dragged.
  bool untilTile(double limitMs = 10000) {
    // Looks before it advances, so a tile that is already armed costs no time. An answer of false
    // means that the limit passed without one.
    for (double t = 0; t < limitMs; t += frame()) {
      if (scene() && scene()->set() && set().tile() && set().tile()->isArmed()) return true;
      f.advance(frame());
    }
    return false;
  }
  DragNode& tile() { return *set().tile(); }
  ImagePanel& habitatOf(const DragNode& t) {
    return set().left()->name == t.name ? *set().left() : *set().right();
  }
  ImagePanel& otherThan(const DragNode& t) {
    return set().left()->name == t.name ? *set().right() : *set().left();
  }

  // Takes the tile by its middle and draws it to (x, y) in a few moves, then lets go (or the system takes
  // the touch away).
  void dragTileTo(float x, float y, eng::TouchPhase end = eng::TouchPhase::Ended) {
    // The tile is taken at its middle and moved in quarters, a frame apart: from x 240 to 120 it
    // passes 210, 180, 150 and 120. The last move is already at the goal, so the release happens
    // where the finger stands.
    const auto [x0, y0] = centreOf(*tile().background);
    e().touch(eng::TouchPhase::Began, x0, y0);
    for (int i = 1; i <= 4; ++i) {
      f.advance(frame());
      e().touch(eng::TouchPhase::Moved, x0 + (x - x0) * float(i) / 4, y0 + (y - y0) * float(i) / 4);
    }
    e().touch(end, x, y);
  }
  void dropOn(const ImagePanel& p) {
    const auto [x, y] = centreOf(*p.picture);
    dragTileTo(x, y);
  }
  // Drops each tile of the set on its habitat, waiting for the next; answers when the last was dropped.
  double sortTheSet() {
    double last = 0;
    // index counts from 1: it is 1 with the first tile out and 13 after the twelfth drop. The
    // break leaves at that moment, since the loop's own test would first wait up to 8000 ms and
    // meet the next set's tile, due at about 6300. If no tile comes at all, the answer is 0.
    while (untilTile(8000) && set().index() <= set().items().size()) {
      dropOn(habitatOf(tile()));
      last = now();
      if (set().index() > set().items().size()) break;
    }
    return last;
  }
  size_t plays(const std::string& effect) const { return f.timesPlayed(effect); }
  std::vector<std::string> spoken() {
    std::vector<std::string> out;
    for (const auto& c : f.audioLog->calls("play"))
      if (c.file.find("/Speech/") != std::string::npos) out.push_back(c.file);
    return out;
  }
  bool blocked() {
    // The overlay state may not exist yet; that counts as not blocked.
    const auto* st = g().findState<OverlayState>();
    return st && !st->global_overlays.empty();
  }

  // Declared before f so that it is destroyed after it: a probe scene told of its end while the
  // game goes down can still write here.
  std::vector<std::string> menuLog;
  GameFixture f;
};

// The items of a set: six of each habitat, each animal once, all from the set's two lists.
void expectAWholeSet(const std::vector<AnimalEntry>& items, const std::string& left,
                     const std::string& right) {
  // ASSERT leaves this helper but not the test that called it, so a caller that loops has to ask
  // HasFailure itself.
  ASSERT_EQ(items.size(), 12u);
  std::map<std::string, int> perTheme;
  std::set<std::string> names;
  for (const auto& it : items) {
    ++perTheme[it.theme];
    EXPECT_TRUE(names.insert(it.name).second) << it.name << " twice";
    const auto* list = sortingThemeAnimals("animals", it.theme);
    ASSERT_TRUE(list) << it.theme;
    EXPECT_TRUE(in_table(it.name, *list)) << it.name << " is no " << it.theme << " animal";
  }
  EXPECT_EQ(perTheme[left], 6);
  EXPECT_EQ(perTheme[right], 6);
}

TEST(SortingDeal, EverySetHoldsSixFarmAndSixSeaAnimalsOnceEachAndTheFarmIsLeftSixTimesInTen) {
  GameFixture f;
  f.start();
  f.engine->random().seed(77);
  constexpr int kSets = 4000;
  int farmLeft = 0, sortedByTheme = 0;
  std::set<std::string> seen;
  for (int i = 0; i < kSets; ++i) {
    const SortingDeal d = dealSortingSet(*f.g);
    ASSERT_TRUE((d.left == "farm" && d.right == "aquatic") || (d.left == "aquatic" && d.right == "farm"));
    expectAWholeSet(d.items, d.left, d.right);
    if (::testing::Test::HasFailure()) return;
    farmLeft += d.left == "farm";
    // Shuffled together: the first six all of one habitat is rare (1 in 462 per habitat).
    sortedByTheme += std::all_of(d.items.begin(), d.items.begin() + 6,
                                 [&](const AnimalEntry& a) { return a.theme == d.items[0].theme; });
    for (const auto& it : d.items) seen.insert(it.name);
  }
  // Over 4000 deals the share has a standard deviation of about 0.008, so 0.03 leaves room for
  // chance and still tells 0.6 from an even half.
  EXPECT_NEAR(double(farmLeft) / kSets, 0.6, 0.03);
  EXPECT_LT(sortedByTheme, kSets / 100);
  EXPECT_EQ(seen.size(), 36u) << "every animal of both lists comes";
}

TEST(SortingTile, GrowsAtTheBottomSaysItsNameAndFollowsTheFingerOnlyOnceGrown) {
  SortingRoad r;
  r.open();
  const auto& s = r.e().screen();
  // The panels come in from 600 ms, the first tile when the right one has arrived at 1700 ms.
  r.f.advance(1700 - 20 - 2 * r.frame());
  // open used 20 ms of the 1700, so this look is two frames early; three more frames carry the
  // clock just past it.
  EXPECT_FALSE(r.set().tile());
  r.f.advance(3 * r.frame());
  ASSERT_TRUE(r.set().tile());
  auto tile = r.set().tile();
  const AnimalEntry item = r.set().items()[0];
  EXPECT_EQ(tile->animal, item.name);
  EXPECT_EQ(tile->name, item.theme) << "a tile's name is its habitat";
  EXPECT_NEAR(tile->x, s.contentWidth() / 2, 1e-3);
  EXPECT_NEAR(tile->y, s.contentHeight() - DragNode::kHeight / 2 - 5, 1e-3);
  EXPECT_LT(tile->xScale, 0.25f) << "from a hundredth of its size";
  ASSERT_TRUE(tile->picture);
  EXPECT_NE(tile->picture->source.file.find("Puzzles/Farm/Animals/" + item.name + "/" + item.name),
            std::string::npos);
  // The longer side is fitted to 0.7 of the card's matching side; a picture as high as it is wide
  // is measured against the width.
  const float longer = std::max(tile->picture->width(), tile->picture->height()) * tile->picture->xScale;
  EXPECT_NEAR(
      longer,
      0.7f * (tile->picture->height() > tile->picture->width() ? DragNode::kHeight : DragNode::kWidth), 1e-3);

  // Not yet draggable while it grows; its name 300 ms into the growth.
  const float x0 = tile->x, y0 = tile->y;
  r.e().touch(eng::TouchPhase::Began, x0, y0);
  r.e().touch(eng::TouchPhase::Moved, x0 - 100, y0 - 100);
  r.e().touch(eng::TouchPhase::Ended, x0 - 100, y0 - 100);
  EXPECT_FLOAT_EQ(tile->x, x0);
  EXPECT_TRUE(r.spoken().empty());
  r.f.advance(300);
  ASSERT_EQ(r.spoken().size(), 1u);
  EXPECT_NE(r.spoken()[0].find("Speech/English/" + eng::toLower(item.name) + ".mp3"), std::string::npos);
  EXPECT_FALSE(tile->isArmed());
  // Growth takes about 600 ms: the name came halfway, and the extra frame allows for the tile
  // being armed on a frame boundary.
  r.f.advance(300 + r.frame());
  EXPECT_TRUE(tile->isArmed());
  EXPECT_FLOAT_EQ(tile->xScale, 1);
  EXPECT_FLOAT_EQ(tile->alpha, 1);

  // Its middle under the finger, above whatever else the set holds, however it was taken.
  r.e().touch(eng::TouchPhase::Began, x0 + 30, y0 + 20);
  // The tile was taken 30 right of and 20 below its middle. Were that offset kept, it would stand
  // at 170, 130; instead its middle jumps to the finger.
  r.e().touch(eng::TouchPhase::Moved, 200, 150);
  EXPECT_FLOAT_EQ(tile->x, 200);
  EXPECT_FLOAT_EQ(tile->y, 150);
  EXPECT_EQ(r.set().childAt(r.set().childCount() - 1), tile);
  r.e().touch(eng::TouchPhase::Ended, 200, 150);
}

// Where a tile is let go, and what the set does with it.
enum class Drop {
  OnItsHabitat,
  OnTheOther,
  OverBothItsOnTheLeft,
  OverBothTheOtherOnTheLeft,
  OnNeither,
  Cancelled
};

TEST(SortingDrop, RightWrongAndNoHabitatOnEitherSideAndATileOverBothCountsForTheLeft) {
  struct Case {
    const char* what;
    Drop drop;
    bool farmLeft;
  };
  const Case cases[] = {
      {"on its habitat, the farm left", Drop::OnItsHabitat, true},
      {"on its habitat, the farm right", Drop::OnItsHabitat, false},
      {"on the other, the farm left", Drop::OnTheOther, true},
      {"on the other, the farm right", Drop::OnTheOther, false},
      {"over both, its habitat left", Drop::OverBothItsOnTheLeft, true},
      {"over both, the other left", Drop::OverBothTheOtherOnTheLeft, true},
      {"on neither", Drop::OnNeither, true},
      {"taken away by the system", Drop::Cancelled, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SortingRoad r;
    r.openWithFarm(c.farmLeft);
    // The case needs a tile of the habitat on the left or of the other: the first item that is one.
    ASSERT_TRUE(r.untilTile());
    // A tile over both panels counts for the left one, so these cases need a tile whose habitat is
    // on a known side. Others are sorted away first; with six of each habitat, at most six drops
    // are needed, well within the limit of 12.
    if (c.drop == Drop::OverBothItsOnTheLeft || c.drop == Drop::OverBothTheOtherOnTheLeft) {
      const bool wantLeft = c.drop == Drop::OverBothItsOnTheLeft;
      for (int k = 0; k < 12 && (r.tile().name == r.set().left()->name) != wantLeft; ++k) {
        r.dropOn(r.habitatOf(r.tile()));
        ASSERT_TRUE(r.untilTile());
      }
      ASSERT_EQ(r.tile().name == r.set().left()->name, wantLeft);
    }
    auto tile = r.set().tile();
    auto left = r.set().left(), right = r.set().right();
    const size_t index = r.set().index();
    const size_t leftIcons = left->column->childCount(), rightIcons = right->column->childCount();
    const float homeX = tile->x, homeY = tile->y;
    r.f.audioLog->clearLog();

    std::shared_ptr<ImagePanel> target;  // the panel the drop counts for
    switch (c.drop) {
      case Drop::OnItsHabitat:
        target = std::static_pointer_cast<ImagePanel>(r.habitatOf(*tile).self());
        r.dropOn(*target);
        break;
      case Drop::OnTheOther:
        target = std::static_pointer_cast<ImagePanel>(r.otherThan(*tile).self());
        r.dropOn(*target);
        break;
      case Drop::OverBothItsOnTheLeft:
      case Drop::OverBothTheOtherOnTheLeft: {
        // Halfway between the two holders, at the left one's height, so that the tile touches
        // both. The check on the right panel proves it; without that, a tile touching just the
        // left one would pass as well.
        const auto [lx, ly] = centreOf(*left->holder);
        const auto [rx, ry] = centreOf(*right->holder);
        r.dragTileTo((lx + rx) / 2, ly);
        EXPECT_TRUE(Collision::hasCollided(tile.get(), right.get())) << "over the right one too";
        target = left;
        break;
      }
      case Drop::OnNeither:
        r.dragTileTo(homeX - 120, homeY);
        break;
      case Drop::Cancelled:
        r.dragTileTo(homeX + 100, homeY - 10, eng::TouchPhase::Cancelled);
        break;
    }
    // target is null for a drop on neither panel and for a cancelled one, so a right drop needs
    // both a target and a matching name.
    const bool right_ = target && target->name == tile->name;
    const std::shared_ptr<ImagePanel> other = target == left ? right : left;
    const float targetHome = target ? target->homeX : 0;

    if (right_) {
      EXPECT_EQ(r.set().index(), index + 1) << "the next item at once";
      EXPECT_TRUE(r.blocked()) << "the screen blocked until the next tile";
      EXPECT_FALSE(tile->isArmed());
      // Frame by frame from the drop: when each part of the answer comes.
      const double t0 = r.now();
      std::map<std::string, double> first;
      // Keeps the first frame at which something holds and ignores later ones, so the map gives
      // the onset of each part in milliseconds after the drop.
      auto mark = [&](const std::string& what, bool now) {
        if (now && !first.count(what)) first[what] = r.now() - t0;
      };
      // The peak of the flash and its time: it rises to 0.5 at about 750 ms and is back at 0 when
      // the loop ends at 2100.
      float flashTop = 0, otherFlash = 0;
      double flashTopAt = 0;
      while (r.now() - t0 < 2100) {
        r.f.advance(r.frame());
        mark("shrunk below half", !tile->isRemoved() && tile->xScale < 0.5f);
        mark("removed", tile->isRemoved());
        mark("card stars", r.plays("fireworks-pop") > 0);
        mark("star", r.plays("star") > 0);
        mark("icon", target->column->childCount() > (target == left ? leftIcons : rightIcons));
        mark("unblocked", !r.blocked());
        mark("next tile", r.set().tile() && r.set().tile() != tile);
        if (target->flash->alpha > flashTop) flashTop = target->flash->alpha, flashTopAt = r.now() - t0;
        otherFlash = std::max(otherFlash, other->flash->alpha);
      }
      // The loop looks once a frame, so an event can show up to a frame late; the 1 absorbs
      // rounding.
      const double f = r.frame() + 1;
      EXPECT_NEAR(first["removed"], 500, f) << "shrunk away in 500 ms";
      EXPECT_GT(first["shrunk below half"], 300);
      EXPECT_NEAR(first["card stars"], 400, f);
      EXPECT_NEAR(first["star"], 500, f) << "as the icon starts fading in";
      EXPECT_LE(first["icon"], f) << "the icon placed at once, clear";
      EXPECT_NEAR(flashTop, 0.5f, 1e-3);
      EXPECT_NEAR(flashTopAt, 750, f);
      EXPECT_FLOAT_EQ(target->flash->alpha, 0);
      EXPECT_FLOAT_EQ(otherFlash, 0) << "only the habitat flashes";
      EXPECT_NEAR(first["unblocked"], 2000, f);
      EXPECT_NEAR(first["next tile"], 2000, f);
      EXPECT_EQ(r.plays("no"), 0u);
      ASSERT_EQ(target->column->childCount(), (target == left ? leftIcons : rightIcons) + 2)
          << "an icon and its burst of stars";
      // index was read before the drop and counts from 1, so as a position from 0 it names the
      // next item: with the first tile out it was 1, and items()[1] is the second.
      EXPECT_EQ(r.set().tile()->animal, r.set().items()[index].name);
      continue;
    }

    // Not sorted: the tile goes home and the same animal comes again.
    EXPECT_EQ(r.set().index(), index);
    EXPECT_FALSE(r.blocked());
    // A drop on the wrong habitat is answered with a sound; a tile let go on neither, or taken
    // away, is silent.
    EXPECT_EQ(r.plays("no"), target ? 1u : 0u);
    if (target) {
      r.f.advance(75);
      EXPECT_LT(target->x, targetHome) << "the habitat shakes";
    }
    r.f.advance(600);
    EXPECT_NEAR(tile->x, homeX, 1e-3);
    EXPECT_NEAR(tile->y, homeY, 1e-3);
    EXPECT_FLOAT_EQ(left->x, left->homeX);
    EXPECT_FLOAT_EQ(right->x, right->homeX);
    EXPECT_EQ(left->column->childCount(), leftIcons);
    EXPECT_EQ(right->column->childCount(), rightIcons);
    EXPECT_TRUE(tile->isArmed());
    EXPECT_EQ(r.set().tile(), tile);
    if (target) {
      // Again on the same habitat: "no" each time.
      r.dropOn(*target);
      r.f.advance(700);
      EXPECT_EQ(r.plays("no"), 2u);
      EXPECT_EQ(r.set().index(), index);
    }
  }
}

TEST(SortingPanel, ASecondWrongDropDuringAShakeLeavesThePanelAtHome) {
  SortingRoad r;
  r.open();
  ASSERT_TRUE(r.untilTile());
  auto panel = std::static_pointer_cast<ImagePanel>(r.otherThan(r.tile()).self());
  const float home = panel->homeX;
  r.dropOn(*panel);
  // Mid-swing, 4 frames into the shake: the tile is taken from its way home and dropped there again.
  r.f.advance(50);
  ASSERT_NE(panel->x, home);
  r.dropOn(*panel);
  r.f.advance(40);
  // A shake started straight on the panel, soon after the second drop. It adds no sound, so the
  // count stays at the two drops. A shake has to end at homeX and not at the x where it began, or
  // the panel would creep sideways with each one that interrupts another.
  panel->no();
  r.f.advance(1000);
  EXPECT_EQ(r.plays("no"), 2u);
  EXPECT_FLOAT_EQ(panel->x, home);
}

TEST(SortingSet, FromTheLastDropSolvedAt2000HiddenAt4600AndTheNextSetsFirstTileAt6300) {
  SortingRoad r;
  r.open();
  // Held here because the scene lets the set go at about 4600 ms, and the checks below still read
  // its panels and isRemoved.
  auto first = r.scene()->set();
  double solvedAt = 0, hiddenAt = 0;
  first->addEventListener(Sorting::kSolved, [&](const eng::Event&) { return solvedAt = r.now(), false; });
  const double last = r.sortTheSet();
  ASSERT_GT(last, 0);
  ASSERT_EQ(first->index(), 13u);
  // Each icon under the last one in its column; six in each, all shown but the last one placed, still clear.
  int clear = 0, shown = 0;
  for (const auto& p : {first->left(), first->right()}) {
    // The first icon is expected at y 3.5, which is 1 plus the gap of 2.5; each one after it
    // stands 2.5 below the scaled bottom of the last.
    float below = 1;
    int icons = 0;
    for (const auto& c : p->column->children()) {
      // The column also holds bursts of stars. The cast skips what is not an image, and the icons
      // left have to come to six.
      auto icon = std::dynamic_pointer_cast<eng::Image>(c);
      if (!icon) continue;
      ++icons;
      EXPECT_NEAR(icon->y, below + 2.5f, 1e-3);
      EXPECT_NEAR(icon->x, 34, 1e-3);
      EXPECT_FLOAT_EQ(icon->xScale, std::min(0.13f, p->iconHeight() / icon->height()));
      clear += icon->alpha == 0;
      shown += icon->alpha == 1;
      below = icon->y + icon->height() * icon->yScale;
    }
    EXPECT_EQ(icons, 6) << p->name;
    EXPECT_LE(p->column->y + below, p->holder->height() - 3) << "six icons within the holder";
  }
  // sortTheSet returned at the moment of the last drop, and an icon starts fading in 500 ms after
  // its drop, so one of the twelve is still at 0.
  EXPECT_EQ(clear, 1);
  EXPECT_EQ(shown, 11);
  const double leftY = first->left()->y;
  double panelsLeave = 0, nextTile = 0;
  while (r.now() < last + 7000) {
    r.f.advance(r.frame());
    if (!panelsLeave && !first->isRemoved() && first->left()->y != leftY) panelsLeave = r.now();
    // The scene takes the set away as it says it has gone.
    if (!hiddenAt && r.scene()->set() != first) hiddenAt = r.now();
    if (!nextTile && r.scene()->set() != first && r.scene()->set()->tile()) nextTile = r.now();
  }
  // Later stages are allowed more frames, since each starts from a frame of the one before. The
  // sums fit: the next set takes 1700 ms to its first tile, as the first set did, and 4600 + 1700
  // = 6300.
  const double slack = r.frame() + 1;
  EXPECT_NEAR(solvedAt - last, 2000, slack);
  EXPECT_NEAR(panelsLeave - last, 3500, 2 * slack);
  EXPECT_NEAR(hiddenAt - last, 4600, 2 * slack);
  EXPECT_NEAR(nextTile - last, 6300, 3 * slack);
  EXPECT_TRUE(first->isRemoved()) << "the finished set goes";
  EXPECT_EQ(r.scene()->sets(), 2);
  expectAWholeSet(r.set().items(), r.set().left()->name, r.set().right()->name);
}

TEST(SortingScene, OnlyTheFirstSetIsCelebratedAndItsSmileyTakesTouchesUntilTheNextSet) {
  SortingRoad r;
  r.open();
  const double last = r.sortTheSet();
  r.f.advance(last + 2000 + r.frame() - r.now());
  auto smiley = r.scene()->smiley();
  ASSERT_TRUE(smiley) << "at the first set's end";
  EXPECT_EQ(smiley->parent(), r.scene()->view().get());
  r.f.advance(750 + r.frame());
  EXPECT_EQ(r.plays("smile"), 1u);
  EXPECT_EQ(r.plays("cheer"), 1u);
  // The rays cover the screen: the back button does nothing until the next set comes.
  r.f.advance(1000);
  auto tap = [&](const eng::DisplayObject& o) { r.f.tapOn(o); };
  tap(*r.scene()->backButton());
  // After this the clock stands some 4250 ms past the last drop, short of the 4600 at which the
  // next set comes.
  r.f.advance(500);
  EXPECT_EQ(r.current(), SceneSorting::kName);
  EXPECT_TRUE(r.menuLog.empty());

  r.sortTheSet();
  r.f.advance(7000);
  EXPECT_EQ(r.scene()->sets(), 3);
  EXPECT_EQ(r.scene()->smiley(), smiley) << "no second smiley";
  EXPECT_EQ(r.plays("cheer"), 1u) << "later sets end silently";
  EXPECT_EQ(r.plays("smile"), 1u);
  // Under the later sets, nearly clear; their tiles and the back button answer above it.
  const auto& view = r.scene()->view();
  // Later children lie above earlier ones, so the smiley is under the set and the back button is
  // on top.
  EXPECT_LT(view->indexOf(smiley.get()), view->indexOf(r.scene()->set().get()));
  EXPECT_EQ(view->childAt(view->childCount() - 1), r.scene()->backButton());
  ASSERT_TRUE(r.untilTile());
  auto t = r.set().tile();
  r.dropOn(r.otherThan(*t));
  EXPECT_EQ(r.plays("no"), 1u) << "the tile answers";
  r.f.advance(700);
  tap(*r.scene()->backButton());
  r.f.advance(500);
  EXPECT_EQ(r.current(), "Scenes.scene-menu") << "and the back button";
}

TEST(SortingScene, TheBackKeyWorksUnderTheSmileyAndDuringTheWaitAfterARightDrop) {
  {
    SortingRoad r;
    r.open();
    const double last = r.sortTheSet();
    // Between the smiley at 2000 ms and the next set at 4600. A touch on the back button would do
    // nothing here; the key still works.
    r.f.advance(last + 2500 - r.now());
    ASSERT_TRUE(r.scene()->smiley());
    EXPECT_TRUE(r.f.back());
    r.f.advance(500);
    EXPECT_EQ(r.current(), "Scenes.scene-menu");
  }
  SortingRoad r(960, 640, true);
  r.open();
  ASSERT_TRUE(r.untilTile());
  r.dropOn(r.habitatOf(r.tile()));
  r.f.advance(300);
  ASSERT_TRUE(r.blocked());
  r.f.back();
  // The look comes 1500 ms after the drop, before the 2000 at which the block lifts in play, so
  // leaving the scene has to lift it.
  r.f.advance(1200);
  ASSERT_EQ(r.current(), "Scenes.scene-menu");
  EXPECT_FALSE(r.blocked()) << "the wait ended without bringing a tile, its layer gone";
  EXPECT_FALSE(r.scene()) << "the game is purged";
  auto* menu = dynamic_cast<SceneMenu*>(r.e().scenes().scene("Scenes.scene-menu"));
  ASSERT_TRUE(menu && menu->globals().BulbIconIndex);
  // The icon's slide has to be in view before the icon can be tapped. The tap then opens the game
  // only if no blocker is left over the menu.
  menu->pager()->jumpToSlide(*menu->globals().BulbIconIndex, 0);
  r.f.advance(1000);
  ASSERT_TRUE(menu->bulbIcon());
  r.f.tapOn(*menu->bulbIcon());
  r.f.advance(600);
  EXPECT_EQ(r.current(), SceneMemory::kName) << "the menu answers at once";
}

TEST(SortingScene, TheBackButtonLeavesForTheMenuOrThroughTheAdvertDetour) {
  {
    SortingRoad r;
    r.open();
    const auto [x, y] = centreOf(*r.scene()->backButton());
    r.f.tap(x, y);
    r.f.tap(x, y);
    r.f.advance(450);
    EXPECT_EQ(r.current(), "Scenes.scene-menu");
    EXPECT_EQ(r.g().backbutton->size(), 0u) << "the scene's entry given back once";
  }
  SortingRoad r;
  r.open();
  EXPECT_TRUE(r.f.plugin->calls.size() > 0 && r.f.plugin->calls.back().rfind("load", 0) == 0)
      << "an advert asked for on arrival";
  r.f.plugin->ready = {{"SAV", true}};
  r.f.tapOn(*r.scene()->backButton());
  r.f.advance(450);
  EXPECT_EQ(r.current(), "transition-helper-ADS");
  r.f.advance(600);
  EXPECT_EQ(r.f.plugin->shown.size(), 1u) << "the advert once the wipe is over";
  r.e().systemEvent(eng::SystemEventType::Resume);  // the advert hands the app back
  r.f.advance(1000);
  EXPECT_EQ(r.current(), "Scenes.scene-menu");
}

TEST(SortingScene, ItsNextButtonOpensTheSceneAgainThroughTheDetour) {
  SortingRoad r;
  r.open();
  ASSERT_TRUE(r.untilTile());
  r.dropOn(r.habitatOf(r.tile()));
  r.f.advance(2100);
  // Holding the old set keeps its memory taken, so the new set can't get the same address and the
  // comparison of pointers below means something.
  auto before = r.scene()->set();
  r.scene()->show_next_button();
  ASSERT_TRUE(r.scene()->nextButton());
  EXPECT_EQ(r.plays("bubble-pop"), 1u);
  r.f.advance(1100);
  const auto& s = r.e().screen();
  EXPECT_NEAR(r.scene()->nextButton()->x, s.contentWidth() - 70, 1e-3);
  EXPECT_NEAR(r.scene()->nextButton()->xScale, 1, 1e-3);
  // The detour lasts a short while, so the names are gathered frame by frame instead of being read
  // once at the end.
  std::set<std::string> seen;
  r.f.tapOn(*r.scene()->nextButton());
  for (int i = 0; i < 120; ++i) {
    r.f.advance(r.frame());
    seen.insert(r.current());
  }
  EXPECT_TRUE(seen.count("transition-helper"));
  ASSERT_EQ(r.current(), SceneSorting::kName);
  ASSERT_TRUE(r.scene()->set());
  EXPECT_NE(r.scene()->set(), before);
  EXPECT_EQ(r.scene()->set()->index(), 1u) << "a fresh visit";
  EXPECT_EQ(r.scene()->sets(), 1);
}

TEST(SortingScene, ASpeechFileMissingLeavesTheNameSilentAndTheGameGoesOn) {
  SortingRoad r;
  // Set before the scene opens, so that the first tile already looks for its speech under a
  // language that has none.
  r.g().language = "Nowhere";
  r.open();
  ASSERT_TRUE(r.untilTile());
  EXPECT_TRUE(r.spoken().empty());
  r.dropOn(r.habitatOf(r.tile()));
  r.f.advance(2100);
  ASSERT_TRUE(r.untilTile());
  EXPECT_EQ(r.set().index(), 2u);
}

TEST(SortingScene, TheOpeningOfAnUnknownSceneIsSaidAndChangesNothing) {
  SortingRoad r;
  const std::string before = r.current();
  EXPECT_FALSE(openSceneByName(r.g(), "Scenes.Games.scene-nothing"));
  r.f.advance(100);
  EXPECT_EQ(r.current(), before);
  EXPECT_TRUE(r.f.console().contains("FAULT: no scene is named \"Scenes.Games.scene-nothing\""));
}

TEST(SortingLayout, BothPanelsStayInsideTheScreenWithTheirColumnsWholeAndMeetTenUnitsOffTheMiddle) {
  struct Screen {
    int w, h;
    bool partLayout;  // the panels at 0.8, as laid out for screens from about 5:3 on
    float k;
  };
  const Screen screens[] = {{960, 640, false, 0.5f},   // 480 x 320
                            {1024, 768, false, 0.5f},  // 512 x 384
                            {1000, 600, true, 0.5f},   // 567 x 340
                            {1280, 720, true, 0.5f},   // 605 x 340
                            {2100, 1000, true, 0.55f}};
  for (const Screen& sc : screens) {
    SCOPED_TRACE(std::to_string(sc.w) + "x" + std::to_string(sc.h));
    SortingRoad r(sc.w, sc.h);
    r.open();
    // This is 1820 ms after opening: the panels are at rest and the first tile, due at 1700, is
    // there.
    r.f.advance(1800);
    const auto& s = r.e().screen();
    const float left = s.originX(), right = s.originX() + s.viewableWidth(), mid = (left + right) / 2;
    auto& set = r.set();
    EXPECT_FLOAT_EQ(set.left()->k, sc.k);
    if (sc.partLayout)
      EXPECT_FLOAT_EQ(set.panelScale(), 0.8f);
    else
      EXPECT_LT(set.panelScale(), 0.8f);
    EXPECT_FLOAT_EQ(set.left()->xScale, set.right()->xScale) << "scaled together";
    const auto lb = set.left()->contentBounds(), rb = set.right()->contentBounds();
    EXPECT_NEAR(lb.xMax, mid - 10, 1e-2);
    EXPECT_NEAR(rb.xMin, mid + 10, 1e-2);
    EXPECT_GE(lb.xMin, left);
    EXPECT_LE(rb.xMax, right);
    EXPECT_NEAR(set.left()->y, Sorting::kTop, 1e-3);
    EXPECT_GT(lb.yMin, 10 + 36.25f) << "below the back button";
    EXPECT_FLOAT_EQ(set.left()->alpha, 1);
    for (const auto& p : {set.left(), set.right()}) {
      const auto c = p->column->contentBounds();
      EXPECT_GE(c.xMin, left) << p->side;
      EXPECT_LE(c.xMax, right) << p->side;
      EXPECT_NEAR(c.width(), 68 * p->xScale, 1e-2) << "the whole column";
      // The column at the outer edge, the habitat's window beside it.
      const auto pic = p->picture->contentBounds();
      if (p->side == "l")
        EXPECT_LT(c.xMin, pic.xMin);
      else
        EXPECT_GT(c.xMax, pic.xMax);
    }
    ASSERT_TRUE(r.set().tile());
    const auto t = r.set().tile()->contentBounds();
    EXPECT_GE(t.xMin, left);
    EXPECT_LE(t.yMax, s.originY() + s.viewableHeight());
    EXPECT_GT(t.yMin, std::max(lb.yMax, rb.yMax)) << "below the panels";
  }
  // The fit is half the width less 10 and 4, over the panel's 266, capped at 1. For 605 that is
  // 288.5 / 266, cut to 1; for 480 it is 226 / 266, about 0.85.
  EXPECT_FLOAT_EQ(sortingPanelsFit(605, 266, 10, 4), 1);
  EXPECT_NEAR(sortingPanelsFit(480, 266, 10, 4), (240 - 14) / 266.f, 1e-5);
}

TEST(SortingScene, LeavingMidSetLeavesNoBlockerAndNothingRunning) {
  // The moments are chosen around the next tile, which comes at 2000: right at the drop, during
  // the wait, while the tile grows at 2500, about when it is grown at 2600, and after that at
  // 2950.
  for (const double at : {0.0, 1000.0, 2500.0, 2600.0, 2950.0}) {
    SCOPED_TRACE(at);
    SortingRoad r;
    r.open();
    ASSERT_TRUE(r.untilTile());
    r.dropOn(r.habitatOf(r.tile()));
    r.f.advance(at);
    r.f.back();
    r.f.advance(1000);
    EXPECT_EQ(r.current(), "Scenes.scene-menu");
    EXPECT_FALSE(r.blocked());
    EXPECT_EQ(r.e().transitions().activeCount(), 0u);
    EXPECT_TRUE(r.f.console().faults().empty());
  }
}

}  // namespace
}  // namespace game
