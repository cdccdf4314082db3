// Device flags from the model text: the "iP" prefix picks Apple, everything else is Android, where Kindle
// Fire and Nook models are not Google's.
#include "game/common/comp_device.h"

#include <algorithm>

#include "engine/core/TextUtil.h"

namespace game {

Device Device::fromInfo(const eng::DeviceInfo& info, int pixelWidth, int pixelHeight) {
  Device d;
  d.isSimulator = info.isSimulator();
  d.hasEffects = info.highPrecisionShaders;
  const int longSide = std::max(pixelWidth, pixelHeight), shortSide = std::min(pixelWidth, pixelHeight);
  d.isTall = shortSide > 0 && static_cast<double>(longSide) / shortSide > 1.5;
  const std::string& m = info.model;
  if (eng::startsWith(m, "iP")) {
    d.isApple = true;
    if (eng::startsWith(m, "iPad"))
      d.is_iPad = true;
    else
      d.is_iPhone = true;
  } else {
    d.isAndroid = true;
    d.isGoogle = true;
    if (m == "Kindle Fire" || m == "WFJWI" || eng::startsWith(m, "KF")) {
      d.isKindleFire = true;
      d.isGoogle = false;
    }
    if (eng::startsWith(m, "Nook") || eng::startsWith(m, "BNRV")) {
      d.isNook = true;
      d.isGoogle = false;
    }
  }
  return d;
}

}  // namespace game
