// Header and whole-decode checks of outside pictures, and the thread that checks the large ones.
#include "game/Classes/Util/PictureCheck.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>

#include "engine/display/ImageInfo.h"

namespace game {

namespace {

// Judges a picture file in two stages: size on disk, leading bytes and header sides first, then a
// full decode into a single row buffer whose pixels are thrown away, since only the decoder's
// complaints matter. PictureChecker::check runs both on the calling thread for small pictures. A
// larger one goes through `queue_` to the worker in run(), back through `ready_`, and to its
// callback from deliver(), which the engine's completion pump calls. `mutex_` guards both lists,
// the count and the stop flag.
enum class Kind { None, Png, Jpeg };

// Goes by the leading bytes, so a wrong file extension does not matter. A file that cannot be
// opened or is too short gives None.
Kind kindOf(const std::string& path) {
  unsigned char h[8] = {};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Kind::None;
  const size_t n = std::fread(h, 1, sizeof h, f);
  std::fclose(f);
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (n == 8 && std::equal(png, png + 8, h)) return Kind::Png;
  if (n >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF) return Kind::Jpeg;
  return Kind::None;
}

// `ok` stays false and both sides stay 0, so a refused picture carries no size.
PictureVerdict fault(std::string why) {
  PictureVerdict v;
  v.fault = std::move(why);
  return v;
}

// libjpeg: errors leave through the jump; warnings ("premature end of data", "corrupt data") are counted.
struct JpegErrors {
  // Must stay the first member: the handlers get a pointer to `mgr` and cast it back to the whole
  // JpegErrors.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  int warnings;
  char first[JMSG_LENGTH_MAX];
};

// Must not return, as libjpeg cannot go on after an error. The text is formatted before the jump
// and replaces that of any earlier warning.
void jpegError(j_common_ptr c) {
  auto* e = reinterpret_cast<JpegErrors*>(c->err);
  (*c->err->format_message)(c, e->first);
  std::longjmp(e->jump, 1);
}

void jpegMessage(j_common_ptr c, int level) {
  // libjpeg passes -1 for a warning and 0 or more for trace output.
  if (level >= 0) return;  // trace messages
  auto* e = reinterpret_cast<JpegErrors*>(c->err);
  if (e->warnings++ == 0) (*c->err->format_message)(c, e->first);
}

PictureVerdict decodeJpeg(const std::string& path, const PictureLimits& limits) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return fault("cannot be read");
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = jpegError;
  errors.mgr.emit_message = jpegMessage;
  // Armed before the first libjpeg call that can fail. `cinfo` starts zeroed, so destroying it is
  // harmless even when creation itself failed.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return fault(std::string("is a damaged JPEG (") + errors.first + ")");
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  PictureVerdict v;
  v.width = static_cast<int>(cinfo.image_width);
  v.height = static_cast<int>(cinfo.image_height);
  // Tested before jpeg_start_decompress, which allocates the working buffers. With a limit of
  // 2048, a side of 2048 passes and 2049 is refused.
  if (v.width > limits.maxSide || v.height > limits.maxSide) {
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return fault("is " + std::to_string(v.width) + " x " + std::to_string(v.height) + ", larger than " +
                 std::to_string(limits.maxSide) + " on a side");
  }
  jpeg_start_decompress(&cinfo);
  // The row lives in the decoder's own pool, which its destroy frees whichever way it ends.
  JSAMPARRAY row =
      (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                 cinfo.output_width * static_cast<JDIMENSION>(cinfo.output_components), 1);
  while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, row, 1);
  // Reads on to the end marker, so it can still raise warnings; the count is therefore looked at
  // only afterwards.
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  if (errors.warnings > 0) return fault(std::string("is a damaged JPEG (") + errors.first + ")");
  v.ok = true;
  return v;
}

// libpng: errors leave through its jump; warnings, benign errors included, are counted.
struct PngErrors {
  int warnings = 0;
  char first[256] = {};
};

// Like jpegError, must leave by the jump: it lands at the setjmp in decodePng, which frees
// everything.
void pngError(png_structp p, png_const_charp msg) {
  auto* e = static_cast<PngErrors*>(png_get_error_ptr(p));
  std::snprintf(e->first, sizeof e->first, "%s", msg);
  png_longjmp(p, 1);
}

void pngWarning(png_structp p, png_const_charp msg) {
  auto* e = static_cast<PngErrors*>(png_get_error_ptr(p));
  if (e->warnings++ == 0) std::snprintf(e->first, sizeof e->first, "%s", msg);
}

PictureVerdict decodePng(const std::string& path, const PictureLimits& limits) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return fault("cannot be read");
  PngErrors errors;
  png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, pngError, pngWarning);
  png_infop info = p ? png_create_info_struct(p) : nullptr;
  // Null when either struct could not be made; the destroy call accepts a null `p` as well.
  if (!info) {
    png_destroy_read_struct(&p, nullptr, nullptr);
    std::fclose(f);
    return fault("cannot be decoded (no memory)");
  }
  // Volatile because it is assigned after setjmp, and a plain local changed there has no defined
  // value after the jump. Starting at null makes png_free do nothing if the error comes before the
  // allocation.
  png_bytep volatile row = nullptr;
  if (setjmp(png_jmpbuf(p))) {
    png_free(p, row);
    png_destroy_read_struct(&p, &info, nullptr);
    std::fclose(f);
    return fault(std::string("is a damaged PNG (") + errors.first + ")");
  }
  // Makes png_read_info fail on a larger side, before any row is allocated.
  png_set_user_limits(p, static_cast<png_uint_32>(limits.maxSide), static_cast<png_uint_32>(limits.maxSide));
  png_init_io(p, f);
  png_read_info(p, info);
  // 7 for an interlaced picture, otherwise 1, and each pass must read all rows: 100 interlaced
  // rows take 700 reads. Must be asked before png_read_update_info, which settles the row size.
  const int passes = png_set_interlace_handling(p);
  png_read_update_info(p, info);
  const png_uint_32 h = png_get_image_height(p, info);
  row = static_cast<png_bytep>(png_malloc(p, png_get_rowbytes(p, info)));
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < h; ++y) png_read_row(p, row, nullptr);
  // The chunks after the pixels too: a file cut short lacks its end.
  png_read_end(p, nullptr);
  PictureVerdict v;
  v.width = static_cast<int>(png_get_image_width(p, info));
  v.height = static_cast<int>(h);
  png_free(p, row);
  png_destroy_read_struct(&p, &info, nullptr);
  std::fclose(f);
  if (errors.warnings > 0) return fault(std::string("is a damaged PNG (") + errors.first + ")");
  v.ok = true;
  return v;
}

}  // namespace

// Cheapest test first, each ending the check on failure. The limits are inclusive, and the error
// code keeps a missing file from throwing.
PictureVerdict checkPictureHeader(const std::string& path, const PictureLimits& limits) {
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  if (ec) return fault("cannot be read");
  if (bytes > limits.maxBytes) return fault("is larger than " + std::to_string(limits.maxBytes) + " bytes");
  if (kindOf(path) == Kind::None) return fault("is not a PNG or JPEG picture");
  const auto size = eng::readImageSize(path);
  if (!size) return fault("has no readable size in its header");
  if (size->width > limits.maxSide || size->height > limits.maxSide)
    return fault("is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                 ", larger than " + std::to_string(limits.maxSide) + " on a side");
  PictureVerdict v;
  v.ok = true;
  v.width = size->width;
  v.height = size->height;
  return v;
}

// Once the header check has passed, whatever is not a PNG is taken for a JPEG.
PictureVerdict checkPictureWhole(const std::string& path, const PictureLimits& limits) {
  PictureVerdict head = checkPictureHeader(path, limits);
  if (!head.ok) return head;
  PictureVerdict whole = kindOf(path) == Kind::Png ? decodePng(path, limits) : decodeJpeg(path, limits);
  // The header and the decoder must agree, or the layout made from the header is wrong.
  if (whole.ok && (whole.width != head.width || whole.height != head.height))
    return fault("says " + std::to_string(head.width) + " x " + std::to_string(head.height) +
                 " in its header but decodes as " + std::to_string(whole.width) + " x " +
                 std::to_string(whole.height));
  return whole;
}

PictureChecker::PictureChecker(eng::Engine& engine) : engine_(engine) {
  pump_ = engine_.addCompletionPump([this](double) { deliver(); },
                                    [this]() -> std::optional<double> {
                                      // Counts finished but undelivered verdicts too, so frames
                                      // keep coming until deliver() has handed over the last one.
                                      if (pending() == 0) return std::nullopt;
                                      return eng::Engine::kEveryFrame;
                                    });
}

PictureChecker::~PictureChecker() {
  // The pump goes first, so no frame can call deliver() on a checker being destroyed.
  engine_.removeHook(pump_);
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock, or the worker could miss it between testing its condition and falling
    // asleep.
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  // Waits out a decode already running, so it must come after the lock is released: run() needs
  // the mutex to finish its job.
  if (worker_.joinable()) worker_.join();
}

void PictureChecker::check(const std::string& path, const PictureLimits& limits, Done done) {
  const PictureVerdict head = checkPictureHeader(path, limits);
  // Multiplied as long long so large sides cannot overflow int. By default 1024 x 1024 (1048576
  // pixels) is still checked here, with `done` called before check() returns; 1025 x 1024
  // (1049600) goes to the thread.
  if (!head.ok || static_cast<long long>(head.width) * head.height <= limits.decodeAheadPixels) {
    if (done) done(head.ok ? checkPictureWhole(path, limits) : head);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back({path, limits, std::move(done), {}});
    // Raised on queueing and lowered only in deliver(), so it covers the job while it waits,
    // decodes and sits in `ready_`.
    ++busy_;
  }
  // The thread starts with the first large picture, so a game that never meets one costs nothing.
  if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  wake_.notify_one();
}

size_t PictureChecker::pending() const {
  const std::lock_guard lock(mutex_);
  return busy_;
}

void PictureChecker::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    // The condition also covers a job queued before the thread got here, whose notification nobody
    // heard.
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked for the slow decode, so check(), pending() and deliver() do not wait for it.
    lock.unlock();
    job.verdict = checkPictureWhole(job.path, job.limits);
    lock.lock();
    ready_.push_back(std::move(job));
  }
}

void PictureChecker::deliver() {
  std::vector<Job> done;
  {
    const std::lock_guard lock(mutex_);
    // Taken out under the lock but called outside it: a callback may call check() or pending(),
    // which lock the same mutex.
    done.swap(ready_);
  }
  for (auto& job : done) {
    {
      const std::lock_guard lock(mutex_);
      // Lowered just before each callback: with three verdicts ready and nothing else queued, the
      // first callback sees pending() at 2.
      --busy_;
    }
    if (job.done) job.done(job.verdict);
  }
}

}  // namespace game
