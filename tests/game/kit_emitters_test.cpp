// The particle and balloon emitters: counts, flight distances, fades, rotations, colours, balloon
// places, bodies, pops and lifetimes, and bursts that stop with their group.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "KitFixture.h"
#include "engine/physics/Physics.h"
#include "game/Game.h"
#include "game/common/comp_baloon_emitter.h"
#include "game/common/comp_lib_emitter.h"

namespace game {
namespace {

using test::KitFixture;

// The particle tests emit from this point, so flight distances, directions and centring are all
// measured against it.
constexpr float kX = 240, kY = 160;

// Holds a particle together with its position, rotation and scale as they stood right after the
// emit. The transitions change those fields later, so the start values have to be copied. The
// shared pointer also keeps the object readable after it has left its group.
struct Emitted {
  eng::ObjectPtr obj;
  float x0, y0, rotation0, scale0;
};

// Emits n particles without moving the clock, so all of them are the same age when a test advances
// time. The new particle is taken to be the group's last child, which holds only while an emit
// appends exactly one, hence the count check on each round.
std::vector<Emitted> emitMany(KitFixture& k, ParticleEmitter& em, const std::shared_ptr<eng::Group>& group,
                              int n) {
  std::vector<Emitted> out;
  for (int i = 0; i < n; ++i) {
    const size_t before = group->childCount();
    em.emit(group, kX, kY);
    EXPECT_EQ(group->childCount(), before + 1) << "one particle per emit";
    auto o = group->childAt(group->childCount() - 1);
    out.push_back({o, o->x, o->y, o->rotation, o->xScale});
  }
  (void)k;
  return out;
}

// The expected ends are 0.7 and 1.3 times the range with the fraction dropped: 60 gives 42 and 78,
// while 75 gives 52.5 and 97.5, tested as 52 and 97. Both ends must really be drawn for the exact
// checks to pass, so each case emits 400 particles over at most 46 whole distances.
TEST(ParticleEmitter, FlightDistancesSpanTheRangeAndEveryParticleFadesToPointSixThenGoes) {
  struct Case {
    float range;
    int lo, hi;
  };
  for (const Case c : {Case{60, 42, 78}, Case{75, 52, 97}, Case{10, 7, 13}}) {
    SCOPED_TRACE(c.range);
    KitFixture k;
    auto group = k.e().display().makeGroup(k.view().get());
    auto em = emitterLib::createEmitter(k.g(), c.range, 4, 10000, 0.8f, 0.3f);
    auto ps = emitMany(k, *em, group, 400);
    k.f.advance(10000 - 20);  // within a hair of the end: outQuad has all but arrived
    std::set<int> seen;
    for (const auto& p : ps) {
      const double d = std::hypot(p.obj->x - kX, p.obj->y - kY);
      // With 20 of 10000 ms left, outQuad is short by only 0.002 squared, or 4 millionths of the
      // way. That is under a thousandth of a unit even at 97, so rounding recovers the whole
      // distance that was drawn.
      seen.insert(static_cast<int>(std::lround(d)));
      EXPECT_NEAR(p.obj->alpha, 0.6f, 1e-3) << "never the endAlpha given";
    }
    EXPECT_EQ(*seen.begin(), c.lo);
    EXPECT_EQ(*seen.rbegin(), c.hi);
    // Takes the clock from 9980 to 10020 ms, just past the particles' life of 10000.
    k.f.advance(40);
    EXPECT_EQ(group->childCount(), 0u) << "particles remove themselves";
    for (const auto& p : ps) EXPECT_TRUE(p.obj->isRemoved());
  }
}

TEST(ParticleEmitter, ImageParticlesKeepTheirAngleUnlessAutorotateTurnsThemAtRandom) {
  KitFixture k;
  auto group = k.e().display().makeGroup(k.view().get());
  auto fixed = emitterLib::createEmitter(k.g(), 75, 2, 1000, 1, 0.3f, {"Assets/Images/star.png"}, 20, 30, "",
                                         eng::BlendMode::Add, false);
  auto ps = emitMany(k, *fixed, group, 60);
  std::set<float> scales;
  for (const auto& p : ps) {
    ASSERT_EQ(p.obj->kind(), eng::Kind::Image);
    EXPECT_FLOAT_EQ(p.obj->width(), 20);
    EXPECT_FLOAT_EQ(p.obj->height(), 30);
    EXPECT_EQ(p.obj->blendMode, eng::BlendMode::Add);
    EXPECT_FLOAT_EQ(p.obj->alpha, 1);
    EXPECT_FLOAT_EQ(p.x0, kX);
    EXPECT_FLOAT_EQ(p.y0, kY);
    // The start rotation is the flight angle less 180, so angles 0 to 359 appear here as -180 to
    // 179. The direction check further down adds the 180 back.
    EXPECT_GE(p.rotation0, -180);
    EXPECT_LE(p.rotation0, 179);
    // Scales come in steps of a tenth from 0.5 to 1.5, which makes eleven possible values.
    // Rounding before the insert keeps float noise from counting one step as two different scales.
    const float tenths = p.scale0 * 10;
    EXPECT_NEAR(tenths, std::round(tenths), 1e-4);
    EXPECT_GE(p.scale0, 0.5f - 1e-6);
    EXPECT_LE(p.scale0, 1.5f + 1e-6);
    scales.insert(std::round(tenths));
  }
  EXPECT_GT(scales.size(), 5u);
  k.f.advance(500);
  for (const auto& p : ps) {
    EXPECT_FLOAT_EQ(p.obj->rotation, p.rotation0) << "turned to its angle - 180 and kept there";
    // It flies along its angle: angle 0 points down the screen.
    const auto [ux, uy] = EmitterRecord::VecFromAngleFixed(p.rotation0 + 180);
    // Dividing the offset by its length leaves only the direction, so the check does not depend on
    // how far each particle has flown by the middle of its life.
    const float dx = p.obj->x - kX, dy = p.obj->y - kY, len = std::hypot(dx, dy);
    EXPECT_NEAR(dx / len, ux, 1e-3);
    EXPECT_NEAR(dy / len, uy, 1e-3);
  }

  auto spinning = emitterLib::createEmitter(k.g(), 75, 2, 1000, 1, 0.3f, {"Assets/Images/star.png"}, 20, 30,
                                            "", std::nullopt, true);
  // Particles of the first emitter are still in the group here. That does no harm, because
  // emitMany compares the count before and after each emit and does not expect an empty group.
  auto qs = emitMany(k, *spinning, group, 60);
  k.f.advance(980);
  std::set<int> ends;
  for (const auto& q : qs) {
    EXPECT_EQ(q.obj->blendMode, eng::BlendMode::Normal);
    // The end angles lie between 0 and 255. The half degree of slack on each side covers the part
    // of the turn still unfinished at 980 of 1000 ms.
    EXPECT_GE(q.obj->rotation, -0.5f);
    EXPECT_LE(q.obj->rotation, 255.5f);
    ends.insert(static_cast<int>(std::lround(q.obj->rotation)));
  }
  EXPECT_GT(ends.size(), 10u) << "each towards its own random angle";
}

TEST(ParticleEmitter, AListOfImagesIsDrawnFromAndSquaresTakeTheirColour) {
  KitFixture k;
  auto group = k.e().display().makeGroup(k.view().get());
  auto listed = emitterLib::createEmitter(k.g(), 50, 2, 500, 1, 1,
                                          {"common/Images/fx/1.png", "common/Images/fx/2.png"}, 10, 10);
  std::set<std::string> files;
  for (const auto& p : emitMany(k, *listed, group, 40))
    files.insert(std::static_pointer_cast<eng::Image>(p.obj)->source.file);
  EXPECT_EQ(files.size(), 2u);
  // A green of 0 would show at once if the tint were applied, since the image's fill stays at 1.
  listed->setColor(200, 0, 0);
  auto tinted = emitMany(k, *listed, group, 1);
  EXPECT_FLOAT_EQ(tinted[0].obj->fill.g, 1) << "an image emitter shows no colour";

  auto squares = emitterLib::createEmitter(k.g(), 50, 6, 500, 0.4f, 1);
  auto plain = emitMany(k, *squares, group, 1)[0].obj;
  EXPECT_EQ(plain->kind(), eng::Kind::Rect);
  EXPECT_FLOAT_EQ(plain->width(), 6);
  EXPECT_FLOAT_EQ(plain->alpha, 0.4f);
  EXPECT_FLOAT_EQ(plain->contentBounds().xMin + 3, kX) << "centred on the point";
  squares->setColor(51, 102, 255);
  auto fixedColour = emitMany(k, *squares, group, 1)[0].obj;
  // Colours are given in 0 to 255 and stored as fractions: 51 / 255 = 0.2 and 102 / 255 = 0.4.
  EXPECT_NEAR(fixedColour->fill.r, 0.2, 1e-6);
  EXPECT_NEAR(fixedColour->fill.g, 0.4, 1e-6);
  EXPECT_NEAR(fixedColour->fill.b, 1.0, 1e-6);
  // A single -1 sets all three channels to -1, which makes the emitter pick a new colour for each
  // particle instead of a fixed one.
  squares->setColor(-1);
  EXPECT_EQ(squares->colorR, -1);
  EXPECT_EQ(squares->colorG, -1);
  EXPECT_EQ(squares->colorB, -1);
  std::set<float> reds;
  for (const auto& p : emitMany(k, *squares, group, 20)) {
    reds.insert(p.obj->fill.r);
    // Random channels are whole steps of 1/255, so scaling one back up must land on an integer.
    const float r255 = p.obj->fill.r * 255;
    EXPECT_NEAR(r255, std::round(r255), 1e-3);
  }
  EXPECT_GT(reds.size(), 5u) << "a random colour per particle";
}

// The vector is (-sin, cos) of the angle in screen coordinates, where y grows downwards. Without a
// length it is a unit vector; with one it is scaled, so 270 degrees and length 3 give (3, 0).
TEST(ParticleEmitter, VectorsFromAnglesPointDownForZeroAndLeftForNinety) {
  struct Case {
    float angle;
    std::optional<float> length;
    float x, y;
  };
  for (const Case c : {Case{0, std::nullopt, 0, 1}, Case{90, std::nullopt, -1, 0}, Case{180, 2.f, 0, -2},
                       Case{270, 3.f, 3, 0}}) {
    const auto [x, y] = EmitterRecord::VecFromAngleFixed(c.angle, c.length);
    EXPECT_NEAR(x, c.x, 1e-5) << c.angle;
    EXPECT_NEAR(y, c.y, 1e-5) << c.angle;
  }
}

TEST(ParticleEmitter, ADeactivatedEmitterMakesNothingAndABurstResumesOnItsRemainingSteps) {
  KitFixture k;
  auto group = k.e().display().makeGroup(k.view().get());
  // The life of 100000 ms outlasts the whole test, so no particle expires and the child count
  // equals the number emitted so far.
  auto em = emitterLib::createEmitter(k.g(), 50, 2, 100000, 1, 1);
  em->emit(group, std::nullopt, kY);
  EXPECT_EQ(group->childCount(), 0u) << "without x";
  em->emitRepeated(group, kX, kY, 10, 40);
  k.f.advance(100);  // steps 1..10
  EXPECT_EQ(group->childCount(), 10u);
  em->Deactivate();
  // The burst's timer keeps running while the emitter is inactive, and the ten steps that fall in
  // this time are used up without a particle. Of 40 steps, 10 emitted and 10 were lost, so 20
  // remain and the final count is 10 + 20 = 30.
  k.f.advance(100);
  EXPECT_EQ(group->childCount(), 10u);
  em->Activate();
  k.f.advance(1000);
  EXPECT_EQ(group->childCount(), 30u) << "the 20 steps left";
  em->Destroy();
  EXPECT_FALSE(em->isactive);
  em->emit(group, kX, kY);
  EXPECT_EQ(group->childCount(), 30u);
}

TEST(ParticleEmitter, ABurstStopsWhenItsGroupIsRemoved) {
  KitFixture k;
  auto group = k.e().display().makeGroup(k.view().get());
  auto em = emitterLib::createEmitter(k.g(), 50, 2, 300, 1, 1);
  const auto timer = em->emitRepeated(group, kX, kY, 10, 40);
  k.f.advance(50);
  group->removeSelf();
  // The burst is not expected to end at the moment of removal. This wait gives it its next steps,
  // at which it finds the group gone and stops. Only 70 ms have passed in all, so the empty group
  // comes from the removal and not from particles reaching their 300 ms.
  k.f.advance(20);
  EXPECT_FALSE(k.e().timers().isActive(timer));
  EXPECT_EQ(group->childCount(), 0u);
}

struct BalloonFixture : KitFixture {
  BalloonFixture() {
    auto& world = physicsOf(g());
    world.start();
    // Without gravity a balloon keeps the velocity the emitter gave it, which lets the tests check
    // exact speeds and work out how far it has drifted.
    world.setGravity(0, 0);
    group = view();
    em = baloonEmiterLib::createEmitter(g(), 100, 1, 6000, 1, 1, {}, 85, 113,
                                        g().findSharedState<eng::Physics>());
  }
  // Takes the group's last child as the new balloon and casts it to an image without a runtime
  // check, so it relies on the emit having appended one.
  std::shared_ptr<eng::Image> emitOne() {
    const size_t before = group->childCount();
    em->emit(group, 0, 320);
    EXPECT_EQ(group->childCount(), before + 1);
    return std::static_pointer_cast<eng::Image>(group->childAt(group->childCount() - 1));
  }
  std::shared_ptr<eng::Group> group;
  BalloonEmitterPtr em;
};

TEST(BalloonEmitter, BalloonsStartAboveTheTopAtTheirSizeWithBodiesFallingByTheirScale) {
  BalloonFixture k;
  const float W = k.e().screen().contentWidth();
  std::set<std::string> images;
  for (int i = 0; i < 200; ++i) {
    auto b = k.emitOne();
    EXPECT_FLOAT_EQ(b->width(), 85) << "whatever size the emitter was given";
    EXPECT_FLOAT_EQ(b->height(), 93);
    EXPECT_GE(b->x, 150);
    EXPECT_LE(b->x, W - 150);
    EXPECT_GE(b->y, -100);
    EXPECT_LE(b->y, -20);
    EXPECT_GE(b->rotation, 0);
    EXPECT_LE(b->rotation, 359);
    EXPECT_GE(b->xScale, 0.8f - 1e-6);
    EXPECT_LE(b->xScale, 1.5f + 1e-6);
    EXPECT_FLOAT_EQ(b->xScale, b->yScale);
    images.insert(std::filesystem::path(b->source.file.str()).filename().string());
    // The emitter was built with an empty picture list, yet holds exactly one entry after each
    // emit: the pick replaces the list's content and does not add to it.
    ASSERT_EQ(k.em->particleImage.size(), 1u);
    auto body = k.g().findState<eng::Physics>()->bodyOf(b.get());
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->linearVelocityX(), 0, 1e-3);
    // The fall speed is the 100 given to the emitter times the balloon's scale, so it runs from 80
    // at scale 0.8 to 150 at 1.5.
    EXPECT_NEAR(body->linearVelocityY(), 100 * b->xScale, 1e-2);
    EXPECT_NEAR(body->angularVelocity(), 50, 1e-2);
  }
  EXPECT_EQ(images.size(), 13u) << "all thirteen balloon pictures";
  EXPECT_TRUE(images.count("13.png"));
}

TEST(BalloonEmitter, OnANarrowScreenBalloonsAppearBetween150And170) {
  BalloonFixture k;
  // The size changes after the emitter was built, so the width has to be read at each emit. The
  // range is 150 to width - 150, here 320 - 150 = 170.
  k.e().setContentSize(320, 480);
  for (int i = 0; i < 100; ++i) {
    auto b = k.emitOne();
    EXPECT_GE(b->x, 150);
    EXPECT_LE(b->x, 170);
  }
}

TEST(BalloonEmitter, ATouchPopsOnceRemovesAtOnceAndStillReachesWhatLiesBelow) {
  BalloonFixture k;
  int below = 0;
  auto under = k.e().display().makeRect(k.view().get(), 240, 0, 480, 400);
  under->addTouchListener([&](const eng::TouchEvent&) { return ++below, true; });
  auto b = k.emitOne();
  b->toFront();
  b->y = 50;  // on the screen, where a finger can reach it
  const float x = b->x, y = b->y;
  k.e().touch(eng::TouchPhase::Began, x, y);
  EXPECT_TRUE(b->isRemoved()) << "at once";
  EXPECT_EQ(k.countPlayed("baloon_pop"), 1u);
  EXPECT_EQ(below, 1);
  k.e().touch(eng::TouchPhase::Moved, x + 1, y);
  k.e().touch(eng::TouchPhase::Ended, x + 1, y);
  EXPECT_EQ(k.countPlayed("baloon_pop"), 1u) << "no further phase for a popped balloon";
  EXPECT_EQ(below, 3);
  // The picture goes at once, but the body is only checked after some time has passed. The test
  // still holds the balloon, so its pointer remains a valid key for the lookup.
  k.f.advance(20);
  EXPECT_FALSE(k.g().findState<eng::Physics>()->bodyOf(b.get()));
  EXPECT_EQ(k.g().findState<eng::Physics>()->bodyCount(), 0u);
}

TEST(BalloonEmitter, ABalloonGoesWithItsBodyAtTheEndOfItsLifeUnlessItsTurnWasCancelled) {
  BalloonFixture k;
  auto lasting = k.emitOne();
  k.f.advance(3000);
  EXPECT_FALSE(lasting->isRemoved());
  // Even the slowest balloon from the highest start passes this line: -100 + 3 s * 80 = 140.
  EXPECT_GT(lasting->y, 100) << "drifting down";
  k.f.advance(3020);
  EXPECT_TRUE(lasting->isRemoved());
  EXPECT_EQ(k.g().findState<eng::Physics>()->bodyCount(), 0u);

  auto kept = k.emitOne();
  k.f.advance(100);
  // The end of a balloon's life hangs on a transition, so cancelling them all leaves the balloon
  // and its body in place. The body still moves it: 7 s at 80 or more is at least 560, above the
  // 500 asked for.
  k.e().transitions().cancelAll();  // a scene exit
  const float y = kept->y;
  k.f.advance(7000);
  EXPECT_FALSE(kept->isRemoved()) << "no longer removed by its life";
  EXPECT_GT(kept->y, y + 500) << "still drifting under physics";
}

TEST(BalloonEmitter, ABurstStopsWhenItsGroupIsRemovedAndAnInactiveEmitterMakesNone) {
  BalloonFixture k;
  auto group = k.e().display().makeGroup(k.view().get());
  k.em->Deactivate();
  k.em->emit(group, 0, 320);
  EXPECT_EQ(group->childCount(), 0u);
  k.em->Activate();
  const auto timer = k.em->emitRepeated(group, 0, 320, 10, 40);
  k.f.advance(100);
  EXPECT_EQ(group->childCount(), 10u);
  group->removeSelf();
  k.f.advance(500);
  EXPECT_FALSE(k.e().timers().isActive(timer));
  // The balloons' own life of 6000 ms is far from over, so their bodies went because the group was
  // removed.
  EXPECT_EQ(k.g().findState<eng::Physics>()->bodyCount(), 0u);
}

TEST(BalloonEmitter, AMissingPictureIsSaidAndNothingIsMade) {
  test::GameFixture f(KitFixture::options(test::GameFixture::fixtureRes()));
  f.start();
  auto& world = physicsOf(*f.g);
  world.start();
  auto group = f.engine->display().makeGroup(nullptr);
  auto em = baloonEmiterLib::createEmitter(*f.g, 100, 1, 6000, 1, 1, {}, 85, 113,
                                           f.g->findSharedState<eng::Physics>());
  // Clearing first makes sure that the line found below was written by the emit and not while
  // starting up.
  f.console().clear();
  em->emit(group, 0, 320);
  EXPECT_TRUE(f.console().contains("common/Images/fx/"));
  EXPECT_EQ(group->childCount(), 0u);
  EXPECT_EQ(world.bodyCount(), 0u);
}

}  // namespace
}  // namespace game
