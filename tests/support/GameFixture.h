// A game built afresh for a test: engine on a virtual clock, the platform of doubles, and the resources
// given (the generated tree by default).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "game/config.h"
#include "game/main.h"
#include "support/Doubles.h"
#include "support/TestConsole.h"
#include "support/Touches.h"

namespace game::test {

using eng::test::centreOf;
using eng::test::centreX;
using eng::test::centreY;

struct GameOptions {
  // A game on a screen of so many pixels, all else as by default.
  static GameOptions screen(int pixelWidth, int pixelHeight) {
    GameOptions o;
    o.pixelWidth = pixelWidth;
    o.pixelHeight = pixelHeight;
    return o;
  }
  std::string resourceDir;
  int pixelWidth = 960, pixelHeight = 640;
  std::string model = "Desktop";
  std::string environment = "device";
  eng::Value::Object stored;  // settings present before start-up
  bool realFonts =
      false;  // texts measured with the fonts (`fonts`), for tests that draw them; fixed metrics if not
  bool soundsReadLater = false;  // the mixer's later loads wait for its loading thread, as on the desktop
};

class GameFixture {
 public:
  explicit GameFixture(GameOptions o = {}) {
    namespace fs = std::filesystem;
    static int counter = 0;
    tempDir = (fs::temp_directory_path() /
               ("game-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                  .string();
    fs::create_directories(tempDir);
    eng::EngineConfig c;
    c.pixelWidth = o.pixelWidth;
    c.pixelHeight = o.pixelHeight;
    c.resourceDir = o.resourceDir.empty() ? defaultRes() : o.resourceDir;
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
    d.environment = o.environment;
    d.pixelWidth = o.pixelWidth;
    d.pixelHeight = o.pixelHeight;
    d.stored = o.stored;
    Doubles made;
    Platform p = makeDoublesPlatform(*engine, d, &made);
    audioLog = made.audio;
    storePtr = made.store;
    nativePtr = made.native;
    network = made.network;
    plugin = made.plugin;
    g = std::make_unique<Game>(*engine, std::move(p));
    g->audio().setLoadingInBackground(o.soundsReadLater);
  }
  ~GameFixture() {
    g.reset();
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(tempDir, ec);
  }
  // `config` then `main`, as the program starts.
  void start() {
    config(*g);
    main(*g);
  }
  static std::string defaultRes() {
#ifdef TEST_RES
    return TEST_RES;
#else
    return "res";
#endif
  }
  static std::string fixtureRes() {
#ifdef TEST_FIXTURES
    return std::string(TEST_FIXTURES) + "/game/res";
#else
    return "tests/fixtures/game/res";
#endif
  }
  eng::Console& console() const {
    return engine->console();
  }
  // The offscreen GL renderer on this game's console, with its fonts (the generated tree's when the game
  // measures with fixed metrics); null without GL.
  std::unique_ptr<eng::GlRenderer> offscreenRenderer() {
    auto f = fonts ? fonts : std::make_shared<eng::Fonts>(defaultRes(), console());
    return eng::GlRenderer::makeOffscreen(std::move(f), console());
  }
  void advance(double ms) {
    engine->advance(ms);
  }
  void tap(float x, float y) {
    engine->touch(eng::TouchPhase::Began, x, y);
    engine->touch(eng::TouchPhase::Ended, x, y);
  }
  // A tap at the object's centre (moved by dx, dy before it lifts).
  void tapOn(const eng::DisplayObject& o, float dx = 0, float dy = 0) {
    eng::test::tapOn(*engine, o, dx, dy);
  }
  // Files played so far by their base names, music and effects alike; how often one was.
  std::vector<std::string> played() const {
    return audioLog->playedStems();
  }
  size_t countPlayed(const std::string& stem) const {
    return audioLog->countPlayed(stem);
  }
  // How many times a global sound effect has been played (by its file).
  size_t timesPlayed(const std::string& effect) const {
    for (const auto& [name, path] : globalEffects())
      if (name == effect) return countPlayed(std::filesystem::path(path).stem().string());
    return 0;
  }
  // Back key press and release.
  bool back() {
    const bool down = engine->key("back", eng::KeyPhase::Down);
    const bool up = engine->key("back", eng::KeyPhase::Up);
    return down || up;
  }

  std::string tempDir;
  std::unique_ptr<eng::Engine> engine;
  std::shared_ptr<eng::Fonts> fonts;  // with realFonts
  std::unique_ptr<Game> g;
  eng::RecordingAudioBackend* audioLog = nullptr;
  eng::MemoryKeyValueStore* storePtr = nullptr;
  eng::RecordingNative* nativePtr = nullptr;
  eng::FakeNetwork* network = nullptr;
  FakeAdsPlugin* plugin = nullptr;
};

// A scene that records its events, for navigation tests.
class ProbeScene : public eng::Scene {
 public:
  ProbeScene(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void create(const eng::Value& p) override { log_.push_back(name_ + ".create " + p["level"].toString()); }
  void enter(const eng::Value& p) override { log_.push_back(name_ + ".enter " + p["level"].toString()); }
  void exit() override { log_.push_back(name_ + ".exit"); }
  void destroy() override { log_.push_back(name_ + ".destroy"); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

}  // namespace game::test
