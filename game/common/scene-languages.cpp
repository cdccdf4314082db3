// The language list scene: two columns of native names with a check mark on the current language.
#include "game/common/scene-languages.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Console.h"
#include "engine/runtime/Scope.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_localization.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {
constexpr const char* kLanding = "Scenes.scene-landing";
constexpr float kRowSlop = 10;
}  // namespace

void SceneLanguages::create(const eng::Value&) {}

void SceneLanguages::build(const eng::Value& params) {
  // Built afresh on every visit, as a visit's exit leaves the rows deaf.
  destroy();
  if (listView_) listView_->removeSelf();
  auto& e = g_.engine;
  auto& d = e.display();
  const auto& s = e.screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  eng::Group* v = view().get();

  const std::string asked = params["coming_from"].asText(kDefaultReturn);
  // A scene this game does not have (the kit's default among them) is the landing screen here.
  target_ = asked != kName && e.scenes().isRegistered(asked) ? asked : kLanding;

  listView_ = eng::ScrollView::make(e, v, {W, H});
  listView_->x = 0;
  listView_->y = 0;
  list_ = d.makeGroup(listView_->content().get());
  check_ = d.makeImage(list_.get(), "common/Images/check.png", 19, 18);

  const auto& langs = g_.localization ? g_.localization->the_lang_list() : std::vector<LanguageEntry>{};
  rows_.clear();
  float xMin = std::numeric_limits<float>::max(), yMin = xMin, xMax = -xMin, yMax = -xMin;
  std::weak_ptr<eng::ScrollView> weakList = listView_;
  eng::Input* input = &e.input();
  // The rows and the close button listen for this visit only: built on enter, quiet from the exit on.
  auto& life = visit();
  for (size_t pos = 0; pos < langs.size(); ++pos) {
    const bool first = pos < kFirstColumnRows;
    const float x = first ? 0.f : kSecondColumnX;
    const float y = kRowGap * static_cast<float>(first ? pos : pos - kFirstColumnRows);
    eng::TextStyle st;
    st.text = langs[pos].value;
    st.font = "Helvetica";
    st.size = 22;
    st.boxWidth = kTextBox;
    st.align = eng::TextAlign::Left;
    auto text = d.makeText(list_.get(), st);
    text->x = x;
    text->y = y;
    rows_.push_back({text, langs[pos].name, langs[pos].value});
    if (g_.language == langs[pos].name && check_) {
      check_->x = x - kTextBox / 2 - 15;
      check_->y = y;
    }
    const auto b = text->localBounds();
    xMin = std::min(xMin, x + b.xMin);
    xMax = std::max(xMax, x + b.xMax);
    yMin = std::min(yMin, y + b.yMin);
    yMax = std::max(yMax, y + b.yMax);

    // Every phase stays with the row; a finger that travels on scrolls the list instead.
    auto tap = std::make_shared<TapRecognizer>(TapRule{std::nextafter(kRowSlop, 2 * kRowSlop), true, true});
    std::weak_ptr<eng::Text> weakText = text;
    life.onTouch(text, [this, tap, weakText, weakList, input, pos](const eng::TouchEvent& ev) {
      if (ev.phase == eng::TouchPhase::Began)
        if (auto t = weakText.lock()) input->setFocus(t);
      if (ev.phase == eng::TouchPhase::Moved && tap->isTracking(ev.id) &&
          (std::fabs(ev.x - ev.xStart) > kRowSlop || std::fabs(ev.y - ev.yStart) > kRowSlop)) {
        if (auto l = weakList.lock()) {
          l->handOverTouch(ev);
          return true;
        }
      }
      if (tap->onTouch(ev)) {
        auto t = weakText.lock();
        if (t && t->contentBounds().contains(ev.x, ev.y)) choose(pos);
      }
      return true;
    });
  }
  if (check_ &&
      std::none_of(rows_.begin(), rows_.end(), [this](const Row& r) { return r.value == g_.language; }))
    check_->isVisible = false;

  // The list stands centred, 25 units right of the middle to leave room for the mark; one taller than
  // the screen starts at the top and scrolls.
  if (!rows_.empty()) {
    list_->x = W / 2 + 25 - (xMin + xMax) / 2;
    const float h = yMax - yMin;
    if (h <= H - 2 * kMargin) {
      list_->y = H / 2 - (yMin + yMax) / 2;
      listView_->setScrollHeight(H);
    } else {
      list_->y = kMargin - yMin;
      listView_->setScrollHeight(h + 2 * kMargin);
    }
  }

  close_ = d.makeImage(v, "common/Images/close.png", 42, 42);
  if (close_) {
    close_->anchorX = 0;
    close_->anchorY = 1;
    close_->x = 10;
    close_->y = H - 10;
    onTap(life, close_, [this] {
      g_.sound_controls->play_effect("buttons-click");
      leave(target_, eng::SceneEffect::SlideUp);
    });
  }
}

void SceneLanguages::choose(size_t index) {
  if (index >= rows_.size() || g_.engine.scenes().isChanging()) return;
  const Row& row = rows_[index];
  g_.sound_controls->play_effect("buttons-click");
  g_.language = row.value;
  g_.language_name = row.lang_name;
  // Both names in one save, so a stored language never has another language's name.
  if (!g_.store().saveMany({{"language", row.value}, {"language_name", row.lang_name}}))
    g_.console().fault("scene-languages: the chosen language could not be stored");
  if (g_.localization) g_.localization->construct(g_.language);
  leave(target_, eng::SceneEffect::SlideUp);
}

void SceneLanguages::leave(const std::string& scene, eng::SceneEffect effect) {
  if (g_.engine.scenes().isChanging()) return;
  eng::SceneOptions o;
  o.effect = effect;
  o.timeMs = kSlideMs;
  g_.engine.scenes().gotoScene(scene, o);
}

void SceneLanguages::enter(const eng::Value& params) {
  g_.engine.scenes().removeOthers();
  build(params);
  // The back key has one path, the stack's: the kit's own key listener would act beside it.
  g_.backbutton->push(visit().guard([this] {
    // The stack drops this entry itself once the handler returns.
    backPushed_ = false;
    const std::string home = g_.engine.scenes().isRegistered(kDefaultReturn) ? kDefaultReturn : kLanding;
    leave(home, eng::SceneEffect::SlideDown);
  }));
  backPushed_ = true;
}

void SceneLanguages::exit() {
  if (backPushed_) g_.backbutton->pop();
  backPushed_ = false;
}

void SceneLanguages::destroy() {
  for (auto& r : rows_) r.text->removeSelf();
  rows_.clear();
  if (close_) close_->removeSelf();
  close_.reset();
}

void registerLanguagesScene(Game& g) {
  g.engine.scenes().registerScene(SceneLanguages::kName,
                                  [&g] { return std::make_unique<SceneLanguages>(g); });
}

}  // namespace game
