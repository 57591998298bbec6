#include "engine/platform/web/WebAnalyticsSink.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

// JavaScript inside: clang-format would split its operators.
// clang-format off
// The ring's text, or an empty string when there is none or storage cannot be read.
EM_JS(char*, tile_analytics_ring_load, (const char* key), {
    var text = "";
    try { text = window.localStorage.getItem(UTF8ToString(key)) || ""; } catch (e) {}
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// 1 when stored, 0 when the browser refused (quota, no storage).
EM_JS(int, tile_analytics_ring_save, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

// 1 when the browser queued the batch, 0 when it refused or cannot send beacons.
EM_JS(int, tile_analytics_beacon, (const char* url, const char* body), {
    try {
        if (typeof navigator === "undefined" || !navigator.sendBeacon) return 0;
        return navigator.sendBeacon(UTF8ToString(url), UTF8ToString(body)) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace engine {

WebAnalyticsSink::WebAnalyticsSink(size_t ringSize, std::string address)
    : ringSize(ringSize < 1 ? 1 : ringSize) {
    if (!address.empty()) {
        if (address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0)
            collector = std::move(address);
        else
            LogWarning(Str("Analytics: the collector must be an http(s) address, not \"", address,
                           "\"; nothing is sent"));
    }
    char* text = tile_analytics_ring_load(RING_KEY);
    nlohmann::json saved = nlohmann::json::parse(text, nullptr, false);
    std::free(text);
    if (saved.is_array()) {
        for (auto& line : saved)
            if (line.is_string()) ring.push_back(line.get<std::string>());
    } else if (!saved.is_discarded()) {
        Log("Analytics: the stored ring was not a list; starting a new one");
    }
    while (ring.size() > this->ringSize) ring.pop_front();
    Application::SetPauseListener("web-analytics", [this](bool paused) {
        if (paused) Flush();
    });
}

WebAnalyticsSink::~WebAnalyticsSink() {
    Application::SetPauseListener("web-analytics", nullptr);
    Flush();
}

void WebAnalyticsSink::Write(std::string_view line) {
    ring.emplace_back(line);
    while (ring.size() > ringSize) ring.pop_front();
    SaveRing();
    if (collector.empty()) return;
    if (batch.empty()) batchStarted = lastNow;
    batch.emplace_back(line);
    if (batch.size() > ringSize) batch.erase(batch.begin());
    if (batch.size() >= BATCH_LINES) Send();
}

void WebAnalyticsSink::Poll(double now) {
    lastNow = now;
    if (!batch.empty() && now - batchStarted >= BATCH_SECONDS) Send();
}

void WebAnalyticsSink::Flush() {
    Send();
}

void WebAnalyticsSink::SaveRing() {
    nlohmann::json list = nlohmann::json::array();
    for (auto& line : ring) list.push_back(line);
    std::string text = list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!tile_analytics_ring_save(RING_KEY, text.c_str())) {
        // Storage full: halve the ring and try once more, so the newest lines stay.
        while (ring.size() > 1 && ring.size() > ringSize / 2) ring.pop_front();
        list = nlohmann::json::array();
        for (auto& line : ring) list.push_back(line);
        text = list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        tile_analytics_ring_save(RING_KEY, text.c_str());
    }
}

void WebAnalyticsSink::Send() {
    if (collector.empty() || batch.empty()) return;
    std::string body;
    for (auto& line : batch) {
        body += line;
        body += '\n';
    }
    if (tile_analytics_beacon(collector.c_str(), body.c_str())) {
        batch.clear();
        batchStarted = -1;
    } else {
        batchStarted = lastNow;  // try again after another BATCH_SECONDS
    }
}

}  // namespace engine
