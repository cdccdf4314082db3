// The facts popup: board, photos through its own cache, stepping, and a close that counts once and leaves
// the back-key stack as it found it.
#include "game/comp_popup.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Console.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_fx.h"
#include "game/common/comp_parental-gate.h"
#include "game/common/comp_sound-control.h"

namespace game {

// The popup's handler on the back-key stack; it holds the popup weakly, so a stale entry does nothing.
struct Popup::BackEntry {
  std::weak_ptr<Popup> popup;
  void operator()() const {
    if (auto p = popup.lock(); p && !p->isRemoved()) p->removeBoardOnBack();
  }
};

namespace {

void play(Game& g, const char* name) {
  if (g.sound_controls) g.sound_controls->play_effect(name);
}

std::shared_ptr<eng::Image> picture(Game& g, eng::Group* parent, const std::string& path, float x, float y,
                                    float w, float h, eng::Dir dir = eng::Dir::Resource) {
  auto img = g.engine.display().makeImage(parent, path, w, h, dir);
  if (img) {
    img->anchorX = img->anchorY = 0;
    img->x = x;
    img->y = y;
  }
  return img;
}

// Stops every phase; acts on the end of a touch only.
void onEnded(const std::shared_ptr<eng::DisplayObject>& obj, std::function<void()> fn) {
  if (!obj) return;
  obj->addTouchListener([fn = std::move(fn)](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) fn();
    return true;
  });
  obj->addTapListener([](const eng::TapEvent&) { return true; });
}

}  // namespace

struct PopupBuilder {
  static PopupPtr open(Game& g, eng::Group* parent, const std::string& kind, std::vector<std::string> items,
                       std::vector<std::string> texts);
  static void buildImageBoard(Popup& p, const std::weak_ptr<Popup>& weak);
  static void buildVideoBoard(Popup& p, const std::weak_ptr<Popup>& weak);
  static void buildVideoGate(Popup& p, const std::weak_ptr<Popup>& weak);
  static void enter(Popup& p, const std::weak_ptr<Popup>& weak, float restY,
                    const std::function<void()>& arrived);
};

Popup::Popup(Game& g, std::string kind, std::vector<std::string> items, std::vector<std::string> texts)
    : game_(g), kind_(std::move(kind)), items_(std::move(items)), texts_(std::move(texts)) {}

Popup::~Popup() = default;

void PopupBuilder::enter(Popup& p, const std::weak_ptr<Popup>& weak, float restY,
                         const std::function<void()>& arrived) {
  Game& g = p.game_;
  const auto& s = g.engine.screen();
  p.board->y = p.kind_ == "video" ? -s.actualHeight() : 20 - s.actualHeight();
  p.board->rotation = 90;
  play(g, "Image-Popup-open");
  TweenParams t;
  t.y = restY;
  t.rotation = 0;
  t.time = Popup::kEntryMs;
  t.transition = "outElastic";
  t.onComplete = [weak, arrived](const eng::ObjectPtr&) {
    auto me = weak.lock();
    if (!me || me->closing_) return;
    me->phase_ = Popup::Phase::Shown;
    if (arrived) arrived();
  };
  if (g.tweens) p.entryTween_ = g.tweens->to(p.board, t);
}

void PopupBuilder::buildImageBoard(Popup& p, const std::weak_ptr<Popup>& weak) {
  Game& g = p.game_;
  auto& d = g.engine.display();
  const auto& s = g.engine.screen();
  p.board = d.makeGroup(&p);
  g.native().setActivityIndicator(false);
  p.indicatorOn_ = false;
  p.photoArea = d.makeGroup(p.board.get());
  p.photoArea->x = 37;
  p.photoArea->y = 35;
  // Above the photo, which shows through the frame's window.
  p.frame = picture(g, p.board.get(), "Assets/Images/gameplay/infoboard.png", -4.99f, -70, 499, 362);
  const float buttonY = Popup::kBoxH / 2 - 30;
  p.nextButton = picture(g, p.board.get(), "Assets/Images/gameplay/next-photo-btn.png",
                         Popup::kBoxW + 7 - Popup::kButtonW, buttonY, Popup::kButtonW, Popup::kButtonH);
  p.prevButton = picture(g, p.board.get(), "Assets/Images/gameplay/prev-photo-btn.png", -7, buttonY,
                         Popup::kButtonW, Popup::kButtonH);
  p.closeButton = picture(g, p.board.get(), "Assets/Images/interface/close.png", Popup::kBoxW - 35, -10,
                          Popup::kButtonW, Popup::kButtonH);
  const BoardFit fit = comp_popup::fitImageBoard(s.actualWidth(), s.actualHeight());
  p.board->setScale(fit.scale);
  p.board->x = fit.x;

  onEnded(p.nextButton, [weak, &g] {
    if (auto me = weak.lock(); me && !me->closing_) {
      play(g, "Button");
      me->step(+1);
    }
  });
  onEnded(p.prevButton, [weak, &g] {
    if (auto me = weak.lock(); me && !me->closing_) {
      play(g, "Button");
      me->step(-1);
    }
  });
  onEnded(p.closeButton, [weak, &g] {
    if (auto me = weak.lock(); me && !me->closing_) {
      play(g, "Button");
      me->removeBoard();
    }
  });

  p.showCurrent();

  // A swipe: the direction from the press on the board to the release on it; a plain tap steps forward.
  p.board->addTouchListener([weak](const eng::TouchEvent& e) {
    auto me = weak.lock();
    if (!me || me->closing_) return true;
    if (e.phase == eng::TouchPhase::Began) {
      me->pressX_ = e.x;
    } else if (e.phase == eng::TouchPhase::Ended) {
      // A release whose press began elsewhere has no direction.
      if (const auto from = std::exchange(me->pressX_, std::nullopt)) me->step(e.x < *from ? -1 : +1);
    } else if (e.phase == eng::TouchPhase::Cancelled) {
      me->pressX_.reset();
    }
    return true;
  });
  p.board->addTapListener([](const eng::TapEvent&) { return true; });
  enter(p, weak, fit.restY, nullptr);
}

void PopupBuilder::buildVideoBoard(Popup& p, const std::weak_ptr<Popup>& weak) {
  Game& g = p.game_;
  auto& d = g.engine.display();
  const auto& s = g.engine.screen();
  p.board = d.makeGroup(&p);
  auto white = d.makeRect(p.board.get(), 20, 15, 440, 250);
  white->anchorX = white->anchorY = 0;
  white->setFillColor(1, 1, 1);
  p.frame = picture(g, p.board.get(), "Assets/Images/gameplay/infoboard.png", -4.99f, -70, 499, 362);
  std::string page;
  if (g.device.isConnected && !p.items_.empty()) {
    page = comp_popup::videoPageName(p.items_.front());
    if (!g.engine.files().createEmpty(page, eng::Dir::Temporary)) page.clear();
  } else {
    p.notice = picture(g, p.board.get(), "Assets/Images/interface/wifi-req-videos.png", 35, 35, 420, 230);
  }
  p.closeButton = picture(g, p.board.get(), "Assets/Images/interface/close.png", -4.99f + 499 - 40, -70 + 60,
                          Popup::kButtonW, Popup::kButtonH);
  onEnded(p.closeButton, [weak, &g] {
    if (auto me = weak.lock(); me && !me->closing_) {
      play(g, "Button");
      me->removeBoard();
    }
  });
  p.board->addTouchListener([](const eng::TouchEvent&) { return true; });
  p.board->addTapListener([](const eng::TapEvent&) { return true; });
  const eng::Bounds b = p.board->localBounds();
  p.board->x = (s.actualWidth() - b.width()) / 2 - b.xMin;
  const float placeY = (s.actualHeight() - b.height()) / 2 - b.yMin + 50;
  // The page is not part of the display tree, so it opens where the board comes to rest.
  enter(p, weak, placeY, [weak, page, &g] {
    auto me = weak.lock();
    if (!me || page.empty()) return;
    float x = 0, y = 0;
    me->board->localToContent(60, 20, x, y);
    me->webView = g.native().makeWebView(x, y, 386, 241.5f);
    if (!me->webView) return;
    me->webView->setRequestHandler([](const std::string&) {});
    me->webView->loadFile(page, eng::Dir::Temporary);
  });
}

void PopupBuilder::buildVideoGate(Popup& p, const std::weak_ptr<Popup>& weak) {
  Game& g = p.game_;
  if (p.dimmer) p.dimmer->removeSelf();
  // Twice through the gate in a run is enough. Nothing is shown then, so the popup ends on the next frame
  // rather than keep a back-key entry with nothing behind it; the owner listens by then.
  if (g.parental_g_count > 1) {
    g.engine.after(0, [weak](int) {
      if (auto me = weak.lock(); me && !me->isRemoved() && !me->closing_) {
        me->closing_ = true;
        me->ended(true);
      }
    });
    return;
  }
  const auto self = std::static_pointer_cast<eng::Group>(p.shared_from_this());
  const bool shown = comp_popup::openParentalGate(g, self, [weak, &g](bool passed) {
    if (passed) ++g.parental_g_count;
    // Nothing is left to show: the owner is told, so it can remove the popup and the key is given back.
    if (auto me = weak.lock(); me && !me->closing_) {
      me->closing_ = true;
      me->ended(true);
    }
  });
  if (!shown) g.console().fault("Facts popup: no parental gate to show");
}

void Popup::step(int delta) {
  const long n = static_cast<long>(items_.size());
  if (n == 0) return;
  index_ = static_cast<size_t>(((static_cast<long>(index_) - 1 + delta) % n + n) % n + 1);
  showCurrent();
}

void Popup::showCurrent() {
  if (items_.empty()) {
    showNotice();
    return;
  }
  const std::string& url = items_[index_ - 1];
  if (const auto name = cache->get_file(url)) {
    showFile(*name);
    return;
  }
  waiting_.insert(comp_cache::fileNameFor(game_, url));
  setIndicator(true);
}

void Popup::downloadEnded(const std::string& filename, bool ok) {
  if (closing_ || isRemoved() || items_.empty()) return;
  waiting_.erase(filename);
  const std::string current = comp_cache::fileNameFor(game_, items_[index_ - 1]);
  if (!waiting_.count(current)) setIndicator(false);
  // A photo the child has already stepped past does not replace the one shown now.
  if (filename != current) return;
  if (ok) {
    showFile(filename);
  } else {
    showNotice();
  }
}

void Popup::showFile(const std::string& filename) {
  // Checked before it is drawn: a file of an earlier run may be anything. A large picture is decoded off
  // the frame, and by its verdict the child may have stepped on.
  const std::weak_ptr<Popup> weak = std::static_pointer_cast<Popup>(shared_from_this());
  comp_cache::checkPhoto(game_, filename, [weak, filename](bool ok) {
    auto p = weak.lock();
    if (!p || p->closing_ || p->isRemoved() || p->items_.empty()) return;
    if (filename != comp_cache::fileNameFor(p->game_, p->items_[p->index_ - 1])) return;
    if (ok)
      p->showChecked(filename);
    else
      p->showNotice();
  });
}

void Popup::showChecked(const std::string& filename) {
  for (auto* old : {&photo, &notice}) {
    if (*old) letGo(**old);
    old->reset();
  }
  if (caption) caption->removeSelf();
  if (captionBand) captionBand->removeSelf();
  caption.reset();
  captionBand.reset();
  auto& d = game_.engine.display();
  photo = picture(game_, photoArea.get(), filename, -10, -15, kPhotoW, kPhotoH, eng::Dir::Temporary);
  if (!photo || index_ > texts_.size() || texts_[index_ - 1].empty()) return;
  eng::TextStyle style;
  style.text = texts_[index_ - 1];
  style.font = "RobotoCondensed-Regular";
  style.size = 15;
  style.boxWidth = photoArea->width() - 50;
  style.align = eng::TextAlign::Left;
  captionBand = d.makeRect(photoArea.get(), 0, 0, 1, 1);
  caption = d.makeText(photoArea.get(), style);
  caption->setTextColor(0, 0, 0);
  caption->anchorX = 0;
  caption->anchorY = 1;
  const float photoBottom = -15 + kPhotoH;
  caption->x = 0;
  caption->y = photoBottom - 10;
  captionBand->anchorX = captionBand->anchorY = 0;
  captionBand->x = -12;
  captionBand->y = caption->y - caption->height();
  captionBand->setSize(caption->width() + 42, caption->height() + 10);
  captionBand->setFillColor(1, 1, 1, 1);
  captionBand->alpha = 0.65f;
}

void Popup::showNotice() {
  for (auto* old : {&photo, &notice}) {
    if (*old) letGo(**old);
    old->reset();
  }
  if (caption) caption->removeSelf();
  if (captionBand) captionBand->removeSelf();
  caption.reset();
  captionBand.reset();
  if (photoArea)
    notice =
        picture(game_, photoArea.get(), "Assets/Images/interface/wifi-req.png", -10, -15, kPhotoW, kPhotoH);
  buttonsHidden_ = true;
  for (const auto& b : {nextButton, prevButton})
    if (b) b->isVisible = false;
}

void Popup::letGo(eng::DisplayObject& o) {
  // A photo replaced gives its texture back before the next one is read.
  if (auto* r = game_.engine.renderer()) r->releasePicturesOf(o);
  o.removeSelf();
}

void Popup::setIndicator(bool on) {
  if (on == indicatorOn_) return;
  indicatorOn_ = on;
  game_.native().setActivityIndicator(on);
}

void Popup::removeBoard() {
  if (closing_ || phase_ == Phase::Ended) return;
  fall(true);
}

void Popup::removeBoardOnBack() {
  // The stack removes this popup's entry once this returns.
  backEntry_ = false;
  if (closing_ || phase_ == Phase::Ended) return;
  fall(false);
}

void Popup::fall(bool popAtEnd) {
  closing_ = true;
  phase_ = Phase::Falling;
  if (game_.tweens && entryTween_) game_.tweens->cancel(entryTween_);
  setIndicator(false);
  waiting_.clear();
  if (webView) webView->remove();
  // The video page gives the key back at once: nothing of it is left to close by the key.
  if (kind_ == "video" && popAtEnd) {
    dropBackEntry();
    popAtEnd = false;
  }
  if (!board || !game_.tweens) {
    ended(popAtEnd);
    return;
  }
  play(game_, "Image-Popup-close");
  TweenParams t;
  t.y = 1.7 * game_.engine.screen().actualHeight();
  t.rotation = -30;
  t.time = kFallMs;
  t.transition = "inCubic";
  std::weak_ptr<Popup> weak = std::static_pointer_cast<Popup>(shared_from_this());
  t.onComplete = [weak, popAtEnd](const eng::ObjectPtr&) {
    if (auto me = weak.lock()) me->ended(popAtEnd);
  };
  game_.tweens->to(board, t);
}

void Popup::ended(bool popAtEnd) {
  if (phase_ == Phase::Ended) return;
  phase_ = Phase::Ended;
  const auto keep = shared_from_this();
  dispatchEvent("onEnded");
  if (popAtEnd) dropBackEntry();
}

bool Popup::ownsTopBackEntry() const {
  const BackButton* bb = game_.backbutton.get();
  const auto* top = bb ? bb->top() : nullptr;
  const auto* entry = top ? top->target<BackEntry>() : nullptr;
  return entry && entry->popup.lock().get() == this;
}

void Popup::dropBackEntry() {
  if (!backEntry_) return;
  backEntry_ = false;
  // An entry pushed above ours is someone else's; ours then stays, inert, until the stack reaches it.
  if (ownsTopBackEntry()) game_.backbutton->pop();
}

void Popup::markRemoved() {
  const bool wasRemoved = isRemoved();
  // The board and its photos are large and shown nowhere else: their textures go with them, named while
  // the children are still there.
  if (!wasRemoved && !gameAlive_.expired())
    if (auto* r = game_.engine.renderer()) r->releasePicturesOf(*this);
  Group::markRemoved();
  if (wasRemoved || gameAlive_.expired()) return;
  closing_ = true;
  setIndicator(false);
  dropBackEntry();
  if (cache) cache->removeSelf();
  if (webView) webView->remove();
}

PopupPtr PopupBuilder::open(Game& g, eng::Group* parent, const std::string& kind,
                            std::vector<std::string> items, std::vector<std::string> texts) {
  auto p = std::make_shared<Popup>(g, kind, std::move(items), std::move(texts));
  (parent ? parent : &g.engine.stage())->insert(p);
  const std::weak_ptr<Popup> weak = p;
  p->cache = comp_cache::construct(g);
  p->gameAlive_ = g.sharedState<CacheState>();
  p->cache->addEventListener("onLoaded", [weak](const eng::Event& e) {
    if (auto me = weak.lock()) me->downloadEnded(e["filename"].asText(""), true);
    return true;
  });
  p->cache->addEventListener("onError", [weak](const eng::Event& e) {
    if (auto me = weak.lock()) me->downloadEnded(e["filename"].asText(""), false);
    return true;
  });

  p->dimmer = comp_fx::get_blurred_image(g, p.get());
  p->insert(p->dimmer);
  p->dimmer->isHitTestable = true;
  p->dimmer->addTouchListener([weak](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended)
      if (auto me = weak.lock()) me->removeBoard();
    return true;
  });
  p->dimmer->addTapListener([](const eng::TapEvent&) { return true; });

  if (g.backbutton) {
    g.backbutton->push(Popup::BackEntry{weak});
    p->backEntry_ = true;
  }
  if (kind == "video") {
    if (g.device.isAndroid) {
      PopupBuilder::buildVideoGate(*p, weak);
    } else {
      PopupBuilder::buildVideoBoard(*p, weak);
    }
  } else {
    if (p->items_.empty()) g.console().print("Facts popup: no photos to show");
    PopupBuilder::buildImageBoard(*p, weak);
  }
  return p;
}

namespace comp_popup {

BoardFit fitImageBoard(float W, float H) {
  // What the board shows, in its own units: the frame from 70 above the box to its foot, and the arrows
  // 7 beyond the box's sides.
  constexpr float kLeft = -7, kRight = Popup::kBoxW + 7, kTop = -70, kBottom = -70 + 362;
  constexpr float kMargin = 2;
  BoardFit f;
  f.scale = std::min({1.0f, (W - 2 * kMargin) / (kRight - kLeft), (H - 2 * kMargin) / (kBottom - kTop)});
  f.x = W / 2 - f.scale * Popup::kBoxW / 2;
  // Centred and 10 below, then 30 lower at the end of its swing; where the screen is too short for that,
  // the whole board is centred.
  f.restY = H / 2 - f.scale * Popup::kBoxH / 2 + 40 * f.scale;
  if (f.restY + f.scale * kTop < kMargin || f.restY + f.scale * kBottom > H - kMargin)
    f.restY = H / 2 - f.scale * (kTop + kBottom) / 2;
  return f;
}

PopupPtr construct(Game& g, eng::Group* parent, const std::string& kind, std::vector<std::string> items,
                   std::vector<std::string> texts) {
  return PopupBuilder::open(g, parent, kind, std::move(items), std::move(texts));
}

std::string videoPageName(const std::string& videoName) {
  std::string out;
  for (const char c : videoName)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') out += c;
  if (out.empty()) out = "video";
  return out + ".html";
}

bool openParentalGate(Game& g, const std::shared_ptr<eng::Group>& parent, std::function<void(bool)> done) {
  auto shared = std::make_shared<std::function<void(bool)>>(std::move(done));
  const auto gate = comp_parental_gate::open(
      g, parent.get(),
      [shared] {
        if (*shared) (*shared)(true);
      },
      [shared] {
        if (*shared) (*shared)(false);
      });
  return gate != nullptr;
}

}  // namespace comp_popup

}  // namespace game
