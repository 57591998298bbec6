#include "game/builders/ads/AdsGallery.h"

#include <nlohmann/json.hpp>

#include "engine/core/Function.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdNetworkManager.h"
#include "game/ads/GameAdsManager.h"
#include "game/services/GameHub.h"
#include "game/ui/SceneKit.h"
#include "game/ui/ScreenFitting.h"

namespace game {

namespace {

constexpr engine::Vec2 REFERENCE{1080, 1920};
constexpr float COLUMN_TOP = 230;
constexpr float ROW = 112;

const char* ResultName(AdResultState state) {
    return state == AdResultState::SUCCESS ? "SUCCESS" : "FAIL";
}

}  // namespace

void AdsGalleryPanel::SetStatus(std::string text) {
    engine::Log("AdsGallery: " + text);
    status = std::move(text);
    if (auto* t = txtStatus.Get()) t->SetText(status);
}

void AdsGalleryPanel::TouchStart() {
    if (GameHub::AdsIfAny()) return SetStatus("Ads started");
    if (startServices) startServices();
    SetStatus(GameHub::AdsIfAny() ? "Ads starting" : "No ad manager");
}

void AdsGalleryPanel::TouchBanner() {
    GameAdsManager* ads = GameHub::AdsIfAny();
    if (!ads) return SetStatus("Tap Start ads first");
    ads->ShowBanner();
    SetStatus("Banner: loading");
}

void AdsGalleryPanel::TouchInterstitial() {
    GameAdsManager* ads = GameHub::AdsIfAny();
    if (!ads) return SetStatus("Tap Start ads first");
    engine::Ref<AdsGalleryPanel> self(this);
    bool shown = ads->ShowInterstitialAd([self](AdResultState state) {
        if (self) self->SetStatus(std::string("Interstitial: ") + ResultName(state));
    });
    SetStatus(shown ? "Interstitial: showing" : "Interstitial: not now");
}

void AdsGalleryPanel::TouchRewarded() {
    GameAdsManager* ads = GameHub::AdsIfAny();
    if (!ads) return SetStatus("Tap Start ads first");
    engine::Ref<AdsGalleryPanel> self(this);
    bool shown = ads->ShowRewardedAd([self](AdResultState state) {
        if (!self) return;
        if (state == AdResultState::SUCCESS) ++self->rewardedSuccesses;
        self->SetStatus(std::string("Rewarded: ") + ResultName(state));
    });
    // The screens' own notice when nothing can be shown.
    SetStatus(shown ? "Rewarded: playing" : "No Video Available!");
}

void AdsGalleryPanel::TouchAppOpen() {
    AdNetworkManager* network = AdNetworkManager::instance.Get();
    if (!network || !network->_appOpenAdPresenter) return SetStatus("Tap Start ads first");
    bool available = network->_appOpenAdPresenter->IsAdAvailable();
    network->_appOpenAdPresenter->Show();
    SetStatus(available ? "App-open: showing" : "App-open: not ready");
}

void AdsGalleryPanel::TouchPrivacy() {
    AdNetworkManager* network = AdNetworkManager::instance.Get();
    if (!network) return SetStatus("Tap Start ads first");
    engine::Ref<AdsGalleryPanel> self(this);
    network->OpenPrivacyOptions([self](std::optional<std::string> error) {
        if (self) self->SetStatus(error ? "Privacy: " + *error : "Privacy: answered");
    });
    SetStatus("Privacy options: opening");
}

void AdsGalleryPanel::Inspect(nlohmann::json& fields) const {
    fields["status"] = status;
    fields["rewardedSuccesses"] = rewardedSuccesses;
}

engine::GameObject* BuildAdsGallery(engine::Function<void()> startServices,
                                    engine::Transform* parent) {
    using namespace kit;
    engine::GameObject* root = nullptr;
    {
        engine::BuildScope scope;
        root = engine::GameObject::Create("AdsGallery", parent);
        root->AddComponent<engine::ui::Canvas>()->sortingOrder = 10;
        root->AddComponent<engine::ui::CanvasScaler>()->referenceResolution = REFERENCE;
        root->AddComponent<QNCanvasScaler>();
        auto* panel = root->AddComponent<AdsGalleryPanel>();
        panel->startServices = std::move(startServices);
        engine::Ref<AdsGalleryPanel> self(panel);
        GameObject* column = Panel(&root->transform(), {.name = "Panel",
                                                        .place = {.anchor = {1, 1},
                                                                  .pivot = {1, 1},
                                                                  .position = {-24, -COLUMN_TOP},
                                                                  .size = {340, 7 * ROW}}});
        struct Entry {
            const char* name;
            const char* caption;
            const char* sprite;
            void (AdsGalleryPanel::*touch)();
        };
        const Entry entries[] = {
            {"BtnStart", "Start ads", "UI/buttons/btn_red", &AdsGalleryPanel::TouchStart},
            {"BtnBanner", "Banner", "UI/buttons/btn_blue", &AdsGalleryPanel::TouchBanner},
            {"BtnInterstitial", "Interstitial", "UI/buttons/btn_purple",
             &AdsGalleryPanel::TouchInterstitial},
            {"BtnRewarded", "Rewarded", "UI/buttons/btn_green", &AdsGalleryPanel::TouchRewarded},
            {"BtnAppOpen", "App-open", "UI/buttons/btn_orange", &AdsGalleryPanel::TouchAppOpen},
            {"BtnPrivacy", "Privacy", "UI/buttons/btn_grey", &AdsGalleryPanel::TouchPrivacy},
        };
        float y = -ROW / 2;
        for (const Entry& e : entries) {
            auto touch = e.touch;
            Button(&column->transform(),
                   {.name = e.name,
                    .place = {.anchor = {0.5f, 1}, .position = {0, y}, .size = {320, 100}},
                    .sprite = e.sprite,
                    .sliced = true,
                    .caption = e.caption,
                    .captionSize = 44,
                    .icon = "",
                    .onClick = [self, touch] {
                        if (AdsGalleryPanel* p = self.Get()) (p->*touch)();
                    }});
            y -= ROW;
        }
        panel->txtStatus =
            Label(&column->transform(),
                  {.name = "TxtStatus",
                   .place = {.anchor = {0.5f, 1}, .position = {0, y}, .size = {340, 100}},
                   .text = panel->status,
                   .fontSize = 34});
    }
    return root;
}

}  // namespace game
