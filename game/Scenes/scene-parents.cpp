// The parents' area: panels, tabs, tap zones and their ways out through the parental gate.
#include "game/Scenes/scene-parents.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/io/Json.h"
#include "engine/runtime/Scope.h"
#include "game/Ads.h"
#include "game/Classes/Util/Director.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/Game.h"
#include "game/Scenes/grown-ups-back.h"
#include "game/Scenes/scene-more-apps.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_parental-gate.h"
#include "game/common/comp_sound-control.h"
#include "game/common/scene-privacy.h"

namespace game {

namespace {
constexpr const char* kDir = "common/Images/parents/";
constexpr const char* kLanding = "Scenes.scene-landing";
constexpr const char* kPrivacy = "common.scene-privacy";
// The area's own colour, a calm blue behind the cream panels.
constexpr eng::Color kBackground{0.29f, 0.60f, 0.84f, 1};

// A picture, or a plain card of its size when the picture is missing, so the panel keeps its shape.
eng::ObjectPtr pictureOr(Game& g, eng::Group* parent, const std::string& path, float w, float h) {
  // The corner radius is an eighth of the shorter side: a 33 by 33 tab gets about 4, the 219 by 45
  // bar about 5.6.
  auto& d = g.engine.display();
  if (auto img = d.makeImage(parent, path, w, h)) return img;
  auto r = d.makeRoundedRect(parent, 0, 0, w, h, std::min(w, h) / 8);
  r->setFillColor(1.0f, 0.97f, 0.9f);
  return r;
}

// Matches the table's words exactly, capitals included. For an unknown word it returns false and
// leaves out as it was, so the result must be checked before out is used.
bool actionNamed(const std::string& name, SceneParents::Action& out) {
  using A = SceneParents::Action;
  if (name == "mail")
    out = A::Mail;
  else if (name == "rate")
    out = A::Rate;
  else if (name == "store")
    out = A::Store;
  else if (name == "social")
    out = A::Social;
  else
    return false;
  return true;
}

// Compares the text of the path, not the pointers. The result points into the static kPanels and
// stays valid; null means that no panel shows this picture.
const SceneParents::PanelArt* artOf(const std::string& picture) {
  for (const auto& a : SceneParents::kPanels)
    if (picture == a.picture) return &a;
  return nullptr;
}

// Where the artwork has its buttons, for a table that cannot be read.
std::vector<SceneParents::ZoneSpec> builtInZones() {
  using A = SceneParents::Action;
  // Places are in the unscaled units of each picture, like the table's. The two zones of
  // connect.png do not overlap: the first ends at 79 + 135 = 214, the second begins at 274.
  return {{"common/Images/parents/kids.png", A::Mail, 194, 192, 140, 30},
          {"common/Images/parents/review.png", A::Rate, 258, 0, 200, 179},
          {"common/Images/parents/store.png", A::Store, 124, 134, 290, 50},
          {"common/Images/parents/connect.png", A::Mail, 79, 44, 135, 120},
          {"common/Images/parents/connect.png", A::Social, 274, 44, 135, 120}};
}
}  // namespace

// The order here is the order of the tabs: entry i is both panel i and tab number i + 1. The first
// text is the stem of the tab's pictures, so "info" gives info.png and info-on.png. Width and
// height bound the zones and set the panel's scale, so they have to agree with the units the zones
// are written in.
const std::array<SceneParents::PanelArt, 4> SceneParents::kPanels = {{
    {"info", "common/Images/parents/kids.png", 528, 239},
    {"heart", "common/Images/parents/review.png", 458, 179},
    {"plus", "common/Images/parents/store.png", 538, 199},
    {"more", "common/Images/parents/connect.png", 488, 175},
}};

// Both pictures lie on the same spot in the tab's group, so on and off must change them as a pair
// to leave exactly one showing.
void SceneParents::Tab::on() {
  if (normal) normal->isVisible = false;
  if (selected) selected->isVisible = true;
}
void SceneParents::Tab::off() {
  if (normal) normal->isVisible = true;
  if (selected) selected->isVisible = false;
}

float SceneParents::panelMargin(double aspectRatio) {
  // Grows in a straight line between two limits: a ratio of 1.5 gives 100, 1.75 gives 200, and 2.0
  // or more gives 300.
  return static_cast<float>(std::clamp(100 + (aspectRatio - 1.5) * 400, 100.0, 300.0));
}

std::string SceneParents::eventItem(Action action) {
  switch (action) {
    case Action::Mail:
      return "Parents Mail Open";
    case Action::Rate:
      return "Parents Rate Open";
    case Action::Store:
      return "Parents Store Page Open";
    case Action::Social:
      return "Parents Facebook Page Open";
  }
  // Reached for a value outside the four actions; the switch has no default, so a compiler can
  // warn when a new action is not handled.
  return {};
}

// The built-in zones replace the table as a whole, when it cannot be read or has no array. An
// array that is empty, or whose entries are all refused, gives an empty list and no fallback.
std::vector<SceneParents::ZoneSpec> SceneParents::loadZones(Game& g) {
  const std::string path = g.engine.display().pathOf(kZonesFile, eng::Dir::Resource);
  const auto data = path.empty() ? std::nullopt : eng::json::decodeFile(g.console(), path);
  if (!data || !(*data)["zones"].isArray()) {
    g.console().fault(std::string("parents: no tap zones in \"") + kZonesFile +
                      "\"; the artwork's own are used");
    return builtInZones();
  }
  std::vector<ZoneSpec> out;
  for (const auto& z : (*data)["zones"].asArray()) {
    ZoneSpec s;
    s.picture = z["picture"].asText("");
    const PanelArt* art = artOf(s.picture);
    const bool numbers = z["x"].isNumber() && z["y"].isNumber() && z["w"].isNumber() && z["h"].isNumber();
    // The picture must belong to a panel, since its size gives the limits below. actionNamed fills
    // s.action as part of this test.
    if (!art || !actionNamed(z["action"].asText(""), s.action) || !numbers) {
      g.console().fault("parents: a tap zone of \"" + std::string(kZonesFile) +
                        "\" is not understood: " + z.toString());
      continue;
    }
    // Kept on the picture: a zone reaching past it would catch touches meant for the tabs or the logo.
    auto within = [](double v, double lo, double hi) {
      // A value that is not finite becomes the lower limit, since clamp has no defined result for
      // NaN.
      return static_cast<float>(std::isfinite(v) ? std::clamp(v, lo, hi) : lo);
    };
    // The corner is limited before the size, because the room left depends on it. On kids.png, 528
    // wide, x = 500 with w = 100 keeps x and cuts w to 28; x = 600 becomes 528 and leaves a width
    // of 0.
    s.x = within(z["x"].asNumber(), 0, art->width);
    s.y = within(z["y"].asNumber(), 0, art->height);
    s.w = within(z["w"].asNumber(), 0, art->width - s.x);
    s.h = within(z["h"].asNumber(), 0, art->height - s.y);
    out.push_back(s);
  }
  return out;
}

void SceneParents::create(const eng::Value&) {
  auto& d = g_.engine.display();
  const auto& s = g_.engine.screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  eng::Group* v = view().get();

  auto bg = d.makeRect(v, 0, 0, W, H + 100);
  bg->anchorX = bg->anchorY = 0;
  bg->fill = kBackground;

  logo_ = d.makeImage(v, std::string(kDir) + "logo.png", 123, 51);
  if (logo_) {
    logo_->anchorY = 0;
    logo_->x = W / 2;
    logo_->y = 20;
  }

  // The bar is 45 units high before scaling and ends 20 above the bottom. With H = 320 its top is
  // 320 - 20 - 33.75 = 266.25. buildTabs places the bar's centre from the same numbers, so change
  // both together.
  const float tabTop = H - 20 - 45 * kTabScale;
  const auto zones = loadZones(g_);
  for (size_t i = 0; i < panels_.size(); ++i) buildPanel(i, zones, W, H, tabTop);
  // All panels are built up front and one is left showing; from here on select just swaps
  // visibility.
  for (size_t i = 1; i < panels_.size(); ++i) panels_[i].group->isVisible = false;

  buildTabs(W, H);
  current_ = 1;
  // Lit directly, since select(1) would return at once with current_ already 1.
  tabs_[0].on();

  buildBackButton();

  eng::TextStyle style;
  style.text = "Privacy policy";
  style.font = "DoctorSoosBold.ttf";
  style.size = 15;
  privacy_ = d.makeText(v, style);
  privacy_->setTextColor(1, 1, 1);
  privacy_->anchorX = 1;
  privacy_->x = W - 20;
  // The middle of the logo's height: 20 + 25.5 = 45.5.
  privacy_->y = 20 + 51.0f / 2;
  // Whether a scene change or an overlay is under way is asked inside the delayed call, not at the
  // tap, because either can begin in between.
  onTap(
      *privacy_,
      [this] {
        // Opened on the next frame: the tap that ends this touch would otherwise land on the new page.
        visit().after(0, [this](int) {
          if (g_.engine.scenes().isChanging() || !g_.engine.scenes().overlayName().empty()) return;
          eng::SceneOptions o;
          o.modal = true;
          g_.engine.scenes().showOverlay(kPrivacy, std::move(o));
        });
      },
      TapRule{TapRule::kAnyDistance, false, false});
}

void SceneParents::buildPanel(size_t index, const std::vector<ZoneSpec>& zones, float W, float H,
                              float tabTop) {
  auto& d = g_.engine.display();
  const PanelArt& art = kPanels[index];
  Panel& p = panels_[index];
  p.group = d.makeGroup(view().get());
  // Gives the panel the screen's size; it catches nothing.
  auto cover = d.makeRect(p.group.get(), 0, 0, W, H);
  cover->anchorX = cover->anchorY = 0;
  cover->alpha = 0;

  p.pictureGroup = d.makeGroup(p.group.get());
  p.picture = pictureOr(g_, p.pictureGroup.get(), art.picture, art.width, art.height);
  p.picture->anchorY = 0;
  for (const auto& z : zones) {
    if (z.picture != art.picture) continue;
    // Zones count from the picture's left edge, but the group's zero is at the picture's middle,
    // so half the width comes off: x = 194 on kids.png becomes 194 - 264 = -70. Being in the same
    // group, the zone scales with the picture.
    auto r = d.makeRect(p.pictureGroup.get(), z.x - art.width / 2, z.y, z.w, z.h);
    r->anchorX = r->anchorY = 0;
    r->isVisible = false;
    // The zone is not drawn, so it has to be made to take touches explicitly.
    r->isHitTestable = true;
    // Copied because z refers into the list that create holds, which is gone by the time of a tap.
    const Action action = z.action;
    onTap(*r, [this, action] { act(action); });
    p.zones.push_back({action, r});
  }
  // The floor of 50 keeps the scale positive on a very narrow screen. With W = 480 and a ratio of
  // 1.5, the first panel gets (480 - 100) / 528, about 0.72.
  const float scale = std::max(W - panelMargin(g_.aspectRatio), 50.0f) / art.width;
  p.pictureGroup->setScale(scale);
  p.pictureGroup->x = W / 2;
  // As high as the logo allows, lower on screens with room to spare, never onto the tab bar.
  p.pictureGroup->y = std::clamp(tabTop - 8 - art.height * scale, 65.0f, 80.0f);
}

void SceneParents::buildTabs(float W, float H) {
  auto& d = g_.engine.display();
  tabBar_ = d.makeGroup(view().get());
  tabBar_->setScale(kTabScale);
  pictureOr(g_, tabBar_.get(), std::string(kDir) + "slidebg.png", 219, 45);
  for (size_t i = 0; i < tabs_.size(); ++i) {
    Tab& t = tabs_[i];
    t.group = d.makeGroup(tabBar_.get());
    // Spreads the four tabs evenly about the bar's middle: -84, -28, 28 and 84, in units from
    // before the bar's scale.
    t.group->x = kTabGap * (static_cast<float>(i) - 1.5f);
    const std::string base = std::string(kDir) + kPanels[i].tab;
    t.normal = pictureOr(g_, t.group.get(), base + ".png", 33, 33);
    t.selected = pictureOr(g_, t.group.get(), base + "-on.png", 33, 33);
    t.off();
    // Each tab has its own recognizer, shared by the copies of its listener, so one tab's touch
    // does not disturb another's.
    auto tap = std::make_shared<TapRecognizer>(TapRule{kThreshold});
    const int number = static_cast<int>(i) + 1;
    // The tab's listener goes with the view, before the scene.
    t.group->addTouchListener([this, tap, number](const eng::TouchEvent& e) {
      const Tab& tab = tabs_[static_cast<size_t>(number - 1)];
      // True for the first phase alone, so every later phase clears the tint.
      pressTint(*tab.normal, e.phase == eng::TouchPhase::Began);
      // The tab follows its touch: any move takes the tint away, on the tab or off it.
      if (e.phase == eng::TouchPhase::Began) g_.engine.input().setFocus(tab.group);
      if (tap->onTouch(e)) {
        // A name start-up never loads: silent, as the area always was.
        g_.sound_controls->play_effect("swipe");
        select(number);
      }
      return true;
    });
  }
  tabBar_->x = W / 2;
  tabBar_->y = H - 20 - 45 * kTabScale / 2;
}

void SceneParents::buildBackButton() {
  back_ = makeGrownUpsBackButton(
      g_, view().get(), "parents", kThreshold, [this] { g_.sound_controls->play_effect("button"); },
      [this] {
        if (g_.engine.scenes().isChanging()) return;
        // Removes the entry pushed by enter before leaving by the button; the back key's path,
        // goBack, leaves the stack alone.
        g_.backbutton->pop();
        g_.Director->animateFadeTo(kLanding);
      });
}

void SceneParents::select(int tab) {
  // Tabs count from 1 and the arrays from 0, so the range is checked before any index is made.
  // Choosing the current tab again changes nothing.
  if (tab == current_ || tab < 1 || tab > static_cast<int>(panels_.size())) return;
  panels_[static_cast<size_t>(current_ - 1)].group->isVisible = false;
  panels_[static_cast<size_t>(tab - 1)].group->isVisible = true;
  tabs_[static_cast<size_t>(current_ - 1)].off();
  tabs_[static_cast<size_t>(tab - 1)].on();
  // Set last, because the lines above still need the old number to hide the old panel and tab.
  current_ = tab;
}

void SceneParents::act(Action action) {
  if (g_.engine.scenes().isChanging()) return;
  Game& g = g_;
  // The callback holds the Game and the action but not the scene, so it can run whatever has
  // become of the scene while the gate was open.
  comp_parental_gate::open(g, view().get(), [&g, action] { openParentsLink(g, action); });
}

void SceneParents::goBack() {
  if (g_.engine.scenes().isChanging()) return;
  g_.Director->animateFadeTo(kLanding);
}

void SceneParents::enter(const eng::Value&) {
  g_.engine.scenes().removeOthers();
  // Guarded by the visit, so that an entry left behind cannot call goBack on a scene whose visit
  // is over.
  g_.backbutton->push(visit().guard([this] { goBack(); }));
  g_.analytics->logEvent("select_content", "scene_enter", "Parents Show");
}

// Each case sets what, the text for the console, and opened, the answer of the platform. One event
// is recorded per call, after the attempt, since its item says whether the link opened.
bool openParentsLink(Game& g, SceneParents::Action action) {
  using A = SceneParents::Action;
  auto& n = g.native();
  bool opened = false;
  std::string what;
  switch (action) {
    case A::Mail:
      what = "the mail form to " + g.supportMail;
      opened = n.showMail(g.supportMail, "Hi!", "");
      break;
    case A::Rate:
      what = g.storePageBase + g.apkID;
      opened = n.openURL(what);
      break;
    case A::Store:
      what = g.publisherPage;
      opened = n.openURL(what);
      break;
    case A::Social:
      what = g.socialAppLink;
      opened = n.openURL(what);
      // Without the network's app the same page opens in the browser.
      if (!opened) {
        // Replaces the app link in what, so that if the browser fails too the console names the
        // page tried last. Both routes record the same event item.
        what = g.socialWebPage;
        opened = n.openURL(what);
      }
      break;
  }
  if (!opened) g.console().print("parents: " + what + " did not open");
  const std::string item = SceneParents::eventItem(action);
  g.analytics->logEvent("select_content", "scene_enter", opened ? item : item + " (not opened)");
  return opened;
}

void registerParentsScenes(Game& g) {
  // The factory keeps a reference to the Game, which must therefore outlive the registration. A
  // new scene object is made on each call, so tabs and panels start afresh.
  g.engine.scenes().registerScene("Scenes.scene-parents", [&g] { return std::make_unique<SceneParents>(g); });
  registerPrivacyScene(g);
  registerMoreAppsScenes(g);
}

}  // namespace game
