// The parental gate: its questions, the right and the wrong answers, the three ways to cancel and what
// each leaves on the back-key stack, a second gate replacing the first, and one drawn frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "KitFixture.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_parental-gate.h"
#include "support/Ink.h"

namespace game {
namespace {

using test::GameFixture;
using test::inkOf;
using test::KitFixture;
using test::PixelBox;
using test::pixelBoxOf;

// Tells whether v is a product of two factors from 4 to 9. Starting q at p skips mirrored pairs.
// 36 passes as 4 x 9, while 18 fails because it would need a factor below 4.
bool isGateProduct(int v) {
  for (int p = 4; p <= 9; ++p)
    for (int q = p; q <= 9; ++q)
      if (p * q == v) return true;
  return false;
}

// Opens gates and notes the clock time of each completion and cancel, so that tests can check both
// how often and when an event came. Every gate opened through it reports into the same two lists.
struct Gate : KitFixture {
  explicit Gate(bool fonts = false) : KitFixture(GameFixture::defaultRes(), fonts) {}
  // Overwrites the gate member, so a test that opens a second gate and still needs the first must
  // keep the returned pointer.
  std::shared_ptr<ParentalGate> open() {
    gate = comp_parental_gate::construct(g(), view().get());
    gate->addEventListener("onComplete",
                           [this](const eng::Event&) { return completed.push_back(now()), true; });
    gate->addEventListener("onCancel",
                           [this](const eng::Event&) { return cancelled.push_back(now()), true; });
    return gate;
  }
  // The owner's duty on either event.
  void close() {
    // Both calls are needed: clear takes away the gate's parts and its back-key entry but leaves
    // the emptied group in the scene, and removeSelf then takes out the group.
    gate->clear();
    gate->removeSelf();
  }
  void tapOn(const eng::DisplayObject& o) { f.tapOn(o); }
  // Finds the button whose answer equals the product of the factors, or gives 4, one past the last
  // button, when none does.
  size_t rightButton() const {
    for (size_t i = 0; i < 4; ++i)
      if (gate->answers()[i] == gate->factorA() * gate->factorB()) return i;
    return 4;
  }
  // Takes the neighbour of the right button, wrapping from 3 to 0. It is sure to be wrong only
  // because the four answers differ.
  size_t wrongButton() const { return (rightButton() + 1) % 4; }
  size_t stack() { return g().backbutton->size(); }

  std::shared_ptr<ParentalGate> gate;
  std::vector<double> completed, cancelled;
};

TEST(ParentalGate, EveryQuestionHasFourDistinctProductsAndTheRightOneCanStandOnAnyButton) {
  Gate k;
  std::set<size_t> rightPlaces;
  std::set<std::pair<int, int>> pairs;
  for (int round = 0; round < 300; ++round) {
    auto gate = k.open();
    const int a = gate->factorA(), b = gate->factorB();
    ASSERT_GE(a, 4);
    ASSERT_LE(a, b);
    ASSERT_LE(b, 9);
    pairs.insert({a, b});
    const auto& ans = gate->answers();
    // Different factor pairs are not enough for this, since 4 x 9 and 6 x 6 both make 36. The
    // answers must differ as products, or two buttons would be right.
    EXPECT_EQ(std::set<int>(ans.begin(), ans.end()).size(), 4u) << "all four answers differ";
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_TRUE(isGateProduct(ans[i])) << ans[i];
      EXPECT_EQ(gate->buttons[i].value, ans[i]);
      EXPECT_EQ(gate->buttons[i].number->text(), std::to_string(ans[i]));
    }
    EXPECT_EQ(gate->question->text(), std::to_string(a) + " x " + std::to_string(b) + " =");
    rightPlaces.insert(k.rightButton());
    k.close();
  }
  EXPECT_EQ(rightPlaces.size(), 4u) << "the right answer stood on every button";
  // There are 21 pairs with 4 <= a <= b <= 9, so this asks for a good spread without demanding
  // that chance produce each one.
  EXPECT_GE(pairs.size(), 15u) << "the questions range over the factor pairs";
}

TEST(ParentalGate, QuestionsComeFromTheGamesGeneratorWithoutAReseedFromTheClock) {
  Gate k;
  k.e().random().seed(77);
  auto first = k.open();
  const std::array<int, 3> asked{first->factorA(), first->factorB(), first->answers()[0]};
  k.close();
  // Gates opened in the same second do not repeat one question.
  std::set<std::array<int, 3>> seen;
  for (int i = 0; i < 8; ++i) {
    auto gate = k.open();
    seen.insert({gate->factorA(), gate->factorB(), gate->answers()[0]});
    k.close();
  }
  EXPECT_GT(seen.size(), 1u);
  // The same seed must bring back the same factors and first answer. That holds only while opening
  // a gate takes its draws from this generator and never reseeds it.
  k.e().random().seed(77);
  auto again = k.open();
  EXPECT_EQ((std::array<int, 3>{again->factorA(), again->factorB(), again->answers()[0]}), asked);
}

TEST(ParentalGate, TheRightAnswerOnAnyButtonCompletesAtOnceAndOnlyOnce) {
  for (size_t place = 0; place < 4; ++place) {
    SCOPED_TRACE(place);
    Gate k;
    // The place of the right answer is random, so gates are opened until it stands on the wanted
    // button. The loop leaves that gate open for the taps below and closes the others.
    for (int i = 0; i < 200; ++i) {
      k.open();
      if (k.rightButton() == place) break;
      k.close();
    }
    ASSERT_EQ(k.rightButton(), place);
    const double t = k.now();
    k.tapOn(*k.gate->buttons[place].picture);
    ASSERT_EQ(k.completed.size(), 1u);
    // The clock has not been advanced since t was read, so equality means the event fired within
    // the tap itself, with no timer in between.
    EXPECT_DOUBLE_EQ(k.completed[0], t);
    k.tapOn(*k.gate->buttons[place].picture);
    k.f.advance(1000);
    EXPECT_EQ(k.completed.size(), 1u) << "the answers go deaf after the right one";
    EXPECT_TRUE(k.cancelled.empty());
  }
}

TEST(ParentalGate, AWrongAnswerShowsItsMarkThenCancelsAndTheAnswersStayDeaf) {
  Gate k;
  const size_t before = k.stack();
  k.open();
  // Both buttons are picked before the tap, so the later tap on the right answer tests the lock
  // and nothing else.
  const size_t wrong = k.wrongButton(), right = k.rightButton();
  const auto& mark = k.gate->buttons[wrong].error;
  EXPECT_FALSE(mark->isVisible);
  const double t = k.now();
  k.tapOn(*k.gate->buttons[wrong].picture);
  EXPECT_TRUE(k.gate->isLocked());
  EXPECT_TRUE(mark->isVisible);
  k.f.advance(100);
  // At 100 ms the mark is partway through its fade-in; by 250 ms it has to be fully opaque.
  EXPECT_GT(mark->alpha, 0.3f);
  EXPECT_LT(mark->alpha, 0.8f);
  k.f.advance(150);
  EXPECT_FLOAT_EQ(mark->alpha, 1);
  k.tapOn(*k.gate->buttons[right].picture);
  EXPECT_TRUE(k.completed.empty()) << "no second try within the same opening";
  // The waits now add up to 550 ms, short of the 600 at which the cancel is due. The next 100
  // carry the clock past it.
  k.f.advance(300);
  EXPECT_TRUE(k.cancelled.empty());
  k.f.advance(100);
  ASSERT_EQ(k.cancelled.size(), 1u);
  EXPECT_NEAR(k.cancelled[0] - t, 600, 40);  // two chained tweens, each on frame time
  k.close();
  EXPECT_EQ(k.stack(), before);
}

// One way of leaving the gate and the time that passes between the input and the onCancel event.
struct CancelCase {
  const char* way;
  double delayMs;
};

TEST(ParentalGate, EachWayOutCancelsAfterItsWaitAndLeavesTheBackStackAsItWas) {
  for (const CancelCase c : {CancelCase{"backdrop", 100}, CancelCase{"close", 50}, CancelCase{"back", 0}}) {
    SCOPED_TRACE(c.way);
    Gate k;
    int sentinel = 0;
    // The sentinel goes on the stack before the gate does. Pressing back at the end must run it
    // exactly once, which shows that the gate removed its own entry and nothing below it.
    k.g().backbutton->push([&] { ++sentinel; });
    const size_t before = k.stack();
    // Something beneath the gate that would react to a touch or a tap.
    auto under = k.e().display().makeRect(k.view().get(), 0, 0, 2000, 2000);
    int reached = 0;
    // Listening for touches as well as taps catches either kind of event leaking through the gate.
    // Both would count, since they share one counter.
    under->addTouchListener([&](const eng::TouchEvent&) { return ++reached, true; });
    under->addTapListener([&](const eng::TapEvent&) { return ++reached, true; });
    k.open();
    EXPECT_EQ(k.stack(), before + 1);
    const double t = k.now();
    const std::string way = c.way;
    // A point this close to the corner lies outside the board, so the tap meets only the backdrop.
    if (way == "backdrop") k.f.tap(2, 2);
    if (way == "close") k.tapOn(*k.gate->closeButton);
    if (way == "back") {
      EXPECT_TRUE(k.f.back());
    }
    EXPECT_EQ(reached, 0) << "nothing beneath a modal gate hears the touch";
    k.f.advance(c.delayMs + 40);
    ASSERT_EQ(k.cancelled.size(), 1u);
    EXPECT_NEAR(k.cancelled[0] - t, c.delayMs, 20);
    k.close();
    k.gate->clear();  // a second clear changes nothing
    EXPECT_EQ(k.stack(), before);
    k.f.advance(600);  // the back key's lock after a press
    k.f.back();
    EXPECT_EQ(sentinel, 1) << "the entry beneath the gate is the one on top again";
    EXPECT_TRUE(k.completed.empty());
  }
}

TEST(ParentalGate, ClearBeforeAPendingCancelSilencesItAndRemovesEveryPart) {
  Gate k;
  k.open();
  // Two cancels are now waiting, 50 ms after the close button and 100 ms after the backdrop.
  // Clearing has to silence both, and the 500 ms wait is long enough for either to show.
  k.tapOn(*k.gate->closeButton);
  k.f.tap(2, 2);
  k.gate->clear();
  k.f.advance(500);
  EXPECT_TRUE(k.cancelled.empty());
  // The braced list needs a single element type, so the parts of more specific types are cast to
  // the common base pointer.
  for (const eng::DisplayObject* part :
       {static_cast<eng::DisplayObject*>(k.gate->backdrop.get()), k.gate->lock.get(),
        k.gate->closeButton.get(), static_cast<eng::DisplayObject*>(k.gate->question.get()),
        static_cast<eng::DisplayObject*>(k.gate->board.get())})
    EXPECT_TRUE(part->isRemoved());
  EXPECT_FALSE(k.gate->isRemoved()) << "the gate group is the owner's";
  EXPECT_EQ(k.gate->childCount(), 0u);
}

TEST(ParentalGate, ASecondGateReplacesTheFirstAndHoldsOneBackEntry) {
  Gate k;
  const size_t before = k.stack();
  auto first = k.open();
  auto second = k.open();
  EXPECT_TRUE(first->isCleared());
  EXPECT_TRUE(first->isRemoved());
  EXPECT_FALSE(second->isCleared());
  EXPECT_EQ(k.stack(), before + 1);
  EXPECT_TRUE(k.f.back());
  // Both gates report to the same list, so a count of one shows that the replaced gate did not
  // cancel as well.
  EXPECT_EQ(k.cancelled.size(), 1u);
  k.close();
  // Clearing the replaced gate late must not take anything off the stack, as its entry went when
  // the second gate opened.
  first->clear();
  EXPECT_EQ(k.stack(), before);
}

TEST(ParentalGate, OpenGuardsAnActionAndTidiesUpAfterItself) {
  Gate k;
  const size_t before = k.stack();
  int passed = 0, refused = 0;
  // Unlike construct, this form takes the two callbacks and clears and removes the gate itself
  // once either has run, so the test never calls close.
  auto gate = comp_parental_gate::open(
      k.g(), k.view().get(), [&] { ++passed; }, [&] { ++refused; });
  size_t right = 4;
  // The fixture's rightButton looks at its own gate member, which is not set here, so the search
  // is repeated on the local gate.
  for (size_t i = 0; i < 4; ++i)
    if (gate->answers()[i] == gate->factorA() * gate->factorB()) right = i;
  ASSERT_LT(right, 4u);
  k.tapOn(*gate->buttons[right].picture);
  EXPECT_EQ(passed, 1);
  EXPECT_TRUE(gate->isRemoved());
  EXPECT_EQ(k.stack(), before);

  gate = comp_parental_gate::open(
      k.g(), nullptr, [&] { ++passed; }, [&] { ++refused; });
  // Without a parent the gate is placed directly on the stage.
  EXPECT_EQ(gate->parent(), &k.e().stage());
  k.f.advance(600);
  k.f.back();
  EXPECT_EQ(refused, 1);
  EXPECT_TRUE(gate->isRemoved());
  EXPECT_EQ(k.stack(), before);
}

TEST(ParentalGate, LaysItsBoardOutAsDrawnAndScaledAndStillWorksWithoutItsPictures) {
  Gate k;
  k.open();
  const auto& s = k.e().screen();
  // The lock picture's centre after the board's 1.2 scale: centred across, 20 lower.
  const auto lb = k.gate->lock->contentBounds();
  EXPECT_NEAR((lb.xMin + lb.xMax) / 2, s.viewableWidth() / 2, 0.01);
  EXPECT_NEAR((lb.yMin + lb.yMax) / 2, 1.2f * (s.viewableHeight() / 2 - 50) + 20, 0.01);
  // Content bounds include the board's scale, so the picture's 269 units measure 322.8 across.
  EXPECT_NEAR(lb.width(), 269 * 1.2f, 0.01);
  const auto bb = k.gate->backdrop->contentBounds();
  EXPECT_FLOAT_EQ(bb.xMin, 0);
  EXPECT_FLOAT_EQ(bb.xMax, s.actualWidth());
  EXPECT_FLOAT_EQ(k.gate->backdrop->alpha, 0.75f);
  // These x values are local to the buttons' parent, unlike the content bounds checked above.
  EXPECT_NEAR(k.gate->buttons[1].group->x - k.gate->buttons[0].group->x, 52, 0.01);

  KitFixture bare;  // the small tree holds none of the gate's pictures
  bare.e().console().clear();
  auto gate = comp_parental_gate::construct(bare.g(), bare.view().get());
  EXPECT_TRUE(bare.e().console().contains("parent_lock.png"));
  int cancelled = 0;
  gate->addEventListener("onCancel", [&](const eng::Event&) { return ++cancelled, true; });
  // The tap point comes from the button's bounds, so this also shows that the button keeps a place
  // and a size that can be hit when its picture is missing.
  const auto cb = gate->closeButton->contentBounds();
  bare.f.tap((cb.xMin + cb.xMax) / 2, (cb.yMin + cb.yMax) / 2);
  bare.f.advance(100);
  EXPECT_EQ(cancelled, 1);
  gate->clear();
}

TEST(ParentalGatePicture, DrawsTheBoardOverTheDimmedScene) {
  if (!std::filesystem::exists(GameFixture::defaultRes() + "/common/Images/parent-gate/parent_lock.png"))
    GTEST_SKIP() << "the generated resources are not built";
  Gate k(true);
  auto gl = k.f.offscreenRenderer();
  if (!gl) GTEST_SKIP() << "no GL ES 3 context";
  auto bg = k.e().display().makeRect(k.view().get(), 0, 0, k.e().screen().actualWidth(),
                                     k.e().screen().actualHeight());
  // Objects are placed by their centre unless told otherwise. An anchor of 0 puts the top left
  // corner at the origin, so the rectangle covers the whole screen.
  bg->anchorX = bg->anchorY = 0;
  bg->setFillColor(0.4f, 0.75f, 0.95f);
  // A fixed seed draws the same question and answers on each run, which keeps the saved picture
  // comparable.
  k.e().random().seed(5);
  k.open();
  k.tapOn(*k.gate->buttons[k.wrongButton()].picture);
  k.f.advance(300);  // the error mark at full opacity
  gl->render(k.e().stage(), k.e().screen(), k.e().config().backgroundColor);
  const std::string out = std::string(TEST_OUTPUT) + "/kit";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(gl->capturePng(out + "/parental-gate.png"));
  EXPECT_GT(gl->textureBytes(), 269u * 183 * 4) << "the lock picture's texels at least";
  int w = 0, h = 0;
  const auto px = gl->readPixels(w, h);
  ASSERT_FALSE(px.empty());
  // A corner shows the sky dimmed to a quarter by the backdrop.
  EXPECT_LT(px[2], 0.3 * 255);
  // The first pixel's blue is 0.95 of full before dimming. A quarter of that is about 0.24, or 61
  // of 255, between the limits of 38 and 77.
  EXPECT_GT(px[2], 0.15 * 255);
  // The middle of the lock picture is its light card.
  const auto lb = k.gate->lock->contentBounds();
  const float scale = k.e().screen().contentScale();
  const size_t cx = static_cast<size_t>((lb.xMin + lb.xMax) / 2 * scale);
  const size_t cy = static_cast<size_t>((lb.yMin + lb.yMax) / 2 * scale);
  // Pixels are stored row by row with four bytes each, so the index is (row * width + column) * 4.
  const size_t at = (cy * static_cast<size_t>(w) + cx) * 4;
  EXPECT_GT(px[at], 200);
  EXPECT_GT(px[at + 1], 200);
  // The row of answers centred under the lock, each number with room inside its button, the sum on the
  // card.
  const auto first = k.gate->buttons.front().picture->contentBounds();
  const auto last = k.gate->buttons.back().picture->contentBounds();
  EXPECT_NEAR((first.xMin + last.xMax) / 2, (lb.xMin + lb.xMax) / 2, 0.5f);
  // Two content units in pixels, used as the margin that each number must keep from the edges of
  // its button.
  const int room = static_cast<int>(2 * scale);
  for (const auto& b : k.gate->buttons) b.error->isVisible = false;  // the wrong answer's mark covers it
  // This loop is separate so that all the marks are hidden before the first number is measured.
  for (const auto& b : k.gate->buttons) {
    const PixelBox button = pixelBoxOf(k.e(), *b.picture), ink = inkOf(*gl, k.e(), *b.number);
    ASSERT_FALSE(ink.empty()) << b.value;
    EXPECT_TRUE((PixelBox{button.xMin + room, button.yMin + room, button.xMax - room, button.yMax - room})
                    .holds(ink, 0))
        << b.value << ": " << ink << " in " << button;
    EXPECT_NEAR((ink.yMin + ink.yMax) / 2.0, (button.yMin + button.yMax) / 2.0, 2 * scale) << b.value;
  }
  const PixelBox sum = inkOf(*gl, k.e(), *k.gate->question);
  EXPECT_TRUE(pixelBoxOf(k.e(), *k.gate->lock).holds(sum, 0)) << sum;
  k.close();
}

}  // namespace
}  // namespace game
