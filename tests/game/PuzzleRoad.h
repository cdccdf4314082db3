// A started game on the generated resources with the puzzle and intro scenes, a probe under the menu's
// name, and the hands of a child: drag every piece home, tap what shows, serve the photos asked for.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/Classes/AnimalAnimation.h"
#include "game/SceneList.h"
#include "game/Scenes/scene-puzzle.h"
#include "game/comp_ingame_menu.h"
#include "game/scene-scene-loader.h"
#include "support/Camera.h"
#include "support/GameFixture.h"

namespace game::test {

inline GameOptions roadOptions(const std::string& language, int pixelWidth = 960, int pixelHeight = 640) {
  GameOptions o;
  o.pixelWidth = pixelWidth;
  o.pixelHeight = pixelHeight;
  if (language != "English") o.stored = {{"language", language}, {"language_name", language}};
  return o;
}

struct PuzzleRoad {
  explicit PuzzleRoad(const std::string& language = "English", int pixelWidth = 960, int pixelHeight = 640)
      : f(roadOptions(language, pixelWidth, pixelHeight)) {
    f.start();
    registerScenes(*f.g);
    registerPuzzleScenes(*f.g);
    f.engine->scenes().registerScene("Scenes.scene-menu",
                                     [this] { return std::make_unique<ProbeScene>(menuLog, "menu"); });
    // Start-up seeds from the wall clock; a test wants the same cars, shakes and dances every run.
    e().random().seed(20270101);
    f.audioLog->clearLog();
  }

  // Length of a sound file as the mixer counts it.
  double lengthOf(const std::string& file) {
    eng::Sound s = g().audio().loadSound(file);
    const double ms = s.durationMs();
    g().audio().dispose(s);
    return ms;
  }

  static bool haveResources() {
    return std::filesystem::exists(GameFixture::defaultRes() +
                                   "/Assets/Images/Puzzles/Puzzles/Bear/Bear.xml");
  }

  eng::Engine& e() { return *f.engine; }
  Game& g() { return *f.g; }
  float W() { return e().screen().actualWidth(); }
  float H() { return e().screen().actualHeight(); }
  double now() { return e().nowMs(); }

  void open(const std::string& animal, eng::SceneEffect effect = eng::SceneEffect::None) {
    eng::SceneOptions o;
    o.effect = effect;
    o.timeMs = effect == eng::SceneEffect::None ? 0 : 400;
    if (!animal.empty()) o.params = eng::Value::object({{"selected_object", animal}});
    e().scenes().gotoScene("Scenes.scene-puzzle", std::move(o));
  }
  ScenePuzzle* puzzle() { return dynamic_cast<ScenePuzzle*>(e().scenes().scene("Scenes.scene-puzzle")); }
  SceneSceneLoader* intro() {
    return dynamic_cast<SceneSceneLoader*>(e().scenes().scene("scene-scene-loader"));
  }
  std::string current() { return e().scenes().currentName(); }

  // Every piece dragged from where it shows on top to its place, a frame between moves, as a finger
  // would. Returns the time of the last snap (the chain's zero).
  double solve() {
    auto board = puzzle()->board();
    double lastSnap = -1;
    const auto id = board->addEventListener(comp_puzzle::kPiecePlaced, [&](const eng::Event&) {
      lastSnap = now();
      return false;
    });
    for (int guard = 0; board->piecesLeft() > 0 && guard < 200; ++guard) {
      std::shared_ptr<PuzzleLayer> piece;
      float cx = 0, cy = 0;
      for (const auto& p : board->pieces()) {
        if (!p->isDraggable()) continue;
        p->localToContent(p->pictureWidth / 2, p->pictureHeight / 2, cx, cy);
        // Whatever takes the touch there first is what the finger picks up.
        for (const auto& hit : e().stage().hitTest(cx, cy))
          if (hit->hasTouchListeners()) {
            piece = std::dynamic_pointer_cast<PuzzleLayer>(hit);
            break;
          }
        if (piece) break;
      }
      if (!piece) break;
      const float dx = (piece->end_x - piece->x) * board->xScale,
                  dy = (piece->end_y - piece->y) * board->yScale;
      e().touch(eng::TouchPhase::Began, cx, cy);
      for (int i = 1; i <= 6; ++i) {
        f.advance(e().frameMs());
        e().touch(eng::TouchPhase::Moved, cx + dx * i / 6, cy + dy * i / 6);
      }
      e().touch(eng::TouchPhase::Ended, cx + dx, cy + dy);
      f.advance(e().frameMs());
    }
    board->removeListener(id);
    return lastSnap;
  }

  // Advances a frame at a time until `done` holds or `ms` have passed.
  template <class Pred>
  bool advanceUntil(double ms, Pred done) {
    const double end = now() + ms;
    while (!done() && now() < end) f.advance(e().frameMs());
    return done();
  }
  // The puzzle opened, scattered and solved; the time of the last snap.
  double openAndSolve(const std::string& animal) {
    open(animal);
    f.advance(1800);
    return solve();
  }
  // On to the moment the vehicle has arrived (the name is spoken, the picture shakes).
  bool runToArrival(const std::string& animal) {
    openAndSolve(animal);
    if (!advanceUntil(12000, [&] { return puzzle()->nameVehicle() != nullptr; })) return false;
    f.advance(900 + 2 * e().frameMs());
    return puzzle()->board()->isShaking;
  }
  // On to the flag menu, fully open.
  bool runToFlagMenu(const std::string& animal) {
    if (!runToArrival(animal)) return false;
    if (!advanceUntil(25000, [&] { return puzzle()->flagMenu() != nullptr; })) return false;
    f.advance(1600);
    return true;
  }

  void tapOn(const eng::DisplayObject& o) { f.tapOn(o); }

  // Plays of files whose path ends with `tail`, in order.
  std::vector<eng::AudioCall> playsOf(const std::string& tail) const {
    return f.audioLog->playsEndingWith(tail);
  }
  size_t loadsOf(const std::string& tail) const {
    size_t n = 0;
    for (const auto& c : f.audioLog->calls("load"))
      n +=
          c.file.size() >= tail.size() && c.file.compare(c.file.size() - tail.size(), tail.size(), tail) == 0;
    return n;
  }

  // Answers every pending download of a file URL with that file, as the storage host would.
  size_t servePhotos() {
    size_t n = 0;
    for (const auto& p : f.network->pending()) {
      if (p.url.rfind("file://", 0) != 0) continue;
      std::ifstream in(p.url.substr(7), std::ios::binary);
      std::stringstream body;
      body << in.rdbuf();
      n += f.network->completeUrl(p.url, false, 200, body.str());
    }
    return n;
  }

  // The offscreen renderer, made on first capture; "" without GL.
  std::string capture(const std::string& name) {
    return camera.shoot(e(), GameFixture::defaultRes(), "puzzle", name);
  }

  std::vector<std::string> menuLog;
  GameFixture f;
  Camera camera;
};

}  // namespace game::test
