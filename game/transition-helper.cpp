// The detour scenes.
#include "game/transition-helper.h"

#include "engine/core/Console.h"
#include "engine/runtime/Scope.h"
#include "game/Ads.h"
#include "game/Classes/Background.h"
#include "game/Classes/Util/Director.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"

namespace game {

std::string detourTarget(const Game& g, const eng::Value& params, const char* detour) {
  const std::string t = params["next_scene"].asText("");
  if (t.empty()) {
    g.console().fault(std::string(detour) + ": no next_scene given; going to the menu");
    return kDetourFallback;
  }
  // A detour that cannot go on would hold the child on its screen with the back key dead.
  if (!g.engine.scenes().isRegistered(t)) {
    g.console().fault(std::string(detour) + ": next_scene \"" + t + "\" is no scene; going to the menu");
    return kDetourFallback;
  }
  return t;
}

void pushInertBackHandler(Game& g) {
  BackButton* bb = g.backbutton.get();
  if (!bb) return;
  // The handler holds only the stack, which lives for the whole run, so it survives its scene's purge.
  auto handler = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> weak = handler;
  *handler = [bb, weak] {
    if (auto h = weak.lock()) bb->push([h] { (*h)(); });
  };
  bb->push([handler] { (*handler)(); });
}

void TransitionHelper::create(const eng::Value&) {
  Background::construct(g_, view().get());
}

void TransitionHelper::enter(const eng::Value& params) {
  g_.engine.scenes().removeOthers();
  g_.Director->animateFadeTo(detourTarget(g_, params, "transition-helper"), params);
  pushInertBackHandler(g_);
}

void TransitionHelperAds::create(const eng::Value&) {
  auto& d = g_.engine.display();
  const auto& s = g_.engine.screen();
  panel_ =
      d.makeRect(view().get(), s.actualWidth() / 2, s.actualHeight() / 2, s.actualWidth(), s.actualHeight());
  panel_->setFillColor(11 / 255.f, 75 / 255.f, 160 / 255.f);
  panel_->wipe = eng::LinearWipe{1, 1, 1, 0};
  panel_->isHitTestable = true;
  panel_->addTouchListener([](const eng::TouchEvent&) { return true; });
  panel_->addTapListener([](const eng::TapEvent&) { return true; });
}

void TransitionHelperAds::enter(const eng::Value& params) {
  g_.engine.scenes().removeOthers();
  params_ = params;
  target_ = detourTarget(g_, params, "transition-helper-ADS");
  const auto& s = g_.engine.screen();
  spinner_ = g_.engine.display().makeImage(view().get(), "Assets/Images/loading.png", 64, 64);
  if (spinner_) {
    spinner_->x = s.centerX();
    spinner_->y = s.centerY();
    spinner_->alpha = 0;
  }
  eng::TransitionSpec wipe;
  wipe.wipeProgress = 1;
  wipe.timeMs = 500;
  wipe.onComplete = [this] { wipeEnded(); };
  visit().to(panel_, wipe);
  pushInertBackHandler(g_);
}

void TransitionHelperAds::wipeEnded() {
  g_.engine.scenes().removeOthers();
  // Everything from here on is the visit's: none of it runs once the detour has left.
  auto& life = visit();
  if (g_.ads->hasInterstitial()) {
    g_.ads->showInterstitial();
    advertShown_ = true;
    // The advert hands the app back with a resume; a lost resume must not strand the child here.
    systemListener_ = life.onSystem([this](const eng::SystemEvent& e) {
      if (e.type != eng::SystemEventType::Resume) return;
      stopListening();
      g_.engine.transitions().cancelAll();
      goOn();
    });
    life.wait(kAdvertFallbackMs, [this] {
      stopListening();
      goOn();
    });
  }
  if (!spinner_) {
    if (!advertShown_) life.wait(2000, [this] { goOn(); });
    return;
  }
  eng::TransitionSpec fade;
  fade.alpha = 1;
  fade.timeMs = 250;
  g_.engine.to(spinner_, fade);
  eng::TransitionSpec turn;
  turn.rotation = static_cast<float>(g_.engine.random().intIn(720, 1024));
  turn.timeMs = 2000;
  turn.onComplete = [this] {
    if (!advertShown_) goOn();
  };
  life.to(spinner_, turn);
}

void TransitionHelperAds::goOn() {
  if (gone_) return;
  gone_ = true;
  eng::SceneOptions o;
  o.effect = eng::SceneEffect::CrossFade;
  o.timeMs = 400;
  o.params = params_;
  // Shown as an overlay, this scene is destroyed by the change it asks for: nothing of it may be used
  // once the change has begun.
  const std::string target = target_;
  eng::SceneManager& scenes = g_.engine.scenes();
  scenes.gotoScene(target, std::move(o));
}

void TransitionHelperAds::stopListening() {
  if (systemListener_) {
    visit().removeListener(systemListener_);
    systemListener_ = 0;
  }
}

void TransitionHelperAds::exit() {
  // The visit has already ended its own waits and its system listener.
  g_.engine.transitions().cancelAll();
}

}  // namespace game
