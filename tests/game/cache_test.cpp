// The photo cache against a small HTTP server on 127.0.0.1 run by the test: only a whole picture becomes a
// cache file, every asker hears exactly one outcome, and one address is fetched once at a time.
#include <gtest/gtest.h>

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
#include "support/Pictures.h"
#include "support/TestHttpServer.h"

namespace game::test {
namespace {

using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using testing_http::TestHttpServer;
using Reply = TestHttpServer::Reply;

// Answers by path: /photo.jpg and /slow.jpg (a real photo, the second after 300 ms), /missing (404),
// /cut (half the announced body), /page (a 200 web page), /stall (part of the body, then silence),
// /nolength (half the photo with no length, ended by closing), /damaged.jpg (damaged scan data),
// /huge.png (a header of 12000 x 12000), /large.png (a real 1600 x 1500 picture), /late (a web page sent
// only once `release` is set).
class PhotoServer : public TestHttpServer {
 public:
  PhotoServer(const std::string& photo, const std::atomic<bool>& release)
      : TestHttpServer({
            {"/photo.jpg", [photo](const Reply& r) { r.answer(200, photo); }},
            {"/nolength",
             [photo](const Reply& r) {
               r.send("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\n\r\n");
               r.send(photo.substr(0, photo.size() / 2));
             }},
            {"/damaged.jpg", [photo](const Reply& r) { r.answer(200, damagedJpeg(photo)); }},
            {"/huge.png", [](const Reply& r) { r.answer(200, pngHeaderOnly(12000, 12000)); }},
            {"/large.png", [](const Reply& r) { r.answer(200, pngOf(1600, 1500)); }},
            {"/late",
             [&release](const Reply& r) {
               while (!release && !r.stopping()) std::this_thread::sleep_for(5ms);
               r.answer(200, "<html><body>Sign in to the hotel network</body></html>");
             }},
            {"/slow.jpg",
             [photo](const Reply& r) {
               std::this_thread::sleep_for(300ms);
               r.answer(200, photo);
             }},
            {"/missing", [](const Reply& r) { r.answer(404, "not found"); }},
            {"/cut",
             [photo](const Reply& r) {
               r.head(200, photo.size());
               r.send(photo.substr(0, photo.size() / 2));
             }},
            {"/page",
             [](const Reply& r) { r.answer(200, "<html><body>Sign in to the hotel network</body></html>"); }},
            {"/stall",
             [photo](const Reply& r) {
               r.head(200, photo.size());
               r.send(photo.substr(0, 100));
               r.idle(5000);
             }},
        }) {}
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
    engine->console().setQuiet(eng::test::quietConsoles());
    eng::NetSettings net;
    net.timeoutMs = 30000;  // longer than the cache's own, which is the one under test
    Platform p = makeDoublesPlatform(*engine);
    p.network = std::make_unique<eng::CurlNetwork>(engine->files(), engine->console(), net);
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
  std::atomic<bool> release{false};
  PhotoServer server{photo(), release};
};

TEST_F(CacheTest, OnlyAWholePictureBecomesACacheFile) {
  ASSERT_GT(photo().size(), 1000u);
  const struct {
    const char* path;
    bool loaded;
  } cases[] = {
      {"/photo.jpg", true}, {"/missing", false},  {"/cut", false},         {"/page", false},
      {"/stall", false},    {"/nolength", false}, {"/damaged.jpg", false}, {"/huge.png", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string url = server.url(c.path);
    const std::string name = comp_cache::fileNameFor(*g, url);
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
  EXPECT_EQ(tempFiles(), std::vector<std::string>{comp_cache::fileNameFor(*g, server.url("/photo.jpg"))});
  EXPECT_TRUE(engine->console().contains("is not a PNG or JPEG picture; deleted"));
  EXPECT_TRUE(engine->console().contains("is a damaged JPEG ("));
  EXPECT_TRUE(engine->console().contains("is 12000 x 12000, larger than 2048 on a side; deleted"));
}

// A large picture is decoded off the frame; while it is checked it is no cached photo yet, and a second
// asker waits for the same verdict.
TEST_F(CacheTest, ALargePictureIsCheckedOffTheFrameBeforeAnyoneGetsIt) {
  const std::string url = server.url("/large.png");
  const std::string name = comp_cache::fileNameFor(*g, url);
  comp_cache::stateOf(*g).timeoutMs = 5000;
  auto a = comp_cache::construct(*g), b = comp_cache::construct(*g);
  Heard heardA, heardB;
  heardA.listen(a);
  heardB.listen(b);
  EXPECT_EQ(a->get_file(url), std::nullopt);
  bool sawChecking = false;
  ASSERT_TRUE(pump([&] {
    if (g->pictureChecker().pending() > 0 && !sawChecking) {
      sawChecking = true;
      EXPECT_TRUE(heardA.events.empty());
      EXPECT_EQ(b->get_file(url), std::nullopt) << "being checked: not cached yet";
    }
    return !heardA.events.empty();
  }));
  EXPECT_TRUE(sawChecking);
  ASSERT_TRUE(pump([&] { return !heardB.events.empty(); }));
  EXPECT_EQ(heardA.events, std::vector<std::string>{"onLoaded " + name});
  EXPECT_EQ(heardB.events, std::vector<std::string>{"onLoaded " + name});
  EXPECT_EQ(b->get_file(url), name);
  EXPECT_EQ(server.hits("/large.png"), 1);
}

// A wrong answer whose last byte comes just as the time-out ends it: the time-out wins, the transfer it
// cancelled stores nothing, and the next ask fetches again instead of taking an unchecked file.
TEST_F(CacheTest, AnAnswerLandingAtTheTimeOutLeavesNoFile) {
  const std::string url = server.url("/late");
  const std::string name = comp_cache::fileNameFor(*g, url);
  auto cache = comp_cache::construct(*g);
  Heard heard;
  heard.listen(cache);
  EXPECT_EQ(cache->get_file(url), std::nullopt);
  ASSERT_TRUE(pump([&] { return server.hits("/late") == 1; }));
  engine->advance(400 - engine->nowMs() - 5);  // the time-out is due within the next frame
  release = true;
  std::this_thread::sleep_for(300ms);  // the whole answer has come off the wire meanwhile
  engine->advance(engine->frameMs());
  EXPECT_EQ(heard.events, std::vector<std::string>{"onError " + name});
  ASSERT_TRUE(pump([&] { return g->network().activeCount() == 0; }));
  EXPECT_TRUE(tempFiles().empty());
  EXPECT_EQ(cache->get_file(url), std::nullopt) << "asked again, not taken from the cache";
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

  const std::string name = eng::md5Hex(engine->console(), url);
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
  EXPECT_NE(comp_cache::fileNameFor(*g, server.url("/photo.jpg?2")), name);
}

TEST_F(CacheTest, TwoRequestsForOneAddressMakeOneDownloadAndEveryAskerHears) {
  const std::string url = server.url("/slow.jpg");
  const std::string name = comp_cache::fileNameFor(*g, url);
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
  const std::string name = comp_cache::fileNameFor(*g, url);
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
