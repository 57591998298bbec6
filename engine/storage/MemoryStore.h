// A store that keeps its values in memory for the life of the object: the tests' store, the
// fallback when no other can be used, and the read cache inside the backends that save.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
  public:
    // What a key holds: an integer or a text (see the type rule in KeyValueStore.h).
    using Value = StoreValue;

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    // Nothing to save: always true.
    bool Save() override { return true; }

    // The value under `key` of either kind, or none when the key is absent.
    std::optional<Value> Find(std::string_view key) const;
    // Stores `value` under `key` whatever kind it is.
    void Put(std::string_view key, Value value);
    // Stores `value` under `key` (none: removes the key) the way another running copy that
    // shares the store would, and tells the external-change listener: for tests.
    void ChangeElsewhere(std::string_view key, std::optional<Value> value);
    // Every key and its value, in key order.
    const std::map<std::string, Value, std::less<>>& Entries() const { return entries; }
    // Number of keys held.
    size_t Size() const { return entries.size(); }

  private:
    std::map<std::string, Value, std::less<>> entries;
};

}  // namespace engine
