// The landing screen: the first screen of the game, with its play button, the settings drop-down and the
// grown-ups' row of small buttons (parents' area, rating, more apps). Here the back key leaves the game.
#pragma once
#include <memory>
#include <string>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/scene/Scene.h"

namespace game {

class Game;
class SettingsMenu;

class SceneLanding : public eng::Scene {
 public:
  static constexpr float kPlayScale = 0.9f;
  static constexpr float kPlayWidth = 497.5f, kPlayHeight = 265;
  static constexpr float kSmallButton = 36.5f;
  static constexpr float kMargin = 5;
  static constexpr double kPulseMs = 1200;
  static constexpr float kPulseScale = 1.25f;
  static constexpr const char* kMusic = "Assets/Sound/music/Landing.mp3";

  explicit SceneLanding(Game& g) : g_(g) {}
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;
  void exit() override;

  const std::shared_ptr<eng::Group>& playButton() const { return play_; }
  const std::shared_ptr<eng::Image>& playPicture() const { return playPicture_; }
  const std::shared_ptr<eng::Image>& playIcon() const { return playIcon_; }
  const std::shared_ptr<eng::Image>& parentsButton() const { return parents_; }
  const std::shared_ptr<eng::Image>& rateButton() const { return rate_; }
  const std::shared_ptr<eng::Image>& moreAppsButton() const { return moreApps_; }
  const std::shared_ptr<SettingsMenu>& settings() const { return settings_; }

  // The store page the rate button opens.
  static std::string storeLink(const Game& g);

 private:
  // One scene change at a time: a second touch during the fade changes nothing.
  void go(const std::string& scene);
  void rate();

  Game& g_;
  std::shared_ptr<SettingsMenu> settings_;
  std::shared_ptr<eng::Group> play_;
  std::shared_ptr<eng::Image> playPicture_, playIcon_, parents_, rate_, moreApps_;
};

// "Scenes.scene-landing".
void registerLandingScenes(Game& g);

}  // namespace game
