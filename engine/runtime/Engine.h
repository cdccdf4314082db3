// The engine: one thread, one clock, the display tree, input, transitions, timers and scenes, run a
// frame at a time. Each frame: due timers, transitions, scene effects, sprites, service steps (physics),
// per-frame listeners, service completions (audio, network), then the render.
//
// Lifetimes: work that must stop with its owner goes through an eng::Scope (engine/runtime/Scope.h); each
// scene visit has one. Pausing: `pause(group)` holds still everything timed that belongs to the group's
// subtree (transitions aimed at it, waits and timers bound to it, sprites, physics bodies, the kit's
// tweens) until `resume(group)`; what lies outside the subtree, a dialog laid over it, runs on.
#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Timers.h"
#include "engine/anim/Transitions.h"
#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

namespace eng {

struct EngineConfig {
  float contentWidth = 480, contentHeight = 320;
  int pixelWidth = 960, pixelHeight = 640;  // the window or screen
  int fps = 60;
  std::string resourceDir = "res";
  std::string tempDir = "/tmp";
  Color backgroundColor{0, 0, 0, 1};
  // The most the renderer's picture textures may hold before it gives back those least recently drawn
  // that are not on screen: the menu, a puzzle and the pictures every screen keeps, at the -hd
  // pictures, with room to spare (about 70 MB together at 960 x 640).
  uint64_t textureBudgetBytes = 96ull << 20;
};

class Engine {
 public:
  // With no clock given the engine runs on a virtual one that `advance` moves.
  explicit Engine(EngineConfig config, std::unique_ptr<Clock> clock = nullptr,
                  std::shared_ptr<TextMeasurer> measurer = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return config_; }
  // Where this engine and everything it runs say what happened.
  Console& console() { return console_; }
  const Console& console() const { return console_; }
  // The game sets the content area before it draws anything.
  void setContentSize(float w, float h);
  void setPixelSize(int w, int h);

  Stage& stage() { return *stage_; }
  Screen& screen() { return screen_; }
  Display& display() { return *display_; }
  Input& input() { return *input_; }
  Transitions& transitions() { return transitions_; }
  Timers& timers() { return timers_; }
  SceneManager& scenes() { return *scenes_; }
  Random& random() { return random_; }
  Files& files() { return *files_; }
  const Clock& clock() const { return *clock_; }
  double nowMs() const { return clock_->nowMs(); }

  // Shorthands on the engine's clock.
  TransitionHandle to(const ObjectPtr& target, TransitionSpec spec) {
    return transitions_.to(target, std::move(spec), nowMs());
  }
  TransitionHandle from(const ObjectPtr& target, TransitionSpec spec) {
    return transitions_.from(target, std::move(spec), nowMs());
  }
  TransitionHandle wait(double ms, std::function<void()> fn, std::string tag = {}) {
    return transitions_.wait(ms, std::move(fn), nowMs(), std::move(tag));
  }
  TimerHandle after(double ms, std::function<void(int)> fn, int iterations = 1) {
    return timers_.after(ms, std::move(fn), iterations, nowMs());
  }
  // A timer bound to an object: once the object has been removed it stops instead of firing, and it holds
  // still while the object's subtree is paused.
  TimerHandle afterWhile(const ObjectPtr& owner, double ms, std::function<void(int)> fn, int iterations = 1);
  // A wait bound to an object and named: it ends silently with the object (a group's waits go with the
  // group), holds still while the object's subtree is paused, and can be cancelled, paused and resumed by
  // its name on that object.
  TransitionHandle waitOn(const ObjectPtr& owner, double ms, std::function<void()> fn,
                          std::string name = {}) {
    return transitions_.waitOn(owner, ms, std::move(fn), nowMs(), std::move(name));
  }
  void cancelWait(const DisplayObject* owner, const std::string& name) {
    transitions_.cancelTag(name, owner);
  }
  void pauseWait(const DisplayObject* owner, const std::string& name) {
    transitions_.pauseTag(name, owner, nowMs());
  }
  void resumeWait(const DisplayObject* owner, const std::string& name) {
    transitions_.resumeTag(name, owner, nowMs());
  }

  // Pauses or resumes the subtree under `root`, from this moment.
  void pause(const ObjectPtr& root) { setPaused(root, true); }
  void resume(const ObjectPtr& root) { setPaused(root, false); }

  using FrameFn = std::function<void(const FrameEvent&)>;
  using KeyFn = std::function<bool(const KeyEvent&)>;
  using SystemFn = std::function<void(const SystemEvent&)>;
  // When a listener or hook next has work of its own, on the engine's clock: now or earlier while it works
  // every frame, nothing while only something else (input, a timer, a call) can give it work. A listener
  // or hook given none counts as working every frame.
  using BusyFn = std::function<std::optional<double>()>;
  static constexpr double kEveryFrame = -std::numeric_limits<double>::infinity();
  ListenerId addFrameListener(FrameFn fn, BusyFn busy = nullptr);
  void removeFrameListener(ListenerId id);
  ListenerId addKeyListener(KeyFn fn);
  void removeKeyListener(ListenerId id);
  ListenerId addSystemListener(SystemFn fn);
  void removeSystemListener(ListenerId id);

  // Services hook into the frame: steps after the transitions (physics), completions after the
  // per-frame listeners (audio, network). Each gets the frame time.
  ListenerId addStep(std::function<void(double)> fn, BusyFn busy = nullptr);
  // Runs first in each frame, before input of the frame's timers (the audio clock).
  ListenerId addFrameStart(std::function<void(double)> fn, BusyFn busy = nullptr);
  ListenerId addCompletionPump(std::function<void(double)> fn, BusyFn busy = nullptr);
  void removeHook(ListenerId id);

  // Input, delivered at once at the current time.
  void touch(TouchPhase phase, float x, float y, int id = 0) { input_->touch(phase, x, y, nowMs(), id); }
  // Key listeners hear the key newest first until one handles it; true when one did.
  bool key(const std::string& name, KeyPhase phase = KeyPhase::Down);
  void systemEvent(SystemEventType type);

  void setRenderer(std::unique_ptr<Renderer> r);
  Renderer* renderer() { return renderer_.get(); }
  void setBackgroundColor(const Color& c) { config_.backgroundColor = c; }

  // One frame at the clock's current time.
  void runFrame();
  // Only the hooks that run first in a frame (the audio clock), at the clock's current time: a loop that
  // slept calls it before it hands over input.
  void runFrameStarts();
  // When a frame next has something to do with no input meanwhile, on the engine's clock: now (or
  // earlier) while anything moves frame by frame (a transition under way, a scene change, a sprite
  // playing, a busy listener or hook); else the next timer, the end of a wait or the start of a delayed
  // transition; nothing when only input can change what shows. A loop may sleep until then.
  std::optional<double> nextWorkMs() const;
  // Virtual clock only: runs frames every 1000/fps ms until `ms` have passed.
  void advance(double ms);
  double frameMs() const { return 1000.0 / config_.fps; }
  uint64_t frameCount() const { return frames_; }

  void requestExit() { exitRequested_ = true; }
  bool exitRequested() const { return exitRequested_; }

  // What a Scope holds to find out that the engine has gone.
  std::weak_ptr<Engine*> selfHandle() const { return self_; }

 private:
  void setPaused(const ObjectPtr& root, bool paused);

  void tellMeasurer();
  template <class Fn>
  struct Hook {
    ListenerId id;
    std::shared_ptr<Fn> fn;
    std::shared_ptr<BusyFn> busy;  // none: busy every frame
  };
  template <class Fn>
  static void dropHook(std::vector<Hook<Fn>>& v, ListenerId id);

  EngineConfig config_;
  Console console_;
  std::unique_ptr<Clock> clock_;
  VirtualClock* virtualClock_ = nullptr;
  Screen screen_;
  Random random_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<Input> input_;
  Transitions transitions_;
  Timers timers_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<Hook<FrameFn>> frameListeners_;
  std::vector<Hook<KeyFn>> keyListeners_;
  std::vector<Hook<SystemFn>> systemListeners_;
  std::vector<Hook<std::function<void(double)>>> starts_, steps_, pumps_;
  uint64_t frames_ = 0;
  // After a purge, the frame at which the heap's free pages go back (0: none due). By then the renderer
  // has given back the screen's pictures and texts, and the driver the memory of frames that drew them.
  static constexpr uint64_t kTrimAfterFrames = 130;
  uint64_t trimAtFrame_ = 0;
  bool exitRequested_ = false;
  std::shared_ptr<Engine*> self_ = std::make_shared<Engine*>(this);
};

}  // namespace eng
