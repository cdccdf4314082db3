// A started game on a small resource tree (the shell's fixture plus the kit's tiny pictures), with every
// global sound effect loadable so plays show in the audio log, and a plain scene to show things on.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "game/main.h"
#include "support/GameFixture.h"

namespace game::test {

// Made once per test process and removed when it ends.
inline std::string kitResourceTree() {
  namespace fs = std::filesystem;
  struct Tree {
    fs::path dir = fs::temp_directory_path() / ("kit-res-" + std::to_string(::getpid()));
    Tree() {
      fs::remove_all(dir);
      fs::create_directories(dir);
      const auto opts = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
      fs::copy(GameFixture::fixtureRes(), dir, opts);
#ifdef TEST_FIXTURES
      fs::copy(std::string(TEST_FIXTURES) + "/kit/res", dir, opts);
#endif
    }
    ~Tree() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  };
  static const Tree tree;
  return tree.dir.string();
}

class KitScene : public eng::Scene {};

struct KitFixture {
  // With `fonts`, texts are measured with the real fonts, for tests that look at them drawn.
  explicit KitFixture(std::string res = kitResourceTree(), bool fonts = false)
      : f(options(std::move(res), fonts)) {
    for (const auto& [name, path] : globalEffects())
      f.audioLog->setDuration(f.engine->files().path(path, eng::Dir::Resource), 300);
    f.start();
    f.engine->scenes().registerScene("kit-test", [] { return std::make_unique<KitScene>(); });
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.timeMs = 0;
    f.engine->scenes().gotoScene("kit-test", o);
    f.advance(20);
    f.audioLog->clearLog();
  }
  static GameOptions options(std::string res, bool fonts = false) {
    GameOptions o;
    o.resourceDir = std::move(res);
    o.realFonts = fonts;
    return o;
  }
  Game& g() { return *f.g; }
  eng::Engine& e() { return *f.engine; }
  std::shared_ptr<eng::Group> view() { return e().scenes().scene("kit-test")->view(); }
  // Names of the effects played so far, by their files' base names.
  std::vector<std::string> played() const { return f.played(); }
  size_t countPlayed(const std::string& stem) const { return f.countPlayed(stem); }
  double now() const { return f.engine->nowMs(); }

  GameFixture f;
};

}  // namespace game::test
