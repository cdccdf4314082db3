// Showing frames: rectangles copied on X11, whole swaps elsewhere.
#include "engine/app/Presenter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cstring>

namespace eng {

Presenter::Presenter(SDL_Window* window) : window_(window) {
  // The copy of rectangles stays off unless the build asks for it: on Mesa's software driver a copy
  // after the window changed size reads past the driver's buffer and ends the program (or X refuses it
  // and ends it), and the window can be resized at any moment. Whole swaps are always safe.
#if defined(SDL_VIDEO_DRIVER_X11) && defined(GAME_COPY_SUB_BUFFER)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // Only a GLX context has the copy; SDL may have made an EGL one.
  using CurrentContext = void* (*)();
  using Extensions = const char* (*)(Display*, int);
  const auto current = reinterpret_cast<CurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
  const auto extensions = reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  if (!current || !extensions || !current()) return;
  const char* list = extensions(info.info.x11.display, DefaultScreen(info.info.x11.display));
  if (!list) return;
  // A whole word of the list.
  const char* want = "GLX_MESA_copy_sub_buffer";
  bool found = false;
  for (const char* p = std::strstr(list, want); p && !found; p = std::strstr(p + 1, want)) {
    const char after = p[std::strlen(want)];
    found = (p == list || p[-1] == ' ') && (after == ' ' || after == '\0');
  }
  if (!found) return;
  copySub_ = reinterpret_cast<CopySub>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  display_ = info.info.x11.display;
  drawable_ = info.info.x11.window;
#endif
}

void Presenter::present(const FrameDamage& damage, int w, int h) {
  if (damage.none()) return;
  if (!copySub_) {
    SDL_GL_SwapWindow(window_);
    return;
  }
  // The copy counts rows from the bottom, as GL does; it flushes what was drawn first.
  if (damage.full) {
    copySub_(display_, drawable_, 0, 0, w, h);
    return;
  }
  for (const PixelRect& r : damage.rects) copySub_(display_, drawable_, r.x, h - (r.y + r.h), r.w, r.h);
}

}  // namespace eng
