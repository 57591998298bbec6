// The desktop's sender to the studio's analytics collector. Each analytics line recorded while
// analytics consent is granted becomes a collector row (Collector.h) in the outbox file beside
// the analytics log; a worker thread posts the outbox's oldest rows with libcurl, as one batch
// of JSON lines, and removes them only when the collector answered 2xx. The frame never waits
// for the network: Write appends to the file and wakes the worker.
//
// When a post fails (no network, the edge refusing a burst, the store down) the rows stay and the
// worker tries again after a back-off that doubles from FIRST_RETRY_SECONDS up to
// LAST_RETRY_SECONDS. A batch the collector cannot take as it is (400, 413, 422) is dropped with
// a log line, so one bad row cannot hold back the rest for ever. Rows left by a run that was
// killed are sent by the next run; a batch whose answer was lost to a kill is sent again with
// the same event ids, which the store keeps once.
//
// When the game quits, what is waiting is posted once more (briefly, unless the collector was
// failing already); what does not get through waits for the next run. Withdrawn consent empties
// the outbox, a post under way included (it is aborted).
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/sdk/Analytics.h"
#include "engine/sdk/Collector.h"

namespace engine {

class CurlCollectorSink : public sdk::AnalyticsSink {
  public:
    static constexpr double FIRST_RETRY_SECONDS = 1;
    static constexpr double LAST_RETRY_SECONDS = 300;
    // How long the worker gathers rows after the first one before it posts.
    static constexpr double GATHER_SECONDS = 2;
    // How long each post of the last pass, when the game quits, may take.
    static constexpr long QUIT_POST_SECONDS = 2;

    // `collector`: an http(s) address; anything else logs one line and sends nothing (the rows
    // are still kept in the outbox).
    CurlCollectorSink(std::string outboxPath, std::string collector,
                      sdk::CollectorIdentity identity);
    ~CurlCollectorSink() override;

    void Write(std::string_view line) override;
    void Flush() override;
    void ConsentWithdrawn() override;

    // Batches the collector has taken since start (for tests and inspection).
    uint64_t Delivered() const { return delivered; }

  private:
    sdk::CollectorOutbox outbox;
    std::string collector;
    sdk::CollectorIdentity identity;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool nudged = false;
    std::atomic<bool> abortPost{false};
    std::atomic<uint64_t> delivered{0};
    std::thread worker;
    void Run();
    // The HTTP status of a post of `body` (given at most `seconds`), or 0 when it did not
    // reach the collector.
    long Post(const std::string& body, long seconds);
};

}  // namespace engine
