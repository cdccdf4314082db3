// Shared picture helpers of the resource generator (see Image.h).
#include "Image.h"

#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace assetgen {

namespace fs = std::filesystem;

// Makes, reshapes, reads and writes cairo pictures as premultiplied ARGB32 pixels. The reshaping
// functions draw into a new surface and leave the source picture as it was. The writers flush the
// surface, convert its pixels to the file's layout, write a temporary file beside the target and
// rename it through commit, so a reader of the target path sees the old file or the finished one.
// Writers report failure by throwing, while the loaders return null for a file they cannot read.
// writeTwins joins the two halves: it derives three sizes from one 4x drawing and writes each.
SurfacePtr makeSurface(int w, int h) {
  // Sizes are raised to at least 1, so an empty Rect handed to crop yields a 1 x 1 transparent
  // surface.
  SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w), std::max(1, h)));
  // cairo does not return null on failure but an error surface, so the status has to be asked for.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " surface");
  return s;
}

CairoPtr makeCairo(cairo_surface_t* s) {
  return CairoPtr(cairo_create(s));
}
int width(cairo_surface_t* s) {
  return cairo_image_surface_get_width(s);
}
int height(cairo_surface_t* s) {
  return cairo_image_surface_get_height(s);
}
// Each pixel is one native-endian word, 0xAARRGGBB, with the colours already multiplied by alpha.
// After writing through this pointer call cairo_surface_mark_dirty, or cairo may go on using what
// it had cached.
uint32_t* pixels(cairo_surface_t* s) {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
}
// cairo gives the stride in bytes and may pad rows, so step from row to row by this value and not
// by the width.
int stridePx(cairo_surface_t* s) {
  return cairo_image_surface_get_stride(s) / 4;
}

// Sums each channel over a factor x factor block and divides with rounding. Averaging
// premultiplied values weights each colour by its alpha, so transparent pixels do not darken the
// edges. With factor 2, alphas 255, 255, 0 and 0 sum to 510, and (510 + 2) / 4 gives 128. Throws
// when either side does not divide by the factor.
SurfacePtr downscale(cairo_surface_t* src, int factor) {
  cairo_surface_flush(src);
  const int sw = width(src), sh = height(src);
  // A factor of 1 or less still gives the caller a surface of its own, a plain copy.
  if (factor <= 1) return crop(src, {0, 0, sw, sh});
  if (sw % factor || sh % factor) throw std::runtime_error("downscale: size does not divide by the factor");
  const int w = sw / factor, h = sh / factor, n = factor * factor;
  SurfacePtr dst = makeSurface(w, h);
  const uint32_t* sp = pixels(src);
  uint32_t* dp = pixels(dst.get());
  const int ss = stridePx(src), ds = stridePx(dst.get());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < factor; ++j) {
        const uint32_t* row = sp + (y * factor + j) * ss + x * factor;
        for (int i = 0; i < factor; ++i) {
          const uint32_t p = row[i];
          acc[0] += p >> 24;
          acc[1] += (p >> 16) & 0xff;
          acc[2] += (p >> 8) & 0xff;
          acc[3] += p & 0xff;
        }
      }
      uint32_t out = 0;
      // Channels go in as alpha, red, green, blue, the order they were summed in, which rebuilds
      // 0xAARRGGBB. No colour sum exceeds the alpha sum in a premultiplied source, so the result
      // is validly premultiplied too.
      for (int c = 0; c < 4; ++c) out = (out << 8) | ((acc[c] + n / 2) / n);
      dp[y * ds + x] = out;
    }
  }
  cairo_surface_mark_dirty(dst.get());
  return dst;
}

// The two axes scale independently, so the caller must pass a w and h of the right proportion to
// keep the aspect: 200 x 100 into 50 x 50 scales by 0.25 and 0.5.
SurfacePtr scaled(cairo_surface_t* src, int w, int h) {
  SurfacePtr dst = makeSurface(w, h);
  CairoPtr cr = makeCairo(dst.get());
  cairo_scale(cr.get(), double(w) / width(src), double(h) / height(src));
  cairo_set_source_surface(cr.get(), src, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
  cairo_paint(cr.get());
  cairo_surface_flush(dst.get());
  return dst;
}

// Draws the source shifted by (-r.x, -r.y), so pixel (r.x, r.y) lands at the origin. Parts of r
// outside the source come out transparent. The SOURCE operator copies alpha as it is instead of
// blending.
SurfacePtr crop(cairo_surface_t* src, const Rect& r) {
  SurfacePtr dst = makeSurface(r.w, r.h);
  CairoPtr cr = makeCairo(dst.get());
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr.get(), src, -r.x, -r.y);
  cairo_paint(cr.get());
  cairo_surface_flush(dst.get());
  return dst;
}

// Grows a box around each pixel whose alpha is strictly above the threshold. Hits at (3, 5) and
// (7, 6) give x 3, y 5, w 5, h 2.
Rect alphaBox(cairo_surface_t* s, int threshold) {
  cairo_surface_flush(s);
  const int w = width(s), h = height(s), st = stridePx(s);
  const uint32_t* p = pixels(s);
  // The minimums start past the far edge and the maximums at -1, so the first hit replaces all
  // four, and x1 still at -1 means that nothing was found.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (int(p[y * st + x] >> 24) > threshold) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  // x1 and y1 are the last columns and rows included, hence the + 1 for a size.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// No scaling takes place; what falls outside the canvas is cut off, and x and y may be negative.
SurfacePtr padded(cairo_surface_t* src, int w, int h, int x, int y) {
  SurfacePtr dst = makeSurface(w, h);
  CairoPtr cr = makeCairo(dst.get());
  cairo_set_source_surface(cr.get(), src, x, y);
  cairo_paint(cr.get());
  cairo_surface_flush(dst.get());
  return dst;
}

void makeParentDirs(const std::string& path) {
  // A bare file name has an empty parent, and create_directories must not be called with an empty
  // path. Folders that already exist are no error.
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent);
}

namespace {

// Each writer gets its own temporary name, so parallel tasks never share one.
std::string tempName(const std::string& path) {
  // The counter tells apart the threads of one process and the pid tells apart processes. Because
  // the name only extends path, the temporary file lies in the target's own folder and the rename
  // in commit stays within one file system.
  static std::atomic<unsigned> counter{0};
  return path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

// Renaming replaces an existing target in one step. If it fails, the temporary file is removed
// before the throw; an error from that removal is ignored.
void commit(const std::string& tmp, const std::string& path) {
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    throw std::runtime_error("cannot write " + path);
  }
}

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};

}  // namespace

void writePng(cairo_surface_t* s, const std::string& path) {
  cairo_surface_flush(s);
  makeParentDirs(path);
  const int w = width(s), h = height(s), st = stridePx(s);
  const uint32_t* p = pixels(s);
  // PNG stores straight alpha, so each colour is divided by its alpha with rounding. Alpha 128
  // with a stored red of 64 gives (64 * 255 + 64) / 128 = 128.
  std::vector<uint8_t> rgba(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = p[y * st + x];
      const uint32_t a = v >> 24;
      uint8_t* o = &rgba[(size_t(y) * w + x) * 4];
      // Avoids a division by zero, and writes every fully transparent pixel as the same four zero
      // bytes.
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      for (int c = 0; c < 3; ++c) {
        const uint32_t pm = (v >> (16 - 8 * c)) & 0xff;
        // The cap holds a colour that is larger than its alpha to 255 instead of letting it wrap
        // in the byte.
        o[c] = uint8_t(std::min<uint32_t>(255, (pm * 255 + a / 2) / a));
      }
      o[3] = uint8_t(a);
    }
  const std::string tmp = tempName(path);
  {
    std::unique_ptr<FILE, FileCloser> f(std::fopen(tmp.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot open " + tmp + ": " + std::strerror(errno));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, since no error handler was given above. The
    // structs are freed before the failure goes on as an exception.
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      throw std::runtime_error("libpng failed on " + path);
    }
    png_init_io(png, f.get());
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, &rgba[size_t(y) * w * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
  }
  // The block above has ended, so the file is flushed and closed before it gets its final name.
  commit(tmp, path);
}

void writeJpeg(cairo_surface_t* s, const std::string& path, int quality) {
  cairo_surface_flush(s);
  makeParentDirs(path);
  const int w = width(s), h = height(s), st = stridePx(s);
  const uint32_t* p = pixels(s);
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = p[y * st + x];
      const uint32_t inv = 255 - (v >> 24);  // premultiplied: over white adds the uncovered part
      uint8_t* o = &rgb[(size_t(y) * w + x) * 3];
      // JPEG has no alpha, so the share of white that shows through is added: alpha 128 with a
      // stored red of 64 gives 64 + 127 = 191.
      for (int c = 0; c < 3; ++c) o[c] = uint8_t(std::min<uint32_t>(255, ((v >> (16 - 8 * c)) & 0xff) + inv));
    }
  const std::string tmp = tempName(path);
  {
    std::unique_ptr<FILE, FileCloser> f(std::fopen(tmp.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot open " + tmp + ": " + std::strerror(errno));
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f.get());
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Builds Huffman tables for this picture instead of using the standard ones, which makes the
    // file smaller without changing its pixels.
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * w * 3];
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
  }
  commit(tmp, path);
}

SurfacePtr loadPng(const std::string& path) {
  SurfacePtr s(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  // cairo loads an opaque PNG as RGB24, whose top byte is undefined. Painting that onto an ARGB32
  // surface gives a real alpha of 255, which alphaBox and the writers read.
  if (cairo_image_surface_get_format(s.get()) == CAIRO_FORMAT_ARGB32) return s;
  SurfacePtr out = makeSurface(width(s.get()), height(s.get()));
  CairoPtr cr = makeCairo(out.get());
  cairo_set_source_surface(cr.get(), s.get(), 0, 0);
  cairo_paint(cr.get());
  cairo_surface_flush(out.get());
  return out;
}

namespace {
// mgr must stay the first member: libjpeg hands back a pointer to it, and jpegFail casts that to
// the whole struct to reach jump.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};
void jpegFail(j_common_ptr cinfo) {
  longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
}  // namespace

SurfacePtr loadJpeg(const std::string& path) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) return nullptr;
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  // libjpeg's default handler ends the process, so it is replaced by one that jumps to the setjmp
  // below, where the decoder is freed and null returned.
  err.mgr.error_exit = jpegFail;
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f.get());
  jpeg_read_header(&cinfo, TRUE);
  // Asks for three bytes a pixel whatever the file holds, which the buffer size and the row
  // offsets below count on.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  w = int(cinfo.output_width);
  h = int(cinfo.output_height);
  rgb.resize(size_t(w) * h * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &rgb[size_t(cinfo.output_scanline) * w * 3];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  SurfacePtr s = makeSurface(w, h);
  uint32_t* p = pixels(s.get());
  const int st = stridePx(s.get());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* i = &rgb[(size_t(y) * w + x) * 3];
      // A JPEG is opaque, so alpha is set to 255 and the colours need no premultiplying.
      p[y * st + x] = 0xff000000u | (uint32_t(i[0]) << 16) | (uint32_t(i[1]) << 8) | i[2];
    }
  cairo_surface_mark_dirty(s.get());
  return s;
}

// Goes by the extension alone, matched in lower case; a path with another one, or with none, is
// read as PNG.
SurfacePtr loadPicture(const std::string& path) {
  const std::string ext = fs::path(path).extension().string();
  if (ext == ".jpg" || ext == ".jpeg") return loadJpeg(path);
  return loadPng(path);
}

// Splits at the last dot of the whole string, so the file name needs an extension if a folder name
// has a dot. Without a dot the suffix goes at the end.
std::string withSuffix(const std::string& relPath, const std::string& suffix) {
  const size_t dot = relPath.rfind('.');
  if (dot == std::string::npos) return relPath + suffix;
  return relPath.substr(0, dot) + suffix + relPath.substr(dot);
}

SurfacePtr ipadhdOf(cairo_surface_t* at4x) {
  const int w = width(at4x), h = height(at4x), longest = std::max(w, h);
  if (longest <= kLongestSide) {
    // The caller's surface is returned itself, not a copy. The extra reference lets the returned
    // pointer release its share while the caller keeps its own.
    cairo_surface_reference(at4x);
    return SurfacePtr(at4x);
  }
  // Exactly twice the limit can use the exact box average: 4096 x 3000 becomes 2048 x 1500. Other
  // sizes go through the filter below: 3000 x 2000 becomes 2048 x 1365.
  if (longest == 2 * kLongestSide && w % 2 == 0 && h % 2 == 0) return downscale(at4x, 2);
  return scaled(at4x, std::max(1, int(std::lround(double(w) * kLongestSide / longest))),
                std::max(1, int(std::lround(double(h) * kLongestSide / longest))));
}

// A 1024 x 512 drawing gives "-ipadhd" at 1024 x 512, "-hd" at 512 x 256 and the base at 256 x
// 128. A size that does not divide by 4 makes downscale throw, which can happen after the larger
// twins are written.
void writeTwins(cairo_surface_t* at4x, const std::string& resDir, const std::string& relPath) {
  const std::string base = resDir + "/" + relPath;
  writePng(ipadhdOf(at4x).get(), withSuffix(base, "-ipadhd"));
  writePng(downscale(at4x, 2).get(), withSuffix(base, "-hd"));
  writePng(downscale(at4x, 4).get(), base);
}

void writeText(const std::string& path, const std::string& text) {
  makeParentDirs(path);
  const std::string tmp = tempName(path);
  {
    std::ofstream out(tmp, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + tmp);
  }
  // The stream is closed by the end of the block above, so the rename moves a complete file.
  commit(tmp, path);
}

}  // namespace assetgen
