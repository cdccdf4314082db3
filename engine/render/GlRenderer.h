// The OpenGL ES 3 renderer: walks the stage each frame into one vertex buffer, batching every run of
// objects that share texture, blend mode and shader into one draw call; pictures, texts, shapes, clips,
// canvases, masks and fill effects; picture textures within a budget; offscreen target with pixel
// read-back and PNG capture.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/display/ImageInfo.h"
#include "engine/render/Renderer.h"

namespace eng {

class Console;
class Fonts;
class PicturesAhead;
struct FrameCommands;

enum class RenderTarget {
  Offscreen,  // a framebuffer of the screen's pixel size on the process's headless context
  // The default framebuffer of the context current when rendering, whose pixels stay from one frame to
  // the next: the window's presenter reads the rectangles that changed from it, and swaps only when the
  // window changed size.
  Window,
  // A framebuffer of the renderer's own, copied whole to the default framebuffer after each frame that
  // changed anything (the window then swaps): for windows whose back buffer is not kept.
  ComposedWindow,
};

class GlRenderer : public Renderer {
 public:
  // Null when no GL ES 3 context can be made (a line says why).
  static std::unique_ptr<GlRenderer> makeOffscreen(std::shared_ptr<Fonts> fonts, Console& console);
  GlRenderer(std::shared_ptr<Fonts> fonts, Console& console, RenderTarget target);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void render(Stage& stage, const Screen& screen, const Color& clearColor) override;
  FrameStats lastFrame() const override;
  FrameDamage lastDamage() const override;
  void redrawAll() override;
  void setPartialRedraw(bool on) override;
  uint64_t textureBytes() const override;
  // The part of textureBytes() that pictures hold (texts and canvases aside).
  uint64_t pictureBytes() const;
  void setTextureBudget(uint64_t bytes) override;
  void releaseUnusedPictures() override;
  void releasePicturesOf(const DisplayObject& root) override;
  // The commands of the last frame drawn.
  const FrameCommands& lastCommands() const;
  std::vector<uint8_t> readPixels(int& width, int& height) override;
  bool capturePng(const std::string& path) override;
  // Waits until the rasteriser has finished everything sent so far.
  void finish();
  // Has the driver prepare, ahead of the first frame of a `width` x `height` target, the code of the
  // draws that frame makes, so that a driver doing it on a thread of its own overlaps it with the work
  // before that frame: for pictures of the kinds of `pictures` (the sizes, and whether they have alpha, of
  // those the first frame is expected to draw), or of most screens' when none are given. Draws nothing
  // that frame keeps.
  void warmUp(int width, int height, const std::vector<PixelSize>& pictures = {});
  // The same for the kinds of picture the next frame draws, found by its walk: the driver prepares them
  // once the walk is done, while that frame's pictures are read and sent.
  void warmUpWithFirstFrame();
  // For a first start, which found none of the driver's code stored: the next two frames are drawn whole,
  // with the shader programs linked again for each (the first after the warm-up's draws), the way a later
  // start draws its first ones, so that the driver stores the code that start will look for. They show
  // the same picture as any frame.
  void primeDriverCache();
  // Pictures a frame reads are taken from `ahead` when it holds them (nullptr: from now on none is); it
  // must outlive its use here.
  void setPicturesAhead(PicturesAhead* ahead);

  // A check of the partial frames, for tests: after each frame the same commands are also drawn whole
  // into a picture of their own, as if nothing had been kept (what an opaque picture hides drawn too), and
  // the two are compared pixel by pixel.
  struct PartialCheck {
    bool partial = false;  // the frame drew only some rectangles, or nothing
    int64_t damagedPixels = 0;
    int64_t differing = 0;  // pixels whose colour differs from the whole drawing
    PixelRect where;        // the bounds of those pixels (y down)
  };
  void setPartialCheck(bool on);
  const PartialCheck& lastCheck() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes RGBA rows (top first) as a PNG; false with a console line on failure.
bool writePng(Console& console, const std::string& path, const std::vector<uint8_t>& rgba, int width,
              int height);

}  // namespace eng
