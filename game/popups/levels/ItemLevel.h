// ItemLevel: one cell of the level list. It draws one level (InfoLevel): a finished level is
// open with its best stars lit, the level to play next is open with dark stars and the
// current-level picture, a later level is locked (padlock, no number, no stars, no taps) -
// unless Config::isHackMode opens every level. A tap on an open cell chooses its level
// (LevelPopup::SelectLevel).
//
// The cells are recycled as the list scrolls, so a cell may show another level by the time a
// tap's animation has ended: the level under the finger when the tap began is the one chosen,
// and a tap whose cell was rebound meanwhile chooses nothing.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Inspectable.h"
#include "engine/render/Sprite.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class QNUIButton;

// One level as the list shows it: its number (from 1) and its best stars (0 to 3).
struct InfoLevel {
    int level = 0;
    int star = 0;
    InfoLevel() = default;
    InfoLevel(int levelValue, int starValue) : level(levelValue), star(starValue) {}
};

class ItemLevel : public engine::Component, public engine::Inspectable {
  public:
    // The level number's text.
    static constexpr const char* LEVEL_CAPTION = "{0}";

    engine::Ref<engine::ui::Text> txtLevel;
    engine::Ref<engine::GameObject> iconLock;
    std::vector<engine::Ref<engine::ui::Image>> listStars;
    engine::SpriteHandle spriteStar_On, spriteStar_Off;
    engine::Ref<QNUIButton> btnLevel;
    InfoLevel infoLevel;
    // The cell's backing picture: open (finished), current (the level to play next), locked.
    engine::Ref<engine::ui::Image> imgCell;
    engine::SpriteHandle spriteCell_Open, spriteCell_Current, spriteCell_Locked;

    // Remembers `info` and draws it.
    void SetInitItemLevel(InfoLevel info);
    // Draws infoLevel against Config::currLevel (and isHackMode).
    void ShowInfoLevel();
    // btnLevel's handler: chooses this cell's level.
    void TouchLevel();

    // As drawn now: whether the cell takes taps, and whether it is the current level.
    bool IsLocked() const { return locked; }
    bool IsCurrent() const { return current; }
    // The lit stars as drawn now.
    int LitStars() const { return litStars; }

    const char* InspectName() const override { return "ItemLevel"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void DrawOpen(bool lit);
    bool locked = true;
    bool current = false;
    int litStars = 0;
    int tappedLevel = 0;  // the level shown when the last tap began
};

}  // namespace game
