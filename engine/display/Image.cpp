// Sheets and sprites: frame rectangles scaled to the loaded picture, sequences timed per pass.
#include "engine/display/Image.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Maps numbered sheet frames to rectangles of the loaded picture and steps a sprite through a
// sequence by the clock. ImageSheet scales content units to file pixels; Sprite works on a copy of
// the current sequence, and show() writes the frame's source and size into the fields it inherits
// from Image. play() fixes a start time and update() derives the due frame from the time since
// then, so a late update skips frames instead of slowing the animation.
ImageSheet::ImageSheet(std::string file, int fileW, int fileH, std::vector<SheetFrame> frames, float contentW,
                       float contentH)
    : file_(std::move(file)),
      fileW_(fileW),
      fileH_(fileH),
      frames_(std::move(frames)),
      contentW_(contentW > 0 ? contentW : static_cast<float>(fileW)),
      contentH_(contentH > 0 ? contentH : static_cast<float>(fileH)) {}

// Index 0 or one past the end gives a shared all-zero frame. It is static, so the returned
// reference stays valid.
const SheetFrame& ImageSheet::frame(size_t index1) const {
  static const SheetFrame none;
  if (index1 < 1 || index1 > frames_.size()) return none;
  return frames_[index1 - 1];
}

float ImageSheet::frameWidth(size_t index1) const {
  const auto& f = frame(index1);
  return f.sourceWidth > 0 ? f.sourceWidth : f.width;
}

float ImageSheet::frameHeight(size_t index1) const {
  const auto& f = frame(index1);
  return f.sourceHeight > 0 ? f.sourceHeight : f.height;
}

TextureSource ImageSheet::sourceOf(size_t index1) const {
  const auto& f = frame(index1);
  // File pixels per content unit: a 2048-pixel-wide file with content width 1024 gives kx = 2, so
  // a frame at x 100 starts at pixel 200.
  const float kx = static_cast<float>(fileW_) / contentW_, ky = static_cast<float>(fileH_) / contentH_;
  TextureSource s;
  s.file = file_;
  s.fileW = fileW_;
  s.fileH = fileH_;
  s.srcX = f.x * kx;
  s.srcY = f.y * ky;
  s.srcW = f.width * kx;
  s.srcH = f.height * ky;
  if (f.sourceWidth > 0 && f.sourceHeight > 0) {
    // A trimmed frame: its pixels fill only part of the untrimmed rectangle.
    s.quadX0 = f.sourceX / f.sourceWidth;
    s.quadY0 = f.sourceY / f.sourceHeight;
    // Both terms are in content units, so no kx is needed: sourceX 10, width 80 and sourceWidth
    // 100 fill 0.1 to 0.9.
    s.quadX1 = (f.sourceX + f.width) / f.sourceWidth;
    s.quadY1 = (f.sourceY + f.height) / f.sourceHeight;
  }
  return s;
}

Sprite::Sprite(SheetPtr sheet, std::vector<SpriteSequence> sequences)
    : Image(Kind::Sprite, {}, 0, 0), sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
  if (sequences_.empty()) {
    SpriteSequence all;
    all.name = "default";
    for (size_t i = 1; sheet_ && i <= sheet_->frameCount(); ++i) all.frames.push_back(static_cast<int>(i));
    sequences_.push_back(all);
  }
  seq_ = sequences_.front();
  show(0);
}

void Sprite::setSequence(const std::string& name) {
  for (const auto& s : sequences_)
    if (s.name == name) {
      seq_ = s;
      playing_ = false;
      passes_ = 0;
      show(0);
      return;
    }
}

void Sprite::play(double nowMs) {
  if (seq_.frames.empty()) return;
  playing_ = true;
  // Backdates the start so that play resumes at the current frame: with 4 frames in 1000 ms and
  // index 2, the start lies 500 ms back.
  startMs_ = nowMs - (seq_.timeMs / static_cast<double>(seq_.frames.size())) * frameIndex_;
  lastMs_ = nowMs;
  passes_ = 0;
  SpriteEvent e{SpritePhase::Began};
  // Listeners may add or remove listeners while they run, so the loop walks a copy; its shared
  // pointers keep each function alive.
  auto copy = listeners_;
  for (auto& [id, fn] : copy) (*fn)(e);
}

void Sprite::pause() {
  playing_ = false;
}

void Sprite::setFrame(int index1) {
  // The inner max keeps the upper bound at 0 for an empty sequence, as clamp needs low <= high.
  show(std::clamp(index1 - 1, 0, std::max(0, static_cast<int>(seq_.frames.size()) - 1)));
}

void Sprite::show(int index0) {
  frameIndex_ = index0;
  if (!sheet_ || seq_.frames.empty()) return;
  const int f = seq_.frames[static_cast<size_t>(index0)];
  source = sheet_->sourceOf(static_cast<size_t>(f));
  width_ = sheet_->frameWidth(static_cast<size_t>(f));
  height_ = sheet_->frameHeight(static_cast<size_t>(f));
}

void Sprite::update(double nowMs) {
  if (!playing_ || seq_.frames.empty() || isRemoved()) return;
  const double since = nowMs - lastMs_;
  lastMs_ = nowMs;
  if (isPausedInTree()) {
    // Moving the start along with the clock keeps nowMs - startMs_ constant during the pause.
    startMs_ += since;
    return;
  }
  const double perFrame = seq_.timeMs / static_cast<double>(seq_.frames.size());
  const long n = static_cast<long>(seq_.frames.size());
  const long step = perFrame > 0 ? static_cast<long>(std::floor((nowMs - startMs_) / perFrame)) : n;
  // With 4 frames in 1000 ms, 1300 ms after the start is step 5: pass 1, index 1.
  const long pass = step / n;
  auto fire = [this](SpritePhase ph) {
    SpriteEvent e{ph};
    auto copy = listeners_;
    for (auto& [id, fn] : copy) {
      if (isRemoved()) return;
      (*fn)(e);
    }
  };
  if (seq_.loopCount > 0 && pass >= seq_.loopCount) {
    playing_ = false;
    // The last frame is set before Ended fires, so listeners already see the final picture.
    show(static_cast<int>(n - 1));
    fire(SpritePhase::Ended);
    return;
  }
  const int index = static_cast<int>(step % n);
  while (passes_ < pass) {
    ++passes_;
    fire(SpritePhase::Loop);
    // A Loop listener may have paused the sprite, switched its sequence or removed it; the index
    // computed above then no longer applies.
    if (!playing_ || isRemoved()) return;
  }
  if (index != frameIndex_) {
    show(index);
    fire(SpritePhase::Next);
  }
}

ListenerId Sprite::addSpriteListener(SpriteFn fn) {
  const ListenerId id = nextListenerId();
  listeners_.emplace_back(id, std::make_shared<SpriteFn>(std::move(fn)));
  return id;
}

void Sprite::removeSpriteListener(ListenerId id) {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& p) { return p.first == id; }),
      listeners_.end());
}

}  // namespace eng
