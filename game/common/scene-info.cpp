// The information scene: tabs and panels, the links behind the parental gate, and the online apps list.
#include "game/common/scene-info.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Console.h"
#include "engine/display/ImageInfo.h"
#include "engine/io/Json.h"
#include "engine/runtime/Scope.h"
#include "game/Ads.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_console.h"
#include "game/common/comp_parental-gate.h"
#include "game/common/comp_slideView_info.h"
#include "game/common/house-ad.h"
#include "game/common/scene-languages.h"

namespace game {

namespace {

constexpr const char* kDir = "common/Images/scene-info/";
constexpr const char* kLanding = "Scenes.scene-landing";
constexpr double kSlideMs = 400;

// The icon's file name and the size it is drawn at inside the 25 by 25 square of a tab.
struct TabIcon {
  const char* icon;
  float w, h;
};
// Entry i belongs to tabs_[i], and create builds the panels by the same fixed indexes: apps,
// rating, about, contact. Reordering one means reordering the other.
constexpr std::array<TabIcon, 4> kTabs = {{{"btn-moreapps.png", 20, 18},
                                           {"btn-rate.png", 21, 20},
                                           {"btn-info.png", 5, 18},
                                           {"btn-connect.png", 22, 20}}};

std::string img(const char* name) {
  return std::string(kDir) + name;
}

// A scene this game has, or the landing screen in place of one it has not.
std::string reachable(const Game& g, const std::string& name) {
  return g.engine.scenes().isRegistered(name) ? name : kLanding;
}

// A picture, or a plain rectangle of its size when the picture is missing.
eng::ObjectPtr pictureOr(eng::Display& d, eng::Group* parent, const std::string& path, float w, float h,
                         eng::Dir dir = eng::Dir::Resource) {
  // The rectangle spares the callers a null test: they position and scale the result and attach
  // listeners to it without asking which of the two they got.
  if (auto p = d.makeImage(parent, path, w, h, dir)) return p;
  return d.makeRect(parent, 0, 0, w, h);
}

// A picture of the online list, drawn only when its header says it is one of a sane size: the files come
// from the network (or an earlier run), and are decoded only when drawn.
eng::ObjectPtr listPicture(Game& g, eng::Group* parent, const std::string& file, eng::Dir dir, float w,
                           float h, float placeholderW, float placeholderH) {
  auto& d = g.engine.display();
  // Only files of the temporary directory are examined first; pictures from the game's own
  // resources go straight to makeImage.
  if (dir == eng::Dir::Temporary) {
    const std::string path = g.engine.files().path(file, dir);
    const auto head = path.empty() ? PictureVerdict{false, "has no safe name"}
                                   : checkPictureHeader(path, g.outsidePictures);
    if (!head.ok) {
      // A file that cannot be opened is simply not there yet and gets its placeholder without a
      // word; the log line is kept for a file that exists and fails the header check.
      if (!path.empty() && g.engine.files().canOpen(file, dir))
        comp_console::log(g, "scene-info: the picture " + file + " " + head.fault + "; not shown");
      return d.makeRect(parent, 0, 0, placeholderW, placeholderH);
    }
  }
  if (auto p = d.makeImage(parent, file, w, h, dir)) return p;
  return d.makeRect(parent, 0, 0, placeholderW, placeholderH);
}

}  // namespace

const std::vector<SceneInfo::OtherApp>& SceneInfo::other_apps() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. The position in this list also ties a card to its package in buildOtherApps.
  static const std::vector<OtherApp> apps = {
      {"farm-friends.jpg", "com.tolvaro.farmfriends"}, {"ocean-jigsaw.jpg", "com.tolvaro.oceanjigsaw"},
      {"dino-puzzle.jpg", "com.tolvaro.dinopuzzle"},   {"busy-trucks.jpg", "com.tolvaro.busytrucks"},
      {"bubble-pop.jpg", "com.tolvaro.bubblepop"},     {"colour-fun.jpg", "com.tolvaro.colourfun"},
      {"little-band.jpg", "com.tolvaro.littleband"},   {"space-trip.jpg", "com.tolvaro.spacetrip"}};
  return apps;
}

SceneInfo::SceneInfo(Game& g) : g_(g) {}

bool SceneInfo::wide() const {
  return g_.aspect == "wi";
}

// Each panel starts with a nearly transparent rectangle over the whole screen, so that it has the
// screen's extent whatever is put into it afterwards.
std::shared_ptr<eng::Group> SceneInfo::makePanel() {
  auto& d = g_.engine.display();
  const auto& s = g_.engine.screen();
  auto panel = d.makeGroup(view().get());
  auto base =
      d.makeRect(panel.get(), s.actualWidth() / 2, s.actualHeight() / 2, s.actualWidth(), s.actualHeight());
  base->alpha = 0.01f;
  return panel;
}

// Lays a touch area over a part of a picture. The rectangle is not drawn, and isHitTestable lets
// it answer touches all the same. With both anchors at 0, x and y are its upper left corner, which
// lets callers count from a picture's content bounds.
eng::ObjectPtr SceneInfo::hotSpot(eng::Group* parent, float x, float y, float w, float h,
                                  std::function<void()> action) {
  auto spot = g_.engine.display().makeRect(parent, x, y, w, h);
  spot->anchorX = spot->anchorY = 0;
  spot->isVisible = false;
  spot->isHitTestable = true;
  onTap(*spot, std::move(action), TapRule{kHotSpotSlop});
  return spot;
}

// The common way out of the game. Nothing happens during a scene change, so a tap made while the
// screen slides away opens no gate. The action may run after the scene has gone, which is why the
// callers capture the game and not the scene.
void SceneInfo::leaveThroughGate(std::function<void()> action) {
  if (g_.engine.scenes().isChanging()) return;
  comp_parental_gate::open(g_, view().get(), std::move(action));
}

void SceneInfo::create(const eng::Value&) {
  auto& d = g_.engine.display();
  const auto& s = g_.engine.screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  eng::Group* v = view().get();

  if (auto bg = d.makeImage(v, img("main-bg.png"), W, H)) {
    bg->x = W / 2;
    bg->y = H / 2;
  }
  if (auto logo = d.makeImage(v, img("logo.png"), 121, 53)) {
    logo->anchorY = 0;
    logo->x = W / 2 - 20;
    logo->y = 15;
  }

  // All panels must exist before showTab runs, as it goes through each tab's panel, background and
  // icon.
  for (auto& t : tabs_) t.panel = makePanel();
  buildOtherApps(tabs_[0].panel);
  buildRate(tabs_[1].panel);
  buildAbout(tabs_[2].panel);
  buildConnect(tabs_[3].panel);
  listPanel_ = makePanel();
  listPanel_->isVisible = false;

  auto bar = d.makeGroup(v);
  for (size_t i = 0; i < tabs_.size(); ++i) {
    Tab& t = tabs_[i];
    t.group = d.makeGroup(bar.get());
    t.group->x = 45.f * static_cast<float>(i);
    t.background = pictureOr(d, t.group.get(), img("button-bg.png"), 25, 25);
    t.icon = pictureOr(d, t.group.get(), img(kTabs[i].icon), kTabs[i].w, kTabs[i].h);
    // The whole square answers, its background being nearly transparent while the tab is off.
    t.background->isHitTestable = true;
    onTap(*t.background, [this, i] { showTab(i + 1); });
  }
  // The bar is placed by its measured bounds, since its children are centred on their own
  // positions. With bounds from -12.5 to 147.5 the middle is 67.5, so on a width of 480 the bar
  // goes to x = 172.5. Subtracting yMin puts its upper edge 35 above the bottom of the screen.
  const auto bounds = bar->localBounds();
  bar->x = W / 2 - (bounds.xMin + bounds.xMax) / 2;
  bar->y = H - 35 - bounds.yMin;
  current_ = 0;
  // Sets the visibility, mode and colours of all the tabs in one go, so the screen starts in the
  // same state a tap on the first tab would give.
  showTab(1);

  home_ = pictureOr(d, v, img("button-home.png"), 41, 36);
  home_->anchorX = home_->anchorY = 0;
  home_->x = 10;
  home_->y = 10;
  onTap(*home_, [this] { goHome(); });
}

// Takes a number from 1, not an index from 0; 0 and numbers past the last tab are ignored. Each
// call sets every tab anew, so the former tab needs no separate switching off.
void SceneInfo::showTab(size_t index1) {
  if (index1 < 1 || index1 > tabs_.size()) return;
  for (size_t i = 1; i <= tabs_.size(); ++i) {
    Tab& t = tabs_[i - 1];
    const bool on = i == index1;
    t.mode = on ? "on" : "off";
    t.panel->isVisible = on;
    // A tab that is off keeps an alpha of 0.01 rather than being hidden, so that its square goes
    // on taking taps.
    t.background->alpha = on ? 1.f : 0.01f;
    if (on)
      t.icon->setFillColor(1, 0x2C / 255.f, 0);
    else
      t.icon->setFillColor(1, 1, 1);
  }
  current_ = index1;
}

void SceneInfo::buildOtherApps(const std::shared_ptr<eng::Group>& panel) {
  auto& d = g_.engine.display();
  const auto& s = g_.engine.screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  std::vector<eng::ObjectPtr> pages;
  // The cards are collected afresh so that cards_[i] matches entry i of other_apps, on which the
  // listeners below rely.
  cards_.clear();
  for (const auto& app : other_apps()) {
    // The page is made without a parent because the pager receives the finished pages.
    auto page = d.makeGroup(nullptr);
    // The invisible rectangle gives every page the full size of the screen, although the card
    // itself covers just 384 by 187.5.
    auto area = d.makeRect(page.get(), W / 2, H / 2, W, H);
    area->alpha = 0;
    auto card = pictureOr(d, page.get(), std::string(kDir) + "appdata/" + app.image, 384, 187.5f);
    card->x = W / 2;
    card->y = H / 2;
    cards_.push_back(card);
    pages.push_back(page);
  }
  pager_ = comp_slideView_info::create(g_, pages, {true, true}, std::nullopt, 0, 70);
  panel->insert(pager_);

  // The pager follows every touch of a card too: the card keeps the touch, so that it hears the end the
  // pager would otherwise take from it, and hands each phase on to the pager.
  // The cards' listeners go with the view, before the scene.
  for (size_t i = 0; i < cards_.size(); ++i) {
    // The listener is held by its own card, so it keeps the card weakly; a strong pointer would be
    // a cycle that never frees it.
    const std::weak_ptr<eng::DisplayObject> weakCard = cards_[i];
    auto tap = std::make_shared<TapRecognizer>(TapRule{kHotSpotSlop, false, false});
    const std::string apk = other_apps()[i].apk;
    cards_[i]->addTouchListener([this, weakCard, tap, apk](const eng::TouchEvent& e) {
      // The recogniser sees the event before the pager does, and its answer is acted on only after
      // the pager has had the same event, so the pager also hears the end of a tap.
      const bool press = tap->onTouch(e);
      if (const auto& surface = pager_->surface()) {
        surface->deliverTouch(e);
        // The focus is set after the delivery: should the pager have taken it while handling the
        // start of the touch, this later call brings it back to the card.
        if (e.phase == eng::TouchPhase::Began)
          if (auto card = weakCard.lock()) g_.engine.input().setFocus(card);
      }
      if (!press) return true;
      // The inner action captures the game and the package name, not the scene, because the gate
      // may answer after the scene has gone.
      Game& g = g_;
      leaveThroughGate([&g, apk] {
        if (!g.native().showAppStore({"", apk, {"google"}}))
          g.console().print("scene-info: the store page of " + apk + " did not open");
      });
      return true;
    });
  }
}

void SceneInfo::buildRate(const std::shared_ptr<eng::Group>& panel) {
  auto& d = g_.engine.display();
  const auto& s = g_.engine.screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  review_ = pictureOr(d, panel.get(), img("review.png"), 335, 253);
  review_->x = W / 2 + 30;
  review_->y = H / 2;
  float w = 320, h = 255;
  // On the wide layout the picture is drawn at 0.8, about 268 by 202, and the touch area shrinks
  // to suit: from 15 in, 250 across reaches 265. In the normal layout 15 + 320 ends exactly at the
  // picture's width of 335.
  if (wide()) {
    review_->setScale(0.8f);
    review_->y += 30;
    w = 250;
    h = 215;
  }
  // Read after the scaling and the move, since the touch area is placed by where the picture
  // finally lies.
  const auto b = review_->contentBounds();
  Game& g = g_;
  rateSpot_ = hotSpot(panel.get(), b.xMin + 15, b.yMin, w, h, [this, &g] {
    leaveThroughGate([&g] {
      if (!g.native().showRateApp({g.appID, g.apkID, {"google", "samsung", "amazon"}}))
        g.console().print("scene-info: the rating page did not open");
    });
  });
}

void SceneInfo::buildAbout(const std::shared_ptr<eng::Group>& panel) {
  auto& d = g_.engine.display();
  const auto& s = g_.engine.screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  about_ = pictureOr(d, panel.get(), img("about.png"), 429, 300);
  about_->x = W / 2 + 25;
  about_->y = H / 2;
  float k = 1;
  // `k` carries the picture's scale to everything laid over it, so that text and touch area stay
  // on the same spot of the drawing. The shift to the right grows with the screen: for a width of
  // 529 it is (529 - 429) / 5 = 20.
  if (wide()) {
    k = 0.8f;
    about_->setScale(k);
    about_->y += 30;
    about_->x += (W - 429) / 5;
  }
  const auto b = about_->contentBounds();
  // The address is a setting, so it is written here rather than drawn into the picture.
  auto address = d.makeText(panel.get(), g_.supportMail, b.xMin + 235 * k, b.yMin + 234 * k, "arial", 11 * k);
  address->anchorX = 0;
  // A long address is shrunk to the 90 units kept for it: at k = 1 a text 120 wide is scaled by
  // 0.75. A shorter one keeps its size.
  if (address->width() > 90 * k) address->setScale(90 * k / address->width());
  address->setTextColor(0.12f, 0.53f, 0.9f);
  // The area is 18 high from 225, so its middle, 234, is the height at which the address is
  // written; both must move together.
  aboutMail_ = hotSpot(panel.get(), b.xMin + 235 * k, b.yMin + 225 * k, 90 * k, 18 * k, [this] { mail(); });
}

void SceneInfo::buildConnect(const std::shared_ptr<eng::Group>& panel) {
  auto& d = g_.engine.display();
  const auto& s = g_.engine.screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  connect_ = pictureOr(d, panel.get(), img("connect.png"), 334, 193);
  connect_->x = W / 2 + 20;
  connect_->y = H / 2;
  float k = 1;
  if (wide()) {
    k = 0.9f;
    connect_->setScale(k);
    connect_->y += 10;
  }
  // The offsets below are those of the unscaled picture times k. In the wide layout the social
  // area therefore begins 171 from the left edge (190 * 0.9) and 27 from the top.
  const auto b = connect_->contentBounds();
  connectMail_ = hotSpot(panel.get(), b.xMin - 3 * k, b.yMin + 30 * k, 120, 120, [this] { mail(); });
  social_ = hotSpot(panel.get(), b.xMin + 190 * k, b.yMin + 30 * k, 120, 120, [this] { openSocial(); });
}

void SceneInfo::mail() {
  Game& g = g_;
  leaveThroughGate([&g] {
    if (!g.native().showMail(g.supportMail, "Hi!", ""))
      g.console().print("scene-info: the e-mail form did not open");
  });
}

void SceneInfo::openSocial() {
  Game& g = g_;
  leaveThroughGate([&g] {
    // The app link is tried first; the web page is opened only when the system does not take the
    // link, and the console line appears only when both are refused.
    if (g.native().openURL(g.socialAppLink)) return;
    if (!g.native().openURL(g.socialWebPage)) g.console().print("scene-info: the social page did not open");
  });
}

// Pops the back button's entry before leaving and clears the flag, so that exit does not pop a
// second one. The test for a running change comes first: a second tap during the slide must not
// touch the stack.
void SceneInfo::goHome() {
  if (g_.engine.scenes().isChanging()) return;
  if (backPushed_) g_.backbutton->pop();
  backPushed_ = false;
  eng::SceneOptions o;
  o.effect = eng::SceneEffect::SlideLeft;
  o.timeMs = kSlideMs;
  g_.engine.scenes().gotoScene(reachable(g_, kHome), o);
}

void SceneInfo::enter(const eng::Value&) {
  g_.engine.scenes().removeOthers();
  Game& g = g_;
  // The handler is bound to the visit, as the request callbacks are. It does not pop the stack
  // itself but clears the flag, so that exit leaves the stack alone.
  g_.backbutton->push(visit().guard([this, &g] {
    // The stack drops this entry itself once the handler returns.
    backPushed_ = false;
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::SlideLeft;
    o.timeMs = kSlideMs;
    g.engine.scenes().gotoScene(reachable(g, kHome), o);
  }));
  // Records that the top entry is this scene's own; goHome, the handler and exit each clear it, so
  // the entry is removed once whichever way the scene is left.
  backPushed_ = true;
  // Analytics may be absent, in which case the visit is simply not logged.
  if (g_.analytics) g_.analytics->logEvent("Parents Show");
}

void SceneInfo::exit() {
  // Left some other way than home or back: the entry goes with the scene. The visit has cancelled the
  // transfers under way.
  if (backPushed_) g_.backbutton->pop();
  backPushed_ = false;
  // A cancelled transfer brings no answer that would clear the flag, and a flag left set would
  // block checkForUpdate on the next visit.
  fetching_ = false;
}

// Asks only for the id of the apps list and fetches the list itself when that id differs from the
// stored one. A stored id thus means that list and pictures were complete when it was written, as
// listDone saves it in no other case.
void SceneInfo::checkForUpdate() {
  if (fetching_ || !maker_service::available(g_, "scene-info")) return;
  fetching_ = true;
  comp_console::log(g_, "scene-info: asking for the apps list's update id");
  const std::string url =
      maker_service::address(g_, "/api/apps-list/?" + maker_service::storeIdentity(g_) + "&action=updateID");
  visit().own(g_.network().request(url, visit().guard([this](const eng::NetResult& r) {
    // Cleared at once so that each return below leaves the scene ready for another check;
    // fetchList sets it again.
    fetching_ = false;
    const auto body = maker_service::goodBody(g_.console(), r, "scene-info");
    if (!body) return;
    std::string reply = maker_service::trim(*body);
    // The service may send the id as a JSON text; the quotes are cut off so that it compares equal
    // to the stored, unquoted id.
    if (reply.size() >= 2 && reply.front() == '"' && reply.back() == '"')
      reply = reply.substr(1, reply.size() - 2);
    if (!maker_service::isUpdateId(reply)) {
      comp_console::log(g_, "scene-info: the answer is no update id");
      return;
    }
    const auto stored = g_.store().get("updateID");
    if (stored && stored->isText() && stored->asText() == reply) {
      comp_console::log(g_, "scene-info: the apps list is up to date");
      return;
    }
    comp_console::log(g_, "scene-info: a new apps list (" + reply + ")");
    fetchList(reply);
  })));
}

namespace {
// One app of the list answer, checked field by field; nothing unless every field has its type.
std::optional<eng::Value> appOf(const eng::Value& a, bool apple, Game& g) {
  if (!a.isObject()) return std::nullopt;
  // All three may be absent or null here; the title is then required to be text by the next test,
  // so only the description and the protocol can be missing, and they become empty texts.
  for (const char* key : {"title", "description", "protocol"})
    if (!a[key].isNull() && !a[key].isText()) return std::nullopt;
  if (!a["title"].isText()) return std::nullopt;
  for (const char* key : {"icon", "screenshot"})
    if (!a[key].isText() || !maker_service::isWebAddress(a[key].asText())) return std::nullopt;
  const auto& apk = a["apkID"];
  const auto& ios = a["appID"];
  if (!apk.isNull() && !apk.isText()) return std::nullopt;
  // A missing package and an empty one mean the same: no Android version. Only a package that is
  // given has to have the right form.
  const bool hasApk = apk.isText() && !apk.asText().empty();
  if (hasApk && !maker_service::isPackageId(apk.asText())) return std::nullopt;
  // No Apple identifier: absent, null or an empty text.
  const bool hasIos = !ios.isNull() && !(ios.isText() && ios.asText().empty());
  if (hasIos && !maker_service::isAppleId(ios)) return std::nullopt;
  const std::string iosText = !hasIos ? "" : ios.isText() ? ios.asText() : eng::formatNumber(ios.asNumber());
  // Package names hold dots, which a file id does not: each becomes '-', which no package name holds.
  std::string id = apple ? iosText : hasApk ? apk.asText() : "";
  // The id becomes part of two file names: the package "a.b_c" gives "icon_a-b_c.png" and
  // "screenshot_a-b_c.png". As it is the same on every fetch, downloadNext can recognise pictures
  // it already has.
  for (char& c : id)
    if (c == '.') c = '-';
  // An app without an identifier for this platform gets a random number, just to have file names
  // of its own.
  if (id.empty()) id = std::to_string(g.engine.random().intIn(1, 10000000));
  // The limit here is 100 characters, while isPackageId allows 150; an app whose package is longer
  // than 100 is refused on devices that use the package as the id.
  if (!maker_service::isFileId(id)) return std::nullopt;
  eng::Value r = eng::Value::object();
  r["icon"] = "icon_" + id + ".png";
  r["screenshot"] = "screenshot_" + id + ".png";
  r["title"] = a["title"];
  r["description"] = a["description"].asText("");
  r["protocol"] = a["protocol"].asText("");
  r["ios"] = iosText;
  r["apk"] = hasApk ? apk.asText() : "";
  // showList reads 1 as the temporary directory, where the downloads go, and other values as the
  // game's resources.
  r["dir"] = 1;
  r["iconUrl"] = a["icon"];
  r["screenshotUrl"] = a["screenshot"];
  return r;
}
}  // namespace

// Fetches the list, checks all its apps, then downloads the missing pictures one after another and
// ends in listDone. `fetching_` stays set through the whole chain; each early way out clears it.
void SceneInfo::fetchList(std::optional<std::string> updateId) {
  if (!maker_service::available(g_, "scene-info")) return;
  fetching_ = true;
  comp_console::log(g_, "scene-info: fetching the apps list");
  const std::string url = maker_service::address(g_, "/api/apps-list/?" + maker_service::storeIdentity(g_));
  visit().own(g_.network().request(url, visit().guard([this, updateId](const eng::NetResult& r) {
    const auto body = maker_service::goodBody(g_.console(), r, "scene-info");
    if (!body || maker_service::trim(*body) == "null") {
      fetching_ = false;
      return;
    }
    const auto list = eng::json::decode(g_.console(), *body, "apps list");
    if (!list || !list->isArray()) {
      if (list) comp_console::log(g_, "scene-info: the apps list answer is no list");
      fetching_ = false;
      return;
    }
    // Records and queue are built aside and put in place only after the last app has passed. One
    // bad app refuses the whole answer and leaves the former `apps_` as it was.
    eng::Value records = eng::Value::array();
    // The queue holds pairs of address and file name, two for each app. It is shared because it
    // has to outlive this callback and be handed from download to download.
    auto queue = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
    for (const auto& a : list->asArray()) {
      auto rec = appOf(a, g_.device.isApple, g_);
      if (!rec) {
        comp_console::log(g_, "scene-info: an app of the list lacks a field or has one of the wrong type");
        fetching_ = false;
        return;
      }
      queue->emplace_back((*rec)["iconUrl"].asText(), (*rec)["icon"].asText());
      queue->emplace_back((*rec)["screenshotUrl"].asText(), (*rec)["screenshot"].asText());
      records.push(std::move(*rec));
    }
    apps_ = std::move(records);
    std::reverse(queue->begin(), queue->end());  // taken from the back: first in, first out
    downloadNext(queue, updateId);
  })));
}

void SceneInfo::downloadNext(std::shared_ptr<std::vector<std::pair<std::string, std::string>>> queue,
                             std::optional<std::string> updateId) {
  while (!queue->empty() && g_.fileExists(queue->back().second, eng::Dir::Temporary)) queue->pop_back();
  // Reached when nothing is left to fetch, which includes an empty list and one whose pictures are
  // all there already; no download is started then.
  if (queue->empty()) {
    listDone(updateId);
    return;
  }
  const std::string url = queue->back().first, file = queue->back().second;
  // Taken off before the download starts, so a picture that fails is passed over for this round
  // instead of being tried again and again.
  queue->pop_back();
  visit().own(
      g_.network().download(url, file, visit().guard([this, queue, updateId, file](const eng::NetResult& r) {
        const std::string path = g_.engine.files().path(file, eng::Dir::Temporary);
        // Both outcomes, a failed transfer and a checked file, end in this one step, so the chain
        // goes on whatever happens to a single picture. A refused file is deleted; otherwise the
        // next round would find it and take it for a finished download.
        auto next = visit().guard([this, queue, updateId, file, path](const PictureVerdict& v) {
          if (!v.ok) {
            comp_console::log(g_, "scene-info: the picture " + file + " did not come (" + v.fault + ")");
            std::error_code ec;
            std::filesystem::remove(path, ec);
          }
          downloadNext(queue, updateId);
        });
        if (r.isError)
          next(PictureVerdict{false, r.errorText});
        else
          g_.pictureChecker().check(path, g_.outsidePictures, next);
      })));
}

// Shows the list even when pictures are missing, with placeholders in their stead, but stores it
// only when all are there. An empty list counts as whole.
void SceneInfo::listDone(std::optional<std::string> updateId) {
  fetching_ = false;
  bool whole = true;
  eng::Value stored = eng::Value::array();
  for (const auto& a : apps_.asArray()) {
    whole = whole && g_.fileExists(a["icon"].asText(), eng::Dir::Temporary) &&
            g_.fileExists(a["screenshot"].asText(), eng::Dir::Temporary);
    // The addresses are removed from a copy: the stored record needs only the local file names,
    // while `apps_` keeps its fields.
    eng::Value rec = a;
    rec.mutableObject().erase("iconUrl");
    rec.mutableObject().erase("screenshotUrl");
    stored.push(std::move(rec));
  }
  showList();
  if (!whole) {
    // Kept unstored, so the next check fetches again and downloads only what is still missing.
    comp_console::log(g_, "scene-info: a picture of the list is missing; the list is not kept");
    return;
  }
  // List and id go to the store in one call because the id vouches for the list: an id stored
  // without its list would make the next check report it as up to date.
  eng::KeyValueStore::Entries entries{{"more_apps", eng::json::encode(stored)}};
  if (updateId) entries["updateID"] = *updateId;
  if (!g_.store().saveMany(entries)) g_.console().fault("scene-info: the apps list could not be stored");
}

void SceneInfo::showList() {
  auto& e = g_.engine;
  auto& d = e.display();
  const auto& s = e.screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  // The list is built anew each time, so the former view has to leave the panel first or both
  // would lie there together.
  if (listView_) listView_->removeSelf();
  const float width = !wide() ? 480.f : g_.aspectRatio == 1.5 ? 470.f : 520.f;
  const float height = 235;
  listView_ = eng::ScrollView::make(e, listPanel_.get(), {width, height});
  listView_->x = W / 2 - width / 2 + 50;
  listView_->y = H / 2 - height / 2 + 17;

  std::weak_ptr<eng::ScrollView> weakList = listView_;
  eng::Input* input = &e.input();
  float bottom = 0;
  size_t i = 0;
  for (const auto& a : apps_.asArray()) {
    ++i;
    // On Android an app without a package has no store page to open, so it gets no row.
    if (g_.device.isAndroid && a["apk"].asText("").empty()) continue;
    auto row = d.makeGroup(listView_->content().get());
    // Rows are set 5 closer than their height, so each overlaps the next by that much.
    row->y = (kRowHeight - 5) * static_cast<float>(i - 1);
    bottom = row->y + kRowHeight;
    auto frame = d.makeRect(row.get(), 0, 0, kRowWidth, kRowHeight);
    frame->anchorX = frame->anchorY = 0;
    frame->alpha = 0;
    const eng::Dir dir = a["dir"].asNumber(0) == 1 ? eng::Dir::Temporary : eng::Dir::Resource;
    auto icon = listPicture(g_, row.get(), a["icon"].asText(), dir, 50, 50, 50, 50);
    icon->anchorX = icon->anchorY = 0;
    icon->x = 3;
    icon->y = 8;
    // The numbers follow the icon, which is 50 square at (3, 8): 3 + 25 is its middle and 8 + 50 +
    // 2 lies just below its lower edge.
    auto view = d.makeText(row.get(), "View in Store", 3 + 25, 8 + 50 + 2, "system", 7);
    view->anchorY = 0;
    auto title = d.makeText(row.get(), a["title"].asText(""), 3 + 50 + 10, 8 - 5, "system", 14);
    title->anchorX = title->anchorY = 0;
    eng::TextStyle ds;
    ds.text = a["description"].asText("");
    ds.font = "system";
    ds.size = 9;
    ds.boxWidth = 245;
    ds.boxHeight = 70;
    auto description = d.makeText(row.get(), ds);
    description->anchorX = description->anchorY = 0;
    description->x = title->x;
    // Placed by the measured height of the title, so the description moves down when the title
    // takes more room.
    description->y = title->y + title->height();
    eng::ObjectPtr shot = listPicture(g_, row.get(), a["screenshot"].asText(), dir, 105, 70, 120, 80);
    shot->anchorX = 1;
    // Anchored at its right edge, so the picture of 105 by 70 and the larger placeholder of 120 by
    // 80 both end 5 before the row's edge.
    shot->anchorY = 0;
    shot->x = kRowWidth - 5;
    shot->y = 5;

    const eng::StoreRequest req{a["ios"].asText(""), a["apk"].asText(""), {"google", "samsung", "amazon"}};
    for (const auto& part : {icon, eng::ObjectPtr(view), shot}) {
      // Each part has its own recogniser, so touches on the icon, the caption and the screenshot
      // are followed separately. Its limit is the next float above kHotSpotSlop, a hair beyond the
      // distance at which the listener below hands the touch to the list.
      auto tap = std::make_shared<TapRecognizer>(
          TapRule{std::nextafter(kHotSpotSlop, 2 * kHotSpotSlop), true, true});
      std::weak_ptr<eng::DisplayObject> weakPart = part;
      // The parts' listeners go with the view, before the scene.
      part->addTouchListener([this, tap, weakPart, weakList, input, req](const eng::TouchEvent& ev) {
        // The part takes the focus at the start so that it also hears the moves and the end, and
        // can decide between a tap and scrolling.
        if (ev.phase == eng::TouchPhase::Began)
          if (auto p = weakPart.lock()) input->setFocus(p);
        // A finger that travels on scrolls the list instead.
        if (ev.phase == eng::TouchPhase::Moved && tap->isTracking(ev.id) &&
            (std::fabs(ev.x - ev.xStart) > kHotSpotSlop || std::fabs(ev.y - ev.yStart) > kHotSpotSlop)) {
          // Handed over when the finger has moved further than the limit on either axis. The
          // recogniser is not given this move, and the early return keeps it from counting as a
          // tap.
          if (auto l = weakList.lock()) {
            l->handOverTouch(ev);
            return true;
          }
        }
        if (tap->onTouch(ev)) {
          Game& g = g_;
          leaveThroughGate([&g, req] {
            if (!g.native().showAppStore(req)) g.console().print("scene-info: the store page did not open");
          });
        }
        return true;
      });
    }
  }
  // `bottom` is the lower edge of the last row made, or 0 when there was none, so the list scrolls
  // exactly as far as its rows reach.
  listView_->setScrollHeight(bottom);
}

void registerInfoScene(Game& g) {
  // The scene is built by this factory when the engine asks for it. The factory keeps a reference
  // to the game, which therefore has to outlive the registration.
  g.engine.scenes().registerScene(SceneInfo::kName, [&g] { return std::make_unique<SceneInfo>(g); });
}

void registerKitScenes(Game& g) {
  registerInfoScene(g);
  registerLanguagesScene(g);
}

}  // namespace game
