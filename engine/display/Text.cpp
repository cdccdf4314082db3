// Texts keep their measured size up to date as they change.
#include "engine/display/Text.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Code points, so CJK and Arabic count as one glyph each.
size_t glyphCount(const std::string& s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (C3 A9) counts once.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

TextSize FixedTextMeasurer::measure(const TextStyle& st) {
  const float glyphW = st.size * 0.55f, lineH = st.size * 1.2f;
  float maxW = 0;
  int lines = 0;
  size_t start = 0;
  const std::string& t = st.text;
  while (true) {
    const size_t nl = t.find('\n', start);
    const std::string line = t.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    float w = glyphW * static_cast<float>(glyphCount(line));
    // At size 20 a glyph is 11 wide: 25 glyphs make 275, which in a box of 100 gives ceil(2.75) =
    // 3 lines and a height of 72.
    if (st.boxWidth > 0 && w > st.boxWidth) {
      const int wraps = static_cast<int>(std::ceil(w / st.boxWidth));
      lines += wraps;
      w = st.boxWidth;
    } else {
      ++lines;
    }
    maxW = std::max(maxW, w);
    // The check comes after the line is counted, so an empty text, or the empty piece after a
    // final newline, still takes one line.
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  TextSize s{st.boxWidth > 0 ? st.boxWidth : maxW, lineH * static_cast<float>(lines)};
  if (maxW > 0) {
    s.inkTop = st.size * 0.25f;
    s.inkBottom = lineH * static_cast<float>(lines) - st.size * 0.2f;
  }
  // A given box height replaces the measured one, but the ink range still follows the lines.
  if (st.boxHeight > 0) s.height = st.boxHeight;
  return s;
}

Text::Text(TextStyle style, std::shared_ptr<TextMeasurer> measurer)
    : DisplayObject(Kind::Text), style_(std::move(style)), measurer_(std::move(measurer)) {
  fill = {0, 0, 0, 1};
  remeasure();
}

void Text::remeasure() {
  // Raised even when the new style equals the old one; only setText() returns early on no change.
  ++revision_;
  size_ = measurer_ ? measurer_->measure(style_) : FixedTextMeasurer().measure(style_);
}

void Text::setText(const std::string& t) {
  if (t == style_.text) return;
  style_.text = t;
  remeasure();
}
void Text::setFont(const std::string& f) {
  style_.font = f;
  remeasure();
}
void Text::setFontSize(float s) {
  style_.size = s;
  remeasure();
}
void Text::setAlign(TextAlign a) {
  style_.align = a;
  // The size is left as it was, but the revision must still move so that a cached drawing is made
  // again.
  ++revision_;
}
void Text::setBox(float w, float h) {
  style_.boxWidth = w;
  style_.boxHeight = h;
  remeasure();
}
float Text::width() const {
  return size_.width;
}
float Text::height() const {
  return size_.height;
}

}  // namespace eng
