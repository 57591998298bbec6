// RatePopup: asks the player to rate the game. Its like button records that the player rated
// (Config::SetRate, stored under "rate") and opens the game's page once through the platform's
// address opener, then the popup goes at once, without its hide animation; its close button
// hides it and leaves the rate record as it was. It opens on the menu (from the settings
// popup) and on the level screen (from the pause popup, and after some wins), over whatever
// is open there.
//
// The page: the Google Play app-details page of the app's own package identifier
// (GOOGLE_PLAY_RATE_LINK + engine::Application::Identifier()). In the browser there is no
// store app to go to, so the game's own web page is opened instead: "webPage" of
// assets/Settings/rate.json, an http(s) address; an empty or other address falls back to the
// store page, with a log line.
//
// Opening reveals the panel at once, the close button at SHOW_CLOSE_AT and the like button at
// SHOW_LIKE_AT (real time, so a paused level does not hold them back). It plays no sound.
#pragma once

#include <string>

#include "engine/tween/Tween.h"
#include "game/ui/Popup.h"

namespace engine {
class Transform;
}

namespace game {

class QNUIButton;

class RatePopup : public Popup<RatePopup> {
  public:
    // The store's app-details page, up to and including its query key; the package
    // identifier follows.
    static constexpr const char* GOOGLE_PLAY_RATE_LINK =
        "https://play.google.com/store/apps/details?id=";
    // The settings file that names the game's web page.
    static constexpr const char* SETTINGS_ASSET = "Settings/rate";
    static constexpr float SHOW_CLOSE_AT = 0.4f;
    static constexpr float SHOW_LIKE_AT = 0.5f;
    // The reason of a close by the like button.
    static constexpr const char* LIKE_REASON = "like";

    engine::Ref<QNUIButton> btnLike;
    // The address the like button opens (set when the popup is created).
    std::string _gameRateLink;

    // Opens the popup (again, when it is open already: nothing changes).
    void OpenRatePopup();
    // The like button's handler.
    void TouchLike();

    // The address for this platform: the store page of `identifier`, or on "web" the page of
    // `webPage` when it is an http(s) address.
    static std::string RateLink(const std::string& platform, const std::string& identifier,
                                const std::string& webPage);

    const char* InspectName() const override { return "RatePopup"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen() override;
    void OnDisable() override;

  private:
    engine::Sequence timeline;
};

// Lays out the popup under `canvas` with the scene kit, closed until opened, its instance set.
RatePopup* BuildRatePopup(engine::Transform* canvas);

}  // namespace game
