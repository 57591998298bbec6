// What the analytics end-to-end tests share: the ports and secrets scripts/analytics.sh wrote
// for this build's services (TILE_ANALYTICS_DIR), HTTP requests to the edge, and queries to the
// store as the studio's reader.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace analyticstest {

namespace fs = std::filesystem;

inline std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// KEY=VALUE lines of ports.env.
inline std::map<std::string, std::string> Ports() {
    std::map<std::string, std::string> ports;
    std::ifstream in(fs::path(TILE_ANALYTICS_DIR) / "ports.env");
    for (std::string line; std::getline(in, line);)
        if (size_t eq = line.find('='); eq != std::string::npos)
            ports[line.substr(0, eq)] = line.substr(eq + 1);
    return ports;
}

inline std::string EdgeAddress() {
    return "http://127.0.0.1:" + Ports()["EDGE_PORT"];
}
inline std::string CollectorAddress() {
    return EdgeAddress() + "/collect";
}

struct Answer {
    long status = 0;  // 0: no answer
    std::string body;
};

inline size_t Keep(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One request; `login` is "user:password" or empty; `from` the local address to send from
// (another loopback address is another client to the edge's rate limit).
inline Answer Request(const std::string& method, const std::string& url, const std::string& body,
                      const std::string& login = "", const std::string& from = "") {
    Answer answer;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (method != "GET") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    }
    if (!login.empty()) curl_easy_setopt(curl, CURLOPT_USERPWD, login.c_str());
    if (!from.empty()) curl_easy_setopt(curl, CURLOPT_INTERFACE, ("host!" + from).c_str());
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_easy_cleanup(curl);
    return answer;
}

// The store's answer to `sql` as the reader, in JSONEachRow, one object a row.
inline std::vector<nlohmann::json> Query(const std::string& sql) {
    std::string login = "default:" + FileText(fs::path(TILE_ANALYTICS_DIR) / "secrets" / "reader");
    Answer answer = Request("POST", "http://127.0.0.1:" + Ports()["STORE_PORT"] + "/",
                            sql + " FORMAT JSONEachRow", login);
    std::vector<nlohmann::json> rows;
    if (answer.status != 200) {
        rows.push_back({{"error", answer.body}, {"status", answer.status}});
        return rows;
    }
    std::istringstream lines(answer.body);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) rows.push_back(nlohmann::json::parse(line));
    return rows;
}

// A quoted SQL text literal of an id made of letters and digits only.
inline std::string Quoted(const std::string& id) {
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c))) return "''";
    return "'" + id + "'";
}

// The designers' report (studio/analytics/players.sql) restricted to one install, by level;
// empty when the query no longer has the line the restriction joins.
inline std::map<int, nlohmann::json> ReportFor(const std::string& install) {
    std::string sql = FileText(fs::path(TILE_SOURCE_DIR) / "studio/analytics/players.sql");
    const std::string where = "WHERE level > 0";
    size_t at = sql.find(where);
    if (at == std::string::npos) return {};
    sql.replace(at, where.size(), where + " AND install_id = " + Quoted(install));
    sql = sql.substr(0, sql.rfind("FORMAT JSONEachRow"));
    std::map<int, nlohmann::json> report;
    for (const auto& row : Query(sql)) report[row.value("level", 0)] = row;
    return report;
}

}  // namespace analyticstest
