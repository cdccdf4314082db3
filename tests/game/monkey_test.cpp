// A seeded monkey plays the whole game as a restless child would: touches anywhere and on whatever listens,
// drags, double taps, cancelled touches, back-key bursts, volume keys, suspend and resume, with the clock
// jumping between them. The game must never throw, never print a fault of its own, never let the child
// out except by the back key on the landing screen, and never pile up back handlers or display objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/display/Group.h"
#include "engine/physics/Physics.h"
#include "game/Classes/Games/CompletedDialog.h"
#include "game/Classes/Games/Education/Board.h"
#include "game/Classes/Games/Education/Education.h"
#include "game/Classes/Games/Education/ImageQuestion.h"
#include "game/Classes/Games/Education/TrueFalse.h"
#include "game/Classes/Slider.h"
#include "game/Classes/Util/Overlay.h"
#include "game/SceneList.h"
#include "game/Scenes/Games/scene-education.h"
#include "game/Scenes/Games/scene-memory.h"
#include "game/Scenes/Games/scene-sorting.h"
#include "game/Scenes/Games/scene-washing.h"
#include "game/Scenes/scene-menu.h"
#include "game/Scenes/scene-puzzle.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_sound-control.h"
#include "game/comp_ingame_menu.h"
#include "game/comp_puzzle.h"
#include "support/GameFixture.h"

namespace game::test {
namespace {

// Game time each seed plays, and the seeds; each seed is its own test so they run side by side.
constexpr double kGameMsPerSeed = 300'000;
constexpr std::array<unsigned, 12> kSeeds = {1u,      7u,        42u, 2027u, 31337u, 9001u,
                                             123456u, 77777777u, 5u,  99u,   4242u,  8675309u};

constexpr const char* kLanding = "Scenes.scene-landing";
constexpr const char* kPuzzle = "Scenes.scene-puzzle";
constexpr const char* kMemory = SceneMemory::kName;
constexpr const char* kWashing = SceneWashing::kName;
constexpr const char* kMenu = "Scenes.scene-menu";
constexpr const char* kQuiz = SceneEducation::kName;
constexpr const char* kSorting = SceneSorting::kName;
// More back handlers than any stack of screens and cards the game can show at once.
constexpr size_t kMaxBackStack = 20;
// Objects the landing screen may hold beyond what it held on the first settled visit of a run.
constexpr size_t kLandingSlack = 40;
// No screen of the game comes near this many objects; more means something piles up.
constexpr size_t kMaxObjects = 20'000;

// Every fault the game reports on its console fails the monkey, but one: the mini-game scenes that are not
// built yet end a way to them in a line that the scene cannot be opened.
bool isFaultLine(const std::string& line) {
  return eng::Console::isFault(line) &&
         (line.find("Scenes.Games.") == std::string::npos || line.find(kMemory) != std::string::npos ||
          line.find(kWashing) != std::string::npos || line.find(kSorting) != std::string::npos);
}

size_t countTree(const eng::DisplayObject& o) {
  size_t n = 1;
  if (const auto* g = dynamic_cast<const eng::Group*>(&o))
    for (const auto& c : g->children()) n += countTree(*c);
  return n;
}

void collectListeners(const eng::ObjectPtr& o, std::vector<eng::ObjectPtr>& out) {
  if (!o->isVisible || o->isRemoved()) return;
  if (o->hasTouchListeners() || o->hasTapListeners()) out.push_back(o);
  if (const auto* g = dynamic_cast<const eng::Group*>(o.get()))
    for (const auto& c : g->children()) collectListeners(c, out);
}

class Monkey {
 public:
  // A third of the seeds begin in the sorting game, as the program opens it by its start-up option.
  explicit Monkey(unsigned seed) : seed_(seed), rng_(seed) { newLife(seed % 3 == 0 ? kSorting : ""); }

  void play(double gameMs) {
    while (played_ < gameMs && !::testing::Test::HasFailure()) {
      ++step_;
      try {
        act();
      } catch (const std::exception& ex) {
        fail(std::string("exception: ") + ex.what());
      } catch (...) {
        fail("unknown exception");
      }
      check();
    }
  }

  const std::set<std::string>& visited() const { return visited_; }
  int lives() const { return lives_; }
  int solved() const { return solved_; }
  int flagMenus() const { return flagMenus_; }
  int memoryLevels() const { return static_cast<int>(memorySolved_.size()); }
  int washed() const { return washed_; }
  int quizzesEnded() const { return quizEnds_; }
  int sortingSets() const { return static_cast<int>(setsSorted_.size()); }
  size_t landingMax() const { return landingMax_; }
  size_t landingBase() const { return landingBase_; }

 private:
  eng::Engine& e() { return *f_->engine; }
  float W() { return e().screen().contentWidth(); }
  float H() { return e().screen().contentHeight(); }
  double uni() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  int intIn(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  float coord(float size) {
    // A fifth of the touches land on an edge or just past it, where a child's fingers rest.
    if (uni() < 0.2) {
      const std::array<float, 6> edges = {-4.f, 0.f, 0.5f, size - 0.5f, size, size + 4.f};
      return edges[static_cast<size_t>(intIn(0, 5))];
    }
    return static_cast<float>(uni()) * size;
  }

  // The program started again; now and then with the start-up option that opens the sorting game, the one
  // way to it.
  void newLife(const std::string& startScene = {}) {
    if (f_) {
      // What the game says as it goes is still heard: its engine, and so its console, goes after it.
      f_->g.reset();
      scanConsole();
      f_.reset();
    }
    // Each seed plays on its own screen shape, since layouts change at several aspect ratios.
    static constexpr std::array<std::array<int, 2>, 6> kScreens = {
        {{960, 640}, {1280, 720}, {2048, 1536}, {2400, 1080}, {800, 480}, {1920, 1200}}};
    const auto& screen = kScreens[seed_ % kScreens.size()];
    GameOptions o;
    o.pixelWidth = screen[0];
    o.pixelHeight = screen[1];
    f_ = std::make_unique<GameFixture>(o);
    consoleSeen_ = 0;
    ++lives_;
    registerScenes(*f_->g);
    f_->start();
    e().random().seed(seed_ * 7919u + static_cast<unsigned>(lives_));
    framesBegun_ = framesEnded_ = 0;
    e().addFrameStart([this](double) { ++framesBegun_; });
    e().addCompletionPump([this](double) { ++framesEnded_; });
    landingBase_ = 0;
    wasOnLanding_ = false;
    note("life " + std::to_string(lives_) + (startScene.empty() ? "" : " opening " + startScene));
    if (!startScene.empty() && !openSceneByName(*f_->g, startScene)) fail("no scene " + startScene);
  }

  void note(const std::string& what) {
    trail_.push_back(std::to_string(step_) + " @" + std::to_string(static_cast<long>(e().nowMs())) + " [" +
                     e().scenes().currentName() + (e().scenes().isChanging() ? "~" : "") + " b" +
                     std::to_string(f_->g->backbutton->size()) + "] " + what);
    if (trail_.size() > 40) trail_.pop_front();
  }
  void fail(const std::string& why) {
    if (::testing::Test::HasFailure()) return;  // the first fault tells; what follows it is its echo
    std::ostringstream s;
    s << "seed " << seed_ << ", life " << lives_ << ", step " << step_ << ": " << why << "\nlast actions:\n";
    for (const auto& t : trail_) s << "  " << t << "\n";
    ADD_FAILURE() << s.str();
  }

  void advance(double ms) {
    const uint64_t before = e().frameCount();
    e().advance(ms);
    played_ += ms;
    const auto ran = static_cast<double>(e().frameCount() - before);
    if (framesBegun_ != framesEnded_ || ran < ms / e().frameMs() - 1) fail("a frame did not finish");
  }

  void touch(eng::TouchPhase p, float x, float y, int id = 0) { e().touch(p, x, y, id); }
  void tapAt(float x, float y, double holdMs) {
    touch(eng::TouchPhase::Began, x, y);
    if (holdMs > 0) advance(holdMs);
    touch(eng::TouchPhase::Ended, x, y);
  }

  // A random object that a finger can reach and that listens, or null.
  eng::ObjectPtr randomTarget() {
    std::vector<eng::ObjectPtr> all;
    for (const auto& c : e().stage().children()) collectListeners(c, all);
    std::vector<eng::ObjectPtr> onScreen;
    for (const auto& o : all) {
      const auto b = o->contentBounds();
      if (b.isEmpty() || b.xMax < 0 || b.yMax < 0 || b.xMin > W() || b.yMin > H()) continue;
      onScreen.push_back(o);
    }
    if (onScreen.empty()) return nullptr;
    // The washing game's shower is one small listener among the menu's many: often the child's choice.
    if (auto* menu = dynamic_cast<SceneMenu*>(e().scenes().scene("Scenes.scene-menu"));
        menu && menu->showerIcon() && uni() < 0.3 &&
        std::find(onScreen.begin(), onScreen.end(), menu->showerIcon()) != onScreen.end())
      return menu->showerIcon();
    auto pick = onScreen[static_cast<size_t>(intIn(0, static_cast<int>(onScreen.size()) - 1))];
    // The puzzle's back button is one listener among few there: mostly passed over, or the monkey
    // would rarely stay for a whole puzzle.
    if (auto* puzzle = dynamic_cast<ScenePuzzle*>(e().scenes().scene(kPuzzle));
        puzzle && pick == puzzle->backButton() && uni() < 0.85)
      return nullptr;
    if (auto* memory = dynamic_cast<SceneMemory*>(e().scenes().scene(kMemory));
        memory && pick == memory->backButton() && uni() < 0.85)
      return nullptr;
    if (auto* washing = dynamic_cast<SceneWashing*>(e().scenes().scene(kWashing));
        washing && pick == washing->backButton() && uni() < 0.98)
      return nullptr;
    // A quiz runs 95 s: its back button, the one listener beside the tiles, is nearly always passed over.
    if (auto* quiz = quizShowing(); quiz && pick == quiz->backButton() && uni() < 0.98) return nullptr;
    if (auto* sorting = dynamic_cast<SceneSorting*>(e().scenes().scene(kSorting));
        sorting && pick == sorting->backButton() && uni() < (sorting->sets() <= 2 ? 0.95 : 0.85))
      return nullptr;
    return pick;
  }

  void backPress() {
    // The exit a back press may make: from the landing screen, at rest, with nothing on the stack.
    const bool mayExit = e().scenes().currentName() == kLanding && f_->g->backbutton->empty();
    note(std::string("back") + (mayExit ? " (may exit)" : ""));
    e().key("back", eng::KeyPhase::Down);
    e().key("back", eng::KeyPhase::Up);
    if (e().exitRequested()) {
      if (!mayExit) {
        fail("the back key let the child out of the game");
        return;
      }
      newLife();
    }
  }

  // A finger that knows the puzzle: it picks up whatever piece lies under a piece's middle and draws it
  // to that piece's solved place, so the monkey reaches the reward chain and what follows it.
  bool puzzleUnsolved() {
    auto* puzzle = dynamic_cast<ScenePuzzle*>(e().scenes().scene(kPuzzle));
    return puzzle && e().scenes().currentName() == kPuzzle && puzzle->board() &&
           puzzle->board()->piecesLeft() > 0;
  }
  bool placeAPiece() {
    auto* puzzle = dynamic_cast<ScenePuzzle*>(e().scenes().scene(kPuzzle));
    if (!puzzle || e().scenes().currentName() != kPuzzle || e().scenes().isChanging()) return false;
    const auto& board = puzzle->board();
    if (!board || !board->isReady() || board->piecesLeft() == 0) return false;
    std::vector<std::shared_ptr<PuzzleLayer>> loose;
    for (const auto& p : board->pieces())
      if (!p->isRemoved() && p->hasTouchListeners()) loose.push_back(p);
    if (loose.empty()) return false;
    const auto& aim = loose[static_cast<size_t>(intIn(0, static_cast<int>(loose.size()) - 1))];
    const auto b = aim->contentBounds();
    const float x0 = std::clamp((b.xMin + b.xMax) / 2, 0.f, W()),
                y0 = std::clamp((b.yMin + b.yMax) / 2, 0.f, H());
    std::shared_ptr<PuzzleLayer> held;
    for (const auto& o : e().stage().hitTest(x0, y0))
      if (!o->isRemoved() && o->hasTouchListeners()) {
        held = std::dynamic_pointer_cast<PuzzleLayer>(o);
        break;
      }
    if (!held) return false;
    const float dx = (held->end_x - held->x) * board->xScale, dy = (held->end_y - held->y) * board->yScale;
    note("place a piece from " + std::to_string(int(x0)) + "," + std::to_string(int(y0)));
    touch(eng::TouchPhase::Began, x0, y0);
    constexpr int kMoves = 5;
    for (int i = 1; i <= kMoves; ++i) {
      advance(16);
      touch(eng::TouchPhase::Moved, x0 + dx * static_cast<float>(i) / kMoves,
            y0 + dy * static_cast<float>(i) / kMoves);
    }
    touch(eng::TouchPhase::Ended, x0 + dx, y0 + dy);
    return true;
  }

  // A finger that remembers the boxes: it opens one, then mostly its pair, so the monkey finishes levels
  // and meets the celebration, the balloons, Next and the detour to the next level.
  SceneMemory* memoryShowing() {
    auto* memory = dynamic_cast<SceneMemory*>(e().scenes().scene(kMemory));
    if (!memory || e().scenes().currentName() != kMemory || e().scenes().isChanging() || !memory->board())
      return nullptr;
    return memory;
  }
  bool openABox() {
    auto* memory = memoryShowing();
    if (!memory) return false;
    const Memory& m = *memory->board();
    if (m.matched() >= m.target()) return false;
    std::vector<std::shared_ptr<MemoryBox>> closed;
    std::shared_ptr<MemoryBox> pair;
    for (const auto& b : m.dealt()) {
      if (!b->isVisible || b->touch == 0 || b == m.firstOpen()) continue;
      closed.push_back(b);
      if (m.firstOpen() && b->data == m.firstOpen()->data) pair = b;
    }
    if (closed.empty()) return false;
    const auto& box =
        pair && uni() < 0.8 ? pair : closed[static_cast<size_t>(intIn(0, int(closed.size()) - 1))];
    const auto b = box->bottom->contentBounds();
    const float x = std::clamp((b.xMin + b.xMax) / 2, 0.f, W()),
                y = std::clamp((b.yMin + b.yMax) / 2, 0.f, H());
    note("open a box at " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    tapAt(x, y, intIn(0, 2) == 0 ? 0 : intIn(16, 200));
    return true;
  }

  // A finger that knows the washing game: it takes the tool and sweeps its sensor over something still on
  // the animal for a while, then lets go (or has the touch taken away), so the monkey reaches the finale.
  cleaning::Cleaning* washingGame() {
    auto* washing = dynamic_cast<SceneWashing*>(e().scenes().scene(kWashing));
    if (!washing || e().scenes().currentName() != kWashing || e().scenes().isChanging() || !washing->game())
      return nullptr;
    return washing->game().get();
  }
  bool washAStroke() {
    auto* game = washingGame();
    if (!game || !game->tool() || !game->tool()->acceptsTouches()) return false;
    auto tool = game->tool();
    const auto b = tool->pieces()[0].image->contentBounds();
    const float x0 = std::clamp((b.xMin + b.xMax) / 2, 0.f, W()),
                y0 = std::clamp((b.yMin + b.yMax) / 2, 0.f, H());
    const auto kind = cleaning::Cleaning::kPhaseRows[static_cast<size_t>(game->phase() - 1)].kind;
    const auto& items = game->pony()->items(kind);
    float dx = static_cast<float>(intIn(-150, 30)), dy = static_cast<float>(intIn(-100, 40));
    if (!items.empty()) {
      const auto& aim = items[static_cast<size_t>(intIn(0, static_cast<int>(items.size()) - 1))];
      const auto ib = aim->contentBounds(), sb = tool->sensor()->contentBounds();
      dx = (ib.xMin + ib.xMax - sb.xMin - sb.xMax) / 2 + 20;
      dy = (ib.yMin + ib.yMax - sb.yMin - sb.yMax) / 2 + 20;
    }
    const bool cancel = uni() < 0.1;
    note("wash from " + std::to_string(int(x0)) + "," + std::to_string(int(y0)) +
         (cancel ? " cancelled" : ""));
    touch(eng::TouchPhase::Began, x0, y0);
    const int moves = intIn(4, 40);
    float x = x0, y = y0;
    for (int i = 1; i <= moves; ++i) {
      const float k = std::min(1.f, static_cast<float>(i) / 6);
      x = std::clamp(x0 + dx * k + static_cast<float>(intIn(-4, 4)), 0.f, W());
      y = std::clamp(y0 + dy * k + static_cast<float>(intIn(-4, 4)), 0.f, H());
      advance(intIn(16, 120));
      touch(eng::TouchPhase::Moved, x, y);
    }
    touch(cancel ? eng::TouchPhase::Cancelled : eng::TouchPhase::Ended, x, y);
    return true;
  }

  // A finger that knows where animals live: it drags the tile mostly onto its habitat, sometimes onto the
  // other one or nowhere, and sometimes lets the system take the touch away half way, so the monkey sorts
  // whole sets and meets the smiley, the sets that follow, and leaving at any moment.
  SceneSorting* sortingShowing() {
    auto* sorting = dynamic_cast<SceneSorting*>(e().scenes().scene(kSorting));
    if (!sorting || e().scenes().currentName() != kSorting || e().scenes().isChanging() || !sorting->set())
      return nullptr;
    return sorting;
  }
  bool dragATile() {
    auto* sorting = sortingShowing();
    if (!sorting) return false;
    const auto& set = sorting->set();
    const auto& tile = set->tile();
    if (!tile || !tile->isArmed() || tile->isDragged()) return false;
    const auto& home = set->left()->name == tile->name ? set->left() : set->right();
    const auto& other = home == set->left() ? set->right() : set->left();
    const double k = uni();
    const auto aim = (k < 0.75 ? home : other)->picture->contentBounds();
    float x = aim.xMin + static_cast<float>(uni()) * aim.width(),
          y = aim.yMin + static_cast<float>(uni()) * aim.height();
    if (k > 0.9) x = coord(W()), y = coord(H());
    const auto b = tile->contentBounds();
    const float x0 = std::clamp((b.xMin + b.xMax) / 2, 0.f, W()),
                y0 = std::clamp((b.yMin + b.yMax) / 2, 0.f, H());
    const bool cancel = uni() < 0.08;
    note("drag a tile from " + std::to_string(int(x0)) + "," + std::to_string(int(y0)) + " to " +
         std::to_string(int(x)) + "," + std::to_string(int(y)) + (cancel ? " cancelled" : ""));
    touch(eng::TouchPhase::Began, x0, y0);
    const int moves = intIn(2, 6);
    for (int i = 1; i <= moves; ++i) {
      advance(intIn(8, 40));
      const float f = static_cast<float>(i) / static_cast<float>(moves);
      touch(eng::TouchPhase::Moved, x0 + (x - x0) * f, y0 + (y - y0) * f);
    }
    touch(cancel ? eng::TouchPhase::Cancelled : eng::TouchPhase::Ended, x, y);
    return true;
  }

  // A finger that knows the quiz: it mostly drags the asked tile onto the target or presses the right
  // answer, so the monkey plays quizzes to their end dialog and the ways on from it.
  SceneEducation* quizShowing() {
    auto* quiz = dynamic_cast<SceneEducation*>(e().scenes().scene(kQuiz));
    if (!quiz || e().scenes().currentName() != kQuiz || e().scenes().isChanging() || !quiz->game())
      return nullptr;
    return quiz;
  }
  bool answerAQuestion() {
    auto* quiz = quizShowing();
    if (!quiz || quiz->gameOver() || quiz->game()->isTimeUp()) return false;
    const Education& game = *quiz->game();
    const bool right = uni() < 0.75;
    auto centre = [this](const eng::DisplayObject& o) {
      const auto b = o.contentBounds();
      return std::pair(std::clamp((b.xMin + b.xMax) / 2, 0.f, W()),
                       std::clamp((b.yMin + b.yMax) / 2, 0.f, H()));
    };
    if (const auto& tf = game.trueFalse()) {
      const auto& button = tf->trueIsRight() == right ? tf->trueButton() : tf->falseButton();
      if (!button || button->alpha < 1) return false;
      const auto [x, y] = centre(*button);
      note(std::string("answer ") + (right ? "right" : "wrong") + " at " + std::to_string(int(x)) + "," +
           std::to_string(int(y)));
      tapAt(x, y, intIn(0, 120));
      return true;
    }
    if (!game.board() || !game.question() || game.board()->tiles().empty()) return false;
    const auto& tiles = game.board()->tiles();
    std::shared_ptr<BoardNode> tile =
        tiles[static_cast<size_t>(intIn(0, static_cast<int>(tiles.size()) - 1))];
    if (right)
      for (const auto& t : tiles)
        if (t->name.name == game.question()->name.name) tile = t;
    if (!tile->inPlay() || tile->alpha < 1) return false;
    const auto [x0, y0] = centre(*tile);
    const auto [x1, y1] = centre(*game.question()->getTarget());
    note(std::string("drag a tile ") + (right ? "to" : "maybe to") + " the target from " +
         std::to_string(int(x0)) + "," + std::to_string(int(y0)));
    touch(eng::TouchPhase::Began, x0, y0);
    const int moves = intIn(2, 8);
    for (int i = 1; i <= moves; ++i) {
      advance(16);
      touch(eng::TouchPhase::Moved, x0 + (x1 - x0) * float(i) / float(moves),
            y0 + (y1 - y0) * float(i) / float(moves));
    }
    touch(uni() < 0.1 ? eng::TouchPhase::Cancelled : eng::TouchPhase::Ended, x1, y1);
    return true;
  }
  // Now and then a child on the menu goes straight for a game: the balloons, the bulb or the shower.
  bool openAGame() {
    auto* menu = dynamic_cast<SceneMenu*>(e().scenes().scene(kMenu));
    if (!menu || e().scenes().currentName() != kMenu || e().scenes().isChanging()) return false;
    const auto& G = menu->globals();
    const MenuAnimal* showered = menu->showerAnimal().empty() ? nullptr : menu->animal(menu->showerAnimal());
    struct Way {
      const char* name;
      std::shared_ptr<eng::Image> icon;  // held: the menu may go while the child looks
      std::optional<int> slide;
    };
    const std::array<Way, 3> ways{
        {{"balloons", menu->balloonsIcon(), G.BaloonsIconIndex},
         {"bulb", menu->bulbIcon(), G.BulbIconIndex},
         {"shower", menu->showerIcon(), showered ? std::optional<int>(showered->index) : std::nullopt}}};
    const Way& way = ways[static_cast<size_t>(intIn(0, 2))];
    if (!way.icon || !way.slide) return false;
    note(std::string("go for the ") + way.name);
    menu->pager()->jumpToSlide(*way.slide, 0);
    advance(1200);
    if (!way.icon || way.icon->isRemoved()) return false;
    const auto b = way.icon->contentBounds();
    tapAt(std::clamp((b.xMin + b.xMax) / 2, 0.f, W()), std::clamp((b.yMin + b.yMax) / 2, 0.f, H()), 0);
    return true;
  }

  void act() {
    if (auto* quiz = quizShowing()) {
      if (quiz->gameOver() && !quizEndSeen_) ++quizEnds_;
      quizEndSeen_ = quiz->gameOver() != nullptr;
    } else {
      quizEndSeen_ = false;
    }
    const bool quizzing = quizShowing() && !quizShowing()->gameOver();
    if (quizzing && uni() < 0.6) {
      if (answerAQuestion()) {
        advance(intIn(1, 300));
      } else {
        const int ms = intIn(100, 1500);
        note("watch " + std::to_string(ms));
        advance(ms);
      }
      return;
    }
    if (uni() < 0.02 && openAGame()) {
      advance(intIn(1, 300));
      return;
    }
    const bool onLanding = e().scenes().currentName() == kLanding;
    if (auto* sorting = sortingShowing()) {
      const auto& set = *sorting->set();
      if (set.index() > set.items().size()) setsSorted_.insert(&set);
      if (uni() < 0.6 && dragATile()) {
        advance(intIn(1, 400));
        return;
      }
      // Between tiles the child mostly waits for the next one.
      if ((!set.tile() || !set.tile()->isArmed()) && uni() < 0.7) {
        const int ms = intIn(100, 1500);
        note("wait for a tile " + std::to_string(ms));
        advance(ms);
        return;
      }
    }
    // Now and then the program is started again by the option that opens the sorting game.
    if (uni() < 0.001) {
      note("restart with the sorting game");
      newLife(kSorting);
      return;
    }
    if (auto* memory = memoryShowing()) {
      if (memory->board()->matched() >= memory->board()->target())
        memorySolved_.insert(memory->board().get());
      if (uni() < 0.5 && openABox()) {
        advance(intIn(1, 400));
        return;
      }
    }
    // A puzzle or a memory level half done mostly gets played, or a visit would rarely see what follows; so
    // do the first sets of a visit to the sorting game, which has no end of its own.
    const bool sorting = sortingShowing() && sortingShowing()->sets() <= 2;
    const bool solving =
        puzzleUnsolved() ||
        (memoryShowing() && memoryShowing()->board()->matched() < memoryShowing()->board()->target()) ||
        sorting;
    // A solved puzzle's reward chain runs for seconds before the flag menu: mostly the child watches.
    if (auto* puzzle = dynamic_cast<ScenePuzzle*>(e().scenes().scene(kPuzzle));
        puzzle && e().scenes().currentName() == kPuzzle && puzzle->board() &&
        puzzle->board()->piecesLeft() == 0) {
      if (!solvedSeen_) ++solved_;
      solvedSeen_ = true;
      if (puzzle->flagMenu() && !flagSeen_) ++flagMenus_;
      flagSeen_ = puzzle->flagMenu() != nullptr;
      if (!puzzle->flagMenu() && uni() < 0.8) {
        const int ms = intIn(200, 2000);
        note("watch " + std::to_string(ms));
        advance(ms);
        return;
      }
    } else {
      solvedSeen_ = flagSeen_ = false;
    }
    if (solving && uni() < 0.6 && placeAPiece()) {
      advance(intIn(1, 300));
      return;
    }
    if (auto* game = washingGame()) {
      if (game->stage() == cleaning::Cleaning::Stage::Over && !washedSeen_) ++washed_;
      washedSeen_ = game->stage() == cleaning::Cleaning::Stage::Over;
      // Mostly the child washes: a whole wash takes some forty seconds of strokes.
      if (uni() < 0.85 && washAStroke()) {
        advance(intIn(1, 300));
        return;
      }
      // Between two tools and through the finale, mostly the child watches.
      if (!game->tool() && game->stage() != cleaning::Cleaning::Stage::Over && uni() < 0.8) {
        const int ms = intIn(200, 1500);
        note("watch " + std::to_string(ms));
        advance(ms);
        return;
      }
    }
    const double r = uni();
    if (r < 0.36) {
      if (auto t = randomTarget()) {
        const auto b = t->contentBounds();
        float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
        if (uni() < 0.3) {
          x = b.xMin + static_cast<float>(uni()) * b.width();
          y = b.yMin + static_cast<float>(uni()) * b.height();
        }
        x = std::clamp(x, 0.f, W());
        y = std::clamp(y, 0.f, H());
        note("tap listener at " + std::to_string(int(x)) + "," + std::to_string(int(y)));
        tapAt(x, y, intIn(0, 3) == 0 ? 0 : intIn(16, 300));
      }
    } else if (r < 0.50) {
      const float x = coord(W()), y = coord(H());
      note("tap at " + std::to_string(int(x)) + "," + std::to_string(int(y)));
      tapAt(x, y, intIn(0, 2) == 0 ? 0 : intIn(16, 400));
    } else if (r < 0.60) {
      float x = coord(W()), y = coord(H());
      if (uni() < 0.5)
        if (auto t = randomTarget()) {
          const auto b = t->contentBounds();
          x = std::clamp((b.xMin + b.xMax) / 2, 0.f, W());
          y = std::clamp((b.yMin + b.yMax) / 2, 0.f, H());
        }
      const bool cancel = uni() < 0.2;
      note(std::string("drag from ") + std::to_string(int(x)) + "," + std::to_string(int(y)) +
           (cancel ? " cancelled" : ""));
      touch(eng::TouchPhase::Began, x, y);
      const int moves = intIn(1, 12);
      for (int i = 0; i < moves; ++i) {
        x += static_cast<float>(intIn(-80, 80));
        y += static_cast<float>(intIn(-60, 60));
        advance(intIn(1, 50));
        touch(eng::TouchPhase::Moved, x, y);
      }
      touch(cancel ? eng::TouchPhase::Cancelled : eng::TouchPhase::Ended, x, y);
    } else if (r < 0.65) {
      float x = coord(W()), y = coord(H());
      if (auto t = randomTarget(); t && uni() < 0.7) {
        const auto b = t->contentBounds();
        x = std::clamp((b.xMin + b.xMax) / 2, 0.f, W());
        y = std::clamp((b.yMin + b.yMax) / 2, 0.f, H());
      }
      note("double tap at " + std::to_string(int(x)) + "," + std::to_string(int(y)));
      tapAt(x, y, 0);
      advance(intIn(1, 120));
      tapAt(x, y, intIn(0, 40));
    } else if (r < 0.66) {
      // Two fingers on two things at once, moved together, lifted one after the other.
      auto a = randomTarget(), b = randomTarget();
      if (!a || !b) return;
      const auto ba = a->contentBounds(), bb = b->contentBounds();
      float x0 = std::clamp((ba.xMin + ba.xMax) / 2, 0.f, W()),
            y0 = std::clamp((ba.yMin + ba.yMax) / 2, 0.f, H());
      float x1 = std::clamp((bb.xMin + bb.xMax) / 2, 0.f, W()),
            y1 = std::clamp((bb.yMin + bb.yMax) / 2, 0.f, H());
      note("two fingers at " + std::to_string(int(x0)) + "," + std::to_string(int(y0)) + " and " +
           std::to_string(int(x1)) + "," + std::to_string(int(y1)));
      touch(eng::TouchPhase::Began, x0, y0, 0);
      advance(intIn(1, 60));
      touch(eng::TouchPhase::Began, x1, y1, 1);
      for (int i = intIn(1, 6); i > 0; --i) {
        x0 += static_cast<float>(intIn(-40, 40)), y0 += static_cast<float>(intIn(-40, 40));
        x1 += static_cast<float>(intIn(-40, 40)), y1 += static_cast<float>(intIn(-40, 40));
        touch(eng::TouchPhase::Moved, x0, y0, 0);
        touch(eng::TouchPhase::Moved, x1, y1, 1);
        advance(intIn(1, 40));
      }
      const bool firstUp = uni() < 0.5;
      touch(eng::TouchPhase::Ended, firstUp ? x0 : x1, firstUp ? y0 : y1, firstUp ? 0 : 1);
      advance(intIn(1, 100));
      touch(eng::TouchPhase::Ended, firstUp ? x1 : x0, firstUp ? y1 : y0, firstUp ? 1 : 0);
    } else if (r < 0.68) {
      // A second finger comes down while the first one is still down, or a touch the system takes away.
      const float x = coord(W()), y = coord(H());
      note("touch cancelled at " + std::to_string(int(x)) + "," + std::to_string(int(y)));
      touch(eng::TouchPhase::Began, x, y);
      advance(intIn(1, 200));
      if (uni() < 0.5) touch(eng::TouchPhase::Began, coord(W()), coord(H()), 1);
      touch(eng::TouchPhase::Cancelled, x, y);
      touch(eng::TouchPhase::Ended, x, y, 1);
    } else if (r < 0.78) {
      // The landing screen answers a back press by leaving: rarely there, or the monkey sees little else.
      const bool washing = washingGame() && washingGame()->stage() != cleaning::Cleaning::Stage::Over;
      if ((onLanding && uni() < 0.85) || (solving && uni() < (sorting ? 0.9 : 0.8)) ||
          (washing && uni() < 0.95) || (quizzing && uni() < 0.97))
        return;
      if (uni() < 0.2) {
        // A key held down while the other hand touches the screen, or a release whose press was lost.
        const bool mayExit = e().scenes().currentName() == kLanding && f_->g->backbutton->empty();
        note("back held");
        if (uni() < 0.8) e().key("back", eng::KeyPhase::Down);
        advance(intIn(1, 600));
        if (uni() < 0.5) tapAt(coord(W()), coord(H()), intIn(0, 100));
        e().key("back", eng::KeyPhase::Up);
        if (e().exitRequested()) {
          if (!mayExit || e().scenes().currentName() != kLanding) {
            fail("the back key let the child out of the game");
            return;
          }
          newLife();
        }
        advance(intIn(1, 120));
        return;
      }
      const int presses = uni() < 0.3 ? intIn(2, 6) : 1;
      for (int i = 0; i < presses && !::testing::Test::HasFailure(); ++i) {
        backPress();
        if (presses > 1) advance(intIn(1, 700));
      }
    } else if (r < 0.80) {
      const char* k = uni() < 0.5 ? "volumeUp" : "volumeDown";
      note(k);
      e().key(k, eng::KeyPhase::Down);
      e().key(k, eng::KeyPhase::Up);
    } else if (r < 0.81) {
      answerTransfers();
    } else if (r < 0.82) {
      note("suspend");
      e().systemEvent(eng::SystemEventType::Suspend);
      advance(intIn(1, 3000));
      note("resume");
      e().systemEvent(eng::SystemEventType::Resume);
    } else {
      const int ms = uni() < 0.7 ? intIn(1, 400) : intIn(1, 2000);
      note("wait " + std::to_string(ms));
      advance(ms);
      return;
    }
    advance(intIn(1, 120));
  }

  // The network answers what was asked: mostly the file itself, sometimes an error, a 404 or garbage.
  void answerTransfers() {
    auto& net = *f_->network;
    const auto pending = net.pending();
    note("network answers " + std::to_string(pending.size()));
    for (size_t i = pending.size(); i-- > 0;) {
      const double k = uni();
      if (k < 0.1) continue;
      if (k < 0.2) {
        net.complete(i, true, 0);
      } else if (k < 0.3) {
        net.complete(i, false, 404, "not here");
      } else if (k < 0.4) {
        net.complete(i, false, 200, "\x89PNG garbage");
      } else {
        std::string body;
        const std::string& url = pending[i].url;
        if (url.rfind("file://", 0) == 0) {
          std::ifstream in(url.substr(7), std::ios::binary);
          body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        net.complete(i, false, 200, body);
      }
    }
  }

  void scanConsole() {
    const auto& lines = e().console().lines();
    for (; consoleSeen_ < lines.size(); ++consoleSeen_)
      if (isFaultLine(lines[consoleSeen_])) fail("console: " + lines[consoleSeen_]);
  }

  // Once a game has been left for a screen that is no game, nothing of it may stay: no wait blocking the
  // screen, no loop sound, no body in the physics world.
  void checkGameLeft() {
    auto& sm = e().scenes();
    const std::string& now = sm.currentName();
    const bool game =
        now.rfind("Scenes.Games.", 0) == 0 || now == kPuzzle || now.rfind("transition-helper", 0) == 0;
    if (game || sm.isChanging() || !sm.overlayName().empty()) return;
    auto& g = *f_->g;
    if (const auto* waits = g.findState<OverlayState>(); waits && !waits->global_overlays.empty())
      fail(std::to_string(waits->global_overlays.size()) + " waits left over on " + now);
    // A loop: the play on a channel other than the music's that repeats without end.
    const auto& log = f_->audioLog->log();
    for (int ch = SoundControls::kMusicChannel + 1; ch <= eng::Audio::kChannels; ++ch) {
      if (!f_->audioLog->isPlaying(ch)) continue;
      for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->op == "play" && it->channel == ch) {
          if (it->loops < 0)
            fail("a loop sound left playing on channel " + std::to_string(ch) + " on " + now);
          break;
        }
    }
    if (const auto* world = g.findState<eng::Physics>(); world && world->bodyCount() > 0)
      fail(std::to_string(world->bodyCount()) + " physics bodies left over on " + now);
  }

  void check() {
    if (e().exitRequested()) fail("the game asked to exit without the back key on the landing screen");
    scanConsole();
    checkGameLeft();
    if (f_->g->backbutton->size() >= kMaxBackStack)
      fail("the back-key stack holds " + std::to_string(f_->g->backbutton->size()) + " handlers");
    auto& sm = e().scenes();
    // The washing tools' loops play only while a tool is held in the washing game.
    if (sm.currentName() != kWashing && !sm.isChanging())
      for (int ch = 1; ch <= eng::Audio::kChannels; ++ch)
        for (const char* loop : {"wind.wav", "sponge-loop.mp3", "rain.wav", "sun.wav"})
          if (f_->audioLog->isPlaying(ch) && f_->audioLog->fileOn(ch).find(loop) != std::string::npos)
            fail(std::string("the loop ") + loop + " plays outside the washing game");
    visited_.insert(sm.currentName());
    if (!sm.overlayName().empty()) visited_.insert(sm.overlayName());
    if (auto* puzzle = dynamic_cast<ScenePuzzle*>(sm.scene(kPuzzle));
        puzzle && puzzle->flagMenu() && puzzle->flagMenu()->facts && puzzle->flagMenu()->facts->popup())
      visited_.insert("facts popup");
    const size_t objects = countTree(e().stage());
    if (objects > kMaxObjects) fail("the stage holds " + std::to_string(objects) + " objects");
    const bool onLanding = sm.currentName() == kLanding && !sm.isChanging() && sm.overlayName().empty();
    if (onLanding && !wasOnLanding_) {
      // Back on the landing screen: let it settle, then count what the stage holds.
      advance(3000);
      if (sm.currentName() == kLanding && !sm.isChanging() && sm.overlayName().empty()) {
        const size_t n = countTree(e().stage());
        if (landingBase_ == 0) landingBase_ = n;
        landingMax_ = std::max(landingMax_, n);
        if (n > landingBase_ + kLandingSlack)
          fail("the landing screen holds " + std::to_string(n) + " objects, " + std::to_string(landingBase_) +
               " on the first visit");
      }
    }
    wasOnLanding_ = onLanding;
  }

  unsigned seed_;
  std::mt19937 rng_;
  std::unique_ptr<GameFixture> f_;
  double played_ = 0;
  long step_ = 0;
  int lives_ = 0;
  uint64_t framesBegun_ = 0, framesEnded_ = 0;
  size_t consoleSeen_ = 0;
  size_t landingBase_ = 0, landingMax_ = 0;
  bool wasOnLanding_ = false;
  bool solvedSeen_ = false, flagSeen_ = false, quizEndSeen_ = false;
  int solved_ = 0, flagMenus_ = 0, washed_ = 0, quizEnds_ = 0;
  std::set<const Memory*> memorySolved_;  // memory levels seen solved
  bool washedSeen_ = false;
  std::set<const Sorting*> setsSorted_;  // sorting sets seen sorted
  std::deque<std::string> trail_;
  std::set<std::string> visited_;
};

class MonkeyTest : public ::testing::TestWithParam<unsigned> {};

// Plays one seed for its game time; the screens it reached go to the test's output.
TEST_P(MonkeyTest, PlaysWithoutFaultsAndLeavesOnlyByTheBackKeyOnTheLanding) {
  Monkey m(GetParam());
  m.play(kGameMsPerSeed);
  std::string seen;
  for (const auto& s : m.visited()) seen += " " + s;
  std::printf(
      "seed %u: %d lives, %d puzzles solved, %d flag menus, %d memory levels solved, %d animals washed, "
      "%d quizzes ended, %d sorting sets, landing objects %zu..%zu, screens:%s\n",
      GetParam(), m.lives(), m.solved(), m.flagMenus(), m.memoryLevels(), m.washed(), m.quizzesEnded(),
      m.sortingSets(), m.landingBase(), m.landingMax(), seen.c_str());
  EXPECT_TRUE(m.visited().count("Scenes.scene-menu")) << "the monkey never reached the menu";
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::ValuesIn(kSeeds));

}  // namespace
}  // namespace game::test
