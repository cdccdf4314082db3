// The platform of doubles every game test and benchmark plays on: recording audio (silent, with a log),
// a settings store in memory, recording native services, a network that waits for the test's answers
// and the adverts plug-in that records its calls.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "game/Game.h"
#include "support/FakeAdsPlugin.h"
#include "support/FakeNetwork.h"
#include "support/RecordingAudioBackend.h"
#include "support/RecordingNative.h"

namespace game::test {

struct DoublesOptions {
  std::string model = "Desktop";
  std::string environment = "device";
  int pixelWidth = 960, pixelHeight = 640;  // what the device says of its screen
  eng::Value::Object stored;                // settings present before start-up
  bool keepAudioLog = true;                 // off for long runs that read no log
};

// The doubles inside a platform, for the test to drive and read.
struct Doubles {
  eng::RecordingAudioBackend* audio = nullptr;
  eng::MemoryKeyValueStore* store = nullptr;
  eng::RecordingNative* native = nullptr;
  eng::FakeNetwork* network = nullptr;
  FakeAdsPlugin* plugin = nullptr;
};

// A platform of doubles on `engine` (its console, files and system events).
Platform makeDoublesPlatform(eng::Engine& engine, const DoublesOptions& options = {},
                             Doubles* doubles = nullptr);

}  // namespace game::test
