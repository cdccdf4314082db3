// The facts popup's photos: illustrated scenes of each animal, one scene a photo, as its scene table
// (data/photos.tsv) says (see Photos.h).
#include "pictures/Photos.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Animals.h"
#include "Emoji.h"
#include "Image.h"
#include "pictures/Rng.h"
#include "ui/Draw.h"
#include "ui/Ui.h"

namespace assetgen {

namespace {

using ui::Rgb;

// Goes into each photo task's fingerprint. The other parts are the icons string, the table's hash,
// the photo count and the art fingerprints, so a change to the drawing code below shows in the
// fingerprint when this string changes with it.
constexpr const char* kPhotoVersion = "photos-5";
// The frame in pixels. Most places are fractions of it, but some steps are plain pixels, such as
// the 100 px between bamboo stalks or the 60 px cave ceiling, and those don't follow a new size.
constexpr int kW = 878, kH = 487;
// Where the animal stands. The popup lays its caption over the lower fifth of the photo, so what the photo
// shows stands above that.
constexpr double kFloor = kH * 0.8;
// A full turn in radians. Cairo's y axis points down, so angles grow clockwise on screen: kTau / 2
// to kTau is the upper half of a circle (a den's dome) and 0 to kTau / 2 the lower half (a leaf
// bed).
constexpr double kTau = 6.283185307179586;

// ---- the scene table -------------------------------------------------------------------------------------

// Where something stands in the picture, relative to the animal or to the frame.
enum class Spot { Mouth, Front, Back, Above, Below, Ground, Far, Sky, Left, Right };

// One thing placed by a scene. The defaults are what a bare icon in the table gets: one copy, in
// front of the animal, at 0.45 of its height.
struct Prop {
  std::string icon;  // a Noto emoji, or "animal:Name" for another animal of the game
  Spot spot = Spot::Front;
  double size = 0.45;  // of the animal's drawn height (of the frame's height for Sky and Far)
  int count = 1;
};

// One photo as the table's words describe it. The defaults alone make a valid scene: one animal
// standing in a meadow by day, facing left.
struct Scene {
  std::string setting = "meadow";
  bool night = false;
  std::string pose = "stand";
  // The group comes on top of the main animal, so group=2 shows three grown ones. The young are
  // the same art at 0.42 of the size.
  int young = 0, group = 0;
  // carry puts the young on the animal's back instead of ahead of it. drab dulls the members of
  // the group, while the main animal keeps its colours.
  bool carry = false, mirror = false, drab = false;
  double scale = 1;  // of the pose's usual size
  std::vector<Prop> props;
  std::vector<std::string> effects;
};

// An unknown place throws, so a misspelt spot fails the photo tasks instead of falling back to
// Front.
Spot spotOf(const std::string& s) {
  static const std::map<std::string, Spot> spots = {
      {"mouth", Spot::Mouth}, {"front", Spot::Front},   {"back", Spot::Back}, {"above", Spot::Above},
      {"below", Spot::Below}, {"ground", Spot::Ground}, {"far", Spot::Far},   {"sky", Spot::Sky},
      {"left", Spot::Left},   {"right", Spot::Right}};
  const auto it = spots.find(s);
  if (it == spots.end()) throw std::runtime_error("photos.tsv: no place called " + s);
  return it->second;
}

// "icon@spot~size*count", the last three optional.
Prop propOf(const std::string& text) {
  Prop p;
  std::string rest = text;
  // The suffixes are cut off from the right, so they must stand in the order @, ~, *. For
  // "carrot@ground~0.3*2" the count becomes 2, then the size 0.3, then the spot Ground, and
  // "carrot" is left. Written as "*2~0.3", the size would be dropped together with the count's
  // text.
  if (const size_t star = rest.find('*'); star != std::string::npos) {
    // Zero or a negative count still gives one copy; text that doesn't start with a number makes
    // stoi throw.
    p.count = std::max(1, std::stoi(rest.substr(star + 1)));
    rest.resize(star);
  }
  if (const size_t tilde = rest.find('~'); tilde != std::string::npos) {
    p.size = std::stod(rest.substr(tilde + 1));
    rest.resize(tilde);
  }
  if (const size_t at = rest.find('@'); at != std::string::npos) {
    p.spot = spotOf(rest.substr(at + 1));
    rest.resize(at);
  }
  p.icon = rest;
  return p;
}

// Reads words parted by blanks. A repeated at, pose, young, group or scale overwrites the earlier
// one, while prop and fx add up. The pose isn't checked at all, so an unknown one is drawn upright
// at the usual size; the setting is checked when SceneDrawer is built and effects when they are
// drawn.
Scene sceneOf(const std::string& words) {
  Scene s;
  std::istringstream in(words);
  std::string w;
  while (in >> w) {
    // The split is at the first '=', so a value may hold more of them. The flags ignore their
    // value: "night=0" still means night.
    const size_t eq = w.find('=');
    const std::string key = eq == std::string::npos ? w : w.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : w.substr(eq + 1);
    if (key == "at") {
      s.setting = value;
    } else if (key == "night") {
      s.night = true;
    } else if (key == "pose") {
      s.pose = value;
    } else if (key == "young") {
      s.young = std::stoi(value);
    } else if (key == "group") {
      s.group = std::stoi(value);
    } else if (key == "carry") {
      s.carry = true;
    } else if (key == "mirror") {
      s.mirror = true;
    } else if (key == "drab") {
      s.drab = true;
    } else if (key == "scale") {
      s.scale = std::stod(value);
    } else if (key == "prop") {
      s.props.push_back(propOf(value));
    } else if (key == "fx") {
      s.effects.push_back(value);
    } else {
      throw std::runtime_error("photos.tsv: unknown word " + w);
    }
  }
  return s;
}

// The scenes of every animal, photo 1 first. An animal with a "*" row instead gets its scenes made from
// its home, its food and how it moves: at home, with its young, eating, on the move, and with others.
std::map<std::string, std::vector<Scene>> readScenes(const std::string& path) {
  std::map<std::string, std::vector<Scene>> scenes;
  for (const auto& row : ui::readTsv(path)) {
    // Rows with fewer than three cells are skipped without an error.
    if (row.size() < 3) continue;
    const std::string& animal = row[0];
    // The second cell is compared with "*" and not used otherwise: a photo's number comes from the
    // order of the animal's rows, not from what this cell says.
    if (row[1] != "*") {
      scenes[animal].push_back(sceneOf(row[2]));
      continue;
    }
    std::map<std::string, std::string> kv;
    std::istringstream in(row[2]);
    std::string w;
    while (in >> w)
      if (const size_t eq = w.find('='); eq != std::string::npos) kv[w.substr(0, eq)] = w.substr(eq + 1);
    // A key the row lacks reads as an empty string. Without a home this gives "at=", a setting
    // name settingOf doesn't know, so the photos fail when they are drawn.
    const std::string home = "at=" + kv["home"] + " ";
    const std::string food = kv["food"];
    const std::string move = kv["move"].empty() ? "run" : kv["move"];
    // The five made scenes are appended, so rows written out for the same animal earlier in the
    // table keep the lower photo numbers.
    std::vector<Scene>& list = scenes[animal];
    // The extra value is one word of scene text passed on whole: "extra=fx=sparkles" was split at
    // its first '=', which leaves "fx=sparkles" for sceneOf. With no extra, nothing is added.
    list.push_back(sceneOf(home + "pose=big " + kv["extra"]));
    list.push_back(sceneOf(home + "young=2"));
    list.push_back(sceneOf(home + "prop=" + food + "@mouth prop=" + food + "@ground~0.3*2"));
    list.push_back(sceneOf(home + "pose=" + move + (move == "swim" ? " fx=bubbles" : " fx=speed")));
    list.push_back(sceneOf(home + "group=2"));
  }
  return scenes;
}

// ---- settings ------------------------------------------------------------------------------------------

struct Setting {
  // Colours as 0xRRGGBB. The sky runs from skyTop down to skyBottom, with the far hills in front
  // of it and the mid hills before those.
  unsigned skyTop, skyBottom, far, mid, near;
  // Must not be empty, because picks take an index modulo size() or up to size() - 1. A name may
  // stand twice to fill more slots, as cactus does in two of the desert's three.
  std::vector<std::string> plants;  // emoji on the hills
  // Entries that leave the kind out are Land. Water adds a sheet of water and lets swimmers sink
  // into it, Under has a backdrop of its own, and Air has a low horizon without the middle hills.
  enum Kind { Land, Water, Under, Air } kind = Land;
};

// Splits 0xRRGGBB into channels from 0 to 1: 0x86cfff gives about 0.53, 0.81 and 1.
Rgb rgb(unsigned v) {
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

// The reference points into a map that lives until the program ends, so SceneDrawer can keep it as
// a member.
const Setting& settingOf(const std::string& name) {
  // SceneDrawer also compares several of these names as text, such as "cave", "snow", "treetop"
  // and "mud", so a renamed setting must be changed there too.
  static const std::map<std::string, Setting> settings = {
      {"meadow",
       {0x86cfff, 0xe3f6ff, 0x9bd06a, 0x77bd4f, 0x5aa83c, {"blossom", "tulip", "herb", "deciduous-tree"}}},
      {"forest",
       {0x8fd3ff,
        0xeaf8ff,
        0x5f9d55,
        0x4a8a45,
        0x3b7a37,
        {"evergreen-tree", "deciduous-tree", "mushroom", "herb"}}},
      {"jungle",
       {0x7ecbff, 0xd8f3ff, 0x4f9a5a, 0x2f7d3e, 0x1f6a31, {"palm-tree", "herb", "hibiscus", "seedling"}}},
      {"savanna",
       {0x8fd0ff, 0xfff3c9, 0xd9b45a, 0xc99b3c, 0xb5852b, {"deciduous-tree", "sheaf-of-rice", "rock"}}},
      {"farm",
       {0x86cfff,
        0xe3f6ff,
        0xa5d477,
        0x80c25a,
        0x63ad45,
        {"house", "sheaf-of-rice", "sunflower", "deciduous-tree"}}},
      {"garden",
       {0x9ad7ff, 0xf0fbff, 0x8cc866, 0x6db24c, 0x559d3a, {"tulip", "sunflower", "blossom", "rose"}}},
      {"flowers",
       {0xa9dcff,
        0xfbfdff,
        0x9fd37a,
        0x85c260,
        0x6aaf48,
        {"sunflower", "tulip", "hibiscus", "blossom", "cherry-blossom"}}},
      {"pond",
       {0x9ad7ff, 0xf0fbff, 0x8cc866, 0x6db24c, 0x559d3a, {"herb", "tulip", "seedling"}, Setting::Water}},
      {"river",
       {0x8fd3ff,
        0xeaf8ff,
        0x6aa85a,
        0x558f48,
        0x45803b,
        {"deciduous-tree", "herb", "rock"},
        Setting::Water}},
      {"mud",
       {0x8fd0ff,
        0xfff3c9,
        0xc9a65a,
        0xb08a45,
        0x9a7538,
        {"deciduous-tree", "sheaf-of-rice", "rock"},
        Setting::Water}},
      {"sea",
       {0x3fb8e8, 0x0b5f9e, 0xe9d39a, 0xd9bf80, 0xc7a96a, {"coral", "spiral-shell", "rock"}, Setting::Under}},
      {"reef",
       {0x54cfe0,
        0x0e6fa3,
        0xefd9a3,
        0xdcc287,
        0xcaa96d,
        {"coral", "coral", "spiral-shell", "tropical-fish"},
        Setting::Under}},
      {"beach", {0x7fd0ff, 0xe8f7ff, 0x6ec6e6, 0xf0dca0, 0xe3c98a, {"spiral-shell", "palm-tree", "rock"}}},
      {"mountains", {0x8ccfff, 0xeef8ff, 0x9ab0c0, 0x86b06a, 0x6e9c52, {"evergreen-tree", "rock", "herb"}}},
      {"snow",
       {0x9cc9ef,
        0xeef6ff,
        0xe2eef8,
        0xd3e4f2,
        0xf4f9ff,
        {"evergreen-tree", "snowman-without-snow", "rock"}}},
      {"desert", {0x8fd0ff, 0xfff0c8, 0xf0c878, 0xe4b560, 0xd6a24c, {"cactus", "rock", "cactus"}}},
      {"outback", {0x8fd0ff, 0xffe7bf, 0xd9804a, 0xc96a38, 0xb85a2e, {"deciduous-tree", "rock", "herb"}}},
      {"bamboo", {0xa9dcff, 0xf4fbff, 0x7fbf6a, 0x62a852, 0x4f9443, {"herb", "rock"}}},
      {"sky", {0x5fb6f2, 0xd6efff, 0x9bd06a, 0x77bd4f, 0x5aa83c, {"deciduous-tree", "house"}, Setting::Air}},
      {"treetop", {0x7ecbff, 0xd8f3ff, 0x4f9a5a, 0x2f7d3e, 0x1f6a31, {"deciduous-tree"}, Setting::Air}},
      {"trunk",
       {0x8fd3ff, 0xeaf8ff, 0x5f9d55, 0x4a8a45, 0x3b7a37, {"evergreen-tree", "deciduous-tree", "herb"}}},
      {"den", {0x8fd3ff, 0xeaf8ff, 0x6aa85a, 0x558f48, 0x45803b, {"deciduous-tree", "fallen-leaf", "rock"}}},
      {"cave", {0x3a3340, 0x5a4a52, 0x4a3f44, 0x3b3236, 0x2e272a, {"rock"}}},
      {"underground", {0x8fd3ff, 0xeaf8ff, 0x8a5a3a, 0x7a4e32, 0x6a432b, {"herb", "seedling"}}},
      {"rocks", {0x8fd0ff, 0xfff3c9, 0xcdb08a, 0xb89a74, 0xa38461, {"rock", "cactus", "herb"}}},
  };
  const auto it = settings.find(name);
  if (it == settings.end()) throw std::runtime_error("photos.tsv: no setting called " + name);
  return it->second;
}

// The ridge's y at x, made of two sines, so it stays within 1.4 times amp of baseY: an amp of 24
// gives at most 33.6 px up or down. Whatever should stand on a hill must ask with the same baseY,
// amp and phase that hillBand drew it with.
double hillTop(double x, double baseY, double amp, double phase) {
  const double t = x / kW;
  return baseY - amp * std::sin(t * 4.7 + phase) - amp * 0.4 * std::sin(t * 7.3 + phase * 2);
}

void hillBand(cairo_t* cr, double baseY, double amp, double phase, Rgb c) {
  cairo_move_to(cr, 0, kH);
  // Steps of 6 px end at x = 876, and the line to the bottom right corner closes the last 2 px.
  for (int x = 0; x <= kW; x += 6) cairo_line_to(cr, x, hillTop(x, baseY, amp, phase));
  cairo_line_to(cr, kW, kH);
  cairo_close_path(cr);
  ui::setColor(cr, c);
  cairo_fill(cr);
}

// Colours go through this one at a time when they are drawn; draw() adds a thin wash over the
// whole picture later.
Rgb atNight(Rgb c, bool night) {
  return night ? ui::mix(c, {0.08, 0.1, 0.25}, 0.55) : c;
}

// A leafy branch across the picture at height y, from the left or the right edge.
void branch(cairo_t* cr, const Context& ctx, double y, bool fromLeft, double reach, bool night) {
  // The branch starts 20 px outside the frame, which hides its blunt end. reach counts from the
  // edge it grows from: from the right with a reach of 746, the tip is at x = 132.
  const double x0 = fromLeft ? -20 : kW + 20, x1 = fromLeft ? reach : kW - reach;
  cairo_move_to(cr, x0, y - 14);
  // Out along the upper side and back along the lower one. The branch tapers from 32 px thick at
  // its root to 10 px at its tip.
  cairo_curve_to(cr, (x0 + x1) / 2, y - 24, (x0 + x1) / 2, y - 4, x1, y - 4);
  cairo_line_to(cr, x1, y + 6);
  cairo_curve_to(cr, (x0 + x1) / 2, y + 10, (x0 + x1) / 2, y + 2, x0, y + 18);
  cairo_close_path(cr);
  ui::setColor(cr, atNight(rgb(0x7a5230), night));
  cairo_fill_preserve(cr);
  ui::setColor(cr, atNight(rgb(0x5a3a20), night));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int i = 0; i < 5; ++i) {
    // Leaves at 10, 30, 50, 70 and 90 % of the length, alternately raised and mirrored.
    const double t = (i + 0.5) / 5.0;
    const double x = x0 + (x1 - x0) * t;
    ui::drawEmoji(cr, ctx, "leafy-green", x - 26, y - 58 + (i % 2) * 10, 52, 52, {}, night ? 0.6 : 1,
                  i % 2 == 0);
  }
}

// A tree trunk standing at x, as wide as w, with bark lines.
void trunk(cairo_t* cr, double x, double w, bool night) {
  // Runs 20 px past the frame at the top and the bottom, so the rounded corners fall outside it.
  ui::roundedRect(cr, x - w / 2, -20, w, kH + 40, 10);
  ui::setColor(cr, atNight(rgb(0x8a5a34), night));
  cairo_fill(cr);
  ui::setColor(cr, atNight(rgb(0x6a4226), night));
  cairo_set_line_width(cr, 3);
  for (int i = 0; i < 9; ++i) {
    const double bx = x - w * 0.35 + (i % 3) * w * 0.35, by = 30 + i * 52.0;
    cairo_move_to(cr, bx, by);
    cairo_curve_to(cr, bx + 6, by + 14, bx - 6, by + 24, bx, by + 38);
    cairo_stroke(cr);
  }
}

void bambooStalks(cairo_t* cr, Rng& rng, bool night) {
  for (int i = 0; i < 9; ++i) {
    // Stalks stand 100 px apart and move by at most 25 px each. With a width of up to 22 px,
    // neighbours keep at least 28 px between them.
    const double x = 40 + i * 100 + rng.uniform(-25, 25), w = rng.uniform(14, 22);
    const Rgb c = atNight(ui::mix(rgb(0x8cc152), rgb(0x5e9a35), rng.uniform(0, 1)), night);
    ui::setColor(cr, c, 0.9);
    cairo_rectangle(cr, x, 0, w, kH);
    cairo_fill(cr);
    ui::setColor(cr, ui::darker(c, 0.3));
    cairo_set_line_width(cr, 3);
    // Each joint lies a fresh random step below the last, so the number of random draws differs
    // from stalk to stalk.
    for (double y = rng.uniform(20, 60); y < kH; y += rng.uniform(70, 95)) {
      cairo_move_to(cr, x - 2, y);
      cairo_line_to(cr, x + w + 2, y);
      cairo_stroke(cr);
    }
  }
}

// ---- the scene's parts ---------------------------------------------------------------------------------

struct Placed {
  // ground is the bottom edge of the drawn picture, so the top is ground - h.
  double cx = 0, ground = 0;  // where the animal stands: centre of its feet
  double w = 0, h = 0;        // its drawn size
  bool faceRight = false;     // the art faces left unless mirrored
  // The head is estimated from the unturned box: 8 % in from the front edge and 62 % up. A 200 x
  // 150 picture facing left at cx 400, ground 380 has its head at (316, 287). Mouth props and many
  // effects hang on this point, and the turn of the pose isn't counted in it.
  double headX() const { return faceRight ? cx + w * 0.42 : cx - w * 0.42; }
  double headY() const { return ground - h * 0.62; }
};

// The animal's picture at a size, mirrored or turned (degrees) about its middle, drab (a hen bird's dull
// feathers) or glowing.
void drawArt(cairo_t* cr, cairo_surface_t* art, const Placed& p, double turn, double alpha = 1,
             bool drab = false) {
  cairo_save(cr);
  // The origin moves to the picture's middle first, so turning, mirroring and scaling all work
  // about that point.
  cairo_translate(cr, p.cx, p.ground - p.h / 2);
  // Cairo applies these steps to the art in reverse: it is scaled, then mirrored, then turned. A
  // positive turn is therefore clockwise on screen whichever way the animal faces, which is why
  // turnOfPose changes its sign with the direction.
  cairo_rotate(cr, turn * kTau / 360);
  if (p.faceRight) cairo_scale(cr, -1, 1);
  cairo_scale(cr, p.w / width(art), p.h / height(art));
  cairo_set_source_surface(cr, art, -width(art) / 2.0, -height(art) / 2.0);
  // The filter belongs to the source pattern, so it has to be set after the surface became the
  // source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr, alpha);
  if (drab) {
    // This operator takes saturation from the source and keeps hue and lightness of what is
    // already drawn. The source is a grey without saturation, so at 0.8 it takes out most of the
    // colour, and the mask confines that to the animal's shape. The restore below puts the
    // operator back.
    cairo_set_operator(cr, CAIRO_OPERATOR_HSL_SATURATION);
    cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 0.8);
    cairo_mask_surface(cr, art, -width(art) / 2.0, -height(art) / 2.0);
  }
  cairo_restore(cr);
}

void groundShadow(cairo_t* cr, const Placed& p) {
  cairo_save(cr);
  cairo_translate(cr, p.cx, p.ground - 3);
  // A unit circle under an uneven scale makes an ellipse. The path keeps its shape after the
  // restore, so it is filled in plain coordinates. The 6 px minimum keeps a small animal's shadow
  // from becoming a hairline.
  cairo_scale(cr, p.w * 0.45, std::max(6.0, p.h * 0.05));
  cairo_arc(cr, 0, 0, 1, 0, kTau);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
  cairo_fill(cr);
}

// Takes the centre and the bottom edge instead of ui::drawEmoji's corner, so callers can stand
// things on a ground line.
void emoji(cairo_t* cr, const Context& ctx, const std::string& icon, double cx, double bottom, double size,
           bool mirror = false, double alpha = 1) {
  ui::drawEmoji(cr, ctx, icon, cx - size / 2, bottom - size, size, size, {}, alpha, mirror);
}

// Sound drawn as arcs opening away from a point, towards one side.
void soundArcs(cairo_t* cr, double x, double y, bool right, Rgb c, int n = 3, double from = 24) {
  ui::setColor(cr, c, 0.85);
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < n; ++i) {
    // With the defaults the arcs have radii of 24, 42 and 60 px, each spanning 0.6 radians to
    // either side of the direction.
    const double r = from + i * 18;
    const double mid = right ? 0 : kTau / 2;
    // cairo_arc draws a line from a current point to the arc's start if there is one; a new
    // sub-path rules that line out.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, mid - 0.6, mid + 0.6);
    cairo_stroke(cr);
  }
}

void speedLines(cairo_t* cr, const Placed& p) {
  ui::setColor(cr, {1, 1, 1}, 0.85);
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The lines begin behind the animal, just past its box: 0.55 of the width from the centre, plus
  // 8 px. dir points away from the way it faces.
  const double back = p.faceRight ? p.cx - p.w * 0.55 : p.cx + p.w * 0.55, dir = p.faceRight ? -1 : 1;
  for (int i = 0; i < 4; ++i) {
    // Heights of 25, 42, 59 and 76 % of the animal, with lengths of 60 and 85 px by turns.
    const double y = p.ground - p.h * (0.25 + 0.17 * i), len = 60 + 25 * (i % 2);
    cairo_move_to(cr, back + dir * 8, y);
    cairo_line_to(cr, back + dir * (8 + len), y);
    cairo_stroke(cr);
  }
}

void dashedArc(cairo_t* cr, const Placed& p) {
  // The arc rises from the floor 1.3 widths behind the animal and comes down on its rear part, so
  // it reads as the way it has jumped.
  const double dir = p.faceRight ? -1 : 1, x0 = p.cx + dir * p.w * 1.3, x1 = p.cx + dir * p.w * 0.4;
  const double dashes[] = {10, 10};
  cairo_set_dash(cr, dashes, 2, 0);
  ui::setColor(cr, {1, 1, 1}, 0.9);
  cairo_set_line_width(cr, 4);
  cairo_move_to(cr, x0, kFloor);
  cairo_curve_to(cr, x0, p.ground - p.h * 0.9, x1, p.ground - p.h * 0.9, x1, p.ground - p.h * 0.3);
  cairo_stroke(cr);
  // Dashes are state of the shared context and there is no save around them, so without this reset
  // the strokes of later effects would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void wavyLines(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c) {
  ui::setColor(cr, c, 0.8);
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int k = -1; k <= 1; ++k) {
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
      const double t = double(i) / steps;
      const double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t + k * 16 + 7 * std::sin(t * 18);
      if (i == 0) {
        cairo_move_to(cr, x, y);
      } else {
        cairo_line_to(cr, x, y);
      }
    }
    cairo_stroke(cr);
  }
}

// Seven half-clear discs that overlap, so the cloud is denser where they pile up.
void puffs(cairo_t* cr, double x, double y, double size, Rgb c, Rng& rng) {
  for (int i = 0; i < 7; ++i) {
    cairo_arc(cr, x + rng.uniform(-size, size), y + rng.uniform(-size * 0.5, size * 0.5),
              rng.uniform(size * 0.35, size * 0.6), 0, kTau);
    ui::setColor(cr, c, 0.55);
    cairo_fill(cr);
  }
}

// A sleeping place of leaves, or a bird's nest, under the animal.
void leafBed(cairo_t* cr, const Context& ctx, const Placed& p) {
  cairo_save(cr);
  cairo_translate(cr, p.cx, p.ground + 4);
  cairo_scale(cr, p.w * 0.7, p.h * 0.16);
  // The lower half of an ellipse, which makes a bowl with its flat side just under the animal's
  // feet.
  cairo_arc(cr, 0, 0, 1, 0, kTau / 2);
  cairo_restore(cr);
  ui::setColor(cr, rgb(0x6a8f3a));
  cairo_fill(cr);
  // Six leaves along the rim, from 0.6 widths left of the centre to 0.6 right in steps of 0.24.
  for (int i = 0; i < 6; ++i)
    emoji(cr, ctx, i % 2 ? "leafy-green" : "fallen-leaf", p.cx - p.w * 0.6 + i * p.w * 0.24, p.ground + 18,
          p.w * 0.3, i % 2 == 0);
}

void beehive(cairo_t* cr, double x, double y, double h) {
  for (int i = 0; i < 5; ++i) {
    // Five stacked rings 0.17 h apart and 0.22 h high, so each overlaps the next. The sine makes
    // the hive bulge: the middle ring has a half width of 0.38 h, the top and bottom ones about
    // 0.31 h.
    const double ry = y + h * (0.15 + 0.17 * i), rw = h * (0.28 + 0.1 * std::sin((i + 0.5) / 5 * kTau / 2));
    cairo_save(cr);
    cairo_translate(cr, x, ry);
    cairo_scale(cr, rw, h * 0.11);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    cairo_restore(cr);
    ui::setColor(cr, i % 2 ? rgb(0xf2b233) : rgb(0xf7c948));
    cairo_fill_preserve(cr);
    ui::setColor(cr, rgb(0xb9801a));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  cairo_arc(cr, x, y + h * 0.75, h * 0.07, 0, kTau);
  ui::setColor(cr, rgb(0x5a3a10));
  cairo_fill(cr);
}

// y is the top of the body, which reaches down 0.9 h from there; the thread it hangs on goes up
// another 0.25 h.
void chrysalis(cairo_t* cr, double x, double y, double h) {
  ui::setColor(cr, rgb(0x7a5230));
  cairo_set_line_width(cr, 3);
  cairo_move_to(cr, x, y - h * 0.25);
  cairo_line_to(cr, x, y);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, x, y + h * 0.45);
  cairo_scale(cr, h * 0.2, h * 0.45);
  cairo_arc(cr, 0, 0, 1, 0, kTau);
  cairo_restore(cr);
  ui::setColor(cr, rgb(0x9cc15a));
  cairo_fill_preserve(cr);
  ui::setColor(cr, rgb(0x5e8a2e));
  cairo_stroke(cr);
  for (int i = 1; i < 4; ++i) {
    cairo_move_to(cr, x - h * 0.16, y + h * (0.15 + 0.2 * i));
    cairo_line_to(cr, x + h * 0.16, y + h * (0.15 + 0.2 * i));
    cairo_stroke(cr);
  }
}

// A dark mound with a round way in, on the ground at x.
void den(cairo_t* cr, double x, double ground, double size, bool snow) {
  // Two upper half ellipses share one base line, a dome and a smaller dark opening in it. Half
  // ellipses sit flat on the ground, so nothing shows below it.
  cairo_save(cr);
  cairo_translate(cr, x, ground);
  cairo_scale(cr, size, size * 0.62);
  cairo_arc(cr, 0, 0, 1, kTau / 2, kTau);
  cairo_restore(cr);
  ui::setColor(cr, snow ? rgb(0xf2f7fc) : rgb(0x8b6a45));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, x, ground);
  cairo_scale(cr, size * 0.55, size * 0.42);
  cairo_arc(cr, 0, 0, 1, kTau / 2, kTau);
  cairo_restore(cr);
  ui::setColor(cr, rgb(0x2a1e14));
  cairo_fill(cr);
}

// Draws one photo, back to front, into a context it doesn't own. The steps hand values on through
// members: backdrop() notes where the hills and the water lie, place() reads the water line and
// sets the animal's art and box, and the later steps work from those. The scene and the random
// source are held by reference and must outlive the drawer.
class SceneDrawer {
 public:
  SceneDrawer(const Context& ctx, cairo_t* cr, const std::string& animal, const Scene& s, Rng& rng)
      : ctx_(ctx), cr_(cr), animal_(animal), s_(s), set_(settingOf(s.setting)), rng_(rng) {}

  void draw() {
    // The order is both the painting order and the order in which values become ready: place()
    // needs waterTop_ from backdrop(), and everything after place() needs p_ and art_.
    backdrop();
    place();
    behind();
    animals();
    front();
    effects();
    // The animals and most emojis are drawn in their daytime colours, so this wash is what ties
    // them to the night behind them.
    if (s_.night) {
      cairo_set_source_rgba(cr_, 0.05, 0.07, 0.2, 0.18);
      cairo_paint(cr_);
    }
  }

 private:
  Rgb c(unsigned v) const { return atNight(rgb(v), s_.night); }

  void backdrop() {
    const bool under = set_.kind == Setting::Under;
    // On land the fade ends at three quarters of the height, where hills cover the rest; under
    // water the whole height is visible.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kH * (under ? 1.0 : 0.75));
    // At night two fixed colours replace the setting's own sky, so all settings share one night
    // sky.
    const Rgb t = s_.night ? rgb(0x1c2450) : rgb(set_.skyTop),
              b = s_.night ? rgb(0x55507a) : rgb(set_.skyBottom);
    cairo_pattern_add_color_stop_rgb(sky, 0, t.r, t.g, t.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, b.r, b.g, b.b);
    cairo_set_source(cr_, sky);
    cairo_paint(cr_);
    cairo_pattern_destroy(sky);
    if (under) {
      // Shafts of faint light, slanting to the right as they go down.
      for (int i = 0; i < 5; ++i) {
        const double x = rng_.uniform(0, kW);
        cairo_move_to(cr_, x - 30, 0);
        cairo_line_to(cr_, x + 30, 0);
        cairo_line_to(cr_, x + 140 + rng_.uniform(-40, 40), kH);
        cairo_line_to(cr_, x + 40, kH);
        cairo_close_path(cr_);
        cairo_set_source_rgba(cr_, 1, 1, 1, 0.07);
        cairo_fill(cr_);
      }
      hillBand(cr_, kH * 0.86, 10, rng_.uniform(0, 6), rgb(set_.far));
      hillBand(cr_, kH * 0.93, 8, rng_.uniform(0, 6), rgb(set_.mid));
      // Goes through the plants in order instead of picking at random, so with five places and at
      // most four kinds each kind of a sea setting is shown.
      for (int i = 0; i < 5; ++i)
        emoji(cr_, ctx_, set_.plants[size_t(i) % set_.plants.size()], rng_.uniform(20, kW - 20), kH + 4,
              rng_.uniform(50, 90), rng_.coin());
      // Leaves farBase_ and waterTop_ at 0, which later steps read as no hill and no water.
      return;
    }
    if (s_.night) {
      for (int i = 0; i < 30; ++i) {
        cairo_arc(cr_, rng_.uniform(0, kW), rng_.uniform(0, kH * 0.45), rng_.uniform(1, 2.5), 0, kTau);
        cairo_set_source_rgba(cr_, 1, 1, 0.9, 0.9);
        cairo_fill(cr_);
      }
      // A scene that brings its own full moon doesn't get the crescent as well.
      if (!hasProp("full-moon")) emoji(cr_, ctx_, "crescent-moon", rng_.uniform(100, kW - 100), 120, 70);
    } else if (s_.setting != "cave") {
      for (int i = 0; i < 3; ++i)
        emoji(cr_, ctx_, "cloud", rng_.uniform(40, kW - 40), rng_.uniform(70, 150), rng_.uniform(60, 110),
              false, 0.9);
    }
    if (s_.setting == "cave") {
      cave();
      return;
    }
    // Mountains at 15, 50 and 85 % of the width, give or take 40 px. They come before the hills,
    // which are then painted over their lower part.
    if (s_.setting == "mountains" || s_.setting == "snow")
      for (int i = 0; i < 3; ++i)
        emoji(cr_, ctx_, "snow-capped-mountain", kW * (0.15 + 0.35 * i) + rng_.uniform(-40, 40), kH * 0.66,
              rng_.uniform(220, 300), rng_.coin(), 0.95);
    if (s_.setting == "bamboo") bambooStalks(cr_, rng_, s_.night);
    const bool air = set_.kind == Setting::Air;
    // Base and phase are kept in members because prop() needs them later to stand far things on
    // this same ridge. In the air the horizon drops to 90 % of the height, which makes the ground
    // look far below.
    farBase_ = air ? kH * 0.9 : kH * 0.6;
    farPhase_ = rng_.uniform(0, 6);
    hillBand(cr_, farBase_, air ? 12 : 24, farPhase_, c(set_.far));
    for (int i = 0; i < (air ? 5 : 4); ++i) {
      const double x = rng_.uniform(30, kW - 30);
      // The foot is sunk 8 px below the ridge so that no gap shows on a slope. The amplitude must
      // match the one given to hillBand above.
      emoji(cr_, ctx_, set_.plants[size_t(rng_.range(0, int(set_.plants.size()) - 1))], x,
            hillTop(x, farBase_, air ? 12 : 24, farPhase_) + 8,
            air ? rng_.uniform(30, 45) : rng_.uniform(50, 80), rng_.coin(), s_.night ? 0.7 : 0.9);
    }
    if (!air) hillBand(cr_, kH * 0.76, 16, rng_.uniform(0, 6), c(set_.mid));
    // The water begins at 64 % of the height, about 312 px. The middle hill's ridge rises no
    // higher than about 348 px, so the water covers that hill completely.
    if (set_.kind == Setting::Water) water(kH * 0.64);
    if (s_.setting == "underground") underground();
  }

  void cave() {
    // Inside a cave: rock all round, a bright mouth at the back.
    cairo_save(cr_);
    // The upper half of an ellipse centred in the frame is the bright way out; the floor and the
    // ceiling are painted after it.
    cairo_translate(cr_, kW * 0.5, kH * 0.72);
    cairo_scale(cr_, kW * 0.28, kH * 0.42);
    cairo_arc(cr_, 0, 0, 1, kTau / 2, kTau);
    cairo_restore(cr_);
    ui::setColor(cr_, s_.night ? rgb(0x2a3560) : rgb(0x9fd8ff));
    cairo_fill(cr_);
    hillBand(cr_, kH * 0.8, 10, 1, rgb(0x4a3f44));
    cairo_set_source_rgba(cr_, 0.25, 0.2, 0.22, 1);
    cairo_rectangle(cr_, 0, 0, kW, 60);
    cairo_fill(cr_);
    for (int i = 0; i < 12; ++i) {
      const double x = rng_.uniform(0, kW), len = rng_.uniform(30, 80);
      // The stalactites start 2 px inside the 60 px ceiling, so no line shows between the two.
      cairo_move_to(cr_, x - 14, 58);
      cairo_line_to(cr_, x, 58 + len);
      cairo_line_to(cr_, x + 14, 58);
      cairo_close_path(cr_);
      ui::setColor(cr_, rgb(0x3a3035));
      cairo_fill(cr_);
    }
  }

  void water(double top) {
    // Noted so that place() can set a swimmer at the right depth and waterOver() can lay its tint
    // from the same line.
    waterTop_ = top;
    const Rgb deep = s_.setting == "mud" ? c(0x7a5a36) : c(0x3a9bd8),
              light = s_.setting == "mud" ? c(0x9a7548) : c(0x7cc8f0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, kH);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
    cairo_move_to(cr_, 0, kH);
    for (int x = 0; x <= kW; x += 6) cairo_line_to(cr_, x, top + 3 * std::sin(x * 0.05));
    cairo_line_to(cr_, kW, kH);
    cairo_close_path(cr_);
    cairo_set_source(cr_, g);
    cairo_fill(cr_);
    cairo_pattern_destroy(g);
    ui::setColor(cr_, {1, 1, 1}, 0.45);
    cairo_set_line_width(cr_, 3);
    for (int i = 0; i < 8; ++i) {
      const double x = rng_.uniform(0, kW), y = rng_.uniform(top + 15, kH - 10);
      cairo_move_to(cr_, x, y);
      cairo_line_to(cr_, x + rng_.uniform(30, 60), y);
      cairo_stroke(cr_);
    }
  }

  void underground() {
    ui::setColor(cr_, c(0x8a5a3a));
    // The soil is painted over the hills and runs past the bottom of the frame, where cairo clips
    // it. The grass strip below overlaps its upper edge by about 2 px.
    cairo_rectangle(cr_, 0, kH * 0.42, kW, kH);
    cairo_fill(cr_);
    ui::setColor(cr_, c(0x5c8f3c));
    cairo_rectangle(cr_, 0, kH * 0.4, kW, 12);
    cairo_fill(cr_);
    // Tunnels and rooms, laid out anew in each photo.
    ui::setColor(cr_, c(0x4a2e1e));
    cairo_set_line_width(cr_, 26);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    // Centres as fractions of the frame. The three ranges across don't overlap, so the rooms stay
    // in order from left to right and the tunnel doesn't double back between them.
    const double rooms[3][2] = {{rng_.uniform(0.12, 0.3), rng_.uniform(0.52, 0.66)},
                                {rng_.uniform(0.42, 0.58), rng_.uniform(0.66, 0.76)},
                                {rng_.uniform(0.7, 0.88), rng_.uniform(0.52, 0.68)}};
    // One stroke leads from a random spot at the surface through all three rooms. The rooms are
    // filled in the same colour afterwards, so tunnel and rooms merge into one hollow.
    cairo_move_to(cr_, kW * rng_.uniform(0.05, 0.95), kH * 0.43);
    for (const auto& r : rooms) cairo_line_to(cr_, kW * r[0], kH * r[1]);
    cairo_stroke(cr_);
    for (const auto& r : rooms) {
      cairo_save(cr_);
      cairo_translate(cr_, kW * r[0], kH * r[1]);
      cairo_scale(cr_, rng_.uniform(70, 100), rng_.uniform(36, 50));
      cairo_arc(cr_, 0, 0, 1, 0, kTau);
      cairo_restore(cr_);
      cairo_fill(cr_);
    }
  }

  bool hasProp(const std::string& icon) const {
    return std::any_of(s_.props.begin(), s_.props.end(), [&](const Prop& p) { return p.icon == icon; });
  }
  bool hasEffect(const std::string& e) const {
    return std::find(s_.effects.begin(), s_.effects.end(), e) != s_.effects.end();
  }

  // Where the animal goes, and how big, for its pose.
  void place() {
    art_ = renderAnimal(ctx_, animal_, 520);
    const double aw = width(art_.get()), ah = height(art_.get());
    const std::string& pose = s_.pose;
    // The pose sets this share and the later lines shrink it step by step: standing with a group
    // and young, it is 0.55 * 0.8 * 0.92, about 0.40 of the height.
    double share = 0.55;  // of the frame's height
    if (pose == "big") share = 0.8;
    if (pose == "far") share = 0.3;
    if (pose == "fly" || pose == "glide") share = 0.42;
    if (s_.group > 0) share *= 0.8;
    if (s_.young > 0) share *= 0.92;
    // Up on a branch the animal stands at 62 % of the height, so it must leave room for its head.
    if (s_.setting == "treetop" && pose != "hang" && pose != "fly" && pose != "jump")
      share = std::min(share, 0.5);
    share *= s_.scale;
    // The tighter of two limits wins. Art of 520 x 260 standing alone could be scaled by 1.03 for
    // its height but by only 0.76 for its width, so it is drawn about 395 px wide.
    const double sc = std::min(kH * share / ah, kW * (pose == "big" ? 0.62 : 0.45) / aw);
    p_.w = aw * sc;
    p_.h = ah * sc;
    p_.faceRight = s_.mirror;
    const double slot[3] = {0.36, 0.5, 0.62};
    // One of three places across the frame. Later steps compare cx with the middle to put other
    // things on the roomier side.
    p_.cx = kW * slot[rng_.range(0, 2)];
    // From here on, later assignments override earlier ones, so the order of these lines decides
    // which rule wins when a pose and a setting both apply.
    p_.ground = kFloor;
    if (pose == "big") p_.ground = kH * 0.94;
    if (set_.kind == Setting::Under) p_.ground = kH * 0.72;
    if (pose == "fly" || pose == "glide" || pose == "jump") p_.ground = kH * 0.25 + p_.h;
    if (pose == "jump") p_.ground = kH * 0.7 - p_.h * 0.3;
    if ((pose == "swim" || pose == "dive") && set_.kind == Setting::Water) {
      // Leaves 45 % of the animal's height below the surface.
      p_.ground = (waterTop_ > 0 ? waterTop_ : kH * 0.64) + p_.h * 0.45;
      if (pose == "dive") p_.ground = kH + p_.h * 0.1 - 20;
    }
    // Sets the top of the picture at 20 % of the height, where behind() draws the branch it hangs
    // from.
    if (pose == "hang") p_.ground = kH * 0.2 + p_.h;
    if (pose == "climb" || pose == "climbdown") {
      // Must match the trunk that behind() draws at the middle of the frame; the slot chosen above
      // is dropped.
      p_.cx = kW * 0.5;
      p_.ground = kH * 0.55 + p_.h / 2;
    }
    if (s_.setting == "treetop" && pose != "fly" && pose != "hang" && pose != "jump") p_.ground = kH * 0.62;
    if (pose == "rear") p_.ground = kH * 0.85;
  }

  // Degrees clockwise for drawArt. Since the art is mirrored before it is turned, dir flips the
  // sign so that a pose looks alike both ways: climbing is +70 facing left and -70 facing right,
  // and the head points up in both.
  double turnOfPose() const {
    const std::string& pose = s_.pose;
    const double dir = p_.faceRight ? 1 : -1;
    if (pose == "hang") return 180;
    if (pose == "jump") return dir * -15;
    if (pose == "run") return dir * -6;
    if (pose == "dive") return dir * -25;
    if (pose == "climb") return dir * -70;
    if (pose == "climbdown") return dir * 70;
    if (pose == "sleep") return dir * 8;
    if (pose == "fly" || pose == "glide") return dir * -12;
    if (pose == "curl") return 90;
    return 0;
  }

  // What is painted before the animals and so ends up behind them.
  void behind() {
    if (s_.setting == "trunk" || s_.pose == "climb" || s_.pose == "climbdown")
      trunk(cr_, kW * 0.5, 120, s_.night);
    if (s_.setting == "treetop" || s_.pose == "hang") {
      const double y = s_.pose == "hang" ? kH * 0.2 + 6 : p_.ground + 4;
      // The branch grows from the edge farther from the animal and spans 85 % of the width, so it
      // passes under all three slots. At 62 % of the width the animal gets a branch from the left
      // whose tip lies at 746 px.
      branch(cr_, ctx_, y, p_.cx > kW / 2, kW * 0.85, s_.night);
    }
    if (s_.setting == "den")
      den(cr_, p_.cx + (p_.cx < kW / 2 ? 1 : -1) * p_.w * 0.95, kFloor + 8, 130, false);
    // The setting "den" puts a mound beside the animal, on the roomier side; the effect puts one
    // right behind it, at least 110 px in half width.
    if (hasEffect("den")) den(cr_, p_.cx, p_.ground + 6, std::max(p_.w * 0.75, 110.0), s_.setting == "snow");
    if (hasEffect("hive")) beehive(cr_, kW * 0.8, kH * 0.15, kH * 0.6);
    if (hasEffect("web")) {
      ui::drawEmoji(cr_, ctx_, "spider-web", p_.cx - p_.h * 0.9, p_.ground - p_.h * 1.5, p_.h * 1.8,
                    p_.h * 1.8, {}, 0.9);
    }
    // The exact opposite of the test in front(). A new spot must go to one of the two, or its
    // props would be drawn after the animals by default.
    for (const Prop& pr : s_.props)
      if (pr.spot == Spot::Sky || pr.spot == Spot::Far || pr.spot == Spot::Back) prop(pr);
  }

  void animals() {
    const double turn = turnOfPose();
    // Shadows are drawn just for animals that stand on the ground; in the air, in water, on a
    // trunk or on a branch a shadow at the feet would look wrong.
    const bool onGround = set_.kind != Setting::Under && s_.pose != "fly" && s_.pose != "glide" &&
                          s_.pose != "jump" && s_.pose != "hang" && s_.pose != "climb" &&
                          s_.pose != "climbdown" && s_.pose != "swim" && s_.pose != "dive" &&
                          s_.setting != "treetop";
    // Others of its kind behind it, smaller and to the side.
    for (int i = 0; i < s_.group; ++i) {
      Placed q = p_;
      // The first one goes to the side with more room and the next to the other side, by turns.
      const double side = (i % 2 == 0) == (p_.cx < kW / 2) ? 1 : -1;
      // i / 2 is whole-number division and counts pairs: the first two are drawn at 0.82 of the
      // size, the next two at 0.74, farther out and a little higher.
      q.w *= 0.82 - 0.08 * (i / 2);
      q.h *= 0.82 - 0.08 * (i / 2);
      q.cx = p_.cx + side * (p_.w * 0.7 + (i / 2) * p_.w * 0.55);
      q.ground = p_.ground - p_.h * 0.06 * (1 + i / 2);
      // The second of each three looks the other way, so the group doesn't seem copied.
      q.faceRight = (i % 3 == 1) != p_.faceRight;
      if (onGround) groundShadow(cr_, q);
      drawArt(cr_, art_.get(), q, turn, 1, s_.drab);
    }
    if (onGround) groundShadow(cr_, p_);
    if (hasEffect("glow")) glow(p_);
    drawArt(cr_, art_.get(), p_, turn);
    // Comes after the group and the main animal, which it tints, and before the young, which stay
    // on top of the water.
    if ((s_.pose == "swim" || s_.pose == "dive") && set_.kind == Setting::Water) waterOver();
    // Its young beside it (or on its back), going its way.
    for (int i = 0; i < s_.young; ++i) {
      Placed y = p_;
      y.w *= 0.42;
      y.h *= 0.42;
      if (s_.carry) {
        // Spreads the young evenly about the middle of the back: two of them sit 0.35 of their own
        // width to the left and right of it.
        y.cx = p_.cx + (i - (s_.young - 1) / 2.0) * y.w * 0.7;
        y.ground = p_.ground - p_.h * 0.72;
      } else {
        const double side = p_.faceRight ? 1 : -1;
        // The first stands just past the adult's front edge, each further one 1.05 of a young's
        // width ahead, so their boxes don't overlap.
        y.cx = p_.cx + side * (p_.w * 0.5 + y.w * (0.6 + 1.05 * i));
        // One that would stick out of the frame goes to the same distance behind the adult
        // instead.
        if (y.cx < y.w * 0.5 || y.cx > kW - y.w * 0.5)
          y.cx = p_.cx - side * (p_.w * 0.5 + y.w * (0.6 + 1.05 * i));
        y.ground = p_.ground + (s_.pose == "swim" ? 0 : -2);
      }
      if (onGround && !s_.carry) groundShadow(cr_, y);
      drawArt(cr_, art_.get(), y, turn);
    }
  }

  void waterOver() {
    // The water's surface over the swimmer's lower half.
    const double top = waterTop_ > 0 ? waterTop_ : kH * 0.64;
    // A half-clear sheet from just below the water line, so the part of the animal under water
    // shows through it.
    cairo_rectangle(cr_, 0, top + 6, kW, kH);
    cairo_set_source_rgba(cr_, s_.setting == "mud" ? 0.48 : 0.23, s_.setting == "mud" ? 0.36 : 0.6,
                          s_.setting == "mud" ? 0.22 : 0.85, 0.55);
    cairo_fill(cr_);
    ui::setColor(cr_, {1, 1, 1}, 0.7);
    cairo_set_line_width(cr_, 4);
    for (int k = 0; k < 2; ++k) {
      cairo_save(cr_);
      cairo_translate(cr_, p_.cx, top + 8);
      cairo_scale(cr_, p_.w * (0.6 + 0.25 * k), 10 + 6 * k);
      cairo_arc(cr_, 0, 0, 1, 0, kTau);
      // Restored before the stroke, or the uneven scale would also stretch the pen and make the
      // rings thick at the sides.
      cairo_restore(cr_);
      cairo_stroke(cr_);
    }
  }

  void glow(const Placed& p) {
    // Five nested ellipses at 10 % each. The innermost area is covered by all five, about 41 % in
    // total, and the light fades outwards in steps.
    for (int r = 5; r >= 1; --r) {
      cairo_save(cr_);
      cairo_translate(cr_, p.cx, p.ground - p.h / 2);
      cairo_scale(cr_, p.w * (0.45 + 0.06 * r), p.h * (0.45 + 0.06 * r));
      cairo_arc(cr_, 0, 0, 1, 0, kTau);
      cairo_restore(cr_);
      cairo_set_source_rgba(cr_, 0.3, 1, 0.85, 0.1);
      cairo_fill(cr_);
    }
  }

  void front() {
    // Large plants in the lower corners, for plain land settings. The ones ruled out here have a
    // foreground of their own or no near ground.
    if (s_.setting != "cave" && set_.kind != Setting::Under && set_.kind != Setting::Air &&
        set_.kind != Setting::Water && s_.setting != "underground" && s_.setting != "bamboo") {
      for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? rng_.uniform(-10, 70) : rng_.uniform(kW - 70, kW + 10);
        // Leaves out a plant that would come within 60 px of the animal's box.
        if (std::abs(x - p_.cx) < p_.w * 0.5 + 60) continue;
        emoji(cr_, ctx_, set_.plants[size_t(rng_.range(0, int(set_.plants.size()) - 1))], x, kH + 8,
              rng_.uniform(120, 170), side == 1, s_.night ? 0.8 : 1);
      }
    }
    if (s_.setting == "bamboo" && s_.pose != "big") {
      for (const double x : {30.0, kW - 40.0}) {
        cairo_rectangle(cr_, x, 0, 22, kH);
        ui::setColor(cr_, c(0x6aa83c));
        cairo_fill(cr_);
      }
    }
    for (const Prop& pr : s_.props)
      if (pr.spot != Spot::Sky && pr.spot != Spot::Far && pr.spot != Spot::Back) prop(pr);
  }

  // One prop (or a few) where its spot says.
  void prop(const Prop& pr) {
    // rfind from position 0 matches at the start or not at all, so this tests for the prefix.
    const bool other = pr.icon.rfind("animal:", 0) == 0;
    for (int i = 0; i < pr.count; ++i) {
      // Sizes follow the animal's drawn height, so a prop keeps its proportion when the pose or
      // the scale changes. Far and Sky replace this with a share of the frame.
      double size = pr.size * p_.h, x = 0, bottom = 0;
      const double ahead = p_.faceRight ? 1 : -1;
      switch (pr.spot) {
        case Spot::Mouth:
          x = p_.headX() + ahead * size * 0.35;
          bottom = p_.headY() + size * 0.55;
          break;
        case Spot::Front:
          x = p_.cx + ahead * (p_.w * 0.5 + size * (0.55 + 1.1 * i));
          // The lower of the two values is the higher place: a prop stays level with the feet of
          // an animal up in the air, but doesn't sink below the floor with a "big" one.
          bottom = std::min(p_.ground, kFloor + 4);
          break;
        case Spot::Back:
          x = p_.cx - ahead * (p_.w * 0.45 + size * (0.4 + 1.1 * i));
          bottom = std::min(p_.ground, kFloor + 4);
          break;
        case Spot::Above:
          // A row centred over the animal: three props stand at -1.1, 0 and +1.1 sizes.
          x = p_.cx + (i - (pr.count - 1) / 2.0) * size * 1.1;
          bottom = p_.ground - p_.h * 0.95;
          break;
        case Spot::Below:
          x = p_.cx + (i - (pr.count - 1) / 2.0) * size * 1.1;
          bottom = p_.ground + size * 0.3;
          break;
        case Spot::Ground:
          // Left and right by turns, with each pair 0.35 of the animal's width farther out.
          x = p_.cx + (i % 2 ? 1 : -1) * (p_.w * (0.45 + 0.35 * (i / 2)) + size * 0.5);
          bottom = kFloor + 6;
          break;
        case Spot::Far:
          size = pr.size * kH;
          // On the side of the frame away from the animal, with further ones stepping towards the
          // middle: 82, 72, 62 % of the width.
          x = p_.cx < kW / 2 ? kW * (0.82 - 0.1 * i) : kW * (0.18 + 0.1 * i);
          // Stands on the ridge backdrop() drew. In the cave and under water there is none and
          // farBase_ is 0, so a fixed height is used.
          bottom = farBase_ > 0 ? hillTop(x, farBase_, 24, farPhase_) + 10 : kH * 0.62;
          break;
        case Spot::Sky:
          size = pr.size * kH;
          x = p_.cx < kW / 2 ? kW * (0.8 - 0.12 * i) : kW * (0.2 + 0.12 * i);
          // The top edge comes to 12 % of the height whatever the size is.
          bottom = kH * 0.12 + size;
          break;
        case Spot::Left:
        case Spot::Right: {
          const bool right = pr.spot == Spot::Right;
          // Clear of the animal's box, and at least as far out as 78 % (or 22 %) of the width.
          x = right ? std::max(p_.cx + p_.w * 0.5 + size * 0.55, kW * 0.78)
                    : std::min(p_.cx - p_.w * 0.5 - size * 0.55, kW * 0.22);
          x += (right ? 1 : -1) * i * size * 0.9;
          bottom = set_.kind == Setting::Under ? kH * 0.74 : kFloor + 6;
          break;
        }
      }
      if (other) {
        SurfacePtr o = renderAnimal(ctx_, pr.icon.substr(7), 360);
        Placed q;
        q.h = size;
        q.w = size * width(o.get()) / height(o.get());
        q.cx = x;
        q.ground = bottom;
        // Turned to face the main animal from either side.
        q.faceRight = x < p_.cx;
        if (pr.spot != Spot::Sky && set_.kind != Setting::Under) groundShadow(cr_, q);
        drawArt(cr_, o.get(), q, 0);
      } else {
        // What is held in the mouth is mirrored with the animal; elsewhere each second copy is
        // mirrored for variety.
        emoji(cr_, ctx_, pr.icon, x, bottom, size, pr.spot == Spot::Mouth ? p_.faceRight : (i % 2 == 1),
              s_.night && pr.spot == Spot::Far ? 0.7 : 1);
      }
    }
  }

  void effects() {
    const Rgb white{1, 1, 1};
    for (const std::string& e : s_.effects) {
      if (e == "zzz") {
        emoji(cr_, ctx_, "zzz", p_.cx + (p_.faceRight ? -1 : 1) * p_.w * 0.3, p_.ground - p_.h * 0.8, 70);
      } else if (e == "notes") {
        emoji(cr_, ctx_, "musical-notes", p_.headX() + (p_.faceRight ? 60 : -60), p_.headY() - 10, 64);
        emoji(cr_, ctx_, "musical-note", p_.headX() + (p_.faceRight ? 120 : -120), p_.headY() - 60, 46);
      } else if (e == "speed") {
        speedLines(cr_, p_);
      } else if (e == "jumparc") {
        dashedArc(cr_, p_);
      } else if (e == "bubbles") {
        // Each step rises 55 px and shrinks by 6 px, from 44 down to 32.
        for (int i = 0; i < 3; ++i)
          emoji(cr_, ctx_, "bubbles", p_.headX() + (i - 1) * 20, p_.headY() - 30 - i * 55, 44 - 6 * i);
      } else if (e == "splash") {
        emoji(cr_, ctx_, "sweat-droplets", p_.headX() + (p_.faceRight ? 40 : -40), p_.headY(), 60);
      } else if (e == "hearts") {
        emoji(cr_, ctx_, "two-hearts", p_.cx + (p_.faceRight ? 1 : -1) * p_.w * 0.4, p_.ground - p_.h * 0.95,
              64);
      } else if (e == "sparkles") {
        emoji(cr_, ctx_, "sparkles", p_.cx - p_.w * 0.45, p_.ground - p_.h * 0.7, 56);
        emoji(cr_, ctx_, "sparkles", p_.cx + p_.w * 0.45, p_.ground - p_.h * 0.2, 44);
      } else if (e == "stink") {
        const double back = p_.cx + (p_.faceRight ? -1 : 1) * p_.w * 0.7;
        puffs(cr_, back, p_.ground - p_.h * 0.5, 50, {0.55, 0.8, 0.25}, rng_);
      } else if (e == "sound") {
        soundArcs(cr_, p_.headX(), p_.headY(), p_.faceRight, s_.night ? Rgb{1, 1, 0.8} : white);
      } else if (e == "hear") {
        // The arcs lie ahead of the animal and open back towards it, the reverse of "sound", so
        // the sound seems to arrive.
        soundArcs(cr_, p_.cx + (p_.faceRight ? 1 : -1) * p_.w * 0.9, p_.ground - p_.h * 0.2, !p_.faceRight,
                  white);
      } else if (e == "smell") {
        const double x1 = p_.headX(), y1 = p_.headY();
        wavyLines(cr_, x1 + (p_.faceRight ? 260 : -260), y1 - 40, x1 + (p_.faceRight ? 30 : -30), y1, white);
      } else if (e == "tongue") {
        ui::setColor(cr_, rgb(0xe0446a));
        cairo_set_line_width(cr_, 7);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr_, p_.headX(), p_.headY() + 8);
        cairo_curve_to(cr_, p_.headX() + (p_.faceRight ? 40 : -40), p_.headY() - 30,
                       p_.headX() + (p_.faceRight ? 80 : -80), p_.headY() - 10,
                       p_.headX() + (p_.faceRight ? 110 : -110), p_.headY() - 40);
        cairo_stroke(cr_);
      } else if (e == "stick") {
        ui::setColor(cr_, rgb(0x7a5230));
        cairo_set_line_width(cr_, 8);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr_, p_.headX(), p_.headY() + 20);
        // The tip ends at the floor, or just below the feet when the animal stands higher.
        cairo_line_to(cr_, p_.headX() + (p_.faceRight ? 150 : -150), std::min(kFloor + 6, p_.ground + 10));
        cairo_stroke(cr_);
      } else if (e == "spray") {
        // A half wave over six drops: the first and last are about 60 px above the head, the
        // middle two about 98.
        for (int i = 0; i < 6; ++i)
          emoji(cr_, ctx_, "droplet", p_.headX() + (p_.faceRight ? 1 : -1) * (20 + i * 24),
                p_.headY() - 60 - 40 * std::sin(i / 5.0 * 3.1), 30);
      } else if (e == "rain") {
        for (int i = 0; i < 14; ++i)
          emoji(cr_, ctx_, "droplet", rng_.uniform(20, kW - 20), rng_.uniform(60, kH * 0.8), 22);
      } else if (e == "snowfall") {
        for (int i = 0; i < 16; ++i)
          emoji(cr_, ctx_, "snowflake", rng_.uniform(20, kW - 20), rng_.uniform(40, kH * 0.9),
                rng_.uniform(16, 30));
      } else if (e == "dust") {
        emoji(cr_, ctx_, "dashing-away", p_.cx + (p_.faceRight ? -1 : 1) * p_.w * 0.55, p_.ground, 70,
              p_.faceRight);
      } else if (e == "turn") {
        ui::setColor(cr_, white, 0.9);
        cairo_set_line_width(cr_, 6);
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, p_.cx, p_.ground - p_.h * 0.7, p_.w * 0.6, kTau * 0.55, kTau * 0.95);
        cairo_stroke(cr_);
        // The arc's end point, worked out again so that the arrowhead sits on it.
        const double ax = p_.cx + p_.w * 0.6 * std::cos(kTau * 0.95),
                     ay = p_.ground - p_.h * 0.7 + p_.w * 0.6 * std::sin(kTau * 0.95);
        cairo_move_to(cr_, ax - 14, ay - 12);
        cairo_line_to(cr_, ax + 4, ay + 4);
        cairo_line_to(cr_, ax - 18, ay + 10);
        cairo_stroke(cr_);
      } else if (e == "thermal") {
        ui::setColor(cr_, {1, 0.95, 0.8}, 0.8);
        cairo_set_line_width(cr_, 4);
        for (int k = 0; k < 3; ++k) {
          const double x = p_.cx - 160 + k * 160;
          for (double y = kH; y > p_.ground + 10; y -= 4) {
            const double xx = x + 14 * std::sin(y * 0.05 + k);
            // y starts at exactly kH, so this holds in the first round alone and starts the line;
            // the later points extend it.
            if (y == kH) {
              cairo_move_to(cr_, xx, y);
            } else {
              cairo_line_to(cr_, xx, y);
            }
          }
          cairo_stroke(cr_);
        }
      } else if (e == "dance") {
        const double dashes[] = {8, 9};
        cairo_set_dash(cr_, dashes, 2, 0);
        ui::setColor(cr_, white, 0.9);
        cairo_set_line_width(cr_, 4);
        const double x = p_.cx, y = p_.ground - p_.h * 0.5, r = p_.w * 0.5;
        // Two loops that leave the centre and return to it, one to each side, make a lying figure
        // of eight.
        cairo_move_to(cr_, x, y);
        cairo_curve_to(cr_, x - r * 2, y - r * 1.4, x - r * 2, y + r * 1.4, x, y);
        cairo_curve_to(cr_, x + r * 2, y - r * 1.4, x + r * 2, y + r * 1.4, x, y);
        cairo_stroke(cr_);
        cairo_set_dash(cr_, nullptr, 0, 0);
      } else if (e == "tadpoles") {
        for (int i = 0; i < 7; ++i) {
          const double x = rng_.uniform(60, kW - 60), y = rng_.uniform(kH * 0.68, kFloor);
          cairo_save(cr_);
          cairo_translate(cr_, x, y);
          cairo_rotate(cr_, rng_.uniform(-0.5, 0.5));
          cairo_scale(cr_, 13, 10);
          cairo_arc(cr_, 0, 0, 1, 0, kTau);
          cairo_restore(cr_);
          ui::setColor(cr_, rgb(0x2b2b30));
          cairo_fill(cr_);
          cairo_set_line_width(cr_, 4);
          cairo_move_to(cr_, x + 10, y);
          cairo_curve_to(cr_, x + 22, y - 8, x + 30, y + 8, x + 40, y);
          cairo_stroke(cr_);
        }
      } else if (e == "chrysalis") {
        chrysalis(cr_, kW * 0.8, kH * 0.22, 120);
      } else if (e == "bed") {
        leafBed(cr_, ctx_, p_);
      } else if (e == "ball") {
        // The centre is one radius ahead of the animal's box and one above the floor, so the ball
        // touches both.
        const double r = p_.h * 0.55, x = p_.cx + (p_.faceRight ? 1 : -1) * (p_.w * 0.5 + r);
        cairo_arc(cr_, x, kFloor - r, r, 0, kTau);
        ui::setColor(cr_, rgb(0x8a5a34));
        cairo_fill_preserve(cr_);
        ui::setColor(cr_, rgb(0x5a3a20));
        cairo_set_line_width(cr_, 3);
        cairo_stroke(cr_);
      } else if (e == "sunrays") {
        emoji(cr_, ctx_, "sun", kW * 0.85, 170, 130);
      } else if (e == "shed") {
        Placed q = p_;
        q.cx += (p_.faceRight ? -1 : 1) * p_.w * 0.55;
        drawArt(cr_, art_.get(), q, 0, 0.35, true);
      } else if (e != "den" && e != "hive" && e != "web" && e != "glow") {
        // The four names tested above are drawn in behind() and animals(). An effect that is drawn
        // elsewhere must be added to that test, or it ends here and the photo fails.
        throw std::runtime_error("photos.tsv: no effect called " + e);
      }
    }
  }

  const Context& ctx_;
  cairo_t* cr_;
  std::string animal_;
  const Scene& s_;
  const Setting& set_;
  Rng& rng_;
  // Rendered once in place() and reused for the main animal, its group, its young and the shed
  // skin.
  SurfacePtr art_;
  Placed p_;
  // Zero means that the backdrop drew no far hill or no water.
  double farBase_ = 0, farPhase_ = 0, waterTop_ = 0;
};

SurfacePtr photoScene(const Context& ctx, const std::string& animal, int n, const Scene& scene) {
  // The seed depends on the animal and the photo number, so a photo doesn't change with the order
  // the tasks run in. All parts draw from this one sequence, so one more random draw early on
  // shifts everything after it.
  Rng rng(seedOf(animal, 0x9e37 + uint64_t(n)));
  SurfacePtr out = makeSurface(kW, kH);
  CairoPtr c = makeCairo(out.get());
  SceneDrawer(ctx, c.get(), animal, scene, rng).draw();
  cairo_surface_flush(out.get());
  return out;
}

// The fixture's number badge, so a test that looks at a fetched photo can tell which one it got.
void numberBadge(cairo_surface_t* s, int n) {
  CairoPtr c = makeCairo(s);
  cairo_t* cr = c.get();
  cairo_arc(cr, kW - 44, 44, 30, 0, kTau);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 34);
  const std::string text = std::to_string(n);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // Centres the digits' ink, not their baseline. Bearings lead from the pen to the ink: digits 25
  // px high with a y bearing of -25 get their baseline at 56.5, which puts their middle at 44.
  cairo_move_to(cr, kW - 44 - e.width / 2 - e.x_bearing, 44 - e.height / 2 - e.y_bearing);
  cairo_show_text(cr, text.c_str());
  cairo_surface_flush(s);
}

std::string scenesPath(const Context& ctx) {
  return ctx.srcDir + "/data/photos.tsv";
}

}  // namespace

// Adds one task per animal and draws nothing yet. The table is read here, because the fingerprints
// need its hash and the other animals its scenes show.
void registerPhotoTasks(TaskList& tasks, const Context& ctx, const std::string& icons) {
  // A table that cannot be read fails the photo tasks with its reason; the rest of the tree is still made.
  std::string table = "no table", fault;
  // Shared, because the tasks run after this function has returned and all of them use the same
  // scenes.
  auto scenes = std::make_shared<std::map<std::string, std::vector<Scene>>>();
  try {
    // The hash covers the whole table, so an edit to one animal's row changes the fingerprint of
    // all photo tasks.
    table = ui::hashText(ui::readFile(scenesPath(ctx)));
    *scenes = readScenes(scenesPath(ctx));
  } catch (const std::exception& e) {
    fault = e.what();
  }
  for (const std::string& animal : allAnimals()) {
    const int count = photoCount(animal);
    const bool fixtures = isPuzzleAnimal(animal);
    Task t;
    t.name = "photos " + animal;
    std::string others;
    for (int n = 1; n <= count; ++n) {
      // These paths must stay in step with the ones the run step writes below.
      t.outputs.push_back(std::string(kPhotoTree) + animal + "/" + std::to_string(n) + ".jpg");
      if (fixtures)
        t.outputs.push_back(std::string(kPhotoFixtureTree) + animal + "/" + std::to_string(n) + ".jpg");
    }
    // The other animals a scene shows are part of what shapes it.
    if (const auto it = scenes->find(animal); it != scenes->end())
      for (const Scene& s : it->second)
        for (const Prop& p : s.props)
          if (p.icon.rfind("animal:", 0) == 0) others += "|" + animalArtFingerprint(p.icon.substr(7));
    t.fingerprint = std::string(kPhotoVersion) + "|" + icons + "|" + table + "|" + std::to_string(count) +
                    "|" + animalArtFingerprint(animal) + others;
    // The scenes and the fault are captured by value; the context comes from the caller when the
    // task runs and hides the outer one of the same name.
    t.run = [animal, count, fixtures, scenes, fault](const Context& ctx) {
      if (!fault.empty()) throw std::runtime_error(fault);
      const auto it = scenes->find(animal);
      // Too few scenes fail the task before any of its photos is drawn; scenes beyond the count
      // are ignored.
      if (it == scenes->end() || int(it->second.size()) < count)
        throw std::runtime_error("photos.tsv: " + animal + " needs a scene for each of its " +
                                 std::to_string(count) + " photos");
      for (int n = 1; n <= count; ++n) {
        SurfacePtr scene = photoScene(ctx, animal, n, it->second[size_t(n - 1)]);
        const std::string name = animal + "/" + std::to_string(n) + ".jpg";
        writeJpeg(scene.get(), ctx.resDir + "/" + kPhotoTree + name, 85);
        if (fixtures) {
          // The badge is painted onto the same surface, so the plain photo has to be written
          // first.
          numberBadge(scene.get(), n);
          writeJpeg(scene.get(), ctx.resDir + "/" + kPhotoFixtureTree + name, 80);
        }
      }
    };
    tasks.push_back(std::move(t));
  }
}

}  // namespace assetgen
