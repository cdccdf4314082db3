// Navigation between scenes with the game's fixed effects and times. Each change first asks the device
// for full-screen mode again.
#pragma once
#include <string>

#include "engine/core/Value.h"
#include "engine/scene/Scene.h"

namespace game {

class Game;

class DirectorService {
 public:
  explicit DirectorService(Game& g) : g_(g) {}
  bool animateFadeTo(const std::string& scene, eng::Value params = eng::Value::object());
  bool animateTopTo(const std::string& scene, eng::Value params = eng::Value::object());
  bool animateBottomTo(const std::string& scene, eng::Value params = eng::Value::object());
  bool animateLeftTo(const std::string& scene, eng::Value params = eng::Value::object());
  bool animateRightTo(const std::string& scene, eng::Value params = eng::Value::object());
  bool showOverlay(const std::string& scene, eng::Value params = eng::Value::object());
  bool jumpToScene(const std::string& scene, eng::Value params = eng::Value::object());

  static constexpr double kTimeMs = 400;

 private:
  bool change(const std::string& scene, eng::SceneEffect effect, double ms, eng::Value params);
  Game& g_;
};

}  // namespace game
