// The best stars per level, in the order in which the levels first received stars. The
// order matters: the stored level-star list is written in it, so a level's entry keeps its
// place when its stars improve.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

class LevelStarMap {
  public:
    // One level and its stars.
    using Entry = std::pair<int, int>;

    // Whether `level` has an entry.
    bool Contains(int level) const { return index.contains(level); }
    // The stars of `level`, or `fallback` when it has no entry.
    int Get(int level, int fallback = 0) const {
        auto it = index.find(level);
        return it == index.end() ? fallback : entries[it->second].second;
    }
    // Sets the stars of `level`: an existing entry keeps its place, a new one goes last.
    void Set(int level, int stars) {
        auto [it, added] = index.try_emplace(level, entries.size());
        if (added)
            entries.emplace_back(level, stars);
        else
            entries[it->second].second = stars;
    }
    // Removes every entry.
    void Clear() {
        entries.clear();
        index.clear();
    }
    // Number of levels with an entry.
    size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    // The entries in insertion order (first = level, second = stars).
    std::vector<Entry>::const_iterator begin() const { return entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries.end(); }

  private:
    std::vector<Entry> entries;
    // Level -> position in `entries`.
    std::unordered_map<int, size_t> index;
};

}  // namespace game
