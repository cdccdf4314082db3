// The question of the quiz's true-or-false mode: an animal's picture, a spoken and written name that may
// or may not be its own, and the buttons true and false. The right button sends "onAnswerCorrect" each time
// it is pressed; the wrong one shakes.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "game/Assets/GameSheets.h"
#include "game/Classes/Text.h"
#include "game/Game.h"

namespace game {

class TrueFalse : public eng::Group {
 public:
  static constexpr const char* kCorrect = "onAnswerCorrect";
  static constexpr std::array<std::string_view, 3> kFramesUsed{"true-false-question-node", "true-answer",
                                                               "false-answer"};
  static_assert(sheetlayout::hasFrames(sheetlayout::kEducation, kFramesUsed));
  static constexpr float kPictureScale = 0.3f, kPictureDown = 0.6f, kPulse = 1.25f;
  static constexpr float kTextSize = 30, kTextAboveBottom = 10;
  static constexpr float kButtonsBelow = 90, kButtonOffset = 0.75f, kButtonScale = 0.85f;
  static constexpr float kShake = 20, kRise = 50;
  static constexpr double kPulseMs = 800, kShakeStepMs = 200, kMoveMs = 500;

  // The question for the entry at `cursor` (from 1) of `animals`; the frame's top centre is the origin.
  static std::shared_ptr<TrueFalse> construct(Game& g, const std::vector<AnimalEntry>& animals,
                                              size_t cursor);
  explicit TrueFalse(Game& g) : g_(g) {}

  // "puzzle-come"; picture, name and buttons rise into place; the picture pops once it has arrived.
  void show();
  // "puzzle-go"; the four parts sink away and fade.
  void hide();
  // Unless a pulse is running: the shown name spoken and a pulse of the picture.
  void pop();
  // A press of true or false, as a touch ending on the button makes it.
  void press(bool answerTrue);

  const AnimalEntry& asked() const { return asked_; }
  const std::string& shownName() const { return shown_; }
  // The written name, from the language's texts (the animal's own name when they have none).
  const std::string& caption() const { return caption_; }
  bool trueIsRight() const { return shown_ == asked_.name; }
  const std::shared_ptr<eng::Group>& pictureGroup() const { return pictureGroup_; }
  const std::shared_ptr<eng::Image>& frame() const { return frame_; }
  const std::shared_ptr<eng::Image>& picture() const { return picture_; }
  const std::shared_ptr<StyledText>& text() const { return text_; }
  const std::shared_ptr<eng::Image>& trueButton() const { return true_; }
  const std::shared_ptr<eng::Image>& falseButton() const { return false_; }
  bool isShaking(bool answerTrue) const { return shaking_[answerTrue ? 0 : 1]; }

 private:
  std::array<eng::ObjectPtr, 4> parts() const { return {pictureGroup_, text_, true_, false_}; }
  void shake(bool answerTrue);
  static void shakeStep(Game& g, std::weak_ptr<eng::DisplayObject> question, std::weak_ptr<eng::Image> button,
                        std::vector<float> steps, size_t n);

  Game& g_;
  AnimalEntry asked_;
  std::string shown_, caption_;
  std::shared_ptr<eng::Group> pictureGroup_;
  std::shared_ptr<eng::Image> frame_, picture_, true_, false_;
  std::shared_ptr<StyledText> text_;
  std::array<float, 4> restY_{};
  std::array<float, 2> restX_{};
  std::array<bool, 2> shaking_{};
  bool pulsing_ = false;
  float pictureScale_ = kPictureScale;
};

}  // namespace game
