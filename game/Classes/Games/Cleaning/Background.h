// The washing game's backdrop: one of the menu's slide pictures standing on the bottom edge of the screen,
// fitted to its height on narrower screens and to its width on wider ones, always covering it.
#pragma once
#include <memory>

#include "engine/display/Group.h"
#include "engine/display/Image.h"

namespace game {
class Game;
}

namespace game::cleaning {

class Background : public eng::Group {
 public:
  static constexpr float kWidth = 1324, kHeight = 768;
  static constexpr const char* kSlides = "Assets/Images/Puzzles/Menu/Slide";

  // Slide 1 to 9 (another number gives slide 1, with a line), scaled and placed.
  static std::shared_ptr<Background> construct(Game& g, int slide);

  int slide() const { return slide_; }
  const std::shared_ptr<eng::Image>& picture() const { return picture_; }

 private:
  int slide_ = 1;
  std::shared_ptr<eng::Image> picture_;
};

// The backdrop's scale on a W x H screen whose long side is `aspectRatio` times its short one: the
// height's below 1.7, the width's from 1.7, and never less than what covers the whole screen.
float backdropScale(double aspectRatio, float W, float H);

}  // namespace game::cleaning
