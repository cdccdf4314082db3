// The landing screen and its buttons.
#include "game/Scenes/scene-landing.h"

#include "engine/core/Console.h"
#include "game/Ads.h"
#include "game/Classes/Util/Director.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_parental-gate.h"
#include "game/common/comp_sound-control.h"
#include "game/comp_settings_menu.h"

namespace game {

namespace {
// Lays out the landing screen, starts its music and leads from its buttons to the menu, the
// parents' area, the other apps and the store page. The play icon pulses through a chain of
// transitions in which each one starts the next, so the exit has to cancel them. Buttons do
// nothing while a scene change is running, and the store opens only after the parental gate.
void pulseIcon(eng::Engine& e, const std::weak_ptr<eng::DisplayObject>& icon, bool grow);
}

// The two parts are joined with nothing between them, so the base has to end right where the id
// begins.
std::string SceneLanding::storeLink(const Game& g) {
  return g.storePageBase + g.apkID;
}

void SceneLanding::create(const eng::Value&) {
  auto& e = g_.engine;
  auto& d = e.display();
  auto& s = e.screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  eng::Group* v = view().get();

  g_.backbutton->reset();

  if (auto bg = d.makeImage(v, "Assets/Images/interface/Background.png", W, H)) {
    bg->x = W / 2;
    bg->y = H / 2;
  }

  play_ = d.makeGroup(v);
  play_->setScale(kPlayScale);
  playPicture_ = d.makeImage(play_.get(), "Assets/Images/interface/Play-Button.png", kPlayWidth, kPlayHeight);
  playIcon_ = d.makeImage(play_.get(), "Assets/Images/interface/Play-Button-icon.png", 100, 124.5f);
  // The height left over beside the button is split 40 to 60: with 100 free, 40 lies above and 60
  // below. Half the scaled button is added because y is its centre.
  const float free = H - kPlayHeight * kPlayScale;
  play_->x = W / 2;
  play_->y = free * 0.4f + kPlayHeight * kPlayScale / 2;
  if (playPicture_) {
    // A small child presses and slides: any end on the picture counts, if the touch began on it.
    TapRule anyEnd;
    anyEnd.threshold = TapRule::kAnyDistance;
    onTap(
        *playPicture_, [this] { go("Scenes.scene-menu"); }, anyEnd);
  }
  // If the icon's picture is missing, the weak pointer locks to null and the chain ends at once.
  pulseIcon(e, playIcon_, true);

  settings_ = comp_settings_menu::construct(g_);
  v->insert(settings_);
  settings_->x = W - settings_->width() / 2 - 30;
  settings_->y = H - 30;
  settings_->addEventListener("onClosed", [](const eng::Event&) { return false; });

  parents_ = d.makeImage(v, "Assets/Images/interface/btn-Parents.png", kSmallButton, kSmallButton);
  if (parents_) {
    // Anchored at the bottom-left, so the margins run from the screen's edges to the button's
    // corner.
    parents_->anchorX = 0;
    parents_->anchorY = 1;
    parents_->x = kMargin;
    parents_->y = H - kMargin;
    onTap(*parents_, [this] {
      g_.sound_controls->play_effect("Button");
      go("Scenes.scene-parents");
    });
  }
  rate_ = d.makeImage(v, "Assets/Images/interface/btn-Rate.png", kSmallButton, kSmallButton);
  if (rate_) {
    rate_->anchorX = 0;
    rate_->anchorY = 1;
    // One margin, the parents' button and a second margin, which puts the same gap on both sides
    // of that button.
    rate_->x = kMargin + kSmallButton + kMargin;
    rate_->y = H - kMargin;
    onTap(*rate_, [this] {
      g_.sound_controls->play_effect("Button");
      rate();
    });
  }
  moreApps_ = d.makeImage(v, "Assets/Images/more-apps.png", 123, 35.5f);
  if (moreApps_) {
    moreApps_->anchorY = 1;
    moreApps_->x = W / 2;
    moreApps_->y = H - kMargin;
    onTap(*moreApps_, [this] {
      g_.sound_controls->play_effect("Button");
      go("Scenes.scene-more-apps");
    });
  }

  // The track is chosen before it is started.
  g_.sound_controls->set_music(kMusic, 0);
  g_.sound_controls->play_music();
  g_.native().setFullScreenSystemUi();
}

namespace {
// The icon grows and shrinks back for as long as the screen shows. The chain lives on the engine's
// transitions, which this screen's exit cancels; an icon gone meanwhile ends it.
void pulseIcon(eng::Engine& e, const std::weak_ptr<eng::DisplayObject>& icon, bool grow) {
  // Only a weak pointer travels along the chain, so the pulse never keeps a removed icon alive.
  auto obj = icon.lock();
  if (!obj || obj->isRemoved()) return;
  eng::TransitionSpec t;
  t.withScale(grow ? SceneLanding::kPulseScale : 1.f);
  t.timeMs = SceneLanding::kPulseMs;
  t.easing = eng::Easing::OutExpo;
  // Each end starts the opposite step: up to the pulse scale, back to 1, and up again.
  t.onComplete = [&e, icon, grow] { pulseIcon(e, icon, !grow); };
  e.to(obj, std::move(t));
}
}  // namespace

void SceneLanding::enter(const eng::Value&) {
  g_.engine.scenes().removeOthers();
  // An advert still showing from another screen is hidden before new ones are loaded.
  g_.ads->hideAd();
  g_.ads->loadAds();
}

void SceneLanding::exit() {
  if (settings_) settings_->clean();
  g_.engine.transitions().cancelAll();
}

// A second press during the fade is dropped, so two changes never overlap from here.
void SceneLanding::go(const std::string& scene) {
  if (g_.engine.scenes().isChanging()) return;
  g_.Director->animateFadeTo(scene);
}

void SceneLanding::rate() {
  if (g_.engine.scenes().isChanging()) return;
  // The gate's callback holds the game and not this scene, so it does not depend on the scene when
  // the answer comes.
  Game& g = g_;
  // Rating leaves the game: a grown-up answers the gate first.
  comp_parental_gate::open(g, view().get(), [&g] {
    const std::string link = storeLink(g);
    // A page that does not open leaves a console line and nothing more; the player stays on this
    // screen.
    if (!g.native().openURL(link)) g.console().print("landing: the store page \"" + link + "\" did not open");
  });
}

// Each call of the factory gives a new scene object, tied by reference to the game.
void registerLandingScenes(Game& g) {
  g.engine.scenes().registerScene("Scenes.scene-landing", [&g] { return std::make_unique<SceneLanding>(g); });
}

}  // namespace game
