// Decoding pictures, alone or on worker threads.
#include "engine/render/PictureDecoder.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Console.h"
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

namespace {

// SDL_image sets up its decoders on first use: done once, before any worker starts, so that the workers
// only read that state.
void prepareDecoders() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// The order to decode in: the largest files first, so the longest decode starts at once.
std::vector<size_t> largestFirst(const std::vector<std::string>& files) {
  std::vector<uintmax_t> bytes(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    std::error_code ec;
    bytes[i] = std::filesystem::file_size(files[i], ec);
    if (ec) bytes[i] = 0;
  }
  std::vector<size_t> order(files.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bytes[a] > bytes[b]; });
  return order;
}

size_t workersFor(size_t files) {
  return std::min<size_t>({files, 4, std::max(1u, std::thread::hardware_concurrency())});
}

}  // namespace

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
  prepareDecoders();
  const std::vector<size_t> order = largestFirst(files);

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
    // SDL keeps per-thread data (its error text) for threads it did not make until told.
    SDL_TLSCleanup();
  };
  std::vector<std::thread> pool;
  for (size_t i = 0; i < workersFor(files.size()); ++i) pool.emplace_back(work);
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

std::vector<std::string> readPictureList(const std::string& path, const std::string& root, size_t most) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::ifstream in(path);
  const fs::path base = fs::path(root).lexically_normal();
  std::string line;
  // A file that is not such a list (or has grown wild) is not read far.
  for (size_t lines = 0; files.size() < most && lines < most * 8 && std::getline(in, line); ++lines) {
    if (line.empty() || !decodableAhead(line)) continue;
    const fs::path file = fs::path(line).lexically_normal();
    const auto [b, f] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    // A root given with a trailing separator ends in an empty part.
    const bool under = (b == base.end() || (std::next(b) == base.end() && b->empty())) && f != file.end();
    if (!under || std::any_of(f, file.end(), [](const fs::path& part) { return part == ".."; })) continue;
    files.push_back(line);
  }
  return files;
}

void writePictureList(Console& console, const std::string& path, const std::vector<std::string>& files) {
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    for (const auto& f : files) out << f << '\n';
    if (!out.flush()) {
      console.fault("WARNING: cannot write " + temp);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) console.fault("WARNING: cannot write " + path + ": " + ec.message());
}

struct PicturesAhead::State {
  std::vector<std::string> files;
  std::unordered_map<std::string, size_t> index;
  std::vector<size_t> order;
  std::atomic<size_t> next{0};
  std::atomic<bool> stop{false};
  mutable std::mutex lock;
  std::condition_variable done;
  // Guarded by lock.
  std::vector<DecodedPicture> pictures;
  std::vector<uint8_t> decoded, taken;
  std::vector<std::string> asked;
  std::unordered_set<std::string> seen;
};

PicturesAhead::PicturesAhead(std::vector<std::string> files) : state_(std::make_unique<State>()) {
  State& s = *state_;
  for (auto& f : files)
    if (s.index.emplace(f, s.files.size()).second) s.files.push_back(std::move(f));
  const size_t n = s.files.size();
  s.pictures.resize(n);
  s.decoded.assign(n, 0);
  s.taken.assign(n, 0);
  if (n == 0) return;
  prepareDecoders();
  s.order = largestFirst(s.files);
  for (size_t i = 0; i < workersFor(n); ++i)
    workers_.emplace_back([&s] {
      for (size_t k = s.next++; k < s.order.size() && !s.stop; k = s.next++) {
        const size_t i = s.order[k];
        DecodedPicture d = decodePicture(s.files[i]);
        const std::lock_guard g(s.lock);
        s.pictures[i] = std::move(d);
        s.decoded[i] = 1;
        s.done.notify_all();
      }
      SDL_TLSCleanup();
    });
}

PicturesAhead::~PicturesAhead() {
  state_->stop = true;
  for (auto& t : workers_) t.join();
}

std::optional<DecodedPicture> PicturesAhead::take(const std::string& file) {
  State& s = *state_;
  std::unique_lock g(s.lock);
  if (s.seen.insert(file).second) s.asked.push_back(file);
  const auto it = s.index.find(file);
  if (it == s.index.end() || s.taken[it->second]) return std::nullopt;
  const size_t i = it->second;
  s.taken[i] = 1;
  s.done.wait(g, [&] { return s.decoded[i] != 0; });
  return std::move(s.pictures[i]);
}

std::vector<std::string> PicturesAhead::asked() const {
  const std::lock_guard g(state_->lock);
  return state_->asked;
}

}  // namespace eng
