// The desktop web page: the document's words laid out in paragraphs inside a clipped, draggable panel.
#include "engine/native/WebPage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string_view>

#include "engine/core/Console.h"
#include "engine/core/TextUtil.h"
#include "engine/display/Display.h"

namespace eng {
namespace {

// Turns a document into paragraphs and stacks them as text objects in a panel. loadFile reads the
// file, documentParagraphs splits it (HTML through Builder, text without any '<' through
// plainParagraphs), and build makes a new panel from the result. Dragging the panel's background
// goes to scrollTo, which moves the content group and the scroll bar together. remove is final: a
// later loadFile returns false and builds nothing.
constexpr float kMargin = 14;
constexpr float kGap = 8;
constexpr float kBodySize = 13;

// Zero, surrogates and values above 0x10FFFF become U+FFFD, so the output stays valid UTF-8.
// Example: 0x2014 takes the three-byte branch and gives E2 80 94.
void appendUtf8(std::string& out, unsigned long cp) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes the entity starting at `at` ('&') into `out`; returns the index after it, or at + 1 when the
// text is no entity we know (the '&' is then kept as it stands).
size_t decodeEntity(const std::string& s, size_t at, std::string& out) {
  static const std::map<std::string, unsigned long> kNamed = {
      {"amp", '&'},       {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
      {"nbsp", 0xA0},     {"copy", 0xA9},    {"reg", 0xAE},     {"mdash", 0x2014}, {"ndash", 0x2013},
      {"hellip", 0x2026}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D},
      {"laquo", 0xAB},    {"raquo", 0xBB},   {"euro", 0x20AC},  {"bull", 0x2022},  {"middot", 0xB7}};
  // Entities are short; looking further would make a text full of '&' slow to read.
  const size_t inWindow = std::string_view(s).substr(at, 12).find(';');
  if (inWindow == std::string_view::npos) {
    out += '&';
    return at + 1;
  }
  const size_t semi = at + inWindow;
  // The 12-byte window includes the '&', so a name has at most ten bytes.
  const std::string name = s.substr(at + 1, semi - at - 1);
  unsigned long cp = 0;
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits = name.substr(hex ? 2 : 1);
    char* end = nullptr;
    cp = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    // strtoul stops at the first character that is no digit, so "&#12x;" counts as unknown. `end`
    // is still null when there are no digits, hence the empty test first.
    if (digits.empty() || *end != '\0') cp = 0;
  } else if (const auto it = kNamed.find(name); it != kNamed.end()) {
    cp = it->second;
  }
  // Zero stands for "not decoded": just the '&' is written, and the caller reads the rest as
  // ordinary text, so "&foo;" appears as typed.
  if (cp == 0) {
    out += '&';
    return at + 1;
  }
  // A no-break space becomes a plain one and then collapses with its neighbours in Builder::text.
  appendUtf8(out, cp == 0xA0 ? ' ' : cp);
  return semi + 1;
}

// Collects one paragraph at a time in `current`. White space is held back as pendingSpace until a
// visible character follows, so a run of it becomes one space and none is left at the end.
struct Builder {
  std::vector<PageParagraph> out;
  PageParagraph current;
  bool pendingSpace = false;

  void text(char c) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      // No space is kept at the start of a paragraph or straight after a line break.
      pendingSpace = !current.text.empty() && current.text.back() != '\n';
      return;
    }
    if (pendingSpace) current.text += ' ';
    pendingSpace = false;
    current.text += c;
  }
  void raw(const std::string& s) {
    for (const char c : s) text(c);
  }
  void lineBreak() {
    if (!current.text.empty()) current.text += '\n';
    pendingSpace = false;
  }
  // Closes the paragraph and resets `current`, its heading included. An empty paragraph is
  // dropped, so calling this for both opening and closing tags adds no blanks.
  void end() {
    while (!current.text.empty() && (current.text.back() == '\n' || current.text.back() == ' ')) {
      current.text.pop_back();
    }
    if (!current.text.empty()) out.push_back(current);
    current = {};
    pendingSpace = false;
  }
};

// `needle` is lower case.
size_t findCaseless(const std::string& hay, const std::string& needle, size_t from) {
  // Steps from one '<' to the next, so `needle` has to begin with '<'.
  for (size_t at = hay.find('<', from); at != std::string::npos; at = hay.find('<', at + 1)) {
    size_t k = 0;
    while (k < needle.size() && at + k < hay.size() &&
           std::tolower(static_cast<unsigned char>(hay[at + k])) == needle[k]) {
      ++k;
    }
    if (k == needle.size()) return at;
  }
  return std::string::npos;
}

// Expects a lower-case tag. A tag not listed, such as "b", does not split the paragraph or add a
// space.
bool isBlock(const std::string& tag) {
  static const char* kBlocks[] = {"p",      "div",    "li",      "ul", "ol",         "tr",    "table",
                                  "h1",     "h2",     "h3",      "h4", "h5",         "h6",    "section",
                                  "header", "footer", "article", "hr", "blockquote", "title", "body",
                                  "main",   "nav",    "dl",      "dt", "dd",         "pre",   "figure"};
  return std::find(std::begin(kBlocks), std::end(kBlocks), tag) != std::end(kBlocks);
}

// Blank lines separate paragraphs and other line ends are kept: "a\nb\n\nc" gives "a\nb" and "c".
std::vector<PageParagraph> plainParagraphs(const std::string& text) {
  std::vector<PageParagraph> out;
  std::string para;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(start, nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool blank = line.find_first_not_of(" \t") == std::string::npos;
    if (blank) {
      if (!para.empty()) out.push_back({para, 0});
      para.clear();
    } else {
      para += (para.empty() ? "" : "\n") + line;
    }
    // After the last line this is text.size() + 1, which ends the loop.
    start = nl + 1;
  }
  if (!para.empty()) out.push_back({para, 0});
  return out;
}

}  // namespace

std::vector<PageParagraph> documentParagraphs(const std::string& doc) {
  if (doc.find('<') == std::string::npos) return plainParagraphs(doc);
  Builder b;
  size_t i = 0;
  while (i < doc.size()) {
    const char c = doc[i];
    if (c == '&') {
      std::string decoded;
      i = decodeEntity(doc, i, decoded);
      b.raw(decoded);
      continue;
    }
    if (c != '<') {
      b.text(c);
      ++i;
      continue;
    }
    if (doc.compare(i, 4, "<!--") == 0) {
      const size_t end = doc.find("-->", i + 4);
      // An unclosed comment swallows the rest of the document.
      i = end == std::string::npos ? doc.size() : end + 3;
      continue;
    }
    const size_t close = doc.find('>', i);
    if (close == std::string::npos) break;  // a cut tag: the rest is no text
    const bool closing = i + 1 < doc.size() && doc[i + 1] == '/';
    std::string tag;
    // The name stops at the first character that is no letter or digit, so "<br/>" gives "br" and
    // "<p class=x>" gives "p".
    for (size_t k = i + (closing ? 2 : 1); k < close && std::isalnum(static_cast<unsigned char>(doc[k]));
         ++k) {
      tag += doc[k];
    }
    tag = toLower(tag);
    i = close + 1;
    if (!closing && (tag == "script" || tag == "style" || tag == "head")) {
      // Their content is no text; skip to the matching end tag, case aside.
      const size_t end = findCaseless(doc, "</" + tag, i);
      if (end == std::string::npos) break;
      const size_t endClose = doc.find('>', end);
      i = endClose == std::string::npos ? doc.size() : endClose + 1;
      continue;
    }
    if (tag == "br") {
      b.lineBreak();
    } else if (isBlock(tag)) {
      // Must come before the heading and bullet are set, because end() clears `current`.
      b.end();
      if (!closing && tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6') {
        b.current.heading = tag[1] - '0';
      }
      if (!closing && tag == "li") {
        b.current.text = "\xE2\x80\xA2";  // a bullet
        // The space is just pending, so an item without words ends as a bare bullet, which the
        // filter at the end recognises.
        b.pendingSpace = true;
      }
    }
  }
  // Stores the last paragraph when no closing tag has done so.
  b.end();
  // A bullet alone is an empty list item.
  std::erase_if(b.out, [](const PageParagraph& p) { return p.text == "\xE2\x80\xA2"; });
  return b.out;
}

// Files and console are held by reference and must outlive the last loadFile. Sizes are raised to
// at least 1.
WebPage::WebPage(Display* display, const Files& files, Console& console, float x, float y, float w, float h)
    : display_(display),
      files_(files),
      console_(console),
      x_(x),
      y_(y),
      w_(std::max(w, 1.0f)),
      h_(std::max(h, 1.0f)) {}

WebPage::~WebPage() {
  if (panel_) panel_->removeSelf();
}

bool WebPage::loadFile(const std::string& name, Dir dir) {
  if (removed_) return false;
  const auto doc = files_.read(name, dir);
  if (!doc) {
    console_.fault("web view: cannot read \"" + name + "\"");
    // A failed read replaces the earlier document with an empty panel.
    paragraphs_.clear();
  } else {
    paragraphs_ = documentParagraphs(*doc);
  }
  build();
  return doc.has_value();
}

void WebPage::setRequestHandler(std::function<void(const std::string&)> handler) {
  handler_ = std::move(handler);
}

void WebPage::remove() {
  if (removed_) return;
  // Set before the handler runs, so a handler that calls remove() again returns at once.
  removed_ = true;
  if (panel_) panel_->removeSelf();
  panel_.reset();
  content_.reset();
  scrollBar_.reset();
  // The handler may let go of the last pointer to this page, so no member is touched after it.
  notifyRemoved();
}

void WebPage::build() {
  if (panel_) panel_->removeSelf();
  panel_.reset();
  scroll_ = 0;
  contentHeight_ = 0;
  // Without a display the paragraphs remain readable, but the content height stays 0.
  if (!display_) return;
  // The page owns the panel and the panel's background holds the listener; a strong pointer there
  // would keep the page alive in a circle.
  const std::weak_ptr<WebPage> weak = weak_from_this();

  panel_ = display_->makeContainer(nullptr, w_, h_);
  panel_->anchorX = panel_->anchorY = 0;
  panel_->x = x_;
  panel_->y = y_;
  panel_->name = "webView";
  // Children of a container sit about its centre; from here on (0, 0) is the panel's top left.
  const float left = -w_ / 2, top = -h_ / 2;

  auto back = display_->makeRect(panel_.get(), 0, 0, w_, h_);
  // Opaque: the screen beneath shows through nothing the reader has to read.
  back->setFillColor(0.09f, 0.11f, 0.2f, 1);
  back->addTouchListener([weak](const TouchEvent& e) {
    const auto page = weak.lock();
    if (!page) return true;
    if (e.phase == TouchPhase::Began) page->dragStartScroll_ = page->scroll_;
    // Measured from where the drag began, not from the last event: a start at -50 and a move of
    // -30 ask for -80.
    if (e.phase == TouchPhase::Moved) page->scrollTo(page->dragStartScroll_ + (e.y - e.yStart));
    return true;
  });
  back->addTapListener([](const TapEvent&) { return true; });

  content_ = display_->makeGroup(panel_.get());
  content_->x = left;
  content_->y = top;
  float cursor = kMargin;
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    const PageParagraph& p = paragraphs_[i];
    TextStyle style;
    style.text = p.text;
    style.size = p.heading == 1 ? 19 : p.heading == 2 ? 16 : p.heading > 0 ? 14 : kBodySize;
    style.boxWidth = w_ - 2 * kMargin;
    auto t = display_->makeText(content_.get(), style);
    t->anchorX = t->anchorY = 0;
    t->x = kMargin;
    t->y = cursor;
    if (p.heading == 2) {
      t->setTextColor(1.0f, 0.84f, 0.29f);
    } else {
      t->setTextColor(1, 1, 1);
    }
    // The gap depends on what comes next: 16 before a heading, otherwise 8.
    cursor += t->height() + (i + 1 < paragraphs_.size() && paragraphs_[i + 1].heading ? 2 * kGap : kGap);
  }
  // Swaps the gap after the last paragraph for the bottom margin.
  contentHeight_ = cursor - kGap + kMargin;

  if (contentHeight_ > h_) {
    // The bar takes the share of the panel that the panel takes of the content: height 200 and
    // content 800 give 50. Content of 4000 would give 10, raised to 24 to stay visible.
    const float barH = std::max(24.0f, h_ * h_ / contentHeight_);
    // Placed by its centre, so half its height is added to bring its upper end to the panel's top.
    auto bar = display_->makeRoundedRect(panel_.get(), w_ / 2 - 5, top + barH / 2, 4, barH, 2);
    bar->setFillColor(1, 1, 1, 0.45f);
    scrollBar_ = bar;
  }
}

void WebPage::scrollTo(float offset) {
  if (!content_) return;
  // The most negative offset: panel 200 and content 800 give -600. Content that fits gives 0, and
  // the clamp then holds it still.
  const float lowest = std::min(0.0f, h_ - contentHeight_);
  scroll_ = std::clamp(offset, lowest, 0.0f);
  content_->y = -h_ / 2 + scroll_;
  if (scrollBar_ && lowest < 0) {
    const float barH = scrollBar_->height();
    // Both values are negative or zero, so the ratio runs from 0 at the top to 1 at the end. At
    // -300 of -600, a bar of 50 in a panel of 200 moves down 75. The test for lowest < 0 also
    // prevents a division by zero.
    scrollBar_->y = -h_ / 2 + barH / 2 + (h_ - barH) * (scroll_ / lowest);
  }
}

}  // namespace eng
