// Who made a transition or a timer: a lifetime (eng::Scope) stamps its work with its id, so it can cancel
// or pause all of it at once without keeping a list of handles.
#pragma once
#include <cstdint>

namespace eng {

using OwnerId = uint64_t;  // 0: nobody's

OwnerId nextOwnerId();

}  // namespace eng
