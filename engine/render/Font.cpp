#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {

struct Font::Info {
    stbtt_fontinfo font{};
};

namespace {
constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr int MAX_PIXEL_SIZE = 512;  // larger text is baked at this size and would look soft

std::map<std::string, std::shared_ptr<Font>, std::less<>>& FontCache() {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> cache;
    return cache;
}

int WholePixels(float size) {
    return std::clamp(int(std::lround(size)), 1, MAX_PIXEL_SIZE);
}
}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xE  ? 2
                    : (c >> 3) == 0x1E ? 3
                                       : -1;
        if (extra < 0) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        char32_t cp = extra == 0   ? c
                      : extra == 1 ? (c & 0x1F)
                      : extra == 2 ? (c & 0x0F)
                                   : (c & 0x07);
        size_t j = 1;
        for (; j <= size_t(extra); ++j) {
            if (i + j >= s.size()) break;
            unsigned char cc = static_cast<unsigned char>(s[i + j]);
            if ((cc & 0xC0) != 0x80) break;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (j <= size_t(extra)) {  // truncated: the bytes read so far are one bad character
            out.push_back(REPLACEMENT);
            i += j;
            continue;
        }
        static constexpr char32_t MIN_FOR_LENGTH[] = {0, 0x80, 0x800, 0x10000};
        bool bad = cp < MIN_FOR_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(bad ? REPLACEMENT : cp);
        i += size_t(extra) + 1;
    }
    return out;
}

Font::Font(std::vector<uint8_t> data, std::string fontName)
    : name(std::move(fontName)), bytes(std::move(data)) {
    if (bytes.empty()) return;  // a missing file, already reported by the loader
    auto candidate = std::make_unique<Info>();
    int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&candidate->font, bytes.data(), offset)) {
        LogWarning(Str("Font '", name, "' is not a TrueType/OpenType font; text will not show"));
        return;
    }
    info = std::move(candidate);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> data, std::string fontName) {
    return std::shared_ptr<Font>(new Font(std::move(data), std::move(fontName)));
}

std::shared_ptr<Font> Font::Load(std::string_view path) {
    if (auto it = FontCache().find(path); it != FontCache().end()) return it->second;
    std::vector<uint8_t> data = Resources::LoadFont(path);  // logs a missing file itself
    auto font = data.empty() ? std::shared_ptr<Font>(new Font({}, std::string(path)))
                             : FromBytes(std::move(data), std::string(path));
    FontCache()[std::string(path)] = font;
    return font;
}

void Font::ClearCache() {
    FontCache().clear();
}

float Font::Scale(int pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(&info->font, float(pixelSize));
}

FontMetrics Font::Metrics(float pixelSize) const {
    if (!info) return {};
    int px = WholePixels(pixelSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info->font, &ascent, &descent, &gap);
    float s = Scale(px);
    FontMetrics m{ascent * s, descent * s, gap * s, 0};
    m.lineHeight = m.ascent - m.descent + m.lineGap;
    return m;
}

const Font::Baked& Font::Glyph(char32_t codepoint, int px) {
    uint64_t key = (uint64_t(px) << 32) | codepoint;
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    Baked baked;
    baked.glyphIndex = stbtt_FindGlyphIndex(&info->font, int(codepoint));
    float s = Scale(px);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info->font, baked.glyphIndex, &advance, &bearing);
    baked.advance = advance * s;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bitmap =
        stbtt_GetGlyphBitmap(&info->font, s, s, baked.glyphIndex, &w, &h, &xoff, &yoff);
    if (bitmap && w > 0 && h > 0) {
        baked.region = Atlas::AddCoverage(w, h, bitmap);
        baked.offsetX = float(xoff);
        baked.offsetY = float(yoff);
    }
    stbtt_FreeBitmap(bitmap, nullptr);
    return glyphs.emplace(key, std::move(baked)).first->second;
}

float Font::Kerning(int left, int right, int px) const {
    return stbtt_GetGlyphKernAdvance(&info->font, left, right) * Scale(px);
}

namespace {
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}
}  // namespace

TextLayout Font::Layout(std::string_view utf8, const TextSettings& settings) {
    TextLayout layout;
    if (!info) return layout;
    const int px = WholePixels(settings.pixelSize);
    const std::u32string text = DecodeUtf8(utf8);
    const bool wrap = settings.wrap && settings.boxWidth > 0;

    // Pen x of each character from its line's start, with kerning against its left neighbour.
    std::vector<float> penX(text.size() + 1, 0);
    size_t lineStart = 0;
    float pen = 0;
    int previousGlyph = -1;
    size_t lastBreak = std::string::npos;  // index of the last space in the current line

    auto closeLine = [&](size_t end, size_t next) {
        TextLine line;
        line.firstChar = lineStart;
        line.charCount = end - lineStart;
        size_t visibleEnd = end;
        while (visibleEnd > lineStart && IsSpace(text[visibleEnd - 1])) --visibleEnd;
        line.width = visibleEnd > lineStart
                         ? penX[visibleEnd - 1] + Glyph(text[visibleEnd - 1], px).advance
                         : 0;
        layout.lines.push_back(line);
        lineStart = next;
        pen = 0;
        previousGlyph = -1;
        lastBreak = std::string::npos;
    };

    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == '\n') {
            closeLine(i, i + 1);
            continue;
        }
        if (c == '\r') continue;
        const Baked& g = Glyph(c, px);
        float x = pen + (previousGlyph >= 0 ? Kerning(previousGlyph, g.glyphIndex, px) : 0);
        if (wrap && !IsSpace(c) && i > lineStart && x + g.advance > settings.boxWidth) {
            if (lastBreak != std::string::npos) {
                // Back up to the last space: the word moves to the next line whole.
                size_t next = lastBreak + 1;
                closeLine(lastBreak, next);
                i = next - 1;
                continue;
            }
            closeLine(i, i);  // one word longer than the line: break inside it
            x = 0;
        }
        penX[i] = x;
        pen = x + g.advance;
        previousGlyph = g.glyphIndex;
        if (IsSpace(c)) lastBreak = i;
    }
    closeLine(text.size(), text.size());

    const FontMetrics m = Metrics(float(px));
    const float lineStep = m.lineHeight * settings.lineSpacing;
    const size_t lineCount = layout.lines.size();
    layout.height = (m.ascent - m.descent) + lineStep * float(lineCount - 1);
    for (auto& line : layout.lines) layout.width = std::max(layout.width, line.width);
    const float boxWidth = settings.boxWidth > 0 ? settings.boxWidth : layout.width;
    float top = 0;
    if (settings.boxHeight > 0) {
        if (settings.verticalAlign == TextVerticalAlign::Middle)
            top = (settings.boxHeight - layout.height) / 2;
        else if (settings.verticalAlign == TextVerticalAlign::Bottom)
            top = settings.boxHeight - layout.height;
    }
    for (size_t n = 0; n < lineCount; ++n) {
        TextLine& line = layout.lines[n];
        line.baseline = std::round(top + m.ascent + lineStep * float(n));
        if (settings.align == TextAlign::Center)
            line.x = std::round((boxWidth - line.width) / 2);
        else if (settings.align == TextAlign::Right)
            line.x = std::round(boxWidth - line.width);
        for (size_t i = line.firstChar; i < line.firstChar + line.charCount; ++i) {
            const Baked& g = Glyph(text[i], px);
            if (g.region.Empty()) continue;
            const Texture* t = g.region.texture.get();
            const PixelRect r = g.region.rect;
            GlyphQuad q;
            q.rect = {std::round(line.x + penX[i]) + g.offsetX, line.baseline + g.offsetY,
                      float(r.width), float(r.height)};
            q.u0 = float(r.x) / t->Width();
            q.v0 = float(r.y) / t->Height();
            q.u1 = float(r.x + r.width) / t->Width();
            q.v1 = float(r.y + r.height) / t->Height();
            q.texture = t;
            q.codepoint = text[i];
            q.line = int(n);
            layout.glyphs.push_back(q);
        }
    }
    return layout;
}

void AppendText(DrawList& list, const TextLayout& layout, Vec2 origin, Color color,
                const DrawItem& header) {
    if (color.a <= 0) return;
    uint32_t packed = PackColor(color);
    const Texture* open = nullptr;
    for (const GlyphQuad& q : layout.glyphs) {
        if (q.texture != open) {
            if (open) list.EndItem();
            DrawItem item = header;
            item.texture = q.texture;
            item.color = color;
            list.BeginItem(item);
            open = q.texture;
        }
        ScreenRect r{origin.x + q.rect.x, origin.y + q.rect.y, q.rect.width, q.rect.height};
        list.AddRect(r, q.u0, q.v0, q.u1, q.v1, packed);
    }
    if (open) list.EndItem();
}

}  // namespace engine
