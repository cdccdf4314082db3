// Start-up, after `config`.
#include "game/main.h"

#include "engine/core/Console.h"
#include "game/Ads.h"
#include "game/Classes/Util/Director.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_easingx.h"
#include "game/common/comp_sound-control.h"

namespace game {

// Builds the table once, on the first call, and hands every caller the same list for the rest of
// the run. Several names may share one file, so the name is the key, not the path.
const std::vector<std::pair<std::string, std::string>>& globalEffects() {
  static const std::vector<std::pair<std::string, std::string>> effects = [] {
    std::vector<std::pair<std::string, std::string>> v;
    // For names that equal their file's base name: "cheer" under "Assets/Sound/" becomes
    // "Assets/Sound/cheer.mp3". Effects whose name and file differ are added by hand below.
    auto same = [&v](const std::string& dir, std::initializer_list<const char*> names) {
      for (const char* n : names) v.emplace_back(n, dir + n + ".mp3");
    };
    same("Assets/Sound/", {"cheer", "baloon_pop", "no", "smile", "dot-appear", "home-box-slide", "settings"});
    v.emplace_back("squeak", "Assets/Sound/sqeak.mp3");
    v.emplace_back("break", "Assets/Sound/elements-break.mp3");
    same("Assets/Sound/effects/",
         {"Animal-touch", "Button", "Image-Popup-close", "Image-Popup-open", "Settings-items",
          "Settings-Popup-close", "Settings-Popup-open", "Settings-tabs", "Theme-touch", "UhOh"});
    const std::string ne = "Assets/Sound/neffects/";
    same(ne, {"balloon-pop5", "vehicle-rotate"});
    for (int i = 1; i <= 3; ++i)
      v.emplace_back("vehicle-pop" + std::to_string(i), ne + "vehicle-pop" + std::to_string(i) + ".mp3");
    for (int i = 1; i <= 7; ++i)
      v.emplace_back("vehicle-run" + std::to_string(i), ne + "vehicle-run" + std::to_string(i) + ".mp3");
    for (int i = 1; i <= 8; ++i)
      v.emplace_back("vehicle-coming" + std::to_string(i),
                     ne + "vehicle-coming" + std::to_string(i) + ".mp3");
    // These five names play the file of "balloon-pop5", so with its own entry above, six names
    // lead to one sound.
    for (const char* n : {"balloon-pop1", "balloon-pop2", "balloon-pop3", "balloon-pop4", "balloon-pop6"})
      v.emplace_back(n, ne + "balloon-pop5.mp3");
    v.emplace_back("click", ne + "wood-click.mp3");
    v.emplace_back("cloud-paint", ne + "cloud-touch.mp3");
    v.emplace_back("wrong", ne + "piece-wrong-back-spring2.mp3");
    v.emplace_back("flagdrop", ne + "Flag-drop.mp3");
    same("Assets/Sound/Games/",
         {"bubble-pop", "button", "circle-come", "coverbox-open", "piece-back", "piece-put-right"});
    same("Assets/Images/Games/Sounds/", {"ending", "fireworks-pop", "star"});
    v.emplace_back("button-appearing", "Assets/Images/Games/Sounds/slide.mp3");
    return v;
  }();
  return effects;
}

void main(Game& g) {
  auto& e = g.engine;
  // 1, 2
  g.has_ads = true;
  // The seed is the wall clock in whole seconds, so two starts within the same second get the same
  // seed.
  e.random().seed(static_cast<uint64_t>(e.clock().wallSeconds()));
  // 3
  g.native().hideStatusBar();
  e.setBackgroundColor({183 / 255.f, 224 / 255.f, 240 / 255.f, 1});
  // 4: full screen, asked again on every system event and volume key; the key still changes the volume.
  g.native().setFullScreenSystemUi();
  eng::Native* native = &g.native();
  const auto sys =
      e.addSystemListener([native](const eng::SystemEvent&) { native->setFullScreenSystemUi(); });
  const auto vol = e.addKeyListener([native](const eng::KeyEvent& k) {
    if (k.keyName == "volumeUp" || k.keyName == "volumeDown") native->setFullScreenSystemUi();
    return false;
  });
  // Both handlers hold a bare pointer to the native service, and the engine is made before the
  // game and outlives it. They must be taken off at shutdown, or a later event would reach a
  // service that is gone.
  g.atShutdown([&e, sys, vol] {
    e.removeSystemListener(sys);
    e.removeKeyListener(vol);
  });
  // 5
  g.sound_controls = std::make_unique<SoundControls>(e, g.audio(), g.store());
  g.sound_controls->construct();
  // The landing plays none of them: they are read after its first picture, where the mixer allows it.
  g.sound_controls->prepare_effect_later(
      SoundControls::EffectTable(globalEffects().begin(), globalEffects().end()));
  g.tweens = std::make_unique<Tweens>(e);
  // 6: the backdrop, under every scene for the whole run.
  const auto& s = e.screen();
  // The extra 100 units of width hang over the right edge, since the picture is anchored at its
  // left. The result may be null, and start-up then goes on without a backdrop.
  g.backdrop = e.display().makeImage(nullptr, "Assets/Images/scene-theme-select/main-bg.png",
                                     s.actualWidth() + 100, s.actualHeight());
  if (g.backdrop) {
    g.backdrop->anchorX = 0;
    g.backdrop->anchorY = 0;
    g.backdrop->x = s.originX();
    g.backdrop->y = s.originY();
    if (g.aspect == "wi") {
      // For this aspect the height follows the screen's width at 768 to 1024: a width of 1280
      // gives 960. Centring then shares the overhang between opposite edges.
      g.backdrop->setHeight(768 * (s.actualWidth() / 1024));
      g.backdrop->anchorX = 0.5f;
      g.backdrop->anchorY = 0.5f;
      g.backdrop->x = s.centerX();
      g.backdrop->y = s.centerY();
    }
  }
  e.scenes().layer();  // scenes draw above the backdrop
  // 7
  g.backbutton = std::make_unique<BackButton>(e);
  g.backbutton->initlistener();
  // 8, 9
  g.preference = &g.store();
  const auto storedSound = g.store().get("sound");
  const auto storedMusic = g.store().get("music");
  // A switch that was never stored leaves an empty value here. The sound switch is kept on the
  // game, the music switch on the sound controls.
  g.sound = storedSound ? *storedSound : eng::Value();
  g.sound_controls->music = storedMusic ? *storedMusic : eng::Value();
  if (switchIsOff(storedMusic)) g.sound_controls->stop_music();
  if (switchIsOff(storedSound))
    g.sound_controls->disable_sounds();
  else
    g.sound_controls->enable_sounds();
  // 10, 11
  g.ads = std::make_unique<Ads>();
  g.analytics = std::make_unique<Analytics>();
  if (!g.device.isSimulator && g.platform.plugin) {
    auto ads = std::make_unique<PluginAds>(e, *g.platform.plugin);
    ads->init();
    g.ads = std::move(ads);
    auto an = std::make_unique<PluginAnalytics>(*g.platform.plugin);
    an->ainit();
    g.analytics = std::move(an);
  }
  // 12
  if (!g.store().get("day_of_install"))
    g.store().save("day_of_install", eng::Value(static_cast<double>(e.clock().wallSeconds())));
  // 13, 14
  g.Director = std::make_unique<DirectorService>(g);
  // The first scene opens at once with no transition, and only after the services above are in
  // place.
  eng::SceneOptions first;
  first.effect = eng::SceneEffect::None;
  first.timeMs = 0;
  e.scenes().gotoScene("Scenes.scene-landing", first);
}

// Counts the call, then answers true on an odd count: from 0, the calls see 1 (true), 2 (false), 3
// (true).
bool can_show_interstitial(Game& g) {
  return ++g.ad_count % 2 == 1;
}

// Takes back one counted call: after a true at 1 the count returns to 0, so the next call gives
// true again.
void decrease_ad_count(Game& g) {
  --g.ad_count;
}

// The stored value is a time in seconds, not a day number. 172800 is 48 hours, and exactly that
// much is still false. A missing or non-numeric value also gives false.
bool can_show_house_ad(Game& g) {
  const auto day = g.store().get("day_of_install");
  if (!day || !day->isNumber()) return false;
  return static_cast<double>(g.engine.clock().wallSeconds()) - day->asNumber() > 172800;
}

}  // namespace game
