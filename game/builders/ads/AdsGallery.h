// The gallery's ad panel: a column of buttons that show each house ad format through the
// game's own ad managers, and a status line with the last outcome. For developers checking a
// platform and for the browser test, which taps them by touch. "Start ads" builds the service
// hub with its ad managers (through `startServices`): the consent form then asks first, as at
// a first start of the game, so the rest of the gallery plays undisturbed until then.
//
//   AdsGallery (canvas)
//     Panel/BtnStart, BtnBanner, BtnInterstitial, BtnRewarded, BtnAppOpen, BtnPrivacy,
//           TxtStatus
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/render/Inspectable.h"
#include "engine/ui/Text.h"

namespace game {

class AdsGalleryPanel : public engine::Component, public engine::Inspectable {
  public:
    engine::Ref<engine::ui::Text> txtStatus;
    std::string status = "Tap Start ads first";
    int rewardedSuccesses = 0;
    // Builds the hub with its ad managers and the ads' overlay.
    engine::Function<void()> startServices;

    void TouchStart();
    void TouchBanner();
    void TouchInterstitial();
    void TouchRewarded();
    void TouchAppOpen();
    void TouchPrivacy();

    const char* InspectName() const override { return "AdsGallery"; }
    void Inspect(nlohmann::json& fields) const override;

  private:
    void SetStatus(std::string text);
};

// Builds the panel's canvas under `parent` (null: a root of the active scene); "Start ads"
// calls `startServices`.
engine::GameObject* BuildAdsGallery(engine::Function<void()> startServices,
                                    engine::Transform* parent = nullptr);

}  // namespace game
