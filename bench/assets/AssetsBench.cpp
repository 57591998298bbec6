// How long loading content takes: a level from its file to floors and settings (what the play
// screen does once per level), and a picture sprite through the PNG decoder.
#include <benchmark/benchmark.h>

#include "engine/assets/Resources.h"
#include "engine/assets/TiledMap.h"
#include "engine/core/Log.h"
#include "game/board/LevelFile.h"

namespace {

// Reading level n by its asset path, settings and checks included; the largest levels sit at
// the end of the ramp.
void BM_LoadLevel(benchmark::State& state) {
    engine::Resources::SetRoot(TILE_ASSETS_DIR);
    engine::LogCapture quiet;
    int number = int(state.range(0));
    for (auto _ : state) {
        std::optional<game::LevelData> level = game::LoadLevel(number);
        benchmark::DoNotOptimize(level);
    }
}
BENCHMARK(BM_LoadLevel)->Arg(1)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Parsing the map text alone (no file access).
void BM_ParseTiledMap(benchmark::State& state) {
    engine::Resources::SetRoot(TILE_ASSETS_DIR);
    std::string text = engine::Resources::LoadText("NewLevel/Level1000.tmj");
    for (auto _ : state) {
        std::optional<engine::TiledMap> map = engine::ParseTiledMapText(text, "Level1000");
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseTiledMap)->Unit(benchmark::kMicrosecond);

// Decoding a 256 x 256 RGBA PNG, the size of a picture sprite.
void BM_DecodePng(benchmark::State& state) {
    engine::ImageData image{256, 256, std::vector<uint8_t>(256 * 256 * 4)};
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = uint8_t((i * 31) ^ (i >> 9));
    std::vector<uint8_t> png = engine::EncodePng(image);
    for (auto _ : state) {
        engine::ImageData decoded = engine::DecodeImage(png, "bench");
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMicrosecond);

}  // namespace
