// The GL ES 3 renderer. A frame is built on the CPU first: the tree walk writes every vertex into one
// buffer and a list of commands (draws, clip pushes, canvas targets), merging each draw into the previous
// one when texture, blend, shader and clip agree. The buffer is sent once and the commands are replayed.
// Colours and textures are premultiplied by alpha throughout.
#include "engine/render/GlRenderer.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Console.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Snapshot.h"
#include "engine/display/Text.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlContext.h"

namespace eng {

namespace {

constexpr int kMask = 1, kWipe = 2, kGrad = 4;

// A picture file read into premultiplied RGBA rows, ready for upload; `error` says why when it is not.
struct DecodedPicture {
  struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  std::unique_ptr<SDL_Surface, FreeSurface> surface;  // RGBA bytes in memory order, premultiplied
  std::string error;
  bool ok() const { return surface != nullptr; }
};

std::string toLowerAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Touches no GL and no shared state, so pictures can be decoded on worker threads.
DecodedPicture decodePicture(const std::string& file) {
  DecodedPicture d;
  SDL_Surface* s = IMG_Load(file.c_str());
  // PNGs with alpha come in the upload's byte order already; anything else is converted once.
  if (s && (s->format->format != SDL_PIXELFORMAT_ABGR8888 || SDL_HasColorKey(s))) {
    SDL_Surface* raw = s;
    s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
  }
  if (!s) {
    d.error = IMG_GetError();
    return d;
  }
  d.surface.reset(s);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    uint8_t* row = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w * 4; x += 4) {
      // Opaque pixels stay as they are: (c * 255 + 127) / 255 == c.
      const unsigned a = row[x + 3];
      if (a == 255) continue;
      row[x] = static_cast<uint8_t>((row[x] * a + 127) / 255);
      row[x + 1] = static_cast<uint8_t>((row[x + 1] * a + 127) / 255);
      row[x + 2] = static_cast<uint8_t>((row[x + 2] * a + 127) / 255);
    }
  }
  SDL_UnlockSurface(s);
  return d;
}

const char* const kVertexShader = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos * uProj.xy + uProj.zw, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform sampler2D uMask;
uniform vec3 uMaskU;
uniform vec3 uMaskV;
uniform vec3 uLocalX;
uniform vec3 uLocalY;
uniform vec4 uWipe;
uniform vec2 uWipe2;
uniform vec4 uGradIn;
uniform vec4 uGradOut;
uniform vec4 uGradGeom;
uniform vec2 uSize;
out vec4 oColor;
void main() {
  vec4 c = texture(uTex, vUv) * vColor;
  vec3 f = vec3(gl_FragCoord.xy, 1.0);
#if defined(WIPE) || defined(GRAD)
  vec2 q = vec2(dot(uLocalX, f), dot(uLocalY, f));
#endif
#ifdef GRAD
  vec2 p = (q - uGradGeom.xy) * uSize;
  float d = length(p) / min(uSize.x, uSize.y);
  float t = clamp((d - uGradGeom.z) / max(uGradGeom.w - uGradGeom.z, 1e-4), 0.0, 1.0);
  c = mix(uGradIn, uGradOut, t) * vColor;
#endif
#ifdef WIPE
  float w = (dot(q, uWipe.xy) - uWipe.z) / uWipe.w;
  float s = uWipe2.y;
  float k = s > 0.0 ? clamp((uWipe2.x * (1.0 + s) - w) / s, 0.0, 1.0) : (w < uWipe2.x ? 1.0 : 0.0);
  c *= k;
#endif
#ifdef MASK
  vec2 m = vec2(dot(uMaskU, f), dot(uMaskV, f));
  float inside = step(0.0, m.x) * step(m.x, 1.0) * step(0.0, m.y) * step(m.y, 1.0);
  c *= texture(uMask, m).r * inside;
#endif
  oColor = c;
}
)";

struct Vertex {
  float x, y, u, v;
  uint32_t color;
};

// A growable array of plain values, written in blocks without a capacity check per element.
template <class T>
class PodBuffer {
 public:
  T* grow(size_t k) {
    if (n_ + k > cap_) {
      const size_t cap = std::max(n_ + k, cap_ * 2 + 1024);
      auto p = std::make_unique<T[]>(cap);
      if (n_) std::memcpy(p.get(), p_.get(), n_ * sizeof(T));
      p_ = std::move(p);
      cap_ = cap;
    }
    T* r = p_.get() + n_;
    n_ += k;
    return r;
  }
  void push_back(const T& v) { *grow(1) = v; }
  size_t size() const { return n_; }
  const T* data() const { return p_.get(); }
  void clear() { n_ = 0; }

 private:
  std::unique_ptr<T[]> p_;
  size_t n_ = 0, cap_ = 0;
};

enum Blend : uint8_t { kOpaque, kNormal, kAdd, kMultiply, kScreen, kSrcIn };

uint32_t packColor(float r, float g, float b, float a) {
  auto q = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return q(r) | (q(g) << 8) | (q(b) << 16) | (q(a) << 24);
}

// Premultiplied colour of a fill at an alpha.
uint32_t premul(const Color& c, float alpha) {
  const float a = c.a * alpha;
  return packColor(c.r * a, c.g * a, c.b * a, a);
}

// A uniform row pair mapping gl_FragCoord to a space: row = (a, c, tx) and (b, d, ty) of the affine.
struct Rows {
  float x[3], y[3];
};
Rows rowsOf(const Affine& t) {
  return {{t.a, t.c, t.tx}, {t.b, t.d, t.ty}};
}

struct Extra {
  int flags = 0;
  GLuint maskTex = 0;
  Rows mask{}, local{};
  float wipe[4]{}, wipe2[2]{};
  float gIn[4]{}, gOut[4]{}, gGeom[4]{}, size[2]{};
};

struct Cmd {
  enum Op : uint8_t { Draw, StencilIn, StencilOut, BeginTarget, EndTarget };
  Op op = Draw;
  uint8_t blend = kNormal;
  int flags = 0;
  GLuint tex = 0;
  int extra = -1;
  int list = -1;  // index list of the frame's pool
  uint32_t first = 0, count = 0;
  Bounds box;  // where its objects land, in target pixels
  bool scissor = false;
  int sx = 0, sy = 0, sw = 0, sh = 0;
  int stencil = 0;
  // Targets.
  GLuint fbo = 0;
  int tw = 0, th = 0;
  bool clear = false;
  float cc[4]{};
};

struct Program {
  GLuint id = 0;
  GLint proj = -1, tex = -1, mask = -1, maskU = -1, maskV = -1, localX = -1, localY = -1, wipe = -1,
        wipe2 = -1, gIn = -1, gOut = -1, gGeom = -1, size = -1;
};

struct Texture {
  GLuint id = 0;
  int w = 0, h = 0;
  bool ok = false;
};

struct TextTex {
  std::weak_ptr<DisplayObject> owner;
  uint64_t revision = 0;
  float scale = 0;
  GLuint id = 0;
  int w = 0, h = 0;
  uint64_t usedFrame = 0;
};

struct SnapTex {
  std::weak_ptr<DisplayObject> owner;
  GLuint fbo = 0, tex = 0, stencil = 0;
  int w = 0, h = 0;
  bool drawn = false;
};

GLuint compile(Console& console, GLenum type, const std::string& src) {
  const GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    console.fault(std::string("WARNING: shader does not compile: ") + log);
  }
  return s;
}

}  // namespace

struct GlRenderer::Impl {
  std::shared_ptr<Fonts> fonts;
  Console& console;
  RenderTarget target;
  bool ready = false;

  GLuint vao = 0, vbo = 0, ibo = 0;
  size_t vboBytes = 0, iboBytes = 0;
  GLuint mainFbo = 0, mainColor = 0, mainStencil = 0;
  int mainW = 0, mainH = 0;
  GLuint white = 0;
  std::unordered_map<int, Program> programs;
  std::unordered_map<std::string, Texture> textures;
  std::unordered_map<std::string, DecodedPicture> decoded;  // decoded ahead, waiting for this frame's walk
  bool imageInit = false;
  std::unordered_map<const DisplayObject*, TextTex> texts;
  std::unordered_map<const DisplayObject*, SnapTex> snaps;
  std::vector<std::string> failed;

  // The frame being built.
  static constexpr size_t kLookBack = 32;
  PodBuffer<Vertex> verts;
  PodBuffer<uint32_t> idx;  // every draw's indices, in draw order, as sent
  std::vector<PodBuffer<uint32_t>> lists;
  size_t usedLists = 0;
  std::vector<Cmd> cmds;
  std::vector<Extra> extras;
  uint64_t frame = 0;
  FrameStats stats;
  int lastW = 0, lastH = 0;

  // Walk state.
  float pxScale = 1;  // pixels per content unit of the target being drawn
  int targetH = 0;
  bool scissorOn = false;
  int sc[4]{};
  int stencil = 0;
  bool inCanvas = false;
  const std::string* lastFile = nullptr;
  const Texture* lastTex = nullptr;
  Color lastFill{-1, -1, -1, -1};
  float lastAlpha = -1;
  uint32_t lastPacked = 0;
  std::vector<float> scratch;
  std::vector<uint32_t> tri;

  Impl(std::shared_ptr<Fonts> f, Console& c, RenderTarget t) : fonts(std::move(f)), console(c), target(t) {
    if (target == RenderTarget::Offscreen && !GlContext::ensureOffscreen(console)) return;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
    glBindVertexArray(0);
    const uint32_t px = 0xFFFFFFFFu;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &px);
    setSampling(GL_CLAMP_TO_EDGE);
    ready = program(0).id != 0;
  }

  ~Impl() {
    if (!ready) return;
    if (target == RenderTarget::Offscreen) GlContext::ensureOffscreen(console);
    for (auto& [k, p] : programs) glDeleteProgram(p.id);
    for (auto& [k, t] : textures)
      if (t.id) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : texts) glDeleteTextures(1, &t.id);
    for (auto& [k, s] : snaps) dropSnap(s);
    glDeleteTextures(1, &white);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    if (mainFbo) {
      glDeleteFramebuffers(1, &mainFbo);
      glDeleteRenderbuffers(1, &mainColor);
      glDeleteRenderbuffers(1, &mainStencil);
    }
  }

  static void setSampling(GLint wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }

  const Program& program(int flags) {
    auto it = programs.find(flags);
    if (it != programs.end()) return it->second;
    std::string defs = "#version 300 es\n";
    if (flags & kMask) defs += "#define MASK 1\n";
    if (flags & kWipe) defs += "#define WIPE 1\n";
    if (flags & kGrad) defs += "#define GRAD 1\n";
    const GLuint vs = compile(console, GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(console, GL_FRAGMENT_SHADER, defs + kFragmentShader);
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
      console.fault("WARNING: shader program does not link");
      glDeleteProgram(p.id);
      p.id = 0;
    } else {
      auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
      p.proj = loc("uProj");
      p.tex = loc("uTex");
      p.mask = loc("uMask");
      p.maskU = loc("uMaskU");
      p.maskV = loc("uMaskV");
      p.localX = loc("uLocalX");
      p.localY = loc("uLocalY");
      p.wipe = loc("uWipe");
      p.wipe2 = loc("uWipe2");
      p.gIn = loc("uGradIn");
      p.gOut = loc("uGradOut");
      p.gGeom = loc("uGradGeom");
      p.size = loc("uSize");
      glUseProgram(p.id);
      glUniform1i(p.tex, 0);
      glUniform1i(p.mask, 1);
    }
    return programs[flags] = p;
  }

  // ---- Textures -------------------------------------------------------------------------------------

  const Texture& texture(const std::string& file, bool repeat = false) {
    const std::string key = repeat ? file + "\x01repeat" : file;
    auto it = textures.find(key);
    if (it != textures.end()) return it->second;
    DecodedPicture d;
    if (auto ahead = decoded.find(file); ahead != decoded.end()) {
      d = std::move(ahead->second);
      decoded.erase(ahead);
    } else {
      d = decodePicture(file);
    }
    if (!d.ok()) console.fault("WARNING: cannot load picture '" + file + "': " + d.error);
    return textures[key] = upload(d, repeat);
  }

  static Texture upload(const DecodedPicture& d, bool repeat) {
    Texture t;
    if (!d.ok()) return t;
    const SDL_Surface& s = *d.surface;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, s.pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.w, s.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, s.pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    setSampling(repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    t.w = s.w;
    t.h = s.h;
    t.ok = true;
    return t;
  }

  // ---- Decoding ahead -------------------------------------------------------------------------------
  // A frame that meets new pictures (a screen coming in) decodes them all at once on a few threads
  // before its walk, and uploads each here as it is ready, while the others still decode. The walk finds
  // them made; a picture that failed waits in `decoded`, so its line comes where the walk meets it.

  struct Wanted {
    std::string file;
    bool repeat;
  };

  void wantPicture(const std::string& file, bool repeat, std::vector<Wanted>& out,
                   std::unordered_set<std::string>& seen) {
    if (file.empty() || textures.count(repeat ? file + "\x01repeat" : file) || decoded.count(file)) return;
    // Only the decoders set up before the workers start; other kinds are decoded by the walk.
    const std::string ext = toLowerAscii(std::filesystem::path(file).extension().string());
    if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") return;
    if (seen.insert(file).second) out.push_back({file, repeat});
  }

  // The pictures visit() will ask for, with the same visibility and clip culling.
  // The scissor box of an unturned container, in target pixels (y up), within the box in force when
  // `clipOn`; false when nothing of it is left.
  static bool scissorOf(const Container& c, const Affine& m, bool clipOn, const int clip[4], int clipH,
                        int out[4]) {
    const Bounds px = m.map(c.localBounds());
    int x0 = static_cast<int>(std::lround(px.xMin)), x1 = static_cast<int>(std::lround(px.xMax));
    int y0 = clipH - static_cast<int>(std::lround(px.yMax)),
        y1 = clipH - static_cast<int>(std::lround(px.yMin));
    if (clipOn) {
      x0 = std::max(x0, clip[0]), y0 = std::max(y0, clip[1]);
      x1 = std::min(x1, clip[0] + clip[2]), y1 = std::min(y1, clip[1] + clip[3]);
    }
    if (x1 <= x0 || y1 <= y0) return false;
    out[0] = x0, out[1] = y0, out[2] = x1 - x0, out[3] = y1 - y0;
    return true;
  }

  void wantedPictures(const DisplayObject& o, const Affine& parent, float parentAlpha, bool clipOn,
                      const int (&clip)[4], int clipH, std::vector<Wanted>& out,
                      std::unordered_set<std::string>& seen) {
    if (!o.isVisible) return;
    const float alpha = parentAlpha * o.alpha;
    if (alpha <= 0) return;
    const Affine m = parent * o.localTransform();
    if (o.mask) wantPicture(o.mask->file, false, out, seen);
    switch (o.kind()) {
      case Kind::Group:
        for (const auto& c : static_cast<const Group&>(o).children())
          wantedPictures(*c, m, alpha, clipOn, clip, clipH, out, seen);
        break;
      case Kind::Container: {
        const auto& c = static_cast<const Container&>(o);
        bool on = clipOn;
        int sc2[4] = {clip[0], clip[1], clip[2], clip[3]};
        if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
          if (!scissorOf(c, m, clipOn, clip, clipH, sc2)) return;
          on = true;
        }
        float ox, oy;
        c.childOrigin(ox, oy);
        const Affine cm = m * Affine::translate(ox, oy);
        for (const auto& ch : c.children()) wantedPictures(*ch, cm, alpha, on, sc2, clipH, out, seen);
        break;
      }
      case Kind::Image:
      case Kind::Sprite:
        wantPicture(static_cast<const Image&>(o).source.file, false, out, seen);
        break;
      case Kind::Rect:
      case Kind::RoundedRect:
      case Kind::Circle:
      case Kind::Polygon: {
        const Stroke& st = static_cast<const Shape&>(o).stroke;
        if (st.width > 0 && st.color.a > 0) wantPicture(st.textureFile, true, out, seen);
        break;
      }
      case Kind::Snapshot: {
        const auto& snap = static_cast<const Snapshot&>(o);
        if (snap.pendingRedraws() == 0) break;
        const int pw = std::max(1, static_cast<int>(std::ceil(snap.width() * pxScale)));
        const int ph = std::max(1, static_cast<int>(std::ceil(snap.height() * pxScale)));
        const Affine root{pxScale, 0, 0, pxScale, static_cast<float>(pw) / 2, static_cast<float>(ph) / 2};
        const int none[4] = {0, 0, 0, 0};
        wantedPictures(*snap.canvas(), root, 1.0f, false, none, ph, out, seen);
        break;
      }
      case Kind::Text:
        break;
    }
  }

  void decodeAhead(const DisplayObject& root, const Affine& m) {
    std::vector<Wanted> files;
    std::unordered_set<std::string> seen;
    const int none[4] = {0, 0, 0, 0};
    wantedPictures(root, m, 1.0f, false, none, targetH, files, seen);
    // One new picture gains nothing from a thread; the walk decodes it as it meets it.
    if (files.size() < 2) return;
    if (!imageInit) {
      // SDL_image sets up its decoders on first use; done here once so the workers only read that state.
      IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
      imageInit = true;
    }
    // Largest files first, so the longest decode starts at once and the others fill in around it.
    std::vector<uintmax_t> bytes(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
      std::error_code ec;
      bytes[i] = std::filesystem::file_size(files[i].file, ec);
      if (ec) bytes[i] = 0;
    }
    std::vector<size_t> order(files.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bytes[a] > bytes[b]; });

    std::vector<DecodedPicture> out(files.size());
    std::mutex lock;
    std::condition_variable ready;
    std::vector<size_t> done;  // guarded by lock
    std::atomic<size_t> next{0};
    const auto work = [&] {
      for (size_t k = next++; k < order.size(); k = next++) {
        DecodedPicture d = decodePicture(files[order[k]].file);
        const std::lock_guard g(lock);
        out[order[k]] = std::move(d);
        done.push_back(order[k]);
        ready.notify_one();
      }
    };
    const size_t threads =
        std::min<size_t>({files.size(), 4, std::max(1u, std::thread::hardware_concurrency())});
    std::vector<std::thread> pool;
    for (size_t i = 0; i < threads; ++i) pool.emplace_back(work);
    // GL stays on this thread: it uploads each picture as its decode ends.
    for (size_t uploaded = 0; uploaded < files.size();) {
      std::vector<size_t> batch;
      {
        std::unique_lock g(lock);
        ready.wait(g, [&] { return !done.empty(); });
        batch.swap(done);
      }
      for (const size_t i : batch) {
        const Wanted& w = files[i];
        if (out[i].ok()) {
          textures[w.repeat ? w.file + "\x01repeat" : w.file] = upload(out[i], w.repeat);
        } else {
          decoded[w.file] = std::move(out[i]);
        }
        out[i] = {};
      }
      uploaded += batch.size();
    }
    for (auto& t : pool) t.join();
  }

  const Texture* textureOf(const std::string& file) {
    if (lastFile && lastTex && *lastFile == file) return lastTex;
    const Texture& t = texture(file);
    lastFile = &file;
    lastTex = &t;
    return &t;
  }

  void dropSnap(SnapTex& s) {
    if (s.fbo) glDeleteFramebuffers(1, &s.fbo);
    if (s.tex) glDeleteTextures(1, &s.tex);
    if (s.stencil) glDeleteRenderbuffers(1, &s.stencil);
    s.fbo = s.tex = s.stencil = 0;
  }

  // ---- Building the frame ---------------------------------------------------------------------------

  static uint8_t blendOf(BlendMode m, bool canvas) {
    switch (m) {
      case BlendMode::Add:
        return kAdd;
      case BlendMode::Multiply:
        return kMultiply;
      case BlendMode::Screen:
        return kScreen;
      case BlendMode::SrcIn:
        return canvas ? kSrcIn : kNormal;
      default:
        return kNormal;
    }
  }

  bool sameState(const Cmd& c, GLuint tex, uint8_t blend, int extra) const {
    return c.op == Cmd::Draw && c.tex == tex && c.blend == blend && c.extra == extra &&
           c.scissor == scissorOn && c.stencil == stencil &&
           (!scissorOn || (c.sx == sc[0] && c.sy == sc[1] && c.sw == sc[2] && c.sh == sc[3]));
  }

  static bool overlaps(const Bounds& a, const Bounds& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
  }

  PodBuffer<uint32_t>& listOf(Cmd& c) {
    if (c.list < 0) {
      c.list = static_cast<int>(usedLists++);
      if (lists.size() < usedLists) lists.emplace_back();
      lists[static_cast<size_t>(c.list)].clear();
    }
    return lists[static_cast<size_t>(c.list)];
  }

  // The index list an object's triangles go to. It joins the last draw of the same state, or an earlier
  // one when nothing drawn since overlaps it (order only matters where pixels meet); otherwise a new draw
  // starts. `box` is where the object lands, in target pixels.
  PodBuffer<uint32_t>& draw(GLuint tex, uint8_t blend, int extra, const Bounds& box) {
    ++stats.objectsDrawn;
    const size_t n = cmds.size();
    const size_t stop = n > kLookBack ? n - kLookBack : 0;
    for (size_t i = n; i-- > stop;) {
      Cmd& c = cmds[i];
      if (c.op != Cmd::Draw) break;
      if (sameState(c, tex, blend, extra)) {
        c.box.add(box);
        return listOf(c);
      }
      if (overlaps(c.box, box)) break;
    }
    Cmd c;
    c.op = Cmd::Draw;
    c.tex = tex;
    c.blend = blend;
    c.extra = extra;
    c.flags = extra >= 0 ? extras[static_cast<size_t>(extra)].flags : 0;
    c.scissor = scissorOn;
    c.sx = sc[0], c.sy = sc[1], c.sw = sc[2], c.sh = sc[3];
    c.stencil = stencil;
    c.box = box;
    cmds.push_back(c);
    return listOf(cmds.back());
  }

  static void quadIndices(PodBuffer<uint32_t>& list, uint32_t b) {
    uint32_t* q = list.grow(6);
    q[0] = b, q[1] = b + 1, q[2] = b + 2, q[3] = b + 2, q[4] = b + 3, q[5] = b;
  }

  // A quad from four local corners (TL, BL, BR, TR) with their texture coordinates.
  void quad(const Affine& m, const float* xy, const float* uv, uint32_t color, GLuint tex, uint8_t blend,
            int extra) {
    Vertex q[4];
    Bounds box = Bounds::empty();
    for (int i = 0; i < 4; ++i) {
      const float lx = xy[i * 2], ly = xy[i * 2 + 1];
      q[i] = {m.a * lx + m.c * ly + m.tx, m.b * lx + m.d * ly + m.ty, uv[i * 2], uv[i * 2 + 1], color};
      box.add(q[i].x, q[i].y);
    }
    PodBuffer<uint32_t>& list = draw(tex, blend, extra, box);
    const auto b = static_cast<uint32_t>(verts.size());
    std::memcpy(verts.grow(4), q, sizeof q);
    quadIndices(list, b);
  }

  void rectQuad(const Affine& m, const Bounds& r, uint32_t color, GLuint tex, uint8_t blend, int extra) {
    const float xy[8] = {r.xMin, r.yMin, r.xMin, r.yMax, r.xMax, r.yMax, r.xMax, r.yMin};
    const float uv[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    quad(m, xy, uv, color, tex, blend, extra);
  }

  // Triangles from local points (x, y pairs) and indices into them, in one colour of the white texture.
  void triangles(const Affine& m, const std::vector<float>& pts, const std::vector<uint32_t>& tris,
                 uint32_t color, uint8_t blend, int extra) {
    if (tris.empty()) return;
    const auto b = static_cast<uint32_t>(verts.size());
    Bounds box = Bounds::empty();
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
      const float lx = pts[i], ly = pts[i + 1];
      const Vertex v{m.a * lx + m.c * ly + m.tx, m.b * lx + m.d * ly + m.ty, 0.5f, 0.5f, color};
      verts.push_back(v);
      box.add(v.x, v.y);
    }
    PodBuffer<uint32_t>& list = draw(white, blend, extra, box);
    uint32_t* out = list.grow(tris.size());
    for (size_t i = 0; i < tris.size(); ++i) out[i] = b + tris[i];
  }

  // gl_FragCoord (y up, pixels of the target) -> the target's pixels with y down.
  Affine fragToPixels() const { return {1, 0, 0, -1, 0, static_cast<float>(targetH)}; }

  int effectExtra(const DisplayObject& o, const Affine& m, int inherited) {
    const bool grad = o.gradient && (o.kind() == Kind::Rect || o.kind() == Kind::RoundedRect);
    if (!o.wipe && !grad) return inherited;
    Extra e = inherited >= 0 ? extras[static_cast<size_t>(inherited)] : Extra{};
    const Bounds b = o.localBounds();
    const float w = std::max(b.width(), 1e-6f), h = std::max(b.height(), 1e-6f);
    // Fragment -> the object's rectangle as fractions 0..1.
    const Affine toQ = Affine{1 / w, 0, 0, 1 / h, -b.xMin / w, -b.yMin / h} * m.inverse() * fragToPixels();
    e.local = rowsOf(toQ);
    e.size[0] = w;
    e.size[1] = h;
    if (o.wipe) {
      e.flags |= kWipe;
      float dx = o.wipe->dirX, dy = o.wipe->dirY;
      const float len = std::hypot(dx, dy);
      if (len > 0)
        dx /= len, dy /= len;
      else
        dx = 1, dy = 0;
      const float c[4] = {0, dx, dy, dx + dy};
      const float lo = *std::min_element(c, c + 4), hi = *std::max_element(c, c + 4);
      e.wipe[0] = dx, e.wipe[1] = dy, e.wipe[2] = lo, e.wipe[3] = std::max(hi - lo, 1e-6f);
      e.wipe2[0] = o.wipe->progress, e.wipe2[1] = std::max(0.0f, o.wipe->smoothness);
    }
    if (grad) {
      e.flags |= kGrad;
      const auto& g = *o.gradient;
      const float in[4] = {g.inner.r * g.inner.a, g.inner.g * g.inner.a, g.inner.b * g.inner.a, g.inner.a};
      const float out[4] = {g.outer.r * g.outer.a, g.outer.g * g.outer.a, g.outer.b * g.outer.a, g.outer.a};
      std::copy(in, in + 4, e.gIn);
      std::copy(out, out + 4, e.gOut);
      e.gGeom[0] = g.centerX, e.gGeom[1] = g.centerY, e.gGeom[2] = g.innerRadius, e.gGeom[3] = g.outerRadius;
    }
    extras.push_back(e);
    return static_cast<int>(extras.size()) - 1;
  }

  int maskExtra(const DisplayObject& o, const Affine& m, int inherited) {
    const Mask& mk = *o.mask;
    const Texture& t = texture(mk.file);
    if (!t.ok) return inherited;
    Extra e = inherited >= 0 ? extras[static_cast<size_t>(inherited)] : Extra{};
    e.flags |= kMask;
    e.maskTex = t.id;
    const float w = mk.width > 0 ? mk.width : static_cast<float>(t.w);
    const float h = mk.height > 0 ? mk.height : static_cast<float>(t.h);
    const Affine maskM = m * Affine::make(mk.x, mk.y, mk.rotation, mk.xScale, mk.yScale);
    const Affine toUv = Affine{1 / w, 0, 0, 1 / h, 0.5f, 0.5f} * maskM.inverse() * fragToPixels();
    e.mask = rowsOf(toUv);
    extras.push_back(e);
    return static_cast<int>(extras.size()) - 1;
  }

  void visit(const DisplayObject& o, const Affine& parent, float parentAlpha, int extra) {
    if (!o.isVisible) return;
    const float alpha = parentAlpha * o.alpha;
    if (alpha <= 0) return;
    const Affine m = parent * o.localTransform();
    if (o.mask) extra = maskExtra(o, m, extra);
    switch (o.kind()) {
      case Kind::Group: {
        const auto& g = static_cast<const Group&>(o);
        for (const auto& c : g.children()) visit(*c, m, alpha, extra);
        break;
      }
      case Kind::Container:
        visitContainer(static_cast<const Container&>(o), m, alpha, extra);
        break;
      case Kind::Image:
      case Kind::Sprite:
        drawImage(static_cast<const Image&>(o), m, alpha, extra);
        break;
      case Kind::Text:
        drawText(static_cast<const Text&>(o), m, alpha, extra);
        break;
      case Kind::Rect:
      case Kind::RoundedRect:
      case Kind::Circle:
      case Kind::Polygon:
        drawShape(static_cast<const Shape&>(o), m, alpha, extra);
        break;
      case Kind::Snapshot:
        drawSnapshot(static_cast<const Snapshot&>(o), m, alpha, extra);
        break;
    }
  }

  void visitContainer(const Container& c, const Affine& m, float alpha, int extra) {
    const Bounds clip = c.localBounds();
    const bool saveOn = scissorOn;
    const int save[4] = {sc[0], sc[1], sc[2], sc[3]};
    const bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    uint32_t stencilBase = 0;
    if (axisAligned) {
      int next[4];
      if (!scissorOf(c, m, scissorOn, sc, targetH, next)) return;
      scissorOn = true;
      std::copy(next, next + 4, sc);
    } else {
      // A turned clip: its shape goes into the stencil buffer, one level per nested clip.
      const uint32_t b = static_cast<uint32_t>(verts.size());
      const float xy[8] = {clip.xMin, clip.yMin, clip.xMin, clip.yMax,
                           clip.xMax, clip.yMax, clip.xMax, clip.yMin};
      for (int i = 0; i < 4; ++i) {
        float x, y;
        m.apply(xy[i * 2], xy[i * 2 + 1], x, y);
        verts.push_back({x, y, 0, 0, 0});
      }
      stencilBase = b;
      Cmd s;
      s.op = Cmd::StencilIn;
      s.scissor = scissorOn;
      s.sx = sc[0], s.sy = sc[1], s.sw = sc[2], s.sh = sc[3];
      s.stencil = ++stencil;
      cmds.push_back(s);
      quadIndices(listOf(cmds.back()), stencilBase);
    }
    float ox, oy;
    c.childOrigin(ox, oy);
    const Affine cm = m * Affine::translate(ox, oy);
    for (const auto& ch : c.children()) visit(*ch, cm, alpha, extra);
    if (!axisAligned) {
      Cmd s;
      s.op = Cmd::StencilOut;
      s.scissor = scissorOn;
      s.sx = sc[0], s.sy = sc[1], s.sw = sc[2], s.sh = sc[3];
      s.stencil = stencil--;
      cmds.push_back(s);
      quadIndices(listOf(cmds.back()), stencilBase);
    }
    scissorOn = saveOn;
    std::copy(save, save + 4, sc);
  }

  void drawImage(const Image& img, const Affine& m, float alpha, int extra) {
    const TextureSource& s = img.source;
    if (s.file.empty()) return;
    const Texture* t = textureOf(s.file);
    if (!t->ok) return;
    extra = effectExtra(img, m, extra);
    const float w = img.width(), h = img.height();
    const float bx = -img.anchorX * w, by = -img.anchorY * h;
    const float x0 = bx + s.quadX0 * w, x1 = bx + s.quadX1 * w, y0 = by + s.quadY0 * h,
                y1 = by + s.quadY1 * h;
    const float* o = img.cornerOffsets.data();
    const float xy[8] = {x0 + o[0], y0 + o[1], x0 + o[2], y1 + o[3],
                         x1 + o[4], y1 + o[5], x1 + o[6], y0 + o[7]};
    const float iw = 1.0f / static_cast<float>(t->w), ih = 1.0f / static_cast<float>(t->h);
    const float sw = s.srcW > 0 ? s.srcW : static_cast<float>(t->w),
                sh = s.srcH > 0 ? s.srcH : static_cast<float>(t->h);
    const float u0 = s.srcX * iw, v0 = s.srcY * ih, u1 = (s.srcX + sw) * iw, v1 = (s.srcY + sh) * ih;
    const float uv[8] = {u0, v0, u0, v1, u1, v1, u1, v0};
    uint8_t blend = blendOf(img.blendMode, inCanvas);
    const float a = img.fill.a * alpha;
    if (blend == kNormal && img.opaque && a >= 1.0f && extra < 0) blend = kOpaque;
    // Runs of sprites share a tint and alpha: pack the colour once.
    if (img.fill.r != lastFill.r || img.fill.g != lastFill.g || img.fill.b != lastFill.b ||
        img.fill.a != lastFill.a || alpha != lastAlpha) {
      lastFill = img.fill, lastAlpha = alpha, lastPacked = premul(img.fill, alpha);
    }
    quad(m, xy, uv, lastPacked, t->id, blend, extra);
  }

  void drawText(const Text& txt, const Affine& m, float alpha, int extra) {
    if (txt.text().empty() || !fonts) return;
    TextTex& tt = texts[&txt];
    if (tt.owner.expired() || tt.revision != txt.revision() || tt.scale != pxScale || !tt.id) {
      const TextBitmap bm = fonts->rasterize(txt.style(), pxScale);
      if (!tt.id) glGenTextures(1, &tt.id);
      tt.owner = const_cast<Text&>(txt).weak();
      tt.revision = txt.revision();
      tt.scale = pxScale;
      tt.w = bm.width;
      tt.h = bm.height;
      glBindTexture(GL_TEXTURE_2D, tt.id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      const uint8_t none = 0;
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, std::max(1, bm.width), std::max(1, bm.height), 0, GL_RED,
                   GL_UNSIGNED_BYTE, bm.coverage.empty() ? &none : bm.coverage.data());
      setSampling(GL_CLAMP_TO_EDGE);
      // Coverage as premultiplied white: the vertex colour tints it.
      for (GLenum sw :
           {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A})
        glTexParameteri(GL_TEXTURE_2D, sw, GL_RED);
    }
    tt.usedFrame = frame;
    if (tt.w <= 0 || tt.h <= 0) return;
    extra = effectExtra(txt, m, extra);
    const Bounds b = txt.localBounds();
    const float w = static_cast<float>(tt.w) / pxScale, h = static_cast<float>(tt.h) / pxScale;
    const float x0 = b.xMin + (b.width() - w) / 2, y0 = b.yMin + (b.height() - h) / 2;
    const float xy[8] = {x0, y0, x0, y0 + h, x0 + w, y0 + h, x0 + w, y0};
    const float uv[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    quad(m, xy, uv, premul(txt.fill, alpha), tt.id, blendOf(txt.blendMode, inCanvas), extra);
  }

  // Points around a rounded rectangle (radius 0 gives the four corners), clockwise on screen.
  void roundedOutline(const Bounds& b, float r, int perCorner, std::vector<float>& out) {
    out.clear();
    r = std::clamp(r, 0.0f, std::min(b.width(), b.height()) / 2);
    const float cx[4] = {b.xMax - r, b.xMax - r, b.xMin + r, b.xMin + r};
    const float cy[4] = {b.yMin + r, b.yMax - r, b.yMax - r, b.yMin + r};
    const float start[4] = {-90, 0, 90, 180};
    for (int k = 0; k < 4; ++k) {
      const int n = r > 0 ? perCorner : 0;
      for (int i = 0; i <= n; ++i) {
        const float ang = (start[k] + 90.0f * static_cast<float>(i) / static_cast<float>(std::max(1, n))) *
                          3.14159265f / 180;
        out.push_back(cx[k] + r * std::cos(ang));
        out.push_back(cy[k] + r * std::sin(ang));
        if (n == 0) break;
      }
    }
  }

  void circleOutline(float r, int n, std::vector<float>& out) {
    out.clear();
    for (int i = 0; i < n; ++i) {
      const float ang = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
      out.push_back(r * std::cos(ang));
      out.push_back(r * std::sin(ang));
    }
  }

  static void fan(size_t n, std::vector<uint32_t>& t) {
    t.clear();
    for (uint32_t i = 1; i + 1 < n; ++i) t.insert(t.end(), {0, i, i + 1});
  }

  // Ear clipping; falls back to a fan for degenerate outlines.
  static void triangulate(const std::vector<float>& p, std::vector<uint32_t>& t) {
    const size_t n = p.size() / 2;
    t.clear();
    if (n < 3) return;
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      area += static_cast<double>(p[i * 2]) * p[j * 2 + 1] - static_cast<double>(p[j * 2]) * p[i * 2 + 1];
    }
    const double sign = area >= 0 ? 1 : -1;
    std::vector<uint32_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint32_t>(i);
    auto X = [&](uint32_t i) { return static_cast<double>(p[i * 2]); };
    auto Y = [&](uint32_t i) { return static_cast<double>(p[i * 2 + 1]); };
    auto cross = [&](uint32_t a, uint32_t b, uint32_t c) {
      return (X(b) - X(a)) * (Y(c) - Y(a)) - (Y(b) - Y(a)) * (X(c) - X(a));
    };
    size_t guard = 0;
    while (v.size() > 3 && guard++ < n * n) {
      bool clipped = false;
      for (size_t i = 0; i < v.size(); ++i) {
        const uint32_t a = v[(i + v.size() - 1) % v.size()], b = v[i], c = v[(i + 1) % v.size()];
        if (cross(a, b, c) * sign <= 0) continue;
        bool inside = false;
        for (uint32_t q : v) {
          if (q == a || q == b || q == c) continue;
          if (cross(a, b, q) * sign >= 0 && cross(b, c, q) * sign >= 0 && cross(c, a, q) * sign >= 0) {
            inside = true;
            break;
          }
        }
        if (inside) continue;
        t.insert(t.end(), {a, b, c});
        v.erase(v.begin() + static_cast<long>(i));
        clipped = true;
        break;
      }
      if (!clipped) break;
    }
    if (v.size() == 3)
      t.insert(t.end(), {v[0], v[1], v[2]});
    else if (v.size() > 3) {
      t.clear();
      fan(n, t);
    }
  }

  // A band of width `sw` centred on a closed outline, mitred at the corners; textured along its length
  // when a picture is given.
  void strokeOutline(const Affine& m, const std::vector<float>& p, const Stroke& st, float alpha,
                     uint8_t blend, int extra) {
    const size_t n = p.size() / 2;
    if (n < 2 || st.width <= 0) return;
    const float hw = st.width / 2;
    GLuint tex = white;
    float repeatLen = 0;
    if (!st.textureFile.empty()) {
      const Texture& t = texture(st.textureFile, true);
      if (t.ok) {
        tex = t.id;
        repeatLen = st.width * static_cast<float>(t.w) / static_cast<float>(std::max(1, t.h));
      }
    }
    std::vector<float> outer(n * 2), inner(n * 2);
    for (size_t i = 0; i < n; ++i) {
      const size_t pi = (i + n - 1) % n, ni = (i + 1) % n;
      float e0x = p[i * 2] - p[pi * 2], e0y = p[i * 2 + 1] - p[pi * 2 + 1];
      float e1x = p[ni * 2] - p[i * 2], e1y = p[ni * 2 + 1] - p[i * 2 + 1];
      const float l0 = std::max(std::hypot(e0x, e0y), 1e-6f), l1 = std::max(std::hypot(e1x, e1y), 1e-6f);
      e0x /= l0, e0y /= l0, e1x /= l1, e1y /= l1;
      float nx = -(e0y + e1y), ny = e0x + e1x;
      const float nl = std::hypot(nx, ny);
      if (nl < 1e-6f)
        nx = -e1y, ny = e1x;
      else
        nx /= nl, ny /= nl;
      const float cosHalf = std::max(0.3f, nx * -e1y + ny * e1x);
      const float len = hw / cosHalf;
      outer[i * 2] = p[i * 2] + nx * len, outer[i * 2 + 1] = p[i * 2 + 1] + ny * len;
      inner[i * 2] = p[i * 2] - nx * len, inner[i * 2 + 1] = p[i * 2 + 1] - ny * len;
    }
    const uint32_t color = premul(st.color, alpha);
    float u = 0;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const float segLen = std::hypot(p[j * 2] - p[i * 2], p[j * 2 + 1] - p[i * 2 + 1]);
      const float ua = repeatLen > 0 ? u / repeatLen : 0.5f,
                  ub = repeatLen > 0 ? (u + segLen) / repeatLen : 0.5f;
      const float xy[8] = {outer[i * 2], outer[i * 2 + 1], inner[i * 2], inner[i * 2 + 1],
                           inner[j * 2], inner[j * 2 + 1], outer[j * 2], outer[j * 2 + 1]};
      const float uv[8] = {ua, 0, ua, 1, ub, 1, ub, 0};
      quad(m, xy, uv, color, tex, blend, extra);
      u += segLen;
    }
  }

  void drawShape(const Shape& s, const Affine& m, float alpha, int extra) {
    const uint8_t blend = blendOf(s.blendMode, inCanvas);
    const int fillExtra = effectExtra(s, m, extra);
    const bool showFill = s.fill.a > 0 || s.gradient;
    const Bounds b = s.localBounds();
    const float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));  // pixels per local unit
    switch (s.kind()) {
      case Kind::Rect:
        if (showFill) rectQuad(m, b, premul(s.fill, alpha), white, blend, fillExtra);
        if (s.stroke.width > 0 && s.stroke.color.a > 0) {
          roundedOutline(b, 0, 0, scratch);
          strokeOutline(m, scratch, s.stroke, alpha, blend, extra);
        }
        break;
      case Kind::RoundedRect: {
        const float r = static_cast<const RoundedRect&>(s).cornerRadius;
        const int per = std::clamp(static_cast<int>(r * scale / 2), 3, 16);
        roundedOutline(b, r, per, scratch);
        if (showFill) {
          fan(scratch.size() / 2, tri);
          triangles(m, scratch, tri, premul(s.fill, alpha), blend, fillExtra);
        }
        if (s.stroke.width > 0 && s.stroke.color.a > 0)
          strokeOutline(m, scratch, s.stroke, alpha, blend, extra);
        break;
      }
      case Kind::Circle: {
        const float r = static_cast<const Circle&>(s).radius;
        const int n = std::clamp(static_cast<int>(r * scale), 12, 96);
        circleOutline(r, n, scratch);
        if (showFill) {
          fan(scratch.size() / 2, tri);
          triangles(m, scratch, tri, premul(s.fill, alpha), blend, fillExtra);
        }
        if (s.stroke.width > 0 && s.stroke.color.a > 0)
          strokeOutline(m, scratch, s.stroke, alpha, blend, extra);
        break;
      }
      case Kind::Polygon: {
        const auto& pts = static_cast<const Polygon&>(s).points();
        // The vertices are about the box middle; the anchor moves them like the bounds.
        const float dx = b.xMin + b.width() / 2, dy = b.yMin + b.height() / 2;
        scratch.assign(pts.begin(), pts.end());
        for (size_t i = 0; i + 1 < scratch.size(); i += 2) scratch[i] += dx, scratch[i + 1] += dy;
        if (showFill) {
          triangulate(scratch, tri);
          triangles(m, scratch, tri, premul(s.fill, alpha), blend, fillExtra);
        }
        if (s.stroke.width > 0 && s.stroke.color.a > 0)
          strokeOutline(m, scratch, s.stroke, alpha, blend, extra);
        break;
      }
      default:
        break;
    }
  }

  void drawSnapshot(const Snapshot& snap, const Affine& m, float alpha, int extra) {
    SnapTex& st = snaps[&snap];
    const int pw = std::max(1, static_cast<int>(std::ceil(snap.width() * pxScale)));
    const int ph = std::max(1, static_cast<int>(std::ceil(snap.height() * pxScale)));
    if (st.owner.expired() || st.w != pw || st.h != ph || !st.fbo) {
      dropSnap(st);
      st.owner = const_cast<Snapshot&>(snap).weak();
      st.w = pw, st.h = ph;
      st.drawn = false;
      glGenTextures(1, &st.tex);
      glBindTexture(GL_TEXTURE_2D, st.tex);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pw, ph, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      setSampling(GL_CLAMP_TO_EDGE);
      glGenRenderbuffers(1, &st.stencil);
      glBindRenderbuffer(GL_RENDERBUFFER, st.stencil);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, pw, ph);
      glGenFramebuffers(1, &st.fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, st.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, st.tex, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, st.stencil);
    }
    if (snap.pendingRedraws() > 0 || !st.drawn) {
      Cmd begin;
      begin.op = Cmd::BeginTarget;
      begin.fbo = st.fbo;
      begin.tw = pw, begin.th = ph;
      begin.clear = snap.discardPending() || !st.drawn;
      const Color& c = snap.clearColor;
      begin.cc[0] = c.r * c.a, begin.cc[1] = c.g * c.a, begin.cc[2] = c.b * c.a, begin.cc[3] = c.a;
      cmds.push_back(begin);
      const bool saveOn = scissorOn, saveCanvas = inCanvas;
      const int save[4] = {sc[0], sc[1], sc[2], sc[3]};
      const int saveStencil = stencil, saveH = targetH;
      scissorOn = false, stencil = 0, targetH = ph, inCanvas = true;
      // The canvas group's origin is the picture's centre.
      const Affine root{pxScale, 0, 0, pxScale, static_cast<float>(pw) / 2, static_cast<float>(ph) / 2};
      if (snap.pendingRedraws() > 0) visit(*snap.canvas(), root, 1.0f, -1);
      scissorOn = saveOn, inCanvas = saveCanvas, stencil = saveStencil, targetH = saveH;
      std::copy(save, save + 4, sc);
      Cmd end;
      end.op = Cmd::EndTarget;
      cmds.push_back(end);
      st.drawn = true;
      const_cast<Snapshot&>(snap).redrawn();
    }
    extra = effectExtra(snap, m, extra);
    const Bounds b = snap.localBounds();
    const float xy[8] = {b.xMin, b.yMin, b.xMin, b.yMax, b.xMax, b.yMax, b.xMax, b.yMin};
    // Canvas pictures are drawn y-up: their top row is at v = 1.
    const float uv[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    quad(m, xy, uv, premul(snap.fill, alpha), st.tex, blendOf(snap.blendMode, inCanvas), extra);
  }

  // ---- Replay ---------------------------------------------------------------------------------------

  static void applyBlend(uint8_t b) {
    if (b == kOpaque) {
      glDisable(GL_BLEND);
      return;
    }
    glEnable(GL_BLEND);
    switch (b) {
      case kAdd:
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
        break;
      case kMultiply:
        glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        break;
      case kScreen:
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case kSrcIn:
        glBlendFuncSeparate(GL_DST_ALPHA, GL_ZERO, GL_DST_ALPHA, GL_ZERO);
        break;
      default:
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
  }

  void upload() {
    for (Cmd& c : cmds) {
      if (c.list < 0) continue;
      const PodBuffer<uint32_t>& l = lists[static_cast<size_t>(c.list)];
      c.first = static_cast<uint32_t>(idx.size());
      c.count = static_cast<uint32_t>(l.size());
      if (l.size()) std::memcpy(idx.grow(l.size()), l.data(), l.size() * sizeof(uint32_t));
    }
    const size_t vb = verts.size() * sizeof(Vertex), ib = idx.size() * sizeof(uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // A fresh store each frame: the driver need not wait for the previous frame's draws.
    if (vb > vboBytes) vboBytes = std::max(vb, vboBytes * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), verts.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    if (ib > iboBytes) iboBytes = std::max(ib, iboBytes * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), idx.data());
  }

  void replay(GLuint fbo0, int w0, int h0) {
    struct T {
      GLuint fbo;
      int w, h;
    };
    std::vector<T> stack{{fbo0, w0, h0}};
    int curProgram = -2, curBlend = -1, curStencil = -1, curExtra = -2;
    bool curScissor = false;
    int curSc[4] = {-1, -1, -1, -1};
    GLuint curTex = 0;
    uint64_t projGen = 1;
    std::unordered_map<int, uint64_t> projSet;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    auto setClip = [&](const Cmd& c, bool stencilWrite) {
      if (c.scissor != curScissor) {
        if (c.scissor)
          glEnable(GL_SCISSOR_TEST);
        else
          glDisable(GL_SCISSOR_TEST);
        curScissor = c.scissor;
      }
      if (c.scissor && (curSc[0] != c.sx || curSc[1] != c.sy || curSc[2] != c.sw || curSc[3] != c.sh)) {
        glScissor(c.sx, c.sy, c.sw, c.sh);
        curSc[0] = c.sx, curSc[1] = c.sy, curSc[2] = c.sw, curSc[3] = c.sh;
      }
      if (!stencilWrite && c.stencil != curStencil) {
        if (c.stencil > 0) {
          glEnable(GL_STENCIL_TEST);
          glStencilFunc(GL_EQUAL, c.stencil, 0xFF);
          glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        } else {
          glDisable(GL_STENCIL_TEST);
        }
        curStencil = c.stencil;
      }
    };
    auto useProgram = [&](int flags) -> const Program& {
      const Program& p = program(flags);
      if (curProgram != flags) {
        glUseProgram(p.id);
        curProgram = flags;
      }
      if (projSet[flags] != projGen) {
        const T& t = stack.back();
        glUniform4f(p.proj, 2.0f / static_cast<float>(t.w), -2.0f / static_cast<float>(t.h), -1.0f, 1.0f);
        projSet[flags] = projGen;
      }
      return p;
    };
    auto bindTarget = [&](const T& t) {
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      glViewport(0, 0, t.w, t.h);
      ++projGen;
      glDisable(GL_SCISSOR_TEST);
      glDisable(GL_STENCIL_TEST);
      curScissor = false;
      curStencil = 0;
    };
    bindTarget(stack.back());
    glBindVertexArray(vao);
    for (const Cmd& c : cmds) {
      switch (c.op) {
        case Cmd::BeginTarget: {
          stack.push_back({c.fbo, c.tw, c.th});
          bindTarget(stack.back());
          if (c.clear) {
            glClearColor(c.cc[0], c.cc[1], c.cc[2], c.cc[3]);
            glClearStencil(0);
            glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
          }
          break;
        }
        case Cmd::EndTarget:
          stack.pop_back();
          bindTarget(stack.back());
          break;
        case Cmd::StencilIn:
        case Cmd::StencilOut: {
          setClip(c, true);
          useProgram(0);
          glEnable(GL_STENCIL_TEST);
          glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
          if (c.op == Cmd::StencilIn) {
            glStencilFunc(GL_EQUAL, c.stencil - 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
          } else {
            glStencilFunc(GL_EQUAL, c.stencil, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
          }
          glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.count), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(static_cast<uintptr_t>(c.first) * 4));
          ++stats.drawCalls;
          glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
          curStencil = -1;
          break;
        }
        case Cmd::Draw: {
          if (c.count == 0) break;
          setClip(c, false);
          const Program& p = useProgram(c.flags);
          if (c.blend != curBlend) {
            applyBlend(c.blend);
            curBlend = c.blend;
          }
          if (c.extra != curExtra && c.extra >= 0) {
            const Extra& e = extras[static_cast<size_t>(c.extra)];
            if (e.flags & kMask) {
              glActiveTexture(GL_TEXTURE1);
              glBindTexture(GL_TEXTURE_2D, e.maskTex);
              glActiveTexture(GL_TEXTURE0);
              glUniform3fv(p.maskU, 1, e.mask.x);
              glUniform3fv(p.maskV, 1, e.mask.y);
            }
            if (e.flags & (kWipe | kGrad)) {
              glUniform3fv(p.localX, 1, e.local.x);
              glUniform3fv(p.localY, 1, e.local.y);
              glUniform2fv(p.size, 1, e.size);
            }
            if (e.flags & kWipe) {
              glUniform4fv(p.wipe, 1, e.wipe);
              glUniform2fv(p.wipe2, 1, e.wipe2);
            }
            if (e.flags & kGrad) {
              glUniform4fv(p.gIn, 1, e.gIn);
              glUniform4fv(p.gOut, 1, e.gOut);
              glUniform4fv(p.gGeom, 1, e.gGeom);
            }
          }
          curExtra = c.extra;
          if (c.tex != curTex) {
            glBindTexture(GL_TEXTURE_2D, c.tex);
            curTex = c.tex;
          }
          glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.count), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(static_cast<uintptr_t>(c.first) * 4));
          ++stats.drawCalls;
          break;
        }
      }
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
  }

  void ensureMain(int w, int h) {
    if (mainFbo && mainW == w && mainH == h) return;
    if (!mainFbo) {
      glGenFramebuffers(1, &mainFbo);
      glGenRenderbuffers(1, &mainColor);
      glGenRenderbuffers(1, &mainStencil);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, mainColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, mainStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, mainFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mainColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mainStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      console.fault("WARNING: offscreen framebuffer incomplete");
    mainW = w, mainH = h;
  }

  void collect() {
    // Caches of objects that are gone, or texts not drawn for a while, give their textures back.
    for (auto it = texts.begin(); it != texts.end();) {
      if (it->second.owner.expired() || frame - it->second.usedFrame > 60) {
        glDeleteTextures(1, &it->second.id);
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

  void render(Stage& stage, const Screen& screen, const Color& bg) {
    if (!ready) return;
    if (target == RenderTarget::Offscreen) GlContext::ensureOffscreen(console);
    const int W = screen.pixelWidth(), H = screen.pixelHeight();
    ++frame;
    stats = {};
    verts.clear();
    idx.clear();
    usedLists = 0;
    cmds.clear();
    extras.clear();
    lastFile = nullptr;
    lastTex = nullptr;
    lastAlpha = -1;
    pxScale = screen.contentScale();
    targetH = H;
    scissorOn = false;
    stencil = 0;
    inCanvas = false;
    if (target == RenderTarget::Offscreen) ensureMain(W, H);
    // Content is scaled uniformly and pinned to the top-left corner; the rest is the background.
    const Affine root{pxScale, 0, 0, pxScale, 0, 0};
    decodeAhead(stage, root);
    visit(stage, root, 1.0f, -1);
    // What the walk did not ask for after all is not kept.
    decoded.clear();
    if ((frame & 63) == 0) collect();
    upload();

    const GLuint fbo = target == RenderTarget::Offscreen ? mainFbo : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, W, H);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(bg.r * bg.a, bg.g * bg.a, bg.b * bg.a, bg.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    replay(fbo, W, H);
    // Hand the frame to the rasteriser now; a window's swap does the same.
    if (target == RenderTarget::Offscreen) glFlush();
    lastW = W, lastH = H;
  }

  std::vector<uint8_t> read(int& w, int& h) {
    w = h = 0;
    if (!ready || lastW <= 0) return {};
    if (target == RenderTarget::Offscreen) GlContext::ensureOffscreen(console);
    glBindFramebuffer(GL_FRAMEBUFFER, target == RenderTarget::Offscreen ? mainFbo : 0);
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

uint64_t GlRenderer::textureBytes() const {
  auto area = [](int w, int h) {
    return static_cast<uint64_t>(std::max(w, 0)) * static_cast<uint64_t>(std::max(h, 0));
  };
  uint64_t bytes = 4;  // the white texel
  for (const auto& [key, t] : impl_->textures)
    if (t.ok) bytes += area(t.w, t.h) * 4;
  for (const auto& [key, t] : impl_->texts)
    if (t.id) bytes += area(t.w, t.h);  // coverage only, one byte a pixel
  for (const auto& [key, s] : impl_->snaps)
    if (s.tex) bytes += area(s.w, s.h) * 4;
  return bytes;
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
