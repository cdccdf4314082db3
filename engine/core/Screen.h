// Screen metrics: the content area the game chose, the window's pixels, and how one maps onto the other.
// The content area is scaled uniformly to fit and aligned to the top-left corner. A window whose shape
// changes after the game has laid itself out can keep that layout's whole area: it is then scaled
// uniformly into the window and centred, with bars of the background beside it.
#pragma once
#include <string>

namespace eng {

class Screen {
 public:
  void configure(float contentW, float contentH, int pixelW, int pixelH);

  float contentWidth() const { return contentW_; }
  float contentHeight() const { return contentH_; }
  // The whole window in content units (at least the content area); the kept area when there is one.
  float actualWidth() const { return keepW_ > 0 ? keepW_ : pixelW_ / scale_; }
  float actualHeight() const { return keepH_ > 0 ? keepH_ : pixelH_ / scale_; }
  // Keeps the area of w x h content units (the layout's, from its top-left corner) whatever the window's
  // shape from now on; 0 x 0 follows the window again.
  void keepArea(float w, float h);
  bool keepsArea() const { return keepW_ > 0; }
  // Where the area's top-left corner lies in the window, in pixels: 0, 0 unless a kept area is centred.
  float pixelOriginX() const { return originPxX_; }
  float pixelOriginY() const { return originPxY_; }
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
    cx = (px - originPxX_) / scale_;
    cy = (py - originPxY_) / scale_;
  }

 private:
  void fit();
  float contentW_ = 480, contentH_ = 320;
  int pixelW_ = 480, pixelH_ = 320;
  float scale_ = 1;
  float keepW_ = 0, keepH_ = 0;
  float originPxX_ = 0, originPxY_ = 0;
};

}  // namespace eng
