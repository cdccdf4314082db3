// The layout editor on the generated Parrot folder: the printed lines read back as the same layout (and,
// after a drag, as a board whose homes are the dropped places), the first second, the screen edges, the
// fixed layers and the back button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "KitFixture.h"
#include "engine/core/Console.h"
#include "engine/io/Xml.h"
#include "game/comp_puzzle.h"
#include "game/comp_puzzle_edit.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using eng::TouchPhase;
using game::PuzzleEditor;
using game::test::KitFixture;

// Drives the layout editor as a player would: the constructor builds it in the game's view, tests
// move time and touches through k, and results are read from the piece positions and the console.
// The print button's output is the link back to the layout format, so readBack and original give
// both sides of a comparison as XML elements.
class Editor : public ::testing::Test {
 protected:
  Editor() : k(game::test::GameFixture::defaultRes()) {
    // Clearing before the editor is built drops the start-up messages, so the console holds what
    // came from its construction onwards.
    k.e().console().clear();
    editor = game::comp_puzzle_edit::construct(k.g(), "Jungle", "Bear", k.view().get());
  }
  // The last printed block's lines, without its empty first line.
  std::vector<std::string> printedBlock() {
    // The whole block is one console entry holding several lines, so the last entry is split at
    // its newlines. An empty console gives an empty list.
    const auto& lines = k.e().console().lines();
    if (lines.empty()) return {};
    std::vector<std::string> out;
    std::istringstream in(lines.back());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "") << "the block opens with an empty line";
    while (std::getline(in, line)) out.push_back(line);
    return out;
  }
  std::vector<eng::XmlElement> readBack() {
    // The printed lines have no root element of their own, so they are joined inside a layout
    // element before parsing. If parsing fails, the test is marked failed and an empty list comes
    // back, which spares callers an empty optional.
    std::string text = "<layout>";
    for (const auto& l : printedBlock()) text += l;
    const auto root = eng::xml::parse(k.e().console(), text + "</layout>");
    EXPECT_TRUE(root.has_value());
    return root ? root->children : std::vector<eng::XmlElement>{};
  }
  eng::XmlElement original() {
    const auto root = eng::xml::parseFile(
        k.e().console(), k.e().files().path(game::comp_puzzle_edit::layoutFile(), eng::Dir::Resource));
    EXPECT_TRUE(root.has_value());
    return root.value_or(eng::XmlElement{});
  }
  void pressPrint() { k.f.tap(5, 5); }  // the button's corner that no layer covers
  // A point of the piece's picture where a touch reaches the piece itself, not a neighbour over it.
  std::pair<float, float> grabPoint(const std::shared_ptr<game::PuzzleLayer>& p) {
    // Tries a 5 by 5 grid of points, from the picture's middle (0.5) towards its local origin in
    // steps of 0.1. At each point the first hit that has touch listeners, or is the piece itself,
    // decides; layers without listeners are skipped. If no point is free, the test is marked
    // failed but goes on with 0, 0.
    for (float fy = 0.5f; fy > 0.05f; fy -= 0.1f)
      for (float fx = 0.5f; fx > 0.05f; fx -= 0.1f) {
        float cx = 0, cy = 0;
        p->localToContent(p->pictureWidth * fx, p->pictureHeight * fy, cx, cy);
        for (const auto& hit : k.f.engine->stage().hitTest(cx, cy)) {
          if (!hit->hasTouchListeners() && hit != p) continue;
          if (hit == p) return {cx, cy};
          break;
        }
      }
    ADD_FAILURE() << "no free point on " << p->name;
    return {0, 0};
  }
  // No frame passes between the three touches, so the piece's position can be checked right after
  // the call. Tests expect the piece to move by dx and dy, wherever it was grabbed.
  void drag(const std::shared_ptr<game::PuzzleLayer>& p, float dx, float dy) {
    const auto [cx, cy] = grabPoint(p);
    k.e().touch(TouchPhase::Began, cx, cy);
    k.e().touch(TouchPhase::Moved, cx + dx, cy + dy);
    k.e().touch(TouchPhase::Ended, cx + dx, cy + dy);
  }

  // Members are destroyed in reverse order of declaration, so this has to stay above k.
  std::vector<std::string> sceneLog;  // outlives the game, whose scenes write to it on the way out
  KitFixture k;
  std::shared_ptr<PuzzleEditor> editor;
};

TEST_F(Editor, PrintsPieceNamesThenLinesThatReadBackAsTheSameLayout) {
  ASSERT_EQ(editor->pieces().size(), 8u);
  pressPrint();
  const auto& lines = k.e().console().lines();
  // Eight names and one entry for the block make nine. The check also keeps the unsigned
  // subtraction below from wrapping round.
  ASSERT_GE(lines.size(), 9u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(lines[lines.size() - 9 + i], editor->pieces()[i].layer->name);

  const auto printed = readBack();
  const eng::XmlElement file = original();
  // These pointers refer to elements inside file, so file has to stay alive and unchanged while
  // they are used.
  std::vector<const eng::XmlElement*> pieces;
  for (const auto& l : file.children)
    if (!l.attribute("solution") && !l.attribute("shadow")) pieces.push_back(&l);
  ASSERT_EQ(printed.size(), pieces.size()) << "only pieces are printed";
  for (size_t i = 0; i < printed.size(); ++i) {
    const auto& in = *pieces[i];
    const auto& out = printed[i];
    EXPECT_EQ(out.attribute("name"), in.attribute("name"));
    // Not moved: the home is the place in the picture, both as the file wrote it.
    EXPECT_EQ(out.attribute("x"), in.attribute("x"));
    EXPECT_EQ(out.attribute("y"), in.attribute("y"));
    EXPECT_EQ(out.attribute("tx"), in.attribute("x"));
    EXPECT_EQ(out.attribute("ty"), in.attribute("y"));
  }
  EXPECT_EQ(printedBlock().front(), "<layer name='Parrot-p01' x='40' y='40' tx='40' ty='40' />");
}

TEST_F(Editor, ADraggedPiecePrintsItsDropAsTheHomeOfABoard) {
  // The first second, the shadows' 750 ms fade and 40 ms of slack: the pieces take touches by
  // then.
  k.f.advance(1000 + 750 + 40);
  const auto p = editor->pieces()[2].layer;
  const float x0 = p->x, y0 = p->y;
  drag(p, 30.5f, -12);
  EXPECT_FLOAT_EQ(p->x, x0 + 30.5f);
  EXPECT_FLOAT_EQ(p->y, y0 - 12);
  pressPrint();
  const auto lines = printedBlock();
  ASSERT_EQ(lines.size(), 8u);
  // Layout numbers are twice the game's coordinates. The piece starts at 20, 76 and drops at 50.5,
  // 64, which prints as x 101 and y 128, while tx and ty keep the original place, 40 and 152.
  const std::string px = game::comp_puzzle_edit::formatNumber(2 * (x0 + 30.5));
  const std::string py = game::comp_puzzle_edit::formatNumber(2 * (y0 - 12));
  EXPECT_EQ(lines[2], "<layer name='Parrot-p03' x='" + px + "' y='" + py + "' tx='40' ty='152' />");
  EXPECT_EQ(px, "101");
  EXPECT_EQ(py, "128");

  // The printed lines with the folder's fixed layers make a layout the board plays.
  const fs::path tree = fs::temp_directory_path() / ("edit-res-" + std::to_string(::getpid()));
  // A folder left under the same process id would make the copy fail, since existing files are not
  // overwritten.
  fs::remove_all(tree);
  fs::copy(game::test::kitResourceTree(), tree, fs::copy_options::recursive);
  const fs::path from = fs::path(k.e().files().root(eng::Dir::Resource)) / game::comp_puzzle_edit::folder();
  const fs::path to = tree / "Assets/Images/Puzzles/Puzzles/Parrot";
  fs::create_directories(to);
  // Pictures alone are copied, because the folder's layout is written anew below.
  for (const auto& f : fs::directory_iterator(from))
    if (f.path().extension() == ".png") fs::copy(f.path(), to / f.path().filename());
  // The editor prints just the pieces, so the shadow and solution layers are added by hand. The
  // stream is a temporary that closes at the end of this statement, so the file is complete before
  // the second game reads it.
  std::ofstream(to / "Parrot.xml") << "<layout><layer name='Parrot-shadow' x='40' y='40' shadow='1'/>"
                                      "<layer name='Parrot' x='40' y='40' solution='1'/>"
                                   <<
      [&] {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
      }() << "</layout>";
  KitFixture other(tree.string());
  other.g().ganimals.push_back("Parrot");
  auto board = game::comp_puzzle::construct(other.g(), "grassland", "Parrot", other.view().get());
  ASSERT_FALSE(board->loadError()) << *board->loadError();
  ASSERT_EQ(board->pieces().size(), 8u);
  const auto& bp = board->pieces()[2];
  // The board takes x and y as the piece's start and tx and ty as its end, halved again: 40 and
  // 152 become 20 and 76.
  EXPECT_FLOAT_EQ(bp->start_x, x0 + 30.5f);
  EXPECT_FLOAT_EQ(bp->start_y, y0 - 12);
  EXPECT_FLOAT_EQ(bp->end_x, 20);
  EXPECT_FLOAT_EQ(bp->end_y, 76);
  // A piece that was not dragged printed the same numbers for both places, so it starts where it
  // ends.
  EXPECT_FLOAT_EQ(board->pieces()[0]->start_x, board->pieces()[0]->end_x);
  fs::remove_all(tree);
}

TEST_F(Editor, PiecesWaitTheFirstSecondThenShowTheirShadows) {
  const auto p = editor->pieces()[0].layer;
  ASSERT_NE(p->shadow.image, nullptr);
  EXPECT_EQ(p->shadow.image->alpha, 0);
  k.f.advance(900);
  EXPECT_FALSE(editor->isDraggable());
  const float x0 = p->x;
  // At 900 ms the wait is still running, so this drag must leave the piece alone.
  drag(p, 40, 40);
  EXPECT_FLOAT_EQ(p->x, x0);
  // This reaches 1375 ms, halfway through the fade, so the shadow's alpha lies strictly between 0
  // and 1. Dragging is already allowed by then.
  k.f.advance(100 + 375);
  EXPECT_TRUE(editor->isDraggable());
  EXPECT_GT(p->shadow.image->alpha, 0);
  EXPECT_LT(p->shadow.image->alpha, 1);
  k.f.advance(400);
  EXPECT_EQ(p->shadow.image->alpha, 1);
  EXPECT_FLOAT_EQ(p->x, x0) << "the pieces stay where they are";
  drag(p, 40, 40);
  EXPECT_FLOAT_EQ(p->x, x0 + 40);
}

// A drag distance with the outcome expected on each axis. For -2000, 10, -1, 0 the piece stops at
// x 0 and moves down freely by 10.
struct Edge {
  float dx, dy;
  int edgeX, edgeY;  // -1 the top or left edge, 1 the bottom or right one, 0 moved freely
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Edge. It makes a failing case readable by its distances.
void PrintTo(const Edge& e, std::ostream* os) {
  *os << "(" << e.dx << ", " << e.dy << ")";
}

// WithParamInterface is not itself a test class, so it can be added to the existing fixture
// without a second Test base.
class EditorEdges : public Editor, public ::testing::WithParamInterface<Edge> {};

TEST_P(EditorEdges, StopTheCornerOnTheViewableArea) {
  k.f.advance(1800);
  const Edge e = GetParam();
  const auto p = editor->pieces()[4].layer;
  const float W = k.e().screen().viewableWidth(), H = k.e().screen().viewableHeight();
  const float x0 = p->x, y0 = p->y;
  drag(p, e.dx, e.dy);
  // The limit applies to the piece's own position, not its far side: at the right edge x becomes W
  // itself, not W less the picture's width.
  EXPECT_FLOAT_EQ(p->x, e.edgeX < 0 ? 0 : e.edgeX > 0 ? W : x0 + e.dx);
  EXPECT_FLOAT_EQ(p->y, e.edgeY < 0 ? 0 : e.edgeY > 0 ? H : y0 + e.dy);
  // The touch focus must be released even when the finger ended far outside the screen.
  EXPECT_EQ(k.e().input().focus(), nullptr);
  k.f.advance(800);
  EXPECT_FLOAT_EQ(p->shadow.image->x, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Drags, EditorEdges,
                         ::testing::Values(Edge{-2000, 10, -1, 0}, Edge{10, -2000, 0, -1},
                                           Edge{2000, 3000, 1, 1}, Edge{-2000, 2000, -1, 1},
                                           Edge{25, 15, 0, 0}));

TEST_F(Editor, FixedLayersNeverMoveAndTheSolutionIsHidden) {
  ASSERT_EQ(editor->fixedLayers().size(), 2u);
  for (const auto& l : editor->fixedLayers()) {
    EXPECT_FALSE(l->hasTouchListeners());
    // The layout's 40 becomes 20 in the game's coordinates.
    EXPECT_FLOAT_EQ(l->x, 20);
    EXPECT_FLOAT_EQ(l->y, 20);
  }
  EXPECT_FLOAT_EQ(editor->getX(), 20);
  EXPECT_EQ(editor->fixedLayers()[1]->alpha, 0);
  EXPECT_EQ(editor->fixedLayers()[0]->childCount(), 3u);
  const game::PuzzleBounds b = editor->getBounds();
  EXPECT_EQ(b.w, 200);
  EXPECT_EQ(b.h, 200);
  // Above its two buttons.
  EXPECT_EQ(k.view()->children().back(), editor);
}

// The touches are written out because drag finishes with Ended. A cancelled touch must keep the 25
// already moved and not send the piece back.
TEST_F(Editor, ACancelledDragDropsThePieceWhereItIs) {
  k.f.advance(1800);
  const auto p = editor->pieces()[1].layer;
  const auto [cx, cy] = grabPoint(p);
  const float x0 = p->x;
  k.e().touch(TouchPhase::Began, cx, cy);
  k.e().touch(TouchPhase::Moved, cx + 25, cy);
  k.e().touch(TouchPhase::Cancelled, cx + 25, cy);
  // Checked before a frame passes, so the cancel itself has to clear the drag state.
  EXPECT_EQ(p->hasBegan, 0);
  k.f.advance(800);
  EXPECT_FLOAT_EQ(p->x, x0 + 25);
  EXPECT_FLOAT_EQ(p->shadow.image->x, 1.5f);
}

TEST_F(Editor, TheBackButtonLeadsToTheMenuOnAShortRelease) {
  // A probe scene stands under the menu's name, so the change of scene can be seen without the
  // real menu.
  k.e().scenes().registerScene(game::comp_puzzle_edit::kBackScene,
                               [this] { return std::make_unique<game::test::ProbeScene>(sceneLog, "menu"); });
  const auto back = editor->backButton;
  ASSERT_NE(back, nullptr);
  const float H = k.e().screen().actualHeight();
  EXPECT_FLOAT_EQ(back->contentBounds().xMin, 5);
  EXPECT_FLOAT_EQ(back->contentBounds().yMax, H - 5);
  // The button's centre, from its 5 unit margins and its size of 33.5 by 32.5: 21.75 from the left
  // and 21.25 above the bottom.
  const float cx = 5 + 33.5f / 2, cy = H - 5 - 32.5f / 2;
  k.e().touch(TouchPhase::Began, cx, cy);
  // A release 15 sideways is still on the button, whose half width is 16.75, so it is the distance
  // that refuses it. The 14 used below is accepted.
  k.e().touch(TouchPhase::Ended, cx + 15, cy);
  // Long enough for a scene change to finish, as the second attempt shows, so staying put here
  // means that none was started.
  k.f.advance(600);
  EXPECT_NE(k.e().scenes().currentName(), game::comp_puzzle_edit::kBackScene);
  k.e().touch(TouchPhase::Began, cx, cy);
  // Vertical movement does not count; the release must still fall on the button.
  k.e().touch(TouchPhase::Moved, cx + 14, cy - 12);
  k.e().touch(TouchPhase::Ended, cx + 14, cy - 12);
  k.f.advance(600);
  EXPECT_EQ(k.e().scenes().currentName(), game::comp_puzzle_edit::kBackScene);
}

TEST(EditorWithoutItsFolder, SaysSoAndShowsNothingToDrag) {
  KitFixture k(game::test::kitResourceTree());
  k.e().console().clear();
  auto editor = game::comp_puzzle_edit::construct(k.g(), "Farm", "Parrot", k.view().get());
  EXPECT_TRUE(k.e().console().contains("comp_puzzle_edit: " + game::comp_puzzle_edit::layoutFile() +
                                       ": the layout file is missing"));
  EXPECT_EQ(editor->childCount(), 0u);
  // Well past the first second, so the editor stays undraggable for want of pieces and not because
  // it is still waiting.
  k.f.advance(2000);
  EXPECT_FALSE(editor->isDraggable());
  k.f.tap(5, 5);  // printing an empty editor prints an empty block
  EXPECT_EQ(k.e().console().lines().back(), "");
}

TEST(EditorNumbers, AreWrittenWithoutTrailingZeros) {
  EXPECT_EQ(game::comp_puzzle_edit::formatNumber(40), "40");
  EXPECT_EQ(game::comp_puzzle_edit::formatNumber(40.5), "40.5");
  EXPECT_EQ(game::comp_puzzle_edit::formatNumber(-0.25), "-0.25");
  // A value that rounds to zero must lose its minus sign too, while 1280 below keeps its zero
  // because that one is not a decimal.
  EXPECT_EQ(game::comp_puzzle_edit::formatNumber(-0.0001), "0");
  EXPECT_EQ(game::comp_puzzle_edit::formatNumber(1280), "1280");
}

}  // namespace

namespace {

TEST_F(Editor, RemovedWhileItsShadowsFadeInLeavesNoTweenAndNoWarning) {
  // Stops in the middle of the fade. The check that tweens are running gives the later count of
  // zero its meaning.
  k.f.advance(PuzzleEditor::kStartDelayMs + PuzzleEditor::kShowMs / 2);
  ASSERT_GT(k.g().tweens->activeCount(), 0u);
  editor->removeSelf();
  EXPECT_EQ(k.g().tweens->activeCount(), 0u);
  // Gives a tween left behind time to run on the removed pieces and report the missing object.
  k.f.advance(2000);
  EXPECT_FALSE(k.e().console().contains("Object Missing"));
}

}  // namespace
