// The desktop loop's arithmetic that runs without a window: window points to content units after a
// resize, the game's time held while the window is away, and which GL driver is loaded ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/DriverPreload.h"
#include "engine/render/GlRenderer.h"

namespace eng {
namespace {

TEST(DesktopWindow, PointsMapToContentAtEveryWindowSize) {
  struct Case {
    const char* what;
    int windowW, windowH, pixelW, pixelH;
    float wx, wy;
    float cx, cy;
  };
  // Content 480 x 320, scaled uniformly to fit and aligned top-left: the bars are to the right or below.
  const Case cases[] = {
      {"exact double", 960, 640, 960, 640, 480, 320, 240, 160},
      {"wider: bar on the right", 1200, 560, 1200, 560, 400, 420, 400 / 1.75f, 240},
      {"wider: a point in the bar lies past the content", 1200, 560, 1200, 560, 1100, 10, 1100 / 1.75f,
       10 / 1.75f},
      {"taller: bar below", 600, 700, 600, 700, 300, 500, 240, 400},
      {"high density: twice the pixels of the window", 600, 400, 1200, 800, 300, 200, 240, 160},
      {"high density and wider", 800, 300, 1600, 600, 400, 150, 800 / 1.875f, 160},
  };
  for (const auto& c : cases) {
    Screen s;
    s.configure(480, 320, c.pixelW, c.pixelH);
    float cx = -1, cy = -1;
    windowToContent(s, c.windowW, c.windowH, c.pixelW, c.pixelH, c.wx, c.wy, cx, cy);
    EXPECT_NEAR(cx, c.cx, 1e-3) << c.what;
    EXPECT_NEAR(cy, c.cy, 1e-3) << c.what;
  }
}

TEST(DesktopWindow, ClickAfterResizeReachesTheObjectUnderIt) {
  EngineConfig config;
  config.contentWidth = 480;
  config.contentHeight = 320;
  config.pixelWidth = 960;
  config.pixelHeight = 640;
  Engine engine{config};
  auto target = engine.display().makeRect(nullptr, 400, 280, 40, 40);
  int hits = 0;
  target->addTouchListener([&](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) ++hits;
    return true;
  });
  auto clickAt = [&](int ww, int wh, float wx, float wy) {
    float cx = 0, cy = 0;
    windowToContent(engine.screen(), ww, wh, ww, wh, wx, wy, cx, cy);
    engine.touch(TouchPhase::Began, cx, cy);
    engine.touch(TouchPhase::Ended, cx, cy);
  };
  clickAt(960, 640, 800, 560);
  EXPECT_EQ(hits, 1);
  // The window made narrower: scale 1.25, so the old pixel now misses and the new one hits.
  engine.setPixelSize(600, 700);
  clickAt(600, 700, 800, 560);
  EXPECT_EQ(hits, 1);
  clickAt(600, 700, 500, 350);
  EXPECT_EQ(hits, 2);
}

// A window resized after the game laid itself out keeps the layout's whole area: scaled uniformly into the
// new window and centred between bars, the points mapped through the same frame.
TEST(DesktopWindow, AResizedWindowKeepsTheLayoutsAreaCentredBetweenBars) {
  struct Case {
    const char* what;
    int pw, ph;
    float scale, ox, oy;
  };
  // Laid out at 960 x 540: content 605 x 340, the whole window 605 x 340.3 units.
  const Case cases[] = {
      {"maximised wider: bars left and right", 2560, 1080, 1080 / 340.3125f, 0, 0},
      {"made square: bars above and below", 1000, 1000, 1000 / 605.f, 0, 0},
      {"turned upright", 540, 960, 540 / 605.f, 0, 0},
  };
  for (const auto& c : cases) {
    Screen s;
    s.configure(605, 340, 960, 540);
    const float aw = s.actualWidth(), ah = s.actualHeight();
    s.keepArea(aw, ah);
    s.configure(605, 340, c.pw, c.ph);
    EXPECT_FLOAT_EQ(s.actualWidth(), aw) << c.what;
    EXPECT_FLOAT_EQ(s.actualHeight(), ah) << c.what;
    EXPECT_NEAR(s.contentScale(), std::min(c.pw / aw, c.ph / ah), 1e-4) << c.what;
    const float fw = aw * s.contentScale(), fh = ah * s.contentScale();
    EXPECT_NEAR(s.pixelOriginX(), std::floor((c.pw - fw) / 2), 1e-3) << c.what;
    EXPECT_NEAR(s.pixelOriginY(), std::floor((c.ph - fh) / 2), 1e-3) << c.what;
    // The area's corners land on the frame's corners.
    float cx = -1, cy = -1;
    windowToContent(s, c.pw, c.ph, c.pw, c.ph, s.pixelOriginX(), s.pixelOriginY(), cx, cy);
    EXPECT_NEAR(cx, 0, 1e-3) << c.what;
    EXPECT_NEAR(cy, 0, 1e-3) << c.what;
    windowToContent(s, c.pw, c.ph, c.pw, c.ph, s.pixelOriginX() + fw, s.pixelOriginY() + fh, cx, cy);
    EXPECT_NEAR(cx, aw, 1e-2) << c.what;
    EXPECT_NEAR(cy, ah, 1e-2) << c.what;
  }
  Screen s;
  s.configure(605, 340, 960, 540);
  s.keepArea(0, 0);
  EXPECT_FALSE(s.keepsArea());
  EXPECT_FLOAT_EQ(s.pixelOriginX(), 0);
}

TEST(DesktopWindow, GameTimeStandsStillWhileSuspended) {
  HeldTime t;
  EXPECT_DOUBLE_EQ(t.gameMs(1000), 1000);
  t.suspend(1000);
  EXPECT_TRUE(t.suspended());
  EXPECT_DOUBLE_EQ(t.gameMs(5000), 1000);
  // A second suspend (minimised after losing focus) does not move the moment it began.
  t.suspend(3000);
  t.resume(61000);
  EXPECT_FALSE(t.suspended());
  EXPECT_DOUBLE_EQ(t.gameMs(61000), 1000);
  EXPECT_DOUBLE_EQ(t.gameMs(61016), 1016);
  // A resume without a suspend, and a second span, add up.
  t.resume(62000);
  t.suspend(62016);
  t.resume(63016);
  EXPECT_DOUBLE_EQ(t.gameMs(63032), 2032);
}

// The software GL driver is loaded ahead only where a window on X11 will load it: no GPU's render node
// (or software asked for), and the file where Mesa looks.
TEST(DesktopWindow, TheSoftwareDriverIsLoadedAheadOnlyWhereTheWindowWillUseIt) {
  const std::string builtIn = "/usr/lib/dri", own = "/opt/mesa/dri";
  const struct {
    const char* what;
    std::map<std::string, std::string> env;
    bool renderNode;
    std::vector<std::string> files;
    std::string expected;
  } cases[] = {
      {"no GPU, a window on X11",
       {{"DISPLAY", ":0"}},
       false,
       {builtIn + "/swrast_dri.so"},
       builtIn + "/swrast_dri.so"},
      {"X11 named",
       {{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "x11"}},
       false,
       {builtIn + "/swrast_dri.so"},
       builtIn + "/swrast_dri.so"},
      {"a GPU", {{"DISPLAY", ":0"}}, true, {builtIn + "/swrast_dri.so"}, ""},
      {"a GPU, software asked for",
       {{"DISPLAY", ":0"}, {"LIBGL_ALWAYS_SOFTWARE", "1"}},
       true,
       {builtIn + "/swrast_dri.so"},
       builtIn + "/swrast_dri.so"},
      {"a GPU, software turned off",
       {{"DISPLAY", ":0"}, {"LIBGL_ALWAYS_SOFTWARE", "0"}},
       true,
       {builtIn + "/swrast_dri.so"},
       ""},
      {"no display", {}, false, {builtIn + "/swrast_dri.so"}, ""},
      {"another video driver",
       {{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "offscreen"}},
       false,
       {builtIn + "/swrast_dri.so"},
       ""},
      {"no driver file", {{"DISPLAY", ":0"}}, false, {}, ""},
      {"Mesa's own folders named",
       {{"DISPLAY", ":0"}, {"LIBGL_DRIVERS_PATH", "/nowhere::" + own}},
       false,
       {builtIn + "/swrast_dri.so", own + "/swrast_dri.so"},
       own + "/swrast_dri.so"},
      {"named folders without it",
       {{"DISPLAY", ":0"}, {"LIBGL_DRIVERS_PATH", "/nowhere"}},
       false,
       {builtIn + "/swrast_dri.so"},
       ""},
  };
  for (const auto& c : cases) {
    eng::GlMachine m;
    m.env = [&c](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    m.exists = [&c](const std::string& f) {
      return std::find(c.files.begin(), c.files.end(), f) != c.files.end();
    };
    m.renderNode = c.renderNode;
    m.driverDir = builtIn;
    EXPECT_EQ(eng::softwareGlDriver(m), c.expected) << c.what;
  }
}

// What is built alongside the window (the first screen) runs on a thread of its own, before there is a
// GL renderer, and has finished when openWindow returns, also where no window can be made; the console
// then says why. (A real window is left to the desktop program: the driver's own set-up and tear-down of a
// display is more than the leak checker lets pass.)
TEST(DesktopWindow, WhatIsBuiltAlongsideTheWindowHasFinishedWhenItReturns) {
  const char* had = std::getenv("SDL_VIDEODRIVER");
  const std::string before = had ? had : "";
  setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
  {
    AppOptions o;
    o.windowWidth = 320;
    o.windowHeight = 200;
    o.windowLater = true;
    App app(o);
    EXPECT_FALSE(app.ok());
    std::shared_ptr<Rect> built;
    bool glThen = true, otherThread = false;
    const std::thread::id self = std::this_thread::get_id();
    EXPECT_FALSE(app.openWindow([&] {
      otherThread = std::this_thread::get_id() != self;
      glThen = dynamic_cast<GlRenderer*>(app.engine().renderer()) != nullptr;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // longer than a failed video start
      built = app.engine().display().makeRect(nullptr, 160, 100, 320, 200);
    }));
    EXPECT_NE(built, nullptr);
    EXPECT_TRUE(otherThread);
    EXPECT_FALSE(glThen);
    EXPECT_FALSE(app.ok());
    EXPECT_EQ(dynamic_cast<GlRenderer*>(app.engine().renderer()), nullptr);
    const auto& lines = app.engine().console().lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("ERROR: no video") != std::string::npos;
    }));
    EXPECT_FALSE(app.step());
  }
  if (before.empty())
    unsetenv("SDL_VIDEODRIVER");
  else
    setenv("SDL_VIDEODRIVER", before.c_str(), 1);
}

}  // namespace
}  // namespace eng
