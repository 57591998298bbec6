// Camera: an orthographic view of the world. The view is centred on the camera's world x, y;
// orthographicSize is half the view's height in world units and the width follows from the
// screen's aspect (width / height). Rotation of the camera object is not applied.
//
// Screen points are pixels of the drawable, x right and y down from the top-left corner
// (the same as taps and screenshots); world y runs up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Inspectable.h"

namespace engine {

// A camera's projection for one frame, cheap to apply to many points.
struct CameraView {
    float centerX = 0, centerY = 0;  // world units
    float pixelsPerUnit = 1;         // screen pixels per world unit
    float screenWidth = 1, screenHeight = 1;

    Vec2 WorldToScreen(float x, float y) const {
        return {(x - centerX) * pixelsPerUnit + screenWidth * 0.5f,
                screenHeight * 0.5f - (y - centerY) * pixelsPerUnit};
    }
    Vec2 ScreenToWorld(Vec2 p) const {
        return {(p.x - screenWidth * 0.5f) / pixelsPerUnit + centerX,
                (screenHeight * 0.5f - p.y) / pixelsPerUnit + centerY};
    }
};

class Camera : public Component, public Inspectable {
  public:
    Camera();

    float orthographicSize = 5;                     // half the view height, world units
    Color backgroundColor{0.09f, 0.11f, 0.16f, 1};  // what the screen is cleared to

    // The camera that draws the world: the first active, enabled camera tagged "MainCamera",
    // else the first active, enabled camera; null when there is none.
    static Camera* Main();

    // Screen width / height.
    float Aspect() const;
    // Half the view width in world units.
    float OrthographicHalfWidth() const { return orthographicSize * Aspect(); }
    // The visible world rectangle.
    Rect ViewRect() const;
    // A world point on screen, in pixels from the top-left corner (y down).
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // A screen point (pixels, y down) in the world, on the plane z = 0.
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    // The projection of this frame for the current screen.
    CameraView View() const;

    const char* InspectName() const override { return "Camera"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    uint64_t creation;
};

}  // namespace engine
