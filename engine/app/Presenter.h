// Puts a rendered frame on the screen. The renderer composes every frame in a picture of its own, which
// keeps its pixels from one frame to the next. Where the GL driver draws in software and shows its frames
// on X11 by putting their pixels into the window (Mesa's llvmpipe and softpipe), the presenter does that
// itself for the rectangles that changed only: it reads them from the renderer's picture and puts them
// into the window, through shared memory when the X server offers it. Both buffers are the presenter's
// own and sized by it, so a window resized, maximised or minimised between two frames can only leave part
// of the window stale until the next whole frame, never a copy past the end of a buffer. Elsewhere the
// renderer copies its picture to the window's back buffer and the window swaps.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Window;

namespace eng {

class Presenter {
 public:
  // The window's GL context must be current.
  explicit Presenter(SDL_Window* window);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Whether frames are read from the renderer's picture, rectangle by rectangle (else the window swaps).
  bool readsFrames() const { return x_ != nullptr; }
  // Shows what the frame changed on a `w` x `h` frame held by the framebuffer `fbo` (when readsFrames());
  // nothing when it changed nothing.
  void present(const FrameDamage& damage, int w, int h, unsigned fbo);
  // Rectangles put into the window so far, and their pixels (for tests and measures).
  uint64_t rectsPut() const { return rectsPut_; }
  uint64_t pixelsPut() const { return pixelsPut_; }

 private:
  struct X;
  void put(const PixelRect& r, int w, int h);
  SDL_Window* window_;
  std::unique_ptr<X> x_;
  std::vector<uint8_t> rows_;  // one rectangle as GL reads it, bottom row first
  uint64_t rectsPut_ = 0, pixelsPut_ = 0;
};

}  // namespace eng
