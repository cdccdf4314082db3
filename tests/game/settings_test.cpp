// The settings drop-down on the landing screen: the switches and the language with what they store, across
// a new start of the game; opening and closing by button, outside touch and back key; the language list.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "LandingFixture.h"
#include "engine/core/Console.h"
#include "game/Ads.h"
#include "game/Classes/Util/Director.h"
#include "game/common/comp_backbutton.h"

namespace game::test {
namespace {

// Drives the landing screen's settings panel with simulated touches and checks what is shown,
// stored and played. The fixture opens the panel by its button, finds language rows by their
// English names, scrolls the list when a row lies too low, and can hand one game's stored entries
// to a second one. Time moves only when a test advances it, so each roll, fade or scroll needs an
// advance before its end state can be checked. Those checks rest on this order: act, advance, then
// look.
struct Settings : LandingFixture {
  explicit Settings(GameOptions o = {}) : LandingFixture(std::move(o)) {}
  void openPanel() {
    tapOn(*menu().settingsButton->childAt(0));
    f.advance(300);
    // A fatal assertion leaves only this helper, so the calling test runs on even if the panel did
    // not open.
    ASSERT_TRUE(menu().isOpen());
  }
  // Matches the English name held in the row's value, not the label on screen, and gives null when
  // no row has it.
  std::shared_ptr<LanguageRow> row(const std::string& english) {
    for (const auto& r : menu().rows)
      if (r->value == english) return r;
    return nullptr;
  }
  // Brings the row into the window first when it lies below it.
  void tapRow(const std::string& english) {
    auto r = row(english);
    ASSERT_TRUE(r);
    float x, y;
    std::tie(x, y) = centreOf(*r);
    const auto win = menu().langList->contentBounds();
    // A row whose centre is less than 5 units above the window's lower edge counts as too low.
    // With the edge at 250 and the row at 280, the drag is -(30) - 40 = -70, which takes it past
    // the edge with room to spare. Rows above the window are not scrolled to.
    if (y > win.yMax - 5) dragList(-(y - win.yMax) - 40);
    std::tie(x, y) = centreOf(*r);
    tapOn(*r);
  }
  // A drag on the list by dy, begun on a row, then the list left to settle.
  void dragList(float dy) {
    float x, y;
    std::tie(x, y) = centreOf(*menu().langList);
    e().touch(eng::TouchPhase::Began, x, y);
    // Ten equal moves, 100 ms apart, so a dy of -300 goes up 30 units at a time over one second. A
    // negative dy moves the finger up and shows later rows.
    for (int i = 1; i <= 10; ++i) {
      e().touch(eng::TouchPhase::Moved, x, y + dy * static_cast<float>(i) / 10);
      f.advance(100);
    }
    e().touch(eng::TouchPhase::Ended, x, y + dy);
    f.advance(2000);
  }
  // A new start of the game on what this one stored.
  GameOptions restartOptions() const {
    GameOptions o;
    // Only the stored entries pass to the next game; everything else starts from the defaults.
    o.stored = f.storePtr->entries();
    return o;
  }
  // A key that was never stored gives nullopt, which stays distinct from a stored empty text.
  std::optional<std::string> stored(const std::string& key) const {
    auto v = f.storePtr->get(key);
    if (!v) return std::nullopt;
    return v->toString();
  }
};

TEST(SettingsMenu, ChoicesAreStoredAndShownAgainAfterANewStart) {
  // Each case runs two games: one starts from the entries in before and is acted on, the other
  // starts from what the first one stored.
  struct Case {
    const char* what;
    eng::Value::Object before;
    std::function<void(Settings&)> act;
    std::function<void(Settings&)> afterwards;  // on the new start
  };
  const Case cases[] = {
      {"sound off",
       {},
       [](Settings& t) {
         t.tapOn(*t.menu().soundToggle);
         EXPECT_EQ(t.menu().soundToggle->state, "off");
         EXPECT_EQ(t.stored("sound"), "off");
       },
       [](Settings& t) {
         EXPECT_EQ(t.menu().soundToggle->state, "off");
         // The switch holds a picture for each state, and exactly one of them may be visible.
         EXPECT_FALSE(t.menu().soundToggle->on->isVisible);
         EXPECT_TRUE(t.menu().soundToggle->off->isVisible);
         EXPECT_EQ(t.menu().musicToggle->state, "on");
       }},
      {"music off then on",
       {{"music", "off"}},
       [](Settings& t) {
         EXPECT_EQ(t.menu().musicToggle->state, "off");
         t.tapOn(*t.menu().musicToggle);
         EXPECT_EQ(t.menu().musicToggle->state, "on");
         EXPECT_TRUE(t.menu().musicToggle->on->isVisible);
         EXPECT_EQ(t.stored("music"), "on");
         // Music was off at the start, so this single play comes from the tap. In the new start
         // below, the single play comes from the landing screen itself.
         EXPECT_EQ(t.countPlayed("Landing"), 1u);
       },
       [](Settings& t) {
         EXPECT_EQ(t.menu().musicToggle->state, "on");
         EXPECT_EQ(t.countPlayed("Landing"), 1u);
       }},
      {"music on then off",
       {},
       [](Settings& t) {
         t.tapOn(*t.menu().musicToggle);
         EXPECT_EQ(t.stored("music"), "off");
         const auto paused = t.f.audioLog->calls("pause");
         ASSERT_FALSE(paused.empty());
         // Only the last pause counts, so earlier pauses on other channels do not disturb the
         // check.
         EXPECT_EQ(paused.back().channel, 1);
       },
       [](Settings& t) {
         EXPECT_EQ(t.menu().musicToggle->state, "off");
         EXPECT_EQ(t.countPlayed("Landing"), 0u);
       }},
      {"a language",
       {},
       [](Settings& t) {
         t.tapRow("French");
         EXPECT_EQ(t.stored("language"), "French");
         // Both names are stored: the English one, by which the language is found again, and the
         // one in its own spelling.
         EXPECT_EQ(t.stored("language_name"), "Français");
       },
       [](Settings& t) {
         EXPECT_EQ(t.g().language, "French");
         EXPECT_EQ(t.g().language_name, "Français");
         ASSERT_TRUE(t.menu().markedRow());
         EXPECT_EQ(t.menu().markedRow()->value, "French");
         EXPECT_EQ(t.g().localization->get("bear"), "Ours");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameOptions o;
    o.stored = c.before;
    GameOptions again;
    {
      // The first game lives in its own scope, so it is gone before the second starts. Its entries
      // must be copied out before the scope ends.
      Settings t(o);
      t.openPanel();
      c.act(t);
      again = t.restartOptions();
    }
    Settings t(again);
    c.afterwards(t);
  }
}

// Follows one click count through two taps. The first finds the sound still on and brings the
// count to 1; the second finds it still off and leaves the count at 1. Asking for the click after
// the change would swap the two results.
TEST(SettingsMenu, TheSwitchClickIsAskedForBeforeTheSoundSwitchChanges) {
  Settings t;
  t.openPanel();
  EXPECT_EQ(t.countPlayed("settings"), 1u);
  t.tapOn(*t.menu().soundToggle);  // off: still heard
  EXPECT_EQ(t.countPlayed("Settings-items"), 1u);
  t.tapOn(*t.menu().soundToggle);  // on: silent
  EXPECT_EQ(t.countPlayed("Settings-items"), 1u);
  EXPECT_EQ(t.menu().soundToggle->state, "on");
  EXPECT_TRUE(t.g().sound_controls->has_sound_enabled());
  // A locked switch keeps its state and still tells its owner.
  int changes = 0;
  // Added after the two earlier taps, so the counter sees only the tap on the locked switch.
  t.menu().soundToggle->addEventListener("onChange", [&](const eng::Event& ev) {
    ++changes;
    EXPECT_EQ(ev["index"].toString(), "1");
    EXPECT_EQ(ev.target, t.menu().soundToggle.get());
    return false;
  });
  t.menu().soundToggle->lockOn = true;
  t.tapOn(*t.menu().soundToggle);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(t.menu().soundToggle->state, "on");
}

TEST(SettingsMenu, ClosesByItsButtonAnOutsideTouchOrTheBackKeyAndNothingElseReacts) {
  enum How { Button, Outside, Back };
  for (const How how : {Button, Outside, Back}) {
    SCOPED_TRACE(how);
    Settings t;
    int closed = 0;
    // The comma counts the event first and then returns false.
    t.menu().addEventListener("onClosed", [&](const eng::Event&) { return ++closed, false; });
    t.openPanel();
    // Opening adds a single back entry, and closing in whichever way must take it out again.
    EXPECT_EQ(t.g().backbutton->size(), 1u);
    ASSERT_TRUE(t.menu().closeCatcher());
    EXPECT_FALSE(t.menu().settingsButton->isVisible);
    EXPECT_TRUE(t.menu().closeButton->isVisible);
    // The panel's own background takes touches and does nothing.
    t.tapOn(*t.menu().panelBackground, 0, -100);
    EXPECT_TRUE(t.menu().isOpen());
    if (how == Button) t.tapOn(*t.menu().closeButton);
    if (how == Outside) t.tapOn(*t.landing()->parentsButton());  // lies outside: closes, opens nothing
    if (how == Back) t.f.back();
    // The open flag, the back entry and the catcher change at once, before time moves. The panel
    // itself is hidden only after its roll, hence the advance further down.
    EXPECT_FALSE(t.menu().isOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(t.g().backbutton->empty());
    EXPECT_FALSE(t.menu().closeCatcher());
    EXPECT_TRUE(t.menu().settingsButton->isVisible);
    // One play for opening and one for closing, the same for all three ways.
    EXPECT_EQ(t.countPlayed("settings"), 2u);
    EXPECT_EQ(t.countPlayed("Button"), 0u);
    t.f.advance(300);
    EXPECT_FALSE(t.menu().panel->isVisible);
    EXPECT_EQ(t.menu().content->y, 0);
    EXPECT_EQ(t.current(), "Scenes.scene-landing");
    // The back key was used up by the panel and must not also ask the game to exit.
    EXPECT_FALSE(t.e().exitRequested());
  }
}

TEST(SettingsMenu, ReopenedWhileRollingBackItStaysOpenAndShown) {
  Settings t;
  t.openPanel();
  t.tapOn(*t.menu().closeButton);
  // 100 ms into the closing roll, the panel is still on its way. If the end of that roll were
  // still to run after the new tap, it would hide the reopened panel, so the checks wait 400 ms.
  t.f.advance(100);
  t.tapOn(*t.menu().settingsButton->childAt(0));
  t.f.advance(400);
  EXPECT_TRUE(t.menu().isOpen());
  EXPECT_TRUE(t.menu().panel->isVisible);
  // Open content rests at minus the roll distance; closed content rests at 0.
  EXPECT_FLOAT_EQ(t.menu().content->y, -SettingsMenu::kRollDistance);
  EXPECT_FLOAT_EQ(t.menu().panel->y, 0);
  EXPECT_EQ(t.g().backbutton->size(), 1u);
}

TEST(SettingsMenu, ListsEveryLanguageMarksTheCurrentOneAndATapReloadsTheTexts) {
  Settings t;
  const auto& list = t.g().localization->the_lang_list();
  ASSERT_EQ(t.menu().rows.size(), list.size());
  ASSERT_GE(list.size(), 10u);
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& r = *t.menu().rows[i];
    EXPECT_EQ(r.value, list[i].name);
    EXPECT_EQ(r.lang_name, list[i].value);
    // The English name comes first with the own spelling in brackets, as in "French (Français)".
    // When both are the same, the name stands alone.
    EXPECT_EQ(r.label,
              list[i].name == list[i].value ? list[i].name : list[i].name + " (" + list[i].value + ")");
    EXPECT_EQ(r.isMarked(), list[i].name == "English") << r.value;
    // Rows are 20 units apart, so the third one lies at 40.
    EXPECT_FLOAT_EQ(r.y, 20.f * static_cast<float>(i));
  }
  t.openPanel();
  t.tapRow("German");
  EXPECT_EQ(t.g().localization->get("bear"), "Bär");
  EXPECT_EQ(t.menu().markedRow(), t.row("German"));
  EXPECT_FALSE(t.row("English")->isMarked());
  EXPECT_TRUE(t.menu().isOpen());
  t.tapRow("German");  // again: the whole selection again
  // Two taps give two events, though the second changed nothing in the choice.
  ASSERT_EQ(t.f.plugin->events.size(), 2u);
  for (const auto& ev : t.f.plugin->events) {
    EXPECT_EQ(ev.name, "select_content");
    EXPECT_EQ(ev.content_type, "language-menu event");
    EXPECT_EQ(ev.item_id, "German");
  }
  EXPECT_EQ(t.countPlayed("Settings-items"), 2u);
  size_t marked = 0;
  for (const auto& r : t.menu().rows) marked += r->isMarked();
  EXPECT_EQ(marked, 1u);
}

TEST(SettingsMenu, WithTheCurrentLanguageNotListedNoRowIsMarkedUntilOneIsTapped) {
  Settings t;
  // Set before the menu is built, because construction decides which row is marked.
  t.g().language = "Klingon";
  auto menu = comp_settings_menu::construct(t.g());
  EXPECT_FALSE(menu->markedRow());
  // This is a second menu beside the landing screen's own, placed so that the touches at x 180
  // fall on its list.
  t.landing()->view()->insert(menu);
  menu->x = 100;
  menu->y = 300;
  menu->open();
  t.f.advance(300);
  std::shared_ptr<LanguageRow> spanish;
  for (const auto& r : menu->rows)
    if (r->value == "Spanish") spanish = r;
  ASSERT_TRUE(spanish);
  // Brought into the window by the list itself, as a drag would.
  t.e().touch(eng::TouchPhase::Began, 180, 200);
  for (int i = 1; i <= 8; ++i) {
    // Eight moves of 15 units go up 120, from 200 to 80, where the touch ends.
    t.e().touch(eng::TouchPhase::Moved, 180, 200 - 15.f * i);
    t.f.advance(50);
  }
  t.e().touch(eng::TouchPhase::Ended, 180, 80);
  t.f.advance(2000);
  t.tapOn(*spanish);
  EXPECT_EQ(menu->markedRow(), spanish);
  EXPECT_EQ(t.stored("language"), "Spanish");
  menu->clean();
}

TEST(SettingsMenu, ADragOnARowScrollsTheListAndAShortOneSelects) {
  Settings t;
  t.openPanel();
  auto& m = t.menu();
  EXPECT_FLOAT_EQ(m.scrollBar->y, SettingsMenu::kListTop);
  // 10 units or less: the row on which it ends.
  auto french = t.row("French");
  float x, y;
  std::tie(x, y) = centreOf(*french);
  t.e().touch(eng::TouchPhase::Began, x, y);
  // 10 across and 4 down is about 10.8 in a straight line and must still select, so the limit is
  // not measured along that line.
  t.e().touch(eng::TouchPhase::Moved, x + 10, y + 4);
  t.e().touch(eng::TouchPhase::Ended, x + 10, y + 4);
  EXPECT_EQ(t.g().language, "French");
  // Farther: the list scrolls, the language stays.
  t.dragList(-300);
  EXPECT_EQ(t.g().language, "French");
  EXPECT_LT(m.langList->contentOffset(), -1);
  // At its end the bar has gone the whole track, and no farther: clear of the close button below it.
  const float end = SettingsMenu::kBarTrackBottom - SettingsMenu::kBarHeight;
  EXPECT_NEAR(m.scrollBar->y, end, 0.5f);
  EXPECT_LT(m.scrollBar->contentBounds().yMax, m.closeButton->contentBounds().yMin);
  // The lowest offset is the window's height less that of all rows: a window of 200 over 500 units
  // of rows would stop at -300.
  EXPECT_NEAR(m.langList->contentOffset(), SettingsMenu::kListHeight - m.langList->scrollHeight(), 0.5f);
  // Pulled past the top, the bar stays at the top of its track.
  t.dragList(600);
  EXPECT_FLOAT_EQ(m.scrollBar->y, SettingsMenu::kListTop);
  float cx, cy;
  std::tie(cx, cy) = centreOf(*m.langList);
  // Done by hand instead of with dragList, which lifts the finger and waits until the list has
  // settled back.
  t.e().touch(eng::TouchPhase::Began, cx, cy);
  for (int i = 1; i <= 5; ++i) t.e().touch(eng::TouchPhase::Moved, cx, cy + 20.f * i);
  // One frame with the finger still down lets the bar's handler see the list while it is pulled
  // past its top.
  t.e().advance(16);
  EXPECT_GT(m.langList->contentOffset(), 0);
  EXPECT_FLOAT_EQ(m.scrollBar->y, SettingsMenu::kListTop);
  t.e().touch(eng::TouchPhase::Ended, cx, cy + 100);
}

TEST(SettingsMenu, ALeavingScreenNeitherOpensThePanelNorLeavesItsRollRunning) {
  {
    // Opened, and the screen left while the panel still rolls up.
    Settings t;
    // Tapped directly, since openPanel would wait until the roll is over.
    t.tapOn(*t.menu().settingsButton->childAt(0));
    t.f.advance(50);
    ASSERT_TRUE(t.menu().isOpen());
    // Cleared here so that only lines written from the fade onwards can fail the check.
    t.e().console().clear();
    t.g().Director->animateFadeTo("Scenes.scene-menu");
    t.f.advance(450);
    t.e().scenes().removeScene("Scenes.scene-landing");
    // Gives a roll that was left running time to reach for the removed objects and report it.
    t.f.advance(1000);
    EXPECT_FALSE(t.e().console().contains("Object Missing"));
  }
  {
    // A tap on the button while the screen fades out opens nothing and pushes no back entry.
    Settings t;
    const size_t entries = t.g().backbutton->size();
    t.g().Director->animateFadeTo("Scenes.scene-menu");
    t.f.advance(100);
    // The tap proves something only in the middle of the change, so this is checked first.
    ASSERT_TRUE(t.e().scenes().isChanging());
    t.tapOn(*t.menu().settingsButton->childAt(0));
    EXPECT_FALSE(t.menu().isOpen());
    EXPECT_EQ(t.g().backbutton->size(), entries);
  }
}

TEST(SettingsMenu, TheBarsFrameHandlerStopsWhenCleanedOrRemoved) {
  Settings t;
  auto menu = t.landing()->settings();
  EXPECT_TRUE(menu->isScrollBarRunning());
  menu->clean();
  EXPECT_FALSE(menu->isScrollBarRunning());

  auto other = comp_settings_menu::construct(t.g());
  // The handler runs from construction, before the menu is opened or put on a screen.
  EXPECT_TRUE(other->isScrollBarRunning());
  other->removeSelf();
  // After clean the handler has stopped at once; after removal the check allows a little time to
  // pass.
  t.f.advance(20);
  EXPECT_FALSE(other->isScrollBarRunning());
}

}  // namespace
}  // namespace game::test
