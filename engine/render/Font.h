// Fonts from TrueType/OpenType files (stb_truetype). Glyphs are baked on demand, at the
// whole pixel size they are drawn at, into the shared atlas, so text batches with sprites.
// A font size is the em size in pixels (as in CSS: "32 px text").
//
// Layout works in pixels with y down: a layout's origin is the top-left corner of its box.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// How a text is laid out.
struct TextSettings {
    float pixelSize = 32;  // em size in pixels, rounded to a whole pixel (at least 1)
    float boxWidth = 0;    // pixels; lines wrap and align within it (0: no box, no wrapping)
    float boxHeight = 0;   // pixels; the lines align vertically within it (0: from the top)
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool wrap = true;       // break lines at spaces (or inside a word too long for a line)
    float lineSpacing = 1;  // multiple of the font's own line height
};

// One glyph placed by a layout.
struct GlyphQuad {
    ScreenRect rect;  // pixels from the box's top-left corner, y down
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    const Texture* texture = nullptr;
    char32_t codepoint = 0;
    int line = 0;
};

// One line of a layout.
struct TextLine {
    size_t firstChar = 0, charCount = 0;  // into the decoded text (without the break)
    float width = 0;                      // pixels, trailing spaces excluded
    float x = 0;                          // left end after alignment, pixels
    float baseline = 0;                   // pixels from the box's top
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;  // visible glyphs only (spaces have none)
    std::vector<TextLine> lines;
    float width = 0;   // widest line, pixels
    float height = 0;  // from the first line's top to the last line's bottom, pixels
};

// Vertical measures at one size, in pixels.
struct FontMetrics {
    float ascent = 0;   // baseline to the top of the tallest glyphs (positive)
    float descent = 0;  // baseline to the bottom of the lowest glyphs (negative)
    float lineGap = 0;
    float lineHeight = 0;  // ascent - descent + lineGap
};

class Font {
  public:
    ~Font();
    // The font at `path` under the assets root ("Fonts/Quicksand-Bold"), cached by path. A
    // missing or unreadable font logs one line and gives an empty font that lays out nothing.
    static std::shared_ptr<Font> Load(std::string_view path);
    // A font from file bytes; `name` labels log lines. Empty (with a log line) when invalid.
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string name);
    // Forgets the cache (tests).
    static void ClearCache();

    bool Empty() const { return info == nullptr; }
    const std::string& Name() const { return name; }

    FontMetrics Metrics(float pixelSize) const;
    // Lays out UTF-8 text (invalid bytes show as U+FFFD); "\n" breaks a line. Bakes the
    // glyphs it needs.
    TextLayout Layout(std::string_view utf8, const TextSettings& settings);
    // Glyphs baked so far (all sizes).
    size_t BakedGlyphCount() const { return glyphs.size(); }

  private:
    struct Baked {
        AtlasRegion region;
        float offsetX = 0, offsetY = 0;  // bitmap's top-left from the pen on the baseline
        float advance = 0;
        int glyphIndex = 0;
    };
    Font(std::vector<uint8_t> bytes, std::string name);
    const Baked& Glyph(char32_t codepoint, int pixelSize);
    float Kerning(int leftGlyph, int rightGlyph, int pixelSize) const;
    float Scale(int pixelSize) const;

    std::string name;
    std::vector<uint8_t> bytes;
    struct Info;
    std::unique_ptr<Info> info;
    std::map<uint64_t, Baked> glyphs;  // by size and codepoint
};

// UTF-8 to code points; each invalid or truncated sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

// Appends a laid-out text to `list` at `origin` (screen pixels of the box's top-left) with
// `color`, using `header` for the item's fields; one item per atlas page the glyphs use.
void AppendText(DrawList& list, const TextLayout& layout, Vec2 origin, Color color,
                const DrawItem& header);

}  // namespace engine
