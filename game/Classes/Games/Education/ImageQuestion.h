// The question row of the quiz's two board modes, read like an equation: a box with the animal's white
// silhouette (or a speaker, in sound mode), an equals sign, and the empty target frame the child drags the
// matching tile onto. The box says the animal's name, or plays its cry, when it pops.
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Snapshot.h"
#include "game/Assets/GameSheets.h"
#include "game/Game.h"

namespace game {

class ImageQuestion : public eng::Group {
 public:
  static constexpr std::array<std::string_view, 4> kFramesUsed{"question-node", "sound-icon", "equals",
                                                               "target-node"};
  static_assert(sheetlayout::hasFrames(sheetlayout::kEducation, kFramesUsed));
  static constexpr float kBoxScale = 0.8f, kSilhouetteScale = 0.75f, kIconScale = 0.8f, kTargetScale = 0.8f;
  static constexpr float kCanvas = 90, kPictureOnCanvas = 0.3f;
  static constexpr float kEqualsGap = 10, kTargetGap = 15, kDrop = 40;
  static constexpr double kMoveMs = 500, kPulseMs = 800;
  static constexpr float kPulse = 1.25f;

  // The row for `entry`; its top-left corner is the group's origin.
  static std::shared_ptr<ImageQuestion> construct(Game& g, const AnimalEntry& entry, bool soundMode);
  ImageQuestion(Game& g, AnimalEntry entry, bool soundMode)
      : name(std::move(entry)), g_(g), sound_(soundMode) {}

  const AnimalEntry name;  // the animal asked for

  // The three parts slide down into place 100, 300 and 500 ms after `delayMs`; the box pops once the
  // target has arrived.
  void show(double delayMs = 0);
  // The three parts rise away and fade.
  void hide();
  // Unless a pulse is running: the name (or the cry) and a pulse of the box.
  void pop();

  const std::shared_ptr<eng::Image>& getTarget() const { return target_; }
  const std::shared_ptr<eng::Group>& box() const { return box_; }
  const std::shared_ptr<eng::Image>& equals() const { return equals_; }
  // The white silhouette (image mode) or the speaker (sound mode) on the box.
  const std::shared_ptr<eng::Snapshot>& silhouette() const { return silhouette_; }
  const std::shared_ptr<eng::Image>& soundIcon() const { return icon_; }
  bool isSoundMode() const { return sound_; }
  bool isPulsing() const { return pulsing_; }
  // What a pop says: the spoken name in image mode, the cry in sound mode.
  std::string popFile() const;

 private:
  std::array<eng::ObjectPtr, 3> parts() const { return {box_, equals_, target_}; }

  Game& g_;
  bool sound_;
  bool pulsing_ = false;
  std::shared_ptr<eng::Group> box_;
  std::shared_ptr<eng::Snapshot> silhouette_;
  std::shared_ptr<eng::Image> icon_, equals_, target_;
  std::array<float, 3> restY_{};
};

}  // namespace game
