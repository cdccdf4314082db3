// The 60-second advert gate and the order of sources.
#include "game/Ads.h"

namespace game {

void PluginAds::requiestInters() {
  plugin_.loadSAV();
  plugin_.loadSAI();
  plugin_.loadAMI();
}

void PluginAds::showInters() {
  if (!canShowInterstitial()) return;
  lastShown_ = engine_.nowMs();
  if (plugin_.hasSAV())
    plugin_.showSAV();
  else if (plugin_.hasSAI())
    plugin_.showSAI();
  else
    plugin_.showAMI();
}

}  // namespace game
