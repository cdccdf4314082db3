// The two detour scenes: "transition-helper" lets a scene be entered again from scratch (replay, next
// level); "transition-helper-ADS" does the same with a wipe, an interstitial advert when one is ready, and
// a spinner on the way. Both hand the params record they received on to `next_scene` unchanged.
#pragma once
#include <memory>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/scene/Scene.h"

namespace eng {
class Console;
}

namespace game {

class Game;

class TransitionHelper : public eng::Scene {
 public:
  explicit TransitionHelper(Game& g) : g_(g) {}
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;

 private:
  Game& g_;
};

class TransitionHelperAds : public eng::Scene {
 public:
  explicit TransitionHelperAds(Game& g) : g_(g) {}
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;
  void exit() override;

  // With an advert shown, how long the detour waits for the app to come back before it goes on.
  static constexpr double kAdvertFallbackMs = 10000;

 private:
  void wipeEnded();
  void goOn();
  void stopListening();
  Game& g_;
  eng::Value params_;
  std::string target_;
  std::shared_ptr<eng::Rect> panel_;
  std::shared_ptr<eng::Image> spinner_;
  eng::ListenerId systemListener_ = 0;
  bool advertShown_ = false;
  bool gone_ = false;
};

inline constexpr const char* kDetourFallback = "Scenes.scene-menu";
// The target of a detour, or "Scenes.scene-menu" (with a console line) when the caller gave none or
// named no scene of the game.
std::string detourTarget(const Game& g, const eng::Value& params, const char* detour);
// Pushes a back handler that pushes itself again, so the back key does nothing while it is on top.
void pushInertBackHandler(Game& g);

}  // namespace game
