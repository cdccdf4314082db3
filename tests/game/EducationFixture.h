// The quiz's pieces and game on a plain scene of a started game with the generated resources: where
// things are on the screen, a finger that drags and presses, and what was heard.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "game/Classes/Games/Education/Board.h"
#include "game/Classes/Games/Education/Education.h"
#include "game/Classes/Games/Education/ImageQuestion.h"
#include "game/Classes/Games/Education/TrueFalse.h"

namespace game::test {

// The generated resource tree with some files replaced: a tree of links to it, in which the folders on the
// way to each replaced file are real. Removed when the object goes.
class ResourcesWith {
 public:
  explicit ResourcesWith(const std::map<std::string, std::string>& files) {
    namespace fs = std::filesystem;
    static int counter = 0;
    root_ = fs::temp_directory_path() /
            ("quiz-res-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    const fs::path real = GameFixture::defaultRes();
    fs::create_directories(root_);
    link(real, root_, files);
    for (const auto& [name, text] : files) std::ofstream(root_ / name) << text;
  }
  ~ResourcesWith() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string dir() const { return root_.string(); }

 private:
  // Links every entry of `from` into `to`, but makes folders on the way to a replaced file and descends.
  static void link(const std::filesystem::path& from, const std::filesystem::path& to,
                   const std::map<std::string, std::string>& files, const std::string& prefix = "") {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(from)) {
      const std::string name = prefix + entry.path().filename().string();
      bool onTheWay = false, replaced = false;
      for (const auto& [file, text] : files) {
        onTheWay = onTheWay || file.rfind(name + "/", 0) == 0;
        replaced = replaced || file == name;
      }
      if (replaced) continue;
      const fs::path target = to / entry.path().filename();
      if (onTheWay) {
        fs::create_directories(target);
        link(entry.path(), target, files, name + "/");
      } else {
        fs::create_symlink(entry.path(), target);
      }
    }
  }
  std::filesystem::path root_;
};

// A theme menu file listing the names.
inline std::string menuFile(const std::vector<std::string>& names) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<menu>\n";
  for (const auto& n : names) xml += "  <animal name=\"" + n + "\"/>\n";
  return xml + "</menu>\n";
}

struct QuizFixture : KitFixture {
  explicit QuizFixture(std::string res = GameFixture::defaultRes()) : KitFixture(std::move(res)) {
    Education::loadEffects(g());
  }

  // A game in the given stored mode (nothing stored when 0) on the plain scene.
  std::shared_ptr<Education> startGame(int storedMode) {
    if (storedMode) f.storePtr->save(Education::kModeKey, storedMode);
    game = Education::construct(g());
    view()->insert(game);
    game->addEventListener(Education::kGameEnd, [this](const eng::Event& e) {
      scores.push_back(e["score"].asInt(-1));
      return true;
    });
    return game;
  }

  // The tile of the animal asked, or null.
  std::shared_ptr<BoardNode> askedTile() const {
    if (!game || !game->board() || !game->question()) return nullptr;
    for (const auto& t : game->board()->tiles())
      if (t->name.name == game->question()->name.name) return t;
    return nullptr;
  }
  std::shared_ptr<BoardNode> wrongTile() const {
    if (!game || !game->board() || !game->question()) return nullptr;
    for (const auto& t : game->board()->tiles())
      if (t->name.name != game->question()->name.name) return t;
    return nullptr;
  }
  // Takes the object at its centre and moves it in `steps` to (x, y); releases it unless `hold`.
  void drag(const eng::DisplayObject& o, float x, float y, bool hold = false, int steps = 6) {
    const float x0 = centreX(o), y0 = centreY(o);
    e().touch(eng::TouchPhase::Began, x0, y0);
    for (int i = 1; i <= steps; ++i) {
      f.advance(e().frameMs());
      e().touch(eng::TouchPhase::Moved, x0 + (x - x0) * float(i) / float(steps),
                y0 + (y - y0) * float(i) / float(steps));
    }
    if (!hold) e().touch(eng::TouchPhase::Ended, x, y);
  }
  void press(const eng::DisplayObject& o) { f.tapOn(o); }
  // Waits until a question of the board modes is in and still with its target empty (or the time is up).
  bool waitForBoard(double limitMs = 3000) {
    for (double t = 0; t < limitMs && !game->isTimeUp(); t += 50) {
      if (game->board() && game->question() && !game->board()->tiles().empty()) {
        const auto& last = game->board()->tiles().back();
        const auto& target = game->question()->getTarget();
        if (last->alpha == 1 && last->y == last->oy && target->isVisible && target->alpha == 1) return true;
      }
      f.advance(50);
    }
    return false;
  }
  // Waits until a true-or-false question not answered yet is in and still.
  bool waitForTrueFalse(double limitMs = 3000) {
    for (double t = 0; t < limitMs && !game->isTimeUp(); t += 50) {
      const auto& q = game->trueFalse();
      if (q && q != answered && q->falseButton() && q->falseButton()->alpha == 1) return true;
      f.advance(50);
    }
    return false;
  }
  // Files played so far whose path contains `part`, with their times.
  std::vector<double> playedWith(const std::string& part) const { return f.audioLog->playTimesWith(part); }

  // Times an effect was played, by its name: the global effects' files and the quiz's own.
  std::vector<double> playedEffect(const std::string& effect) const {
    static const std::map<std::string, std::string> local = {
        {"wrong-answer", "Education/Sounds/no.mp3"},
        {"correct-answer", "Education/Sounds/button.mp3"},
        {"puzzle-come", "Education/Sounds/puzzle-come.mp3"},
        {"puzzle-go", "Education/Sounds/puzzle-go.mp3"}};
    if (auto it = local.find(effect); it != local.end()) return playedWith(it->second);
    for (const auto& [name, path] : globalEffects())
      if (name == effect) return playedWith("/" + path);
    return {};
  }

  std::shared_ptr<Education> game;
  std::shared_ptr<TrueFalse> answered;  // the last true-or-false question answered right
  std::vector<int> scores;
};

}  // namespace game::test
