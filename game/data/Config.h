// Config: the game's one store, with no instances (every member is class-level). It holds
//   - the player's progress, kept in the process-wide key-value store (engine::Storage) under
//     the fixed keys below; every write is saved at once, so a crash right after it keeps it;
//   - the run state every screen shares (game state, coins in memory, chosen level, flags and
//     counters), which starts at the values below and lives until the app ends;
//   - the game's tunable numbers.
// Everything runs on the engine's main thread.
//
// Loading at start-up (the scene flow does it, in this order): GetSound(), GetMusic(),
// currCoin = GetCoin(), GetCurrLevel(), GetLevelStar(). Booster counts, chest stars, tutorial
// flags and daily stamps are never cached: each call reads its key again.
//
// Decisions about stored values the game never writes itself:
//   - A "levelStar" text that is not a JSON array (or nests arrays or objects deeper than
//     engine::JSON_MAX_DEPTH), or a "spin_lastTime" text that is not a decimal 64-bit number,
//     reads as absent (no stars / never spun), with one log line. The text stays in the store
//     until the next write replaces it. So does a "spin_lastTime" later than the largest
//     stamp to which a day's wait can still be added.
//   - An entry of the level-star list that is not a string of two decimal numbers joined by
//     "_", with a level of 1 or more and 0 stars or more, is skipped; the other entries are
//     kept. An entry above 3 stars reads as 3: the level was won.
//     A level listed twice keeps its higher stars. One log line counts what was skipped.
//   - "tut_2" reads 0 when absent, like the other tutorial flags, so a new player is shown
//     the undo introduction.
//   - CheckDaily_FreeRevive() is always true: the video revive is not limited to once a day;
//     "daily_freerevive" is still written after each video revive, for a later limit.
//
// Hooks the rest of the game sets:
//   - SetPlayLevelSource(): the level screen gives the level it plays; CheckTutorial_1...4()
//     answer false while no source is set (no level screen).
//   - SetClock(): tests replace the device's UTC clock and local date.
//   - SetClockOffset(): the programs' --clock-offset / ?clock-offset= shift the game's notion of
//     now (time stamps and the local calendar alike), so a developer or a test can play
//     "tomorrow" without touching the system clock.
//
// Counts read from the store:
//   - A negative "coin" or booster count is damaged (the game never stores one): it reads as
//     the default (100 coins, 3 or 4 boosters), with one log line per key and run. So does a
//     negative chest count (0); a chest count above CHEST_STAR_MAX reads as CHEST_STAR_MAX.
//   - Coins and booster counts add with saturation: a grant on top of the largest int keeps the
//     largest int instead of wrapping round to a negative count.
//
// Grants in one commit. A phone may kill the game at any moment, so a charge and what it buys
// are written inside one OneCommit: the store keeps both or neither. A prize the player sees
// later than the charge (the wheel's prize after its turn, the chest's after its video, the
// win's coins after the claim) is written as owed together with the charge (SetOwed, key
// "owed_rewards"), paid with its owed record cleared in one commit when the screen grants it
// (PayOwed), and paid at the next start (GrantOwedRewards) when the screen never got there.
// Each owed record names the flow that owes it, so a flow settles only its own.
//
// The daily stamps never go back: setting "daily_freecoin" or "daily_videocoin" keeps a stored
// stamp later than today's (the device's date was moved back after it was written), so moving
// the date back and forth cannot hand out a gift twice on the same later day.
//
// Inspection: the run state and the stored counts drivers need are published as the section
// "config" of the scene description (engine::Inspector; see InspectRunState).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/core/Function.h"
#include "game/data/ConfigItemShopData.h"
#include "game/data/GameTypes.h"
#include "game/data/LevelStarMap.h"

namespace engine {
class KeyValueStore;
}

namespace game {

// A calendar date of the device's local time zone (month 1...12, day 1...31).
struct LocalDate {
    int year = 2020;
    int month = 1;
    int day = 1;
};

class Config {
  public:
    Config() = delete;

    // ---- Persisted keys (case-sensitive; the booster and one-shot tutorial keys are the
    // names of their ITEMHELP_TYPE and TUT values) ----

    // Coin balance (int, default 100).
    static constexpr const char* COIN = "coin";
    // Sound effects switch (1 on, 0 off; default 1).
    static constexpr const char* SOUND = "sound";
    // Music switch (1 on, 0 off; default 1).
    static constexpr const char* MUSIC = "music";
    // Time stamp of the last video-paid spin (decimal text, default "0").
    static constexpr const char* SPIN_LASTTIME = "spin_lastTime";
    // Stars in the star chest (int 0...CHEST_STAR_MAX, default 0).
    static constexpr const char* CHEST_COUNTSTAR = "chest_countStar";
    // Best stars per level (JSON text such as ["1_3","2_2"]; absent = no stars).
    static constexpr const char* LEVELSTAR = "levelStar";
    // Highest level unlocked (int, default 1).
    static constexpr const char* CURR_LEVEL = "CURR_LEVEL";
    // Tutorial flags (1 = finished, default 0).
    static constexpr const char* TUT_1 = "tut_1";
    static constexpr const char* TUT_2 = "tut_2";
    static constexpr const char* TUT_3 = "tut_3";
    static constexpr const char* TUT_4 = "tut_4";
    // The player went through the rate dialog (1 = rated, default 0).
    static constexpr const char* RATE = "rate";
    // Day stamps (default 0) of the last free coins, video-coin refill and video revive.
    static constexpr const char* DAILY_FREECOIN = "daily_freecoin";
    static constexpr const char* DAILY_VIDEOCOIN = "daily_videocoin";
    static constexpr const char* DAILY_FREEREVIVE = "daily_freerevive";
    // Video-coin rewards left today (int, default DAILY_VIDEOCOIN_MAX).
    static constexpr const char* DAILY_VIDEOCOIN_COUNT = "daily_videocoin_count";
    // Prizes shown but not yet granted (JSON text: a list of {"from", "kind", "count"}, where
    // "from" names the owing flow and "kind" is a SHOPITEM name; absent or [] = nothing owed).
    static constexpr const char* OWED_REWARDS = "owed_rewards";

    // The flows that may owe a prize (the "from" of an owed record).
    static constexpr const char* OWED_SPIN = "spin";
    static constexpr const char* OWED_CHEST = "chest";
    static constexpr const char* OWED_WIN = "win";
    static constexpr const char* OWED_REVIVE = "revive";

    // ---- Tunable numbers ----

    // Coins for one spin of the wheel.
    static constexpr int SPIN_PRICE = 150;
    // Seconds after a video-paid spin before the next one is offered.
    static constexpr int TIME_SPIN = 86400;
    // Stars that fill the star chest.
    static constexpr int CHEST_STAR_MAX = 15;
    // Highest level number the level screen plays.
    static constexpr int MAX_LEVEL = 1000;
    // Seconds of real time without a move before the hand points at the hint or shuffle.
    static constexpr float AUTO_TIME_TO_SUGGEST_SHUFFLE = 10.0f;
    // Coins for one booster.
    static constexpr int COIN_PRICE_ITEM = 100;
    // Spacing of the free-booster offer; kept for the level screen, which decides when (if
    // ever) to offer it.
    static constexpr int INTERVAL_SHOW_FREEITEM_POPUP = 3;
    // Coins for a revive.
    static constexpr int PRICE_COIN_REVIVE = 100;
    // Video-coin rewards per day.
    static constexpr int DAILY_VIDEOCOIN_MAX = 10;

    // ---- Run state (not persisted) ----

    // The play state of the level screen.
    static inline GAME_STATE gameState = GAME_STATE::START;
    // Coin balance in memory: the value every coin operation reads; set by SetCoin.
    static inline int currCoin = 0;
    // The audio switches (loaded by GetSound/GetMusic, set by SetSound/SetMusic).
    static inline bool isSound = true;
    static inline bool isMusic = true;
    // Best stars per level, in first-earned order (loaded by GetLevelStar).
    static inline LevelStarMap currDic_LevelStars;
    // Highest level unlocked, the mirror of "CURR_LEVEL".
    static inline int currLevel = 1;
    // When true, the next level screen plays currSelectLevel instead of "CURR_LEVEL".
    static inline bool isSelectLevel = false;
    // The level chosen in the level select or the menu.
    static inline int currSelectLevel = 1;
    // Test mode: the level select opens every level.
    static inline bool isHackMode = false;
    // The undo, hint and shuffle introductions are on screen.
    static inline bool isShowTut2 = false;
    static inline bool isShowTut3 = false;
    static inline bool isShowTut4 = false;
    // Wins since the app started (drives the interstitial after a win).
    static inline int interstitialAd_countWin = 0;
    // Pauses since the app started.
    static inline int interstitialAd_countPause = 0;
    // Free-booster offer counter; the level screen sets it back to 0 (nothing raises it yet).
    static inline int countShowFreeItem = 0;
    // The picture set of the tiles.
    static inline THEME_TYPE currTheme = THEME_TYPE::fruits;
    // The entrance side of each floor of the current level, indexed by floor.
    static inline std::vector<START_MOVE_TYPE> listStartMoveType;

    // ---- Change notifications (listeners run synchronously, in subscription order; a
    // listener added with an owner is dropped when the owner is destroyed) ----

    // Raised by SetCoin with the new balance in coins.
    static engine::Event<int> OnChangeCoin;
    // Raised by SetSpin_LastTime.
    static engine::Event<> OnChangeSpin_LastTime;

    // ---- Commits ----

    // While one lives, every write to the store joins one transaction, committed when the
    // outermost one ends: a kill at any moment keeps all of those writes or none. Construct
    // one around a charge and what it buys.
    class OneCommit {
      public:
        OneCommit();
        ~OneCommit();
        OneCommit(const OneCommit&) = delete;
        OneCommit& operator=(const OneCommit&) = delete;

      private:
        engine::KeyValueStore* store;
    };

    // ---- Owed prizes ----

    // Stores `rewards` as owed by the flow `from`, replacing what it owed before (an empty list
    // clears it). Write it in the same OneCommit as the charge.
    static void SetOwed(std::string_view from, const std::vector<ConfigItemShopData>& rewards);
    // What the flow `from` owes (empty when nothing, or when the record cannot be read).
    static std::vector<ConfigItemShopData> GetOwed(std::string_view from);
    // Grants `rewards` and clears what `from` owed, in one commit (an empty `from`: grants
    // only, in one commit).
    static void PayOwed(std::string_view from, const std::vector<ConfigItemShopData>& rewards);
    // Grants everything owed and clears it, in one commit, with one log line per flow. The
    // scene flow calls it at start, before the coins are loaded.
    static void GrantOwedRewards();

    // ---- Coins and boosters ----

    // a + b, held at the largest or smallest int instead of overflowing.
    static int SaturatedSum(int a, int b);

    // Stores `coinValue` as the balance, sets currCoin, then raises OnChangeCoin(coinValue).
    // Callers pass the new balance (currCoin plus a reward, minus a price).
    static void SetCoin(int coinValue);
    // The stored balance (default 100; a negative one is damaged and reads as 100); does not
    // touch currCoin.
    static int GetCoin();
    // Stores the count of a booster.
    static void SetCount_ItemHelp(ITEMHELP_TYPE itemHelpType, int count);
    // The stored count of a booster (default 3 for UNDO, 4 for SUGGEST and SHUFFLE; a negative
    // one is damaged and reads as the default).
    static int GetCount_ItemHelp(ITEMHELP_TYPE itemHelpType);
    // The shop kind of a booster (UNDO -> UNDO, SUGGEST -> SUGGEST, SHUFFLE -> SHUFFLE).
    static SHOPITEM ConvertItemHelpTypeToShopItem(ITEMHELP_TYPE itemHelpType);
    // Pays `itemShopData.price` from the balance and grants the amount, in one commit. The
    // caller has checked that the balance covers the price.
    static void BuyWithCoins(const ConfigItemShopData& itemShopData);
    // Grants an amount: coins through SetCoin, boosters onto their count, both with saturation.
    // Takes no coins; paying the price is the caller's step.
    static void BuySucces_ItemShop(const ConfigItemShopData& itemShopData);

    // ---- Audio switches ----

    // Sets isSound and stores 1 or 0.
    static void SetSound(bool on);
    // Sets isMusic and stores 1 or 0.
    static void SetMusic(bool on);
    // Loads isSound from the store (true when it holds 1; default on) and returns it.
    static bool GetSound();
    // Loads isMusic from the store (true when it holds 1; default on) and returns it.
    static bool GetMusic();

    // ---- Time and days ----

    // Whole seconds from 2020-01-01 00:00:00 UTC to now (truncated).
    static int64_t GetTimeStamp();
    // Today's day stamp: year * 10000 + day of the year (1...366) of the local date.
    static int GetCurrDayTime();
    // Whole seconds from now to the next local midnight (1...86400), on the game's clock (the
    // clock offset included): when today's daily offers come back.
    static int64_t SecondsToNextDay();
    // The day stamp of a date: year * 10000 + day of the year (1...366).
    static int DayStamp(const LocalDate& date);
    // "hh:mm:ss" of `time` seconds, each field at least two digits; hours are not wrapped
    // at 24 (90061 gives "25:01:01").
    static std::string FormatTime(int64_t time);
    // Stores the current time stamp as the last video-paid spin, then raises
    // OnChangeSpin_LastTime.
    static void SetSpin_LastTime();
    // Stores the current time stamp as the last spin without raising OnChangeSpin_LastTime:
    // the spin's charge is stored with it as the wheel starts (SpinPopup).
    static void WriteSpin_LastTime();
    // The time stamp of the last video-paid spin; 0 when never (or unreadable).
    static int64_t GetSpinLastTime();
    // Whether a video-paid spin is offered: more than TIME_SPIN seconds since the last one.
    static bool CheckSpinAvaiable();
    // Store today's day stamp as the day of the free coins / video-coin refill / video revive
    // (the first two keep a later stored stamp: see the file comment).
    static void SetDaily_FreeCoin();
    static void SetDaily_VideoCoin();
    static void SetDaily_FreeRevive();
    // The stored day stamps (default 0).
    static int GetDaily_FreeCoin();
    static int GetDaily_VideoCoin();
    static int GetDaily_FreeRevive();
    // Whether the free coins may be taken today (not yet taken today).
    static bool CheckDaily_FreeCoin();
    // Whether the video-coin allowance is due for its refill today.
    static bool CheckDaily_VideoCoin();
    // Whether a video revive is offered: always true (see the decisions above).
    static bool CheckDaily_FreeRevive();
    // Video-coin rewards left today (default DAILY_VIDEOCOIN_MAX).
    static int GetDaily_VideoCoin_Count();
    // Stores the video-coin rewards left today.
    static void SetDaily_VideoCoin_Count(int count);
    // Uses one video-coin reward: takes one from the count when it is above 0.
    static void SetDaily_VideoCoin_AddCount();

    // ---- Progress ----

    // Raises the highest level unlocked to `level` and stores it; a value not above the
    // current one changes nothing.
    static void SetCurrLevel(int level);
    // Loads currLevel from the store (default 1) and returns it.
    static int GetCurrLevel();
    // Records `star` stars for `level` if better than its best (stars never go down) and
    // rewrites the whole stored list, merged first with the stored one (see
    // MergeStoredLevelStars), so levels another running copy recorded are kept.
    static void SetLevelStar(int level, int star);
    // Loads currDic_LevelStars from the store (empty when absent or unreadable).
    static void GetLevelStar();
    // Merges the stored level-star list into currDic_LevelStars: each level keeps the higher
    // of the two star counts; levels only the store has are added after the others.
    static void MergeStoredLevelStars();
    // The stored form of a level-star list: a JSON array of "level_stars" texts in its order.
    static std::string FormatLevelStars(const LevelStarMap& levelStars);
    // The best stars of `level` in currDic_LevelStars, or 0.
    static int LevelStar(int level);
    // The sum of the best stars of all levels in currDic_LevelStars.
    static int GetCountStars();
    // Stores the chest's stars, capped at CHEST_STAR_MAX.
    static void SetChestCountStar(int countStar);
    // The chest's stored stars (default 0), read as 0...CHEST_STAR_MAX (see the file comment).
    static int GetChestCountStar();
    // Stores that the player went through the rate dialog.
    static void SetRate();
    // Whether the player went through the rate dialog.
    static bool GetRate();

    // ---- Tutorials ----

    // Store that tutorial 1 (tiles), 2 (undo), 3 (hint) or 4 (shuffle) is finished.
    static void SetTut_1_Finished();
    static void SetTut_2_Finished();
    static void SetTut_3_Finished();
    static void SetTut_4_Finished();
    // Whether tutorial 1...4 is finished (all default to not finished).
    static bool GetTut_1_Finished();
    static bool GetTut_2_Finished();
    static bool GetTut_3_Finished();
    static bool GetTut_4_Finished();
    // Whether tutorial n is due: the level screen plays level n and tutorial n is not
    // finished. False when no level screen has set a play-level source.
    static bool CheckTutorial_1();
    static bool CheckTutorial_2();
    static bool CheckTutorial_3();
    static bool CheckTutorial_4();
    // Stores that the one-shot step `tut` is done (keyed by its name).
    static void SetTut_Finished(TUT tut);
    // Whether the one-shot step `tut` is done.
    static bool GetTut_Finished(TUT tut);

    // ---- Hooks ----

    // Follows the writes of other running copies that share the store (other browser tabs;
    // KeyValueStore.h): the level-star list is merged into currDic_LevelStars, currCoin is
    // reloaded (raising OnChangeCoin), currLevel is raised to a higher stored level (a lower
    // one is written back over), and a new spin time raises OnChangeSpin_LastTime. The other
    // keys are read anew on every use anyway. The program calls it once after loading.
    static void FollowStoreChanges();

    // The level screen sets the source of the level it plays (and clears it, with an empty
    // function, when it goes away); the tutorial checks ask it.
    static void SetPlayLevelSource(engine::Function<int()> levelSource);
    // Replaces the clocks: `utcNow` gives the current UTC time, `localDate` today's local
    // date. An empty function puts back the device's clock for that one.
    static void SetClock(engine::Function<std::chrono::system_clock::time_point()> utcNow,
                         engine::Function<LocalDate()> localDate);
    // Shifts the game's now by `seconds` (positive: later) on top of whichever UTC clock is in
    // use, and the device's local date with it (a local date given to SetClock is used as
    // given). 0 puts the plain clock back. The clock counts nanoseconds in 64 bits (about 292
    // years either side of 1970), so the shift is limited to MAX_CLOCK_OFFSET either way,
    // which keeps the shifted now of any device clock up to 2060 inside it; a larger shift is
    // cut to the limit with a log line (the programs refuse one before it comes here).
    static constexpr int64_t MAX_CLOCK_OFFSET = int64_t(200) * 366 * 86400;
    static void SetClockOffset(int64_t seconds);
    // The shift set by SetClockOffset, seconds.
    static int64_t ClockOffset();
    // Puts every run-state field, both notifications and both hooks back to their start
    // values. For tests and tools that need a fresh run; the game never calls it.
    static void ResetRunState();

    // ---- Inspection ----

    // Fills the scene description's "config" section: gameState, currCoin, currLevel,
    // currSelectLevel, isSelectLevel, isSound, isMusic, isHackMode, currTheme, the
    // isShowTut2...4 flags, the interstitial counters and, from the store, "boosters" (each
    // ITEMHELP_TYPE's count), "owed" (the owed prizes: from, kind, count) and "tutorials"
    // ("tut_1"..."tut_4" and each TUT step: finished or not). With no store installed the stored
    // part is left out ("store": false), so describing the scene never creates the fallback store.
    static void InspectRunState(nlohmann::json& section);
};

}  // namespace game
