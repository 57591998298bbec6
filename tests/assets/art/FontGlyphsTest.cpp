// The fonts are cut down to the characters the game shows (tools/art/fonts.py): every
// character of every text in the game's code must still have a glyph in every font, or a
// label would draw with gaps. The texts are the string literals under game/ and apps/ (the
// developer log's lines left out: nobody sees them), plus printable ASCII, plus the extra
// characters assets-src/art/fonts.json keeps. A new text with a character the fonts lack
// fails here until tools/art/build.sh is run again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <stb_truetype.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

const fs::path SOURCE = TILE_SOURCE_DIR;
const fs::path ASSETS = TILE_ASSETS_DIR;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The code points of UTF-8 text; a malformed byte counts as U+FFFD, so it is reported.
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = cp << 6 | (text[i + k] & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

// Characters of the string literals in the game's code, developer-log lines left out (the
// same rule as tools/art/fonts.py).
std::set<char32_t> SourceCharacters() {
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    static const std::regex logLine(R"(\bLog(Error|Warning|Info)?\s*\()");
    std::set<char32_t> chars;
    for (const char* top : {"game", "apps"})
        for (const auto& entry : fs::recursive_directory_iterator(SOURCE / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                if (std::regex_search(line, logLine)) continue;
                for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end;
                     ++it)
                    for (char32_t c : CodePoints((*it)[1].str()))
                        if (c >= 0x20) chars.insert(c);
            }
        }
    return chars;
}

std::set<char32_t> ShownCharacters() {
    std::set<char32_t> chars = SourceCharacters();
    for (char32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
    auto config = nlohmann::json::parse(ReadText(SOURCE / "assets-src/art/fonts.json"));
    for (char32_t c : CodePoints(config.value("characters", std::string()))) chars.insert(c);
    return chars;
}

std::string Hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(c));
    return buffer;
}

TEST(FontGlyphs, EveryCharacterTheGameShowsHasAGlyphInEveryFont) {
    const std::set<char32_t> shown = ShownCharacters();
    // The scan found the texts: the level caption at least.
    ASSERT_GT(shown.size(), 95u - 1);
    auto manifest = nlohmann::json::parse(ReadText(ASSETS / "art-manifest.json"));
    ASSERT_FALSE(manifest["fonts"].empty());
    for (const auto& font : manifest["fonts"]) {
        const std::string path = font["path"];
        SCOPED_TRACE(path);
        std::string bytes = ReadText(ASSETS / path);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        stbtt_fontinfo info;
        ASSERT_TRUE(stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)));
        std::string missing;
        for (char32_t c : shown)
            if (c != 0x20 && c != 0xA0 && stbtt_FindGlyphIndex(&info, int(c)) == 0)
                missing += " " + Hex(c);
        EXPECT_EQ(missing, "") << "characters of the game's texts without a glyph; run "
                                  "tools/art/build.sh to keep them in the fonts";
    }
}

// A font named in the code ("Fonts/Quicksand-Bold") is one the art build writes: a renamed
// or dropped font would leave its texts empty.
TEST(FontGlyphs, EveryFontTheCodeNamesIsThere) {
    static const std::regex named(R"re("(Fonts/[A-Za-z0-9_-]+)")re");
    int found = 0;
    for (const char* top : {"game", "apps", "engine"})
        for (const auto& entry : fs::recursive_directory_iterator(SOURCE / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                if (line.find_first_not_of(' ') != std::string::npos &&
                    line.compare(line.find_first_not_of(' '), 2, "//") == 0)
                    continue;  // examples in comments
                for (std::sregex_iterator it(line.begin(), line.end(), named), end; it != end;
                     ++it) {
                    ++found;
                    const std::string font = (*it)[1].str();
                    EXPECT_TRUE(fs::exists(ASSETS / (font + ".ttf")))
                        << font << " named in " << fs::relative(entry.path(), SOURCE).string();
                }
            }
        }
    EXPECT_GT(found, 0) << "the scan found no font names";
}

// The check itself: a font without a character is caught (a glyph index of 0 is the font's
// "missing" box).
TEST(FontGlyphs, ACharacterOutsideTheCutDownSetHasNoGlyph) {
    std::string bytes = ReadText(ASSETS / "Fonts/Quicksand-Bold.ttf");
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    stbtt_fontinfo info;
    ASSERT_TRUE(stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)));
    EXPECT_NE(stbtt_FindGlyphIndex(&info, 'A'), 0);
    EXPECT_EQ(stbtt_FindGlyphIndex(&info, 0x0416), 0);  // Cyrillic Zhe: not in the game's texts
}

}  // namespace
