#include "GameOptions.h"

#include <charconv>
#include <cstdint>

#include "engine/core/Function.h"
#include "engine/core/Log.h"
#include "engine/sdk/Collector.h"
#include "game/builders/boot/BootScene.h"
#include "game/builders/play/PlayScene.h"
#include "game/data/Config.h"

namespace tileorchard {

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool ParseSize(std::string_view text, int& w, int& h) {
    size_t x = text.find('x');
    return x != std::string_view::npos && ParseNumber(text.substr(0, x), w) &&
           ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0;
}

constexpr OptionPlace DESKTOP = OptionPlace::Desktop, WEB = OptionPlace::Web,
                      BOTH = OptionPlace::Both;

bool ReadOn(const GameOption& option, OptionPlace place) {
    return (int(option.place) & int(place)) != 0;
}

std::vector<GameOption> MakeTable() {
    return {
        {"data-dir", "DIR", "keep the progress here (default: ~/.local/share/tile-orchard)",
         DESKTOP,
         [](std::string_view v, GameOptions& o) {
             o.app.dataDir = std::string(v);
             return std::string();
         }},
        {"assets", "DIR", "the game's content folder (default: the source tree's assets/)", DESKTOP,
         [](std::string_view v, GameOptions& o) {
             o.app.assetsRoot = std::string(v);
             return std::string();
         }},
        {"seed", "N", "a fixed random seed for the deal (default: the device's entropy)", BOTH,
         [](std::string_view v, GameOptions& o) {
             uint64_t seed = 0;
             if (!ParseNumber(v, seed)) return std::string("wants a whole number");
             o.app.seed = seed;
             return std::string();
         },
         "using a random seed"},
        {"scene", "NAME",
         "the first scene: Boot (the default: loading, then the menu), Play (the level screen), "
         "Gallery, KitGallery, PopupGallery, Prototype or PrototypeAd",
         BOTH,
         [](std::string_view v, GameOptions& o) {
             o.scene = std::string(v);
             return std::string();
         }},
        {"level", "N", "play level N once (default: the stored current level)", BOTH,
         [](std::string_view v, GameOptions& o) {
             int level = 0;
             if (!ParseNumber(v, level) || level < 1 || level > game::Config::MAX_LEVEL)
                 return engine::Str("wants a level number from 1 to ", game::Config::MAX_LEVEL);
             o.play.level = level;
             return std::string();
         },
         "playing the stored level"},
        {"level-file", "PATH",
         "play a Tiled map as the level (level designers), on a throw-away progress store "
         "without consent form or ads unless --data-dir is given",
         DESKTOP,
         [](std::string_view v, GameOptions& o) {
             o.play.levelFile = std::string(v);
             return std::string();
         }},
        {"as-level", "N",
         "the level number a --level-file plays as (default: the N of its name LevelN.tmj, "
         "else 6, the first without a tutorial)",
         DESKTOP,
         [](std::string_view v, GameOptions& o) {
             int level = 0;
             if (!ParseNumber(v, level) || level < 1 || level > game::Config::MAX_LEVEL)
                 return engine::Str("wants a level number from 1 to ", game::Config::MAX_LEVEL);
             o.play.level = level;
             o.asLevel = true;
             return std::string();
         }},
        {"export-progress", "FILE|-",
         "write the move code of the stored progress to FILE and end (no window)", DESKTOP,
         [](std::string_view v, GameOptions& o) {
             o.exportProgress = std::string(v);
             return std::string();
         }},
        {"import-progress", "FILE|-",
         "import the move code in FILE into the stored progress and end (no window; levels and "
         "stars never go down, coins and boosters come from the code)",
         DESKTOP,
         [](std::string_view v, GameOptions& o) {
             o.importProgress = std::string(v);
             return std::string();
         }},
        {"size", "WxH", "the window's size in points (default: 540x960)", DESKTOP,
         [](std::string_view v, GameOptions& o) {
             if (!ParseSize(v, o.app.width, o.app.height))
                 return std::string("wants WIDTHxHEIGHT, e.g. 540x960");
             return std::string();
         }},
        {"offscreen", nullptr, "no window on the display (SDL's offscreen driver)", DESKTOP,
         [](std::string_view, GameOptions& o) {
             o.app.offscreen = true;
             return std::string();
         }},
        {"fixed-step", nullptr, "every frame covers exactly 1/60 s", DESKTOP,
         [](std::string_view, GameOptions& o) {
             o.app.fixedStep = true;
             return std::string();
         }},
        {"script", "FILE|-", "run an automation script (- reads standard input)", DESKTOP,
         [](std::string_view v, GameOptions& o) {
             o.app.scriptPath = std::string(v);
             return std::string();
         }},
        {"ads", "MODE",
         "house ads: ready (the default), none (never ready), fail (shows fail), noreward", BOTH,
         [](std::string_view v, GameOptions& o) {
             o.adsMode = engine::sdk::ParseHouseAdsMode(v);
             if (!o.adsMode) return std::string("wants ready, none, fail or noreward");
             return std::string();
         },
         "using the settings file's mode"},
        {"clock-offset", "SECONDS",
         "run the game's clock and calendar this far ahead (86400: tomorrow; negative: behind)",
         BOTH,
         [](std::string_view v, GameOptions& o) {
             int64_t seconds = 0;
             // What the game's clock holds (Config::MAX_CLOCK_OFFSET, 200 years either way).
             constexpr int64_t LIMIT = game::Config::MAX_CLOCK_OFFSET;
             if (!ParseNumber(v, seconds)) return std::string("wants a whole number of seconds");
             if (seconds < -LIMIT || seconds > LIMIT)
                 return engine::Str("wants at most ", LIMIT,
                                    " seconds (200 years) either way, what the clock holds");
             o.clockOffset = seconds;
             return std::string();
         },
         "using the device's clock"},
        {"collector", "URL",
         "send the analytics events to this collector (an http(s) address; default: the "
         "settings file's)",
         DESKTOP,
         [](std::string_view v, GameOptions& o) {
             if (!engine::sdk::Collector::IsCollectorAddress(v))
                 return std::string("wants an http:// or https:// address");
             o.collector = std::string(v);
             return std::string();
         }},
    };
}

const GameOption* FindOption(std::string_view name) {
    for (const GameOption& option : GameOptionTable())
        if (name == option.name) return &option;
    return nullptr;
}

}  // namespace

std::string FirstScene(const GameOptions& options) {
    if (options.play.level > 0 || !options.play.levelFile.empty()) return game::PLAY_SCENE_NAME;
    return game::BOOT_SCENE_NAME;
}

const std::vector<GameOption>& GameOptionTable() {
    static const std::vector<GameOption> table = MakeTable();
    return table;
}

std::string UsageText() {
    std::string text = "usage: tile-orchard [options]\n";
    for (const GameOption& option : GameOptionTable()) {
        if (!ReadOn(option, DESKTOP)) continue;
        std::string left = engine::Str("  --", option.name);
        if (option.value) left += engine::Str(" ", option.value);
        if (left.size() < 22) left.resize(22, ' ');
        text += engine::Str(left, " ", option.help, "\n");
    }
    return text;
}

ParseOutcome ParseCommandLine(int argc, char** argv, GameOptions& options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return ParseOutcome::Help;
        const GameOption* option = arg.starts_with("--") ? FindOption(arg.substr(2)) : nullptr;
        if (!option || !ReadOn(*option, DESKTOP)) {
            *error = engine::Str("unknown option '", arg, "'");
            return ParseOutcome::Error;
        }
        std::string_view value;
        if (option->value) {
            if (i + 1 >= argc) {
                *error = engine::Str(arg, " needs a value");
                return ParseOutcome::Error;
            }
            value = argv[++i];
        }
        if (std::string wants = option->read(value, options); !wants.empty()) {
            *error = engine::Str(arg, " ", wants, ", not '", value, "'");
            return ParseOutcome::Error;
        }
    }
    if (!options.exportProgress.empty() && !options.importProgress.empty()) {
        *error = "--export-progress and --import-progress go in two runs";
        return ParseOutcome::Error;
    }
    if (options.asLevel && options.play.levelFile.empty()) {
        *error = "--as-level goes with --level-file (--level N plays level N)";
        return ParseOutcome::Error;
    }
    // A designer's run of a level file keeps the player's progress out of it: a win would
    // otherwise unlock the next level and pay stars and coins into the real store.
    if (!options.play.levelFile.empty() && options.app.dataDir.empty())
        options.app.memoryStore = true;
    return ParseOutcome::Run;
}

void ReadQueryOptions(const engine::Function<std::string(std::string_view name)>& query,
                      GameOptions& options) {
    for (const GameOption& option : GameOptionTable()) {
        if (!ReadOn(option, WEB)) continue;
        std::string value = query(option.name);
        if (value.empty()) continue;
        if (std::string wants = option.read(value, options); !wants.empty())
            engine::LogWarning(engine::Str("Web: ?", option.name, "= ", wants, ", not '", value,
                                           "'; ", option.webFallback));
    }
}

}  // namespace tileorchard
