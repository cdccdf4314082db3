// Puts a rendered frame on the screen. Where the GL driver draws in software and shows its frames on X11
// by putting their pixels into the window (Mesa's llvmpipe and softpipe), the renderer draws into the
// window's back buffer, which is kept from frame to frame, and the presenter does the putting itself for
// a frame that changed only some rectangles: it reads them from the back buffer into an image of its own
// and puts that into the window, through shared memory when the X server offers it (a whole frame the
// driver puts by a swap, from its own buffer). The read is clipped by the
// driver to the buffer it has, and the image is the presenter's own and sized by it, so a window resized,
// maximised or minimised between two frames can only leave part of the window stale until the next whole
// frame, never a copy past the end of a buffer. Elsewhere the window swaps whole frames, which the renderer
// composes in a picture of its own.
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

  // Whether the back buffer keeps its pixels from one frame to the next (else the window swaps).
  bool keepsBackBuffer() const { return x_ != nullptr; }
  // Shows what the frame changed on a `w` x `h` back buffer; nothing when it changed nothing.
  void present(const FrameDamage& damage, int w, int h);
  // The window changed size: the next frame is drawn whole, at the new size.
  void sizeChanged();
  // Rectangles put into the window so far, and their pixels.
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
