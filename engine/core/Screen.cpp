// Screen metrics.
#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Turns a content area and a window's pixels into one uniform scale and an origin. configure and
// keepArea both store their inputs and then call fit(), which recomputes the derived fields, so a
// new setter has to end the same way.
void Screen::configure(float contentW, float contentH, int pixelW, int pixelH) {
  contentW_ = contentW > 0 ? contentW : 480;
  contentH_ = contentH > 0 ? contentH : 320;
  pixelW_ = std::max(1, pixelW);
  pixelH_ = std::max(1, pixelH);
  fit();
}

void Screen::keepArea(float w, float h) {
  keepW_ = w > 0 && h > 0 ? w : 0;
  keepH_ = w > 0 && h > 0 ? h : 0;
  fit();
}

void Screen::fit() {
  const float fw = pixelW_, fh = pixelH_;
  // The kept area, or the content area pinned to the top-left corner, fitted whole.
  const float aw = keepW_ > 0 ? keepW_ : contentW_, ah = keepH_ > 0 ? keepH_ : contentH_;
  // The smaller ratio keeps the whole area visible: 480 x 320 in a 1200 x 640 window gives
  // min(2.5, 2) = 2.
  scale_ = std::min(fw / aw, fh / ah);
  if (!(scale_ > 0)) scale_ = 1;
  originPxX_ = keepW_ > 0 ? std::floor((fw - aw * scale_) / 2) : 0;
  originPxY_ = keepH_ > 0 ? std::floor((fh - ah * scale_) / 2) : 0;
}

std::string Screen::imageSuffix() const {
  if (scale_ >= 3.0f) return "-ipadhd";
  if (scale_ >= 1.3f) return "-hd";
  return "";
}

}  // namespace eng
