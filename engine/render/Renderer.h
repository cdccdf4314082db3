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

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws the stage over the clear colour; the content area is scaled to fit and aligned top-left.
  virtual void render(Stage& stage, const Screen& screen, const Color& clearColor) = 0;
  virtual FrameStats lastFrame() const { return {}; }
  // Bytes of texture memory the renderer holds now.
  virtual uint64_t textureBytes() const { return 0; }
  // The most picture textures may hold; beyond it the least recently drawn pictures not on screen are
  // given back (and read again when next drawn).
  virtual void setTextureBudget(uint64_t bytes) { (void)bytes; }
  // Scenes were removed: by the end of the next frame, pictures no object uses any more are given back.
  virtual void releaseUnusedPictures() {}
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
