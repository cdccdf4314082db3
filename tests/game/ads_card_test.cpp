// The desktop advert card: ready a while after it is asked for, shown over everything, closed by a tap or
// the back key, telling the app it was away and is back.
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "game/plugin/library.h"
#include "support/Harness.h"
#include "support/Ink.h"

namespace game {
namespace {

TEST(DesktopAdvertCard, ReadyAfterItsLoadShownOverEverythingAndClosedByATapOrTheBackKey) {
  eng::test::HarnessOptions o;
  o.gl = true;
  o.resourceDir = TEST_RES;
  eng::test::Harness h(o);
  auto& e = h.engine();
  std::vector<eng::SystemEventType> events;
  e.addSystemListener([&](const eng::SystemEvent& ev) { events.push_back(ev.type); });
  bool gameHeardBack = false;
  e.addKeyListener([&](const eng::KeyEvent& k) { return gameHeardBack = k.keyName == "back"; });
  DesktopAdsPlugin plugin(e, "");
  plugin.loadSAV();
  EXPECT_FALSE(plugin.hasInterstitial());
  h.advanceMs(DesktopAdsPlugin::kLoadMs + 50);
  ASSERT_TRUE(plugin.hasSAV());
  h.console().clear();
  plugin.showSAV();
  EXPECT_TRUE(plugin.cardShown());
  EXPECT_FALSE(plugin.hasSAV()) << "a shown advert is used up";
  EXPECT_FALSE(h.console().contains("Failed to find")) << "the card's picture is shipped";
  h.advanceMs(50);
  if (h.gl()) {
    EXPECT_FALSE(h.capturePng("desktop-advert-card.png").empty());
    // The card covers the screen, drawn over everything: the frame is no plain background, and the card
    // lies on the screen.
    ASSERT_TRUE(plugin.card());
    const test::PixelBox screen{0, 0, e.screen().pixelWidth() - 1, e.screen().pixelHeight() - 1};
    const test::PixelBox card = test::inkOf(*h.gl(), e, *plugin.card());
    EXPECT_TRUE(screen.holds(card, 0)) << card;
    EXPECT_GT(card.xMax - card.xMin, (screen.xMax - screen.xMin) * 3 / 4) << card;
    int w = 0, hh = 0;
    const auto px = test::frameOf(*h.gl(), e, w, hh);
    size_t colours = 0;
    uint32_t last = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4 * 97) {
      const uint32_t c = uint32_t(px[i]) << 16 | uint32_t(px[i + 1]) << 8 | px[i + 2];
      colours += c != last;
      last = c;
    }
    EXPECT_GT(colours, 50u) << "a picture, not a blank field";
  }
  // Back closes the card and stops there.
  e.key("back", eng::KeyPhase::Down);
  e.key("back", eng::KeyPhase::Up);
  EXPECT_FALSE(plugin.cardShown());
  EXPECT_FALSE(gameHeardBack);
  // A tap closes the next one.
  plugin.showAMI();
  h.tap(e.screen().centerX(), e.screen().centerY());
  EXPECT_FALSE(plugin.cardShown());
  EXPECT_EQ(events,
            (std::vector<eng::SystemEventType>{eng::SystemEventType::Suspend, eng::SystemEventType::Resume,
                                               eng::SystemEventType::Suspend, eng::SystemEventType::Resume}));
}

}  // namespace
}  // namespace game
