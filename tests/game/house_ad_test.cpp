// The house advert against a stand-in of the maker's web service on 127.0.0.1: what it asks and when, what
// it keeps from a good answer, that a bad answer leaves nothing stored or shown, and the icon with its tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "game/KitServiceFixture.h"
#include "game/common/house-ad.h"
#include "support/Pictures.h"

namespace game::test {
namespace {

// The first of two questions: this one asks only for the current update id, and kAdvert, without
// the action, fetches the advert itself. The server's log is compared with the whole text, so the
// order of the parameters counts.
const std::string kCheck = "/api/house-ads/?apkID=com.studio.animalpuzzle&action=updateID&device=android";
const std::string kAdvert = "/api/house-ads/?apkID=com.studio.animalpuzzle&device=android";

// The target goes in unquoted, so the caller chooses its JSON type: 5 makes a number, "\"3\"" a
// text.
std::string advertJson(const ServiceServer& s, const std::string& target = "5") {
  return R"({"title":"Farm Friends","adImage":")" + s.url("/ad.png") +
         R"(","appID":"123456","apkID":"com.tolvaro.farmfriends","target":)" + target + "}";
}

// The stored flag marks the device as having run before, which is what lets the first construction
// send its check. It is set last and so replaces any value passed in.
NetGameOptions secondRun(eng::Value::Object stored = {}) {
  NetGameOptions o;
  o.stored = std::move(stored);
  o.stored["is_ad_init"] = "true";
  return o;
}

// Counts the ready events, so that a test can tell one from two. The listener holds `this`, so the
// object must stay where it is while the advert can still send.
struct Ready {
  int count = 0;
  void listen(const std::shared_ptr<HouseAd>& ad) {
    ad->addEventListener("onAdReady", [this](const eng::Event&) {
      ++count;
      return true;
    });
  }
};

TEST(HouseAd, TheFirstRunOnADeviceAsksNothingAndLaterRunsCheckOnceAtTheirFirstConstruction) {
  {
    NetGame t;
    auto a = house_ad::construct(*t.g);
    auto b = house_ad::construct(*t.g);
    a->checkForUpdate();  // even asked directly, only with a host set does it go out; here it does
    t.settle();
    // The first run leaves the flag behind, and that makes the next one a later run.
    EXPECT_EQ(t.stored("is_ad_init"), eng::Value("true"));
    EXPECT_EQ(t.server.count("/api/house-ads/"), 1u) << "only the explicit check went out";
  }
  {
    NetGame t(secondRun());
    auto a = house_ad::construct(*t.g);
    // The second construction in the same run must add no request; the log below holds a single
    // check.
    auto b = house_ad::construct(*t.g);
    t.settle();
    EXPECT_EQ(t.server.heard(), std::vector<std::string>{kCheck});
  }
}

TEST(HouseAd, WithNoServiceHostSetNothingIsAskedAtAll) {
  NetGameOptions o = secondRun();
  o.host = false;
  NetGame t(o);
  auto ad = house_ad::construct(*t.g);
  ad->checkForUpdate();
  ad->sync("7");
  // Looked at before any time passes: no request was even started, as opposed to started and
  // failed.
  EXPECT_EQ(t.g->network().activeCount(), 0u);
  t.engine->advance(200);
  EXPECT_TRUE(t.server.heard().empty());
  EXPECT_FALSE(t.stored("housead"));
}

TEST(HouseAd, TheQueryNamesTheStoreIdentityAndDeviceKind) {
  // Apple models are named by appID, the rest by apkID; a model that fits no special kind, such as
  // "Desktop", is sent as android.
  const struct {
    const char* model;
    const char* target;
  } cases[] = {
      {"iPad", "/api/house-ads/?appID=562048317&action=updateID&device=ipad"},
      {"iPhone", "/api/house-ads/?appID=562048317&action=updateID&device=iphone"},
      {"Kindle Fire", "/api/house-ads/?apkID=com.studio.animalpuzzle&action=updateID&device=amazon"},
      {"Desktop", "/api/house-ads/?apkID=com.studio.animalpuzzle&action=updateID&device=android"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    NetGameOptions o = secondRun();
    o.model = c.model;
    NetGame t(o);
    auto ad = house_ad::construct(*t.g);
    t.settle();
    EXPECT_EQ(t.server.heard(), std::vector<std::string>{c.target});
  }
}

TEST(HouseAd, AGoodAnswerIsKeptShownWobbledAndItsTapGoesThroughTheGateToTheStore) {
  NetGame t(secondRun());
  // The line break is deliberate: the id is stored as "7", so white space around the answer must
  // be trimmed.
  t.server.set(kCheck, {200, "7\n"});
  t.server.set(kAdvert, {200, advertJson(t.server)});
  t.server.set("/ad.png", {200, NetGame::picture()});
  auto ad = house_ad::construct(*t.g);
  Ready ready;
  ready.listen(ad);
  ASSERT_TRUE(t.pump([&] { return ready.count > 0; }));
  // Lets everything still under way finish after the first event, so a second one would be
  // counted.
  t.settle();
  EXPECT_EQ(ready.count, 1);
  const auto rec = t.stored("housead");
  ASSERT_TRUE(rec);
  EXPECT_EQ((*rec)["updateID"], eng::Value("7"));
  EXPECT_EQ((*rec)["title"], eng::Value("Farm Friends"));
  EXPECT_EQ((*rec)["image"], eng::Value(t.server.url("/ad.png")));
  EXPECT_EQ((*rec)["thead"], eng::Value("housead.png"));
  EXPECT_EQ((*rec)["apkID"], eng::Value("com.tolvaro.farmfriends"));
  EXPECT_EQ((*rec)["appID"], eng::Value("123456"));
  EXPECT_EQ((*rec)["target_clicks"], eng::Value(5));
  EXPECT_EQ((*rec)["current_clicks"], eng::Value(0));
  // The picture is the only file left, with no partial download beside it.
  EXPECT_EQ(t.filesUnderRoot(), std::vector<std::string>{"tmp/housead.png"});

  t.engine->scenes().scene("Scenes.scene-landing")->view()->insert(ad);
  ad->showAd(100, 80);
  ASSERT_TRUE(ad->thead);
  EXPECT_FLOAT_EQ(ad->thead->width(), 50);
  EXPECT_FLOAT_EQ(ad->thead->height(), 58);
  EXPECT_FLOAT_EQ(ad->thead->x, 100);
  EXPECT_FLOAT_EQ(ad->thead->y, 80);
  EXPECT_FLOAT_EQ(ad->thead->alpha, 0);
  // The 100 ms on top of the first two steps put the clock inside the wobble, where the rotation
  // must differ clearly from its resting value of 1.
  t.engine->advance(250 + 1250 + 100);
  EXPECT_FLOAT_EQ(ad->thead->alpha, 1);
  EXPECT_GT(std::fabs(ad->thead->rotation), 1.f) << "mid-wobble";
  t.engine->advance(750 + 750);
  EXPECT_FLOAT_EQ(ad->thead->rotation, 1) << "it rests turned by one degree";
  EXPECT_FLOAT_EQ(ad->thead->xScale, 1);
  // Zero means that no transition is held any more once the wobble has ended.
  EXPECT_EQ(ad->transition, 0u);

  t.tapOn(*ad->thead);
  ASSERT_TRUE(t.gate());
  EXPECT_TRUE(t.opened().empty()) << "nothing leaves the game before the gate";
  // Refusing comes first, so that the same icon can be tapped again and the count seen to move
  // only on the accepted pass.
  ASSERT_TRUE(t.answerGate(false));
  EXPECT_TRUE(t.opened().empty());
  EXPECT_EQ((*t.stored("housead"))["current_clicks"], eng::Value(0))
      << "a tap the gate refused does not count";
  t.tapOn(*ad->thead);
  ASSERT_TRUE(t.answerGate(true));
  EXPECT_EQ(t.opened(),
            std::vector<std::string>{"showAppStore(123456, com.tolvaro.farmfriends, google,samsung,amazon)"});
  EXPECT_EQ((*t.stored("housead"))["current_clicks"], eng::Value(1));
}

// Each bad answer: nothing stored, nothing ready, no picture, and the update id left for the next run.
TEST(HouseAd, ABadAnswerLeavesNothingStoredOrShown) {
  // A row scripts the answers up to the one that fails. An empty advert or picture body means the
  // chain should break before that request, and no answer is set for it. A `true` at the end of a
  // reply makes it stall.
  const struct {
    const char* what;
    Reply check, advert, picture;
  } cases[] = {
      {"check 404", {404, "7"}, {}, {}},
      {"check is a web page", {200, "<html><body>Sign in</body></html>"}, {}, {}},
      {"check stalls past the time-out", {200, "7777777777", true}, {}, {}},
      {"advert 404", {200, "7"}, {404, "{}"}, {}},
      {"advert is no JSON", {200, "7"}, {200, "<html>oops</html>"}, {}},
      {"advert is -1", {200, "7"}, {200, "-1"}, {}},
      {"advert lacks its target", {200, "7"}, {200, "TARGETLESS"}, {}},
      {"advert title is a number", {200, "7"}, {200, "TITLE"}, {}},
      {"advert picture is a local file", {200, "7"}, {200, "FILEPIC"}, {}},
      {"advert package climbs out", {200, "7"}, {200, "BADAPK"}, {}},
      {"advert is a list", {200, "7"}, {200, "[1,2]"}, {}},
      {"advert stalls", {200, "7"}, {200, "GOOD", true}, {}},
      {"picture 404", {200, "7"}, {200, "GOOD"}, {404, "gone"}},
      {"picture is a web page", {200, "7"}, {200, "GOOD"}, {200, "<html>not a picture</html>"}},
      {"picture claims 12000 x 12000", {200, "7"}, {200, "GOOD"}, {200, pngHeaderOnly(12000, 12000)}},
      {"picture stalls", {200, "7"}, {200, "GOOD"}, {200, NetGame::picture(), true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NetGame t(secondRun());
    const std::string good = advertJson(t.server);
    // Turns the table's marker words into real bodies. They cannot stand in the table, because the
    // picture's address is known only once this round's server exists.
    auto fill = [&](Reply r) {
      const std::string picUrl = t.server.url("/ad.png");
      if (r.body == "GOOD") r.body = good;
      if (r.body == "TARGETLESS")
        r.body = R"({"title":"A","adImage":")" + picUrl + R"(","appID":"1","apkID":"com.a.b"})";
      if (r.body == "TITLE")
        r.body = R"({"title":5,"adImage":")" + picUrl + R"(","appID":"1","apkID":"com.a.b","target":3})";
      if (r.body == "FILEPIC")
        r.body = R"({"title":"A","adImage":"file:///etc/passwd","appID":"1","apkID":"com.a.b","target":3})";
      if (r.body == "BADAPK")
        r.body = R"({"title":"A","adImage":")" + picUrl + R"(","appID":"1","apkID":"../../x","target":3})";
      return r;
    };
    t.server.set(kCheck, c.check);
    if (!c.advert.body.empty()) t.server.set(kAdvert, fill(c.advert));
    if (!c.picture.body.empty()) t.server.set("/ad.png", c.picture);
    auto ad = house_ad::construct(*t.g);
    Ready ready;
    ready.listen(ad);
    // Also true for the stalled rows, so a time-out has to end the request and not leave it open.
    EXPECT_TRUE(t.settle());
    t.engine->advance(100);
    EXPECT_EQ(ready.count, 0);
    EXPECT_FALSE(t.stored("housead"));
    EXPECT_TRUE(t.filesUnderRoot().empty()) << t.filesUnderRoot().front();
    // Showing an advert that never became ready must leave no icon behind.
    ad->showAd(50, 50);
    EXPECT_FALSE(ad->thead);
    EXPECT_FALSE(ad->isBusy());
    // The number of requests shows how far the chain got: 1 for a bad check, 2 for a bad advert, 3
    // for a bad picture. Without it, a row could pass because an earlier step had failed.
    const size_t asks = c.picture.body.empty() ? (c.advert.body.empty() ? 1 : 2) : 3;
    EXPECT_EQ(t.server.heard().size(), asks) << "the answer under test was asked for";
  }
}

TEST(HouseAd, AnUnchangedUpdateIdOffersTheAdvertAgainOnlyWhileItsBudgetLasts) {
  // Against a target of 5, five clicks have used the budget up and four leave one.
  for (const int clicks : {5, 4}) {
    SCOPED_TRACE(clicks);
    // The target is stored as text and the clicks as a number, so the comparison has to work
    // across the two types.
    eng::Value rec = eng::Value::object({{"updateID", "7"},
                                         {"title", "Farm Friends"},
                                         {"image", "http://127.0.0.1:9/ad.png"},
                                         {"thead", "housead.png"},
                                         {"appID", "123456"},
                                         {"apkID", "com.tolvaro.farmfriends"},
                                         {"target_clicks", "5"},
                                         {"current_clicks", clicks}});
    NetGame t(secondRun({{"housead", rec}}));
    // The picture is put in place first; without it the advert would be fetched again, as the next
    // test shows.
    ASSERT_TRUE(t.g->engine.files().write("housead.png", eng::Dir::Temporary, NetGame::picture()));
    t.server.set(kCheck, {200, "7"});
    auto ad = house_ad::construct(*t.g);
    Ready ready;
    ready.listen(ad);
    t.settle();
    EXPECT_EQ(ready.count, clicks == 4 ? 1 : 0);
    EXPECT_EQ(t.server.count(kAdvert), 0u) << "no new fetch";
    // Offering the advert again writes nothing: the record is unchanged, text target included.
    EXPECT_EQ(t.stored("housead"), rec);
  }
}

TEST(HouseAd, AnAdvertWhosePictureTheTemporaryDirectoryLostIsFetchedAgainWithItsCountsKept) {
  // No picture file is written for this record, which is the loss being tested. The id matches the
  // server's answer, so only the missing file can cause the fetch.
  eng::Value rec = eng::Value::object(
      {{"updateID", "7"}, {"thead", "housead.png"}, {"target_clicks", 5}, {"current_clicks", 4}});
  NetGame t(secondRun({{"housead", rec}}));
  t.server.set(kCheck, {200, "7"});
  t.server.set(kAdvert, {200, advertJson(t.server)});
  t.server.set("/ad.png", {200, NetGame::picture()});
  auto ad = house_ad::construct(*t.g);
  Ready ready;
  ready.listen(ad);
  ASSERT_TRUE(t.pump([&] { return ready.count > 0; }));
  const auto now = t.stored("housead");
  ASSERT_TRUE(now);
  EXPECT_EQ((*now)["updateID"], eng::Value("7"));
  // The id is the same, so this is still the same advert and its clicks carry over. A new id, as
  // in the next test, starts from 0.
  EXPECT_EQ((*now)["current_clicks"], eng::Value(4));
  EXPECT_TRUE(std::filesystem::exists(t.tempDir + "/housead.png"));
}

TEST(HouseAd, ANewUpdateIdFetchesAFreshAdvertWhateverTheCounts) {
  // The budget is spent, 5 of 5, which under an unchanged id would offer nothing. The older id
  // alone must bring the new advert in.
  eng::Value rec = eng::Value::object({{"updateID", "6"}, {"target_clicks", 5}, {"current_clicks", 5}});
  NetGame t(secondRun({{"housead", rec}}));
  t.server.set(kCheck, {200, "7"});
  t.server.set(kAdvert, {200, advertJson(t.server, "\"3\"")});
  t.server.set("/ad.png", {200, NetGame::picture()});
  auto ad = house_ad::construct(*t.g);
  Ready ready;
  ready.listen(ad);
  ASSERT_TRUE(t.pump([&] { return ready.count > 0; }));
  const auto now = t.stored("housead");
  ASSERT_TRUE(now);
  EXPECT_EQ((*now)["updateID"], eng::Value("7"));
  EXPECT_EQ((*now)["current_clicks"], eng::Value(0));
  EXPECT_EQ((*now)["target_clicks"], eng::Value("3")) << "a numeric text keeps its type";
}

}  // namespace
}  // namespace game::test
