// The makers of display objects.
#include "engine/display/Display.h"

#include "engine/core/Console.h"
#include "engine/core/ObjectPool.h"

namespace eng {

// Makes display objects and hangs them in the tree. Pictures pass through resolve(), which picks
// the file to load and the size in content units, and then imageOf(); nearly every maker ends in
// adopt(), which inserts into the given parent or the stage, while sheets and masks are returned
// unattached. Sprites are also listed weakly so that updateSprites() can advance them. The stage,
// screen, files and console are held by reference and must outlive this object.
Display::Display(Stage& stage, const Screen& screen, const Files& files, Console& console,
                 std::shared_ptr<TextMeasurer> measurer)
    : stage_(stage), screen_(screen), files_(files), console_(console) {
  setMeasurer(std::move(measurer));
}

void Display::setMeasurer(std::shared_ptr<TextMeasurer> m) {
  // A null argument is replaced by the fixed metrics, so measurer_ can be used below and in
  // makeText without a check.
  measurer_ = m ? std::move(m) : std::make_shared<FixedTextMeasurer>();
  // Measured at the density the screen draws at; the engine tells it again when the screen changes.
  measurer_->setPixelScale(screen_.contentScale());
}

template <class T>
std::shared_ptr<T> Display::adopt(Group* parent, std::shared_ptr<T> obj) {
  // Inserting into a parent that was already removed calls removeSelf on the object; the caller
  // still gets a non-null pointer, but to an object outside the tree.
  parentOr(parent)->insert(obj);
  return obj;
}

std::string Display::pathOf(const std::string& name, Dir dir) const {
  return files_.path(name, dir);
}

std::optional<PixelSize> Display::sizeOf(const std::string& file) {
  auto it = sizeCache_.find(file);
  if (it != sizeCache_.end()) return it->second;
  auto s = readImageSize(file);
  // Files in the temporary directory come and go; only resources are cached.
  const std::string& res = files_.root(Dir::Resource);
  // An empty result is stored too, so a missing variant is looked for once and then known to be
  // absent. With an empty root the prefix test would match every path, hence the first condition.
  if (!res.empty() && file.compare(0, res.size(), res) == 0) sizeCache_[file] = s;
  return s;
}

std::optional<Display::Resolved> Display::resolve(const std::string& path, Dir dir, float drawnWidth) {
  const std::string base = pathOf(path, dir);
  if (base.empty()) return std::nullopt;
  const auto baseSize = sizeOf(base);
  // A missing ".png" base is looked up as ".jpg" before the density variants are tried, so a JPEG
  // base wins over an "-hd" PNG that has no base file.
  if (!baseSize && base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) {
    const std::string jpeg = base.substr(0, base.size() - 4) + ".jpg";
    if (const auto jpegSize = sizeOf(jpeg)) return nearest(jpeg, *jpegSize, drawnWidth);
  }
  const std::string suffix = screen_.imageSuffix();
  std::vector<std::pair<std::string, float>> variants;
  // Largest first: the densest screens fall back to "-hd" and only then to the base file.
  if (suffix == "-ipadhd") variants = {{"-ipadhd", 4.f}, {"-hd", 2.f}};
  if (suffix == "-hd") variants = {{"-hd", 2.f}};
  for (const auto& [suf, factor] : variants) {
    const std::string f = withSuffix(base, suf);
    if (auto s = sizeOf(f)) {
      // The base file sets the content size whenever it exists, so the layout is the same
      // whichever variant is loaded. Without it the variant's pixels are divided by its factor: an
      // "-hd" file 200 pixels wide counts as 100 units.
      const float w = baseSize ? static_cast<float>(baseSize->width) : static_cast<float>(s->width) / factor;
      const float h =
          baseSize ? static_cast<float>(baseSize->height) : static_cast<float>(s->height) / factor;
      return Resolved{f, *s, w, h};
    }
  }
  if (!baseSize) return std::nullopt;
  return Resolved{base, *baseSize, static_cast<float>(baseSize->width), static_cast<float>(baseSize->height)};
}

Display::Resolved Display::nearest(const std::string& base, const PixelSize& baseSize, float drawnWidth) {
  // Decoding, uploading and sampling cost what the file holds: the smallest variant that is enlarged by
  // 1.3 at most, or the largest there is. Without a drawn size, the screen's density decides as for PNGs.
  constexpr float kMostEnlarged = 1.3f;
  // The width in window pixels that the picture will cover, which is what a file's own width is
  // compared with.
  const float px = drawnWidth > 0 ? drawnWidth * screen_.contentScale()
                                  : static_cast<float>(baseSize.width) * screen_.contentScale();
  Resolved r{base, baseSize, static_cast<float>(baseSize.width), static_cast<float>(baseSize.height)};
  for (const char* suf : {"-hd", "-ipadhd"}) {
    // For a base 100 wide drawn 100 units wide at scale 2, px is 200: 100 * 1.3 = 130 is too
    // small, so "-hd" is taken, and its 200 * 1.3 = 260 ends the search. If "-hd" is missing, r
    // stays as it was and "-ipadhd" is still tried.
    if (static_cast<float>(r.filePixels.width) * kMostEnlarged >= px) break;
    const std::string f = withSuffix(base, suf);
    if (const auto s = sizeOf(f)) {
      // Only the file and its pixels change; width and height stay those of the base, so the
      // choice does not alter the picture's size in content units.
      r.file = f;
      r.filePixels = *s;
    }
  }
  return r;
}

std::shared_ptr<Group> Display::makeGroup(Group* parent) {
  return adopt(parent, std::make_shared<Group>());
}

std::shared_ptr<Container> Display::makeContainer(Group* parent, float w, float h) {
  return adopt(parent, std::make_shared<Container>(w, h));
}

std::shared_ptr<Image> Display::makeImage(Group* parent, const std::string& path, Dir dir) {
  // Drawn at its own size, which is the width the variant is chosen for: resolved once.
  auto r = resolve(path, dir);
  if (!r) {
    console_.fault("WARNING: Failed to find image '" + path + "'");
    return nullptr;
  }
  return imageOf(parent, *r, r->width, r->height);
}

std::shared_ptr<Image> Display::makeImage(Group* parent, const std::string& path, float w, float h, Dir dir) {
  // The width matters only when a JPEG is chosen; PNG variants follow the screen's suffix alone.
  auto r = resolve(path, dir, w);
  if (!r) {
    console_.fault("WARNING: Failed to find image '" + path + "'");
    return nullptr;
  }
  return imageOf(parent, *r, w, h);
}

std::shared_ptr<Image> Display::imageOf(Group* parent, Resolved& r, float w, float h) {
  TextureSource src;
  // The path is moved out, so r is used up after this call; both callers pass a local they do not
  // read again.
  src.file = std::move(r.file);
  src.fileW = r.filePixels.width;
  src.fileH = r.filePixels.height;
  auto img = makePooled<Image>(std::move(src), w, h);
  img->opaque = !r.filePixels.hasAlpha;
  return adopt(parent, img);
}

SheetPtr Display::makeSheet(const std::string& path, std::vector<SheetFrame> frames, float contentW,
                            float contentH) {
  auto r = resolve(path, Dir::Resource);
  if (!r) {
    console_.fault("WARNING: Failed to find image sheet '" + path + "'");
    return nullptr;
  }
  // If either size is missing both are replaced, so the pair comes from one source.
  if (contentW <= 0 || contentH <= 0) {
    contentW = r->width;
    contentH = r->height;
  }
  return std::make_shared<ImageSheet>(r->file, r->filePixels.width, r->filePixels.height, std::move(frames),
                                      contentW, contentH);
}

std::shared_ptr<Image> Display::makeFrameImage(Group* parent, const SheetPtr& sheet, size_t index1) {
  // Checked before the sheet is asked for the frame's size; frames count from 1, so 0 is out of
  // range.
  if (!sheet || index1 < 1 || index1 > sheet->frameCount()) return nullptr;
  return makeFrameImage(parent, sheet, index1, sheet->frameWidth(index1), sheet->frameHeight(index1));
}

std::shared_ptr<Image> Display::makeFrameImage(Group* parent, const SheetPtr& sheet, size_t index1, float w,
                                               float h) {
  if (!sheet || index1 < 1 || index1 > sheet->frameCount()) {
    console_.fault("WARNING: image sheet has no frame " + std::to_string(index1));
    return nullptr;
  }
  return adopt(parent, makePooled<Image>(sheet->sourceOf(index1), w, h));
}

std::shared_ptr<Sprite> Display::makeSprite(Group* parent, const SheetPtr& sheet,
                                            std::vector<SpriteSequence> seqs) {
  if (!sheet) return nullptr;
  auto sp = adopt(parent, makePooled<Sprite>(sheet, std::move(seqs)));
  // Kept as a weak pointer, so this list does not keep a sprite alive once the tree and the
  // callers have let go of it.
  sprites_.push_back(sp);
  return sp;
}

void Display::updateSprites(double nowMs) {
  if (sprites_.empty()) return;
  std::vector<std::shared_ptr<Sprite>> live;
  for (const auto& w : sprites_)
    if (auto s = w.lock(); s && !s->isRemoved()) live.push_back(s);
  // Drops entries that are gone or removed. The updates then run over the locked copies in live,
  // so an update that makes a sprite can grow sprites_ without upsetting the loop, and the new
  // sprite gets its first update on the next call.
  sprites_.assign(live.begin(), live.end());
  for (const auto& s : live) s->update(nowMs);
}

// Stops at the first playing sprite and leaves stale entries for updateSprites() to drop.
bool Display::spritesPlaying() const {
  for (const auto& w : sprites_)
    if (auto s = w.lock(); s && !s->isRemoved() && s->isPlaying()) return true;
  return false;
}

std::shared_ptr<Text> Display::makeText(Group* parent, TextStyle style) {
  return adopt(parent, std::make_shared<Text>(std::move(style), measurer_));
}

std::shared_ptr<Text> Display::makeText(Group* parent, const std::string& text, float x, float y,
                                        const std::string& font, float size) {
  TextStyle st;
  st.text = text;
  st.font = font;
  st.size = size;
  auto t = makeText(parent, st);
  t->x = x;
  t->y = y;
  return t;
}

std::shared_ptr<Rect> Display::makeRect(Group* parent, float x, float y, float w, float h) {
  auto r = std::make_shared<Rect>(w, h);
  r->x = x;
  r->y = y;
  return adopt(parent, r);
}

std::shared_ptr<RoundedRect> Display::makeRoundedRect(Group* parent, float x, float y, float w, float h,
                                                      float radius) {
  auto r = std::make_shared<RoundedRect>(w, h, radius);
  r->x = x;
  r->y = y;
  return adopt(parent, r);
}

std::shared_ptr<Circle> Display::makeCircle(Group* parent, float x, float y, float radius) {
  auto c = std::make_shared<Circle>(radius);
  c->x = x;
  c->y = y;
  return adopt(parent, c);
}

std::shared_ptr<Polygon> Display::makePolygon(Group* parent, float x, float y,
                                              const std::vector<float>& vertices) {
  auto p = std::make_shared<Polygon>(vertices);
  p->x = x;
  p->y = y;
  return adopt(parent, p);
}

std::shared_ptr<Snapshot> Display::makeSnapshot(Group* parent, float w, float h) {
  return adopt(parent, std::make_shared<Snapshot>(w, h));
}

std::optional<Mask> Display::makeMask(const std::string& path, Dir dir) {
  auto r = resolve(path, dir);
  if (!r) {
    console_.fault("WARNING: Failed to find mask '" + path + "'");
    return std::nullopt;
  }
  // The file may be a denser variant, but the mask's size is in content units, so it covers the
  // same area at each density.
  Mask m;
  m.file = r->file;
  m.width = r->width;
  m.height = r->height;
  return m;
}

}  // namespace eng
