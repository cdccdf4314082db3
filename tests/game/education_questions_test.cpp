// The quiz's question pieces: the board of tiles and their drag, the silhouette or sound row, and the
// true-or-false question with its judging, shake and written name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EducationFixture.h"
#include "engine/core/TextUtil.h"
#include "engine/input/Input.h"

namespace game {
namespace {

using test::centreX;
using test::centreY;
using test::QuizFixture;

// Hands back the first n Grassland and Jungle animals. The std::min matters: resize() to a bigger
// n would pad the list with empty entries, so a caller asking for too many gets a shorter list
// instead.
std::vector<AnimalEntry> someAnimals(Game& g, size_t n) {
  auto all = g.getAnimals({"Grassland", "Jungle"});
  all.resize(std::min(n, all.size()));
  return all;
}

TEST(EduBoard, LaysOutTheFirstTilesOfTheListRowByRowFiveApart) {
  QuizFixture k;
  const struct {
    int rows, columns;
    // `listed` is how many animals go in and `tiles` how many should come out: the smaller of rows
    // times columns and the list's length. So 2x4 of 10 gives 8, and 2x5 of 7 gives 7, with the
    // last places left empty.
    size_t listed, tiles;
  } cases[] = {{1, 3, 10, 3}, {2, 5, 10, 10}, {2, 4, 10, 8}, {2, 5, 7, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns) + " of " +
                 std::to_string(c.listed));
    const auto list = someAnimals(k.g(), c.listed);
    auto board = Board::construct(k.g(), c.rows, c.columns, list);
    // Must stop the test here, since the loop below indexes the tiles up to the expected count.
    ASSERT_EQ(board->tiles().size(), c.tiles);
    for (size_t i = 0; i < c.tiles; ++i) {
      const auto& t = *board->tiles()[i];
      EXPECT_EQ(t.name, list[i]) << "the list's first entries, in order";
      EXPECT_FLOAT_EQ(t.getWidth(), 104 * 0.8f);
      EXPECT_FLOAT_EQ(t.getHeight(), 100 * 0.8f);
      // Index to place, counting along the rows: with 5 columns, tile 6 is column 1, row 1. A tile
      // is 83.2 by 80, so its home centre is 88.2 + 41.6 = 129.8 across and 85 + 40 = 125 down.
      // `ox` and `oy` hold that home, to which a dropped tile returns.
      const int col = int(i) % c.columns, row = int(i) / c.columns;
      EXPECT_FLOAT_EQ(t.ox, float(col) * (t.getWidth() + 5) + t.getWidth() / 2);
      EXPECT_FLOAT_EQ(t.oy, float(row) * (t.getHeight() + 5) + t.getHeight() / 2);
      EXPECT_FLOAT_EQ(t.x, t.ox);
      ASSERT_TRUE(t.picture());
      EXPECT_NE(t.picture()->source.file.find("/" + list[i].name + "/" + list[i].name), std::string::npos);
      EXPECT_FLOAT_EQ(t.picture()->xScale, 0.25f);
      EXPECT_FLOAT_EQ(t.card()->xScale, 0.8f);
    }
  }
}

TEST(EduBoard, TilesRiseInOneAfterAnotherAndSinkAway) {
  QuizFixture k;
  auto board = Board::construct(k.g(), 1, 3, someAnimals(k.g(), 3));
  k.view()->insert(board);
  const double t0 = k.now();
  board->show(500);
  // Comparing the whole list of times proves two things: the sound plays once only, and at the
  // call itself rather than after the 500 ms delay.
  EXPECT_EQ(k.playedEffect("puzzle-come"), std::vector<double>{t0});
  const auto& tiles = board->tiles();
  for (const auto& t : tiles) {
    EXPECT_FLOAT_EQ(t->alpha, 0);
    EXPECT_FLOAT_EQ(t->y, t->oy + 40);
  }
  // At 540 ms the delay of 500 is over but the first tile's own 50 ms is not, so nothing may have
  // moved yet.
  k.f.advance(540);
  EXPECT_FLOAT_EQ(tiles[0]->alpha, 0) << "the first 50 ms after the delay";
  // Now 1060 ms after show(): the first tile, due off at 550, has arrived, while the third, due
  // off at 650, is still rising. The next step, to 1180 ms, brings the third home too.
  k.f.advance(20 + 500);
  EXPECT_FLOAT_EQ(tiles[0]->y, tiles[0]->oy);
  EXPECT_LT(tiles[2]->alpha, 1) << "the third 100 ms later";
  k.f.advance(120);
  EXPECT_FLOAT_EQ(tiles[2]->alpha, 1);
  EXPECT_FLOAT_EQ(tiles[2]->y, tiles[2]->oy);

  const double t1 = k.now();
  board->hide();
  EXPECT_EQ(k.playedEffect("puzzle-go"), std::vector<double>{t1});
  k.f.advance(700);
  EXPECT_FLOAT_EQ(tiles[1]->alpha, 0);
  EXPECT_FLOAT_EQ(tiles[1]->y, tiles[1]->oy + 40);
}

// A held tile follows the finger with its centre; any end of the touch sends it home with "wrong".
TEST(EduBoard, ATileLetGoSpringsHomeWithWrongHoweverTheTouchEnds) {
  for (const auto phase : {eng::TouchPhase::Ended, eng::TouchPhase::Cancelled}) {
    SCOPED_TRACE(int(phase));
    // A new fixture for each way of ending, so that the count of "wrong" sounds starts from
    // nothing.
    QuizFixture k;
    auto board = Board::construct(k.g(), 1, 3, someAnimals(k.g(), 3));
    k.view()->insert(board);
    board->x = 80;
    board->y = 200;
    std::vector<std::shared_ptr<BoardNode>> moved;
    board->addEventListener(Board::kMoved,
                            [&](const eng::Event& e) { return moved.push_back(board->elementOf(e)), true; });
    const auto tile = board->tiles()[0];
    // The last argument keeps the finger down, so the tile can be looked at while held; the
    // touch() further on is what ends the drag.
    k.drag(*tile, 300, 60, true);
    EXPECT_EQ(moved.size(), 6u) << "every move";
    for (const auto& m : moved) EXPECT_EQ(m, tile);
    EXPECT_NEAR(centreX(*tile), 300, 0.5) << "its centre under the finger";
    EXPECT_NEAR(centreY(*tile), 60, 0.5);
    EXPECT_EQ(board->childAt(board->childCount() - 1), tile) << "in front of the others";
    k.e().touch(phase, 300, 60);
    EXPECT_EQ(k.playedEffect("wrong").size(), 1u);
    // Half of the 300 ms journey, when the tile must still be on its way; the 200 ms after it take
    // the time to 350, past the end.
    k.f.advance(150);
    EXPECT_NE(tile->x, tile->ox) << "over 300 ms";
    k.f.advance(200);
    EXPECT_FLOAT_EQ(tile->x, tile->ox);
    EXPECT_FLOAT_EQ(tile->y, tile->oy);
    EXPECT_FALSE(k.e().input().focus()) << "the focus given back";
  }
}

TEST(EduBoard, ATileTakenOutOfPlayMidDragStaysAndGivesUpTheFinger) {
  QuizFixture k;
  auto board = Board::construct(k.g(), 1, 3, someAnimals(k.g(), 3));
  k.view()->insert(board);
  board->y = 200;
  const auto tile = board->tiles()[1];
  // Takes the tile away from inside the move event, while the drag is still being handled. The
  // drag aims for 260, well past the limit of 200, so moves remain after the tile has gone out of
  // play.
  board->addEventListener(Board::kMoved, [&](const eng::Event& e) {
    if (board->elementOf(e)->x > 200) board->elementOf(e)->takeOutOfPlay();
    return true;
  });
  k.drag(*tile, 260, 100, true, 8);
  // Read after the drag, as the tile rests wherever it stood when it was taken out, not at the
  // finger's last point.
  const float x = tile->x, y = tile->y;
  EXPECT_FALSE(tile->inPlay());
  EXPECT_FALSE(k.e().input().focus());
  // The finger goes on and lifts without the tile. Neither event may reach it: the move would
  // shift it and the end would send it home with a sound.
  k.e().touch(eng::TouchPhase::Moved, 400, 50);
  k.e().touch(eng::TouchPhase::Ended, 400, 50);
  // Longer than the 300 ms spring home, so a return begun by mistake would show in the position.
  k.f.advance(500);
  EXPECT_FLOAT_EQ(tile->x, x) << "the rest of the drag does nothing";
  EXPECT_FLOAT_EQ(tile->y, y);
  EXPECT_TRUE(k.playedEffect("wrong").empty());
  // Another tile still takes a finger.
  const auto other = board->tiles()[0];
  k.drag(*other, 100, 100);
  EXPECT_EQ(k.playedEffect("wrong").size(), 1u);
}

TEST(EduImageQuestion, ReadsLikeAnEquationWithAWhiteSilhouetteOrASpeaker) {
  QuizFixture k;
  const AnimalEntry fox{"Fox", "Grassland"};
  for (const bool sound : {false, true}) {
    SCOPED_TRACE(sound);
    auto q = ImageQuestion::construct(k.g(), fox, sound);
    k.view()->insert(q);
    q->x = 100;
    q->y = 45;
    // Measured in screen coordinates, so the group's own x and y are included. The box's top lies
    // at the group's y of 45, and the gaps are taken edge to edge: 10 from box to equals sign,
    // then 15 to the target.
    const auto box = q->box()->contentBounds(), eq = q->equals()->contentBounds(),
               target = q->getTarget()->contentBounds();
    EXPECT_NEAR(box.width(), 108 * 0.8, 1e-3);
    EXPECT_NEAR(box.yMin, 45, 1e-3);
    EXPECT_NEAR(eq.xMin - box.xMax, 10, 1e-3);
    EXPECT_NEAR(target.xMin - eq.xMax, 15, 1e-3);
    EXPECT_NEAR(target.width(), 104 * 0.8, 1e-3);
    for (const auto& b : {eq, target}) EXPECT_NEAR((b.yMin + b.yMax) / 2, (box.yMin + box.yMax) / 2, 1e-3);
    EXPECT_EQ(q->name, fox);
    if (sound) {
      EXPECT_FALSE(q->silhouette());
      ASSERT_TRUE(q->soundIcon());
      EXPECT_FLOAT_EQ(q->soundIcon()->xScale, 0.8f);
      // The file name is the animal's name in lower case; sound mode picks the cry, the other mode
      // the spoken English name.
      EXPECT_EQ(q->popFile(), "Assets/Sound/Sounds/fox.mp3");
    } else {
      ASSERT_TRUE(q->silhouette());
      EXPECT_FALSE(q->soundIcon());
      // The canvas is 90 wide and shown at 0.75, so the silhouette measures 67.5 inside a box of
      // 86.4.
      EXPECT_FLOAT_EQ(q->silhouette()->width(), 90);
      EXPECT_FLOAT_EQ(q->silhouette()->xScale, 0.75f);
      // The picture drawn at 0.3, then white laid over it source-in: only its opaque pixels, all white.
      const auto& canvas = *q->silhouette()->canvas();
      ASSERT_EQ(canvas.childCount(), 2u);
      EXPECT_FLOAT_EQ(canvas.childAt(0)->xScale, 0.3f);
      EXPECT_EQ(canvas.childAt(1)->blendMode, eng::BlendMode::SrcIn);
      // Three channels at 1 each add up to 3, which is white.
      EXPECT_FLOAT_EQ(canvas.childAt(1)->fill.r + canvas.childAt(1)->fill.g + canvas.childAt(1)->fill.b, 3);
      EXPECT_TRUE(q->silhouette()->discardPending());
      EXPECT_EQ(q->popFile(), "Assets/Sound/Speech/English/fox.mp3");
    }
    q->removeSelf();
  }
}

TEST(EduImageQuestion, SlidesInAndSpeaksASecondAfterItsDelayAndPopsOnlyWhenStill) {
  QuizFixture k;
  auto q = ImageQuestion::construct(k.g(), {"Bear", "Jungle"}, false);
  k.view()->insert(q);
  q->y = 45;
  // Kept before show(), which at once lifts the box 40 above its place.
  const float boxY = q->box()->y;
  const double t0 = k.now();
  q->show(200);
  EXPECT_FLOAT_EQ(q->box()->alpha, 0);
  EXPECT_FLOAT_EQ(q->box()->y, boxY - 40) << "from above";
  // Far enough to pass the speech at 1200 ms, yet only about 100 ms into the pulse that starts
  // with it, so the box is caught while growing.
  k.f.advance(1300);
  EXPECT_FLOAT_EQ(q->box()->y, boxY);
  EXPECT_FLOAT_EQ(q->getTarget()->alpha, 1);
  const auto appear = k.playedEffect("button-appearing");
  ASSERT_EQ(appear.size(), 3u);
  // With the delay of 200 the three parts sound at 300, 500 and 700 ms. Sounds start on a frame,
  // hence the leeway of two frames.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(appear[i] - t0, 300 + 200 * double(i), 2 * k.e().frameMs());
  const auto said = k.playedWith("Speech/English/bear.mp3");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NEAR(said[0] - t0, 1200, 2 * k.e().frameMs()) << "1000 ms after the delay";
  EXPECT_TRUE(q->isPulsing());
  EXPECT_GT(q->box()->xScale, 1.1f);

  // A tap while it pulses neither restarts the pulse nor speaks; one after the pulse does both.
  k.press(*q->box());
  k.f.advance(600);
  EXPECT_EQ(k.playedWith("Speech/English/bear.mp3").size(), 1u);
  // Some 1900 ms after the pulse began, enough for it to end. Had the tap restarted it, or had it
  // spoken again, the checks on either side would tell.
  k.f.advance(1200);
  EXPECT_FALSE(q->isPulsing());
  EXPECT_FLOAT_EQ(q->box()->xScale, 1);
  k.press(*q->box());
  EXPECT_EQ(k.playedWith("Speech/English/bear.mp3").size(), 2u);
  k.f.advance(800);
  EXPECT_NEAR(q->box()->xScale, 1.25, 0.01);

  q->hide();
  k.f.advance(1100);
  for (const auto& part :
       {eng::ObjectPtr(q->box()), eng::ObjectPtr(q->equals()), eng::ObjectPtr(q->getTarget())})
    EXPECT_FLOAT_EQ(part->alpha, 0);
  EXPECT_FLOAT_EQ(q->box()->y, boxY - 40) << "risen away";
}

TEST(EduImageQuestion, InSoundModeThePopPlaysTheCry) {
  QuizFixture k;
  auto q = ImageQuestion::construct(k.g(), {"Wolf", "Jungle"}, true);
  k.view()->insert(q);
  q->show(0);
  // The pop comes 1000 ms after a delay of zero, so 1100 just takes it in.
  k.f.advance(1100);
  EXPECT_EQ(k.playedWith("Sounds/wolf.mp3").size(), 1u);
  EXPECT_TRUE(k.playedWith("Speech/").empty());
}

TEST(EduTrueFalse, TrueIsRightExactlyWhenTheShownNameIsTheAskedAnimals) {
  QuizFixture k;
  const auto list = someAnimals(k.g(), 6);
  int own = 0, other = 0;
  for (int i = 0; i < 40; ++i) {
    // The last argument counts from 1, while the list counts from 0: i = 7 passes 2 and asks about
    // list[1].
    auto tf = TrueFalse::construct(k.g(), list, size_t(i % 6) + 1);
    k.view()->insert(tf);
    EXPECT_EQ(tf->asked(), list[size_t(i % 6)]);
    EXPECT_EQ(tf->trueIsRight(), tf->shownName() == tf->asked().name);
    (tf->trueIsRight() ? own : other)++;
    int correct = 0;
    tf->addEventListener(TrueFalse::kCorrect, [&](const eng::Event&) { return ++correct, true; });
    // All forty questions share one fixture and its record of sounds, so the count is compared
    // with the one before the press.
    const size_t wrongBefore = k.playedEffect("wrong-answer").size();
    // press() takes the answer given, so the negated value is the wrong button. It goes first, to
    // show that a wrong answer neither reports "correct" nor stops the right one from being taken
    // later.
    tf->press(!tf->trueIsRight());
    EXPECT_EQ(correct, 0);
    EXPECT_EQ(k.playedEffect("wrong-answer").size(), wrongBefore + 1);
    tf->press(tf->trueIsRight());
    tf->press(tf->trueIsRight());
    EXPECT_EQ(correct, 2) << "every press of the right button; the owner keeps it from counting twice";
    tf->removeSelf();
  }
  // Six in ten of 40 is 24, which leaves at most 16 for other names on average. The limits of 15
  // and 5 stand well clear of both, so that chance alone rarely fails the test.
  EXPECT_GT(own, 15) << "its own name six times in ten, and by chance some more";
  EXPECT_GT(other, 5);
  // With only one animal the drawn name is always the asked one's own.
  const auto one = someAnimals(k.g(), 1);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(TrueFalse::construct(k.g(), one, 1)->trueIsRight());
}

TEST(EduTrueFalse, TheWrongButtonShakesForASecondAndTapsMeanwhileDoNothing) {
  QuizFixture k;
  // A list of one animal forces the shown name to be its own, so True is right and the False
  // button is surely the wrong one.
  auto tf = TrueFalse::construct(k.g(), someAnimals(k.g(), 1), 1);
  k.view()->insert(tf);
  tf->x = 240;
  tf->show();
  // The buttons must have finished coming in before the resting place x0 is read.
  k.f.advance(1500);
  const auto& wrong = tf->falseButton();
  const float x0 = wrong->x;
  k.press(*wrong);
  EXPECT_TRUE(tf->isShaking(false));
  // One second of shaking in five steps of 200 ms: left, right, left, right, and back to the
  // middle.
  const float expected[] = {x0 - 20, x0 + 20, x0 - 20, x0 + 20, x0};
  // Every step begins with another tap. If one were accepted, the shake would start over and the
  // button would miss the places that follow.
  for (const float x : expected) {
    k.press(*wrong);
    k.f.advance(200);
    EXPECT_NEAR(wrong->x, x, 1.5);
  }
  k.f.advance(20);
  EXPECT_FLOAT_EQ(wrong->x, x0);
  EXPECT_FALSE(tf->isShaking(false));
  EXPECT_EQ(k.playedEffect("wrong-answer").size(), 1u) << "taps during the shake do nothing";
  k.press(*wrong);
  EXPECT_EQ(k.playedEffect("wrong-answer").size(), 2u);
}

TEST(EduTrueFalse, PictureNameAndButtonsStandInTheirPlacesAndComeInTurns) {
  QuizFixture k;
  auto tf = TrueFalse::construct(k.g(), someAnimals(k.g(), 1), 1);
  k.view()->insert(tf);
  tf->x = 240;
  tf->y = -10;
  const float frameH = tf->frame()->height();
  // The frame is never seen but serves as the measure for the rest: from its height of 211 the
  // picture's y is 126.6, and the text's top is -10 + 211 - 10 = 191.
  EXPECT_FALSE(tf->frame()->isVisible) << "laid out, not drawn";
  EXPECT_FLOAT_EQ(frameH, 211);
  EXPECT_FLOAT_EQ(tf->picture()->y, 0.6f * frameH);
  EXPECT_NEAR(centreX(*tf->picture()), 240, 1e-3);
  const auto text = tf->text()->contentBounds();
  EXPECT_NEAR(text.yMin, -10 + frameH - 10, 1) << "its top 10 above the frame's bottom";
  EXPECT_NEAR((text.xMin + text.xMax) / 2, 240, 1);
  const float bottom = tf->pictureGroup()->contentBounds().yMax;
  // True stands left (-1) and False right (1), each 0.75 of its scaled width from the middle. For
  // equal widths that leaves half a button between them.
  for (const auto& [b, side] : {std::pair{tf->trueButton(), -1.f}, std::pair{tf->falseButton(), 1.f}}) {
    EXPECT_FLOAT_EQ(b->xScale, 0.85f);
    EXPECT_NEAR(centreY(*b), bottom + 90, 1e-3);
    EXPECT_NEAR(centreX(*b) - 240, side * 0.75f * b->contentBounds().width(), 1e-3);
  }

  const double t0 = k.now();
  tf->show();
  EXPECT_EQ(k.playedEffect("puzzle-come"), std::vector<double>{t0});
  for (const auto& part :
       {eng::ObjectPtr(tf->pictureGroup()), eng::ObjectPtr(tf->text()), eng::ObjectPtr(tf->falseButton())})
    EXPECT_FLOAT_EQ(part->alpha, 0);
  k.f.advance(1400);
  const auto appear = k.playedEffect("button-appearing");
  ASSERT_EQ(appear.size(), 2u);
  EXPECT_NEAR(appear[0] - t0, 600, 2 * k.e().frameMs());
  EXPECT_NEAR(appear[1] - t0, 750, 2 * k.e().frameMs());
  const auto said = k.playedWith("Speech/English/" + eng::toLower(tf->shownName()) + ".mp3");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NEAR(said[0] - t0, 500, 2 * k.e().frameMs()) << "the shown name, once the picture has arrived";
  EXPECT_FLOAT_EQ(tf->falseButton()->alpha, 1);

  const double t1 = k.now();
  tf->hide();
  EXPECT_EQ(k.playedEffect("puzzle-go"), std::vector<double>{t1});
  k.f.advance(1000);
  EXPECT_FLOAT_EQ(tf->falseButton()->alpha, 0);
}

// The written name comes from the language's texts without "_v2"; with no text it is the animal's name.
TEST(EduTrueFalse, TheWrittenNameIsTheLanguagesTextOrTheAnimalsOwnName) {
  // "_v2" stands twice in the fox's text, so removing just the first would fail. The wolf has no
  // key at all, which brings in the fallback.
  const std::string plist =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
      "<key>fox</key><string>Fox_v2 cub_v2</string>\n<key>bear</key><string>Bear</string>\n</dict></plist>\n";
  // Declared before the fixture that reads from its folder, and so destroyed after it.
  test::ResourcesWith res({{"Assets/Sound/Speech/English/data.plist", plist}});
  QuizFixture k(res.dir());
  const struct {
    const char* name;
    const char* caption;
    bool fault;
  } cases[] = {{"Fox", "Fox cub", false}, {"Bear", "Bear", false}, {"Wolf", "Wolf", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so that the wolf's missing text counts as exactly one fault and the
    // others as none.
    k.e().console().clear();
    auto tf = TrueFalse::construct(k.g(), {{c.name, "Jungle"}}, 1);
    EXPECT_EQ(tf->caption(), c.caption);
    EXPECT_EQ(tf->text()->mainText()->text(), c.caption);
    EXPECT_EQ(k.e().console().faults().size(), c.fault ? 1u : 0u);
  }
}

}  // namespace
}  // namespace game
