// The privacy overlay: the privacy text shipped with the game, shown in a web view over a dark backdrop,
// with a close button; the back key closes it too.
#pragma once
#include <memory>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/io/Files.h"
#include "engine/native/Native.h"
#include "engine/scene/Scene.h"

namespace eng {
class Console;
}

namespace game {

class Game;

// Copies a file whole, byte for byte; the destination is written under a temporary name and renamed, so
// it is never left half written. False, with a console line, when the source cannot be read or is empty,
// or when the destination cannot be written.
bool copyFile(eng::Console& console, const eng::Files& files, const std::string& fromName, eng::Dir fromDir,
              const std::string& toName, eng::Dir toDir);

class ScenePrivacy : public eng::Scene {
 public:
  static constexpr const char* kSource = "Privacy.txt";
  static constexpr const char* kCopy = "Privacy.htm";
  static constexpr const char* kClose = "common/Images/close.png";
  static constexpr float kBackdropAlpha = 0.85f;

  explicit ScenePrivacy(Game& g) : g_(g) {}
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;
  void exit() override;
  void destroy() override;

  // Makes the copy in the temporary directory match the shipped text: absent, different (the text was
  // changed by an update) or cut short, it is written again.
  static bool refreshCopy(Game& g);

  const std::shared_ptr<eng::Rect>& backdrop() const { return backdrop_; }
  const std::shared_ptr<eng::Image>& closeButton() const { return close_; }
  const std::shared_ptr<eng::WebView>& webView() const { return web_; }

 private:
  // Takes the web view away and closes the overlay; `popEntry` gives the back-key entry back (the back
  // key's own run drops it itself).
  void close(bool popEntry);
  void removeWebView();

  Game& g_;
  std::shared_ptr<eng::Rect> backdrop_;
  std::shared_ptr<eng::Image> close_;
  std::shared_ptr<eng::WebView> web_;
  // This overlay's back-key entry is still on the stack.
  bool entryHeld_ = false;
  bool closing_ = false;
};

// "common.scene-privacy".
void registerPrivacyScene(Game& g);

}  // namespace game
