#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct State {
    std::vector<std::string> names{SortingLayers::DEFAULT};
    std::set<std::string, std::less<>> reported;  // unknown names already logged
    int version = 1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> namesBackToFront) {
    std::vector<std::string> unique;
    for (auto& n : namesBackToFront) {
        if (std::find(unique.begin(), unique.end(), n) != unique.end()) {
            LogWarning(Str("Sorting layer '", n, "' is listed twice; keeping its first place"));
            continue;
        }
        unique.push_back(std::move(n));
    }
    if (std::find(unique.begin(), unique.end(), DEFAULT) == unique.end())
        unique.insert(unique.begin(), DEFAULT);
    S().names = std::move(unique);
    S().reported.clear();
    ++S().version;
}

const std::vector<std::string>& SortingLayers::Names() {
    return S().names;
}

int SortingLayers::IndexOf(std::string_view name) {
    auto& names = S().names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    if (S().reported.insert(std::string(name)).second)
        LogWarning(Str("Unknown sorting layer '", name, "'; drawing on \"Default\""));
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == DEFAULT) return int(i);
    return 0;
}

bool SortingLayers::Has(std::string_view name) {
    auto& names = S().names;
    return std::find(names.begin(), names.end(), name) != names.end();
}

const std::string& SortingLayers::NameAt(int index) {
    auto& names = S().names;
    if (index >= 0 && index < int(names.size())) return names[index];
    return names[IndexOf(DEFAULT)];
}

int SortingLayers::Version() {
    return S().version;
}

void SortingLayers::Reset() {
    Set({DEFAULT});
}

}  // namespace engine
