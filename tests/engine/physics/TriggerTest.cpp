// Trigger areas: which pairs overlap, when both sides are told, and what switching an area
// off, destroying it or changing things from inside a notice does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"

using namespace engine;
using Journal = std::vector<std::string>;

namespace {

constexpr float CELL = 1.2f;

// Writes "<own object>+<other object>" on enter and "<own>-<other>" on exit.
class TriggerLog : public Component, public TriggerListener {
  public:
    explicit TriggerLog(Journal& journal) : journal(journal) {}
    void OnTriggerEnter2D(BoxCollider2D& other) override {
        journal.push_back(gameObject().Name() + "+" + other.gameObject().Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(BoxCollider2D& other) override {
        journal.push_back(gameObject().Name() + "-" + other.gameObject().Name());
    }
    Journal& journal;
    engine::Function<void(BoxCollider2D&)> onEnter;
};

struct Triggers : ::testing::Test {
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // An object at `pos` with a `size` area and a listener that writes to the journal.
    BoxCollider2D* Area(const std::string& name, Vec2 pos, Vec2 size = {CELL, CELL},
                        Transform* parent = nullptr) {
        auto* g = GameObject::Create(name, parent);
        g->transform().SetLocalPosition({pos.x, pos.y, 0});
        auto* c = g->AddComponent<BoxCollider2D>(size);
        g->AddComponent<TriggerLog>(j);
        return c;
    }
    static void Frame() { Engine::Frame(1.0 / 60); }
    // The journal since the last call.
    Journal Take() {
        Journal out = std::move(j);
        j.clear();
        return out;
    }
    Journal j;
};

TEST_F(Triggers, OverlapStartAndEndAreToldToBothSides) {
    auto* a = Area("A", {0, 0});
    auto* b = Area("B", {5, 0});
    Frame();
    EXPECT_TRUE(Take().empty());

    b->transform().SetLocalPosition({0.5f, 0.3f, 7});  // z plays no part
    Frame();
    EXPECT_EQ(Take(), (Journal{"A+B", "B+A"}));
    EXPECT_TRUE(Physics2D::AreOverlapping(*a, *b));
    Frame();
    EXPECT_TRUE(Take().empty()) << "a lasting overlap is told once";

    b->transform().SetLocalPosition({5, 0, 0});
    Frame();
    EXPECT_EQ(Take(), (Journal{"A-B", "B-A"}));
    EXPECT_FALSE(Physics2D::AreOverlapping(*a, *b));
}

TEST_F(Triggers, AreasCreatedOverlappingStartOnTheNextStep) {
    Area("A", {0, 0});
    Area("B", {0.1f, 0});
    EXPECT_TRUE(Take().empty());
    Frame();
    EXPECT_EQ(Take(), (Journal{"A+B", "B+A"}));

    // Under an inactive parent an area takes no part until the parent is switched on.
    auto* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    Area("C", {0, 0}, {CELL, CELL}, &holder->transform());
    Frame();
    EXPECT_TRUE(Take().empty());
    holder->SetActive(true);
    Frame();
    EXPECT_EQ(Take(), (Journal{"A+C", "C+A", "B+C", "C+B"}));
}

struct EdgeCase {
    const char* name;
    Vec2 otherPos;
    Vec2 otherSize;
    bool overlaps;
};

TEST_F(Triggers, EdgesThatOnlyTouchDoNotOverlap) {
    const EdgeCase cases[] = {
        {"right neighbour", {CELL, 0}, {CELL, CELL}, false},
        {"upper neighbour", {0, CELL}, {CELL, CELL}, false},
        {"diagonal corner", {CELL, CELL}, {CELL, CELL}, false},
        {"far neighbour on a grid", {7 * CELL, 0}, {CELL, CELL}, false},
        {"slightly closer than a cell", {CELL - 0.01f, 0}, {CELL, CELL}, true},
        {"half a cell over", {CELL / 2, CELL / 2}, {CELL, CELL}, true},
        {"thin sliver inside", {0, 0}, {0.001f, CELL}, true},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        // The first area sits at cell 6 so the neighbour is computed like a board's cells.
        auto* a = Area("A", {6 * CELL, 0});
        auto* b = Area("B", {6 * CELL + c.otherPos.x, c.otherPos.y}, c.otherSize);
        Frame();
        EXPECT_EQ(Physics2D::AreOverlapping(*a, *b), c.overlaps) << c.name;
        Take();
    }
}

TEST_F(Triggers, NeighboursOnScaledFloorsDoNotOverlap) {
    // Floors are holders with a scale; cells inside are one local unit apart.
    auto* floor = GameObject::Create("Floor");
    floor->transform().SetLocalPosition({-3.3f, 2.1f, 0});
    floor->transform().SetLocalScale({CELL, CELL, 1});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            Area("T" + std::to_string(x) + std::to_string(y),
                 {static_cast<float>(x), static_cast<float>(y)}, {1, 1}, &floor->transform());
    Frame();
    EXPECT_EQ(Physics2D::OverlapCount(), 0u);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Triggers, HighAreaHalfACellOffOverlapsTheFourBelow) {
    std::vector<BoxCollider2D*> below;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            below.push_back(
                Area("L" + std::to_string(x) + std::to_string(y), {x * CELL, y * CELL}));
    auto* high = Area("H", {CELL / 2, CELL / 2});
    Frame();
    EXPECT_EQ(Physics2D::OverlapCount(), 4u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Physics2D::AreOverlapping(*high, *below[y * 3 + x]), x < 2 && y < 2)
                << "cell " << x << "," << y;
    EXPECT_EQ(Take(),
              (Journal{"L00+H", "H+L00", "L10+H", "H+L10", "L01+H", "H+L01", "L11+H", "H+L11"}));
}

struct SwitchOff {
    const char* name;
    engine::Function<void(BoxCollider2D*)> apply;
    engine::Function<void(BoxCollider2D*)> undo;  // null when the area cannot come back
};

TEST_F(Triggers, SwitchingAnAreaOffEndsItsOverlapsAndTellsTheOtherSide) {
    const SwitchOff cases[] = {
        {"disable the area", [](BoxCollider2D* c) { c->SetEnabled(false); },
         [](BoxCollider2D* c) { c->SetEnabled(true); }},
        {"deactivate its object", [](BoxCollider2D* c) { c->gameObject().SetActive(false); },
         [](BoxCollider2D* c) { c->gameObject().SetActive(true); }},
        {"deactivate its parent",
         [](BoxCollider2D* c) { c->transform().Parent()->gameObject().SetActive(false); },
         [](BoxCollider2D* c) { c->transform().Parent()->gameObject().SetActive(true); }},
        {"destroy its object", [](BoxCollider2D* c) { Destroy(&c->gameObject()); }, nullptr},
        {"destroy its parent",
         [](BoxCollider2D* c) { Destroy(&c->transform().Parent()->gameObject()); }, nullptr},
        {"destroy the area alone", [](BoxCollider2D* c) { Destroy(c); }, nullptr},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        Take();
        auto* parent = GameObject::Create("Parent");
        auto* top = Area("Top", {0.6f, 0.6f}, {CELL, CELL}, &parent->transform());
        Area("Low", {0, 0});
        Frame();
        ASSERT_EQ(Take(), (Journal{"Top+Low", "Low+Top"})) << c.name;

        c.apply(top);
        Frame();
        // Only the side still switched on hears of the end.
        EXPECT_EQ(Take(), (Journal{"Low-Top"})) << c.name;
        EXPECT_EQ(Physics2D::OverlapCount(), 0u) << c.name;
        Frame();
        EXPECT_TRUE(Take().empty()) << c.name;
        if (!c.undo) continue;
        c.undo(top);
        Frame();
        EXPECT_EQ(Take(), (Journal{"Top+Low", "Low+Top"})) << c.name << ", switched on again";
    }
}

TEST_F(Triggers, OffAndOnBetweenStepsRestartsTheSwitchedSide) {
    // A taken tile that comes back at once must rebuild its count from fresh enters.
    auto* top = Area("Top", {0.6f, 0.6f});
    Area("Low", {0, 0});
    Frame();
    Take();
    top->gameObject().SetActive(false);
    top->gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(Take(), (Journal{"Low-Top", "Top+Low", "Low+Top"}));
}

TEST_F(Triggers, BothSidesSwitchedOffTellNobody) {
    auto* a = Area("A", {0, 0});
    auto* b = Area("B", {0.5f, 0});
    Frame();
    Take();
    a->SetEnabled(false);
    Destroy(&b->gameObject());
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Physics2D::OverlapCount(), 0u);
}

TEST_F(Triggers, NoticesFollowCreationOrderExitsFirst) {
    auto* a = Area("A", {0, 0});
    Area("B", {0.2f, 0});
    Area("C", {0.4f, 0});
    Frame();
    EXPECT_EQ(Take(), (Journal{"A+B", "B+A", "A+C", "C+A", "B+C", "C+B"}));
    a->transform().SetLocalPosition({2, 0, 0});  // leaves B and C
    Area("D", {-0.9f, 0});                       // reaches B only
    Frame();
    EXPECT_EQ(Take(), (Journal{"A-B", "B-A", "A-C", "C-A", "B+D", "D+B"}));
}

TEST_F(Triggers, OnlyActiveEnabledListenersOnTheAreasObjectAreTold) {
    auto* a = Area("A", {0, 0});
    Journal childJournal;
    auto* child = GameObject::Create("Child", &a->transform());
    child->AddComponent<TriggerLog>(childJournal);  // no area of its own
    auto* second = a->gameObject().AddComponent<TriggerLog>(j);
    second->SetEnabled(false);
    Area("B", {0.5f, 0});
    Frame();
    EXPECT_EQ(Take(), (Journal{"A+B", "B+A"}));  // once for A: its second listener is off
    EXPECT_TRUE(childJournal.empty());
}

TEST_F(Triggers, ListenersMayDestroyAndSwitchOffDuringANotice) {
    auto* a = Area("A", {0, 0});
    Area("B", {0.3f, 0});
    auto* c = Area("C", {0.6f, 0});
    bool switchedC = false;
    a->gameObject().GetComponent<TriggerLog>()->onEnter = [&](BoxCollider2D& other) {
        if (other.gameObject().Name() == "B") {
            Destroy(&other.gameObject());
            Area("New", {0, 0});  // created while being told: joins next step
        }
        if (other.gameObject().Name() == "C" && !switchedC) {
            switchedC = true;
            other.SetEnabled(false);
        }
    };
    Frame();
    // B is being destroyed and C switched off before their own turn: they are not told.
    // A, told of B, hears of its end when B is removed at the frame's end.
    EXPECT_EQ(Take(), (Journal{"A+B", "A+C", "A-B"}));
    EXPECT_EQ(Physics2D::AreaCount(), 3u);
    Frame();
    EXPECT_EQ(Take(), (Journal{"A-C", "A+New", "New+A"}));
    EXPECT_EQ(Physics2D::OverlapCount(), 1u);
    c->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Journal{"A+C", "C+A", "C+New", "New+C"}));
}

TEST_F(Triggers, AListenerThatDestroysItsOwnObjectIsSafe) {
    auto* a = Area("A", {0, 0});
    Area("B", {0.3f, 0});
    Area("C", {0.6f, 0});
    a->gameObject().GetComponent<TriggerLog>()->onEnter = [&](BoxCollider2D&) {
        Destroy(&a->gameObject());
    };
    Frame();
    // A is told once and then counts as switched off; B and C, told of A, hear of its end
    // when it is removed at the frame's end.
    EXPECT_EQ(Take(), (Journal{"A+B", "B+A", "C+A", "B+C", "C+B", "B-A", "C-A"}));
    EXPECT_EQ(Physics2D::AreaCount(), 2u);
}

TEST_F(Triggers, WorldBoxFollowsPositionScaleOffsetAndRotationBound) {
    auto* parent = GameObject::Create("P");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 3, 1});
    auto* g = GameObject::Create("G", &parent->transform());
    g->transform().SetLocalPosition({1, 1, 5});
    auto* c = g->AddComponent<BoxCollider2D>(Vec2{1, 2}, Vec2{0.5f, 0});
    Rect r = c->WorldBounds();
    EXPECT_FLOAT_EQ(r.x, 12.0f);  // 10 + 2 * (1 + 0.5 - 0.5)
    EXPECT_FLOAT_EQ(r.y, 0.0f);   // 3 * (1 - 1)
    EXPECT_FLOAT_EQ(r.width, 2.0f);
    EXPECT_FLOAT_EQ(r.height, 6.0f);

    g->transform().SetLocalScale({1, 0.5f, 1});  // now a 2 by 3 box in world units
    g->transform().SetLocalEulerAngles({0, 0, 90});
    r = c->WorldBounds();
    EXPECT_NEAR(r.width, 3.0f, 1e-4);
    EXPECT_NEAR(r.height, 2.0f, 1e-4);
    g->transform().SetLocalEulerAngles({0, 0, 45});
    EXPECT_NEAR(c->WorldBounds().width, 2.5f * std::sqrt(2.0f), 1e-4);
}

TEST_F(Triggers, GridAgreesWithEveryPairTest) {
    // Mixed sizes, negative coordinates and a few very large areas that bypass the grid.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> pos(-30, 30), size(0.2f, 4.0f);
    std::vector<BoxCollider2D*> areas;
    for (int i = 0; i < 400; ++i) {
        auto* g = GameObject::Create("A" + std::to_string(i));
        g->transform().SetLocalPosition({pos(random), pos(random), 0});
        Vec2 s = i % 97 == 0 ? Vec2{40, 25} : Vec2{size(random), size(random)};
        areas.push_back(g->AddComponent<BoxCollider2D>(s));
    }
    for (float cell : {0.0f, 0.5f, 10.0f}) {
        Physics2D::SetCellSize(cell);
        Frame();
        size_t expected = 0;
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t k = i + 1; k < areas.size(); ++k) {
                Rect a = areas[i]->WorldBounds(), b = areas[k]->WorldBounds();
                float dx = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
                float dy = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
                bool overlap = dx > Physics2D::TOUCH_TOLERANCE && dy > Physics2D::TOUCH_TOLERANCE;
                expected += overlap;
                ASSERT_EQ(Physics2D::AreOverlapping(*areas[i], *areas[k]), overlap)
                    << "cell " << cell << ", areas " << i << " and " << k;
            }
        EXPECT_EQ(Physics2D::OverlapCount(), expected) << "cell " << cell;
    }
}

TEST_F(Triggers, AreaWithANonFiniteBoxIsIgnoredWithOneWarning) {
    LogCapture log;
    auto* bad = Area("Bad", {0, 0});
    bad->transform().SetLocalScale({NAN, 1, 1});
    Area("B", {0, 0});
    Frame();
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(log.Count("non-finite box"), 1);
    EXPECT_TRUE(log.Contains("\"Bad\""));
}

TEST_F(Triggers, OverlapPointIncludesEdgesAndSkipsSwitchedOffAreas) {
    auto* a = Area("A", {0, 0});
    auto* b = Area("B", {CELL, 0});
    auto hits = Physics2D::OverlapPoint({CELL / 2, 0});  // the shared edge
    EXPECT_EQ(hits, (std::vector<BoxCollider2D*>{a, b}));
    b->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({CELL / 2, 0}), (std::vector<BoxCollider2D*>{a}));
    EXPECT_TRUE(Physics2D::OverlapPoint({5, 5}).empty());
}

}  // namespace

// Nothing moved: the step stops before the pair search, and tells nothing. Any change that
// can alter a box ends the skip: a move of the parent only, a new size, a new area.
TEST_F(Triggers, AStillWorldSkipsThePairSearchUntilABoxChanges) {
    auto* holder = GameObject::Create("Holder");
    auto* a = Area("A", {0, 0});
    Area("B", {0.5f, 0}, {CELL, CELL}, &holder->transform());
    Frame();
    EXPECT_EQ(Take(), (Journal{"A+B", "B+A"}));
    size_t skipped = Physics2D::SkippedStepCount();
    Frame();
    Frame();
    EXPECT_EQ(Physics2D::SkippedStepCount(), skipped + 2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Physics2D::OverlapCount(), 1u);

    holder->transform().SetLocalPosition({10, 0, 0});  // B's own transform is untouched
    Frame();
    EXPECT_EQ(Take(), (Journal{"A-B", "B-A"}));
    EXPECT_EQ(Physics2D::SkippedStepCount(), skipped + 2);

    a->size = {30, 30};  // reaches B where it stands now
    Frame();
    EXPECT_EQ(Take(), (Journal{"A+B", "B+A"}));

    Frame();
    Area("C", {0, 0});
    Frame();
    EXPECT_EQ(Take(), (Journal{"A+C", "C+A"}));
}
