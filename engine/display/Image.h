// Pictures: a file (or a frame of a sheet) drawn at a size, with tint and corner offsets; sprites play
// frame sequences of a sheet.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/display/Object.h"

namespace eng {

// The full path of a picture file, one string shared by its copies: the pictures cut from one sheet hold
// the same one, and a frame's walk tells them alike without reading the path. Reads as a string.
class PictureFile {
 public:
  PictureFile() = default;
  PictureFile(std::string path)  // NOLINT: a path is a picture file
      : p_(path.empty() ? nullptr : std::make_shared<const std::string>(std::move(path))) {}
  PictureFile(const char* path) : PictureFile(std::string(path)) {}  // NOLINT

  const std::string& str() const { return p_ ? *p_ : none(); }
  operator const std::string&() const { return str(); }  // NOLINT
  bool empty() const { return !p_; }
  size_t size() const { return str().size(); }
  const char* c_str() const { return str().c_str(); }
  size_t find(const std::string& s, size_t from = 0) const { return str().find(s, from); }

  friend bool operator==(const PictureFile& a, const PictureFile& b) {
    return a.p_ == b.p_ || a.str() == b.str();
  }
  friend bool operator==(const PictureFile& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const PictureFile& a, const char* b) { return a.str() == b; }
  friend std::string operator+(const PictureFile& a, const std::string& b) { return a.str() + b; }
  friend std::string operator+(const std::string& a, const PictureFile& b) { return a + b.str(); }
  friend std::ostream& operator<<(std::ostream& os, const PictureFile& f) { return os << f.str(); }

 private:
  static const std::string& none() {
    static const std::string empty;
    return empty;
  }
  std::shared_ptr<const std::string> p_;
};

// Where a picture's pixels come from: a file (full path of the variant in use) and a rectangle of it.
struct TextureSource {
  PictureFile file;
  float srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // pixels of the file; srcW == 0 means the whole file
  int fileW = 0, fileH = 0;                      // pixel size of the file
  // Part of the object's rectangle the pixels fill, as fractions (trimmed frames fill less than all).
  float quadX0 = 0, quadY0 = 0, quadX1 = 1, quadY1 = 1;
};

class Image : public DisplayObject {
 public:
  Image(TextureSource src, float w, float h) : DisplayObject(Kind::Image), source(std::move(src)) {
    width_ = w;
    height_ = h;
  }
  TextureSource source;
  bool opaque = false;  // drawn without blending when it has no transparency and full alpha

  // A picture's size is its own: a frame's walk reads it without a virtual call.
  float width() const final { return width_; }
  float height() const final { return height_; }

  // Per-corner offsets in the order top-left, bottom-left, bottom-right, top-right (x, y each).
  std::array<float, 8> cornerOffsets{};
  void setCornerOffset(int corner, float dx, float dy) {
    if (corner < 0 || corner > 3) return;
    cornerOffsets[corner * 2] = dx;
    cornerOffsets[corner * 2 + 1] = dy;
  }

 protected:
  Image(Kind k, TextureSource src, float w, float h) : DisplayObject(k), source(std::move(src)) {
    width_ = w;
    height_ = h;
  }
};

// A frame of a sheet: position and size in the sheet's content units, with optional trimming.
struct SheetFrame {
  float x = 0, y = 0, width = 0, height = 0;
  // Trimming: the frame's untrimmed size and where the trimmed pixels sit inside it.
  float sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;  // sourceWidth 0 = not trimmed
};

// A picture cut into frames. The frame rectangles are in sheet content units; when a larger variant of the
// picture is in use they are scaled by loaded size / content size.
class ImageSheet {
 public:
  ImageSheet(std::string file, int fileW, int fileH, std::vector<SheetFrame> frames, float contentW,
             float contentH);
  size_t frameCount() const { return frames_.size(); }
  const SheetFrame& frame(size_t index1) const;  // 1-based
  // Untrimmed size of a frame in content units.
  float frameWidth(size_t index1) const;
  float frameHeight(size_t index1) const;
  TextureSource sourceOf(size_t index1) const;
  const std::string& file() const { return file_; }

 private:
  PictureFile file_;
  int fileW_, fileH_;
  std::vector<SheetFrame> frames_;
  float contentW_, contentH_;
};

using SheetPtr = std::shared_ptr<const ImageSheet>;

struct SpriteSequence {
  std::string name;
  std::vector<int> frames;  // 1-based frame numbers of the sheet
  double timeMs = 1000;     // for one whole pass
  int loopCount = 0;        // 0 repeats forever; n plays n passes
};

class Sprite : public Image {
 public:
  Sprite(SheetPtr sheet, std::vector<SpriteSequence> sequences);
  void setSequence(const std::string& name);
  void play(double nowMs);
  void pause();
  bool isPlaying() const { return playing_; }
  int frame() const { return frameIndex_ + 1; }  // 1-based within the sequence
  void setFrame(int index1);
  const std::string& sequence() const { return seq_.name; }
  // Advances to the frame due at `nowMs`; reports each wrap and the end as sprite events. Under a paused
  // group it holds its frame, and the time paused does not count.
  void update(double nowMs);
  using SpriteFn = std::function<void(const SpriteEvent&)>;
  ListenerId addSpriteListener(SpriteFn fn);
  void removeSpriteListener(ListenerId id);

 private:
  void show(int index0);
  SheetPtr sheet_;
  std::vector<SpriteSequence> sequences_;
  SpriteSequence seq_;
  bool playing_ = false;
  double startMs_ = 0;
  double lastMs_ = 0;  // the last update's time
  int frameIndex_ = 0;
  long passes_ = 0;
  std::vector<std::pair<ListenerId, std::shared_ptr<SpriteFn>>> listeners_;
};

}  // namespace eng
