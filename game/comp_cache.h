// The photo download cache: each animal photo kept as a file in the temporary directory, named after the
// MD5 of its address, so a photo fetched once shows at once afterwards, for every cache object.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Timers.h"
#include "engine/display/Group.h"
#include "engine/net/Network.h"

namespace game {

class Game;
class Cache;

// The downloads under way for every cache object of the game: one per address, whoever asked first; the
// later askers wait for the same answer.
struct CacheState {
  explicit CacheState(Game& g) : game(g) {}
  ~CacheState();
  CacheState(const CacheState&) = delete;
  CacheState& operator=(const CacheState&) = delete;

  struct Download {
    std::string filename;
    eng::NetHandle net;
    eng::TimerHandle timeout = 0;
    // The body has come and its picture is being checked; later askers wait for the verdict.
    bool checking = false;
    // One entry per `get_file` that answered false; an object that asked twice hears twice.
    std::vector<std::weak_ptr<Cache>> waiters;
  };

  Game& game;
  // A photo that has not arrived in this time counts as failed.
  double timeoutMs = 20000;
  std::map<std::string, Download> running;  // by address
  // Cache files whose whole picture was checked in this run.
  std::set<std::string> verified;
};

// A cache object: it answers `get_file` and tells the end of the downloads it started by "onLoaded" and
// "onError", both with `filename`, dispatched on itself. Removing it (removeSelf) silences it.
class Cache : public eng::Group {
 public:
  explicit Cache(Game& g) : game_(g) {}
  // The cache file name of a photo already stored; otherwise a download starts (or the running one is
  // joined) and the answer is nothing. Never waits.
  std::optional<std::string> get_file(const std::string& url);

 private:
  Game& game_;
};

using CachePtr = std::shared_ptr<Cache>;

namespace comp_cache {
CachePtr construct(Game& g);
// The cache file name of an address: the 32 lower-case hex digits of the MD5 of the whole text.
std::string fileNameFor(const Game& g, const std::string& url);
// Whether a stored file is a whole picture within the limits of outside pictures; one that is not is
// deleted, with a line. Answered inside the call for a file checked before in this run or a small picture,
// in a later frame for a large one (decoded off the frame), never for a game that has gone.
void checkPhoto(Game& g, const std::string& filename, std::function<void(bool usable)> done);
CacheState& stateOf(Game& g);
}  // namespace comp_cache

}  // namespace game
