// Decoding pictures, alone or on worker threads.
#include "engine/render/PictureDecoder.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/TextUtil.h"

namespace eng {

DecodedPicture decodePicture(const std::string& file) {
  DecodedPicture d;
  SDL_Surface* s = IMG_Load(file.c_str());
  // PNGs with alpha come in the upload's byte order already; anything else is converted once.
  if (s && (s->format->format != SDL_PIXELFORMAT_ABGR8888 || SDL_HasColorKey(s))) {
    SDL_Surface* raw = s;
    s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
  }
  if (!s) {
    d.error = IMG_GetError();
    return d;
  }
  d.surface.reset(s);
  SDL_LockSurface(s);
  int x0 = s->w, x1 = 0, y0 = s->h, y1 = 0;
  for (int y = 0; y < s->h; ++y) {
    uint8_t* row = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    int first = -1, last = -1;
    for (int x = 0; x < s->w * 4; x += 4) {
      // Opaque pixels stay as they are: (c * 255 + 127) / 255 == c.
      const unsigned a = row[x + 3];
      if (a != 0) {
        if (first < 0) first = x / 4;
        last = x / 4;
      }
      if (a == 255) continue;
      row[x] = static_cast<uint8_t>((row[x] * a + 127) / 255);
      row[x + 1] = static_cast<uint8_t>((row[x + 1] * a + 127) / 255);
      row[x + 2] = static_cast<uint8_t>((row[x + 2] * a + 127) / 255);
    }
    if (first >= 0) {
      x0 = std::min(x0, first), x1 = std::max(x1, last + 1);
      y0 = std::min(y0, y), y1 = y + 1;
    }
  }
  SDL_UnlockSurface(s);
  if (x0 < x1) d.visibleX0 = x0, d.visibleX1 = x1, d.visibleY0 = y0, d.visibleY1 = y1;
  return d;
}

bool decodableAhead(const std::string& file) {
  const std::string ext = toLower(std::filesystem::path(file).extension().string());
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

void decodeAll(const std::vector<std::string>& files,
               const std::function<void(size_t index, DecodedPicture&& picture)>& ready) {
  if (files.empty()) return;
  if (files.size() == 1) {
    // One picture gains nothing from a thread.
    ready(0, decodePicture(files[0]));
    return;
  }
  static const bool initialised = [] {
    // SDL_image sets up its decoders on first use; done here once so the workers only read that state.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }();
  (void)initialised;
  std::vector<uintmax_t> bytes(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    std::error_code ec;
    bytes[i] = std::filesystem::file_size(files[i], ec);
    if (ec) bytes[i] = 0;
  }
  std::vector<size_t> order(files.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bytes[a] > bytes[b]; });

  std::vector<DecodedPicture> out(files.size());
  std::mutex lock;
  std::condition_variable done;
  std::vector<size_t> finished;  // guarded by lock
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t k = next++; k < order.size(); k = next++) {
      DecodedPicture d = decodePicture(files[order[k]]);
      const std::lock_guard g(lock);
      out[order[k]] = std::move(d);
      finished.push_back(order[k]);
      done.notify_one();
    }
  };
  const size_t threads =
      std::min<size_t>({files.size(), 4, std::max(1u, std::thread::hardware_concurrency())});
  std::vector<std::thread> pool;
  for (size_t i = 0; i < threads; ++i) pool.emplace_back(work);
  for (size_t handed = 0; handed < files.size();) {
    std::vector<size_t> batch;
    {
      std::unique_lock g(lock);
      done.wait(g, [&] { return !finished.empty(); });
      batch.swap(finished);
    }
    for (const size_t i : batch) {
      // Each picture's pixels go as soon as it is handed over, not when the last of the batch is.
      DecodedPicture d = std::move(out[i]);
      ready(i, std::move(d));
    }
    handed += batch.size();
  }
  for (auto& t : pool) t.join();
}

}  // namespace eng
