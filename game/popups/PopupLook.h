// The look the level list, pause, settings and rate popups share: their panels' lift above
// the banner's strip, the round switch with its caption, the wide button that pops in, and the
// picture over a kit button.
#pragma once

#include "engine/core/Math.h"
#include "game/ads/GameAdsManager.h"

namespace engine {
class Transform;
namespace ui {
class Image;
}
}  // namespace engine

namespace game {

class QNUIButton;

namespace popuplook {

// Panels stand a little above the middle, so the banner's strip below stays clear.
inline constexpr float PANEL_LIFT = BANNER_HEIGHT / 2;

// The picture over a kit button (its "Icon" child).
engine::ui::Image* IconOf(QNUIButton* button);
// A round switch or shortcut with its picture and a caption under it.
QNUIButton* RoundButton(engine::Transform* parent, const char* name, engine::Vec2 at,
                        const char* sprite, const char* icon, const char* caption,
                        float size = 170);
// A wide button with a caption that pops in when revealed.
QNUIButton* WideButton(engine::Transform* parent, const char* name, float y, const char* sprite,
                       const char* caption, float captionSize = 56);
// Gives a popup's close button its pop-in (nothing when the popup has none).
void PopInClose(QNUIButton* close);

}  // namespace popuplook
}  // namespace game
