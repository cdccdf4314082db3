// One hidden window and GL ES 3 context per process, made current for every offscreen renderer.
#include "engine/render/GlContext.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <stdlib.h>

#include <cstring>
#include <string>

#include "engine/core/Console.h"

namespace eng {
namespace {
struct Shared {
  bool tried = false;
  bool ok = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};
Shared& shared() {
  static Shared s;
  return s;
}
}  // namespace

bool GlContext::ensureOffscreen(Console& console) {
  Shared& s = shared();
  if (s.tried) {
    if (s.ok) SDL_GL_MakeCurrent(s.window, s.context);
    return s.ok;
  }
  s.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    console.fault(std::string("WARNING: no video for offscreen rendering: ") + SDL_GetError());
    return false;
  }
  // Mesa's GL thread takes the driver's own vertex work (software GL does it inside each draw call) off
  // the engine's thread; the frames it makes are the same.
  setenv("mesa_glthread", "true", 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  s.window = SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!s.window) {
    console.fault(std::string("WARNING: no window for offscreen rendering: ") + SDL_GetError());
    return false;
  }
  s.context = SDL_GL_CreateContext(s.window);
  if (!s.context) {
    console.fault(std::string("WARNING: no GL ES 3 context: ") + SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(s.window, s.context);
  s.ok = true;
  return true;
}

void GlContext::drain() {
  Shared& s = shared();
  if (!s.ok) return;
  SDL_GL_MakeCurrent(s.window, s.context);
  // glFinish returns once the GL thread has run every queued call and the rasteriser has finished them.
  glFinish();
}

void GlContext::finishCurrent() {
  if (SDL_GL_GetCurrentContext()) glFinish();
}

bool GlContext::hasExtension(const char* name) {
  const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!list) return false;
  // A whole word of the list, not the start of a longer name.
  const size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
    const char after = p[n];
    if ((p == list || p[-1] == ' ') && (after == ' ' || after == '\0')) return true;
  }
  return false;
}

}  // namespace eng
