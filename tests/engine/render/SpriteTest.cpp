#include "RenderFixture.h"

#include "engine/core/Log.h"

using namespace engine;
using namespace rendertest;

TEST_F(RenderTest, MissingSpriteLogsOnceAndDrawsNothing) {
    Resources::SetRoot(TILE_ASSETS_DIR);
    LogCapture log;
    SpriteHandle missing = Sprites::Load("Sprite/none/99");
    SpriteHandle again = Sprites::Load("Sprite/none/99");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->Empty());
    EXPECT_EQ(missing->Name(), "Sprite/none/99");
    EXPECT_EQ(missing, again);
    EXPECT_EQ(log.Count("Sprite/none/99"), 1) << ::testing::PrintToString(log.Lines());

    AddSprite("ghost", "Default", 0, {}, missing);
    AddSprite("nothing", "Default", 0)->sprite = nullptr;
    AddSprite("real", "Default", 0);
    Step();
    const FrameRecording& shot = Renderer::Recording()->Last();
    EXPECT_EQ(shot.Paths(), std::vector<std::string>{"real"});
    EXPECT_FALSE(SpriteRenderer::ActiveRenderers().empty());
    EXPECT_EQ(SceneManager::GetActiveScene()
                  .Find("ghost")
                  ->GetComponent<SpriteRenderer>()
                  ->ScreenBounds(),
              std::nullopt);
}

TEST(AtlasTest, PicturesArePremultipliedAndGetACopiedEdge) {
    ImageData image = SolidImage(3, 2, 255, 100, 0, 128);
    image.rgba[0] = 10;  // top-left pixel's red differs from the rest
    image.rgba[3] = 255;
    AtlasRegion region = Atlas::Add(image, "edge");
    ASSERT_FALSE(region.Empty());
    const Texture& t = *region.texture;
    auto pixel = [&](int x, int y) {
        const uint8_t* p = t.Pixels() + (size_t(y) * t.Width() + x) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    PixelRect r = region.rect;
    EXPECT_EQ(pixel(r.x + 1, r.y), (std::vector<int>{128, 50, 0, 128}));  // 255 * 128 / 255
    EXPECT_EQ(pixel(r.x, r.y), (std::vector<int>{10, 100, 0, 255}));
    // The gutter repeats the edge: left of, above and diagonal to the first pixel.
    EXPECT_EQ(pixel(r.x - 1, r.y), pixel(r.x, r.y));
    EXPECT_EQ(pixel(r.x, r.y - 1), pixel(r.x, r.y));
    EXPECT_EQ(pixel(r.x - 1, r.y - 1), pixel(r.x, r.y));
    EXPECT_EQ(pixel(r.x + r.width, r.y + r.height), pixel(r.x + r.width - 1, r.y + r.height - 1));
}

TEST(AtlasTest, PackingFillsPagesWithoutOverlapAndOversizedPicturesGetTheirOwn) {
    Atlas::Clear();
    std::vector<ImageData> images;
    for (int i = 0; i < 300; ++i) images.push_back(SolidImage(60 + i % 70, 40 + i % 90, 1, 1, 1));
    std::vector<const ImageData*> pointers;
    for (auto& image : images) pointers.push_back(&image);
    std::vector<AtlasRegion> regions = Atlas::AddMany(pointers, "many");
    ASSERT_EQ(regions.size(), images.size());
    for (size_t i = 0; i < regions.size(); ++i) {
        ASSERT_FALSE(regions[i].Empty());
        EXPECT_EQ(regions[i].rect.width, images[i].width);
        for (size_t j = 0; j < i; ++j) {
            if (regions[i].texture != regions[j].texture) continue;
            const PixelRect a = regions[i].rect, b = regions[j].rect;
            bool apart = a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x ||
                         a.y + a.height + 2 <= b.y || b.y + b.height + 2 <= a.y;
            ASSERT_TRUE(apart) << i << " and " << j << " touch (gutters included)";
        }
    }
    EXPECT_LE(Atlas::Pages().size(), 2u);  // about 1.7 million pixels: one page, maybe two
    AtlasRegion huge = Atlas::Add(SolidImage(Atlas::PAGE_PIXELS + 1, 8, 1, 1, 1), "wide");
    EXPECT_EQ(huge.texture->Width(), Atlas::PAGE_PIXELS + 1);
    EXPECT_EQ(huge.rect, (PixelRect{0, 0, Atlas::PAGE_PIXELS + 1, 8}));
}

TEST(TextureTest, ChangedRowsAreReportedForUpload) {
    Texture t(16, 16, "t");
    EXPECT_EQ(t.DirtyBegin(), 0);
    EXPECT_EQ(t.DirtyEnd(), 16);
    t.MarkUploaded();
    EXPECT_EQ(t.DirtyBegin(), t.DirtyEnd());
    t.WriteImage(2, 5, SolidImage(3, 3, 1, 1, 1));
    t.WriteImage(0, 12, SolidImage(20, 10, 1, 1, 1));  // clipped at the bottom and right
    EXPECT_EQ(t.DirtyBegin(), 5);
    EXPECT_EQ(t.DirtyEnd(), 16);
}
