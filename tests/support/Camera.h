// The offscreen renderer of a test, made on first use: it draws the stage as the screen shows it and writes
// the picture into the tests' output folder.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "engine/runtime/Engine.h"

namespace game::test {

struct Camera {
  std::shared_ptr<eng::Fonts> fonts;
  std::unique_ptr<eng::GlRenderer> gl;

  // Renders the stage and writes `folder`/`name` under the test output; the path, or "" without GL.
  std::string shoot(eng::Engine& e, const std::string& resources, const std::string& folder,
                    const std::string& name) {
    if (!gl) {
      fonts = std::make_shared<eng::Fonts>(resources, e.console());
      gl = eng::GlRenderer::makeOffscreen(fonts, e.console());
      if (!gl) return {};
    }
    gl->render(e.stage(), e.screen(), e.config().backgroundColor);
    const std::string dir = std::string(TEST_OUTPUT) + "/" + folder;
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + name;
    return gl->capturePng(path) ? path : std::string();
  }
};

}  // namespace game::test
