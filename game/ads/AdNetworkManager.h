// AdNetworkManager: runs consent, then the ad network's start-up, then the app-open ad. On its
// first frame it asks the network for main-thread events; when the consent module says ads may
// be requested it starts the network at once, else it gathers consent (the release build, every
// optimised one, asks with the stored answer; the debug builds forget it first and ask again) and
// starts the network only when the answer allows ads, granting the first analytics service's four
// consent kinds. Once the network has started it loads the app-open ad and shows it whenever the
// app comes back to the foreground (the notice is handed to the main thread first), as long as the
// consent still allows ads: a withdrawal in the privacy options drops the loaded ad, and no
// app-open ad is shown or requested after it.
//
// Only the first manager of a run starts the network: the start-up state is static, and a
// later manager only logs a warning.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/sdk/AdNetwork.h"
#include "game/ads/AppOpenAdPresenter.h"
#include "game/ads/GameAdsConsentManager.h"

namespace game {

class AdNetworkManager : public engine::Component {
  public:
    // The first manager created, for the settings popup's "Privacy options".
    static inline engine::Ref<AdNetworkManager> instance;

    bool _isRelease = false;
    // The release app-open unit id.
    std::string _appOpenAdId;
    // The test app-open unit id (38 characters), from the services' settings at start-up.
    static inline std::string APP_OPEN_DEFAULT_AD_ID;
    std::unique_ptr<AppOpenAdPresenter> _appOpenAdPresenter;
    // The network's marker for its emulator and one hashed test device id.
    static inline std::vector<std::string> TestDeviceIds;
    std::unique_ptr<GameAdsConsentManager> _consentManager;
    // Unset, false (start-up under way) or true (started); shared by every manager of the run.
    static inline std::optional<bool> _isInitialized;

    // The app-open unit id this build uses.
    std::string AppOpenAdId() const { return _isRelease ? _appOpenAdId : APP_OPEN_DEFAULT_AD_ID; }

    // True from the first manager's first frame, when it must ask for consent, until the
    // answer has come back (the boot scene keeps the menu back meanwhile).
    static bool IsGatheringConsent() { return gatheringConsent; }

    // Shows the consent form again; the new answer grants or withdraws the first analytics
    // service's consent and the mediation's, and starts the network when it now may start.
    void OpenPrivacyOptions(ConsentComplete onComplete = {});

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnConsentUpdated(std::optional<std::string> error);
    void InitializeAds();
    void OnNetworkStarted();
    void OnAppStateChanged(engine::sdk::AppState state);
    uint64_t appStateListener = 0;
    static inline bool gatheringConsent = false;

    static const bool resetHookInstalled;
};

}  // namespace game
