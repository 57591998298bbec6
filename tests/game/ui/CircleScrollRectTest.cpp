// The circular list driven by real touch drags: its start layout, stepping and wrapping both
// ways, snapping to the nearest view when the finger lifts, and the degenerate lists.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Prefab.h"
#include "engine/input/Input.h"
#include "game/ui/CircleScrollRect.h"
#include "tests/game/ui/UiToolkitFixture.h"

namespace uitoolkit {
namespace {

using game::CircleScrollRect;
using game::CircleScrollRectItemBase;

// An item that remembers what it was asked to show.
class NumberItem : public CircleScrollRectItemBase {
  public:
    int* length = nullptr;
    int shown = -1;
    void RefreshItemContent(int contentIndex) override { shown = contentIndex; }
    int GetContentListLength() override { return *length; }
};

struct CircleTest : UiToolkitTest {
    int contentLength = 7;
    CircleScrollRect* list = nullptr;
    std::vector<int> announced;

    // N views 200 units apart along the axis, created out of order (the list sorts them).
    void Build(int views, bool horizontal = true) {
        BuildScope scope;
        GameObject* g = Widget("Carousel", {}, {1000, 1000});
        g->GetComponent<ui::Image>()->color = Color::Clear();  // the drag area
        list = g->AddComponent<CircleScrollRect>();
        list->horizontal = horizontal;
        for (int i = 0; i < views; ++i) {
            float at = (i - (views - 1) / 2.0f) * 200;
            GameObject* v = Widget("Item", horizontal ? Vec2{at, 0} : Vec2{0, at}, {180, 180}, g);
            v->AddComponent<NumberItem>()->length = &contentLength;
        }
        list->OnDragToTargetPosition().AddListener([this](int c) { announced.push_back(c); });
    }
    // What each slot shows, slot 0 first.
    std::vector<int> Slots() const {
        std::map<int, int> bySlot;
        for (auto& item : list->listItems) {
            auto* n = static_cast<NumberItem*>(item.Get());
            EXPECT_EQ(n->shown, n->contentListIndex) << "shows the entry it holds";
            bySlot[item->currPosIndex] = item->contentListIndex;
        }
        std::vector<int> out;
        for (auto& [slot, content] : bySlot) out.push_back(content);
        return out;
    }
    // A touch drag of `units` canvas units along the axis (positive: right or up), counted from
    // where the drag begins: the finger first moves past the drag threshold.
    void Drag(float units, bool release = true) {
        const bool h = list->horizontal;
        const float sign = units < 0 ? -1.0f : 1.0f;
        const float slack = (Input::DragThresholdPixels() + 1) * sign;
        const Vec2 down{270, 480};
        auto along = [&](float pixels) {
            return h ? Vec2{down.x + pixels, down.y} : Vec2{down.x, down.y - pixels};
        };
        Headless::Down(down);
        Headless::Step();
        Headless::Move(along(slack));  // the drag begins here
        Headless::Step();
        const float pixels = units / 2;  // 1080-unit canvas on a 540-pixel screen
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            Headless::Move(along(slack + pixels * float(i) / steps));
            Headless::Step();
        }
        lastPointer = along(slack + pixels);
        if (release) {
            Headless::Up(lastPointer);
            Headless::Step();
        }
    }
    Vec2 lastPointer{};
};

TEST_F(CircleTest, StartsWithEntryZeroInTheMiddleCountingOutwards) {
    Build(5);
    Headless::Step();
    ASSERT_EQ(list->listItems.size(), 5u);
    EXPECT_EQ(list->targetPositionIndex, 2);
    EXPECT_GT(list->itemPostions[0].x, list->itemPostions[4].x) << "slot 0 is the rightmost";
    EXPECT_EQ(Slots(), (std::vector<int>{5, 6, 0, 1, 2}));
    EXPECT_EQ(announced, std::vector<int>{0});
}

TEST_F(CircleTest, EachThresholdOfDragStepsOneSlotAndTheListWrapsBothWays) {
    struct Case {
        const char* name;
        bool horizontal;
        float perStep;  // canvas units of each drag
        std::vector<int> targets;
    };
    const Case cases[] = {
        // Views move left: the entries before the middle one arrive, wrapping below 0.
        {"left", true, -95, {6, 5, 4, 3, 2, 1, 0, 6}},
        {"right", true, 95, {1, 2, 3, 4, 5, 6, 0, 1}},
        {"down", false, -95, {6, 5, 4, 3, 2, 1, 0, 6}},
        {"up", false, 95, {1, 2, 3, 4, 5, 6, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        announced.clear();
        Build(5, c.horizontal);
        Headless::Step();
        std::vector<int> targets;
        for (size_t i = 0; i < c.targets.size(); ++i) {
            Drag(c.perStep);
            targets.push_back(list->TargetContentIndex());
            // The slots always show consecutive entries.
            std::vector<int> slots = Slots();
            for (size_t s = 1; s < slots.size(); ++s)
                EXPECT_EQ(slots[s], (slots[s - 1] + 1) % contentLength) << "after step " << i;
        }
        EXPECT_EQ(targets, c.targets);
        EXPECT_EQ(std::vector<int>(announced.begin() + 1, announced.end()), c.targets)
            << "each new entry at the target is announced";
    }
}

TEST_F(CircleTest, ALongDragStepsSeveralTimesAndFollowsTheFingerBetweenSteps) {
    Build(5);
    Headless::Step();
    Drag(-250, false);  // moves of 20.8 units: a step after 5 moves, another after 10, and 2
                        // moves (41.7 units) on, still pressed
    EXPECT_EQ(list->TargetContentIndex(), 5);
    const float middleX = list->itemPostions[2].x;
    float nearest = 1e9f;
    for (auto& item : list->listItems)
        nearest = std::min(
            nearest,
            std::fabs(item->gameObject().GetComponent<ui::RectTransform>()->AnchoredPosition().x -
                      middleX));
    EXPECT_GT(nearest, 10) << "the views are partway between slots";
    Headless::Up(lastPointer);
    Headless::Step();
    EXPECT_EQ(list->TargetContentIndex(), 5) << "less than half a step snaps back";
}

TEST_F(CircleTest, LiftingTheFingerSnapsToTheNearestView) {
    struct Case {
        float units;
        int target;
    };
    for (Case c : {Case{-25, 0}, Case{-62, 6}, Case{25, 0}, Case{62, 1}}) {
        SCOPED_TRACE(c.units);
        TearDown();
        SetUp();
        announced.clear();
        Build(5);
        Headless::Step();
        Drag(c.units);
        EXPECT_EQ(list->TargetContentIndex(), c.target);
        for (auto& item : list->listItems)
            EXPECT_EQ(item->gameObject().GetComponent<ui::RectTransform>()->AnchoredPosition(),
                      list->itemPostions[size_t(item->currPosIndex)])
                << "every view sits on its slot";
        // The first drag after the start announces again, the remembered index being reset.
        EXPECT_EQ(announced, (std::vector<int>{0, c.target}));
    }
}

TEST_F(CircleTest, OneViewOrNoneIsInert) {
    Build(1);
    Headless::Step();
    Drag(-300);
    EXPECT_EQ(Slots(), std::vector<int>{0});
    EXPECT_FALSE(list->ShiftListHorizontal(-500, 0));

    TearDown();
    SetUp();
    GameObject* g = Widget("Empty", {}, {800, 400});
    auto* empty = g->AddComponent<CircleScrollRect>();
    list = empty;
    Headless::Step();
    EXPECT_FALSE(empty->ShiftListHorizontal(-500, 0));
    Drag(-300);
    EXPECT_TRUE(empty->listItems.empty());
}

TEST_F(CircleTest, ANewContentLengthPutsEntryZeroBackInTheMiddle) {
    Build(5);
    Headless::Step();
    Drag(-95);
    Drag(-95);
    contentLength = 3;
    list->RefreshContentListLength();
    EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_EQ(list->TargetContentIndex(), 0);
    contentLength = 0;
    list->RefreshContentListLength();
    for (auto& item : list->listItems) EXPECT_EQ(item->contentListIndex, 0);
}

}  // namespace
}  // namespace uitoolkit
