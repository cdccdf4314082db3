// The board modes' question row: silhouette or speaker, equals sign, target.
#include "game/Classes/Games/Education/ImageQuestion.h"

#include "engine/core/TextUtil.h"
#include "engine/runtime/Engine.h"
#include "game/Assets/Images/Games/Education/Education.h"
#include "game/Classes/Games/Education/QuestionCommon.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/common/comp_sound-control.h"

namespace game {

// Builds one question row and runs its entrance, its pop and its exit. The parts are laid out left
// to right at construction and their resting heights recorded, and both slides measure from those
// heights, not from where a part happens to stand. A pop comes from a tap on the box or from the
// target's arrival at the end of the entrance, and pulsing_ lets one run at a time. The callbacks
// hold the row weakly, so a row dropped in mid-animation is left alone.
std::shared_ptr<ImageQuestion> ImageQuestion::construct(Game& g, const AnimalEntry& entry, bool soundMode) {
  auto q = std::make_shared<ImageQuestion>(g, entry, soundMode);
  auto& d = g.engine.display();
  const LoadedSheet sheet = loadSheet(d, sheets::Education());
  q->setScale(static_cast<float>(g.globalScale));

  q->box_ = d.makeGroup(q.get());
  float bw = 0, bh = 0;
  if (auto frame = sheet.newImage(d, q->box_.get(), "question-node")) {
    frame->setScale(kBoxScale);
    bw = frame->width() * kBoxScale;
    bh = frame->height() * kBoxScale;
  }
  if (soundMode) {
    q->icon_ = sheet.newImage(d, q->box_.get(), "sound-icon");
    if (q->icon_) q->icon_->setScale(kIconScale);
  } else {
    // Exactly the picture's opaque pixels, all white: the picture drawn, then white composited source-in.
    q->silhouette_ = d.makeSnapshot(q->box_.get(), kCanvas, kCanvas);
    if (auto picture = d.makeImage(q->silhouette_->canvas().get(), animalPicture(entry.name)))
      picture->setScale(kPictureOnCanvas);
    auto white = d.makeRect(q->silhouette_->canvas().get(), 0, 0, kCanvas, kCanvas);
    white->setFillColor(1, 1, 1);
    white->blendMode = eng::BlendMode::SrcIn;
    q->silhouette_->invalidate(true);
    q->silhouette_->setScale(kSilhouetteScale);
  }
  // The box's contents are centred on its own origin, so moving it by half its size puts its
  // top-left corner on the row's origin.
  q->box_->x = bw / 2;
  q->box_->y = bh / 2;

  q->equals_ = sheet.newImage(d, q.get(), "equals");
  const float ew = q->equals_ ? q->equals_->width() : 0;
  if (q->equals_) {
    q->equals_->x = bw + kEqualsGap + ew / 2;
    q->equals_->y = bh / 2;
  }
  q->target_ = sheet.newImage(d, q.get(), "target-node");
  if (q->target_) {
    q->target_->setScale(kTargetScale);
    // Positions are centres, hence the half widths. With frame widths of 100, 20 and 100, bw is
    // 80, the equals sign centres on 80 + 10 + 10 = 100 and the target on 80 + 10 + 20 + 15 + 40 =
    // 165.
    q->target_->x = bw + kEqualsGap + ew + kTargetGap + q->target_->width() * kTargetScale / 2;
    q->target_->y = bh / 2;
  }
  const auto parts = q->parts();
  for (size_t i = 0; i < parts.size(); ++i) q->restY_[i] = parts[i] ? parts[i]->y : 0;

  const std::weak_ptr<eng::DisplayObject> weak = q;
  TapRule anyEnd;
  anyEnd.threshold = TapRule::kAnyDistance;
  onTap(
      *q->box_,
      [weak] {
        if (auto self = weak.lock()) static_cast<ImageQuestion&>(*self).pop();
      },
      anyEnd);
  return q;
}

std::string ImageQuestion::popFile() const {
  const std::string lower = eng::toLower(name.name);
  return sound_ ? "Assets/Sound/Sounds/" + lower + ".mp3"
                : "Assets/Sound/Speech/" + g_.language + "/" + lower + ".mp3";
}

void ImageQuestion::pop() {
  if (pulsing_ || isRemoved() || !box_) return;
  pulsing_ = true;
  playObjectSound(g_, popFile());
  const std::weak_ptr<eng::DisplayObject> weak = weak_from_this();
  // The box group itself rests at scale 1, since kBoxScale sits on the frame inside it. It grows
  // to 1.25 and returns, 800 ms each way, so taps are ignored for about 1.6 seconds.
  pulse(g_, box_, 1, kPulse, kPulseMs, [weak] {
    if (auto self = weak.lock()) static_cast<ImageQuestion&>(*self).pulsing_ = false;
  });
}

void ImageQuestion::show(double delayMs) {
  const auto parts = this->parts();
  Game* g = &g_;
  const std::weak_ptr<eng::DisplayObject> weak = weak_from_this();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i]) continue;
    auto appear = [g] {
      if (g->sound_controls) g->sound_controls->play_effect("button-appearing");
    };
    std::function<void()> arrived;
    if (i == parts.size() - 1)
      arrived = [weak] {
        if (auto self = weak.lock()) static_cast<ImageQuestion&>(*self).pop();
      };
    slideIn(g_, parts[i], restY_[i], -kDrop, kMoveMs, 100 + 200 * static_cast<double>(i) + delayMs, appear,
            arrived);
  }
}

void ImageQuestion::hide() {
  const auto parts = this->parts();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i]) continue;
    // Stops an entrance still waiting or moving, which would otherwise pull the part back to its
    // resting place while it leaves.
    g_.engine.transitions().cancelObject(parts[i].get());
    slideOut(g_, parts[i], restY_[i], -kDrop, kMoveMs, 100 + 200 * static_cast<double>(i));
  }
}

}  // namespace game
