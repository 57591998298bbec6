#include "engine/storage/MemoryStore.h"

namespace engine {

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = entries.find(key);
    if (it == entries.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = entries.find(key);
    if (it == entries.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool MemoryStore::HasKey(std::string_view key) const {
    return entries.find(key) != entries.end();
}

void MemoryStore::DeleteKey(std::string_view key) {
    auto it = entries.find(key);
    if (it != entries.end()) entries.erase(it);
}

std::optional<MemoryStore::Value> MemoryStore::Find(std::string_view key) const {
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::Put(std::string_view key, Value value) {
    auto it = entries.find(key);
    if (it != entries.end()) {
        it->second = std::move(value);
    } else {
        entries.emplace(std::string(key), std::move(value));
    }
}

void MemoryStore::ChangeElsewhere(std::string_view key, std::optional<Value> value) {
    if (value)
        Put(key, std::move(*value));
    else
        DeleteKey(key);
    RaiseExternalChange(key);
}

}  // namespace engine
