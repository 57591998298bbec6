// The scene kit: descriptors with defaults for the common widgets, so a screen's layout reads
// as data, and the one builder of the popup form. Like SpriteDesc, every descriptor is a plain
// struct whose defaults suit the common case; name only what differs:
//
//     kit::Label(header, {.name = "TxtLevel", .place = {.position = {0, -92}, .size = {320, 80}},
//                         .text = "Level 1", .fontSize = 46, .font = kit::TITLE_FONT});
//     auto* buy = kit::Button(panel, {.name = "BtnBuy", .place = {.position = {0, -300}},
//                                     .caption = "Buy", .onClick = [] { Buy(); }});
//     auto* shop = kit::BuildPopup<ShopPopup>(canvas, {.name = "ShopPopup", .title = "Shop"});
//
// Places are in canvas units relative to the parent's rectangle (anchors, pivot, position and
// size as RectTransform has them, or stretched with insets). Sprites are asset paths; sliced
// pictures of assets/UI take their nine-slice insets from the kit's table (SliceOf) unless a
// descriptor gives its own.
//
// The kit sits in the UI toolkit (game/ui) because it knows only engine widgets and the
// toolkit's own QNUIView, QNUIButton and popup base: the screens (game/screens) and the scene
// content (game/builders) both build with it, and neither is below the other.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Popup.h"
#include "game/ui/QNUIButton.h"
#include "game/ui/QNUIView.h"

namespace engine {
class Camera;
}

namespace game::kit {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

// The game's two faces: titles and captions.
inline constexpr const char* TITLE_FONT = "Fonts/OrchardTitle-Bold";
inline constexpr const char* TEXT_FONT = "Fonts/Quicksand-Bold";
// The ink of text on light panels.
inline constexpr Color INK{0.23f, 0.16f, 0.29f, 1};
// The sky the screens clear to behind their backdrop.
inline constexpr Color SKY{0.55f, 0.78f, 0.93f, 1};
// The canvas size every screen's layout is authored for.
inline constexpr Vec2 REFERENCE_SIZE{1080, 1920};

// A screen's root camera: "Main Camera", tagged MainCamera, looking from z = -10 at `position`
// and clearing to `background`.
engine::Camera* ScreenCamera(Color background = SKY, Vec2 position = {});
// A screen's root canvas "Canvas" on the REFERENCE_SIZE: Canvas, CanvasScaler and, when
// `fitted`, the game's QNCanvasScaler (the banner strip and tall screens); returns its
// transform, the parent of the screen's widgets.
Transform* ScreenCanvas(bool fitted = true);

// Where a widget sits in its parent's rectangle.
struct Place {
    Vec2 anchor{0.5f, 0.5f};  // both anchors at this point of the parent (0..1)
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};       // canvas units from the anchor
    Vec2 size{100, 100};   // canvas units
    bool stretch = false;  // fill the parent instead, inset by insetMin / insetMax
    Vec2 insetMin{};
    Vec2 insetMax{};
};

// A place that fills the parent.
inline Place Fill(Vec2 insetMin = {}, Vec2 insetMax = {}) {
    return {.stretch = true, .insetMin = insetMin, .insetMax = insetMax};
}

// An empty UI object (a group, an anchor point).
struct PanelDesc {
    std::string name = "Panel";
    Place place{};
};

// A picture; without a sprite a solid rectangle of `color`.
struct ImageDesc {
    std::string name = "Image";
    Place place{};
    std::string sprite{};
    Color color = Color::White();
    engine::ui::ImageType type = engine::ui::ImageType::Simple;
    engine::SpriteBorder border{};  // sliced: the insets, pixels; none: the kit's table
    bool preserveAspect = false;
    bool raycastTarget = false;  // decoration lets taps through
    engine::ui::FillMethod fillMethod = engine::ui::FillMethod::Horizontal;
    float fillAmount = 1;
};

struct TextDesc {
    std::string name = "Text";
    Place place{.size = {600, 90}};
    std::string text{};
    float fontSize = 48;
    std::string font = TEXT_FONT;
    Color color = Color::White();
    engine::TextAlign align = engine::TextAlign::Center;
};

// A tappable control: a sliced button base with a caption and/or an icon, a QNUIButton with
// its tap animation, and the work to do once the tap's animation is over.
// The smallest tap target, canvas units on a side: 48 CSS pixels on a 360 pixel wide phone
// (the canvas is 1080 units wide there). A button drawn smaller gets a clear hit area of this
// size around its picture (its child "HitArea"), so the finger finds it.
inline constexpr float MIN_TAP_SIZE = 144.0f;
// The smallest text, canvas units: 14 CSS pixels on a 360 pixel wide phone.
inline constexpr float MIN_TEXT_SIZE = 42.0f;

struct ButtonDesc {
    std::string name = "Button";
    Place place{.size = {360, 140}};
    std::string sprite = "UI/buttons/btn_green";
    bool sliced = true;  // round buttons are drawn whole
    std::string caption{};
    float captionSize = 52;
    std::string icon{};  // a picture over the base (UI/icons/...)
    Vec2 iconSize{72, 72};
    std::string animation = "Punch/Button";  // a preset of UIAnimations
    QNUIButtonBehavior::AnimationKind kind = QNUIButtonBehavior::AnimationKind::Punch;
    bool allowMultipleClicks = false;
    bool blockAllButtonClicks = true;
    bool interactable = true;
    engine::Function<void()> onClick{};  // added to OnPointerClickCallBack_Completed
};

// A view on an existing object: which presets it shows and hides with.
struct ViewDesc {
    std::string show = "Show/PopIn";   // empty: no show behaviour
    std::string hide = "Hide/PopOut";  // empty: no hide behaviour
};

// The popup form: a root covering the screen, a dimming sheet, the `popup` panel with its
// view, an optional title ribbon, an optional close button, and lockGroup on top.
struct PopupDesc {
    std::string name = "Popup";
    Vec2 panelSize{940, 1100};
    Vec2 panelPosition{};
    std::string panelSprite = "UI/panels/panel";
    ViewDesc view{};
    std::string title{};  // empty: no ribbon
    Color dim{0.05f, 0.06f, 0.12f, 0.62f};
    bool closeButton = true;
};

// The parts BuildPopup made, for the popup's own layout.
struct PopupParts {
    GameObject* object = nullptr;    // the popup's root
    QNUIView* popup = nullptr;       // the panel
    QNUIView* background = nullptr;  // the dimming sheet
    GameObject* content = nullptr;   // where the popup's own widgets go (inside the panel)
    GameObject* lockGroup = nullptr;
    QNUIButton* btnClose = nullptr;
    engine::ui::Text* title = nullptr;
};

// The insets of a sliced picture of assets/UI (left, bottom, right, top pixels); none for an
// unknown one.
engine::SpriteBorder SliceOf(const std::string& sprite);

GameObject* Panel(Transform* parent, const PanelDesc& desc);
engine::ui::Image* Image(Transform* parent, const ImageDesc& desc);
// A sliced image: `desc` with type Sliced.
engine::ui::Image* SlicedImage(Transform* parent, ImageDesc desc);
engine::ui::Text* Label(Transform* parent, const TextDesc& desc);
QNUIButton* Button(Transform* parent, const ButtonDesc& desc);
// Adds a QNUIView to `object` with the presets of `desc`.
QNUIView* View(GameObject* object, const ViewDesc& desc);
// A full-screen object that swallows every tap while active (a popup's lockGroup).
GameObject* Blocker(Transform* parent, const std::string& name = "LockGroup");

// The popup form's object tree, without its component. Build inside a BuildScope and then
// wire a PopupBase with WirePopup; BuildPopup does both.
PopupParts PopupTree(Transform* parent, const PopupDesc& desc);
// Sets the popup's fields from the parts.
void WirePopup(PopupBase& popup, const PopupParts& parts);

// Builds the popup form with a T on its root (T derives from Popup<T> or PopupBase) and lets
// `layout` add the popup's own widgets to parts.content. When it wakes - at once, or when the
// enclosing build (a scene's, a template's) ends - T::instance is set and the popup switches
// itself off: closed until Open.
template <class T>
T* BuildPopup(Transform* parent, const PopupDesc& desc,
              const engine::Function<void(T&, const PopupParts&)>& layout = {}) {
    T* popup = nullptr;
    PopupParts parts;
    {
        engine::BuildScope scope;
        parts = PopupTree(parent, desc);
        popup = parts.object->AddComponent<T>();
        WirePopup(*popup, parts);
        if (layout) layout(*popup, parts);
    }
    return popup;
}

}  // namespace game::kit
