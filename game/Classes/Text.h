// Styled texts: a main text with a soft shadow and an optional glossy overlay, as one group.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Value.h"
#include "engine/display/Group.h"
#include "engine/display/Snapshot.h"
#include "engine/display/Text.h"

namespace game {

class Game;

// What a caller may give; absent fields take the defaults.
struct TextStyleRecord {
  std::optional<std::string> font;        // "Roboto-Bold.ttf"
  std::optional<float> ax, ay;            // 0, 0
  std::optional<bool> shadow;             // true
  std::optional<float> shadowX, shadowY;  // 1, 1
  std::optional<bool> gradient;           // off
  std::string color;                      // hex text for hex2rgb
};

class StyledText : public eng::Group {
 public:
  void setTextColor(const std::string& hex);
  // The main text and its shadow; the gloss keeps the first text.
  void setText(const std::string& text);
  void setText(const eng::Value& text) { setText(text.toString()); }
  void setText(const char* text) { setText(std::string(text)); }

  const std::shared_ptr<eng::Text>& mainText() const { return main_; }
  const std::shared_ptr<eng::Text>& shadowText() const { return shadow_; }
  const std::shared_ptr<eng::Snapshot>& gloss() const { return gloss_; }

 private:
  friend struct StyledTextMaker;
  std::shared_ptr<eng::Text> main_, shadow_;
  std::shared_ptr<eng::Snapshot> gloss_;
};

namespace Text {
// The style is read, never written: one record may serve many texts.
std::shared_ptr<StyledText> renderWithStyle(Game& g, const std::string& text, float size,
                                            const TextStyleRecord& style);
// Numbers and other values are shown in their text form.
std::shared_ptr<StyledText> renderWithStyle(Game& g, const eng::Value& text, float size,
                                            const TextStyleRecord& style);
inline std::shared_ptr<StyledText> renderWithStyle(Game& g, const char* text, float size,
                                                   const TextStyleRecord& style) {
  return renderWithStyle(g, std::string(text), size, style);
}
}  // namespace Text

}  // namespace game
