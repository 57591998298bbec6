// The ordered list of sorting layers: sprites on a later layer draw over those on an earlier
// one. The game sets the list once at start-up; "Default" is always in it (first, unless the
// game places it elsewhere).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
  public:
    static constexpr const char* DEFAULT = "Default";

    // Replaces the list, back layer first. "Default" is put first when the list lacks it;
    // a name given twice keeps its first place (with one log line).
    static void Set(std::vector<std::string> namesBackToFront);
    // The layers, back first.
    static const std::vector<std::string>& Names();
    // The place of `name` in the list. An unknown name logs one line (once per name) and
    // gives the place of "Default".
    static int IndexOf(std::string_view name);
    // True when `name` is in the list.
    static bool Has(std::string_view name);
    // The name at `index`, or "Default" when out of range.
    static const std::string& NameAt(int index);
    // Changes whenever the list changes, so callers can cache IndexOf.
    static int Version();
    // Back to just "Default" (tests).
    static void Reset();
};

}  // namespace engine
