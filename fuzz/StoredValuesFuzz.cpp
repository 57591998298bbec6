// libFuzzer target: the stored values on arbitrary contents. Fills a memory store with what the
// bytes say (each of the game's keys absent, an integer or a text), then runs every typed
// getter and check of Config on it, loads the level-star list, and writes and reloads it once:
// whatever a damaged or hostile store holds, reading it must neither crash nor overflow, and a
// list the game writes must read back as written.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"
#include "game/data/Config.h"

namespace {

using game::Config;

const char* const KEYS[] = {"coin",
                            "sound",
                            "music",
                            "spin_lastTime",
                            "chest_countStar",
                            "levelStar",
                            "CURR_LEVEL",
                            "tut_1",
                            "tut_2",
                            "tut_3",
                            "tut_4",
                            "TUT_TOUCHSPIN_LEVEL5",
                            "UNDO",
                            "SUGGEST",
                            "SHUFFLE",
                            "rate",
                            "daily_freecoin",
                            "daily_videocoin",
                            "daily_videocoin_count",
                            "daily_freerevive"};

void Require(bool condition, const char* promise) {
    if (condition) return;
    std::fprintf(stderr, "stored values broke a promise: %s\n", promise);
    std::abort();
}

void ReadEverything() {
    Config::GetSound();
    Config::GetMusic();
    Config::currCoin = Config::GetCoin();
    Config::GetCurrLevel();
    Config::GetLevelStar();
    for (const auto& [level, stars] : Config::currDic_LevelStars) {
        Require(level >= 1 && stars >= 0 && stars <= 3, "loaded entries are levels with 0-3 stars");
        Config::LevelStar(level);
    }
    Config::GetCountStars();
    for (game::ITEMHELP_TYPE type :
         {game::ITEMHELP_TYPE::UNDO, game::ITEMHELP_TYPE::SUGGEST, game::ITEMHELP_TYPE::SHUFFLE})
        Config::GetCount_ItemHelp(type);
    const int64_t spin = Config::GetSpinLastTime();
    Config::CheckSpinAvaiable();
    // The spin button counts down from the stamp (the wait left, in seconds).
    Config::FormatTime(spin);
    Config::GetDaily_FreeCoin();
    Config::GetDaily_VideoCoin();
    Config::GetDaily_FreeRevive();
    Config::CheckDaily_FreeCoin();
    Config::CheckDaily_VideoCoin();
    Config::GetDaily_VideoCoin_Count();
    Config::GetChestCountStar();
    Config::GetRate();
    Config::GetTut_1_Finished();
    Config::GetTut_2_Finished();
    Config::GetTut_3_Finished();
    Config::GetTut_4_Finished();
    Config::GetTut_Finished(game::TUT::TUT_TOUCHSPIN_LEVEL5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    FuzzedDataProvider input(data, size);
    auto store = std::make_unique<engine::MemoryStore>();
    for (const char* key : KEYS) {
        switch (input.ConsumeIntegralInRange<int>(0, 2)) {
            case 1:
                store->SetInt(key, input.ConsumeIntegral<int>());
                break;
            case 2:
                store->SetString(key, input.ConsumeRandomLengthString(4096));
                break;
            default:
                break;
        }
    }
    // The rest of the bytes, when any, as the level-star list: the text most worth varying.
    if (input.remaining_bytes() > 0)
        store->SetString("levelStar", input.ConsumeRemainingBytesAsString());
    engine::Storage::Use(std::move(store));
    Config::ResetRunState();
    // A fixed clock, so a run repeats exactly.
    Config::SetClock(
        [] { return std::chrono::system_clock::time_point(std::chrono::hours(500000)); },
        [] { return game::LocalDate{.year = 2027, .month = 1, .day = 15}; });

    ReadEverything();

    // A win writes the list back whole; what it wrote reads back as the same entries.
    Config::SetLevelStar(7, 2);
    std::vector<std::pair<int, int>> written(Config::currDic_LevelStars.begin(),
                                             Config::currDic_LevelStars.end());
    Config::GetLevelStar();
    std::vector<std::pair<int, int>> reread(Config::currDic_LevelStars.begin(),
                                            Config::currDic_LevelStars.end());
    Require(written == reread, "the written list reads back as written");
    Require(Config::LevelStar(7) >= 2, "the win's stars are kept");

    engine::Storage::Use(nullptr);
    Config::ResetRunState();
    return 0;
}
