// The jigsaw board played through touches on small layouts written by the test: the refused first
// second, lifts, releases near and far from home, the snap, the completion, layer kinds, shakes, bounds,
// drag limits and bad layouts; and a real generated puzzle solved by dragging, captured as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "KitFixture.h"
#include "engine/core/Console.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/comp_puzzle.h"
#include "game/main.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using eng::TouchPhase;
using game::PuzzleBoard;
using game::PuzzleLayer;
using game::test::KitFixture;

// Writes an opaque PNG of one flat colour, making its folders first. The size is all that the
// layout tests rely on: a piece of 40 x 30 gives 4800 bytes, four to a pixel. ASSERT_TRUE returns
// from its own function on failure, so it needs a helper that returns void.
void writePicture(const fs::path& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  fs::create_directories(path.parent_path());
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
  for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
  eng::test::TestConsole console;
  ASSERT_TRUE(eng::writePng(console, path.string(), px, w, h));
}

// The stream is a temporary, closed at the end of its statement, so the whole text is on disk
// before the caller goes on to read or copy it.
void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

const std::string kPuzzles = "Assets/Images/Puzzles/Puzzles/";

// The board's layout: a silhouette and solution of 200 x 150 at (100, 60), a decoration, and three
// pieces whose homes lie far from their targets.
const char* const kBearLayout = R"(<?xml version="1.0"?>
<layout>
  <layer name="Background" x="0" y="0"/>
  <layer name="Bear-shadow" x="200" y="120" shadow="1"/>
  <layer name="Bear" x="200" y="120" solution="1"/>
  <layer name="Bear-deco" x="21" y="40" shadow="0"/>
  <layer name="Bear-p1" x="20" y="400" tx="200" ty="120"/>
  <layer name="Bear-p2" x="700" y="420" tx="280" ty="120"/>
  <layer name="Bear-p3" x="760" y="20" tx="200" ty="180"/>
</layout>)";

// A copy of the kit's small tree with the test's puzzles: "Bear" playable, the others each broken in
// one way, "Unicorn" well-formed but no animal of the game. Made once per test process and removed when it
// ends.
std::string puzzleTree() {
  // Owns the temporary folder. The process id in the name keeps test processes that run side by
  // side out of each other's files, and the error_code overload keeps remove_all from throwing
  // inside a destructor, which would end the process.
  struct Removed {
    fs::path dir = fs::temp_directory_path() / ("puzzle-res-" + std::to_string(::getpid()));
    ~Removed() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  };
  // Must be initialised before `dir`, whose lambda reads `tree.dir`. Both are function statics, so
  // the tree is built on the first call and later calls just return the path.
  static const Removed tree;
  static const std::string dir = [] {
    const fs::path out = tree.dir;
    // An earlier process with the same id may have left a folder behind; fs::copy reports an error
    // for a file that already exists, so the old one goes first.
    fs::remove_all(out);
    fs::copy(game::test::kitResourceTree(), out, fs::copy_options::recursive);
    const fs::path bear = out / kPuzzles / "Bear";
    writeText(bear / "Bear.xml", kBearLayout);
    writePicture(bear / "Bear-shadow.png", 200, 150, 90, 60, 30);
    writePicture(bear / "Bear.png", 200, 150, 160, 110, 60);
    writePicture(bear / "Bear-deco.png", 20, 20, 0, 200, 0);
    // The 40 x 30 size of the pieces enters the expected numbers of the bounds and drag limit
    // tests; change it and those change too.
    writePicture(bear / "Bear-p1.png", 40, 30, 200, 0, 0);
    writePicture(bear / "Bear-p2.png", 40, 30, 0, 0, 200);
    writePicture(bear / "Bear-p3.png", 40, 30, 200, 200, 0);
    for (const char* fx : {"l1", "l2", "l3", "butt1", "butt2", "butt3", "butt4", "bubble", "flo1", "flo2",
                           "flo3", "flo4", "star"})
      writePicture(out / "common/Images/fx" / (std::string(fx) + ".png"), 8, 8, 255, 255, 255);

    // Writes one faulty puzzle. The three pictures are made whether or not the body names them, so
    // that the layout stays the one thing wrong; passing false for `pictures` makes their absence
    // the fault instead.
    auto broken = [&](const std::string& animal, const std::string& body, bool pictures = true) {
      const fs::path d = out / kPuzzles / animal;
      writeText(d / (animal + ".xml"), "<layout>" + body + "</layout>");
      if (pictures)
        for (const char* suffix : {"-shadow", "", "-p1"})
          writePicture(d / (animal + suffix + ".png"), 20, 20, 9, 9, 9);
    };
    // In these three templates '%' stands for the animal. `named` replaces the first '%' it finds
    // and each template has one, so "%-shadow" becomes "Monkey-shadow". A template without '%'
    // would make replace throw.
    const std::string shadow = R"(<layer name="%-shadow" x="0" y="0" shadow="1"/>)";
    const std::string solution = R"(<layer name="%" x="0" y="0" solution="1"/>)";
    const std::string piece = R"(<layer name="%-p1" x="0" y="0" tx="2" ty="2"/>)";
    auto named = [](std::string s, const std::string& animal) { return s.replace(s.find('%'), 1, animal); };
    // Complete as a layout, but no picture is written for it.
    broken("Snake", named(shadow, "Snake") + named(solution, "Snake") + named(piece, "Snake"), false);
    broken("Monkey", named(shadow, "Monkey") + named(solution, "Monkey"));
    broken("Skunk", named(shadow, "Skunk") + named(piece, "Skunk"));
    broken("Frog", named(solution, "Frog") + named(piece, "Frog"));
    // Here the target is text where a number belongs; the silhouette and solution are in order, so
    // the check gets as far as the piece.
    broken("Deer", named(shadow, "Deer") + named(solution, "Deer") +
                       R"(<layer name="Deer-p1" x="0" y="0" tx="abc" ty="2"/>)");
    // 1e60 is a well-formed number but far above the largest float, about 3.4e38, so it tests the
    // range check apart from the check for digits.
    broken("Koala", named(shadow, "Koala") + named(solution, "Koala") +
                        R"(<layer name="Koala-p1" x="1e60" y="0" tx="2" ty="2"/>)");
    broken("Iguana", named(shadow, "Iguana") + named(solution, "Iguana") +
                         R"(<layer name="Iguana-p1" y="0" tx="1" ty="2"/>)");
    // The text stops inside a tag, so the XML parser itself must refuse it before any layer is
    // looked at.
    writeText(out / kPuzzles / "Nightingale/Nightingale.xml", "<layout><layer name='x'");
    broken("Unicorn", named(shadow, "Unicorn") + named(solution, "Unicorn") + named(piece, "Unicorn"));
    // Whole layouts whose piece or silhouette picture is cut short: its header still reads.
    for (const auto& [animal, cut] : {std::pair{"Quail", "-p1"}, std::pair{"Owl", "-shadow"}}) {
      // Starts as a sound puzzle with all three pictures; the chosen one is then overwritten by a
      // larger picture and cut to half its bytes. The PNG header stands at the very start of the
      // file, so it survives the cut while the pixel data does not.
      broken(animal, named(shadow, animal) + named(solution, animal) + named(piece, animal));
      const fs::path pic = out / kPuzzles / animal / (animal + std::string(cut) + ".png");
      writePicture(pic, 64, 48, 120, 40, 200);
      fs::resize_file(pic, fs::file_size(pic) / 2);
    }
    return out.string();
  }();
  return dir;
}

// A position in content units, the coordinates that touches are given in.
struct Point {
  float x, y;
};

// Base of the board tests: builds a board in the kit's view, records its events with their times,
// and turns drags into touches. Time moves on only where a helper or test calls advance, so what
// is checked right after a touch happened in the touch itself.
class Board : public ::testing::Test {
 protected:
  // The console is emptied after start-up so that lines found later come from the board under
  // test.
  Board() : k(puzzleTree()) { k.e().console().clear(); }

  // Listeners are added once construct has returned, so an event sent from inside construct would
  // be missed; the bad layout tests count on the error event coming later. A second call replaces
  // `board` but does not remove the old one from the view.
  std::shared_ptr<PuzzleBoard> make(const std::string& animal = "Bear",
                                    const std::string& theme = "grassland") {
    board = game::comp_puzzle::construct(k.g(), theme, animal, k.view().get());
    for (const char* name : {game::comp_puzzle::kPiecePlaced, game::comp_puzzle::kComplete,
                             game::comp_puzzle::kShakeComplete, game::comp_puzzle::kError})
      board->addEventListener(name, [this](const eng::Event& e) {
        events.push_back(e.name);
        // Keeps the latest time for a name; an event that comes twice overwrites the first time,
        // while `events` holds both entries.
        eventTimes[e.name] = k.now();
        return false;
      });
    return board;
  }
  // Waits out the delay and the scatter, with 40 ms to spare for frame rounding. Clearing the
  // audio log afterwards drops the scatter's "break", so sound counts in a test start from zero.
  void makeReady() {
    make();
    k.f.advance(PuzzleBoard::kScatterDelayMs + PuzzleBoard::kScatterMs + 40);
    ASSERT_TRUE(board->isReady());
    k.f.audioLog->clearLog();
  }
  std::shared_ptr<PuzzleLayer> piece(size_t i) const { return board->pieces().at(i); }
  // The content point at the middle of a piece's picture.
  static Point centre(const std::shared_ptr<PuzzleLayer>& p) {
    Point c{};
    // Half the size gives the middle because a piece's local origin is the top-left corner of its
    // picture.
    p->localToContent(p->pictureWidth / 2, p->pictureHeight / 2, c.x, c.y);
    return c;
  }
  void touch(TouchPhase phase, Point p, int id = 0) { k.e().touch(phase, p.x, p.y, id); }
  // Began on the piece, one move by (dx, dy) content units, and ended there unless told otherwise.
  Point drag(const std::shared_ptr<PuzzleLayer>& p, float dx, float dy, bool end = true) {
    // Both points are fixed before the first touch, since the piece moves under the finger and its
    // centre with it. The returned point is where the finger is, so a caller that passed false for
    // `end` can go on from there.
    const Point c = centre(p), to{c.x + dx, c.y + dy};
    touch(TouchPhase::Began, c);
    touch(TouchPhase::Moved, to);
    if (end) touch(TouchPhase::Ended, to);
    return to;
  }
  // Drags a piece onto its target in a few moves, as a child would.
  void solve(const std::shared_ptr<PuzzleLayer>& p) {
    // Piece positions are in board units and touches in content units, so the distance is
    // multiplied by the board's scale. It starts from the piece's present place, not from its
    // home.
    const float s = board->xScale;
    const float dx = (p->end_x - p->x) * s, dy = (p->end_y - p->y) * s;
    const Point c = centre(p);
    touch(TouchPhase::Began, c);
    // Each 17 ms step is a little longer than a frame of 1000/60 ms. For the first Bear piece the
    // way is (90, -140), so the fifth move is still (15, 23.3) short and the snap comes on the
    // sixth.
    for (int i = 1; i <= 6; ++i) {
      k.f.advance(17);
      touch(TouchPhase::Moved, {c.x + dx * i / 6, c.y + dy * i / 6});
    }
    touch(TouchPhase::Ended, {c.x + dx, c.y + dy});
  }
  void solveAll() {
    // Placed pieces stay in the list, so the loop visits them all although each solve takes one
    // out of play.
    for (const auto& p : board->pieces()) solve(p);
  }
  // Finds the effect's sound file in the game's table and counts plays by the file name without
  // folder or extension. A name that is not in the table gives 0, the same as a sound that was not
  // played.
  size_t played(const std::string& effect) const {
    for (const auto& [name, file] : game::globalEffects())
      if (name == effect) return k.countPlayed(fs::path(file).stem().string());
    return 0;
  }
  size_t count(const std::string& event) const {
    return static_cast<size_t>(std::count(events.begin(), events.end(), event));
  }

  // Declared first, so it is built before the board and destroyed after it: the board's objects
  // are released while the engine still exists.
  KitFixture k;
  std::shared_ptr<PuzzleBoard> board;
  std::vector<std::string> events;
  std::map<std::string, double> eventTimes;
};

TEST_F(Board, BuildsTheLayersByKindAndShowsThePictureAssembledOverTheSilhouette) {
  make();
  for (const auto& child : board->children()) EXPECT_NE(child->name, "Background");
  ASSERT_EQ(board->pieces().size(), 3u);
  EXPECT_EQ(board->piecesLeft(), 3);
  // Pieces start at their targets, in halves of the file's numbers, with a hidden shadow behind.
  EXPECT_FLOAT_EQ(piece(0)->x, 100);
  // Worked from the file: tx="200" ty="120" gives the target (100, 60), and x="20" y="400" gives
  // the home (10, 200).
  EXPECT_FLOAT_EQ(piece(0)->y, 60);
  EXPECT_FLOAT_EQ(piece(0)->start_x, 10);
  EXPECT_FLOAT_EQ(piece(0)->start_y, 200);
  EXPECT_EQ(piece(0)->shadow.image->alpha, 0);
  // The resting offset of a shadow is 1.5 units; a lifted piece's shadow moves further out and a
  // dropped one comes back to this value.
  EXPECT_FLOAT_EQ(piece(0)->shadow.image->x, 1.5f);
  ASSERT_NE(board->solution(), nullptr);
  EXPECT_EQ(board->solution()->alpha, 0);
  EXPECT_EQ(board->solution()->name, "Bear");
  EXPECT_FLOAT_EQ(board->getX(), 100);
  ASSERT_NE(board->silhouette(), nullptr);
  EXPECT_EQ(board->silhouette()->childCount(), 3u);  // multiply copy, white glow, dark picture
  EXPECT_EQ(board->silhouette()->img->blendMode, eng::BlendMode::Multiply);
  EXPECT_FLOAT_EQ(board->silhouette()->img->fill.a, 0.5f);

  // `shadow` "0" is a decoration: placed at half the odd 21, no shadow, never moved.
  const auto deco = std::find_if(board->fixedLayers().begin(), board->fixedLayers().end(),
                                 [](const auto& l) { return l->name == "Bear-deco"; });
  ASSERT_NE(deco, board->fixedLayers().end());
  EXPECT_FLOAT_EQ((*deco)->x, 10.5f);
  EXPECT_FLOAT_EQ((*deco)->y, 20);
  // One child is the picture alone; a shadow would make a second.
  EXPECT_EQ((*deco)->childCount(), 1u);
  EXPECT_EQ((*deco)->alpha, 1);

  // The times are written out here, 1000 ms of waiting and 750 ms of scatter, where makeReady uses
  // the board's constants; a changed constant therefore shows up in this test.
  k.f.advance(1000 + 750 + 40);
  EXPECT_EQ(played("break"), 1u);
  EXPECT_FLOAT_EQ(piece(0)->x, 10);
  EXPECT_FLOAT_EQ(piece(0)->y, 200);
  EXPECT_EQ(piece(0)->shadow.image->alpha, 1);
  EXPECT_FLOAT_EQ((*deco)->x, 10.5f);
  EXPECT_TRUE(board->isReady());
}

// A touch during the first second or the scatter moves nothing and reaches what lies below.
class RefusedTouch : public Board, public ::testing::WithParamInterface<double> {};

TEST_P(RefusedTouch, FallsThroughToWhatLiesBelow) {
  // Made before the board, so the board lies above it. It covers the whole 480 x 320 content area
  // and claims what reaches it, which makes a touch the board lets through countable.
  auto below = k.e().display().makeRect(k.view().get(), 240, 160, 480, 320);
  int belowTouches = 0;
  below->addTouchListener([&](const eng::TouchEvent& e) {
    belowTouches += e.phase == TouchPhase::Began;
    return true;
  });
  make();
  // The parameter is the game time of the touch, in milliseconds after the board was made.
  k.f.advance(GetParam());
  ASSERT_FALSE(board->isReady());
  const auto p = piece(0);
  // No frame runs between reading the position and checking it, so even in the middle of the
  // scatter a difference could come only from the drag.
  const float x0 = p->x, y0 = p->y;
  drag(p, 30, 30);
  EXPECT_EQ(belowTouches, 1);
  EXPECT_FLOAT_EQ(p->x, x0);
  EXPECT_FLOAT_EQ(p->y, y0);
  EXPECT_EQ(p->hasBegan, 0);

  k.f.advance(2000);
  ASSERT_TRUE(board->isReady());
  // The count staying at 1 is the check: the same rectangle would have seen a second began if the
  // ready board had not claimed it.
  drag(p, 1, 1);
  EXPECT_EQ(belowTouches, 1) << "a ready board claims the touch";
}

// The first three times fall in the waiting second, 980 just before its end; 1300 and 1700 fall in
// the scatter, which ends at 1750.
INSTANTIATE_TEST_SUITE_P(FirstSecondAndScatter, RefusedTouch,
                         ::testing::Values(20.0, 500.0, 980.0, 1300.0, 1700.0));

TEST_F(Board, ATapLiftsAndDropsTheShadowSilently) {
  makeReady();
  const auto p = piece(1);
  touch(TouchPhase::Began, centre(p));
  EXPECT_EQ(board->children().back(), p) << "a lifted piece comes to the front";
  // Long enough for the shadow to have moved out well beyond its resting 1.5.
  k.f.advance(300);
  EXPECT_GT(p->shadow.image->x, 4.5f);
  touch(TouchPhase::Ended, centre(p));
  k.f.advance(PuzzleBoard::kLiftMs + 20);
  EXPECT_FLOAT_EQ(p->shadow.image->x, 1.5f);
  EXPECT_FLOAT_EQ(p->shadow.image->y, 1.5f);
  EXPECT_FLOAT_EQ(p->x, p->start_x);
  EXPECT_FLOAT_EQ(p->y, p->start_y);
  // The log was cleared in makeReady, so an empty list means that neither the lift nor the drop
  // made a sound.
  EXPECT_TRUE(k.played().empty());
  EXPECT_EQ(k.e().input().focus(), nullptr);
}

// How far from home a piece is let go, in content units, and whether that is near enough to be set
// home without the "wrong" sound.
struct Release {
  float dx, dy;
  bool silent;
};

void PrintTo(const Release& r, std::ostream* os) {
  *os << "(" << r.dx << ", " << r.dy << ")";
}

class ReleaseNearHome : public Board, public ::testing::WithParamInterface<Release> {};

TEST_P(ReleaseNearHome, SetsHomeAtOnceWithinTenUnitsElseSpringsBackWithWrong) {
  makeReady();
  const Release r = GetParam();
  const auto p = piece(0);
  // The board is at scale 1 here, so content units and board units are the same and the offset can
  // be compared with the piece's position directly.
  drag(p, r.dx, r.dy);
  if (r.silent) {
    // Checked without advancing time: the piece is home within the touch, not after an animation.
    EXPECT_FLOAT_EQ(p->x, p->start_x);
    EXPECT_FLOAT_EQ(p->y, p->start_y);
    EXPECT_EQ(played("wrong"), 0u);
  } else {
    // The release leaves the piece where the finger left it; the spring starts from there on later
    // frames.
    EXPECT_FLOAT_EQ(p->x, p->start_x + r.dx);
    EXPECT_FLOAT_EQ(p->y, p->start_y + r.dy);
    EXPECT_EQ(played("wrong"), 1u);
    // The spring home takes 550 ms.
    k.f.advance(550 - 50);
    EXPECT_TRUE(p->transition && p->transition->isListed()) << "still springing home";
    // 500 + 70 = 570 ms, just past the 550 of the spring plus a frame.
    k.f.advance(70);
    EXPECT_FLOAT_EQ(p->x, p->start_x);
    EXPECT_FLOAT_EQ(p->y, p->start_y);
  }
  EXPECT_EQ(p->hasBegan, 0);
  EXPECT_EQ(k.e().input().focus(), nullptr);
  EXPECT_EQ(played("click"), 0u);
}

// The limit holds for each axis by itself: (9, 9) is about 12.7 units from home and still counts
// as near, while (-10, -9) does not because one axis has reached ten. Exactly ten is already
// outside.
INSTANTIATE_TEST_SUITE_P(Distances, ReleaseNearHome,
                         ::testing::Values(Release{9, 9, true}, Release{-9, 9, true}, Release{9, -9, true},
                                           Release{10, 0, false}, Release{0, 10, false},
                                           Release{-10, -9, false}, Release{60, 20, false}));

// Where the move ends relative to the piece's target, and whether the piece must be placed there.
struct Snap {
  float offX, offY;
  bool snaps;
};

void PrintTo(const Snap& s, std::ostream* os) {
  *os << "(" << s.offX << ", " << s.offY << ") from the target";
}

class SnapDuringMove : public Board, public ::testing::WithParamInterface<Snap> {};

TEST_P(SnapDuringMove, PlacesThePieceStrictlyWithinTenUnitsOfItsTarget) {
  makeReady();
  const Snap s = GetParam();
  const auto p = piece(0);
  // From home (10, 200) to target (100, 60) is (90, -140). With the offset (9.9, 9.9) the finger
  // moves (99.9, -130.1) and the piece comes to (109.9, 69.9), inside the limit. The finger stays
  // down, so a placement comes from the move and not from a release.
  const Point to = drag(p, p->end_x - p->start_x + s.offX, p->end_y - p->start_y + s.offY, false);
  if (s.snaps) {
    EXPECT_EQ(count("onPuzzlePiecePlaced"), 1u);
    // Compared exactly, unlike the dragged positions: a snap puts the target's own numbers in
    // place, with no rounding left over from the drag.
    EXPECT_EQ(p->x, p->end_x);
    EXPECT_EQ(p->y, p->end_y);
    EXPECT_EQ(p->shadow.image, nullptr);
    EXPECT_FALSE(p->hasTouchListeners());
    // Focus must be given up while the finger is still down; otherwise the rest of the gesture
    // would go on to the placed piece.
    EXPECT_EQ(k.e().input().focus(), nullptr);
    EXPECT_EQ(board->piecesLeft(), 2);
    EXPECT_EQ(played("click"), 1u);
    // The finger goes on moving and lifts: the placed piece stays.
    touch(TouchPhase::Moved, {to.x + 30, to.y + 25});
    touch(TouchPhase::Ended, {to.x + 30, to.y + 25});
    // Longer than the 550 ms spring, so a piece wrongly sent home would have left its target by
    // now.
    k.f.advance(600);
    EXPECT_EQ(p->x, p->end_x);
    EXPECT_EQ(p->y, p->end_y);
    EXPECT_EQ(played("wrong"), 0u);
    EXPECT_EQ(count("onPuzzlePiecePlaced"), 1u);
  } else {
    EXPECT_EQ(count("onPuzzlePiecePlaced"), 0u);
    EXPECT_FLOAT_EQ(p->x, p->end_x + s.offX);
    EXPECT_FLOAT_EQ(p->y, p->end_y + s.offY);
    // Just outside the limit nothing is settled yet: the piece is still held and follows the
    // finger.
    EXPECT_EQ(k.e().input().focus(), p);
    touch(TouchPhase::Ended, to);
    EXPECT_EQ(played("wrong"), 1u) << "a release by the target still goes home";
  }
}

// Again each axis is tested alone: (9.9, 9.9) is 14 units away in a straight line and snaps,
// whereas (10, 0) does not, and one axis at ten is enough to refuse (-9.9, 10).
INSTANTIATE_TEST_SUITE_P(Offsets, SnapDuringMove,
                         ::testing::Values(Snap{9.9f, 9.9f, true}, Snap{-9.9f, 9.9f, true},
                                           Snap{0, -9.9f, true}, Snap{10, 0, false}, Snap{0, -10, false},
                                           Snap{10, 10, false}, Snap{-9.9f, 10, false}));

TEST_F(Board, GrabbingAPieceGoingHomeStopsItWhereItIs) {
  makeReady();
  const auto p = piece(0);
  // Takes the piece from (10, 200) to (110, 200), far from both home and target, so the release
  // starts the spring.
  drag(p, 100, 0);
  k.f.advance(120);
  const float x1 = p->x, y1 = p->y;
  ASSERT_NE(x1, p->start_x);
  touch(TouchPhase::Began, centre(p));
  // Without a move the piece must stay put for 200 ms; a spring that was still running would carry
  // it on towards home, or fight the finger in the move that follows.
  k.f.advance(200);
  EXPECT_FLOAT_EQ(p->x, x1);
  EXPECT_FLOAT_EQ(p->y, y1);
  touch(TouchPhase::Moved, {centre(p).x + 5, centre(p).y + 4});
  EXPECT_FLOAT_EQ(p->x, x1 + 5);
  EXPECT_FLOAT_EQ(p->y, y1 + 4);
}

TEST_F(Board, TheLastPlacementClicksBurstsFadesInTheSolutionThenReportsCompletion) {
  makeReady();
  solve(piece(0));
  solve(piece(1));
  EXPECT_EQ(count("onPuzzlePiecePlaced"), 2u);
  // Drops the clicks of the first two pieces, so the one expected below belongs to the last.
  k.f.audioLog->clearLog();
  const size_t childrenBefore = board->childCount();

  bool piecesHiddenAtEvent = false;
  float solutionAlphaAtEvent = -1;
  // The state is copied inside the listener because it changes right afterwards: once the event is
  // over the solution gives way to the shake picture.
  board->addEventListener("onPuzzleComplete", [&](const eng::Event&) {
    solutionAlphaAtEvent = board->solution()->alpha;
    piecesHiddenAtEvent = std::none_of(board->pieces().begin(), board->pieces().end(),
                                       [](const auto& p) { return p->isVisible; });
    EXPECT_EQ(board->shakePicture(), nullptr) << "shakes come only after the listeners";
    return false;
  });
  solve(piece(2));
  // The last move places the piece and no frame runs after it, so this is the exact time of the
  // placement.
  const double placedAt = k.now();
  EXPECT_EQ(board->piecesLeft(), 0);
  EXPECT_EQ(played("click"), 1u);
  EXPECT_EQ(board->children().back(), board->solution()) << "the solution comes to the front to fade in";
  EXPECT_EQ(board->childCount(), childrenBefore + 1) << "one burst group";

  k.f.advance(120);
  // Puzzle layers are groups as well, so the kind alone does not tell the burst from them; the
  // cast rules the layers out.
  const auto burst = std::find_if(board->children().begin(), board->children().end(), [](const auto& c) {
    return c->kind() == eng::Kind::Group && !std::dynamic_pointer_cast<PuzzleLayer>(c);
  });
  ASSERT_NE(burst, board->children().end());
  EXPECT_EQ(std::static_pointer_cast<eng::Group>(*burst)->childCount(), 20u) << "ten ticks of two";
  EXPECT_GT(board->solution()->alpha, 0);
  EXPECT_LT(board->solution()->alpha, 1);
  EXPECT_EQ(count("onPuzzleComplete"), 0u);

  k.f.advance(400);
  ASSERT_EQ(count("onPuzzleComplete"), 1u);
  // The fade takes 400 ms and its end is noticed on a frame, so the event may come up to one frame
  // late, within the 20 ms allowed.
  EXPECT_GE(eventTimes["onPuzzleComplete"] - placedAt, 400);
  EXPECT_LT(eventTimes["onPuzzleComplete"] - placedAt, 400 + 20);
  EXPECT_FLOAT_EQ(solutionAlphaAtEvent, 1);
  EXPECT_TRUE(piecesHiddenAtEvent);
  ASSERT_NE(board->shakePicture(), nullptr);
  EXPECT_TRUE(board->solution()->isRemoved());
  // The shake picture's position is its centre: the corner (100, 60) plus half of 200 x 150 gives
  // (200, 135).
  EXPECT_FLOAT_EQ(board->shakePicture()->x, 100 + 100);
  EXPECT_FLOAT_EQ(board->shakePicture()->y, 60 + 75);
  EXPECT_FALSE(board->isShaking);
  // By now 940 ms have passed since the placement; the silhouette goes after the event, not with
  // it.
  k.f.advance(420);
  EXPECT_TRUE(board->silhouette()->isRemoved());
}

TEST_F(Board, TheBurstIsCentredOnTheFingerAtAnyScale) {
  make();
  board->setScale(0.7f);
  board->x = 40;
  board->y = 30;
  k.f.advance(1800);
  const auto p = piece(0);
  const Point c = centre(p);
  // At scale 0.7 the way of (90, -140) board units is (63, -98) on the screen; the test moves the
  // finger by that much.
  const float dx = (p->end_x - p->start_x) * 0.7f, dy = (p->end_y - p->start_y) * 0.7f;
  touch(TouchPhase::Began, c);
  touch(TouchPhase::Moved, {c.x + dx, c.y + dy});
  ASSERT_EQ(count("onPuzzlePiecePlaced"), 1u);
  k.f.advance(12);
  // Two pieces are still out, so the solution has not been brought forward and the burst is the
  // front child.
  const auto burst = std::static_pointer_cast<eng::Group>(board->children().back());
  ASSERT_GT(burst->childCount(), 0u);
  float fx = 0, fy = 0;
  burst->childAt(0)->localToContent(0, 0, fx, fy);
  // The first particles have barely left the point where they are shot from.
  EXPECT_NEAR(fx, c.x + dx, 3);
  EXPECT_NEAR(fy, c.y + dy, 3);
}

TEST_F(Board, ACancelledTouchSendsThePieceHomeAndFreesTheFocus) {
  makeReady();
  const auto p = piece(0);
  // Left far from home, so that the cancel has to act like a failed release, with sound and
  // spring, rather than set the piece down silently.
  const Point to = drag(p, 50, -20, false);
  touch(TouchPhase::Cancelled, to);
  EXPECT_EQ(p->hasBegan, 0);
  EXPECT_EQ(k.e().input().focus(), nullptr);
  EXPECT_EQ(played("wrong"), 1u);
  k.f.advance(550 + 20);
  EXPECT_FLOAT_EQ(p->x, p->start_x);
  EXPECT_FLOAT_EQ(p->shadow.image->x, 1.5f) << "the shadow is dropped too";
  // The next touch is followed as usual.
  drag(piece(1), 20, 0, false);
  EXPECT_FLOAT_EQ(piece(1)->x, piece(1)->start_x + 20);
}

TEST_F(Board, ASecondFingerIsIgnoredWhileAPieceIsHeld) {
  makeReady();
  const auto held = piece(0), other = piece(1);
  const Point c = centre(held);
  touch(TouchPhase::Began, c, 0);
  touch(TouchPhase::Began, centre(other), 1);
  touch(TouchPhase::Moved, {centre(other).x + 40, centre(other).y}, 1);
  EXPECT_FLOAT_EQ(other->x, other->start_x);
  EXPECT_EQ(other->hasBegan, 0);
  // Even a began that reaches the board straight is refused while the first piece is held.
  eng::TouchEvent second;
  second.phase = TouchPhase::Began;
  second.id = 1;
  // True although the touch is ignored: the board claims it, so it does not fall through to what
  // lies below.
  EXPECT_TRUE(board->onPieceTouch(other, second));
  EXPECT_EQ(other->hasBegan, 0);
  EXPECT_EQ(k.e().input().focus(), held);
  touch(TouchPhase::Moved, {c.x + 20, c.y}, 0);
  EXPECT_FLOAT_EQ(held->x, held->start_x + 20);
}

TEST_F(Board, BoundsCoverTheScatteredAreaAndEachCallLeavesOneHiddenRectangle) {
  make();
  // The hidden rectangles are added just when this flag is set, as the end of the test shows by
  // clearing it.
  ASSERT_TRUE(k.g().has_ads);
  const size_t before = board->childCount();
  // Left edges of pieces scattered left, right edges of those scattered right; tops and bottoms alike.
  const game::PuzzleBounds b = board->getBounds();
  // Taken from the homes, although the pieces still sit on their targets: left 10 from the first
  // piece, top 10 from the third, right 380 + 40 = 420 from the third and bottom 210 + 30 = 240
  // from the second.
  EXPECT_FLOAT_EQ(b.x, 10);
  EXPECT_FLOAT_EQ(b.y, 10);
  EXPECT_FLOAT_EQ(b.w, 420 - 10);
  EXPECT_FLOAT_EQ(b.h, 240 - 10);
  const game::PuzzleBounds again = board->getBounds();
  EXPECT_FLOAT_EQ(again.x, b.x);
  EXPECT_FLOAT_EQ(again.w, b.w);
  EXPECT_FLOAT_EQ(again.h, b.h);
  ASSERT_EQ(board->childCount(), before + 2);
  for (size_t i = before; i < before + 2; ++i) {
    const auto r = board->childAt(i);
    EXPECT_EQ(r->kind(), eng::Kind::Rect);
    EXPECT_FALSE(r->isVisible);
    EXPECT_FLOAT_EQ(r->x, 10);
    EXPECT_FLOAT_EQ(r->width(), 410);
    EXPECT_FLOAT_EQ(r->height(), 230);
  }
  // The board's own box now reaches the bottom-right of the scattered area before the scatter.
  EXPECT_GE(board->localBounds().yMax, 240);
  EXPECT_GE(board->localBounds().xMax, 420);
  // The rectangles take no touches: a touch on empty board falls through.
  int below = 0;
  // Made after the board, so it would lie on top of it until toBack moves it underneath.
  auto under = k.e().display().makeRect(k.view().get(), 240, 160, 480, 320);
  under->toBack();
  under->addTouchListener([&](const eng::TouchEvent&) { return ++below, true; });
  k.f.tap(400, 250);
  // Two, because the listener counts every phase and a tap is a began and an ended.
  EXPECT_EQ(below, 2);

  k.g().has_ads = false;
  board->getBounds();
  EXPECT_EQ(board->childCount(), before + 2);
}

// A board scale and a drag much longer than the screen, so that the clamp decides where the piece
// stops.
struct Limit {
  float scale;
  float dx, dy;
};

void PrintTo(const Limit& l, std::ostream* os) {
  *os << "scale " << l.scale << " by (" << l.dx << ", " << l.dy << ")";
}

class DragLimits : public Board, public ::testing::WithParamInterface<Limit> {};

TEST_P(DragLimits, KeepTheWholeScreenInReachAtAnyScale) {
  const Limit l = GetParam();
  make();
  board->setScale(l.scale);
  board->x = 30;
  board->y = 20;
  k.f.advance(1800);
  const auto p = piece(0);
  // Kept down: a release would send the piece home and hide the limit.
  drag(p, l.dx, l.dy, false);
  const float s = l.scale, W = 480, H = 320, w = 40, h = 30, bx = 30, by = 20;
  // The limits are set on the screen and turned into board units by taking off the board's offset
  // and dividing by its scale. At 0.7, to the right: (480 - 30) / 0.7 = 642.9. To the left: -30 /
  // 0.7 - 40 / 1.4 = -71.4, which is 30 - 50 = -20 on the screen, half of the unscaled 40.
  const float wantX = l.dx < 0 ? -bx / s - w / (2 * s) : (W - bx) / s;
  const float wantY = l.dy < 0 ? -by / s - h / (2 * s) : (H - by) / s;
  EXPECT_NEAR(p->x, wantX, 1e-3);
  EXPECT_NEAR(p->y, wantY, 1e-3);
  float cx = 0, cy = 0;
  p->localToContent(0, 0, cx, cy);
  // The corner reaches the right and bottom edges, and goes half a picture past the left one.
  EXPECT_NEAR(cx, l.dx > 0 ? W : -w / 2, 1e-3);
  if (l.dy > 0) {
    EXPECT_NEAR(cy, H, 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, DragLimits,
                         ::testing::Values(Limit{0.7f, 2000, 2000}, Limit{0.7f, -2000, -2000},
                                           Limit{0.7f, 2000, -2000}, Limit{1, 2000, 2000},
                                           Limit{1, -2000, -2000}, Limit{1, -2000, 2000}));

// A broken puzzle and a part of the message it must give; the same text is looked for on the
// console and in loadError.
struct BadLayout {
  const char* animal;
  const char* fault;
};

void PrintTo(const BadLayout& b, std::ostream* os) {
  *os << b.animal;
}

class BadInput : public Board, public ::testing::WithParamInterface<BadLayout> {};

TEST_P(BadInput, GivesAConsoleLineAndAnErrorEventAndAnEmptyBoard) {
  const BadLayout bad = GetParam();
  make(bad.animal);
  const std::string file = kPuzzles + bad.animal + "/" + bad.animal + ".xml";
  EXPECT_TRUE(k.e().console().contains("comp_puzzle: " + file + ": ")) << file;
  EXPECT_TRUE(k.e().console().contains(bad.fault)) << bad.fault;
  // The fault is known as soon as construct returns, before the error event has been sent.
  ASSERT_TRUE(board->loadError().has_value());
  EXPECT_NE(board->loadError()->find(bad.fault), std::string::npos);
  EXPECT_EQ(board->childCount(), 0u);
  EXPECT_TRUE(board->pieces().empty());
  // A failed load still gives a board, empty but attached to the view, so callers need not handle
  // null.
  EXPECT_EQ(board->parent(), k.view().get());

  std::string reported;
  // Added after construct and still called, because the event goes out on a later frame.
  board->addEventListener(game::comp_puzzle::kError, [&](const eng::Event& e) {
    reported = e["filename"].toString();
    return false;
  });
  k.f.advance(20);
  EXPECT_EQ(count(game::comp_puzzle::kError), 1u);
  EXPECT_EQ(reported, file);
  k.f.advance(2000);
  EXPECT_EQ(played("break"), 0u);
  EXPECT_FALSE(board->isReady());
  // Both must be harmless on a board without pieces, solution or shake picture.
  board->getBounds();
  board->shakeSolution();
  EXPECT_EQ(count("onShakeComplete"), 0u);
}

// The layouts are numbered in the test names because GoogleTest accepts just letters, digits and
// underscores there, and one animal contains dots and slashes. "Unicorn" has good files, so its
// refusal rests on the name alone.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BadInput,
    ::testing::Values(BadLayout{"Bat", "the layout file is missing"}, BadLayout{"Snake", "has no picture"},
                      BadLayout{"Monkey", "no piece"}, BadLayout{"Skunk", "no solution layer"},
                      BadLayout{"Frog", "no silhouette layer"}, BadLayout{"Deer", "non-numeric tx 'abc'"},
                      BadLayout{"Koala", "out-of-range x '1e60'"}, BadLayout{"Iguana", "has no x"},
                      BadLayout{"Nightingale", "not well-formed"},
                      BadLayout{"Unicorn", "not one of the puzzle animals"},
                      BadLayout{"../Puzzles/Bear", "not one of the puzzle animals"}),
    [](const auto& info) { return "layout" + std::to_string(info.index); });

// A picture cut short passes the layout's check (its header reads) but does not decode: the board says
// so once its check is done, empties itself and reports the fault, so no piece is missing from play.
TEST_F(Board, APictureThatDoesNotDecodeEndsTheBoardAsAMissingOneDoes) {
  for (const char* animal : {"Quail", "Owl"}) {
    // Cleared for each animal, so that a count of 1 and the console line belong to the present
    // board.
    events.clear();
    k.e().console().clear();
    make(animal);
    EXPECT_FALSE(board->loadError().has_value()) << "the header reads: the board shows at first";
    // The deadline is in real time, unlike the rest of the test. The loop pairs 16 ms of game time
    // with a 2 ms sleep to let work outside the game clock finish, and after ten seconds it gives
    // up and lets the count below fail.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (count(game::comp_puzzle::kError) == 0 && std::chrono::steady_clock::now() < deadline) {
      k.f.advance(16);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(count(game::comp_puzzle::kError), 1u) << animal;
    EXPECT_TRUE(k.e().console().contains("is a damaged PNG (")) << animal;
    EXPECT_EQ(board->childCount(), 0u) << animal;
    // Runs past the time of the scatter: the emptied board must neither play "break" nor report
    // its fault again.
    k.f.advance(2000);
    EXPECT_EQ(count(game::comp_puzzle::kError), 1u) << animal;
    EXPECT_EQ(played("break"), 0u) << animal;
    // The next make puts another board in the same view, so this one is taken out first.
    board->removeSelf();
  }
  // A whole board is never ended by its check.
  events.clear();
  make("Bear");
  // 50 x 16 = 800 ms of game time, still inside the waiting second, with at least 100 ms of real
  // time for the check.
  for (int i = 0; i < 50; ++i) {
    k.f.advance(16);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(count(game::comp_puzzle::kError), 0u);
  EXPECT_GT(board->childCount(), 0u);
}

// Shakes.

class Shakes : public Board {
 protected:
  // Solves the puzzle and waits out the 400 ms fade, after which the shake picture exists.
  // Clearing the events lets the tests count shake endings from zero.
  void complete() {
    makeReady();
    solveAll();
    k.f.advance(500);
    ASSERT_NE(board->shakePicture(), nullptr);
    events.clear();
  }
};

TEST_F(Shakes, DoNothingBeforeCompletionOrWhileAnotherRuns) {
  makeReady();
  board->shake1();
  board->shakeSolution();
  EXPECT_FALSE(board->isShaking);
  solveAll();
  k.f.advance(500);
  events.clear();
  board->shake1();
  EXPECT_TRUE(board->isShaking);
  // The first shake lasts 2000 ms, so the three calls after this come in the middle of it; 500 +
  // 1600 then takes it just past its end.
  k.f.advance(500);
  board->shake2();
  board->shakeSolution();
  board->shakeSolutionLite();
  k.f.advance(1600);
  EXPECT_EQ(count("onShakeComplete"), 1u);
  EXPECT_FALSE(board->isShaking);
  // Longer than the longest shake, 7550 ms, so one that had been queued instead of refused would
  // have ended by now.
  k.f.advance(8000);
  EXPECT_EQ(count("onShakeComplete"), 1u) << "the refused shakes never end";
}

// One shake with its length and its number of steps; the steps set how much lateness is allowed.
// The method is called through board.get() because shared_ptr has no ->* operator.
struct ShakeCase {
  const char* name;
  void (PuzzleBoard::*shake)();
  double totalMs;
  int steps;
};

void PrintTo(const ShakeCase& c, std::ostream* os) {
  *os << c.name;
}

class EachShake : public Shakes, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(EachShake, LastsItsTotalAndEndsWhereItBegan) {
  complete();
  const ShakeCase c = GetParam();
  const auto pic = board->shakePicture();
  const float x0 = pic->x, y0 = pic->y;
  const double start = k.now();
  (board.get()->*c.shake)();
  ASSERT_TRUE(board->isShaking);
  k.f.advance(c.totalMs * 0.6);
  EXPECT_TRUE(board->isShaking);
  const bool moved = pic->x != x0 || pic->y != y0 || pic->rotation != 0 || pic->xScale != 1;
  EXPECT_TRUE(moved) << "the picture is moving";
  EXPECT_EQ(count("onShakeComplete"), 0u);
  // Adds the remaining time and one 17 ms frame for each step and one more: for the wobble 1200 +
  // 800 + 6 x 17 = 2102 ms.
  k.f.advance(c.totalMs * 0.4 + (c.steps + 1) * 17);
  ASSERT_EQ(count("onShakeComplete"), 1u);
  const double took = eventTimes["onShakeComplete"] - start;
  EXPECT_GE(took, c.totalMs);
  // Each step begins on the frame the one before it ends.
  EXPECT_LE(took, c.totalMs + (c.steps + 1) * 1000.0 / 60);
  EXPECT_FALSE(board->isShaking);
  // The picture must come back to its place, size and angle; otherwise repeated shakes would add
  // up and carry it away.
  EXPECT_NEAR(pic->x, x0, 1e-3);
  EXPECT_NEAR(pic->y, y0, 1e-3);
  EXPECT_NEAR(pic->xScale, 1, 1e-6);
  EXPECT_NEAR(pic->yScale, 1, 1e-6);
  EXPECT_NEAR(pic->rotation, 0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(All, EachShake,
                         ::testing::Values(ShakeCase{"wobble", &PuzzleBoard::shake1, 2000, 5},
                                           ShakeCase{"hop", &PuzzleBoard::shake2, 2925, 7},
                                           ShakeCase{"swing", &PuzzleBoard::shake3, 1205, 9},
                                           ShakeCase{"flyUp", &PuzzleBoard::shake4, 7550, 6},
                                           ShakeCase{"spin", &PuzzleBoard::shake5, 1500, 1},
                                           ShakeCase{"toss", &PuzzleBoard::shake6, 2950, 2},
                                           ShakeCase{"drop", &PuzzleBoard::shake7, 5510, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shakes, TheRandomChoicesEachEndInOneEvent) {
  complete();
  for (int i = 0; i < 12; ++i) {
    // Odd rounds take the full choice and even ones the lite; 8000 ms outlasts the longest shake,
    // whichever is picked.
    i % 2 ? board->shakeSolution() : board->shakeSolutionLite();
    ASSERT_TRUE(board->isShaking);
    k.f.advance(8000);
    ASSERT_FALSE(board->isShaking);
    // The events are not cleared between rounds, so the count grows by exactly one each time.
    EXPECT_EQ(count("onShakeComplete"), static_cast<size_t>(i + 1));
  }
}

TEST_F(Board, RemovedMidPlayLeavesNothingRunningThatTouchesIt) {
  makeReady();
  const auto p = piece(0);
  drag(p, 100, 0);  // springing home
  solve(piece(1));  // burst running
  board->removeSelf();
  // Runs well past the 550 ms spring and the burst; a timer or transition still tied to the
  // removed board would act during this time.
  k.f.advance(3000);
  EXPECT_TRUE(p->isRemoved());
  EXPECT_EQ(k.e().input().focus(), nullptr);
}

// The real puzzle, solved through the touch screen at two screen sizes.

struct ScreenSize {
  int w, h;
};

// Stands apart from Board: it needs the game's real pictures and a screen size of its own, so it
// sets up a fixture with a renderer.
class PlayRealPuzzle : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(PlayRealPuzzle, SolvedByDraggingEveryPieceAndCaptured) {
  const ScreenSize sz = GetParam();
  game::test::GameOptions o;
  o.pixelWidth = sz.w;
  o.pixelHeight = sz.h;
  game::test::GameFixture f(o);
  f.start();
  auto gl = f.offscreenRenderer();
  if (!gl) GTEST_SKIP() << "no GL ES 3 context";
  // The pointer is taken before ownership moves to the engine; it stays good as long as the engine
  // keeps this renderer.
  eng::GlRenderer* renderer = gl.get();
  f.engine->setRenderer(std::move(gl));
  f.engine->scenes().registerScene("play-test", [] { return std::make_unique<game::test::KitScene>(); });
  eng::SceneOptions so;
  // No transition time, so a short advance is enough before the scene's view is used.
  so.timeMs = 0;
  f.engine->scenes().gotoScene("play-test", so);
  f.advance(20);
  auto view = f.engine->scenes().scene("play-test")->view();

  auto& g = *f.g;
  const float W = f.engine->screen().actualWidth(), H = f.engine->screen().actualHeight();
  auto bg = f.engine->display().makeImage(view.get(), "Assets/Images/background-jungle.jpg", W + 50, H + 30);
  ASSERT_NE(bg, nullptr);
  bg->x = W / 2;
  bg->y = H / 2;
  auto board = game::comp_puzzle::construct(g, g.getAnimalTheme("Bear"), "Bear", view.get());
  // The message is evaluated only if the check fails, so the optional is not read while it is
  // empty.
  ASSERT_FALSE(board->loadError()) << *board->loadError();
  // Placed as the puzzle scene places it.
  const game::PuzzleBounds b = board->getBounds();
  // Read after getBounds on purpose: with `has_ads` set, that call adds a hidden rectangle which
  // stretches the board's box over the scattered area, and the height then includes it.
  const float hb = board->height();
  const float s = g.aspect == "wi" ? (H - 50) / hb : std::min((H - 50) / hb, 1.05f);
  board->setScale(s);
  // Centres the scattered area rather than the board's origin. With a width of 480, b.x = 10, b.w
  // = 410 and scale 1 it gives 35 - 10 = 25, so the area runs from 35 to 445, leaving 35 on both
  // sides.
  board->x = (W - b.w * s) / 2 - b.x * s;
  board->y =
      (g.aspect == "wi" || !(hb + 30 < H - 50) ? H - b.h * s - b.y * s : (H - b.h * s) / 1.2f - b.y * s) - 15;
  int complete = 0;
  board->addEventListener("onPuzzleComplete", [&](const eng::Event&) { return ++complete, false; });

  const std::string tag = std::to_string(sz.w) + "x" + std::to_string(sz.h);
  const std::string out = std::string(TEST_OUTPUT) + "/puzzle";
  fs::create_directories(out);
  auto capture = [&](const std::string& stage) {
    // Drawn afresh for each capture, so the picture shows the state at this moment and not that of
    // an earlier render.
    renderer->render(f.engine->stage(), f.engine->screen(), f.engine->config().backgroundColor);
    EXPECT_TRUE(renderer->capturePng(out + "/bear-" + tag + "-" + stage + ".png"));
  };
  // Half of the waiting second, when the pieces still sit on their targets.
  f.advance(500);
  capture("assembled");
  // 1900 ms in all, past the 1750 at which the scatter ends.
  f.advance(1400);
  ASSERT_TRUE(board->isReady());
  capture("scattered");

  const auto pieces = board->pieces();
  for (size_t i = 0; i < pieces.size(); ++i) {
    const auto& p = pieces[i];
    float cx = 0, cy = 0, tx = 0, ty = 0;
    p->localToContent(p->pictureWidth / 2, p->pictureHeight / 2, cx, cy);
    // Goes through the board's own transform, so scale and offset are included and the finger's
    // path needs no further conversion.
    board->localToContent(p->end_x + p->pictureWidth / 2, p->end_y + p->pictureHeight / 2, tx, ty);
    f.engine->touch(TouchPhase::Began, cx, cy);
    for (int step = 1; step <= 12; ++step) {
      f.advance(17);
      f.engine->touch(TouchPhase::Moved, cx + (tx - cx) * step / 12, cy + (ty - cy) * step / 12);
      if (i == 0 && step == 6) {
        // The finger rests halfway on the first piece, giving the shadow time to move out before
        // the capture.
        f.advance(400);
        capture("lifted");  // the held piece's shadow has dropped away from it
      }
    }
    f.engine->touch(TouchPhase::Ended, tx, ty);
    // Exact equality shows that the piece snapped; a dragged position would carry rounding from
    // the scale.
    EXPECT_EQ(p->x, p->end_x) << p->name;
    EXPECT_EQ(board->piecesLeft(), static_cast<int>(pieces.size() - i - 1));
    f.advance(100);
    // Integer division rounds down: with nine pieces this would be after the fourth.
    if (i + 1 == pieces.size() / 2) capture("half");
  }
  // Covers the 400 ms fade and the removal of the silhouette after it, so the last picture shows
  // the finished state.
  f.advance(1000);
  EXPECT_EQ(complete, 1);
  capture("solved");
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayRealPuzzle,
                         ::testing::Values(ScreenSize{960, 640}, ScreenSize{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
