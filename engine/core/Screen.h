// Screen metrics: the content area the game chose, the window's pixels, and how one maps onto the other.
// The content area is scaled uniformly to fit and aligned to the top-left corner.
#pragma once
#include <string>

namespace eng {

class Screen {
 public:
  void configure(float contentW, float contentH, int pixelW, int pixelH);

  float contentWidth() const { return contentW_; }
  float contentHeight() const { return contentH_; }
  // The whole window in content units (at least the content area).
  float actualWidth() const { return pixelW_ / scale_; }
  float actualHeight() const { return pixelH_ / scale_; }
  // The part of the content area that shows.
  float viewableWidth() const { return contentW_; }
  float viewableHeight() const { return contentH_; }
  // Top-left of the visible area in content units.
  float originX() const { return 0; }
  float originY() const { return 0; }
  float centerX() const { return contentW_ / 2; }
  float centerY() const { return contentH_ / 2; }
  int pixelWidth() const { return pixelW_; }
  int pixelHeight() const { return pixelH_; }
  // Pixels per content unit.
  float contentScale() const { return scale_; }
  // "-ipadhd" at 3 or more pixels per unit, "-hd" at 1.3 or more, else "".
  std::string imageSuffix() const;
  // Window pixel -> content unit.
  void toContent(float px, float py, float& cx, float& cy) const {
    cx = px / scale_;
    cy = py / scale_;
  }

 private:
  float contentW_ = 480, contentH_ = 320;
  int pixelW_ = 480, pixelH_ = 320;
  float scale_ = 1;
};

}  // namespace eng
