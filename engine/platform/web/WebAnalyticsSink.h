// The browser's analytics sink. Every line goes into a bounded ring in the page's localStorage
// (RING_KEY, a JSON array of lines, oldest first). When a collector address is set (the page's
// <meta name="tile-collector"> where the site's host put one, else the settings file's), each
// line recorded while analytics consent is granted also becomes a collector row (Collector.h)
// in an outbox kept in localStorage (OUTBOX_KEY, at most OUTBOX_ROWS rows).
//
// The outbox's oldest rows leave as one batch with fetch(..., {keepalive: true}) when it holds
// BATCH_LINES rows or its oldest row has waited BATCH_SECONDS; they are removed when the
// collector answered 2xx. A failed post is tried again after a back-off that doubles up to
// LAST_RETRY_SECONDS. When the page is hidden the outbox is also handed to navigator.sendBeacon,
// whose delivery the page never learns: the rows stay and go again by fetch later, and the store
// keeps each event id once. Withdrawn consent empties the outbox.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/sdk/Analytics.h"
#include "engine/sdk/Collector.h"

namespace engine {

class WebAnalyticsSink : public sdk::AnalyticsSink {
  public:
    static constexpr const char* RING_KEY = "tile-orchard-analytics";
    static constexpr const char* OUTBOX_KEY = "tile-orchard-analytics-outbox";
    static constexpr size_t OUTBOX_ROWS = 1000;
    static constexpr size_t BATCH_LINES = 20;
    static constexpr double BATCH_SECONDS = 10;
    static constexpr double LAST_RETRY_SECONDS = 300;

    // `collector`: the settings file's address (http or https), or empty for none; anything
    // else is refused with a log line.
    WebAnalyticsSink(size_t ringSize, std::string collector);
    ~WebAnalyticsSink() override;

    void Write(std::string_view line) override;
    void Poll(double now) override;
    void Flush() override;
    void ConsentWithdrawn() override;

  private:
    size_t ringSize;
    std::string collector;
    std::deque<std::string> ring;
    std::deque<std::string> outbox;
    double lastNow = 0;
    double waitingSince = -1;  // when the oldest unsent row came (or the last try failed)
    double retry = 0;          // seconds after a failure before the next try; 0: none failed
    int inFlight = 0;          // the fetch under way, or 0
    size_t inFlightRows = 0;
    uint64_t generation = 0;  // bumped when the outbox is emptied under a fetch
    uint64_t inFlightGeneration = 0;
    void SaveRing();
    void SaveOutbox();
    std::string Batch(size_t* rows) const;
    void Post();
};

}  // namespace engine
