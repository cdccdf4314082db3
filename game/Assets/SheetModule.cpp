// Sheet modules built from the shared layout tables, and the makers of their pictures.
#include "game/Assets/SheetModule.h"

#include "engine/core/Console.h"

namespace game {

namespace {

// Turns a compile-time sheet layout into the engine's frame list and a name lookup, then loads the
// picture and makes images or sprites from it. The constructor fills list and lookup in one pass,
// so a number found by name matches the frame's place in the engine's sheet. Numbers start at 1,
// leaving 0 for an unknown name. Scale 2 puts "-hd" before the last four characters of the path,
// so FX.png becomes FX-hd.png; the path must end in a three-letter extension.
std::string twinPath(std::string_view image, int scale) {
  std::string path(image);
  if (scale == 2) path.insert(path.size() - 4, "-hd");
  return path;
}

}  // namespace

SheetModule::SheetModule(const sheetlayout::SheetView& layout, int scale,
                         std::vector<eng::SpriteSequence> sequences)
    : name_(std::string(layout.module) + (scale == 2 ? "-hd" : "")),
      image_(twinPath(layout.image, scale)),
      sequences_(std::move(sequences)) {
  const auto k = static_cast<float>(scale);
  sheet_.sheetContentWidth = static_cast<float>(layout.contentWidth) * k;
  sheet_.sheetContentHeight = static_cast<float>(layout.contentHeight) * k;
  sheet_.frames.reserve(layout.frames.size());
  for (const sheetlayout::PackedFrame& f : layout.frames) {
    eng::SheetFrame s;
    s.x = static_cast<float>(f.x) * k;
    s.y = static_cast<float>(f.y) * k;
    s.width = static_cast<float>(f.width) * k;
    s.height = static_cast<float>(f.height) * k;
    // Untrimmed frames keep the default source fields. For star-empty at scale 2 the source offset
    // is 4, 4 and the source size 170 by 158.
    if (f.trimmed) {
      s.sourceX = static_cast<float>(f.sourceX) * k;
      s.sourceY = static_cast<float>(f.sourceY) * k;
      s.sourceWidth = static_cast<float>(f.sourceWidth) * k;
      s.sourceHeight = static_cast<float>(f.sourceHeight) * k;
    }
    sheet_.frames.push_back(s);
    // Read after the push, the size is the frame's number from 1: ex1 gets 1, heart 8. A repeated
    // name would keep its first number.
    frameIndex_.emplace(std::string(f.name), sheet_.frames.size());
  }
}

size_t SheetModule::getFrameIndex(std::string_view frame) const {
  const auto it = frameIndex_.find(frame);
  return it != frameIndex_.end() ? it->second : 0;
}

// The result stores the module's address, so the module must outlive it.
LoadedSheet loadSheet(eng::Display& display, const SheetModule& module) {
  const SheetModule::Sheet& s = module.getSheet();
  return {&module, display.makeSheet(module.image(), s.frames, s.sheetContentWidth, s.sheetContentHeight)};
}

std::shared_ptr<eng::Image> LoadedSheet::newImage(eng::Display& display, eng::Group* parent,
                                                  std::string_view frame) const {
  if (!module) return nullptr;
  const size_t index = module->getFrameIndex(frame);
  if (index == 0)
    display.console().fault("WARNING: sheet " + module->name() + " has no frame '" + std::string(frame) +
                            "'");
  // An unknown name is reported even without a picture; a known name without one gives null with
  // no message from here.
  if (index == 0 || !sheet) return nullptr;
  return display.makeFrameImage(parent, sheet, index);
}

std::shared_ptr<eng::Sprite> LoadedSheet::newSprite(eng::Display& display, eng::Group* parent) const {
  if (!module || !sheet) return nullptr;
  return display.makeSprite(parent, sheet, module->getSequenceData());
}

}  // namespace game
