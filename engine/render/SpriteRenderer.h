// SpriteRenderer: draws a sprite at its object's place in the world, on a named sorting
// layer with an order in that layer. See Renderer.h for the drawing order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Inspectable.h"
#include "engine/render/Sprite.h"

namespace engine {

class DrawList;
struct CameraView;

class SpriteRenderer : public Component, public Inspectable {
  public:
    SpriteRenderer();
    // A renderer showing `sprite` on `layer`.
    explicit SpriteRenderer(SpriteHandle sprite, std::string layer = "Default", int order = 0);

    SpriteHandle sprite;                       // null or empty draws nothing
    Color color = Color::White();              // multiplies the picture; alpha 0 draws nothing
    std::string sortingLayerName = "Default";  // a name from SortingLayers
    int sortingOrder = 0;                      // order in the layer, higher on top
    bool flipX = false;                        // mirror about the pivot, left to right
    bool flipY = false;                        // mirror about the pivot, top to bottom

    // The sorting layer's place in SortingLayers (unknown names give "Default").
    int SortingLayerIndex() const;
    // Creation index: among equals, a renderer created later draws on top.
    uint64_t CreationIndex() const { return creation; }
    // The sprite's corners in world units, as an axis-aligned box (empty without a sprite).
    Rect WorldBounds() const;
    // The box on screen through the main camera (none without a camera or a sprite).
    std::optional<ScreenRect> ScreenBounds() const;

    // Appends this renderer's item to `list` when it shows on screen; false when culled.
    bool AppendTo(DrawList& list, const CameraView& view) const;

    const char* InspectName() const override { return "SpriteRenderer"; }
    void Inspect(nlohmann::json& fields) const override;
    std::optional<ScreenRect> InspectScreenRect() const override { return ScreenBounds(); }

    // The renderers currently active and enabled, in no particular order (the renderer sorts).
    static const std::vector<SpriteRenderer*>& ActiveRenderers();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Corners(Vec3 out[4]) const;

    uint64_t creation;
    int registryIndex = -1;
    mutable int cachedLayerVersion = -1;
    mutable std::string cachedLayerName;
    mutable int cachedLayerIndex = 0;
};

}  // namespace engine
