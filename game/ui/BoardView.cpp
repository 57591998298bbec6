#include "game/ui/BoardView.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "game/ui/ScreenFitting.h"

namespace game {

BoardView FitBoardView(float width, float height, engine::SafeInsets insets) {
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

    const float insetTop = insets.top / canvasScale, insetBottom = insets.bottom / canvasScale;
    float top = view.halfHeight - (L::HEADER_HEIGHT + insetTop) * view.worldPerCanvas;
    float barTop = -view.halfHeight +
                   (L::SLOT_PLACE_FROM_BOTTOM + insetBottom) * view.worldPerCanvas +
                   L::BAR_HALF_HEIGHT;
    view.boardY = (top + barTop) / 2.0f;
    view.visibleHalfWidth = view.halfWidth;
    view.visibleHalfHeight = std::max(0.0f, (top - barTop) / 2.0f);
    return view;
}

BoardFit FitBoardExtent(const BoardView& view, const BoardExtent& extent) {
    BoardFit fit;
    const float halfW = (extent.maxX - extent.minX) / 2.0f;
    const float halfH = (extent.maxY - extent.minY) / 2.0f;
    if (halfW <= 0 || halfH <= 0) return fit;
    const float roomW = std::max(0.0f, view.visibleHalfWidth - BoardFit::MARGIN);
    const float roomH = std::max(0.0f, view.visibleHalfHeight - BoardFit::MARGIN);
    const float fits = std::min(roomW / halfW, roomH / halfH);
    // Enlarged up to the cap while the authored size fits; smaller only where it does not.
    fit.scale = fits >= 1.0f ? std::min(fits, BoardFit::MAX_SCALE) : std::max(fits, 0.1f);
    const float centreX = (extent.minX + extent.maxX) / 2.0f;
    const float centreY = (extent.minY + extent.maxY) / 2.0f;
    fit.offset = {-centreX * fit.scale, -centreY * fit.scale};
    return fit;
}

}  // namespace game
