// Draws a frame's commands with GL ES 3: the shader variants, the frame's vertex and index buffers, and
// the replay of draws, clip pushes and canvas targets with as few state changes as the list allows.
#pragma once
#include <GLES3/gl3.h>

#include <unordered_map>
#include <vector>

#include "engine/render/FrameCommands.h"
#include "engine/render/Renderer.h"

namespace eng {

class Console;

class GlReplay {
 public:
  explicit GlReplay(Console& console);  // needs the GL context current
  ~GlReplay();
  GlReplay(const GlReplay&) = delete;
  GlReplay& operator=(const GlReplay&) = delete;
  bool ready() const { return ready_; }

  // Sends the frame's vertices and indices, then draws its commands into `fbo` (w x h pixels) over
  // `clear` (premultiplied RGBA). With `only`, just those rectangles of the target are cleared and drawn
  // (each command clipped to them, the rest of the target kept); canvases are drawn whole either way.
  // `check` draws the whole frame as it would look drawn from nothing, without what hides under an
  // opaque picture left out, and leaves canvases as the frame drew them. `from`, beside `only`, gives of
  // each rectangle the command its drawing starts at, one that hides all of it (DamageTracker::lastHiding;
  // kNone: from the first). Returns the number of draw calls.
  int draw(FrameCommands& frame, GLuint fbo, int w, int h, const float clear[4],
           const std::vector<PixelRect>* only = nullptr, bool check = false,
           const std::vector<uint32_t>* from = nullptr);

  // Deletes the shader programs: the next draws link them again.
  void dropPrograms();

  static void setSampling(GLint wrap);

 private:
  struct Program {
    GLuint id = 0;
    GLint proj = -1, tex = -1, mask = -1, maskU = -1, maskV = -1, localX = -1, localY = -1, wipe = -1,
          wipe2 = -1, gIn = -1, gOut = -1, gGeom = -1, size = -1;
  };
  struct State;
  const Program& program(int flags);
  void send(FrameCommands& frame);
  // Puts `bytes` of `data` at the start of the buffer bound to `target`, whose store holds `capacity`.
  static void upload(GLenum target, size_t& capacity, const void* data, size_t bytes);
  // Replays commands [begin, end) of the frame; with `rect` (target pixels, y down) only there.
  // Within `rect` when given; a `begin` that hides all of `rect` (`hidingFirst`) is drawn there without
  // blending, which writes the same pixels for less.
  void replay(State& st, const FrameCommands& frame, size_t begin, size_t end, const PixelRect* rect,
              bool hidingFirst = false);

  Console& console_;
  bool ready_ = false;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLuint quadIbo_ = 0;         // indices of quads of four consecutive vertices, 6 a quad
  uint32_t quadCapacity_ = 0;  // quads it holds
  size_t vboBytes_ = 0, iboBytes_ = 0;
  PodBuffer<uint32_t> idx_;      // every draw's indices, in draw order, as sent
  std::vector<uint32_t> first_;  // where each command's indices begin in it
  std::unordered_map<int, Program> programs_;
};

}  // namespace eng
