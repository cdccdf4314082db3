// The game's globals: services hooked into the engine's frame.
#include "game/Game.h"

#include "game/Ads.h"
#include "game/Classes/Util/Director.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_carousel.h"
#include "game/common/comp_easingx.h"
#include "game/common/comp_parental-gate.h"
#include "game/common/comp_slideView_info.h"
#include "game/common/comp_sound-control.h"
#include "game/plugin/library.h"

namespace game {

Game::Game(eng::Engine& e, Platform p) : engine(e), platform(std::move(p)) {
  if (!platform.audio)
    platform.audio = std::make_unique<eng::Audio>(std::make_unique<eng::RecordingAudioBackend>(), console());
  if (!platform.store) platform.store = std::make_unique<eng::MemoryKeyValueStore>(console());
  if (!platform.native) platform.native = std::make_unique<eng::RecordingNative>();
  eng::Audio* audio = platform.audio.get();
  eng::Network* net = platform.network.get();
  hooks_.push_back(engine.addFrameStart([audio](double now) { audio->update(now); }));
  hooks_.push_back(engine.addCompletionPump([audio, net](double) {
    audio->deliverCompletions();
    if (net) net->deliverCompletions();
  }));
  // What plays while the app is away is paused, and exactly that resumes on return.
  const auto sys = engine.addSystemListener([audio](const eng::SystemEvent& ev) {
    if (ev.type == eng::SystemEventType::Suspend) audio->suspend();
    if (ev.type == eng::SystemEventType::Resume) audio->resumeFromSuspend();
  });
  atShutdown([this, sys] { engine.removeSystemListener(sys); });
}

Game::~Game() {
  for (auto id : hooks_) engine.removeHook(id);
  for (auto& fn : shutdown_) fn();
  // Scenes hold the game: they go while the services they use still stand.
  engine.scenes().removeAll();
  // Verdicts still on their way are dropped with the checker, before the states they would reach go.
  setState<PictureChecker>(nullptr);
}

}  // namespace game
