// The true-or-false question: picture, name, and the two answer buttons.
#include "game/Classes/Games/Education/TrueFalse.h"

#include <algorithm>

#include "engine/core/TextUtil.h"
#include "engine/runtime/Engine.h"
#include "game/Assets/Images/Games/Education/Education.h"
#include "game/Classes/Games/Education/QuestionCommon.h"
#include "game/common/comp_localization.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {
// Calls `fn` for every touch that ends on the object; every phase is swallowed.
void onTouchEnd(eng::DisplayObject& obj, std::function<void()> fn) {
  obj.addTouchListener([fn = std::move(fn)](const eng::TouchEvent& e) {
    // Acting on the end alone gives one call per touch.
    if (e.phase == eng::TouchPhase::Ended) fn();
    return true;
  });
}

std::string withoutV2(std::string text) {
  // The search resumes at the place of the cut, where the rest of the text has moved up, so
  // "cat_v2_v2" becomes "cat".
  for (size_t at = text.find("_v2"); at != std::string::npos; at = text.find("_v2", at)) text.erase(at, 3);
  return text;
}
}  // namespace

// The picture is taken from asked_, while the caption and the spoken name follow shown_; the two
// may be different animals. Layout runs from top to bottom, because the caption hangs from the
// frame's height and the buttons from the measured bottom of the picture group. Resting places are
// recorded last, once nothing moves any more.
std::shared_ptr<TrueFalse> TrueFalse::construct(Game& g, const std::vector<AnimalEntry>& animals,
                                                size_t cursor) {
  auto q = std::make_shared<TrueFalse>(g);
  // Has to come before the clamp and the random draws, which need at least one animal. The
  // question returned has no parts, and show and hide skip parts that are null.
  if (animals.empty()) {
    g.console().fault("Education: a true-or-false question with no animals");
    return q;
  }
  auto& d = g.engine.display();
  auto& rnd = g.engine.random();
  const int n = static_cast<int>(animals.size());
  // The cursor counts from 1 and is held within the list: with five animals, 0 gives the first and
  // 9 the last.
  q->asked_ = animals[std::clamp<size_t>(cursor, 1, animals.size()) - 1];
  q->shown_ = q->asked_.name;
  // Four draws in ten pick the caption's name anew from the whole list, which can return the asked
  // animal again. With even draws and ten different names, the caption is wrong in 0.4 * 9/10 = 36
  // percent of questions.
  if (rnd.intIn(1, 10) <= 4) q->shown_ = animals[static_cast<size_t>(rnd.intIn(1, n) - 1)].name;
  const auto localized = g.localization ? g.localization->get(eng::toLower(q->shown_)) : std::nullopt;
  // A missing translation is reported and the plain name stands in, so the question still has a
  // caption.
  if (!localized) g.console().fault("Education: no " + g.language + " name for " + q->shown_);
  q->caption_ = localized ? withoutV2(*localized) : q->shown_;

  const float k = static_cast<float>(g.globalScale);
  const LoadedSheet sheet = loadSheet(d, sheets::Education());
  // The frame gives the layout its box and is never drawn.
  q->pictureGroup_ = d.makeGroup(q.get());
  q->pictureGroup_->setScale(k);
  q->frame_ = sheet.newImage(d, q->pictureGroup_.get(), "true-false-question-node");
  const float frameH = q->frame_ ? q->frame_->height() : 0;
  if (q->frame_) {
    q->frame_->anchorX = 0.5f;
    q->frame_->anchorY = 0;
    q->frame_->isVisible = false;
  }
  // The high-resolution picture at 0.3 is the base picture at 0.6; the engine picks the file the screen
  // needs.
  q->picture_ = d.makeImage(q->pictureGroup_.get(), animalPicture(q->asked_.name));
  if (q->picture_) {
    q->pictureScale_ = 2 * kPictureScale;
    q->picture_->setScale(q->pictureScale_);
    q->picture_->y = kPictureDown * frameH;
  }
  // The handlers belong to objects inside the question, so a strong pointer would make the
  // question keep itself alive. The wrapper also drops a touch that ends after the question was
  // removed.
  const std::weak_ptr<eng::DisplayObject> weak = q;
  auto with = [weak](auto fn) {
    return [weak, fn] {
      if (auto self = weak.lock(); self && !self->isRemoved()) fn(static_cast<TrueFalse&>(*self));
    };
  };
  onTouchEnd(*q->pictureGroup_, with([](TrueFalse& t) { t.pop(); }));

  TextStyleRecord style;
  style.ax = 0.5f;
  style.ay = 0;
  style.color = "000000";
  q->text_ = Text::renderWithStyle(g, q->caption_, kTextSize, style);
  q->insert(q->text_);
  // The text sits outside the scaled picture group, so the frame's height has to be multiplied by
  // k here.
  q->text_->y = frameH * k - kTextAboveBottom;

  // Measured after the picture is placed, so a picture reaching below the frame pushes the buttons
  // down. The bounds are in the group's own units: 200 at k = 1.5 gives 300.
  const float bottom = q->pictureGroup_->localBounds().yMax * k;
  q->true_ = sheet.newImage(d, q.get(), "true-answer");
  q->false_ = sheet.newImage(d, q.get(), "false-answer");
  const float side[2] = {-1, 1};
  const std::shared_ptr<eng::Image> buttons[2] = {q->true_, q->false_};
  for (int i = 0; i < 2; ++i) {
    const auto& b = buttons[i];
    if (!b) continue;
    b->setScale(kButtonScale * k);
    // The scale must already be set, since the offset is a multiple of the button's drawn width.
    // The true button goes to the left of centre, the false one to the right.
    b->x = side[i] * kButtonOffset * b->width() * b->xScale;
    b->y = bottom + kButtonsBelow;
    q->restX_[static_cast<size_t>(i)] = b->x;
    const bool answerTrue = i == 0;
    onTouchEnd(*b, with([answerTrue](TrueFalse& t) { t.press(answerTrue); }));
  }
  const auto parts = q->parts();
  for (size_t i = 0; i < parts.size(); ++i) q->restY_[i] = parts[i] ? parts[i]->y : 0;
  return q;
}

void TrueFalse::press(bool answerTrue) {
  // Each button has its own flag: while a wrong one shakes, the other still answers.
  if (isShaking(answerTrue)) return;
  if (answerTrue == trueIsRight()) {
    // No record of an answer is kept here, so each press on the right button sends the event
    // again.
    dispatchEvent(kCorrect);
    if (g_.sound_controls) g_.sound_controls->play_effect("correct-answer");
  } else {
    shake(answerTrue);
  }
}

void TrueFalse::shake(bool answerTrue) {
  const size_t i = answerTrue ? 0 : 1;
  const auto& button = answerTrue ? true_ : false_;
  if (shaking_[i] || !button) return;
  shaking_[i] = true;
  if (g_.sound_controls) g_.sound_controls->play_effect("wrong-answer");
  const float x0 = restX_[i];
  // The steps are absolute and measured from the recorded x, so repeated shakes never drift. With
  // x0 at 100 and a shake of 10 they are 90, 110, 90, 110 and 100.
  shakeStep(g_, weak_from_this(), button, {x0 - kShake, x0 + kShake, x0 - kShake, x0 + kShake, x0}, 0);
}

// One step of a shake; the next starts where it ends, and the last clears the button's flag.
void TrueFalse::shakeStep(Game& g, std::weak_ptr<eng::DisplayObject> question,
                          std::weak_ptr<eng::Image> button, std::vector<float> steps, size_t n) {
  auto self = question.lock();
  auto b = button.lock();
  if (!self || !b || self->isRemoved()) return;
  auto& q = static_cast<TrueFalse&>(*self);
  // Steps 0 to 4 move the button; the call with n at 5 comes after the last move and only frees
  // the button for the next press.
  if (n == steps.size()) {
    q.shaking_[b == q.true_ ? 0 : 1] = false;
    return;
  }
  eng::TransitionSpec move;
  move.x = steps[n];
  move.timeMs = kShakeStepMs;
  move.easing = eng::Easing::OutExpo;
  Game* game = &g;
  // Only weak pointers are passed on, so a shake under way does not keep a discarded question
  // alive.
  move.onComplete = [game, question, button, steps, n] { shakeStep(*game, question, button, steps, n + 1); };
  g.engine.to(b, move);
}

void TrueFalse::pop() {
  if (pulsing_ || !picture_ || isRemoved()) return;
  pulsing_ = true;
  // The voice says the caption's name, not the pictured animal's, so it does not give away a false
  // pairing.
  playObjectSound(g_, "Assets/Sound/Speech/" + g_.language + "/" + eng::toLower(shown_) + ".mp3");
  const std::weak_ptr<eng::DisplayObject> weak = weak_from_this();
  // The picture rests at pictureScale_, not at 1, and has to return to that size.
  pulse(g_, picture_, pictureScale_, kPulse, kPulseMs, [weak] {
    if (auto self = weak.lock()) static_cast<TrueFalse&>(*self).pulsing_ = false;
  });
}

void TrueFalse::show() {
  if (g_.sound_controls) g_.sound_controls->play_effect("puzzle-come");
  const auto parts = this->parts();
  // Delays are matched to parts() by index, so that list may hold no more than four entries unless
  // this table and the one in hide grow with it.
  const double delays[4] = {0, 300, 600, 750};
  Game* g = &g_;
  const std::weak_ptr<eng::DisplayObject> weak = weak_from_this();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i]) continue;
    std::function<void()> appear, arrived;
    if (i >= 2)
      appear = [g] {
        if (g->sound_controls) g->sound_controls->play_effect("button-appearing");
      };
    // The name is spoken when the first part is in place, which may be while later ones are still
    // coming in.
    if (i == 0)
      arrived = [weak] {
        if (auto self = weak.lock()) static_cast<TrueFalse&>(*self).pop();
      };
    slideIn(g_, parts[i], restY_[i], kRise, kMoveMs, delays[i], appear, arrived);
  }
}

void TrueFalse::hide() {
  if (g_.sound_controls) g_.sound_controls->play_effect("puzzle-go");
  const auto parts = this->parts();
  // The parts leave in the order they came but closer together, the last one starting after 450 ms
  // instead of 750.
  const double delays[4] = {0, 150, 300, 450};
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i]) slideOut(g_, parts[i], restY_[i], kRise, kMoveMs, delays[i]);
}

}  // namespace game
