#include "game/screens/meta/CoinGroup.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/Config.h"
#include "game/ui/QNUIButton.h"

namespace game {

namespace {

// A button as inspection lists it: whether it is switched on and takes taps.
nlohmann::json DescribeButton(const QNUIButton* button) {
    if (!button) return nullptr;
    const auto* standard = button->gameObject().GetComponent<engine::ui::Button>();
    return {{"active", button->gameObject().ActiveInHierarchy()},
            {"interactable", standard ? standard->Interactable() : true}};
}

}  // namespace

void CoinGroup::Start() {
    Config::OnChangeCoin.AddListener([this](int coinValue) { OnChangeCoin(coinValue); }, this);
    ShowCoin();
}

void CoinGroup::OnDestroy() {
    Config::OnChangeCoin.RemoveListenersOf(this);
}

void CoinGroup::OnChangeCoin(int) {
    ShowCoin();
}

void CoinGroup::ShowCoin() {
    engine::ui::Text* text = txtCoin.Get();
    if (!text) return;
    engine::Transform& t = text->transform();
    engine::Tweens::KillTweensOf(&text->gameObject(), PUNCH_ID, false);
    text->SetText(std::to_string(Config::currCoin));
    t.SetLocalScale({1, 1, 1});
    engine::Tweens::PunchScale(t, {PUNCH_SCALE, PUNCH_SCALE, PUNCH_SCALE}, PUNCH_DURATION,
                               PUNCH_VIBRATO, PUNCH_ELASTICITY)
        .SetEase(engine::Ease::InOutBack)
        .SetLoops(PUNCH_LOOPS, engine::LoopType::Restart)
        .SetId(PUNCH_ID);
}

void CoinGroup::Inspect(nlohmann::json& fields) const {
    fields["coins"] = Config::currCoin;
    if (const engine::ui::Text* text = txtCoin.Get()) fields["text"] = text->text;
}

void Menu_CoinGroup::Start() {
    if (QNUIButton* button = btnAddCoin.Get())
        button->OnPointerClickCallBack_Completed.AddListener(
            [this] {
                if (onAddCoin) onAddCoin();
            },
            this);
    CoinGroup::Start();
}

void Menu_CoinGroup::OnDestroy() {
    if (QNUIButton* button = btnAddCoin.Get())
        button->OnPointerClickCallBack_Completed.RemoveListenersOf(this);
    CoinGroup::OnDestroy();
}

void Menu_CoinGroup::Inspect(nlohmann::json& fields) const {
    CoinGroup::Inspect(fields);
    fields["btnAddCoin"] = DescribeButton(btnAddCoin.Get());
}

}  // namespace game
