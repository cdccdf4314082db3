// The photo cache against a small HTTP server on 127.0.0.1 run by the test: only a whole picture becomes a
// cache file, every asker hears exactly one outcome, and one address is fetched once at a time.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Console.h"
#include "engine/io/Md5.h"
#include "engine/net/Network.h"
#include "game/Game.h"
#include "game/comp_cache.h"
#include "game/comp_facts.h"
#include "support/GameFixture.h"
#include "support/Harness.h"

namespace game::test {
namespace {

using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Answers by path: /photo.jpg and /slow.jpg (a real photo, the second after 300 ms), /missing (404),
// /cut (half the announced body), /page (a 200 web page), /stall (part of the body, then silence).
class PhotoServer {
 public:
  explicit PhotoServer(std::string photo) : photo_(std::move(photo)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener_, 64);
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~PhotoServer() {
    stop_ = true;
    acceptor_.join();
    const std::lock_guard lock(mutex_);
    for (auto& t : handlers_) t.join();
    close(listener_);
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int hits(const std::string& path) {
    const std::lock_guard lock(mutex_);
    return hits_[path];
  }

 private:
  std::string photo_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> handlers_;
  std::map<std::string, int> hits_;

  void acceptLoop() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      const std::lock_guard lock(mutex_);
      handlers_.emplace_back([this, fd] { serve(fd); });
    }
  }
  static void send(int fd, const std::string& s) { (void)::send(fd, s.data(), s.size(), MSG_NOSIGNAL); }
  static std::string head(int status, size_t length) {
    return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
           "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
  }
  void serve(int fd) {
    std::string request;
    char buf[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    const auto start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    {
      const std::lock_guard lock(mutex_);
      hits_[path]++;
    }
    if (path == "/photo.jpg") {
      send(fd, head(200, photo_.size()) + photo_);
    } else if (path == "/slow.jpg") {
      std::this_thread::sleep_for(300ms);
      send(fd, head(200, photo_.size()) + photo_);
    } else if (path == "/missing") {
      send(fd, head(404, 9) + "not found");
    } else if (path == "/cut") {
      send(fd, head(200, photo_.size()) + photo_.substr(0, photo_.size() / 2));
    } else if (path == "/page") {
      const std::string page = "<html><body>Sign in to the hotel network</body></html>";
      send(fd, head(200, page.size()) + page);
    } else if (path == "/stall") {
      send(fd, head(200, photo_.size()) + photo_.substr(0, 100));
      for (int i = 0; i < 500 && !stop_; ++i) std::this_thread::sleep_for(10ms);
    }
    shutdown(fd, SHUT_RDWR);
    close(fd);
  }
};

// Each event a cache object dispatched, as "onLoaded <filename>".
struct Heard {
  std::vector<std::string> events;
  void listen(const CachePtr& c) {
    for (const char* name : {"onLoaded", "onError"})
      c->addEventListener(name, [this, name](const eng::Event& e) {
        events.push_back(std::string(name) + " " + e["filename"].asText(""));
        return true;
      });
  }
};

class CacheTest : public ::testing::Test {
 protected:
  CacheTest() {
    namespace fs = std::filesystem;
    static int counter = 0;
    tempDir = (fs::temp_directory_path() /
               ("cache-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                  .string();
    fs::create_directories(tempDir);
    eng::EngineConfig c;
    c.resourceDir = GameFixture::defaultRes();
    c.tempDir = tempDir;
    engine = std::make_unique<eng::Engine>(c);
    eng::NetSettings net;
    net.timeoutMs = 30000;  // longer than the cache's own, which is the one under test
    Platform p;
    p.network = std::make_unique<eng::CurlNetwork>(engine->files(), net);
    g = std::make_unique<Game>(*engine, std::move(p));
    comp_cache::stateOf(*g).timeoutMs = 400;
  }
  ~CacheTest() override {
    g.reset();
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(tempDir, ec);
  }
  // Frames of the virtual clock, with real time between them for the server, until `done` holds.
  bool pump(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine->advance(engine->frameMs());
      std::this_thread::sleep_for(2ms);
    }
    return done();
  }
  std::vector<std::string> tempFiles() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(tempDir))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  static std::string photo() {
    return readFile(GameFixture::defaultRes() + "/qmb-animals/AnimalsImages/Bear/1.jpg");
  }
  std::string tempDir;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<Game> g;
  PhotoServer server{photo()};
};

TEST_F(CacheTest, OnlyAWholePictureBecomesACacheFile) {
  ASSERT_GT(photo().size(), 1000u);
  const struct {
    const char* path;
    bool loaded;
  } cases[] = {
      {"/photo.jpg", true}, {"/missing", false}, {"/cut", false}, {"/page", false}, {"/stall", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string url = server.url(c.path);
    const std::string name = comp_cache::fileNameFor(url);
    auto cache = comp_cache::construct(*g);
    Heard heard;
    heard.listen(cache);
    EXPECT_EQ(cache->get_file(url), std::nullopt);
    EXPECT_TRUE(heard.events.empty()) << "the outcome comes later, never inside get_file";
    ASSERT_TRUE(pump([&] { return !heard.events.empty(); }));
    engine->advance(500);  // nothing more comes, not even from the time-out
    EXPECT_EQ(heard.events, std::vector<std::string>{(c.loaded ? "onLoaded " : "onError ") + name});
    EXPECT_EQ(engine->files().canOpen(name, eng::Dir::Temporary), c.loaded);
    if (c.loaded) {
      EXPECT_EQ(readFile(tempDir + "/" + name), photo());
    }
    EXPECT_TRUE(comp_cache::stateOf(*g).running.empty());
  }
  // Only the photo is left once the stopped transfer has wound down: no half files, no page.
  ASSERT_TRUE(pump([&] { return g->network().activeCount() == 0; }));
  EXPECT_EQ(tempFiles(), std::vector<std::string>{comp_cache::fileNameFor(server.url("/photo.jpg"))});
  EXPECT_TRUE(eng::test::Harness::consoleHas("is not a picture; deleted"));
}

TEST_F(CacheTest, AStoredPhotoIsAHitForEveryObjectAndEachObjectHearsOnlyItsOwn) {
  const std::string url = server.url("/photo.jpg");
  auto scene = comp_cache::construct(*g), popup = comp_cache::construct(*g);
  Heard fromScene, fromPopup;
  fromScene.listen(scene);
  fromPopup.listen(popup);
  EXPECT_EQ(scene->get_file(url), std::nullopt);
  ASSERT_TRUE(pump([&] { return !fromScene.events.empty(); }));
  EXPECT_TRUE(fromPopup.events.empty());

  const std::string name = eng::md5Hex(url);
  ASSERT_EQ(name.size(), 32u);
  EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(popup->get_file(url), name);
  EXPECT_EQ(scene->get_file(url), name);
  engine->advance(200);
  EXPECT_EQ(fromScene.events.size(), 1u);
  EXPECT_TRUE(fromPopup.events.empty());
  EXPECT_EQ(server.hits("/photo.jpg"), 1);

  // An address one character apart is another file: a miss.
  EXPECT_EQ(popup->get_file(server.url("/photo.jpg?2")), std::nullopt);
  EXPECT_NE(comp_cache::fileNameFor(server.url("/photo.jpg?2")), name);
}

TEST_F(CacheTest, TwoRequestsForOneAddressMakeOneDownloadAndEveryAskerHears) {
  const std::string url = server.url("/slow.jpg");
  const std::string name = comp_cache::fileNameFor(url);
  comp_cache::stateOf(*g).timeoutMs = 5000;
  auto a = comp_cache::construct(*g), b = comp_cache::construct(*g), gone = comp_cache::construct(*g);
  Heard heardA, heardB, heardGone;
  heardA.listen(a);
  heardB.listen(b);
  heardGone.listen(gone);
  EXPECT_EQ(a->get_file(url), std::nullopt);
  EXPECT_EQ(b->get_file(url), std::nullopt);
  EXPECT_EQ(b->get_file(url), std::nullopt);
  EXPECT_EQ(gone->get_file(url), std::nullopt);
  gone->removeSelf();  // its owner has gone: it must hear nothing
  EXPECT_EQ(comp_cache::stateOf(*g).running.size(), 1u);
  ASSERT_TRUE(pump([&] { return heardA.events.size() == 1 && heardB.events.size() == 2; }));
  engine->advance(200);
  EXPECT_EQ(heardA.events, std::vector<std::string>{"onLoaded " + name});
  EXPECT_EQ(heardB.events, (std::vector<std::string>{"onLoaded " + name, "onLoaded " + name}));
  EXPECT_TRUE(heardGone.events.empty());
  EXPECT_EQ(server.hits("/slow.jpg"), 1);
  EXPECT_EQ(tempFiles(), std::vector<std::string>{name});
}

TEST_F(CacheTest, AFailedAddressIsFetchedAgainOnTheNextAsk) {
  const std::string url = server.url("/missing");
  auto cache = comp_cache::construct(*g);
  Heard heard;
  heard.listen(cache);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(cache->get_file(url), std::nullopt);
    ASSERT_TRUE(pump([&] { return heard.events.size() == static_cast<size_t>(i + 1); }));
  }
  EXPECT_EQ(server.hits("/missing"), 2);
  EXPECT_TRUE(tempFiles().empty());
}

TEST_F(CacheTest, TheDefaultHostServesTheGeneratedPhotosThroughTheSamePath) {
  ASSERT_TRUE(g->photoHost.empty());
  const std::string url = comp_facts::photoUrl(*g, "Bear", 2);
  ASSERT_EQ(url.rfind("file:///", 0), 0u) << url;
  auto cache = comp_cache::construct(*g);
  Heard heard;
  heard.listen(cache);
  EXPECT_EQ(cache->get_file(url), std::nullopt);
  ASSERT_TRUE(pump([&] { return !heard.events.empty(); }));
  const std::string name = comp_cache::fileNameFor(url);
  EXPECT_EQ(heard.events, std::vector<std::string>{"onLoaded " + name});
  EXPECT_EQ(readFile(tempDir + "/" + name),
            readFile(GameFixture::defaultRes() + "/qmb-animals/AnimalsImages/Bear/2.jpg"));
  EXPECT_EQ(cache->get_file(url), name);
  // A photo number the tree does not have fails like a missing photo on a host.
  EXPECT_EQ(cache->get_file(comp_facts::photoUrl(*g, "Bear", 9)), std::nullopt);
  ASSERT_TRUE(pump([&] { return heard.events.size() == 2; }));
  EXPECT_EQ(heard.events[1].rfind("onError ", 0), 0u);
}

TEST_F(CacheTest, ADownloadEndingAfterTheGameHasGoneDoesNothing) {
  auto cache = comp_cache::construct(*g);
  Heard heard;
  heard.listen(cache);
  EXPECT_EQ(cache->get_file(server.url("/slow.jpg")), std::nullopt);
  g.reset();
  std::this_thread::sleep_for(400ms);
  engine->advance(1000);
  EXPECT_TRUE(heard.events.empty());
}

}  // namespace
}  // namespace game::test
