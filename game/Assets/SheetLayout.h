// The layout of a packed sprite sheet as plain data: each frame's name, its untrimmed size and the box its
// pixels fill, and the shelf packer that places the frames in the picture. The resource generator draws and
// packs the sheets from these tables and the game's sheet modules read their frames from the same tables,
// so a frame's name, place and size are one fact on both sides. Nothing here knows the engine or the game.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace sheetlayout {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// One frame as the artist gives it: the untrimmed size in base units and, for a trimmed frame, the box of
// its visible pixels inside that size (w == 0: not trimmed, the whole box is packed).
struct FrameSpec {
  std::string_view name;
  int width = 0, height = 0;
  Box trim{};
  constexpr bool trimmed() const { return trim.w > 0 && trim.h > 0; }
  constexpr int packedWidth() const { return trimmed() ? trim.w : width; }
  constexpr int packedHeight() const { return trimmed() ? trim.h : height; }
};

// One frame as packed: its rectangle in the picture (base units) and, when trimmed, the untrimmed size
// and where the rectangle sits inside it.
struct PackedFrame {
  std::string_view name;
  int x = 0, y = 0, width = 0, height = 0;
  bool trimmed = false;
  int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

template <size_t N>
struct Layout {
  std::array<PackedFrame, N> frames{};
  int contentWidth = 0, contentHeight = 0;
};

// Units of transparent space around every frame, so that filtering never mixes two frames.
inline constexpr int kGap = 2;

// Shelf packing: frames taller first (then wider, then in index order) fill rows left to right within
// maxWidth; each row is as tall as its first frame. Frames keep their index order in the result.
template <size_t N>
constexpr Layout<N> pack(const std::array<FrameSpec, N>& specs, int maxWidth) {
  std::array<size_t, N> order{};
  for (size_t i = 0; i < N; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const FrameSpec& fa = specs[a];
    const FrameSpec& fb = specs[b];
    if (fa.packedHeight() != fb.packedHeight()) return fa.packedHeight() > fb.packedHeight();
    if (fa.packedWidth() != fb.packedWidth()) return fa.packedWidth() > fb.packedWidth();
    return a < b;
  });
  Layout<N> out;
  int x = kGap, y = kGap, rowHeight = 0, widest = 0;
  for (size_t i : order) {
    const FrameSpec& f = specs[i];
    if (x > kGap && x + f.packedWidth() + kGap > maxWidth) {
      y += rowHeight + kGap;
      x = kGap;
      rowHeight = 0;
    }
    PackedFrame& p = out.frames[i];
    p.name = f.name;
    p.x = x;
    p.y = y;
    p.width = f.packedWidth();
    p.height = f.packedHeight();
    if (f.trimmed()) {
      p.trimmed = true;
      p.sourceX = f.trim.x;
      p.sourceY = f.trim.y;
      p.sourceWidth = f.width;
      p.sourceHeight = f.height;
    }
    x += f.packedWidth() + kGap;
    widest = std::max(widest, x);
    rowHeight = std::max(rowHeight, f.packedHeight());
  }
  out.contentWidth = widest;
  out.contentHeight = y + rowHeight + kGap;
  return out;
}

}  // namespace sheetlayout
