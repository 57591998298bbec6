#include "RenderFixture.h"

#include "engine/core/Log.h"

using namespace engine;
using namespace rendertest;

TEST_F(RenderTest, SpritesOfOneAtlasPageMergeIntoOneDrawCall) {
    std::vector<std::string> paths;
    for (int i = 1; i <= 20; ++i) paths.push_back(Str("Sprite/fruits/", i));
    Resources::SetRoot(TILE_ASSETS_DIR);
    std::vector<SpriteHandle> fruits = Sprites::LoadMany(paths);
    for (size_t i = 0; i < fruits.size(); ++i) {
        ASSERT_FALSE(fruits[i]->Empty()) << paths[i];
        // Spread over layers and orders: sorting must not split a shared page.
        AddSprite(Str("fruit", i), i % 2 ? "Floor2" : "Floor1", int(20 - i),
                  {float(i % 5) - 2, float(i / 5) - 2, 0}, fruits[i]);
    }
    const FrameRecording& shot = Draw();
    EXPECT_EQ(shot.Items().size(), 20u);
    EXPECT_EQ(shot.Stats().drawCalls, 1);
    EXPECT_EQ(shot.Stats().triangles, 40);
}

TEST_F(RenderTest, InterleavedTexturesSplitBatchesOnlyWhereTheyAlternate) {
    SpriteHandle a = OwnTextureSprite("A"), b = OwnTextureSprite("B");
    // Draw order A B A B: every change of texture costs a draw call.
    for (int i = 0; i < 4; ++i) AddSprite(Str("s", i), "Default", i, {}, i % 2 ? b : a);
    EXPECT_EQ(Draw().Stats().drawCalls, 4);
    // Reordered to A A B B the same four sprites need two.
    for (auto* r : SpriteRenderer::ActiveRenderers())
        if (r->sprite == b) r->sortingOrder += 10;
    const FrameRecording& shot = Draw();
    EXPECT_EQ(shot.Stats().drawCalls, 2);
    EXPECT_EQ(shot.Find("s0")->batch, 0);
    EXPECT_EQ(shot.Find("s2")->batch, 0);
    EXPECT_EQ(shot.Find("s1")->batch, 1);
    EXPECT_EQ(shot.Find("s3")->batch, 1);
}

TEST_F(RenderTest, CanvasDrawsOverTheWorldInItsOwnOrderAndClipsSplitBatches) {
    AddSprite("world", "Move", 32000);
    SpriteHandle white = Sprites::White();
    Renderer::SetCanvasSource("ui", [&](DrawList& canvas) {
        DrawItem item;
        item.texture = white->GetTexture();
        item.sprite = white.get();
        item.label = "panel";
        canvas.BeginItem(item);
        canvas.AddRect({10, 10, 100, 50}, white->U0(), white->V0(), white->U1(), white->V1(),
                       PackColor(Color::White()));
        item.label = "clipped";
        item.clip = {true, 0, 0, 50, 50};
        canvas.BeginItem(item);
        canvas.AddRect({20, 20, 10, 10}, white->U0(), white->V0(), white->U1(), white->V1(),
                       PackColor(Color::White()));
    });
    const FrameRecording& shot = Draw();
    ASSERT_EQ(shot.Items().size(), 3u) << shot.Describe();
    EXPECT_EQ(shot.Items()[0].path, "world");
    EXPECT_EQ(shot.Items()[1].pass, DrawPass::Canvas);
    EXPECT_EQ(shot.Items()[1].label, "panel");
    EXPECT_EQ(shot.Items()[1].rect, (ScreenRect{10, 10, 100, 50}));
    // The world square and the panel share the atlas page; the clip opens a new call.
    EXPECT_EQ(shot.Stats().drawCalls, 2);
    Renderer::RemoveCanvasSource("ui");
    EXPECT_EQ(Draw().Items().size(), 1u);
}

TEST_F(RenderTest, HugeBatchesSplitAtTheIndexLimit) {
    SpriteHandle white = Sprites::White();
    const uint32_t quads = RenderFrame::MAX_BATCH_QUADS + 10;
    Renderer::SetCanvasSource("many", [&](DrawList& canvas) {
        DrawItem item;
        item.texture = white->GetTexture();
        canvas.BeginItem(item);
        for (uint32_t i = 0; i < quads; ++i)
            canvas.AddRect({0, 0, 1, 1}, 0, 0, 1, 1, PackColor(Color::White()));
    });
    Renderer::RenderNow();
    const RenderFrame& frame = Renderer::LastFrame();
    ASSERT_EQ(frame.batches.size(), 2u);
    EXPECT_EQ(frame.batches[0].quadCount, RenderFrame::MAX_BATCH_QUADS);
    EXPECT_EQ(frame.batches[1].quadCount, 10u);
    EXPECT_EQ(frame.batches[1].firstVertex, RenderFrame::MAX_BATCH_QUADS * 4);
}
