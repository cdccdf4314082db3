// Fuzz target for the sound-length readers (WAV, MP3 and Ogg headers of resource files): any bytes give a
// length or none, and a length is never negative or not a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/SoundInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto ms = eng::soundDurationMs(std::string_view(reinterpret_cast<const char*>(data), size));
  if (ms && (!std::isfinite(*ms) || *ms < 0)) std::abort();
  return 0;
}
