// The photo download cache: each animal photo kept as a file in the temporary directory, named after the
// MD5 of its address, so a photo fetched once shows at once afterwards, for every cache object.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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
    // One entry per `get_file` that answered false; an object that asked twice hears twice.
    std::vector<std::weak_ptr<Cache>> waiters;
  };

  Game& game;
  // A photo that has not arrived in this time counts as failed.
  double timeoutMs = 20000;
  // Larger files are not photos of this game.
  std::uintmax_t maxBytes = 4u * 1024u * 1024u;
  std::map<std::string, Download> running;  // by address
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
// A stored file that is a whole picture within the size cap; one that is not is deleted, with a line.
bool isUsablePhoto(Game& g, const std::string& filename);
CacheState& stateOf(Game& g);
}  // namespace comp_cache

}  // namespace game
