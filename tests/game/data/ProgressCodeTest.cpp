/*
 * Checks the text code that carries a player's progress from one device to another, from encoding
 * to reading, merging and storing. The format tests work on snapshots alone: they encode one,
 * alter the text, and expect either the same progress back or an error with a given phrase. The
 * merge test gives two snapshots to PlanImport and looks at the resulting plan, without a store.
 * The last two tests run the whole path through an in-memory store and Config's static run state,
 * which the fixture resets around each test because both outlive a single test body.
 */
#include "game/data/ProgressCode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"
#include "game/data/Config.h"

using game::Config;
using game::ITEMHELP_TYPE;
using game::LevelStarMap;
using game::ProgressCode;
using game::ProgressSnapshot;

namespace {

// Sets the pairs in the order written, which matters because the merge test compares entries in
// stored order and not sorted by level.
LevelStarMap Stars(std::initializer_list<std::pair<int, int>> entries) {
    LevelStarMap map;
    for (const auto& [level, stars] : entries) map.Set(level, stars);
    return map;
}

// Keeps the map's own iteration order, so comparing the result also checks the order of levels,
// which ExpectSameProgress ignores.
std::vector<std::pair<int, int>> Entries(const LevelStarMap& map) {
    return {map.begin(), map.end()};
}

// A player well into the game: some stars, boosters, a half-full chest, tutorials done.
ProgressSnapshot MidGamePlayer() {
    ProgressSnapshot p;
    p.currLevel = 41;
    // Level 4 and levels 6 to 39 have no entry, so a round trip of this player also covers gaps
    // between starred levels.
    p.levelStars = Stars({{1, 3}, {2, 2}, {3, 3}, {5, 1}, {40, 3}});
    p.coin = 1275;
    p.countUndo = 7;
    p.countSuggest = 0;
    p.countShuffle = 12;
    p.chestStars = 9;
    p.tut[0] = p.tut[1] = p.tut[2] = p.tut[3] = true;
    p.tutTouchSpin = true;
    p.sound = false;
    p.music = true;
    return p;
}

// A player at the last level with stars on all 1000 levels: `spread` of them vary.
ProgressSnapshot LastLevelPlayer(int spread, unsigned seed) {
    ProgressSnapshot p = MidGamePlayer();
    // One past the last level is a valid position: it stands for a player who has finished them
    // all, and Read has to accept it.
    p.currLevel = Config::MAX_LEVEL + 1;
    p.levelStars.Clear();
    std::mt19937 random(seed);
    // The first draw decides whether a level varies, and only then does a second draw pick 1 to 3
    // stars. Spread 0 therefore gives 3 stars everywhere and spread 100 draws for each level,
    // though a draw can still come out as 3. The fixed seed repeats the same stars on each run,
    // which keeps the length limits below meaningful.
    for (int level = 1; level <= Config::MAX_LEVEL; ++level)
        p.levelStars.Set(level, int(random() % 100) < spread ? 1 + int(random() % 3) : 3);
    p.coin = 987654;
    return p;
}

// Uses EXPECT throughout, so one run reports each field that differs instead of stopping at the
// first.
void ExpectSameProgress(const ProgressSnapshot& a, const ProgressSnapshot& b) {
    EXPECT_EQ(a.currLevel, b.currLevel);
    // The code lists stars by level; compare as level -> stars.
    std::map<int, int> starsA(a.levelStars.begin(), a.levelStars.end());
    std::map<int, int> starsB(b.levelStars.begin(), b.levelStars.end());
    EXPECT_EQ(starsA, starsB);
    EXPECT_EQ(a.coin, b.coin);
    EXPECT_EQ(a.countUndo, b.countUndo);
    EXPECT_EQ(a.countSuggest, b.countSuggest);
    EXPECT_EQ(a.countShuffle, b.countShuffle);
    EXPECT_EQ(a.chestStars, b.chestStars);
    // The index counts from 0 but the label from 1, so a failure at tut[0] is reported as tut_1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.tut[i], b.tut[i]) << "tut_" << i + 1;
    EXPECT_EQ(a.tutNextLevel, b.tutNextLevel);
    EXPECT_EQ(a.tutTouchSpin, b.tutTouchSpin);
    EXPECT_EQ(a.sound, b.sound);
    EXPECT_EQ(a.music, b.music);
}

TEST(ProgressCodeFormat, EveryKindOfPlayerComesBackWholeInLettersAndDigits) {
    struct Case {
        const char* name;
        ProgressSnapshot progress;
        // An upper bound on the whole code, prefix included. The more the stars vary, the more
        // room the code is given: 240 characters with all threes, 440 when all are drawn at
        // random.
        size_t maxLength;
    };
    const Case cases[] = {
        {"fresh install", ProgressSnapshot{}, 40},
        {"mid game", MidGamePlayer(), 60},
        {"level 1000, all three stars", LastLevelPlayer(0, 1), 240},
        {"level 1000, a fifth vary", LastLevelPlayer(20, 2), 330},
        {"level 1000, all vary", LastLevelPlayer(100, 3), 440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = ProgressCode::Encode(c.progress);
        std::cout << c.name << ": " << code.size() << " characters\n";
        EXPECT_LE(code.size(), c.maxLength);
        ASSERT_TRUE(code.starts_with("TO"));
        for (char ch : code) EXPECT_TRUE(std::isdigit(ch) || std::isupper(ch)) << ch;
        game::ProgressCodeReading back = ProgressCode::Read(code);
        // Has to be an ASSERT, as the next line dereferences the optional. A failure here ends the
        // test, so later cases are not run.
        ASSERT_TRUE(back.progress) << back.error;
        ExpectSameProgress(*back.progress, c.progress);
    }
}

TEST(ProgressCodeFormat, ReadsWhatCopyingThroughChatAndMailDoesToACode) {
    const ProgressSnapshot player = MidGamePlayer();
    const std::string code = ProgressCode::Encode(player);
    std::string lower;
    for (char c : code) lower += char(std::tolower(c));
    std::string wrapped;  // grouped, wrapped at 20 with a mail program's line ends
    for (size_t i = 0; i < code.size(); ++i) {
        // With i = 5, 10 and 15 a dash goes in, and with i = 20 a line break takes its place. The
        // i > 0 check keeps a separator from landing in front of the prefix.
        if (i > 0 && i % 5 == 0) wrapped += i % 20 == 0 ? "\r\n" : "-";
        wrapped += code[i];
    }
    std::string misread = code;  // 0 and 1 read as the letters they look like
    // Starts after the two prefix letters, so only the part that carries data is misread.
    for (size_t i = 2; i < misread.size(); ++i) {
        if (misread[i] == '0') misread[i] = 'O';
        if (misread[i] == '1') misread[i] = 'l';
    }
    const std::string forms[] = {
        lower,
        wrapped,
        misread,
        "  " + code + "\n",
        "https://example.org/tile-orchard/#progress=" + code,
        "#seed=4&progress=" + code + "&x=1",
    };
    for (const std::string& form : forms) {
        SCOPED_TRACE(form);
        game::ProgressCodeReading back = ProgressCode::Read(form);
        ASSERT_TRUE(back.progress) << back.error;
        ExpectSameProgress(*back.progress, player);
    }
}

TEST(ProgressCodeFormat, RefusesWhatIsNotAGoodCodeWithASentenceThatSaysWhy) {
    const std::string code = ProgressCode::Encode(MidGamePlayer());
    ProgressSnapshot level5000 = MidGamePlayer();
    level5000.currLevel = 5000;
    ProgressSnapshot negativeCoins = MidGamePlayer();
    negativeCoins.coin = -20;
    ProgressSnapshot overfullChest = MidGamePlayer();
    overfullChest.chestStars = Config::CHEST_STAR_MAX + 1;
    ProgressSnapshot negativeBoosters = MidGamePlayer();
    negativeBoosters.countShuffle = -1;
    std::string flipped = code;
    // Picks B when the character is already A, so the text is sure to differ from the good code.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    std::string swapped = code;
    std::swap(swapped[6], swapped[7]);
    // Swapping two equal characters changes nothing, so a second pair is tried when the first swap
    // left the code as it was.
    if (swapped == code) std::swap(swapped[8], swapped[12]);
    std::string binary = "TO";
    // 37 shares no factor with 256, so the first 256 steps already produce each byte value once,
    // including NUL and bytes above 127.
    for (int i = 0; i < 300; ++i) binary += char(i * 37);
    struct Case {
        std::string text;
        // Only a part of the expected error, so the wording around it can change without breaking
        // the test.
        std::string says;
    };
    // The order of Read's checks shows in the expected phrases. The last four Encode calls write
    // impossible values without complaint, and Read refuses them by naming the value, not by
    // calling the code mistyped. A chest limit of 15 gives the 16 expected here. The letter U is
    // refused outright, while O and l are accepted as lookalikes in the test above.
    const Case cases[] = {
        {"", "no code"},
        {" \n\t ", "no code"},
        {std::string(ProgressCode::MAX_TEXT_LENGTH + 1, 'A'), "too long"},
        {"hello there", "not a Tile Orchard move code"},
        {"TOM", "mistyped or cut short"},
        {code.substr(0, code.size() - 1), "mistyped or cut short"},
        {code.substr(0, code.size() / 2), "mistyped or cut short"},
        {code + "A", "mistyped or cut short"},
        {code + "0", "mistyped or cut short"},
        {flipped, "mistyped or cut short"},
        {swapped, "mistyped or cut short"},
        {binary, "character no move code has"},
        {code.substr(0, 9) + "U" + code.substr(9), "character no move code has (\"U\")"},
        {ProgressCode::Encode(MidGamePlayer(), ProgressCode::VERSION + 1), "newer version"},
        {ProgressCode::Encode(MidGamePlayer(), 0), "damaged"},
        {ProgressCode::Encode(level5000), "(level 5000)"},
        {ProgressCode::Encode(negativeCoins), "(coins -20)"},
        {ProgressCode::Encode(overfullChest), "(chest stars 16)"},
        {ProgressCode::Encode(negativeBoosters), "(boosters -1)"},
        {"#progress=", "no code"},
    };
    for (const Case& c : cases) {
        // Cuts the trace to 60 characters, since the overlong and binary texts would flood a
        // failure report.
        SCOPED_TRACE(c.text.substr(0, 60));
        game::ProgressCodeReading reading = ProgressCode::Read(c.text);
        EXPECT_FALSE(reading.progress);
        EXPECT_NE(reading.error.find(c.says), std::string::npos) << reading.error;
    }
}

TEST(ProgressCodeFormat, EverySingleMistypedCharacterIsCaught) {
    const std::string code = ProgressCode::Encode(LastLevelPlayer(30, 9));
    // The 32 characters leave out I, L, O and U.
    const std::string_view alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (size_t i = 2; i < code.size(); ++i) {
        std::string typo = code;
        // The shift 1 + i % 31 runs from 1 to 31 and never reaches a full turn of 32, so the new
        // character always differs from the old. At position 2 the shift is 3 and a 0 becomes a 3;
        // at position 31 it is back to 1. Each position gets one substitute, not all 31.
        typo[i] = alphabet[(alphabet.find(code[i]) + 1 + i % 31) % 32];
        EXPECT_FALSE(ProgressCode::Read(typo).progress) << "position " << i;
    }
}

TEST(ProgressCodeLink, FindsTheCodeAmongTheFragmentsPairs) {
    // The leading # is optional, the key must match as a whole, and a missing key gives an empty
    // string. TOABC comes back as it stands, so finding a code does not validate it.
    EXPECT_EQ(ProgressCode::CodeOfLink("#progress=TOABC"), "TOABC");
    EXPECT_EQ(ProgressCode::CodeOfLink("progress=TOABC"), "TOABC");
    EXPECT_EQ(ProgressCode::CodeOfLink("#a=1&progress=TOABC&b=2"), "TOABC");
    EXPECT_EQ(ProgressCode::CodeOfLink("#notprogress=TOABC"), "");
    EXPECT_EQ(ProgressCode::CodeOfLink("#a=1"), "");
    EXPECT_EQ(ProgressCode::CodeOfLink(""), "");
}

// The merge of a code into the progress on this device.
TEST(ProgressCodeMerge, NeverLowersLevelsOrStarsAndTakesTheRestFromTheCode) {
    struct Case {
        const char* name;
        int currentLevel, codeLevel, afterLevel;
        LevelStarMap currentStars, codeStars;
        std::vector<std::pair<int, int>> afterStars;  // in the stored order
        // Counts levels that gained stars, new ones included. In the third case level 3 rises from
        // 1 to 3 and level 9 is new, which makes 2, while level 2 keeps its better 3 and doesn't
        // count.
        int improved;
    };
    const Case cases[] = {
        {"the code is further on",
         5,
         30,
         30,
         Stars({{1, 2}}),
         Stars({{1, 3}, {2, 1}}),
         {{1, 3}, {2, 1}},
         2},
        {"this device is further on",
         30,
         5,
         30,
         Stars({{1, 3}, {7, 2}}),
         Stars({{1, 1}}),
         {{1, 3}, {7, 2}},
         0},
        {"each side better somewhere",
         12,
         12,
         12,
         Stars({{3, 1}, {2, 3}}),
         Stars({{2, 1}, {3, 3}, {9, 2}}),
         {{3, 3}, {2, 3}, {9, 2}},
         2},
        {"a fresh device takes it all",
         1,
         1001,
         1001,
         Stars({}),
         Stars({{1000, 3}}),
         {{1000, 3}},
         1},
        {"an empty code keeps this device's", 8, 1, 8, Stars({{4, 2}}), Stars({}), {{4, 2}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This player has sound off and music on, the reverse of the code below, so the checks on
        // the switches can tell which side won.
        ProgressSnapshot current = MidGamePlayer();
        current.currLevel = c.currentLevel;
        current.levelStars = c.currentStars;
        current.tut[0] = true;
        // Tutorial 3 is open here and finished in the code, so it can only end up finished if the
        // merge joins both sides.
        current.tut[2] = false;
        current.tutNextLevel = true;
        ProgressSnapshot code;
        code.currLevel = c.codeLevel;
        code.levelStars = c.codeStars;
        code.coin = 40;
        code.countUndo = 1;
        code.countSuggest = 2;
        code.countShuffle = 0;
        code.chestStars = 14;
        code.tut[2] = true;
        code.sound = true;
        code.music = false;
        game::ProgressImportPlan plan = ProgressCode::PlanImport(current, code);
        EXPECT_EQ(plan.after.currLevel, c.afterLevel);
        EXPECT_EQ(Entries(plan.after.levelStars), c.afterStars);
        EXPECT_EQ(plan.levelsImproved, c.improved);
        // The player is moving: coins, boosters, chest and switches are the code's.
        EXPECT_EQ(plan.after.coin, 40);
        EXPECT_EQ(plan.after.countUndo, 1);
        EXPECT_EQ(plan.after.countSuggest, 2);
        EXPECT_EQ(plan.after.countShuffle, 0);
        EXPECT_EQ(plan.after.chestStars, 14);
        EXPECT_TRUE(plan.after.sound);
        EXPECT_FALSE(plan.after.music);
        // A tutorial finished on either side stays finished.
        EXPECT_TRUE(plan.after.tut[0]);
        EXPECT_TRUE(plan.after.tut[2]);
        EXPECT_TRUE(plan.after.tutNextLevel);
        EXPECT_TRUE(plan.after.tutTouchSpin);
        // The plan must also carry the untouched starting state, so merging may not write into it.
        ExpectSameProgress(plan.before, current);
    }
}

// Importing through the store the game reads.
class ProgressCodeStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto memory = std::make_unique<engine::MemoryStore>();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty.
        // Storage owns the store from then on.
        store = memory.get();
        engine::Storage::Use(std::move(memory));
        Config::ResetRunState();
    }
    void TearDown() override {
        Config::ResetRunState();
        engine::Storage::Use(nullptr);
    }
    // Not owned. It points to the store of the latest SetUp call, so a second call within a test
    // redirects it.
    engine::MemoryStore* store = nullptr;
};

TEST_F(ProgressCodeStoreTest, ACodeFromTheStoreImportsIntoAnotherStoreAndTheGameSeesIt) {
    Config::SetCurrLevel(23);
    Config::SetLevelStar(1, 3);
    Config::SetLevelStar(22, 2);
    Config::SetCoin(640);
    Config::SetCount_ItemHelp(ITEMHELP_TYPE::SUGGEST, 9);
    Config::SetChestCountStar(6);
    Config::SetTut_1_Finished();
    Config::SetTut_Finished(game::TUT::TUT_TOUCHSPIN_LEVEL5);
    Config::SetMusic(false);
    // Held as a plain string, so it outlives the store it was made from when SetUp installs a new
    // one.
    const std::string code = ProgressCode::EncodeStored();

    SetUp();  // another device, where the player got to level 3 with a better level 1
    Config::SetCurrLevel(3);
    Config::SetLevelStar(2, 3);
    Config::SetTut_2_Finished();
    // A value the import can't deliver, so it stays visible if the listener is never called.
    int coinSeen = -1;
    Config::OnChangeCoin.AddListener([&](int coins) { coinSeen = coins; });
    // An empty string means success; otherwise the text is the error, which gtest prints.
    ASSERT_EQ(ProgressCode::ImportText(code), "");

    EXPECT_EQ(store->GetInt(Config::CURR_LEVEL, 0), 23);
    // Level 2 comes first because this device had already stored it; levels 1 and 22 are added
    // behind it from the code.
    EXPECT_EQ(store->GetString(Config::LEVELSTAR, ""), R"(["2_3","1_3","22_2"])");
    EXPECT_EQ(store->GetInt(Config::COIN, 0), 640);
    EXPECT_EQ(store->GetInt("SUGGEST", 0), 9);
    EXPECT_EQ(store->GetInt("UNDO", 0), 3);  // the default the other device read
    EXPECT_EQ(store->GetInt(Config::CHEST_COUNTSTAR, 0), 6);
    EXPECT_EQ(store->GetInt(Config::TUT_1, 0), 1);
    EXPECT_EQ(store->GetInt(Config::TUT_2, 0), 1);
    // Finished on neither side, so the import must leave the key out altogether and not write a 0.
    EXPECT_FALSE(store->HasKey(Config::TUT_3));
    EXPECT_EQ(store->GetInt("TUT_TOUCHSPIN_LEVEL5", 0), 1);
    // The fallback is 1 here, unlike the checks above, so a key that was never written would fail
    // instead of passing as 0.
    EXPECT_EQ(store->GetInt(Config::MUSIC, 1), 0);
    // The run state follows at once.
    EXPECT_EQ(Config::currLevel, 23);
    EXPECT_EQ(Config::currCoin, 640);
    EXPECT_EQ(coinSeen, 640);
    EXPECT_EQ(Config::LevelStar(22), 2);
    EXPECT_FALSE(Config::isMusic);
}

TEST_F(ProgressCodeStoreTest, ARefusedCodeChangesNothing) {
    Config::SetCurrLevel(9);
    Config::SetLevelStar(4, 2);
    Config::SetCoin(333);
    // A copy of the whole store, so the comparison below also notices added or removed keys, not
    // just changed values.
    const auto before = store->Entries();
    ProgressSnapshot impossible = MidGamePlayer();
    impossible.coin = -5;
    for (const std::string& text :
         {std::string(), std::string("TO123"), ProgressCode::Encode(impossible),
          ProgressCode::Encode(MidGamePlayer(), 7)}) {
        EXPECT_NE(ProgressCode::ImportText(text), "");
        EXPECT_EQ(store->Entries(), before);
        // The run state is held apart from the store, so it needs its own check that a refused
        // import left it alone.
        EXPECT_EQ(Config::currLevel, 9);
        EXPECT_EQ(Config::currCoin, 333);
    }
}

}  // namespace
