// Puts a rendered frame on the screen. Where the platform can copy part of the back buffer to the window
// (X11 with GLX_MESA_copy_sub_buffer), only the rectangles that changed are copied and the back buffer is
// never swapped, so it keeps the last picture for the next frame to draw over. Elsewhere the back buffer
// is swapped whole and is not kept.
#pragma once
#include "engine/render/Renderer.h"

struct SDL_Window;

namespace eng {

class Presenter {
 public:
  // The window's GL context must be current.
  explicit Presenter(SDL_Window* window);
  // Whether the back buffer keeps its pixels from one frame to the next.
  bool keepsBackBuffer() const { return copySub_ != nullptr; }
  // Shows what the frame changed on a `w` x `h` back buffer; nothing when it changed nothing.
  void present(const FrameDamage& damage, int w, int h);

 private:
  using CopySub = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
  SDL_Window* window_;
  void* display_ = nullptr;
  unsigned long drawable_ = 0;
  CopySub copySub_ = nullptr;
};

}  // namespace eng
