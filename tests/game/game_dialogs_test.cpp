// The completed and pause dialogs: what they show and where, their timelines (stars, buttons, sounds),
// the one press that acts, and the backdrop that keeps the game beneath out of reach.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/Assets/Images/Fx/FX.h"
#include "game/Assets/Images/interface/GameDialogs.h"
#include "game/Classes/Background.h"
#include "game/Classes/CartoonFX.h"
#include "game/Classes/Games/CompletedDialog.h"
#include "game/Classes/Games/PauseDialog.h"
#include "game/Game.h"
#include "game/main.h"

namespace game {
namespace {

// Adds to the kit's empty scene a record of the sections the dialogs report, together with helpers
// that read sound times and positions. Sizes and taps both use content coordinates, so the centre
// of a box can be tapped as it is.
struct Dialogs : test::KitFixture {
  Dialogs() : KitFixture(test::GameFixture::defaultRes()) {}
  template <class D>
  std::shared_ptr<D> add(std::shared_ptr<D> d) {
    // The listener is attached before the dialog is shown, so a press that comes too early would
    // be recorded as well.
    view()->insert(d);
    d->addEventListener(GameDialog::kEvent, [this](const eng::Event& e) {
      // The comma expression stores the section and then returns true as the listener's result.
      return selected.push_back(e["section"].asText("")), true;
    });
    return d;
  }
  // Looks up the effect's file by its name in the game's list and returns the time of each play of
  // that file, in the order of the audio log. The size of the result is the number of plays.
  std::vector<double> playedAt(const std::string& effect) {
    std::string file;
    for (const auto& [name, path] : globalEffects())
      if (name == effect) file = std::filesystem::path(path).stem().string();
    std::vector<double> out;
    for (const auto& c : f.audioLog->calls("play"))
      if (std::filesystem::path(c.file).stem() == file) out.push_back(c.timeMs);
    return out;
  }
  static eng::Bounds box(const eng::ObjectPtr& o) { return o->contentBounds(); }
  static float cx(const eng::ObjectPtr& o) { return (box(o).xMin + box(o).xMax) / 2; }
  static float cy(const eng::ObjectPtr& o) { return (box(o).yMin + box(o).yMax) / 2; }
  // Taps the middle of the object's box, whatever lies on top there, so a covered or untouchable
  // button gets no help from the test.
  void press(const eng::ObjectPtr& o) { f.tap(cx(o), cy(o)); }
  std::vector<std::string> selected;
};

TEST(CompletedDialog, LaysOutItsPanelStarsAndButtonsFromTheSheet) {
  Dialogs k;
  auto d = k.add(CompletedDialog::construct(k.g(), 2));
  // Nothing has been shown yet: the checks of this test read the layout as construct() leaves it,
  // before show() starts any motion.
  EXPECT_FLOAT_EQ(d->alpha, 0) << "starts transparent";
  const auto& s = k.e().screen();
  ASSERT_TRUE(d->panelBackground());
  const auto panel = Dialogs::box(d->panelBackground());
  EXPECT_NEAR(panel.width(), 295, 1e-3);
  EXPECT_NEAR(panel.height(), 267, 1e-3);
  EXPECT_NEAR((panel.xMin + panel.xMax) / 2, s.contentWidth() / 2, 1e-3) << "centred on the screen";
  EXPECT_NEAR((panel.yMin + panel.yMax) / 2, s.contentHeight() / 2, 1e-3);
  EXPECT_NEAR(Dialogs::cx(d->title()), s.contentWidth() / 2, 1e-3);
  EXPECT_NEAR(Dialogs::cy(d->title()) - panel.yMin, 30, 1e-3);
  EXPECT_FLOAT_EQ(d->title()->width(), 171);

  // A fan of three slots, 15 apart, centred 10 right of the middle, the outer ones tilted and lower.
  const auto& slots = d->slots();
  const float mid = (panel.xMin + panel.xMax) / 2;
  // The middle slot sits 10 to the right of the panel's centre, and the group of slots is measured
  // from there.
  EXPECT_NEAR(Dialogs::cx(slots[1].empty) - mid, 10, 1e-3);
  EXPECT_NEAR(slots[1].group->y, 120, 1e-3);
  EXPECT_NEAR(slots[0].group->y, 130, 1e-3);
  EXPECT_NEAR(slots[2].group->y, 130, 1e-3);
  // 85 is a slot's width and 15 the gap, so neighbouring groups stand 100 apart.
  EXPECT_NEAR(slots[2].group->x - slots[1].group->x, 85 + 15, 1e-3);
  EXPECT_FLOAT_EQ(slots[0].empty->rotation, -15);
  EXPECT_FLOAT_EQ(slots[2].empty->rotation, 15);
  for (const auto& slot : slots) {
    // The filled star and its glow lie over the empty slot from the start, fully transparent.
    // show() brings them in, so a slot that is not earned simply keeps them so.
    EXPECT_FLOAT_EQ(slot.full->alpha, 0);
    EXPECT_FLOAT_EQ(slot.glow->alpha, 0);
    EXPECT_EQ(slot.glow->blendMode, eng::BlendMode::Add);
  }
  ASSERT_EQ(d->buttons().size(), 2u);
  auto home = d->button("Home"), replay = d->button("Replay");
  // 59 is a button's width and 20 the gap between the two.
  EXPECT_NEAR(Dialogs::cx(replay) - Dialogs::cx(home), 59 + 20, 1e-3);
  // restY is the height at which the button comes to rest. Until show() has run its course the
  // image itself lies 40 lower.
  EXPECT_NEAR(d->buttons()[0].restY, 200, 1e-3);

  // The backdrop covers the whole screen and darkens it into a vignette.
  const auto back = Dialogs::box(d->backdrop());
  // The actual size is used here and not the content size that centres the panel, since the
  // backdrop must also reach the strips outside the content area.
  EXPECT_FLOAT_EQ(back.width(), s.actualWidth());
  EXPECT_FLOAT_EQ(back.height(), s.actualHeight());
  EXPECT_EQ(d->backdrop()->blendMode, eng::BlendMode::Multiply);
  ASSERT_TRUE(d->backdrop()->gradient);
  // Under Multiply the gradient's opacity sets how strongly it darkens: 0.75 in the middle lets
  // some of the game through, and the full 1 at the rim gives the dark edge.
  EXPECT_FLOAT_EQ(d->backdrop()->gradient->inner.a, 0.75f);
  EXPECT_FLOAT_EQ(d->backdrop()->gradient->outer.a, 1);
}

TEST(CompletedDialog, StarsComeFrom1200MsTwoHundredApartAndTheButtonsAt2200And2400) {
  // Counts outside the range are held to 0 and 3, so -1 behaves like 0 and 7 like 3.
  for (const int stars : {-1, 0, 1, 3, 7}) {
    SCOPED_TRACE(stars);
    Dialogs k;
    auto d = k.add(CompletedDialog::construct(k.g(), stars));
    const int expected = std::clamp(stars, 0, 3);
    EXPECT_EQ(d->stars(), expected);
    // Sound times are compared with this start, since starting the scene has already moved the
    // clock.
    const double t0 = k.now();
    d->show();
    // The second call must change nothing. If it restarted the show, the ending would be in the
    // log twice.
    d->show();  // once
    ASSERT_EQ(k.playedAt("ending").size(), 1u);
    EXPECT_EQ(k.playedAt("ending")[0], t0);
    ASSERT_TRUE(d->confetti());
    EXPECT_EQ(d->confetti()->parent(), d.get()) << "fades in and goes with the dialog";

    auto home = d->button("Home");
    const float homeY = home->y;
    // The buttons start 1200 ms after the fade of 1000 has ended, so at 2200. Stopping two frames
    // short keeps the check clear of frame rounding and tests the last moment at which a press
    // must still be ignored.
    k.f.advance(1000 + 1200 - 2 * k.e().frameMs());
    EXPECT_FLOAT_EQ(home->alpha, 0);
    k.press(home);
    EXPECT_TRUE(k.selected.empty()) << "untouchable before its fade begins";
    k.f.advance(3000);
    EXPECT_FLOAT_EQ(d->alpha, 1);
    EXPECT_FLOAT_EQ(home->alpha, 1);
    EXPECT_FLOAT_EQ(home->y, d->buttons()[0].restY) << "risen from 40 below";
    EXPECT_FLOAT_EQ(homeY, d->buttons()[0].restY + 40);

    const auto star = k.playedAt("star");
    ASSERT_EQ(star.size(), size_t(expected));
    // Star i sounds at 1200 + 200 * i, so three stars come at 1200, 1400 and 1600 ms. One frame of
    // tolerance covers the step of the clock.
    for (int i = 0; i < expected; ++i) EXPECT_NEAR(star[size_t(i)] - t0, 1200 + 200 * i, k.e().frameMs());
    const auto appear = k.playedAt("button-appearing");
    ASSERT_EQ(appear.size(), 2u);
    // The buttons' motions wait for the end of the fade, which lands on a frame: a frame or two late.
    EXPECT_NEAR(appear[0] - t0, 2200, 2 * k.e().frameMs());
    EXPECT_NEAR(appear[1] - t0, 2400, 2 * k.e().frameMs());
    for (int i = 0; i < 3; ++i) {
      const auto& slot = d->slots()[size_t(i)];
      EXPECT_FLOAT_EQ(slot.full->alpha, i < expected ? 1 : 0);
      // An earned star has turned into the tilt of its slot. For the others the rotation does not
      // matter, as they stay transparent, so the huge tolerance lets any angle pass.
      EXPECT_NEAR(slot.full->rotation, slot.tilt, i < expected ? 1e-3 : 1e9);
      EXPECT_FLOAT_EQ(slot.glow->alpha, 0) << "the glow flashes and goes";
    }
  }
}

TEST(CompletedDialog, TheStarsGlowFlashesAsTheStarGrows) {
  Dialogs k;
  auto d = k.add(CompletedDialog::construct(k.g(), 1));
  const double t0 = k.now();
  d->show();
  const auto& slot = d->slots()[0];
  EXPECT_FLOAT_EQ(slot.full->xScale, 0.1f);
  // The star starts at a tenth of its size and turned 50 degrees back, then grows and turns into
  // the tilt of its slot.
  EXPECT_FLOAT_EQ(slot.full->rotation, slot.tilt - 50);
  // The time already used since t0 is taken off, so the clock stands 500 ms after the first star's
  // start at 1200, where the glow is at its brightest.
  k.f.advance(1200 + 500 - (k.now() - t0));
  EXPECT_NEAR(slot.glow->alpha, 0.3, 0.02) << "up to 0.3 in 500 ms";
  EXPECT_GT(slot.glow->xScale, 1.2f);
  // By now the motions have ended: the glow stays at 1.4 and 30 degrees past the tilt, and the
  // star is at its natural size.
  k.f.advance(1200);
  EXPECT_NEAR(slot.glow->xScale, 1.4, 1e-3);
  EXPECT_NEAR(slot.glow->rotation, slot.tilt + 30, 1e-3);
  EXPECT_NEAR(slot.full->xScale, 1, 1e-3);
}

TEST(GameDialogs, OnlyTheFirstPressActsAndAPressIsATouchEndingOnTheButton) {
  Dialogs k;
  auto d = k.add(CompletedDialog::construct(k.g(), 3));
  d->show();
  k.f.advance(3000);
  auto home = d->button("Home"), replay = d->button("Replay");
  // Began on the button, ended elsewhere: nothing.
  k.e().touch(eng::TouchPhase::Began, Dialogs::cx(home), Dialogs::cy(home));
  // The touch is let go near the corner, away from the button on which it began, so it must not
  // count.
  k.e().touch(eng::TouchPhase::Ended, 20, 20);
  EXPECT_TRUE(k.selected.empty());
  // Began on the backdrop, ended on the button: a press.
  k.e().touch(eng::TouchPhase::Began, 20, 20);
  k.e().touch(eng::TouchPhase::Ended, Dialogs::cx(replay), Dialogs::cy(replay));
  EXPECT_EQ(k.selected, std::vector<std::string>{"Replay"});
  EXPECT_EQ(k.playedAt("button").size(), 1u) << "right after the event";
  // Once a press has been taken both buttons are dead, the one pressed and the other, and the
  // click is not played again.
  k.press(home);
  k.press(replay);
  EXPECT_EQ(k.selected.size(), 1u) << "two quick presses never start two changes";
  EXPECT_EQ(k.playedAt("button").size(), 1u);
  EXPECT_TRUE(d->pressed());

  // The pause dialog's three sections.
  for (const std::string section : {"Home", "Replay", "Resume"}) {
    // A dialog accepts one press in its life, so each section needs a fresh fixture and dialog.
    Dialogs p;
    auto pd = p.add(PauseDialog::construct(p.g()));
    pd->show();
    // The last of the three buttons starts at 700 ms, so by 1500 they have risen and can be
    // pressed.
    p.f.advance(1500);
    p.press(pd->button(section));
    EXPECT_EQ(p.selected, std::vector<std::string>{section});
  }
}

TEST(GameDialogs, NothingBeneathTheBackdropCanBeTouchedFromConstructionOn) {
  Dialogs k;
  int touches = 0, taps = 0;
  // The rectangle stands for the game. It is inserted before the dialog and so lies beneath it,
  // and it listens for touches and taps separately because either could slip through on its own.
  auto game = k.e().display().makeRect(k.view().get(), 0, 0, 2000, 2000);
  game->addTouchListener([&](const eng::TouchEvent&) { return ++touches, true; });
  game->addTapListener([&](const eng::TapEvent&) { return ++taps, true; });
  auto d = k.add(PauseDialog::construct(k.g()));
  // These taps come before show(), while the dialog is still transparent. The backdrop has to take
  // them even when it cannot be seen, or the game could be played on in that gap.
  for (const auto& [x, y] : {std::pair{5.f, 5.f}, {240.f, 160.f}, {470.f, 310.f}}) k.f.tap(x, y);
  d->show();
  k.f.advance(2000);
  // The point 240, 160 is left out once the dialog is up. The taps that remain must not land on a
  // button, as selected has to stay empty.
  for (const auto& [x, y] : {std::pair{5.f, 5.f}, {470.f, 310.f}}) k.f.tap(x, y);
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(taps, 0);
  EXPECT_TRUE(k.selected.empty());
}

TEST(PauseDialog, FadesInOver400MsAndItsButtonsRise150MsApartWithNoStarsConfettiOrEnding) {
  Dialogs k;
  auto d = k.add(PauseDialog::construct(k.g()));
  const auto& s = k.e().screen();
  const auto panel = Dialogs::box(d->panelBackground());
  EXPECT_NEAR(panel.width(), 295, 1e-3);
  EXPECT_NEAR(panel.height(), 152, 1e-3);
  EXPECT_NEAR((panel.xMin + panel.xMax) / 2, s.contentWidth() / 2, 1e-3);
  // Centring would put half of the free height above the panel, and this puts 0.6 of it there.
  // With a content height of 320 that is 100.8 and not 84.
  EXPECT_NEAR(panel.yMin, (s.contentHeight() - 152) * 0.6, 1e-3) << "a little below the middle";
  ASSERT_EQ(d->buttons().size(), 3u);
  EXPECT_EQ(d->buttons()[0].section, "Home");
  EXPECT_EQ(d->buttons()[1].section, "Replay");
  EXPECT_EQ(d->buttons()[2].section, "Resume");
  EXPECT_NEAR(Dialogs::cx(d->buttons()[1].image), s.contentWidth() / 2, 1e-3);
  // The same spacing as in the completed dialog: a width of 59 and a gap of 20.
  EXPECT_NEAR(Dialogs::cx(d->buttons()[2].image) - Dialogs::cx(d->buttons()[1].image), 79, 1e-3);
  EXPECT_NEAR(d->buttons()[0].restY, 80, 1e-3);
  const double t0 = k.now();
  d->show();
  k.f.advance(2000);
  EXPECT_FLOAT_EQ(d->alpha, 1);
  const auto appear = k.playedAt("button-appearing");
  ASSERT_EQ(appear.size(), 3u);
  // The first button follows the 400 ms fade and the others come 150 apart, so at 400, 550 and 700
  // ms.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(appear[i] - t0, 400 + 150 * double(i), 2 * k.e().frameMs());
  EXPECT_TRUE(k.playedAt("ending").empty());
  EXPECT_TRUE(k.playedAt("star").empty());
  // The completed dialog adds its confetti as a further child, so a count of two also shows that
  // none was made here.
  EXPECT_EQ(d->childCount(), 2u) << "backdrop and panel only";
}

// The completed dialog with three stars at the end of its show, over a game's background, drawn.
TEST(CompletedDialogPlay, ShowsThreeStarsAndItsButtonsOverTheDarkenedGame) {
  test::GameFixture f;
  f.start();
  f.engine->scenes().registerScene("dialog-play", [] { return std::make_unique<test::KitScene>(); });
  eng::SceneOptions o;
  o.timeMs = 0;
  f.engine->scenes().gotoScene("dialog-play", o);
  f.advance(20);
  auto gl = f.offscreenRenderer();
  if (!gl) GTEST_SKIP() << "no GL ES 3 context";
  auto view = f.engine->scenes().scene("dialog-play")->view();
  Background::construct(*f.g, view.get());
  auto d = CompletedDialog::construct(*f.g, 3);
  view->insert(d);
  d->show();
  // At 1000 ms the confetti is in the air and the first star, due at 1200, has not come yet.
  f.advance(1000);
  const std::string out = std::string(TEST_OUTPUT) + "/games";
  std::filesystem::create_directories(out);
  gl->render(f.engine->stage(), f.engine->screen(), f.engine->config().backgroundColor);
  EXPECT_TRUE(gl->capturePng(out + "/completed-dialog-confetti.png"));
  // This makes 4000 ms in all, well after the last star and the last button have settled.
  f.advance(3000);
  gl->render(f.engine->stage(), f.engine->screen(), f.engine->config().backgroundColor);
  EXPECT_TRUE(gl->capturePng(out + "/completed-dialog-three-stars.png"));
  int w = 0, h = 0;
  const auto px = gl->readPixels(w, h);
  ASSERT_FALSE(px.empty());
  // k is the number of pixels to one content unit and turns places on the screen into places in
  // the picture.
  const float k = float(w) / f.engine->screen().actualWidth();
  auto pixel = [&](float x, float y) {
    // The pixels lie row by row with four bytes each. With k = 2 and a width of 960, the point 3,
    // 3 is pixel 6, 6 and starts at byte (6 * 960 + 6) * 4 = 23064.
    const size_t i = (size_t(y * k) * size_t(w) + size_t(x * k)) * 4;
    return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
  };
  // Each star full and golden at its slot's centre; the corner of the screen darkened brown.
  for (const auto& slot : d->slots()) {
    const auto c = pixel(Dialogs::cx(slot.full), Dialogs::cy(slot.full));
    // Strong red, fair green and little blue make gold. An empty slot or the white of a glow would
    // fail at least one of the limits.
    EXPECT_GT(c[0], 200);
    EXPECT_GT(c[1], 140);
    EXPECT_LT(c[2], 120);
  }
  const auto corner = pixel(3, 3);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 120) << "the vignette's rim";
  const auto panel = Dialogs::box(d->panelBackground());
  EXPECT_GE(panel.xMin, 0);
  EXPECT_LE(panel.xMax, f.engine->screen().contentWidth());
  EXPECT_GE(panel.yMin, 0);
  EXPECT_LE(panel.yMax, f.engine->screen().contentHeight());

  // The pause dialog, which no screen shows, drawn once too: its three round buttons on their panel.
  d->removeSelf();
  auto pause = PauseDialog::construct(*f.g);
  view->insert(pause);
  pause->show();
  f.advance(1500);
  gl->render(f.engine->stage(), f.engine->screen(), f.engine->config().backgroundColor);
  EXPECT_TRUE(gl->capturePng(out + "/pause-dialog.png"));
  const auto px2 = gl->readPixels(w, h);
  ASSERT_FALSE(px2.empty());
  // Blue, orange and green, in the order of the buttons: Home, Replay, Resume.
  const std::array<std::array<int, 3>, 3> colours = {{{60, 130, 220}, {240, 140, 30}, {60, 170, 60}}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& b = pause->buttons()[i].image;
    // A little off the centre, clear of the white glyph.
    const size_t at = (size_t((Dialogs::cy(b) + 20) * k) * size_t(w) + size_t(Dialogs::cx(b) * k)) * 4;
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(px2[at + size_t(c)], colours[i][size_t(c)], 60) << pause->buttons()[i].section;
  }
}

// Every frame name the bursts and the dialogs draw is a frame of their sheet, made at its size. (The
// modules also assert it as they compile.)
TEST(GameSheetsInUse, EveryFrameNameTheCodeDrawsResolves) {
  Dialogs k;
  struct Use {
    const SheetModule& sheet;
    std::vector<std::string_view> names;
  };
  // The names come from the lists kept by the classes that draw them, so a name added there is
  // checked here without touching the test.
  const Use uses[] = {
      {sheets::FX(), {CartoonFX::kFramesUsed.begin(), CartoonFX::kFramesUsed.end()}},
      {sheets::GameDialogs(), {CompletedDialog::kFramesUsed.begin(), CompletedDialog::kFramesUsed.end()}},
      {sheets::GameDialogs(), {PauseDialog::kFramesUsed.begin(), PauseDialog::kFramesUsed.end()}},
  };
  // Emptied so that the check at the end sees just what loading the sheets and making the images
  // has written.
  k.e().console().clear();
  for (const Use& u : uses) {
    const LoadedSheet loaded = loadSheet(k.e().display(), u.sheet);
    ASSERT_TRUE(loaded) << u.sheet.name();
    for (const std::string_view name : u.names) {
      const size_t i = u.sheet.getFrameIndex(name);
      // Frames count from 1, and 0 is the answer for a name the sheet does not have.
      ASSERT_GT(i, 0u) << u.sheet.name() << " " << name;
      const auto img = loaded.newImage(k.e().display(), nullptr, name);
      ASSERT_TRUE(img) << name;
      // The image must take its size from the frame, so the width is compared with that of the
      // same index in the loaded sheet.
      EXPECT_FLOAT_EQ(img->width(), loaded.sheet->frameWidth(i));
      img->removeSelf();
    }
  }
  EXPECT_TRUE(k.e().console().lines().empty());
}

}  // namespace
}  // namespace game
