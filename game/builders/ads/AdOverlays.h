// What the house ads and the consent form look like: drawn by the game over everything else,
// from the state the house back ends publish (engine/sdk/HouseAds.h, HouseConsent.h).
//
//   AdOverlay (a canvas above every scene's, kept with the service hub)
//     Banner           a strip along the bottom edge while a banner shows, BANNER_HEIGHT high
//                      (game/ads/GameAdsManager.h)
//     AdCard           the full-screen card of an interstitial (a feature of the game, a
//                      countdown, then Close), a rewarded video (an animated card with a
//                      progress bar; Close at any time, early closing earns nothing) or an
//                      app-open ad (Close at once)
//     ConsentForm      what is collected and why, with Accept and Decline
//
// The cards are popups of the scene kit: they pop in and out, and their buttons are
// QNUIButtons, so scripts and tests tap them like any control ("AdOverlay/AdCard/Popup/
// BtnClose", ".../ConsentForm/Popup/Content/BtnAccept"). The overlay's inspection publishes
// the services' state (what is loaded, what shows, consent, the last analytics events).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Inspectable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/GameAdsManager.h"
#include "game/ui/Popup.h"

namespace game {

// The overlay's canvas draws over every scene's.
inline constexpr int AD_OVERLAY_SORTING_ORDER = 1000;

// The card of a full-screen house ad; its close button asks the back end to close the ad.
class AdCardPopup : public Popup<AdCardPopup> {
  public:
    engine::Ref<engine::ui::Text> txtKind, txtFeature, txtStatus;
    engine::Ref<engine::GameObject> progressBar;
    engine::Ref<engine::ui::Image> progressFill;
    engine::Ref<engine::GameObject> pictures;  // the rewarded card's moving fruit

  protected:
    void TouchClose() override;
};

// The consent form; Accept and Decline answer the consent module.
class ConsentFormPopup : public Popup<ConsentFormPopup> {
  public:
    engine::Ref<engine::ui::Text> txtTitle;
    void TouchAnswer(bool accept);

  protected:
    void TouchClose() override { TouchAnswer(false); }
};

class AdOverlay : public engine::Component, public engine::Inspectable {
  public:
    static constexpr const char* OBJECT_NAME = "AdOverlay";

    engine::Ref<engine::GameObject> banner;
    engine::Ref<AdCardPopup> card;
    engine::Ref<ConsentFormPopup> consentForm;

    const char* InspectName() const override { return "AdOverlay"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void LateUpdate() override;

  private:
    void SyncCard();
    void SyncConsent();
    double cardStartedAt = -1;  // the ad the card shows, by its start time
};

// Builds the overlay under `parent` (null: a root of the active scene) and returns its object.
engine::GameObject* CreateAdOverlay(engine::Transform* parent = nullptr);

}  // namespace game
