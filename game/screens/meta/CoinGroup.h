// The coin counters: CoinGroup shows the player's balance and follows every change of it
// (Config::OnChangeCoin), with a short punch of the number each time it is drawn;
// Menu_CoinGroup is the menu's counter, the same with an add-coins button that opens the shop.
//
// Both redraw from Config::currCoin, never from the notice's argument, so they always show the
// balance in memory. They subscribe on their first frame and unsubscribe when destroyed.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/Object.h"
#include "engine/render/Inspectable.h"

namespace engine::ui {
class Text;
}

namespace game {

class QNUIButton;

class CoinGroup : public engine::Component, public engine::Inspectable {
  public:
    // The balance's text.
    engine::Ref<engine::ui::Text> txtCoin;

    // The punch of the number: its size (each axis, relative), seconds, swings, elasticity,
    // and how many times it plays in a row.
    static constexpr float PUNCH_SCALE = 0.3f;
    static constexpr float PUNCH_DURATION = 0.2f;
    static constexpr int PUNCH_VIBRATO = 10;
    static constexpr float PUNCH_ELASTICITY = 2.0f;
    static constexpr int PUNCH_LOOPS = 3;
    // The punch's tween id on the text's object.
    static constexpr const char* PUNCH_ID = "CoinPunch";

    // Redraws the balance (the argument is not used).
    void OnChangeCoin(int coinValue);
    // Draws Config::currCoin as "{0}" and punches the number.
    void ShowCoin();

    const char* InspectName() const override { return "CoinGroup"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Start() override;
    void OnDestroy() override;
};

class Menu_CoinGroup : public CoinGroup {
  public:
    // Opens the coin shop.
    engine::Ref<QNUIButton> btnAddCoin;
    // What the add-coins button does; the menu sets it (the shop popup of the menu).
    engine::Function<void()> onAddCoin;

    const char* InspectName() const override { return "Menu_CoinGroup"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
