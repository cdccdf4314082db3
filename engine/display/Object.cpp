// Display objects: transforms, bounds, removal and listener dispatch.
#include "engine/display/Object.h"

#include <algorithm>

#include "engine/display/Group.h"

namespace eng {

// Carries what display objects share: coordinates, pausing, listeners and removal. Listener ids
// come from one counter, so removeListener() can search each kind of list by id alone.
// removeSelf() detaches the object, markRemoved() drops its listeners and queues its removal
// signals in a global batch, and the outermost removeSelf() runs that queue. Coordinates are
// worked out on demand by walking up the parents. The counter, the pause count and the batch are
// globals without locks, so calls must not overlap across threads.
ListenerId nextListenerId() {
  // Starts at 1 because the add methods return 0 when they refuse a listener.
  static ListenerId next = 1;
  return next++;
}

namespace {
// Objects paused anywhere: while there are none, nothing walks up the tree to ask.
int pausedObjects = 0;

// Removal signals wait until the outermost removal has marked its whole subtree, so a signal never sees a
// half-removed tree and may itself remove more.
struct RemovalBatch {
  // Above 0 while a removal is marking or the queue is running; a nested removeSelf() then only
  // adds to the queue.
  int depth = 0;
  // Each signal keeps its object alive until it has run: a group lets its children go as it is removed.
  // One removed (removeListener) before its turn does not run.
  struct Pending {
    ListenerId id;
    std::shared_ptr<DisplayObject> keepAlive;
    std::function<void()> fn;
  };
  std::vector<Pending> pending;
};
RemovalBatch& removalBatch() {
  static RemovalBatch batch;
  return batch;
}

// Entries are held by shared_ptr so a dispatch can keep one alive while its list changes. Touch
// and tap entries leave the name empty.
template <class Fn>
struct Entry {
  ListenerId id;
  std::string name;
  Fn fn;
};
template <class Fn>
using ListenerList = std::vector<std::shared_ptr<Entry<Fn>>>;
}  // namespace

struct DisplayObject::Listeners {
  std::vector<std::pair<ListenerId, std::function<void()>>> onRemoved;
  ListenerList<EventFn> events;
  ListenerList<TouchFn> touch;
  ListenerList<TapFn> tap;
};

DisplayObject::DisplayObject(Kind kind) : kind_(kind) {}

DisplayObject::~DisplayObject() {
  // An object destroyed while paused gives its count back; otherwise isPausedInTree() would lose
  // its shortcut for good.
  if (paused_) --pausedObjects;
}

DisplayObject::Listeners& DisplayObject::listeners() {
  if (!listeners_) listeners_ = std::make_unique<Listeners>();
  return *listeners_;
}

bool DisplayObject::hasTouchListeners() const {
  return listeners_ && !listeners_->touch.empty();
}
bool DisplayObject::hasTapListeners() const {
  return listeners_ && !listeners_->tap.empty();
}

ListenerId DisplayObject::onRemoved(std::function<void()> fn) {
  if (removed_ || !fn) return 0;
  const ListenerId id = nextListenerId();
  listeners().onRemoved.emplace_back(id, std::move(fn));
  return id;
}

void DisplayObject::setPaused(bool paused) {
  // Repeating the same state must not count twice, or pausedObjects would drift.
  if (paused == paused_) return;
  paused_ = paused;
  pausedObjects += paused ? 1 : -1;
}

bool DisplayObject::isPausedInTree() const {
  if (pausedObjects == 0) return false;
  for (const DisplayObject* p = this; p; p = p->parent_)
    if (p->paused_) return true;
  return false;
}

Bounds DisplayObject::localBounds() const {
  const float w = width(), h = height();
  // A 100 x 50 object with anchors 0.5 covers -50, -25 to 50, 25; with anchors 0 it covers 0, 0 to
  // 100, 50.
  return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

void DisplayObject::removeSelf() {
  if (removed_) return;
  // Hold ourselves: the parent's reference may be the last one.
  auto keep = weak_from_this().lock();
  if (parent_) parent_->detach(this);
  RemovalBatch& batch = removalBatch();
  ++batch.depth;
  markRemoved();
  // Still above 0 means an outer call is marking or running signals, and it will run the ones
  // queued here.
  if (--batch.depth > 0) return;
  // Signals may remove further objects; theirs join the queue and run in this same loop.
  ++batch.depth;
  // Goes by index and rereads the size, since a signal may append to the vector and reallocate it.
  for (size_t i = 0; i < batch.pending.size(); ++i) {
    auto keepAlive = std::move(batch.pending[i].keepAlive);
    // Moved out for the same reason: the running function must not live in storage that can move.
    // It is destroyed before keepAlive, so the object outlives it.
    auto fn = std::move(batch.pending[i].fn);
    if (fn) fn();
  }
  batch.pending.clear();
  --batch.depth;
}

void DisplayObject::markRemoved() {
  if (removed_) return;
  // Set first: a second marking returns at once, and the add methods refuse new listeners from
  // here on.
  removed_ = true;
  removeAllListeners();
  if (!listeners_) return;
  auto& pending = removalBatch().pending;
  auto keepAlive = weak_from_this().lock();
  for (auto& [id, fn] : listeners_->onRemoved) pending.push_back({id, keepAlive, std::move(fn)});
  listeners_->onRemoved.clear();
}

void DisplayObject::toFront() {
  if (!parent_) return;
  Group* p = parent_;
  // The parent's list may hold the last reference, so without this one detach() could destroy the
  // object.
  auto keep = shared_from_this();
  p->detach(this);
  // The parent was saved before detaching and is set back here, since the object stays in the same
  // group.
  parent_ = p;
  p->children_.push_back(keep);
}

void DisplayObject::toBack() {
  if (!parent_) return;
  Group* p = parent_;
  auto keep = shared_from_this();
  p->detach(this);
  parent_ = p;
  // Children are in draw order, so the first place is the backmost.
  p->children_.insert(p->children_.begin(), keep);
}

Affine DisplayObject::contentTransform() const {
  Affine t = localTransform();
  for (const Group* p = parent_; p; p = p->parent()) {
    float ox, oy;
    p->childOrigin(ox, oy);
    // The child's transform applies first, then the shift of the children's origin, then the
    // parent's own placement. A container 200 wide with anchorX 0 shifts its children by 100.
    t = p->localTransform() * Affine::translate(ox, oy) * t;
  }
  return t;
}

Bounds DisplayObject::contentBounds() const {
  const Affine t = contentTransform();
  // Groups: the union of their children's content boxes, so rotated children stay tight.
  if (auto g = dynamic_cast<const Group*>(this); g && !dynamic_cast<const Container*>(this)) {
    Bounds out = Bounds::empty();
    for (const auto& c : g->children()) out.add(c->contentBounds());
    // A group with nothing to measure answers with a zero-size box at its own origin, so callers
    // get a real position.
    if (out.isEmpty()) {
      float x0, y0;
      t.apply(0, 0, x0, y0);
      return {x0, y0, x0, y0};
    }
    return out;
  }
  return t.map(localBounds());
}

void DisplayObject::localToContent(float lx, float ly, float& cx, float& cy) const {
  contentTransform().apply(lx, ly, cx, cy);
}

void DisplayObject::contentToLocal(float cx, float cy, float& lx, float& ly) const {
  contentTransform().inverse().apply(cx, cy, lx, ly);
}

bool DisplayObject::ancestorsVisible() const {
  for (const Group* p = parent_; p; p = p->parent())
    if (!p->isVisible) return false;
  return true;
}

ListenerId DisplayObject::addEventListener(const std::string& name, EventFn fn) {
  if (removed_ || !fn) return 0;
  const ListenerId id = nextListenerId();
  listeners().events.push_back(std::make_shared<Entry<EventFn>>(Entry<EventFn>{id, name, std::move(fn)}));
  return id;
}

bool DisplayObject::dispatchEvent(Event e) {
  e.target = this;
  if (!listeners_) return false;
  // A listener may drop the last outside reference to this object, while the loop still reads
  // listeners_.
  auto keep = weak_from_this().lock();
  // A snapshot: listeners added meanwhile wait for the next event, removed ones are skipped.
  std::vector<std::weak_ptr<Entry<EventFn>>> snapshot;
  for (const auto& l : listeners_->events)
    if (l->name == e.name) snapshot.push_back(l);
  bool handled = false;
  for (const auto& w : snapshot) {
    auto l = w.lock();
    if (!l) continue;
    const auto& events = listeners_->events;
    // Locking is not proof enough: an outer dispatch may still hold an entry that has since been
    // removed, so membership of the list decides.
    if (std::find(events.begin(), events.end(), l) == events.end()) continue;
    // The event goes on to the remaining listeners even after one answers true, unlike touches and
    // taps.
    if (l->fn(e)) handled = true;
  }
  return handled;
}

ListenerId DisplayObject::addTouchListener(TouchFn fn) {
  if (removed_ || !fn) return 0;
  const ListenerId id = nextListenerId();
  listeners().touch.push_back(std::make_shared<Entry<TouchFn>>(Entry<TouchFn>{id, {}, std::move(fn)}));
  return id;
}

ListenerId DisplayObject::addTapListener(TapFn fn) {
  if (removed_ || !fn) return 0;
  const ListenerId id = nextListenerId();
  listeners().tap.push_back(std::make_shared<Entry<TapFn>>(Entry<TapFn>{id, {}, std::move(fn)}));
  return id;
}

void DisplayObject::removeListener(ListenerId id) {
  auto drop = [id](auto& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& l) { return l->id == id; }),
               list.end());
  };
  if (listeners_) {
    drop(listeners_->events);
    drop(listeners_->touch);
    drop(listeners_->tap);
    std::erase_if(listeners_->onRemoved, [id](const auto& p) { return p.first == id; });
  }
  // Ids are unique across objects, so the whole queue can be searched. The function is cleared and
  // the slot kept, because removeSelf() may be walking the queue by index.
  for (auto& p : removalBatch().pending)
    if (p.id == id) p.fn = nullptr;
}

// Leaves the onRemoved signals in place: markRemoved() calls this first and then queues them.
void DisplayObject::removeAllListeners() {
  if (!listeners_) return;
  listeners_->events.clear();
  listeners_->touch.clear();
  listeners_->tap.clear();
}

namespace {
template <class List, class Ev>
bool deliverTo(DisplayObject& self, const List& list, Ev e) {
  e.target = &self;
  auto keep = self.weak_from_this().lock();
  // `list` is the live list and this is a copy, so a listener can change the former during the
  // loop; each entry is looked up again before it is called.
  auto snapshot = list;
  for (const auto& l : snapshot) {
    // A listener may remove the object, and the rest then get nothing.
    if (self.isRemoved()) break;
    if (std::find(list.begin(), list.end(), l) == list.end()) continue;
    // The first listener to answer true consumes the event.
    if (l->fn(e)) return true;
  }
  return false;
}
}  // namespace

bool DisplayObject::deliverTouch(const TouchEvent& e) {
  return listeners_ && deliverTo(*this, listeners_->touch, e);
}
bool DisplayObject::deliverTap(const TapEvent& e) {
  return listeners_ && deliverTo(*this, listeners_->tap, e);
}

}  // namespace eng
