// The education quiz: a race against a 90-second clock in which the child answers as many animal
// questions as possible, in one of three modes that take turns from one game to the next (a silhouette to
// match with its picture, a cry to match with its animal, a named picture to judge true or false). The game
// starts as it is built and tells its owner the stars earned with "onGameEnd" {score}, once.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Group.h"
#include "engine/runtime/Scope.h"
#include "game/Game.h"

namespace game {

class Board;
class ImageQuestion;
class TrueFalse;
class ProgressIndicator;
class Timer;

enum class EduMode { Image = 1, Sound = 2, TrueFalse = 3 };

// The stored "edu_modeIndex": a whole number from 1 to 3; anything else (nothing stored, another value)
// is 1.
int eduModeIndex(const Game& g);
void saveEduModeIndex(Game& g, int index);
// 1 -> 2 -> 3 -> 1, and back.
inline int nextEduModeIndex(int index) {
  return index % 3 + 1;
}
inline int previousEduModeIndex(int index) {
  return (index + 1) % 3 + 1;
}

// Right answers that fill the bar and earn three stars.
int eduGoal(EduMode mode);
// Stars for a number of right answers: one from 0.35 of the goal, two from 0.65, three at the goal.
int eduStars(EduMode mode, int rightAnswers);

class Education : public eng::Group {
 public:
  static constexpr const char* kGameEnd = "onGameEnd";
  static constexpr const char* kModeKey = "edu_modeIndex";
  static constexpr const char* kClockTag = "clockTimer";
  static constexpr double kQuizSeconds = 90;
  // Board sizes as (rows, columns), one step up every third board question.
  static constexpr std::array<std::pair<int, int>, 6> kBoardSizes{
      {{1, 3}, {1, 4}, {1, 5}, {2, 3}, {2, 4}, {2, 5}}};
  // A board needs at least this many animals.
  static constexpr size_t kFewestAnimals = 3;
  static constexpr float kSnapDistance = 20;
  static constexpr double kMatchWaitMs = 200, kTrueFalseWaitMs = 10, kHideWaitMs = 800, kRemoveWaitMs = 5;
  static constexpr double kFinishWaitMs = 4500, kBurstStepMs = 200;

  static std::shared_ptr<Education> construct(Game& g);
  // Loads the quiz's own effects ("wrong-answer", "correct-answer", "puzzle-come", "puzzle-go").
  static void loadEffects(Game& g);
  explicit Education(Game& g) : g_(g), life_(g.engine) {}

  // The waiting clock tick holds still; the time spent paused does not count against the quiz.
  void pause();
  void resume();
  // Nothing to release: everything the game made goes with its group.
  void clean() {}

  EduMode mode() const { return mode_; }
  int modeIndex() const { return static_cast<int>(mode_); }
  int goal() const { return eduGoal(mode_); }
  int rightAnswers() const { return right_; }
  int questionCounter() const { return counter_; }
  int ladderStep() const { return step_; }
  size_t cursor() const { return cursor_; }
  double startTime() const { return start_; }
  bool isPaused() const { return paused_; }
  // Time is up: nothing scores any more and no new question starts.
  bool isTimeUp() const { return over_; }
  bool hasEnded() const { return ended_; }
  // The board size of the current step, made smaller when the list holds fewer animals.
  std::pair<int, int> boardSize() const;
  const std::vector<AnimalEntry>& animals() const { return animals_; }
  const std::shared_ptr<Board>& board() const { return board_; }
  const std::shared_ptr<ImageQuestion>& question() const { return question_; }
  const std::shared_ptr<TrueFalse>& trueFalse() const { return tf_; }
  const std::shared_ptr<ProgressIndicator>& bar() const { return bar_; }
  const std::shared_ptr<Timer>& clock() const { return clock_; }

 private:
  void build();
  void clockTick();
  void nextQuestion();
  void onElementMoved(const eng::Event& e);
  void answeredRight();
  void hideAll();
  void removeAll();
  void timeUp();
  void finishGame();
  void blockFor(double ms, void (Education::*step)());

  Game& g_;
  eng::Scope life_;
  EduMode mode_ = EduMode::Image;
  std::vector<AnimalEntry> animals_;
  int right_ = 0, counter_ = 1, step_ = 1;
  size_t cursor_ = 1;
  double start_ = 0, pausedAt_ = 0;
  bool paused_ = false, over_ = false, ended_ = false;
  std::shared_ptr<Board> board_;
  std::shared_ptr<ImageQuestion> question_;
  std::shared_ptr<TrueFalse> tf_;
  std::shared_ptr<ProgressIndicator> bar_;
  std::shared_ptr<Timer> clock_;
};

}  // namespace game
