// The desktop program: a window, the real services, and the game's start-up.
#include <SDL.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/App.h"
#include "engine/audio/DeferredBackend.h"
#include "engine/audio/SdlBackend.h"
#include "engine/core/Console.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Md5.h"
#include "engine/native/DesktopNative.h"
#include "engine/net/Network.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PictureDecoder.h"
#include "game/Game.h"
#include "game/SceneList.h"
#include "game/common/comp_sound-control.h"
#include "game/config.h"
#include "game/main.h"
#include "game/plugin/library.h"

namespace {

struct Options {
  std::string res;
  int width = 960, height = 640;
  std::string photoHost;
  std::string environment = "device";
  std::string puzzle;                // development: open this animal's puzzle instead of the landing screen
  std::string scene;                 // open this scene by name instead of the landing screen
  bool timing = false;               // development: print the start-up times to the landing screen, then exit
  std::vector<std::string> unknown;  // said on the console once there is one
};

double monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// When the process began, on the monotonic clock. A wrapper's stamp taken just before its exec
// (GAME_EXEC_MONOTONIC_NS) is exact; otherwise the kernel's start time of the process, which counts in
// clock ticks (10 ms) since boot, is set against the boot-time clock.
struct ProcessStart {
  double ms = 0;
  std::string source;
};
ProcessStart processStart() {
  const double now = monotonicMs();
  if (const char* stamp = std::getenv("GAME_EXEC_MONOTONIC_NS")) {
    const double ns = std::strtod(stamp, nullptr);
    if (ns > 0 && ns / 1e6 <= now) return {ns / 1e6, "the wrapper's monotonic stamp at exec"};
  }
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  if (close != std::string::npos) {
    // Fields after the command name start with field 3; the start time is field 22.
    std::istringstream rest(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
      if (i != 22) continue;
      timespec boot{};
      clock_gettime(CLOCK_BOOTTIME, &boot);
      const double bootMs = static_cast<double>(boot.tv_sec) * 1e3 + static_cast<double>(boot.tv_nsec) / 1e6;
      const double startMs =
          std::strtod(field.c_str(), nullptr) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
      return {now - (bootMs - startMs), "the process start time of /proc (10 ms steps)"};
    }
  }
  return {now, "the start of main (no process start time found)"};
}

std::string defaultResourceDir(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::canonical(fs::path(argv0), ec);
  for (const fs::path& candidate :
       {exe.parent_path() / "res", exe.parent_path().parent_path() / "res", fs::current_path() / "res"})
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
    if (a == "--res")
      o.res = next();
    else if (a == "--size") {
      const std::string s = next();
      const auto x = s.find('x');
      if (x != std::string::npos) {
        o.width = std::max(320, std::atoi(s.substr(0, x).c_str()));
        o.height = std::max(200, std::atoi(s.substr(x + 1).c_str()));
      }
    } else if (a == "--photo-host")
      o.photoHost = next();
    else if (a == "--simulator")
      o.environment = "simulator";
    else if (a == "--puzzle")
      o.puzzle = next();
    else if (a == "--scene")
      o.scene = next();
    else if (a == "--timing")
      o.timing = true;
    else
      o.unknown.push_back(a);
  }
  return o;
}

// Runs frames until the landing screen has settled and prints how long each step of start-up took. The
// first frame counts when the landing's first picture has been handed to the window (its copy or swap
// returned), as a watcher of the window sees it. Settled: the first frame after the one on which the landing
// is complete (current with no change under way, its music playing unless music is off), when a touch given
// during that frame has its answer; the landing has no entry animation of its own, and its play icon pulses
// for as long as it shows.
int timeStartUp(eng::App& app, game::Game& g, const ProcessStart& start,
                const std::vector<std::pair<std::string, double>>& marks) {
  eng::Engine& engine = app.engine();
  std::optional<double> first, settled;
  int frames = 0, firstFrame = 0, settledFrame = 0;
  app.setShownListener([&] {
    if (first || engine.scenes().currentName() != "Scenes.scene-landing") return;
    first = monotonicMs() - start.ms;
    firstFrame = frames + 1;
  });
  bool complete = false;
  constexpr int kMaxFrames = 600;
  while (!settled && frames < kMaxFrames && app.step()) {
    ++frames;
    const double t = monotonicMs() - start.ms;
    const auto& sm = engine.scenes();
    if (!first || sm.currentName() != "Scenes.scene-landing") continue;
    if (complete) {
      settled = t;
      settledFrame = frames;
      break;
    }
    complete = !sm.isChanging() && (!g.sound_controls->has_music_enabled() ||
                                    g.audio().isActive(game::SoundControls::kMusicChannel));
  }
  std::string line = "start-up, ms from exec (" + start.source + "):";
  char buf[96];
  for (const auto& [what, ms] : marks) {
    std::snprintf(buf, sizeof buf, " %s %.1f,", what.c_str(), ms - start.ms);
    line += buf;
  }
  if (first) {
    std::snprintf(buf, sizeof buf, " first frame %.1f (frame %d)", *first, firstFrame);
    line += buf;
  } else {
    line += " no landing frame";
  }
  if (settled) {
    std::snprintf(buf, sizeof buf, ", settled %.1f (frame %d)", *settled, settledFrame);
    line += buf;
  } else {
    line += ", not settled";
  }
  app.engine().console().print(line);
  app.setShownListener(nullptr);
  return first && settled ? 0 : 1;
}

// Why the resource folder cannot serve the game, or nothing when it can: the game reads its language list
// before anything else, and every screen its pictures under Assets.
std::string unreadableResources(const std::string& res) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (res.empty()) return "no folder was named";
  if (!fs::is_directory(res, ec)) return "there is no such folder";
  if (!fs::is_directory(fs::path(res) / "Assets", ec) ||
      !fs::is_regular_file(fs::path(res) / "Assets/Data/languages.plist", ec))
    return "it holds no resources of the game (no Assets/Data/languages.plist)";
  return {};
}

// Says in the window what went wrong, until the window is closed, a key or a click, or half a minute.
void showStartFault(eng::App& app, const std::string& message) {
  eng::Engine& e = app.engine();
  e.setContentSize(480, 480.0f * static_cast<float>(e.screen().pixelHeight()) /
                            static_cast<float>(std::max(1, e.screen().pixelWidth())));
  eng::TextStyle style;
  style.text = message;
  style.size = 16;
  style.boxWidth = 400;
  style.align = eng::TextAlign::Center;
  auto text = e.display().makeText(nullptr, style);
  text->x = e.screen().actualWidth() / 2;
  text->y = e.screen().actualHeight() / 2;
  text->setTextColor(0.2f, 0.15f, 0.1f);
  e.setBackgroundColor({0.98f, 0.93f, 0.86f, 1});
  const auto key = e.addKeyListener([&e](const eng::KeyEvent&) { return e.requestExit(), true; });
  auto catcher = e.display().makeRect(nullptr, 0, 0, e.screen().actualWidth(), e.screen().actualHeight());
  catcher->anchorX = catcher->anchorY = 0;
  catcher->isVisible = false;
  catcher->isHitTestable = true;
  catcher->addTouchListener([&e](const eng::TouchEvent& t) {
    if (t.phase == eng::TouchPhase::Ended) e.requestExit();
    return true;
  });
  e.after(30000, [&e](int) { e.requestExit(); });
  app.run();
  e.removeKeyListener(key);
}

// The pictures of the first screen as the last start met them, kept beside the settings: the next start
// decodes them on worker threads at once, while the window and the GL driver are made. A list that no
// longer fits (another window size, another resource folder) costs only that work.
constexpr const char* kFirstPicturesFile = "first-pictures.txt";

}  // namespace

int main(int argc, char** argv) {
  const ProcessStart start = processStart();
  // Decoded pictures are large blocks, freed once uploaded: each goes back to the system when freed.
  // Left to itself, the allocator raises this threshold after the first such free and from then on keeps
  // every picture's block in its heap, so a session's memory grows with each screen decoded.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  std::vector<std::pair<std::string, double>> marks;
  marks.emplace_back("entry", monotonicMs());
  const Options o = parse(argc, argv);
  const std::string dataDir = [] {
    char* p = SDL_GetPrefPath("Studio", "AnimalPuzzle");
    std::string s = p ? p : "";
    SDL_free(p);
    return s;
  }();
  // Only a start on the landing screen reads, and notes, the landing's pictures.
  const std::string firstPictures =
      dataDir.empty() || !o.puzzle.empty() || !o.scene.empty() ? "" : dataDir + kFirstPicturesFile;
  const std::vector<std::string> listed =
      firstPictures.empty() ? std::vector<std::string>{} : eng::readPictureList(firstPictures, o.res);
  auto ahead = std::make_unique<eng::PicturesAhead>(listed);
  const std::string tempDir = (std::filesystem::temp_directory_path() / "animal-puzzle").string();
  std::error_code ec;
  std::filesystem::create_directories(tempDir, ec);

  eng::AppOptions ao;
  ao.title = "Animal Puzzle";
  ao.windowWidth = o.width;
  ao.windowHeight = o.height;
  ao.config.resourceDir = o.res;
  ao.config.tempDir = tempDir;
  ao.windowLater = true;
  eng::App app(ao);
  eng::Engine& engine = app.engine();
  eng::Console& console = engine.console();
  for (const auto& a : o.unknown) console.fault("unknown option " + a);
  const std::string unreadable = unreadableResources(o.res);

  // The game and its first screen need no window nor GL: they are built while those are made.
  std::optional<game::Game> g;
  eng::DeferredAudioBackend* sound = nullptr;
  eng::DesktopNative* desktop = nullptr;
  eng::GlRenderer* gl = nullptr;
  std::optional<eng::ListenerId> pump, startLoads;
  // The frame after the first one starts only once that one is on the screen. Then a thread loads the
  // mixer's libraries while the landing runs; the device opens on the engine's thread once they are in,
  // and only then are sounds read.
  bool started = false, audioOpen = false;
  std::atomic<bool> audioLoaded{false};
  std::thread audioLoader;
  std::thread digestLoader;
  const auto build = [&] {
    game::Platform p;
    // The sound device, and the mixer library with it, are opened once the first picture is on the screen.
    auto deferred =
        std::make_unique<eng::DeferredAudioBackend>([&console] { return eng::openAudioBackend(console); });
    sound = deferred.get();
    p.audio = std::make_unique<eng::Audio>(std::move(deferred), console);
    // Sounds the first picture does not need (the effects, the landing's music) are read after it.
    p.audio->setLoadingInBackground(true);
    p.store = std::make_unique<eng::SqliteKeyValueStore>(
        eng::SqliteKeyValueStore::userDataPath(console, "Studio", "AnimalPuzzle", "settings.db"), console);
    eng::DesktopNativeSettings ns;
    ns.device.environment = o.environment;
    ns.device.pixelWidth = engine.screen().pixelWidth();
    ns.device.pixelHeight = engine.screen().pixelHeight();
    auto native = std::make_unique<eng::DesktopNative>(ns, engine.files(), console,
                                                       [&engine] { engine.requestExit(); });
    native->attachDisplay(engine.display(), engine.screen());
    desktop = native.get();
    p.native = std::move(native);
    p.network = std::make_unique<eng::CurlNetwork>(engine.files(), console);
    p.plugin =
        std::make_unique<game::DesktopAdsPlugin>(engine, dataDir.empty() ? "" : dataDir + "analytics.log");

    g.emplace(engine, std::move(p));
    marks.emplace_back("services", monotonicMs());
    if (!o.photoHost.empty()) g->photoHost = o.photoHost;
    pump = engine.addCompletionPump([desktop](double now) { desktop->update(now); },
                                    [desktop]() -> std::optional<double> {
                                      if (!desktop->busy()) return std::nullopt;
                                      return eng::Engine::kEveryFrame;
                                    });
    eng::Audio* audio = &g->audio();
    startLoads = engine.addFrameStart(
        [&, audio](double) {
          if (engine.frameCount() < 2) return;
          if (!started) {
            started = true;
            audioLoader = std::thread([&audioLoaded] {
              eng::loadAudioLibrary();
              audioLoaded = true;
            });
            // The download cache names files by their digest: its library is loaded now, so that the
            // first photo asked for does not load it in its frame.
            digestLoader = std::thread([] { eng::loadDigestLibrary(); });
            // The first screen has read its pictures: those it met are the list for the next start.
            if (gl) gl->setPicturesAhead(nullptr);
            if (const auto met = ahead->asked(); !firstPictures.empty() && met != listed)
              eng::writePictureList(console, firstPictures, met);
            ahead.reset();
          }
          if (!audioOpen && audioLoaded) {
            audioOpen = true;
            audioLoader.join();
            sound->open();
            audio->startBackgroundLoads();
          }
        },
        [&audioOpen]() -> std::optional<double> {
          if (audioOpen) return std::nullopt;
          return eng::Engine::kEveryFrame;
        });
    game::registerScenes(*g);
    game::config(*g);
    marks.emplace_back("config", monotonicMs());
    game::main(*g);
    marks.emplace_back("landing built", monotonicMs());
  };
  const bool windowMade = app.openWindow(unreadable.empty() ? std::function<void()>(build) : nullptr);
  const auto stop = [&](int status) {
    if (startLoads) engine.removeHook(*startLoads);
    if (pump) engine.removeHook(*pump);
    if (audioLoader.joinable()) audioLoader.join();
    if (digestLoader.joinable()) digestLoader.join();
    return status;
  };
  if (!windowMade) return stop(1);
  if (!unreadable.empty()) {
    const std::string line = "the resource folder \"" + o.res + "\" cannot be read: " + unreadable;
    console.fault(line);
    showStartFault(app, "The game cannot start.\n\nThe resource folder \"" + o.res + "\" cannot be read: " +
                            unreadable + ".\n\nStart it with --res and the folder that holds its Assets.");
    return 2;
  }
  marks.emplace_back("window", monotonicMs());
  // The driver prepares its drawing code for the kinds of picture the landing showed last time (on a first
  // start, those its first frame draws, as soon as its walk has found them), and the pictures decoded ahead
  // are handed to the renderer.
  gl = dynamic_cast<eng::GlRenderer*>(engine.renderer());
  if (gl) {
    std::vector<eng::PixelSize> sizes;
    for (const auto& file : listed)
      if (const auto size = eng::readImageSize(file)) sizes.push_back(*size);
    if (sizes.empty() && !firstPictures.empty())
      gl->warmUpWithFirstFrame();
    else
      gl->warmUp(engine.screen().pixelWidth(), engine.screen().pixelHeight(), sizes);
    gl->setPicturesAhead(ahead.get());
    // A first start also leaves the driver's stored drawing code as the next start will look for it, a
    // second after its first picture, off the way to it.
    if (listed.empty() && !firstPictures.empty()) engine.after(1000, [gl](int) { gl->primeDriverCache(); });
  }
  if (!o.puzzle.empty())
    game::openSceneByName(*g, "Scenes.scene-puzzle", eng::Value::object({{"selected_object", o.puzzle}}));
  else if (!o.scene.empty())
    game::openSceneByName(*g, o.scene);
  return stop(o.timing ? timeStartUp(app, *g, start, marks) : app.run());
}
