#include "engine/platform/desktop/CurlCollectorSink.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"

namespace engine {

namespace {

size_t DiscardAnswer(char* /*data*/, size_t size, size_t count, void* /*user*/) {
    return size * count;
}

int AbortWhenAsked(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

// Whether the collector will never take this batch as it is.
bool Unacceptable(long status) {
    return status == 400 || status == 413 || status == 422;
}

}  // namespace

CurlCollectorSink::CurlCollectorSink(std::string outboxPath, std::string address,
                                     sdk::CollectorIdentity identity)
    : outbox(std::move(outboxPath)), identity(std::move(identity)) {
    if (sdk::Collector::IsCollectorAddress(address))
        collector = std::move(address);
    else if (!address.empty())
        LogWarning(Str("Analytics: the collector must be an http(s) address, not \"", address,
                       "\"; nothing is sent"));
    if (collector.empty()) return;
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!curlReady) {
        LogWarning("Analytics: libcurl did not start; nothing is sent");
        collector.clear();
        return;
    }
    nudged = true;  // rows a previous run left go out first
    worker = std::thread([this] { Run(); });
}

CurlCollectorSink::~CurlCollectorSink() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

void CurlCollectorSink::Write(std::string_view line) {
    if (!sdk::Collector::MaySend()) return;
    std::string row = sdk::Collector::Row(line, identity);
    if (row.empty() || !outbox.Append(row) || collector.empty()) return;
    {
        std::lock_guard lock(mutex);
        nudged = true;
    }
    wake.notify_all();
}

void CurlCollectorSink::Flush() {
    if (collector.empty()) return;
    {
        std::lock_guard lock(mutex);
        nudged = true;
    }
    wake.notify_all();
}

void CurlCollectorSink::ConsentWithdrawn() {
    // Cleared first: a batch taken after this finds nothing, one taken before is aborted.
    outbox.Clear();
    abortPost = true;
    Log("Analytics: consent withdrawn; the unsent rows are dropped");
}

long CurlCollectorSink::Post(const std::string& body, long seconds) {
    CURL* curl = curl_easy_init();
    if (!curl) return 0;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/plain");
    curl_easy_setopt(curl, CURLOPT_URL, collector.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardAnswer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(seconds, 5L));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, seconds);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenAsked);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abortPost);
    long status = 0;
    CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    else if (result != CURLE_ABORTED_BY_CALLBACK)
        Log(Str("Analytics: the collector was not reached: ", curl_easy_strerror(result)));
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return status;
}

void CurlCollectorSink::Run() {
    using Seconds = std::chrono::duration<double>;
    double retry = 0;  // seconds until the next try after a failure; 0: none failed
    std::unique_lock lock(mutex);
    while (true) {
        if (retry > 0)
            wake.wait_for(lock, Seconds(retry), [this] { return stopping; });
        else
            wake.wait(lock, [this] { return stopping || nudged; });
        if (!stopping && retry == 0)  // gather the rows that come with the first
            wake.wait_for(lock, Seconds(GATHER_SECONDS), [this] { return stopping; });
        bool last = stopping;
        nudged = false;
        lock.unlock();
        // Send until the outbox is empty or a post fails; at the end of the run, one pass
        // unless the collector was failing already.
        bool failed = false;
        if (!(last && retry > 0)) {
            while (true) {
                abortPost = false;
                sdk::CollectorOutbox::Batch batch = outbox.Peek();
                if (batch.consumed == 0) break;
                // The pass at the end of the run is short: quitting waits for it.
                long status = batch.rows ? Post(batch.body, last ? QUIT_POST_SECONDS : 15) : 200;
                if (status >= 200 && status < 300) {
                    outbox.Acknowledge(batch);
                    ++delivered;
                } else if (Unacceptable(status)) {
                    LogWarning(Str("Analytics: the collector refused a batch of ", batch.rows,
                                   " row(s) (HTTP ", status, "); it is dropped"));
                    outbox.Acknowledge(batch);
                } else {
                    if (status) Log(Str("Analytics: the collector answered HTTP ", status));
                    failed = !abortPost;
                    break;
                }
            }
        }
        retry = failed ? std::clamp(retry * 2, FIRST_RETRY_SECONDS, LAST_RETRY_SECONDS) : 0;
        lock.lock();
        if (last) return;
    }
}

}  // namespace engine
