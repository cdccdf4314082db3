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
#include "engine/io/KeyValueStore.h"
#include "engine/native/RecordingNative.h"
#include "engine/net/FakeNetwork.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "game/common/house-ad.h"
#include "game/config.h"
#include "game/main.h"

namespace {
std::string resources() {
  if (const char* env = std::getenv("GAME_FUZZ_RES")) return env;
  return FUZZ_RES;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Console::setQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto doc = eng::json::decode(text, "settings");
  if (!doc || !doc->isObject()) return 0;
  eng::EngineConfig c;
  c.resourceDir = resources();
  eng::Engine engine(c);
  game::Platform p;
  auto store = std::make_unique<eng::MemoryKeyValueStore>();
  for (const auto& [key, value] : doc->asObject()) store->save(key, value);
  p.store = std::move(store);
  p.native = std::make_unique<eng::RecordingNative>();
  p.network = std::make_unique<eng::FakeNetwork>(engine.files());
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
  eng::Console::clear();
  return 0;
}
