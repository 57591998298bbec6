// libFuzzer target: the move-code reader on arbitrary text, and on arbitrary bytes given a good
// checksum (an input that starts with 0xFF). Whatever a player pastes (any bytes,
// any length), reading must neither crash nor overflow nor take more than one pass; a code it
// accepts holds only progress a player can have, and writing that progress again gives a code
// that reads back to the same progress. Then the import itself runs on a memory store: a refused
// text leaves the store exactly as it was, an accepted one never lowers the level or a level's
// stars.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"
#include "game/data/Config.h"
#include "game/data/ProgressCode.h"

namespace {

using game::Config;
using game::ProgressCode;
using game::ProgressSnapshot;

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "progress code fuzz: %s\n", what);
    std::abort();
}

std::map<int, int> StarsOf(const ProgressSnapshot& p) {
    return {p.levelStars.begin(), p.levelStars.end()};
}

bool Possible(const ProgressSnapshot& p) {
    if (p.currLevel < 1 || p.currLevel > Config::MAX_LEVEL + 1) return false;
    if (p.coin < 0 || p.coin > ProgressCode::MAX_COIN) return false;
    for (int n : {p.countUndo, p.countSuggest, p.countShuffle})
        if (n < 0 || n > ProgressCode::MAX_BOOSTER) return false;
    if (p.chestStars < 0 || p.chestStars > Config::CHEST_STAR_MAX) return false;
    for (const auto& [level, stars] : p.levelStars)
        if (level < 1 || level > Config::MAX_LEVEL || stars < 1 || stars > 3) return false;
    return true;
}

void CheckRoundTrip(const ProgressSnapshot& p) {
    const game::ProgressCodeReading again = ProgressCode::Read(ProgressCode::Encode(p));
    Check(again.progress.has_value(), "a code written from accepted progress is refused");
    const ProgressSnapshot& q = *again.progress;
    Check(q.currLevel == p.currLevel && q.coin == p.coin && q.countUndo == p.countUndo &&
              q.countSuggest == p.countSuggest && q.countShuffle == p.countShuffle &&
              q.chestStars == p.chestStars && q.sound == p.sound && q.music == p.music &&
              q.tutNextLevel == p.tutNextLevel && q.tutTouchSpin == p.tutTouchSpin &&
              StarsOf(q) == StarsOf(p),
          "progress written and read again differs");
    for (int i = 0; i < 4; ++i) Check(q.tut[i] == p.tut[i], "a tutorial flag changed");
}

// The import over a store with some progress of its own.
void CheckImport(std::string_view text, bool accepted) {
    auto memory = std::make_unique<engine::MemoryStore>();
    engine::MemoryStore* store = memory.get();
    engine::Storage::Use(std::move(memory));
    Config::ResetRunState();
    Config::SetCurrLevel(40);
    Config::SetLevelStar(3, 2);
    Config::SetLevelStar(39, 3);
    const auto before = store->Entries();
    const bool imported = ProgressCode::ImportText(text).empty();
    Check(imported == accepted, "the import and the reader disagree");
    if (!imported) {
        Check(store->Entries() == before, "a refused code changed the store");
    } else {
        Check(store->GetInt(Config::CURR_LEVEL, 0) >= 40, "the import lowered the level");
        Config::GetLevelStar();
        Check(Config::LevelStar(3) >= 2 && Config::LevelStar(39) == 3,
              "the import lowered a level's stars");
    }
    engine::Storage::Use(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    // An input that starts with 0xFF is a code's body: it is given its checksum, so the fields'
    // reader sees bytes no pasted text would bring past the checksum by chance.
    std::string wrapped;
    if (size > 0 && data[0] == 0xFF)
        wrapped = ProgressCode::Wrap(std::vector<uint8_t>(data + 1, data + size));
    const std::string_view text = size > 0 && data[0] == 0xFF
                                      ? std::string_view(wrapped)
                                      : std::string_view(reinterpret_cast<const char*>(data), size);
    const game::ProgressCodeReading reading = ProgressCode::Read(text);
    Check(reading.progress.has_value() != !reading.error.empty(),
          "a reading is either progress or a reason");
    if (reading.progress) {
        Check(Possible(*reading.progress), "an accepted code holds impossible progress");
        CheckRoundTrip(*reading.progress);
    }
    CheckImport(text, reading.progress.has_value());
    return 0;
}
