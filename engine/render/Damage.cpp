// Comparing two frames' command lists for the pixels that changed.
#include "engine/render/Damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/PictureDecoder.h"

namespace eng {

PixelRect PixelRect::united(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
  const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

using Cmd = FrameCommands::Cmd;

// Above this many cells the middle of two lists is not aligned: everything is drawn.
constexpr size_t kMaxCells = size_t(1) << 18;
// Beyond this many damaged commands their rectangles are not merged one by one: their bounds are taken.
constexpr size_t kMaxBoxes = 64;
// Damage over this share of the target is drawn as a whole frame.
constexpr double kFullShare = 0.6;

// Two words multiplied into 128 bits, folded back to 64: pairs of words are mixed independently of each
// other, so a key's multiplications run side by side.
inline uint64_t mum(uint64_t a, uint64_t b) {
  const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
  return static_cast<uint64_t>(r) ^ static_cast<uint64_t>(r >> 64);
}

template <class T>
uint32_t bits32(const T& v) {
  static_assert(sizeof(T) == sizeof(uint32_t));
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

inline uint64_t pair(uint32_t lo, uint32_t hi) {
  return uint64_t(lo) | uint64_t(hi) << 32;
}

bool sameHeader(const Cmd& a, const Cmd& b) {
  return a.op == b.op && a.blend == b.blend && a.flags == b.flags && a.tex == b.tex &&
         a.texVersion == b.texVersion && a.scissor == b.scissor && a.covered == b.covered && a.sx == b.sx &&
         a.sy == b.sy && a.sw == b.sw && a.sh == b.sh && a.stencil == b.stencil && a.fbo == b.fbo &&
         a.tw == b.tw && a.th == b.th && a.clear == b.clear && std::memcmp(a.cc, b.cc, sizeof a.cc) == 0 &&
         (a.extra < 0) == (b.extra < 0);
}

bool sameVertex(const FrameCommands::Vertex& a, const FrameCommands::Vertex& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

bool DamageTracker::same(const FrameCommands& a, size_t i, const FrameCommands& b, size_t j) {
  const Cmd& ca = a.cmds[i];
  const Cmd& cb = b.cmds[j];
  if (!sameHeader(ca, cb)) return false;
  if (ca.extra >= 0 &&
      std::memcmp(&a.extras[static_cast<size_t>(ca.extra)], &b.extras[static_cast<size_t>(cb.extra)],
                  sizeof(FrameCommands::Extra)) != 0)
    return false;
  const size_t n = a.indexCount(ca);
  if (n != b.indexCount(cb)) return false;
  if (n == 0) return true;
  // The triangles in the order drawn: where each vertex sits in the buffer moves with everything else.
  if (ca.list < 0 && cb.list < 0)  // quads of consecutive vertices in both
    return std::memcmp(&a.verts[ca.quadFrom], &b.verts[cb.quadFrom], ca.quads * 4 * sizeof(a.verts[0])) == 0;
  for (size_t k = 0; k < n; ++k)
    if (!sameVertex(a.verts[a.index(ca, k)], b.verts[b.index(cb, k)])) return false;
  return true;
}

void DamageTracker::screenCommands(const FrameCommands& f, std::vector<uint32_t>& out) {
  out.clear();
  int depth = 0;
  for (size_t i = 0; i < f.cmds.size(); ++i) {
    const Cmd& c = f.cmds[i];
    if (c.op == Cmd::BeginTarget) {
      ++depth;
    } else if (c.op == Cmd::EndTarget) {
      depth = std::max(0, depth - 1);
    } else if (depth == 0) {
      out.push_back(static_cast<uint32_t>(i));
    }
  }
}

PixelRect DamageTracker::pixelsOf(const Cmd& c, int w, int h) {
  const PixelRect target{0, 0, w, h};
  const Bounds& b = c.box;
  if (!(b.xMin <= b.xMax && b.yMin <= b.yMax)) {
    // An empty box; one that is not a number may cover anything.
    if (std::isnan(b.xMin) || std::isnan(b.xMax) || std::isnan(b.yMin) || std::isnan(b.yMax)) return target;
    return {};
  }
  // Pixels whose centres a triangle covers lie within its bounds; one more on each side for the
  // rasteriser's own rounding of vertices to its grid.
  const auto lo = [](float v) { return v < -1e7f ? -10000000.0 : std::floor(double(v)) - 1; };
  const auto hi = [](float v) { return v > 1e7f ? 10000000.0 : std::ceil(double(v)) + 1; };
  const double x0 = lo(b.xMin), y0 = lo(b.yMin), x1 = hi(b.xMax), y1 = hi(b.yMax);
  PixelRect r{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
              static_cast<int>(y1 - y0)};
  r = r.intersected(target);
  // A container's clip: scissor boxes count from the bottom row.
  if (c.scissor) r = r.intersected({c.sx, h - (c.sy + c.sh), c.sw, c.sh});
  return r;
}

namespace {
// One unturned quad: two triangles on the four corners of its box `xs` x `ys`, and nothing else. `l` gets
// the indices of its six vertices.
bool unturnedQuad(const FrameCommands& f, const FrameCommands::Cmd& c, float xs[2], float ys[2],
                  uint32_t l[6]) {
  if (f.indexCount(c) != 6) return false;
  for (size_t k = 0; k < 6; ++k) l[k] = f.index(c, k);
  xs[0] = xs[1] = f.verts[l[0]].x;
  ys[0] = ys[1] = f.verts[l[0]].y;
  for (int k = 0; k < 6; ++k) {
    const auto& v = f.verts[l[k]];
    xs[0] = std::min(xs[0], v.x), xs[1] = std::max(xs[1], v.x);
    ys[0] = std::min(ys[0], v.y), ys[1] = std::max(ys[1], v.y);
  }
  // Every vertex is a corner.
  for (int k = 0; k < 6; ++k) {
    const auto& v = f.verts[l[k]];
    if ((v.x != xs[0] && v.x != xs[1]) || (v.y != ys[0] && v.y != ys[1])) return false;
  }
  if (l[0] == l[1] || l[1] == l[2] || l[0] == l[2] || l[3] == l[4] || l[4] == l[5] || l[3] == l[5])
    return false;
  return xs[1] - xs[0] > 2 && ys[1] - ys[0] > 2;
}

// The pixels whose centres lie strictly inside the box `xs` x `ys`, within the command's clip and the
// target.
PixelRect centresInside(const FrameCommands::Cmd& c, const float xs[2], const float ys[2], int w, int h) {
  // Pixel i is inside when its centre i + 0.5 lies strictly between the edges.
  const auto first = [](float e) {
    return static_cast<int>(std::max(-1e7, std::floor(double(e) - 0.5))) + 1;
  };
  const auto end = [](float e) { return static_cast<int>(std::min(1e7, std::ceil(double(e) - 0.5))); };
  const int x0 = first(xs[0]), y0 = first(ys[0]), x1 = end(xs[1]), y1 = end(ys[1]);
  PixelRect r{x0, y0, x1 - x0, y1 - y0};
  r = r.intersected({0, 0, w, h});
  if (c.scissor) r = r.intersected({c.sx, h - (c.sy + c.sh), c.sw, c.sh});
  return r;
}
}  // namespace

PixelRect DamageTracker::coverOf(const FrameCommands& f, const Cmd& c, int w, int h) {
  if (c.op != Cmd::Draw || c.covered || c.blend != FrameCommands::kOpaque || c.stencil != 0 || c.extra >= 0)
    return {};
  float xs[2], ys[2];
  uint32_t l[6];
  if (!unturnedQuad(f, c, xs, ys, l)) return {};
  return centresInside(c, xs, ys, w, h);
}

bool DamageTracker::hides(const FrameCommands& f, const Cmd& c, const PixelRect& r, int w, int h,
                          const SolidTexels* solid) {
  if (r.empty() || c.op != Cmd::Draw || c.covered || c.stencil != 0 || c.extra >= 0 || c.flags != 0)
    return false;
  const Bounds& b = c.box;
  if (!(b.xMin <= static_cast<float>(r.x) && b.yMin <= static_cast<float>(r.y) &&
        b.xMax >= static_cast<float>(r.x + r.w) && b.yMax >= static_cast<float>(r.y + r.h)))
    return false;
  if (c.blend == FrameCommands::kOpaque) return r.inside(coverOf(f, c, w, h));
  // Over anything, a texel of alpha 1 at full alpha replaces what lay there exactly.
  if (c.blend != FrameCommands::kNormal || !solid || solid->w <= 0 || solid->h <= 0) return false;
  float xs[2], ys[2];
  uint32_t l[6];
  if (!unturnedQuad(f, c, xs, ys, l)) return false;
  // One pixel in from the edges, for the rasteriser's rounding of vertices.
  PixelRect in = centresInside(c, xs, ys, w, h);
  in = {in.x + 1, in.y + 1, in.w - 2, in.h - 2};
  if (!r.inside(in)) return false;
  // The texture runs along the box unturned: u follows x alone, v follows y alone; every corner at full
  // alpha.
  float u[2] = {0, 0}, v[2] = {0, 0};
  bool hasU[2] = {false, false}, hasV[2] = {false, false};
  for (int k = 0; k < 6; ++k) {
    const FrameCommands::Vertex& p = f.verts[l[k]];
    const int i = p.x == xs[0] ? 0 : 1, j = p.y == ys[0] ? 0 : 1;
    if ((p.color >> 24) != 255 || (hasU[i] && u[i] != p.u) || (hasV[j] && v[j] != p.v)) return false;
    u[i] = p.u, v[j] = p.v;
    hasU[i] = hasV[j] = true;
  }
  if (!(hasU[0] && hasU[1] && hasV[0] && hasV[1])) return false;
  const int texW = solid->w, texH = solid->h;
  // The texels a pixel's bilinear sample reaches, and one more on each side for the interpolation's
  // rounding; all within the picture (no edge clamped).
  const auto texels = [](double lo, double hi, double e0, double e1, double t0, double t1, int n, int& a,
                         int& z) {
    const auto at = [&](double centre) { return (t0 + (centre - e0) / (e1 - e0) * (t1 - t0)) * n - 0.5; };
    const double s0 = at(lo + 0.5), s1 = at(hi - 0.5);
    a = static_cast<int>(std::floor(std::min(s0, s1))) - 1;
    z = static_cast<int>(std::floor(std::max(s0, s1))) + 3;
    return std::isfinite(s0) && std::isfinite(s1) && a >= 0 && z <= n;
  };
  int tx0 = 0, tx1 = 0, ty0 = 0, ty1 = 0;
  if (!texels(r.x, r.x + r.w, xs[0], xs[1], u[0], u[1], texW, tx0, tx1) ||
      !texels(r.y, r.y + r.h, ys[0], ys[1], v[0], v[1], texH, ty0, ty1))
    return false;
  for (int t = ty0; t < ty1; ++t) {
    if (static_cast<size_t>(t) >= solid->rows.size()) return false;
    const SolidSpan& s = solid->rows[static_cast<size_t>(t)];
    if (s.x0 > tx0 || s.x1 < tx1) return false;
  }
  return true;
}

void DamageTracker::lastHiding(const FrameCommands& f, const std::vector<PixelRect>& rects, int w, int h,
                               const std::function<const SolidTexels*(uint32_t tex)>& solid,
                               std::vector<uint32_t>& out) {
  out.assign(rects.size(), kNone);
  std::vector<uint32_t> screen;
  screenCommands(f, screen);
  // A clip pushed below a hiding draw and popped above it would be left unbalanced.
  for (const uint32_t i : screen)
    if (f.cmds[i].op != Cmd::Draw) return;
  for (size_t k = 0; k < rects.size(); ++k)
    for (size_t n = screen.size(); n-- > 0;) {
      const Cmd& c = f.cmds[screen[n]];
      if (hides(f, c, rects[k], w, h, c.blend == FrameCommands::kNormal && solid ? solid(c.tex) : nullptr)) {
        out[k] = screen[n];
        break;
      }
    }
}

uint64_t DamageTracker::key(const FrameCommands& f, size_t i) const {
  // Odd constants, one a word, so equal words in different places weigh differently.
  static constexpr uint64_t kS[] = {0xa0761d6478bd642full, 0xe7037ed1a0b428dbull, 0x8ebc6af09c88c6e3ull,
                                    0x589965cc75374cc3ull, 0x1d8e4e27c47d124full, 0x9e3779b97f4a7c15ull,
                                    0xbf58476d1ce4e5b9ull, 0x94d049bb133111ebull, 0xd6e8feb86659fd93ull,
                                    0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull, 0x27d4eb2f165667c5ull,
                                    0xff51afd7ed558ccdull, 0xc4ceb9fe1a85ec53ull, 0x87c37b91114253d5ull,
                                    0x4cf5ad432745937full, 0x52dce729da3ed5abull, 0x38495ab5f6b1c1e9ull};
  const Cmd& c = f.cmds[i];
  const size_t n = f.indexCount(c);
  uint64_t w[18] = {};
  w[0] = uint64_t(c.op) | uint64_t(c.blend) << 8 | uint64_t(c.scissor) << 16 | uint64_t(c.covered) << 17 |
         uint64_t(c.extra >= 0) << 18 | uint64_t(uint32_t(c.flags)) << 32;
  w[1] = pair(c.tex, uint32_t(c.stencil));
  w[2] = c.texVersion;
  w[3] = pair(uint32_t(c.sx), uint32_t(c.sy));
  w[4] = pair(uint32_t(c.sw), uint32_t(c.sh));
  w[5] = pair(bits32(c.box.xMin), bits32(c.box.yMin));
  w[6] = pair(bits32(c.box.xMax), bits32(c.box.yMax));
  w[7] = n;
  if (c.extra >= 0) {
    const FrameCommands::Extra& e = f.extras[static_cast<size_t>(c.extra)];
    w[8] = pair(uint32_t(e.flags), e.maskTex);
    w[9] = bits32(e.wipe2[0]);
  }
  if (n > 0) {
    // A few vertices stand for the rest here; a pair that is aligned by its key is compared in full.
    const size_t at[3] = {0, n / 2, n - 1};
    const FrameCommands::Vertex* v[3];
    for (size_t k = 0; k < 3; ++k) {
      v[k] = &f.verts[f.index(c, at[k])];
      w[10 + 2 * k] = pair(bits32(v[k]->x), bits32(v[k]->y));
      w[11 + 2 * k] = pair(bits32(v[k]->u), bits32(v[k]->v));
    }
    w[16] = pair(v[0]->color, v[1]->color);
    w[17] = v[2]->color;
  }
  uint64_t h = 0;
  for (size_t k = 0; k < 18; k += 2) h += mum(w[k] ^ kS[k], w[k + 1] ^ kS[k + 1]);
  return mum(h ^ kS[5], h >> 32 ^ kS[12]);
}

void DamageTracker::KeySet::fill(const uint64_t* keys, size_t n) {
  size_t size = 16;
  while (size < 2 * n) size *= 2;
  slots_.assign(size, 0);
  mask_ = size - 1;
  zero_ = false;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t k = keys[i];
    if (k == 0) {
      zero_ = true;
      continue;
    }
    // The keys are hashes already: their low bits place them.
    size_t at = static_cast<size_t>(k) & mask_;
    while (slots_[at] != 0 && slots_[at] != k) at = (at + 1) & mask_;
    slots_[at] = k;
  }
}

bool DamageTracker::KeySet::has(uint64_t k) const {
  if (k == 0) return zero_;
  for (size_t at = static_cast<size_t>(k) & mask_;; at = (at + 1) & mask_) {
    if (slots_[at] == k) return true;
    if (slots_[at] == 0) return false;
  }
}

void DamageTracker::add(const FrameCommands& f, uint32_t i, int w, int h) {
  const Cmd& c = f.cmds[i];
  if (c.op == Cmd::Draw && !f.draws(c)) return;
  const PixelRect r = pixelsOf(c, w, h);
  if (!r.empty()) rects_.push_back(r);
}

bool DamageTracker::surelyMostOfTarget(const FrameCommands& prev, const FrameCommands& cur, size_t p,
                                       size_t n, size_t m, int w, int h) {
  // A command whose key the other middle does not hold is never aligned, so its pixels are damaged
  // whatever the alignment finds. When those alone make the frame one to draw whole, the alignment (a
  // table of n x m cells) is not built. The answer is the one the whole comparison would give.
  const double most = kFullShare * static_cast<double>(w) * static_cast<double>(h);
  sure_.clear();
  PixelRect bounds;
  // Whether the boxes so far already decide it: past kMaxBoxes only their bounds count, and those only grow.
  const auto unmatched = [&](const FrameCommands& f, const std::vector<uint32_t>& list,
                             const std::vector<uint64_t>& keys, size_t count, const KeySet& other) {
    for (size_t i = 0; i < count; ++i) {
      if (other.has(keys[p + i])) continue;
      const Cmd& c = f.cmds[list[p + i]];
      if (c.op == Cmd::Draw && !f.draws(c)) continue;
      const PixelRect r = pixelsOf(c, w, h);
      if (r.empty()) continue;
      sure_.push_back(r);
      bounds = bounds.united(r);
      if (sure_.size() > kMaxBoxes && static_cast<double>(bounds.area()) > most) return true;
    }
    return false;
  };
  keysA_.fill(ka_.data() + p, n);
  if (unmatched(cur, b_, kb_, m, keysA_)) return true;
  keysB_.fill(kb_.data() + p, m);
  if (unmatched(prev, a_, ka_, n, keysB_)) return true;
  // So many boxes are drawn as their bounds, which hold these ones' bounds.
  if (sure_.size() > kMaxBoxes) return static_cast<double>(bounds.area()) > most;
  // The cells of a coarse grid that one box covers whole: their area is at most that of the union.
  constexpr int kCell = 16;
  const int gw = w / kCell, gh = h / kCell;
  if (gw <= 0 || gh <= 0) return false;
  grid_.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
  int64_t cells = 0;
  for (const PixelRect& r : sure_) {
    const int x0 = (r.x + kCell - 1) / kCell, y0 = (r.y + kCell - 1) / kCell;
    const int x1 = std::min(gw, (r.x + r.w) / kCell), y1 = std::min(gh, (r.y + r.h) / kCell);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint8_t& g = grid_[static_cast<size_t>(y) * static_cast<size_t>(gw) + static_cast<size_t>(x)];
        cells += g == 0;
        g = 1;
      }
  }
  return static_cast<double>(cells) * kCell * kCell > most;
}

bool DamageTracker::alignedInPlace(const FrameCommands& prev, const FrameCommands& cur, size_t p, size_t n,
                                   int w, int h) {
  // Wherever the two differ, each command is one the other middle does not hold at all, so no alignment
  // could keep it: then the alignment place by place is as good as the longest one, at a fraction of its
  // cost. The key sets are those of the middles, just filled.
  for (size_t i = p; i < p + n; ++i) {
    if (ka_[i] == kb_[i]) {
      if (!same(prev, a_[i], cur, b_[i])) add(prev, a_[i], w, h), add(cur, b_[i], w, h);
      continue;
    }
    if (keysB_.has(ka_[i]) || keysA_.has(kb_[i])) {
      rects_.clear();
      return false;
    }
    add(prev, a_[i], w, h);
    add(cur, b_[i], w, h);
  }
  return true;
}

bool DamageTracker::compare(const FrameCommands& prev, const FrameCommands& cur, int w, int h,
                            std::vector<PixelRect>& out) {
  out.clear();
  rects_.clear();
  // The last list compared is usually this one's predecessor: its commands on the target and their keys
  // are still at hand.
  const bool known = prev.serial != 0 && prev.serial == keyedSerial_;
  if (known) {
    a_.swap(b_);
    ka_.swap(kb_);
  } else {
    screenCommands(prev, a_);
  }
  screenCommands(cur, b_);
  // What both frames begin and end with is usually most of them.
  size_t p = 0;
  while (p < a_.size() && p < b_.size() && same(prev, a_[p], cur, b_[p])) ++p;
  size_t s = 0;
  while (s < a_.size() - p && s < b_.size() - p &&
         same(prev, a_[a_.size() - 1 - s], cur, b_[b_.size() - 1 - s]))
    ++s;
  // The middles are keyed; the commands this frame kept take their keys from the last one.
  kb_.resize(b_.size());
  if (known) {
    std::copy(ka_.begin(), ka_.begin() + std::ptrdiff_t(p), kb_.begin());
    std::copy(ka_.end() - std::ptrdiff_t(s), ka_.end(), kb_.end() - std::ptrdiff_t(s));
  } else {
    ka_.resize(a_.size());
    for (size_t i = p; i < a_.size() - s; ++i) ka_[i] = key(prev, a_[i]);
    for (size_t j = 0; j < p; ++j) kb_[j] = key(cur, b_[j]);
    for (size_t j = b_.size() - s; j < b_.size(); ++j) kb_[j] = key(cur, b_[j]);
  }
  for (size_t j = p; j < b_.size() - s; ++j) kb_[j] = key(cur, b_[j]);
  keyedSerial_ = cur.serial;

  const size_t n = a_.size() - p - s, m = b_.size() - p - s;
  if (n && m) {
    // Middles of one length may align place by place, which needs no table.
    if (n != m && (n + 1) * (m + 1) > kMaxCells) return false;
    if (surelyMostOfTarget(prev, cur, p, n, m, w, h)) return false;
    if (!(n == m && alignedInPlace(prev, cur, p, n, w, h))) {
      if ((n + 1) * (m + 1) > kMaxCells) return false;
      // The longest run of commands both middles keep in order: L(i, j) over A[i..] and B[j..].
      const size_t cols = m + 1;
      table_.assign((n + 1) * cols, 0);
      auto L = [&](size_t i, size_t j) -> uint16_t& { return table_[i * cols + j]; };
      for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
          L(i, j) =
              ka_[p + i] == kb_[p + j] ? uint16_t(L(i + 1, j + 1) + 1) : std::max(L(i + 1, j), L(i, j + 1));
      size_t i = 0, j = 0;
      while (i < n && j < m) {
        if (ka_[p + i] == kb_[p + j] && L(i, j) == L(i + 1, j + 1) + 1) {
          // Aligned by key; the pixels are only kept when the two draw exactly the same.
          if (!same(prev, a_[p + i], cur, b_[p + j])) {
            add(prev, a_[p + i], w, h);
            add(cur, b_[p + j], w, h);
          }
          ++i, ++j;
        } else if (L(i + 1, j) >= L(i, j + 1)) {
          add(prev, a_[p + i++], w, h);
        } else {
          add(cur, b_[p + j++], w, h);
        }
      }
      for (; i < n; ++i) add(prev, a_[p + i], w, h);
      for (; j < m; ++j) add(cur, b_[p + j], w, h);
    }
  } else {
    for (size_t i = 0; i < n; ++i) add(prev, a_[p + i], w, h);
    for (size_t j = 0; j < m; ++j) add(cur, b_[p + j], w, h);
  }

  if (rects_.size() > kMaxBoxes) {
    PixelRect all;
    for (const PixelRect& r : rects_) all = all.united(r);
    rects_.assign(1, all);
  }
  mergeRects(rects_, kMaxRects);
  int64_t area = 0;
  for (const PixelRect& r : rects_) area += r.area();
  if (static_cast<double>(area) > kFullShare * static_cast<double>(w) * static_cast<double>(h)) return false;
  out = rects_;
  return true;
}

void mergeRects(std::vector<PixelRect>& rects, size_t max) {
  rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }),
              rects.end());
  // What joining two costs: the pixels their union covers that neither does.
  const auto waste = [](const PixelRect& a, const PixelRect& b) {
    return a.united(b).area() - a.area() - b.area() + a.intersected(b).area();
  };
  for (;;) {
    bool merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
        const PixelRect &a = rects[i], &b = rects[j];
        // Overlapping ones always join (no pixel is drawn twice); near ones when it costs little.
        if (a.overlaps(b) || waste(a, b) <= std::max<int64_t>(1024, (a.area() + b.area()) / 4)) {
          rects[i] = a.united(b);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
    if (merged) continue;
    if (rects.size() <= max) return;
    size_t bi = 0, bj = 1;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        if (const int64_t c = waste(rects[i], rects[j]); c < best) best = c, bi = i, bj = j;
    rects[bi] = rects[bi].united(rects[bj]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

}  // namespace eng
