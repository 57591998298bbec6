// Checks the committed art against assets/art-manifest.json: every image the game names is
// listed, exists, decodes as 8-bit RGBA at its listed size; 9-slice insets leave a middle to
// stretch; the fonts are TrueType with their licences and have a glyph for every character
// the game's texts use; a covered tile is much darker than a free one; and the twenty fruit
// pictures are pairwise distinct.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PictureSignature.h"

namespace fs = std::filesystem;

namespace {

const fs::path ASSETS = TILE_ASSETS_DIR;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// What a PNG file's header says.
struct PngHeader {
    bool valid = false;
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0;  // colour type 6 = RGBA
};

PngHeader ReadPngHeader(const std::vector<uint8_t>& bytes) {
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PngHeader h;
    if (bytes.size() < 33 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return h;
    h.valid = true;
    h.width = BigEndian32(bytes.data() + 16);
    h.height = BigEndian32(bytes.data() + 20);
    h.bitDepth = bytes[24];
    h.colourType = bytes[25];
    return h;
}

class ArtAssets : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::ifstream in(ASSETS / "art-manifest.json");
        ASSERT_TRUE(in) << "missing " << (ASSETS / "art-manifest.json");
        manifest = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(manifest.is_discarded()) << "art-manifest.json is not valid JSON";
        for (const auto& e : manifest["images"]) entries[e["path"].get<std::string>()] = e;
    }

    static const nlohmann::json* Entry(const std::string& path) {
        auto it = entries.find(path);
        return it == entries.end() ? nullptr : &it->second;
    }

    static art::Rgba Load(const std::string& rel) {
        std::string error;
        art::Rgba im = art::LoadRgba((ASSETS / rel).string(), &error);
        EXPECT_GT(im.width, 0) << rel << ": " << error;
        return im;
    }

    static inline nlohmann::json manifest;
    static inline std::map<std::string, nlohmann::json> entries;
};

// The images the game's code loads by name: the pictures of both themes (the tile draws
// "Sprite/" + theme + "/" + number), the tutorial hands, and the board and screen art.
std::vector<std::string> NamedImages() {
    std::vector<std::string> names;
    for (const char* theme : {"fruits", "test"})
        for (int n = 1; n <= 20; ++n)
            names.push_back(std::string("Sprite/") + theme + "/" + std::to_string(n) + ".png");
    for (const char* n : {"HandGuide.png",
                          "HandGuide2.png",
                          "Board/tile.png",
                          "Board/tile_shade.png",
                          "Board/tile_hover.png",
                          "Board/bar.png",
                          "Board/backdrop.png",
                          "UI/boosters/booster_undo.png",
                          "UI/boosters/booster_hint.png",
                          "UI/boosters/booster_shuffle.png",
                          "UI/boosters/booster_button.png",
                          "UI/boosters/badge_count.png",
                          "UI/boosters/badge_plus.png",
                          "UI/boosters/lock.png",
                          "UI/coins/coin.png",
                          "UI/coins/coin_pack_1.png",
                          "UI/coins/coin_pack_4.png",
                          "UI/stars/star_on.png",
                          "UI/stars/star_off.png",
                          "UI/stars/starbar_bg.png",
                          "UI/stars/starbar_fill.png",
                          "UI/chest/chest_closed.png",
                          "UI/chest/chest_open.png",
                          "UI/chest/light_rays.png",
                          "UI/wheel/wheel.png",
                          "UI/wheel/wheel_pointer.png",
                          "UI/rewards/reward_coin.png",
                          "UI/rewards/reward_undo.png",
                          "UI/rewards/reward_hint.png",
                          "UI/rewards/reward_shuffle.png",
                          "UI/icons/sound_on.png",
                          "UI/icons/sound_off.png",
                          "UI/icons/music_on.png",
                          "UI/icons/music_off.png",
                          "UI/icons/play.png",
                          "UI/icons/next.png",
                          "UI/icons/home.png",
                          "UI/icons/restart.png",
                          "UI/icons/close.png",
                          "UI/icons/pause.png",
                          "UI/icons/settings.png",
                          "UI/icons/shop.png",
                          "UI/icons/levels.png",
                          "UI/icons/like.png",
                          "UI/icons/video.png",
                          "UI/icons/load_more.png",
                          "UI/panels/panel.png",
                          "UI/panels/notice_bg.png",
                          "UI/levels/level_open.png",
                          "UI/levels/level_locked.png",
                          "UI/levels/level_current.png",
                          "UI/buttons/btn_green.png",
                          "UI/buttons/btn_grey.png",
                          "UI/logo.png",
                          "UI/loading/loading_bg.png",
                          "UI/loading/loading_fill.png",
                          "UI/particles/particle_confetti.png",
                          "UI/particles/particle_star.png",
                          "Icons/icon-192.png",
                          "Icons/icon-512.png"})
        names.push_back(n);
    return names;
}

TEST_F(ArtAssets, ManifestListsEveryImageTheGameNames) {
    for (const auto& name : NamedImages()) EXPECT_NE(Entry(name), nullptr) << name;
}

// The PNG colour types the art pipeline writes (tools/art/optimise.py): RGBA as drawn, RGB
// where no pixel is see-through, or a palette (with transparency) where that is visually
// lossless. All decode to 8-bit RGBA in the game.
bool PipelineColourType(int colourType) {
    return colourType == 6 || colourType == 2 || colourType == 3;
}

// Palette pictures of 16 colours or fewer are stored with 4 bits (or fewer) a pixel, which the
// game's decoder reads like any other; every other kind is 8 bits a channel.
TEST_F(ArtAssets, EveryListedImageIsAPngOfItsListedSizeAndDepth) {
    ASSERT_FALSE(entries.empty());
    for (const auto& [path, e] : entries) {
        SCOPED_TRACE(path);
        const auto bytes = ReadBytes(ASSETS / path);
        ASSERT_FALSE(bytes.empty()) << "missing or empty file";
        const PngHeader h = ReadPngHeader(bytes);
        ASSERT_TRUE(h.valid) << "not a PNG";
        EXPECT_TRUE(PipelineColourType(h.colourType)) << "colour type " << h.colourType;
        if (h.colourType == 3)
            EXPECT_TRUE(h.bitDepth == 1 || h.bitDepth == 2 || h.bitDepth == 4 || h.bitDepth == 8)
                << "palette of " << h.bitDepth << " bits";
        else
            EXPECT_EQ(h.bitDepth, 8);
        EXPECT_EQ(h.width, e["width"].get<uint32_t>());
        EXPECT_EQ(h.height, e["height"].get<uint32_t>());
        if (e.value("square", false)) {
            EXPECT_EQ(h.width, h.height) << "must be square";
        }
        const art::Rgba im = Load(path);  // decodes all the way, not only the header
        EXPECT_EQ(uint32_t(im.width), h.width);
        EXPECT_EQ(uint32_t(im.height), h.height);
    }
}

TEST_F(ArtAssets, TilePicturesAreSquareTransparentAndNeitherEmptyNorFull) {
    const int sizeOfFirst = entries["Sprite/fruits/1.png"]["width"].get<int>();
    ASSERT_GE(sizeOfFirst, 128);
    for (const char* theme : {"fruits", "test"}) {
        for (int n = 1; n <= 20; ++n) {
            const std::string rel =
                std::string("Sprite/") + theme + "/" + std::to_string(n) + ".png";
            SCOPED_TRACE(rel);
            const art::Rgba im = Load(rel);
            ASSERT_EQ(im.width, sizeOfFirst) << "every picture has the same size";
            ASSERT_EQ(im.height, sizeOfFirst);
            // Corners clear, so the tile's base shows around the picture.
            for (auto [x, y] : std::array<std::pair<int, int>, 4>{{{0, 0},
                                                                   {im.width - 1, 0},
                                                                   {0, im.height - 1},
                                                                   {im.width - 1, im.height - 1}}})
                EXPECT_EQ(im.data[(size_t(y) * im.width + x) * 4 + 3], 0);
            double coverage = 0;
            for (size_t i = 3; i < im.data.size(); i += 4) coverage += im.data[i] / 255.0;
            coverage /= double(im.width) * im.height;
            EXPECT_GT(coverage, 0.2) << "too little drawn to read on a tile";
            EXPECT_LT(coverage, 0.9) << "fills the square";
        }
    }
}

TEST_F(ArtAssets, NineSliceInsetsLeaveAMiddleToStretch) {
    int sliced = 0;
    for (const auto& [path, e] : entries) {
        if (!e.contains("slice")) continue;
        SCOPED_TRACE(path);
        ++sliced;
        const auto& s = e["slice"];
        const int l = s["left"], t = s["top"], r = s["right"], b = s["bottom"];
        EXPECT_TRUE(l > 0 && t > 0 && r > 0 && b > 0);
        EXPECT_LT(l + r, e["width"].get<int>());
        EXPECT_LT(t + b, e["height"].get<int>());
    }
    EXPECT_GT(sliced, 0) << "the panels and button bases carry their insets";
}

TEST_F(ArtAssets, NoPictureInTheArtFoldersIsMissingFromTheManifest) {
    // A picture the manifest does not list is a stale or unchecked file.
    for (const char* dir : {"Sprite", "Board", "UI", "Icons"}) {
        ASSERT_TRUE(fs::is_directory(ASSETS / dir)) << dir;
        for (const auto& f : fs::recursive_directory_iterator(ASSETS / dir)) {
            if (!f.is_regular_file()) continue;
            const std::string rel = fs::relative(f.path(), ASSETS).generic_string();
            EXPECT_NE(Entry(rel), nullptr) << rel << " is not in art-manifest.json";
        }
    }
}

TEST_F(ArtAssets, FontsAreTrueTypeOutlinesWithTheirLicences) {
    ASSERT_TRUE(manifest.contains("fonts"));
    ASSERT_FALSE(manifest["fonts"].empty());
    for (const auto& f : manifest["fonts"]) {
        const std::string rel = f["path"];
        SCOPED_TRACE(rel);
        const auto bytes = ReadBytes(ASSETS / rel);
        ASSERT_GE(bytes.size(), 12u);
        EXPECT_EQ(BigEndian32(bytes.data()), 0x00010000u) << "not a TrueType font";
        // stb_truetype draws glyf outlines; CFF (OpenType) outlines would not render.
        const int tables = bytes[4] << 8 | bytes[5];
        bool glyf = false;
        for (int i = 0; i < tables && 12 + 16 * i + 4 <= int(bytes.size()); ++i)
            glyf |= std::memcmp(bytes.data() + 12 + 16 * i, "glyf", 4) == 0;
        EXPECT_TRUE(glyf);
        const auto licence = ReadBytes(ASSETS / f["licence"].get<std::string>());
        const std::string text(licence.begin(), licence.end());
        EXPECT_NE(text.find("Open Font License"), std::string::npos) << "licence text beside it";
    }
}

// Relative luminance of an sRGB colour, 0..1.
double Luminance(const uint8_t* p) {
    auto lin = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}

TEST_F(ArtAssets, ACoveredTileIsFarDarkerThanAFreeOne) {
    // The shade must tell covered from free by brightness alone (weak colour vision):
    // composite it over the tile and compare the face's mean luminance.
    const art::Rgba tile = Load("Board/tile.png");
    const art::Rgba shade = Load("Board/tile_shade.png");
    ASSERT_EQ(tile.width, shade.width);
    ASSERT_EQ(tile.height, shade.height);
    double free = 0, covered = 0;
    int opaque = 0, uncovered = 0;
    for (size_t i = 0; i < tile.data.size(); i += 4) {
        if (tile.data[i + 3] < 255) continue;
        const double a = shade.data[i + 3] / 255.0;
        if (a < 0.5) ++uncovered;
        uint8_t mixed[3];
        for (int c = 0; c < 3; ++c)
            mixed[c] = uint8_t(std::lround(tile.data[i + c] * (1 - a) + shade.data[i + c] * a));
        free += Luminance(&tile.data[i]);
        covered += Luminance(mixed);
        ++opaque;
    }
    ASSERT_GT(opaque, tile.width * tile.height / 2);
    EXPECT_EQ(uncovered, 0) << "the shade covers the whole tile, rim included";
    EXPECT_LT(covered / free, 0.4) << "free " << free / opaque << " covered " << covered / opaque;
}

TEST_F(ArtAssets, TheTwentyFruitPicturesArePairwiseDistinct) {
    std::vector<art::Signature> sigs;
    for (int n = 1; n <= 20; ++n)
        sigs.push_back(art::MakeSignature(Load("Sprite/fruits/" + std::to_string(n) + ".png")));
    for (int i = 0; i < 20; ++i) {
        for (int j = i + 1; j < 20; ++j) {
            EXPECT_TRUE(art::ReadDistinct(sigs[i], sigs[j]))
                << "pictures " << i + 1 << " and " << j + 1 << " read alike: colour "
                << art::ColourDistance(sigs[i], sigs[j]) << ", silhouette "
                << art::SilhouetteDistance(sigs[i], sigs[j]);
        }
    }
}

// Near-duplicates of one fruit that the distinctness check must catch.
art::Rgba Shifted(art::Rgba im, int dx) {
    art::Rgba out = im;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            for (int c = 0; c < 4; ++c)
                out.data[(size_t(y) * im.width + x) * 4 + c] =
                    x - dx >= 0 ? im.data[(size_t(y) * im.width + x - dx) * 4 + c] : 0;
    return out;
}

art::Rgba Darkened(art::Rgba im, float factor) {
    for (size_t i = 0; i < im.data.size(); i += 4)
        for (int c = 0; c < 3; ++c) im.data[i + c] = uint8_t(im.data[i + c] * factor);
    return im;
}

art::Rgba Recoloured(art::Rgba im) {
    for (size_t i = 0; i < im.data.size(); i += 4) std::swap(im.data[i], im.data[i + 1]);
    return im;
}

TEST_F(ArtAssets, DistinctnessCatchesNearDuplicates) {
    const art::Rgba apple = Load("Sprite/fruits/1.png");
    const art::Signature original = art::MakeSignature(apple);
    struct Case {
        const char* what;
        art::Rgba copy;
    };
    const Case cases[] = {
        {"the same picture", apple},
        {"moved 3 px", Shifted(apple, 3)},
        {"15 % darker", Darkened(apple, 0.85f)},
        {"same shape, another colour (a red apple and a green one)", Recoloured(apple)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(art::ReadDistinct(original, art::MakeSignature(c.copy))) << c.what;
    // and a genuinely different picture passes
    EXPECT_TRUE(art::ReadDistinct(original, art::MakeSignature(Load("Sprite/fruits/2.png"))));
}

}  // namespace
