/*
 * Prepares analytics events for upload and keeps them on disk until they are acknowledged. Row
 * turns one JSON log line into a flat row with the install id and a random event id, and the
 * outbox stores such rows one per line. A sender takes a batch with Peek and gives the same batch
 * to Acknowledge once it is delivered. A generation counter tells whether that batch still matches
 * the file, and a mutex guards the file across these calls.
 */
#include "engine/sdk/Collector.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/sdk/HouseAnalytics.h"
#include "engine/sdk/Sdk.h"
#include "engine/storage/Storage.h"

#ifndef TILE_GAME_VERSION
#define TILE_GAME_VERSION "0.0.0"
#endif

namespace engine::sdk {

namespace Collector {

const char* GameVersion() {
    return TILE_GAME_VERSION;
}

// Without the house service there is no consent to read, so the answer is no.
bool MaySend() {
    HouseFirstAnalytics* first = Sdk::HouseFirst();
    return first && first->Consent(ConsentType::AnalyticsStorage) == ConsentState::Granted;
}

// Gives two lowercase digits per byte: 0xA7 becomes "a7", and 16 bytes make 32 characters. All
// callers share one generator, hence the lock.
std::string RandomHex(size_t bytes) {
    static std::random_device device;
    static std::mt19937_64 generator(
        (uint64_t(device()) << 32) ^ device() ^
        uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes * 2);
    for (size_t i = 0; i < bytes; ++i) {
        auto byte = unsigned(generator() & 0xFF);
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0xF];
    }
    return text;
}

// Accepts a stored id only in the shape RandomHex(16) produces; anything else is replaced and
// saved at once, so later calls find the same id.
std::string InstallId() {
    KeyValueStore& store = Storage::Current();
    std::string id = store.GetString(INSTALL_ID_KEY, "");
    if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) return id;
    if (!id.empty()) Log("Analytics: the stored install id was damaged; a new one is made");
    id = RandomHex(16);
    store.SetString(INSTALL_ID_KEY, id);
    store.Save();
    return id;
}

void ResetInstallId() {
    KeyValueStore& store = Storage::Current();
    if (!store.HasKey(INSTALL_ID_KEY)) return;
    store.DeleteKey(INSTALL_ID_KEY);
    store.Save();
}

// For "Lv_381_S", `end` is 6, so characters 3 to 5 give 381. "Lv_12_3_S" stops at the inner
// underscore, fails the `at` test and falls through to the CurentLevel parameter. 0 means no level
// was found. Row has already checked that the name is a string.
int LevelOf(const nlohmann::json& event) {
    std::string name = event.value("name", "");
    if (name.size() > 5 && name.rfind("Lv_", 0) == 0) {
        size_t end = name.size() - 2;
        char kind = name.back();
        if (name[end] == '_' && (kind == 'S' || kind == 'F' || kind == 'W')) {
            int level = 0;
            auto [at, error] = std::from_chars(name.data() + 3, name.data() + end, level);
            if (error == std::errc() && at == name.data() + end && level > 0) return level;
        }
    }
    auto params = event.find("params");
    if (params != event.end() && params->is_array())
        for (const auto& p : *params)
            if (p.is_object() && p.value("name", "") == "CurentLevel" && p.contains("value") &&
                p["value"].is_number_integer())
                return int(p["value"].get<int64_t>());
    return 0;
}

// Returns an empty string unless the line is a JSON object with a string name. Each call draws a
// new event id, so a retry must resend the stored row to keep its id.
std::string Row(std::string_view line, const CollectorIdentity& identity) {
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object() || !event.contains("name") || !event["name"].is_string()) return {};
    // Parallel arrays: one index means the same parameter in all five. Types that do not match get
    // a filler, so an int 1 adds 1, 0.0 and "" to the value arrays.
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    nlohmann::ordered_json types = nlohmann::ordered_json::array();
    nlohmann::ordered_json ints = nlohmann::ordered_json::array();
    nlohmann::ordered_json doubles = nlohmann::ordered_json::array();
    nlohmann::ordered_json texts = nlohmann::ordered_json::array();
    auto params = event.find("params");
    if (params != event.end() && params->is_array())
        for (const auto& p : *params) {
            if (!p.is_object()) continue;
            std::string type = p.value("type", "");
            const nlohmann::json& value = p.contains("value") ? p["value"] : nlohmann::json();
            names.push_back(p.value("name", ""));
            types.push_back(type);
            ints.push_back(type == "int" && value.is_number_integer() ? value.get<int64_t>() : 0);
            doubles.push_back(type == "double" && value.is_number() ? value.get<double>() : 0.0);
            texts.push_back(type == "text" && value.is_string() ? value.get<std::string>() : "");
        }
    int level = LevelOf(event);
    // A level outside 0 to 65535 is written as 0, the same as no level.
    nlohmann::ordered_json row = {
        {"time", event.value("time", 0.0)},
        {"install_id", InstallId()},
        {"event_id", RandomHex(16)},
        {"service", event.value("service", "")},
        {"name", event["name"]},
        {"level", level < 0 || level > 65535 ? 0 : level},
        {"params.name", std::move(names)},
        {"params.type", std::move(types)},
        {"params.int", std::move(ints)},
        {"params.double", std::move(doubles)},
        {"params.text", std::move(texts)},
        {"version", identity.version},
        {"platform", identity.platform},
    };
    return row.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool IsCollectorAddress(std::string_view address) {
    return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
}

}  // namespace Collector

// A last line without its line end is skipped even if it would parse. Empty lines are passed over
// without being counted as damage.
std::vector<nlohmann::json> ReadJsonLines(std::string_view text, std::string_view what) {
    std::vector<nlohmann::json> lines;
    size_t skipped = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            ++skipped;  // the last line was cut short
            break;
        }
        nlohmann::json value = nlohmann::json::parse(text.substr(at, end - at), nullptr, false);
        if (value.is_object())
            lines.push_back(std::move(value));
        else if (end > at)
            ++skipped;
        at = end + 1;
    }
    if (skipped)
        LogWarning(
            Str("Analytics: ", skipped, " damaged or partial line(s) of ", what, " skipped"));
    return lines;
}

std::vector<nlohmann::json> ReadJsonLinesFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return ReadJsonLines(text.str(), path);
}

// ---- Outbox ---------------------------------------------------------------------------------

CollectorOutbox::CollectorOutbox(std::string path, size_t maxBytes)
    : path(std::move(path)), maxBytes(maxBytes) {}

std::string CollectorOutbox::ReadAll() const {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Writes beside the old file and renames over it, so a failed write leaves the old outbox as it
// was. It takes no lock itself: its callers hold the mutex.
bool CollectorOutbox::Replace(std::string_view text) {
    std::string temporary = path + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(text.data(), std::streamsize(text.size()));
        file.flush();
        if (!file) {
            LogWarning(Str("Analytics: cannot write \"", temporary, "\""));
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        LogWarning(Str("Analytics: cannot replace \"", path, "\": ", error.message()));
        return false;
    }
    return true;
}

bool CollectorOutbox::Append(std::string_view row) {
    std::lock_guard lock(mutex);
    std::error_code error;
    uintmax_t size =
        std::filesystem::exists(path, error) ? std::filesystem::file_size(path, error) : 0;
    if (error) size = 0;
    // Keeps the rows after the first line end in the second half: in a text of 100 bytes the
    // search starts at 50, and a line end at 57 keeps everything from 58.
    if (size + row.size() + 1 > maxBytes) {
        std::string text = ReadAll();
        size_t half = text.find('\n', text.size() / 2);
        text = half == std::string::npos ? std::string() : text.substr(half + 1);
        LogWarning(
            Str("Analytics: the outbox \"", path, "\" is full; its oldest half is dropped unsent"));
        // Rows counted by a batch already taken may be gone now; the new generation makes its
        // Acknowledge do nothing instead of removing newer rows.
        ++generation;
        Replace(text);
        size = text.size();
    }
    // An interrupted write can leave the last row without its line end. Ending it first keeps the
    // new row on a line of its own.
    bool torn = false;
    if (size > 0) {
        std::ifstream last(path, std::ios::binary);
        last.seekg(-1, std::ios::end);
        torn = last.get() != '\n';
    }
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) {
        LogWarning(Str("Analytics: cannot write the outbox \"", path, "\""));
        return false;
    }
    if (torn) std::fputc('\n', file);
    std::fwrite(row.data(), 1, row.size(), file);
    std::fputc('\n', file);
    bool written = std::fflush(file) == 0;
    std::fclose(file);
    return written;
}

// Copies rows without removing them. `consumed` counts every complete line passed, `rows` only
// valid ones: two good rows around a damaged one give 3 and 2.
CollectorOutbox::Batch CollectorOutbox::Peek(size_t maxRows, size_t maxBytes) {
    std::lock_guard lock(mutex);
    Batch batch;
    batch.generation = generation;
    std::string text = ReadAll();
    size_t at = 0;
    while (at < text.size() && batch.rows < maxRows) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) break;  // cut short: ended by the next Append
        std::string_view line(text.data() + at, end - at);
        bool valid = nlohmann::json::accept(line);
        // The first valid row is taken even if it alone exceeds maxBytes; otherwise it would block
        // the rows behind it.
        if (valid && batch.rows > 0 && batch.body.size() + line.size() + 1 > maxBytes) break;
        if (valid) {
            batch.body.append(line);
            batch.body += '\n';
            ++batch.rows;
        } else if (!line.empty()) {
            LogWarning(Str("Analytics: a damaged line of the outbox is dropped"));
        }
        ++batch.consumed;
        at = end + 1;
    }
    return batch;
}

// Removes the lines Peek passed over, damaged ones included. Rows appended since then sit behind
// them and stay.
void CollectorOutbox::Acknowledge(const Batch& batch) {
    std::lock_guard lock(mutex);
    if (batch.generation != generation || batch.consumed == 0) return;
    std::string text = ReadAll();
    size_t at = 0;
    for (size_t i = 0; i < batch.consumed && at < text.size(); ++i) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    Replace(std::string_view(text).substr(at));
}

void CollectorOutbox::Clear() {
    std::lock_guard lock(mutex);
    // Makes batches taken earlier stale, so acknowledging one cannot remove rows appended after
    // the clear.
    ++generation;
    std::error_code error;
    std::filesystem::remove(path, error);
}

// Counts line ends, so damaged lines are included and an unfinished last line is not.
size_t CollectorOutbox::Pending() {
    std::lock_guard lock(mutex);
    std::string text = ReadAll();
    size_t count = 0;
    for (char c : text) count += c == '\n';
    return count;
}

}  // namespace engine::sdk
