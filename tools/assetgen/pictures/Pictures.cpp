// The animals' pictures: the whole picture and the jigsaw folder of each puzzle animal, the sorting game's
// animals, and the layout editor's fixed Parrot folder.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Animals.h"
#include "Emoji.h"
#include "Image.h"
#include "Task.h"
#include "pictures/Jigsaw.h"
#include "pictures/Photos.h"
#include "pictures/Rng.h"

namespace assetgen {

void registerWashSpotTasks(TaskList& tasks);

namespace {

// Bump when the cutter, the layout or the way pictures are framed changes.
constexpr const char* kPuzzleVersion = "puzzle-7";
const std::string kPuzzles = "Assets/Images/Puzzles/Puzzles/";
const std::string kFarm = "Assets/Images/Puzzles/Farm/Animals/";
// The silhouette's grey. The board multiplies the scenery by it (and by its half-black tint), so it must be
// near black for the scenery not to show through: at 0x24 the jungle's palm fronds still showed inside the
// bear on a large screen.
constexpr uint32_t kSilhouetteGrey = 0x10;

// The whole picture at 4x: the art's longer side about 1200 px (300 units), centred in a canvas whose sides
// divide by 8, so the base picture has even sides.
SurfacePtr wholePicture4x(const Context& ctx, const std::string& animal) {
  SurfacePtr art = renderAnimal(ctx, animal, 1192);
  const int w = width(art.get()), h = height(art.get());
  const int cw = (w + 7) / 8 * 8, ch = (h + 7) / 8 * 8;
  return padded(art.get(), cw, ch, (cw - w) / 2, (ch - h) / 2);
}

// The silhouette: the picture's shape in a flat near-black. The board draws it in multiply blend (and a
// half-black copy over it), so its own darkness is what hides the scenery: at mid-grey the palm trees of the
// jungle showed through inside the bear; at this level the brightest sky comes out below a tenth.
SurfacePtr silhouetteOf(cairo_surface_t* pic) {
  cairo_surface_flush(pic);
  SurfacePtr out = makeSurface(width(pic), height(pic));
  const uint32_t* s = pixels(pic);
  uint32_t* d = pixels(out.get());
  const int ss = stridePx(pic), ds = stridePx(out.get());
  for (int y = 0; y < height(pic); ++y)
    for (int x = 0; x < width(pic); ++x) {
      const uint32_t a = s[y * ss + x] >> 24;
      const uint32_t g = (kSilhouetteGrey * a + 127) / 255;
      d[y * ds + x] = (a << 24) | (g << 16) | (g << 8) | g;
    }
  cairo_surface_mark_dirty(out.get());
  return out;
}

std::vector<std::string> twinsOf(const std::string& rel) {
  return {rel, withSuffix(rel, "-hd"), withSuffix(rel, "-ipadhd")};
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

std::string pieceName(const std::string& animal, size_t i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "-p%02zu", i + 1);
  return animal + buf;
}

// Cuts and lays out one puzzle; the piece count is only known after cutting, so the task lists the files
// every puzzle has, and the layout (written last) stands for the rest.
void makePuzzle(const Context& ctx, const std::string& animal) {
  const std::string dir = kPuzzles + animal + "/";
  SurfacePtr pic = wholePicture4x(ctx, animal);
  writeTwins(pic.get(), ctx.resDir, dir + animal + ".png");
  writeTwins(silhouetteOf(pic.get()).get(), ctx.resDir, dir + animal + "-shadow.png");
  const uint64_t seed = seedOf(animal, 0x6a1653a3);
  std::vector<JigsawPiece> pieces = cutJigsaw(pic.get(), seed, animal);
  std::vector<Rect> boxes;
  for (size_t i = 0; i < pieces.size(); ++i) {
    writeTwins(pieces[i].image.get(), ctx.resDir, dir + pieceName(animal, i) + ".png");
    const Rect& b = pieces[i].box;
    boxes.push_back({b.x / 4, b.y / 4, b.w / 4, b.h / 4});
  }
  // Pieces left over from an earlier cut with more pieces would be harmless but confusing.
  for (size_t i = pieces.size(); i < 20; ++i)
    for (const std::string& f : twinsOf(dir + pieceName(animal, i) + ".png"))
      std::filesystem::remove(ctx.resDir + "/" + f);
  const JigsawLayout layout =
      layoutJigsaw(width(pic.get()) / 4, height(pic.get()) / 4, boxes, seed ^ 0x5bd1e995);
  writeText(ctx.resDir + "/" + dir + animal + ".xml", jigsawXml(animal, layout));
}

// The layout editor's source: the same kind of cut, with x and y giving each layer's place in the finished
// picture (the editor prints them back as targets).
void makeEditorParrot(const Context& ctx, cairo_surface_t* pic) {
  const std::string dir = kFarm + "Parrot/";
  writeTwins(silhouetteOf(pic).get(), ctx.resDir, dir + "Parrot-shadow.png");
  std::vector<JigsawPiece> pieces = cutJigsaw(pic, seedOf("Parrot", 0x77), "Parrot");
  const int ox = 40, oy = 40;  // layout units: the picture's corner at (20, 20) on the editor's board
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout>\n";
  xml += "  <layer name=\"Parrot-shadow\" x=\"" + std::to_string(ox) + "\" y=\"" + std::to_string(oy) +
         "\" shadow=\"1\"/>\n";
  xml += "  <layer name=\"Parrot\" x=\"" + std::to_string(ox) + "\" y=\"" + std::to_string(oy) +
         "\" solution=\"1\"/>\n";
  for (size_t i = 0; i < pieces.size(); ++i) {
    writeTwins(pieces[i].image.get(), ctx.resDir, dir + pieceName("Parrot", i) + ".png");
    const Rect& b = pieces[i].box;  // 4x pixels; layout units are half a base pixel
    xml += "  <layer name=\"" + pieceName("Parrot", i) + "\" x=\"" + std::to_string(ox + b.x / 2) +
           "\" y=\"" + std::to_string(oy + b.y / 2) + "\"/>\n";
  }
  xml += "</layout>\n";
  writeText(ctx.resDir + "/" + dir + "Parrot.xml", xml);
}

}  // namespace

void registerPictureTasks(TaskList& tasks, const Context& ctx) {
  const std::string icons = iconInputsFingerprint(ctx);
  for (const std::string& animal : puzzleAnimals()) {
    const std::string dir = kPuzzles + animal + "/";
    Task t;
    t.name = "puzzle " + animal;
    append(t.outputs, twinsOf(dir + animal + ".png"));
    append(t.outputs, twinsOf(dir + animal + "-shadow.png"));
    t.outputs.push_back(dir + animal + ".xml");
    t.alsoMakes.push_back(dir + animal + "-p*.png");
    t.fingerprint = std::string(kPuzzleVersion) + "|" + icons + "|" + animalArtFingerprint(animal);
    t.run = [animal](const Context& c) { makePuzzle(c, animal); };
    tasks.push_back(std::move(t));
  }
  for (const std::string& animal : sortingAnimals()) {
    const std::string rel = kFarm + animal + "/" + animal + ".png";
    Task t;
    t.name = "sorting " + animal;
    t.outputs = twinsOf(rel);
    t.fingerprint = std::string(kPuzzleVersion) + "|" + icons + "|" + animalArtFingerprint(animal);
    if (animal == "Parrot") {
      append(t.outputs, twinsOf(kFarm + "Parrot/Parrot-shadow.png"));
      t.outputs.push_back(kFarm + "Parrot/Parrot.xml");
      t.alsoMakes.push_back(kFarm + "Parrot/Parrot-p*.png");
    }
    t.run = [animal, rel](const Context& c) {
      SurfacePtr pic = wholePicture4x(c, animal);
      writeTwins(pic.get(), c.resDir, rel);
      if (animal == "Parrot") makeEditorParrot(c, pic.get());
    };
    tasks.push_back(std::move(t));
  }
  registerPhotoTasks(tasks, ctx, icons);
  registerWashSpotTasks(tasks);
}

}  // namespace assetgen
