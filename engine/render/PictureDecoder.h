// Picture files read into premultiplied RGBA rows, ready for upload: one at a time, or many at once on a
// few worker threads. No GL and no shared state, so decoding runs off the render thread.
#pragma once
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class Console;

struct DecodedPicture {
  struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  std::unique_ptr<SDL_Surface, FreeSurface> surface;  // RGBA bytes in memory order, premultiplied
  std::string error;                                  // why there is none
  // The texels that are not wholly transparent: [x0, x1) x [y0, y1), empty when none is.
  int visibleX0 = 0, visibleY0 = 0, visibleX1 = 0, visibleY1 = 0;
  bool ok() const { return surface != nullptr; }
};

DecodedPicture decodePicture(const std::string& file);

// Whether a file is of a kind the workers may decode (the decoders set up before they start).
bool decodableAhead(const std::string& file);

// Decodes `files` on up to four threads, the largest files first so the longest decode starts at once,
// and hands each result to `ready` on the calling thread as it comes, while the others still decode. The
// pixels are freed when `ready` returns, unless it moves them away.
void decodeAll(const std::vector<std::string>& files,
               const std::function<void(size_t index, DecodedPicture&& picture)>& ready);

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
