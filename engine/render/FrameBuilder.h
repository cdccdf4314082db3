// The walk that turns the display tree into a frame's commands, on the CPU only. It culls what does not
// show (hidden, fully transparent, clipped away by a container), transforms to target pixels, tessellates
// shapes, and merges each draw into an earlier one when texture, blend, effect and clip agree and nothing
// drawn between them overlaps it. Textures come from the renderer's resources through a small interface,
// so the walk runs without GL in tests.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/display/Group.h"
#include "engine/render/FrameCommands.h"
#include "engine/render/Tessellate.h"

namespace eng {

class Image;
class PictureFile;
class Text;
class Shape;
class Snapshot;
class Container;
struct Stroke;

// A texture as the walk sees it: its name, size in pixels and which content it holds. Name 0: none
// (the picture could not be read); nothing is drawn with it.
struct TexInfo {
  uint32_t id = 0;
  int w = 0, h = 0;
  uint64_t version = 0;
  // The part of the picture that is not wholly transparent, with the texel around it that filtering
  // reaches, as fractions of its width and height (all of it until its pixels are known).
  float visU0 = 0, visV0 = 0, visU1 = 1, visV1 = 1;
  bool ok() const { return id != 0; }
  bool trimmed() const { return visU0 > 0 || visV0 > 0 || visU1 < 1 || visV1 < 1; }
};

class FrameResources {
 public:
  virtual ~FrameResources() = default;
  // A 1 x 1 white texture, for shapes.
  virtual uint32_t white() = 0;
  // The texture of a picture file, `repeat` for one tiled along strokes. Its size is known when the walk
  // meets it; its pixels may arrive after the walk (see FrameBuilder::dropFailed).
  virtual TexInfo picture(const std::string& file, bool repeat) = 0;
  // A text's coverage at `pxScale` pixels per content unit.
  virtual TexInfo text(const Text& t, float pxScale) = 0;
  // The picture a snapshot draws into, `pw` x `ph` pixels; `drawn` is false until its first drawing.
  struct Canvas {
    uint32_t fbo = 0;
    TexInfo tex;
    bool drawn = false;
  };
  virtual Canvas& canvas(const Snapshot& s, int pw, int ph) = 0;
  // A content version no texture had before, for a canvas drawn again: a frame that shows it then
  // differs from the last wherever it shows, even on a texture name given back and made anew.
  virtual uint64_t freshVersion() { return ++lastVersion_; }

 private:
  uint64_t lastVersion_ = uint64_t(1) << 56;
};

class FrameBuilder {
 public:
  explicit FrameBuilder(FrameResources& resources) : res_(resources) {}

  // Walks `root` into `out` (cleared first): `pxScale` pixels per content unit, the target `targetH`
  // pixels high. Snapshots with redraws pending are drawn into their canvases, and told so.
  // `originX`, `originY`: where content's (0, 0) lies on the target, in pixels.
  void build(const DisplayObject& root, float pxScale, int targetH, FrameCommands& out, float originX = 0,
             float originY = 0);

  // Runs of plain pictures of one file (no turn, mask or fill effect of their own) take a shorter way
  // through the walk that puts down the same commands; off, every object takes the general way (for
  // comparing the two).
  void setPictureRuns(bool on) { pictureRuns_ = on; }

  // Once the pictures met have loaded: draws with a texture whose picture failed are dropped, masks
  // that failed are left off, and strokes whose tiled picture failed are drawn in their plain colour.
  // `failed` maps each failed texture name to whether it was a tiled (stroke) picture.
  static void dropFailed(FrameCommands& frame, const std::unordered_map<uint32_t, bool>& failed,
                         uint32_t white);

  // Draws on the target (not in canvases) that a later opaque picture covers whole leave their pixels to
  // it: they are marked covered, so they cost nothing (their pictures need not even be read) and change
  // nothing when they move. The target is `w` x `h`.
  static void dropCovered(FrameCommands& frame, int w, int h);
  // Some pictures failed to load, a cover among them perhaps: nothing stays covered.
  static void uncover(FrameCommands& frame, const std::unordered_map<uint32_t, bool>& failed);
  // The picture textures the frame's drawn commands sample (their own and their masks').
  static void texturesDrawn(const FrameCommands& frame, std::unordered_set<uint32_t>& out);

  // Every picture file the objects under `root` use, shown or not (pictures, sheets, masks, stroke
  // pictures, the canvases of snapshots).
  static void picturesInUse(const DisplayObject& root, std::unordered_set<std::string>& out);

  // The scissor box of an unturned container, in target pixels (y up), within the box in force when
  // `clipOn`; false when nothing of it is left.
  static bool scissorOf(const Container& c, const Affine& m, bool clipOn, const int clip[4], int clipH,
                        int out[4]);

 private:
  using Cmd = FrameCommands::Cmd;
  using Extra = FrameCommands::Extra;

  void visit(const DisplayObject& o, const Affine& parent, float parentAlpha, int extra);
  void visitContainer(const Container& c, const Affine& m, float alpha, int extra);
  void visitChildren(const std::vector<ObjectPtr>& kids, const Affine& m, float alpha, int extra);
  [[gnu::always_inline]] static void pictureQuad(const Image& img, const TexInfo& t, float iw, float ih,
                                                 float xy[8], float uv[8]);
  // The last tint and alpha packed: runs of sprites share them, and pack their colour once.
  struct Ink {
    Color fill{-1, -1, -1, -1};
    float alpha = -1;
    uint32_t packed = 0;
  };
  [[gnu::always_inline]] void pictureInk(const Image& img, float alpha, int extra, uint8_t& blend,
                                         uint32_t& color, Ink& ink) const;
  // Takes the plain pictures of `file` from `kids[i]` on into the frame's last draw `c`, which is of
  // their texture `t` and `blend`, and returns the first child it leaves to the general walk.
  size_t joinRun(const std::vector<ObjectPtr>& kids, size_t i, const Affine& parent, float alpha, int extra,
                 const PictureFile& file, const TexInfo& t, float iw, float ih, bool mayTrim, uint8_t blend,
                 Cmd& c);
  void drawImage(const Image& img, const Affine& m, float alpha, int extra);
  void drawText(const Text& txt, const Affine& m, float alpha, int extra);
  void drawShape(const Shape& s, const Affine& m, float alpha, int extra);
  void drawStroke(const Affine& m, const std::vector<float>& pts, const Stroke& st, float alpha,
                  uint8_t blend, int extra);
  void drawSnapshot(const Snapshot& snap, const Affine& m, float alpha, int extra);

  int effectExtra(const DisplayObject& o, const Affine& m, int inherited);
  int maskExtra(const DisplayObject& o, const Affine& m, int inherited);
  Affine fragToPixels() const { return {1, 0, 0, -1, 0, static_cast<float>(targetH_)}; }

  bool sameState(const Cmd& c, const TexInfo& tex, uint8_t blend, int extra) const;
  Cmd& draw(const TexInfo& tex, uint8_t blend, int extra, const Bounds& box);
  void quad(const Affine& m, const float* xy, const float* uv, uint32_t color, const TexInfo& tex,
            uint8_t blend, int extra, const Bounds* box = nullptr);
  // The target pixels a picture's unturned rectangle can change: where its texels are not wholly
  // transparent, for the blends under which such a texel leaves the target as it is. False when that is
  // the whole quad.
  static bool visibleBox(const Affine& m, const float* xy, const float* uv, const TexInfo& t, uint8_t blend,
                         int extra, Bounds& box);
  void triangles(const Affine& m, const std::vector<float>& pts, const std::vector<uint32_t>& tris,
                 uint32_t color, uint8_t blend, int extra);
  Cmd clipCmd(Cmd::Op op, int level) const;
  const TexInfo& pictureOf(const std::string& file);

  FrameResources& res_;
  bool pictureRuns_ = true;
  FrameCommands* out_ = nullptr;
  float pxScale_ = 1;  // pixels per content unit of the target being drawn
  int targetH_ = 0;
  bool scissorOn_ = false;
  int sc_[4]{};
  int stencil_ = 0;
  bool inCanvas_ = false;
  TexInfo white_;
  // The last picture asked for: runs of sprites of one sheet ask once.
  const std::string* lastFile_ = nullptr;
  TexInfo lastTex_;
  Ink ink_;
  // Where in a picture the cache lines a run of them reads lie, from its start: one place on each.
  std::array<ptrdiff_t, 8> pictureLines_{};
  size_t lineCount_ = 0;
  std::vector<float> scratch_;
  std::vector<uint32_t> tri_;
  std::vector<tess::StrokeQuad> band_;
};

}  // namespace eng
