// One level of the memory game: animal pairs hidden in lidded boxes on a grid. A tap lifts a lid; two lids
// are open at a time; a pair of the same animal stays open (on the trading level it fades while other
// boxes trade places), its name is spoken and stars burst over both boxes. Judging blocks the screen, so
// only one pair is ever judged at a time. "onGameFinished" tells the owner once the level is solved.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"

namespace game {

class Game;

// A row of the level table.
struct MemoryLevel {
  int columns, rows;
  bool swap;                         // boxes trade places after each match
  std::optional<int> cardsToFinish;  // matched cards that end the level, when not all of them
  int boxes() const { return columns * rows; }
};

inline constexpr int kMemoryLevels = 5;
const std::array<MemoryLevel, kMemoryLevels>& memoryLevels();

// A box: its bottom, the animal picture in it and the lid, top-left at the box's origin.
class MemoryBox : public eng::Group {
 public:
  static constexpr float kWidth = 126, kHeight = 129;
  static constexpr double kLidMs = 750;

  explicit MemoryBox(Game& g) : g_(g) {}
  int cIndex = 0;    // the grid slot it stands on, from 1, row by row from the top-left
  std::string data;  // the animal; two boxes are a pair when theirs are equal
  std::shared_ptr<eng::Image> bottom, picture, lid;
  eng::ListenerId touch = 0;  // dropped once the box is matched

  // Lifts the lid off or puts it back; each first stops whatever the lid was still doing.
  void open();
  void close();

 private:
  void stopLid();
  Game& g_;
};

class Memory : public eng::Group {
 public:
  static constexpr const char* kFinished = "onGameFinished";
  static constexpr float kGap = 10;
  static constexpr double kMismatchMs = 1000, kMatchMs = 1500, kTradeMs = 1600;

  static std::shared_ptr<Memory> construct(Game& g, int columns, int rows, bool swap,
                                           std::optional<int> cardsToFinish = std::nullopt);
  // Wraps a picture in a box (the picture centred on its bottom).
  static std::shared_ptr<MemoryBox> constructBox(Game& g, const std::shared_ptr<eng::Image>& image);

  explicit Memory(Game& g) : g_(g) {}

  const std::shared_ptr<eng::Group>& grid() const { return grid_; }
  // By slot, from slot 1 at [0]; on the trading level a matched box's slot holds null.
  const std::vector<std::shared_ptr<MemoryBox>>& boxes() const { return boxes_; }
  // Every box made, in dealing order, matched or not.
  const std::vector<std::shared_ptr<MemoryBox>>& dealt() const { return dealt_; }
  // The top-left of each slot in the grid, in slot order.
  const std::vector<std::pair<float, float>>& positions() const { return positions_; }
  const std::shared_ptr<MemoryBox>& firstOpen() const { return first_; }
  const std::shared_ptr<MemoryBox>& secondOpen() const { return second_; }
  int matched() const { return matched_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // The matched cards that end the level.
  int target() const;
  // Where a box's middle is in this group's units.
  std::pair<float, float> centreOf(const MemoryBox& box) const;

  // After a match on the trading level: two pairs of the boxes left trade places, when four or more are.
  void swapTwoPairs();

 private:
  void deal();
  void onBoxTouched(const std::shared_ptr<MemoryBox>& box);
  void judge();
  void matchFound();
  void speak(const std::string& animal);
  void blockFor(double ms, std::function<void()> then);

  Game& g_;
  int columns_ = 0, rows_ = 0;
  bool swap_ = false;
  std::optional<int> cardsToFinish_;
  std::shared_ptr<eng::Group> grid_;
  std::vector<std::shared_ptr<MemoryBox>> boxes_, dealt_;
  std::vector<std::pair<float, float>> positions_;
  std::shared_ptr<MemoryBox> first_, second_;
  int matched_ = 0;
};

}  // namespace game
