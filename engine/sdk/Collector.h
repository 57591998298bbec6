// What the game sends to the studio's analytics collector, and the outbox that keeps it until
// the collector has taken it.
//
// Each analytics line (Analytics.h) becomes one collector row, a flat JSON object in the store's
// column names (studio/analytics/schema.sql):
//
//   {"time":1766592000.25,"install_id":"9f...","event_id":"3c...","service":"first",
//    "name":"Lv_381_S","level":381,"params.name":["Plus"],"params.type":["int"],
//    "params.int":[1],"params.double":[0],"params.text":[""],"version":"1.0.0",
//    "platform":"desktop"}
//
// install_id is a random id kept in the progress store (INSTALL_ID_KEY), made on the first row
// and forgotten when the player withdraws analytics consent, so later rows cannot be tied to
// earlier ones. event_id is random per row: a batch sent twice (the sender was killed after the
// collector took it, before it could note that) carries the same ids, and the store keeps one
// row per id. Nothing else about the player is sent.
//
// Rows are made only while the first service's "analytics storage" consent is granted
// (MaySend); lines logged without it stay on the device only.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine::sdk {

// The build and platform every row carries.
struct CollectorIdentity {
    std::string version;   // the game's version
    std::string platform;  // "desktop" or "web"
};

namespace Collector {

inline constexpr const char* INSTALL_ID_KEY = "analytics_install_id";
// The largest body one batch may have (the edge refuses larger; a browser's keep-alive
// requests carry at most 64 KiB in all).
inline constexpr size_t MAX_BATCH_BYTES = 48 * 1024;
inline constexpr size_t MAX_BATCH_LINES = 200;

// The game's version as built.
const char* GameVersion();
// Whether rows may be made now: the first service's analytics storage consent is granted.
bool MaySend();
// The stored install id, made (32 random hex digits) and stored when there is none.
std::string InstallId();
// Forgets the install id (the next row makes a new one).
void ResetInstallId();
// `bytes` random bytes as lower-case hex digits.
std::string RandomHex(size_t bytes);
// The level an event is about: N of "Lv_N_S/F/W", else its integer "CurentLevel", else 0.
int LevelOf(const nlohmann::json& event);
// The collector row of one analytics line; empty when the line is not an event.
std::string Row(std::string_view line, const CollectorIdentity& identity);
// Whether `http://...` or `https://...` (anything else is not a collector address).
bool IsCollectorAddress(std::string_view address);

}  // namespace Collector

// The complete lines of a JSON-lines text, each parsed; a line cut short by a killed run (the
// text's last line without its line end) and lines that are not JSON objects are skipped, with
// one log line naming `what` and how many.
std::vector<nlohmann::json> ReadJsonLines(std::string_view text, std::string_view what);
// The same for a file; a missing file is empty.
std::vector<nlohmann::json> ReadJsonLinesFile(const std::string& path);

// A file of collector rows not yet taken by the collector, oldest first. The game appends; the
// sender takes a batch from the front and, once the collector has answered that it took it,
// removes those rows (the file is rewritten beside itself and renamed over, so a kill at any
// moment leaves either the old rows or the new ones). Safe to use from two threads.
class CollectorOutbox {
  public:
    // When the file passes `maxBytes` the oldest half of its rows is dropped (with a log line):
    // a device that never reaches the collector does not fill its disk.
    explicit CollectorOutbox(std::string path, size_t maxBytes = 4 << 20);

    struct Batch {
        std::string body;     // the rows, one a line
        size_t rows = 0;      // how many rows the body holds
        size_t consumed = 0;  // lines of the file it covers (malformed ones included)
        uint64_t generation = 0;
    };

    // Appends one row; a torn last line left by a killed run is ended first, so the row starts
    // a line of its own. False when the file cannot be written (logged).
    bool Append(std::string_view row);
    // The oldest rows, up to `maxRows` and `maxBytes` of body (at least one row if any).
    Batch Peek(size_t maxRows = Collector::MAX_BATCH_LINES,
               size_t maxBytes = Collector::MAX_BATCH_BYTES);
    // Removes what `batch` covers, unless the outbox was cleared since it was taken.
    void Acknowledge(const Batch& batch);
    // Forgets every row.
    void Clear();
    // Rows waiting.
    size_t Pending();
    const std::string& Path() const { return path; }

  private:
    std::string path;
    size_t maxBytes;
    std::mutex mutex;
    uint64_t generation = 0;
    std::string ReadAll() const;
    bool Replace(std::string_view text);
};

}  // namespace engine::sdk
