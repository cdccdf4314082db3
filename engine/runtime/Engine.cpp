// The frame loop and the engine's listeners.
#include "engine/runtime/Engine.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>

#include "engine/runtime/Scope.h"

namespace eng {

Engine::Engine(EngineConfig config, std::unique_ptr<Clock> clock, std::shared_ptr<TextMeasurer> measurer)
    : config_(std::move(config)) {
  if (!clock) {
    auto vc = std::make_unique<VirtualClock>();
    virtualClock_ = vc.get();
    clock = std::move(vc);
  }
  clock_ = std::move(clock);
  if (config_.fps <= 0) config_.fps = 60;
  screen_.configure(config_.contentWidth, config_.contentHeight, config_.pixelWidth, config_.pixelHeight);
  files_ = std::make_unique<Files>(config_.resourceDir, config_.tempDir, console_);
  stage_ = std::make_unique<Stage>();
  display_ = std::make_unique<Display>(*stage_, screen_, *files_, console_, std::move(measurer));
  tellMeasurer();
  input_ = std::make_unique<Input>(*stage_);
  scenes_ = std::make_unique<SceneManager>(*display_, screen_, *clock_, console_);
  scenes_->setVisits([this] { return std::make_shared<Scope>(*this); }, [](Scope& s) { s.end(); });
  renderer_ = std::make_unique<NullRenderer>();
  // A purge frees whole screens: their pictures go with them, not when the budget runs out, and the heap
  // pages their objects leave free go back to the system (the C library would keep them for later) once
  // the renderer and the driver have let go of what they held for them too.
  scenes_->setOnRemoved([this] {
    renderer_->releaseUnusedPictures();
    trimAtFrame_ = frames_ + kTrimAfterFrames;
  });
}

void Engine::setRenderer(std::unique_ptr<Renderer> r) {
  renderer_ = r ? std::move(r) : std::make_unique<NullRenderer>();
  renderer_->setTextureBudget(config_.textureBudgetBytes);
}

Engine::~Engine() {
  // Scenes first: their destroy may still reach the tree (and end their visits' scopes).
  scenes_.reset();
  if (stage_) stage_->removeSelf();
  // Scopes that end later find the engine gone and touch nothing of it.
  self_.reset();
}

void Engine::setContentSize(float w, float h) {
  config_.contentWidth = w;
  config_.contentHeight = h;
  screen_.configure(w, h, config_.pixelWidth, config_.pixelHeight);
  tellMeasurer();
}

void Engine::setPixelSize(int w, int h) {
  config_.pixelWidth = w;
  config_.pixelHeight = h;
  screen_.configure(config_.contentWidth, config_.contentHeight, w, h);
  tellMeasurer();
}

void Engine::tellMeasurer() {
  // Texts are measured at the density they are drawn at, so a line measured to fit its box fits it drawn.
  if (const auto& m = display_->measurer()) m->setPixelScale(screen_.contentScale());
}

template <class Fn>
void Engine::dropHook(std::vector<Hook<Fn>>& v, ListenerId id) {
  v.erase(std::remove_if(v.begin(), v.end(), [id](const Hook<Fn>& h) { return h.id == id; }), v.end());
}

TimerHandle Engine::afterWhile(const ObjectPtr& owner, double ms, std::function<void(int)> fn,
                               int iterations) {
  TimerBinding b;
  b.object = owner;
  return timers_.after(ms, std::move(fn), iterations, nowMs(), b);
}

void Engine::setPaused(const ObjectPtr& root, bool paused) {
  if (!root || root->isPaused() == paused) return;
  // Up to now the subtree's work ran or held as it was; from now it holds or runs.
  transitions_.settle(nowMs());
  timers_.settle(nowMs());
  root->setPaused(paused);
}

namespace {
std::shared_ptr<Engine::BusyFn> busyOf(Engine::BusyFn busy) {
  return busy ? std::make_shared<Engine::BusyFn>(std::move(busy)) : nullptr;
}
}  // namespace

ListenerId Engine::addFrameListener(FrameFn fn, BusyFn busy) {
  const ListenerId id = nextListenerId();
  frameListeners_.push_back({id, std::make_shared<FrameFn>(std::move(fn)), busyOf(std::move(busy))});
  return id;
}
void Engine::removeFrameListener(ListenerId id) {
  dropHook(frameListeners_, id);
}

ListenerId Engine::addKeyListener(KeyFn fn) {
  const ListenerId id = nextListenerId();
  keyListeners_.push_back({id, std::make_shared<KeyFn>(std::move(fn)), nullptr});
  return id;
}
void Engine::removeKeyListener(ListenerId id) {
  dropHook(keyListeners_, id);
}

ListenerId Engine::addSystemListener(SystemFn fn) {
  const ListenerId id = nextListenerId();
  systemListeners_.push_back({id, std::make_shared<SystemFn>(std::move(fn)), nullptr});
  return id;
}
void Engine::removeSystemListener(ListenerId id) {
  dropHook(systemListeners_, id);
}

ListenerId Engine::addStep(std::function<void(double)> fn, BusyFn busy) {
  const ListenerId id = nextListenerId();
  steps_.push_back(
      {id, std::make_shared<std::function<void(double)>>(std::move(fn)), busyOf(std::move(busy))});
  return id;
}
ListenerId Engine::addFrameStart(std::function<void(double)> fn, BusyFn busy) {
  const ListenerId id = nextListenerId();
  starts_.push_back(
      {id, std::make_shared<std::function<void(double)>>(std::move(fn)), busyOf(std::move(busy))});
  return id;
}
ListenerId Engine::addCompletionPump(std::function<void(double)> fn, BusyFn busy) {
  const ListenerId id = nextListenerId();
  pumps_.push_back(
      {id, std::make_shared<std::function<void(double)>>(std::move(fn)), busyOf(std::move(busy))});
  return id;
}
void Engine::removeHook(ListenerId id) {
  dropHook(starts_, id);
  dropHook(steps_, id);
  dropHook(pumps_, id);
}

namespace {
// Calls each hook present when the round began and still present when its turn comes, its function kept
// alive through the call even if the call removes it. The round's list is of ids, on the stack for the
// usual few hooks: no allocation in every frame.
template <class Hooks, class Call>
void runHooks(const Hooks& hooks, Call call) {
  constexpr size_t kOnStack = 16;
  std::array<ListenerId, kOnStack> onStack;  // only the first n are written and read
  std::vector<ListenerId> spilled;
  const size_t n = hooks.size();
  ListenerId* round = onStack.data();
  if (n > kOnStack) spilled.resize(n), round = spilled.data();
  for (size_t i = 0; i < n; ++i) round[i] = hooks[i].id;
  for (size_t i = 0; i < n; ++i) {
    const ListenerId id = round[i];
    const auto it = std::find_if(hooks.begin(), hooks.end(), [id](const auto& h) { return h.id == id; });
    if (it == hooks.end()) continue;
    const auto fn = it->fn;  // the call may remove its own hook
    call(*fn);
  }
}
}  // namespace

bool Engine::key(const std::string& name, KeyPhase phase) {
  // Newest listener first, until one handles the key: a card laid over the game takes the back key
  // before the game's own handlers hear it.
  KeyEvent e{name, phase};
  auto snapshot = keyListeners_;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    const auto id = it->id;
    const bool still =
        std::any_of(keyListeners_.begin(), keyListeners_.end(), [id](const auto& h) { return h.id == id; });
    if (still && (*it->fn)(e)) return true;
  }
  return false;
}

void Engine::systemEvent(SystemEventType type) {
  if (type == SystemEventType::Suspend) input_->cancelActiveTouch(nowMs());
  SystemEvent e{type};
  runHooks(systemListeners_, [&](SystemFn& fn) { fn(e); });
}

void Engine::runFrameStarts() {
  const double now = nowMs();
  runHooks(starts_, [&](auto& fn) { fn(now); });
}

void Engine::runFrame() {
  const double now = nowMs();
  ++frames_;
  runHooks(starts_, [&](auto& fn) { fn(now); });
  timers_.step(now);
  transitions_.step(now);
  scenes_->step(now);
  display_->updateSprites(now);
  runHooks(steps_, [&](auto& fn) { fn(now); });
  FrameEvent fe{now};
  runHooks(frameListeners_, [&](FrameFn& fn) { fn(fe); });
  runHooks(pumps_, [&](auto& fn) { fn(now); });
  if (renderer_) renderer_->render(*stage_, screen_, config_.backgroundColor);
  // Not while a scene changes: its frames are the ones that must come in time.
  if (trimAtFrame_ && frames_ >= trimAtFrame_ && !scenes_->isChanging()) {
    trimAtFrame_ = 0;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
  }
}

std::optional<double> Engine::nextWorkMs() const {
  const double now = clock_->nowMs();
  std::optional<double> next;
  const auto at = [&next](std::optional<double> t) {
    if (t && (!next || *t < *next)) next = t;
  };
  if (scenes_->isChanging() || display_->spritesPlaying()) return now;
  const auto hooks = [&](const auto& list) {
    for (const auto& h : list) {
      if (!h.busy) return true;
      at((*h.busy)());
      if (next && *next <= now) return true;
    }
    return false;
  };
  if (hooks(frameListeners_) || hooks(starts_) || hooks(steps_) || hooks(pumps_)) return now;
  at(transitions_.nextWorkMs(now));
  at(timers_.nextDueMs(now));
  return next;
}

void Engine::advance(double ms) {
  if (!virtualClock_) {
    runFrame();
    return;
  }
  const double step = frameMs();
  const double target = virtualClock_->nowMs() + ms;
  // The last frame lands exactly on the target, so sums of frame times never fall a hair short.
  while (virtualClock_->nowMs() < target - 1e-6) {
    double next = virtualClock_->nowMs() + step;
    if (next > target - 1e-6) next = target;
    virtualClock_->setNow(next);
    runFrame();
  }
}

}  // namespace eng
