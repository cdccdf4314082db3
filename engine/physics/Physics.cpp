// Box2D worlds, one per parent group that holds bodies, stepped once a frame; bodies write their
// objects' placement back and leave with them.
#include "engine/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Console.h"
#include "engine/runtime/Engine.h"

namespace eng {

namespace {
constexpr float kPerMetre = Physics::kUnitsPerMetre;
constexpr float kRadPerDeg = std::numbers::pi_v<float> / 180.0f;
// Box2D wants steps of about a frame at 60 Hz; a long frame is cut into several, and a stall (a suspend,
// a debugger) is not made up for, so bodies never jump across the screen.
constexpr double kMaxSubstep = 1.0 / 60.0;
constexpr int kMaxSubsteps = 6;
// Half-size below which a box would have no area and no mass.
constexpr float kMinHalfUnits = 0.5f;

b2Vec2 toMetres(float x, float y) {
  return {x / kPerMetre, y / kPerMetre};
}
}  // namespace

// The bodies of one parent group. Its address is only a key: a space lives while one of its bodies'
// objects is still in that group, which keeps the group alive.
struct Physics::Space {
  const Group* key = nullptr;
  std::unique_ptr<b2World> world;
};

void Body::setLinearVelocity(float vx, float vy) {
  if (body_) body_->SetLinearVelocity(toMetres(vx, vy));
}

void Body::setAngularVelocity(float degPerSec) {
  if (body_) body_->SetAngularVelocity(degPerSec * kRadPerDeg);
}

float Body::linearVelocityX() const {
  return body_ ? body_->GetLinearVelocity().x * kPerMetre : 0;
}
float Body::linearVelocityY() const {
  return body_ ? body_->GetLinearVelocity().y * kPerMetre : 0;
}
float Body::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() / kRadPerDeg : 0;
}

Physics::Physics(Engine& engine) : engine_(engine) {
  hook_ = engine_.addStep([this](double now) { step(now); },
                          [this]() -> std::optional<double> {
                            if (!started_ || bodies_.empty()) return std::nullopt;
                            return Engine::kEveryFrame;
                          });
}

Physics::~Physics() {
  engine_.removeHook(hook_);
  for (auto& b : bodies_) b->body_ = nullptr;
  bodies_.clear();
  spaces_.clear();
}

void Physics::start() {
  if (started_) return;
  started_ = true;
  lastMs_ = engine_.nowMs();
}

void Physics::setGravity(float gx, float gy) {
  gravityX_ = gx;
  gravityY_ = gy;
  for (auto& s : spaces_) s->world->SetGravity(toMetres(gx, gy));
}

Physics::Space& Physics::spaceFor(Group* parent) {
  for (auto& s : spaces_)
    if (s->key == parent) return *s;
  auto s = std::make_unique<Space>();
  s->key = parent;
  s->world = std::make_unique<b2World>(toMetres(gravityX_, gravityY_));
  spaces_.push_back(std::move(s));
  return *spaces_.back();
}

BodyPtr Physics::addBody(const ObjectPtr& object, const BodySpec& spec) {
  if (!started_) {
    engine_.console().fault("physics: a body was added before the world was started; ignored");
    return nullptr;
  }
  if (!object || object->isRemoved() || !object->parent()) return nullptr;
  if (bodyOf(object.get())) return nullptr;
  Group* parent = object->parent();
  Space& space = spaceFor(parent);

  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = toMetres(object->x, object->y);
  def.angle = object->rotation * kRadPerDeg;
  b2Body* b = space.world->CreateBody(&def);

  const Bounds lb = object->localBounds();
  const float sx = std::fabs(object->xScale), sy = std::fabs(object->yScale);
  const float hx = std::max(kMinHalfUnits, lb.width() * sx / 2),
              hy = std::max(kMinHalfUnits, lb.height() * sy / 2);
  const float cx = (lb.xMin + lb.xMax) / 2 * object->xScale, cy = (lb.yMin + lb.yMax) / 2 * object->yScale;
  b2PolygonShape box;
  box.SetAsBox(hx / kPerMetre, hy / kPerMetre, toMetres(cx, cy), 0);
  b2FixtureDef fd;
  fd.shape = &box;
  fd.density = spec.density;
  fd.friction = spec.friction;
  fd.restitution = spec.bounce;
  fd.filter.groupIndex = spec.groupIndex;
  b->CreateFixture(&fd);

  auto body = std::make_shared<Body>();
  body->body_ = b;
  body->object_ = object;
  body->spaceKey_ = parent;
  body->lastX_ = object->x;
  body->lastY_ = object->y;
  body->lastRotation_ = object->rotation;
  // The world stood still while it was empty (a loop may not have run frames then): time starts now.
  if (bodies_.empty()) lastMs_ = engine_.nowMs();
  bodies_.push_back(body);
  return body;
}

void Physics::destroy(Body& body) {
  if (body.body_) body.body_->GetWorld()->DestroyBody(body.body_);
  body.body_ = nullptr;
}

void Physics::removeBody(const BodyPtr& body) {
  if (!body) return;
  auto it = std::find(bodies_.begin(), bodies_.end(), body);
  if (it == bodies_.end()) return;
  destroy(*body);
  bodies_.erase(it);
}

BodyPtr Physics::bodyOf(const DisplayObject* object) const {
  for (const auto& b : bodies_)
    if (b->object_.lock().get() == object) return b;
  return nullptr;
}

void Physics::step(double nowMs) {
  if (!started_) return;
  const double elapsed = std::max(0.0, (nowMs - lastMs_) / 1000.0);
  lastMs_ = nowMs;

  // Bodies whose objects left the tree (or moved to another group) go first. An object still in the tree
  // keeps its parent alive, so comparing the parent pointer is enough.
  std::erase_if(bodies_, [&](const BodyPtr& b) {
    auto obj = b->object_.lock();
    const bool gone = !obj || obj->isRemoved() || obj->parent() != b->spaceKey_;
    if (gone) destroy(*b);
    return gone;
  });
  // A group without bodies may be freed and its address reused: its world goes.
  std::erase_if(spaces_, [&](const std::unique_ptr<Space>& s) {
    return std::none_of(bodies_.begin(), bodies_.end(),
                        [&](const BodyPtr& b) { return b->spaceKey_ == s->key; });
  });

  // Values written since the last step (by a transition or the game) move the body there. A body under a
  // paused group sits out of the world, keeping its velocities for the resume.
  for (const auto& b : bodies_) {
    auto obj = b->object_.lock();
    const bool paused = obj->isPausedInTree();
    if (b->body_->IsEnabled() == paused) b->body_->SetEnabled(!paused);
    if (obj->x != b->lastX_ || obj->y != b->lastY_ || obj->rotation != b->lastRotation_)
      b->body_->SetTransform(toMetres(obj->x, obj->y), obj->rotation * kRadPerDeg);
  }

  if (elapsed > 0) {
    const int n = std::min(kMaxSubsteps, static_cast<int>(std::ceil(elapsed / kMaxSubstep - 1e-9)));
    const float dt = static_cast<float>(std::min(elapsed / n, kMaxSubstep));
    for (auto& s : spaces_)
      for (int i = 0; i < n; ++i) s->world->Step(dt, 8, 3);
  }

  for (const auto& b : bodies_) {
    auto obj = b->object_.lock();
    const b2Vec2 p = b->body_->GetPosition();
    obj->x = p.x * kPerMetre;
    obj->y = p.y * kPerMetre;
    obj->rotation = b->body_->GetAngle() / kRadPerDeg;
    b->lastX_ = obj->x;
    b->lastY_ = obj->y;
    b->lastRotation_ = obj->rotation;
  }
}

}  // namespace eng
