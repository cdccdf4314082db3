// The doubles platform.
#include "support/Doubles.h"

namespace game::test {

// Each double is built, set up from the options and then moved into the returned platform, which
// becomes its owner. Raw pointers to the doubles go to the caller through `out`, unless that is
// null, and they dangle once their owners are destroyed.
Platform makeDoublesPlatform(eng::Engine& engine, const DoublesOptions& o, Doubles* out) {
  eng::Console& console = engine.console();
  Doubles d;
  Platform p;
  auto audio = std::make_unique<eng::RecordingAudioBackend>();
  audio->setKeepLog(o.keepAudioLog);
  // The pointer has to be read before the move on the next line, because the unique_ptr is null
  // afterwards.
  d.audio = audio.get();
  p.audio = std::make_unique<eng::Audio>(std::move(audio), console);
  auto store = std::make_unique<eng::MemoryKeyValueStore>(console);
  for (const auto& [k, v] : o.stored) store->save(k, v);
  d.store = store.get();
  p.store = std::move(store);
  auto native = std::make_unique<eng::RecordingNative>();
  eng::DeviceInfo info;
  info.model = o.model;
  info.environment = o.environment;
  info.pixelWidth = o.pixelWidth;
  info.pixelHeight = o.pixelHeight;
  native->setDeviceInfo(info);
  d.native = native.get();
  p.native = std::move(native);
  auto network = std::make_unique<eng::FakeNetwork>(engine.files(), console);
  d.network = network.get();
  p.network = std::move(network);
  auto plugin = std::make_unique<FakeAdsPlugin>(&engine);
  d.plugin = plugin.get();
  p.plugin = std::move(plugin);
  if (out) *out = d;
  return p;
}

}  // namespace game::test
