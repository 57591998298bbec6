// The two analytics services the game reports to, and where their events end up.
//
// FirstAnalytics takes named events with typed parameters, after an asynchronous check of its
// dependencies and only with the user's consent per kind. SecondAnalytics takes parameterless
// custom events and the mediation's impression revenue. Real SDKs plug in by implementing
// these interfaces; HouseAnalytics.h has ours.
//
// Our services write every event they accept as one JSON line to the analytics log
// (AnalyticsLog below), which keeps the last events for inspection and hands each line to its
// sinks (a file in the data folder on the desktop, the page's storage in the browser):
//
//   {"time":1766592000.25,"service":"first","name":"Lv_381_S",
//    "params":[{"name":"Plus","type":"int","value":1}]}
//
// "time" is Unix seconds; "params" keeps the parameters in the order they were given, each
// with its type ("int", "double" or "text").
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Function.h"

namespace engine::sdk {

class AdMediation;

// One typed event parameter.
struct Parameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;

    Parameter(std::string n, int v) : name(std::move(n)), value(int64_t(v)) {}
    Parameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
};

// The kinds of consent the first service asks for.
enum class ConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class ConsentState { Denied, Granted };

// The outcome of the first service's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
};
// "Available", "UnavailableDisabled", ...
const char* ToString(DependencyStatus status);

// The answer of an iPhone's tracking-authorisation request.
enum class TrackingStatus { NotDetermined, Restricted, Denied, Authorized };

class FirstAnalytics {
  public:
    virtual ~FirstAnalytics() = default;
    // Checks the service's dependencies; `done` follows later, never inside this call.
    virtual void CheckAndFixDependencies(engine::Function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    // Sets the named kinds; kinds not named keep their state.
    virtual void SetConsent(const std::map<ConsentType, ConsentState>& consent) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
};

class SecondAnalytics {
  public:
    virtual ~SecondAnalytics() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // iPhone builds only: asks the user; `done` gets the answer.
    virtual void RequestTrackingAuthorization(engine::Function<void(TrackingStatus)> done) = 0;
    virtual void TrackCustomEvent(const std::string& name) = 0;
    // Records the revenue of every impression `mediation` reports.
    virtual void SubscribeToImpressionData(AdMediation& mediation) = 0;
};

// Where analytics lines go. Write gets one JSON line without its line end.
class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    virtual void Write(std::string_view line) = 0;
    // Called once per frame with the real clock (seconds): a sink that batches sends here.
    virtual void Poll(double /*now*/) {}
    // Sends or saves whatever is held back (the app is going to the background).
    virtual void Flush() {}
    // The player withdrew analytics consent: nothing held back for sending may leave.
    virtual void ConsentWithdrawn() {}
};

// The process-wide analytics log: formats events, keeps the last ones, feeds the sinks.
class AnalyticsLog {
  public:
    // How many recent events are kept for inspection.
    static constexpr size_t RECENT_EVENTS = 32;

    // Writes one event of `service` ("first" or "second").
    static void Record(std::string_view service, std::string_view name,
                       const std::vector<Parameter>& parameters = {});
    // The last events, oldest first, as the JSON objects written.
    static const std::deque<nlohmann::ordered_json>& Recent();
    // Events recorded since start-up (or the last Reset).
    static uint64_t Count();
    static void AddSink(std::shared_ptr<AnalyticsSink> sink);
    static void Poll(double now);
    static void Flush();
    // Analytics consent was withdrawn: the sinks drop what they hold for sending and the
    // install id is forgotten (Collector.h).
    static void ConsentWithdrawn();
    // Drops the sinks and the recent events.
    static void Reset();
    // Replaces the wall clock of the "time" field (Unix seconds); empty: the system clock.
    static void SetClock(engine::Function<double()> unixNow);

    // One event as its JSON line's object (fields in the order written).
    static nlohmann::ordered_json Format(double time, std::string_view service,
                                         std::string_view name,
                                         const std::vector<Parameter>& parameters);
};

// Appends lines to a file; when the file passes `maxBytes` it is renamed with ".1" (replacing
// an older one) and a new file begins, so the log never grows without bound. A file that
// cannot be written logs one line and the sink then drops lines. A last line left unfinished by
// a run that ended mid-write is ended before the first new line, so no event is glued to it
// (ReadJsonLinesFile, Collector.h, skips such a line when reading).
class FileAnalyticsSink : public AnalyticsSink {
  public:
    explicit FileAnalyticsSink(std::string path, uintmax_t maxBytes = 1 << 20);
    ~FileAnalyticsSink() override;
    void Write(std::string_view line) override;
    void Flush() override;
    const std::string& Path() const { return path; }

  private:
    std::string path;
    uintmax_t maxBytes;
    std::FILE* file = nullptr;
    uintmax_t size = 0;
    bool failed = false;
    bool Open();
};

}  // namespace engine::sdk
