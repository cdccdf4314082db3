// Test main: headless video and audio unless the caller chose otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/GlContext.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  // The shared GL context stays to the end (so the leak checker stays quiet), but nothing may still be
  // running on the driver's threads when exit() begins.
  eng::GlContext::drain();
  return status;
}
