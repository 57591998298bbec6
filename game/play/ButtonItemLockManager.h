// ButtonItemLockManager: the lock mark of a booster button. While the booster is locked (the
// level is below its unlock level) the objects of listObj_Locks show and those of
// listObj_Opens hide; unlocked, the reverse. Which objects go in the lists is the screen's
// choice: on the level screen the lock picture is the lock list and the count badge the open
// list. addObj, an extra plus mark, is hidden at start and by every lock change.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Inspectable.h"

namespace game {

class ButtonItemLockManager : public engine::Component, public engine::Inspectable {
  public:
    // Shown while the booster is unlocked.
    std::vector<engine::Ref<engine::GameObject>> listObj_Opens;
    // Shown while it is locked (the lock mark).
    std::vector<engine::Ref<engine::GameObject>> listObj_Locks;
    // An extra plus mark.
    engine::Ref<engine::GameObject> addObj;

    // Locks show when `isLock`, opens when not; addObj hides.
    void ShowButtonItem_Lock(bool isLock);
    // Hides every lock and open mark and shows addObj.
    void ShowAddIcon();
    // The last state set by ShowButtonItem_Lock (false before any).
    bool IsLocked() const { return isLocked; }

    const char* InspectName() const override { return "ButtonItemLockManager"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Start() override;

  private:
    bool isLocked = false;
};

}  // namespace game
