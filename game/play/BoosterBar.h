// BoosterBar: the level screen's booster buttons, one per row of the booster table
// (game/data/Boosters.h), each with its count badge (the number on its backdrop), the plus
// badge shown in place of the number when none is left, and its lock mark below the booster's
// unlock level. The level screen's controller owns one; the scene's builder fills a slot per
// booster, and the controller asks the bar for a booster's button by type.
#pragma once

#include <map>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"
#include "game/data/GameTypes.h"

namespace engine::ui {
class Text;
}

namespace game {

class QNUIButton;

// The parts of one booster's button.
struct BoosterSlot {
    engine::Ref<QNUIButton> button;
    engine::Ref<engine::ui::Text> count;
    // Shown in place of the count when none is left.
    engine::Ref<engine::GameObject> plus;
    // The count's backdrop.
    engine::Ref<engine::GameObject> badge;
};

class BoosterBar {
  public:
    // The slot of `type`, made empty on first use (the builder fills it).
    BoosterSlot& Slot(ITEMHELP_TYPE type) { return slots[type]; }
    // The button of `type`, or null when the bar has none.
    QNUIButton* Button(ITEMHELP_TYPE type) const;

    // Every button below its booster's unlock level takes no taps and shows its lock mark.
    void LockByLevel(int level);
    // Redraws `type`'s badge from the stored count: the number, or the plus badge at 0; the
    // lock marks stay as they are at 0.
    void UpdateBadge(ITEMHELP_TYPE type, int level);
    // Hides every button (they pop in as the screen opens) with its count's backdrop ready.
    void HideButtons();
    // Every button takes taps, or none does.
    void SetInteractable(bool interactable);
    // Removes the tap listeners `owner` added to the buttons.
    void RemoveListenersOf(const engine::Object* owner);
    // {"UNDO": {"count", "badge": "count"|"plus", "locked", "interactable"}, ...}
    nlohmann::json Inspect() const;

  private:
    std::map<ITEMHELP_TYPE, BoosterSlot> slots;
};

}  // namespace game
