// Fuzz target for the stored settings as the game reads them at start-up and after: a JSON object of keys
// and values of any type stands for the settings store; `config` and `main` read it on a game of doubles
// over the tests' small resource tree, then the house advert reads its record. Never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Console.h"
#include "engine/io/Json.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "game/common/house-ad.h"
#include "game/config.h"
#include "game/main.h"
#include "support/Doubles.h"

namespace {
std::string resources() {
  if (const char* env = std::getenv("GAME_FUZZ_RES")) return env;
  return FUZZ_RES;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  eng::EngineConfig c;
  c.resourceDir = resources();
  eng::Engine engine(c);
  engine.console().setQuiet(true);
  const auto doc = eng::json::decode(engine.console(), text, "settings");
  if (!doc || !doc->isObject()) return 0;
  game::test::DoublesOptions d;
  d.stored = doc->asObject();
  d.keepAudioLog = false;
  game::Platform p = game::test::makeDoublesPlatform(engine, d);
  {
    game::Game g(engine, std::move(p));
    g.makerServiceHost = "https://maker.test";
    game::config(g);
    game::main(g);
    (void)game::can_show_house_ad(g);
    auto ad = game::house_ad::construct(g);
    engine.advance(50);
    ad->showAd(10, 10);
    ad->removeSelf();
  }
  return 0;
}
