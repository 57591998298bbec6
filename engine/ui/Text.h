// Text: UTF-8 text laid out in its rectangle by the render module's font layout, wrapped at the
// rectangle's width and aligned inside it. The font size is in canvas units; glyphs are baked
// at the pixel size the text has on this screen, so it stays sharp under any canvas scale.
// The layout is kept until the text, the size, the font, the rectangle or the alignment change.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Text : public Graphic {
  public:
    // The font used when none is set.
    static constexpr const char* DEFAULT_FONT = "Fonts/Quicksand-Bold";

    Text();
    explicit Text(std::string text, float fontSize = 40);

    std::shared_ptr<Font> font;  // null: DEFAULT_FONT, loaded on first use
    std::string text;            // UTF-8; "\n" breaks a line
    float fontSize = 40;         // em size, canvas units
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool wrap = true;       // break lines at the rectangle's width
    float lineSpacing = 1;  // multiple of the font's line height

    void SetText(std::string value) { text = std::move(value); }
    // Size of the laid-out text in canvas units at the current screen scale.
    Vec2 PreferredSize();

    void Fill(DrawContext& ctx) override;
    const char* InspectName() const override { return "Text"; }
    void Inspect(nlohmann::json& fields) const override;

  private:
    const TextLayout& LayoutFor(float pixelsPerUnit, const Rect& rect);
    Font* ResolvedFont();

    struct CacheKey {
        std::string text;
        const Font* font = nullptr;
        int pixelSize = 0;
        float boxWidth = 0, boxHeight = 0;
        TextAlign align{};
        TextVerticalAlign verticalAlign{};
        bool wrap = true;
        float lineSpacing = 1;
        friend bool operator==(const CacheKey&, const CacheKey&) = default;
    };
    CacheKey cacheKey;
    bool cached = false;
    TextLayout layout;
    float layoutPixelsPerUnit = 1;
};

}  // namespace engine::ui
