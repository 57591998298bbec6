// The browser's analytics sink: every line goes into a bounded ring in the page's
// localStorage (RING_KEY, a JSON array of lines, oldest first), and, when a collector address
// is set, into batches sent there with navigator.sendBeacon: a batch leaves when it holds
// BATCH_LINES lines, when its first line is BATCH_SECONDS old, or when the page is hidden.
// A batch the browser refuses stays for the next attempt (bounded by the ring's size).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/sdk/Analytics.h"

namespace engine {

class WebAnalyticsSink : public sdk::AnalyticsSink {
  public:
    static constexpr const char* RING_KEY = "tile-orchard-analytics";
    static constexpr size_t BATCH_LINES = 20;
    static constexpr double BATCH_SECONDS = 10;

    // `collector`: an http or https address, or empty for none (anything else is refused with
    // a log line).
    WebAnalyticsSink(size_t ringSize, std::string collector);
    ~WebAnalyticsSink() override;

    void Write(std::string_view line) override;
    void Poll(double now) override;
    void Flush() override;

  private:
    size_t ringSize;
    std::string collector;
    std::deque<std::string> ring;
    std::vector<std::string> batch;
    double batchStarted = -1;
    double lastNow = 0;
    void SaveRing();
    void Send();
};

}  // namespace engine
