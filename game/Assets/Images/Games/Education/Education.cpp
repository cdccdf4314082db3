// The data module of the quiz's sheet, from the shared layout table.
#include "game/Assets/Images/Games/Education/Education.h"

namespace game::sheets {

const SheetModule& Education() {
  static const SheetModule module(::sheetlayout::kEducation, 1);
  return module;
}

}  // namespace game::sheets
