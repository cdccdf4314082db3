// The parents' area: its layout on the three screen shapes, tabs and panels, every way out of the game
// through the parental gate (and nothing out without it), the social page's web fallback, the back
// button and back key, and the whole road from the landing screen and back.
#include <gtest/gtest.h>

#include <tuple>

#include "GrownUpsFixture.h"

namespace game::test {
namespace {

using Action = SceneParents::Action;

// From the landing screen's own parents button.
void enterParents(GrownUpsFixture& t) {
  t.tapOn(*t.landing()->parentsButton());
  t.settle();
  ASSERT_EQ(t.current(), "Scenes.scene-parents");
}

struct Screen {
  int w, h;
};
class ParentsLayout : public ::testing::TestWithParam<Screen> {};

// Logo, panels, tab bar, back button and the privacy text where they belong, nothing off screen or
// overlapping; a picture of every panel.
TEST_P(ParentsLayout, EveryPanelOnScreenAndCaptured) {
  GrownUpsOptions o;
  o.game.pixelWidth = GetParam().w;
  o.game.pixelHeight = GetParam().h;
  o.fonts = true;
  GrownUpsFixture t(o);
  enterParents(t);
  SceneParents& p = *t.parents();
  const float W = t.e().screen().actualWidth(), H = t.e().screen().actualHeight();
  const auto logo = p.logo()->contentBounds();
  EXPECT_NEAR(logo.yMin, 20, 0.01f);
  EXPECT_NEAR((logo.xMin + logo.xMax) / 2, W / 2, 0.01f);
  const auto bar = p.tabBar()->contentBounds();
  EXPECT_NEAR(bar.yMax, H - 20, 0.01f);
  EXPECT_NEAR((bar.xMin + bar.xMax) / 2, W / 2, 0.01f);
  const auto back = p.backButton()->contentBounds();
  EXPECT_NEAR(back.xMin, 10, 0.01f);
  EXPECT_NEAR(back.yMin, 10, 0.01f);
  const auto text = p.privacyText()->contentBounds();
  EXPECT_NEAR(text.xMax, W - 20, 0.01f);
  EXPECT_NEAR((text.yMin + text.yMax) / 2, (logo.yMin + logo.yMax) / 2, 0.01f);
  EXPECT_GT(text.xMin, logo.xMax);

  const std::string tag = std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h);
  for (int tab = 1; tab <= 4; ++tab) {
    t.tapOn(*p.tabs()[static_cast<size_t>(tab - 1)].group);
    ASSERT_EQ(p.currentTab(), tab);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(p.panels()[static_cast<size_t>(k - 1)].group->isVisible, k == tab);
    const auto& panel = p.panels()[static_cast<size_t>(tab - 1)];
    const auto pic = panel.picture->contentBounds();
    EXPECT_NEAR((pic.xMin + pic.xMax) / 2, W / 2, 0.01f) << tab;
    EXPECT_NEAR(pic.width(), W - SceneParents::panelMargin(t.g().aspectRatio), 0.01f) << tab;
    EXPECT_GE(pic.yMin, 65 - 0.01f) << tab;
    EXPECT_LE(pic.yMin, 80 + 0.01f) << tab;
    EXPECT_LT(pic.yMax, bar.yMin) << tab;
    EXPECT_LT(pic.xMax, W) << tab;
    for (const auto& z : panel.zones) {
      const auto zb = z.rect->contentBounds();
      EXPECT_GE(zb.xMin, pic.xMin - 0.01f);
      EXPECT_LE(zb.xMax, pic.xMax + 0.01f);
      EXPECT_GE(zb.yMin, pic.yMin - 0.01f);
      EXPECT_LE(zb.yMax, pic.yMax + 0.01f);
    }
    const auto png = t.capture(
        "parents-" + std::string(SceneParents::kPanels[static_cast<size_t>(tab - 1)].tab) + "-" + tag);
    if (t.gl) {
      EXPECT_FALSE(png.empty());
    }
  }
  // The gate over the "more" panel.
  t.tapOn(*p.panels()[3].zones[1].rect);
  ASSERT_TRUE(t.gate());
  t.f.advance(500);
  t.capture("parents-gate-" + tag);
}

INSTANTIATE_TEST_SUITE_P(Screens, ParentsLayout,
                         ::testing::Values(Screen{480, 320}, Screen{605, 340}, Screen{512, 384}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST(Parents, MarginGrowsWithTheAspectRatioFrom100To300) {
  EXPECT_FLOAT_EQ(SceneParents::panelMargin(1.33), 100);
  EXPECT_FLOAT_EQ(SceneParents::panelMargin(1.5), 100);
  EXPECT_GT(SceneParents::panelMargin(1.78), 100);
  EXPECT_LT(SceneParents::panelMargin(1.78), 300);
  EXPECT_FLOAT_EQ(SceneParents::panelMargin(2.17), 300);
}

TEST(Parents, ZonesComeFromTheTableOverTheirPictures) {
  GrownUpsFixture t;
  const auto zones = SceneParents::loadZones(t.g());
  ASSERT_EQ(zones.size(), 5u);
  // Sizes as the artwork draws them: mail 140 x 30, rate 200 x 179, store 290 x 50, two of 135 x 120.
  const float sizes[5][2] = {{140, 30}, {200, 179}, {290, 50}, {135, 120}, {135, 120}};
  for (size_t i = 0; i < zones.size(); ++i) {
    EXPECT_FLOAT_EQ(zones[i].w, sizes[i][0]) << i;
    EXPECT_FLOAT_EQ(zones[i].h, sizes[i][1]) << i;
  }
  // A tree without the table still gets zones where the artwork has its buttons.
  GrownUpsOptions o;
  o.game.resourceDir = GameFixture::fixtureRes();
  GrownUpsFixture bare(o);
  EXPECT_EQ(SceneParents::loadZones(bare.g()).size(), 5u);
  EXPECT_TRUE(bare.e().console().contains("parents: no tap zones"));
}

// Every zone of every panel asks the gate first; only a right answer opens its link, and the event is
// recorded after the open. A wrong answer or the back key opens nothing and records nothing.
TEST(Parents, EveryZoneOpensItsLinkOnlyThroughTheGate) {
  struct Case {
    int tab;
    size_t zone;
    std::string opened;  // as recorded
    std::string item;
  };
  GrownUpsFixture probe;
  const Game& pg = probe.g();
  const std::string mail = "showMail(" + pg.supportMail + ", Hi!, )";
  const Case cases[] = {
      {1, 0, mail, "Parents Mail Open"},
      {2, 0, "openURL(" + pg.storePageBase + pg.apkID + ")", "Parents Rate Open"},
      {3, 0, "openURL(" + pg.publisherPage + ")", "Parents Store Page Open"},
      {4, 0, mail, "Parents Mail Open"},
      {4, 1, "openURL(" + pg.socialWebPage + ")", "Parents Facebook Page Open"},
  };
  for (const auto& c : cases) {
    GrownUpsFixture t;
    enterParents(t);
    SceneParents& p = *t.parents();
    t.tapOn(*p.tabs()[static_cast<size_t>(c.tab - 1)].group);
    const auto& zone = *p.panels()[static_cast<size_t>(c.tab - 1)].zones.at(c.zone).rect;
    const auto before = t.items();
    ASSERT_EQ(before, std::vector<std::string>{"scene_enter|Parents Show"});

    // Wrong answer.
    t.tapOn(zone);
    ASSERT_TRUE(t.answerGate(false)) << c.item;
    EXPECT_FALSE(t.gate());
    // The back key with the gate open: the gate goes, the area stays.
    t.tapOn(zone);
    ASSERT_TRUE(t.gate());
    t.f.back();
    t.settle();
    EXPECT_FALSE(t.gate());
    EXPECT_EQ(t.current(), "Scenes.scene-parents");
    EXPECT_TRUE(t.opened().empty()) << c.item;
    EXPECT_EQ(t.items(), before);

    // Right answer.
    t.tapOn(zone);
    ASSERT_TRUE(t.answerGate(true));
    const auto out = t.opened();
    ASSERT_FALSE(out.empty()) << c.item;
    EXPECT_EQ(out.back(), c.opened);
    const auto after = t.items();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1], "scene_enter|" + c.item);
    EXPECT_EQ(t.current(), "Scenes.scene-parents");
    // The gate gave its back-key entry back: the area's own is on top again.
    EXPECT_EQ(t.g().backbutton->size(), 1u);
  }
}

// The social page: the network's app link first; when it does not open, the web page; one event either
// way, which says whether anything opened.
TEST(Parents, SocialPageFallsBackToTheWebAndRecordsOnce) {
  struct Case {
    std::optional<bool> answer;  // none: the recording native's own rule (web links only)
    size_t calls;
    std::string item;
  };
  const Case cases[] = {{std::nullopt, 2, "Parents Facebook Page Open"},
                        {true, 1, "Parents Facebook Page Open"},
                        {false, 2, "Parents Facebook Page Open (not opened)"}};
  for (const auto& c : cases) {
    GrownUpsFixture t;
    if (c.answer) t.f.nativePtr->setOpenURLResult(*c.answer);
    enterParents(t);
    t.f.plugin->events.clear();
    EXPECT_EQ(openParentsLink(t.g(), Action::Social), c.answer.value_or(true));
    const auto urls = t.f.nativePtr->callsNamed("openURL");
    ASSERT_EQ(urls.size(), c.calls);
    EXPECT_EQ(urls[0].args[0], t.g().socialAppLink);
    if (c.calls == 2) {
      EXPECT_EQ(urls[1].args[0], t.g().socialWebPage);
    }
    EXPECT_EQ(t.items(), std::vector<std::string>{"scene_enter|" + c.item});
  }
}

TEST(Parents, TabsSwitchOnlyForATouchEndingWithin15Units) {
  GrownUpsFixture t;
  enterParents(t);
  SceneParents& p = *t.parents();
  auto& tab3 = p.tabs()[2];
  float x, y;
  std::tie(x, y) = centreOf(*tab3.group);
  // Began: the normal picture tinted; any move takes the tint away.
  t.e().touch(eng::TouchPhase::Began, x, y);
  EXPECT_FLOAT_EQ(tab3.normal->fill.r, 0.5f);
  t.e().touch(eng::TouchPhase::Moved, x + 15, y);
  EXPECT_FLOAT_EQ(tab3.normal->fill.r, 1);
  t.e().touch(eng::TouchPhase::Ended, x + 15, y);
  EXPECT_EQ(p.currentTab(), 1);
  EXPECT_TRUE(p.panels()[0].group->isVisible);
  // Within 15 units it switches, the pictures follow.
  t.e().touch(eng::TouchPhase::Began, x - 7, y);
  t.e().touch(eng::TouchPhase::Moved, x + 7, y);
  t.e().touch(eng::TouchPhase::Ended, x + 7, y);
  EXPECT_EQ(p.currentTab(), 3);
  EXPECT_FALSE(p.panels()[0].group->isVisible);
  EXPECT_TRUE(p.panels()[2].group->isVisible);
  EXPECT_TRUE(tab3.selected->isVisible);
  EXPECT_FALSE(tab3.normal->isVisible);
  EXPECT_TRUE(p.tabs()[0].normal->isVisible);
  EXPECT_FALSE(p.tabs()[0].selected->isVisible);
  // The current tab again: nothing changes.
  t.tapOn(*tab3.group);
  EXPECT_EQ(p.currentTab(), 3);
  EXPECT_TRUE(p.panels()[2].group->isVisible);
  // Zones of hidden panels are deaf.
  t.tapOn(*p.panels()[0].zones[0].rect);
  EXPECT_FALSE(t.gate());
}

TEST(Parents, BackButtonClicksAtOnceAndLeavesOnlyWithin15Units) {
  GrownUpsFixture t;
  enterParents(t);
  SceneParents& p = *t.parents();
  const auto& b = *p.backButton();
  float x, y;
  std::tie(x, y) = centreOf(b);
  // Slid away: the click sounds at the touch-down; the tint follows the finger out and back in.
  t.e().touch(eng::TouchPhase::Began, x, y);
  EXPECT_EQ(t.played("button"), 1u);
  EXPECT_FLOAT_EQ(b.fill.r, 0.5f);
  t.e().touch(eng::TouchPhase::Moved, x, y + 21);  // below the box less its 5 units
  EXPECT_FLOAT_EQ(b.fill.r, 1);
  t.e().touch(eng::TouchPhase::Moved, x + 5, y);
  EXPECT_FLOAT_EQ(b.fill.r, 0.5f);
  t.e().touch(eng::TouchPhase::Moved, x + 40, y);
  t.e().touch(eng::TouchPhase::Ended, x + 40, y);
  EXPECT_FLOAT_EQ(b.fill.r, 1);
  t.settle();
  EXPECT_EQ(t.current(), "Scenes.scene-parents");
  // A cancelled touch does nothing either.
  t.e().touch(eng::TouchPhase::Began, x, y);
  t.e().input().cancelActiveTouch(t.e().nowMs());
  t.settle();
  EXPECT_EQ(t.current(), "Scenes.scene-parents");
  // Within 15 units: the area's back-key entry is taken off and the landing screen comes.
  EXPECT_EQ(t.g().backbutton->size(), 1u);
  t.tapOn(b, 14, 0);
  EXPECT_EQ(t.g().backbutton->size(), 0u);
  t.settle();
  EXPECT_EQ(t.current(), "Scenes.scene-landing");
}

// The road a parent takes: landing, the parents' area once per visit, the privacy text over it, back key
// twice to the landing screen; the more-apps screen and back.
TEST(Parents, FromTheLandingAndBackAgain) {
  GrownUpsFixture t;
  for (int visit = 1; visit <= 2; ++visit) {
    enterParents(t);
    size_t shows = 0;
    for (const auto& i : t.items()) shows += i == "scene_enter|Parents Show";
    EXPECT_EQ(shows, static_cast<size_t>(visit));
    // Built anew: the "info" tab again.
    EXPECT_EQ(t.parents()->currentTab(), 1);
    t.tapOn(*t.parents()->tabs()[1].group);

    t.tapOn(*t.parents()->privacyText());
    t.f.advance(50);
    ASSERT_EQ(t.overlay(), "common.scene-privacy");
    // Everything beneath is deaf while the page shows.
    t.tapOn(*t.parents()->tabs()[3].group);
    t.tapOn(*t.parents()->panels()[1].zones[0].rect);
    EXPECT_EQ(t.parents()->currentTab(), 2);
    EXPECT_FALSE(t.gate());
    t.f.back();
    t.settle();
    EXPECT_EQ(t.overlay(), "");
    EXPECT_EQ(t.current(), "Scenes.scene-parents");
    t.f.back();
    t.settle();
    EXPECT_EQ(t.current(), "Scenes.scene-landing");
  }
  t.tapOn(*t.landing()->moreAppsButton());
  t.settle();
  ASSERT_EQ(t.current(), "Scenes.scene-more-apps");
  t.f.back();
  t.settle();
  EXPECT_EQ(t.current(), "Scenes.scene-landing");
  EXPECT_TRUE(t.opened().empty());
}

}  // namespace
}  // namespace game::test
