// The education quiz's rules: mode, goals, clock, board sizes, the match test, the question loop and the
// score.
#include "game/Classes/Games/Education/Education.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/TextUtil.h"
#include "engine/runtime/Engine.h"
#include "game/Classes/CartoonFX.h"
#include "game/Classes/Games/Education/Board.h"
#include "game/Classes/Games/Education/ImageQuestion.h"
#include "game/Classes/Games/Education/ProgressIndicator.h"
#include "game/Classes/Games/Education/Timer.h"
#include "game/Classes/Games/Education/TrueFalse.h"
#include "game/Classes/GamesFx.h"
#include "game/Classes/Util/Collision.h"
#include "game/Classes/Util/Overlay.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {
// Animals whose cries are too unlike them to be guessed.
const std::set<std::string> kNoSoundQuestion = {"Goldfish", "Urchin", "Reindeer"};

// kBarScale is a factor, the others are distances. kClockAbove and kQuestionAbove lift their
// pieces past the top edge of the screen.
constexpr float kBarScale = 0.75f, kBarTop = 20, kClockAbove = 10, kRowTop = 45, kBoardAboveBottom = 5;
constexpr float kQuestionAbove = 10, kBottomMargin = 4;

}  // namespace

// A missing value, one that is not a number, or a number other than 1, 2 or 3 (2.5, say) gives
// mode 1, so build() can cast the result to EduMode.
int eduModeIndex(const Game& g) {
  const auto v = g.platform.store->get(Education::kModeKey);
  if (!v || !v->isNumber()) return 1;
  const double n = v->asNumber();
  return n == 1 || n == 2 || n == 3 ? static_cast<int>(n) : 1;
}

void saveEduModeIndex(Game& g, int index) {
  g.store().save(Education::kModeKey, eng::Value(static_cast<double>(index)));
}

// Image leaves the switch for the shared return, which also serves a value outside the enum, so
// eduStars() never divides by zero.
int eduGoal(EduMode mode) {
  switch (mode) {
    case EduMode::Sound:
      return 13;
    case EduMode::TrueFalse:
      return 27;
    case EduMode::Image:
      break;
  }
  return 21;
}

// With the Sound goal of 13, 4 right answers (0.31) earn no star, 5 (0.38) one, 9 (0.69) two and
// 13 three. build() marks the same thresholds on the progress bar, so change them together.
int eduStars(EduMode mode, int rightAnswers) {
  const double ratio = static_cast<double>(rightAnswers) / eduGoal(mode);
  return ratio >= 1 ? 3 : ratio >= 0.65 ? 2 : ratio >= 0.35 ? 1 : 0;
}

std::shared_ptr<Education> Education::construct(Game& g) {
  auto game = std::make_shared<Education>(g);
  // Needs the finished shared pointer, so it cannot move into the constructor, and it comes before
  // build(), which already starts waits on life_.
  game->life_.endWith(game);
  game->build();
  return game;
}

void Education::loadEffects(Game& g) {
  if (!g.sound_controls) return;
  g.sound_controls->prepare_effect_local({
      {"wrong-answer", "Assets/Images/Games/Education/Sounds/no.mp3"},
      {"correct-answer", "Assets/Images/Games/Education/Sounds/button.mp3"},
      {"puzzle-come", "Assets/Images/Games/Education/Sounds/puzzle-come.mp3"},
      {"puzzle-go", "Assets/Images/Games/Education/Sounds/puzzle-go.mp3"},
  });
}

void Education::build() {
  auto& e = g_.engine;
  auto& d = e.display();
  const auto& s = e.screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  mode_ = static_cast<EduMode>(eduModeIndex(g_));

  loadEffects(g_);

  if (auto bg = d.makeImage(this, "Assets/Images/background-jungle.jpg", W, H)) {
    bg->anchorX = bg->anchorY = 0;
    bg->x = s.originX();
    bg->y = s.originY();
  }
  bar_ = ProgressIndicator::construct(g_);
  insert(bar_);
  bar_->setIcon("bar-position");
  for (const float at : {0.35f, 0.65f, 1.f}) bar_->setAdditionalMarker("progress-star", at);
  bar_->setPC(0);
  bar_->setScale(kBarScale);
  // The bar is drawn at kBarScale, so its base width is scaled before centring.
  bar_->x = s.originX() + (W - bar_->baseWidth() * kBarScale) / 2;
  bar_->y = s.originY() + kBarTop;

  clock_ = Timer::construct(g_);
  insert(clock_);
  if (const auto& face = clock_->face()) {
    clock_->x = s.originX() + W - face->width() / 2;
    clock_->y = s.originY() - kClockAbove + face->height() / 2;
  }

  // The same animal may stand in both themes' lists; the game asks for each once.
  std::set<std::string> seen;
  for (auto& a : g_.getAnimals({"Grassland", "Jungle"})) {
    if (!seen.insert(a.name).second) continue;
    // A cry is looked up by the name in lower case, so "Lion" needs lion.mp3.
    if (mode_ == EduMode::Sound && (kNoSoundQuestion.count(a.name) ||
                                    !g_.fileExists("Assets/Sound/Sounds/" + eng::toLower(a.name) + ".mp3")))
      continue;
    animals_.push_back(std::move(a));
  }
  // Only this mode walks the list in order with cursor_; the others shuffle before each question.
  if (mode_ == EduMode::TrueFalse) g_.shuffle(animals_);

  start_ = e.nowMs();
  // over_ is set here but ended_ is not, so finishGame() still runs in full: it scores 0, saves
  // the next mode and reports the end.
  if (animals_.size() < kFewestAnimals) {
    g_.console().fault("Education: " + std::to_string(animals_.size()) +
                       " animals for the quiz, too few for a question; the game ends at once");
    // Once the owner has had a chance to listen.
    over_ = true;
    life_.waitOn(
        self(), 0, [this] { finishGame(); }, "eduEnd");
    return;
  }
  clockTick();
  nextQuestion();
}

// Tries the size of the current step, then smaller steps, until the animals can fill it: with ten
// animals a 3 by 4 board is passed over. If none fits, all animals stand in one row.
std::pair<int, int> Education::boardSize() const {
  for (int i = std::clamp(step_, 1, static_cast<int>(kBoardSizes.size())); i >= 1; --i) {
    const auto& size = kBoardSizes[static_cast<size_t>(i - 1)];
    if (static_cast<size_t>(size.first * size.second) <= animals_.size()) return size;
  }
  return {1, static_cast<int>(animals_.size())};
}

// A single wait that books itself again each second. The time is measured from start_ and not
// counted in ticks, so late ticks add no drift.
void Education::clockTick() {
  life_.waitOn(
      self(), 1000,
      [this] {
        // Rounds to the nearest second, so 1.6 s counts as 2. When it equals kQuizSeconds the
        // clock shows 0, and the game ends on the following tick.
        const double elapsed = std::floor((g_.engine.nowMs() - start_) / 1000 + 0.5);
        if (elapsed > kQuizSeconds) {
          timeUp();
          if (g_.sound_controls) g_.sound_controls->play_effect("aplause");
          return;
        }
        clock_->setTimeProgress(static_cast<float>(1 - elapsed / kQuizSeconds));
        clockTick();
      },
      kClockTag);
}

// Holds the clock's wait only; the stages booked through blockFor() are not paused here.
void Education::pause() {
  if (paused_) return;
  paused_ = true;
  pausedAt_ = g_.engine.nowMs();
  g_.engine.pauseWait(this, kClockTag);
}

void Education::resume() {
  if (!paused_) return;
  paused_ = false;
  // Moves the start forward by the length of the pause: stopped at 20000 ms and resumed at 25000,
  // start_ grows by 5000 and the elapsed time is unchanged.
  start_ += g_.engine.nowMs() - pausedAt_;
  g_.engine.resumeWait(this, kClockTag);
}

// Drives the question loop: each stage names the one to run after `ms`, from hideAll through
// removeAll to nextQuestion, and timeUp() books finishGame. The callback uses a bare `this`, so it
// is wrapped in life_'s guard.
void Education::blockFor(double ms, void (Education::*step)()) {
  Overlay::overlayAndWait(g_, ms, life_.guard([this, step] { (this->*step)(); }), false, self());
}

void Education::nextQuestion() {
  // Once time is up, a removal already booked still runs, but the loop stops here.
  if (over_ || isRemoved()) return;
  auto& e = g_.engine;
  const auto& s = e.screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  if (mode_ == EduMode::TrueFalse) {
    tf_ = TrueFalse::construct(g_, animals_, cursor_);
    insert(tf_);
    tf_->x = s.originX() + W / 2;
    tf_->y = s.originY() - kQuestionAbove;
    // On a short screen the whole question shrinks so the buttons stay on it.
    const eng::Bounds b = tf_->localBounds();
    // The question starts kQuestionAbove over the top edge, so it gains that much room: a height
    // of 320 leaves 326, and a question reaching down to 400 is scaled to 0.815.
    const float room = H + kQuestionAbove - kBottomMargin;
    if (b.yMax > room && b.yMax > 0) tf_->setScale(room / b.yMax);
    life_.listen(tf_, TrueFalse::kCorrect, [this](const eng::Event&) {
      // An answer given after time ran out no longer counts.
      if (over_) return true;
      blockFor(kTrueFalseWaitMs, &Education::hideAll);
      answeredRight();
      return true;
    });
    tf_->show();
  } else {
    g_.shuffle(animals_);
    const auto [rows, columns] = boardSize();
    board_ = Board::construct(g_, rows, columns, animals_);
    const int tiles = static_cast<int>(board_->tiles().size());
    // The board takes the first entries of the shuffled list, so drawing among the first `tiles`
    // of them puts the answer on the board. It is a copy because the list is shuffled again later.
    const AnimalEntry asked = animals_[static_cast<size_t>(e.random().intIn(1, tiles) - 1)];
    question_ = ImageQuestion::construct(g_, asked, mode_ == EduMode::Sound);
    insert(question_);
    insert(board_);  // in front, so a dragged tile passes over the row
    const eng::Bounds bb = board_->localBounds();
    // Local bounds need not begin at 0, so xMin is taken off to centre what is seen and not the
    // origin.
    board_->x = s.originX() + (W - bb.width()) / 2 - bb.xMin;
    board_->y = s.originY() + H - kBoardAboveBottom - bb.yMax;
    const eng::Bounds qb = question_->localBounds();
    // The question carries a scale of its own, so its unscaled local bounds are multiplied by it.
    const float k = question_->xScale;
    question_->x = s.originX() + (W - qb.width() * k) / 2 - qb.xMin * k;
    question_->y = s.originY() + kRowTop - qb.yMin * k;
    question_->show(0);
    board_->show(500);
    life_.listen(board_, Board::kMoved, [this](const eng::Event& ev) { return onElementMoved(ev), true; });
    ++counter_;
    // The larger step takes effect with the next question, as this board is already built.
    if (counter_ % 3 == 0) step_ = std::min(step_ + 1, static_cast<int>(kBoardSizes.size()));
  }
  // cursor_ counts from 1: with 20 animals, 20 is followed by 1.
  if (++cursor_ > animals_.size()) cursor_ = 1;
}

// Called for each reported move of a held tile, so a match happens during the drag and needs no
// release. Only the tile with the asked animal gets past the first checks, and it must come closer
// than kSnapDistance.
void Education::onElementMoved(const eng::Event& ev) {
  if (over_ || !board_ || !question_) return;
  const auto tile = board_->elementOf(ev);
  const auto& target = question_->getTarget();
  if (!tile || !target || !tile->inPlay() || tile->name.name != question_->name.name) return;
  const auto distance = Collision::distanceToCenter(tile.get(), target.get());
  if (!distance || *distance >= kSnapDistance) return;

  target->isVisible = false;
  // Ends the drag before the tile is placed; otherwise the finger could carry it off again or its
  // release would spring it home.
  tile->takeOutOfPlay();
  float cx = 0, cy = 0, bx = 0, by = 0, gx = 0, gy = 0;
  target->localToContent(0, 0, cx, cy);
  // The target and the tile have different parents, so the target's origin goes through content
  // coordinates into the board's. The stars are children of the game and need the same point in
  // its space.
  board_->contentToLocal(cx, cy, bx, by);
  g_.engine.transitions().cancelObject(tile.get());
  tile->x = bx;
  tile->y = by;
  contentToLocal(cx, cy, gx, gy);
  insert(CartoonFX::emitCardsStars(g_, gx, gy));
  if (g_.sound_controls) g_.sound_controls->play_effect("click");
  blockFor(kMatchWaitMs, &Education::hideAll);
  answeredRight();
}

void Education::answeredRight() {
  ++right_;
  // With a goal of 21, 7 right answers give a third.
  bar_->setPC(static_cast<float>(right_) / static_cast<float>(goal()));
}

// Serves both kinds of question: only the pieces that exist are hidden.
void Education::hideAll() {
  blockFor(kHideWaitMs, &Education::removeAll);
  if (question_) question_->hide();
  if (board_) board_->hide();
  if (tf_) tf_->hide();
}

void Education::removeAll() {
  for (const eng::ObjectPtr& piece : {eng::ObjectPtr(board_), eng::ObjectPtr(question_), eng::ObjectPtr(tf_)})
    if (piece) piece->removeSelf();
  // The null pointers make onElementMoved() ignore late events and keep hideAll() off removed
  // pieces.
  board_.reset();
  question_.reset();
  tf_.reset();
  blockFor(kRemoveWaitMs, &Education::nextQuestion);
}

void Education::timeUp() {
  if (over_) return;
  // Set before anything else, so that no late answer changes the score while the finale plays.
  over_ = true;
  if (board_) board_->letGoAll();
  const auto points = GamesFx::finaleBurstPoints(g_);
  for (size_t i = 0; i < points.size(); ++i) {
    const float x = points[i][0], y = points[i][1];
    // Bursts follow one another by kBurstStepMs, the first after one full step.
    life_.waitOn(
        self(), kBurstStepMs * static_cast<double>(i + 1),
        [this, x, y] { insert(CartoonFX::emitSmallCirclesFromPoint(g_, x, y)); }, "eduBurst");
  }
  blockFor(kFinishWaitMs, &Education::finishGame);
}

void Education::finishGame() {
  if (ended_) return;
  // Set before the event goes out, so a listener that leads back here cannot report the end twice.
  ended_ = true;
  const int score = eduStars(mode_, right_);
  // Saved before the event, so a new game started by the listener already reads the next mode.
  saveEduModeIndex(g_, nextEduModeIndex(modeIndex()));
  dispatchEvent(kGameEnd, eng::Value::object({{"score", static_cast<double>(score)}}));
  pause();
}

}  // namespace game
