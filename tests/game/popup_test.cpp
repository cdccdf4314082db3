// The facts popup on the generated resources: paging and captions, photos through its cache with the
// activity indicator, every way of closing counted once with the back-key stack left as it was, the video
// page, and a picture of the board as a child sees it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "KitFixture.h"
#include "engine/core/Console.h"
#include "engine/io/Md5.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/Classes/Background.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_easingx.h"
#include "game/common/comp_parental-gate.h"
#include "game/comp_cache.h"
#include "game/comp_popup.h"
#include "support/Ink.h"
#include "support/Pictures.h"

namespace game::test {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string photoUrl(int n) {
  return "https://photos.test/qmb-animals/AnimalsImages/Bear/" + std::to_string(n) + ".jpg";
}
std::string photoBytes(int n) {
  return readFile(GameFixture::defaultRes() + "/qmb-animals/AnimalsImages/Bear/" + std::to_string(n) +
                  ".jpg");
}

// A started game on a wide screen (the board leaves room for the dimmer at its sides), on a plain scene.
struct PopupFixture {
  explicit PopupFixture(int w = 1280, int h = 720, bool fonts = false)
      : f([&] {
          GameOptions o{GameFixture::defaultRes(), w, h};
          o.realFonts = fonts;
          return o;
        }()) {
    for (const auto& [name, path] : globalEffects())
      f.audioLog->setDuration(f.engine->files().path(path, eng::Dir::Resource), 300);
    f.start();
    f.engine->scenes().registerScene("popup-test", [] { return std::make_unique<KitScene>(); });
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.timeMs = 0;
    f.engine->scenes().gotoScene("popup-test", o);
    f.advance(20);
    f.audioLog->clearLog();
  }
  Game& g() { return *f.g; }
  eng::Engine& e() { return *f.engine; }
  std::shared_ptr<eng::Group> view() { return e().scenes().scene("popup-test")->view(); }
  size_t countPlayed(const std::string& stem) const {
    size_t n = 0;
    for (const auto& c : f.audioLog->calls("play"))
      n += std::filesystem::path(c.file).stem().string() == stem;
    return n;
  }
  GameFixture f;

  PopupPtr open(int photos, std::vector<std::string> texts = {}) {
    std::vector<std::string> items;
    for (int i = 1; i <= photos; ++i) items.push_back(photoUrl(i));
    auto p = comp_popup::construct(g(), nullptr, "image", items, std::move(texts));
    p->addEventListener("onEnded", [this](const eng::Event&) { return ++ended, true; });
    return p;
  }
  void cache(int n) {
    std::ofstream(f.tempDir + "/" + eng::md5Hex(f.console(), photoUrl(n)), std::ios::binary) << photoBytes(n);
  }
  // Answers the pending download of photo n and lets the completion through.
  void answer(int n, bool ok = true) {
    ASSERT_EQ(f.network->completeUrl(photoUrl(n), false, ok ? 200 : 404, ok ? photoBytes(n) : "missing"), 1u);
    f.advance(20);
  }
  // Which photo is shown: its number, 0 for none.
  int shown(const Popup& p) const {
    if (!p.photo || p.photo->isRemoved()) return 0;
    for (int n = 1; n <= 5; ++n)
      if (p.photo->source.file.find(eng::md5Hex(f.console(), photoUrl(n))) != std::string::npos) return n;
    return -1;
  }
  void tapOn(const eng::ObjectPtr& o) {
    f.tapOn(*o);
    f.advance(20);
  }
  void dragOn(const eng::ObjectPtr& o, float dx) {
    float x, y;
    std::tie(x, y) = centreOf(*o);
    e().touch(eng::TouchPhase::Began, x, y);
    e().touch(eng::TouchPhase::Moved, x + dx / 2, y);
    e().touch(eng::TouchPhase::Ended, x + dx, y);
    f.advance(20);
  }
  bool indicatorOn() const { return f.nativePtr->activityIndicatorOn(); }
  size_t indicatorCalls(bool on) const {
    size_t n = 0;
    for (const auto& c : f.nativePtr->callsNamed("setActivityIndicator"))
      n += c.args.at(0) == (on ? "true" : "false");
    return n;
  }
  int ended = 0;
};

TEST(FactsPopup, StepsThroughThePhotosWithTheirCaptions) {
  const struct {
    int photos;
    std::string actions;  // N next, P previous, T tap on the photo, L/R drag on it, X from a button onto it
    std::vector<int> after;
  } cases[] = {
      {3, "NNN", {2, 3, 1}},
      {3, "P", {3}},
      {3, "TTL", {2, 3, 2}},
      {3, "RLLP", {2, 1, 3, 2}},
      // Pressed on a button and released on the photo: neither a button's step nor a swipe.
      {3, "NXN", {2, 2, 3}},
      {1, "NPTL", {1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actions);
    PopupFixture t;
    for (int n = 1; n <= c.photos; ++n) t.cache(n);
    auto p = t.open(c.photos, {"One caption", "Two caption"});
    t.f.advance(3100);
    ASSERT_EQ(p->phase(), Popup::Phase::Shown);
    EXPECT_EQ(t.shown(*p), 1);
    t.f.audioLog->clearLog();
    size_t buttons = 0;
    for (size_t i = 0; i < c.actions.size(); ++i) {
      switch (c.actions[i]) {
        case 'N':
          t.tapOn(p->nextButton), ++buttons;
          break;
        case 'P':
          t.tapOn(p->prevButton), ++buttons;
          break;
        case 'T':
          t.tapOn(p->photo);
          break;
        case 'L':
          t.dragOn(p->photo, -80);
          break;
        case 'R':
          t.dragOn(p->photo, 80);
          break;
        case 'X': {
          float bx, by, px, py;
          std::tie(bx, by) = centreOf(*p->nextButton);
          std::tie(px, py) = centreOf(*p->photo);
          t.e().touch(eng::TouchPhase::Began, bx, by);
          t.e().touch(eng::TouchPhase::Ended, px, py);
          t.f.advance(20);
          break;
        }
      }
      const int n = c.after[i];
      EXPECT_EQ(p->index(), static_cast<size_t>(n));
      EXPECT_EQ(t.shown(*p), n);
      // Photo 3 has no caption of its own.
      if (n <= 2) {
        ASSERT_TRUE(p->caption);
        EXPECT_EQ(p->caption->text(), n == 1 ? "One caption" : "Two caption");
        EXPECT_TRUE(p->captionBand && !p->captionBand->isRemoved());
      } else {
        EXPECT_FALSE(p->caption);
      }
    }
    EXPECT_EQ(t.countPlayed("Button"), buttons);
    EXPECT_EQ(t.indicatorCalls(true), 0u) << "cached photos show without the indicator";
    EXPECT_EQ(t.ended, 0);
  }
}

TEST(FactsPopup, TheCaptionSitsOnAWhiteBandAtThePhotosFoot) {
  PopupFixture t;
  t.cache(1);
  auto p = t.open(1, {"Bears have a super nose and can smell food from far away."});
  t.f.advance(3100);
  ASSERT_TRUE(p->caption && p->captionBand && p->photo);
  const auto photo = p->photo->contentBounds(), text = p->caption->contentBounds(),
             band = p->captionBand->contentBounds();
  // In the board's own units: on this screen the board is scaled to fit.
  const float k = p->board->xScale;
  EXPECT_NEAR(text.xMin, photo.xMin + 10 * k, 0.5);
  EXPECT_NEAR(text.yMax, photo.yMax - 10 * k, 0.5);
  EXPECT_NEAR(band.xMin, text.xMin - 12 * k, 0.5);
  EXPECT_NEAR(band.xMax, text.xMax + 30 * k, 0.5);
  EXPECT_NEAR(band.yMin, text.yMin, 0.5);
  EXPECT_NEAR(band.yMax, photo.yMax, 0.5);
  EXPECT_LE(text.xMax - text.xMin, (Popup::kPhotoW - 50) * k + 0.5);
  EXPECT_FLOAT_EQ(p->captionBand->alpha, 0.65f);
}

TEST(FactsPopup, DownloadsShowTheLatestStepAndTheIndicatorFollowsThem) {
  PopupFixture t;
  auto p = t.open(3, {"a", "b", "c"});
  EXPECT_TRUE(t.indicatorOn());
  EXPECT_EQ(t.shown(*p), 0);
  t.answer(1);
  EXPECT_EQ(t.shown(*p), 1);
  EXPECT_FALSE(t.indicatorOn());
  t.f.advance(3100);

  // Two quick steps: the photo stepped past arrives first and must not replace what the child now sees.
  t.tapOn(p->nextButton);
  t.tapOn(p->nextButton);
  EXPECT_EQ(p->index(), 3u);
  EXPECT_TRUE(t.indicatorOn());
  t.answer(2);
  EXPECT_EQ(t.shown(*p), 1);
  EXPECT_TRUE(t.indicatorOn()) << "photo 3 is still on its way";
  t.answer(3);
  EXPECT_EQ(t.shown(*p), 3);
  EXPECT_EQ(p->caption->text(), "c");
  EXPECT_FALSE(t.indicatorOn());

  // A photo that cannot be fetched: the notice, and the buttons go for good; swipes go on fetching.
  std::filesystem::remove(t.f.tempDir + "/" + eng::md5Hex(t.f.console(), photoUrl(1)));
  t.tapOn(p->nextButton);
  t.answer(1, false);
  EXPECT_EQ(t.shown(*p), 0);
  ASSERT_TRUE(p->notice);
  EXPECT_FALSE(p->caption);
  EXPECT_FALSE(p->nextButton->isVisible);
  EXPECT_FALSE(p->prevButton->isVisible);
  EXPECT_FALSE(t.indicatorOn());
  t.tapOn(p->frame);
  EXPECT_EQ(p->index(), 2u);
  EXPECT_EQ(t.shown(*p), 2);
  EXPECT_TRUE(p->notice == nullptr);
  EXPECT_FALSE(p->nextButton->isVisible);
}

// A file the cache holds from before is checked before it is drawn: one that is no picture, claims to be
// enormous or is cut short is deleted and the notice shown, never decoded on the frame.
TEST(FactsPopup, ACachedFileThatIsNoWholePictureIsDeletedAndTheNoticeShown) {
  const struct {
    const char* what;
    std::string bytes;
    const char* line;
  } cases[] = {
      {"a web page", "<html>captive portal</html>", "is not a PNG or JPEG picture"},
      {"12000 x 12000", pngHeaderOnly(12000, 12000), "is 12000 x 12000, larger than 2048 on a side"},
      {"cut short", photoBytes(1).substr(0, photoBytes(1).size() / 2), "is a damaged JPEG ("},
      {"damaged", damagedJpeg(photoBytes(1)), "is a damaged JPEG ("},
  };
  for (const auto& c : cases) {
    PopupFixture t;
    t.f.console().clear();
    const std::string name = eng::md5Hex(t.f.console(), photoUrl(1));
    std::ofstream(t.f.tempDir + "/" + name, std::ios::binary) << c.bytes;
    auto p = t.open(1);
    EXPECT_TRUE(p->notice) << c.what;
    EXPECT_EQ(t.shown(*p), 0) << c.what;
    EXPECT_FALSE(std::filesystem::exists(t.f.tempDir + "/" + name)) << c.what;
    EXPECT_TRUE(t.f.console().contains(c.line)) << c.what;
  }
}

TEST(FactsPopup, EveryWayOfClosingEndsOnceAndLeavesTheBackKeyStackAsItWas) {
  const struct {
    const char* name;
    std::vector<std::string> actions;  // "close", "dimmer", "back", each 600 ms apart
    bool duringEntry = false;
  } cases[] = {
      {"close button", {"close"}},
      {"dimmer", {"dimmer"}},
      {"back key", {"back"}},
      {"close button twice", {"close", "close"}},
      {"dimmer twice", {"dimmer", "dimmer"}},
      {"close button, then back key while falling", {"close", "back"}},
      {"back key, then close button while falling", {"back", "close"}},
      {"dimmer, then back key while falling", {"dimmer", "back"}},
      {"back key during the entry", {"back"}, true},
      {"dimmer during the entry", {"dimmer"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PopupFixture t;
    int underneath = 0;
    t.g().backbutton->push([&] { ++underneath; });
    const size_t before = t.g().backbutton->size();
    t.cache(1);
    auto p = t.open(1);
    EXPECT_EQ(t.g().backbutton->size(), before + 1);
    t.f.advance(c.duringEntry ? 500 : 3100);
    t.f.audioLog->clearLog();
    for (const auto& a : c.actions) {
      if (a == "back") {
        t.f.back();
      } else if (a == "close") {
        t.tapOn(p->closeButton);
      } else {
        t.f.tap(3, t.e().screen().actualHeight() / 2);
      }
      t.f.advance(600);
    }
    t.f.advance(1200);
    EXPECT_EQ(t.ended, 1);
    EXPECT_EQ(p->phase(), Popup::Phase::Ended);
    EXPECT_EQ(t.countPlayed("Image-Popup-close"), 1u);
    EXPECT_EQ(t.g().backbutton->size(), before);
    EXPECT_EQ(underneath, 0);
    EXPECT_FALSE(t.indicatorOn());
    // The board fell instead of finishing its entry.
    EXPECT_FLOAT_EQ(p->board->y, 1.7f * t.e().screen().actualHeight());
    EXPECT_FLOAT_EQ(p->board->rotation, -30);
    // The entry below is whole: the next press reaches it.
    t.f.back();
    EXPECT_EQ(underneath, 1);
  }
}

TEST(FactsPopup, RemovedWhileDownloadingItLeavesNothingBehind) {
  PopupFixture t;
  const size_t before = t.g().backbutton->size();
  auto p = t.open(2);
  EXPECT_TRUE(t.indicatorOn());
  p->removeSelf();
  EXPECT_FALSE(t.indicatorOn());
  EXPECT_EQ(t.g().backbutton->size(), before);
  t.answer(1);
  t.f.advance(3500);
  EXPECT_FALSE(t.indicatorOn());
  EXPECT_EQ(t.ended, 0);
  EXPECT_TRUE(std::filesystem::exists(t.f.tempDir + "/" + eng::md5Hex(t.f.console(), photoUrl(1))))
      << "kept for the next visit";
}

TEST(FactsPopup, RemovedWhileItDropsInOrFallsAwayItStopsItsTween) {
  for (const bool falling : {false, true}) {
    SCOPED_TRACE(falling ? "falling" : "dropping in");
    PopupFixture t;
    auto p = t.open(2);
    t.f.advance(100);
    if (falling) {
      t.f.advance(1500);
      p->removeBoard();
      t.f.advance(100);
    }
    t.e().console().clear();
    p->removeSelf();
    t.f.advance(3000);
    EXPECT_FALSE(t.e().console().contains("Object Missing"));
  }
}

TEST(FactsPopup, TheVideoPageIsAFileOfASafeNameShownWhereTheBoardRests) {
  EXPECT_EQ(comp_popup::videoPageName("bear-cubs_1"), "bear-cubs_1.html");
  EXPECT_EQ(comp_popup::videoPageName("../../etc/pass wd"), "etcpasswd.html");
  EXPECT_EQ(comp_popup::videoPageName("/"), "video.html");

  PopupFixture t;
  t.g().device.isAndroid = false;
  const size_t before = t.g().backbutton->size();
  auto p = comp_popup::construct(t.g(), nullptr, "video", {"../bear cubs"}, {});
  EXPECT_TRUE(std::filesystem::exists(t.f.tempDir + "/bearcubs.html"));
  EXPECT_FALSE(p->webView) << "the page waits for the board to come to rest";
  t.f.advance(3100);
  ASSERT_TRUE(p->webView);
  EXPECT_EQ(t.f.nativePtr->openWebViews(), 1u);
  const auto call = t.f.nativePtr->callsNamed("makeWebView").at(0);
  float x, y;
  p->board->localToContent(60, 20, x, y);
  EXPECT_NEAR(std::stof(call.args.at(0)), x, 0.5);
  EXPECT_NEAR(std::stof(call.args.at(1)), y, 0.5);
  // Its close gives the key back at once, before the fall.
  p->removeBoard();
  EXPECT_EQ(t.g().backbutton->size(), before);
  EXPECT_EQ(t.f.nativePtr->openWebViews(), 0u);
  t.f.advance(1100);
  EXPECT_EQ(p->phase(), Popup::Phase::Ended);
  EXPECT_EQ(t.g().backbutton->size(), before);
}

TEST(FactsPopup, OnAndroidTheVideoKindIsTheParentalGateTwiceARunAndThenNothing) {
  PopupFixture t;
  ASSERT_TRUE(t.g().device.isAndroid);
  const size_t before = t.g().backbutton->size();
  for (int visit = 1; visit <= 3; ++visit) {
    SCOPED_TRACE(visit);
    int ended = 0;
    auto p = comp_popup::construct(t.g(), nullptr, "video", {"cubs"}, {});
    p->addEventListener("onEnded", [&](const eng::Event&) { return ++ended, true; });
    EXPECT_TRUE(p->dimmer->isRemoved());
    EXPECT_FALSE(p->board);
    std::shared_ptr<ParentalGate> gate;
    for (const auto& c : p->children())
      if (auto g = std::dynamic_pointer_cast<ParentalGate>(c)) gate = g;
    if (visit == 3) {
      EXPECT_FALSE(gate) << "passed twice already";
      t.f.advance(20);
      EXPECT_EQ(ended, 1) << "nothing to show: it ends at once";
      EXPECT_EQ(t.g().backbutton->size(), before);
      p->removeSelf();
      continue;
    }
    ASSERT_TRUE(gate);
    const int right = gate->factorA() * gate->factorB();
    for (size_t i = 0; i < 4; ++i)
      if (gate->answers()[i] == right) t.tapOn(gate->buttons[i].group);
    t.f.advance(200);
    EXPECT_EQ(t.g().parental_g_count, visit);
    EXPECT_TRUE(gate->isRemoved());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(t.g().backbutton->size(), before);
    p->removeSelf();
  }
}

// The board as drawn on 16:9, 3:2 and 4:3 screens: whole on the screen with its arrows and close button,
// at its own size where it fits (4:3); the photo drawn in its window and the caption's letters on their
// white band.
// The board's pictures are large and shown nowhere else: a photo stepped past gives its texture back as
// the next one comes, and the whole board's go with the popup, not seconds later.
TEST(FactsPopup, APhotoSteppedPastAndTheRemovedBoardGiveTheirTexturesBackAtOnce) {
  PopupFixture t;
  auto owned = t.f.offscreenRenderer();
  if (!owned) GTEST_SKIP() << "no GL ES 3 context";
  eng::GlRenderer* gl = owned.get();
  t.e().setRenderer(std::move(owned));
  t.cache(1);
  t.cache(2);
  t.f.advance(50);
  const uint64_t before = gl->pictureBytes();
  auto p = t.open(2);
  t.f.advance(3100);
  ASSERT_EQ(t.shown(*p), 1);
  const uint64_t open = gl->pictureBytes();
  const uint64_t photo = 878 * 487 * 4;  // both photos are this size
  EXPECT_GT(open, before + photo);
  t.tapOn(p->nextButton);
  t.f.advance(100);
  ASSERT_EQ(t.shown(*p), 2);
  EXPECT_EQ(gl->pictureBytes(), open) << "the photo stepped past is still held beside the next";
  t.tapOn(p->closeButton);
  t.f.advance(Popup::kFallMs + 100);
  ASSERT_EQ(t.ended, 1);
  p->removeSelf();
  t.f.advance(50);
  EXPECT_LE(gl->pictureBytes(), before) << "the board's pictures outlive it";
}

TEST(FactsPopup, TheBoardFitsEveryScreenWithItsPhotoAndCaptionDrawn) {
  const struct {
    int w, h;
    bool ownSize;
  } screens[] = {{1280, 720, false}, {960, 640, false}, {1024, 768, true}};
  for (const auto& sc : screens) {
    PopupFixture t(sc.w, sc.h, true);
    auto gl = t.f.offscreenRenderer();
    if (!gl) GTEST_SKIP() << "no GL ES 3 context";
    Background::construct(t.g(), t.view().get());
    t.cache(2);
    t.cache(3);
    auto p = t.open(3, {"Bears have a super nose and can smell food from far away.",
                        "Many bears sleep through the cold winter in a cosy den."});
    t.f.advance(3100);
    t.tapOn(p->nextButton);
    const std::string tag = std::to_string(sc.w) + "x" + std::to_string(sc.h);
    const PixelBox screen{0, 0, sc.w - 1, sc.h - 1};
    EXPECT_EQ(std::abs(p->board->xScale - 1) < 1e-4f, sc.ownSize) << tag;
    for (const auto& part : {p->frame, p->nextButton, p->prevButton, p->closeButton})
      EXPECT_TRUE(screen.holds(pixelBoxOf(t.e(), *part), 0)) << tag << " " << pixelBoxOf(t.e(), *part);
    ASSERT_EQ(t.shown(*p), 2);
    const PixelBox photo = inkOf(*gl, t.e(), *p->photo);
    EXPECT_GT(photo.xMax - photo.xMin, sc.w / 4) << tag << ": no photo drawn";
    const PixelBox caption = inkOf(*gl, t.e(), *p->caption);
    ASSERT_FALSE(caption.empty()) << tag;
    EXPECT_TRUE(pixelBoxOf(t.e(), *p->captionBand).holds(caption)) << tag << " caption " << caption;
    const std::string out = std::string(TEST_OUTPUT) + "/popup";
    std::filesystem::create_directories(out);
    gl->render(t.e().stage(), t.e().screen(), t.e().config().backgroundColor);
    EXPECT_TRUE(gl->capturePng(out + "/facts-popup-photo-" + tag + ".png"));
    // Photo 1 never arrives: the notice in the photo's place.
    t.tapOn(p->prevButton);
    t.answer(1, false);
    ASSERT_TRUE(p->notice);
    EXPECT_FALSE(inkOf(*gl, t.e(), *p->notice).empty()) << tag;
    gl->render(t.e().stage(), t.e().screen(), t.e().config().backgroundColor);
    EXPECT_TRUE(gl->capturePng(out + "/facts-popup-notice-" + tag + ".png"));
  }
}

}  // namespace
}  // namespace game::test
