#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

using namespace engine;

namespace {

// Debian's DejaVu Sans (fonts-dejavu-core); the game's own font may differ.
constexpr const char* FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct TextLayoutTest : ::testing::Test {
    std::shared_ptr<Font> font;
    void SetUp() override {
        if (!std::filesystem::exists(FONT_FILE)) GTEST_SKIP() << "needs " << FONT_FILE;
        font = Font::FromBytes(ReadFileBytes(FONT_FILE), "DejaVuSans");
        ASSERT_FALSE(font->Empty());
    }
    std::string LineText(const TextLayout& layout, const std::u32string& text, size_t n) {
        const TextLine& line = layout.lines[n];
        std::u32string part = text.substr(line.firstChar, line.charCount);
        return std::string(part.begin(), part.end());  // ASCII in these cases
    }
};

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheBox) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    TextSettings s{.pixelSize = 20, .boxWidth = 120};
    TextLayout layout = font->Layout(text, s);
    ASSERT_GT(layout.lines.size(), 2u);
    std::u32string decoded = DecodeUtf8(text);
    std::string rejoined;
    for (size_t n = 0; n < layout.lines.size(); ++n) {
        EXPECT_LE(layout.lines[n].width, 120) << n;
        std::string line = LineText(layout, decoded, n);
        EXPECT_NE(line.front(), ' ') << "line " << n << " '" << line << "'";
        rejoined += (n ? " " : "") + line;
        // Every line but the last would overflow with the next line's first word.
        if (n + 1 < layout.lines.size()) {
            std::string next = LineText(layout, decoded, n + 1);
            std::string longer = line + " " + next.substr(0, next.find(' '));
            EXPECT_GT(font->Layout(longer, {.pixelSize = 20}).width, 120) << longer;
        }
    }
    EXPECT_EQ(rejoined, text);
    // Baselines step by the line height.
    FontMetrics m = font->Metrics(20);
    EXPECT_NEAR(layout.lines[1].baseline - layout.lines[0].baseline, m.lineHeight, 1.0);
    // Without wrapping it is one line.
    s.wrap = false;
    EXPECT_EQ(font->Layout(text, s).lines.size(), 1u);
}

TEST_F(TextLayoutTest, BreaksInsideAWordLongerThanTheLineAndAtNewlines) {
    TextLayout layout =
        font->Layout("abcdefghijklmnopqrstuvwxyz", {.pixelSize = 20, .boxWidth = 60});
    ASSERT_GT(layout.lines.size(), 3u);
    size_t chars = 0;
    for (auto& line : layout.lines) {
        EXPECT_LE(line.width, 60);
        EXPECT_GT(line.charCount, 0u);
        chars += line.charCount;
    }
    EXPECT_EQ(chars, 26u);
    TextLayout broken = font->Layout("one\n\ntwo", {.pixelSize = 20});
    ASSERT_EQ(broken.lines.size(), 3u);
    EXPECT_EQ(broken.lines[1].charCount, 0u);
    EXPECT_EQ(broken.glyphs.size(), 6u);
    EXPECT_EQ(broken.glyphs.back().line, 2);
}

struct AlignCase {
    TextAlign align;
    TextVerticalAlign vertical;
    float expectX;  // 0 left, 0.5 centred, 1 right: share of the free width left of the line
    float expectY;  // same for the free height above the text
};

class TextAlignTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, LinesAlignInTheBox) {
    const AlignCase& c = GetParam();
    TextSettings s{.pixelSize = 24,
                   .boxWidth = 300,
                   .boxHeight = 200,
                   .align = c.align,
                   .verticalAlign = c.vertical};
    TextLayout layout = font->Layout("Play", s);
    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLine& line = layout.lines[0];
    EXPECT_NEAR(line.x, (300 - line.width) * c.expectX, 1.0);
    FontMetrics m = font->Metrics(24);
    float top = line.baseline - m.ascent;
    EXPECT_NEAR(top, (200 - layout.height) * c.expectY, 1.0);
    // Glyph quads sit inside the box.
    for (auto& g : layout.glyphs) {
        EXPECT_GE(g.rect.x, line.x - 2);
        EXPECT_LE(g.rect.x + g.rect.width, line.x + line.width + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, TextAlignTest,
    ::testing::Values(AlignCase{TextAlign::Left, TextVerticalAlign::Top, 0, 0},
                      AlignCase{TextAlign::Center, TextVerticalAlign::Middle, 0.5f, 0.5f},
                      AlignCase{TextAlign::Right, TextVerticalAlign::Bottom, 1, 1}));

TEST(Utf8Test, DecodesMultibyteAndReplacesBadBytes) {
    EXPECT_EQ(DecodeUtf8("Aé€😀"), (std::u32string{U'A', 0xE9, 0x20AC, 0x1F600}));
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b"),
              (std::u32string{U'a', 0xFFFD, U'b'}));
    EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::u32string{0xFFFD}));             // truncated
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD}));             // overlong '/'
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80x"), (std::u32string{0xFFFD, U'x'}));  // surrogate
}

TEST_F(TextLayoutTest, MultibyteTextPlacesOneGlyphPerCharacterAndBakesOnce) {
    TextLayout layout = font->Layout("Xin chào, Grüße €5", {.pixelSize = 18});
    // 18 characters, 3 of them spaces.
    EXPECT_EQ(layout.glyphs.size(), 15u);
    EXPECT_EQ(layout.glyphs[5].codepoint, 0xE0u);  // à
    for (size_t i = 1; i < layout.glyphs.size(); ++i)
        EXPECT_GT(layout.glyphs[i].rect.x, layout.glyphs[i - 1].rect.x);
    size_t baked = font->BakedGlyphCount();
    font->Layout("Xin chào, Grüße €5", {.pixelSize = 18});
    EXPECT_EQ(font->BakedGlyphCount(), baked);
    font->Layout("Xin", {.pixelSize = 36});  // another size bakes anew
    EXPECT_EQ(font->BakedGlyphCount(), baked + 3);
}

TEST_F(TextLayoutTest, AppendTextMakesOneItemOfQuads) {
    TextLayout layout = font->Layout("Hi!", {.pixelSize = 30});
    DrawList list;
    DrawItem header;
    header.label = "Hi!";
    AppendText(list, layout, {100, 200}, Color::White(), header);
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(list.Items()[0].quadCount, 3u);
    EXPECT_EQ(list.Items()[0].label, "Hi!");
    EXPECT_GE(list.Items()[0].bounds.x, 100);
    EXPECT_GE(list.Items()[0].bounds.y, 200);
}

TEST(FontTest, MissingOrBadFontLaysOutNothing) {
    LogCapture log;
    Resources::SetRoot(TILE_ASSETS_DIR);
    auto missing = Font::Load("Fonts/NoSuchFont");
    EXPECT_TRUE(missing->Empty());
    EXPECT_TRUE(missing->Layout("text", {}).glyphs.empty());
    EXPECT_EQ(Font::Load("Fonts/NoSuchFont"), missing);
    EXPECT_EQ(log.Count("NoSuchFont"), 1);
    auto bad = Font::FromBytes({1, 2, 3, 4}, "junk");
    EXPECT_TRUE(bad->Empty());
    EXPECT_TRUE(log.Contains("junk"));
}

}  // namespace
