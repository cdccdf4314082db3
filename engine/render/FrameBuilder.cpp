// The frame walk: display tree in, vertices and commands out.
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Snapshot.h"
#include "engine/display/Text.h"
#include "engine/render/Damage.h"

namespace eng {

namespace {

using Blend = FrameCommands::Blend;
using Rows = FrameCommands::Rows;

// How far back a draw looks for an earlier one of the same state to join.
constexpr size_t kLookBack = 32;

uint32_t packColor(float r, float g, float b, float a) {
  auto q = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return q(r) | (q(g) << 8) | (q(b) << 16) | (q(a) << 24);
}

// Premultiplied colour of a fill at an alpha.
uint32_t premul(const Color& c, float alpha) {
  const float a = c.a * alpha;
  return packColor(c.r * a, c.g * a, c.b * a, a);
}

Rows rowsOf(const Affine& t) {
  return {{t.a, t.c, t.tx}, {t.b, t.d, t.ty}};
}

uint8_t blendOf(BlendMode m, bool canvas) {
  switch (m) {
    case BlendMode::Add:
      return FrameCommands::kAdd;
    case BlendMode::Multiply:
      return FrameCommands::kMultiply;
    case BlendMode::Screen:
      return FrameCommands::kScreen;
    case BlendMode::SrcIn:
      return canvas ? FrameCommands::kSrcIn : FrameCommands::kNormal;
    default:
      return FrameCommands::kNormal;
  }
}

bool overlaps(const Bounds& a, const Bounds& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

bool axisAligned(const Affine& m) {
  return std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
}

bool hasStroke(const Shape& s) {
  return s.stroke.width > 0 && s.stroke.color.a > 0;
}

}  // namespace

bool FrameBuilder::scissorOf(const Container& c, const Affine& m, bool clipOn, const int clip[4], int clipH,
                             int out[4]) {
  const Bounds px = m.map(c.localBounds());
  int x0 = static_cast<int>(std::lround(px.xMin)), x1 = static_cast<int>(std::lround(px.xMax));
  int y0 = clipH - static_cast<int>(std::lround(px.yMax)),
      y1 = clipH - static_cast<int>(std::lround(px.yMin));
  if (clipOn) {
    x0 = std::max(x0, clip[0]), y0 = std::max(y0, clip[1]);
    x1 = std::min(x1, clip[0] + clip[2]), y1 = std::min(y1, clip[1] + clip[3]);
  }
  if (x1 <= x0 || y1 <= y0) return false;
  out[0] = x0, out[1] = y0, out[2] = x1 - x0, out[3] = y1 - y0;
  return true;
}

void FrameBuilder::build(const DisplayObject& root, float pxScale, int targetH, FrameCommands& out,
                         float originX, float originY) {
  out.clear();
  out_ = &out;
  pxScale_ = pxScale;
  targetH_ = targetH;
  scissorOn_ = false;
  stencil_ = 0;
  inCanvas_ = false;
  white_ = {res_.white(), 1, 1, 0};
  lastFile_ = nullptr;
  ink_.alpha = -1;
  // Content is scaled uniformly and pinned to the top-left corner, or to the kept area's.
  visit(root, Affine{pxScale, 0, 0, pxScale, originX, originY}, 1.0f, -1);
  out_ = nullptr;
}

const TexInfo& FrameBuilder::pictureOf(const std::string& file) {
  if (lastFile_ && *lastFile_ == file) return lastTex_;
  lastTex_ = res_.picture(file, false);
  lastFile_ = &file;
  return lastTex_;
}

// ---- Merging draws ------------------------------------------------------------------------------------

bool FrameBuilder::sameState(const Cmd& c, const TexInfo& tex, uint8_t blend, int extra) const {
  return c.op == Cmd::Draw && c.tex == tex.id && c.texVersion == tex.version && c.blend == blend &&
         c.extra == extra && c.scissor == scissorOn_ && c.stencil == stencil_ &&
         (!scissorOn_ || (c.sx == sc_[0] && c.sy == sc_[1] && c.sw == sc_[2] && c.sh == sc_[3]));
}

// The draw an object's triangles go to. It joins the last draw of the same state, or an earlier one
// when nothing drawn since overlaps it (order only matters where pixels meet); otherwise a new draw
// starts. `box` is where the object lands, in target pixels.
FrameCommands::Cmd& FrameBuilder::draw(const TexInfo& tex, uint8_t blend, int extra, const Bounds& box) {
  FrameCommands& f = *out_;
  ++f.objectsDrawn;
  const size_t n = f.cmds.size();
  const size_t stop = n > kLookBack ? n - kLookBack : 0;
  for (size_t i = n; i-- > stop;) {
    Cmd& c = f.cmds[i];
    if (c.op != Cmd::Draw) break;
    if (sameState(c, tex, blend, extra)) {
      c.box.add(box);
      return c;
    }
    if (overlaps(c.box, box)) break;
  }
  Cmd c;
  c.op = Cmd::Draw;
  c.tex = tex.id;
  c.texVersion = tex.version;
  c.blend = blend;
  c.extra = extra;
  c.flags = extra >= 0 ? f.extras[static_cast<size_t>(extra)].flags : 0;
  c.scissor = scissorOn_;
  c.sx = sc_[0], c.sy = sc_[1], c.sw = sc_[2], c.sh = sc_[3];
  c.stencil = stencil_;
  c.box = box;
  f.cmds.push_back(c);
  return f.cmds.back();
}

// A quad from four local corners (TL, BL, BR, TR) with their texture coordinates.
void FrameBuilder::quad(const Affine& m, const float* xy, const float* uv, uint32_t color, const TexInfo& tex,
                        uint8_t blend, int extra, const Bounds* visible) {
  FrameCommands::Vertex q[4];
  Bounds box = Bounds::empty();
  for (int i = 0; i < 4; ++i) {
    const float lx = xy[i * 2], ly = xy[i * 2 + 1];
    q[i] = {m.a * lx + m.c * ly + m.tx, m.b * lx + m.d * ly + m.ty, uv[i * 2], uv[i * 2 + 1], color};
    box.add(q[i].x, q[i].y);
  }
  if (visible) box = *visible;
  Cmd& c = draw(tex, blend, extra, box);
  std::memcpy(out_->quadVertices(), q, sizeof q);
  out_->addQuad(c, static_cast<uint32_t>(out_->verts.size() - 4));
}

// Triangles from local points (x, y pairs) and indices into them, in one colour of the white texture.
void FrameBuilder::triangles(const Affine& m, const std::vector<float>& pts,
                             const std::vector<uint32_t>& tris, uint32_t color, uint8_t blend, int extra) {
  if (tris.empty()) return;
  const auto b = static_cast<uint32_t>(out_->verts.size());
  Bounds box = Bounds::empty();
  for (size_t i = 0; i + 1 < pts.size(); i += 2) {
    const float lx = pts[i], ly = pts[i + 1];
    const FrameCommands::Vertex v{m.a * lx + m.c * ly + m.tx, m.b * lx + m.d * ly + m.ty, 0.5f, 0.5f, color};
    out_->verts.push_back(v);
    box.add(v.x, v.y);
  }
  uint32_t* o = out_->listOf(draw(white_, blend, extra, box)).grow(tris.size());
  for (size_t i = 0; i < tris.size(); ++i) o[i] = b + tris[i];
}

// ---- Fill effects -------------------------------------------------------------------------------------

int FrameBuilder::effectExtra(const DisplayObject& o, const Affine& m, int inherited) {
  const bool grad = o.gradient && (o.kind() == Kind::Rect || o.kind() == Kind::RoundedRect);
  if (!o.wipe && !grad) return inherited;
  auto& extras = out_->extras;
  Extra e = inherited >= 0 ? extras[static_cast<size_t>(inherited)] : Extra{};
  const Bounds b = o.localBounds();
  const float w = std::max(b.width(), 1e-6f), h = std::max(b.height(), 1e-6f);
  // Fragment -> the object's rectangle as fractions 0..1.
  const Affine toQ = Affine{1 / w, 0, 0, 1 / h, -b.xMin / w, -b.yMin / h} * m.inverse() * fragToPixels();
  e.local = rowsOf(toQ);
  e.size[0] = w;
  e.size[1] = h;
  if (o.wipe) {
    e.flags |= FrameCommands::kWipe;
    float dx = o.wipe->dirX, dy = o.wipe->dirY;
    const float len = std::hypot(dx, dy);
    if (len > 0)
      dx /= len, dy /= len;
    else
      dx = 1, dy = 0;
    const float c[4] = {0, dx, dy, dx + dy};
    const float lo = *std::min_element(c, c + 4), hi = *std::max_element(c, c + 4);
    e.wipe[0] = dx, e.wipe[1] = dy, e.wipe[2] = lo, e.wipe[3] = std::max(hi - lo, 1e-6f);
    e.wipe2[0] = o.wipe->progress, e.wipe2[1] = std::max(0.0f, o.wipe->smoothness);
  }
  if (grad) {
    e.flags |= FrameCommands::kGrad;
    const auto& g = *o.gradient;
    const float in[4] = {g.inner.r * g.inner.a, g.inner.g * g.inner.a, g.inner.b * g.inner.a, g.inner.a};
    const float out[4] = {g.outer.r * g.outer.a, g.outer.g * g.outer.a, g.outer.b * g.outer.a, g.outer.a};
    std::copy(in, in + 4, e.gIn);
    std::copy(out, out + 4, e.gOut);
    e.gGeom[0] = g.centerX, e.gGeom[1] = g.centerY, e.gGeom[2] = g.innerRadius, e.gGeom[3] = g.outerRadius;
  }
  extras.push_back(e);
  return static_cast<int>(extras.size()) - 1;
}

int FrameBuilder::maskExtra(const DisplayObject& o, const Affine& m, int inherited) {
  const Mask& mk = *o.mask;
  const TexInfo t = res_.picture(mk.file, false);
  if (!t.ok()) return inherited;
  auto& extras = out_->extras;
  Extra e = inherited >= 0 ? extras[static_cast<size_t>(inherited)] : Extra{};
  e.flags |= FrameCommands::kMask;
  e.maskTex = t.id;
  const float w = mk.width > 0 ? mk.width : static_cast<float>(t.w);
  const float h = mk.height > 0 ? mk.height : static_cast<float>(t.h);
  const Affine maskM = m * Affine::make(mk.x, mk.y, mk.rotation, mk.xScale, mk.yScale);
  const Affine toUv = Affine{1 / w, 0, 0, 1 / h, 0.5f, 0.5f} * maskM.inverse() * fragToPixels();
  e.mask = rowsOf(toUv);
  extras.push_back(e);
  return static_cast<int>(extras.size()) - 1;
}

// ---- The walk -----------------------------------------------------------------------------------------

void FrameBuilder::visit(const DisplayObject& o, const Affine& parent, float parentAlpha, int extra) {
  if (!o.isVisible) return;
  const float alpha = parentAlpha * o.alpha;
  if (alpha <= 0) return;
  const Affine m = parent * o.localTransform();
  if (o.mask) extra = maskExtra(o, m, extra);
  switch (o.kind()) {
    case Kind::Group:
      visitChildren(static_cast<const Group&>(o).children(), m, alpha, extra);
      break;
    case Kind::Container:
      visitContainer(static_cast<const Container&>(o), m, alpha, extra);
      break;
    case Kind::Image:
    case Kind::Sprite:
      drawImage(static_cast<const Image&>(o), m, alpha, extra);
      break;
    case Kind::Text:
      drawText(static_cast<const Text&>(o), m, alpha, extra);
      break;
    case Kind::Rect:
    case Kind::RoundedRect:
    case Kind::Circle:
    case Kind::Polygon:
      drawShape(static_cast<const Shape&>(o), m, alpha, extra);
      break;
    case Kind::Snapshot:
      drawSnapshot(static_cast<const Snapshot&>(o), m, alpha, extra);
      break;
  }
}

FrameCommands::Cmd FrameBuilder::clipCmd(Cmd::Op op, int level) const {
  Cmd s;
  s.op = op;
  s.scissor = scissorOn_;
  s.sx = sc_[0], s.sy = sc_[1], s.sw = sc_[2], s.sh = sc_[3];
  s.stencil = level;
  return s;
}

void FrameBuilder::visitContainer(const Container& c, const Affine& m, float alpha, int extra) {
  const bool saveOn = scissorOn_;
  const int save[4] = {sc_[0], sc_[1], sc_[2], sc_[3]};
  const bool unturned = axisAligned(m);
  uint32_t stencilBase = 0;
  Bounds clipBox = Bounds::empty();
  if (unturned) {
    int next[4];
    if (!scissorOf(c, m, scissorOn_, sc_, targetH_, next)) return;
    scissorOn_ = true;
    std::copy(next, next + 4, sc_);
  } else {
    // A turned clip: its shape goes into the stencil buffer, one level per nested clip.
    const Bounds clip = c.localBounds();
    stencilBase = static_cast<uint32_t>(out_->verts.size());
    const float xy[8] = {clip.xMin, clip.yMin, clip.xMin, clip.yMax,
                         clip.xMax, clip.yMax, clip.xMax, clip.yMin};
    for (int i = 0; i < 4; ++i) {
      float x, y;
      m.apply(xy[i * 2], xy[i * 2 + 1], x, y);
      out_->verts.push_back({x, y, 0, 0, 0});
      clipBox.add(x, y);
    }
    out_->cmds.push_back(clipCmd(Cmd::StencilIn, ++stencil_));
    out_->cmds.back().box = clipBox;
    FrameCommands::quadIndices(out_->listOf(out_->cmds.back()), stencilBase);
  }
  float ox, oy;
  c.childOrigin(ox, oy);
  const Affine cm = m * Affine::translate(ox, oy);
  visitChildren(c.children(), cm, alpha, extra);
  if (!unturned) {
    out_->cmds.push_back(clipCmd(Cmd::StencilOut, stencil_--));
    out_->cmds.back().box = clipBox;
    FrameCommands::quadIndices(out_->listOf(out_->cmds.back()), stencilBase);
  }
  scissorOn_ = saveOn;
  std::copy(save, save + 4, sc_);
}

namespace {

// Four floats worked on at once: a quad's four corners, one a lane.
using Quad4 = float __attribute__((vector_size(16)));

// A picture's quad in its own units, its corners in lanes TL, BL, BR, TR: their x and y, and their
// texture coordinates as (u, v) pairs, those of TL and BL in `uvA`, of BR and TR in `uvB`. `iw`, `ih`: one
// over the texture's width and height.
struct QuadLanes {
  Quad4 x, y, uvA, uvB;
};

[[gnu::always_inline]] inline QuadLanes pictureLanes(const Image& img, const TexInfo& t, float iw, float ih) {
  const TextureSource& s = img.source;
  const float w = img.width(), h = img.height();
  const float bx = -img.anchorX * w, by = -img.anchorY * h;
  const float x0 = bx + s.quadX0 * w, x1 = bx + s.quadX1 * w, y0 = by + s.quadY0 * h, y1 = by + s.quadY1 * h;
  Quad4 o0, o1;  // the corner offsets, (x, y) pairs
  std::memcpy(&o0, img.cornerOffsets.data(), sizeof o0);
  std::memcpy(&o1, img.cornerOffsets.data() + 4, sizeof o1);
  const float sw = s.srcW > 0 ? s.srcW : static_cast<float>(t.w),
              sh = s.srcH > 0 ? s.srcH : static_cast<float>(t.h);
  const float u0 = s.srcX * iw, v0 = s.srcY * ih, u1 = (s.srcX + sw) * iw, v1 = (s.srcY + sh) * ih;
  return {Quad4{x0, x0, x1, x1} + __builtin_shufflevector(o0, o1, 0, 2, 4, 6),
          Quad4{y0, y1, y1, y0} + __builtin_shufflevector(o0, o1, 1, 3, 5, 7), Quad4{u0, v0, u0, v1},
          Quad4{u1, v1, u1, v0}};
}

// The corners as (x, y) pairs and their texture coordinates as (u, v) pairs, TL, BL, BR, TR.
[[gnu::always_inline]] inline void unpack(const QuadLanes& q, float xy[8], float uv[8]) {
  for (int k = 0; k < 4; ++k) xy[k * 2] = q.x[k], xy[k * 2 + 1] = q.y[k];
  std::memcpy(uv, &q.uvA, sizeof q.uvA);
  std::memcpy(uv + 4, &q.uvB, sizeof q.uvB);
}

}  // namespace

// The corners of a picture's quad in its own units (TL, BL, BR, TR) and their texture coordinates.
inline void FrameBuilder::pictureQuad(const Image& img, const TexInfo& t, float iw, float ih, float xy[8],
                                      float uv[8]) {
  unpack(pictureLanes(img, t, iw, ih), xy, uv);
}

// The blend and premultiplied colour of a picture drawn at `alpha` (its own included).
inline void FrameBuilder::pictureInk(const Image& img, float alpha, int extra, uint8_t& blend,
                                     uint32_t& color, Ink& ink) const {
  blend = blendOf(img.blendMode, inCanvas_);
  const float a = img.fill.a * alpha;
  if (blend == FrameCommands::kNormal && img.opaque && a >= 1.0f && extra < 0) blend = FrameCommands::kOpaque;
  if (img.fill.r != ink.fill.r || img.fill.g != ink.fill.g || img.fill.b != ink.fill.b ||
      img.fill.a != ink.fill.a || alpha != ink.alpha) {
    ink.fill = img.fill, ink.alpha = alpha, ink.packed = premul(img.fill, alpha);
  }
  color = ink.packed;
}

bool FrameBuilder::visibleBox(const Affine& m, const float* xy, const float* uv, const TexInfo& t,
                              uint8_t blend, int extra, Bounds& box) {
  // A transparent texel is premultiplied to nothing: over, added, screened or multiplied it changes no
  // pixel. A fill effect draws colour of its own, a source-in blend clears what it misses.
  if (!t.trimmed() || extra >= 0 ||
      (blend != FrameCommands::kNormal && blend != FrameCommands::kAdd && blend != FrameCommands::kScreen &&
       blend != FrameCommands::kMultiply))
    return false;
  // The corners go TL, BL, BR, TR: u runs with x, v with y.
  const float x0 = xy[0], x1 = xy[4], y0 = xy[1], y1 = xy[3], u0 = uv[0], u1 = uv[4], v0 = uv[1], v1 = uv[3];
  if (xy[2] != x0 || xy[6] != x1 || xy[5] != y1 || xy[7] != y0 || uv[2] != u0 || uv[6] != u1 || uv[5] != v1 ||
      uv[7] != v0 || u1 == u0 || v1 == v0)
    return false;
  const float ua = std::max(std::min(u0, u1), t.visU0), ub = std::min(std::max(u0, u1), t.visU1);
  const float va = std::max(std::min(v0, v1), t.visV0), vb = std::min(std::max(v0, v1), t.visV1);
  box = Bounds::empty();
  if (ua > ub || va > vb) return true;  // nothing of the picture shows here
  const float xa = x0 + (ua - u0) / (u1 - u0) * (x1 - x0), xb = x0 + (ub - u0) / (u1 - u0) * (x1 - x0);
  const float ya = y0 + (va - v0) / (v1 - v0) * (y1 - y0), yb = y0 + (vb - v0) / (v1 - v0) * (y1 - y0);
  for (const auto& [lx, ly] : {std::pair{xa, ya}, std::pair{xa, yb}, std::pair{xb, yb}, std::pair{xb, ya}})
    box.add(m.a * lx + m.c * ly + m.tx, m.b * lx + m.d * ly + m.ty);
  return true;
}

void FrameBuilder::drawImage(const Image& img, const Affine& m, float alpha, int extra) {
  if (img.source.file.empty()) return;
  const TexInfo t = pictureOf(img.source.file);
  if (!t.ok()) return;
  extra = effectExtra(img, m, extra);
  float xy[8], uv[8];
  pictureQuad(img, t, 1.0f / static_cast<float>(t.w), 1.0f / static_cast<float>(t.h), xy, uv);
  uint8_t blend;
  uint32_t color;
  pictureInk(img, alpha, extra, blend, color, ink_);
  Bounds visible;
  quad(m, xy, uv, color, t, blend, extra,
       visibleBox(m, xy, uv, t, blend, extra, visible) ? &visible : nullptr);
}

namespace {

// A picture that is nothing but a quad of its texture, moved and scaled: no clip, mask, fill effect or
// turn of its own, its corners where its rectangle's are.
bool plainPicture(const DisplayObject& o) {
  if ((o.kind() != Kind::Image && o.kind() != Kind::Sprite) || o.mask || o.wipe || o.rotation != 0)
    return false;
  const Image& img = static_cast<const Image&>(o);
  if (img.source.file.empty()) return false;
  // No corner moved: every offset is zero (of either sign), all eight looked at together.
  using Bits4 = uint32_t __attribute__((vector_size(16)));
  Bits4 a, b;
  std::memcpy(&a, img.cornerOffsets.data(), sizeof a);
  std::memcpy(&b, img.cornerOffsets.data() + 4, sizeof b);
  const Bits4 moved = (a | b) & 0x7fffffffu;
  uint64_t halves[2];
  std::memcpy(halves, &moved, sizeof halves);
  return (halves[0] | halves[1]) == 0;
}

}  // namespace

// Children in order. Runs of plain pictures of one file, the bulk of a scene of many sprites, take a
// shorter way that puts down exactly what the general walk does: while the frame's last draw has their
// state, each one's quad goes straight onto it.
void FrameBuilder::visitChildren(const std::vector<ObjectPtr>& kids, const Affine& m, float alpha,
                                 int extra) {
  for (size_t i = 0; i < kids.size();) {
    if (!pictureRuns_ || !plainPicture(*kids[i])) {
      visit(*kids[i++], m, alpha, extra);
      continue;
    }
    const PictureFile& file = static_cast<const Image&>(*kids[i]).source.file;
    TexInfo t;
    bool asked = false;  // the texture is asked for when a picture of the run first shows
    float iw = 0, ih = 0;
    bool mayTrim = false;  // whether margins of the picture can be left out of its damage
    FrameCommands& f = *out_;
    for (; i < kids.size(); ++i) {
      const DisplayObject& o = *kids[i];
      if (!o.isVisible) continue;
      if (!plainPicture(o)) break;
      const Image& img = static_cast<const Image&>(o);
      if (img.source.file != file) break;
      const float a = alpha * o.alpha;
      if (a <= 0) continue;
      if (!asked) {
        t = pictureOf(file), asked = true;
        if (t.ok()) {
          iw = 1.0f / static_cast<float>(t.w), ih = 1.0f / static_cast<float>(t.h);
          mayTrim = t.trimmed() && extra < 0;
        }
      }
      if (!t.ok()) continue;
      const Affine mm = m * o.localTransform();
      float xy[8], uv[8];
      pictureQuad(img, t, iw, ih, xy, uv);
      uint8_t blend;
      uint32_t color;
      pictureInk(img, a, extra, blend, color, ink_);
      Bounds visible;
      const bool trim = mayTrim && visibleBox(mm, xy, uv, t, blend, extra, visible);
      quad(mm, xy, uv, color, t, blend, extra, trim ? &visible : nullptr);
      Cmd& last = f.cmds.back();
      // The pictures after it join the draw it went to while nothing else comes between.
      if (sameState(last, t, blend, extra) && f.verts.size() % 4 == 0)
        i = joinRun(kids, i + 1, m, alpha, extra, file, t, iw, ih, mayTrim, blend, last) - 1;
    }
  }
}

size_t FrameBuilder::joinRun(const std::vector<ObjectPtr>& kids, size_t i, const Affine& parent, float alpha,
                             int extra, const PictureFile& file, const TexInfo& tex, float iw, float ih,
                             bool mayTrim, uint8_t blend, Cmd& c) {
  FrameCommands& f = *out_;
  // Kept in locals: the vertices written could otherwise alias them, and each would be read again.
  const Affine m = parent;
  const TexInfo t = tex;
  Ink ink = ink_;
  Bounds drawn = c.box;
  int objects = 0;
  // The fields the run reads lie on several cache lines of each picture, which after a frame's wait for
  // the rasteriser are seldom still cached: they are asked for a few pictures ahead. They span a picture
  // from its placement to its corner offsets (its kind and flags between), and all its lines there are
  // read; where that span lies is found once, from the first picture drawn this way.
  if (lineCount_ == 0) {
    const auto& shown = static_cast<const Image&>(*kids[i - 1]);
    const auto* base = reinterpret_cast<const char*>(&shown);
    const auto at = [&](const void* field) { return static_cast<const char*>(field) - base; };
    const ptrdiff_t from = std::min(at(&shown.x), at(&shown.source)),
                    to = std::max(at(&shown.cornerOffsets + 1), at(&shown.source + 1));
    for (ptrdiff_t d = from; d < to - 1 && lineCount_ + 1 < pictureLines_.size(); d += 64)
      pictureLines_[lineCount_++] = d;
    pictureLines_[lineCount_++] = to - 1;
  }
  const auto lines = pictureLines_;
  const size_t lineCount = lineCount_;
  constexpr size_t kAhead = 12;
  constexpr size_t kBlock = 256;  // quads given room at a time
  for (bool more = true; more && i < kids.size();) {
    FrameCommands::Vertex* q = f.verts.room(4 * kBlock);
    const auto first = static_cast<uint32_t>(f.verts.size());
    uint32_t n = 0;
    for (; i < kids.size() && n < kBlock; ++i) {
      if (i + kAhead < kids.size()) {
        const auto* next = reinterpret_cast<const char*>(kids[i + kAhead].get());
        for (size_t k = 0; k < lineCount; ++k) __builtin_prefetch(next + lines[k]);
      }
      const DisplayObject& o = *kids[i];
      if (!o.isVisible) continue;
      const Image& img = static_cast<const Image&>(o);
      if (!plainPicture(o) || img.source.file != file) {
        more = false;
        break;
      }
      const float a = alpha * o.alpha;
      if (a <= 0) continue;
      const Affine mm = m * o.localTransform();
      const QuadLanes lanes = pictureLanes(img, t, iw, ih);
      uint8_t b;
      uint32_t color;
      pictureInk(img, a, extra, b, color, ink);
      if (b != blend) {
        more = false;
        break;
      }
      // The four corners placed at once, each lane as the general walk places one.
      const Quad4 px = mm.a * lanes.x + mm.c * lanes.y + mm.tx, py = mm.b * lanes.x + mm.d * lanes.y + mm.ty;
      const Quad4 xy01 = __builtin_shufflevector(px, py, 0, 4, 1, 5),
                  xy23 = __builtin_shufflevector(px, py, 2, 6, 3, 7);
      const Quad4 corner[4] = {__builtin_shufflevector(xy01, lanes.uvA, 0, 1, 4, 5),
                               __builtin_shufflevector(xy01, lanes.uvA, 2, 3, 6, 7),
                               __builtin_shufflevector(xy23, lanes.uvB, 0, 1, 4, 5),
                               __builtin_shufflevector(xy23, lanes.uvB, 2, 3, 6, 7)};
      Bounds box = Bounds::empty();
      for (int k = 0; k < 4; ++k) {
        std::memcpy(&q[k], &corner[k], sizeof corner[k]);  // x, y, u, v
        q[k].color = color;
        box.add(px[k], py[k]);
      }
      q += 4;
      // Chosen by a branch, not by reference: the box stays in registers.
      Bounds visible;
      bool trimmed = false;
      if (mayTrim) {
        float xy[8], uv[8];
        unpack(lanes, xy, uv);
        trimmed = visibleBox(mm, xy, uv, t, b, extra, visible);
      }
      if (trimmed)
        drawn.add(visible);
      else
        drawn.add(box);
      ++n;
    }
    f.verts.grow(4 * size_t(n));
    objects += static_cast<int>(n);
    if (c.list < 0 && (c.quads == 0 || c.quadFrom + c.quads * 4 == first)) {
      if (c.quads == 0) c.quadFrom = first;
      c.quads += n;
    } else {
      for (uint32_t k = 0; k < n; ++k) f.addQuad(c, first + 4 * k);
    }
  }
  c.box = drawn;
  f.objectsDrawn += objects;
  ink_ = ink;
  return i;
}

void FrameBuilder::drawText(const Text& txt, const Affine& m, float alpha, int extra) {
  if (txt.text().empty()) return;
  const TexInfo t = res_.text(txt, pxScale_);
  if (!t.ok() || t.w <= 0 || t.h <= 0) return;
  extra = effectExtra(txt, m, extra);
  const Bounds b = txt.localBounds();
  const float w = static_cast<float>(t.w) / pxScale_, h = static_cast<float>(t.h) / pxScale_;
  const float x0 = b.xMin + (b.width() - w) / 2, y0 = b.yMin + (b.height() - h) / 2;
  const float xy[8] = {x0, y0, x0, y0 + h, x0 + w, y0 + h, x0 + w, y0};
  const float uv[8] = {0, 0, 0, 1, 1, 1, 1, 0};
  quad(m, xy, uv, premul(txt.fill, alpha), t, blendOf(txt.blendMode, inCanvas_), extra);
}

// A band of the stroke's width centred on a closed outline; textured along its length when it names a
// picture.
void FrameBuilder::drawStroke(const Affine& m, const std::vector<float>& pts, const Stroke& st, float alpha,
                              uint8_t blend, int extra) {
  if (pts.size() < 4 || st.width <= 0) return;
  TexInfo tex = white_;
  float repeatLen = 0;
  if (!st.textureFile.empty()) {
    const TexInfo t = res_.picture(st.textureFile, true);
    if (t.ok()) {
      tex = t;
      repeatLen = st.width * static_cast<float>(t.w) / static_cast<float>(std::max(1, t.h));
    }
  }
  tess::strokeBand(pts, st.width, band_);
  const uint32_t color = premul(st.color, alpha);
  for (const tess::StrokeQuad& q : band_) {
    const float ua = repeatLen > 0 ? q.from / repeatLen : 0.5f, ub = repeatLen > 0 ? q.to / repeatLen : 0.5f;
    const float uv[8] = {ua, 0, ua, 1, ub, 1, ub, 0};
    quad(m, q.xy, uv, color, tex, blend, extra);
  }
}

void FrameBuilder::drawShape(const Shape& s, const Affine& m, float alpha, int extra) {
  const uint8_t blend = blendOf(s.blendMode, inCanvas_);
  const int fillExtra = effectExtra(s, m, extra);
  const bool showFill = s.fill.a > 0 || s.gradient;
  const Bounds b = s.localBounds();
  const float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));  // pixels per local unit
  switch (s.kind()) {
    case Kind::Rect:
      if (showFill) {
        const float xy[8] = {b.xMin, b.yMin, b.xMin, b.yMax, b.xMax, b.yMax, b.xMax, b.yMin};
        const float uv[8] = {0, 0, 0, 1, 1, 1, 1, 0};
        quad(m, xy, uv, premul(s.fill, alpha), white_, blend, fillExtra);
      }
      if (hasStroke(s)) {
        tess::roundedOutline(b, 0, 0, scratch_);
        drawStroke(m, scratch_, s.stroke, alpha, blend, extra);
      }
      break;
    case Kind::RoundedRect: {
      const float r = static_cast<const RoundedRect&>(s).cornerRadius;
      tess::roundedOutline(b, r, std::clamp(static_cast<int>(r * scale / 2), 3, 16), scratch_);
      if (showFill) {
        tess::fan(scratch_.size() / 2, tri_);
        triangles(m, scratch_, tri_, premul(s.fill, alpha), blend, fillExtra);
      }
      if (hasStroke(s)) drawStroke(m, scratch_, s.stroke, alpha, blend, extra);
      break;
    }
    case Kind::Circle: {
      const float r = static_cast<const Circle&>(s).radius;
      tess::circleOutline(r, std::clamp(static_cast<int>(r * scale), 12, 96), scratch_);
      if (showFill) {
        tess::fan(scratch_.size() / 2, tri_);
        triangles(m, scratch_, tri_, premul(s.fill, alpha), blend, fillExtra);
      }
      if (hasStroke(s)) drawStroke(m, scratch_, s.stroke, alpha, blend, extra);
      break;
    }
    case Kind::Polygon: {
      const auto& pts = static_cast<const Polygon&>(s).points();
      // The vertices are about the box middle; the anchor moves them like the bounds.
      const float dx = b.xMin + b.width() / 2, dy = b.yMin + b.height() / 2;
      scratch_.assign(pts.begin(), pts.end());
      for (size_t i = 0; i + 1 < scratch_.size(); i += 2) scratch_[i] += dx, scratch_[i + 1] += dy;
      if (showFill) {
        tess::triangulate(scratch_, tri_);
        triangles(m, scratch_, tri_, premul(s.fill, alpha), blend, fillExtra);
      }
      if (hasStroke(s)) drawStroke(m, scratch_, s.stroke, alpha, blend, extra);
      break;
    }
    default:
      break;
  }
}

void FrameBuilder::drawSnapshot(const Snapshot& snap, const Affine& m, float alpha, int extra) {
  const int pw = std::max(1, static_cast<int>(std::ceil(snap.width() * pxScale_)));
  const int ph = std::max(1, static_cast<int>(std::ceil(snap.height() * pxScale_)));
  FrameResources::Canvas& cv = res_.canvas(snap, pw, ph);
  if (!cv.tex.ok()) return;
  if (snap.pendingRedraws() > 0 || !cv.drawn) {
    Cmd begin;
    begin.op = Cmd::BeginTarget;
    begin.fbo = cv.fbo;
    begin.tw = pw, begin.th = ph;
    begin.clear = snap.discardPending() || !cv.drawn;
    begin.box = {0, 0, static_cast<float>(pw), static_cast<float>(ph)};
    const Color& c = snap.clearColor;
    begin.cc[0] = c.r * c.a, begin.cc[1] = c.g * c.a, begin.cc[2] = c.b * c.a, begin.cc[3] = c.a;
    out_->cmds.push_back(begin);
    const bool saveOn = scissorOn_, saveCanvas = inCanvas_;
    const int save[4] = {sc_[0], sc_[1], sc_[2], sc_[3]};
    const int saveStencil = stencil_, saveH = targetH_;
    scissorOn_ = false, stencil_ = 0, targetH_ = ph, inCanvas_ = true;
    // The canvas group's origin is the picture's centre.
    const Affine root{pxScale_, 0, 0, pxScale_, static_cast<float>(pw) / 2, static_cast<float>(ph) / 2};
    if (snap.pendingRedraws() > 0) visit(*snap.canvas(), root, 1.0f, -1);
    scissorOn_ = saveOn, inCanvas_ = saveCanvas, stencil_ = saveStencil, targetH_ = saveH;
    std::copy(save, save + 4, sc_);
    Cmd end;
    end.op = Cmd::EndTarget;
    out_->cmds.push_back(end);
    cv.drawn = true;
    cv.tex.version = res_.freshVersion();
    const_cast<Snapshot&>(snap).redrawn();
  }
  extra = effectExtra(snap, m, extra);
  const Bounds b = snap.localBounds();
  const float xy[8] = {b.xMin, b.yMin, b.xMin, b.yMax, b.xMax, b.yMax, b.xMax, b.yMin};
  // Canvas pictures are drawn y-up: their top row is at v = 1.
  const float uv[8] = {0, 1, 0, 0, 1, 0, 1, 1};
  quad(m, xy, uv, premul(snap.fill, alpha), cv.tex, blendOf(snap.blendMode, inCanvas_), extra);
}

// ---- After loading ------------------------------------------------------------------------------------

void FrameBuilder::dropFailed(FrameCommands& frame, const std::unordered_map<uint32_t, bool>& failed,
                              uint32_t white) {
  if (failed.empty()) return;
  for (auto& e : frame.extras)
    if ((e.flags & FrameCommands::kMask) && failed.count(e.maskTex)) {
      e.flags &= ~FrameCommands::kMask;
      e.maskTex = 0;
    }
  for (auto& c : frame.cmds) {
    if (c.op != Cmd::Draw) continue;
    if (c.extra >= 0) c.flags = frame.extras[static_cast<size_t>(c.extra)].flags;
    const auto it = failed.find(c.tex);
    if (it == failed.end()) continue;
    // A stroke's tiled picture that failed leaves the stroke in its colour (white ignores the
    // coordinates); any other draw of a failed picture shows nothing.
    if (it->second)
      c.tex = white;
    else
      frame.clearIndices(c);
  }
}

void FrameBuilder::dropCovered(FrameCommands& frame, int w, int h) {
  constexpr size_t kCovers = 4;  // the largest few opaque pictures found so far (later in the frame)
  std::vector<std::pair<PixelRect, uint32_t>> covers;
  std::vector<uint32_t> screen;
  DamageTracker::screenCommands(frame, screen);
  for (size_t k = screen.size(); k-- > 0;) {
    Cmd& c = frame.cmds[screen[k]];
    if (c.op != Cmd::Draw || !frame.draws(c)) continue;
    if (!covers.empty()) {
      const PixelRect px = DamageTracker::pixelsOf(c, w, h);
      if (std::any_of(covers.begin(), covers.end(), [&](const auto& r) { return px.inside(r.first); })) {
        c.covered = true;
        continue;
      }
    }
    const PixelRect cover = DamageTracker::coverOf(frame, c, w, h);
    if (cover.area() < int64_t(w) * h / 16) continue;
    covers.emplace_back(cover, screen[k]);
    std::sort(covers.begin(), covers.end(),
              [](const auto& a, const auto& b) { return a.first.area() > b.first.area(); });
    if (covers.size() > kCovers) covers.pop_back();
  }
}

void FrameBuilder::uncover(FrameCommands& frame, const std::unordered_map<uint32_t, bool>& failed) {
  if (failed.empty()) return;
  // Which cover hid what is not kept: whatever any cover hid shows again, and is covered anew by the
  // covers that did load next frame.
  for (auto& c : frame.cmds) c.covered = false;
}

void FrameBuilder::texturesDrawn(const FrameCommands& frame, std::unordered_set<uint32_t>& out) {
  out.clear();
  for (const auto& c : frame.cmds) {
    if (c.op != Cmd::Draw || !frame.draws(c)) continue;
    out.insert(c.tex);
    if (c.extra >= 0) {
      const Extra& e = frame.extras[static_cast<size_t>(c.extra)];
      if (e.flags & FrameCommands::kMask) out.insert(e.maskTex);
    }
  }
}

void FrameBuilder::picturesInUse(const DisplayObject& o, std::unordered_set<std::string>& out) {
  if (o.mask && !o.mask->file.empty()) out.insert(o.mask->file);
  switch (o.kind()) {
    case Kind::Group:
    case Kind::Container:
      for (const auto& c : static_cast<const Group&>(o).children()) picturesInUse(*c, out);
      break;
    case Kind::Image:
    case Kind::Sprite:
      if (!static_cast<const Image&>(o).source.file.empty())
        out.insert(static_cast<const Image&>(o).source.file);
      break;
    case Kind::Rect:
    case Kind::RoundedRect:
    case Kind::Circle:
    case Kind::Polygon: {
      const Stroke& st = static_cast<const Shape&>(o).stroke;
      if (!st.textureFile.empty()) out.insert(st.textureFile);
      break;
    }
    case Kind::Snapshot:
      picturesInUse(*static_cast<const Snapshot&>(o).canvas(), out);
      break;
    case Kind::Text:
      break;
  }
}

}  // namespace eng
