// The photo download cache: one download per address for the whole game, kept only when it is a whole
// picture, and every object that asked for it told the outcome.
#include "game/comp_cache.h"

#include <filesystem>

#include "engine/core/Console.h"
#include "engine/io/Md5.h"
#include "game/Game.h"

namespace game {

namespace {

void tell(CacheState::Download& d, bool ok) {
  for (const auto& w : d.waiters) {
    const auto cache = w.lock();
    // A removed object has been silenced by its owner (the scene or the popup has gone).
    if (!cache || cache->isRemoved()) continue;
    cache->dispatchEvent(ok ? "onLoaded" : "onError", eng::Value::object({{"filename", d.filename}}));
  }
}

// Takes the download off the registry before anyone hears of it, so a listener may ask again at once.
std::optional<CacheState::Download> takeOff(CacheState& s, const std::string& url) {
  const auto it = s.running.find(url);
  if (it == s.running.end()) return std::nullopt;
  CacheState::Download d = std::move(it->second);
  s.running.erase(it);
  return d;
}

void finish(CacheState& s, const std::string& url, const eng::NetResult& r) {
  const auto it = s.running.find(url);
  if (it == s.running.end() || it->second.checking) return;  // already ended by the time-out
  // From here the time-out cannot end it: the answer has come.
  s.game.engine.timers().cancel(it->second.timeout);
  it->second.timeout = 0;
  if (r.isError) {
    s.game.console().print("Photo download failed: " + url + " (" +
                           (r.errorText.empty() ? "status " + std::to_string(r.status) : r.errorText) + ")");
    if (auto d = takeOff(s, url)) tell(*d, false);
    return;
  }
  it->second.checking = true;
  const std::weak_ptr<CacheState> weak = s.game.sharedState<CacheState>();
  comp_cache::checkPhoto(s.game, it->second.filename, [weak, url](bool ok) {
    auto st = weak.lock();
    if (!st) return;
    if (auto d = takeOff(*st, url)) tell(*d, ok);
  });
}

void timedOut(CacheState& s, const std::string& url) {
  const auto it = s.running.find(url);
  if (it == s.running.end() || it->second.checking) return;
  auto d = takeOff(s, url);
  // A cancelled transfer stores nothing, even one whose last byte has just come.
  d->net.cancel();
  s.game.console().print("Photo download failed: " + url + " (no answer in " +
                         std::to_string(int(s.timeoutMs)) + " ms)");
  tell(*d, false);
}

}  // namespace

CacheState::~CacheState() {
  for (auto& [url, d] : running) {
    d.net.cancel();
    game.engine.timers().cancel(d.timeout);
  }
}

std::optional<std::string> Cache::get_file(const std::string& url) {
  const std::string name = comp_cache::fileNameFor(game_, url);
  eng::Files& files = game_.engine.files();
  CacheState& st = comp_cache::stateOf(game_);
  const auto self = std::static_pointer_cast<Cache>(shared_from_this());
  // Asked first: a file whose picture is still being checked is no cached photo yet.
  if (const auto it = st.running.find(url); it != st.running.end()) {
    it->second.waiters.push_back(self);
    return std::nullopt;
  }
  if (!name.empty() && files.canOpen(name, eng::Dir::Temporary)) return name;

  const std::weak_ptr<CacheState> weakState = game_.sharedState<CacheState>();
  CacheState::Download d;
  d.filename = name;
  d.waiters.push_back(self);
  st.running.emplace(url, std::move(d));
  // The answer always comes later, even when there is nothing to ask, so callers see one order of events.
  if (name.empty() || !game_.platform.network) {
    game_.console().fault("Photo download impossible: " + url);
    game_.engine.after(0, [weakState, url](int) {
      if (auto s = weakState.lock()) finish(*s, url, eng::NetResult{true, 0, 0, {}, {}, "no network"});
    });
    return std::nullopt;
  }
  const eng::NetHandle h = game_.network().download(url, name, [weakState, url](const eng::NetResult& r) {
    if (auto s = weakState.lock()) finish(*s, url, r);
  });
  const eng::TimerHandle t = game_.engine.after(st.timeoutMs, [weakState, url](int) {
    if (auto s = weakState.lock()) timedOut(*s, url);
  });
  if (const auto it = st.running.find(url); it != st.running.end()) {
    it->second.net = h;
    it->second.timeout = t;
  } else {
    game_.engine.timers().cancel(t);
  }
  return std::nullopt;
}

namespace comp_cache {

CachePtr construct(Game& g) {
  return std::make_shared<Cache>(g);
}

std::string fileNameFor(const Game& g, const std::string& url) {
  return eng::md5Hex(g.console(), url);
}

CacheState& stateOf(Game& g) {
  return g.state<CacheState>();
}

void checkPhoto(Game& g, const std::string& filename, std::function<void(bool)> done) {
  CacheState& st = stateOf(g);
  if (st.verified.count(filename)) {
    done(true);
    return;
  }
  const std::string path = g.engine.files().path(filename, eng::Dir::Temporary);
  if (path.empty()) {
    done(false);
    return;
  }
  const std::weak_ptr<CacheState> weak = g.sharedState<CacheState>();
  g.pictureChecker().check(
      path, g.outsidePictures, [weak, filename, path, done = std::move(done)](const PictureVerdict& v) {
        auto s = weak.lock();
        if (!s) return;
        if (v.ok) {
          s->verified.insert(filename);
        } else {
          s->game.console().print("Photo file " + filename + " " + v.fault + "; deleted");
          std::error_code ec;
          std::filesystem::remove(path, ec);
          s->verified.erase(filename);
        }
        done(v.ok);
      });
}

}  // namespace comp_cache

}  // namespace game
