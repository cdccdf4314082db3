// Presses of buttons: begin and end of one touch on the same button, within the button's threshold.
#include "game/Classes/Util/TapRecognizer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/runtime/Scope.h"

namespace game {

// Remembers where each touch began, by touch id, and turns a matching end into a press. Began
// stores the point, Cancelled drops it, Moved changes nothing, and Ended takes it out and measures
// the distance. onTap wraps a recognizer of its own in a listener for each button, so buttons
// share no tracking.
void TapRecognizer::forget(int id) {
  std::erase_if(begins_, [id](const Begin& b) { return b.id == id; });
}

bool TapRecognizer::isTracking(int id) const {
  return std::any_of(begins_.begin(), begins_.end(), [id](const Begin& b) { return b.id == id; });
}

bool TapRecognizer::onTouch(const eng::TouchEvent& e) {
  switch (e.phase) {
    case eng::TouchPhase::Began:
      // A begin whose end was never heard may still be stored under this id; dropping it keeps one
      // entry per id.
      forget(e.id);
      begins_.push_back({e.id, e.x, e.y});
      return false;
    case eng::TouchPhase::Moved:
      return false;
    case eng::TouchPhase::Cancelled:
      forget(e.id);
      return false;
    case eng::TouchPhase::Ended:
      break;
  }
  const auto it = std::find_if(begins_.begin(), begins_.end(), [&](const Begin& b) { return b.id == e.id; });
  if (it == begins_.end()) return false;
  const Begin b = *it;
  // Removed before the tests below, so a rejected end stops the tracking too.
  begins_.erase(it);
  // An end whose touch started somewhere else belongs to a later touch than the one remembered.
  if (b.x != e.xStart || b.y != e.yStart) return false;
  // Strict: with a threshold of 15, a shift of 14.9 counts and 15 does not.
  if (!(std::fabs(e.x - b.x) < rule_.threshold)) return false;
  if (rule_.vertical && !(std::fabs(e.y - b.y) < rule_.threshold)) return false;
  return true;
}

namespace {
eng::DisplayObject::TouchFn tapListener(std::function<void()> action, TapRule rule) {
  // Shared, so copies of the listener follow the same touches.
  auto tap = std::make_shared<TapRecognizer>(rule);
  return [tap, action = std::move(action)](const eng::TouchEvent& e) {
    if (tap->onTouch(e) && action) action();
    return tap->rule().swallow;
  };
}
}  // namespace

eng::ListenerId onTap(eng::DisplayObject& obj, std::function<void()> action, TapRule rule) {
  return obj.addTouchListener(tapListener(std::move(action), rule));
}

eng::ListenerId onTap(eng::Scope& life, const eng::ObjectPtr& obj, std::function<void()> action,
                      TapRule rule) {
  return life.onTouch(obj, tapListener(std::move(action), rule));
}

}  // namespace game
