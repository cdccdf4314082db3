// What changed on the screen between two frames, found by comparing their command lists. Commands are
// aligned in order (a command kept, shown, hidden or moved in the list is found as such); the pixels of
// every command that is in one frame and not the other are damaged. A pixel outside the damage is touched
// by the same commands, with the same vertices, textures and state, in the same order, in both frames,
// so it keeps its colour. Commands drawn into canvases are not compared: a canvas drawn again gives the
// draw that shows it a new texture version, and that draw is damaged.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/FrameCommands.h"
#include "engine/render/Renderer.h"

namespace eng {

struct SolidTexels;

class DamageTracker {
 public:
  // At most this many rectangles; more are merged, the pair that grows least first.
  static constexpr size_t kMaxRects = 8;

  // Compares `cur` with `prev` on a `w` x `h` target. Returns false when everything must be drawn (the
  // lists cannot be aligned cheaply, or the damage covers most of the target); else `out` holds the
  // damaged rectangles, disjoint, empty when nothing changed.
  bool compare(const FrameCommands& prev, const FrameCommands& cur, int w, int h,
               std::vector<PixelRect>& out);

  // Whether command `i` of `a` and command `j` of `b` put the same pixels on the target.
  static bool same(const FrameCommands& a, size_t i, const FrameCommands& b, size_t j);
  // The commands drawn on the target itself (not into canvases), in order.
  static void screenCommands(const FrameCommands& f, std::vector<uint32_t>& out);
  // The target pixels a command may touch, rounded out and clipped to the target; empty when none.
  static PixelRect pixelsOf(const FrameCommands::Cmd& c, int w, int h);
  // The pixels an opaque draw surely writes whatever lay there: one unturned quad without blending, whose
  // pixel centres lie strictly inside it, within its clip and the target. Empty for any other command.
  static PixelRect coverOf(const FrameCommands& f, const FrameCommands::Cmd& c, int w, int h);
  // Whether a draw surely writes every pixel of `r` whatever lay there: an opaque one that covers it, or
  // one unturned quad of a picture at full alpha, blended normally and without effects, whose texels that
  // filtering reaches from the pixels of `r` are all wholly opaque (`solid`: the picture's).
  static bool hides(const FrameCommands& f, const FrameCommands::Cmd& c, const PixelRect& r, int w, int h,
                    const SolidTexels* solid);
  // Of each of `rects`, the last command drawn on the target that hides all of it, so that what is drawn
  // there before it is never seen; kNone where none does, and everywhere in frames that clip with the
  // stencil. `solid` gives a texture's opaque texels, or nothing.
  static constexpr uint32_t kNone = UINT32_MAX;
  static void lastHiding(const FrameCommands& f, const std::vector<PixelRect>& rects, int w, int h,
                         const std::function<const SolidTexels*(uint32_t tex)>& solid,
                         std::vector<uint32_t>& out);

 private:
  uint64_t key(const FrameCommands& f, size_t i) const;
  void add(const FrameCommands& f, uint32_t i, int w, int h);
  // Whether the middles (from `p`, `n` and `m` long) surely damage more than the share drawn whole.
  bool surelyMostOfTarget(const FrameCommands& prev, const FrameCommands& cur, size_t p, size_t n, size_t m,
                          int w, int h);

  // Whether the middles, both `n` long from `p`, are aligned place by place; if so `rects_` holds their
  // damage. Called once surelyMostOfTarget has filled the key sets.
  bool alignedInPlace(const FrameCommands& prev, const FrameCommands& cur, size_t p, size_t n, int w, int h);

  // The keys of a middle of one list, for asking whether the other middle holds a key.
  class KeySet {
   public:
    void fill(const uint64_t* keys, size_t n);
    bool has(uint64_t key) const;

   private:
    std::vector<uint64_t> slots_;  // open addressing; 0 is a free slot
    size_t mask_ = 0;
    bool zero_ = false;  // whether the key 0 is among them
  };

  std::vector<uint32_t> a_, b_;
  std::vector<uint64_t> ka_, kb_;
  // The list `b_` and `kb_` were made from, as it was then: the next frame is compared against it, and its
  // commands are not listed and keyed again.
  uint64_t keyedSerial_ = 0;
  std::vector<uint16_t> table_;
  std::vector<PixelRect> rects_;
  KeySet keysA_, keysB_;
  std::vector<PixelRect> sure_;
  std::vector<uint8_t> grid_;
};

// Merges overlapping rectangles, and near ones where the merge adds little area, until at most `max` are
// left. The result covers every pixel of the input.
void mergeRects(std::vector<PixelRect>& rects, size_t max);

}  // namespace eng
