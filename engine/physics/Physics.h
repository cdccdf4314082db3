// Rigid bodies bound to display objects, over Box2D: the body drives the object's x, y and rotation each
// frame and leaves with it. Content units and degrees at this interface; metres inside.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Object.h"

class b2Body;

namespace eng {

class Engine;

struct BodySpec {
  float density = 1;
  float friction = 0.3f;
  float bounce = 0;  // restitution
  // Bodies sharing a positive index always collide, a negative one never; 0 follows the default rule.
  int16_t groupIndex = 0;
};

class Physics;

// A dynamic body. Its handle stays safe to use after the body is gone: the calls then do nothing.
class Body {
 public:
  void setLinearVelocity(float vx, float vy);  // content units per second
  void setAngularVelocity(float degPerSec);    // clockwise on screen
  float linearVelocityX() const;
  float linearVelocityY() const;
  float angularVelocity() const;
  bool isRemoved() const { return body_ == nullptr; }
  ObjectPtr object() const { return object_.lock(); }

 private:
  friend class Physics;
  b2Body* body_ = nullptr;  // owned by the world of its space
  WeakObject object_;
  const Group* spaceKey_ = nullptr;  // the parent group whose coordinates it lives in
  float lastX_ = 0, lastY_ = 0, lastRotation_ = 0;
};

using BodyPtr = std::shared_ptr<Body>;

// The world. Bodies simulate in their object's parent coordinates (y down, as on screen); bodies in
// different parent groups never meet; an object moved to another group loses its body. Each frame, after the
// value transitions, the step moves every body and writes its object's x, y and rotation.
//
// Where a transition also writes x, y or rotation (a balloon turned by a transition while its body spins),
// the transition wins: a value that differs from the one the step last wrote moves the body there before
// the step, and the step adds one frame of the body's own motion on top. When the transition ends the
// body's velocities carry on from where it left the object. A body whose object lies under a paused group
// (Engine::pause) holds still and meets nothing until the group resumes, then carries on as it was.
class Physics {
 public:
  // Hooks the step into the engine's frame. The engine must outlive this object.
  explicit Physics(Engine& engine);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Starting again is harmless; the world is never stopped.
  void start();
  bool isStarted() const { return started_; }
  // Content units per second squared, y down.
  void setGravity(float gx, float gy);

  // A dynamic box the size of the object's rectangle (its scale included) at its position and rotation.
  // Null for a removed object, one already bound, one with no parent, or before start.
  BodyPtr addBody(const ObjectPtr& object, const BodySpec& spec);
  void removeBody(const BodyPtr& body);
  // The object's body, if any.
  BodyPtr bodyOf(const DisplayObject* object) const;
  size_t bodyCount() const { return bodies_.size(); }

  // One step to the frame time; the engine calls it each frame.
  void step(double nowMs);

  // Content units per metre: the scale Box2D is tuned for (bodies of 0.1 to 10 metres).
  static constexpr float kUnitsPerMetre = 30;

 private:
  struct Space;
  Space& spaceFor(Group* parent);
  void destroy(Body& body);

  Engine& engine_;
  uint64_t hook_ = 0;
  bool started_ = false;
  double lastMs_ = 0;
  float gravityX_ = 0, gravityY_ = 0;
  std::vector<std::unique_ptr<Space>> spaces_;
  std::vector<BodyPtr> bodies_;
};

}  // namespace eng
