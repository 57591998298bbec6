#include "game/ui/BoardView.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "game/ui/ScreenFitting.h"

namespace game {

BoardView FitBoardView(float width, float height) {
    using L = LevelScreenLayout;
    width = std::max(width, 1.0f);
    height = std::max(height, 1.0f);
    const float aspect = width / height;
    BoardView view;
    view.halfHeight = CameraFitWidth::SizeFor(L::CAMERA_SIZE, AUTHORED_ASPECT, aspect);
    view.halfWidth = view.halfHeight * aspect;
    float canvasScale = engine::ui::CanvasScaler::ScaleFactor({width, height}, L::REFERENCE,
                                                              QNCanvasScaler::MatchFor(aspect));
    float pixelsPerWorld = height / (2.0f * view.halfHeight);
    view.worldPerCanvas = canvasScale / pixelsPerWorld;

    float top = view.halfHeight - L::HEADER_HEIGHT * view.worldPerCanvas;
    float barTop =
        -view.halfHeight + L::SLOT_PLACE_FROM_BOTTOM * view.worldPerCanvas + L::BAR_HALF_HEIGHT;
    view.boardY = (top + barTop) / 2.0f;
    view.visibleHalfWidth = view.halfWidth;
    view.visibleHalfHeight = std::max(0.0f, (top - barTop) / 2.0f);
    return view;
}

}  // namespace game
