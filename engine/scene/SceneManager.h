// The scene manager: scenes by dotted name, changes with effects, one overlay at a time, and purging.
// A change ends the leaving scene's visit and runs its exit, then begins the entering scene's visit and
// runs its create (first visit only), then the effect, then the entering scene's enter. Effects run on
// the manager's own transitions, which the game's cancel-all never touches.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/Transitions.h"
#include "engine/display/Display.h"
#include "engine/scene/Scene.h"

namespace eng {

class Clock;
class Console;

class SceneManager {
 public:
  SceneManager(Display& display, const Screen& screen, const Clock& clock, Console& console);
  ~SceneManager();

  // How a visit's lifetime is made and ended (the engine supplies both).
  void setVisits(std::function<std::shared_ptr<Scope>()> make, std::function<void(Scope&)> end) {
    makeVisit_ = std::move(make);
    endVisit_ = std::move(end);
  }

  void registerScene(const std::string& name, SceneFactory factory);
  bool isRegistered(const std::string& name) const { return factories_.count(name) > 0; }

  // Returns false (with a console line for an unknown name) when nothing changes.
  bool gotoScene(const std::string& name, SceneOptions options = {});
  bool showOverlay(const std::string& name, SceneOptions options = {});
  // Runs the overlay's exit; with `discard` its view is removed (destroy) as well.
  void hideOverlay(bool discard = true, SceneEffect effect = SceneEffect::None, double timeMs = 0);
  // Removes every scene but the current one and the overlay shown.
  void removeOthers();
  void removeScene(const std::string& name);
  // Every scene, the current one and the overlay included (the game is shutting down).
  void removeAll();
  // Called after a scene's view has been removed (a purge, a discarded overlay).
  void setOnRemoved(std::function<void()> fn) { onRemoved_ = std::move(fn); }

  std::string currentName() const { return current_; }
  std::string overlayName() const { return overlay_; }
  bool isChanging() const { return changing_; }
  bool exists(const std::string& name) const { return live_.count(name) > 0; }
  Scene* scene(const std::string& name) const;

  // Steps the effects; called once per frame.
  void step(double nowMs);
  // The layer that holds every scene's view; made on first use, above whatever the stage holds then.
  Group& layer();

 private:
  struct Live {
    std::unique_ptr<Scene> scene;
    bool created = false;
  };
  Live* ensure(const std::string& name);
  void beginVisit(Scene& s);
  void endVisit(Scene& s);
  // Ends the visit, then runs the exit.
  void leave(Scene& s);
  void destroyScene(const std::string& name);
  void finishChange();
  void runEffect(const std::shared_ptr<Group>& out, const std::shared_ptr<Group>& in, SceneEffect effect,
                 double timeMs, std::function<void()> done);

  Display& display_;
  const Screen& screen_;
  const Clock& clock_;
  Console& console_;
  Transitions effects_;
  std::shared_ptr<Group> layer_;
  std::shared_ptr<Rect> modalBlocker_;
  std::map<std::string, SceneFactory> factories_;
  std::map<std::string, Live> live_;
  std::string current_, overlay_, entering_;
  Value enteringParams_;
  bool changing_ = false;
  struct Deferred {
    std::string name;
    SceneOptions options;
  };
  std::optional<Deferred> deferred_;
  std::function<std::shared_ptr<Scope>()> makeVisit_;
  std::function<void(Scope&)> endVisit_;
  std::function<void()> onRemoved_;
};

}  // namespace eng
