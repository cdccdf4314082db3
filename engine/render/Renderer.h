// Draws the display tree. The GL renderer draws into the window or an offscreen target; the null
// renderer draws nothing, for logic tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/display/Geometry.h"
#include "engine/display/Group.h"

namespace eng {

struct FrameStats {
  int drawCalls = 0;
  int objectsDrawn = 0;
};

// A rectangle of target pixels, y down: [x, x + w) x [y, y + h).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  int64_t area() const { return empty() ? 0 : int64_t(w) * int64_t(h); }
  bool overlaps(const PixelRect& o) const {
    return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  bool inside(const PixelRect& o) const {
    return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h;
  }
  PixelRect united(const PixelRect& o) const;
  PixelRect intersected(const PixelRect& o) const;
  bool operator==(const PixelRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// What the last frame changed on its target: everything, some rectangles, or nothing.
struct FrameDamage {
  bool full = true;
  std::vector<PixelRect> rects;  // when not full; none: the frame drew nothing
  bool none() const { return !full && rects.empty(); }
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws the stage over the clear colour; the content area is scaled to fit and aligned top-left.
  virtual void render(Stage& stage, const Screen& screen, const Color& clearColor) = 0;
  virtual FrameStats lastFrame() const { return {}; }
  // What the last frame changed; a renderer that keeps no picture between frames draws everything.
  virtual FrameDamage lastDamage() const { return {}; }
  // The next frame draws everything: the target lost its picture (a window uncovered or resized).
  virtual void redrawAll() {}
  // Off: every frame draws everything, as a check on the partial frames or to measure them.
  virtual void setPartialRedraw(bool on) { (void)on; }
  // Bytes of texture memory the renderer holds now.
  virtual uint64_t textureBytes() const { return 0; }
  // The most picture textures may hold; beyond it the least recently drawn pictures not on screen are
  // given back (and read again when next drawn).
  virtual void setTextureBudget(uint64_t bytes) { (void)bytes; }
  // Scenes were removed: by the end of the next frame, pictures no object uses any more are given back.
  virtual void releaseUnusedPictures() {}
  // The pictures the objects under `root` use (shown or not) are given back at the end of the next frame,
  // those that frame draws excepted: a part of the tree that leaves the screen for a while (a pager's
  // far slides) reads them again when it comes back.
  virtual void releasePicturesOf(const DisplayObject& root) { (void)root; }
  // The last frame as RGBA rows, top row first; empty when the renderer keeps no pixels.
  virtual std::vector<uint8_t> readPixels(int& width, int& height) {
    width = height = 0;
    return {};
  }
  // Writes the last frame as PNG; false when there is nothing to write.
  virtual bool capturePng(const std::string& path) {
    (void)path;
    return false;
  }
};

class NullRenderer : public Renderer {
 public:
  void render(Stage&, const Screen&, const Color&) override {}
};

}  // namespace eng
