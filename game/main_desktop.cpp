// The desktop program: a window, the real services, and the game's start-up.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/SdlBackend.h"
#include "engine/core/App.h"
#include "engine/core/Console.h"
#include "engine/io/KeyValueStore.h"
#include "engine/native/DesktopNative.h"
#include "engine/net/Network.h"
#include "game/Game.h"
#include "game/SceneList.h"
#include "game/Scenes/scene-puzzle.h"
#include "game/config.h"
#include "game/main.h"
#include "game/plugin/library.h"

namespace {

struct Options {
  std::string res;
  int width = 960, height = 640;
  std::string photoHost;
  std::string environment = "device";
  std::string puzzle;  // development: open this animal's puzzle instead of the landing screen
};

std::string defaultResourceDir(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::canonical(fs::path(argv0), ec);
  for (const fs::path& candidate : {exe.parent_path() / "res", exe.parent_path().parent_path() / "res",
                                    fs::current_path() / "res"})
    if (fs::exists(candidate / "Assets", ec)) return candidate.string();
  return (exe.parent_path().parent_path() / "res").string();
}

Options parse(int argc, char** argv) {
  Options o;
  o.res = defaultResourceDir(argv[0]);
  if (const char* env = std::getenv("GAME_RES")) o.res = env;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--res") o.res = next();
    else if (a == "--size") {
      const std::string s = next();
      const auto x = s.find('x');
      if (x != std::string::npos) {
        o.width = std::max(320, std::atoi(s.substr(0, x).c_str()));
        o.height = std::max(200, std::atoi(s.substr(x + 1).c_str()));
      }
    } else if (a == "--photo-host") o.photoHost = next();
    else if (a == "--simulator") o.environment = "simulator";
    else if (a == "--puzzle") o.puzzle = next();
    else eng::Console::print("unknown option " + a);
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  const std::string dataDir = [] {
    char* p = SDL_GetPrefPath("Studio", "AnimalPuzzle");
    std::string s = p ? p : "";
    SDL_free(p);
    return s;
  }();
  const std::string tempDir = (std::filesystem::temp_directory_path() / "animal-puzzle").string();
  std::error_code ec;
  std::filesystem::create_directories(tempDir, ec);

  eng::AppOptions ao;
  ao.title = "Animal Puzzle";
  ao.windowWidth = o.width;
  ao.windowHeight = o.height;
  ao.config.resourceDir = o.res;
  ao.config.tempDir = tempDir;
  eng::App app(ao);
  if (!app.ok()) return 1;
  eng::Engine& engine = app.engine();

  game::Platform p;
  p.audio = std::make_unique<eng::Audio>(eng::openAudioBackend());
  p.store = std::make_unique<eng::SqliteKeyValueStore>(
      eng::SqliteKeyValueStore::userDataPath("Studio", "AnimalPuzzle", "settings.db"));
  eng::DesktopNativeSettings ns;
  ns.device.environment = o.environment;
  ns.device.pixelWidth = engine.screen().pixelWidth();
  ns.device.pixelHeight = engine.screen().pixelHeight();
  auto native = std::make_unique<eng::DesktopNative>(ns, engine.files(), [&engine] { engine.requestExit(); });
  native->attachDisplay(engine.display(), engine.screen());
  eng::DesktopNative* desktop = native.get();
  p.native = std::move(native);
  p.network = std::make_unique<eng::CurlNetwork>(engine.files());
  p.plugin = std::make_unique<game::DesktopAdsPlugin>(engine, dataDir.empty() ? "" : dataDir + "analytics.log");

  game::Game g(engine, std::move(p));
  if (!o.photoHost.empty()) g.photoHost = o.photoHost;
  const auto pump = engine.addCompletionPump([desktop](double now) { desktop->update(now); });
  game::registerScenes(g);
  game::config(g);
  game::main(g);
  if (!o.puzzle.empty()) {
    if (!engine.scenes().isRegistered("Scenes.scene-puzzle")) game::registerPuzzleScenes(g);
    eng::SceneOptions first;
    first.effect = eng::SceneEffect::None;
    first.timeMs = 0;
    first.params = eng::Value::object({{"selected_object", o.puzzle}});
    engine.scenes().gotoScene("Scenes.scene-puzzle", first);
  }
  const int status = app.run();
  engine.removeHook(pump);
  return status;
}
