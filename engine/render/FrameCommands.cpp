// Comparing frames command by command.
#include "engine/render/FrameCommands.h"

#include <atomic>

namespace eng {

namespace {
// FNV-1a over raw bytes.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void add(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    add(&v, sizeof v);
  }
};
}  // namespace

uint64_t FrameCommands::nextSerial() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

uint64_t FrameCommands::digest(size_t i) const {
  const Cmd& c = cmds[i];
  Hash h;
  h.add(c.op), h.add(c.blend), h.add(c.flags), h.add(c.tex), h.add(c.texVersion), h.add(c.scissor),
      h.add(c.covered);
  h.add(c.sx), h.add(c.sy), h.add(c.sw), h.add(c.sh), h.add(c.stencil);
  h.add(c.fbo), h.add(c.tw), h.add(c.th), h.add(c.clear), h.add(c.cc);
  if (c.extra >= 0) {
    const Extra& e = extras[static_cast<size_t>(c.extra)];
    h.add(e.flags), h.add(e.maskTex), h.add(e.mask), h.add(e.local), h.add(e.wipe), h.add(e.wipe2);
    h.add(e.gIn), h.add(e.gOut), h.add(e.gGeom), h.add(e.size);
  }
  // The vertices in the order drawn, not their place in the buffer, which moves with everything else.
  for (size_t k = 0, n = indexCount(c); k < n; ++k) h.add(verts[index(c, k)]);
  return h.h;
}

}  // namespace eng
