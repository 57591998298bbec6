// The move code: the player's progress as a short text that carries it to another device (a
// phone, a browser, the desktop) with no server in between. The player copies it, sends it to
// themselves through a chat app or an e-mail, and enters it on the other device.
//
// What it holds (ProgressSnapshot): the highest level unlocked, the best stars of every level,
// the coins, the three booster counts, the star chest's stars, the finished tutorials and the
// one-shot steps, the sound and music switches. Not the daily gifts' stamps, the spin's time or
// the rate flag: those belong to the device and its day.
//
// The text. "TO" (for Tile Orchard) and then the bytes below in base 32 with Crockford's
// alphabet (0-9 and A-Z without I, L, O, U): letters and digits only, so nothing a chat app or
// a mail program rewrites (no underscores that turn into italics, no dashes a line break
// splits at, no characters a link would escape). Reading is forgiving in what copying does to
// a text: case, spaces, line breaks and dashes are ignored, and O, I and L read as 0, 1 and 1.
//
// The bytes: the format version (one byte, VERSION), the fields of that version as a bit
// stream, and a CRC-32 of everything before it (four bytes, big-endian), so a mistyped,
// shortened or lengthened code is refused. Version 1's fields, most significant bit first:
// the level, the coins, the undo, hint and shuffle counts and the chest's stars as variable-
// length numbers (zigzag, groups of 7 bits with a continuation bit: negative values can be
// written, so a damaged store shows as a refused code instead of a silently changed one);
// eight switches (tut_1...tut_4, the two one-shot steps, sound, music); the highest level
// with stars, N; then the stars of levels 1...N, either two bits each or, when shorter, one bit
// for the commonest count and three bits for the others (a flag bit and two bits tell which).
// The bits are padded with zeros to a whole byte. A player at level 1000 with stars on every
// level needs at most 432 characters (two bits a level), and about 220 when most levels have
// the same stars.
//
// Bounded work: a text longer than MAX_TEXT_LENGTH is refused before anything else; reading
// the rest takes one pass.
//
// Merging (PlanImport). The player is moving, so the coins, the boosters and the chest come
// from the code and the switches too; the levels merge as two browser tabs do: the level
// unlocked and each level's stars are never lowered, and a tutorial once finished stays
// finished. The import is one batch of the store (KeyValueStore::SetAll): a kill in the middle
// keeps all of it or none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/LevelStarMap.h"

namespace game {

// Everything a move code carries.
struct ProgressSnapshot {
    // The highest level unlocked ("CURR_LEVEL"), 1 ... MAX_LEVEL + 1.
    int currLevel = 1;
    // Best stars per level (0 ... 3), in the store's order.
    LevelStarMap levelStars;
    int coin = 0;
    int countUndo = 0;
    int countSuggest = 0;
    int countShuffle = 0;
    // The star chest's stars, 0 ... CHEST_STAR_MAX.
    int chestStars = 0;
    // "tut_1" ... "tut_4" finished.
    bool tut[4] = {false, false, false, false};
    // The one-shot steps TUT_NEXTLEVEL_LEVEL1 and TUT_TOUCHSPIN_LEVEL5 done.
    bool tutNextLevel = false;
    bool tutTouchSpin = false;
    bool sound = true;
    bool music = true;

    // The sum of the stars of every level.
    int CountStars() const;
};

// What reading a code gave: the progress, or why it was refused (a sentence for the player).
struct ProgressCodeReading {
    std::optional<ProgressSnapshot> progress;
    std::string error;
};

// What an import will do: the progress now, the progress after, and how many levels gain
// stars (for the confirmation).
struct ProgressImportPlan {
    ProgressSnapshot before;
    ProgressSnapshot after;
    int levelsImproved = 0;
};

class ProgressCode {
  public:
    ProgressCode() = delete;

    // The format version this build writes; codes of a later version are refused.
    static constexpr int VERSION = 1;
    // What every code starts with.
    static constexpr const char* PREFIX = "TO";
    // Longest text the reader looks at (separators and line breaks included).
    static constexpr size_t MAX_TEXT_LENGTH = 4096;
    // Highest coin balance and booster count a code may carry; more is not a player's.
    static constexpr int MAX_COIN = 1'000'000'000;
    static constexpr int MAX_BOOSTER = 1'000'000;
    // The address fragment's key: a link ".../#progress=CODE" offers the import.
    static constexpr const char* LINK_KEY = "progress";

    // The code of `progress`. `version` only changes the version byte (the fields stay this
    // version's): tests make a code of a later version with it.
    static std::string Encode(const ProgressSnapshot& progress, int version = VERSION);
    // The text of raw bytes (the version byte and the fields) with the checksum added: what
    // Encode ends with, and how a fuzzer reaches the field reader past the checksum.
    static std::string Wrap(const std::vector<uint8_t>& body);
    // Reads a code as a player pasted it; refuses anything malformed, of a later version or
    // with impossible values (a level above MAX_LEVEL + 1, negative coins) with a sentence.
    static ProgressCodeReading Read(std::string_view text);

    // The progress in the current store (engine::Storage), as the game would read it now;
    // the level stars are merged with those in memory (Config::currDic_LevelStars).
    static ProgressSnapshot ReadStored();
    // The code of the progress in the current store.
    static std::string EncodeStored() { return Encode(ReadStored()); }
    // What importing `incoming` over `current` gives (see the merge rules above).
    static ProgressImportPlan PlanImport(const ProgressSnapshot& current,
                                         const ProgressSnapshot& incoming);
    // What an import changes, one line each for the level, the stars and the coins
    // ("Level: 3 to 23", "Stars: 8, as now", "Coins: 100 to 640"), for the confirmation.
    static std::vector<std::string> DescribeChanges(const ProgressImportPlan& plan);
    // Stores `progress` in one batch and reloads the run state from it (Config: switches,
    // coins with OnChangeCoin, level, stars).
    static void Store(const ProgressSnapshot& progress);
    // Reads `text` and imports it over the stored progress; the error sentence, or empty on
    // success. A refused code changes nothing.
    static std::string ImportText(std::string_view text);

    // The code in an address fragment "progress=CODE" (or "#progress=CODE", among other
    // "&"-separated pairs); empty when it holds none.
    static std::string CodeOfLink(std::string_view fragment);
};

}  // namespace game
