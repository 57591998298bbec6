// The ad managers' place on the service hub, as the boot scene holds them:
//
//   GameHub
//     GameAdsManager        GameAdsManager (the hub's Ads())
//       AdNetworkManager    AdNetworkManager
//
// Their keys and unit ids come from the services' settings (engine::sdk::Sdk::Settings(), read
// from assets/Settings/services.json by the program): the release values on the managers, the
// debug values in their static fields; the release flag comes from the build type.
#pragma once

#include "engine/core/GameObject.h"

namespace game {

class GameHub;

// Whether this is a release build (CMake's Release type).
bool IsReleaseBuild();

// Adds the two ad managers under `hub`'s object and sets the hub's Ads(); they start on their
// first frame. Returns the ad manager's object.
engine::GameObject* CreateAdsServices(GameHub& hub);

}  // namespace game
