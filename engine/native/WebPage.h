// The desktop's web view: an in-game panel that shows a document's text and scrolls by dragging. Like a
// device's web view it has no close button of its own: its owner shows one and removes it. It runs no
// scripts and follows no links; it only reads the words.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/native/Native.h"

namespace eng {

class Console;
class Display;
class Container;
class DisplayObject;
class Group;

struct PageParagraph {
  std::string text;
  int heading = 0;  // 1..6 for h1..h6, 0 for body text
};

// The readable text of an HTML document (or of plain text), paragraph by paragraph. Scripts, styles and
// the head are dropped; entities are decoded.
std::vector<PageParagraph> documentParagraphs(const std::string& document);

class WebPage : public WebView, public std::enable_shared_from_this<WebPage> {
 public:
  // With no display the page reads its file but shows nothing.
  WebPage(Display* display, const Files& files, Console& console, float x, float y, float w, float h);
  ~WebPage() override;

  bool loadFile(const std::string& name, Dir dir) override;
  void setRequestHandler(std::function<void(const std::string& url)> handler) override;
  void remove() override;
  bool isRemoved() const override { return removed_; }

  // For tests: the panel, its scroll offset (0 at the top, negative when scrolled down) and the
  // paragraphs shown.
  const std::shared_ptr<Container>& panel() const { return panel_; }
  float scrollOffset() const { return scroll_; }
  float contentHeight() const { return contentHeight_; }
  const std::vector<PageParagraph>& paragraphs() const { return paragraphs_; }

 private:
  void build();
  void scrollTo(float offset);

  Display* display_;
  const Files& files_;
  Console& console_;
  float x_, y_, w_, h_;
  std::function<void(const std::string&)> handler_;
  std::shared_ptr<Container> panel_;
  std::shared_ptr<Group> content_;
  std::shared_ptr<DisplayObject> scrollBar_;
  std::vector<PageParagraph> paragraphs_;
  float scroll_ = 0;
  float contentHeight_ = 0;
  float dragStartScroll_ = 0;
  bool removed_ = false;
};

}  // namespace eng
