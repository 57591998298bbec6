#include "game/ads/AdsServices.h"

#include "engine/core/Prefab.h"
#include "engine/sdk/Sdk.h"
#include "game/ads/AdNetworkManager.h"
#include "game/ads/GameAdsManager.h"
#include "game/services/GameHub.h"

namespace game {

bool IsReleaseBuild() {
#if defined(TILE_RELEASE_BUILD) && TILE_RELEASE_BUILD
    return true;
#else
    return false;
#endif
}

engine::GameObject* CreateAdsServices(GameHub& hub) {
    const engine::sdk::SdkSettings& settings = engine::sdk::Sdk::Settings();
    GameAdsManager::APP_KEY_DEBUG = settings.debug.appKey;
    GameAdsManager::BANNER_ID_DEBUG = settings.debug.bannerId;
    GameAdsManager::INTER_ID_DEBUG = settings.debug.interstitialId;
    AdNetworkManager::APP_OPEN_DEFAULT_AD_ID = settings.debug.appOpenId;
    AdNetworkManager::TestDeviceIds = settings.testDeviceIds;
    GameAdsConsentManager::TestDeviceIds = settings.testDeviceIds;

    engine::Ref<GameHub> hubRef(&hub);
    return engine::Instantiate(
        [&settings, hubRef](engine::Transform* under) {
            engine::GameObject* adsObject = engine::GameObject::Create("GameAdsManager", under);
            auto* ads = adsObject->AddComponent<GameAdsManager>();
            ads->_isRelease = IsReleaseBuild();
            ads->_appKey = settings.release.appKey;
            ads->_bannerAdUnitId = settings.release.bannerId;
            ads->_interstitialAdUnitId = settings.release.interstitialId;

            engine::GameObject* networkObject =
                engine::GameObject::Create("AdNetworkManager", &adsObject->transform());
            auto* network = networkObject->AddComponent<AdNetworkManager>();
            network->_isRelease = IsReleaseBuild();
            network->_appOpenAdId = settings.release.appOpenId;

            if (GameHub* h = hubRef.Get()) h->_ads = ads;
            return adsObject;
        },
        &hub.gameObject().transform());
}

}  // namespace game
