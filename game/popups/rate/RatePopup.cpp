#include "game/popups/rate/RatePopup.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "game/data/Config.h"
#include "game/popups/PopupLook.h"
#include "game/ui/ControlReveal.h"
#include "game/ui/QNUIButton.h"
#include "game/ui/SceneKit.h"

namespace game {

namespace {

bool IsWebAddress(const std::string& address) {
    return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
}

}  // namespace

std::string RatePopup::RateLink(const std::string& platform, const std::string& identifier,
                                const std::string& webPage) {
    std::string store = GOOGLE_PLAY_RATE_LINK + identifier;
    if (platform != "web") return store;
    if (IsWebAddress(webPage)) return webPage;
    engine::LogWarning(engine::Str("RatePopup: \"webPage\" of ", SETTINGS_ASSET, " is '", webPage,
                                   "', not an http(s) address; the store page is opened instead"));
    return store;
}

void RatePopup::Awake() {
    Popup<RatePopup>::Awake();
    std::string webPage;
    if (engine::Application::PlatformName() == "web") {
        nlohmann::json settings = engine::Resources::LoadJson(SETTINGS_ASSET);
        if (settings.is_object() && settings.contains("webPage") && settings["webPage"].is_string())
            webPage = settings["webPage"].get<std::string>();
    }
    _gameRateLink =
        RateLink(engine::Application::PlatformName(), engine::Application::Identifier(), webPage);
    if (auto* like = btnLike.Get())
        like->OnPointerClickCallBack_Completed.AddListener([this] { TouchLike(); }, this);
}

void RatePopup::OnDestroy() {
    if (auto* like = btnLike.Get()) like->OnPointerClickCallBack_Completed.RemoveListenersOf(this);
    PopupBase::OnDestroy();
}

void RatePopup::OpenRatePopup() {
    if (IsOpen()) return;
    Open();
}

void RatePopup::OnOpen() {
    HideControl(btnClose);
    HideControl(btnLike);
    engine::Sequence steps = RestartRevealTimeline(timeline, gameObject());
    ShowControlAt(steps, SHOW_CLOSE_AT, btnClose);
    ShowControlAt(steps, SHOW_LIKE_AT, btnLike);
}

void RatePopup::TouchLike() {
    // A like whose tap animation ends after the popup began to close (or went) opens nothing.
    if (!IsOpen()) {
        engine::Log("RatePopup: like tapped while the popup is not open; nothing opened");
        return;
    }
    Config::SetRate();
    engine::Log("RatePopup: rated; opening " + _gameRateLink);
    engine::Application::OpenURL(_gameRateLink);
    // Gone at once: the close is begun only so the popup counts as closed, and switching the
    // object off ends its hide there and then.
    Close(LIKE_REASON);
    gameObject().SetActive(false);
}

void RatePopup::OnDisable() {
    timeline.Kill();
    PopupBase::OnDisable();
}

void RatePopup::Inspect(nlohmann::json& fields) const {
    PopupBase::Inspect(fields);
    fields["rated"] = Config::GetRate();
    fields["link"] = _gameRateLink;
}

namespace {
constexpr engine::Color HEART{0.93f, 0.33f, 0.40f, 1};
}  // namespace

RatePopup* BuildRatePopup(engine::Transform* canvas) {
    return kit::BuildPopup<RatePopup>(
        canvas,
        {.name = "RatePopup",
         .panelSize = {860, 900},
         .panelPosition = {0, popuplook::PANEL_LIFT},
         .title = "Rate us"},
        [](RatePopup& popup, const kit::PopupParts& parts) {
            engine::Transform* c = &parts.content->transform();
            kit::Image(c, {.name = "Heart",
                           .place = {.position = {0, 210}, .size = {220, 220}},
                           .sprite = "UI/icons/like",
                           .color = HEART,
                           .preserveAspect = true});
            kit::Label(c, {.name = "TxtAsk",
                           .place = {.position = {0, 20}, .size = {740, 90}},
                           .text = "Enjoying Tile Orchard?",
                           .fontSize = 52,
                           .font = kit::TITLE_FONT,
                           .color = kit::INK});
            kit::Label(c, {.name = "TxtTell",
                           .place = {.position = {0, -80}, .size = {720, 120}},
                           .text = "A rating helps the orchard grow.",
                           .fontSize = kit::MIN_TEXT_SIZE,
                           .color = kit::INK});
            popup.btnLike =
                popuplook::WideButton(c, "BtnLike", -250, "UI/buttons/btn_green", "Rate");
            popuplook::PopInClose(parts.btnClose);
        });
}

}  // namespace game
