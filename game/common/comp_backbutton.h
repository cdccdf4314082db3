// The back key's one meaning at a time: a stack of handlers, the top one run by a back press, an empty
// stack leaving the app; a short debounce after each press and an explicit lock for the games.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Engine.h"

namespace game {

class BackButton {
 public:
  using Handler = std::function<void()>;
  // How long the key stays deaf after a handled back press.
  static constexpr double kDebounceMs = 500;

  // The engine must outlive the stack.
  explicit BackButton(eng::Engine& engine);
  ~BackButton();
  BackButton(const BackButton&) = delete;
  BackButton& operator=(const BackButton&) = delete;

  // Starts hearing the engine's key events; a second call changes nothing.
  void initlistener();
  void removelistener();

  void push(Handler handler);
  // Drops the top handler without running it.
  void pop();
  void reset();
  // Swallows every key until `unlock`; independent of the debounce that follows a press.
  void lock();
  void unlock();
  // Runs the top handler and removes the top entry, as a back press would, with no debounce and no exit.
  void simulate_back();

  // The key listener itself: true when the key was claimed.
  bool onKey(const eng::KeyEvent& event);

  // Set by the first back key-down and never cleared; other screens read and set it in listeners of
  // their own.
  bool downPress = false;

  size_t size() const;
  // The handler a back press would run now, or null.
  const Handler* top() const;
  bool empty() const { return size() == 0; }
  bool isLocked() const;
  bool isDebouncing() const;

 private:
  struct State {
    std::vector<Handler> stack;
    bool locked = false;
    bool debouncing = false;
    // A back key-down reached the stack and its release has not come yet.
    bool pressPending = false;
    // At that key-down the stack was empty and no scene change was under way.
    bool pressMayExit = false;
    eng::TimerHandle debounceTimer = 0;
  };
  // Runs the top handler, then drops whatever is on top once it has returned (the handler may have
  // pushed, popped or emptied the stack). False when the stack was empty.
  bool runTop();

  eng::Engine& engine_;
  std::shared_ptr<State> state_;
  eng::ListenerId keyListener_ = 0;
};

}  // namespace game
