// Drawing kit of the interface pictures (see Draw.h).
#include "Draw.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "Ui.h"

namespace assetgen::ui {

// Runs painters on scaled cairo canvases and writes the results as picture files, with helpers for
// shapes, text, icons and pixel effects. The add functions queue tasks; when a task runs, its
// lambda calls a writeDrawn function, which has drawAt scale the canvas so that the painter keeps
// working in picture units. Each task also carries a text built from version, size and a lock file
// hash. Trimmed icons are shared between tasks through a cache behind a mutex. Code that writes
// pixels directly marks the surface dirty before cairo uses it again.
Rgb hex(std::string_view s) {
  if (!s.empty() && s[0] == '#') s.remove_prefix(1);
  if (s.size() < 6) throw std::runtime_error("bad colour " + std::string(s));
  // Reads two hex digits as 0..1, so FFC04D becomes about 1.0, 0.753 and 0.302. Digits after the
  // sixth are ignored, and stoi throws when a pair does not start with a hex digit.
  auto byte = [&](size_t i) { return std::stoi(std::string(s.substr(i, 2)), nullptr, 16) / 255.0; };
  return {byte(0), byte(2), byte(4)};
}
Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb darker(Rgb c, double f) {
  return mix(c, {0, 0, 0}, f);
}
Rgb lighter(Rgb c, double f) {
  return mix(c, {1, 1, 1}, f);
}
void setColor(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

SurfacePtr drawAt(int w, int h, double scale, const Painter& paint) {
  SurfacePtr s =
      makeSurface(static_cast<int>(std::lround(w * scale)), static_cast<int>(std::lround(h * scale)));
  CairoPtr cr = makeCairo(s.get());
  // The painter draws in units of w x h whatever the scale; helpers that need real pixels get them
  // back through deviceScale.
  cairo_scale(cr.get(), scale, scale);
  paint(cr.get());
  cairo_surface_flush(s.get());
  return s;
}

void writeDrawn(const Context& ctx, const std::string& relPath, int w, int h, const Painter& paint) {
  const SurfacePtr s = drawAt(w, h, 4, paint);
  writeTwins(s.get(), ctx.resDir, relPath);
}

void writeDrawnSingle(const Context& ctx, const std::string& relPath, int w, int h, const Painter& paint,
                      int scale) {
  // Drawn at 4x and box-filtered down, for the same edges as the twinned pictures.
  const SurfacePtr s = drawAt(w * scale, h * scale, 4, [&](cairo_t* cr) {
    // Comes on top of drawAt's own factor of 4. With w = 100 and scale = 2 the canvas is 800 px
    // wide, the painter still sees 100 units, and the file ends up 200 px wide.
    cairo_scale(cr, scale, scale);
    paint(cr);
  });
  const SurfacePtr out = downscale(s.get(), 4);
  writePng(out.get(), ctx.resDir + "/" + relPath);
}

void writeDrawnJpeg(const Context& ctx, const std::string& relPath, int w, int h, const Painter& paint,
                    double hdScale) {
  const SurfacePtr s4 = drawAt(w, h, 4, paint);
  // Each smaller size is made by halving the one before, so the painter runs once for the 4x, 2x
  // and 1x versions.
  const SurfacePtr s2 = downscale(s4.get(), 2);
  const SurfacePtr s1 = downscale(s2.get(), 2);
  writeJpeg(s1.get(), ctx.resDir + "/" + relPath);
  // Another twin size is drawn at twice its size and box-filtered down, for the same edges.
  const SurfacePtr hd = hdScale == 2 ? nullptr : downscale(drawAt(w, h, 2 * hdScale, paint).get(), 2);
  // hd is null when hdScale is 2, and the 2x surface already made is used instead. With 1.5 the
  // picture was painted again at 3x and halved.
  writeJpeg(hd ? hd.get() : s2.get(), ctx.resDir + "/" + withSuffix(relPath, "-hd"));
  writeJpeg(ipadhdOf(s4.get()).get(), ctx.resDir + "/" + withSuffix(relPath, "-ipadhd"));
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius beyond half the shorter side would make the corner arcs overlap; limiting it turns
  // such a box into a pill or a circle.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo_arc would draw a line from any current point to the first
  // corner. The straight sides come from the lines cairo_arc adds between corners.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Corners are spaced pi / points apart, 36 degrees for five points. The quarter turn back puts
    // the first outer tip straight up when rotation is 0, as y grows downwards.
    const double a = rotation - M_PI / 2 + i * M_PI / points;
    const double r = i % 2 ? inner : outer;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void vgradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so this drops only the local one.
  cairo_pattern_destroy(p);
}

// Device pixels per user unit, measured as the length of a transformed horizontal unit vector, so
// rotation does not affect it. Under uneven scaling it reflects the x direction only.
double deviceScale(cairo_t* cr) {
  double dx = 1, dy = 0;
  cairo_user_to_device_distance(cr, &dx, &dy);
  return std::hypot(dx, dy);
}

void paintSurface(cairo_t* cr, cairo_surface_t* s, double x, double y, double w, double h, double alpha) {
  const int sw = width(s), sh = height(s);
  // An empty surface would mean dividing by zero below, and a zero-sized target would give cairo a
  // matrix it cannot invert, which puts the context in an error state.
  if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / sw, h / sh);
  cairo_set_source_surface(cr, s, 0, 0);
  // The filter belongs to the source pattern, which cairo_set_source_surface has just created, so
  // it has to be set after that call.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void paintFitted(cairo_t* cr, cairo_surface_t* s, double x, double y, double w, double h, double alpha) {
  const double sw = width(s), sh = height(s);
  if (sw <= 0 || sh <= 0) return;
  // The smaller ratio keeps the whole picture inside the box. A 200 x 100 surface in a 50 x 50 box
  // gets k = 0.25 and is drawn 50 x 25, centred across and resting on the bottom edge.
  const double k = std::min(w / sw, h / sh);
  paintSurface(cr, s, x + (w - sw * k) / 2, y + h - sh * k, sw * k, sh * k, alpha);
}

namespace {

// Rendered icons, trimmed to their alpha box; shared by every task of the process.
using IconKey = std::tuple<std::string, int, std::string, bool>;
std::mutex iconMutex;
std::map<IconKey, std::shared_ptr<cairo_surface_t>> iconCache;

std::shared_ptr<cairo_surface_t> trimmedIcon(const Context& ctx, IconSet set, std::string_view name, int px,
                                             const ColorMap& recolor, bool mirror) {
  std::string mapKey;
  // The recolouring is part of the key, so the same icon in other colours gets an entry of its
  // own.
  for (const auto& [a, b] : recolor) mapKey += a + ">" + b + ";";
  IconKey key{std::string(set == IconSet::Noto ? "noto:" : "mdi:") + std::string(name), px, mapKey, mirror};
  {
    // Held for the lookup only. Rendering happens unlocked, so a slow icon does not hold up tasks
    // that need others.
    const std::scoped_lock lock(iconMutex);
    if (auto it = iconCache.find(key); it != iconCache.end()) return it->second;
  }
  SurfacePtr full = renderIcon(ctx, set, name, px, recolor);
  Rect box = alphaBox(full.get(), 2);
  // A render with nothing visible has no alpha box; the full square is used so that the crop still
  // has an area.
  if (box.empty()) box = {0, 0, px, px};
  SurfacePtr cut = crop(full.get(), box);
  if (mirror) {
    SurfacePtr m = makeSurface(box.w, box.h);
    CairoPtr cr = makeCairo(m.get());
    // Flipping x alone would put the icon left of the origin; moving by the width first maps x to
    // box.w - x, inside the surface.
    cairo_translate(cr.get(), box.w, 0);
    cairo_scale(cr.get(), -1, 1);
    cairo_set_source_surface(cr.get(), cut.get(), 0, 0);
    cairo_paint(cr.get());
    cairo_surface_flush(m.get());
    cut = std::move(m);
  }
  std::shared_ptr<cairo_surface_t> shared(cut.release(), cairo_surface_destroy);
  // Another task may have stored the same key while this one rendered. emplace then keeps the
  // stored surface, which is returned, and the copy made here is freed with its last pointer.
  const std::scoped_lock lock(iconMutex);
  // Icons are cached for the run; a big cache is bounded by the number of distinct props and sizes.
  return iconCache.emplace(key, shared).first->second;
}

}  // namespace

void drawEmoji(cairo_t* cr, const Context& ctx, std::string_view icon, double x, double y, double w, double h,
               const ColorMap& recolor, double alpha, bool mirror) {
  const double ds = deviceScale(cr);
  // Rendered a little larger than the box since the trim removes the icon set's padding; sizes are rounded
  // up to steps of 16 px so that props of similar size share one rendering.
  int px = static_cast<int>(std::ceil(std::max(w, h) * ds * 1.15 / 16.0)) * 16;
  // A 40-unit box at device scale 4 asks for 184 px and is rounded up to 192. The limits keep tiny
  // boxes at one step and cap the memory of huge ones.
  px = std::clamp(px, 16, 4096);
  const auto s = trimmedIcon(ctx, IconSet::Noto, icon, px, recolor, mirror);
  paintFitted(cr, s.get(), x, y, w, h, alpha);
}

void drawGlyph(cairo_t* cr, const Context& ctx, std::string_view glyph, double cx, double cy, double size,
               Rgb color, double alpha) {
  const double ds = deviceScale(cr);
  const int px = std::max(8, static_cast<int>(std::ceil(size * ds)));
  // The glyph's own colour has no effect, since the surface serves only as a mask: its alpha
  // decides where the colour set below is painted.
  const SurfacePtr g = renderGlyph(ctx, glyph, px, "#ffffff");
  cairo_save(cr);
  cairo_translate(cr, cx - size / 2, cy - size / 2);
  // px was rounded up and has a floor of 8, so the mask is scaled back to exactly size units.
  cairo_scale(cr, size / px, size / px);
  setColor(cr, color, alpha);
  cairo_mask_surface(cr, g.get(), 0, 0);
  cairo_restore(cr);
}

void selectFont(cairo_t* cr, std::string_view family, double size, bool bold) {
  cairo_select_font_face(cr, std::string(family).c_str(), CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  // Hinting would snap outlines and advances to whole pixels, and text would then be laid out
  // differently at each output scale. With it off, widths stay proportional.
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

double textWidth(cairo_t* cr, std::string_view text, double size, std::string_view family, bool bold) {
  cairo_save(cr);
  selectFont(cr, family, size, bold);
  cairo_text_extents_t e;
  cairo_text_extents(cr, std::string(text).c_str(), &e);
  cairo_restore(cr);
  // The advance, unlike the ink width, counts trailing spaces. drawText anchors by the same value,
  // so the two agree.
  return e.x_advance;
}

void drawText(cairo_t* cr, std::string_view text, double x, double y, double size, Rgb fill, double anchor,
              std::string_view family, double outline, Rgb outlineColor, bool bold) {
  cairo_save(cr);
  selectFont(cr, family, size, bold);
  const std::string t(text);
  cairo_text_extents_t e;
  cairo_text_extents(cr, t.c_str(), &e);
  // anchor is the share of the advance left of x: 0 starts the text at x, 0.5 centres it, 1 ends
  // it there. With an advance of 80 and x = 100, an anchor of 0.5 starts at 60. y is the baseline.
  cairo_move_to(cr, x - e.x_advance * anchor, y);
  cairo_text_path(cr, t.c_str());
  if (outline > 0) {
    setColor(cr, outlineColor);
    // A stroke lies half inside the letter edge, and the fill drawn afterwards covers that half.
    // Doubling the width leaves `outline` units visible outside.
    cairo_set_line_width(cr, outline * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  setColor(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {

// Squared Euclidean distance transform along one line (Felzenszwalb and Huttenlocher).
void edt1d(const std::vector<float>& f, std::vector<float>& d, int n, std::vector<int>& v,
           std::vector<float>& z) {
  const float inf = std::numeric_limits<float>::infinity();
  auto at = [](auto& vec, int i) -> auto& {
    return vec[static_cast<size_t>(i)];
  };
  // Each sample is the base of a parabola, and the result is their lower envelope. v lists the
  // bases that form it, k is the last one, and z[k]..z[k + 1] is the stretch where v[k] is lowest,
  // so z needs n + 1 entries.
  int k = 0;
  at(v, 0) = 0;
  at(z, 0) = -inf;
  at(z, 1) = inf;
  for (int q = 1; q < n; ++q) {
    auto meet = [&](int p) {
      return static_cast<float>(((at(f, q) + double(q) * q) - (at(f, p) + double(p) * p)) / (2.0 * (q - p)));
    };
    float s = meet(at(v, k));
    // A new parabola that crosses before the last one's stretch begins hides it completely, so
    // that one is dropped. The -inf in z[0] stops the loop at the first entry, as long as the
    // samples are finite.
    while (s <= at(z, k)) {
      --k;
      s = meet(at(v, k));
    }
    ++k;
    at(v, k) = q;
    at(z, k) = s;
    at(z, k + 1) = inf;
  }
  // Second sweep: both q and the stretches run upwards, so k only moves forward and the whole line
  // takes linear time.
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (at(z, k + 1) < q) ++k;
    const int p = at(v, k);
    at(d, q) = static_cast<float>(double(q - p) * (q - p) + at(f, p));
  }
}

// Distance (px) from each pixel to the nearest pixel whose alpha is at least half.
std::vector<float> distanceToShape(cairo_surface_t* s) {
  const int w = width(s), h = height(s), st = stridePx(s);
  const uint32_t* p = pixels(s);
  // Has to be finite: edt1d subtracts samples from each other, and infinity minus infinity is NaN.
  // In a surface with no solid pixel the distances come out near 1e6.
  const float big = 1e12f;
  std::vector<float> grid(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      grid[static_cast<size_t>(y) * w + x] = (p[y * st + x] >> 24) >= 128 ? 0.f : big;
  const int n = std::max(w, h);
  std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1);
  std::vector<int> v(static_cast<size_t>(n));
  // Columns first, leaving squared vertical distances; the row pass then adds the horizontal
  // squares. A pixel 4 down and 3 across from the shape holds 16, then 25, and the final root
  // gives 5. Taking the root earlier would spoil the sum.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[static_cast<size_t>(y)] = grid[static_cast<size_t>(y) * w + x];
    edt1d(f, d, h, v, z);
    for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y) * w + x] = d[static_cast<size_t>(y)];
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f[static_cast<size_t>(x)] = grid[static_cast<size_t>(y) * w + x];
    edt1d(f, d, w, v, z);
    for (int x = 0; x < w; ++x) grid[static_cast<size_t>(y) * w + x] = std::sqrt(d[static_cast<size_t>(x)]);
  }
  return grid;
}

// Three box blurs in a row come close to a Gaussian. Each pass blurs rows into tmp and columns
// back into a, keeping a running sum so that the cost per pixel does not grow with r. Samples
// beyond an edge repeat the edge pixel.
void boxBlurAlpha(std::vector<float>& a, int w, int h, int r) {
  if (r <= 0) return;
  std::vector<float> tmp(a.size());
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {
      double acc = 0;
      const size_t row = static_cast<size_t>(y) * w;
      for (int x = -r; x <= r; ++x) acc += a[row + static_cast<size_t>(std::clamp(x, 0, w - 1))];
      for (int x = 0; x < w; ++x) {
        tmp[row + x] = static_cast<float>(acc / (2 * r + 1));
        // Slides the window one step: with r = 2 at x = 5 it covers 3..7, so sample 8 enters and 3
        // leaves.
        acc += a[row + static_cast<size_t>(std::min(x + r + 1, w - 1))] -
               a[row + static_cast<size_t>(std::max(x - r, 0))];
      }
    }
    for (int x = 0; x < w; ++x) {
      double acc = 0;
      for (int y = -r; y <= r; ++y) acc += tmp[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + x];
      for (int y = 0; y < h; ++y) {
        a[static_cast<size_t>(y) * w + x] = static_cast<float>(acc / (2 * r + 1));
        acc += tmp[static_cast<size_t>(std::min(y + r + 1, h - 1)) * w + x] -
               tmp[static_cast<size_t>(std::max(y - r, 0)) * w + x];
      }
    }
  }
}

SurfacePtr alphaToSurface(const std::vector<float>& a, int w, int h, Rgb c, double alpha) {
  SurfacePtr out = makeSurface(w, h);
  uint32_t* p = pixels(out.get());
  const int st = stridePx(out.get());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double al = std::clamp(static_cast<double>(a[static_cast<size_t>(y) * w + x]), 0.0, 1.0) * alpha;
      const auto A = static_cast<uint32_t>(std::lround(al * 255));
      // Cairo's ARGB pixels are premultiplied, so the colour is multiplied by the rounded alpha.
      // Alpha 0.5 becomes 128, and a channel of 0.1 becomes 13.
      const auto R = static_cast<uint32_t>(std::lround(c.r * A)),
                 G = static_cast<uint32_t>(std::lround(c.g * A)),
                 B = static_cast<uint32_t>(std::lround(c.b * A));
      p[y * st + x] = (A << 24) | (R << 16) | (G << 8) | B;
    }
  cairo_surface_mark_dirty(out.get());
  return out;
}

}  // namespace

// The result has the same size as s, so any blur that would reach past the border is cut off; the
// art needs its own clear margin.
SurfacePtr shadowOf(cairo_surface_t* s, int radiusPx, double alpha) {
  cairo_surface_flush(s);
  const int w = width(s), h = height(s), st = stridePx(s);
  const uint32_t* p = pixels(s);
  std::vector<float> a(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) a[static_cast<size_t>(y) * w + x] = (p[y * st + x] >> 24) / 255.f;
  // The radius is halved because the blur runs three times: 8 gives a box radius of 4, which
  // spreads up to 12 px.
  boxBlurAlpha(a, w, h, std::max(1, radiusPx / 2));
  return alphaToSurface(a, w, h, {0, 0, 0}, alpha);
}

SurfacePtr withSticker(cairo_surface_t* art, int radiusPx, Rgb edge, int shadowPx, double shadowAlpha) {
  // Room on every side for the edge, the blurred shadow and its downward shift. A radius of 6 with
  // a shadow of 4 gives 16 px, so the result is 32 px wider and taller than the art.
  const int m = radiusPx + shadowPx * 2 + 2;
  SurfacePtr big = padded(art, width(art) + 2 * m, height(art) + 2 * m, m, m);
  const int w = width(big.get()), h = height(big.get());
  const std::vector<float> dist = distanceToShape(big.get());
  std::vector<float> ring(dist.size());
  // Full cover up to half a pixel inside the radius, fading to none half a pixel outside. For a
  // radius of 6, distances 5.5, 6 and 6.5 give 1, 0.5 and 0. Pixels within the shape have distance
  // 0, so this is a filled silhouette rather than a hollow band.
  for (size_t i = 0; i < dist.size(); ++i)
    ring[i] = std::clamp(static_cast<float>(radiusPx) + 0.5f - dist[i], 0.f, 1.f);
  const SurfacePtr edgeLayer = alphaToSurface(ring, w, h, edge, 1);
  SurfacePtr out = makeSurface(w, h);
  CairoPtr cr = makeCairo(out.get());
  if (shadowPx > 0) {
    // Blurred as a copy, since the blur works in place and the edge must stay sharp.
    std::vector<float> sh = ring;
    boxBlurAlpha(sh, w, h, std::max(1, shadowPx / 2));
    const SurfacePtr shadow = alphaToSurface(sh, w, h, {0.1, 0.15, 0.1}, shadowAlpha);
    cairo_set_source_surface(cr.get(), shadow.get(), 0, shadowPx * 0.6);
    cairo_paint(cr.get());
  }
  // Painted from back to front: the edge covers the middle of the shadow, and the art covers the
  // middle of the edge.
  cairo_set_source_surface(cr.get(), edgeLayer.get(), 0, 0);
  cairo_paint(cr.get());
  cairo_set_source_surface(cr.get(), big.get(), 0, 0);
  cairo_paint(cr.get());
  cairo_surface_flush(out.get());
  return out;
}

void rotateHue(cairo_surface_t* s, double degrees) {
  cairo_surface_flush(s);
  const double a = degrees * M_PI / 180, c = std::cos(a), sn = std::sin(a);
  // The luminance-keeping hue rotation matrix used by image filters.
  const double m[9] = {
      0.213 + c * 0.787 - sn * 0.213, 0.715 - c * 0.715 - sn * 0.715, 0.072 - c * 0.072 + sn * 0.928,
      0.213 - c * 0.213 + sn * 0.143, 0.715 + c * 0.285 + sn * 0.140, 0.072 - c * 0.072 - sn * 0.283,
      0.213 - c * 0.213 - sn * 0.787, 0.715 - c * 0.715 + sn * 0.715, 0.072 + c * 0.928 + sn * 0.072};
  const int w = width(s), h = height(s), st = stridePx(s);
  uint32_t* p = pixels(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t& px = p[y * st + x];
      const uint32_t A = px >> 24;
      if (!A) continue;
      // These are premultiplied values. The matrix is linear, so it can work on them directly, but
      // results are limited to 0..A because no channel may exceed its alpha. Its rows sum to 1 at
      // any angle, so greys stay as they are.
      const double r = ((px >> 16) & 255), g = ((px >> 8) & 255), b = (px & 255);
      auto ch = [&](int row) {
        return static_cast<uint32_t>(std::clamp(
            std::lround(m[row * 3] * r + m[row * 3 + 1] * g + m[row * 3 + 2] * b), 0L, static_cast<long>(A)));
      };
      px = (A << 24) | (ch(0) << 16) | (ch(1) << 8) | ch(2);
    }
  cairo_surface_mark_dirty(s);
}

// Tasks declare these paths as their outputs, so the list has to match the names writeDrawnJpeg
// writes.
std::vector<std::string> twinPaths(const std::string& relPath) {
  return {relPath, withSuffix(relPath, "-hd"), withSuffix(relPath, "-ipadhd")};
}

std::string inputsFingerprint(const Context& ctx) {
  // Worked out once per process, from the context of the first call; later calls return the same
  // text without reading the file again.
  static const std::string fp = [&] {
    try {
      return hashText(readFile(ctx.srcDir + "/package-lock.json"));
    } catch (const std::exception&) {
      // Without a readable lock file the tasks can still be built, all with this fixed text.
      return std::string("no-lock");
    }
  }();
  return fp;
}

namespace {

// Pictures whose "-ipadhd" twin is fitted into the longest side are remade when that side changes.
std::string sizeFingerprint(int w, int h) {
  std::string fp = std::to_string(w) + "x" + std::to_string(h);
  // The limit is added only when the 4x size exceeds it, so changing kLongestSide leaves the text
  // of smaller pictures as it was.
  if (4 * std::max(w, h) > kLongestSide) fp += " fit " + std::to_string(kLongestSide);
  return fp;
}

}  // namespace

void addPicture(TaskList& tasks, const Context& ctx, const std::string& relPath, int w, int h,
                const std::string& version, CtxPainter paint) {
  // The lambda holds copies of the path, size and painter, as it runs after this call has
  // returned. The context is the one passed in when the task runs, not the ctx given here.
  tasks.push_back(
      makeTask("ui: " + relPath, twinPaths(relPath),
               "pic " + version + " " + sizeFingerprint(w, h) + " " + inputsFingerprint(ctx),
               [=](const Context& c) { writeDrawn(c, relPath, w, h, [&](cairo_t* cr) { paint(cr, c); }); }));
}

void addSingle(TaskList& tasks, const Context& ctx, const std::string& relPath, int w, int h,
               const std::string& version, CtxPainter paint) {
  // Only one file is written, with no fitted twin, so the plain size is enough here.
  tasks.push_back(makeTask(
      "ui: " + relPath, {relPath},
      "single " + version + " " + std::to_string(w) + "x" + std::to_string(h) + " " + inputsFingerprint(ctx),
      [=](const Context& c) { writeDrawnSingle(c, relPath, w, h, [&](cairo_t* cr) { paint(cr, c); }); }));
}

void addJpeg(TaskList& tasks, const Context& ctx, const std::string& relPath, int w, int h,
             const std::string& version, CtxPainter paint) {
  tasks.push_back(makeTask(
      "ui: " + relPath, twinPaths(relPath),
      "jpeg " + version + " " + sizeFingerprint(w, h) + " " + inputsFingerprint(ctx),
      [=](const Context& c) { writeDrawnJpeg(c, relPath, w, h, [&](cairo_t* cr) { paint(cr, c); }); }));
}

void addBackdrop(TaskList& tasks, const Context& ctx, const std::string& relPath, int w, int h,
                 const std::string& version, CtxPainter paint) {
  // Differs from addJpeg in the "-hd" twin, which is 1.5 times the base size: a 1000 x 600
  // backdrop is painted at 3000 x 1800 for it and halved to 1500 x 900.
  tasks.push_back(makeTask("ui: " + relPath, twinPaths(relPath),
                           "backdrop " + version + " " + sizeFingerprint(w, h) + " " + inputsFingerprint(ctx),
                           [=](const Context& c) {
                             writeDrawnJpeg(
                                 c, relPath, w, h, [&](cairo_t* cr) { paint(cr, c); }, 1.5);
                           }));
}

}  // namespace assetgen::ui
