// A multicast listener list: listeners are added one by one and called in the order added.
// A listener may name an owner; it is dropped once that owner is destroyed, so a screen that
// subscribes never has to remember to unsubscribe.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Event {
  public:
    using Listener = engine::Function<void(Args...)>;

    // Adds a listener; with an owner, it lives only as long as the owner. Returns its id.
    uint64_t AddListener(Listener listener, Ref<Object> owner = {}) {
        entries.push_back({++lastId, std::move(listener), owner, static_cast<bool>(owner)});
        return lastId;
    }
    void RemoveListener(uint64_t id) {
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    }
    // Removes every listener that `owner` added.
    void RemoveListenersOf(const Object* owner) {
        std::erase_if(entries, [owner](const Entry& e) { return e.owner.Get() == owner; });
    }
    void RemoveAllListeners() { entries.clear(); }
    // Calls every live listener in order. Listeners added during the call wait for the next one.
    void Invoke(Args... args) {
        std::erase_if(entries, [](const Entry& e) { return e.owned && !e.owner; });
        auto snapshot = entries;
        for (auto& e : snapshot) {
            if (e.owned && !e.owner) continue;
            if (e.listener) e.listener(args...);
        }
    }
    // Listeners still alive.
    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries)
            if (!e.owned || e.owner) ++n;
        return n;
    }

  private:
    struct Entry {
        uint64_t id;
        Listener listener;
        Ref<Object> owner;
        bool owned;
    };
    std::vector<Entry> entries;
    uint64_t lastId = 0;
};

}  // namespace engine
