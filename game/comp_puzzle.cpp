// The jigsaw board: layout reading, the scatter, the drag of a piece with its snap, the placement burst,
// the completion fade; the shakes of the finished picture are in comp_puzzle_shakes.cpp.
#include "game/comp_puzzle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Console.h"
#include "engine/core/TextUtil.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "game/common/comp_lib_emitter.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {

// Stays silent when the game has no sound controls, so callers need no check of their own.
void playEffect(Game& g, const char* name) {
  if (g.sound_controls) g.sound_controls->play_effect(name);
}

// The text of a numeric attribute as a number, or the fault that keeps it from being one.
std::optional<double> numberAttribute(const eng::XmlElement& el, const char* attr, std::string& fault) {
  const auto text = el.attribute(attr);
  // The fault is only the tail of a sentence; puzzleLayoutFrom puts the layer in front, giving for
  // example "layer 3 'wing' has no tx".
  if (!text) {
    fault = std::string("has no ") + attr;
    return std::nullopt;
  }
  const auto v = eng::parseNumber(*text);
  // NaN has to be stopped here: it compares false with everything, so the range check below would
  // let it through.
  if (!v || !std::isfinite(*v)) {
    fault = std::string("has a non-numeric ") + attr + " '" + *text + "'";
    return std::nullopt;
  }
  // Places are kept as floats: a number past their range would turn into infinity there.
  if (std::abs(*v) > std::numeric_limits<float>::max()) {
    fault = std::string("has an out-of-range ") + attr + " '" + *text + "'";
    return std::nullopt;
  }
  return v;
}

// The theme's placement burst: what each particle looks like and how the timer spreads them.
struct BurstStyle {
  // burstFor fills this struct by position, so the order of the fields is part of the contract: a
  // field added in the middle shifts the values of each theme after it.
  std::vector<std::string> images;
  float size;
  float radiusRange;
  double duration;
  float initAlpha, endAlpha;
  std::optional<eng::BlendMode> blend;
  bool autorotate;
  // The timer runs ticks times, intervalMs apart, with perTick emit calls each time. Aquatic makes
  // 20 x 1 = 20 calls at 5 ms steps, jungle 10 x 2 = 20 at 10 ms steps, so both bursts last about
  // 100 ms.
  double intervalMs;
  int ticks;
  int perTick;
};

// Matches the theme name exactly as spelled here; a name that is not listed gets the star burst at
// the end.
BurstStyle burstFor(const std::string& theme) {
  const std::string fx = "common/Images/fx/";
  if (theme == "jungle")
    return {{fx + "l1.png", fx + "l2.png", fx + "l3.png"}, 20, 60, 800, 1, 1, std::nullopt, true, 10, 10, 2};
  if (theme == "grassland" || theme == "savanah")
    return {{fx + "butt1.png", fx + "butt2.png", fx + "butt3.png", fx + "butt4.png"},
            16,
            70,
            1000,
            1,
            0.3f,
            std::nullopt,
            false,
            10,
            10,
            2};
  if (theme == "aquatic")
    return {{fx + "bubble.png"}, 20, 75, 800, 1, 1, eng::BlendMode::Add, false, 5, 20, 1};
  if (theme == "farm")
    return {{fx + "flo1.png", fx + "flo2.png", fx + "flo3.png", fx + "flo4.png"},
            16,
            70,
            1000,
            1,
            0.3f,
            std::nullopt,
            true,
            10,
            10,
            2};
  return {{fx + "star.png"}, 8, 60, 800, 1, 0.3f, std::nullopt, false, 10, 10, 3};
}

}  // namespace

// Does the file access for puzzleLayoutFrom: it checks the name, parses the XML and supplies the
// test for whether a picture exists. That test resolves the picture's name without decoding it,
// which is why a board runs checkPictures later.
PuzzleLayout readPuzzleLayout(Game& g, const std::string& file, const std::string& pictureFolder,
                              LayoutUse use) {
  auto& files = g.engine.files();
  if (!eng::Files::isSafeName(file) || !files.canOpen(file, eng::Dir::Resource)) {
    PuzzleLayout out;
    out.error = "the layout file is missing";
    return out;
  }
  const auto root = eng::xml::parseFile(g.console(), files.path(file, eng::Dir::Resource));
  return puzzleLayoutFrom(root ? &*root : nullptr, pictureFolder, use, [&g](const std::string& picture) {
    return eng::Files::isSafeName(picture) && g.engine.display().resolve(picture, eng::Dir::Resource);
  });
}

// Turns the parsed XML into layers, or into an error with no layers at all. It touches no files
// itself, since pictures are asked for through hasPicture. Layers keep the order of the file,
// which becomes their stacking order on the board.
PuzzleLayout puzzleLayoutFrom(const eng::XmlElement* root, const std::string& pictureFolder, LayoutUse use,
                              const std::function<bool(const std::string&)>& hasPicture) {
  PuzzleLayout out;
  // Drops the layers read so far, so a caller that sees an error never gets half a layout.
  auto refuse = [&out](std::string why) {
    out.layers.clear();
    out.error = std::move(why);
    return out;
  };
  if (!root) return refuse("the layout file is not well-formed XML");

  int pieces = 0, solutions = 0, silhouettes = 0;
  size_t index = 0;
  for (const auto& el : root->children) {
    // Counted before the Background layer is skipped, so the number in a fault is the element's
    // place in the file, starting at 1.
    ++index;
    const std::string where = "layer " + std::to_string(index);
    const auto name = el.attribute("name");
    if (!name || name->empty()) return refuse(where + " has no name");
    // Skipped before the checks below, so a Background needs neither coordinates nor a picture.
    if (*name == "Background") continue;
    const std::string what = where + " '" + *name + "' ";

    LayoutLayer entry;
    entry.name = *name;
    const auto solution = el.attribute("solution");
    const auto shadow = el.attribute("shadow");
    // A piece is recognised by having neither attribute, whatever their values. With solution="0"
    // and no shadow the layer is a decoration, not a piece; with solution="0" and shadow="1" it is
    // a silhouette.
    if (!solution && !shadow)
      entry.kind = LayoutLayer::Kind::Piece;
    else if (solution && *solution == "1")
      entry.kind = LayoutLayer::Kind::Solution;
    else if (shadow && *shadow == "1")
      entry.kind = LayoutLayer::Kind::Silhouette;
    else
      entry.kind = LayoutLayer::Kind::Decoration;

    std::string fault;
    const auto x = numberAttribute(el, "x", fault);
    if (!x) return refuse(what + fault);
    const auto y = numberAttribute(el, "y", fault);
    if (!y) return refuse(what + fault);
    // Coordinates in the file are twice the board's units: x="301" becomes 150.5. The texts kept
    // below are the unhalved originals, and reading them is sound because numberAttribute has
    // already found both attributes.
    entry.x = static_cast<float>(*x / 2);
    entry.y = static_cast<float>(*y / 2);
    entry.xText = *el.attribute("x");
    entry.yText = *el.attribute("y");
    // Targets are demanded of pieces on a board alone; for another use a piece without tx and ty
    // is accepted.
    if (entry.kind == LayoutLayer::Kind::Piece && use == LayoutUse::Board) {
      const auto tx = numberAttribute(el, "tx", fault);
      if (!tx) return refuse(what + fault);
      const auto ty = numberAttribute(el, "ty", fault);
      if (!ty) return refuse(what + fault);
      entry.tx = static_cast<float>(*tx / 2);
      entry.ty = static_cast<float>(*ty / 2);
    }
    const std::string picture = pictureFolder + entry.name + ".png";
    if (!hasPicture(picture)) return refuse(what + "has no picture " + picture);

    pieces += entry.kind == LayoutLayer::Kind::Piece;
    solutions += entry.kind == LayoutLayer::Kind::Solution;
    silhouettes += entry.kind == LayoutLayer::Kind::Silhouette;
    out.layers.push_back(std::move(entry));
  }
  // A piece is required for any use. A board also needs a solution, because completePuzzle returns
  // at once without one and the completion event would never be sent.
  if (pieces == 0) return refuse("the layout has no piece");
  if (use == LayoutUse::Board) {
    if (solutions == 0) return refuse("the layout has no solution layer");
    if (silhouettes == 0) return refuse("the layout has no silhouette layer");
  }
  return out;
}

// Builds the group for one layer, or returns null as soon as one of its images cannot be made.
// Images are added from back to front, so the shadow or the silhouette's lower copies must be
// created before the main picture.
std::shared_ptr<PuzzleLayer> makePuzzleLayer(Game& g, const LayoutLayer& entry,
                                             const std::string& picturePath) {
  auto& d = g.engine.display();
  auto layer = std::make_shared<PuzzleLayer>();
  layer->name = entry.name;
  layer->x = entry.x;
  layer->y = entry.y;
  auto picture = [&](float x, float y) {
    auto img = d.makeImage(layer.get(), picturePath);
    if (img) {
      img->anchorX = img->anchorY = 0;
      img->x = x;
      img->y = y;
    }
    return img;
  };
  using Kind = LayoutLayer::Kind;
  if (entry.kind == Kind::Piece) {
    // Shown only from the scatter on; the tint keeps its own opacity so showing it is alpha 1.
    auto shadow = picture(PuzzleBoard::kShadowRest, PuzzleBoard::kShadowRest);
    if (!shadow) return nullptr;
    shadow->setFillColor(0, 0, 0, 0.25f);
    shadow->blendMode = eng::BlendMode::Multiply;
    shadow->alpha = 0;
    layer->shadow.image = shadow;
  } else if (entry.kind == Kind::Silhouette) {
    // A silhouette is three copies of one picture: a multiplied base, a faint white glow shifted
    // by 2 on both axes, and the half-opaque black copy made below.
    auto base = picture(0, 0);
    auto glow = picture(2, 2);
    if (!base || !glow) return nullptr;
    base->blendMode = eng::BlendMode::Multiply;
    glow->setFillColor(1, 1, 1, 0.2f);
    glow->blendMode = eng::BlendMode::Add;
  }
  layer->img = picture(0, 0);
  if (!layer->img) return nullptr;
  if (entry.kind == Kind::Silhouette) {
    layer->img->setFillColor(0, 0, 0, 0.5f);
    layer->img->blendMode = eng::BlendMode::Multiply;
  }
  // The solution lies invisible on the board until completePuzzle fades it in.
  if (entry.kind == Kind::Solution) layer->alpha = 0;
  // Taken from the main picture rather than the group, whose shadow or glow is offset. The drag
  // limits, getBounds and attachShakes rely on these sizes.
  layer->pictureWidth = layer->img->width();
  layer->pictureHeight = layer->img->height();
  return layer;
}

void PuzzleLayer::moveShadow(Game& g, float to) {
  if (!shadow.image) return;
  // A quick grab and release would otherwise leave two tweens pulling the same shadow to different
  // places.
  if (shadow.transition) g.tweens->cancel(shadow.transition);
  TweenParams p;
  p.x = to;
  p.y = to;
  p.time = kShadowMs;
  p.transition = "outElastic";
  shadow.transition = g.tweens->to(shadow.image, p);
}

void PuzzleLayer::dropShadow(Game& g) {
  if (!shadow.image) return;
  // The tween is stopped before its target goes. Clearing the struct afterwards makes any later
  // moveShadow or dropShadow on this piece return at once.
  if (shadow.transition) g.tweens->cancel(shadow.transition);
  shadow.image->removeSelf();
  shadow = {};
}

// Wraps the board's hooks with the piece's own bookkeeping: the start mark, hasBegan and the
// shadow. The hooks are moved out, so the caller's object is used up.
void PuzzleLayer::makeDraggable(Game& g, PieceDragHooks hooks) {
  drag = std::make_unique<Drag>(g.engine);
  drag->options.clamp = std::move(hooks.clamp);
  drag->canBegin = std::move(hooks.canBegin);
  // The piece owns its drag, so the hooks reach it through `this`; the drag goes with the piece.
  drag->onBegin = [this, &g, grab = std::move(hooks.onGrab)](const DragEvent&) {
    markX = drag->startX();
    markY = drag->startY();
    // Set before the grab hook runs. The board's canBegin reads it together with held_ to tell
    // whether a finger is holding a piece.
    hasBegan = 1;
    moveShadow(g, kShadowLifted);
    if (grab) grab();
  };
  drag->onMove = std::move(hooks.onMove);
  drag->onEnd = [this, &g, dropped = std::move(hooks.onDrop)](const DragEvent& e) {
    // Cleared for every way a drag can end. A piece that was removed stops there, so no shadow
    // tween or flight home is started for something off the board.
    hasBegan = 0;
    if (e.reason == DragEnd::Removed) return;
    moveShadow(g, kShadowRest);
    if (dropped) dropped(e);
  };
  // Attached last, when all the hooks are in place.
  drag->attach(self());
}

// Construction.

bool PuzzleBoard::build(const std::string& theme, const std::string& animal) {
  theme_ = theme;
  const std::string folder = comp_puzzle::folderOf(animal);
  const std::string file = folder + animal + ".xml";
  // The animal's name becomes part of the folder and file paths, so an unknown one is refused
  // before any file is read.
  if (!game_.isAnimal(animal)) {
    fail(file, "'" + animal + "' is not one of the puzzle animals");
    return false;
  }
  const PuzzleLayout layout = readPuzzleLayout(game_, file, folder, LayoutUse::Board);
  if (!layout.error.empty()) {
    fail(file, layout.error);
    return false;
  }
  for (const auto& entry : layout.layers) {
    const std::string picture = folder + entry.name + ".png";
    auto layer = makePuzzleLayer(game_, entry, picture);
    // Layers inserted before this one are already on the board; fail() takes them off again.
    if (!layer) {
      fail(file, "the picture " + picture + " cannot be shown");
      return false;
    }
    insert(layer);
    switch (entry.kind) {
      // In play, start is the scattered home and end is the solved place. The piece is first shown
      // at its end, so the board opens as a whole picture and scatterPieces breaks it up. With
      // x="300" and tx="120", the piece appears at 60 and later flies to 150.
      case LayoutLayer::Kind::Piece:
        layer->start_x = entry.x;
        layer->start_y = entry.y;
        layer->end_x = entry.tx;
        layer->end_y = entry.ty;
        layer->x = entry.tx;
        layer->y = entry.ty;
        pieces_.push_back(layer);
        break;
      // If a layout has several solutions, the last one is the one faded in; the same holds for
      // silhouettes below.
      case LayoutLayer::Kind::Solution:
        solution_ = layer;
        solutionPath_ = picture;
        solutionX_ = entry.x;
        fixed_.push_back(layer);
        break;
      case LayoutLayer::Kind::Silhouette:
        silhouette_ = layer;
        fixed_.push_back(layer);
        break;
      case LayoutLayer::Kind::Decoration:
        fixed_.push_back(layer);
        break;
    }
  }
  // The number of pieces still to place. It is set before the pictures are checked because fail()
  // resets it to 0.
  count_ = static_cast<int>(pieces_.size());
  checkPictures(file, layout);
  return true;
}

void PuzzleBoard::checkPictures(const std::string& file, const PuzzleLayout& layout) {
  // A picture whose header reads but whose pixels do not (a file cut short) would leave its piece
  // undrawn and the puzzle unfinishable. Each is decoded off the frame while the board shows; the first
  // fault ends the board as a missing picture does.
  PictureLimits limits;
  limits.maxSide = 8192;
  limits.maxBytes = 64u * 1024u * 1024u;
  limits.decodeAheadPixels = 0;
  // Everything up to and including the last slash: "a/b/cat.xml" gives "a/b/". Without a slash,
  // npos + 1 wraps to 0 and the folder is empty.
  const std::string folder = file.substr(0, file.rfind('/') + 1);
  std::set<std::string> seen;
  const std::weak_ptr<PuzzleBoard> weak = weakBoard();
  for (const auto& entry : layout.layers) {
    const std::string picture = folder + entry.name + ".png";
    const auto resolved = game_.engine.display().resolve(picture, eng::Dir::Resource);
    // Keyed by the resolved file, so a picture shared by several layers is checked once.
    if (!resolved || !seen.insert(resolved->file).second) continue;
    game_.pictureChecker().check(resolved->file, limits, [weak, file, picture](const PictureVerdict& v) {
      auto b = weak.lock();
      // Verdicts may arrive after the board has gone or has already failed; loadError_ keeps a
      // second bad picture from sending a second error.
      if (v.ok || !b || b->isRemoved() || b->loadError_) return;
      b->fail(file, "the picture " + picture + " " + v.fault);
    });
  }
}

// Ends the board for any load fault, during build or later from a picture verdict. The fault is
// logged and stored at once, while the error event waits.
void PuzzleBoard::fail(const std::string& file, const std::string& fault) {
  game_.console().fault("comp_puzzle: " + file + ": " + fault);
  loadError_ = fault;
  // Nothing half-built stays: the owner gets an empty board it can place and drop.
  while (childCount() > 0) childAt(childCount() - 1)->removeSelf();
  pieces_.clear();
  fixed_.clear();
  solution_.reset();
  silhouette_.reset();
  count_ = 0;
  std::weak_ptr<PuzzleBoard> weak = weakBoard();
  // Sent later because build() runs inside construct(), before the caller has the board and can
  // listen to it.
  game_.engine.after(0, [weak, file, fault](int) {
    auto b = weak.lock();
    if (!b || b->isRemoved()) return;
    b->dispatchEvent(comp_puzzle::kError, eng::Value::object({{"filename", file}, {"value", fault}}));
  });
}

namespace comp_puzzle {
std::shared_ptr<PuzzleBoard> construct(Game& g, const std::string& theme, const std::string& animal,
                                       eng::Group* parent) {
  // The board is returned even when building fails, never null; the caller learns of the fault
  // from loadError() or the error event.
  auto board = std::make_shared<PuzzleBoard>(g);
  (parent ? parent : &g.engine.stage())->insert(board);
  if (!board->build(theme, animal)) return board;
  std::weak_ptr<PuzzleBoard> weak = board;
  // An engine wait, so that a scene leaving in the first second cancels the scatter with it.
  g.engine.wait(PuzzleBoard::kScatterDelayMs, [weak] {
    auto b = weak.lock();
    // A board ended by a picture that does not decode has nothing to scatter.
    if (b && !b->isRemoved() && !b->loadError()) b->scatterPieces();
  });
  return board;
}
}  // namespace comp_puzzle

// Play.

void PuzzleBoard::scatterPieces() {
  // Moves the pieces from their solved places to their homes, shows their shadows and attaches
  // their drags. Play opens when the tweens finish.
  playEffect(game_, "break");
  std::weak_ptr<PuzzleBoard> weak = weakBoard();
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const auto& piece = pieces_[i];
    TweenParams p;
    p.x = piece->start_x;
    p.y = piece->start_y;
    p.time = kScatterMs;
    p.transition = "outQuart";
    // All the tweens have the same length, so the last piece's end stands for all of them. The
    // layout reader guarantees at least one piece, without which ready_ would never be set.
    if (i + 1 == pieces_.size())
      p.onComplete = [weak](const eng::ObjectPtr&) {
        if (auto b = weak.lock()) b->ready_ = true;
      };
    tween(piece, p);
    if (piece->shadow.image) piece->shadow.image->alpha = 1;
    makePieceDraggable(piece);
  }
}

TweenPtr PuzzleBoard::tween(const eng::ObjectPtr& obj, const TweenParams& params) {
  return game_.tweens->to(obj, params);
}

void PuzzleBoard::makePieceDraggable(const std::shared_ptr<PuzzleLayer>& piece) {
  // The board owns its pieces and goes with them, so the hooks hold plain pointers.
  PuzzleLayer* pc = piece.get();
  PieceDragHooks h;
  h.canBegin = [this](const eng::TouchEvent&) {
    // The drags are attached while the pieces still fly, so touches are let through until the
    // scatter is over.
    if (!ready_) return DragStart::PassThrough;
    // One finger drags at a time: another one landing while a piece is held changes nothing.
    if (auto held = held_.lock(); held && held->hasBegan) return DragStart::Swallow;
    return DragStart::Drag;
  };
  h.onGrab = [this, pc] {
    // A piece can be caught on its way home; unless the return tween is stopped, it would keep
    // pulling the piece away from the finger.
    if (pc->transition) {
      game_.tweens->cancel(pc->transition);
      pc->transition.reset();
    }
    held_ = std::static_pointer_cast<PuzzleLayer>(pc->self());
  };
  // The whole screen stays in reach at any board scale: the corner may go half a piece past the top-left
  // edges and up to the bottom-right ones.
  h.clamp = [this, pc]() -> std::optional<eng::Bounds> {
    // Screen edges are turned into board units by subtracting the board's place and dividing by
    // its scale. With x = 40, scale 2, a 480 wide screen and a piece 60 wide, the limits are -20 -
    // 15 = -35 and 440 / 2 = 220.
    const float sx = xScale, sy = yScale;
    // A board scaled to zero has no such conversion, so no bounds are given instead of dividing by
    // zero.
    if (sx == 0 || sy == 0) return std::nullopt;
    const auto& screen = game_.engine.screen();
    const float W = screen.actualWidth(), H = screen.actualHeight();
    return eng::Bounds{-x / sx - pc->pictureWidth / (2 * sx), -y / sy - pc->pictureHeight / (2 * sy),
                       (W - x) / sx, (H - y) / sy};
  };
  h.onMove = [this, pc](const DragEvent& e) {
    // Tested during the drag, so a piece locks in under the finger without being released. Both
    // axes must be strictly within the distance, which makes the target a square around the solved
    // place.
    if (std::fabs(pc->x - pc->end_x) < kSnapDistance && std::fabs(pc->y - pc->end_y) < kSnapDistance) {
      placePiece(std::static_pointer_cast<PuzzleLayer>(pc->self()), e.touch);
      return false;
    }
    return true;
  };
  h.onDrop = [this, pc](const DragEvent&) {
    releasePiece(std::static_pointer_cast<PuzzleLayer>(pc->self()));
  };
  piece->makeDraggable(game_, std::move(h));
}

bool PuzzleBoard::onPieceTouch(const std::shared_ptr<PuzzleLayer>& piece, const eng::TouchEvent& e) {
  return piece && piece->deliverTouch(e);
}

// Fixes a piece at its solved place for good. Reached from the move hook, while the finger is
// still down.
void PuzzleBoard::placePiece(const std::shared_ptr<PuzzleLayer>& piece, const eng::TouchEvent& e) {
  // A listener to the event below may drop the board; this reference keeps it alive until the
  // method returns. The event goes out before the piece is moved and before count_ falls, so
  // listeners still see the state before the placement.
  auto keep = self();
  dispatchEvent(comp_puzzle::kPiecePlaced);
  if (isRemoved()) return;
  piece->x = piece->end_x;
  piece->y = piece->end_y;
  piece->hasBegan = 0;
  // Frees the board for the next finger, since this drag will not go through releasePiece.
  held_.reset();
  emitPlacementBurst(e.x, e.y);
  --count_;
  piece->dropShadow(game_);
  playEffect(game_, "click");
  if (count_ == 0) completePuzzle();
  // Stops listening for good and gives the focus back; the rest of this touch is the piece's no more.
  if (piece->drag) piece->drag->detach();
}

void PuzzleBoard::releasePiece(const std::shared_ptr<PuzzleLayer>& piece) {
  const float dx = std::fabs(piece->x - piece->start_x), dy = std::fabs(piece->y - piece->start_y);
  // The comparison with zero is exact. A piece caught on its way home and let go without moving is
  // not at home, so it goes on to one of the branches below.
  if (dx == 0 && dy == 0) {
    // A tap: the piece never left home.
  } else if (dx < kSnapDistance && dy < kSnapDistance) {
    piece->x = piece->start_x;
    piece->y = piece->start_y;
  } else {
    TweenParams p;
    p.x = piece->start_x;
    p.y = piece->start_y;
    p.time = kReturnMs;
    p.transition = "outElastic";
    // Kept so that the next grab can cancel the flight.
    piece->transition = tween(piece, p);
    playEffect(game_, "wrong");
  }
  held_.reset();
}

void PuzzleBoard::emitPlacementBurst(float contentX, float contentY) {
  const BurstStyle st = burstFor(theme_);
  auto group = game_.engine.display().makeGroup(this);
  // The group shares the board's units, so the finger's point in them puts the burst under the finger
  // at any scale.
  float lx = 0, ly = 0;
  contentToLocal(contentX, contentY, lx, ly);
  auto emitter = emitterLib::createEmitter(game_, st.radiusRange, 1, st.duration, st.initAlpha, st.endAlpha,
                                           st.images, st.size, st.size, {}, st.blend, st.autorotate);
  std::weak_ptr<eng::Group> weakGroup = group;
  const int perTick = st.perTick;
  // The timer holds the group weakly: once the group is gone or removed, the remaining ticks do
  // nothing. The emitter is kept by the callback itself, as nothing else here holds it.
  game_.engine.after(
      st.intervalMs,
      [emitter, weakGroup, lx, ly, perTick](int) {
        auto grp = weakGroup.lock();
        if (!grp || grp->isRemoved()) return;
        for (int i = 0; i < perTick; ++i) emitter->emit(grp, lx, ly);
      },
      st.ticks);
}

// Runs when the last piece is placed. The solution fades in over the pieces, then they are hidden,
// the completion event is sent, the shakes are attached and the silhouette fades away, in that
// order.
void PuzzleBoard::completePuzzle() {
  if (!solution_) return;
  solution_->toFront();
  std::weak_ptr<PuzzleBoard> weak = weakBoard();
  eng::TransitionSpec fade;
  fade.alpha = 1;
  fade.timeMs = kFadeMs;
  fade.onComplete = [weak] {
    auto b = weak.lock();
    if (!b || b->isRemoved()) return;
    // Hidden once the solution is fully opaque above them, so the change does not show.
    for (const auto& p : b->pieces_) p->isVisible = false;
    b->dispatchEvent(comp_puzzle::kComplete);
    // The completion listener may have removed the board, and the rest would then build on a dead
    // one.
    if (b->isRemoved()) return;
    b->attachShakes();
    if (auto sil = b->silhouette_) {
      eng::TransitionSpec out;
      out.alpha = 0;
      out.timeMs = kFadeMs;
      std::weak_ptr<PuzzleLayer> weakSil = sil;
      out.onComplete = [weakSil] {
        if (auto s = weakSil.lock()) s->removeSelf();
      };
      b->game_.engine.to(sil, std::move(out));
    }
  };
  game_.engine.to(solution_, std::move(fade));
}

// Swaps the faded-in solution for a new image of the same picture, which becomes the one to shake.
void PuzzleBoard::attachShakes() {
  isShaking = false;
  if (!solution_) return;
  auto pic = game_.engine.display().makeImage(this, solutionPath_);
  if (pic) {
    // This image keeps its default anchor, unlike those of makePuzzleLayer, so it is placed by its
    // centre: a solution at x = 20 and 400 wide puts it at 220. The solution's place must be read
    // before it is removed below.
    pic->x = solution_->x + solution_->pictureWidth / 2;
    pic->y = solution_->y + solution_->pictureHeight / 2;
    shakePicture_ = pic;
  }
  solution_->removeSelf();
}

// Bounds.

PuzzleBounds PuzzleBoard::getBounds() {
  // Works from each piece's home, solved place and size, not from where it is now, so the result
  // does not change as pieces are dragged or placed.
  ScatterBounds scatter;
  for (const auto& p : pieces_)
    scatter.add(p->start_x, p->start_y, p->pictureWidth, p->pictureHeight, p->end_x, p->end_y);
  const PuzzleBounds b = scatter.bounds();
  // With ads the call also leaves an invisible rectangle of that size on the board, so it is more
  // than a query: each further call adds another one.
  if (game_.has_ads) {
    auto r = game_.engine.display().makeRect(this, b.x, b.y, b.w, b.h);
    r->anchorX = r->anchorY = 0;
    r->isVisible = false;
  }
  return b;
}

}  // namespace game
