// Picture files read into premultiplied RGBA rows, ready for upload: one at a time, or many at once on a
// few worker threads. No GL and no shared state, so decoding runs off the render thread.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class Console;

// Of one row of a picture, its longest run of wholly opaque texels: [x0, x1), empty when it has none.
struct SolidSpan {
  uint16_t x0 = 0, x1 = 0;
};
// The wholly opaque texels of a picture `w` x `h`: a span a row, from the top (rows past the end have
// none).
struct SolidTexels {
  int w = 0, h = 0;
  std::vector<SolidSpan> rows;
};

struct DecodedPicture {
  struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  std::unique_ptr<SDL_Surface, FreeSurface> surface;  // RGBA bytes in memory order, premultiplied
  std::string error;                                  // why there is none
  // The texels that are not wholly transparent: [x0, x1) x [y0, y1), empty when none is.
  int visibleX0 = 0, visibleY0 = 0, visibleX1 = 0, visibleY1 = 0;
  // Its wholly opaque texels, a span a row from the top; none for a picture wider than a span can say.
  std::vector<SolidSpan> solid;
  // Its pixels went out in bands (PictureBands): only the visible part and the error are here.
  bool banded = false;
  int width = 0, height = 0;  // of a banded picture
  bool ok() const { return surface != nullptr || (banded && error.empty()); }
};

DecodedPicture decodePicture(const std::string& file);

// A picture read a band of rows at a time, premultiplied RGBA as decodePicture gives it, so that no whole
// decoded copy of it is ever held: JPEGs, and 8-bit PNGs of RGB or RGBA, not interlaced, without a
// transparent colour. Other kinds are decoded whole.
class BandDecoder {
 public:
  // Nothing when `file` is not of a kind read in bands, or its header cannot be read.
  static std::unique_ptr<BandDecoder> open(const std::string& file);
  virtual ~BandDecoder() = default;
  int width() const { return width_; }
  int height() const { return height_; }
  // Decodes up to `most` of the next rows into `out` (rows of width() * 4 bytes); how many, 0 at the end,
  // or -1 when the file turns out broken (`error` says why; the rows before stay as they were read).
  int next(uint8_t* out, int most);
  const std::string& error() const { return error_; }
  // The texels read so far that are not wholly transparent, and the opaque spans of the rows read so
  // far, as in DecodedPicture.
  int visibleX0 = 0, visibleY0 = 0, visibleX1 = 0, visibleY1 = 0;
  std::vector<SolidSpan> solid;

 protected:
  virtual int readRows(uint8_t* out, int most) = 0;
  int width_ = 0, height_ = 0, row_ = 0;
  std::string error_;
};

// How a picture decoded in bands reaches its user: its size, then its rows from the top, one band after
// another, then the end through `ready` (whose picture then holds no pixels: see `banded`).
struct PictureBands {
  std::function<void(size_t index, int width, int height)> begin;
  std::function<void(size_t index, int y0, int rows, const uint8_t* pixels)> rows;
};

// Whether a file is of a kind the workers may decode (the decoders set up before they start).
bool decodableAhead(const std::string& file);

// Decodes `files` on up to four threads, the largest files first so the longest decode starts at once,
// and hands each result to `ready` on the calling thread as it comes, while the others still decode. The
// pixels are freed when `ready` returns, unless it moves them away. With `bands`, the pictures that can be
// read in bands reach it that way, as they are decoded, so that only a few bands are held at any time.
void decodeAll(const std::vector<std::string>& files,
               const std::function<void(size_t index, DecodedPicture&& picture)>& ready,
               const PictureBands* bands = nullptr);

// A list of picture files, one a line, as writePictureList keeps it: those that lie under `root` (no ".."
// out of it) and are of a kind decoded ahead, at most `most`; anything else in the file is passed over, and
// a file that cannot be read is an empty list. Only the first 8 x `most` lines are read.
std::vector<std::string> readPictureList(const std::string& path, const std::string& root, size_t most = 32);
// Replaces the list at `path` whole (a new file renamed over it); a line on `console` when it cannot.
void writePictureList(Console& console, const std::string& path, const std::vector<std::string>& files);

// Pictures decoded before anything asks for them: the first screen's, read on a few worker threads while
// the window and the GL driver are still being made. Each is handed over once, to the first that asks;
// what nobody took is freed with the object, whose destruction waits only for the pictures already
// being decoded.
class PicturesAhead {
 public:
  explicit PicturesAhead(std::vector<std::string> files);
  ~PicturesAhead();
  PicturesAhead(const PicturesAhead&) = delete;
  PicturesAhead& operator=(const PicturesAhead&) = delete;

  // The pixels of `file` when it is among the pictures decoded ahead and not yet taken, waiting for them
  // while they are still being decoded; nothing otherwise.
  std::optional<DecodedPicture> take(const std::string& file);
  // Every file asked for so far, ahead or not, in the order first asked.
  std::vector<std::string> asked() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::vector<std::thread> workers_;
};

}  // namespace eng
