// Groups hold children in draw order; containers clip them; the stage is the root.
#pragma once
#include <memory>
#include <vector>

#include "engine/display/Object.h"

namespace eng {

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(Kind::Group) {}

  // Appends on top; an object in another group moves here. Inserting into a removed group leaves the
  // child removed, so late work aimed at a gone view is harmless.
  void insert(const ObjectPtr& child);
  void insertAt(size_t index, const ObjectPtr& child);
  size_t childCount() const { return children_.size(); }
  ObjectPtr childAt(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<ObjectPtr>& children() const { return children_; }
  int indexOf(const DisplayObject* child) const;

  float width() const override { return localBounds().width(); }
  float height() const override { return localBounds().height(); }
  void setSize(float, float) override {}
  Bounds localBounds() const override;
  std::optional<Bounds> hitRect() const override { return std::nullopt; }

  // Offset of the children's origin inside this group (containers lay children out from their centre).
  virtual void childOrigin(float& ox, float& oy) const { ox = oy = 0; }
  // Clip rectangle in own units, if any.
  virtual std::optional<Bounds> clipRect() const { return std::nullopt; }

 protected:
  explicit Group(Kind k) : DisplayObject(k) {}
  void markRemoved() override;

 private:
  friend class DisplayObject;
  void detach(DisplayObject* child);
  std::vector<ObjectPtr> children_;
};

// A group clipped to width x height about its anchor; its children's origin is the clip's centre.
class Container : public Group {
 public:
  Container(float w, float h) : Group(Kind::Container) {
    width_ = w;
    height_ = h;
  }
  float width() const override { return width_; }
  float height() const override { return height_; }
  void setSize(float w, float h) override {
    width_ = w;
    height_ = h;
  }
  Bounds localBounds() const override {
    return {-anchorX * width_, -anchorY * height_, (1 - anchorX) * width_, (1 - anchorY) * height_};
  }
  std::optional<Bounds> hitRect() const override { return std::nullopt; }
  void childOrigin(float& ox, float& oy) const override {
    ox = (0.5f - anchorX) * width_;
    oy = (0.5f - anchorY) * height_;
  }
  std::optional<Bounds> clipRect() const override { return localBounds(); }
};

// The root of the display tree.
class Stage : public Group {
 public:
  Stage() = default;
  // Every object under a content point that can take touches, front to back, each group after its hit
  // descendants.
  std::vector<ObjectPtr> hitTest(float x, float y) const;
};

using GroupPtr = std::shared_ptr<Group>;

}  // namespace eng
