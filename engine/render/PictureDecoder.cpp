// Decoding pictures, alone or on worker threads.
#include "engine/render/PictureDecoder.h"

#include <SDL2/SDL_image.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h wants FILE and size_t before it
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Console.h"
#include "engine/core/TextUtil.h"

namespace eng {

namespace {

// Where a picture has texels that are not wholly transparent.
struct Visible {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = 0, y1 = 0;
  template <class P>
  void into(P& p) const {
    if (x0 < x1) p.visibleX0 = x0, p.visibleX1 = x1, p.visibleY0 = y0, p.visibleY1 = y1;
  }
};

// Premultiplies `rows` rows of `w` RGBA texels, `pitch` bytes apart, the first of them row `y0` of the
// picture, widens `seen` by those that are not wholly transparent and adds each row's longest opaque run
// to `solid` (not for pictures wider than a span holds).
void premultiplyRows(uint8_t* pixels, int w, int rows, ptrdiff_t pitch, int y0, Visible& seen,
                     std::vector<SolidSpan>& solid) {
  const bool spans = w <= UINT16_MAX;
  for (int y = 0; y < rows; ++y) {
    uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
    int first = -1, last = -1;
    int run = -1, best0 = 0, best1 = 0;  // the opaque run under way, the longest one so far
    for (int x = 0; x < w * 4; x += 4) {
      // Opaque pixels stay as they are: (c * 255 + 127) / 255 == c.
      const unsigned a = row[x + 3];
      if (a != 0) {
        if (first < 0) first = x / 4;
        last = x / 4;
      }
      if (a == 255) {
        if (run < 0) run = x / 4;
        continue;
      }
      if (run >= 0 && x / 4 - run > best1 - best0) best0 = run, best1 = x / 4;
      run = -1;
      row[x] = static_cast<uint8_t>((row[x] * a + 127) / 255);
      row[x + 1] = static_cast<uint8_t>((row[x + 1] * a + 127) / 255);
      row[x + 2] = static_cast<uint8_t>((row[x + 2] * a + 127) / 255);
    }
    if (run >= 0 && w - run > best1 - best0) best0 = run, best1 = w;
    if (spans) solid.push_back({static_cast<uint16_t>(best0), static_cast<uint16_t>(best1)});
    if (first >= 0) {
      seen.x0 = std::min(seen.x0, first), seen.x1 = std::max(seen.x1, last + 1);
      seen.y0 = std::min(seen.y0, y0 + y), seen.y1 = y0 + y + 1;
    }
  }
}

// 8-bit RGB or RGBA rows, as SDL_image would give them, through libpng. The error handlers jump back into
// the member that called libpng, whose frame holds nothing that needs destroying.
class PngBands final : public BandDecoder {
 public:
  ~PngBands() override {
    if (png_) png_destroy_read_struct(&png_, &info_, nullptr);
    if (file_) std::fclose(file_);
  }
  bool start(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    png_byte sig[8];
    if (!file_ || std::fread(sig, 1, 8, file_) != 8 || png_sig_cmp(sig, 0, 8) != 0) return false;
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, failed, ignored);
    if (png_) info_ = png_create_info_struct(png_);
    if (!info_) return false;
    if (setjmp(png_jmpbuf(png_))) return false;
    png_init_io(png_, file_);
    png_set_sig_bytes(png_, 8);
    png_read_info(png_, info_);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png_, info_, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
    if (depth != 8 || interlace != PNG_INTERLACE_NONE || png_get_valid(png_, info_, PNG_INFO_tRNS) ||
        (type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGB_ALPHA) || w == 0 || h == 0 || w > 1 << 14 ||
        h > 1 << 14)
      return false;
    if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png_, info_);
    width_ = static_cast<int>(w), height_ = static_cast<int>(h);
    return true;
  }

 private:
  int readRows(uint8_t* out, int most) override {
    if (setjmp(png_jmpbuf(png_))) return -1;
    for (int r = 0; r < most; ++r) png_read_row(png_, out + static_cast<ptrdiff_t>(r) * width_ * 4, nullptr);
    return most;
  }
  static void failed(png_structp png, png_const_charp message) {
    static_cast<PngBands*>(png_get_error_ptr(png))->error_ = message;
    png_longjmp(png, 1);
  }
  static void ignored(png_structp, png_const_charp) {}

  std::FILE* file_ = nullptr;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// JPEG rows straight into RGBA through libjpeg, as SDL_image decodes them into RGB (the same decoder, the
// same settings), without the RGB copy.
class JpegBands final : public BandDecoder {
 public:
  JpegBands() {
    err_.self = this;
    cinfo_.err = jpeg_std_error(&err_.mgr);
    err_.mgr.error_exit = failed;
    err_.mgr.output_message = [](j_common_ptr) {};
  }
  ~JpegBands() override {
    if (made_) jpeg_destroy_decompress(&cinfo_);
    if (file_) std::fclose(file_);
  }
  bool start(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    unsigned char soi[2] = {0, 0};
    if (!file_ || std::fread(soi, 1, 2, file_) != 2 || soi[0] != 0xFF || soi[1] != 0xD8) return false;
    std::rewind(file_);
    if (setjmp(err_.jump)) return false;
    jpeg_create_decompress(&cinfo_);
    made_ = true;
    jpeg_stdio_src(&cinfo_, file_);
    jpeg_read_header(&cinfo_, TRUE);
    // CMYK pictures are SDL_image's to convert.
    if (cinfo_.jpeg_color_space == JCS_CMYK || cinfo_.jpeg_color_space == JCS_YCCK) return false;
    cinfo_.out_color_space = JCS_EXT_RGBA;
    cinfo_.quantize_colors = FALSE;
    jpeg_start_decompress(&cinfo_);
    if (cinfo_.output_width == 0 || cinfo_.output_height == 0) return false;
    width_ = static_cast<int>(cinfo_.output_width), height_ = static_cast<int>(cinfo_.output_height);
    return true;
  }

 private:
  int readRows(uint8_t* out, int most) override {
    if (setjmp(err_.jump)) return -1;
    int r = 0;
    while (r < most) {
      JSAMPROW row = out + static_cast<ptrdiff_t>(r) * width_ * 4;
      if (jpeg_read_scanlines(&cinfo_, &row, 1) != 1) break;
      ++r;
    }
    return r;
  }
  struct Error {
    jpeg_error_mgr mgr;  // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    JpegBands* self;
  };
  static void failed(j_common_ptr c) {
    Error* e = reinterpret_cast<Error*>(c->err);
    char text[JMSG_LENGTH_MAX];
    (*c->err->format_message)(c, text);
    e->self->error_ = text;
    std::longjmp(e->jump, 1);
  }

  jpeg_decompress_struct cinfo_{};
  Error err_{};
  bool made_ = false;
  std::FILE* file_ = nullptr;
};

}  // namespace

std::unique_ptr<BandDecoder> BandDecoder::open(const std::string& file) {
  const std::string ext = toLower(std::filesystem::path(file).extension().string());
  if (ext == ".png") {
    auto d = std::make_unique<PngBands>();
    if (d->start(file)) return d;
  } else if (ext == ".jpg" || ext == ".jpeg") {
    auto d = std::make_unique<JpegBands>();
    if (d->start(file)) return d;
  }
  return nullptr;
}

int BandDecoder::next(uint8_t* out, int most) {
  if (!error_.empty()) return -1;
  most = std::min(most, height_ - row_);
  if (most <= 0) return 0;
  const int got = readRows(out, most);
  if (got < 0) return -1;
  Visible seen;
  if (visibleX0 < visibleX1) seen = {visibleX0, visibleY0, visibleX1, visibleY1};
  premultiplyRows(out, width_, got, static_cast<ptrdiff_t>(width_) * 4, row_, seen, solid);
  seen.into(*this);
  row_ += got;
  return got;
}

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
  Visible seen;
  premultiplyRows(static_cast<uint8_t*>(s->pixels), s->w, s->h, s->pitch, 0, seen, d.solid);
  SDL_UnlockSurface(s);
  seen.into(d);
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

namespace {

// What a band may hold at most: a few of them are in flight at once, never a whole big picture. Two a
// worker, four workers: kept small, as a scene change decodes beside both screens' pictures, but for
// pictures up to 2048 wide still over the 128 KiB above which the program has blocks mapped on their own,
// so that a band goes back to the system when its decode ends instead of staying in a worker's heap.
constexpr size_t kBandBytes = 136 * 1024;

// Decodes `file` into `bands` a band at a time, through `band` (resized to fit), handing each band to
// `send` and waiting with `reuse` before writing into a buffer again; returns the end of the picture.
template <class Send, class Reuse>
DecodedPicture decodeInBands(BandDecoder& bd, std::vector<uint8_t> (&band)[2], Send send, Reuse reuse) {
  const size_t rowBytes = static_cast<size_t>(bd.width()) * 4;
  const int rows = static_cast<int>(std::max<size_t>(1, kBandBytes / rowBytes));
  DecodedPicture d;
  d.banded = true;
  d.width = bd.width(), d.height = bd.height();
  int y = 0;
  for (int slot = 0;; slot ^= 1) {
    reuse(slot);
    band[slot].resize(rowBytes * static_cast<size_t>(rows));
    const int got = bd.next(band[slot].data(), rows);
    if (got < 0) d.error = bd.error();
    if (got <= 0) break;
    send(slot, y, got, band[slot].data());
    y += got;
  }
  d.visibleX0 = bd.visibleX0, d.visibleX1 = bd.visibleX1;
  d.visibleY0 = bd.visibleY0, d.visibleY1 = bd.visibleY1;
  d.solid = std::move(bd.solid);
  return d;
}

}  // namespace

void decodeAll(const std::vector<std::string>& files,
               const std::function<void(size_t index, DecodedPicture&& picture)>& ready,
               const PictureBands* bands) {
  if (files.empty()) return;
  if (files.size() == 1) {
    // One picture gains nothing from a thread.
    if (auto bd = bands ? BandDecoder::open(files[0]) : nullptr) {
      std::vector<uint8_t> band[2];
      bands->begin(0, bd->width(), bd->height());
      ready(0, decodeInBands(
                   *bd, band, [&](int, int y, int n, const uint8_t* px) { bands->rows(0, y, n, px); },
                   [](int) {}));
    } else {
      ready(0, decodePicture(files[0]));
    }
    return;
  }
  prepareDecoders();
  const std::vector<size_t> order = largestFirst(files);
  const size_t workers = workersFor(files.size());

  // What the workers hand over, in the order they do; a band names the buffer it lies in.
  struct Message {
    enum Kind : uint8_t { Begin, Rows, End } kind = End;
    size_t index = 0;
    int a = 0, b = 0;  // Begin: the size; Rows: the first row and how many
    const uint8_t* pixels = nullptr;
    size_t worker = 0;
    int slot = 0;
    DecodedPicture picture;  // End
  };
  std::mutex lock;
  std::condition_variable toMain, toWorkers;
  std::deque<Message> messages;                                    // guarded by lock
  std::vector<std::array<bool, 2>> lent(workers, {false, false});  // bands the calling thread holds
  std::atomic<size_t> next{0};
  const auto post = [&](Message&& m) {
    const std::lock_guard g(lock);
    messages.push_back(std::move(m));
    toMain.notify_one();
  };
  const auto work = [&](size_t w) {
    std::vector<uint8_t> band[2];
    const auto reuse = [&](int slot) {
      std::unique_lock g(lock);
      toWorkers.wait(g, [&] { return !lent[w][static_cast<size_t>(slot)]; });
    };
    for (size_t k = next++; k < order.size(); k = next++) {
      const size_t i = order[k];
      Message end;
      end.index = i;
      if (auto bd = bands ? BandDecoder::open(files[i]) : nullptr) {
        Message begin;
        begin.kind = Message::Begin, begin.index = i, begin.a = bd->width(), begin.b = bd->height();
        post(std::move(begin));
        end.picture = decodeInBands(
            *bd, band,
            [&](int slot, int y, int n, const uint8_t* px) {
              Message m;
              m.kind = Message::Rows, m.index = i, m.a = y, m.b = n, m.pixels = px, m.worker = w,
              m.slot = slot;
              {
                const std::lock_guard g(lock);
                lent[w][static_cast<size_t>(slot)] = true;
              }
              post(std::move(m));
            },
            reuse);
      } else {
        end.picture = decodePicture(files[i]);
      }
      post(std::move(end));
    }
    // The bands still lent out live here.
    reuse(0), reuse(1);
    // SDL keeps per-thread data (its error text) for threads it did not make until told.
    SDL_TLSCleanup();
  };
  std::vector<std::thread> pool;
  for (size_t w = 0; w < workers; ++w) pool.emplace_back(work, w);
  for (size_t ended = 0; ended < files.size();) {
    Message m;
    {
      std::unique_lock g(lock);
      toMain.wait(g, [&] { return !messages.empty(); });
      m = std::move(messages.front());
      messages.pop_front();
    }
    if (m.kind == Message::Begin) {
      bands->begin(m.index, m.a, m.b);
    } else if (m.kind == Message::Rows) {
      bands->rows(m.index, m.a, m.b, m.pixels);
      const std::lock_guard g(lock);
      lent[m.worker][static_cast<size_t>(m.slot)] = false;
      toWorkers.notify_all();
    } else {
      // Each picture's pixels go as soon as it is handed over, not when the last of them is.
      ready(m.index, std::move(m.picture));
      ++ended;
    }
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
