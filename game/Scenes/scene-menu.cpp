// The puzzle menu: its slides from the generated table, the pop-ins, the mini-game icons and every choice.
#include "game/Scenes/scene-menu.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "engine/core/Console.h"
#include "engine/io/Json.h"
#include "engine/runtime/Scope.h"
#include "game/Ads.h"
#include "game/Classes/AnimalAnimation.h"
#include "game/Classes/Slider.h"
#include "game/Classes/Util/Director.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {

// Turns a table of positions into the pager's slides, hangs the mini-game icons on them and passes
// completed taps through one gate, claim(), before a scene change. create() builds in a fixed
// order: slides, icons, then the pager, whose jump events call show() on the slide reached.
// enter() and exit() are a pair: the back-key entry, the ad panel and the neighbouring slides are
// set up in the first and given up in the second. What must outlive a visit, the last slide and
// the icon places, sits in MenuGlobals, shared by successive SceneMenu objects.
constexpr const char* kTable = "Assets/Data/menu_slides.json";
constexpr const char* kSlidePicture = "Assets/Images/Puzzles/Menu/Slide";
constexpr const char* kAnimalFolder = "Assets/Images/Puzzles/Menu/";
constexpr float kSlideW = 662, kSlideH = 384;

// Takes a number or a text that is a number to its last character: "12.5" gives 12.5, while
// "12px", an empty text and "1e99", which overflows a float to infinity, give nothing.
std::optional<float> numberIn(const eng::Value& v) {
  if (v.isNumber()) return static_cast<float>(v.asNumber());
  if (!v.isText()) return std::nullopt;
  const std::string& s = v.asText();
  char* end = nullptr;
  const float f = std::strtof(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(f)) return std::nullopt;
  return f;
}

// A float of an icon: every 2000 ms a new spot near its home, for as long as the icon is in the view.
// The chain lives on the engine's transitions, so the menu's exit ends it.
void floatIcon(eng::Engine& e, const std::weak_ptr<eng::DisplayObject>& icon, float x0, float y0,
               std::optional<bool> inSine) {
  // The callback holds a weak pointer, so a pending move does not keep the icon alive; an icon
  // that is gone or removed ends the chain here.
  auto obj = icon.lock();
  if (!obj || obj->isRemoved()) return;
  eng::TransitionSpec t;
  // Offsets are taken from the fixed home x0, y0 and not from the current spot, so the icon cannot
  // drift away over many moves. The vertical range leans upward: 20 up, 10 down.
  t.x = x0 + static_cast<float>(e.random().intIn(-20, 20));
  t.y = y0 + static_cast<float>(e.random().intIn(-20, 10));
  t.timeMs = SceneMenu::kFloatMs;
  std::optional<bool> next;
  // With a value, the easing alternates from one move to the next, in then out; with none, the
  // transition's default easing stays for the whole chain.
  if (inSine) {
    t.easing = *inSine ? eng::Easing::InSine : eng::Easing::OutSine;
    next = !*inSine;
  }
  t.onComplete = [&e, icon, x0, y0, next] { floatIcon(e, icon, x0, y0, next); };
  e.to(obj, std::move(t));
}

// The shower's wiggle: a pause, then four turns, and again.
void wiggle(eng::Engine& e, const std::weak_ptr<eng::DisplayObject>& icon) {
  auto obj = icon.lock();
  if (!obj || obj->isRemoved()) return;
  static constexpr float kTurns[] = {-10, 10, -10, 0};
  for (size_t i = 0; i < std::size(kTurns); ++i) {
    eng::TransitionSpec t;
    t.rotation = kTurns[i];
    // The four turns are queued at once and spaced by their delays: they start at 2000, 2200, 2400
    // and 2600 ms and last 200 ms each, so one round takes 2800 ms.
    t.delayMs = 2000 + 200.0 * static_cast<double>(i);
    t.timeMs = 200;
    t.easing = eng::Easing::OutSine;
    // Only the last turn, back to 0, restarts the round; a restart from an earlier turn would
    // stack overlapping rounds on the same icon.
    if (i + 1 == std::size(kTurns)) t.onComplete = [&e, icon] { wiggle(e, icon); };
    e.to(obj, std::move(t));
  }
}

}  // namespace

// The bounds are uneven on purpose of the band names: 1.5 itself falls in "le1.5" and 1.9 itself
// in "ge1.9". The result is used as a key into the table's "overrides", so the texts must match
// the keys there.
std::string menuBand(double r) {
  if (r <= 1.5) return "le1.5";
  if (r < 1.9) return "1.5to1.9";
  return "ge1.9";
}

MenuSlides menuSlidesFrom(eng::Console& console, const eng::Value& data, const std::string& band) {
  const eng::Value& slides = data["slides"];
  // A wrong number of slides rejects the whole record, since slide numbers are positions in this
  // list. The empty result is what tells loadMenuSlides() to use the plain layout.
  if (!slides.isArray() || slides.size() != SceneMenu::kSlides) {
    console.fault(std::string(kTable) + ": \"slides\" is not a list of nine slides");
    return {};
  }
  MenuSlides out(SceneMenu::kSlides);
  for (size_t s = 0; s < slides.size(); ++s) {
    const eng::Value& list = slides.at(s);
    if (!list.isArray()) {
      console.fault(std::string(kTable) + ": slide " + std::to_string(s + 1) + " is not a list");
      // The slide stays in place but empty, so the slides after it keep their numbers.
      continue;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const eng::Value& a = list.at(i);
      const auto x = numberIn(a["x"]), y = numberIn(a["y"]), w = numberIn(a["w"]), h = numberIn(a["h"]);
      const std::string name = a["name"].asText(std::string());
      // The name makes a file path: only a plain name is taken.
      const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_';
      });
      if (!plain || !x || !y || !w || !h || *w <= 0 || *h <= 0) {
        console.fault(std::string(kTable) + ": entry " + std::to_string(i + 1) + " of slide " +
                      std::to_string(s + 1) + " is not {name, x, y, w, h}; left out");
        continue;
      }
      out[s].push_back({name, *x, *y, *w, *h});
    }
  }
  // Overrides are applied after the plain entries are read, because they look animals up by name
  // in `out`. They move an animal but leave its size alone.
  const eng::Value& overrides = data["overrides"][band];
  if (overrides.isArray()) {
    for (size_t i = 0; i < overrides.size(); ++i) {
      const eng::Value& o = overrides.at(i);
      // A missing slide number reads as 0, which the range check below refuses, as slides count
      // from 1.
      const int slide = o["slide"].asInt(0);
      const auto x = numberIn(o["x"]), y = numberIn(o["y"]);
      const std::string name = o["name"].asText(std::string());
      if (slide < 1 || slide > SceneMenu::kSlides || !x || !y) {
        console.fault(std::string(kTable) + ": override " + std::to_string(i + 1) + " of \"" + band +
                      "\" is not {slide, name, x, y}; left out");
        continue;
      }
      // A name that is not on the slide changes nothing and gives no console line. When two
      // overrides name the same animal, the later one wins.
      for (auto& p : out[static_cast<size_t>(slide - 1)])
        if (p.name == name) {
          p.x = *x;
          p.y = *y;
        }
    }
  }
  return out;
}

MenuSlides loadMenuSlides(Game& g, double aspectRatio) {
  const std::string path = g.engine.files().path(kTable, eng::Dir::Resource);
  const auto data = path.empty() ? std::nullopt : eng::json::decodeFile(g.console(), path);
  // Both failures end up as an empty list here, an unreadable file and a record of the wrong
  // shape; `data` then only picks the wording of the console line.
  MenuSlides slides = data ? menuSlidesFrom(g.console(), *data, menuBand(aspectRatio)) : MenuSlides{};
  if (slides.empty()) {
    g.console().fault(std::string(kTable) + (data ? " is no menu table" : ": no menu table") +
                      "; the menu shows a plain layout of the puzzle animals");
    return plainMenuSlides(g, aspectRatio);
  }
  return slides;
}

MenuSlides plainMenuSlides(Game& g, double aspectRatio) {
  // The groups add up to 45 animals; the list needs one count per slide.
  static constexpr size_t kPerSlide[SceneMenu::kSlides] = {6, 5, 5, 5, 5, 5, 5, 5, 4};
  const float W = g.engine.screen().contentWidth(), H = g.engine.screen().contentHeight();
  const bool narrow = aspectRatio <= 1.5;
  const float s = narrow ? 0.9f : 1.f;
  // The area the animals share, in the slide picture's own units from its centre: clear of the home
  // button above and the page dots below once the picture is fitted to the screen.
  constexpr float kLeft = -0.36f * kSlideW, kRight = 0.36f * kSlideW;
  constexpr float kTop = -0.28f * kSlideH, kBottom = 0.33f * kSlideH;
  MenuSlides out(SceneMenu::kSlides);
  size_t next = 0;
  for (size_t slide = 0; slide < SceneMenu::kSlides; ++slide) {
    // Takes what is left when the animal list is shorter than the groups need. The inner min keeps
    // the unsigned subtraction from wrapping below zero, and slides past the end come out empty.
    const size_t n = std::min(kPerSlide[slide], g.ganimals.size() - std::min(next, g.ganimals.size()));
    // The upper row gets the odd one: five animals split into three above and two below.
    const size_t top = (n + 1) / 2;
    // With the 662 by 384 picture a cell is about 158.9 wide and 117.1 high, three across and two
    // down.
    const float cellW = (kRight - kLeft) / 3, cellH = (kBottom - kTop) / 2;
    for (size_t i = 0; i < n; ++i, ++next) {
      const std::string& name = g.ganimals[next];
      const size_t row = i < top ? 0 : 1;
      const size_t inRow = row == 0 ? top : n - top, col = row == 0 ? i : i - top;
      // The picture's own shape, fitted into most of its cell.
      float pw = cellW * 0.85f, ph = cellH * 0.85f;
      if (const auto r = g.engine.display().resolve(kAnimalFolder + name + ".png", eng::Dir::Resource);
          r && r->width > 0 && r->height > 0) {
        // The smaller ratio keeps the picture's proportions and fits it inside 85% of the cell
        // both ways. A picture that cannot be resolved keeps the full 85% box.
        const float k = std::min(pw / r->width, ph / r->height);
        pw = r->width * k;
        ph = r->height * k;
      }
      // Each row is centred by its own count: two animals start one cell left of the middle, three
      // start one and a half cells left.
      const float rowLeft = (kLeft + kRight) / 2 - cellW * static_cast<float>(inRow) / 2;
      const float left = rowLeft + cellW * (static_cast<float>(col) + 0.5f) - pw / 2;
      const float topY = kTop + cellH * (static_cast<float>(row) + 1) - ph;  // feet on the row's line
      // The slide builder's own steps undone: canvas four times the screen, the narrow shift and shrink.
      MenuPlace p;
      p.name = name;
      // These five values must stay the exact inverse of buildSlide(). For a narrow screen it
      // multiplies the size by 0.9, moves left by 100 and down by a tenth of the height, so a
      // change to one of those steps has to be made here too.
      p.w = 4 * pw / s;
      p.h = 4 * ph / s;
      p.x = 4 * (left + W / 2 + (narrow ? 100 : 0));
      p.y = 4 * (topY + H / 2 - (narrow ? 0.1f * ph : 0));
      out[slide].push_back(p);
    }
  }
  return out;
}

const std::vector<WashingAnchor>& washing_icon_anchors() {
  // placeShower() looks these names up among the slides' animals, so each has to equal a name in
  // the menu table; one that is not found costs that visit its shower.
  static const std::vector<WashingAnchor> rows = {
      {"Deer", 1, -10, 30}, {"Squirrel", 1, -10, 20}, {"Gorilla", 1, -100, 0},   {"Hippopotamus", 1, -100, 0},
      {"Giraffe", 0, 0, 0}, {"Elephant", 0, 0, 0},    {"Rhinoceros", 1, -20, 0}, {"Zebra", 0, 0, 50},
      {"Yak", 0, 0, 0},     {"Hedgehog", 0, 0, 0}};
  return rows;
}

// Slides.

void MenuSlide::show() {
  // The pager may land on a slide more than once in a visit; without this flag the animals would
  // shrink and pop in again each time.
  if (hasShown) return;
  hasShown = true;
  auto& e = game_.engine;
  std::vector<int> p(9);
  std::iota(p.begin(), p.end(), 1);
  game_.shuffle(p);
  for (size_t k = 0; k < images.size(); ++k) {
    const auto& a = images[k];
    if (!a.picture) continue;
    const std::weak_ptr<eng::Image> pic = a.picture;
    const std::weak_ptr<eng::Image> dialog = a.dialog;
    eng::TransitionSpec grow;
    grow.withScale(1);
    // The shuffled turns 1 to 9 give delays of 100 to 900 ms. Up to nine animals get different
    // turns; with more, the turns repeat through the modulo.
    grow.delayMs = SceneMenu::kPopStepMs * p[k % p.size()];
    grow.timeMs = SceneMenu::kPopMs;
    grow.easing = eng::Easing::OutExpo;
    // buildSlide() leaves the pictures invisible, so the tiny starting size and the visibility are
    // set when the delay has passed; set earlier, a speck would show while it waits.
    grow.onStart = [&e, pic, dialog] {
      if (auto obj = pic.lock()) {
        obj->setScale(0.01f);
        obj->isVisible = true;
      }
      auto icon = dialog.lock();
      if (!icon || icon->isRemoved()) return;
      // placeShower() may have mirrored the icon with an xScale of -1. The sign is saved before
      // the icon is shrunk, so that it grows back mirrored.
      const float xs = icon->xScale;
      icon->scale(0.1f, 0.1f);
      eng::TransitionSpec in;
      in.xScale = xs;
      in.yScale = 1;
      in.alpha = 1;
      // The shower starts to appear one second after its animal starts to grow, which itself lasts
      // 800 ms.
      in.delayMs = 1000;
      in.timeMs = 1000;
      in.easing = eng::Easing::OutBack;
      e.to(icon, std::move(in));
    };
    e.to(a.picture, std::move(grow));
  }
}

// Gives the first animal of that name in slide order, or null. The pointer leads into the slide's
// own vector, so it lasts no longer than that slide and an unchanged list.
const MenuAnimal* SceneMenu::animal(const std::string& name) const {
  for (const auto& s : slides_)
    for (const auto& a : s->images)
      if (a.scene == name) return &a;
  return nullptr;
}

// Builds slide `n`, counted from 1, and appends it to slides_. Calls must come in slide order,
// because the icons find a slide at index n - 1.
void SceneMenu::buildSlide(int n, const std::vector<MenuPlace>& places) {
  auto& e = g_.engine;
  auto& d = e.display();
  const float W = e.screen().contentWidth(), H = e.screen().contentHeight();
  const double r = g_.aspectRatio;
  const bool narrow = r <= 1.5;

  auto slide = std::make_shared<MenuSlide>(g_, W, H);
  slide->anchorX = slide->anchorY = 0;
  slide->content = d.makeGroup(slide.get());
  slide->picture =
      d.makeImage(slide->content.get(), kSlidePicture + std::to_string(n) + ".png", kSlideW, kSlideH);
  slide->animals = d.makeGroup(slide->content.get());

  const float s = narrow ? 0.9f : 1.f;
  for (const auto& place : places) {
    auto pic = d.makeImage(slide->animals.get(), kAnimalFolder + place.name + ".png", place.w / 4 * s,
                           place.h / 4 * s);
    // An animal without a picture is left out of the list, so later code can rely on a picture in
    // each entry.
    if (!pic) continue;
    pic->anchorX = 0.5f;
    // The anchor is the middle of the feet, so the pop-in grows the animal up from the ground it
    // stands on. The table gives a top-left corner, hence the half width and full height added
    // below.
    pic->anchorY = 1;
    const float pw = pic->width(), ph = pic->height();
    float left = place.x / 4 - W / 2, top = place.y / 4 - H / 2;
    if (narrow) {
      left -= 100;
      top += 0.1f * ph;
    }
    pic->x = left + pw / 2;
    pic->y = top + ph;
    pic->isVisible = false;
    MenuAnimal a{pic, place.name, n, nullptr};
    TapRule rule;
    rule.threshold = kAnimalThreshold;
    rule.swallow = false;  // a drag that starts on an animal turns the page
    const std::string name = place.name;
    button(*pic, rule, [this, name, n](const eng::TouchEvent& end) {
      choose(end, kPuzzleScene, eng::Value::object({{"selected_object", name}}), name, n);
    });
    slide->images.push_back(std::move(a));
  }

  // The picture decides the fit: the animals are laid out on it.
  const float fit = r < 1.4 ? H / kSlideH : W / kSlideW;
  slide->content->setScale(fit);

  // On these wide and nearly square screens the animals are moved half of the way to the centre.
  // With bounds from 40 to 400 on a screen 480 wide, centring needs 20, so the shift is 10;
  // dividing by `fit` turns it into the units of the scaled content.
  if (r > 1.79 || r < 1.4) {
    if (r > 1.79) slide->animals->setScale(0.8f);
    if (!slide->images.empty()) {
      const auto b = slide->animals->contentBounds();
      const float shift = ((W - b.width()) / 2 - b.xMin) / 2;
      slide->animals->x += shift / fit;
    }
  }
  slides_.push_back(slide);
}

// Icons.

void SceneMenu::placeBalloons() {
  auto& e = g_.engine;
  auto& G = *globals_;
  const float W = e.screen().contentWidth();
  // Slide and position are drawn once and kept in the globals, so the balloons are found in the
  // same place when the player comes back to the menu.
  if (!G.BaloonsIconIndex) G.BaloonsIconIndex = e.random().intIn(1, kSlides);
  const int index = *G.BaloonsIconIndex;
  if (index < 1 || index > static_cast<int>(slides_.size())) return;
  auto& slide = *slides_[static_cast<size_t>(index - 1)];
  balloons_ = e.display().makeImage(slide.content.get(), "Assets/Images/Puzzles/balloons.png", 84, 114.25f);
  if (!balloons_) return;
  balloons_->anchorY = 0.25f;
  // The icon was added to the content after the animals, so the animals are brought forward again
  // to stand in front of it.
  slide.animals->toFront();
  if (!G.BaloonsIconX) {
    const float f = g_.aspectRatio <= 1.5 ? 0.45f : 0.4f;
    const float rr = static_cast<float>(e.random().intIn(10, 50));
    // Puts the icon near a side edge, left in four cases of ten and right in six. With W 480 and
    // the factor 0.4, it lands 142 to 182 from the middle.
    G.BaloonsIconX = e.random().intIn(1, 10) < 5 ? -f * W + rr : f * W - rr;
  }
  balloons_->x = *G.BaloonsIconX;
  balloons_->y = -100;
  floatIcon(e, balloons_, balloons_->x, balloons_->y, true);
  TapRule rule;
  rule.threshold = kIconThreshold;
  rule.swallow = false;
  button(*balloons_, rule, [this, index](const eng::TouchEvent& end) {
    choose(end, "Scenes.Games.scene-education", eng::Value::object(), "scene-education", index);
  });
}

void SceneMenu::placeBulb() {
  auto& e = g_.engine;
  auto& G = *globals_;
  const float W = e.screen().contentWidth();
  if (!G.BulbIconIndex) G.BulbIconIndex = e.random().intIn(1, kSlides);
  // Keeps the bulb off the balloons' slide by moving it to the next one, or from slide 9 back to
  // 8. It needs placeBalloons() to have run first; the bulb's index is set just above, so equality
  // means that both hold a value.
  if (G.BulbIconIndex == G.BaloonsIconIndex)
    G.BulbIconIndex = *G.BaloonsIconIndex == kSlides ? kSlides - 1 : *G.BulbIconIndex + 1;
  const int index = *G.BulbIconIndex;
  if (index < 1 || index > static_cast<int>(slides_.size())) return;
  auto& slide = *slides_[static_cast<size_t>(index - 1)];
  bulb_ = e.display().makeImage(slide.content.get(), "Assets/Images/Puzzles/memoryIcon.png", 58.8f, 128.1f);
  if (!bulb_) return;
  bulb_->anchorY = 0.25f;
  slide.animals->toFront();
  if (!G.BulbIconX) {
    const float f = g_.aspectRatio <= 1.5 ? 0.45f : 0.4f;
    const float rr = static_cast<float>(e.random().intIn(10, 50));
    G.BulbIconX = e.random().intIn(1, 10) < 5 ? -f * W + rr : f * W - rr;
  }
  bulb_->x = *G.BulbIconX;
  bulb_->y = -130;
  floatIcon(e, bulb_, bulb_->x, bulb_->y, std::nullopt);
  TapRule rule;
  rule.threshold = kIconThreshold;
  rule.swallow = false;
  button(*bulb_, rule, [this, index](const eng::TouchEvent& end) {
    choose(end, "Scenes.Games.scene-memory", eng::Value::object(), "scene-memory", index);
  });
}

void SceneMenu::placeShower() {
  auto& e = g_.engine;
  const auto& rows = washing_icon_anchors();
  // Unlike the balloons and the bulb, the shower is drawn anew on each visit.
  const auto& row = rows[static_cast<size_t>(e.random().intIn(1, static_cast<int>(rows.size())) - 1)];
  MenuAnimal* target = nullptr;
  MenuSlide* slide = nullptr;
  for (auto& s : slides_)
    for (auto& a : s->images)
      if (a.scene == row.name) {
        target = &a;
        slide = s.get();
      }
  if (!target) {
    g_.console().fault(std::string("Scenes.scene-menu: no ") + row.name + " on the slides for the shower");
    return;
  }
  // Placed in the animals' group, so it follows their shift and scale and shares their
  // coordinates.
  shower_ = e.display().makeImage(slide->animals.get(), "Assets/Images/Puzzles/showerIcon.png", 61.5f, 54);
  if (!shower_) return;
  // With the anchor at its bottom right corner, the plain icon spreads left and up from the
  // animal's top left corner. Mirrored by xScale -1, it spreads right from the top right corner
  // instead; dx and dy then adjust it, as with the deer, 10 inward and 30 down.
  shower_->anchorX = shower_->anchorY = 1;
  const auto& pic = *target->picture;
  const float top = pic.y - pic.height();
  if (row.x == 1) {
    shower_->xScale = -1;
    shower_->x = pic.x + pic.width() / 2;
  } else {
    shower_->x = pic.x - pic.width() / 2;
  }
  shower_->y = top;
  shower_->translate(row.dx, row.dy);
  // Stays transparent until show() fades it in through the animal's `dialog`.
  shower_->alpha = 0;
  target->dialog = shower_;
  showerAnimal_ = row.name;
  wiggle(e, shower_);
  TapRule rule;
  rule.threshold = kIconThreshold;  // swallowed: neither the animal below nor the pager hears it
  const std::string name = row.name;
  const int index = target->index;
  button(*shower_, rule, [this, name, index](const eng::TouchEvent& end) {
    choose(end, "Scenes.Games.scene-washing", eng::Value::object({{"animal", name}}), "scene-washing", index);
  });
}

void SceneMenu::addHome() {
  home_ = g_.engine.display().makeImage(view().get(), "Assets/Images/interface/btn-Home.png", kHomeSize,
                                        kHomeHeight);
  if (!home_) return;
  home_->anchorX = home_->anchorY = 0;
  home_->x = home_->y = kHomeMargin;
  TapRule rule;
  rule.threshold = kHomeThreshold;
  button(*home_, rule, [this](const eng::TouchEvent& end) {
    if (!claim(end)) return;
    g_.sound_controls->play_effect("Button");
    // The stack gives up the menu's entry: the landing screen starts from an empty one.
    if (backPushed_) {
      // Cleared so that exit(), which runs later in the same change, does not pop a second entry
      // that belongs to someone else.
      backPushed_ = false;
      g_.backbutton->pop();
    }
    g_.Director->animateFadeTo(kLandingScene);
  });
}

void SceneMenu::startCharacter() {
  auto& e = g_.engine;
  character_ = AnimalAnimation::construct(g_, *view(), "waiting");
  // Held weakly, so the 18 to 25 second wait does not keep the character alive after the menu has
  // gone; the callback then returns without starting anything.
  const std::weak_ptr<AnimalAnimation> weak = character_;
  const int seconds = e.random().intIn(kWaitMinS, kWaitMaxS);
  e.wait(1000.0 * seconds, [weak] {
    auto c = weak.lock();
    if (!c || c->isRemoved()) return;
    c->addEventListener("onAnimationSeqFinished", [](const eng::Event&) { return false; });
    c->startPuzzleAnimation();
  });
}

// Choices.

void SceneMenu::button(eng::DisplayObject& obj, TapRule rule,
                       std::function<void(const eng::TouchEvent&)> action) {
  // One recognizer per button, owned by its listener, so the state of a touch on one button does
  // not mix with another's. The listener answers with the rule's `swallow` even for touches that
  // do not complete a tap.
  auto tap = std::make_shared<TapRecognizer>(rule);
  obj.addTouchListener([tap, action = std::move(action)](const eng::TouchEvent& e) {
    if (tap->onTouch(e)) action(e);
    return tap->rule().swallow;
  });
}

bool SceneMenu::claim(const eng::TouchEvent& e) {
  // One end reaches the icon, the animal below it and the pager: the first that acts keeps it.
  if (claimed_.id == e.id && claimed_.x == e.x && claimed_.y == e.y && claimed_.timeMs == e.timeMs)
    return false;
  // Checked before the end is recorded: a tap refused during a fade leaves the last claim as it
  // was.
  if (g_.engine.scenes().isChanging()) return false;
  // The time is part of the claim because a touch id can come back: the same finger at the same
  // spot later is a new choice.
  claimed_ = {e.id, e.x, e.y, e.timeMs};
  return true;
}

void SceneMenu::choose(const eng::TouchEvent& end, const std::string& scene, eng::Value params,
                       const std::string& item, int slide) {
  if (!claim(end)) return;
  if (scene == kPuzzleScene) g_.sound_controls->play_effect("Animal-touch");
  // A choice counts once the change to its screen is under way: a screen the game cannot open (or a
  // change refused) leaves the remembered slide and the analytics as they were.
  if (!g_.Director->animateFadeTo(scene, std::move(params))) {
    g_.console().fault("Scenes.scene-menu: " + scene + " cannot be opened; the choice of " + item +
                       " is not recorded");
    return;
  }
  // create() opens the pager on this slide at the next visit.
  globals_->_G_SLIDE_INDEX = slide;
  g_.analytics->logEvent("select_content", kEvent, item);
}

// The scene.

void SceneMenu::create(const eng::Value&) {
  auto& e = g_.engine;
  // 1
  g_.sound_controls->set_music(kMusic);
  g_.sound_controls->play_music();
  // 2
  const MenuSlides table = loadMenuSlides(g_, g_.aspectRatio);
  // The table's index starts at 0, the slide numbers at 1.
  for (size_t n = 0; n < table.size(); ++n) buildSlide(static_cast<int>(n) + 1, table[n]);
  // 3
  if (!slides_.empty()) {
    // The balloons come before the bulb, which avoids their slide. The shower must be in place
    // before the first jump, because show() reads each animal's `dialog` when it sets up the
    // pop-in and does not run twice.
    placeBalloons();
    placeShower();
    placeBulb();
  }
  // 4
  if (!slides_.empty()) {
    SliderConfig c;
    for (const auto& s : slides_) c.images.push_back(s);
    c.pagination_padding = 5;
    c.pagination_top_padding = -20;
    c.sensitivity = 40;
    c.slideTime = 500;
    c.slideTopPadding = 0;
    pager_ = Slider::construct(g_, c);
  }
  if (pager_) {
    view()->insert(pager_);
    // The pager owns this listener, so a shared pointer in it would make the pager keep itself
    // alive.
    const std::weak_ptr<Slider> weak = pager_;
    pager_->addEventListener("onSlideJump", [weak](const eng::Event&) {
      auto p = weak.lock();
      if (!p) return false;
      if (auto slide = std::dynamic_pointer_cast<MenuSlide>(p->slide())) slide->show();
      return false;
    });
    // 5, 6
    pager_->jumpToSlide(1);
    auto& G = *globals_;
    // The first visit of a run opens on a random slide; later ones open on the slide of the last
    // recorded choice, or on that first random one if none was made.
    if (!G._G_SLIDE_INDEX) G._G_SLIDE_INDEX = e.random().intIn(1, kSlides);
    pager_->jumpToSlide(*G._G_SLIDE_INDEX, 0);
    // While the menu fades in, over the screen it replaces, only the slide it opens on is drawn.
    pager_->keepNeighbours(false);
  }
  // 7, 8, 9
  addHome();
  startCharacter();
  g_.ads->hideAd();
  g_.native().setFullScreenSystemUi();
}

void SceneMenu::enter(const eng::Value&) {
  g_.engine.scenes().removeOthers();
  // Taken before the push below, so that exit() can tell whether the stack still holds more than
  // this visit found.
  backBase_ = g_.backbutton->size();
  g_.backbutton->push(visit().guard([this] {
    // The press takes the entry off the stack itself.
    backPushed_ = false;
    if (g_.engine.scenes().isChanging()) return;
    g_.Director->animateFadeTo(kLandingScene);
  }));
  backPushed_ = true;
  g_.ads->showPanel();
  // The neighbours come a few frames after the screen it replaced is gone: the driver lets go of that
  // screen's pictures only once the frames that drew them are done, and theirs would come on top.
  if (pager_)
    neighboursLater_ =
        g_.engine.afterWhile(pager_, kNeighboursAfterMs, [weak = std::weak_ptr<Slider>(pager_)](int) {
          if (auto p = weak.lock()) p->keepNeighbours(true);
        });
}

void SceneMenu::exit() {
  g_.engine.transitions().cancelAll();
  // The screen that comes fades in over this slide alone.
  g_.engine.timers().cancel(neighboursLater_);
  if (pager_) pager_->keepNeighbours(false);
  // A performance cut short would go on playing its sounds over the next screen.
  if (character_) character_->stopAnimation();
  if (backPushed_) {
    backPushed_ = false;
    // The size check keeps the exit from taking an entry that was there before this visit.
    if (g_.backbutton->size() > backBase_) g_.backbutton->pop();
  }
  g_.ads->hidePanel();
}

std::shared_ptr<MenuGlobals> registerMenuScenes(Game& g) {
  // The factory and the caller share one object, so each new SceneMenu sees what earlier visits
  // stored. The factory keeps `g` by reference, so the game must outlive the registration.
  auto globals = std::make_shared<MenuGlobals>();
  g.engine.scenes().registerScene("Scenes.scene-menu",
                                  [&g, globals] { return std::make_unique<SceneMenu>(g, globals); });
  return globals;
}

}  // namespace game
