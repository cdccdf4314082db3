// The washing game: the child cleans an animal in four phases in a fixed order, each with its own tool
// (the blower blows the leaves off, the sponge turns the stains into foam, the hose rinses the foam into
// drops, the sun dries the drops into steam), with a progress bar over it all. A phase ends at the first
// reported move after its last item has gone; the tool leaves when the finger lets go, the animal hops
// with its cry, and 2 s later the next tool bursts in. After the sun: applause, a ring of ten bursts and
// "onGameEnd" {score = 3}, 9.2 s after the last release.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Group.h"
#include "engine/runtime/Scope.h"
#include "game/Classes/Games/Cleaning/Background.h"
#include "game/Classes/Games/Cleaning/Pony.h"
#include "game/Classes/Games/Cleaning/ProgressIndicator.h"
#include "game/Classes/Games/Cleaning/Tool.h"
#include "game/common/comp_sound-control.h"

namespace game::cleaning {

class Cleaning : public eng::Group {
 public:
  static constexpr const char* kGameEnd = "onGameEnd";
  static constexpr int kScore = 3, kPhases = 4;
  static constexpr double kDepartMs = 700, kBetweenMs = 2000, kApplauseMs = 4000, kFinaleMs = 4500;
  static constexpr double kBurstStepMs = 200;
  static constexpr float kBarScale = 0.8f, kBarTop = 15;
  // The animal's feet stay this far above the bottom of the screen.
  static constexpr float kPonyMargin = 6;
  static constexpr const char* kSounds = "Assets/Images/Games/Cleaning/Sounds/";

  // One phase: the kind its tool cleans, the auto-removal's period and the bar's icon.
  struct Phase {
    Dirt kind;
    double periodMs;
    const char* icon;
  };
  static constexpr std::array<Phase, kPhases> kPhaseRows{{{Dirt::Leaves, 1000, "bar-blow"},
                                                          {Dirt::Stains, 2000, "bar-sponge"},
                                                          {Dirt::Foam, 1000, "bar-rain"},
                                                          {Dirt::Drops, 1000, "bar-sun"}}};

  enum class Stage {
    Playing,   // the tool of the phase can be dragged over the animal
    Held,      // its kind is clean; the finger still holds the tool
    Leaving,   // the tool bursts out
    Between,   // the animal hops; the next tool comes in 2 s
    Applause,  // after the last phase
    Finale,    // the bursts
    Over       // "onGameEnd" sent
  };

  // The effects the game loads, by name, from its sound folder.
  static const SoundControls::EffectTable& effects();
  // The menu slide the backdrop shows for an animal of `theme`: jungle 1, 2 or 4; savannah 6 or 7;
  // grassland 8 or 9; anything else 1.
  static int slideFor(Game& g, const std::string& theme);

  // The game for `animal`, its first phase started.
  static std::shared_ptr<Cleaning> construct(Game& g, const std::string& animal);
  explicit Cleaning(Game& g);

  // The scene's exit: everything the game scheduled stops, a tool still held goes quiet, and no state
  // is kept for the next visit.
  void clean();
  // Nothing pauses the washing game.
  void pause() {}
  void resume() {}

  int phase() const { return phase_; }
  Stage stage() const { return stage_; }
  const std::shared_ptr<Background>& backdrop() const { return backdrop_; }
  const std::shared_ptr<Pony>& pony() const { return pony_; }
  const std::shared_ptr<ProgressIndicator>& bar() const { return bar_; }
  const std::shared_ptr<Tool>& tool() const { return tool_; }

 private:
  void startPhase(int n);
  std::shared_ptr<Tool> makeTool(int n);
  void onPonyEnd(Dirt kind);
  void depart();
  void departed();
  void finale();
  void dropToolListeners();

  Game& g_;
  eng::Scope life_;
  std::shared_ptr<Background> backdrop_;
  std::shared_ptr<Pony> pony_;
  std::shared_ptr<ProgressIndicator> bar_;
  std::shared_ptr<Tool> tool_;
  std::vector<eng::ListenerId> toolListeners_;
  int phase_ = 0;
  Stage stage_ = Stage::Playing;
};

// The animal stands with its middle at 60 % of the screen's height; a picture too tall for the 40 % below
// is shrunk so that the feet stay on the screen (on a 320-unit screen a 298-unit picture would lose 21).
float ponyFit(float H, float pictureHeight);

}  // namespace game::cleaning
