#include "game/builders/play/TutorialLayers.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/play/GamePlayManager.h"
#include "game/ui/SceneKit.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;

// The dimming sheet (a little darker than the first tutorial's, as the canvas covers the
// header and footer too), in canvas units far past any screen's edge
// from wherever the footer stands.
constexpr engine::Color TUT_DIM{0.05f, 0.06f, 0.1f, 0.72f};
constexpr Vec2 TUT_DIM_SIZE{8000, 8000};
// The caption's pill, above the bar (canvas units from the footer's centre).
constexpr Vec2 CAPTION_POSITION{0, 372};
constexpr Vec2 CAPTION_SIZE{900, 104};

GameObject* BuildOverlay(Transform* footer, const char* name, const char* caption) {
    engine::ui::Image* sheet = kit::Image(
        footer,
        {.name = name, .place = {.size = TUT_DIM_SIZE}, .color = TUT_DIM, .raycastTarget = false});
    Transform* s = &sheet->transform();
    engine::ui::Image* pill =
        kit::SlicedImage(s, {.name = "CaptionPill",
                             .place = {.position = CAPTION_POSITION, .size = CAPTION_SIZE},
                             .sprite = "UI/panels/hud_pill"});
    kit::Label(&pill->transform(), {.name = "Caption",
                                    .place = {.position = {0, 2}, .size = CAPTION_SIZE},
                                    .text = caption,
                                    .fontSize = 42,
                                    .font = kit::TITLE_FONT});
    GameObject* overlay = &sheet->gameObject();
    overlay->SetActive(false);
    return overlay;
}

}  // namespace

void BuildTutorialLayers(GamePlayManager& play, GameObject& footer) {
    Transform* f = &footer.transform();
    play.tut2Obj = BuildOverlay(f, "Tut2Overlay", TUT2_CAPTION);
    play.tut3Obj = BuildOverlay(f, "Tut3Overlay", TUT3_CAPTION);
    play.tut4Obj = BuildOverlay(f, "Tut4Overlay", TUT4_CAPTION);
}

}  // namespace game
