// The privacy overlay: the copy of the privacy text in the temporary directory (made, kept, made again
// when stale or cut short, never half written), the web view it shows, closing by its button at the end
// of the touch and by the back key, over the parents' area, and the page scrolled and drawn.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <tuple>

#include "GrownUpsFixture.h"
#include "support/Ink.h"

namespace game::test {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeFile(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}
ino_t inodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

void openOverParents(GrownUpsFixture& t) {
  t.tapOn(*t.landing()->parentsButton());
  t.settle();
  ASSERT_EQ(t.current(), "Scenes.scene-parents");
  t.tapOn(*t.parents()->privacyText());
  t.f.advance(50);
  ASSERT_EQ(t.overlay(), "common.scene-privacy");
}

TEST(PrivacyCopy, MadeOnceKeptWhileCurrentAndMadeAgainWhenStaleOrCut) {
  GrownUpsFixture t;
  const std::string source = readFile(t.e().files().path("Privacy.txt", eng::Dir::Resource));
  ASSERT_GT(source.size(), 100u);
  const std::string copy = t.e().files().path("Privacy.htm", eng::Dir::Temporary);
  ASSERT_FALSE(std::filesystem::exists(copy));

  ASSERT_TRUE(ScenePrivacy::refreshCopy(t.g()));
  EXPECT_EQ(readFile(copy), source);
  // Current: left alone, not even rewritten.
  const ino_t first = inodeOf(copy);
  ASSERT_TRUE(ScenePrivacy::refreshCopy(t.g()));
  EXPECT_EQ(inodeOf(copy), first);

  // An older text (an update shipped a new one) and a copy cut short are both made again.
  for (const std::string& stale :
       {std::string("<p>The old policy.</p>"), source.substr(0, source.size() / 2)}) {
    writeFile(copy, stale);
    ASSERT_TRUE(ScenePrivacy::refreshCopy(t.g()));
    EXPECT_EQ(readFile(copy), source);
  }
  // Nothing but the copy was left in the temporary directory (the write goes through a name beside it).
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(t.f.tempDir)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

TEST(PrivacyCopy, CopyFileSaysWhyItFails) {
  GrownUpsFixture t;
  const auto& files = t.e().files();
  writeFile(files.path("empty.txt", eng::Dir::Temporary), "");
  writeFile(files.path("some.txt", eng::Dir::Temporary), "some text");
  struct Case {
    std::string from;
    eng::Dir fromDir;
    std::string to;
    eng::Dir toDir;
    bool ok;
    std::string line;
  };
  const Case cases[] = {
      {"some.txt", eng::Dir::Temporary, "copy.txt", eng::Dir::Temporary, true, ""},
      {"missing.txt", eng::Dir::Temporary, "copy2.txt", eng::Dir::Temporary, false, "cannot be opened"},
      {"some.txt", eng::Dir::Temporary, "../outside.txt", eng::Dir::Temporary, false,
       "writeFileName open error!"},
      {"some.txt", eng::Dir::Temporary, "Privacy.txt", eng::Dir::Resource, false,
       "writeFileName open error!"},
      {"empty.txt", eng::Dir::Temporary, "copy3.txt", eng::Dir::Temporary, false, "read error!"},
      {"some.txt", eng::Dir::Temporary, "no-such-folder/copy.txt", eng::Dir::Temporary, false,
       "write error!"},
  };
  for (const auto& c : cases) {
    t.e().console().clear();
    EXPECT_EQ(copyFile(t.e().console(), files, c.from, c.fromDir, c.to, c.toDir), c.ok) << c.to;
    if (!c.line.empty()) {
      EXPECT_TRUE(t.e().console().contains(c.line)) << c.to;
    }
    if (!c.ok && c.toDir == eng::Dir::Temporary && eng::Files::isSafeName(c.to)) {
      EXPECT_FALSE(std::filesystem::exists(files.path(c.to, c.toDir))) << c.to;
    }
  }
  EXPECT_EQ(readFile(files.path("copy.txt", eng::Dir::Temporary)), "some text");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(t.f.tempDir).parent_path() / "outside.txt"));
}

// Over the parents' area: the page of the copy at its place, no link followed; the close button acts
// when its touch ends, not when it begins; then the area's own back-key entry is on top again.
TEST(PrivacyOverlay, ClosesWithItsButtonAtTheEndOfTheTouch) {
  GrownUpsFixture t;
  openOverParents(t);
  const float W = t.e().screen().actualWidth(), H = t.e().screen().actualHeight();
  const auto made = t.f.nativePtr->callsNamed("makeWebView");
  ASSERT_EQ(made.size(), 1u);
  auto number = [](float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return std::string(buf);
  };
  EXPECT_EQ(made[0].args, (std::vector<std::string>{"10", "20", number(W - 50), number(H - 40)}));
  EXPECT_EQ(t.f.nativePtr->callsNamed("webView.loadFile")[0].args,
            (std::vector<std::string>{"Privacy.htm", "temporary"}));
  EXPECT_EQ(t.f.nativePtr->callsNamed("webView.setRequestHandler").size(), 1u);
  // The first opening made the copy the page shows.
  EXPECT_EQ(readFile(t.e().files().path("Privacy.htm", eng::Dir::Temporary)),
            readFile(t.e().files().path("Privacy.txt", eng::Dir::Resource)));
  EXPECT_EQ(t.f.nativePtr->openWebViews(), 1u);
  EXPECT_EQ(t.g().backbutton->size(), 2u);

  ScenePrivacy& p = *t.privacy();
  const auto close = p.closeButton()->contentBounds();
  EXPECT_NEAR((close.xMin + close.xMax) / 2, W - 20, 0.01f);
  EXPECT_NEAR((close.yMin + close.yMax) / 2, 40, 0.01f);
  EXPECT_NEAR(close.width(), 30, 0.01f);
  EXPECT_FLOAT_EQ(p.backdrop()->alpha, 0.85f);

  float x, y;
  std::tie(x, y) = centreOf(*p.closeButton());
  t.e().touch(eng::TouchPhase::Began, x, y);
  t.f.advance(100);
  EXPECT_EQ(t.overlay(), "common.scene-privacy");
  t.e().touch(eng::TouchPhase::Ended, x + 2, y);
  EXPECT_EQ(t.overlay(), "");
  EXPECT_EQ(t.f.nativePtr->openWebViews(), 0u);
  EXPECT_EQ(t.g().backbutton->size(), 1u);
  EXPECT_TRUE(t.opened().empty());
  t.settle();
  // Opened again, built anew; and the area's handler is the one the back key now runs.
  t.tapOn(*t.parents()->privacyText());
  t.f.advance(50);
  EXPECT_EQ(t.overlay(), "common.scene-privacy");
  EXPECT_EQ(t.f.nativePtr->callsNamed("makeWebView").size(), 2u);
  t.tapOn(*t.privacy()->closeButton());
  t.settle();
  t.f.back();
  t.settle();
  EXPECT_EQ(t.current(), "Scenes.scene-landing");
}

TEST(PrivacyOverlay, BackKeyClosesItFirstThenTheArea) {
  GrownUpsFixture t;
  openOverParents(t);
  t.f.back();
  EXPECT_EQ(t.overlay(), "");
  EXPECT_EQ(t.f.nativePtr->openWebViews(), 0u);
  EXPECT_EQ(t.g().backbutton->size(), 1u);
  t.settle();
  EXPECT_EQ(t.current(), "Scenes.scene-parents");
  t.f.back();
  t.settle();
  EXPECT_EQ(t.current(), "Scenes.scene-landing");
}

// With no privacy text shipped the copy fails, and the page opens all the same on whatever the temporary
// directory holds (nothing, the first time); the overlay still closes.
TEST(PrivacyOverlay, OpensWhenTheCopyFails) {
  GrownUpsOptions o;
  o.game.resourceDir = GameFixture::fixtureRes();
  GrownUpsFixture t(o);
  t.e().console().clear();
  t.e().scenes().showOverlay("common.scene-privacy", {.modal = true});
  t.f.advance(50);
  ASSERT_EQ(t.overlay(), "common.scene-privacy");
  EXPECT_TRUE(t.e().console().contains("copyFile"));
  EXPECT_EQ(t.f.nativePtr->callsNamed("webView.loadFile").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(t.e().files().path("Privacy.htm", eng::Dir::Temporary)));
  t.f.back();
  EXPECT_EQ(t.overlay(), "");
  EXPECT_EQ(t.f.nativePtr->openWebViews(), 0u);
}

// The desktop's page at 1280 x 720 (2.12 pixels a unit): the text of the copy, scrolled by a drag, drawn
// opaque with one close button (the overlay's), every line whole inside the page.
TEST(PrivacyOverlay, PageScrollsAndIsDrawnWholeWithOneCloseButton) {
  GrownUpsOptions o;
  o.fonts = true;
  o.pages = true;
  o.game.pixelWidth = 1280;
  o.game.pixelHeight = 720;
  GrownUpsFixture t(o);
  openOverParents(t);
  ASSERT_EQ(t.pageNative->pages.size(), 1u);
  eng::WebPage& page = *t.pageNative->pages[0];
  ASSERT_FALSE(page.paragraphs().empty());
  EXPECT_EQ(page.paragraphs()[0].text, "Privacy policy");
  ASSERT_GT(page.contentHeight(), t.e().screen().actualHeight() - 40);
  t.capture("privacy-top");
  ASSERT_TRUE(t.gl);

  // Nothing of the screen below shows through the page, and only one close button is drawn: clicking
  // where a second one would be leaves the page open.
  const PixelBox panel = pixelBoxOf(t.e(), *page.panel());
  int w = 0, h = 0;
  const auto px = frameOf(*t.gl, t.e(), w, h);
  const size_t at =
      (static_cast<size_t>(panel.yMax - 4) * static_cast<size_t>(w) + static_cast<size_t>(panel.xMin + 4)) *
      4;
  const auto back = page.panel()->childAt(0);
  ASSERT_TRUE(back);
  EXPECT_FLOAT_EQ(back->fill.a, 1);
  EXPECT_NEAR(px[at] / 255.0, 0.09, 0.01);
  EXPECT_NEAR(px[at + 2] / 255.0, 0.2, 0.01);
  const auto closeBox = t.privacy()->closeButton()->contentBounds();
  EXPECT_GE(closeBox.xMin, page.panel()->contentBounds().xMax) << "the overlay's button beside the page";
  t.f.tap(page.panel()->contentBounds().xMax - 20, page.panel()->contentBounds().yMin + 20);
  t.f.advance(50);
  EXPECT_FALSE(page.isRemoved());
  EXPECT_EQ(t.overlay(), "common.scene-privacy");

  // Each paragraph's letters inside the page's margins: none cut off at its right edge.
  size_t checked = 0;
  const auto& content = *page.panel()->childAt(1);
  for (size_t i = 0; i < static_cast<const eng::Group&>(content).childCount(); ++i) {
    auto text = static_cast<const eng::Group&>(content).childAt(i);
    const PixelBox box = pixelBoxOf(t.e(), *text);
    if (!panel.holds(box, 0)) continue;  // scrolled out of the page
    const PixelBox ink = inkOf(*t.gl, t.e(), *text);
    ASSERT_FALSE(ink.empty());
    EXPECT_TRUE(box.holds(ink)) << ink << " out of " << box;
    ++checked;
  }
  EXPECT_GE(checked, 4u);

  const float x = 200, y0 = 250;
  t.e().touch(eng::TouchPhase::Began, x, y0);
  for (int i = 1; i <= 10; ++i) {
    t.e().touch(eng::TouchPhase::Moved, x, y0 - 20.f * i);
    t.f.advance(16);
  }
  t.e().touch(eng::TouchPhase::Ended, x, y0 - 200);
  EXPECT_LT(page.scrollOffset(), -150);
  EXPECT_EQ(t.overlay(), "common.scene-privacy");
  t.capture("privacy-scrolled");

  t.tapOn(*t.privacy()->closeButton());
  t.f.advance(50);
  EXPECT_TRUE(page.isRemoved());
  EXPECT_EQ(t.overlay(), "");
  EXPECT_EQ(t.g().backbutton->size(), 1u);
  t.capture("privacy-closed");
}

}  // namespace
}  // namespace game::test
