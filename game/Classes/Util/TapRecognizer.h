// The game's one rule for what counts as a press of a button: a touch that began on the button and ends
// on it close enough, sideways, to where it began. Every button of the game decides with it.
#pragma once
#include <functional>
#include <limits>
#include <vector>

#include "engine/display/Object.h"

namespace eng {
class Scope;
}

namespace game {

struct TapRule {
  // The end must lie strictly less than this far sideways from the begin (15 for most buttons).
  float threshold = 15;
  // Also hold the end to the threshold vertically (rows of a scrolling list).
  bool vertical = false;
  // Swallow every phase; buttons over a pager let the touches through to it.
  bool swallow = true;

  static constexpr float kAnyDistance = std::numeric_limits<float>::infinity();
};

class TapRecognizer {
 public:
  explicit TapRecognizer(TapRule rule = {}) : rule_(rule) {}

  // Feeds one phase of a touch heard by the button; true when this phase completes a press.
  bool onTouch(const eng::TouchEvent& e);
  // A touch that began on the button is still being followed.
  bool isTracking(int id) const;
  const TapRule& rule() const { return rule_; }

 private:
  // Where a touch began on the button. The start point the engine reports with every phase tells a
  // later touch with the same id from the one remembered, should an end of that one have gone elsewhere.
  struct Begin {
    int id;
    float x, y;
  };
  void forget(int id);
  TapRule rule_;
  std::vector<Begin> begins_;
};

// Makes `obj` a button: `action` runs on each press. The action may remove the button itself.
// Answers the listener's id, for removeListener.
eng::ListenerId onTap(eng::DisplayObject& obj, std::function<void()> action, TapRule rule = {});
// The same, listening only as long as `life` lasts (a scene's visit, say).
eng::ListenerId onTap(eng::Scope& life, const eng::ObjectPtr& obj, std::function<void()> action,
                      TapRule rule = {});

}  // namespace game
