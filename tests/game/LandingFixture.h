// The game started on its landing screen, with stand-in scenes where its buttons lead, and helpers to
// touch what the screen shows.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "game/Classes/Util/Director.h"
#include "game/Scenes/scene-landing.h"
#include "game/common/comp_sound-control.h"
#include "game/comp_settings_menu.h"
#include "game/main.h"
#include "support/GameFixture.h"

namespace game::test {

inline const std::vector<std::string>& landingTargets() {
  static const std::vector<std::string> t = {"Scenes.scene-menu", "Scenes.scene-parents",
                                             "Scenes.scene-more-apps"};
  return t;
}

// Stand-ins of the screens the landing leads to: like every screen, each purges the others on entering;
// the menu's sets its own music, as the real menu does.
class TargetProbe : public ProbeScene {
 public:
  TargetProbe(Game& g, std::vector<std::string>& log, const std::string& name, bool music)
      : ProbeScene(log, name), g_(g), music_(music) {}
  void create(const eng::Value& p) override {
    ProbeScene::create(p);
    if (!music_) return;
    g_.sound_controls->set_music("Assets/Sound/music/Jungle.mp3");
    g_.sound_controls->play_music();
  }
  void enter(const eng::Value& p) override {
    ProbeScene::enter(p);
    g_.engine.scenes().removeOthers();
  }

 private:
  Game& g_;
  bool music_;
};

struct LandingFixture {
  explicit LandingFixture(GameOptions o = {}) : f(std::move(o)) {
    registerLandingScenes(*f.g);
    auto& sm = f.engine->scenes();
    Game& g = *f.g;
    for (const auto& name : landingTargets())
      sm.registerScene(name, [this, &g, name] {
        return std::make_unique<TargetProbe>(g, log, name, name == "Scenes.scene-menu");
      });
    f.start();
    f.advance(50);
  }

  Game& g() { return *f.g; }
  eng::Engine& e() { return *f.engine; }
  std::string current() const { return f.engine->scenes().currentName(); }
  SceneLanding* landing() {
    return dynamic_cast<SceneLanding*>(f.engine->scenes().scene("Scenes.scene-landing"));
  }
  SettingsMenu& menu() { return *landing()->settings(); }

  void tapOn(const eng::DisplayObject& o, float dx = 0, float dy = 0) { f.tapOn(o, dx, dy); }
  std::vector<std::string> played() const { return f.played(); }
  size_t countPlayed(const std::string& stem) const { return f.countPlayed(stem); }

  std::vector<std::string> log;
  GameFixture f;
};

}  // namespace game::test
