// The GL replay of a frame's commands.
#include "engine/render/GlReplay.h"

#include <string>
#include <vector>

#include "engine/core/Console.h"

namespace eng {

namespace {

using Cmd = FrameCommands::Cmd;
using Vertex = FrameCommands::Vertex;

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

void drawRange(uint32_t first, uint32_t count) {
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 4));
}

}  // namespace

GlReplay::GlReplay(Console& console) : console_(console) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
  glBindVertexArray(0);
  ready_ = program(0).id != 0;
}

GlReplay::~GlReplay() {
  for (auto& [k, p] : programs_) glDeleteProgram(p.id);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
}

void GlReplay::setSampling(GLint wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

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
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    console_.fault("WARNING: shader program does not link");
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
  return programs_[flags] = p;
}

void GlReplay::send(FrameCommands& frame) {
  idx_.clear();
  for (const Cmd& c : frame.cmds) {
    if (c.list < 0) continue;
    const PodBuffer<uint32_t>& l = frame.lists[static_cast<size_t>(c.list)];
    if (l.size()) std::memcpy(idx_.grow(l.size()), l.data(), l.size() * sizeof(uint32_t));
  }
  const size_t vb = frame.verts.size() * sizeof(Vertex), ib = idx_.size() * sizeof(uint32_t);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // A fresh store each frame: the driver need not wait for the previous frame's draws.
  if (vb > vboBytes_) vboBytes_ = std::max(vb, vboBytes_ * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), frame.verts.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  if (ib > iboBytes_) iboBytes_ = std::max(ib, iboBytes_ * 2);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), idx_.data());
}

int GlReplay::draw(FrameCommands& frame, GLuint fbo0, int w0, int h0) {
  send(frame);
  struct T {
    GLuint fbo;
    int w, h;
  };
  std::vector<T> stack{{fbo0, w0, h0}};
  int drawCalls = 0;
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
  glBindVertexArray(vao_);
  uint32_t first = 0;
  for (const Cmd& c : frame.cmds) {
    const auto count = static_cast<uint32_t>(frame.indexCount(c));
    const uint32_t at = first;
    first += count;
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
        drawRange(at, count);
        ++drawCalls;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        curStencil = -1;
        break;
      }
      case Cmd::Draw: {
        if (count == 0) break;
        setClip(c, false);
        const Program& p = useProgram(c.flags);
        if (c.blend != curBlend) {
          applyBlend(c.blend);
          curBlend = c.blend;
        }
        if (c.extra != curExtra && c.extra >= 0) {
          const FrameCommands::Extra& e = frame.extras[static_cast<size_t>(c.extra)];
          if (e.flags & FrameCommands::kMask) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, e.maskTex);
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
        curExtra = c.extra;
        if (c.tex != curTex) {
          glBindTexture(GL_TEXTURE_2D, c.tex);
          curTex = c.tex;
        }
        drawRange(at, count);
        ++drawCalls;
        break;
      }
    }
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  return drawCalls;
}

}  // namespace eng
