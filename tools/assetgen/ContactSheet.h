// A contact sheet of every base picture under res/ (no "-hd"/"-ipadhd" twins), for looking at them all at
// once.
#pragma once
#include <string>
#include <vector>

#include "Task.h"

namespace assetgen {

// Returns the number of pictures placed; throws std::runtime_error when the sheet cannot be written.
int writeContactSheet(const std::string& resDir, const std::string& outPng, const std::string& only = {});

}  // namespace assetgen

namespace assetgen {

// Draws puzzles as a player sees them: each animal's pieces pulled apart on their places, and the board
// after the scatter on a 605 x 340 screen with the puzzle scene's fit. Returns the number of puzzles drawn.
int writePuzzlePreview(const std::string& resDir, const std::string& outPng,
                       const std::vector<std::string>& animals);

// Draws the facts photos of the animals (all 82 when none is named), a row each with their captions.
// Returns the number of photos drawn.
int writePhotoSheet(const std::string& resDir, const std::string& outPng,
                    const std::vector<std::string>& animals);

// Draws all 82 animals from their art, each fitted into a cell of that many pixels, named. Returns the count.
int writeAnimalSheet(const Context& ctx, const std::string& outPng, int cell = 160);

}  // namespace assetgen
