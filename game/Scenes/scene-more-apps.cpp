// The more-apps screen: the cards, the visit count that shuffles them once, the pager and the back button.
#include "game/Scenes/scene-more-apps.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Console.h"
#include "engine/io/Json.h"
#include "engine/runtime/Scope.h"
#include "game/Ads.h"
#include "game/Classes/Util/Director.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/Game.h"
#include "game/Scenes/grown-ups-back.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_parental-gate.h"
#include "game/common/comp_slideView_info.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {
constexpr const char* kLanding = "Scenes.scene-landing";
// The prefix test in other_apps uses this, and its closing slash matters: a path in a sibling
// folder such as "appdata2/" does not match.
constexpr const char* kCardFolder = "common/Images/scene-info/appdata/";
constexpr eng::Color kBackground{0.29f, 0.60f, 0.84f, 1};

// A package identifier goes into a link: letters, digits, '.' and '_' only.
bool isPackage(const std::string& apk) {
  // The test for empty comes first because all_of is true on an empty range. The lambda takes an
  // unsigned char since isalnum is undefined for negative values. "com.some.app_2" passes,
  // "com.some-app" fails on its hyphen.
  return !apk.empty() && std::all_of(apk.begin(), apk.end(),
                                     [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
}

}  // namespace

std::vector<OtherApp> SceneMoreApps::other_apps(Game& g) {
  const std::string path = g.engine.display().pathOf(kAppsFile, eng::Dir::Resource);
  // An empty path and a file that does not decode both end as nullopt, so they share the fault
  // below and give an empty list.
  const auto data = path.empty() ? std::nullopt : eng::json::decodeFile(g.console(), path);
  std::vector<OtherApp> out;
  if (!data || !(*data)["other_apps"].isArray()) {
    g.console().fault(std::string("more apps: no list of apps in \"") + kAppsFile + "\"");
    return out;
  }
  for (const auto& e : (*data)["other_apps"].asArray()) {
    OtherApp a{e["image"].asText(""), e["apk"].asText("")};
    // rfind with position 0 can match at the very start and nowhere else, which makes it a prefix
    // test. An entry that fails any of the three checks costs the list that entry alone.
    if (a.image.rfind(kCardFolder, 0) != 0 || !eng::Files::isSafeName(a.image) || !isPackage(a.apk)) {
      g.console().fault("more apps: an entry of the list is left out: " + e.toString());
      continue;
    }
    out.push_back(std::move(a));
  }
  return out;
}

// Joins the two parts without any escaping, so it relies on the package having passed isPackage,
// as those in apps_ have.
std::string SceneMoreApps::storeLink(const Game& g, const std::string& apk) {
  return g.storePageBase + apk;
}

// The list has to be read and, where due, shuffled before buildCards runs, because the pages, the
// cards and their links all take their order from apps_.
void SceneMoreApps::create(const eng::Value&) {
  auto& d = g_.engine.display();
  const auto& s = g_.engine.screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  eng::Group* v = view().get();

  auto bg = d.makeRect(v, 0, 0, W, H + 100);
  bg->anchorX = bg->anchorY = 0;
  bg->fill = kBackground;
  logo_ = d.makeImage(v, "common/Images/parents/logo.png", 123, 51);
  if (logo_) {
    logo_->anchorY = 0;
    logo_->x = W / 2;
    logo_->y = 20;
  }

  const auto stored = g_.store().get(kCountKey);
  // A count not yet stored is taken as 0, so the first visit is number 1. It is saved at once,
  // whether or not the list turns out to be readable.
  const int count = (stored ? stored->asInt(0) : 0) + 1;
  g_.store().save(kCountKey, count);
  apps_ = other_apps(g_);
  // Visit 4 is the first that can shuffle. The flag sits on the Game and outlives this scene,
  // while apps_ is read afresh on each visit, so as long as the flag is set later visits show the
  // file's order.
  if (count > 3 && !g_.has_shuffled) {
    g_.shuffle(apps_);
    g_.has_shuffled = true;
  }

  buildCards(s.viewableWidth(), s.viewableHeight());
  buildBackButton();
}

// Works in two passes: the first makes a page and a card per app, the second adds the touch
// listeners, which need pager_ to exist. apps_, cards_ and pages share one index, so no app may be
// skipped in the first pass.
void SceneMoreApps::buildCards(float W, float H) {
  auto& d = g_.engine.display();
  std::vector<eng::ObjectPtr> pages;
  for (const auto& app : apps_) {
    auto page = d.makeGroup(nullptr);
    // Gives the page the screen's size; it catches nothing.
    auto area = d.makeRect(page.get(), 0, 0, W, H);
    area->anchorX = area->anchorY = 0;
    area->isVisible = false;
    eng::ObjectPtr card = d.makeImage(page.get(), app.image, kCardWidth, kCardHeight);
    // A plain card stands in for a picture that cannot be made; the app stays reachable and the
    // indexes stay in step.
    if (!card) {
      auto r = d.makeRoundedRect(page.get(), 0, 0, kCardWidth, kCardHeight, 12);
      r->setFillColor(1.0f, 0.97f, 0.9f);
      card = r;
    }
    card->x = W / 2;
    card->y = H / 2;
    card->name = app.apk;
    cards_.push_back(card);
    pages.push_back(page);
  }
  // Without apps pager_ stays null; no listener that would use it is added.
  if (pages.empty()) return;
  pager_ = comp_slideView_info::create(g_, pages, {.shownav = true, .showpage = true}, std::nullopt, 0, 35);
  pager_->y += 10;
  view()->insert(pager_);

  // The pager follows every touch of a card too: the card takes the touch, hands each phase to the pager
  // and keeps the touch, so that it hears the end the pager would otherwise take from it.
  // The cards' listeners go with the view, before the scene.
  for (size_t i = 0; i < cards_.size(); ++i) {
    // The listener belongs to the card, so holding the card strongly in it would be a cycle that
    // keeps both alive.
    const std::weak_ptr<eng::DisplayObject> weakCard = cards_[i];
    auto tap = std::make_shared<TapRecognizer>(TapRule{kCardThreshold, false, false});
    const std::string apk = apps_[i].apk;
    cards_[i]->addTouchListener([this, weakCard, tap, apk](const eng::TouchEvent& e) {
      // The recognizer sees every phase, also those that end in no tap. Its answer is kept until
      // the pager has had the event too, so the gate never opens with the pager still waiting for
      // the touch to end.
      const bool press = tap->onTouch(e);
      if (const auto& surface = pager_->surface()) {
        surface->deliverTouch(e);
        if (e.phase == eng::TouchPhase::Began)
          if (auto card = weakCard.lock()) g_.engine.input().setFocus(card);
      }
      if (press) openApp(apk);
      return true;
    });
  }
}

void SceneMoreApps::buildBackButton() {
  back_ = makeGrownUpsBackButton(g_, view().get(), "more apps", kBackThreshold, nullptr, [this] {
    if (g_.engine.scenes().isChanging()) return;
    g_.sound_controls->play_effect("button");
    // Takes off the entry that enter pushed; goBack, which is that entry's own action, does not
    // pop.
    g_.backbutton->pop();
    g_.Director->animateFadeTo(kLanding);
  });
}

void SceneMoreApps::openApp(const std::string& apk) {
  if (g_.engine.scenes().isChanging()) return;
  Game& g = g_;
  // Captures the Game and a copy of the package, not the scene, so an answer given at the gate
  // does not depend on the scene still being there.
  comp_parental_gate::open(g, view().get(), [&g, apk] {
    const std::string link = storeLink(g, apk);
    const bool opened = g.native().openURL(link);
    if (!opened) g.console().print("more apps: the store page \"" + link + "\" did not open");
    const std::string item = "App Link Open " + apk;
    g.analytics->logEvent("select_content", "scene_enter", opened ? item : item + " (not opened)");
  });
}

void SceneMoreApps::goBack() {
  if (g_.engine.scenes().isChanging()) return;
  g_.Director->animateFadeTo(kLanding);
}

void SceneMoreApps::enter(const eng::Value&) {
  g_.engine.scenes().removeOthers();
  // The guard ties the action to this visit: an entry still on the stack after it no longer
  // reaches this scene.
  g_.backbutton->push(visit().guard([this] { goBack(); }));
}

void registerMoreAppsScenes(Game& g) {
  g.engine.scenes().registerScene("Scenes.scene-more-apps",
                                  [&g] { return std::make_unique<SceneMoreApps>(g); });
}

}  // namespace game
