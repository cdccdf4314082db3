// The washing game's progress bar: a groove, a fill that grows from the left inside a clipping box, a goal
// mark at the right end, and the current tool's icon riding on the head of the fill. Reaching 100 % makes
// the icon pulse with a burst of stars and "Star", once per icon.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "game/Assets/GameSheets.h"
#include "game/Assets/SheetModule.h"

namespace game {
class Game;
}

namespace game::cleaning {

class ProgressIndicator : public eng::Group {
 public:
  static constexpr std::array<std::string_view, 7> kFramesUsed{
      "bar-base", "bar-progress", "bar-target", "bar-blow", "bar-sponge", "bar-rain", "bar-sun"};
  static_assert(sheetlayout::hasFrames(sheetlayout::kCleaning, kFramesUsed));
  static constexpr float kClipX = 1.5f, kClipY = 1.5f, kStartWidth = 100, kIconRise = 10;
  static constexpr double kMoveMs = 100, kHideMs = 600;

  static std::shared_ptr<ProgressIndicator> construct(Game& g);
  explicit ProgressIndicator(Game& g);

  // Replaces the icon, its right edge at the head of the fill, and lets 100 % be celebrated again.
  void setIcon(std::string_view frame);
  // Moves the fill and the icon to `p` of the bar over 100 ms; at 1 or more, celebrates once per icon.
  // Nothing happens before the first icon.
  void setPC(double p);
  // Fades the bar out over 600 ms.
  void hide();

  const std::shared_ptr<eng::Image>& base() const { return base_; }
  const std::shared_ptr<eng::Container>& clip() const { return clip_; }
  const std::shared_ptr<eng::Image>& fill() const { return fill_; }
  const std::shared_ptr<eng::Image>& target() const { return target_; }
  const std::shared_ptr<eng::Image>& icon() const { return icon_; }
  const std::string& iconFrame() const { return iconFrame_; }
  // 100 % has been celebrated for the current icon.
  bool celebrated() const { return star_; }

 private:
  Game& g_;
  LoadedSheet sheet_;
  std::shared_ptr<eng::Image> base_, fill_, target_, icon_;
  std::shared_ptr<eng::Container> clip_;
  std::string iconFrame_;
  bool star_ = false;
};

}  // namespace game::cleaning
