// The performance meter's figures: last-interval frame rate, heap in use, texture memory.
#include "game/common/comp_performance_watch.h"

#include <malloc.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/core/Console.h"
#include "game/Game.h"

namespace game {

namespace comp_performance_watch {

// Measures heap use, texture memory and the last frame interval, and writes them as three text
// lines. The frame handler calls update, which counts frames and, when a counter wraps to zero,
// reads that figure's source and sets its text. Figures pass through formatFigure, which checks
// the format string before snprintf sees it. The options can change while the meter runs, apart
// from the rounding mode, which is copied at construction.
double heapInUseBytes() {
  const struct mallinfo2 mi = mallinfo2();
  // Blocks the allocator maps directly are counted in hblkhd and not in uordblks, so large
  // allocations would be missing without the sum.
  const double used = static_cast<double>(mi.uordblks) + static_cast<double>(mi.hblkhd);
  if (used > 0) return used;
  std::ifstream statm("/proc/self/statm");
  double size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
  if (!(statm >> size >> resident >> shared >> text >> lib >> data)) return 0;
  // The sixth statm field counts pages, not bytes: 500 pages of 4096 bytes give 2,048,000.
  return data * static_cast<double>(sysconf(_SC_PAGESIZE));
}

namespace {
// One %-conversion of a floating number with flags, a width and a precision of at most two digits each,
// and "%%" anywhere: nothing a caller's text could turn into a read of a missing argument.
bool isSingleFloatFormat(const std::string& f) {
  int conversions = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%') continue;
    if (i + 1 < f.size() && f[i + 1] == '%') {
      ++i;
      continue;
    }
    ++i;
    while (i < f.size() && (f[i] == '-' || f[i] == '+' || f[i] == ' ' || f[i] == '#' || f[i] == '0')) ++i;
    auto digits = [&] {
      size_t n = 0;
      while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) ++i, ++n;
      return n;
    };
    // Longer widths are refused before printing. A star or a length letter is refused further
    // down, since neither is a digit nor one of the accepted conversion letters.
    if (digits() > 2) return false;
    if (i < f.size() && f[i] == '.') {
      ++i;
      if (digits() > 2) return false;
    }
    // A lone percent sign at the end of the text lands here.
    if (i >= f.size()) return false;
    const char c = f[i];
    if (c != 'f' && c != 'F' && c != 'e' && c != 'E' && c != 'g' && c != 'G') return false;
    ++conversions;
  }
  // Plain text counts 0 and "%.1f of %.1f" counts 2, so both are refused: exactly one argument is
  // passed.
  return conversions == 1;
}

std::string apply(const char* format, double value) {
  char buf[160];
  // Longer output is cut to 159 characters and a terminator; a negative result means an encoding
  // error and gives empty text.
  const int n = std::snprintf(buf, sizeof buf, format, value);
  return n < 0 ? std::string() : std::string(buf);
}
}  // namespace

// The fallback goes to snprintf unchecked, so callers must pass a valid format for one double. A
// refused format writes its console line at every call, not just the first.
std::string formatFigure(eng::Console& console, const std::string& format, double value,
                         const char* fallback) {
  if (isSingleFloatFormat(format)) return apply(format.c_str(), value);
  console.fault("performance meter: format \"" + format + "\" is not one number; using \"" + fallback + "\"");
  return apply(fallback, value);
}

}  // namespace comp_performance_watch

PerformanceWatch::PerformanceWatch(Game& g, const PerformanceOptions& o, Sources sources)
    : options(o), game_(g), sources_(std::move(sources)), roundMode_(o.fps.roundMode), life_(g.engine) {
  // Sources left empty get defaults here, so update can call both without a check.
  if (!sources_.heapBytes) sources_.heapBytes = comp_performance_watch::heapInUseBytes;
  if (!sources_.textureBytes) {
    eng::Engine* engine = &g.engine;
    sources_.textureBytes = [engine] {
      const auto* r = engine->renderer();
      return r ? static_cast<double>(r->textureBytes()) : 0.0;
    };
  }
  prevMs_ = g.engine.nowMs();
}

// With "nearest", 44 gives floor(1.97) = 1 and so 30, while 46 gives 60. An unknown mode leaves
// the quotient unrounded, which returns the rate as it came.
double PerformanceWatch::snap(double rate) const {
  const auto& f = options.fps;
  if (!f.multipleOf30 || (f.ignoreMultipleUnder30 && rate < 30)) return rate;
  double q = rate / 30;
  if (roundMode_ == "down")
    q = std::floor(q);
  else if (roundMode_ == "up")
    q = std::ceil(q);
  else if (roundMode_ == "nearest")
    q = std::floor(q + 0.5);
  return 30 * q;
}

void PerformanceWatch::update() {
  using comp_performance_watch::formatFigure;
  // With a delay of 20 the counter reaches 0 on the 20th update. The lower bound of 1 prevents a
  // modulo by zero.
  memCount_ = (memCount_ + 1) % std::max(1, options.memory.countDelay);
  fpsCount_ = (fpsCount_ + 1) % std::max(1, options.fps.countDelay);
  const double now = game_.engine.nowMs();

  if (memCount_ == 0) {
    // 5,242,880 bytes become 5120 Kb, or 5.12 with useMB.
    double figure = sources_.heapBytes() / 1024;
    if (options.memory.useMB) figure *= 0.001;
    memText->setText("MEM: " + formatFigure(game_.console(), options.memory.string, figure, "%0.02f") +
                     (options.memory.useMB ? " Mb" : " Kb"));
    texText->setText(
        formatFigure(game_.console(), "TEX: %.1f MB", sources_.textureBytes() / 1000000, "%.1f"));
  }

  if (fpsCount_ == 0) {
    // Two frames at one instant have no finite rate; it is never divided out.
    const double interval = now - prevMs_;
    double rate = interval > 0 ? 1000 / interval : std::numeric_limits<double>::infinity();
    // An infinite rate becomes 60 here; without the cap it stays infinite and the old text is
    // kept.
    if (options.fps.capAt60 && rate > 60) rate = 60;
    if (std::isfinite(rate))
      fpsText->setText("FPS: " + formatFigure(game_.console(), options.fps.string, snap(rate), "%.02f"));
  }

  // Stored on every frame, also when no text changes, so the rate covers one frame and not the
  // whole delay.
  prevMs_ = now;
  toFront();
}

struct PerformanceWatchMaker {
  // The meter has no stop of its own: its frame handler goes when the meter is removed, or with the game.
  static void run(Game& g, const std::shared_ptr<PerformanceWatch>& m) {
    m->life_.endWith(m);
    m->life_.onFrame([raw = m.get()](const eng::FrameEvent&) { raw->update(); });
    // A weak pointer, so the shutdown hook doesn't keep a removed meter alive.
    const std::weak_ptr<PerformanceWatch> weak = m;
    g.atShutdown([weak] {
      if (auto self = weak.lock()) self->life_.end();
    });
  }

  static void build(Game& g, PerformanceWatch& m) {
    auto& d = g.engine.display();
    const auto& s = g.engine.screen();
    const float bw = 0.2f * s.contentWidth(), bh = 0.055f * s.contentHeight();
    m.background = d.makeRoundedRect(&m, s.originX(), s.originY(), bw, bh, 0.06f * s.contentWidth() / 4);
    m.background->anchorX = m.background->anchorY = 0;
    m.background->setFillColor(0, 0, 0, 0);

    const float size = 0.075f * bw;
    const float left = s.originX() + 0.1f * bw;
    auto line = [&](const std::string& text, float top) {
      auto t = d.makeText(&m, text, left, top, "Courier New Bold", size);
      t->anchorX = t->anchorY = 0;
      t->setTextColor(0, 0, 0);
      return t;
    };
    using comp_performance_watch::formatFigure;
    // Until the first refresh this shows the configured rate, not a measured one.
    m.fpsText =
        line("FPS: " + formatFigure(g.console(), m.options.fps.string, g.engine.config().fps, "%.02f"),
             s.originY());
    m.memText = line("MEM: 0.00", m.fpsText->y + 0.75f * m.fpsText->height());
    m.texText = line("TEX: 0.00", m.memText->y + 0.75f * m.memText->height());
  }
};

namespace comp_performance_watch {

std::shared_ptr<PerformanceWatch> create(Game& g, const PerformanceOptions& options,
                                         PerformanceWatch::Sources sources) {
  auto m = std::make_shared<PerformanceWatch>(g, options, std::move(sources));
  g.engine.stage().insert(m);
  PerformanceWatchMaker::build(g, *m);
  // Comes last because update writes to the texts that build creates.
  PerformanceWatchMaker::run(g, m);
  return m;
}

}  // namespace comp_performance_watch
}  // namespace game
