// The GL ES 3 renderer. A frame is built on the CPU first (FrameBuilder); the pictures it met for the
// first time are then decoded together and uploaded (TextureCache); the buffer is sent once and the
// commands are replayed (GlReplay). This file holds the GL resources the walk asks for: picture, text and
// canvas textures, and the offscreen target with its read-back.
#include "engine/render/GlRenderer.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Console.h"
#include "engine/display/Snapshot.h"
#include "engine/display/Text.h"
#include "engine/render/Damage.h"
#include "engine/render/Fonts.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlReplay.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

// Texts not drawn for this many frames give their texture back.
constexpr uint64_t kTextIdleFrames = 60;
// Pictures that no object has used for this many frames give theirs back: long enough that an effect
// making the same sprite again and again (balloons, bursts) keeps it between two of them.
constexpr uint64_t kPictureIdleFrames = 120;
// Big pictures hidden under an opaque one at this many looks in a row (one every 16 frames, about a
// second) give back their pixels until they show again: the backdrop under a puzzle's own goes before the
// puzzle is solved and its celebration's pictures come, not while they are there.
constexpr unsigned kCoveredLooks = 4;
constexpr uint64_t kCoveredBytes = 1 << 20;
// Text and canvas contents are numbered apart from pictures', so two textures never share a version.
constexpr uint64_t kOwnVersions = uint64_t(1) << 48;

struct TextTex {
  std::weak_ptr<DisplayObject> owner;
  uint64_t revision = 0;
  float scale = 0;
  TexInfo tex;
  uint64_t usedFrame = 0;
};

struct SnapTex {
  std::weak_ptr<DisplayObject> owner;
  FrameResources::Canvas canvas;
  GLuint stencil = 0;
};

// A picture of colour drawn into through a framebuffer, of one size at a time. Its depth and stencil are
// made only once a frame clips with the stencil: the driver fills whatever storage it makes at once, and
// most screens never need it.
struct SizedTarget {
  GLuint fbo = 0, color = 0, stencil = 0;
  int w = 0, h = 0;

  // Made, or its storage remade at a new size, with a stencil when `clips` asks for one (kept from then
  // on); false when the driver cannot draw into it.
  bool ensure(int width, int height, bool clips) {
    const bool resize = !fbo || w != width || h != height;
    if (!resize && (stencil || !clips)) return true;
    if (!fbo) {
      glGenFramebuffers(1, &fbo);
      glGenRenderbuffers(1, &color);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (resize) {
      glBindRenderbuffer(GL_RENDERBUFFER, color);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    }
    if (clips && !stencil) glGenRenderbuffers(1, &stencil);
    if (stencil) {
      glBindRenderbuffer(GL_RENDERBUFFER, stencil);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    }
    w = width, h = height;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  void release() {
    if (!fbo) return;
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    if (stencil) glDeleteRenderbuffers(1, &stencil);
    *this = {};
  }
};

// Whether a frame clips with the stencil anywhere (a turned clip).
bool usesStencil(const FrameCommands& f) {
  return std::any_of(f.cmds.begin(), f.cmds.end(),
                     [](const FrameCommands::Cmd& c) { return c.op == FrameCommands::Cmd::StencilIn; });
}

uint64_t area(int w, int h) {
  return static_cast<uint64_t>(std::max(w, 0)) * static_cast<uint64_t>(std::max(h, 0));
}

}  // namespace

struct GlRenderer::Impl final : FrameResources, TextureBackend {
  std::shared_ptr<Fonts> fonts;
  Console& console;
  RenderTarget target;
  bool ready = false;

  std::unique_ptr<GlReplay> replay;
  SizedTarget mainTarget;  // the renderer's own picture of the frame
  GLuint whiteTex = 0;
  TextureCache pictures{*this, console};
  std::unordered_map<const DisplayObject*, TextTex> texts;
  std::unordered_map<const DisplayObject*, SnapTex> snaps;
  uint64_t versions = kOwnVersions;
  FrameBuilder builder{*this};
  FrameCommands frame, prev;  // this frame's commands and those of the picture the target holds
  DamageTracker damage;
  std::vector<uint32_t> hiding;  // of each damaged rectangle, the draw that hides all of it
  FrameDamage lastDamage;
  std::vector<PixelRect> rects;
  std::unordered_set<uint32_t> needed;
  bool partial = true;
  bool mustRedraw = true;
  bool warmWithFrame = false;  // the next frame has the driver prepare its draws before its pictures are read
  bool checking = false;
  PartialCheck check;
  SizedTarget checkTarget;  // the partial check's frame drawn whole
  Color lastBg{-1, -1, -1, -1};
  FrameStats stats;
  uint64_t frameNo = 0;
  int lastW = 0, lastH = 0;
  bool purged = false;
  // The last frame was drawn straight into the window, not into the renderer's own picture.
  bool pictureStale = false;
  std::unordered_set<std::string> leaving;  // pictures of parts of the tree that left the screen
  // Texture names made ahead, handed out before new ones are asked for: with a GL thread, asking for a
  // name waits for everything sent before it, and the first screen's pictures would wait for the driver.
  std::vector<GLuint> spareNames;

  Impl(std::shared_ptr<Fonts> f, Console& c, RenderTarget t) : fonts(std::move(f)), console(c), target(t) {
    if (target == RenderTarget::Offscreen && !GlContext::ensureOffscreen(console)) return;
    replay = std::make_unique<GlReplay>(console);
    const uint32_t px = 0xFFFFFFFFu;
    glGenTextures(1, &whiteTex);
    glBindTexture(GL_TEXTURE_2D, whiteTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &px);
    GlReplay::setSampling(GL_CLAMP_TO_EDGE);
    ready = replay->ready();
  }

  ~Impl() override {
    if (!replay) return;
    if (target == RenderTarget::Offscreen) GlContext::ensureOffscreen(console);
    pictures.clear();
    for (auto& [k, t] : texts) glDeleteTextures(1, &t.tex.id);
    for (auto& [k, s] : snaps) dropSnap(s);
    glDeleteTextures(1, &whiteTex);
    if (!spareNames.empty()) glDeleteTextures(static_cast<GLsizei>(spareNames.size()), spareNames.data());
    replay.reset();
    mainTarget.release();
    checkTarget.release();
  }

  // ---- Picture textures ---------------------------------------------------------------------------

  uint32_t create() override {
    if (!spareNames.empty()) {
      const GLuint id = spareNames.back();
      spareNames.pop_back();
      return id;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    return id;
  }

  void upload(uint32_t id, const DecodedPicture& d, bool repeat) override {
    const SDL_Surface& s = *d.surface;
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, s.pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.w, s.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, s.pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    GlReplay::setSampling(repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  }

  void allocate(uint32_t id, int w, int h, bool repeat) override {
    glBindTexture(GL_TEXTURE_2D, id);
    GlReplay::setSampling(repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }

  void uploadRows(uint32_t id, int y0, int w, int rows, const uint8_t* pixels) override {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }

  void destroy(uint32_t id) override {
    const GLuint name = id;
    glDeleteTextures(1, &name);
  }

  // ---- What the walk asks for ---------------------------------------------------------------------

  uint32_t white() override { return whiteTex; }

  TexInfo picture(const std::string& file, bool repeat) override { return pictures.picture(file, repeat); }

  TexInfo text(const Text& txt, float pxScale) override {
    if (!fonts) return {};
    TextTex& tt = texts[&txt];
    if (tt.owner.expired() || tt.revision != txt.revision() || tt.scale != pxScale || !tt.tex.id) {
      const TextBitmap bm = fonts->rasterize(txt.style(), pxScale);
      if (!tt.tex.id) tt.tex.id = create();
      tt.owner = const_cast<Text&>(txt).weak();
      tt.revision = txt.revision();
      tt.scale = pxScale;
      tt.tex.w = bm.width;
      tt.tex.h = bm.height;
      tt.tex.version = ++versions;
      glBindTexture(GL_TEXTURE_2D, tt.tex.id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      const uint8_t none = 0;
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, std::max(1, bm.width), std::max(1, bm.height), 0, GL_RED,
                   GL_UNSIGNED_BYTE, bm.coverage.empty() ? &none : bm.coverage.data());
      GlReplay::setSampling(GL_CLAMP_TO_EDGE);
      // Coverage as premultiplied white: the vertex colour tints it.
      for (GLenum sw :
           {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A})
        glTexParameteri(GL_TEXTURE_2D, sw, GL_RED);
    }
    tt.usedFrame = frameNo;
    return tt.tex;
  }

  uint64_t freshVersion() override { return ++versions; }

  Canvas& canvas(const Snapshot& snap, int pw, int ph) override {
    SnapTex& st = snaps[&snap];
    if (st.owner.expired() || st.canvas.tex.w != pw || st.canvas.tex.h != ph || !st.canvas.fbo) {
      dropSnap(st);
      st.owner = const_cast<Snapshot&>(snap).weak();
      st.canvas.drawn = false;
      st.canvas.tex = {create(), pw, ph, ++versions};
      glBindTexture(GL_TEXTURE_2D, st.canvas.tex.id);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pw, ph, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      GlReplay::setSampling(GL_CLAMP_TO_EDGE);
      glGenRenderbuffers(1, &st.stencil);
      glBindRenderbuffer(GL_RENDERBUFFER, st.stencil);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, pw, ph);
      GLuint fbo = 0;
      glGenFramebuffers(1, &fbo);
      st.canvas.fbo = fbo;
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, st.canvas.tex.id, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, st.stencil);
    }
    return st.canvas;
  }

  void dropSnap(SnapTex& s) {
    const GLuint fbo = s.canvas.fbo, tex = s.canvas.tex.id;
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (tex) glDeleteTextures(1, &tex);
    if (s.stencil) glDeleteRenderbuffers(1, &s.stencil);
    s.canvas = {};
    s.stencil = 0;
  }

  // ---- Frames -------------------------------------------------------------------------------------

  void ensureMain(int w, int h, bool clips) {
    if (!mainTarget.ensure(w, h, clips)) console.fault("WARNING: offscreen framebuffer incomplete");
  }

  // A pixel drawn each way the first frame will draw a picture, into what that frame is drawn into (a
  // window that swaps takes a whole frame straight into its back buffer): a software driver makes the code
  // of each such draw the first time it meets it (milliseconds each), which with a GL thread happens
  // there, while the game goes on building its first screen, instead of inside its first frame. Its code
  // differs with the blend and with whether each side of the texture is a power of two, so the pixel is
  // drawn from a texture of each kind the first frame's pictures are of. The first frame is drawn whole
  // over that pixel.
  // Opaque (no alpha) or blended, and whether the width and the height are powers of two.
  using Kinds = std::set<std::array<bool, 3>>;
  Kinds warmed;         // what the warm-ups prepared
  int primeFrames = 0;  // frames left to draw as a later start draws its first ones
  static bool pot(int n) { return n > 0 && (n & (n - 1)) == 0; }

  void warmUp(int W, int H, const std::vector<PixelSize>& sizes) {
    if (!ready || W <= 0 || H <= 0) return;
    makeSpareNames();
    // Without a hint: the kinds of most screens' pictures (a full-screen backdrop, 1024 wide or not, and
    // sprites).
    Kinds kinds;
    for (const PixelSize& p : sizes) kinds.insert({!p.hasAlpha, pot(p.width), pot(p.height)});
    if (kinds.empty()) kinds = {{true, false, false}, {true, true, false}, {false, false, false}};
    warmKinds(W, H, kinds);
  }

  void makeSpareNames() {
    if (target == RenderTarget::Offscreen) GlContext::ensureOffscreen(console);
    constexpr size_t kSpareNames = 64;
    const size_t had = spareNames.size();
    spareNames.resize(had + kSpareNames);
    glGenTextures(static_cast<GLsizei>(kSpareNames), spareNames.data() + had);
  }

  // The kinds of the pictures a frame draws, as the walk left it (what is covered left out).
  Kinds kindsDrawn(const FrameCommands& f) const {
    Kinds kinds;
    for (const auto& c : f.cmds) {
      if (c.op != FrameCommands::Cmd::Draw || !f.draws(c)) continue;
      if (const auto size = pictures.sizeOf(c.tex))
        kinds.insert({c.blend == FrameCommands::kOpaque, pot(size->width), pot(size->height)});
    }
    return kinds;
  }

  void warmKinds(int W, int H, const Kinds& kinds) {
    warmed.insert(kinds.begin(), kinds.end());
    FrameCommands f;
    std::vector<GLuint> textures;
    for (const auto& [opaque, potW, potH] : kinds) {
      const int w = potW ? 4 : 3, h = potH ? 4 : 3;
      const std::vector<uint32_t> white(static_cast<size_t>(w * h), 0xFFFFFFFFu);
      GLuint tex = 0;
      glGenTextures(1, &tex);
      glBindTexture(GL_TEXTURE_2D, tex);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
      GlReplay::setSampling(GL_CLAMP_TO_EDGE);
      textures.push_back(tex);
      FrameCommands::Cmd c;
      c.blend = opaque ? FrameCommands::kOpaque : FrameCommands::kNormal;
      c.tex = tex;
      c.box = {0, 0, 1, 1};
      const auto base = static_cast<uint32_t>(f.verts.size());
      FrameCommands::Vertex* v = f.verts.grow(4);
      v[0] = {0, 0, 0, 0, 0xFFFFFFFFu};
      v[1] = {1, 0, 1, 0, 0xFFFFFFFFu};
      v[2] = {1, 1, 1, 1, 0xFFFFFFFFu};
      v[3] = {0, 1, 0, 1, 0xFFFFFFFFu};
      PodBuffer<uint32_t>& l = f.listOf(c);
      for (const uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) l.push_back(base + i);
      f.cmds.push_back(c);
    }
    if (composed()) ensureMain(W, H, false);
    // Cleared whole, not within the pixel alone: the driver clears a part of a target by drawing, with code
    // of its own that a first frame (drawn whole) does not need.
    const float clear[4] = {0, 0, 0, 1};
    replay->draw(f, target == RenderTarget::ComposedWindow ? 0 : pictureFbo(), W, H, clear, nullptr);
    // The driver keeps them until the draws that use them are done.
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    glFlush();
    mustRedraw = true;
  }

  // Caches of objects that are gone, or texts not drawn for a while, give their textures back.
  void collect() {
    for (auto it = texts.begin(); it != texts.end();) {
      if (it->second.owner.expired() || frameNo - it->second.usedFrame > kTextIdleFrames) {
        glDeleteTextures(1, &it->second.tex.id);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = snaps.begin(); it != snaps.end();) {
      auto o = it->second.owner.lock();
      if (!o || o->isRemoved()) {
        dropSnap(it->second);
        it = snaps.erase(it);
      } else {
        ++it;
      }
    }
  }

  bool composed() const { return target != RenderTarget::Window; }
  GLuint pictureFbo() const { return composed() ? mainTarget.fbo : 0; }

  // Beside a kept area the window shows the background only: what the game draws past its area's edges
  // (a backdrop wider than the screen) stays off the bars.
  static void clearBars(GLuint fbo, const Screen& screen, const Color& bg, int W, int H) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const int x0 = static_cast<int>(screen.pixelOriginX()), y0 = static_cast<int>(screen.pixelOriginY());
    const int x1 = x0 + static_cast<int>(std::lround(screen.actualWidth() * screen.contentScale()));
    const int y1 = y0 + static_cast<int>(std::lround(screen.actualHeight() * screen.contentScale()));
    glEnable(GL_SCISSOR_TEST);
    glClearColor(bg.r * bg.a, bg.g * bg.a, bg.b * bg.a, bg.a);
    // GL counts rows from the bottom.
    const int bars[4][4] = {{0, 0, x0, H}, {x1, 0, W - x1, H}, {0, H - y0, W, y0}, {0, 0, W, H - y1}};
    for (const auto& b : bars) {
      if (b[2] <= 0 || b[3] <= 0) continue;
      glScissor(b[0], b[1], b[2], b[3]);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
  }

  void render(Stage& stage, const Screen& screen, const Color& bg) {
    if (!ready) return;
    if (target == RenderTarget::Offscreen) GlContext::ensureOffscreen(console);
    const int W = screen.pixelWidth(), H = screen.pixelHeight();
    ++frameNo;
    pictures.beginFrame();
    // The target holds the picture of the last frame drawn: its commands are what this frame is set
    // against.
    std::swap(frame, prev);
    builder.build(stage, screen.contentScale(), H, frame, screen.pixelOriginX(), screen.pixelOriginY());
    // What left goes before what came is read, so the two are never held together. The walk has marked
    // what this frame draws, which stays.
    if (purged) {
      // A scene purge: what no object uses any more goes now, not when the budget runs out.
      purged = false;
      std::unordered_set<std::string> inUse;
      FrameBuilder::picturesInUse(stage, inUse);
      pictures.releaseExcept(inUse);
    }
    if (!leaving.empty()) {
      pictures.releaseOnly(leaving);
      leaving.clear();
    }
    if ((frameNo & 63) == 32) {
      // Pictures of objects removed within a screen (a photo replaced, a celebration over) go too, not
      // only when the screen does.
      std::unordered_set<std::string> inUse;
      FrameBuilder::picturesInUse(stage, inUse);
      pictures.releaseExcept(inUse, kPictureIdleFrames);
    }
    // Pictures met for the first time are read now, those hidden under an opaque one when they show (a
    // check draws those too).
    if (checking) FrameBuilder::texturesDrawn(frame, needed);
    FrameBuilder::dropCovered(frame, W, H);
    if (!checking) FrameBuilder::texturesDrawn(frame, needed);
    if (warmWithFrame) {
      // While the pictures are read and sent, the driver prepares the code of this frame's draws.
      warmWithFrame = false;
      if (const Kinds kinds = kindsDrawn(frame); !kinds.empty()) warmKinds(W, H, kinds);
    }
    auto failed = pictures.loadMet(needed);
    if (!failed.empty()) {
      FrameBuilder::uncover(frame, failed);
      FrameBuilder::texturesDrawn(frame, needed);
      failed.merge(pictures.loadMet(needed));
      FrameBuilder::dropFailed(frame, failed, whiteTex);
    }
    if ((frameNo & 15) == 8 && !checking) pictures.releaseCovered(needed, kCoveredLooks, kCoveredBytes);
    pictures.trim();
    if ((frameNo & 63) == 0) collect();

    // Mesa's software driver files the code it makes under keys that also depend on how a program came to
    // be (compiled from its source, or read from the driver's cache as on every later start) and on what
    // was drawn with it before. So the code a first start stores is not all that the next start looks for,
    // and that start makes it again on its way to its first picture. Two frames drawn the way a later start
    // draws its first ones make the driver store it under the keys asked for then: programs linked anew
    // (from the cache now) for the warm-up's draws and a whole frame, then linked anew once more for
    // another whole frame, and kept.
    if (primeFrames > 0) {
      replay->dropPrograms();
      if (primeFrames == 2 && !warmed.empty()) warmKinds(W, H, warmed);
      --primeFrames;
      mustRedraw = true;
    }
    if (composed()) ensureMain(W, H, usesStencil(frame));
    bool full = !partial || mustRedraw || W != lastW || H != lastH || bg.r != lastBg.r || bg.g != lastBg.g ||
                bg.b != lastBg.b || bg.a != lastBg.a;
    if (!full) full = !damage.compare(prev, frame, W, H, rects);
    // A whole frame for a window whose back buffer is not kept goes straight into that buffer, sparing the
    // copy of the whole screen. The renderer's own picture then lags behind: the next frame that is not
    // whole is drawn whole into it (and a picture read back is drawn there first).
    const bool direct = target == RenderTarget::ComposedWindow && full && !checking && !screen.keepsArea();
    if (!direct && pictureStale) full = true;
    const bool canvases = std::any_of(frame.cmds.begin(), frame.cmds.end(), [](const FrameCommands::Cmd& c) {
      return c.op == FrameCommands::Cmd::BeginTarget;
    });
    stats = {};
    stats.objectsDrawn = frame.objectsDrawn;
    lastDamage.full = full;
    lastDamage.rects.clear();
    if (!full) lastDamage.rects = rects;
    const float clear[4] = {bg.r * bg.a, bg.g * bg.a, bg.b * bg.a, bg.a};
    // Unless the target already shows this frame.
    if (full || !rects.empty() || canvases) {
      if (!full)
        DamageTracker::lastHiding(
            frame, rects, W, H, [this](uint32_t tex) { return pictures.solidTexels(tex); }, hiding);
      stats.drawCalls = replay->draw(frame, direct ? 0 : pictureFbo(), W, H, clear, full ? nullptr : &rects,
                                     false, full ? nullptr : &hiding);
      if (screen.keepsArea()) clearBars(pictureFbo(), screen, bg, W, H);
    }
    pictureStale = direct;
    if (checking) checkPicture(screen, bg, W, H, clear);
    if (target == RenderTarget::ComposedWindow && !direct && lastDamage.none() == false) {
      // The window's back buffer is not kept: it gets the whole picture.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, mainTarget.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, W, H, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Hand the frame to the rasteriser now; a window's swap does the same.
    if (target == RenderTarget::Offscreen && !lastDamage.none()) glFlush();
    mustRedraw = false;
    lastW = W, lastH = H;
    lastBg = bg;
  }

  void checkPicture(const Screen& screen, const Color& bg, int W, int H, const float clear[4]) {
    check = {};
    check.partial = !lastDamage.full;
    for (const PixelRect& r : lastDamage.rects) check.damagedPixels += r.area();
    if (lastDamage.full) check.damagedPixels = int64_t(W) * H;
    checkTarget.ensure(W, H, usesStencil(frame));
    replay->draw(frame, checkTarget.fbo, W, H, clear, nullptr, true);
    if (screen.keepsArea()) clearBars(checkTarget.fbo, screen, bg, W, H);
    const auto read = [&](GLuint fbo) {
      std::vector<uint8_t> px(size_t(W) * size_t(H) * 4);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
      return px;
    };
    const auto kept = read(pictureFbo()), whole = read(checkTarget.fbo);
    for (int y = 0; y < H; ++y) {
      const uint8_t* a = kept.data() + size_t(y) * size_t(W) * 4;
      const uint8_t* b = whole.data() + size_t(y) * size_t(W) * 4;
      if (std::memcmp(a, b, size_t(W) * 4) == 0) continue;
      for (int x = 0; x < W; ++x)
        if (std::memcmp(a + x * 4, b + x * 4, 4) != 0) {
          ++check.differing;
          check.where = check.where.united({x, H - 1 - y, 1, 1});
        }
    }
  }

  uint64_t textureBytes() const {
    uint64_t bytes = 4 + pictures.bytes();  // the white texel and the pictures
    for (const auto& [key, t] : texts)
      if (t.tex.id) bytes += area(t.tex.w, t.tex.h);  // coverage only, one byte a pixel
    for (const auto& [key, s] : snaps)
      if (s.canvas.tex.id) bytes += area(s.canvas.tex.w, s.canvas.tex.h) * 4;
    return bytes;
  }

  std::vector<uint8_t> read(int& w, int& h) {
    w = h = 0;
    if (!ready || lastW <= 0) return {};
    if (target == RenderTarget::Offscreen) GlContext::ensureOffscreen(console);
    if (pictureStale) {
      // The last frame went straight to the window (it had no bars): draw it into the own picture.
      const float clear[4] = {lastBg.r * lastBg.a, lastBg.g * lastBg.a, lastBg.b * lastBg.a, lastBg.a};
      replay->draw(frame, mainTarget.fbo, lastW, lastH, clear, nullptr, true);
      pictureStale = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo());
    std::vector<uint8_t> px(static_cast<size_t>(lastW) * static_cast<size_t>(lastH) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, lastW, lastH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's rows run bottom-up.
    const size_t stride = static_cast<size_t>(lastW) * 4;
    std::vector<uint8_t> tmp(stride);
    for (int y = 0; y < lastH / 2; ++y) {
      uint8_t* a = px.data() + static_cast<size_t>(y) * stride;
      uint8_t* b = px.data() + static_cast<size_t>(lastH - 1 - y) * stride;
      std::memcpy(tmp.data(), a, stride);
      std::memcpy(a, b, stride);
      std::memcpy(b, tmp.data(), stride);
    }
    w = lastW, h = lastH;
    return px;
  }
};

std::unique_ptr<GlRenderer> GlRenderer::makeOffscreen(std::shared_ptr<Fonts> fonts, Console& console) {
  if (!GlContext::ensureOffscreen(console)) return nullptr;
  auto r = std::make_unique<GlRenderer>(std::move(fonts), console, RenderTarget::Offscreen);
  if (!r->impl_->ready) return nullptr;
  return r;
}

GlRenderer::GlRenderer(std::shared_ptr<Fonts> fonts, Console& console, RenderTarget target)
    : impl_(std::make_unique<Impl>(std::move(fonts), console, target)) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::render(Stage& stage, const Screen& screen, const Color& clearColor) {
  impl_->render(stage, screen, clearColor);
}

FrameStats GlRenderer::lastFrame() const {
  return impl_->stats;
}

void GlRenderer::setPartialCheck(bool on) {
  impl_->checking = on;
}

const GlRenderer::PartialCheck& GlRenderer::lastCheck() const {
  return impl_->check;
}

FrameDamage GlRenderer::lastDamage() const {
  return impl_->lastDamage;
}

void GlRenderer::warmUp(int width, int height, const std::vector<PixelSize>& pictures) {
  impl_->warmUp(width, height, pictures);
}

void GlRenderer::warmUpWithFirstFrame() {
  if (!impl_->ready) return;
  impl_->makeSpareNames();
  impl_->warmWithFrame = true;
}

void GlRenderer::primeDriverCache() {
  if (impl_->ready) impl_->primeFrames = 2;
}

void GlRenderer::setPicturesAhead(PicturesAhead* ahead) {
  impl_->pictures.setAhead(ahead);
}

void GlRenderer::redrawAll() {
  impl_->mustRedraw = true;
}

void GlRenderer::setPartialRedraw(bool on) {
  impl_->partial = on;
  impl_->mustRedraw = true;
}

uint64_t GlRenderer::textureBytes() const {
  return impl_->textureBytes();
}

uint64_t GlRenderer::pictureBytes() const {
  return impl_->pictures.bytes();
}

void GlRenderer::setTextureBudget(uint64_t bytes) {
  impl_->pictures.setBudget(bytes);
}

void GlRenderer::releasePicturesOf(const DisplayObject& root) {
  FrameBuilder::picturesInUse(root, impl_->leaving);
}

void GlRenderer::releaseUnusedPictures() {
  impl_->purged = true;
}

const FrameCommands& GlRenderer::lastCommands() const {
  return impl_->frame;
}

std::vector<uint8_t> GlRenderer::readPixels(int& width, int& height) {
  return impl_->read(width, height);
}

bool GlRenderer::capturePng(const std::string& path) {
  int w = 0, h = 0;
  const auto px = readPixels(w, h);
  if (px.empty()) return false;
  return writePng(impl_->console, path, px, w, h);
}

void GlRenderer::finish() {
  if (impl_->ready) glFinish();
}

bool writePng(Console& console, const std::string& path, const std::vector<uint8_t>& rgba, int width,
              int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                      width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) console.fault("WARNING: cannot write '" + path + "': " + IMG_GetError());
  return ok;
}

}  // namespace eng
