// Screen metrics.
#include "engine/core/Screen.h"

#include <algorithm>

namespace eng {

void Screen::configure(float contentW, float contentH, int pixelW, int pixelH) {
  contentW_ = contentW > 0 ? contentW : 480;
  contentH_ = contentH > 0 ? contentH : 320;
  pixelW_ = std::max(1, pixelW);
  pixelH_ = std::max(1, pixelH);
  scale_ = std::min(static_cast<float>(pixelW_) / contentW_, static_cast<float>(pixelH_) / contentH_);
  if (scale_ <= 0) scale_ = 1;
}

std::string Screen::imageSuffix() const {
  if (scale_ >= 3.0f) return "-ipadhd";
  if (scale_ >= 1.3f) return "-hd";
  return "";
}

}  // namespace eng
