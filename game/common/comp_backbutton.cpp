// The back-key handler stack: run the top handler, then remove the top entry; exit on an empty stack.
#include "game/common/comp_backbutton.h"

#include <utility>

namespace game {

BackButton::BackButton(eng::Engine& engine) : engine_(engine), state_(std::make_shared<State>()) {}

BackButton::~BackButton() {
  removelistener();
  if (state_->debounceTimer != 0) engine_.timers().cancel(state_->debounceTimer);
}

void BackButton::initlistener() {
  if (keyListener_ != 0) return;
  // Removed in the destructor, so it never outlives the stack.
  keyListener_ = engine_.addKeyListener([this](const eng::KeyEvent& e) { return onKey(e); });
}

void BackButton::removelistener() {
  if (keyListener_ == 0) return;
  engine_.removeKeyListener(keyListener_);
  keyListener_ = 0;
}

void BackButton::push(Handler handler) {
  state_->stack.push_back(std::move(handler));
}

void BackButton::pop() {
  if (!state_->stack.empty()) state_->stack.pop_back();
}

void BackButton::reset() {
  state_->stack.clear();
}

void BackButton::lock() {
  state_->locked = true;
}

void BackButton::unlock() {
  state_->locked = false;
}

bool BackButton::runTop() {
  if (state_->stack.empty()) return false;
  // A copy: the handler may pop or reset the stack, which would destroy the function while it runs.
  const Handler handler = state_->stack.back();
  auto keep = state_;
  if (handler) handler();
  if (!keep->stack.empty()) keep->stack.pop_back();
  return true;
}

void BackButton::simulate_back() {
  runTop();
}

bool BackButton::onKey(const eng::KeyEvent& event) {
  State& s = *state_;
  if (s.locked || s.debouncing) return true;
  if (event.keyName != "back") return false;
  if (event.phase == eng::KeyPhase::Down) {
    downPress = true;
    s.pressPending = true;
    s.pressMayExit = s.stack.empty() && !engine_.scenes().isChanging();
    return true;
  }
  // A release whose press never reached us (swallowed by a lock, or from before start) is claimed so
  // the system does not act on it, and otherwise ignored.
  if (!s.pressPending) return true;
  s.pressPending = false;
  s.debouncing = true;
  // An engine timer, not a transition: leaving a scene cancels transitions wholesale, never timers.
  s.debounceTimer = engine_.after(kDebounceMs, [weak = std::weak_ptr<State>(state_)](int) {
    if (auto st = weak.lock()) {
      st->debouncing = false;
      st->debounceTimer = 0;
    }
  });
  // Only a press on an empty stack at rest, from its key-down to its release, leaves the game. While a
  // screen is coming in the stack is empty until its enter pushes a handler; and a press that went
  // down on something to close (a panel the other hand then closed) meant that, not the way out.
  const bool mayExit = s.pressMayExit && !engine_.scenes().isChanging();
  if (!runTop() && mayExit) engine_.requestExit();
  return true;
}

size_t BackButton::size() const {
  return state_->stack.size();
}

const BackButton::Handler* BackButton::top() const {
  return state_->stack.empty() ? nullptr : &state_->stack.back();
}

bool BackButton::isLocked() const {
  return state_->locked;
}

bool BackButton::isDebouncing() const {
  return state_->debouncing;
}

}  // namespace game
