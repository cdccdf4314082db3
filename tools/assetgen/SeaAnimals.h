// The four sea animals that have no emoji, drawn as SVG in the emoji set's style: flat fills, a darker
// outline and one highlight, in the same 128-unit square.
#pragma once
#include <string>
#include <string_view>

namespace assetgen {

// The SVG document of Seahorse, Starfish, Stingray or Urchin, or of a drawn land animal (DrawnAnimals.h);
// throws for any other name.
std::string drawnAnimalSvg(std::string_view animal);

}  // namespace assetgen
