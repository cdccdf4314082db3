// The layout editor: the fixed folder's layers drawn as the board draws them, free drags of the pieces
// within the screen, and the printed layer lines.
#include "game/comp_puzzle_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Console.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"

namespace game {

namespace comp_puzzle_edit {

// Builds and runs the layout editor. Once the layers are built and a start delay has passed, the
// pieces can be dragged about the screen, and a touch ending on the print button writes the result
// to the console. Each printed line swaps roles: the spot where a piece now stands becomes `x` and
// `y`, and the file's old `x` and `y` become its target. A layout that cannot be built still gives
// an editor with its buttons, but an empty one that is not started.
std::string formatNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // Zeros were stripped only back to the point, so 100.000 is "100." here and loses the point,
  // while 12.500 is already "12.5".
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.0001 prints as "-0.000" and has been cut down to "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string layerLine(const std::string& name, const std::string& x, const std::string& y,
                      const std::string& tx, const std::string& ty) {
  return "<layer name='" + name + "' x='" + x + "' y='" + y + "' tx='" + tx + "' ty='" + ty + "' />";
}

std::shared_ptr<PuzzleEditor> construct(Game& g, const std::string&, const std::string&, eng::Group* parent) {
  auto& d = g.engine.display();
  eng::Group* into = parent ? parent : &g.engine.stage();
  auto editor = std::make_shared<PuzzleEditor>(g);
  const bool built = editor->build();

  editor->printButton = d.makeRect(into, 0, 0, 100, 100);
  editor->printButton->addTouchListener(
      [weak = std::weak_ptr<PuzzleEditor>(editor)](const eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Ended)
          if (auto ed = weak.lock(); ed && !ed->isRemoved()) ed->printLayout();
        return true;
      });

  editor->backButton = d.makeImage(into, "Assets/Images/interface/button-back.png", 33.5f, 32.5f);
  if (auto back = editor->backButton) {
    back->anchorX = 0;
    back->anchorY = 1;
    back->x = 5;
    back->y = g.engine.screen().actualHeight() - 5;
    // Shared between the listener's calls; empty means no press is under way, so a release without
    // a press does nothing.
    auto pressX = std::make_shared<std::optional<float>>();
    back->addTouchListener([&g, pressX](const eng::TouchEvent& e) {
      if (e.phase == eng::TouchPhase::Began) {
        *pressX = e.x;
      } else if (e.phase == eng::TouchPhase::Ended) {
        // Only sideways travel counts: after a press at x 20, a release at 34 goes back and one at
        // 35 does not.
        if (*pressX && std::fabs(e.x - **pressX) < PuzzleEditor::kBackSlop) {
          eng::SceneOptions o;
          o.effect = eng::SceneEffect::ZoomOutInFade;
          o.timeMs = 400;
          g.engine.scenes().gotoScene(kBackScene, o);
        }
        pressX->reset();
      } else if (e.phase == eng::TouchPhase::Cancelled) {
        pressX->reset();
      }
      return true;
    });
  }

  into->insert(editor);
  if (built) {
    // Held weakly so that the timer does not keep the editor alive; one removed during the delay
    // is not started.
    std::weak_ptr<PuzzleEditor> weak = editor;
    g.engine.wait(PuzzleEditor::kStartDelayMs, [weak] {
      if (auto ed = weak.lock(); ed && !ed->isRemoved()) ed->start();
    });
  }
  return editor;
}

}  // namespace comp_puzzle_edit

bool PuzzleEditor::build() {
  const std::string file = comp_puzzle_edit::layoutFile();
  const PuzzleLayout layout = readPuzzleLayout(game_, file, comp_puzzle_edit::folder(), LayoutUse::Editor);
  if (!layout.error.empty()) {
    game_.console().fault("comp_puzzle_edit: " + file + ": " + layout.error);
    return false;
  }
  for (const auto& entry : layout.layers) {
    auto layer = makePuzzleLayer(game_, entry, comp_puzzle_edit::folder() + entry.name + ".png");
    if (!layer) {
      game_.console().fault("comp_puzzle_edit: " + file + ": the picture of '" + entry.name +
                            "' cannot be shown");
      while (childCount() > 0) childAt(childCount() - 1)->removeSelf();
      // The lists go together with the children, so no half-built layout remains and getX falls
      // back to 0.
      pieces_.clear();
      fixed_.clear();
      solution_.reset();
      return false;
    }
    insert(layer);
    if (entry.kind == LayoutLayer::Kind::Piece) {
      // The file's own text is kept so that it can be printed as the target without rounding.
      pieces_.push_back({layer, entry.xText, entry.yText});
    } else {
      if (entry.kind == LayoutLayer::Kind::Solution) solution_ = layer;
      fixed_.push_back(layer);
    }
  }
  return true;
}

float PuzzleEditor::getX() const {
  return solution_ ? solution_->x : 0;
}

void PuzzleEditor::start() {
  draggable_ = true;
  for (const auto& p : pieces_) {
    if (auto shadow = p.layer->shadow.image) {
      shadow->alpha = 0;
      TweenParams show;
      show.alpha = 1;
      show.time = kShowMs;
      show.transition = "outQuart";
      p.layer->shadow.transition = game_.tweens->to(shadow, show);
    }
    // Dropped where the author lets go: no snap and no way home; the corner stays on the screen.
    PieceDragHooks h;
    h.clamp = [this]() -> std::optional<eng::Bounds> {
      // Read at each call, so the limits follow the screen's current size.
      const auto& screen = game_.engine.screen();
      return eng::Bounds{0, 0, screen.viewableWidth(), screen.viewableHeight()};
    };
    p.layer->makeDraggable(game_, std::move(h));
  }
}

std::vector<std::string> PuzzleEditor::layoutLines() const {
  std::vector<std::string> out;
  // Positions are in board units, half the file's numbers: a piece at x 62.25 is printed with
  // x='124.5'.
  for (const auto& p : pieces_)
    out.push_back(comp_puzzle_edit::layerLine(p.layer->name, comp_puzzle_edit::formatNumber(p.layer->x * 2.0),
                                              comp_puzzle_edit::formatNumber(p.layer->y * 2.0), p.xText,
                                              p.yText));
  return out;
}

void PuzzleEditor::printLayout() const {
  for (const auto& p : pieces_) game_.console().print(p.layer->name);
  std::string block;
  for (const auto& line : layoutLines()) block += "\n" + line;
  game_.console().print(block);
}

}  // namespace game
