// The quiz's rules played on the engine's clock: the stored mode and its turn, goals and stars, the clock
// and its pause, the board ladder, the match rule, the true-or-false loop, the sound mode's animals, time-up
// and the end.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "EducationFixture.h"
#include "engine/core/TextUtil.h"
#include "game/Classes/Games/Education/ProgressIndicator.h"
#include "game/Classes/Games/Education/Timer.h"

namespace game {
namespace {

using test::centreX;
using test::centreY;
using test::menuFile;
using test::QuizFixture;
using test::ResourcesWith;

// Drags the asked tile onto the target as a child would: up from below, and let go.
bool answerBoard(QuizFixture& k, bool right = true) {
  if (!k.waitForBoard()) return false;
  const auto tile = right ? k.askedTile() : k.wrongTile();
  const auto& target = k.game->question()->getTarget();
  if (!tile || !target) return false;
  k.drag(*tile, centreX(*target), centreY(*target));
  return true;
}
bool answerTrueFalse(QuizFixture& k, bool right = true) {
  if (!k.waitForTrueFalse()) return false;
  const auto& q = *k.game->trueFalse();
  k.press(q.trueIsRight() == right ? *q.trueButton() : *q.falseButton());
  if (right) k.answered = k.game->trueFalse();
  return true;
}
// Plays until the game ends, `right` of the answers right and then none.
void playOut(QuizFixture& k, int right) {
  for (int i = 0; i < 400 && !k.game->isTimeUp(); ++i) {
    if (k.game->rightAnswers() >= right) {
      k.f.advance(500);
      continue;
    }
    if (k.game->mode() == EduMode::TrueFalse)
      answerTrueFalse(k);
    else
      answerBoard(k);
  }
  k.f.advance(6000);
}

TEST(EduMode, TheStoredModeIsAWholeNumberFromOneToThreeAndAnythingElseIsOne) {
  const struct {
    std::optional<eng::Value> stored;
    int mode;
  } cases[] = {{std::nullopt, 1},    {eng::Value(1), 1},    {eng::Value(2), 2},           {eng::Value(3), 3},
               {eng::Value(0), 1},   {eng::Value(4), 1},    {eng::Value(2.5), 1},         {eng::Value(-2), 1},
               {eng::Value("2"), 1}, {eng::Value(true), 1}, {eng::Value(std::nan("")), 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored->toString() : "nothing");
    QuizFixture k;
    if (c.stored) k.f.storePtr->save(Education::kModeKey, *c.stored);
    EXPECT_EQ(eduModeIndex(k.g()), c.mode);
    k.startGame(0);
    EXPECT_EQ(k.game->modeIndex(), c.mode);
    EXPECT_EQ(bool(k.game->trueFalse()), c.mode == 3);
    EXPECT_EQ(bool(k.game->board()), c.mode != 3);
    if (c.mode != 3) {
      EXPECT_EQ(k.game->question()->isSoundMode(), c.mode == 2);
    }
  }
}

TEST(EduGoals, StarsComeAtAThirdAndTwoThirdsOfTheGoalAndAtTheGoal) {
  const struct {
    EduMode mode;
    int goal, one, two, three;
  } cases[] = {
      {EduMode::Image, 21, 8, 14, 21}, {EduMode::Sound, 13, 5, 9, 13}, {EduMode::TrueFalse, 27, 10, 18, 27}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    EXPECT_EQ(eduGoal(c.mode), c.goal);
    EXPECT_EQ(eduStars(c.mode, 0), 0);
    EXPECT_EQ(eduStars(c.mode, c.one - 1), 0);
    EXPECT_EQ(eduStars(c.mode, c.one), 1);
    EXPECT_EQ(eduStars(c.mode, c.two - 1), 1);
    EXPECT_EQ(eduStars(c.mode, c.two), 2);
    EXPECT_EQ(eduStars(c.mode, c.three - 1), 2);
    EXPECT_EQ(eduStars(c.mode, c.three), 3);
    EXPECT_EQ(eduStars(c.mode, c.three + 9), 3);
  }
}

// The clock reads the time left in whole seconds at each tick; the game ends at the first tick past 90 s,
// and a pause moves the end later by its length.
TEST(EduClock, TicksOnTheEngineClockEndAtAbout91SecondsAndAPauseMovesTheEnd) {
  for (const double pauseMs : {0.0, 5000.0}) {
    SCOPED_TRACE(pauseMs);
    QuizFixture k;
    k.startGame(1);
    const double t0 = k.now();
    EXPECT_EQ(k.game->startTime(), t0);
    auto pie = k.game->clock()->pie();
    int ticks = 0;
    double timeUpAt = 0, lastElapsed = 0;
    bool paused = false;
    while (k.now() - t0 < 110'000 && !timeUpAt) {
      if (pauseMs && ticks == 30 && !paused) {
        paused = true;
        k.game->pause();
        const float hand = k.game->clock()->hand()->rotation;
        k.f.advance(pauseMs);
        EXPECT_FLOAT_EQ(k.game->clock()->hand()->rotation, hand) << "held still";
        EXPECT_EQ(k.game->clock()->pie(), pie);
        k.game->resume();
        EXPECT_NEAR(k.game->startTime(), t0 + pauseMs, 1e-6) << "the start moves later";
      }
      k.f.advance(k.e().frameMs());
      const double elapsed = std::floor((k.now() - k.game->startTime()) / 1000 + 0.5);
      if (k.game->isTimeUp()) {
        timeUpAt = k.now() - t0;
        EXPECT_GT(elapsed, 90) << "the first tick whose whole seconds pass 90";
      }
      if (k.game->clock()->pie() == pie) continue;
      pie = k.game->clock()->pie();
      ++ticks;
      lastElapsed = elapsed;
      EXPECT_NEAR(k.game->clock()->hand()->rotation, 360 * (1 - elapsed / 90), 1e-3) << "tick " << ticks;
    }
    // Each tick starts when the last has ended, so they drift later and the whole seconds they read can
    // skip one; the last before time-up reads at most 90.
    EXPECT_GE(ticks, 88);
    EXPECT_LE(lastElapsed, 90);
    EXPECT_GT(timeUpAt, 90'000 + pauseMs);
    EXPECT_LT(timeUpAt, 91'500 + pauseMs) << "about 91 s";
    EXPECT_TRUE(k.scores.empty());
    k.f.advance(4400);
    EXPECT_TRUE(k.scores.empty());
    k.f.advance(300);
    EXPECT_EQ(k.scores, std::vector<int>{0}) << "4.5 s after time-up";
  }
}

TEST(EduBoard, TheLadderRunsByQuestionNumberAndEachRightTileFillsTheBar) {
  QuizFixture k;
  k.startGame(1);
  const std::vector<std::pair<int, int>> expected = {{1, 3}, {1, 3}, {1, 4}, {1, 4}, {1, 4}, {1, 5},
                                                     {1, 5}, {1, 5}, {2, 3}, {2, 3}, {2, 3}, {2, 4},
                                                     {2, 4}, {2, 4}, {2, 5}, {2, 5}};
  for (size_t q = 0; q < expected.size(); ++q) {
    SCOPED_TRACE(q + 1);
    ASSERT_TRUE(k.waitForBoard());
    const auto& board = *k.game->board();
    EXPECT_EQ(std::pair(board.rows(), board.columns()), expected[q]);
    EXPECT_EQ(board.tiles().size(), size_t(expected[q].first * expected[q].second));
    // Centred, its bottom 5 above the screen's; the row's top 45 down; the asked animal among the tiles.
    const auto b = board.contentBounds();
    EXPECT_NEAR((b.xMin + b.xMax) / 2, k.e().screen().actualWidth() / 2, 0.5);
    EXPECT_NEAR(b.yMax, k.e().screen().actualHeight() - 5, 0.5);
    EXPECT_FLOAT_EQ(k.game->question()->y, 45) << "the row's top";
    ASSERT_TRUE(k.askedTile());
    ASSERT_TRUE(answerBoard(k));
    EXPECT_EQ(k.game->rightAnswers(), int(q) + 1);
    k.f.advance(150);
    EXPECT_NEAR(k.game->bar()->fill()->width(), k.game->bar()->baseWidth() * std::min(1.f, float(q + 1) / 21),
                1e-3);
  }
}

// The asked tile snaps in as soon as its centre comes within 20 units of the target's, before the finger
// lets go; at 20 or with another animal it springs back home with "wrong" when let go.
TEST(EduMatch, TheAskedTileSnapsInWithinTwentyUnitsOfTheTargetsCentre) {
  const struct {
    float offset;
    bool asked, snaps;
  } cases[] = {{0, true, true}, {19.5f, true, true}, {20, true, false}, {35, true, false}, {0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + (c.asked ? " asked" : " other"));
    QuizFixture k;
    k.startGame(1);
    ASSERT_TRUE(k.waitForBoard());
    const auto tile = c.asked ? k.askedTile() : k.wrongTile();
    const auto target = k.game->question()->getTarget();
    const float tx = centreX(*target) + c.offset, ty = centreY(*target);
    // Up from below along x = tx, so no point of the way lies nearer than the last.
    k.e().touch(eng::TouchPhase::Began, centreX(*tile), centreY(*tile));
    k.e().touch(eng::TouchPhase::Moved, tx, ty + 120);
    for (int i = 1; i <= 6; ++i) {
      k.f.advance(k.e().frameMs());
      k.e().touch(eng::TouchPhase::Moved, tx, ty + 120 - 20.f * float(i));
    }
    const size_t pops = k.playedEffect("fireworks-pop").size();
    const double snapped = k.now();
    EXPECT_EQ(k.game->rightAnswers(), c.snaps ? 1 : 0) << "before the finger lets go";
    EXPECT_EQ(target->isVisible, !c.snaps);
    EXPECT_EQ(k.playedEffect("click").size(), c.snaps ? 1u : 0u);
    EXPECT_EQ(pops, c.snaps ? 1u : 0u) << "the cards' stars";
    if (c.snaps) {
      EXPECT_NEAR(centreX(*tile), centreX(*target), 1e-3) << "exactly in the target's place";
      EXPECT_NEAR(centreY(*tile), centreY(*target), 1e-3);
      EXPECT_FALSE(tile->inPlay());
    }
    k.e().touch(eng::TouchPhase::Ended, tx, ty);
    EXPECT_EQ(k.playedEffect("wrong").size(), c.snaps ? 0u : 1u);
    k.f.advance(400);
    if (!c.snaps) {
      EXPECT_FLOAT_EQ(tile->x, tile->ox) << "home again";
      EXPECT_FLOAT_EQ(tile->y, tile->oy);
      continue;
    }
    // Blocked from the snap to the next question, which comes 200 + 800 + 5 ms after it and speaks a
    // second later.
    const auto board = k.game->board();
    const auto other = k.wrongTile();
    const float ox = other->x;
    k.drag(*other, ox, 40);
    EXPECT_FLOAT_EQ(other->x, ox) << "the screen is blocked";
    while ((!k.game->board() || k.game->board() == board) && k.now() - snapped < 2000)
      k.f.advance(k.e().frameMs());
    ASSERT_TRUE(k.game->board());
    const double built = k.now();
    EXPECT_NEAR(built - snapped, 200 + 800 + 5, 3 * k.e().frameMs()) << "a new question";
    const std::string name = eng::toLower(k.game->question()->name.name);
    k.f.advance(1100);
    const auto said = k.playedWith("Speech/English/" + name + ".mp3");
    ASSERT_FALSE(said.empty());
    EXPECT_NEAR(said.back() - built, 1000, 100);
  }
}

// The animals of a game are distinct by name; in true-or-false the cursor walks the shuffled list once and
// starts over, with no board and no ladder.
TEST(EduTrueFalse, TheCursorWalksTheShuffledListOnceAndStartsOver) {
  ResourcesWith res(
      {{"Assets/Images/Puzzles/Grassland/MainMenu.xml", menuFile({"Bear", "Wolf", "Fox", "Zebra"})},
       {"Assets/Images/Puzzles/Jungle/MainMenu.xml", menuFile({"Tiger", "Fox", "Panda"})}});
  QuizFixture k(res.dir());
  k.startGame(3);
  const auto& list = k.game->animals();
  ASSERT_EQ(list.size(), 6u) << "Fox once";
  std::set<std::string> names;
  for (const auto& a : list) names.insert(a.name);
  EXPECT_EQ(names.size(), 6u);
  std::vector<std::string> asked;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(k.waitForTrueFalse());
    asked.push_back(k.game->trueFalse()->asked().name);
    const double t = k.now();
    answerTrueFalse(k);
    EXPECT_EQ(k.game->rightAnswers(), i + 1);
    // 10 + 800 + 5 ms later the next question.
    const auto q = k.game->trueFalse();
    k.f.advance(800);
    EXPECT_EQ(k.game->trueFalse(), q);
    k.f.advance(100);
    EXPECT_NE(k.game->trueFalse(), q);
    EXPECT_LT(k.now() - t, 1000);
  }
  for (size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i], list[i % 6].name) << i;
  EXPECT_FALSE(k.game->board());
  EXPECT_EQ(k.game->questionCounter(), 1);
  EXPECT_EQ(k.game->ladderStep(), 1);
}

// Sound mode asks only animals with a cry, and never the three whose cries are too unlike them; with fewer
// animals than the ladder's boards, the board stays as large as the list allows.
TEST(EduSoundMode, AsksOnlyAnimalsWithACryOnBoardsTheListCanFill) {
  ResourcesWith res(
      {{"Assets/Images/Puzzles/Grassland/MainMenu.xml", menuFile({"Bear", "Iguana", "Reindeer", "Wolf"})},
       {"Assets/Images/Puzzles/Jungle/MainMenu.xml", menuFile({"Goldfish", "Fox", "Urchin", "Scorpion"})}});
  QuizFixture k(res.dir());
  k.startGame(2);
  std::set<std::string> names;
  for (const auto& a : k.game->animals()) names.insert(a.name);
  EXPECT_EQ(names, (std::set<std::string>{"Bear", "Wolf", "Fox"}));
  for (int q = 0; q < 7; ++q) {
    SCOPED_TRACE(q);
    ASSERT_TRUE(k.waitForBoard());
    EXPECT_EQ(k.game->board()->tiles().size(), 3u);
    answerBoard(k);
  }
  EXPECT_EQ(k.game->rightAnswers(), 7);

  // The real lists: every animal asked has a cry.
  QuizFixture real;
  real.startGame(2);
  EXPECT_GE(real.game->animals().size(), 10u);
  for (const auto& a : real.game->animals()) {
    EXPECT_TRUE(real.g().fileExists("Assets/Sound/Sounds/" + eng::toLower(a.name) + ".mp3")) << a.name;
    EXPECT_FALSE(a.name == "Goldfish" || a.name == "Urchin" || a.name == "Reindeer");
  }
}

// Fewer than three animals for a board: a line, and the game ends at once with no stars and the next mode
// stored, asking nothing.
TEST(EduSoundMode, TooFewAnimalsEndTheGameAtOnceWithNoStars) {
  ResourcesWith res(
      {{"Assets/Images/Puzzles/Grassland/MainMenu.xml", menuFile({"Bear", "Iguana"})},
       {"Assets/Images/Puzzles/Jungle/MainMenu.xml", menuFile({"Wolf", "Scorpion", "Urchin"})}});
  QuizFixture k(res.dir());
  k.e().console().clear();
  k.startGame(2);
  EXPECT_EQ(k.game->animals().size(), 2u);
  EXPECT_EQ(k.e().console().faults().size(), 1u);
  EXPECT_FALSE(k.game->board());
  EXPECT_FALSE(k.game->question());
  k.f.advance(50);
  EXPECT_EQ(k.scores, std::vector<int>{0});
  EXPECT_EQ(eduModeIndex(k.g()), 3);
  k.f.advance(100'000);
  EXPECT_EQ(k.scores.size(), 1u) << "once";
  EXPECT_FALSE(k.game->board());
}

// At time-up a held tile is let go and sent home, nothing scores any more, no new question starts, ten
// bursts go off with "fireworks-pop", and 4.5 s later the game ends.
TEST(EduTimeUp, NothingScoresAfterTheClockRunsOutAndTheGameEndsWithBursts) {
  for (const bool chainUnderWay : {false, true}) {
    SCOPED_TRACE(chainUnderWay ? "a match just before" : "a tile held");
    QuizFixture k;
    k.startGame(1);
    const double t0 = k.now();
    // Answer right until about 87 s.
    while (k.now() - t0 < 87'000) answerBoard(k);
    const int right = k.game->rightAnswers();
    ASSERT_GT(right, 10);
    ASSERT_TRUE(k.waitForBoard());
    while (k.now() - t0 < (chainUnderWay ? 90'600 : 90'000)) k.f.advance(k.e().frameMs());
    std::shared_ptr<BoardNode> held;
    if (chainUnderWay) {
      answerBoard(k);
      ASSERT_EQ(k.game->rightAnswers(), right + 1);
    } else {
      held = k.askedTile();
      k.drag(*held, 20, 20, true);
      ASSERT_TRUE(held->isHeld());
    }
    while (!k.game->isTimeUp()) k.f.advance(k.e().frameMs());
    const double up = k.now();
    const auto popsBefore = k.playedEffect("fireworks-pop").size();
    if (held) {
      EXPECT_FALSE(held->isHeld());
      k.f.advance(350);
      EXPECT_FLOAT_EQ(held->x, held->ox) << "sent home";
      k.e().touch(eng::TouchPhase::Moved, 100, 100);
      k.e().touch(eng::TouchPhase::Ended, 100, 100);
      EXPECT_FLOAT_EQ(held->x, held->ox);
      EXPECT_TRUE(k.playedEffect("wrong").empty());
    }
    k.f.advance(2100 - (k.now() - up));
    const auto pops = k.playedEffect("fireworks-pop");
    ASSERT_EQ(pops.size() - popsBefore, 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(pops[popsBefore + i] - up, 200 * double(i + 1), 20);
    EXPECT_FALSE(chainUnderWay && k.game->board()) << "the question under way went, and none came after it";
    EXPECT_TRUE(k.playedWith("aplause").empty());
    EXPECT_TRUE(k.scores.empty());
    k.f.advance(4500 - (k.now() - up) + 50);
    const int total = chainUnderWay ? right + 1 : right;
    EXPECT_EQ(k.game->rightAnswers(), total);
    EXPECT_EQ(k.scores, std::vector<int>{eduStars(EduMode::Image, total)});
    EXPECT_EQ(eduModeIndex(k.g()), 2);
  }
}

// Whole games: more right answers than the goal keep the bar full and score 3; no answers score 0; either
// way the game ends once and stores the next mode.
TEST(EduGame, WholeGamesScoreTheirAnswersAndStoreTheNextMode) {
  const struct { int mode, right, stars, next; } cases[] = {{3, 99, 3, 1}, {1, 0, 0, 2}, {2, 9, 2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    QuizFixture k;
    k.startGame(c.mode);
    playOut(k, c.right);
    if (c.right > 90) {
      EXPECT_GT(k.game->rightAnswers(), eduGoal(EduMode::TrueFalse));
      EXPECT_FLOAT_EQ(k.game->bar()->fill()->width(), k.game->bar()->baseWidth());
    } else {
      EXPECT_EQ(k.game->rightAnswers(), c.right);
    }
    EXPECT_EQ(k.scores, std::vector<int>{c.stars});
    EXPECT_EQ(eduModeIndex(k.g()), c.next);
    EXPECT_TRUE(k.game->hasEnded());
  }
}

}  // namespace
}  // namespace game
