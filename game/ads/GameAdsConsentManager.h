// GameAdsConsentManager: asks the ad network's consent module for the user's consent. Each
// operation ends in `onComplete` with the error's message, or none on success (the consent
// module then says whether ads may be requested).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Function.h"
#include "engine/sdk/AdNetwork.h"

namespace game {

using ConsentComplete = engine::Function<void(std::optional<std::string> error)>;

class GameAdsConsentManager {
  public:
    // The network's marker for its emulator and one hashed test device id, from the services'
    // settings at start-up.
    static inline std::vector<std::string> TestDeviceIds;

    // Updates the consent information and shows the form when it is required.
    void RequestAdConsent(ConsentComplete onComplete);
    // The same after forgetting the stored answer, with the test devices named (debug builds).
    void DebugAdConsent(ConsentComplete onComplete);
    // Updates the consent information with `requests`; shows the form when one is required
    // and ads may not be requested yet. A missing `onComplete` logs errors as
    // "Consent error: ...".
    void UpdateConsent(const engine::sdk::ConsentRequestParameters& requests,
                       ConsentComplete onComplete);
    // Shows the form again (the settings' "Privacy options") so the user can change the
    // answer.
    void ShowPrivacyOptionsForm(ConsentComplete onComplete);
};

}  // namespace game
