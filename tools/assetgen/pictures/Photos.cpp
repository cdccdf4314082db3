// The facts popup's photos: illustrated scenes of each animal in its habitat (see Photos.h).
#include "pictures/Photos.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Animals.h"
#include "Emoji.h"
#include "Image.h"
#include "pictures/Rng.h"

namespace assetgen {

namespace {

constexpr const char* kPhotoVersion = "photos-3";
constexpr int kW = 878, kH = 487;

enum class Habitat { Jungle, Savanah, Grassland, Farm, Sea };

Habitat habitatOf(const std::string& animal) {
  if (isPuzzleAnimal(animal)) {
    const std::string t = animalTheme(animal);
    return t == "jungle" ? Habitat::Jungle : t == "savanah" ? Habitat::Savanah : Habitat::Grassland;
  }
  if (animal == "Lion") return Habitat::Savanah;
  const auto& s = sortingAnimals();
  const auto pos = std::find(s.begin(), s.end(), animal) - s.begin();
  return pos < 17 ? Habitat::Farm : Habitat::Sea;
}

struct Rgb {
  double r, g, b;
};
Rgb hex(unsigned v) {
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
void setColor(cairo_t* cr, Rgb c, double a = 1) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

struct Palette {
  unsigned skyTop, skyBottom, far, mid, near;
  bool sun, moon;
};

Palette paletteOf(Habitat h, int n) {
  // Each photo of an animal is a different time of day, so the set reads as different scenes.
  const int v = (n - 1) % 5;
  switch (h) {
    case Habitat::Jungle: {
      const Palette p[5] = {{0x7ecbff, 0xd8f3ff, 0x4f9a5a, 0x2f7d3e, 0x1f6a31, true, false},
                            {0xffd6a0, 0xc9ecff, 0x5ea86a, 0x3a8a48, 0x257437, true, false},
                            {0x9fd8ff, 0xeefbff, 0x62b06b, 0x3f9150, 0x2b7a3a, false, false},
                            {0xffb978, 0xffe8b0, 0x6a9a4e, 0x4a8240, 0x356d30, true, false},
                            {0x4a4f9c, 0xf3a68a, 0x3c6b57, 0x2b5a45, 0x1d4935, false, true}};
      return p[v];
    }
    case Habitat::Savanah: {
      const Palette p[5] = {{0x8fd0ff, 0xfff3c9, 0xd9b45a, 0xc99b3c, 0xb5852b, true, false},
                            {0xffcf8a, 0xfff0c8, 0xdcb765, 0xcaa04a, 0xb88a34, true, false},
                            {0xa9dcff, 0xf4fbff, 0xcfb161, 0xbf9a44, 0xa98530, false, false},
                            {0xff9f5a, 0xffe09a, 0xc99a48, 0xb5843a, 0x9c6f2c, true, false},
                            {0x51508f, 0xf5a36f, 0x9a7a4a, 0x86663a, 0x6f532d, false, true}};
      return p[v];
    }
    case Habitat::Grassland:
    case Habitat::Farm: {
      const Palette p[5] = {{0x86cfff, 0xe3f6ff, 0x9bd06a, 0x77bd4f, 0x5aa83c, true, false},
                            {0xffd9a6, 0xd3efff, 0xa5d477, 0x80c25a, 0x63ad45, true, false},
                            {0x9ad7ff, 0xf0fbff, 0x8cc866, 0x6db24c, 0x559d3a, false, false},
                            {0xffb574, 0xffe7ae, 0x9cbf5a, 0x7ea947, 0x648f37, true, false},
                            {0x4d5699, 0xf0a98a, 0x5f8a55, 0x4b7545, 0x3a6036, false, true}};
      return p[v];
    }
    case Habitat::Sea:
    default: {
      const Palette p[5] = {{0x3fb8e8, 0x0b5f9e, 0xe9d39a, 0xd9bf80, 0xc7a96a, false, false},
                            {0x54cfe0, 0x0e6fa3, 0xefd9a3, 0xdcc287, 0xcaa96d, false, false},
                            {0x2f9fd8, 0x0a4c86, 0xe3cc92, 0xd2b679, 0xbf9f62, false, false},
                            {0x5ad0c9, 0x0d6a8f, 0xeed7a0, 0xdbc184, 0xc8a86b, false, false},
                            {0x2a78c2, 0x0a2f66, 0xd6c08a, 0xc4aa72, 0xb0935e, false, false}};
      return p[v];
    }
  }
}

// A band of ground whose top is a soft wave.
double hillTop(double x, double baseY, double amp, double waves, double phase) {
  const double t = x / kW;
  return baseY - amp * std::sin(t * waves * 3.14159 + phase) - amp * 0.4 * std::sin(t * 7.3 + phase * 2);
}

void hillBand(cairo_t* cr, double baseY, double amp, double waves, double phase, Rgb c) {
  cairo_move_to(cr, 0, kH);
  for (int x = 0; x <= kW; x += 6) cairo_line_to(cr, x, hillTop(x, baseY, amp, waves, phase));
  cairo_line_to(cr, kW, kH);
  cairo_close_path(cr);
  setColor(cr, c);
  cairo_fill(cr);
}

void prop(cairo_t* cr, const Context& ctx, const std::string& icon, double cx, double bottom, double size,
          double alpha = 1, bool flip = false) {
  SurfacePtr s = renderIcon(ctx, IconSet::Noto, icon, int(size));
  cairo_save(cr);
  cairo_translate(cr, cx, bottom - size * 0.94);
  if (flip) cairo_scale(cr, -1, 1);
  cairo_set_source_surface(cr, s.get(), -size / 2, 0);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

std::vector<std::string> propsOf(Habitat h) {
  switch (h) {
    case Habitat::Jungle:
      return {"palm-tree", "herb", "seedling", "hibiscus", "palm-tree", "herb"};
    case Habitat::Savanah:
      return {"deciduous-tree", "rock", "sheaf-of-rice", "deciduous-tree", "sheaf-of-rice", "rock"};
    case Habitat::Grassland:
      return {"deciduous-tree", "blossom", "tulip", "evergreen-tree", "sunflower", "mushroom"};
    case Habitat::Farm:
      return {"house", "sheaf-of-rice", "sunflower", "deciduous-tree", "tulip", "ear-of-corn"};
    case Habitat::Sea:
    default:
      return {"coral", "spiral-shell", "coral", "rock", "spiral-shell", "coral"};
  }
}

SurfacePtr photoScene(const Context& ctx, const std::string& animal, int n, cairo_surface_t* art) {
  const Habitat hab = habitatOf(animal);
  const Palette pal = paletteOf(hab, n);
  Rng rng(seedOf(animal, 0x9e37 + uint64_t(n)));
  SurfacePtr out = makeSurface(kW, kH);
  CairoPtr c = makeCairo(out.get());
  cairo_t* cr = c.get();
  const bool sea = hab == Habitat::Sea;

  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kH * (sea ? 1.0 : 0.75));
  const Rgb t = hex(pal.skyTop), b = hex(pal.skyBottom);
  cairo_pattern_add_color_stop_rgb(sky, 0, t.r, t.g, t.b);
  cairo_pattern_add_color_stop_rgb(sky, 1, b.r, b.g, b.b);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);

  if (sea) {
    // Light from the surface, then the sea floor.
    for (int i = 0; i < 5; ++i) {
      const double x = rng.uniform(0, kW);
      cairo_move_to(cr, x - 30, 0);
      cairo_line_to(cr, x + 30, 0);
      cairo_line_to(cr, x + 140 + rng.uniform(-40, 40), kH);
      cairo_line_to(cr, x + 40, kH);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
      cairo_fill(cr);
    }
    hillBand(cr, kH * 0.80, 10, 2, rng.uniform(0, 6), hex(pal.far));
    hillBand(cr, kH * 0.88, 8, 3, rng.uniform(0, 6), hex(pal.mid));
    for (int i = 0; i < 22; ++i) {
      const double r = rng.uniform(3, 10);
      cairo_arc(cr, rng.uniform(0, kW), rng.uniform(0, kH * 0.8), r, 0, 6.2832);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  } else {
    if (pal.sun) prop(cr, ctx, "sun", rng.uniform(80, kW - 80), rng.uniform(120, 170), 110, 0.95);
    if (pal.moon) prop(cr, ctx, "crescent-moon", rng.uniform(100, kW - 100), 130, 80, 0.9);
    for (int i = 0; i < 3; ++i)
      prop(cr, ctx, "cloud", rng.uniform(40, kW - 40), rng.uniform(80, 170), rng.uniform(70, 120),
           pal.moon ? 0.5 : 0.85);
  }
  const double farPhase = rng.uniform(0, 6);
  const double farBase = sea ? kH * 0.80 : kH * 0.58, farAmp = sea ? 10 : 26, farWaves = sea ? 2 : 1.5;
  if (!sea) hillBand(cr, farBase, farAmp, farWaves, farPhase, hex(pal.far));
  const std::vector<std::string> props = propsOf(hab);
  // Far props on the far hills, small and faded.
  for (int i = 0; i < 4; ++i) {
    const double x = rng.uniform(30, kW - 30);
    const double bottom = sea ? kH * 0.86 : hillTop(x, farBase, farAmp, farWaves, farPhase) + 10;
    prop(cr, ctx, props[size_t(rng.range(0, int(props.size()) - 1))], x, bottom, rng.uniform(55, 85), 0.85,
         rng.coin());
  }
  if (!sea) hillBand(cr, kH * 0.74, 18, 2.2, rng.uniform(0, 6), hex(pal.mid));

  // The animal: each photo is another shot of it (a portrait, a close-up, with its young, from afar), in
  // another place and facing either way.
  const int shot = (n - 1) % 4;
  const double artW = width(art), artH = height(art);
  const double share = shot == 1   ? rng.uniform(0.78, 0.86)
                       : shot == 3 ? rng.uniform(0.40, 0.48)
                                   : rng.uniform(0.55, 0.68);
  const double scale = std::min(kH * share / artH, kW * (shot == 1 ? 0.7 : 0.5) / artW);
  const double slots[3] = {0.32, 0.5, 0.68};
  const double cx = shot == 1 ? kW * 0.5 + rng.uniform(-40, 40)
                              : kW * slots[(n + int(seedOf(animal) % 3)) % 3] + rng.uniform(-30, 30);
  const double groundY = sea ? kH * (0.62 + 0.08 * rng.uniform(0, 1)) : kH * (shot == 1 ? 1.02 : 0.93);
  const bool flip = n % 2 == 0;
  auto drawAnimal = [&](double x, double ground, double sc, bool mirrored) {
    const double w = artW * sc, h = artH * sc;
    const double top = sea ? ground - h * 0.6 : ground - h;
    if (!sea) {  // a soft shadow on the ground
      cairo_save(cr);
      cairo_translate(cr, x, ground - 4);
      cairo_scale(cr, w * 0.45, 14 * sc / scale);
      cairo_arc(cr, 0, 0, 1, 0, 6.2832);
      cairo_restore(cr);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
      cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, x, top);
    if (mirrored) cairo_scale(cr, -1, 1);
    cairo_scale(cr, sc, sc);
    cairo_set_source_surface(cr, art, -artW / 2, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
  };
  double drawW = artW * scale;
  if (shot == 2) {
    // With its young: a smaller one beside it, going the same way.
    const double young = scale * 0.55;
    const double side = cx < kW / 2 ? 1 : -1;
    const double yx = cx + side * (artW * scale * 0.5 + artW * young * 0.45);
    drawAnimal(cx, groundY, scale, flip);
    drawAnimal(yx, groundY + (sea ? -30 : 6), young, flip);
    drawW = artW * scale + artW * young * 1.8;
  } else {
    drawAnimal(cx, groundY, scale, flip);
  }

  // Near ground and big props at the sides, framing the animal.
  if (!sea) hillBand(cr, kH * 0.97, 6, 3, rng.uniform(0, 6), hex(pal.near));
  for (int side = 0; side < 2; ++side) {
    const double x = side == 0 ? rng.uniform(-10, 90) : rng.uniform(kW - 90, kW + 10);
    if (std::abs(x - cx) < drawW * 0.5 + 40) continue;
    prop(cr, ctx, props[size_t(rng.range(0, int(props.size()) - 1))], x, kH + 6, rng.uniform(130, 190), 1,
         side == 1);
  }
  for (int i = 0; i < 5; ++i) {
    const double x = rng.uniform(20, kW - 20);
    if (std::abs(x - cx) < drawW * 0.35) continue;
    prop(cr, ctx, sea ? "spiral-shell" : props[1 + size_t(i % 2)], x, kH + 4, rng.uniform(34, 52), 1,
         rng.coin());
  }
  cairo_surface_flush(out.get());
  return out;
}

// The fixture's number badge, so a test that looks at a fetched photo can tell which one it got.
void numberBadge(cairo_surface_t* s, int n) {
  CairoPtr c = makeCairo(s);
  cairo_t* cr = c.get();
  cairo_arc(cr, kW - 44, 44, 30, 0, 6.2832);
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
  cairo_move_to(cr, kW - 44 - e.width / 2 - e.x_bearing, 44 - e.height / 2 - e.y_bearing);
  cairo_show_text(cr, text.c_str());
  cairo_surface_flush(s);
}

}  // namespace

void registerPhotoTasks(TaskList& tasks, const Context&, const std::string& icons) {
  for (const std::string& animal : allAnimals()) {
    const int count = photoCount(animal);
    const bool fixtures = isPuzzleAnimal(animal);
    Task t;
    t.name = "photos " + animal;
    for (int n = 1; n <= count; ++n) {
      t.outputs.push_back(std::string(kPhotoTree) + animal + "/" + std::to_string(n) + ".jpg");
      if (fixtures)
        t.outputs.push_back(std::string(kPhotoFixtureTree) + animal + "/" + std::to_string(n) + ".jpg");
    }
    t.fingerprint = std::string(kPhotoVersion) + "|" + icons + "|" + std::to_string(count) + "|" +
                    animalArtFingerprint(animal);
    t.run = [animal, count, fixtures](const Context& ctx) {
      SurfacePtr art = renderAnimal(ctx, animal, 420);
      for (int n = 1; n <= count; ++n) {
        SurfacePtr scene = photoScene(ctx, animal, n, art.get());
        const std::string name = animal + "/" + std::to_string(n) + ".jpg";
        writeJpeg(scene.get(), ctx.resDir + "/" + kPhotoTree + name, 85);
        if (fixtures) {
          numberBadge(scene.get(), n);
          writeJpeg(scene.get(), ctx.resDir + "/" + kPhotoFixtureTree + name, 80);
        }
      }
    };
    tasks.push_back(std::move(t));
  }
}

}  // namespace assetgen
