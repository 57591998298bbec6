#include "engine/ui/Text.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Text::Text() {
    raycastTarget = false;  // labels do not catch taps; the control under them does
}

Text::Text(std::string t, float size) : Text() {
    text = std::move(t);
    fontSize = size;
}

Font* Text::ResolvedFont() {
    if (!font) font = Font::Load(DEFAULT_FONT);
    return font.get();
}

const TextLayout& Text::LayoutFor(float pixelsPerUnit, const Rect& rect) {
    Font* f = ResolvedFont();
    CacheKey key{text,
                 f,
                 std::max(1, int(std::lround(fontSize * pixelsPerUnit))),
                 rect.width * pixelsPerUnit,
                 rect.height * pixelsPerUnit,
                 align,
                 verticalAlign,
                 wrap,
                 lineSpacing};
    if (!cached || !(key == cacheKey)) {
        TextSettings settings;
        settings.pixelSize = float(key.pixelSize);
        settings.boxWidth = key.boxWidth;
        settings.boxHeight = key.boxHeight;
        settings.align = align;
        settings.verticalAlign = verticalAlign;
        settings.wrap = wrap;
        settings.lineSpacing = lineSpacing;
        layout = f && !f->Empty() ? f->Layout(text, settings) : TextLayout{};
        cacheKey = std::move(key);
        cached = true;
    }
    layoutPixelsPerUnit = pixelsPerUnit;
    return layout;
}

Vec2 Text::PreferredSize() {
    Canvas* canvas = Canvas::RootOf(gameObject());
    float ppu = canvas ? canvas->ScaleFactor() : 1;
    const TextLayout& l = LayoutFor(ppu, rectTransform().LocalRect());
    return {l.width / ppu, l.height / ppu};
}

void Text::Fill(DrawContext& ctx) {
    if (text.empty()) return;
    Color c = FinalColor(ctx.groupAlpha);
    if (c.a <= 0) return;
    // Glyphs are baked at the height the text has on screen (the canvas and Transform scales).
    float ppu = ctx.toScreen.ScaleY();
    if (ppu <= 0) return;
    const TextLayout& l = LayoutFor(ppu, ctx.rect);
    if (l.glyphs.empty()) return;
    // The layout's pixels become the rectangle's units: x right from the left edge, y down
    // from the top edge. An unrotated text starts on a whole pixel, so glyphs stay crisp.
    Affine2 m = ctx.toScreen;
    Vec2 topLeft = m.Apply({ctx.rect.x, ctx.rect.y + ctx.rect.height});
    bool snap = m.AxisAligned();
    if (snap) topLeft = {std::round(topLeft.x), std::round(topLeft.y)};
    float k = 1 / ppu;
    uint32_t packed = PackColor(c);
    const Texture* page = nullptr;
    bool open = false;
    for (const GlyphQuad& g : l.glyphs) {
        if (!open || g.texture != page) {
            if (open) ctx.list.EndItem();
            DrawItem header = Header(ctx, g.texture, c);
            header.label = text;
            ctx.list.BeginItem(header);
            page = g.texture;
            open = true;
        }
        if (snap) {
            float sx = m.ax * k, sy = -m.by * k;  // screen pixels per layout pixel
            ScreenRect r{topLeft.x + g.rect.x * sx, topLeft.y + g.rect.y * sy, g.rect.width * sx,
                         g.rect.height * sy};
            ctx.list.AddRect(r, g.u0, g.v0, g.u1, g.v1, packed);
        } else {
            float x0 = ctx.rect.x + g.rect.x * k, x1 = ctx.rect.x + (g.rect.x + g.rect.width) * k;
            float top = ctx.rect.y + ctx.rect.height;
            float y0 = top - (g.rect.y + g.rect.height) * k, y1 = top - g.rect.y * k;
            UiQuad q{{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}},
                     {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}}};
            AddUiQuad(ctx.list, m, q, packed);
        }
    }
    if (open) ctx.list.EndItem();
}

void Text::Inspect(nlohmann::json& fields) const {
    fields["text"] = text;
    fields["fontSize"] = fontSize;
    fields["color"] = {color.r, color.g, color.b, color.a};
}

}  // namespace engine::ui
