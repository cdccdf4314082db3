// The display tree's base object: placement, paint, bounds, removal and event listeners.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Events.h"
#include "engine/display/Geometry.h"

namespace eng {

class Group;

enum class Kind { Group, Container, Image, Sprite, Text, Rect, RoundedRect, Circle, Polygon, Snapshot };

enum class BlendMode { Normal, Add, Multiply, Screen, SrcIn };

// A fill effect that uncovers the object along a direction as `progress` goes from 0 to 1.
struct LinearWipe {
  float dirX = 1, dirY = 1;
  float smoothness = 1;
  float progress = 0;
};

// A circular gradient over the object's rectangle, from `inner` at innerRadius to `outer` at outerRadius
// (radii as fractions of the rectangle's smaller side, centre as fractions of its size).
struct RadialGradient {
  Color inner{0, 0, 0, 1}, outer{0, 0, 0, 1};
  float centerX = 0.5f, centerY = 0.5f;
  float innerRadius = 0.5f, outerRadius = 0.75f;
};

// A greyscale picture that shows the object where it is white. Outside the picture nothing shows.
struct Mask {
  std::string file;  // full path of the picture
  float width = 0;   // picture size in content units
  float height = 0;
  float x = 0, y = 0;  // offset of the mask's centre from the object's origin
  float xScale = 1, yScale = 1, rotation = 0;
};

using ListenerId = uint64_t;

// An optional value kept out of line, for what few objects have (a gradient, a mask): one that has none
// carries a pointer instead of the whole value, which keeps the display objects small and the frame's walk
// over thousands of them on fewer cache lines. Reads and assigns as a std::optional.
template <class T>
class Boxed {
 public:
  Boxed() = default;
  Boxed(std::nullopt_t) {}                                 // NOLINT: as an optional
  Boxed(const T& v) : p_(std::make_unique<T>(v)) {}        // NOLINT
  Boxed(T&& v) : p_(std::make_unique<T>(std::move(v))) {}  // NOLINT
  Boxed(const Boxed& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(const Boxed& o) {
    if (this != &o) *this = o.p_ ? std::optional<T>(*o.p_) : std::nullopt;
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;
  Boxed& operator=(std::nullopt_t) {
    p_.reset();
    return *this;
  }
  Boxed& operator=(T v) {
    if (p_)
      *p_ = std::move(v);
    else
      p_ = std::make_unique<T>(std::move(v));
    return *this;
  }
  Boxed& operator=(std::optional<T> v) {
    if (v)
      *this = std::move(*v);
    else
      p_.reset();
    return *this;
  }
  template <class... A>
  T& emplace(A&&... a) {
    p_ = std::make_unique<T>(std::forward<A>(a)...);
    return *p_;
  }
  void reset() { p_.reset(); }
  bool has_value() const { return p_ != nullptr; }
  explicit operator bool() const { return p_ != nullptr; }
  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }
  T& value() {
    if (!p_) throw std::bad_optional_access();
    return *p_;
  }
  const T& value() const {
    if (!p_) throw std::bad_optional_access();
    return *p_;
  }
  template <class U>
  T value_or(U&& other) const {
    return p_ ? *p_ : static_cast<T>(std::forward<U>(other));
  }

 private:
  std::unique_ptr<T> p_;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(Kind kind);
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }

  // Placement, in the parent's units.
  float x = 0, y = 0;
  float xScale = 1, yScale = 1;
  float rotation = 0;  // degrees, clockwise on screen
  float alpha = 1;     // multiplies down the tree
  bool isVisible = true;
  bool isHitTestable = false;  // receives touches even when hidden or fully transparent
  float anchorX = 0.5f, anchorY = 0.5f;
  std::string name;

  // Paint: the fill colour of shapes and texts, the tint of pictures.
  Color fill;
  BlendMode blendMode = BlendMode::Normal;
  std::optional<LinearWipe> wipe;
  Boxed<RadialGradient> gradient;
  Boxed<Mask> mask;

  void setFillColor(float r, float g, float b, float a = 1) { fill = {r, g, b, a}; }
  void setScale(float s) { xScale = yScale = s; }
  void translate(float dx, float dy) { x += dx, y += dy; }
  void rotate(float deg) { rotation += deg; }
  void scale(float sx, float sy) { xScale *= sx, yScale *= sy; }

  // Size in local units, before scale. For groups: the bounds of their children, hidden ones included.
  virtual float width() const { return width_; }
  virtual float height() const { return height_; }
  virtual void setSize(float w, float h) {
    width_ = w;
    height_ = h;
  }
  void setWidth(float w) { setSize(w, height()); }
  void setHeight(float h) { setSize(width(), h); }

  // The rectangle the object covers in its own units (anchor applied). Groups: their children's bounds.
  virtual Bounds localBounds() const;
  // The rectangle that takes touches, in own units. Groups have none of their own.
  virtual std::optional<Bounds> hitRect() const { return localBounds(); }

  Group* parent() const { return parent_; }
  bool isRemoved() const { return removed_; }
  // Detaches the object and its subtree; idempotent. Listeners are dropped, the removal signal of every
  // object of the subtree runs, and everything else bound to the object notices on its next use.
  void removeSelf();
  // The removal signal: `fn` runs once when the object goes, by its own removeSelf or with a group that
  // holds it, after the whole subtree has been marked removed. Owners hang their clean-up here instead of
  // polling `isRemoved()`. Drop it with removeListener, which holds even for a signal whose removal is
  // under way but has not reached it yet. An object already removed returns 0 and never calls `fn`: test
  // isRemoved() first.
  ListenerId onRemoved(std::function<void()> fn);

  // Paused subtree: transitions aimed at the object or below it, kit tweens, sprites, bodies and timers
  // bound to such objects hold still while it is paused. Use Engine::pause/resume, which also settle the
  // engine's clocks at the moment of the call.
  void setPaused(bool paused);
  bool isPaused() const { return paused_; }
  // Paused itself or under a paused group.
  bool isPausedInTree() const;
  void toFront();
  void toBack();

  Affine localTransform() const { return Affine::make(x, y, rotation, xScale, yScale); }
  // From own units to content units.
  Affine contentTransform() const;
  Bounds contentBounds() const;
  void localToContent(float lx, float ly, float& cx, float& cy) const;
  void contentToLocal(float cx, float cy, float& lx, float& ly) const;
  // True when no ancestor is hidden (the object itself aside).
  bool ancestorsVisible() const;

  // Named events of components.
  using EventFn = std::function<bool(const Event&)>;
  ListenerId addEventListener(const std::string& name, EventFn fn);
  // Calls every listener of the name that was present when the dispatch began and is still present.
  // Returns whether one answered true.
  bool dispatchEvent(Event e);
  bool dispatchEvent(const std::string& name, Value fields = Value::object()) {
    return dispatchEvent(Event(name, std::move(fields)));
  }

  using TouchFn = std::function<bool(const TouchEvent&)>;
  using TapFn = std::function<bool(const TapEvent&)>;
  ListenerId addTouchListener(TouchFn fn);
  ListenerId addTapListener(TapFn fn);
  // Removes a listener of any kind by its id.
  void removeListener(ListenerId id);
  void removeAllListeners();
  bool hasTouchListeners() const;
  bool hasTapListeners() const;
  bool deliverTouch(const TouchEvent& e);
  bool deliverTap(const TapEvent& e);

  std::shared_ptr<DisplayObject> self() { return shared_from_this(); }
  std::weak_ptr<DisplayObject> weak() { return weak_from_this(); }

 protected:
  friend class Group;
  virtual void markRemoved();
  float width_ = 0, height_ = 0;

 private:
  // The listener lists, made with the first listener: most objects never have one.
  struct Listeners;
  Listeners& listeners();
  Kind kind_;
  Group* parent_ = nullptr;
  bool removed_ = false;
  bool paused_ = false;
  std::unique_ptr<Listeners> listeners_;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;
using WeakObject = std::weak_ptr<DisplayObject>;

// True when a weak reference still names an object in the tree.
inline bool isAlive(const WeakObject& w) {
  auto p = w.lock();
  return p && !p->isRemoved();
}

ListenerId nextListenerId();

}  // namespace eng
