// A started game whose network is the real one, and a small web server on 127.0.0.1 that stands for the
// maker's web service: each path answers what the test sets, and every request it heard is logged.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Console.h"
#include "engine/io/KeyValueStore.h"
#include "engine/net/Network.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "game/common/comp_parental-gate.h"
#include "game/config.h"
#include "game/main.h"
#include "game/plugin/library.h"
#include "support/GameFixture.h"
#include "support/RecordingAudioBackend.h"
#include "support/RecordingNative.h"
#include "support/TestHttpServer.h"

namespace game::test {

struct Reply {
  int status = 200;
  std::string body;
  bool stall = false;  // headers and part of the body, then silence until the server stops
};

class ServiceServer {
 public:
  ServiceServer()
      : server_({}, [this](const std::string& target, const testing_http::TestHttpServer::Reply& reply) {
          Reply r{404, "not found"};
          {
            const std::lock_guard lock(mutex_);
            if (auto it = replies_.find(target); it != replies_.end()) r = it->second;
          }
          if (r.stall) {
            reply.head(r.status, r.body.size());
            reply.send(r.body.substr(0, r.body.size() / 2));
            while (!reply.stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
          } else {
            reply.answer(r.status, r.body);
          }
        }) {}
  std::string host() const { return "http://127.0.0.1:" + std::to_string(server_.port()); }
  std::string url(const std::string& path) const { return host() + path; }
  // The answer to a request target (path and query, exactly as asked); unknown targets get a 404.
  void set(const std::string& target, Reply r) {
    const std::lock_guard lock(mutex_);
    replies_[target] = std::move(r);
  }
  std::vector<std::string> heard() { return server_.heard(); }
  size_t count(const std::string& prefix) {
    size_t n = 0;
    for (const auto& h : heard()) n += h.rfind(prefix, 0) == 0;
    return n;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  // Last, so it stops (and its handlers finish) before the replies go.
  testing_http::TestHttpServer server_;
};

inline std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct NetGameOptions {
  std::string model = "Desktop";
  eng::Value::Object stored;
  int pixelWidth = 960, pixelHeight = 640;
  bool host = true;        // the web service host set to the test's server
  bool realFonts = false;  // texts measured with the fonts (`fonts`)
};

// The game started on a stand-in landing screen, with the real network under a short time-out.
struct NetGame {
  static constexpr long kTimeoutMs = 700;

  explicit NetGame(NetGameOptions o = {}) {
    namespace fs = std::filesystem;
    static int counter = 0;
    root = (fs::temp_directory_path() /
            ("kit-net-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
               .string();
    tempDir = root + "/tmp";
    fs::create_directories(tempDir);
    eng::EngineConfig c;
    c.pixelWidth = o.pixelWidth;
    c.pixelHeight = o.pixelHeight;
    c.resourceDir = GameFixture::defaultRes();
    c.tempDir = tempDir;
    engine = std::make_unique<eng::Engine>(c);
    eng::Console& console = engine->console();
    console.setQuiet(eng::test::quietConsoles());
    if (o.realFonts) {
      fonts = std::make_shared<eng::Fonts>(c.resourceDir, console);
      engine->display().setMeasurer(fonts);
    }
    DoublesOptions d;
    d.model = o.model;
    d.pixelWidth = o.pixelWidth;
    d.pixelHeight = o.pixelHeight;
    Doubles made;
    Platform p = makeDoublesPlatform(*engine, d, &made);
    audioLog = made.audio;
    native = made.native;
    // A store that counts its saves, and the real network under a short time-out.
    auto kv = std::make_unique<MemoryCountingStore>(console);
    for (const auto& [k, v] : o.stored) kv->save(k, v);
    kv->saves = 0;
    store = kv.get();
    p.store = std::move(kv);
    eng::NetSettings net;
    net.timeoutMs = kTimeoutMs;
    net.connectTimeoutMs = kTimeoutMs;
    p.network = std::make_unique<eng::CurlNetwork>(engine->files(), console, net);
    g = std::make_unique<Game>(*engine, std::move(p));
    engine->scenes().registerScene("Scenes.scene-landing",
                                   [this] { return std::make_unique<ProbeScene>(log, "landing"); });
    config(*g);
    main(*g);
    if (o.host) g->makerServiceHost = server.host();
    engine->advance(50);
  }
  ~NetGame() {
    g.reset();
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  // Frames of the virtual clock, with real time between them for the server, until `done` holds.
  bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(8)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine->advance(engine->frameMs());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Frames until the network has nothing under way.
  bool settle() {
    return pump([this] { return g->network().activeCount() == 0; });
  }
  // Every file under the test's root, outside the temporary directory too.
  std::vector<std::string> filesUnderRoot() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
      if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::optional<eng::Value> stored(const std::string& key) const { return store->get(key); }
  void tapOn(const eng::DisplayObject& o) { eng::test::tapOn(*engine, o); }
  std::shared_ptr<ParentalGate> gate() const {
    return g->findState<ParentalGateState>() ? g->findState<ParentalGateState>()->current.lock() : nullptr;
  }
  // Taps the right or a wrong answer of the open gate; false when no gate is open.
  bool answerGate(bool right) {
    auto gt = gate();
    if (!gt || gt->isCleared()) return false;
    for (size_t i = 0; i < 4; ++i)
      if ((gt->answers()[i] == gt->factorA() * gt->factorB()) == right) {
        tapOn(*gt->buttons[i].picture);
        engine->advance(1000);
        return true;
      }
    return false;
  }
  // What the native services were asked to open, as "showAppStore(...)" texts.
  std::vector<std::string> opened() const {
    std::vector<std::string> out;
    for (const auto& c : native->calls())
      if (c.name == "openURL" || c.name == "showMail" || c.name == "showAppStore" || c.name == "showRateApp")
        out.push_back(c.text());
    return out;
  }
  static std::string picture() { return readWhole(GameFixture::defaultRes() + "/common/Images/check.png"); }

  // Counts every save, so a test can tell one save of two keys from two saves.
  struct MemoryCountingStore : eng::MemoryKeyValueStore {
    using MemoryKeyValueStore::MemoryKeyValueStore;
    bool saveMany(const Entries& entries) override {
      ++saves;
      saveLog.push_back(entries);
      return MemoryKeyValueStore::saveMany(entries);
    }
    int saves = 0;
    std::vector<Entries> saveLog;
  };

  ServiceServer server;
  std::string root, tempDir;
  std::vector<std::string> log;
  std::unique_ptr<eng::Engine> engine;
  std::shared_ptr<eng::Fonts> fonts;  // with realFonts
  std::unique_ptr<Game> g;
  eng::RecordingAudioBackend* audioLog = nullptr;
  MemoryCountingStore* store = nullptr;
  eng::RecordingNative* native = nullptr;
};

}  // namespace game::test
