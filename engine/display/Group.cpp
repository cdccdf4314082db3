// Groups, containers and the stage's hit test.
#include "engine/display/Group.h"

#include <algorithm>

namespace eng {

// Keeps the links of the display tree consistent and finds what lies under a point. Groups own
// their children through shared pointers, and a child points back with a plain parent_, so the
// code that changes children_ updates parent_ with it. Later children lie in front, so hit testing
// walks each list backwards while carrying the combined transform down.
void Group::insert(const ObjectPtr& child) {
  insertAt(children_.size(), child);
}

void Group::insertAt(size_t index, const ObjectPtr& child) {
  if (!child || child.get() == this) return;
  for (const Group* p = this; p; p = p->parent())
    if (p == child.get()) return;  // a group cannot hold its own ancestor
  if (isRemoved()) {
    child->removeSelf();
    return;
  }
  if (child->isRemoved()) return;
  // Detaching comes before the clamp because a move within the same group shortens the list first:
  // with three children, index 3 becomes 2, which is the end again.
  if (child->parent_) child->parent_->detach(child.get());
  child->parent_ = this;
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<long>(index), child);
}

int Group::indexOf(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

void Group::detach(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const ObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  // Holds the child across the erase, which may drop the last other reference, so that parent_ can
  // still be cleared.
  auto keep = *it;
  children_.erase(it);
  keep->parent_ = nullptr;
}

void Group::markRemoved() {
  DisplayObject::markRemoved();
  // Children leave with their group, so none keeps a pointer to a parent that may be freed.
  auto kids = std::move(children_);
  children_.clear();
  for (const auto& c : kids) {
    c->parent_ = nullptr;
    c->markRemoved();
  }
}

Bounds Group::localBounds() const {
  Bounds b = Bounds::empty();
  float ox, oy;
  childOrigin(ox, oy);
  const Affine origin = Affine::translate(ox, oy);
  // Maps all four corners of the child's box, so a rotated child counts with the upright box
  // around it.
  for (const auto& c : children_) b.add((origin * c->localTransform()).map(c->localBounds()));
  // Without children the bounds are still inverted infinities; zeros keep width() and height() at
  // 0.
  if (b.isEmpty()) return {0, 0, 0, 0};
  return b;
}

namespace {
// Post-order, front to back: a group follows the hit objects it holds.
bool collectHits(const ObjectPtr& obj, const Affine& parentToContent, float x, float y,
                 std::vector<ObjectPtr>& out) {
  if (obj->isRemoved()) return false;
  if (!obj->isVisible && !obj->isHitTestable) return false;
  const Affine t = parentToContent * obj->localTransform();
  bool hit = false;
  if (auto g = std::dynamic_pointer_cast<Group>(obj)) {
    // A hidden group hides its subtree from touches even when it is hit-testable itself.
    if (!g->isVisible) return false;
    const Affine inv = t.inverse();
    float lx, ly;
    inv.apply(x, y, lx, ly);
    // The clip is tested in the group's own coordinates, before the child origin is added.
    if (auto clip = g->clipRect(); clip && !clip->contains(lx, ly)) return false;
    float ox, oy;
    g->childOrigin(ox, oy);
    const Affine childBase = t * Affine::translate(ox, oy);
    const auto& kids = g->children();
    for (size_t i = kids.size(); i-- > 0;)
      if (collectHits(kids[i], childBase, x, y, out)) hit = true;
    // A group is listed only when something inside it was hit; its own area does not count.
    if (hit) out.push_back(obj);
    return hit;
  }
  // A hidden or fully transparent object takes touches only with isHitTestable set.
  const bool canTake = obj->isHitTestable || (obj->isVisible && obj->alpha > 0);
  if (!canTake) return false;
  auto rect = obj->hitRect();
  if (!rect || !t.invertible()) return false;
  float lx, ly;
  t.inverse().apply(x, y, lx, ly);
  if (!rect->contains(lx, ly)) return false;
  out.push_back(obj);
  return true;
}
}  // namespace

std::vector<ObjectPtr> Stage::hitTest(float x, float y) const {
  std::vector<ObjectPtr> out;
  const auto& kids = children();
  // The stage starts the chain of transforms but is not itself in the result.
  for (size_t i = kids.size(); i-- > 0;) collectHits(kids[i], localTransform(), x, y, out);
  return out;
}

}  // namespace eng
