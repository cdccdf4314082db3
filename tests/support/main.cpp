// Test main: quiet console, headless video and audio unless the caller chose otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Console.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::Console::setQuiet(std::getenv("TEST_VERBOSE") == nullptr);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
