// The game's globals: services hooked into the engine's frame.
#include "game/Game.h"

#include "engine/audio/SilentBackend.h"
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
  // A platform without a service still runs, on the plainest stand-in, and says so.
  if (!platform.audio) {
    console().fault("game: no audio service; the game is silent");
    platform.audio = std::make_unique<eng::Audio>(std::make_unique<eng::SilentAudioBackend>(), console());
  }
  if (!platform.store) {
    console().fault("game: no settings store; settings last for this run only");
    platform.store = std::make_unique<eng::MemoryKeyValueStore>(console());
  }
  if (!platform.native) {
    console().fault("game: no native services; links, mail and store pages do not open");
    platform.native = std::make_unique<eng::NoNative>([this] { engine.requestExit(); });
  }
  eng::Audio* audio = platform.audio.get();
  eng::Network* net = platform.network.get();
  // Frames are needed while a sound fades or is about to end, or a transfer is under way.
  const auto busy = [audio, net]() -> std::optional<double> {
    if (net && net->activeCount() > 0) return eng::Engine::kEveryFrame;
    return audio->nextWorkMs();
  };
  hooks_.push_back(engine.addFrameStart([audio](double now) { audio->update(now); }, busy));
  hooks_.push_back(engine.addCompletionPump(
      [audio, net](double) {
        audio->deliverCompletions();
        if (net) net->deliverCompletions();
      },
      busy));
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
