// The quiz's progress bar: a fill that grows from the left as the child answers, an icon riding on the
// head of the fill (it pulses the first time the bar is full) and star markers along the bar. (The
// washing game has a bar of its own.)
#pragma once
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "game/Assets/GameSheets.h"
#include "game/Assets/SheetModule.h"

namespace game {

class Game;

// A clipping box whose children are laid out from its top-left corner, so the picture it shows stays put
// while its width changes.
class ClipBox : public eng::Container {
 public:
  ClipBox(float w, float h) : eng::Container(w, h) { anchorX = anchorY = 0; }
  void childOrigin(float& ox, float& oy) const override {
    ox = -anchorX * width();
    oy = -anchorY * height();
  }
};

class ProgressIndicator : public eng::Group {
 public:
  static constexpr std::array<std::string_view, 3> kFramesUsed{"bar-base", "bar-progress", "bar-target"};
  static_assert(sheetlayout::hasFrames(sheetlayout::kEducation, kFramesUsed));
  // The fill's box, from the base's top-left corner, and its width before the first setPC.
  static constexpr float kFillX = 1.5f, kFillY = 1, kInitialFill = 100;
  static constexpr double kMoveMs = 100, kHideMs = 600;

  static std::shared_ptr<ProgressIndicator> construct(Game& g);
  explicit ProgressIndicator(Game& g);

  // A new icon of `frame` at the head of the fill, which re-arms the pulse of a full bar.
  void setIcon(std::string_view frame);
  // A marker of `frame` at `fraction` of the bar, above the icon; the icon stays in front.
  void setAdditionalMarker(std::string_view frame, float fraction);
  // Shows progress `p` (a fraction; above 1 counts as 1, below 0 as 0).
  void setPC(float p);
  // Fades the whole bar out.
  void hide();

  float baseWidth() const { return base_ ? base_->width() : 0; }
  const std::shared_ptr<eng::Image>& base() const { return base_; }
  const std::shared_ptr<ClipBox>& fill() const { return clip_; }
  const std::shared_ptr<eng::Image>& endMark() const { return end_; }
  const std::shared_ptr<eng::Image>& icon() const { return icon_; }
  const std::vector<std::shared_ptr<eng::Image>>& markers() const { return markers_; }
  bool isFull() const { return full_; }

 private:
  Game& g_;
  LoadedSheet sheet_;
  std::shared_ptr<eng::Image> base_, progress_, end_, icon_;
  std::shared_ptr<ClipBox> clip_;
  std::vector<std::shared_ptr<eng::Image>> markers_;
  bool full_ = false;
};

}  // namespace game
