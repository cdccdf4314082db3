// Puts a rendered frame on the screen: the back buffer is swapped whole and is not kept, so the renderer
// composes its partial frames in a picture of its own. A build with GAME_COPY_SUB_BUFFER defined copies
// only the changed rectangles on X11 with GLX_MESA_copy_sub_buffer instead, keeping the back buffer; it is
// off because a resized window breaks it on Mesa's software driver.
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
