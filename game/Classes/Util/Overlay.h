// Timed waits above every scene: after a time a function runs, and meanwhile a full-screen blocker can
// swallow every touch, so a game can play an animation without the child interfering.
//
// A wait ends however its timer ends: its time up (the callback runs, then the wait goes), `clean`, or its
// timer cancelled from outside (by tag, all at once when a scene exits): then it goes at once, blocker
// and all, without the callback. Given an owner (a game's group), a wait also ends with the owner's
// removal and holds still while the owner's subtree is paused (eng::Engine::pause). For plain timed steps
// of a game that block nothing, use a named wait on the game's group instead: eng::Engine::waitOn.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/display/Shapes.h"
#include "engine/runtime/Engine.h"

namespace game {

class Game;

// A transparent, hit-testable rectangle over the whole screen that swallows touches and taps until
// `clean`.
class TouchBlocker {
 public:
  struct State {
    bool swallowing = true;
  };
  std::shared_ptr<eng::Rect> rect;
  std::shared_ptr<State> state = std::make_shared<State>();

  void clean() { state->swallowing = false; }
  bool isSwallowing() const { return state->swallowing; }
};

struct Wait {
  std::shared_ptr<eng::Group> group;  // at the top level of the display
  std::shared_ptr<TouchBlocker> gr;   // absent for a hidden wait
  std::string id;
  eng::TransitionHandle timer = 0;
  // Ends the wait early, without its callback. Harmless once the wait has ended.
  void clean() {
    if (auto fn = std::move(clean_)) {
      clean_ = nullptr;
      fn();
    }
  }
  bool hasEnded() const { return !clean_; }

 private:
  friend struct OverlayAccess;
  std::function<void()> clean_;
};

// `global_overlays` and `_GOvID` of the game.
struct OverlayState {
  std::map<std::string, std::shared_ptr<Wait>> global_overlays;
  int _GOvID = 0;
};

namespace Overlay {
std::shared_ptr<Wait> overlayAndWait(Game& g, double timeMs, std::function<void()> callback = nullptr,
                                     bool hidden = false, const eng::ObjectPtr& owner = nullptr);
std::shared_ptr<TouchBlocker> getOverlay(Game& g);
void add(Game& g, const std::shared_ptr<Wait>& wait);
void remove(Game& g, const std::shared_ptr<Wait>& wait);
// Ends every registered wait without its callback.
void clean(Game& g);
}  // namespace Overlay

}  // namespace game
