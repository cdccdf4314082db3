// The washing animal: one removal per check and the end at the next, the four kinds' transformations, the
// drops' drip, the auto-removal's timing, the hops, and the spots with their fallbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "engine/core/Console.h"
#include "game/Classes/Games/Cleaning/Cleaning.h"
#include "game/Classes/Games/Cleaning/Pony.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game {
namespace {

using cleaning::Dirt;
using cleaning::Pony;

struct AnimalKit : test::KitFixture {
  AnimalKit() : KitFixture(test::GameFixture::defaultRes()) {
    e().random().seed(4711);
    g().sound_controls->prepare_effect_local(cleaning::Cleaning::effects());
  }

  std::shared_ptr<Pony> pony(const std::string& animal = "Zebra") {
    auto p = Pony::construct(g(), animal);
    view()->insert(p);
    p->x = e().screen().actualWidth() * 0.4f;
    p->y = e().screen().actualHeight() * 0.6f;
    hear(*p);
    return p;
  }
  std::shared_ptr<Pony> pony(cleaning::SpotRow spots) {
    auto p = Pony::construct(g(), "Zebra", std::move(spots));
    view()->insert(p);
    p->x = 200;
    p->y = 200;
    hear(*p);
    return p;
  }
  void hear(Pony& p) {
    p.addEventListener(Pony::kProgress, [this](const eng::Event& ev) {
      progress.push_back(ev["value"].asNumber());
      progressAt.push_back(now());
      return false;
    });
    for (const char* name : Pony::kEndEvents)
      p.addEventListener(name, [this, name](const eng::Event&) {
        ends.emplace_back(name);
        return false;
      });
  }
  // A sensor over the whole screen, and one that touches nothing.
  std::shared_ptr<eng::Rect> everywhere() { return e().display().makeRect(view().get(), 0, 0, 5000, 5000); }
  std::shared_ptr<eng::Rect> nowhere() { return e().display().makeRect(view().get(), -900, -900, 1, 1); }
  // Every item of the kind taken by checks over the whole screen.
  void clear(Pony& p, Dirt kind) {
    auto all = everywhere();
    while (p.remaining(kind) > 0) p.check(kind, all.get());
    p.check(kind, all.get());
  }

  std::vector<double> progress, progressAt;
  std::vector<std::string> ends;
};

// Each check takes at most one item, whatever lies under the sensor; the last removal reports 1, the end
// comes with the next check only, and a third check sends nothing. Each kind in turn, as the game washes.
TEST(WashingAnimal, EachCheckTakesOneItemAndTheEndComesWithTheNextCheck) {
  AnimalKit k;
  auto p = k.pony();
  auto all = k.everywhere();
  auto none = k.nowhere();
  const struct {
    Dirt kind;
    const char* end;
    int expected;  // -1: as many drops as the foam left
  } cases[] = {{Dirt::Leaves, "onLeavesEnd", 15},
               {Dirt::Stains, "onDirtEnd", 8},
               {Dirt::Foam, "onFoamEnd", 40},
               {Dirt::Drops, "onDropsEnd", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    k.progress.clear();
    k.ends.clear();
    const int n = p->remaining(c.kind);
    EXPECT_EQ(p->total(c.kind), n);
    if (c.expected >= 0) {
      EXPECT_EQ(n, c.expected);
    }
    ASSERT_EQ(p->items(c.kind).size(), static_cast<size_t>(n));
    p->check(c.kind, none.get());
    EXPECT_EQ(p->remaining(c.kind), n) << "nothing under the sensor, nothing taken";
    for (int i = 1; i <= n; ++i) {
      p->check(c.kind, all.get());
      ASSERT_EQ(p->remaining(c.kind), n - i);
      ASSERT_EQ(p->items(c.kind).size(), static_cast<size_t>(n - i));
    }
    ASSERT_EQ(k.progress.size(), static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(k.progress[static_cast<size_t>(i - 1)], double(i) / n, 1e-9);
    EXPECT_TRUE(k.ends.empty()) << "the end waits for the next check";
    p->check(c.kind, none.get());
    p->check(c.kind, all.get());
    EXPECT_EQ(k.ends, std::vector<std::string>{c.end});
    EXPECT_TRUE(p->ended(c.kind));
    EXPECT_EQ(k.progress.size(), static_cast<size_t>(n));
  }
  // About six drops in ten blobs.
  EXPECT_GT(p->total(Dirt::Drops), 10);
  EXPECT_LT(p->total(Dirt::Drops), 36);
}

// With no stains there is no foam and no drop: those kinds end at their first check with no progress.
TEST(WashingAnimal, AKindWithNothingToTakeEndsAtItsFirstCheck) {
  AnimalKit k;
  cleaning::SpotRow row;
  for (int i = 0; i < 15; ++i) row.leafs.push_back({float(i * 13 - 90), float(i % 3 * 20)});
  auto p = k.pony(row);
  auto all = k.everywhere();
  EXPECT_EQ(p->remaining(Dirt::Stains), 0);
  for (const Dirt kind : {Dirt::Stains, Dirt::Foam, Dirt::Drops}) {
    p->check(kind, all.get());
    p->check(kind, all.get());
  }
  EXPECT_EQ(k.ends, (std::vector<std::string>{"onDirtEnd", "onFoamEnd", "onDropsEnd"}));
  EXPECT_TRUE(k.progress.empty());
  // A row of exactly fifteen leaf spots puts a leaf on every one.
  std::set<std::pair<float, float>> spots, used;
  for (const auto& s : row.leafs) spots.insert({s.x, s.y});
  for (const auto& leaf : p->items(Dirt::Leaves)) used.insert({leaf->x, leaf->y});
  EXPECT_EQ(used, spots);
}

TEST(WashingAnimal, ALeafFliesOffToTheLeftAndGoes) {
  AnimalKit k;
  auto p = k.pony();
  auto all = k.everywhere();
  auto leaf = p->items(Dirt::Leaves).front();
  const float x0 = leaf->x, y0 = leaf->y;
  k.f.audioLog->clearLog();
  p->check(Dirt::Leaves, all.get());
  EXPECT_EQ(k.countPlayed("leaf-detach"), 1u);
  k.f.advance(2900);
  EXPECT_FALSE(leaf->isRemoved()) << "a flight takes 3 to 5 s";
  EXPECT_LT(leaf->x, x0);
  EXPECT_LE(std::fabs(leaf->y - y0), 10.01f) << "bobbing 10 up and down";
  k.f.advance(2200);
  EXPECT_TRUE(leaf->isRemoved());
  EXPECT_NEAR(leaf->x, x0 - 300, 1e-3);
  EXPECT_NEAR(leaf->xScale, 0.2f, 1e-3);
  EXPECT_NEAR(leaf->alpha, 0.1f, 1e-3);
}

// A stain turns into five foam blobs at once, born 100 ms apart and spread 6, 12 ... 30 units around it.
TEST(WashingAnimal, AStainBecomesFiveBlobsOneHundredMsApart) {
  AnimalKit k;
  auto p = k.pony();
  auto all = k.everywhere();
  k.clear(*p, Dirt::Leaves);
  auto stain = p->items(Dirt::Stains).front();
  p->check(Dirt::Stains, all.get());
  EXPECT_TRUE(stain->isRemoved());
  const auto& blobs = p->items(Dirt::Foam);
  ASSERT_EQ(blobs.size(), 5u);
  EXPECT_EQ(p->total(Dirt::Foam), 5);
  for (size_t i = 0; i < 5; ++i) {
    const float spread = 6.f * static_cast<float>(i + 1);
    EXPECT_LE(std::fabs(blobs[i]->x - stain->x), spread);
    EXPECT_LE(std::fabs(blobs[i]->y - stain->y), spread);
    EXPECT_FLOAT_EQ(blobs[i]->alpha, 0);
  }
  const double t0 = k.now();
  for (size_t i = 0; i < 5; ++i) {
    const double born = t0 + 100.0 * static_cast<double>(i + 1);
    k.f.advance(born - k.now() - 10);
    EXPECT_FLOAT_EQ(blobs[i]->alpha, 0) << "blob " << i + 1 << " before its time";
    k.f.advance(40);
    EXPECT_GT(blobs[i]->alpha, 0) << "blob " << i + 1;
  }
  k.f.advance(600);
  for (const auto& b : blobs) {
    EXPECT_NEAR(b->alpha, 0.9f, 1e-3);
    EXPECT_GE(b->xScale, 7.f / 13 - 1e-4f);
    EXPECT_LE(b->xScale, 12.f / 13 + 1e-4f);
  }
}

// A rinsed blob sinks to 90 % of the screen's height and goes, leaving a drop six times in ten.
TEST(WashingAnimal, RinsedFoamSinksAndLeavesADropSixTimesInTen) {
  AnimalKit k;
  auto p = k.pony();
  auto all = k.everywhere();
  k.clear(*p, Dirt::Leaves);
  k.clear(*p, Dirt::Stains);
  auto blob = p->items(Dirt::Foam).front();
  p->check(Dirt::Foam, all.get());
  k.f.advance(1000 + 2 * k.e().frameMs());
  EXPECT_TRUE(blob->isRemoved());
  float cx = 0, cy = 0;
  p->localToContent(blob->x, blob->y, cx, cy);
  EXPECT_NEAR(cy, 0.9f * k.e().screen().actualHeight(), 0.5f);
  EXPECT_NEAR(blob->alpha, 0.1f, 1e-3);

  const int before = p->total(Dirt::Drops);
  constexpr int kTries = 600;
  for (int i = 0; i < kTries; ++i) p->foamToDrops(blob);
  const double share = double(p->total(Dirt::Drops) - before) / kTries;
  EXPECT_NEAR(share, 0.6, 0.07);
}

// A dried drop goes at once and leaves three puffs of steam that rise, fade and go.
TEST(WashingAnimal, ADriedDropTurnsIntoThreePuffsOfSteam) {
  AnimalKit k;
  auto p = k.pony();
  auto all = k.everywhere();
  for (const Dirt kind : {Dirt::Leaves, Dirt::Stains, Dirt::Foam}) k.clear(*p, kind);
  ASSERT_FALSE(p->items(Dirt::Drops).empty());
  auto drop = p->items(Dirt::Drops).front();
  const size_t children = p->childCount();
  k.f.audioLog->clearLog();
  const float x = drop->x, y = drop->y;
  p->check(Dirt::Drops, all.get());
  EXPECT_TRUE(drop->isRemoved());
  ASSERT_EQ(p->childCount(), children - 1 + 3);
  std::vector<eng::ObjectPtr> puffs;
  for (size_t i = p->childCount() - 3; i < p->childCount(); ++i) puffs.push_back(p->childAt(i));
  for (const auto& puff : puffs) {
    EXPECT_EQ(puff->blendMode, eng::BlendMode::Add);
    EXPECT_FLOAT_EQ(puff->rotation, 90);
    EXPECT_FLOAT_EQ(puff->x, x);
    EXPECT_FLOAT_EQ(puff->y, y);
  }
  const size_t hisses = k.countPlayed("water_fire1") + k.countPlayed("water_fire2");
  EXPECT_GE(hisses, 1u);
  EXPECT_LE(hisses, 2u) << "a single play does not start a name that still plays";
  k.f.advance(2600);
  for (const auto& puff : puffs) {
    EXPECT_TRUE(puff->isRemoved());
    EXPECT_LE(puff->y, y - 101);
    EXPECT_GE(puff->y, y - 150);
  }
}

// Drops drip downwards 20 to 70 units from where each cycle starts, wherever they sit on the animal, and
// come back beside their blob's place for the next cycle.
TEST(WashingAnimal, DropsDripDownwardsWhereverTheyStart) {
  AnimalKit k;
  auto p = k.pony();
  for (const float at : {-120.f, -20.f, 60.f}) {
    SCOPED_TRACE(at);
    auto blob = k.e().display().makeImage(p.get(), "Assets/Images/smiley.png", 4, 4);
    ASSERT_TRUE(blob);
    blob->x = 10;
    blob->y = at;
    const size_t before = p->items(Dirt::Drops).size();
    while (p->items(Dirt::Drops).size() == before) p->foamToDrops(blob);
    auto drop = p->items(Dirt::Drops).back();
    float cycleStart = drop->y, deepest = drop->y, last = drop->y;
    int cycles = 0;
    for (int frame = 0; frame < 600; ++frame) {
      k.f.advance(k.e().frameMs());
      EXPECT_GE(drop->y, at + 1 - 1e-3f) << "never above where it started";
      EXPECT_LE(drop->y, at + 2 + 70 + 1e-3f);
      EXPECT_LE(std::fabs(drop->x - 10), 2.f);
      if (drop->y < last) {  // back at the blob's place: a new cycle
        EXPECT_GE(deepest - cycleStart, 20 - 0.5f);
        ++cycles;
        cycleStart = drop->y;
        deepest = drop->y;
      }
      deepest = std::max(deepest, drop->y);
      last = drop->y;
    }
    EXPECT_GE(cycles, 3) << "a cycle takes 1 to 2 s";
    blob->removeSelf();
  }
}

// While a tool is held items go on their own, whether or not the tool touches them: the first 2000 ms +
// the period after the start, then one each period; every start restarts the full delay, a stop ends it,
// and no end is ever sent by it.
TEST(WashingAnimal, TheAutoRemovalWaitsTwoSecondsAndAPeriodThenTakesOneEachPeriod) {
  const struct {
    const char* kind;
    std::optional<double> period;
    Dirt dirt;
    double first, every;
  } cases[] = {{"laves", 1000, Dirt::Leaves, 3000, 1000},
               {"dirt", 2000, Dirt::Stains, 4000, 2000},
               {"laves", std::nullopt, Dirt::Leaves, 3000, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    AnimalKit k;
    auto p = k.pony();
    const double t0 = k.now();
    p->startTimedAction(c.kind, c.period);
    k.f.advance(c.first + 3 * c.every + 50);
    ASSERT_EQ(k.progressAt.size(), 4u);
    // Each wait starts at the frame the last one ended in: up to a frame late per step.
    for (size_t i = 0; i < 4; ++i)
      EXPECT_NEAR(k.progressAt[i] - t0, c.first + c.every * static_cast<double>(i),
                  k.e().frameMs() * static_cast<double>(i + 1));
    EXPECT_EQ(p->remaining(c.dirt), p->total(c.dirt) - 4);

    // Picked again and again before the first is due: nothing goes.
    k.progressAt.clear();
    for (int i = 0; i < 5; ++i) {
      p->startTimedAction(c.kind, c.period);
      k.f.advance(c.first - 100);
    }
    EXPECT_TRUE(k.progressAt.empty());
    p->stopTimedAction();
    k.f.advance(c.first * 2);
    EXPECT_TRUE(k.progressAt.empty()) << "stopped";

    // Left to run out, it never sends the end.
    p->startTimedAction(c.kind, c.period);
    k.f.advance(c.first + c.every * 20);
    EXPECT_EQ(p->remaining(c.dirt), 0);
    EXPECT_TRUE(k.ends.empty());
  }
}

TEST(WashingAnimal, HappyPlaysTheCryAndHopsThreeTimesBackToRest) {
  AnimalKit k;
  auto p = k.pony("Giraffe");
  const float y0 = p->y;
  k.f.audioLog->clearLog();
  p->happy();
  EXPECT_EQ(k.countPlayed("giraffe"), 1u);
  ASSERT_TRUE(k.g().sound_controls->hasEffect("object_sound"));
  float highest = y0;
  int ups = 0;
  bool wasUp = false;
  for (int frame = 0; frame < 95; ++frame) {
    k.f.advance(k.e().frameMs());
    highest = std::min(highest, p->y);
    EXPECT_LE(std::fabs(p->rotation), 5.001f);
    const bool up = p->y < y0 - 2;
    ups += up && !wasUp;
    wasUp = up;
  }
  EXPECT_EQ(ups, 3);
  EXPECT_GE(highest, y0 - 10 - 1e-3f);
  EXPECT_FLOAT_EQ(p->y, y0);
  EXPECT_FLOAT_EQ(p->rotation, 0);
}

// The ten washing animals have their rows; an animal without one, and a spots file that cannot be read,
// fall back quietly with a line.
TEST(WashingAnimal, SpotsOfTheTenAnimalsAndTheFallbacks) {
  AnimalKit k;
  const auto spots = cleaning::washSpots(k.g());
  for (const char* a : {"Deer", "Squirrel", "Gorilla", "Hippopotamus", "Giraffe", "Elephant", "Rhinoceros",
                        "Zebra", "Yak", "Hedgehog"}) {
    SCOPED_TRACE(a);
    ASSERT_TRUE(spots.count(a));
    auto p = k.pony(a);
    EXPECT_EQ(p->animal(), a);
    EXPECT_EQ(p->remaining(Dirt::Stains), 8);
    EXPECT_EQ(p->remaining(Dirt::Leaves), 15);
    ASSERT_TRUE(p->picture());
    // Each stain frame once, each item on one of the row's spots.
    std::set<std::string> frames;
    for (const auto& s : p->items(Dirt::Stains))
      frames.insert(s->source.file + std::to_string(s->source.srcX));
    EXPECT_EQ(frames.size(), 8u);
    p->removeSelf();
  }
  k.e().console().clear();
  EXPECT_EQ(cleaning::washingAnimal(k.g(), "Cow"), "Zebra");
  EXPECT_TRUE(k.e().console().contains("FAULT: Washing: no spots for 'Cow'"));
  EXPECT_EQ(k.pony("Cow")->animal(), "Zebra");

  test::KitFixture bare;  // a resource tree without the spots file
  auto p = Pony::construct(bare.g(), "Zebra");
  EXPECT_TRUE(bare.e().console().contains("FAULT: Washing: cannot read Assets/Data/wash_spots.json"));
  EXPECT_EQ(p->remaining(Dirt::Leaves), 0);
}

}  // namespace
}  // namespace game
