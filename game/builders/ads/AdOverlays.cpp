#include "game/builders/ads/AdOverlays.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/HouseAds.h"
#include "engine/sdk/HouseConsent.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/QNUIButton.h"
#include "game/ui/SceneKit.h"
#include "game/ui/ScreenFitting.h"

namespace game {

using engine::GameObject;
using engine::sdk::AdFormat;
using engine::sdk::Sdk;
namespace ui = engine::ui;

namespace {

constexpr engine::Vec2 REFERENCE{1080, 1920};
constexpr const char* CONSENT_TEXT =
    "Tile Orchard is free because it shows ads. With your consent, our ad partner may use an "
    "identifier of this device to choose ads for you, and we count which levels you play and "
    "which ads you watch, to make the game better.\n\nNothing you type is collected, and you "
    "can change your answer at any time in Settings > Privacy options.";

std::string WholeSeconds(double seconds) {
    return std::to_string(int(std::ceil(seconds)));
}

void BuildBanner(engine::Transform* canvas, AdOverlay& overlay) {
    using namespace kit;
    ui::Image* strip = Image(
        canvas,
        {.name = "Banner",
         .place = {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .size = {REFERENCE.x, BANNER_HEIGHT}},
         .sprite = "",
         .color = {0.99f, 0.96f, 0.86f, 1},
         .raycastTarget = true});
    // The strip stretches across the screen's width whatever its shape.
    auto* rect = strip->gameObject().GetComponent<ui::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 0});
    rect->sizeDelta = {0, BANNER_HEIGHT};
    // Above a phone's home indicator.
    strip->gameObject().AddComponent<game::SafeAreaShift>()->edge =
        game::SafeAreaShift::Edge::Bottom;
    Transform* s = &strip->transform();
    Image(s, {.name = "Edge",
              .place = {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .size = {REFERENCE.x, 6}},
              .sprite = "",
              .color = {0.55f, 0.38f, 0.2f, 1}});
    Image(s, {.name = "Logo",
              .place = {.anchor = {0, 0.5f}, .position = {100, 0}, .size = {150, 90}},
              .sprite = "UI/logo",
              .preserveAspect = true});
    Label(s, {.name = "TxtBanner",
              .place = {.anchor = {0.5f, 0.5f}, .position = {20, 0}, .size = {680, 90}},
              .text = "A new orchard every day!",
              .fontSize = 44,
              .color = INK});
    ui::Image* tag =
        Image(s, {.name = "AdTag",
                  .place = {.anchor = {1, 0.5f}, .position = {-70, 0}, .size = {90, 56}},
                  .sprite = "",
                  .color = {0.95f, 0.63f, 0.2f, 1}});
    Label(&tag->transform(),
          {.name = "Txt", .place = Fill(), .text = "Ad", .fontSize = MIN_TEXT_SIZE});
    strip->gameObject().SetActive(false);
    overlay.banner = &strip->gameObject();
}

AdCardPopup* BuildCard(engine::Transform* canvas) {
    using namespace kit;
    return BuildPopup<AdCardPopup>(
        canvas,
        {.name = "AdCard",
         .panelSize = {940, 1380},
         .panelPosition = {},
         .panelSprite = "UI/panels/panel",
         .view = {},
         .title = "Advertisement"},
        [](AdCardPopup& card, const PopupParts& parts) {
            Transform* c = &parts.content->transform();
            card.txtKind = parts.title;
            Image(c, {.name = "Logo",
                      .place = {.anchor = {0.5f, 1}, .position = {0, -260}, .size = {560, 300}},
                      .sprite = "UI/logo",
                      .preserveAspect = true});
            GameObject* pictures = Panel(
                c, {.name = "Pictures",
                    .place = {.anchor = {0.5f, 0.5f}, .position = {0, 60}, .size = {700, 160}}});
            for (int i = 0; i < 5; ++i)
                Image(&pictures->transform(),
                      {.name = engine::Str("Fruit", i),
                       .place = {.position = {-280.0f + 140.0f * i, 0}, .size = {120, 120}},
                       .sprite = engine::Str("Sprite/fruits/", 1 + (i * 3) % 20),
                       .preserveAspect = true});
            card.pictures = pictures;
            card.txtFeature = Label(
                c, {.name = "TxtFeature",
                    .place = {.anchor = {0.5f, 0.5f}, .position = {0, -150}, .size = {780, 220}},
                    .text = "",
                    .fontSize = 54,
                    .font = TITLE_FONT,
                    .color = INK});
            ui::Image* bar = SlicedImage(
                c, {.name = "Progress",
                    .place = {.anchor = {0.5f, 0}, .position = {0, 230}, .size = {760, 56}},
                    .sprite = "UI/loading/loading_bg"});
            card.progressFill = Image(&bar->transform(), {.name = "Fill",
                                                          .place = Fill({8, 8}, {8, 8}),
                                                          .sprite = "UI/loading/loading_fill",
                                                          .type = ui::ImageType::Filled,
                                                          .fillAmount = 0});
            card.progressBar = &bar->gameObject();
            card.txtStatus =
                Label(c, {.name = "TxtStatus",
                          .place = {.anchor = {0.5f, 0}, .position = {0, 120}, .size = {780, 80}},
                          .text = "",
                          .fontSize = 42,
                          .color = INK});
        });
}

ConsentFormPopup* BuildConsentForm(engine::Transform* canvas) {
    using namespace kit;
    return BuildPopup<ConsentFormPopup>(
        canvas,
        {.name = "ConsentForm",
         .panelSize = {960, 1360},
         .panelPosition = {},
         .panelSprite = "UI/panels/panel",
         // Faded in where it stays rather than popped in from nothing: the first start's
         // frames are slow, and a growing panel moves its buttons away from the finger between
         // the frame the player sees and the one the tap lands in. Faded, Accept is tapped where
         // it is drawn from its first frame on.
         .view = {.show = "Show/Fade", .hide = "Hide/Fade"},
         .title = "Your privacy",
         .closeButton = false},
        [](ConsentFormPopup& form, const PopupParts& parts) {
            Transform* c = &parts.content->transform();
            form.txtTitle = parts.title;
            Label(c, {.name = "TxtBody",
                      .place = {.anchor = {0.5f, 1},
                                .pivot = {0.5f, 1},
                                .position = {0, -120},
                                .size = {820, 760}},
                      .text = CONSENT_TEXT,
                      .fontSize = MIN_TEXT_SIZE,
                      .color = INK,
                      .align = engine::TextAlign::Left});
            engine::Ref<ConsentFormPopup> self(&form);
            Button(c, {.name = "BtnAccept",
                       .place = {.anchor = {0.5f, 0}, .position = {0, 250}, .size = {560, 150}},
                       .sprite = "UI/buttons/btn_green",
                       .sliced = true,
                       .caption = "Accept",
                       .captionSize = 56,
                       .icon = "",
                       .onClick = [self] {
                           if (self) self->TouchAnswer(true);
                       }});
            Button(c, {.name = "BtnDecline",
                       .place = {.anchor = {0.5f, 0}, .position = {0, 80}, .size = {560, 130}},
                       .sprite = "UI/buttons/btn_grey",
                       .sliced = true,
                       .caption = "Decline",
                       .captionSize = 46,
                       .icon = "",
                       .onClick = [self] {
                           if (self) self->TouchAnswer(false);
                       }});
        });
}

}  // namespace

void AdCardPopup::TouchClose() {
    if (auto* house = Sdk::House()) house->CloseShowing();
}

void ConsentFormPopup::TouchAnswer(bool accept) {
    if (auto* consent = Sdk::HouseConsentModule()) consent->AnswerForm(accept);
}

void AdOverlay::LateUpdate() {
    engine::sdk::HouseAds* house = Sdk::IsInstalled() ? Sdk::House() : nullptr;
    if (GameObject* strip = banner.Get()) {
        bool visible = house && house->BannerVisible();
        if (strip->ActiveSelf() != visible) strip->SetActive(visible);
    }
    SyncCard();
    SyncConsent();
}

void AdOverlay::SyncCard() {
    AdCardPopup* popup = card.Get();
    if (!popup) return;
    engine::sdk::HouseAds* house = Sdk::IsInstalled() ? Sdk::House() : nullptr;
    auto showing = house ? house->Showing() : std::nullopt;
    if (!showing) {
        cardStartedAt = -1;
        if (popup->IsOpen()) popup->Close("ad ended");
        return;
    }
    if (cardStartedAt != showing->startedAt || !popup->IsOpen()) {
        cardStartedAt = showing->startedAt;
        if (auto* t = popup->txtKind.Get())
            t->SetText(showing->format == AdFormat::Rewarded  ? "Rewarded video"
                       : showing->format == AdFormat::AppOpen ? "Welcome back"
                                                              : "Advertisement");
        if (auto* t = popup->txtFeature.Get())
            t->SetText(showing->feature.empty() ? "Tile Orchard" : showing->feature);
        if (GameObject* bar = popup->progressBar.Get())
            bar->SetActive(showing->format == AdFormat::Rewarded);
        if (!popup->IsOpen()) popup->Open();
    }
    std::string status;
    switch (showing->format) {
        case AdFormat::Rewarded:
            status = showing->Progress() < 1
                         ? "Reward in " + WholeSeconds(showing->duration - showing->elapsed) + " s"
                         : "Reward earned!";
            break;
        case AdFormat::AppOpen:
            status = "Tap Close to play on";
            break;
        default:
            status = showing->canClose
                         ? "You can close the ad now"
                         : "Close in " + WholeSeconds(showing->duration - showing->elapsed) + " s";
    }
    if (auto* t = popup->txtStatus.Get()) t->SetText(status);
    if (auto* fill = popup->progressFill.Get())
        fill->SetFillAmount(float(showing->format == AdFormat::Rewarded ? showing->Progress() : 0));
    // The rewarded card's pictures bob while the video runs.
    if (GameObject* pictures = popup->pictures.Get()) {
        double t = showing->elapsed;
        for (int index = 0; index < pictures->transform().ChildCount(); ++index) {
            engine::Transform* child = pictures->transform().GetChild(index);
            float bob = showing->format == AdFormat::Rewarded
                            ? float(std::sin(t * 4.0 + index * 0.9) * 18.0)
                            : 0.0f;
            if (auto* rect = child->gameObject().GetComponent<ui::RectTransform>())
                rect->SetAnchoredPosition({-280.0f + 140.0f * index, bob});
        }
    }
    if (QNUIButton* close = popup->btnClose.Get())
        if (auto* button = close->gameObject().GetComponent<ui::Button>())
            if (button->Interactable() != showing->canClose)
                button->SetInteractable(showing->canClose);
}

void AdOverlay::SyncConsent() {
    ConsentFormPopup* popup = consentForm.Get();
    if (!popup) return;
    engine::sdk::HouseConsent* consent = Sdk::IsInstalled() ? Sdk::HouseConsentModule() : nullptr;
    auto form = consent ? consent->FormShowing() : std::nullopt;
    if (form && !popup->IsOpen()) {
        if (auto* t = popup->txtTitle.Get())
            t->SetText(*form == engine::sdk::HouseConsent::Form::PrivacyOptions ? "Privacy options"
                                                                                : "Your privacy");
        popup->Open();
    } else if (!form && popup->IsOpen()) {
        popup->Close("answered");
    }
}

void AdOverlay::Inspect(nlohmann::json& fields) const {
    fields = Sdk::IsInstalled() ? Sdk::Describe() : nlohmann::json::object();
    fields["bannerShown"] = banner && banner->ActiveSelf();
    fields["cardOpen"] = card && card->IsOpen();
    fields["consentFormOpen"] = consentForm && consentForm->IsOpen();
}

engine::GameObject* CreateAdOverlay(engine::Transform* parent) {
    engine::GameObject* root = nullptr;
    {
        engine::BuildScope scope;
        root = engine::GameObject::Create(AdOverlay::OBJECT_NAME, parent);
        auto* canvas = root->AddComponent<ui::Canvas>();
        canvas->sortingOrder = AD_OVERLAY_SORTING_ORDER;
        root->AddComponent<ui::CanvasScaler>()->referenceResolution = REFERENCE;
        root->AddComponent<QNCanvasScaler>();
        auto* overlay = root->AddComponent<AdOverlay>();
        BuildBanner(&root->transform(), *overlay);
        overlay->card = BuildCard(&root->transform());
        overlay->consentForm = BuildConsentForm(&root->transform());
    }
    return root;
}

}  // namespace game
