// Pictures that come from outside the game (animal photos, the house advert's icon, the apps list's
// pictures) are checked before anything draws them: their header first (a PNG or a JPEG, its file and its
// sides within limits), then a whole decode in which any warning of the decoder counts as a fault, since
// a picture cut short or with damaged data decodes "successfully" with a grey or broken part.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/Engine.h"

namespace game {

struct PictureLimits {
  // Larger sides are refused unread: 12000 x 12000 would take half a gigabyte to decode.
  int maxSide = 2048;
  std::uintmax_t maxBytes = 4u * 1024u * 1024u;
  // Pictures of more pixels are decoded on the checker's own thread, so no frame waits for them.
  long long decodeAheadPixels = 1024 * 1024;
};

struct PictureVerdict {
  bool ok = false;
  // What is wrong, for a console line ("is not a PNG or JPEG picture", "is 12000 x 12000 ...").
  std::string fault;
  int width = 0, height = 0;
};

// The header alone: kind, file size, pixel size. Reads a few bytes.
PictureVerdict checkPictureHeader(const std::string& fullPath, const PictureLimits& limits);
// The header, then every pixel decoded with warnings taken as faults. Runs on the calling thread.
PictureVerdict checkPictureWhole(const std::string& fullPath, const PictureLimits& limits);

// Whole checks for the game: a picture that is small enough is checked at once, inside the call; a larger
// one on the checker's thread, its verdict delivered on the engine's thread in a later frame. A checker
// that goes away drops the verdicts it has not delivered.
class PictureChecker {
 public:
  using Done = std::function<void(const PictureVerdict&)>;
  explicit PictureChecker(eng::Engine& engine);
  ~PictureChecker();
  PictureChecker(const PictureChecker&) = delete;
  PictureChecker& operator=(const PictureChecker&) = delete;

  void check(const std::string& fullPath, const PictureLimits& limits, Done done);
  // Checks queued or running on the thread, verdicts not yet delivered included.
  size_t pending() const;

 private:
  struct Job {
    std::string path;
    PictureLimits limits;
    Done done;
    PictureVerdict verdict;
  };
  void run();
  void deliver();

  eng::Engine& engine_;
  eng::ListenerId pump_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;   // guarded by mutex_
  std::vector<Job> ready_;  // guarded by mutex_
  size_t busy_ = 0;         // guarded by mutex_
  bool stopping_ = false;   // guarded by mutex_
  std::thread worker_;
};

}  // namespace game
