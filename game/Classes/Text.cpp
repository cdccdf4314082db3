// Styled texts with shadow and gloss.
#include "game/Classes/Text.h"

#include "game/Game.h"

namespace game {

namespace {
// Builds each text as one group stacked from shadow through main text to gloss, and keeps the
// parts so that colour and wording can change later. Both `renderWithStyle` forms here end in
// `StyledTextMaker::make`. A part the style did not ask for stays null, so the setters test before
// use.
constexpr const char* kDefaultFont = "Roboto-Bold.ttf";
constexpr const char* kGradientPicture = "Assets/Images/fx/gradient_overlay.png";
}  // namespace

// A friend of `StyledText`, so it can fill the private parts.
struct StyledTextMaker {
  static std::shared_ptr<StyledText> make(Game& g, const std::string& text, float size,
                                          const TextStyleRecord& style) {
    auto& d = g.engine.display();
    auto& rnd = g.engine.random();
    const std::string font = style.font.value_or(kDefaultFont);
    // `ay` counts only together with `ax`: a style with `ay` alone gets 0 for both.
    const float ax = style.ax.value_or(0), ay = style.ax ? style.ay.value_or(0) : 0;
    const bool shadow = style.shadow.value_or(true);
    const float sx = style.shadowX.value_or(1), sy = style.shadowY.value_or(1);
    const bool gradient = style.gradient.value_or(false);
    const auto rgb = hex2rgb(style.color);

    auto group = std::make_shared<StyledText>();
    d.stage().insert(group);  // like every made object, at the top level until the caller moves it
    eng::TextStyle ts;
    ts.text = text;
    ts.font = font;
    ts.size = size;
    // Called a second time for a glossy text, because the first one moves into the canvas.
    auto mk = [&] {
      auto t = std::make_shared<eng::Text>(ts, d.measurer());
      t->setTextColor(rgb[0], rgb[1], rgb[2]);
      return t;
    };
    auto main = mk();
    main->anchorX = ax;
    main->anchorY = ay;

    if (gradient) {
      const float w = main->width(), h = main->height();
      auto canvas = std::make_shared<eng::Snapshot>(w, h);
      canvas->anchorX = 0.5f;
      canvas->anchorY = 1;
      canvas->x = -0.25f;
      canvas->y = -0.25f;
      // Centred on the canvas, so the gloss lies over the letters whatever the style's anchor.
      main->anchorX = main->anchorY = 0.5f;
      canvas->canvas()->insert(main);
      // The shift moves the left edge between -190 and -130, so letters within 130 of the centre
      // are covered at any draw.
      if (auto over = d.makeImage(canvas->canvas().get(), kGradientPicture, 320, 320)) {
        over->anchorX = over->anchorY = 0;
        over->x = -160.0f + static_cast<float>(rnd.intIn(-30, 30));
        over->y = -160.0f + static_cast<float>(rnd.intIn(-30, 30));
        // Source-in keeps the picture only where the canvas already has letters, so the text must
        // be inserted first.
        over->blendMode = eng::BlendMode::SrcIn;
      }
      canvas->blendMode = eng::BlendMode::Add;
      canvas->alpha = 0.5f;
      canvas->invalidate(true);
      group->gloss_ = canvas;
      main = mk();
      main->anchorX = main->anchorY = 0;
      // Puts the text over the box of the canvas, which is anchored at its bottom centre: a 100 by
      // 40 text starts at -50, -40. With the gloss on, the style's `ax` and `ay` therefore have no
      // effect.
      main->x = -w / 2;
      main->y = -h;
    }
    if (shadow) {
      auto sh = std::make_shared<eng::Text>(ts, d.measurer());
      sh->setTextColor(0, 0, 0);
      sh->alpha = 0.2f;
      // With the main text's own anchor, so the shadow stays under it when the gloss recentres the text.
      sh->anchorX = main->anchorX;
      sh->anchorY = main->anchorY;
      sh->x = main->x + sx;
      sh->y = main->y + sy;
      group->insert(sh);
      group->shadow_ = sh;
    }
    group->insert(main);
    group->main_ = main;
    // Inserted last, to lie above the letters it brightens.
    if (group->gloss_) group->insert(group->gloss_);
    return group;
  }
};

// The shadow stays black whatever the colour.
void StyledText::setTextColor(const std::string& hex) {
  const auto rgb = hex2rgb(hex);
  if (main_) main_->setTextColor(rgb[0], rgb[1], rgb[2]);
}

void StyledText::setText(const std::string& text) {
  if (main_) main_->setText(text);
  if (shadow_) shadow_->setText(text);
}

namespace Text {
std::shared_ptr<StyledText> renderWithStyle(Game& g, const std::string& text, float size,
                                            const TextStyleRecord& style) {
  return StyledTextMaker::make(g, text, size, style);
}
std::shared_ptr<StyledText> renderWithStyle(Game& g, const eng::Value& text, float size,
                                            const TextStyleRecord& style) {
  return StyledTextMaker::make(g, text.toString(), size, style);
}
}  // namespace Text

}  // namespace game
