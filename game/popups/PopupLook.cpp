#include "game/popups/PopupLook.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/ui/QNUIButton.h"
#include "game/ui/SceneKit.h"

namespace game::popuplook {

using engine::Transform;
using engine::Vec2;
using engine::ui::Image;

Image* IconOf(QNUIButton* button) {
    Transform* icon = button ? button->transform().Find("Icon") : nullptr;
    return icon ? icon->gameObject().GetComponent<Image>() : nullptr;
}

QNUIButton* RoundButton(Transform* parent, const char* name, Vec2 at, const char* sprite,
                        const char* icon, const char* caption, float size) {
    QNUIButton* button = kit::Button(parent, {.name = name,
                                              .place = {.position = at, .size = {size, size}},
                                              .sprite = sprite,
                                              .sliced = false,
                                              .icon = icon,
                                              .iconSize = {size * 0.56f, size * 0.56f}});
    kit::Label(parent, {.name = std::string(name) + "Caption",
                        .place = {.position = {at.x, at.y - size / 2 - 34}, .size = {260, 60}},
                        .text = caption,
                        .fontSize = kit::MIN_TEXT_SIZE,
                        .color = kit::INK});
    return button;
}

QNUIButton* WideButton(Transform* parent, const char* name, float y, const char* sprite,
                       const char* caption, float captionSize) {
    QNUIButton* button = kit::Button(parent, {.name = name,
                                              .place = {.position = {0, y}, .size = {580, 150}},
                                              .sprite = sprite,
                                              .caption = caption,
                                              .captionSize = captionSize});
    kit::View(&button->gameObject(), {.show = "Show/PopIn", .hide = ""});
    return button;
}

void PopInClose(QNUIButton* close) {
    if (close) kit::View(&close->gameObject(), {.show = "Show/PopIn", .hide = ""});
}

}  // namespace game::popuplook
