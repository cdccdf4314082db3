// The GL replay of a frame's commands.
#include "engine/render/GlReplay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/render/Damage.h"

namespace eng {

namespace {

using Cmd = FrameCommands::Cmd;
using Vertex = FrameCommands::Vertex;

// Positions arrive in target pixels with y downwards, and uProj scales and shifts them into clip
// space. For a 200 x 100 target uProj is (0.01, -0.02, -1, 1), so pixel (50, 25) lands at (-0.5,
// 0.5).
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

// Has no #version line because program() puts that and the MASK, WIPE and GRAD defines in front.
// The factors scale all four channels, as premultiplied colour needs. uLocalX/Y and uMaskU/V turn
// window pixels into the object's and the mask's own coordinates; outside 0..1 the mask counts as
// zero, whatever the texture's wrap mode. With softness s the wipe edge travels 1 + s, so progress
// 0 hides everything from w = 0 up and progress 1 shows everything up to w = 1; at progress 0.5, s
// 0.5 and w 0.5, k is (0.75 - 0.5) / 0.5 = 0.5.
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

// Returns the shader object even when compiling failed: the link in program() then fails too, and
// that is where the failure is turned into id 0.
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

// The factors expect premultiplied source colour: (0.5, 0, 0, 0.5) over white gives (1, 0.5, 0.5)
// in the default case. Multiply leaves the target's alpha as it was, and kSrcIn keeps nothing of
// the target's colour, only the source scaled by the target's alpha. replay() remembers the last
// value passed, so a blend change made elsewhere during a replay would go unnoticed.
void applyBlend(uint8_t b) {
  if (b == FrameCommands::kOpaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  switch (b) {
    case FrameCommands::kAdd:
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
      break;
    case FrameCommands::kMultiply:
      glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      break;
    case FrameCommands::kScreen:
      glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case FrameCommands::kSrcIn:
      glBlendFuncSeparate(GL_DST_ALPHA, GL_ZERO, GL_DST_ALPHA, GL_ZERO);
      break;
    default:
      glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
}

// GL takes the start as a byte offset into the bound index buffer, hence the 4 bytes per index:
// first 6 starts at byte 24. The right index buffer must already be bound.
void drawRange(uint32_t first, uint32_t count) {
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 4));
}

}  // namespace

// Needs a current GL context. The attribute pointers are recorded in vao_ together with the vbo_
// bound at that moment, so draw() only has to bind vao_ again; giving vbo_ a larger store later
// does not disturb them.
GlReplay::GlReplay(Console& console) : console_(console) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glGenBuffers(1, &quadIbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  // The offsets must match the layout of Vertex: position at byte 0, texture coordinates at 8, and
  // at 16 four colour bytes, normalised so that 255 reaches the shader as 1.0.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
  glBindVertexArray(0);
  // The plain program is linked here already, so that ready_ tells whether this context can draw
  // at all; the other variants are linked on first use.
  ready_ = program(0).id != 0;
}

// The context that made these objects must still be current.
GlReplay::~GlReplay() {
  dropPrograms();
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &quadIbo_);
  glDeleteVertexArrays(1, &vao_);
}

// The next program() call for each set of flags links afresh. Entries that failed to link hold id
// 0, which glDeleteProgram ignores. Call it between draws: a State in use would still take the
// deleted program for the current one.
void GlReplay::dropPrograms() {
  for (auto& [k, p] : programs_) glDeleteProgram(p.id);
  programs_.clear();
}

// Acts on the texture bound to the active unit. GL's default minifying filter wants mipmaps, and a
// texture without them would sample as black, so the filter has to be set.
void GlReplay::setSampling(GLint wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Links one variant per set of flags and keeps it. A failed link is kept as well, with id 0, so
// the warning appears once and not every frame.
const GlReplay::Program& GlReplay::program(int flags) {
  auto it = programs_.find(flags);
  if (it != programs_.end()) return it->second;
  std::string defs = "#version 300 es\n";
  if (flags & FrameCommands::kMask) defs += "#define MASK 1\n";
  if (flags & FrameCommands::kWipe) defs += "#define WIPE 1\n";
  if (flags & FrameCommands::kGrad) defs += "#define GRAD 1\n";
  const GLuint vs = compile(console_, GL_VERTEX_SHADER, kVertexShader);
  const GLuint fs = compile(console_, GL_FRAGMENT_SHADER, defs + kFragmentShader);
  Program p;
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  // The shaders are only marked here: GL frees them when the program they are attached to goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    console_.fault("WARNING: shader program does not link");
    glDeleteProgram(p.id);
    p.id = 0;
  } else {
    // A variant lacks the uniforms its defines leave out. Their location is then -1, which the
    // glUniform calls ignore, so one list serves all variants.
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
    // Sampler units are stored in the program, so setting them once is enough: pictures on unit 0,
    // masks on unit 1. This changes the current program, which is why useProgram in replay() calls
    // program() before it compares and binds.
    glUseProgram(p.id);
    glUniform1i(p.tex, 0);
    glUniform1i(p.mask, 1);
  }
  return programs_[flags] = p;
}

// Joins the index lists of all commands into one buffer and notes in first_ where each begins:
// lists of 6, none and 9 indices start at 0, 6 and 6. Commands without a list draw from the shared
// quad pattern instead. Must run before replay(), with the same frame, as replay() reads first_.
void GlReplay::send(FrameCommands& frame) {
  idx_.clear();
  first_.resize(frame.cmds.size());
  uint32_t quadsUsed = 0;
  for (size_t i = 0; i < frame.cmds.size(); ++i) {
    const Cmd& c = frame.cmds[i];
    first_[i] = static_cast<uint32_t>(idx_.size());
    if (c.list < 0) {
      // quadFrom counts vertices, four to a quad: 3 quads from vertex 8 need a pattern of 8 / 4 +
      // 3 = 5 quads.
      if (c.quads) quadsUsed = std::max(quadsUsed, c.quadFrom / 4 + c.quads);
      continue;
    }
    const PodBuffer<uint32_t>& l = frame.lists[static_cast<size_t>(c.list)];
    if (l.size()) std::memcpy(idx_.grow(l.size()), l.data(), l.size() * sizeof(uint32_t));
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  upload(GL_ARRAY_BUFFER, vboBytes_, frame.verts.data(), frame.verts.size() * sizeof(Vertex));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  upload(GL_ELEMENT_ARRAY_BUFFER, iboBytes_, idx_.data(), idx_.size() * sizeof(uint32_t));
  if (quadsUsed > quadCapacity_) {
    // The quad pattern, made again only when a frame draws more quads than it holds.
    quadCapacity_ = std::max(quadsUsed, std::max<uint32_t>(quadCapacity_ * 2, 4096));
    std::vector<uint32_t> pattern(size_t(quadCapacity_) * 6);
    // Two triangles per quad, sharing the diagonal between its corners 0 and 2: quad 1 gets 4, 5,
    // 6, 6, 7, 4.
    for (uint32_t q = 0; q < quadCapacity_; ++q) {
      uint32_t* p = &pattern[size_t(q) * 6];
      p[0] = q * 4, p[1] = q * 4 + 1, p[2] = q * 4 + 2, p[3] = q * 4 + 2, p[4] = q * 4 + 3, p[5] = q * 4;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pattern.size() * sizeof(uint32_t)),
                 pattern.data(), GL_STATIC_DRAW);
    // The frame's own index buffer goes back in place of the pattern just filled.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  }
}

// One store kept for every frame, made anew only when a frame outgrows it: a new store is cleared by the
// driver, which for a frame of thousands of sprites costs as much as building it. The data go at its
// start, where Mesa's GL thread hands a large upload straight to the driver, which copies it once (after
// the thread has run what it had queued); anywhere else it copies one twice, through fresh memory of its
// own. Writing through a mapping instead makes that thread wait on every map, after which it stops taking
// the driver's work off this thread.
void GlReplay::upload(GLenum target, size_t& capacity, const void* data, size_t bytes) {
  // Growing at least twofold keeps new stores rare: with 1000 bytes held, 1200 asks for 2000 and
  // 5000 asks for 5000. `capacity` must belong to the buffer bound at `target`.
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// What GL holds between commands, so that each is only told what differs.
struct GlReplay::State {
  struct Target {
    GLuint fbo;
    int w, h;
  };
  // The bottom entry is the frame's own target and is never popped; the top is the one being drawn
  // to, so canvases can nest.
  std::vector<Target> stack;
  int drawCalls = 0;
  // These start at values no command asks for, so the first draw sets everything. A stencil of -1
  // means unknown.
  int program = -2, blend = -1, stencil = -1, extra = -2;
  bool scissor = false;
  // The last box sent to GL. It stays valid while the scissor test is off, because GL keeps the
  // box.
  int sc[4] = {-1, -1, -1, -1};
  GLuint tex = 0;
  GLuint indices = 0;  // the index buffer bound, the frame's or the quad pattern
  // Goes up each time a target is bound. projSet holds, for each program, the value at which its
  // uProj was last set; a missing entry reads 0, which never matches.
  uint64_t projGen = 1;
  std::unordered_map<int, uint64_t> projSet;
  bool check = false;  // a check of the picture: covered draws too, canvases left as they are

  // Switching off the scissor test matters beyond drawing: glClear obeys it, and a canvas cleared
  // under the previous target's box would keep old pixels outside it.
  void bindTarget() {
    const Target& t = stack.back();
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.w, t.h);
    ++projGen;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    scissor = false;
    stencil = 0;
  }
  void bindIndices(GLuint ibo) {
    if (ibo == indices) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    indices = ibo;
  }
  // `box` is in GL's coordinates, y upwards, and is not read when `on` is false.
  void setScissor(bool on, const int box[4]) {
    if (on != scissor) {
      if (on)
        glEnable(GL_SCISSOR_TEST);
      else
        glDisable(GL_SCISSOR_TEST);
      scissor = on;
    }
    if (on && (sc[0] != box[0] || sc[1] != box[1] || sc[2] != box[2] || sc[3] != box[3])) {
      glScissor(box[0], box[1], box[2], box[3]);
      std::copy(box, box + 4, sc);
    }
  }
};

// Runs commands [begin, end) against what `st` knows of GL. `rect`, in y-down pixels of the
// frame's target, limits drawing to one damaged rectangle; null draws everything. `hidingFirst`
// says that command `begin` hides the whole rectangle and can be drawn without blending.
void GlReplay::replay(State& st, const FrameCommands& frame, size_t begin, size_t end, const PixelRect* rect,
                      bool hidingFirst) {
  auto useProgram = [&](int flags) -> const Program& {
    const Program& p = program(flags);
    if (st.program != flags) {
      glUseProgram(p.id);
      st.program = flags;
    }
    // Uniforms belong to a program, not to the context, so every program needs the new projection
    // after a change of target, but only once it is used.
    if (st.projSet[flags] != st.projGen) {
      const State::Target& t = st.stack.back();
      glUniform4f(p.proj, 2.0f / static_cast<float>(t.w), -2.0f / static_cast<float>(t.h), -1.0f, 1.0f);
      st.projSet[flags] = st.projGen;
    }
    return p;
  };
  // The scissor a command is drawn with: its own clip, and within `rect` when drawing only there. False
  // when nothing of it is left to draw.
  const int targetH = st.stack.front().h;
  auto clipOf = [&](const Cmd& c, int box[4]) {
    // The command's own box passes through unchanged; callers switch the scissor on only if the
    // command has one.
    if (!rect) {
      box[0] = c.sx, box[1] = c.sy, box[2] = c.sw, box[3] = c.sh;
      return true;
    }
    PixelRect r = *rect;
    // The command's clip has y upwards and `rect` downwards. In a target 100 high, a clip at sy 10
    // with height 20 starts at 100 - 30 = 70 from the top.
    if (c.scissor) r = r.intersected({c.sx, targetH - (c.sy + c.sh), c.sw, c.sh});
    const Bounds& b = c.box;
    // Drops draws whose bounds miss the rectangle by more than a pixel: for x 100 and width 50,
    // those ending before 99 or starting after 151. Inverted bounds say nothing about the extent,
    // so such a draw is kept.
    if (c.op == Cmd::Draw && b.xMin <= b.xMax && b.yMin <= b.yMax &&
        (b.xMax < static_cast<float>(r.x) - 1 || b.xMin > static_cast<float>(r.x + r.w) + 1 ||
         b.yMax < static_cast<float>(r.y) - 1 || b.yMin > static_cast<float>(r.y + r.h) + 1))
      return false;
    if (r.empty()) return false;
    box[0] = r.x, box[1] = targetH - (r.y + r.h), box[2] = r.w, box[3] = r.h;
    return true;
  };
  // Level n lets through only pixels inside all n nested clips, which the StencilIn commands have
  // counted up to n. Level 0 means no clip, so the test is off.
  auto setStencilTest = [&](int level) {
    if (level == st.stencil) return;
    if (level > 0) {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GL_EQUAL, level, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else {
      glDisable(GL_STENCIL_TEST);
    }
    st.stencil = level;
  };
  for (size_t i = begin; i < end; ++i) {
    const Cmd& c = frame.cmds[i];
    const auto count = static_cast<uint32_t>(frame.indexCount(c));
    const uint32_t at = first_[i];
    int box[4];
    switch (c.op) {
      case Cmd::BeginTarget: {
        if (rect || st.check) {
          // Canvases were drawn before the rectangles (or, for a check, by the frame itself): skip to
          // the matching end.
          for (int depth = 0; i < end; ++i) {
            if (frame.cmds[i].op == Cmd::BeginTarget) ++depth;
            if (frame.cmds[i].op == Cmd::EndTarget && --depth == 0) break;
          }
          break;
        }
        st.stack.push_back({c.fbo, c.tw, c.th});
        st.bindTarget();
        if (c.clear) {
          glClearColor(c.cc[0], c.cc[1], c.cc[2], c.cc[3]);
          glClearStencil(0);
          glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        break;
      }
      // Binding again restores the outer target's viewport and has its projection sent anew.
      case Cmd::EndTarget:
        if (st.stack.size() > 1) st.stack.pop_back();
        st.bindTarget();
        break;
      // StencilIn raises to c.stencil only pixels at the level below, so a clip of level 2 counts
      // only where level 1 already holds, and overlapping triangles cannot raise a pixel twice.
      // StencilOut lowers the same level by one, undoing it.
      case Cmd::StencilIn:
      case Cmd::StencilOut: {
        if (!clipOf(c, box)) break;
        st.setScissor(rect || c.scissor, box);
        useProgram(0);
        glEnable(GL_STENCIL_TEST);
        // The shape goes into the stencil alone and must leave no colour; the mask is opened again
        // right after the draw.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        if (c.op == Cmd::StencilIn) {
          glStencilFunc(GL_EQUAL, c.stencil - 1, 0xFF);
          glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        } else {
          glStencilFunc(GL_EQUAL, c.stencil, 0xFF);
          glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        }
        st.bindIndices(ibo_);
        drawRange(at, count);
        ++st.drawCalls;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The stencil function was changed behind setStencilTest's back, so the next draw must set
        // it again.
        st.stencil = -1;
        break;
      }
      case Cmd::Draw: {
        if (count == 0 || (c.covered && !st.check) || !clipOf(c, box)) break;
        st.setScissor(rect || c.scissor, box);
        setStencilTest(c.stencil);
        const Program& p = useProgram(c.flags);
        // Normal blending at alpha 1 replaces what lay there: the same pixels as no blending at all.
        const uint8_t blend = hidingFirst && i == begin ? uint8_t(FrameCommands::kOpaque) : c.blend;
        if (blend != st.blend) {
          applyBlend(blend);
          st.blend = blend;
        }
        // The values stay in the program, so a run of draws sharing one extra sends them once.
        // Must come after useProgram, as glUniform writes to the current program.
        if (c.extra != st.extra && c.extra >= 0) {
          const FrameCommands::Extra& e = frame.extras[static_cast<size_t>(c.extra)];
          if (e.flags & FrameCommands::kMask) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, e.maskTex);
            // Back to unit 0, where the picture binding below expects to be.
            glActiveTexture(GL_TEXTURE0);
            glUniform3fv(p.maskU, 1, e.mask.x);
            glUniform3fv(p.maskV, 1, e.mask.y);
          }
          if (e.flags & (FrameCommands::kWipe | FrameCommands::kGrad)) {
            glUniform3fv(p.localX, 1, e.local.x);
            glUniform3fv(p.localY, 1, e.local.y);
            glUniform2fv(p.size, 1, e.size);
          }
          if (e.flags & FrameCommands::kWipe) {
            glUniform4fv(p.wipe, 1, e.wipe);
            glUniform2fv(p.wipe2, 1, e.wipe2);
          }
          if (e.flags & FrameCommands::kGrad) {
            glUniform4fv(p.gIn, 1, e.gIn);
            glUniform4fv(p.gOut, 1, e.gOut);
            glUniform4fv(p.gGeom, 1, e.gGeom);
          }
        }
        // Recorded for plain draws (-1) too, so an extra used again after one is sent again.
        st.extra = c.extra;
        if (c.tex != st.tex) {
          glBindTexture(GL_TEXTURE_2D, c.tex);
          st.tex = c.tex;
        }
        st.bindIndices(c.list < 0 ? quadIbo_ : ibo_);
        // Vertex 8 begins quad 2, whose six indices start at 12 in the pattern; `at` means
        // something only for commands with a list.
        drawRange(c.list < 0 ? c.quadFrom / 4 * 6 : at, count);
        ++st.drawCalls;
        break;
      }
    }
  }
}

// Draws the frame into `fbo` and returns the number of draw calls. Without `only` the target is
// cleared and drawn whole; with it, only those rectangles change, and `from` may name for each the
// command to start at. An empty `only` still draws the canvases.
int GlReplay::draw(FrameCommands& frame, GLuint fbo, int w, int h, const float clear[4],
                   const std::vector<PixelRect>* only, bool check, const std::vector<uint32_t>* from) {
  send(frame);
  State st;
  st.check = check && !only;
  st.stack.push_back({fbo, w, h});
  // State assumes these settings, so they are made certain whatever ran on the context before.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  st.bindTarget();
  glBindVertexArray(vao_);
  // vao_ remembers the index buffer of its last use, possibly the quad pattern, so the binding
  // counts as unknown and is made again.
  st.indices = 0;
  st.bindIndices(ibo_);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glClearStencil(0);
  if (!only) {
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    replay(st, frame, 0, frame.cmds.size(), nullptr);
  } else {
    // Canvases first, whole: what the screen's draws show of them is the same wherever they are cut.
    for (size_t i = 0; i < frame.cmds.size(); ++i) {
      if (frame.cmds[i].op != Cmd::BeginTarget) continue;
      size_t j = i;
      for (int depth = 0; j < frame.cmds.size(); ++j) {
        if (frame.cmds[j].op == Cmd::BeginTarget) ++depth;
        if (frame.cmds[j].op == Cmd::EndTarget && --depth == 0) break;
      }
      // Covers an outermost target with those nested in it. If no matching end is found, j is the
      // command count and the range stops there.
      replay(st, frame, i, std::min(j + 1, frame.cmds.size()), nullptr);
      i = j;
    }
    // A rectangle an opaque picture covers needs no clearing: the picture writes all of it. The stencil
    // is only cleared for frames that clip with it.
    std::vector<PixelRect> covers;
    bool stencil = false;
    std::vector<uint32_t> screen;
    DamageTracker::screenCommands(frame, screen);
    for (const uint32_t i : screen) {
      const Cmd& c = frame.cmds[i];
      stencil = stencil || c.op == Cmd::StencilIn;
      // Kept one by one: a rectangle skips its clear only if a single cover contains it, not if
      // two cover half each.
      if (const PixelRect r = DamageTracker::coverOf(frame, c, w, h); !r.empty()) covers.push_back(r);
    }
    for (size_t k = 0; k < only->size(); ++k) {
      const PixelRect& r = (*only)[k];
      // What lies under a draw that hides the whole rectangle is not drawn there.
      const uint32_t first = from && k < from->size() ? (*from)[k] : DamageTracker::kNone;
      // Flipped for GL: in a target 100 high, y 10 with height 20 becomes 70. The scissor confines
      // the clear below to this rectangle.
      const int box[4] = {r.x, h - (r.y + r.h), r.w, r.h};
      st.setScissor(true, box);
      GLbitfield what = stencil ? GL_STENCIL_BUFFER_BIT : 0;
      if (first == DamageTracker::kNone &&
          std::none_of(covers.begin(), covers.end(), [&](const PixelRect& c) { return r.inside(c); }))
        what |= GL_COLOR_BUFFER_BIT;
      // Set again for each rectangle, since a canvas drawn before may have left its own clear
      // colour.
      glClearColor(clear[0], clear[1], clear[2], clear[3]);
      if (what) glClear(what);
      if (first == DamageTracker::kNone)
        replay(st, frame, 0, frame.cmds.size(), &r);
      else
        replay(st, frame, first, frame.cmds.size(), &r, true);
    }
  }
  // Unbound so that index buffers bound by other code do not end up in vao_.
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  return st.drawCalls;
}

}  // namespace eng
