#include "engine/sdk/Analytics.h"
#include "engine/core/Function.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/sdk/Collector.h"

namespace engine::sdk {

namespace {

struct LogState {
    std::vector<std::shared_ptr<AnalyticsSink>> sinks;
    std::deque<nlohmann::ordered_json> recent;
    uint64_t count = 0;
    engine::Function<double()> clock;
};

LogState& State() {
    static LogState state;
    return state;
}

double UnixNow() {
    auto& clock = State().clock;
    if (clock) return clock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

nlohmann::ordered_json AnalyticsLog::Format(double time, std::string_view service,
                                            std::string_view name,
                                            const std::vector<Parameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const Parameter& p : parameters) {
        nlohmann::ordered_json entry = {{"name", p.name}};
        if (auto* i = std::get_if<int64_t>(&p.value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (auto* d = std::get_if<double>(&p.value)) {
            entry["type"] = "double";
            entry["value"] = *d;
        } else {
            entry["type"] = "text";
            entry["value"] = std::get<std::string>(p.value);
        }
        params.push_back(std::move(entry));
    }
    // Milliseconds are enough for ordering; the rounding keeps the lines short.
    double rounded = std::round(time * 1000.0) / 1000.0;
    return nlohmann::ordered_json{
        {"time", rounded}, {"service", service}, {"name", name}, {"params", std::move(params)}};
}

void AnalyticsLog::Record(std::string_view service, std::string_view name,
                          const std::vector<Parameter>& parameters) {
    LogState& s = State();
    nlohmann::ordered_json event = Format(UnixNow(), service, name, parameters);
    // Invalid UTF-8 in a name must not stop the game: it is replaced, not thrown.
    std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    ++s.count;
    s.recent.push_back(std::move(event));
    while (s.recent.size() > RECENT_EVENTS) s.recent.pop_front();
    for (auto& sink : s.sinks) sink->Write(line);
}

const std::deque<nlohmann::ordered_json>& AnalyticsLog::Recent() {
    return State().recent;
}

uint64_t AnalyticsLog::Count() {
    return State().count;
}

void AnalyticsLog::AddSink(std::shared_ptr<AnalyticsSink> sink) {
    if (sink) State().sinks.push_back(std::move(sink));
}

void AnalyticsLog::Poll(double now) {
    for (auto& sink : State().sinks) sink->Poll(now);
}

void AnalyticsLog::Flush() {
    for (auto& sink : State().sinks) sink->Flush();
}

void AnalyticsLog::ConsentWithdrawn() {
    for (auto& sink : State().sinks) sink->ConsentWithdrawn();
    Collector::ResetInstallId();
}

void AnalyticsLog::Reset() {
    LogState& s = State();
    for (auto& sink : s.sinks) sink->Flush();
    s.sinks.clear();
    s.recent.clear();
    s.count = 0;
}

void AnalyticsLog::SetClock(engine::Function<double()> unixNow) {
    State().clock = std::move(unixNow);
}

// ---- File sink ------------------------------------------------------------------------------

FileAnalyticsSink::FileAnalyticsSink(std::string path, uintmax_t maxBytes)
    : path(std::move(path)), maxBytes(maxBytes) {}

FileAnalyticsSink::~FileAnalyticsSink() {
    if (file) std::fclose(file);
}

bool FileAnalyticsSink::Open() {
    if (file) return true;
    if (failed) return false;
    file = std::fopen(path.c_str(), "ab");
    if (!file) {
        failed = true;
        LogWarning(Str("Analytics: cannot write \"", path, "\"; events are not kept on disk"));
        return false;
    }
    std::error_code error;
    size = std::filesystem::file_size(path, error);
    if (error) size = 0;
    if (size > 0) {
        // A run killed mid-line left it unfinished: end it, so the next line is whole.
        std::FILE* last = std::fopen(path.c_str(), "rb");
        bool torn = last && std::fseek(last, -1, SEEK_END) == 0 && std::fgetc(last) != '\n';
        if (last) std::fclose(last);
        if (torn && std::fputc('\n', file) != EOF) ++size;
    }
    return true;
}

void FileAnalyticsSink::Write(std::string_view line) {
    if (!Open()) return;
    if (size > 0 && size + line.size() + 1 > maxBytes) {
        std::fclose(file);
        file = nullptr;
        std::error_code error;
        std::filesystem::rename(path, path + ".1", error);
        if (error) LogWarning(Str("Analytics: cannot rotate \"", path, "\": ", error.message()));
        if (!Open()) return;
        if (!error) size = 0;
    }
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    // Each line reaches the file at once, so a crash loses none already recorded.
    std::fflush(file);
    size += line.size() + 1;
}

void FileAnalyticsSink::Flush() {
    if (file) std::fflush(file);
}

}  // namespace engine::sdk
