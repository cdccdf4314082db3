// Bodies driving their objects: falling, velocities, collisions only within a group, removal with the
// object, and a rotation transition over a spinning body.
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"

namespace eng {
namespace {

// Checks that physics bodies carry display objects along, by stepping a real engine and reading
// the objects' x, y and rotation afterwards. World builds an engine with physics already started,
// and its box helper makes square rects to attach bodies to. The tests then set velocities or
// gravity, call advance with a number of milliseconds, and compare positions with hand-computed
// ones. The refusal test does without World because it needs physics that has not been started.
struct World {
  Engine engine{EngineConfig{}};
  // Must stay declared after the engine: members are built in this order and destroyed in reverse,
  // so the engine outlives the physics that was built from it.
  Physics physics{engine};
  World() { physics.start(); }
  std::shared_ptr<Rect> box(Group* parent, float x, float y, float size = 20) {
    return engine.display().makeRect(parent, x, y, size, size);
  }
};

TEST(Physics, GravityPullsABodyAndItsObjectDown) {
  World w;
  w.physics.setGravity(0, 300);
  auto r = w.box(nullptr, 100, 0);
  ASSERT_TRUE(w.physics.addBody(r, BodySpec{}));
  // 1000 ms makes 60 steps, so the expected fall is 300 / 3600 * 1830 = 152.5. The continuous
  // formula would give 150, which the 0.5 tolerance rejects.
  w.engine.advance(1000);
  // Box2D integrates velocity first: after n steps of dt the fall is g dt² n(n+1)/2.
  EXPECT_NEAR(r->y, 300.0 / 3600 * 60 * 61 / 2, 0.5);
  EXPECT_NEAR(r->x, 100, 1e-3);
}

TEST(Physics, VelocitiesInContentUnitsAndDegrees) {
  struct Case {
    float vy, spin, startRotation, ms;
    float y, rotation;
  };
  // The balloon settings: 100 × scale units per second down, 50 °/s.
  const Case cases[] = {
      {100, 50, 0, 1000, 100, 50},
      {150, 50, 300, 2000, 300, 400},
      {80, -50, 10, 500, 40, -15},
      {0, 0, 45, 1000, 0, 45},
  };
  for (const auto& c : cases) {
    World w;
    w.physics.setGravity(0, 0);
    auto r = w.box(nullptr, 0, 0);
    // Set before addBody so that the body starts from this angle. Rotation is not wrapped: 300
    // plus 50 °/s over 2 s is expected as 400, not 40.
    r->rotation = c.startRotation;
    auto b = w.physics.addBody(r, BodySpec{0.1f, 0.5f, 0.7f, 1});
    ASSERT_TRUE(b);
    b->setLinearVelocity(0, c.vy);
    b->setAngularVelocity(c.spin);
    EXPECT_NEAR(b->linearVelocityY(), c.vy, 1e-3);
    EXPECT_NEAR(b->angularVelocity(), c.spin, 1e-3);
    w.engine.advance(c.ms);
    EXPECT_NEAR(r->y, c.y, 0.05) << "vy " << c.vy;
    EXPECT_NEAR(r->rotation, c.rotation, 0.05) << "spin " << c.spin;
  }
}

TEST(Physics, StartingAgainIsHarmless) {
  World w;
  auto r = w.box(nullptr, 0, 0);
  auto b = w.physics.addBody(r, BodySpec{});
  b->setLinearVelocity(60, 0);
  w.engine.advance(500);
  w.physics.start();
  w.physics.setGravity(0, 0);
  w.physics.start();
  w.engine.advance(500);
  // 60 units/s over both half seconds gives 30 + 30, so the later starts must keep the body and
  // its velocity.
  EXPECT_NEAR(r->x, 60, 0.05);
  EXPECT_EQ(w.physics.bodyCount(), 1u);
}

TEST(Physics, BodiesMeetOnlyInTheSameGroupAndUnlessTheirIndexIsNegative) {
  struct Case {
    bool sameGroup;
    int16_t groupIndex;
    bool collide;
  };
  const Case cases[] = {{true, 1, true}, {true, 0, true}, {false, 1, false}, {true, -1, false}};
  for (const auto& c : cases) {
    World w;
    auto g1 = w.engine.display().makeGroup(nullptr);
    auto g2 = c.sameGroup ? g1 : w.engine.display().makeGroup(nullptr);
    // The 20-wide boxes have a 40-unit gap and close at 200 units/s, so they touch after 0.2 s
    // near x = 20 and 40. Passing through, each travels 50 units and they end at 50 and 10.
    // Colliding, the left one stays short of the midpoint, 30.
    auto a = w.box(g1.get(), 0, 100), b = w.box(g2.get(), 60, 100);
    const BodySpec spec{1, 0, 1, c.groupIndex};
    w.physics.addBody(a, spec)->setLinearVelocity(100, 0);
    w.physics.addBody(b, spec)->setLinearVelocity(-100, 0);
    w.engine.advance(500);
    if (c.collide) {
      EXPECT_LT(a->x, b->x) << "index " << c.groupIndex;
      EXPECT_LT(a->x, 30);
    } else {
      EXPECT_NEAR(a->x, 50, 0.1) << "index " << c.groupIndex << " same group " << c.sameGroup;
      EXPECT_NEAR(b->x, 10, 0.1);
    }
  }
}

TEST(Physics, TheBodyLeavesWithItsObjectOrByRemoveBody) {
  enum class How { Object, Parent, RemoveBody, Reparent };
  for (How how : {How::Object, How::Parent, How::RemoveBody, How::Reparent}) {
    World w;
    auto g = w.engine.display().makeGroup(nullptr);
    auto other = w.engine.display().makeGroup(nullptr);
    auto r = w.box(g.get(), 0, 0);
    auto keep = w.box(g.get(), 200, 0);
    auto b = w.physics.addBody(r, BodySpec{});
    auto kb = w.physics.addBody(keep, BodySpec{});
    b->setLinearVelocity(0, 60);
    w.engine.advance(500);
    switch (how) {
      case How::Object:
        r->removeSelf();
        break;
      case How::Parent:
        g->removeSelf();
        break;
      case How::RemoveBody:
        w.physics.removeBody(b);
        break;
      case How::Reparent:
        // Moving to another group counts as leaving: the body goes although the object is still in
        // a group.
        other->insert(r);
        break;
    }
    // The object was at y = 30 after the first half second; a body still driving it would bring it
    // to 60 here.
    w.engine.advance(500);
    EXPECT_TRUE(b->isRemoved()) << static_cast<int>(how);
    EXPECT_EQ(w.physics.bodyOf(r.get()), nullptr);
    EXPECT_NEAR(r->y, 30, 0.05) << "the object stops where its body left it";
    EXPECT_EQ(w.physics.bodyCount(), how == How::Parent ? 0u : 1u);
    EXPECT_EQ(kb->isRemoved(), how == How::Parent);
    b->setLinearVelocity(0, 100);  // a gone body's handle stays harmless
    EXPECT_EQ(b->linearVelocityY(), 0);
  }
}

TEST(Physics, RefusesBodiesBeforeStartTwiceOrOnRemovedObjects) {
  Engine engine{EngineConfig{}};
  Physics physics{engine};
  auto r = engine.display().makeRect(nullptr, 0, 0, 10, 10);
  EXPECT_EQ(physics.addBody(r, BodySpec{}), nullptr);
  physics.start();
  // The same rect is accepted now, so the refusal before start left nothing behind that blocks it.
  EXPECT_NE(physics.addBody(r, BodySpec{}), nullptr);
  EXPECT_EQ(physics.addBody(r, BodySpec{}), nullptr);
  auto gone = engine.display().makeRect(nullptr, 0, 0, 10, 10);
  gone->removeSelf();
  EXPECT_EQ(physics.addBody(gone, BodySpec{}), nullptr);
  EXPECT_EQ(physics.bodyCount(), 1u);
}

TEST(Physics, ARotationTransitionWinsOverTheSpinAndTheSpinCarriesOnAfterIt) {
  World w;
  auto r = w.box(nullptr, 0, 0);
  auto b = w.physics.addBody(r, BodySpec{});
  b->setAngularVelocity(60);
  TransitionSpec s;
  s.rotation = 90;
  s.timeMs = 1000;
  w.engine.to(r, s);
  // 60 °/s is 1° a frame. The transition sets the angle anew in each frame, so the spin does not
  // pile up: 45 + 1 here, not 45 + 30.
  w.engine.advance(500);
  // The transition's value plus one frame of spin.
  EXPECT_NEAR(r->rotation, 45 + 1, 0.01);
  w.engine.advance(500);
  EXPECT_NEAR(r->rotation, 90 + 1, 0.01);
  w.engine.advance(500);
  EXPECT_NEAR(r->rotation, 91 + 30, 0.01);
}

TEST(Physics, AMoveOfTheObjectMovesItsBody) {
  World w;
  auto r = w.box(nullptr, 0, 0);
  auto b = w.physics.addBody(r, BodySpec{});
  b->setLinearVelocity(0, 60);
  w.engine.advance(500);
  // Only x is written. The body must take the new place yet keep its velocity, so y still goes
  // from 30 to 60.
  r->x = 300;
  w.engine.advance(500);
  EXPECT_NEAR(r->x, 300, 1e-3);
  EXPECT_NEAR(r->y, 60, 0.05);
}

}  // namespace
}  // namespace eng
