// Shared picture helpers of the resource generator: cairo surfaces, exact box downscaling, trimming, and
// deterministic PNG/JPEG files written atomically (a half-written file never looks finished).
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace assetgen {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

// A transparent ARGB32 surface (premultiplied, as cairo keeps it).
SurfacePtr makeSurface(int w, int h);
CairoPtr makeCairo(cairo_surface_t* s);
int width(cairo_surface_t* s);
int height(cairo_surface_t* s);

// Pixel access on ARGB32 surfaces (call cairo_surface_flush first when cairo drew into it).
uint32_t* pixels(cairo_surface_t* s);
int stridePx(cairo_surface_t* s);

// Exact average of factor x factor blocks; the size must divide by the factor. Used for the twins, so that
// "-hd" and "-ipadhd" are the same picture and the base is exactly a quarter of "-ipadhd".
SurfacePtr downscale(cairo_surface_t* src, int factor);
// Free scaling with cairo's good filter, for thumbnails and props.
SurfacePtr scaled(cairo_surface_t* src, int w, int h);
SurfacePtr crop(cairo_surface_t* src, const Rect& r);
// Box of the pixels whose alpha is above the threshold; empty when there are none.
Rect alphaBox(cairo_surface_t* s, int threshold = 0);
// The picture placed in a w x h transparent canvas at (x, y).
SurfacePtr padded(cairo_surface_t* src, int w, int h, int x, int y);

// Creates the parent folders of a file path.
void makeParentDirs(const std::string& path);
// Writes a PNG (RGBA, straight alpha). Throws std::runtime_error on failure.
void writePng(cairo_surface_t* s, const std::string& path);
// Writes a baseline JPEG with fixed settings (no timestamps), composited over white.
void writeJpeg(cairo_surface_t* s, const std::string& path, int quality = 85);
// Loaders for the contact sheet and the checks; null when the file is missing or corrupt.
SurfacePtr loadPng(const std::string& path);
SurfacePtr loadJpeg(const std::string& path);
SurfacePtr loadPicture(const std::string& path);

// No shipped picture is longer than this on a side. A 4096-px picture takes 64 MB as a texture and sits at
// many phones' texture limit, and no screen needs one: the game shows a picture at its base size in units
// whichever twin it loads, and "-ipadhd" (picked at 3 or more pixels a unit) fits the 1080p and 1440p phones
// and the tablets within this for all but the full-screen scenery and the celebration's rays, which are
// soft paintings that scale up without harm.
inline constexpr int kLongestSide = 2048;
// The "-ipadhd" twin of a picture drawn at 4x: the drawing itself, or fitted into kLongestSide.
SurfacePtr ipadhdOf(cairo_surface_t* at4x);

// Writes base, "-hd" and "-ipadhd" from a picture drawn at 4x; relPath is the base file name under resDir
// ("Assets/.../Bear.png"). The 4x size must divide by 4.
void writeTwins(cairo_surface_t* at4x, const std::string& resDir, const std::string& relPath);
// "a/b/Bear.png" + "-hd" -> "a/b/Bear-hd.png".
std::string withSuffix(const std::string& relPath, const std::string& suffix);

// Writes a text file atomically.
void writeText(const std::string& path, const std::string& text);

}  // namespace assetgen
