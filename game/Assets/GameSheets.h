// The mini-games' four packed sheets: for each, the picture it is packed into and its frames in index order
// with their untrimmed sizes in base units (and the box of the visible pixels for trimmed frames). The
// generator draws exactly these frames and packs them with `sheetlayout::pack`; the sheet modules of
// game/Assets/Images/... serve the same layout to the game. The "-hd" pictures hold the same layout at twice
// the size.
#pragma once
#include <array>
#include <span>
#include <string_view>

#include "game/Assets/SheetLayout.h"

namespace sheetlayout {

// The effects: seven explosion frames in playing order (drawn light, so a tint shows), then white
// particles that the effects tint.
inline constexpr std::array<FrameSpec, 12> kFXFrames{{
    {"ex1", 75, 74},
    {"ex2", 107, 103},
    {"ex3", 140, 140},
    {"ex4", 162, 161},
    {"ex5", 177, 175},
    {"ex6", 180, 173},
    {"ex7", 179, 176},
    {"heart", 18, 18},
    {"particle-circle", 34, 34},
    {"particle-cloud", 59, 40},
    {"particle-star-small", 54, 57},
    {"particle-star", 60, 60},
}};

// The washing game: bars and icons, the four tools and their effects, what sits on the animal, and after
// the first 48 the three accessories.
inline constexpr std::array<FrameSpec, 51> kCleaningFrames{{
    {"bar-base", 296, 14},  {"bar-blow", 22, 23},   {"bar-progress", 293, 10},
    {"bar-rain", 22, 23},   {"bar-sponge", 20, 22}, {"bar-sun", 21, 26, {0, 1, 21, 24}},
    {"bar-target", 15, 15}, {"blow-eff", 69, 24},   {"blow-p1", 56, 16},
    {"blow-p2", 36, 23},    {"blow-p3", 32, 9},     {"blow", 58, 84},
    {"bubble", 31, 31},     {"foam1", 51, 38},      {"foam2", 59, 45},
    {"foam3", 38, 36},      {"foam4", 39, 28},      {"foam5", 51, 32},
    {"foam6", 43, 35},      {"foam7", 45, 32},      {"foam8", 52, 32},
    {"foam9", 52, 40},      {"hairdryer", 86, 90},  {"leaf-001", 47, 65},
    {"leaf-002", 59, 65},   {"leaf-003", 33, 64},   {"leaf-004", 41, 65},
    {"leaf-005", 66, 61},   {"leaf-006", 50, 51},   {"leaf-007", 43, 62},
    {"leaf-008", 61, 56},   {"leaf-009", 45, 62},   {"leaf", 35, 67},
    {"propeler", 47, 43},   {"rain-drop1", 12, 20}, {"rain-drop2", 12, 20},
    {"rain", 53, 68},       {"sponge", 65, 88},     {"stain1", 27, 27},
    {"stain2", 22, 25},     {"stain3", 10, 13},     {"stain4", 15, 15},
    {"stain5", 39, 40},     {"stain6", 31, 44},     {"stain7", 27, 25},
    {"stain8", 19, 24},     {"sun-corona", 91, 76}, {"water-hose-btm", 8, 18},
    {"uacc1", 58, 36},      {"uacc2", 64, 52},      {"uacc3", 68, 30},
}};

// The quiz: cards, bar, clock and answer buttons.
inline constexpr std::array<FrameSpec, 15> kEducationFrames{{
    {"answer-node", 104, 100, {1, 1, 102, 98}},
    {"bar-base", 296, 14, {0, 0, 296, 14}},
    {"bar-position", 21, 22, {0, 0, 21, 22}},
    {"bar-progress", 293, 10, {0, 0, 293, 10}},
    {"bar-target", 15, 15, {0, 0, 15, 15}},
    {"clockArrow", 7, 28},
    {"clockBase", 74, 74},
    {"equals", 29, 20},
    {"false-answer", 102, 97},
    {"progress-star", 18, 17},
    {"question-node", 108, 108, {1, 1, 106, 106}},
    {"sound-icon", 61, 50},
    {"target-node", 104, 100, {1, 1, 102, 98}},
    {"true-answer", 102, 97},
    {"true-false-question-node", 222, 211, {1, 1, 220, 209}},
}};

// The end and pause dialogs: titles drawn as pictures, round buttons, panels and stars.
inline constexpr std::array<FrameSpec, 9> kGameDialogsFrames{{
    {"Completed", 171, 34},
    {"Paused", 112, 27},
    {"btn-play", 59, 61},
    {"btn-replay", 59, 61},
    {"btn-tomenu", 59, 61},
    {"completedBg", 295, 267},
    {"pausedbg", 295, 152},
    {"star-empty", 85, 79, {2, 2, 81, 75}},
    {"star-full", 81, 75},
}};

inline constexpr auto kFXLayout = pack(kFXFrames, 1020);
inline constexpr auto kCleaningLayout = pack(kCleaningFrames, 448);
inline constexpr auto kEducationLayout = pack(kEducationFrames, 320);
inline constexpr auto kGameDialogsLayout = pack(kGameDialogsFrames, 368);

// One sheet, whatever its frame count.
struct SheetView {
  std::string_view module;  // the data module's name ("FX"); its twin adds "-hd"
  std::string_view image;   // the base picture; the twin's ends in "-hd.png"
  std::span<const FrameSpec> specs;
  std::span<const PackedFrame> frames;
  int contentWidth = 0, contentHeight = 0;
};

template <size_t N>
constexpr SheetView view(std::string_view module, std::string_view image,
                         const std::array<FrameSpec, N>& specs, const Layout<N>& layout) {
  return {module, image, specs, layout.frames, layout.contentWidth, layout.contentHeight};
}

inline constexpr SheetView kFX = view("FX", "Assets/Images/Fx/FX.png", kFXFrames, kFXLayout);
inline constexpr SheetView kCleaning =
    view("Cleaning", "Assets/Images/Games/Cleaning/Cleaning.png", kCleaningFrames, kCleaningLayout);
inline constexpr SheetView kEducation =
    view("Education", "Assets/Images/Games/Education/Education.png", kEducationFrames, kEducationLayout);
inline constexpr SheetView kGameDialogs =
    view("GameDialogs", "Assets/Images/interface/GameDialogs.png", kGameDialogsFrames, kGameDialogsLayout);

inline constexpr std::array<SheetView, 4> kGameSheets{kFX, kCleaning, kEducation, kGameDialogs};

// A frame's number (from 1) worked out while compiling, so a misspelt name stops the build:
//   constexpr size_t kHeart = sheetlayout::frameNumber(sheetlayout::kFX, "heart");
consteval size_t frameNumber(const SheetView& sheet, std::string_view name) {
  for (size_t i = 0; i < sheet.specs.size(); ++i)
    if (sheet.specs[i].name == name) return i + 1;
  throw "the sheet has no frame of that name";
}

// True when every name is a frame of the sheet; code that keeps its frame names in a list asserts it:
//   static_assert(sheetlayout::hasFrames(sheetlayout::kFX, kFramesUsed));
template <size_t M>
constexpr bool hasFrames(const SheetView& sheet, const std::array<std::string_view, M>& names) {
  for (const std::string_view name : names) {
    bool found = false;
    for (const FrameSpec& f : sheet.specs) found = found || f.name == name;
    if (!found) return false;
  }
  return true;
}

}  // namespace sheetlayout
