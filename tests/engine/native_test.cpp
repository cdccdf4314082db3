// Native services: link schemes and the mailto form, the desktop's refusals and store pages, the
// recording double, and the desktop web page (text of a document in a scrollable, closable panel).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Screen.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/native/DesktopNative.h"
#include "engine/native/Url.h"
#include "engine/native/WebPage.h"
#include "support/RecordingNative.h"
#include "support/TestConsole.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// The scheme and the verdict are checked apart, because a link can have a good scheme and still be
// refused: a space, a line break or nothing after "https:" is enough. Schemes come back in lower
// case, and text without one gives an empty scheme.
TEST(Url, OnlyWebAndMailLinksAreOpenable) {
  struct Case {
    std::string url, scheme;
    bool openable;
  };
  const Case cases[] = {
      {"https://example.org/app", "https", true},
      {"HTTP://EXAMPLE.ORG", "http", true},
      {"mailto:support@example.org", "mailto", true},
      {"market://details?id=org.example.app", "market", false},
      {"market://search?q=pub:Example", "market", false},
      {"fb://profile/1234", "fb", false},
      {"javascript:alert(1)", "javascript", false},
      {"file:///etc/passwd", "file", false},
      {"https://example.org/a b", "https", false},
      {"https://example.org/\nrm", "https", false},
      {"https:", "https", false},
      {"example.org/page", "", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(urlScheme(c.url), c.scheme) << c.url;
    EXPECT_EQ(isOpenableUrl(c.url), c.openable) << c.url;
  }
}

TEST(Url, MailFormsAreEncodedMailtoLinks) {
  struct Case {
    std::string to, subject, body, url;
  };
  // Empty fields are left out, so the first one present follows "?" and the next "&". Both "\n"
  // and "\r\n" become %0D%0A. The German word is split into several literals because the "e" after
  // \x9F would be read as another hex digit.
  const Case cases[] = {
      {"support@example.org", "Hi!", "", "mailto:support@example.org?subject=Hi%21"},
      {"a+b@example.org", "", "", "mailto:a+b@example.org"},
      {"a@example.org", "Q&A?", "line one\nline two",
       "mailto:a@example.org?subject=Q%26A%3F&body=line%20one%0D%0Aline%20two"},
      {"a@example.org", "", "x\r\ny", "mailto:a@example.org?body=x%0D%0Ay"},
      // A recipient cannot add headers of its own.
      {"a@example.org?bcc=b@example.org", "", "", "mailto:a@example.org%3Fbcc%3Db@example.org"},
      {"a@example.org",
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       "", "mailto:a@example.org?subject=Gr%C3%BC%C3%9Fe"},
  };
  for (const Case& c : cases) EXPECT_EQ(mailtoUrl(c.to, c.subject, c.body), c.url) << c.to;
}

class DesktopNativeTest : public ::testing::Test {
 protected:
  // files is given a reference to console, so console has to stay declared before it below.
  DesktopNativeTest() : files("/nonexistent-res", "/tmp", console) {}

  // Puts a recording launcher in place of the desktop's own, so no test opens a browser. The
  // lambdas hold this, so the result must not outlive the fixture.
  std::unique_ptr<DesktopNative> make(DesktopNativeSettings settings = {}) {
    auto n = std::make_unique<DesktopNative>(std::move(settings), files, console, [this] { ++exits; });
    n->setLauncher([this](const std::string& url) {
      // Recorded before the answer is given, so a failed launch appears in the list as well.
      launched.push_back(url);
      return launcherWorks;
    });
    return n;
  }

  test::TestConsole console;
  Files files;
  std::vector<std::string> launched;
  bool launcherWorks = true;
  int exits = 0;
};

TEST_F(DesktopNativeTest, OpensWebAndMailLinksAndRefusesTheRest) {
  auto native = make();
  EXPECT_TRUE(native->openURL("https://example.org/"));
  EXPECT_FALSE(native->openURL("market://details?id=org.example.app"));
  EXPECT_TRUE(console.contains("market://details?id=org.example.app"));
  EXPECT_TRUE(native->showMail("support@example.org", "Hi!", ""));
  // The refused market link is missing here: it is turned away before the launcher is asked.
  EXPECT_EQ(launched,
            (std::vector<std::string>{"https://example.org/", "mailto:support@example.org?subject=Hi%21"}));
  // The launcher reads the flag at each call, so this changes the native object already made.
  launcherWorks = false;
  EXPECT_FALSE(native->openURL("https://example.org/")) << "no handler on the desktop";
}

TEST_F(DesktopNativeTest, StorePagesComeFromSettings) {
  StoreRequest request{"123456", "org.example.app", {"google", "amazon"}};
  // Without a store page in the settings there is nothing to open, whatever the request names; the
  // console says so and the launcher is not called.
  EXPECT_FALSE(make()->showAppStore(request));
  EXPECT_TRUE(console.contains("store page"));
  EXPECT_TRUE(launched.empty());

  DesktopNativeSettings s;
  s.storePageUrl = "https://store.example.org/app/org.example.app";
  // make() takes the settings by value, so each line builds a new object from s as it stands.
  // Later changes to s do not reach the ones made before.
  EXPECT_TRUE(make(s)->showAppStore(request));
  EXPECT_TRUE(make(s)->showRateApp(request)) << "no rating page: the store page";
  s.ratePageUrl = "https://store.example.org/app/org.example.app/reviews";
  EXPECT_TRUE(make(s)->showRateApp(request));
  // A page from the settings goes through the same check of schemes as any other link. The list
  // below therefore has three entries for the four calls.
  s.storePageUrl = "market://details?id=org.example.app";
  EXPECT_FALSE(make(s)->showAppStore(request)) << "settings cannot smuggle in another scheme";
  EXPECT_EQ(launched, (std::vector<std::string>{"https://store.example.org/app/org.example.app",
                                                "https://store.example.org/app/org.example.app",
                                                "https://store.example.org/app/org.example.app/reviews"}));
}

TEST_F(DesktopNativeTest, DeviceRecordExitAndHarmlessSystemCalls) {
  DesktopNativeSettings s;
  s.device.model = "Desktop";
  auto native = make(s);
  // The pixel size and the texture memory are handed in from outside and only then appear in
  // deviceInfo(), so the record is taken after both calls.
  native->setPixelSize(1280, 800);
  native->setTextureMemory(4096);
  const DeviceInfo info = native->deviceInfo();
  EXPECT_EQ(info.model, "Desktop");
  EXPECT_FALSE(info.isSimulator());
  EXPECT_EQ(info.pixelWidth, 1280);
  EXPECT_EQ(info.pixelHeight, 800);
  EXPECT_TRUE(info.highPrecisionShaders);
  EXPECT_EQ(info.textureMemory, 4096);
  // Called repeatedly because a game may ask for this again and again.
  for (int i = 0; i < 3; ++i) native->setFullScreenSystemUi();
  native->hideStatusBar();
  native->setActivityIndicator(true);  // no display attached: nothing to draw, nothing breaks
  native->setActivityIndicator(false);
  native->requestExit();
  // requestExit() goes to the callback given at construction, which make() turns into this
  // counter; the test program itself goes on.
  EXPECT_EQ(exits, 1);
}

TEST(RecordingNative, RecordsEveryCallAndAnswersAsTold) {
  RecordingNative native;
  EXPECT_TRUE(native.openURL("https://example.org"));
  EXPECT_FALSE(native.openURL("market://details?id=x")) << "by default answered as a desktop would";
  native.showMail("support@example.org", "Hi!", "");
  native.setActivityIndicator(true);
  native.setFullScreenSystemUi();
  native.requestExit();
  // From here a fixed answer replaces the one by scheme, in both directions. Once set to false it
  // also applies to showMail(), as the check below shows.
  native.setOpenURLResult(true);
  EXPECT_TRUE(native.openURL("market://details?id=x"));
  native.setOpenURLResult(false);
  EXPECT_FALSE(native.openURL("https://example.org"));
  EXPECT_FALSE(native.showMail("a@b.c", "", ""));

  auto view = native.makeWebView(10, 20, 300, 200.5f);
  view->setRequestHandler([](const std::string&) {});
  view->loadFile("Privacy.htm", Dir::Temporary);
  EXPECT_EQ(native.openWebViews(), 1u);
  view->remove();
  // A second remove() is neither counted nor recorded: the list below has one webView.remove() and
  // the count of open views stays at 0.
  view->remove();
  EXPECT_EQ(native.openWebViews(), 0u);

  std::vector<std::string> texts;
  for (const NativeCall& c : native.calls()) texts.push_back(c.text());
  // The whole list is compared, so an extra call, a missing one or a changed order fails. Calls on
  // a web view land in the same list as those on the services, in the order in which they were
  // made.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "openURL(https://example.org)", "openURL(market://details?id=x)",
                       "showMail(support@example.org, Hi!, )", "setActivityIndicator(true)",
                       "setFullScreenSystemUi()", "requestExit()", "openURL(market://details?id=x)",
                       "openURL(https://example.org)", "showMail(a@b.c, , )",
                       "makeWebView(10, 20, 300, 200.5)", "webView.setRequestHandler()",
                       "webView.loadFile(Privacy.htm, temporary)", "webView.remove()"}));
  EXPECT_TRUE(native.activityIndicatorOn());
  EXPECT_TRUE(native.exitRequested());

  // A test can present itself as another device; the environment text decides isSimulator().
  DeviceInfo d;
  d.model = "iPad3,1";
  d.environment = "simulator";
  native.setDeviceInfo(d);
  EXPECT_EQ(native.deviceInfo().model, "iPad3,1");
  EXPECT_TRUE(native.deviceInfo().isSimulator());
}

TEST(RecordingNative, AWebViewOutlivingItsServicesIsHarmless) {
  // Declared outside the block so that the view survives the double that made it.
  std::shared_ptr<WebView> view;
  {
    RecordingNative native;
    view = native.makeWebView(0, 0, 10, 10);
  }
  // The double that would record these calls is gone, so the view may no longer reach for it.
  view->loadFile("Privacy.htm", Dir::Temporary);
  view->remove();
  EXPECT_TRUE(view->isRemoved());
}

TEST(DocumentText, ParagraphsOfAnHtmlDocument) {
  struct Case {
    const char* what;
    std::string doc;
    std::vector<std::string> paragraphs;
  };
  // In HTML, runs of spaces and line breaks become one space and an empty list item gives no
  // paragraph. Tags inside scripts and comments do not split a paragraph, so a, c and e join into
  // "ace". An unknown entity stays as written. Text without tags keeps single line breaks and is
  // split at blank lines.
  const Case cases[] = {
      {"headings, paragraphs and list items",
       "<html><head><title>T</title><style>p{color:red}</style></head><body>\n<h1>Privacy policy</h1>\n"
       "<p>We keep\n   little.</p><ul><li>One</li><li> Two </li><li></li></ul></body></html>",
       {"Privacy policy", "We keep little.", "\xE2\x80\xA2 One", "\xE2\x80\xA2 Two"}},
      {"scripts and comments say nothing",
       "<p>a<script>document.write('<p>b</p>')</script>c<!-- <p>d</p> -->e</p><SCRIPT>x</SCRIPT>",
       {"ace"}},
      {"entities",
       "<p>Fish &amp; chips &lt;3 &#233;&#x20AC; &nbsp;&copy; &bogus; AT&T</p>",
       {"Fish & chips <3 \xC3\xA9\xE2\x82\xAC \xC2\xA9 &bogus; AT&T"}},
      {"line breaks", "<p>one<br>two<br/>three</p>", {"one\ntwo\nthree"}},
      {"a cut tag ends the text", "<p>kept</p><p unfinished", {"kept"}},
      {"plain text keeps its lines",
       "First line\nsecond line\n\n\nNext paragraph\r\n",
       {"First line\nsecond line", "Next paragraph"}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const PageParagraph& p : documentParagraphs(c.doc)) got.push_back(p.text);
    EXPECT_EQ(got, c.paragraphs) << c.what;
  }
  const auto headed = documentParagraphs("<h2>What</h2><p>x</p>");
  ASSERT_EQ(headed.size(), 2u);
  // The level of the heading tag is kept, and 0 marks ordinary text.
  EXPECT_EQ(headed[0].heading, 2);
  EXPECT_EQ(headed[1].heading, 0);
}

// The desktop page on a real display tree, driven by injected touches.
class WebPageTest : public ::testing::Test {
 protected:
  // The process number in the directory name keeps test programs running side by side apart. files
  // and input are built from tmp, console and stage, so the order of the members below has to
  // hold.
  WebPageTest()
      : tmp(fs::temp_directory_path() / ("native_test_" + std::to_string(getpid()))),
        files(tmp.string(), tmp.string(), console),
        input(stage) {
    fs::create_directories(tmp);
    // With the same size given twice, a drag of 100 in the touches below is a scroll of 100 on the
    // page.
    screen.configure(480, 320, 480, 320);
    display = std::make_unique<Display>(stage, screen, files, console, std::make_shared<FixedTextMeasurer>());
    native = std::make_unique<DesktopNative>(DesktopNativeSettings{}, files, console, nullptr);
    // The web page and the activity indicator draw on this display. The fixture above leaves this
    // step out on purpose of having nothing to draw.
    native->attachDisplay(*display, screen);
    std::string doc = "<h1>Privacy policy</h1>";
    // 30 paragraphs and the heading make the 31 counted below, and enough height for the page to
    // scroll.
    for (int i = 0; i < 30; ++i)
      doc += "<p>Paragraph " + std::to_string(i) + " says what the game keeps.</p>";
    // The unnamed stream closes at the end of the statement, so the document is complete on disk
    // before a test loads it.
    std::ofstream(tmp / "Privacy.htm") << doc;
  }
  ~WebPageTest() override {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(tmp, ec);
  }

  // Two moves, the first to the middle and the second to y1, and an end on the same spot. The
  // whole distance is therefore y1 - y0, and lifting the finger adds none.
  void drag(float x, float y0, float y1) {
    input.touch(TouchPhase::Began, x, y0, now);
    input.touch(TouchPhase::Moved, x, (y0 + y1) / 2, now += 16);
    input.touch(TouchPhase::Moved, x, y1, now += 16);
    input.touch(TouchPhase::Ended, x, y1, now += 16);
  }
  // Sends exactly two touch events, which the counts of game touches rely on.
  void tap(float x, float y) {
    input.touch(TouchPhase::Began, x, y, now += 100);
    input.touch(TouchPhase::Ended, x, y, now += 50);
  }

  // Members are destroyed from the last to the first: native goes before the display it was
  // attached to, and the display before its stage and screen.
  test::TestConsole console;
  fs::path tmp;
  Files files;
  Stage stage;
  Screen screen;
  Input input;
  std::unique_ptr<Display> display;
  std::unique_ptr<DesktopNative> native;
  double now = 0;
};

TEST_F(WebPageTest, ShowsTheDocumentScrollsByDraggingAndGoesWithItsOwner) {
  // Something of the game beneath the page, which must not feel touches on the page.
  int gameTouches = 0;
  // Centred on 240, 160 and as large as the screen, so any touch that the page let through would
  // reach it.
  auto under = display->makeRect(nullptr, 240, 160, 480, 320);
  under->addTouchListener([&](const TouchEvent&) {
    ++gameTouches;
    return true;
  });

  auto view = native->makeWebView(40, 30, 400, 260);
  view->setRequestHandler([](const std::string&) { ADD_FAILURE() << "the page follows no link"; });
  ASSERT_TRUE(view->loadFile("Privacy.htm", Dir::Temporary));
  // The tests need the panel and the scroll offset, which the general web view does not offer; the
  // desktop service makes a WebPage here.
  auto& page = static_cast<WebPage&>(*view);
  ASSERT_TRUE(page.panel());
  EXPECT_EQ(stage.childAt(stage.childCount() - 1), page.panel()) << "the page lies above the game";
  EXPECT_EQ(page.paragraphs().size(), 31u);
  // Position and size as given to makeWebView: 40 + 400 = 440 and 30 + 260 = 290.
  const Bounds b = page.panel()->contentBounds();
  EXPECT_NEAR(b.xMin, 40, 0.01);
  EXPECT_NEAR(b.yMin, 30, 0.01);
  EXPECT_NEAR(b.xMax, 440, 0.01);
  EXPECT_NEAR(b.yMax, 290, 0.01);
  // The scroll checks below mean nothing unless the document is taller than the page.
  ASSERT_GT(page.contentHeight(), 260);

  // The game goes on making things; the page stays on top from the next frame.
  display->makeRect(nullptr, 240, 160, 100, 100);
  // The new rect was added above the page; this update brings the page back to the end of the
  // stage, which is the top.
  native->update(16);
  EXPECT_EQ(stage.childAt(stage.childCount() - 1), page.panel());

  // The finger moves up by 100, so the offset goes from 0 to -100; it is 0 at the top and negative
  // further down.
  drag(200, 250, 150);
  EXPECT_FLOAT_EQ(page.scrollOffset(), -100);
  // Moving down by 180 from -100 would give 80, so the limit at 0 acts.
  drag(200, 100, 280);
  EXPECT_FLOAT_EQ(page.scrollOffset(), 0) << "never past the top";
  // 20 drags of 240 ask for 4800 in all, to run well into the lower limit. There the last line
  // meets the bottom edge, at 260 less the content height.
  for (int i = 0; i < 20; ++i) drag(200, 280, 40);
  EXPECT_FLOAT_EQ(page.scrollOffset(), 260 - page.contentHeight()) << "never past the bottom";
  EXPECT_EQ(gameTouches, 0);

  // No button of its own: a tap anywhere on the page leaves it, and its owner removes it.
  tap(420, 45);
  EXPECT_FALSE(view->isRemoved());
  EXPECT_EQ(gameTouches, 0);
  view->remove();
  EXPECT_TRUE(view->isRemoved());
  EXPECT_EQ(stage.childCount(), 2u) << "only the game's rects are left";
  tap(200, 150);
  // The tap falls where the page was. The smaller rect, from 190 to 290 across and 110 to 210
  // down, also lies there but has no listener, so both events of the tap go on to the large one.
  EXPECT_EQ(gameTouches, 2) << "with the page gone the game hears touches again";
  // Removing again does nothing, and a removed page refuses to load even a document that exists.
  view->remove();
  EXPECT_FALSE(view->loadFile("Privacy.htm", Dir::Temporary));
}

TEST_F(WebPageTest, AMissingDocumentShowsAnEmptyPageAndSaysSo) {
  auto view = native->makeWebView(0, 0, 200, 100);
  EXPECT_FALSE(view->loadFile("Missing.htm", Dir::Temporary));
  EXPECT_TRUE(console.contains("Missing.htm"));
  EXPECT_FALSE(view->isRemoved()) << "its owner still removes it";
  // A path leading out of the directory fails in the same way as a missing document.
  EXPECT_FALSE(view->loadFile("../outside.htm", Dir::Temporary));
  // Dropping the last reference must clear the stage as remove() does, for an owner that forgets
  // to call it.
  view.reset();
  EXPECT_EQ(stage.childCount(), 0u) << "a dropped page takes its panel with it";
}

TEST_F(WebPageTest, TheActivityIndicatorSpinsAboveEverything) {
  native->setActivityIndicator(true);
  // Switching on twice must not add a second spinner, as the count of one child shows.
  native->setActivityIndicator(true);
  ASSERT_EQ(stage.childCount(), 1u);
  // Keeping the pointer allows the spinner to be asked about after it has left the stage.
  const ObjectPtr spinner = stage.childAt(0);
  display->makeRect(nullptr, 0, 0, 10, 10);
  // The spinner has to rise above the rect just made and also turn: 160 ms is two steps of 80 ms,
  // and two steps give the 72 degrees below, 36 for each.
  native->update(160);
  EXPECT_EQ(stage.childAt(stage.childCount() - 1), spinner);
  // Half of the screen width of 480 set in the fixture.
  EXPECT_NEAR(spinner->x, 240, 0.01);
  const auto& spinnerGroup = static_cast<Group&>(*spinner);
  ASSERT_EQ(spinnerGroup.childCount(), 2u);
  EXPECT_NEAR(spinnerGroup.childAt(1)->rotation, 72, 0.01) << "the ring turns a step each 80 ms";
  EXPECT_TRUE(native->activityIndicatorOn());
  native->setActivityIndicator(false);
  EXPECT_TRUE(spinner->isRemoved());
  EXPECT_FALSE(native->activityIndicatorOn());
}

}  // namespace
