// A sprite-sheet data module: which rectangle of a packed picture is which named frame. A class that draws
// from a sheet loads the picture once with `loadSheet` and makes each image by frame name:
//
//   const game::LoadedSheet fx = game::loadSheet(display, game::sheets::FX());
//   auto heart = fx.newImage(display, group, "heart");  // null, after a console line, for an unknown name
//
// or by number with `getFrameIndex` and the engine's `makeFrameImage` (`sheetlayout::frameNumber` gives the
// number while compiling, so a misspelt name stops the build). The engine picks the picture's
// "-hd" variant where the screen asks for it (and for "-ipadhd", which the sheets do not have) and scales
// the rectangles, so the base module serves every screen; the "-hd" twin modules describe the "-hd"
// picture itself, in its own pixels.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/Display.h"
#include "engine/display/Image.h"
#include "game/Assets/GameSheets.h"

namespace game {

class SheetModule {
 public:
  // The sheet of the layout at `scale` (1 for the base module, 2 for its "-hd" twin).
  SheetModule(const sheetlayout::SheetView& layout, int scale,
              std::vector<eng::SpriteSequence> sequences = {});

  // The frames in index order, rectangles in the picture's units, and the picture's content size.
  struct Sheet {
    std::vector<eng::SheetFrame> frames;
    float sheetContentWidth = 0, sheetContentHeight = 0;
  };

  const std::string& name() const { return name_; }
  // The picture's path under the resource directory.
  const std::string& image() const { return image_; }
  const Sheet& getSheet() const { return sheet_; }
  // Frame name -> index from 1. Names are case-sensitive.
  const std::map<std::string, size_t, std::less<>>& frameIndex() const { return frameIndex_; }
  // The index from 1, or 0 for a name the sheet does not have (`newImage` says so on the console).
  size_t getFrameIndex(std::string_view frame) const;
  bool hasFrame(std::string_view frame) const { return frameIndex_.find(frame) != frameIndex_.end(); }
  // The sprite sequences over the sheet's frames (the effects sheet's "explodeOut"); empty for the others.
  const std::vector<eng::SpriteSequence>& getSequenceData() const { return sequences_; }

 private:
  std::string name_, image_;
  Sheet sheet_;
  std::map<std::string, size_t, std::less<>> frameIndex_;
  std::vector<eng::SpriteSequence> sequences_;
};

// A module with its picture loaded as an engine sheet (null when the picture is missing, after the
// engine's console line; every maker then answers null).
struct LoadedSheet {
  const SheetModule* module = nullptr;
  eng::SheetPtr sheet;

  explicit operator bool() const { return module && sheet; }
  // The frame at its untrimmed size, or null for a name the sheet does not have.
  std::shared_ptr<eng::Image> newImage(eng::Display& display, eng::Group* parent,
                                       std::string_view frame) const;
  // A sprite over the sheet with the module's sequences.
  std::shared_ptr<eng::Sprite> newSprite(eng::Display& display, eng::Group* parent) const;
};

LoadedSheet loadSheet(eng::Display& display, const SheetModule& module);

}  // namespace game
