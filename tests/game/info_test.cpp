// The information scene: its tabs, every link behind the parental gate, home and back, the layout on wide
// and square screens, and the online apps list against a stand-in of the maker's web service on 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/KitServiceFixture.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_slideView_info.h"
#include "game/common/scene-info.h"
#include "game/plugin/library.h"
#include "support/Pictures.h"

namespace game::test {
namespace {

// Plays the information scene in a running game through taps, swipes and keys, then compares what
// the scene shows with the links opened, the values stored and the requests the local server
// heard. Info builds the game and enters the scene; ListCase adds an app list and its pictures.
// For the list tests the order matters: replies are set on the server first, then run() starts the
// check and waits until fetching and its remaining work end. Tests that loop over cases build a
// new game for each case, so nothing stored or opened carries over.
const std::string kCheck = "/api/apps-list/?apkID=com.studio.animalpuzzle&action=updateID";
// The same address without the action parameter. The server is given replies by path and query
// together, so the check and the list can answer differently within one test.
const std::string kList = "/api/apps-list/?apkID=com.studio.animalpuzzle";

// Enters the scene with a transition of 0 ms and advances 50 ms, so a test starts with the scene
// already in place. Options such as the screen size must be set before construction, because they
// are moved into the game there.
struct Info {
  explicit Info(NetGameOptions o = {}) : t(std::move(o)) {
    registerKitScenes(*t.g);
    // Must be read before the scene is entered, since entering adds one entry; the home and back
    // test compares against this size.
    stackBefore = t.g->backbutton->size();
    eng::SceneOptions so;
    so.timeMs = 0;
    t.engine->scenes().gotoScene(SceneInfo::kName, so);
    t.engine->advance(50);
  }
  // The cast result is dereferenced at once, so call this only while the scene manager holds the
  // information scene. After a test has left for the landing screen the reference is no longer to
  // be relied on.
  SceneInfo& scene() { return *dynamic_cast<SceneInfo*>(t.engine->scenes().scene(SceneInfo::kName)); }
  // The tint is full red, green 44 of 255 (about 0.173) and no blue. Green is compared with a
  // tolerance because that fraction has no exact float value; 0 and 1 do.
  bool tinted(const SceneInfo::Tab& tab) const {
    return tab.icon->fill.r == 1 && std::fabs(tab.icon->fill.g - 0x2C / 255.f) < 1e-4f &&
           tab.icon->fill.b == 0;
  }
  size_t tintedCount() {
    size_t n = 0;
    // A bool adds as 0 or 1, so the sum is the number of tinted tabs.
    for (const auto& tab : scene().tabs()) n += tinted(tab);
    return n;
  }
  // Tabs are numbered from 1 as in currentTab(), the vector from 0. Passing 0 would wrap round to
  // a huge index.
  void showTabByTap(size_t i) { t.tapOn(*scene().tabs()[i - 1].background); }

  NetGame t;
  size_t stackBefore = 0;
};

TEST(InfoScene, ATabTapShowsItsPanelAndExactlyOneTabIsTinted) {
  Info k;
  SceneInfo& s = k.scene();
  EXPECT_EQ(s.currentTab(), 1u);
  EXPECT_EQ(k.tintedCount(), 1u);
  // The second 3 taps the tab that is already showing, which must change nothing. Ending on 1
  // checks that the first tab can be reached again after the others.
  for (const size_t tab : {3u, 3u, 2u, 4u, 1u}) {
    SCOPED_TRACE(tab);
    k.showTabByTap(tab);
    EXPECT_EQ(s.currentTab(), tab);
    for (size_t i = 1; i <= 4; ++i) {
      const auto& tb = s.tabs()[i - 1];
      EXPECT_EQ(tb.panel->isVisible, i == tab);
      EXPECT_EQ(tb.mode, i == tab ? "on" : "off");
      EXPECT_EQ(k.tinted(tb), i == tab);
      // The other backgrounds stay at alpha 0.01 instead of 0: hardly visible, yet the taps later
      // in this loop still have to land on them.
      EXPECT_FLOAT_EQ(tb.background->alpha, i == tab ? 1.f : 0.01f);
    }
  }
}

// Each link leaves the game only after the right answer; a wrong answer or the back key leaves it closed.
TEST(InfoScene, EveryLinkGoesThroughTheParentalGate) {
  // The spots are functions and not objects because each case builds its own scene. MAIL, APP and
  // WEB hold the place of values that are known only once the game exists; the loop below fills
  // them in.
  const struct {
    const char* what;
    size_t tab;
    eng::ObjectPtr (*spot)(SceneInfo&);
    std::vector<std::string> opened;
  } cases[] = {
      {"card",
       1,
       [](SceneInfo& s) { return s.cards()[0]; },
       {"showAppStore(, com.tolvaro.farmfriends, google)"}},
      {"rate",
       2,
       [](SceneInfo& s) { return s.rateSpot(); },
       {"showRateApp(562048317, com.studio.animalpuzzle, google,samsung,amazon)"}},
      {"about mail", 3, [](SceneInfo& s) { return s.aboutMailSpot(); }, {"showMail(MAIL, Hi!, )"}},
      {"connect mail", 4, [](SceneInfo& s) { return s.connectMailSpot(); }, {"showMail(MAIL, Hi!, )"}},
      {"social", 4, [](SceneInfo& s) { return s.socialSpot(); }, {"openURL(APP)", "openURL(WEB)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Info k;
    k.showTabByTap(c.tab);
    const auto spot = c.spot(k.scene());
    k.t.tapOn(*spot);
    // The gate must be up while nothing has been opened yet, so the tap alone does not follow the
    // link.
    ASSERT_TRUE(k.t.gate());
    EXPECT_TRUE(k.t.opened().empty());
    ASSERT_TRUE(k.t.answerGate(false));
    // Tapping again after a wrong answer must raise a new gate; one failure may not leave the spot
    // dead.
    k.t.tapOn(*spot);
    ASSERT_TRUE(k.t.gate());
    k.t.engine->key("back", eng::KeyPhase::Down);
    k.t.engine->key("back", eng::KeyPhase::Up);
    // Gives the gate time to close, so that the next tap reaches the spot beneath it.
    k.t.engine->advance(600);
    EXPECT_TRUE(k.t.opened().empty());
    EXPECT_EQ(k.t.engine->scenes().currentName(), SceneInfo::kName) << "the back key only closed the gate";
    k.t.tapOn(*spot);
    ASSERT_TRUE(k.t.answerGate(true));
    std::vector<std::string> expected;
    // Taken by copy because the tokens are replaced in place and the table is const. The search
    // minds upper and lower case: in "showMail(MAIL, Hi!, )" only the argument is replaced and the
    // call's name stays.
    for (std::string e : c.opened) {
      for (const auto& [token, value] :
           {std::pair{"MAIL", k.t.g->supportMail}, std::pair{"APP", k.t.g->socialAppLink},
            std::pair{"WEB", k.t.g->socialWebPage}})
        if (auto at = e.find(token); at != std::string::npos) e.replace(at, std::string(token).size(), value);
      expected.push_back(e);
    }
    EXPECT_EQ(k.t.opened(), expected);
  }
}

TEST(InfoScene, ASocialAppLinkThatOpensNeedsNoWebFallback) {
  Info k;
  // With the app link reported as opened, only that one address may be recorded. The social case
  // of the gate test leaves this result unset and expects the web address after it.
  k.t.native->setOpenURLResult(true);
  k.showTabByTap(4);
  k.t.tapOn(*k.scene().socialSpot());
  ASSERT_TRUE(k.t.answerGate(true));
  EXPECT_EQ(k.t.opened(), std::vector<std::string>{"openURL(" + k.t.g->socialAppLink + ")"});
}

TEST(InfoScene, ASwipeOnACardTurnsThePageAndOpensNoGate) {
  Info k;
  // The centre is read once, before the touch begins, because the card may move along with the
  // finger.
  const auto [x, y] = centreOf(*k.scene().cards()[0]);
  k.t.engine->touch(eng::TouchPhase::Began, x, y);
  // Five steps of 20 units bring the finger 100 units to the left, and the touch ends at that same
  // place.
  for (int i = 1; i <= 5; ++i) k.t.engine->touch(eng::TouchPhase::Moved, x - 20.f * i, y);
  k.t.engine->touch(eng::TouchPhase::Ended, x - 100, y);
  k.t.engine->advance(500);
  EXPECT_EQ(k.scene().pager()->current(), 2);
  // A plain tap on this same card does raise the gate, so the scene has to tell the two touches
  // apart.
  EXPECT_FALSE(k.t.gate());
}

TEST(InfoScene, HomeAndBackLeadToTheLandingScreenAndGiveTheBackEntryBackOnce) {
  for (const bool home : {true, false}) {
    SCOPED_TRACE(home ? "home" : "back");
    Info k;
    // Exactly one entry is added on entering; it is what the back key acts on while the scene
    // shows.
    EXPECT_EQ(k.t.g->backbutton->size(), k.stackBefore + 1);
    // The cast is unchecked and relies on the fixture having installed the fake plugin.
    auto* plugin = static_cast<FakeAdsPlugin*>(k.t.g->platform.plugin.get());
    // Has to stop the test here when there are no events, since back() on an empty container is
    // undefined.
    ASSERT_FALSE(plugin->events.empty());
    EXPECT_EQ(plugin->events.back().item_id, "Parents Show");
    EXPECT_EQ(plugin->events.back().content_type, "user_event");
    k.t.log.clear();
    if (home)
      k.t.tapOn(*k.scene().homeButton());
    else
      k.t.engine->key("back", eng::KeyPhase::Down), k.t.engine->key("back", eng::KeyPhase::Up);
    k.t.engine->advance(500);
    EXPECT_EQ(k.t.engine->scenes().currentName(), "Scenes.scene-landing");
    // One more than before would mean the entry was left behind, one fewer that it was taken off
    // twice.
    EXPECT_EQ(k.t.g->backbutton->size(), k.stackBefore);
  }
}

TEST(InfoScene, OnWideAndSquareScreensTheMailSpotKeepsToTheAddressOnThePicture) {
  // The proportions are 1.5, 1.775 and about 1.33 to 1, so the layout is checked on both sides of
  // the game's own choice of aspect.
  for (const auto& [w, h] : {std::pair{960, 640}, std::pair{1136, 640}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    NetGameOptions o;
    o.pixelWidth = w;
    o.pixelHeight = h;
    Info k(o);
    const bool wide = k.t.g->aspect == "wi";
    // On a "wi" screen the picture is drawn at 0.8: its width of 429 becomes 343.2, and the mail
    // spot's offsets of 235 and 225 become 188 and 180. The spot has to shrink and shift with the
    // picture or it would no longer cover the address.
    const float scale = wide ? 0.8f : 1.f;
    const auto pic = k.scene().aboutPicture()->contentBounds();
    const auto spot = k.scene().aboutMailSpot()->contentBounds();
    EXPECT_NEAR(pic.width(), 429 * scale, 0.01);
    // Measured from the picture's own corner, so the check holds wherever the layout puts the
    // picture.
    EXPECT_NEAR(spot.xMin - pic.xMin, 235 * scale, 0.01);
    EXPECT_NEAR(spot.yMin - pic.yMin, 225 * scale, 0.01);
    EXPECT_NEAR(spot.width(), 90 * scale, 0.01);
    const float W = k.t.engine->screen().actualWidth(), H = k.t.engine->screen().actualHeight();
    for (size_t i = 0; i < 4; ++i) {
      const auto b = k.scene().tabs()[i].background->contentBounds();
      // The tab backgrounds begin 35 units above the bottom edge, and the next two checks keep
      // them strictly inside the screen's sides.
      EXPECT_NEAR(b.yMin, H - 35, 0.01);
      EXPECT_GT(b.xMin, 0);
      EXPECT_LT(b.xMax, W);
    }
  }
}

// An apps list of three: one with both identifiers, one without an Android package (no row on Android,
// its place left empty, its pictures under a random id), one whose icon is already there.
struct ListCase : Info {
  explicit ListCase(NetGameOptions o = {}) : Info(std::move(o)) {}
  // The picture addresses come from the running server, so the text can only be built after the
  // game is. The third appID is sent as a number and the others as text, because the scene has to
  // accept both.
  std::string listJson() const {
    auto pic = [this](const std::string& n) { return t.server.url("/pics/" + n + ".png"); };
    return R"([{"apkID":"com.a.one","appID":"11","title":"One","description":"The first app","protocol":"one://",)"
           R"("icon":")" +
           pic("i1") + R"(","screenshot":")" + pic("s1") +
           R"("},{"apkID":"","appID":"22","title":"Two","description":"No package","protocol":"",)"
           R"("icon":")" +
           pic("i2") + R"(","screenshot":")" + pic("s2") +
           R"("},{"apkID":"com.a.three","appID":33,"title":"Three","description":"Icon kept","protocol":"",)"
           R"("icon":")" +
           pic("i3") + R"(","screenshot":")" + pic("s3") + R"("}])";
  }
  // Serves i3 as well, although a test may expect it not to be fetched; an unwanted request then
  // shows up in the server's record.
  void serveAll() {
    for (const char* n : {"i1", "s1", "i2", "s2", "i3", "s3"})
      t.server.set(std::string("/pics/") + n + ".png", {200, NetGame::picture()});
  }
  // Returns false when the fetch does not end or the remaining work does not settle. If the first
  // wait fails, the second is not tried.
  bool run() {
    scene().checkForUpdate();
    return t.pump([this] { return !scene().isFetching(); }) && t.settle();
  }
};

TEST(InfoScene, ANewListIdFetchesTheListAndOnlyMissingPicturesAndKeepsBothKeysInOneSave) {
  NetGameOptions o;
  // An older id than the server's "u2", so the check finds a change and goes on to the list.
  o.stored["updateID"] = "u1";
  ListCase k(o);
  // Must be written before the run, under the very name the scene derives: the dots of com.a.three
  // become dashes.
  ASSERT_TRUE(k.t.g->engine.files().write("icon_com-a-three.png", eng::Dir::Temporary, NetGame::picture()));
  k.t.server.set(kCheck, {200, "u2"});
  k.t.server.set(kList, {200, k.listJson()});
  k.serveAll();
  // Saves made while the game was starting must not be counted, so both records are emptied just
  // before the run.
  k.t.store->saves = 0;
  k.t.store->saveLog.clear();
  ASSERT_TRUE(k.run());
  const auto heard = k.t.server.heard();
  // Guards the two indexes and the begin() + 2 below, which need at least two requests.
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[0], kCheck);
  EXPECT_EQ(heard[1], kList);
  EXPECT_EQ(std::vector<std::string>(heard.begin() + 2, heard.end()),
            (std::vector<std::string>{"/pics/i1.png", "/pics/s1.png", "/pics/i2.png", "/pics/s2.png",
                                      "/pics/s3.png"}))
      << "first in, first out, and the icon already there is not fetched again";

  // One save holds both the new id and the list, so the id cannot be on record without the list
  // that belongs to it.
  ASSERT_EQ(k.t.store->saveLog.size(), 1u);
  const auto& saved = k.t.store->saveLog[0];
  EXPECT_EQ(saved.at("updateID"), eng::Value("u2"));
  // The list is stored as JSON text inside the value, so it has to be decoded before it can be
  // compared.
  const auto list = eng::json::decode(k.t.engine->console(), saved.at("more_apps").asText());
  ASSERT_TRUE(list && list->isArray());
  ASSERT_EQ(list->size(), 3u);
  // Shows how the service's fields are renamed: appID becomes ios, apkID becomes apk, and the
  // picture addresses give way to file names.
  EXPECT_EQ(list->at(0), eng::Value::object({{"icon", "icon_com-a-one.png"},
                                             {"screenshot", "screenshot_com-a-one.png"},
                                             {"title", "One"},
                                             {"description", "The first app"},
                                             {"protocol", "one://"},
                                             {"ios", "11"},
                                             {"apk", "com.a.one"},
                                             {"dir", 1}}));
  const std::string randomIcon = list->at(1)["icon"].asText();
  // The random part cannot be predicted, so only the prefix is checked, and that something follows
  // it. rfind with position 0 can match only at the very start.
  EXPECT_TRUE(randomIcon.rfind("icon_", 0) == 0 && randomIcon != "icon_.png") << randomIcon;
  // The number 33 from the service has been turned into text, like the ids that arrived as text.
  EXPECT_EQ(list->at(2)["ios"], eng::Value("33"));
  for (const auto& f : k.t.filesUnderRoot()) EXPECT_EQ(f.rfind("tmp/", 0), 0u) << f;
  // Two pictures for each of the three apps: five fetched and the one written beforehand.
  EXPECT_EQ(k.t.filesUnderRoot().size(), 6u);

  // Shown: on this Android-like desktop the app without a package has no row, and its place stays empty.
  const auto& view = k.scene().listView();
  ASSERT_TRUE(view);
  const auto& rows = view->content()->children();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FLOAT_EQ(rows[0]->y, 0);
  EXPECT_FLOAT_EQ(rows[1]->y, 140);

  // A row's icon opens the store page, past the gate.
  k.scene().listPanel()->isVisible = true;
  // The cast is unchecked: a row has to be a group, and its icon has to stay at this child index
  // for the tap to land on it.
  const auto icon = std::static_pointer_cast<eng::Group>(rows[0])->childAt(1);
  k.t.tapOn(*icon);
  ASSERT_TRUE(k.t.answerGate(true));
  EXPECT_EQ(k.t.opened(), std::vector<std::string>{"showAppStore(11, com.a.one, google,samsung,amazon)"});

  // The same id again: nothing more is fetched.
  const size_t before = k.t.server.heard().size();
  ASSERT_TRUE(k.run());
  // The one extra request is the check itself: the stored id is now "u2", so the list is not asked
  // for and nothing is saved again.
  EXPECT_EQ(k.t.server.heard().size(), before + 1);
  EXPECT_EQ(k.t.store->saveLog.size(), 1u);
}

TEST(InfoScene, ABadListAnswerLeavesNothingStoredOrShown) {
  // The words GOOD, NOTITLE, FILEPIC and BADAPK are replaced in the loop by real list texts, which
  // need the server's address. An empty list reply means that the case should fail at the check
  // already.
  const struct {
    const char* what;
    Reply check, list;
    std::string badPicture;  // what the second picture answers, when it fails
  } cases[] = {
      {"check 404", {404, "u2"}, {}},
      {"check is a web page", {200, "<html>portal</html>"}, {}},
      {"check stalls past the time-out", {200, "u2u2u2u2", true}, {}},
      {"list 404", {200, "u2"}, {404, "[]"}},
      {"list null", {200, "u2"}, {200, "null"}},
      {"list is no JSON", {200, "u2"}, {200, "<html>oops</html>"}},
      {"list is an object", {200, "u2"}, {200, R"({"title":"One"})"}},
      {"an app lacks its title", {200, "u2"}, {200, "NOTITLE"}},
      {"an app's picture is a local file", {200, "u2"}, {200, "FILEPIC"}},
      {"an app's package climbs out", {200, "u2"}, {200, "BADAPK"}},
      {"list stalls", {200, "u2"}, {200, "GOOD", true}},
      {"a picture is a web page", {200, "u2"}, {200, "GOOD"}, "<html>not a picture</html>"},
      {"a picture claims 12000 x 12000", {200, "u2"}, {200, "GOOD"}, pngHeaderOnly(12000, 12000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ListCase k;
    const std::string pic = k.t.server.url("/pics/i1.png");
    // A copy, because the table is const and the body may be replaced.
    Reply list = c.list;
    if (list.body == "GOOD") list.body = k.listJson();
    if (list.body == "NOTITLE")
      list.body = R"([{"apkID":"com.a.b","icon":")" + pic + R"(","screenshot":")" + pic + R"("}])";
    if (list.body == "FILEPIC")
      list.body =
          R"([{"apkID":"com.a.b","title":"A","icon":"file:///etc/passwd","screenshot":")" + pic + R"("}])";
    if (list.body == "BADAPK")
      list.body =
          R"([{"apkID":"../../../x","title":"A","icon":")" + pic + R"(","screenshot":")" + pic + R"("}])";
    k.t.server.set(kCheck, c.check);
    // Cases that fail at the check set no list reply at all.
    if (!list.body.empty()) k.t.server.set(kList, list);
    k.serveAll();
    // Has to follow serveAll(), which would otherwise put the good picture back. s1 is the first
    // app's screenshot, the file looked for below.
    if (!c.badPicture.empty()) k.t.server.set("/pics/s1.png", {200, c.badPicture});
    // A failure must also end the fetch; if isFetching() stayed true, the pump would give up and
    // run() would return false.
    ASSERT_TRUE(k.run());
    // Both keys stay unset even when only a picture failed, so the next check still finds the id
    // new and tries again.
    EXPECT_FALSE(k.t.stored("updateID"));
    EXPECT_FALSE(k.t.stored("more_apps"));
    for (const auto& f : k.t.filesUnderRoot()) EXPECT_EQ(f.rfind("tmp/", 0), 0u) << f;
    if (!c.badPicture.empty()) {
      // The list itself was good: it shows, the missing picture as a plain rectangle, and is fetched again.
      EXPECT_FALSE(std::filesystem::exists(k.t.tempDir + "/screenshot_com-a-one.png"));
      ASSERT_TRUE(k.scene().listView());
      // Two rows for three apps, because the second has no Android package.
      EXPECT_EQ(k.scene().listView()->content()->childCount(), 2u);
    } else {
      // When the check or the list is bad, no picture may be fetched either, so not even the
      // temporary folder holds a file.
      EXPECT_TRUE(k.t.filesUnderRoot().empty());
      EXPECT_FALSE(k.scene().listView());
    }
  }
}

TEST(InfoScene, WithNoServiceHostSetTheListAsksNothing) {
  NetGameOptions o;
  o.host = false;
  Info k(o);
  k.scene().checkForUpdate();
  // Called directly as well, since the check would otherwise stop before ever reaching it.
  k.scene().fetchList("u9");
  EXPECT_EQ(k.t.g->network().activeCount(), 0u);
  // Time passes before the second look, so a request that was merely delayed would be noticed too.
  k.t.engine->advance(200);
  EXPECT_TRUE(k.t.server.heard().empty());
}

TEST(InfoScene, LeavingTheSceneDropsTheListsPendingWork) {
  ListCase k;
  // The reply is made to stall, so the check is still open when the scene is left.
  k.t.server.set(kCheck, {200, "u2", true});
  k.scene().checkForUpdate();
  // Waits until the request has reached the server; leaving sooner could pass without any work
  // being pending.
  k.t.pump([&] { return !k.t.server.heard().empty(); });
  k.t.tapOn(*k.scene().homeButton());
  k.t.engine->advance(500);
  EXPECT_TRUE(k.t.settle());
  EXPECT_FALSE(k.t.stored("updateID"));
}

TEST(InfoScene, EachPanelCaptured) {
  for (const auto& [w, h] : {std::pair{960, 640}, std::pair{1024, 768}}) {
    const std::string tag = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(tag);
    NetGameOptions o;
    o.pixelWidth = w;
    o.pixelHeight = h;
    o.realFonts = true;
    ListCase k(o);
    auto gl = eng::GlRenderer::makeOffscreen(k.t.fonts, k.t.engine->console());
    // Skipping returns from the whole test, so the second screen size is not tried either.
    if (!gl) GTEST_SKIP() << "no GL ES 3 context";
    const std::string dir = std::string(TEST_OUTPUT) + "/info";
    std::filesystem::create_directories(dir);
    auto capture = [&](const std::string& name) {
      // Draws first, because the capture saves what was last rendered. Files are named like
      // info-tab1-960x640.png.
      gl->render(k.t.engine->stage(), k.t.engine->screen(), k.t.engine->config().backgroundColor);
      EXPECT_TRUE(gl->capturePng(dir + "/" + name + "-" + tag + ".png"));
    };
    for (size_t tab = 1; tab <= 4; ++tab) {
      k.showTabByTap(tab);
      k.t.engine->advance(50);
      capture("info-tab" + std::to_string(tab));
    }
    k.t.server.set(kCheck, {200, "u2"});
    k.t.server.set(kList, {200, k.listJson()});
    k.serveAll();
    // Set after serveAll() to override it, so the captured list also shows a row whose screenshot
    // could not be fetched.
    k.t.server.set("/pics/s3.png", {404, ""});
    ASSERT_TRUE(k.run());
    // The fourth tab's panel is still showing from the loop above and would be drawn together with
    // the list.
    for (const auto& tab : k.scene().tabs()) tab.panel->isVisible = false;
    k.scene().listPanel()->isVisible = true;
    capture("info-online-list");
  }
}

}  // namespace
}  // namespace game::test
