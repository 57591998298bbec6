/*
 * Packs a player's progress into a typeable text code and turns such a text back into progress
 * that can be merged into the store. Encoding runs from a snapshot through a bit stream to bytes,
 * a checksum and base-32 digits behind a prefix; reading undoes those steps in reverse and refuses
 * with a sentence for the player at the first step that fails. An import reads the code, takes a
 * fresh snapshot of the stored progress, plans the merge, writes the result and then reloads
 * Config's run state from the store. The writing and reading halves share one field order and bit
 * layout with no field tags, so a change to one needs the same change in the other.
 */
#include "game/data/ProgressCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "game/data/Config.h"
#include "game/data/GameTypes.h"

namespace game {

namespace {

// Crockford's base 32: digits and capitals without I, L, O and U.
constexpr std::string_view ALPHABET = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Bytes around the fields: the version in front, the CRC-32 behind.
constexpr size_t VERSION_BYTES = 1;
constexpr size_t CHECK_BYTES = 4;
// Data bits per group of a variable-length number, and groups enough for any int.
constexpr int GROUP_BITS = 7;
// Five groups of seven bits give 35 bits, enough for the 32 of a zigzag int; the reader gives up
// after that many.
constexpr int MAX_GROUPS = 5;

constexpr std::string_view NOTHING = "There is no code to read: paste the whole move code.";
constexpr std::string_view TOO_LONG = "This text is far too long to be a move code.";
constexpr std::string_view NOT_A_CODE =
    "This is not a Tile Orchard move code (those start with TO).";
// Used when the digits do not form whole bytes, are too few or fail the checksum, which all point
// to a copying mistake.
constexpr std::string_view MISTYPED =
    "This code is mistyped or cut short: copy it again, whole, and enter it once more.";
constexpr std::string_view NEWER =
    "This code comes from a newer version of the game: update the game, then enter it again.";
// Used when the checksum matches but the version or the fields make no sense, so retyping the same
// text would not help.
constexpr std::string_view DAMAGED = "This code is damaged: copy it again from the other device.";

// Which ITEMHELP_TYPE each booster count of a snapshot stands for.
constexpr ITEMHELP_TYPE BOOSTERS[3] = {ITEMHELP_TYPE::UNDO, ITEMHELP_TYPE::SUGGEST,
                                       ITEMHELP_TYPE::SHUFFLE};

// Maps an index 0...2 to the matching count, in the same order as BOOSTERS; the two lists must
// stay in step. The pointer leads into `p`, so it lasts only as long as `p` does.
int* BoosterField(ProgressSnapshot& p, int i) {
    int* fields[3] = {&p.countUndo, &p.countSuggest, &p.countShuffle};
    return fields[i];
}

// The standard reflected CRC-32 over the first `count` bytes, worked out bit by bit without a
// table. The expression 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so
// the polynomial is applied without a branch.
uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t count) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Collects bits, highest first, into bytes. A new byte starts as zero, so the unused low bits of
// the last one are the zero padding that BitReader::OnlyPaddingLeft expects.
class BitWriter {
  public:
    void Put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (used % 8 == 0) bytes.push_back(0);
            if ((value >> i) & 1u) bytes.back() |= uint8_t(0x80u >> (used % 8));
            ++used;
        }
    }
    // Zigzag, then groups of seven bits, each behind a bit that says whether more follow.
    void PutNumber(int value) {
        // Zigzag moves the sign to the lowest bit, so small negative numbers stay short too: 0,
        // -1, 1, -2 become 0, 1, 2, 3.
        uint32_t zigzag = (uint32_t(value) << 1) ^ uint32_t(value >> 31);
        // The lowest group goes first. 100 becomes 200 after zigzag, written as a 1 bit with 72,
        // then a 0 bit with 1: 16 bits in total. The loop runs at least once, so 0 still takes one
        // group.
        do {
            uint32_t group = zigzag & ((1u << GROUP_BITS) - 1);
            zigzag >>= GROUP_BITS;
            Put(zigzag ? 1u : 0u, 1);
            Put(group, GROUP_BITS);
        } while (zigzag);
    }
    std::vector<uint8_t> bytes;

  private:
    size_t used = 0;
};

// Reads what BitWriter wrote from the bytes `begin` up to but not including `end`. It keeps a
// reference, so the byte vector must outlive it.
class BitReader {
  public:
    BitReader(const std::vector<uint8_t>& bytes, size_t begin, size_t end)
        : bytes(bytes), position(begin * 8), end(end * 8) {}
    // False once the bits ran out (the value is then 0).
    bool Get(int bits, uint32_t& value) {
        value = 0;
        // `position` does not pass `end`, so the unsigned subtraction cannot wrap. A refused read
        // leaves the position where it was.
        if (end - position < size_t(bits)) return false;
        for (int i = 0; i < bits; ++i, ++position)
            value = (value << 1) | ((bytes[position / 8] >> (7 - position % 8)) & 1u);
        return true;
    }
    // A number PutNumber wrote; false when it runs out, is longer than any int's or too large.
    bool GetNumber(int64_t& value) {
        uint64_t zigzag = 0;
        for (int group = 0; group < MAX_GROUPS; ++group) {
            uint32_t more = 0;
            uint32_t bits = 0;
            if (!Get(1, more) || !Get(GROUP_BITS, bits)) return false;
            // Five groups can hold 35 bits, more than an int, so the number is built in 64 bits
            // and the caller checks the range before narrowing it.
            zigzag |= uint64_t(bits) << (GROUP_BITS * group);
            if (!more) {
                // Undoes the zigzag: 200 gives 100, and 3 gives 1 ^ -1 = -2.
                value = int64_t(zigzag >> 1) ^ -int64_t(zigzag & 1);
                return true;
            }
        }
        return false;
    }
    // Whether what is left is the padding: fewer than eight bits, all zero.
    bool OnlyPaddingLeft() {
        // The writer fills up its last byte only, so eight or more bits left over mean data that
        // the fields do not account for.
        if (end - position >= 8) return false;
        uint32_t rest = 0;
        return Get(int(end - position), rest) && rest == 0;
    }

  private:
    const std::vector<uint8_t>& bytes;
    size_t position;
    size_t end;
};

// The stars of levels 1...n, two bits each or, when shorter, one bit for `common` and three
// for the others.
void PutStars(BitWriter& out, const std::vector<uint8_t>& stars) {
    std::array<int, 4> counts{};
    // The star count is used as an index here and is later written in two bits, so it must be
    // 0...3; Encode clamps it first.
    for (uint8_t s : stars) ++counts[s];
    // On a tie max_element returns the first, so the lower star count becomes the common one and
    // the same stars give the same code.
    const int common = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
    const size_t fixedBits = 2 * stars.size();
    // Two bits name the common value, every level has a marker bit, and the others add two bits.
    // With ten levels, eight of them at 3 stars, that is 2 + 10 + 4 = 16 bits against 20 fixed.
    // The flag bit is left out because both forms pay it. An empty list compares 2 with 0 and
    // takes the fixed form.
    const size_t prefixBits = 2 + stars.size() + 2 * (stars.size() - size_t(counts[common]));
    const bool prefixed = prefixBits < fixedBits;
    out.Put(prefixed ? 1u : 0u, 1);
    if (prefixed) out.Put(uint32_t(common), 2);
    for (uint8_t s : stars) {
        if (prefixed && s == common) {
            out.Put(1, 1);
            continue;
        }
        if (prefixed) out.Put(0, 1);
        out.Put(s, 2);
    }
}

// Mirrors PutStars for levels 1...count; the caller has checked `count` against MAX_LEVEL. It
// returns false when the bits run out, and `levelStars` may then be partly filled.
bool GetStars(BitReader& in, int64_t count, LevelStarMap& levelStars) {
    uint32_t prefixed = 0;
    uint32_t common = 0;
    if (!in.Get(1, prefixed) || (prefixed && !in.Get(2, common))) return false;
    for (int level = 1; level <= count; ++level) {
        // Stays 0 in the fixed form, so each level there goes on to read its two bits.
        uint32_t isCommon = 0;
        uint32_t stars = 0;
        if (prefixed && !in.Get(1, isCommon)) return false;
        if (isCommon)
            stars = common;
        else if (!in.Get(2, stars))
            return false;
        // A level with 0 stars gets no entry, so a gap in the code does not turn into a level with
        // recorded stars.
        if (stars > 0) levelStars.Set(level, int(stars));
    }
    return true;
}

// The value of one character of the alphabet (with O, I and L as 0, 1, 1), -1 for a
// separator that copying may have added, -2 for anything else.
int CharValue(char c) {
    // The hyphen and white space are skipped wherever they stand, so a code split into groups or
    // over several lines still reads.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '-') return -1;
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c == 'O') return 0;
    if (c == 'I' || c == 'L') return 1;
    const size_t at = ALPHABET.find(c);
    return at == std::string_view::npos ? -2 : int(at);
}

std::string InvalidCharacter(char c) {
    // Where char is signed, bytes above 127 are negative and fail the first test; where it is
    // unsigned they fail the second. A single byte of a multi-byte character is therefore not
    // quoted in the message.
    const bool printable = c > ' ' && c < 127;
    return printable ? engine::Str("This code holds a character no move code has (\"", c,
                                   "\"): copy it again, whole.")
                     : std::string(
                           "This code holds a character no move code has: copy it "
                           "again, whole.");
}

// The bytes of a code's base-32 digits, or the reason they are not a code.
std::optional<std::vector<uint8_t>> DecodeDigits(const std::vector<int>& digits) {
    std::vector<uint8_t> bytes;
    uint32_t buffer = 0;
    int bits = 0;
    for (int d : digits) {
        buffer = (buffer << 5) | uint32_t(d);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(uint8_t(buffer >> bits));
            // Keeps just the bits not yet given out, so the buffer stays small and holds nothing
            // but the remainder when the loop ends.
            buffer &= (1u << bits) - 1;
        }
    }
    // The writer pads with fewer than five zero bits; anything else was typed or cut.
    if (bits >= 5 || buffer != 0) return std::nullopt;
    // No digits at all give an empty vector here; Read refuses that through its minimum length.
    return bytes;
}

// Why `p` is not a player's progress; empty when it is.
std::string Impossible(const ProgressSnapshot& p, int64_t highestStarred) {
    auto out = [](const char* what, int64_t value) {
        return engine::Str("This code holds progress no player can have (", what, " ", value,
                           "): it was not made by the game.");
    };
    // One above MAX_LEVEL is allowed: the highest unlocked level may lie one past the last level
    // that is played.
    if (p.currLevel < 1 || p.currLevel > Config::MAX_LEVEL + 1) return out("level", p.currLevel);
    if (p.coin < 0 || p.coin > ProgressCode::MAX_COIN) return out("coins", p.coin);
    for (int count : {p.countUndo, p.countSuggest, p.countShuffle})
        if (count < 0 || count > ProgressCode::MAX_BOOSTER) return out("boosters", count);
    // Star counts of single levels need no check, as two bits cannot hold more than 3. For the
    // list, just its length is tested, below.
    if (p.chestStars < 0 || p.chestStars > Config::CHEST_STAR_MAX)
        return out("chest stars", p.chestStars);
    if (highestStarred < 0 || highestStarred > Config::MAX_LEVEL)
        return out("stars up to level", highestStarred);
    return {};
}

// Makes the later narrowing to int lossless; GetNumber can return values beyond it.
bool InIntRange(int64_t value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}

// Reads version 1's fields; false when they run out or leave more than the padding.
bool ReadFields(BitReader& in, ProgressSnapshot& p, int64_t& highestStarred) {
    // The numbers go through a local array, so `p` keeps its start values unless all six were read
    // and fit an int.
    int64_t numbers[6] = {};
    for (int64_t& n : numbers)
        if (!in.GetNumber(n) || !InIntRange(n)) return false;
    p.currLevel = int(numbers[0]);
    p.coin = int(numbers[1]);
    p.countUndo = int(numbers[2]);
    p.countSuggest = int(numbers[3]);
    p.countShuffle = int(numbers[4]);
    p.chestStars = int(numbers[5]);
    uint32_t flags = 0;
    if (!in.Get(8, flags)) return false;
    // Flag bits from the top: tutorials 1...4 in bits 7...4, next level 3, touch spin 2, sound 1,
    // music 0. A player with no tutorial done and both switches on has the value 3. Encode builds
    // the same layout.
    for (int i = 0; i < 4; ++i) p.tut[i] = (flags >> (7 - i)) & 1u;
    p.tutNextLevel = (flags >> 3) & 1u;
    p.tutTouchSpin = (flags >> 2) & 1u;
    p.sound = (flags >> 1) & 1u;
    p.music = flags & 1u;
    // A count outside 0...MAX_LEVEL makes the function return true without reading stars; Read
    // then calls Impossible, which names the count in its message.
    if (!in.GetNumber(highestStarred)) return false;
    // The stars are read only for a count a player can have, so a crafted count costs nothing.
    if (highestStarred < 0 || highestStarred > Config::MAX_LEVEL) return true;
    return GetStars(in, highestStarred, p.levelStars) && in.OnlyPaddingLeft();
}

// Returns an owned string, empty when the text is nothing but white space.
std::string TrimmedCopy(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

int ProgressSnapshot::CountStars() const {
    int total = 0;
    for (const auto& entry : levelStars) total += entry.second;
    return total;
}

std::string ProgressCode::Encode(const ProgressSnapshot& p, int version) {
    BitWriter out;
    out.Put(uint32_t(version) & 0xFFu, 8);
    // ReadFields takes these six numbers by position, so their order is part of the format.
    for (int n : {p.currLevel, p.coin, p.countUndo, p.countSuggest, p.countShuffle, p.chestStars})
        out.PutNumber(n);
    uint32_t flags = 0;
    for (int i = 0; i < 4; ++i) flags |= uint32_t(p.tut[i]) << (7 - i);
    flags |= uint32_t(p.tutNextLevel) << 3 | uint32_t(p.tutTouchSpin) << 2 |
             uint32_t(p.sound) << 1 | uint32_t(p.music);
    out.Put(flags, 8);
    // Only the levels a player can play have stars; a store's stray entries stay behind.
    int highest = 0;
    for (const auto& [level, stars] : p.levelStars)
        if (level >= 1 && level <= Config::MAX_LEVEL && stars > 0)
            highest = std::max(highest, level);
    // Levels between starred ones stay 0, since the list is stored by position: stars on levels 1
    // and 3 alone give three entries with 0 in the middle. With no stars the list is empty and
    // `highest` is written as 0.
    std::vector<uint8_t> stars(size_t(highest), 0);
    for (const auto& [level, count] : p.levelStars)
        if (level >= 1 && level <= highest)
            stars[size_t(level - 1)] = uint8_t(std::clamp(count, 0, 3));
    out.PutNumber(highest);
    PutStars(out, stars);
    return Wrap(out.bytes);
}

// Appends the checksum, highest byte first, and spells the bytes in base 32 behind the prefix. The
// checksum covers the version byte but not the prefix, which Read compares by itself.
std::string ProgressCode::Wrap(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes = body;
    const uint32_t crc = Crc32(bytes, bytes.size());
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(crc >> shift));

    std::string text = PREFIX;
    uint32_t buffer = 0;
    int bits = 0;
    for (uint8_t byte : bytes) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            text += ALPHABET[(buffer >> bits) & 31u];
        }
        // Fewer than five bits carry over to the next byte, so the buffer holds at most 12 bits at
        // a time.
        buffer &= (1u << bits) - 1;
    }
    // The remaining bits move to the top of a last digit and zeros fill it. 16 bytes are 128 bits:
    // 25 full digits, then one with 3 data bits and 2 zeros, which DecodeDigits checks.
    if (bits > 0) text += ALPHABET[(buffer << (5 - bits)) & 31u];
    return text;
}

// The checks run from coarse to fine, so the player gets the reason that fits: length, prefix,
// characters, checksum, version, then the fields. Either `progress` is set and the error is empty,
// or the error says why not.
ProgressCodeReading ProgressCode::Read(std::string_view text) {
    auto refuse = [](std::string_view why) {
        return ProgressCodeReading{std::nullopt, std::string(why)};
    };
    // Comes before any other work, so the cost of reading is bounded however much was pasted.
    if (text.size() > MAX_TEXT_LENGTH) return refuse(TOO_LONG);
    // A pasted link carries the code after its "progress=".
    std::string fromLink;
    // The key counts when it opens the text or follows "#", "&" or "?", so a longer name that
    // merely ends in it is not taken for it.
    const std::string key = engine::Str(LINK_KEY, "=");
    if (const size_t at = text.find(key);
        at != std::string_view::npos &&
        (at == 0 || std::string_view("#&?").find(text[at - 1]) != std::string_view::npos)) {
        fromLink = CodeOfLink(text.substr(at));
        // `text` now views `fromLink`, which is declared outside the block so that it lives
        // through the loop below.
        text = fromLink;
    }
    std::vector<int> digits;
    size_t prefixSeen = 0;
    const std::string_view prefix = PREFIX;
    for (char c : text) {
        const int value = CharValue(c);
        if (value == -1) continue;
        // The prefix is compared by letter, not by digit value, so a zero typed for its O is
        // refused. This test stands before the one for foreign characters, so a text that goes
        // wrong here is reported as not being a move code.
        if (prefixSeen < prefix.size()) {
            if (std::toupper(static_cast<unsigned char>(c)) != prefix[prefixSeen])
                return refuse(NOT_A_CODE);
            ++prefixSeen;
            continue;
        }
        if (value == -2) return refuse(InvalidCharacter(c));
        digits.push_back(value);
    }
    if (prefixSeen == 0) return refuse(NOTHING);
    std::optional<std::vector<uint8_t>> bytes = DecodeDigits(digits);
    // At least five bytes are needed, version and checksum; without this test the subtraction on
    // the next line could wrap round.
    if (!bytes || bytes->size() < VERSION_BYTES + CHECK_BYTES) return refuse(MISTYPED);
    const size_t body = bytes->size() - CHECK_BYTES;
    uint32_t stored = 0;
    for (size_t i = body; i < bytes->size(); ++i) stored = (stored << 8) | (*bytes)[i];
    // Compared before the version is looked at, so a mistyped digit is not reported as a code from
    // a newer game.
    if (stored != Crc32(*bytes, body)) return refuse(MISTYPED);
    const int version = (*bytes)[0];
    if (version > VERSION) return refuse(NEWER);
    if (version < 1) return refuse(DAMAGED);

    ProgressSnapshot progress;
    int64_t highestStarred = 0;
    // Leaves out the version byte in front and the checksum behind, so OnlyPaddingLeft measures
    // the end of the fields.
    BitReader in(*bytes, VERSION_BYTES, body);
    if (!ReadFields(in, progress, highestStarred)) {
        // A count out of range stops the reading early; say what is impossible about it.
        std::string why = Impossible(progress, highestStarred);
        return refuse(why.empty() ? std::string(DAMAGED) : why);
    }
    // Fields can be read without error and still hold numbers beyond the game's limits, such as
    // too many coins or a star list that is too long.
    if (std::string why = Impossible(progress, highestStarred); !why.empty()) return refuse(why);
    return {std::move(progress), {}};
}

// Takes the snapshot from the store, not from the screens. It also changes the run state: the
// merge below updates Config::currDic_LevelStars before it is copied.
ProgressSnapshot ProgressCode::ReadStored() {
    ProgressSnapshot p;
    const int stored = engine::Storage::Current().GetInt(Config::CURR_LEVEL, 1);
    // Store and memory can differ when another running copy shares the store, so the higher level
    // counts.
    p.currLevel = std::max(stored, Config::currLevel);
    Config::MergeStoredLevelStars();
    p.levelStars = Config::currDic_LevelStars;
    p.coin = Config::GetCoin();
    for (int i = 0; i < 3; ++i) *BoosterField(p, i) = Config::GetCount_ItemHelp(BOOSTERS[i]);
    p.chestStars = Config::GetChestCountStar();
    p.tut[0] = Config::GetTut_1_Finished();
    p.tut[1] = Config::GetTut_2_Finished();
    p.tut[2] = Config::GetTut_3_Finished();
    p.tut[3] = Config::GetTut_4_Finished();
    p.tutNextLevel = Config::GetTut_Finished(TUT::TUT_NEXTLEVEL_LEVEL1);
    p.tutTouchSpin = Config::GetTut_Finished(TUT::TUT_TOUCHSPIN_LEVEL5);
    // Read straight from the store because Config::GetSound() and GetMusic() would also overwrite
    // the switches in memory.
    p.sound = engine::Storage::Current().GetInt(Config::SOUND, 1) == 1;
    p.music = engine::Storage::Current().GetInt(Config::MUSIC, 1) == 1;
    return p;
}

ProgressImportPlan ProgressCode::PlanImport(const ProgressSnapshot& current,
                                            const ProgressSnapshot& incoming) {
    // `after` starts as the code's progress, so coins, boosters, chest stars and the audio
    // switches are replaced, even by lower values. The lines below merge the level, the stars and
    // the tutorials so that none of these goes back.
    ProgressImportPlan plan{current, incoming, 0};
    ProgressSnapshot& after = plan.after;
    after.currLevel = std::max(current.currLevel, incoming.currLevel);
    // The current list's order first, then the levels only the code has, as the code lists them.
    after.levelStars = current.levelStars;
    for (const auto& [level, stars] : incoming.levelStars) {
        // A level without an entry reads as -1, so it is added. With levels 1 and 2 at 3 and 1
        // stars now, a code with 2, 3 and, for level 5, 2 stars gives 3, 3 and 2, and counts two
        // levels as improved.
        if (after.levelStars.Get(level, -1) >= stars) continue;
        after.levelStars.Set(level, stars);
        ++plan.levelsImproved;
    }
    for (int i = 0; i < 4; ++i) after.tut[i] = current.tut[i] || incoming.tut[i];
    after.tutNextLevel = current.tutNextLevel || incoming.tutNextLevel;
    after.tutTouchSpin = current.tutTouchSpin || incoming.tutTouchSpin;
    return plan;
}

// Gives three lines in a fixed order, such as "Level: 4, as now" or "Coins: 100 to 250". Boosters,
// chest stars, switches and tutorials change on import without being listed.
std::vector<std::string> ProgressCode::DescribeChanges(const ProgressImportPlan& plan) {
    auto line = [](const char* what, int before, int after, const std::string& more = {}) {
        if (before == after) return engine::Str(what, ": ", after, ", as now");
        return engine::Str(what, ": ", before, " to ", after, more);
    };
    const int levels = plan.levelsImproved;
    const std::string better =
        levels > 0 ? engine::Str(" (", levels, levels == 1 ? " level" : " levels", " better)") : "";
    return {line("Level", plan.before.currLevel, plan.after.currLevel),
            line("Stars", plan.before.CountStars(), plan.after.CountStars(), better),
            line("Coins", plan.before.coin, plan.after.coin)};
}

// Writes the snapshot as it is, without merging, so callers pass the result of PlanImport; passing
// a decoded code directly could lower the level and drop stars.
void ProgressCode::Store(const ProgressSnapshot& p) {
    std::vector<engine::StoreWrite> writes = {
        {Config::CURR_LEVEL, p.currLevel},
        {Config::LEVELSTAR, Config::FormatLevelStars(p.levelStars)},
        {Config::COIN, p.coin},
        {Config::CHEST_COUNTSTAR, p.chestStars},
        {Config::SOUND, p.sound ? 1 : 0},
        {Config::MUSIC, p.music ? 1 : 0},
    };
    // BoosterField needs a snapshot it may change, hence the copy of the const one.
    ProgressSnapshot copy = p;
    for (int i = 0; i < 3; ++i) writes.push_back({ToString(BOOSTERS[i]), *BoosterField(copy, i)});
    // A finished tutorial is written; one not finished is left as it is stored (never undone).
    const char* tutKeys[4] = {Config::TUT_1, Config::TUT_2, Config::TUT_3, Config::TUT_4};
    for (int i = 0; i < 4; ++i)
        if (p.tut[i]) writes.push_back({tutKeys[i], 1});
    if (p.tutNextLevel) writes.push_back({ToString(TUT::TUT_NEXTLEVEL_LEVEL1), 1});
    if (p.tutTouchSpin) writes.push_back({ToString(TUT::TUT_TOUCHSPIN_LEVEL5), 1});
    engine::Storage::Current().SetAll(writes);
    engine::Storage::Current().Save();

    // The run state follows, in the start-up's order.
    Config::GetSound();
    Config::GetMusic();
    // Sets the balance without SetCoin, which would store it again and raise the event before the
    // level and stars are loaded.
    Config::currCoin = Config::GetCoin();
    Config::GetCurrLevel();
    Config::GetLevelStar();
    // Raised last, because listeners run at once and may look at the other run state, which is up
    // to date by now.
    Config::OnChangeCoin.Invoke(Config::currCoin);
}

// Returns an empty text on success and the reason otherwise; a refused code leaves the store and
// the run state as they were.
std::string ProgressCode::ImportText(std::string_view text) {
    ProgressCodeReading reading = Read(text);
    if (!reading.progress) {
        engine::LogWarning(engine::Str("ProgressCode: a code was refused: ", reading.error));
        return reading.error;
    }
    // The snapshot is taken at this moment, so the merge includes progress made since any plan
    // shown earlier.
    ProgressImportPlan plan = PlanImport(ReadStored(), *reading.progress);
    Store(plan.after);
    engine::Log(engine::Str("ProgressCode: imported level ", plan.after.currLevel, ", ",
                            plan.after.CountStars(), " stars, ", plan.after.coin, " coins"));
    return {};
}

// Walks the "&"-separated pairs and returns the trimmed value of the first one with the key. The
// result is empty both when the key is absent and when its value is blank, and percent escapes are
// not decoded.
std::string ProgressCode::CodeOfLink(std::string_view fragment) {
    if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
    const std::string key = engine::Str(LINK_KEY, "=");
    while (!fragment.empty()) {
        const size_t amp = fragment.find('&');
        std::string_view pair = fragment.substr(0, amp);
        if (pair.starts_with(key)) return TrimmedCopy(pair.substr(key.size()));
        if (amp == std::string_view::npos) break;
        fragment.remove_prefix(amp + 1);
    }
    return {};
}

}  // namespace game
