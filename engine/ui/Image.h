// Image: a sprite drawn into its rectangle, whole (simple), as a nine-slice panel (sliced, from
// the sprite's borders) or partly (filled: horizontally, vertically or radially by fillAmount).
// Without a sprite it draws a solid rectangle of its colour.
#pragma once

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a linear fill starts: Horizontal Left/Right, Vertical Bottom/Top. Radial fills start
// at the top and turn clockwise (or counter-clockwise without fillClockwise).
enum class FillOrigin { Left = 0, Bottom = 0, Right = 1, Top = 1 };

// What decides an image's geometry; the pure input of BuildImageQuads.
struct ImageShape {
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;  // 0..1
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sprite facts: texture coordinates (left, top, right, bottom), size in pixels, borders in
    // pixels and canvas units per pixel. A zero-size picture maps the whole 0..1 range.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Vec2 pixelSize{};
    SpriteBorder border{};
    float unitsPerPixel = 1;
};

// The quads of an image filling `rect` (its own space, canvas units), appended to `out`.
void BuildImageQuads(const ImageShape& shape, const Rect& rect, Vec2 pivot,
                     std::vector<UiQuad>& out);
// The sprite facts of `shape` taken from `sprite` (null: the whole texture range, no borders).
void ApplySprite(ImageShape& shape, const Sprite* sprite);

class Image : public Graphic {
  public:
    Image() = default;
    explicit Image(SpriteHandle s) : sprite(std::move(s)) {}

    SpriteHandle sprite;  // null draws a solid rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    bool preserveAspect = false;  // simple and filled images keep the picture's proportions

    // 0..1, the part a filled image shows.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
    // Resizes the rectangle to the sprite's own size (pixels times canvas units per pixel).
    void SetNativeSize();

    void Fill(DrawContext& ctx) override;
    const char* InspectName() const override { return "Image"; }
    void Inspect(nlohmann::json& fields) const override;

  private:
    float fillAmount = 1;
};

}  // namespace engine::ui
