// The parental gate's board, questions, answers and ways out.
#include "game/common/comp_parental-gate.h"

#include <algorithm>
#include <string>

#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_easingx.h"

namespace game {

namespace {
constexpr const char* kLock = "common/Images/parent-gate/parent_lock.png";
constexpr const char* kClose = "common/Images/parent-gate/pl_close.png";
constexpr const char* kAnswer = "common/Images/parent-gate/answer-button.png";
constexpr const char* kError = "common/Images/parent-gate/button_error.png";
constexpr float kTextGrey = 64.0f / 255.0f;
constexpr const char* kTitleFont = "DoctorSoosBold";
constexpr float kDigitSize = 20;

// A missing picture becomes a plain shape of its size in a colour close to the picture's, so the gate
// still looks like one and every touch it catches is still caught.
eng::ObjectPtr picture(Game& g, eng::Group* parent, const char* path, float w, float h, eng::Color fallback) {
  auto& d = g.engine.display();
  if (auto img = d.makeImage(parent, path, w, h)) return img;
  auto r = d.makeRoundedRect(parent, 0, 0, w, h, std::min(w, h) / 4);
  r->fill = fallback;
  return r;
}

bool swallowTouch(const eng::TouchEvent&) {
  return true;
}
bool swallowTap(const eng::TapEvent&) {
  return true;
}
}  // namespace

struct ParentalGateMaker {
  static void build(Game& g, const std::shared_ptr<ParentalGate>& gate);
};

void ParentalGateMaker::build(Game& g, const std::shared_ptr<ParentalGate>& gate) {
  auto& d = g.engine.display();
  const auto& s = g.engine.screen();
  const std::weak_ptr<ParentalGate> weak = gate;

  // The gate's own units are content units, wherever the parent stands.
  if (auto* parent = gate->parent()) {
    float lx = 0, ly = 0;
    parent->contentToLocal(0, 0, lx, ly);
    gate->x = lx;
    gate->y = ly;
  }

  gate->backdrop = d.makeRect(gate.get(), 0, 0, s.actualWidth(), s.actualHeight());
  gate->backdrop->anchorX = gate->backdrop->anchorY = 0;
  gate->backdrop->setFillColor(0, 0, 0);
  gate->backdrop->alpha = 0.75f;
  // The backdrop is modal: nothing beneath hears any phase of a touch or a tap that lands on it (a
  // began let through would give a button beneath the focus, and with it the end of the touch).
  gate->backdrop->addTouchListener([weak](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended)
      if (auto self = weak.lock()) self->cancelAfter(100);
    return true;
  });
  gate->backdrop->addTapListener(swallowTap);

  gate->board = d.makeGroup(gate.get());
  eng::Group* board = gate->board.get();
  const float lockX = s.originX() + s.viewableWidth() / 2;
  const float lockY = s.originY() + s.viewableHeight() / 2 - 50;
  constexpr float kLockW = 269, kLockH = 183;
  gate->lock = picture(g, board, kLock, kLockW, kLockH, {1.0f, 0.97f, 0.9f, 1});
  gate->lock->x = lockX;
  gate->lock->y = lockY;
  gate->lock->addTouchListener(swallowTouch);
  gate->lock->addTapListener(swallowTap);

  gate->closeButton = picture(g, board, kClose, 21, 21, {0.55f, 0.55f, 0.55f, 1});
  gate->closeButton->x = lockX + kLockW / 2 + 10;
  gate->closeButton->y = lockY - kLockH / 2 + 30;
  gate->closeButton->addTouchListener([weak](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended)
      if (auto self = weak.lock()) self->cancelAfter(50);
    return true;
  });
  gate->closeButton->addTapListener(swallowTap);

  // The sum in the font the board's title is drawn in.
  gate->question = d.makeText(board, "", lockX + 20, lockY + 25, kTitleFont, 28);
  gate->question->setTextColor(kTextGrey, kTextGrey, kTextGrey);

  // The row centred under the lock picture (its own places, 114 left of the centre, leave it 16 units
  // right of the middle).
  const float rowX = lockX - 52.0f * (static_cast<float>(gate->buttons.size()) + 1) / 2, rowY = lockY + 60;
  for (size_t i = 0; i < gate->buttons.size(); ++i) {
    auto& b = gate->buttons[i];
    b.group = d.makeGroup(board);
    b.group->x = rowX + 52.0f * static_cast<float>(i + 1);
    b.group->y = rowY;
    b.picture = picture(g, b.group.get(), kAnswer, 46, 30, {0.93f, 0.93f, 0.93f, 1});
    // Smaller than the sum, so the digits keep room inside their 46 x 30 button.
    b.number = d.makeText(b.group.get(), "", 0, 0, "arial", kDigitSize);
    b.number->setTextColor(kTextGrey, kTextGrey, kTextGrey);
    b.error = picture(g, b.group.get(), kError, 22, 22, {0.85f, 0.1f, 0.1f, 1});
    b.error->isVisible = false;
    b.error->alpha = 0;
    // The buttons let the touch on to the lock picture, which stops it.
    b.touch = b.group->addTouchListener([weak, i](const eng::TouchEvent& e) {
      if (e.phase == eng::TouchPhase::Ended)
        if (auto self = weak.lock()) self->answer(i);
      return false;
    });
  }

  // Scaled up by 1.2 about the screen's corner, then drawn back so the lock stays centred across: the
  // shift is a fifth of its centre's x (80 on a screen 800 units wide) on every content width.
  gate->board->setScale(1.2f);
  gate->board->x = -0.2f * lockX;
  gate->board->y = 20;

  // The generator is the game's, seeded once at start-up: seeding it again from the clock here would
  // make the question follow the time of day.
  gate->setQuestion();
  if (g.backbutton) {
    g.backbutton->push([weak] {
      auto self = weak.lock();
      if (!self || self->cleared_) return;
      // The stack drops this entry itself once the handler returns.
      self->backClosed_ = true;
      self->dispatchEvent("onCancel");
    });
  }
}

void ParentalGate::setQuestion() {
  auto& rnd = game_.engine.random();
  a_ = rnd.intIn(4, 9);
  b_ = rnd.intIn(a_, 9);
  std::vector<int> list{a_ * b_};
  while (list.size() < answers_.size()) {
    const int p = rnd.intIn(4, 9);
    const int q = rnd.intIn(p, 9);
    if (!in_table(p * q, list)) list.push_back(p * q);
  }
  game_.shuffle(list);
  std::copy(list.begin(), list.end(), answers_.begin());
  if (question) question->setText(std::to_string(a_) + " x " + std::to_string(b_) + " =");
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto& b = buttons[i];
    b.value = answers_[i];
    if (b.number) {
      b.number->setText(std::to_string(b.value));
      // The digits' own middle on the button's, not their line's.
      const auto& n = *b.number;
      if (n.inkBottom() > n.inkTop()) b.number->y = n.height() / 2 - (n.inkTop() + n.inkBottom()) / 2;
    }
    if (b.error) b.error->isVisible = false;
  }
}

void ParentalGate::answer(size_t index) {
  if (locked_ || cleared_ || index >= buttons.size()) return;
  auto& b = buttons[index];
  if (b.value == a_ * b_) {
    for (auto& other : buttons) {
      if (other.group && other.touch) other.group->removeListener(other.touch);
      other.touch = 0;
    }
    dispatchEvent("onComplete");
    return;
  }
  // One wrong answer ends this opening: random tapping passes one opening in four, never by persistence.
  locked_ = true;
  b.error->isVisible = true;
  if (!game_.tweens) {
    b.error->alpha = 1;
    dispatchEvent("onCancel");
    return;
  }
  TweenParams p;
  p.alpha = 1;
  p.time = 200;
  p.transition = "linear";
  const std::weak_ptr<ParentalGate> weak = std::static_pointer_cast<ParentalGate>(self());
  p.onComplete = [weak](const eng::ObjectPtr&) {
    if (auto gate = weak.lock()) gate->cancelAfter(400);
  };
  game_.tweens->to(b.error, p);
}

void ParentalGate::cancelAfter(double ms) {
  if (cleared_ || cancelPending_ || !closeButton) return;
  if (!game_.tweens) {
    dispatchEvent("onCancel");
    return;
  }
  cancelPending_ = true;
  TweenParams p;
  p.time = ms;
  const std::weak_ptr<ParentalGate> weak = std::static_pointer_cast<ParentalGate>(self());
  p.onComplete = [weak](const eng::ObjectPtr&) {
    auto gate = weak.lock();
    if (!gate || gate->cleared_) return;
    gate->cancelPending_ = false;
    gate->dispatchEvent("onCancel");
  };
  game_.tweens->to(closeButton, p);
}

void ParentalGate::clear() {
  if (cleared_) return;
  cleared_ = true;
  // The mark's and the close button's tweens go with the parts removed below.
  for (auto& b : buttons) b.touch = 0;
  for (auto* part :
       {static_cast<eng::DisplayObject*>(backdrop.get()), lock.get(), closeButton.get(),
        static_cast<eng::DisplayObject*>(question.get()), static_cast<eng::DisplayObject*>(board.get())})
    if (part) {
      part->removeAllListeners();
      part->removeSelf();
    }
  for (auto& b : buttons)
    if (b.group) b.group->removeAllListeners();
  if (!backClosed_ && game_.backbutton) game_.backbutton->pop();
  if (auto* st = game_.findState<ParentalGateState>(); st && st->current.lock().get() == this)
    st->current.reset();
}

namespace comp_parental_gate {

std::shared_ptr<ParentalGate> construct(Game& g, eng::Group* parent) {
  auto& st = g.state<ParentalGateState>();
  if (auto old = st.current.lock()) {
    old->clear();
    old->removeSelf();
  }
  auto gate = std::make_shared<ParentalGate>(g);
  (parent ? parent : &g.engine.stage())->insert(gate);
  ParentalGateMaker::build(g, gate);
  st.current = gate;
  return gate;
}

std::shared_ptr<ParentalGate> open(Game& g, eng::Group* parent, std::function<void()> onComplete,
                                   std::function<void()> onCancel) {
  auto gate = construct(g, parent);
  const std::weak_ptr<ParentalGate> weak = gate;
  auto finish = [weak](const std::function<void()>& then) {
    return [weak, then](const eng::Event&) {
      if (auto self = weak.lock()) {
        self->clear();
        self->removeSelf();
      }
      if (then) then();
      return true;
    };
  };
  gate->addEventListener("onComplete", finish(std::move(onComplete)));
  gate->addEventListener("onCancel", finish(std::move(onCancel)));
  return gate;
}

}  // namespace comp_parental_gate
}  // namespace game
