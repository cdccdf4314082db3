// The washing game's backdrop.
#include "game/Classes/Games/Cleaning/Background.h"

#include <string>

#include "engine/core/Console.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"

namespace game::cleaning {

// Chooses one of nine slide pictures and makes it cover the screen: construct replaces a number
// out of range, hangs the picture in the group and then scales and places the group as a whole,
// with the scale worked out by backdropScale.
float backdropScale(double aspectRatio, float W, float H) {
  float k = aspectRatio < 1.7 ? H / Background::kHeight : W / Background::kWidth;
  // Between 1.7 and the picture's own 1.72 a fit to the width would leave a strip at the top bare.
  if (Background::kHeight * k < H) k = H / Background::kHeight;
  // Takes effect when the ratio is below 1.7 although W / H is above 1324 / 768, about 1.72, that
  // is, when the arguments disagree.
  if (Background::kWidth * k < W) k = W / Background::kWidth;
  return k;
}

std::shared_ptr<Background> Background::construct(Game& g, int slide) {
  auto bg = std::make_shared<Background>();
  if (slide < 1 || slide > 9) {
    g.engine.console().fault("Washing: no menu slide " + std::to_string(slide) +
                             " for the backdrop; slide 1");
    slide = 1;
  }
  bg->slide_ = slide;
  const auto& s = g.engine.screen();
  bg->picture_ =
      g.engine.display().makeImage(bg.get(), kSlides + std::to_string(slide) + ".png", kWidth, kHeight);
  if (bg->picture_) {
    // With the anchor at the bottom middle, the group's position is the point where the picture
    // stands.
    bg->picture_->anchorX = 0.5f;
    bg->picture_->anchorY = 1;
  }
  bg->setScale(backdropScale(g.aspectRatio, s.actualWidth(), s.actualHeight()));
  bg->x = s.originX() + s.actualWidth() / 2;
  bg->y = s.originY() + s.actualHeight();
  return bg;
}

}  // namespace game::cleaning
