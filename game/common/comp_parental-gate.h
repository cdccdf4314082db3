// The parental gate: a multiplication a grown-up answers before the game lets anyone leave it (store
// pages, rating, mail, social page, web links). A right answer says "onComplete"; the backdrop, the close
// button, the back key or a wrong answer say "onCancel".
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"

namespace game {

class Game;
struct Tween;

class ParentalGate : public eng::Group {
 public:
  struct AnswerButton {
    std::shared_ptr<eng::Group> group;
    eng::ObjectPtr picture;
    std::shared_ptr<eng::Text> number;
    eng::ObjectPtr error;  // the mark shown on a wrong answer
    int value = 0;
    eng::ListenerId touch = 0;
  };

  explicit ParentalGate(Game& g) : game_(g) {}

  // Takes the gate's parts away and gives its back-key entry back, unless the back key already took it.
  // Any number of times. The gate group itself is the owner's to remove.
  void clear();

  int factorA() const { return a_; }
  int factorB() const { return b_; }
  // The four answers in button order; the first button's is answers()[0].
  const std::array<int, 4>& answers() const { return answers_; }
  // A wrong answer is showing its mark: the answers are deaf.
  bool isLocked() const { return locked_; }
  bool closedByBackKey() const { return backClosed_; }
  bool isCleared() const { return cleared_; }

  std::shared_ptr<eng::Rect> backdrop;
  std::shared_ptr<eng::Group> board;
  eng::ObjectPtr lock, closeButton;
  std::shared_ptr<eng::Text> question;
  std::array<AnswerButton, 4> buttons;

 private:
  friend struct ParentalGateMaker;
  void setQuestion();
  void answer(size_t index);
  // Dispatches "onCancel" after `ms`, once however often it is asked while the wait runs; the wait dies
  // with the close button.
  void cancelAfter(double ms);

  Game& game_;
  int a_ = 0, b_ = 0;
  std::array<int, 4> answers_{};
  bool locked_ = false;
  bool backClosed_ = false;
  bool cleared_ = false;
  bool cancelPending_ = false;
};

// The one gate of the game at a time.
struct ParentalGateState {
  std::weak_ptr<ParentalGate> current;
};

namespace comp_parental_gate {
// Builds a gate in `parent` (the stage when null) with its first question and its back-key entry. A gate
// still open is cleared and removed first.
std::shared_ptr<ParentalGate> construct(Game& g, eng::Group* parent);
// A gate that owns itself: on either event it clears and removes itself, then runs the matching callback
// (either may be empty). For every action that leaves the game.
std::shared_ptr<ParentalGate> open(Game& g, eng::Group* parent, std::function<void()> onComplete,
                                   std::function<void()> onCancel = nullptr);
}  // namespace comp_parental_gate

}  // namespace game
