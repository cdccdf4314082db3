// The more-apps screen: the visit count and the one shuffled visit, the pager of cards, every card
// through the parental gate to its store page, drags that open nothing, the back button (never on a
// cancelled touch) and the back key, and a list that cannot be read.
#include <gtest/gtest.h>

#include <tuple>

#include "GrownUpsFixture.h"
#include "game/common/comp_slideView_info.h"

namespace game::test {
namespace {

void enterMoreApps(GrownUpsFixture& t) {
  t.g().Director->animateFadeTo("Scenes.scene-more-apps");
  t.settle();
  ASSERT_EQ(t.current(), "Scenes.scene-more-apps");
}
void leave(GrownUpsFixture& t) {
  t.f.back();
  t.settle();
  ASSERT_EQ(t.current(), "Scenes.scene-landing");
}
// A drag across the middle of the screen, one frame a step.
void drag(GrownUpsFixture& t, float dx) {
  const float x = t.e().screen().actualWidth() / 2, y = t.e().screen().actualHeight() / 2 + 10;
  t.e().touch(eng::TouchPhase::Began, x, y);
  for (int i = 1; i <= 5; ++i) {
    t.e().touch(eng::TouchPhase::Moved, x + dx * static_cast<float>(i) / 5, y);
    t.f.advance(16);
  }
  t.e().touch(eng::TouchPhase::Ended, x + dx, y);
  t.f.advance(500);
}

TEST(MoreApps, TheFourthVisitEverIsShuffledOnceARun) {
  const auto fixed = [] {
    GrownUpsFixture t;
    return SceneMoreApps::other_apps(t.g());
  }();
  ASSERT_EQ(fixed.size(), 9u);
  auto isPermutation = [&](const std::vector<OtherApp>& l) {
    return std::is_permutation(l.begin(), l.end(), fixed.begin(), fixed.end());
  };
  {
    GrownUpsFixture t;
    for (int visit = 1; visit <= 6; ++visit) {
      enterMoreApps(t);
      EXPECT_EQ(t.g().store().get("more_apps_count")->asInt(), visit);
      const auto& shown = t.moreApps()->apps();
      EXPECT_TRUE(isPermutation(shown));
      if (visit == 4) {
        EXPECT_NE(shown, fixed) << visit;
      } else {
        EXPECT_EQ(shown, fixed) << visit;
      }
      // Every visit starts on the first card.
      EXPECT_EQ(t.moreApps()->pager()->current(), 1);
      leave(t);
    }
  }
  // A later run whose count is above 3 shows its first visit shuffled, its second in the fixed order.
  GrownUpsOptions o;
  o.game.stored["more_apps_count"] = 6;
  GrownUpsFixture t(o);
  enterMoreApps(t);
  EXPECT_EQ(t.g().store().get("more_apps_count")->asInt(), 7);
  EXPECT_NE(t.moreApps()->apps(), fixed);
  leave(t);
  enterMoreApps(t);
  EXPECT_EQ(t.moreApps()->apps(), fixed);
}

// Paged to each card in turn; a tap on it asks the gate, and only a right answer opens its store page.
TEST(MoreApps, EveryCardGoesThroughTheGateToItsStorePage) {
  GrownUpsOptions o;
  o.fonts = true;
  GrownUpsFixture t(o);
  enterMoreApps(t);
  SceneMoreApps& m = *t.moreApps();
  const auto apps = m.apps();
  ASSERT_EQ(m.cards().size(), apps.size());
  t.capture("more-apps-first");
  for (size_t i = 0; i < apps.size(); ++i) {
    ASSERT_EQ(m.pager()->current(), static_cast<int>(i) + 1);
    const auto& card = *m.cards()[i];
    const auto b = card.contentBounds();
    EXPECT_NEAR(b.width(), SceneMoreApps::kCardWidth, 0.01f);
    EXPECT_NEAR((b.xMin + b.xMax) / 2, t.e().screen().actualWidth() / 2, 0.5f);

    t.tapOn(card);
    ASSERT_TRUE(t.gate()) << i;
    if (i == 4) t.capture("more-apps-gate");
    if (i % 2 == 0) {
      // Refused first: a wrong answer, or the back key.
      ASSERT_TRUE(t.answerGate(false));
      t.tapOn(card);
      t.f.back();
      t.settle();
      EXPECT_FALSE(t.gate());
      EXPECT_EQ(t.current(), "Scenes.scene-more-apps");
      t.tapOn(card);
    }
    const size_t before = t.opened().size();
    EXPECT_EQ(before, i);
    ASSERT_TRUE(t.answerGate(true));
    ASSERT_EQ(t.opened().size(), i + 1);
    EXPECT_EQ(t.opened().back(), "openURL(" + SceneMoreApps::storeLink(t.g(), apps[i].apk) + ")");
    EXPECT_EQ(t.items().back(), "scene_enter|App Link Open " + apps[i].apk);
    if (i + 1 < apps.size()) drag(t, -100);
    if (i == 1) t.capture("more-apps-second");
  }
  EXPECT_EQ(t.items().size(), apps.size());
  EXPECT_EQ(SceneMoreApps::storeLink(t.g(), "com.x"), t.g().storePageBase + "com.x");
  // The pager turns back too.
  drag(t, 100);
  EXPECT_EQ(m.pager()->current(), static_cast<int>(apps.size()) - 1);
}

// A drag that starts on a card: 10 units or more sideways opens nothing; the page turns only past 40.
TEST(MoreApps, ADragOnACardOpensNothing) {
  struct Case {
    float dx;
    bool gate;
    int page;
  };
  const Case cases[] = {{9.9f, true, 1}, {10, false, 1}, {-39, false, 1}, {-41, false, 2}, {41, false, 1}};
  for (const auto& c : cases) {
    GrownUpsFixture t;
    enterMoreApps(t);
    SceneMoreApps& m = *t.moreApps();
    float x, y;
    std::tie(x, y) = centreOf(*m.cards()[0]);
    t.e().touch(eng::TouchPhase::Began, x, y);
    t.e().touch(eng::TouchPhase::Moved, x + c.dx, y);
    t.f.advance(16);
    t.e().touch(eng::TouchPhase::Ended, x + c.dx, y);
    t.f.advance(500);
    EXPECT_EQ(static_cast<bool>(t.gate()), c.gate) << c.dx;
    EXPECT_EQ(m.pager()->current(), c.page) << c.dx;
    EXPECT_TRUE(t.opened().empty());
  }
}

TEST(MoreApps, BackButtonActsOnlyWhenLiftedWithin15UnitsNeverOnACancel) {
  GrownUpsFixture t;
  enterMoreApps(t);
  SceneMoreApps& m = *t.moreApps();
  const auto& b = *m.backButton();
  float x, y;
  std::tie(x, y) = centreOf(b);
  EXPECT_NEAR(b.contentBounds().xMin, 10, 0.01f);
  EXPECT_NEAR(b.contentBounds().yMin, 10, 0.01f);
  // The tint follows the finger out of the button's inner box and back in.
  t.e().touch(eng::TouchPhase::Began, x, y);
  EXPECT_FLOAT_EQ(b.fill.r, 0.5f);
  t.e().touch(eng::TouchPhase::Moved, x - 19, y);  // within 5 units of the left edge
  EXPECT_FLOAT_EQ(b.fill.r, 1);
  t.e().touch(eng::TouchPhase::Moved, x, y - 20);  // within 2 units of the top: still in
  EXPECT_FLOAT_EQ(b.fill.r, 0.5f);
  // Cancelled: the tint goes and nothing happens.
  t.e().input().cancelActiveTouch(t.e().nowMs());
  EXPECT_FLOAT_EQ(b.fill.r, 1);
  t.settle();
  EXPECT_EQ(t.current(), "Scenes.scene-more-apps");
  EXPECT_EQ(t.played("button"), 0u);
  // Lifted 15 units aside: nothing.
  t.tapOn(b, 15, 0);
  t.settle();
  EXPECT_EQ(t.current(), "Scenes.scene-more-apps");
  // Within: the click, the screen's back-key entry taken off, the landing screen.
  EXPECT_EQ(t.g().backbutton->size(), 1u);
  t.tapOn(b, -14, 0);
  EXPECT_EQ(t.played("button"), 1u);
  EXPECT_EQ(t.g().backbutton->size(), 0u);
  t.settle();
  EXPECT_EQ(t.current(), "Scenes.scene-landing");
}

TEST(MoreApps, AListThatCannotBeReadLeavesAScreenThatStillLeadsBack) {
  GrownUpsOptions o;
  o.game.resourceDir = GameFixture::fixtureRes();
  GrownUpsFixture t(o);
  t.e().console().clear();
  t.g().Director->animateFadeTo("Scenes.scene-more-apps");
  t.settle();
  ASSERT_EQ(t.current(), "Scenes.scene-more-apps");
  EXPECT_TRUE(t.e().console().contains("more apps: no list of apps"));
  EXPECT_TRUE(t.moreApps()->cards().empty());
  EXPECT_FALSE(t.moreApps()->pager());
  t.f.back();
  t.settle();
  EXPECT_EQ(t.current(), "Scenes.scene-landing");
}

}  // namespace
}  // namespace game::test
