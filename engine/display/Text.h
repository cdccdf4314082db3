// Texts: a string in a font at a size, optionally wrapped in a box with an alignment.
#pragma once
#include <memory>
#include <string>

#include "engine/display/Object.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  std::string text;
  std::string font;  // a font name the game uses ("Roboto-Bold.ttf", "arial" ...) or empty for the default
  float size = 14;
  float boxWidth = 0;  // 0: one line, no wrapping
  float boxHeight = 0;
  TextAlign align = TextAlign::Left;
};

struct TextSize {
  float width = 0, height = 0;
  // Where the letters' ink begins and ends, down from the top of the text: a line of a script whose font
  // has tall lines (Arabic, CJK) holds its ink far from the line's middle, so a text is centred on a band
  // by these, not by its height. Both 0 when nothing is drawn.
  float inkTop = 0, inkBottom = 0;
};

// Measures texts in content units. The renderer's font library implements it with real fonts; tests
// without fonts use the fixed metrics below.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual TextSize measure(const TextStyle& style) = 0;
  // The pixels per content unit texts are drawn at; a measurer whose fonts do not scale linearly (hinted
  // glyphs, whole pixel sizes) lays texts out at that density, so what it measures is what is drawn.
  virtual void setPixelScale(float) {}
};

// Every glyph 0.55 of the size wide, lines 1.2 of the size high.
class FixedTextMeasurer : public TextMeasurer {
 public:
  TextSize measure(const TextStyle& style) override;
};

class Text : public DisplayObject {
 public:
  Text(TextStyle style, std::shared_ptr<TextMeasurer> measurer);
  const TextStyle& style() const { return style_; }
  const std::string& text() const { return style_.text; }
  void setText(const std::string& t);
  void setFont(const std::string& font);
  void setFontSize(float size);
  void setAlign(TextAlign a);
  void setBox(float w, float h);
  void setTextColor(float r, float g, float b, float a = 1) { setFillColor(r, g, b, a); }
  float width() const override;
  float height() const override;
  float inkTop() const { return size_.inkTop; }
  float inkBottom() const { return size_.inkBottom; }
  void setSize(float, float) override {}
  // Changes every time the text or its style changes, so a renderer can cache what it drew.
  uint64_t revision() const { return revision_; }

 private:
  void remeasure();
  TextStyle style_;
  std::shared_ptr<TextMeasurer> measurer_;
  TextSize size_;
  uint64_t revision_ = 0;
};

}  // namespace eng
