// The land animals drawn by us because no emoji shows them as a child knows them (a stork, an ostrich, a
// cheetah, a nightingale, a woodpecker, a quail and a hen), in the emoji set's style.
#pragma once
#include <string>
#include <string_view>

namespace assetgen {

// The SVG document (128 x 128 units) of a drawn land animal; empty for any other name.
std::string drawnLandAnimalSvg(std::string_view animal);

}  // namespace assetgen
