// The device record: flags about the device, fixed when it is made.
#pragma once
#include <string>

#include "engine/native/Native.h"

namespace game {

struct Device {
  bool isSimulator = false;
  bool hasEffects = true;
  bool isTall = false;
  bool isApple = false;
  bool is_iPad = false;
  bool is_iPhone = false;
  bool isAndroid = false;
  bool isGoogle = false;
  bool isKindleFire = false;
  bool isNook = false;
  bool isConnected = true;
  bool isWiFi = false;
  bool is3g = false;

  // From the platform's model text, run environment, shader precision and pixel sizes.
  static Device fromInfo(const eng::DeviceInfo& info, int pixelWidth, int pixelHeight);
};

}  // namespace game
