#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Graphic::Graphic() {
    Renderer::Install();
}

void Graphic::Awake() {
    EnsureRect(gameObject());
}

RectTransform& Graphic::rectTransform() {
    return EnsureRect(gameObject());
}

Color Graphic::FinalColor(float groupAlpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b,
            Clamp01(color.a * tint.a * groupAlpha)};
}

DrawItem Graphic::Header(const DrawContext& ctx, const Texture* texture, Color finalColor) const {
    DrawItem item;
    item.object = &gameObject();
    item.texture = texture;
    item.pass = DrawPass::Canvas;
    item.clip = ctx.clip;
    item.order = ctx.canvasOrder;
    item.color = finalColor;
    return item;
}

void AddUiQuad(DrawList& list, const Affine2& m, const UiQuad& q, uint32_t color) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m.Apply(q.pos[i]);
        v[i] = {p.x, p.y, q.uv[i].x, q.uv[i].y, color};
    }
    list.AddQuad(v[0], v[1], v[2], v[3]);
}

}  // namespace engine::ui
