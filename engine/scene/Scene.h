// A screen of the game: built on first visit (create), set up on each visit once it shows (enter),
// cleaned up before it leaves (exit), and torn down when it is removed (destroy).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/display/Group.h"

namespace eng {

class Scope;

class Scene {
 public:
  virtual ~Scene() = default;
  virtual void create(const Value& params) { (void)params; }
  virtual void enter(const Value& params) { (void)params; }
  virtual void exit() {}
  virtual void destroy() {}

  // The scene's view, made by the scene manager before create.
  const std::shared_ptr<Group>& view() const { return view_; }
  const std::string& sceneName() const { return name_; }
  // The lifetime of this visit (engine/runtime/Scope.h): from the change into the scene (before create on a
  // first visit) until just before its exit, when the scene manager ends it. Work made through it, and
  // callbacks guarded by it, stop there; after the end it accepts nothing until the next visit begins.
  Scope& visit() const { return *visit_; }

 private:
  friend class SceneManager;
  std::shared_ptr<Group> view_;
  std::string name_;
  std::shared_ptr<Scope> visit_;
  bool visitEnded_ = false;
};

enum class SceneEffect { None, CrossFade, Fade, SlideLeft, SlideRight, SlideUp, SlideDown, ZoomOutInFade };

struct SceneOptions {
  SceneEffect effect = SceneEffect::None;
  double timeMs = 500;
  Value params;
  bool modal = false;  // overlays: touches outside the overlay's view go nowhere
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

}  // namespace eng
