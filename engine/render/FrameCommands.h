// A frame as it will be drawn, built on the CPU before any GL call: one vertex buffer and a list of
// commands in draw order (draws, turned-clip pushes and pops, canvas targets). Each command knows the
// pixels it covers, so two frames' lists can be compared command by command. Colours are premultiplied.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/PageMemory.h"
#include "engine/display/Geometry.h"

namespace eng {

// A growable array of plain values, written in blocks without a capacity check per element. One that
// grows past half a huge page lies in huge pages of its own, so a frame that writes or reads it whole
// needs a few address translations for it, not one per 4 KiB.
template <class T>
class PodBuffer {
 public:
  PodBuffer() = default;
  PodBuffer(PodBuffer&& o) noexcept : p_(o.p_), n_(o.n_), cap_(o.cap_), paged_(o.paged_) { o.forget(); }
  PodBuffer& operator=(PodBuffer&& o) noexcept {
    if (this != &o) {
      drop();
      p_ = o.p_, n_ = o.n_, cap_ = o.cap_, paged_ = o.paged_;
      o.forget();
    }
    return *this;
  }
  PodBuffer(const PodBuffer&) = delete;
  PodBuffer& operator=(const PodBuffer&) = delete;
  ~PodBuffer() { drop(); }

  T* grow(size_t k) {
    if (n_ + k > cap_) regrow(std::max(n_ + k, cap_ * 2 + 1024));
    T* r = p_ + n_;
    n_ += k;
    return r;
  }
  // Room for `k` more after the end, not yet taken: write there, then take what was written with grow.
  T* room(size_t k) {
    T* r = grow(k);
    n_ -= k;
    return r;
  }
  void push_back(const T& v) { *grow(1) = v; }
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  const T* data() const { return p_; }
  const T& operator[](size_t i) const { return p_[i]; }
  void clear() { n_ = 0; }

 private:
  static_assert(std::is_trivially_copyable_v<T>);
  void regrow(size_t cap) {
    T* p = nullptr;
    bool paged = false;
    if (cap * sizeof(T) >= pages::kHuge / 2) {
      const size_t bytes = pagedBytes(cap);
      p = reinterpret_cast<T*>(pages::reserve(bytes, true));
      if (p) cap = bytes / sizeof(T), paged = true;
    }
    if (!p) p = new T[cap]();
    if (n_) std::memcpy(p, p_, n_ * sizeof(T));
    drop();
    p_ = p, cap_ = cap, paged_ = paged;
  }
  void drop() noexcept {
    if (paged_)
      pages::release(p_, pagedBytes(cap_));
    else
      delete[] p_;
  }
  static size_t pagedBytes(size_t cap) {
    return (cap * sizeof(T) + pages::kHuge - 1) / pages::kHuge * pages::kHuge;
  }
  void forget() noexcept { p_ = nullptr, n_ = 0, cap_ = 0, paged_ = false; }

  T* p_ = nullptr;
  size_t n_ = 0, cap_ = 0;
  bool paged_ = false;
};

struct FrameCommands {
  // Shader variants: the fill effects a draw needs beyond its texture and colour.
  static constexpr int kMask = 1, kWipe = 2, kGrad = 4;
  enum Blend : uint8_t { kOpaque, kNormal, kAdd, kMultiply, kScreen, kSrcIn };

  struct Vertex {
    float x, y, u, v;  // target pixels, y down; texture coordinates
    uint32_t color;    // premultiplied RGBA, red in the low byte
  };

  // A uniform row pair mapping gl_FragCoord to a space: row = (a, c, tx) and (b, d, ty) of the affine.
  struct Rows {
    float x[3], y[3];
  };

  // The uniforms of a fill effect (mask, wipe, gradient), shared by every draw that uses it.
  struct Extra {
    int flags = 0;
    uint32_t maskTex = 0;
    Rows mask{}, local{};
    float wipe[4]{}, wipe2[2]{};
    float gIn[4]{}, gOut[4]{}, gGeom[4]{}, size[2]{};
  };

  struct Cmd {
    enum Op : uint8_t { Draw, StencilIn, StencilOut, BeginTarget, EndTarget };
    Op op = Draw;
    uint8_t blend = kNormal;
    int flags = 0;
    uint32_t tex = 0;         // a texture name of the renderer's resources
    uint64_t texVersion = 0;  // which content of that texture (a text redrawn, a canvas drawn again)
    int extra = -1;
    int list = -1;  // its index list, among `lists`
    // A draw made only of quads whose vertices follow each other, four a quad from `quadFrom` (a multiple
    // of four), has no list of its own: the renderer draws them through one index pattern made once.
    uint32_t quadFrom = 0, quads = 0;
    Bounds box = Bounds::empty();  // the target pixels its triangles cover (y down)
    bool scissor = false;
    bool covered = false;                // a later opaque picture hides it whole: it is not drawn
    int sx = 0, sy = 0, sw = 0, sh = 0;  // scissor box, target pixels with y up
    int stencil = 0;                     // the clip level its pixels must be at
    // Canvas targets.
    uint32_t fbo = 0;
    int tw = 0, th = 0;
    bool clear = false;
    float cc[4]{};
  };

  PodBuffer<Vertex> verts;
  std::vector<PodBuffer<uint32_t>> lists;  // commands' indices into `verts`; only `usedLists` count
  size_t usedLists = 0;
  std::vector<Cmd> cmds;
  std::vector<Extra> extras;
  int objectsDrawn = 0;
  // Which content the list holds: a new number each time it is cleared to be built again, never the same
  // for two lists.
  uint64_t serial = 0;

  void clear() {
    serial = nextSerial();
    verts.clear();
    usedLists = 0;
    cmds.clear();
    extras.clear();
    objectsDrawn = 0;
  }
  // The index list of a command, made empty on first use in the frame. Quads it drew by the pattern come
  // first in it.
  PodBuffer<uint32_t>& listOf(Cmd& c) {
    if (c.list < 0) {
      c.list = static_cast<int>(usedLists++);
      if (lists.size() < usedLists) lists.emplace_back();
      PodBuffer<uint32_t>& l = lists[static_cast<size_t>(c.list)];
      l.clear();
      for (uint32_t q = 0; q < c.quads; ++q) quadIndices(l, c.quadFrom + q * 4);
      c.quads = 0;
    }
    return lists[static_cast<size_t>(c.list)];
  }
  // Adds the quad of vertices v .. v + 3 (top-left, bottom-left, bottom-right, top-right) to a command.
  void addQuad(Cmd& c, uint32_t v) {
    if (c.list < 0 && v % 4 == 0 && (c.quads == 0 || c.quadFrom + c.quads * 4 == v)) {
      if (c.quads == 0) c.quadFrom = v;
      ++c.quads;
      return;
    }
    quadIndices(listOf(c), v);
  }
  // Room for the four vertices of a quad, at a multiple of four.
  Vertex* quadVertices() {
    if (const size_t r = verts.size() % 4) std::memset(verts.grow(4 - r), 0, (4 - r) * sizeof(Vertex));
    return verts.grow(4);
  }
  static void quadIndices(PodBuffer<uint32_t>& list, uint32_t v) {
    uint32_t* q = list.grow(6);
    q[0] = v, q[1] = v + 1, q[2] = v + 2, q[3] = v + 2, q[4] = v + 3, q[5] = v;
  }
  size_t indexCount(const Cmd& c) const {
    return c.list < 0 ? size_t(c.quads) * 6 : lists[static_cast<size_t>(c.list)].size();
  }
  // The k-th vertex a command draws.
  uint32_t index(const Cmd& c, size_t k) const {
    if (c.list >= 0) return lists[static_cast<size_t>(c.list)][k];
    static constexpr uint32_t kCorner[6] = {0, 1, 2, 2, 3, 0};
    return c.quadFrom + static_cast<uint32_t>(k / 6) * 4 + kCorner[k % 6];
  }
  // Leaves a command drawing nothing.
  void clearIndices(Cmd& c) {
    if (c.list >= 0) lists[static_cast<size_t>(c.list)].clear();
    c.quads = 0;
  }
  // Whether a command puts anything on its target.
  bool draws(const Cmd& c) const { return !c.covered && indexCount(c) > 0; }

  // A hash of everything command `i` puts on its pixels (state, effect, vertices in order): equal
  // digests of a command in two frames mean it draws the same there.
  uint64_t digest(size_t i) const;

 private:
  static uint64_t nextSerial();
};

}  // namespace eng
