// The settings drop-down: switches for sounds and music, the language list, and the rolling panel.
#include "game/comp_settings_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "game/Ads.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_easingx.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {

void paint(eng::DisplayObject& obj, const std::string& hex, float alpha = 1) {
  const auto c = hex2rgb(hex);
  obj.setFillColor(c[0], c[1], c[2], alpha);
}

constexpr const char* kLabelColour = "BF3E26";
constexpr float kRowTextWidth = SettingsMenu::kPanelWidth - 25;

std::shared_ptr<eng::Text> rowText(eng::Display& d, eng::Group& row, const std::string& text) {
  eng::TextStyle style;
  style.text = text;
  style.font = TextFormat{}.font;
  style.size = 11;
  auto t = d.makeText(&row, style);
  t->anchorX = t->anchorY = 0;
  return t;
}

// Whether a text holds letters of a script other than the Latin and Cyrillic ones the row's font draws.
bool hasOtherScript(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xD8; });
}

void layRowText(eng::Display& d, LanguageRow& row, const LanguageEntry& entry, bool rightAligned) {
  // A text takes one font and one direction: a native name in another script is a run of its own, so the
  // English name keeps the row's font and the native name gets its script's.
  std::vector<std::string> runs;
  if (entry.name != entry.value && hasOtherScript(entry.value))
    runs = {entry.name + " (", entry.value, ")"};
  else
    runs = {row.label};
  float total = 0;
  for (const auto& p : runs) {
    row.texts.push_back(rowText(d, row, p));
    total += row.texts.back()->width();
  }
  float x = rightAligned ? std::max(0.f, kRowTextWidth - total) : 0;
  // Each run's letters centred on the band, whatever the height of its font's lines.
  const float middle = (SettingsMenu::kRowHeight - 0.5f) / 2;
  for (const auto& t : row.texts) {
    t->x = x;
    x += t->width();
    const float ink = t->inkBottom() > t->inkTop() ? (t->inkTop() + t->inkBottom()) / 2 : t->height() / 2;
    t->y = middle - ink;
  }
}

}  // namespace

SettingsMenu::SettingsMenu(Game& g) : game_(g), life_(g.engine) {}

void Radio::setOn() {
  if (on) on->isVisible = true;
  if (off) off->isVisible = false;
  state = "on";
}

void Radio::setOff() {
  if (on) on->isVisible = false;
  if (off) off->isVisible = true;
  state = "off";
}

void LanguageRow::setMarked(bool marked) {
  marked_ = marked;
  if (band)
    band->setFillColor(marked ? 1.f : 0.f, marked ? 1.f : 0.f, marked ? 1.f : 0.f, marked ? 0.3f : 0.05f);
  for (const auto& text : texts) {
    if (marked)
      text->setTextColor(0, 0, 0);
    else
      paint(*text, kLabelColour);
  }
}

std::shared_ptr<Radio> SettingsMenu::generateRadio(const std::optional<std::string>& label,
                                                   const std::optional<RadioImages>& images,
                                                   std::optional<int> index) {
  auto& d = game_.engine.display();
  auto radio = std::make_shared<Radio>();
  radio->index = index;
  const RadioImages pics = images.value_or(
      RadioImages{"Assets/Images/interface/check-on.png", "Assets/Images/interface/check-off.png", 24, 21});
  if (pics.isImage) {
    radio->on = pics.onObject;
    radio->off = pics.offObject;
    if (radio->on) radio->insert(radio->on);
    if (radio->off) radio->insert(radio->off);
  } else {
    radio->on = d.makeImage(radio.get(), pics.on, pics.w, pics.h);
    radio->off = d.makeImage(radio.get(), pics.off, pics.w, pics.h);
  }
  for (const auto& pic : {radio->on, radio->off}) {
    if (!pic) continue;
    pic->anchorX = pic->anchorY = 0;
    pic->x = pic->y = 0;
  }
  if (label) {
    const TextFormat f = getTextFormat();
    eng::TextStyle style;
    style.text = *label;
    style.font = f.font;
    style.size = f.size;
    style.boxWidth = 40;
    style.align = f.align;
    radio->label = d.makeText(radio.get(), style);
    radio->label->anchorX = radio->label->anchorY = 0;
    radio->label->x = (radio->on ? radio->on->width() : 0) + 5;
    radio->label->y = 0;
    paint(*radio->label, kLabelColour);
  }
  radio->setOn();

  std::weak_ptr<Radio> weak = radio;
  Game& g = game_;
  onTap(*radio, [weak, &g] {
    auto r = weak.lock();
    if (!r) return;
    // Asked for before the switch changes: sounds being switched off still click, switched on stay quiet.
    g.sound_controls->play_effect("Settings-items");
    if (!r->lockOn) r->state == "on" ? r->setOff() : r->setOn();
    eng::Value fields = eng::Value::object({{"state", r->state}});
    if (r->index) fields["index"] = *r->index;
    r->dispatchEvent("onChange", std::move(fields));
  });
  return radio;
}

std::shared_ptr<eng::Group> SettingsMenu::generateLangMenu() {
  auto& e = game_.engine;
  auto& d = e.display();
  languages = std::make_shared<eng::Group>();  // the caller inserts it

  if (auto title = d.makeImage(languages.get(), "Assets/Images/interface/title-languages.png", 93, 20)) {
    title->x = 78;
    title->y = 75;
  }

  langList = eng::ScrollView::make(e, languages.get(), {kPanelWidth, kListHeight});
  langList->x = 0;
  langList->y = kListTop;
  rowsGroup = d.makeGroup(langList->content().get());
  rows.clear();

  const bool apple = game_.device.isApple;
  const auto& list = game_.localization ? game_.localization->the_lang_list() : std::vector<LanguageEntry>{};
  std::weak_ptr<SettingsMenu> weakMenu = std::static_pointer_cast<SettingsMenu>(shared_from_this());
  float y = 0;
  for (const auto& entry : list) {
    auto row = std::make_shared<LanguageRow>();
    rowsGroup->insert(row);
    row->x = 10;
    row->y = y;
    y += kRowHeight;
    row->value = entry.name;
    row->lang_name = entry.value;
    row->band = d.makeRect(row.get(), -10, 0, kPanelWidth, kRowHeight - 0.5f);
    row->band->anchorX = row->band->anchorY = 0;
    row->label = entry.name == entry.value ? entry.name : entry.name + " (" + entry.value + ")";
    const bool rightAligned = entry.name == "Arabic" && !apple;
    layRowText(d, *row, entry, rightAligned);
    row->setMarked(false);
    if (entry.name == game_.language && !markedRow()) {
      row->setMarked(true);
      marked_ = row;
    }
    rows.push_back(row);

    // Every phase stays with the row; a finger that wanders off goes on scrolling the list instead.
    auto tap = std::make_shared<TapRecognizer>(TapRule{std::nextafter(kRowSlop, 2 * kRowSlop), true, true});
    std::weak_ptr<LanguageRow> weakRow = row;
    std::weak_ptr<eng::ScrollView> weakList = langList;
    eng::Input* input = &e.input();
    row->addTouchListener([tap, weakRow, weakList, weakMenu, input](const eng::TouchEvent& ev) {
      // Held, so its moves reach the row wherever the finger goes, until the list takes them over.
      if (ev.phase == eng::TouchPhase::Began)
        if (auto r = weakRow.lock()) input->setFocus(r);
      if (ev.phase == eng::TouchPhase::Moved && tap->isTracking(ev.id) &&
          (std::fabs(ev.x - ev.xStart) > kRowSlop || std::fabs(ev.y - ev.yStart) > kRowSlop)) {
        if (auto l = weakList.lock()) {
          l->handOverTouch(ev);
          return true;
        }
      }
      if (tap->onTouch(ev)) {
        auto m = weakMenu.lock();
        auto r = weakRow.lock();
        // The end must lie on this row: one that ends on a neighbour began elsewhere for that one.
        if (m && r && r->contentBounds().contains(ev.x, ev.y)) m->select(r);
      }
      return true;
    });
  }
  langList->setScrollHeight(rowsGroup->height());

  scrollBar = d.makeRoundedRect(languages.get(), kPanelWidth - 5, kListTop, 5, kBarHeight, 2);
  scrollBar->anchorX = scrollBar->anchorY = 0;
  paint(*scrollBar, "BA2F15");

  if (frameListener_ == 0) {
    // The drop-down's own lifetime holds the handler: it ends with clean or with the drop-down.
    life_.endWith(self());
    frameListener_ = life_.onFrame([this](const eng::FrameEvent&) { updateScrollBar(); });
  }
  updateScrollBar();
  return languages;
}

void SettingsMenu::updateScrollBar() {
  if (!langList || !scrollBar) return;
  // The bar travels its track as the list travels its own range; the track ends above the close button,
  // which stands over the panel's lower right corner while it is open.
  const float range = std::max(0.f, langList->scrollHeight() - kListHeight);
  const float track = kBarTrackBottom - kListTop - kBarHeight;
  const float k = range > 0 ? std::clamp(-langList->contentOffset() / range, 0.f, 1.f) : 0.f;
  scrollBar->y = kListTop + k * track;
}

void SettingsMenu::clean() {
  life_.removeListener(frameListener_);
  frameListener_ = 0;
}

void SettingsMenu::stopTweens() {
  for (const auto& t : tweens_)
    if (t) game_.tweens->cancel(t);
  tweens_.clear();
}

void SettingsMenu::open() {
  // A screen that is leaving has already cleaned the menu up: a panel opened now would keep its roll
  // and its back-key entry past the screen.
  if (open_ || isRemoved() || game_.engine.scenes().isChanging()) return;
  open_ = true;
  panel->isVisible = true;
  stopTweens();
  TweenParams up;
  up.y = -kRollDistance;
  up.time = kRollMs;
  up.transition = "outQuad";
  tweens_.push_back(game_.tweens->to(content, up));
  TweenParams still = up;
  still.y = 0;
  tweens_.push_back(game_.tweens->to(panel, still));
  closeButton->isVisible = true;
  settingsButton->isVisible = false;
  showMarkedRow();

  eng::Group* owner = parent() ? parent() : &game_.engine.stage();
  auto& s = game_.engine.screen();
  catcher_ = game_.engine.display().makeRect(owner, 0, 0, s.actualWidth(), s.actualHeight());
  catcher_->anchorX = catcher_->anchorY = 0;
  catcher_->isVisible = false;
  catcher_->isHitTestable = true;
  std::weak_ptr<SettingsMenu> weak = std::static_pointer_cast<SettingsMenu>(shared_from_this());
  onTap(
      *catcher_,
      [weak] {
        if (auto m = weak.lock()) m->closeByTouch();
      },
      TapRule{TapRule::kAnyDistance});
  toFront();

  game_.sound_controls->play_effect("settings");
  game_.backbutton->push([weak] {
    if (auto m = weak.lock()) m->close();
  });
}

void SettingsMenu::showMarkedRow() {
  const auto row = markedRow();
  if (!row || !langList) return;
  // The marked row in the middle of the list's window, as far as the list's ends allow.
  langList->scrollTo(-(row->y + kRowHeight / 2 - kListHeight / 2));
  updateScrollBar();
}

void SettingsMenu::close() {
  if (!open_) return;
  open_ = false;
  stopTweens();
  TweenParams down;
  down.y = 0;
  down.time = kRollMs;
  down.transition = "outQuad";
  tweens_.push_back(game_.tweens->to(content, down));
  TweenParams away = down;
  away.y = -kRollDistance;
  std::weak_ptr<SettingsMenu> weak = std::static_pointer_cast<SettingsMenu>(shared_from_this());
  away.onComplete = [weak](const eng::ObjectPtr&) {
    // Opened again while rolling back: the panel stays.
    if (auto m = weak.lock(); m && !m->open_) m->panel->isVisible = false;
  };
  tweens_.push_back(game_.tweens->to(panel, away));
  closeButton->isVisible = false;
  settingsButton->isVisible = true;
  if (catcher_) catcher_->removeSelf();
  catcher_.reset();
  game_.sound_controls->play_effect("settings");
  dispatchEvent("onClosed");
}

void SettingsMenu::closeByTouch() {
  if (!open_) return;
  game_.backbutton->pop();
  close();
}

void SettingsMenu::select(const std::shared_ptr<LanguageRow>& row) {
  game_.sound_controls->play_effect("Settings-items");
  if (auto old = markedRow()) old->setMarked(false);
  row->setMarked(true);
  marked_ = row;
  game_.language = row->value;
  game_.language_name = row->lang_name;
  // Both names in one save, so a stored language never has another language's name.
  if (!game_.store().saveMany({{"language", game_.language}, {"language_name", row->lang_name}}))
    game_.console().fault("settings: the chosen language could not be stored");
  if (game_.analytics) game_.analytics->LogEvent("select_content", "language-menu event", game_.language);
  if (game_.localization) game_.localization->construct(game_.language);
}

struct SettingsMenuMaker {
  static std::shared_ptr<SettingsMenu> make(Game& g) {
    auto& d = g.engine.display();
    auto menu = std::make_shared<SettingsMenu>(g);
    std::weak_ptr<SettingsMenu> weak = menu;

    menu->content = d.makeGroup(menu.get());
    if (auto mask = d.makeMask("Assets/Images/interface/menu-mask.png")) {
      mask->x = -90;
      mask->y = 157;
      menu->content->mask = *mask;
    }
    menu->panel = d.makeGroup(menu->content.get());
    menu->panel->x = 2;
    menu->panel->y = -SettingsMenu::kRollDistance;
    menu->panel->isVisible = false;

    menu->panelBackground =
        d.makeRect(menu->panel.get(), 0, 0, SettingsMenu::kPanelWidth, SettingsMenu::kPanelHeight);
    menu->panelBackground->anchorX = menu->panelBackground->anchorY = 0;
    paint(*menu->panelBackground, "F4F7DC");
    // Taps on the panel reach neither the catcher nor the screen below.
    menu->panelBackground->addTouchListener([](const eng::TouchEvent&) { return true; });

    menu->soundToggle = menu->generateRadio(
        "Sound",
        RadioImages{"Assets/Images/interface/sound-on.png", "Assets/Images/interface/sound-off.png", 20, 20},
        1);
    menu->panel->insert(menu->soundToggle);
    menu->soundToggle->x = 15;
    menu->soundToggle->y = 30;
    menu->musicToggle = menu->generateRadio(
        "Music",
        RadioImages{"Assets/Images/interface/music-on.png", "Assets/Images/interface/music-off.png", 20, 20},
        std::nullopt);
    menu->panel->insert(menu->musicToggle);
    menu->musicToggle->x = menu->soundToggle->x + menu->soundToggle->width() + 10;
    menu->musicToggle->y = 30;
    if (!g.sound_controls->has_sound_enabled()) menu->soundToggle->setOff();
    if (!g.sound_controls->has_music_enabled()) menu->musicToggle->setOff();

    Game* game = &g;
    menu->soundToggle->addEventListener("onChange", [game](const eng::Event& ev) {
      ev["state"].toString() == "on" ? game->sound_controls->enable_sounds()
                                     : game->sound_controls->disable_sounds();
      return false;
    });
    menu->musicToggle->addEventListener("onChange", [game](const eng::Event& ev) {
      if (ev["state"].toString() == "on") {
        game->sound_controls->enable_music();
        game->sound_controls->play_music();
      } else {
        game->sound_controls->stop_music();
      }
      return false;
    });

    if (auto sep = d.makeImage(menu->panel.get(), "Assets/Images/interface/separator.png", 159, 2)) {
      sep->anchorX = 0;
      sep->x = 0.5f;
      sep->y = 60;
    }
    menu->panel->insert(menu->generateLangMenu());

    menu->settingsButton = d.makeGroup(menu.get());
    menu->settingsButton->x = 140;
    menu->settingsButton->y = -10;
    if (auto pic = d.makeImage(menu->settingsButton.get(), "Assets/Images/interface/btn-Settings.png", 36.5f,
                               36.5f)) {
      pic->anchorX = pic->anchorY = 0;
    }
    // The button answers on a strip wider than its picture, reaching to the screen's edge.
    auto strip = d.makeRect(menu->settingsButton.get(), 0, 0, 162, 35);
    strip->anchorX = strip->anchorY = 0;
    strip->isVisible = false;
    strip->isHitTestable = true;
    onTap(*menu->settingsButton, [weak] {
      if (auto m = weak.lock()) m->open();
    });

    menu->closeButton = d.makeImage(menu.get(), "Assets/Images/interface/btn-Close.png", 36.5f, 36.5f);
    // Without its picture the panel must still close: a plain square in the label colour stands in.
    if (!menu->closeButton) {
      auto square = d.makeRect(menu.get(), 0, 0, 36.5f, 36.5f);
      paint(*square, kLabelColour);
      menu->closeButton = square;
    }
    menu->closeButton->anchorX = menu->closeButton->anchorY = 0;
    menu->closeButton->x = 140;
    menu->closeButton->y = -10;
    menu->closeButton->isVisible = false;
    onTap(*menu->closeButton, [weak] {
      if (auto m = weak.lock()) m->closeByTouch();
    });
    return menu;
  }
};

namespace comp_settings_menu {
std::shared_ptr<SettingsMenu> construct(Game& g) {
  return SettingsMenuMaker::make(g);
}
}  // namespace comp_settings_menu

}  // namespace game
