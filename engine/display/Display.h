// Makes display objects: pictures from the resource or temporary directory in the variant the screen
// needs, sheets, sprites, texts and shapes. Each maker takes the parent (nullptr = the stage) and
// returns null for a picture that cannot be found, after printing a line. Pictures and sprites are laid
// out one after another in the order they are made (ObjectPool), so a frame's walk over a scene of
// many reads them in a few pages.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/ImageInfo.h"
#include "engine/display/Shapes.h"
#include "engine/display/Snapshot.h"
#include "engine/display/Text.h"
#include "engine/io/Files.h"

namespace eng {

class Console;

class Display {
 public:
  Display(Stage& stage, const Screen& screen, const Files& files, Console& console,
          std::shared_ptr<TextMeasurer> measurer);

  std::shared_ptr<Group> makeGroup(Group* parent = nullptr);
  std::shared_ptr<Container> makeContainer(Group* parent, float w, float h);
  // At the picture's natural size (its base file's pixels, one per content unit).
  std::shared_ptr<Image> makeImage(Group* parent, const std::string& path, Dir dir = Dir::Resource);
  // Stretched to w x h.
  std::shared_ptr<Image> makeImage(Group* parent, const std::string& path, float w, float h,
                                   Dir dir = Dir::Resource);
  SheetPtr makeSheet(const std::string& path, std::vector<SheetFrame> frames, float contentW, float contentH);
  // Frame by 1-based index, at its untrimmed size or at w x h.
  std::shared_ptr<Image> makeFrameImage(Group* parent, const SheetPtr& sheet, size_t index1);
  std::shared_ptr<Image> makeFrameImage(Group* parent, const SheetPtr& sheet, size_t index1, float w,
                                        float h);
  std::shared_ptr<Sprite> makeSprite(Group* parent, const SheetPtr& sheet, std::vector<SpriteSequence> seqs);
  std::shared_ptr<Text> makeText(Group* parent, TextStyle style);
  std::shared_ptr<Text> makeText(Group* parent, const std::string& text, float x, float y,
                                 const std::string& font, float size);
  std::shared_ptr<Rect> makeRect(Group* parent, float x, float y, float w, float h);
  std::shared_ptr<RoundedRect> makeRoundedRect(Group* parent, float x, float y, float w, float h,
                                               float radius);
  std::shared_ptr<Circle> makeCircle(Group* parent, float x, float y, float radius);
  std::shared_ptr<Polygon> makePolygon(Group* parent, float x, float y, const std::vector<float>& vertices);
  std::shared_ptr<Snapshot> makeSnapshot(Group* parent, float w, float h);
  // A greyscale mask picture, sized in content units.
  std::optional<Mask> makeMask(const std::string& path, Dir dir = Dir::Resource);

  // Full path of a name in a directory.
  std::string pathOf(const std::string& name, Dir dir) const;
  // The file to load for a picture at the screen's density, and the picture's size in content units.
  // An opaque picture may be stored as a JPEG under its name with ".jpg" for ".png"; of its variants the
  // one nearest the size it is drawn at (`drawnWidth` content units; 0: not known) is taken, enlarged by
  // 1.3 at most.
  struct Resolved {
    std::string file;
    PixelSize filePixels;
    float width = 0, height = 0;
  };
  std::optional<Resolved> resolve(const std::string& path, Dir dir, float drawnWidth = 0);
  const std::shared_ptr<TextMeasurer>& measurer() const { return measurer_; }
  // Texts made from now on are measured by `m` (the fixed metrics when null).
  void setMeasurer(std::shared_ptr<TextMeasurer> m);
  Stage& stage() { return stage_; }
  // Where the display says what it could not make.
  Console& console() { return console_; }
  // Moves every playing sprite to its frame for this time.
  void updateSprites(double nowMs);
  // Whether a sprite in the tree is playing, and so needs every frame (a paused one too: it counts the
  // time it holds frame by frame).
  bool spritesPlaying() const;

 private:
  Resolved nearest(const std::string& base, const PixelSize& baseSize, float drawnWidth);
  std::shared_ptr<Image> imageOf(Group* parent, Resolved& r, float w, float h);
  Group* parentOr(Group* g) { return g ? g : &stage_; }
  template <class T>
  std::shared_ptr<T> adopt(Group* parent, std::shared_ptr<T> obj);
  std::optional<PixelSize> sizeOf(const std::string& file);

  Stage& stage_;
  const Screen& screen_;
  const Files& files_;
  Console& console_;
  std::shared_ptr<TextMeasurer> measurer_;
  std::unordered_map<std::string, std::optional<PixelSize>> sizeCache_;
  std::vector<std::weak_ptr<Sprite>> sprites_;
};

}  // namespace eng
