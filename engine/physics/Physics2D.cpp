// The trigger world: a registry of areas in creation order, the sorted list of pairs that
// overlap now, and the step that rebuilds that list with a uniform grid hash.
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

namespace {

using Access = PhysicsWorldAccess;

// An area that covers more grid cells than this is tested against every other area
// instead of being hashed into each of its cells (a full-screen area, say).
constexpr int64_t MAX_CELLS_PER_AREA = 64;
// Cell coordinates are clamped so that far-away areas cannot overflow the packed key.
constexpr double MAX_CELL_COORD = 1 << 30;

struct Pair {
    BoxCollider2D* a;  // the older area
    BoxCollider2D* b;
    uint64_t ia, ib;  // their creation indices, the sort key
};

bool PairLess(const Pair& x, const Pair& y) {
    return x.ia != y.ia ? x.ia < y.ia : x.ib < y.ib;
}

struct Box {
    float minX, minY, maxX, maxY;
};

struct CellRange {
    int32_t x0, y0, x1, y1;
};

struct Notice {
    Ref<BoxCollider2D> self;
    Ref<BoxCollider2D> other;
    bool enter;
};

// Open-addressing map from a packed cell key to the head of that cell's entry chain.
// Cleared and refilled each step; its arrays keep their capacity between steps.
class CellHash {
  public:
    struct Entry {
        int32_t area;
        int32_t next;
    };

    void Clear(size_t expectedEntries) {
        size_t capacity = 16;
        while (capacity < expectedEntries * 2) capacity <<= 1;
        keys.assign(capacity, 0);
        heads.assign(capacity, -1);
        mask = capacity - 1;
        entries.clear();
        entries.reserve(expectedEntries);
    }
    void Insert(int32_t cx, int32_t cy, int32_t area) {
        size_t slot = Find(cx, cy);
        entries.push_back({area, heads[slot]});
        heads[slot] = static_cast<int32_t>(entries.size() - 1);
    }
    // The first entry of the cell's chain, or -1.
    int32_t Head(int32_t cx, int32_t cy) const {
        uint64_t key = Key(cx, cy);
        for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            if (heads[slot] < 0) return -1;
            if (keys[slot] == key) return heads[slot];
        }
    }
    const Entry& At(int32_t index) const { return entries[index]; }

  private:
    static uint64_t Key(int32_t cx, int32_t cy) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
    }
    static size_t Hash(uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<size_t>(key);
    }
    size_t Find(int32_t cx, int32_t cy) {
        uint64_t key = Key(cx, cy);
        for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            if (heads[slot] < 0) {
                keys[slot] = key;
                return slot;
            }
            if (keys[slot] == key) return slot;
        }
    }

    std::vector<uint64_t> keys;
    std::vector<int32_t> heads;
    std::vector<Entry> entries;
    size_t mask = 0;
};

struct World {
    std::vector<BoxCollider2D*> areas;  // registration order; null where forgotten
    size_t registered = 0;
    uint64_t nextCreationIndex = 1;
    std::vector<Pair> pairs;  // overlapping now, sorted by PairLess
    float fixedCellSize = 0;
    bool installed = false;
    std::unordered_set<uint64_t> warnedBadBounds;

    // What the last full step saw: the live areas' creation indices and their boxes. A step
    // that finds the same (and no area switched off meanwhile) has the same pairs and
    // nothing to tell, so it stops there.
    std::vector<uint64_t> lastLive;
    std::vector<Box> lastBoxes;
    size_t skippedSteps = 0;

    // Scratch of one step, kept for its capacity.
    std::vector<BoxCollider2D*> live;
    std::vector<Box> boxes;
    std::vector<CellRange> ranges;
    std::vector<int32_t> large;
    std::vector<Pair> found;
    std::vector<Notice> notices;
    CellHash hash;
};

World& W() {
    // Never destroyed: areas may be freed during static destruction after it.
    static World* world = new World;
    return *world;
}

void ResetWorld() {
    World& w = W();
    for (BoxCollider2D* c : w.areas)
        if (c) Access::WorldSlot(*c) = -1;
    w.areas.clear();
    w.registered = 0;
    w.pairs.clear();
    w.nextCreationIndex = 1;
    w.fixedCellSize = 0;
    w.warnedBadBounds.clear();
    w.lastLive.clear();
    w.lastBoxes.clear();
    w.skippedSteps = 0;
}

void InstallOnce() {
    World& w = W();
    if (w.installed) return;
    w.installed = true;
    Engine::SetSystem(FramePhase::Physics, "physics", [] { Physics2D::Step(); });
    Engine::AddResetHook("physics", ResetWorld);
}

bool Overlaps(const Box& a, const Box& b) {
    float depthX = std::min(a.maxX, b.maxX) - std::max(a.minX, b.minX);
    float depthY = std::min(a.maxY, b.maxY) - std::max(a.minY, b.minY);
    return depthX > Physics2D::TOUCH_TOLERANCE && depthY > Physics2D::TOUCH_TOLERANCE;
}

int32_t CellOf(float coordinate, float cellSize) {
    double cell = std::floor(static_cast<double>(coordinate) / cellSize);
    return static_cast<int32_t>(std::clamp(cell, -MAX_CELL_COORD, MAX_CELL_COORD));
}

// Tells the listeners on `self`'s object; skipped once `self` is switched off, because a
// switched-off area's overlap state restarts from nothing.
void Deliver(const Notice& notice) {
    BoxCollider2D* self = notice.self.Get();
    BoxCollider2D* other = notice.other.Get();
    if (!self || !other || !self->IsLive()) return;
    std::vector<Ref<Component>> listeners;
    for (Component* c : self->gameObject().GetComponents())
        if (dynamic_cast<TriggerListener*>(c) && c->IsActiveAndEnabled()) listeners.emplace_back(c);
    for (auto& ref : listeners) {
        Component* c = ref.Get();
        if (!c || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        // Checked again: an earlier listener may have destroyed the other area's object.
        if (!notice.other) return;
        auto* listener = dynamic_cast<TriggerListener*>(c);
        if (notice.enter)
            listener->OnTriggerEnter2D(*other);
        else
            listener->OnTriggerExit2D(*other);
    }
}

void CompactAreas(World& w) {
    if (w.areas.size() <= 64 || w.registered * 2 >= w.areas.size()) return;
    size_t out = 0;
    for (BoxCollider2D* c : w.areas)
        if (c) {
            Access::WorldSlot(*c) = static_cast<int>(out);
            w.areas[out++] = c;
        }
    w.areas.resize(out);
}

// Collects the live areas with their boxes, in creation order.
void GatherLive(World& w) {
    w.live.clear();
    w.boxes.clear();
    for (BoxCollider2D* c : w.areas) {
        if (!c) continue;
        Access::LiveIndex(*c) = -1;
        if (!c->IsLive()) continue;
        Rect r = c->WorldBounds();
        if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
            !std::isfinite(r.height)) {
            if (w.warnedBadBounds.insert(c->CreationIndex()).second)
                LogWarning(Str("Physics2D: area on \"", c->gameObject().Path(),
                               "\" has a non-finite box (check its size and scale); ignored"));
            continue;
        }
        Access::LiveIndex(*c) = static_cast<int>(w.live.size());
        w.live.push_back(c);
        w.boxes.push_back({r.x, r.y, r.x + r.width, r.y + r.height});
    }
}

float ChooseCellSize(const World& w) {
    if (w.fixedCellSize > 0) return w.fixedCellSize;
    double sum = 0;
    for (const Box& b : w.boxes) sum += std::max(b.maxX - b.minX, b.maxY - b.minY);
    double mean = w.boxes.empty() ? 1.0 : sum / static_cast<double>(w.boxes.size());
    return static_cast<float>(std::max(mean, 1e-3));
}

void AddFound(World& w, int32_t i, int32_t j) {
    if (i > j) std::swap(i, j);
    BoxCollider2D* a = w.live[i];
    BoxCollider2D* b = w.live[j];
    w.found.push_back({a, b, a->CreationIndex(), b->CreationIndex()});
}

// Fills w.found with every overlapping pair of live areas, sorted.
void FindPairs(World& w) {
    w.found.clear();
    w.large.clear();
    const auto count = static_cast<int32_t>(w.live.size());
    if (count < 2) return;
    float cellSize = ChooseCellSize(w);
    w.ranges.resize(count);
    size_t cellEntries = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Box& b = w.boxes[i];
        CellRange r{CellOf(b.minX, cellSize), CellOf(b.minY, cellSize), CellOf(b.maxX, cellSize),
                    CellOf(b.maxY, cellSize)};
        w.ranges[i] = r;
        int64_t cells = (int64_t{r.x1} - r.x0 + 1) * (int64_t{r.y1} - r.y0 + 1);
        if (cells > MAX_CELLS_PER_AREA)
            w.large.push_back(i);
        else
            cellEntries += static_cast<size_t>(cells);
    }
    w.hash.Clear(cellEntries);
    std::vector<bool> isLarge(count, false);
    for (int32_t i : w.large) isLarge[i] = true;
    for (int32_t i = 0; i < count; ++i) {
        if (isLarge[i]) continue;
        const CellRange& r = w.ranges[i];
        for (int32_t cy = r.y0; cy <= r.y1; ++cy)
            for (int32_t cx = r.x0; cx <= r.x1; ++cx) w.hash.Insert(cx, cy, i);
    }
    for (int32_t i = 0; i < count; ++i) {
        if (isLarge[i]) continue;
        size_t segment = w.found.size();
        const CellRange& ri = w.ranges[i];
        for (int32_t cy = ri.y0; cy <= ri.y1; ++cy)
            for (int32_t cx = ri.x0; cx <= ri.x1; ++cx)
                for (int32_t e = w.hash.Head(cx, cy); e >= 0; e = w.hash.At(e).next) {
                    int32_t j = w.hash.At(e).area;
                    if (j <= i) continue;
                    const CellRange& rj = w.ranges[j];
                    // Two areas share several cells; the pair is tested in the first only.
                    if (std::max(ri.x0, rj.x0) != cx || std::max(ri.y0, rj.y0) != cy) continue;
                    if (Overlaps(w.boxes[i], w.boxes[j])) AddFound(w, i, j);
                }
        // Pairs come out grouped by their older area; only each group needs sorting.
        std::sort(w.found.begin() + segment, w.found.end(), PairLess);
    }
    if (w.large.empty()) return;
    for (int32_t l : w.large)
        for (int32_t k = 0; k < count; ++k) {
            if (k == l || (isLarge[k] && k < l)) continue;
            if (Overlaps(w.boxes[l], w.boxes[k])) AddFound(w, l, k);
        }
    std::sort(w.found.begin(), w.found.end(), PairLess);
}

// Whether this step's live areas and boxes are the last full step's, with no area switched
// off since; remembers them for the next step when not.
bool UnchangedSinceLastStep(World& w) {
    bool switchedOff = false;
    for (BoxCollider2D* c : w.areas)
        if (c && Access::SwitchedOff(*c)) switchedOff = true;
    bool same =
        !switchedOff && w.live.size() == w.lastLive.size() &&
        std::equal(w.live.begin(), w.live.end(), w.lastLive.begin(),
                   [](BoxCollider2D* c, uint64_t id) { return c->CreationIndex() == id; }) &&
        std::equal(
            w.boxes.begin(), w.boxes.end(), w.lastBoxes.begin(), [](const Box& a, const Box& b) {
                return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
            });
    if (same) return true;
    w.lastLive.clear();
    for (BoxCollider2D* c : w.live) w.lastLive.push_back(c->CreationIndex());
    w.lastBoxes = w.boxes;
    return false;
}

bool Restarts(BoxCollider2D* c) {
    return Access::SwitchedOff(*c);
}

// Compares the pairs of the last step with the new ones and queues the notices.
void DiffPairs(World& w) {
    w.notices.clear();
    std::vector<Notice> enters;
    auto queueExit = [&](const Pair& p) {
        // A side switched off since the last step is not told: it starts afresh.
        if (!Restarts(p.a)) w.notices.push_back({p.a, p.b, false});
        if (!Restarts(p.b)) w.notices.push_back({p.b, p.a, false});
    };
    auto queueEnter = [&](const Pair& p) {
        enters.push_back({p.a, p.b, true});
        enters.push_back({p.b, p.a, true});
    };
    size_t i = 0, j = 0;
    const auto& before = w.pairs;
    const auto& after = w.found;
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && PairLess(before[i], after[j]))) {
            queueExit(before[i++]);
        } else if (i == before.size() || PairLess(after[j], before[i])) {
            queueEnter(after[j++]);
        } else {
            if (Restarts(before[i].a) || Restarts(before[i].b)) {
                queueExit(before[i]);
                queueEnter(after[j]);
            }
            ++i;
            ++j;
        }
    }
    w.notices.insert(w.notices.end(), enters.begin(), enters.end());
}

}  // namespace

void PhysicsWorldAccess::Register(BoxCollider2D& c) {
    InstallOnce();
    World& w = W();
    if (WorldSlot(c) >= 0) return;
    CreationIndex(c) = w.nextCreationIndex++;
    WorldSlot(c) = static_cast<int>(w.areas.size());
    SwitchedOff(c) = false;
    w.areas.push_back(&c);
    ++w.registered;
}

void PhysicsWorldAccess::Unregister(BoxCollider2D& c, bool notifyOthers) {
    World& w = W();
    int slot = WorldSlot(c);
    if (slot < 0) return;
    if (slot < static_cast<int>(w.areas.size()) && w.areas[slot] == &c) {
        w.areas[slot] = nullptr;
        --w.registered;
    }
    WorldSlot(c) = -1;
    std::vector<Notice> exits;
    auto kept = std::remove_if(w.pairs.begin(), w.pairs.end(), [&](const Pair& p) {
        if (p.a != &c && p.b != &c) return false;
        BoxCollider2D* other = p.a == &c ? p.b : p.a;
        if (notifyOthers && !other->IsDestroying()) exits.push_back({other, &c, false});
        return true;
    });
    w.pairs.erase(kept, w.pairs.end());
    for (const Notice& n : exits) Deliver(n);
}

void Physics2D::Step() {
    World& w = W();
    CompactAreas(w);
    GatherLive(w);
    if (UnchangedSinceLastStep(w)) {
        ++w.skippedSteps;
        return;
    }
    FindPairs(w);
    DiffPairs(w);
    w.pairs.swap(w.found);
    // Cleared before anyone is told, so switch-offs made by listeners count next step.
    for (BoxCollider2D* c : w.areas)
        if (c) Access::SwitchedOff(*c) = false;
    std::vector<Notice> notices = std::move(w.notices);
    w.notices.clear();
    for (const Notice& n : notices) Deliver(n);
}

std::vector<BoxCollider2D*> Physics2D::OverlapPoint(Vec2 p) {
    std::vector<BoxCollider2D*> hits;
    for (BoxCollider2D* c : W().areas) {
        if (!c || !c->IsLive()) continue;
        Rect r = c->WorldBounds();
        if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height)
            hits.push_back(c);
    }
    return hits;
}

bool Physics2D::AreOverlapping(const BoxCollider2D& a, const BoxCollider2D& b) {
    if (&a == &b) return false;
    const BoxCollider2D* first = a.CreationIndex() < b.CreationIndex() ? &a : &b;
    const BoxCollider2D* second = first == &a ? &b : &a;
    Pair key{nullptr, nullptr, first->CreationIndex(), second->CreationIndex()};
    const auto& pairs = W().pairs;
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, PairLess);
    return it != pairs.end() && it->a == first && it->b == second;
}

void Physics2D::SetCellSize(float worldUnits) {
    W().fixedCellSize = worldUnits > 0 && std::isfinite(worldUnits) ? worldUnits : 0;
}

size_t Physics2D::AreaCount() {
    return W().registered;
}

size_t Physics2D::OverlapCount() {
    return W().pairs.size();
}

size_t Physics2D::SkippedStepCount() {
    return W().skippedSteps;
}

}  // namespace engine
