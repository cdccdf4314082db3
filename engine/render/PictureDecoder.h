// Picture files read into premultiplied RGBA rows, ready for upload: one at a time, or many at once on a
// few worker threads. No GL and no shared state, so decoding runs off the render thread.
#pragma once
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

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

}  // namespace eng
