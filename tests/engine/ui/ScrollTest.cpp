// Scroll areas (drag, inertia, elastic edges, clamping, scroll to top, lists of cells that take
// their own presses, the drag threshold on dense screens) and the recycled grid.
#include <map>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RecycledGrid.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

// A list of 800 x 1000 units (400 x 500 pixels) in the middle of a 540 x 960 screen.
struct UiScrolling : UiTest {
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        Image* list = MakeImage("List", &canvas->transform(), {800, 1000});
        list->gameObject().AddComponent<RectMask>();
        scroll = list->gameObject().AddComponent<ScrollRect>();
        content = MakeRect("Content", &list->transform(), {0, 3000}, {0, 1}, {0.5f, 1});
        content->anchorMax = {1, 1};
        scroll->content = content;
        Step();
    }
    float Y() { return content->AnchoredPosition().y; }
};

TEST_F(UiScrolling, ContentFollowsTheDragPastTheThreshold) {
    Drag({270, 600}, {270, 400}, 10, false);  // 20 pixels a frame, 200 in all, still down
    EXPECT_TRUE(scroll->IsDragging());
    // The first 20 pixels (40 units) carried the press past the threshold; the rest moved it.
    EXPECT_NEAR(Y(), 360, 0.5f);
    Pointer(PointerPhase::Up, {270, 400});
    Step();
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(UiScrolling, InertiaCarriesAFlingAndDies) {
    content->sizeDelta = {0, 40000};
    Drag({270, 700}, {270, 300}, 4);
    float atRelease = Y();
    Vec2 v0 = scroll->Velocity();
    EXPECT_GT(v0.y, 1000);
    Step(30);
    EXPECT_GT(Y(), atRelease + 100);  // still gliding
    EXPECT_LT(scroll->Velocity().y, v0.y * 0.5f);
    Step(600);
    EXPECT_EQ(scroll->Velocity().y, 0);
    float rest = Y();
    Step(10);
    EXPECT_EQ(Y(), rest);

    // Without inertia the content stops with the finger.
    scroll->inertia = false;
    Drag({270, 700}, {270, 300}, 4);
    float stopped = Y();
    Step(10);
    EXPECT_EQ(Y(), stopped);
}

TEST_F(UiScrolling, ElasticEdgeResistsAndSpringsBack) {
    Drag({270, 300}, {270, 500}, 10, false);  // pulls the top of the list down by 360 units
    float pulled = Y();
    float expected = -ScrollRect::RubberDelta(360, 1000);
    EXPECT_NEAR(pulled, expected, 0.5f);
    EXPECT_GT(pulled, -360);  // it moved less than the finger
    Pointer(PointerPhase::Up, {270, 500});
    Step();
    float last = Y();
    for (int i = 0; i < 60; ++i) {
        Step();
        EXPECT_LE(Y(), 0.001f) << "overshot the edge on frame " << i;
        EXPECT_GE(Y(), last - 0.001f) << "moved away from the edge on frame " << i;
        last = Y();
    }
    EXPECT_NEAR(Y(), 0, 0.5f);

    // The far edge springs back the same way.
    content->SetAnchoredPosition({0, 2300});
    Step(90);
    EXPECT_NEAR(Y(), 2000, 0.5f);
}

TEST_F(UiScrolling, ClampedContentNeverLeavesItsBounds) {
    scroll->movementType = MovementType::Clamped;
    Drag({270, 300}, {270, 500}, 10, false);
    EXPECT_EQ(Y(), 0);
    Pointer(PointerPhase::Up, {270, 500});
    Step();
    Drag({270, 700}, {270, 100}, 3);  // a hard fling toward the end
    Step(300);
    EXPECT_NEAR(Y(), 2000, 0.01f);
}

TEST_F(UiScrolling, ScrollToTopAndNormalizedPosition) {
    content->SetAnchoredPosition({0, 1500});
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.25f, 1e-4f);
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(Y(), 2000, 0.01f);
    std::vector<Vec2> heard;
    scroll->onValueChanged.AddListener([&](Vec2 n) { heard.push_back(n); });
    scroll->ScrollToTop();
    EXPECT_EQ(Y(), 0);
    EXPECT_EQ(scroll->Velocity(), (Vec2{}));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].y, 1, 1e-5f);
    // A content shorter than the view rests at the top.
    content->sizeDelta = {0, 500};
    content->SetAnchoredPosition({0, 300});
    Step(90);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

struct UiGrid : UiScrolling {
    RecycledGrid* grid = nullptr;
    std::map<const GameObject*, int> bound;  // what each cell was last told to show
    int created = 0;

    void SetUp() override {
        UiScrolling::SetUp();
        grid = scroll->gameObject().AddComponent<RecycledGrid>();
        grid->columns = 4;
        grid->cellSize = {190, 100};
        grid->spacing = {10, 10};
        grid->paddingTop = grid->paddingBottom = 10;
        grid->createCell = [this](Transform* parent) {
            ++created;
            GameObject* cell = CreateUiObject("Cell", parent);
            cell->AddComponent<Image>();
            cell->AddComponent<Button>();
            return cell;
        };
        grid->bindCell = [this](GameObject& cell, int index) { bound[&cell] = index; };
        grid->SetCount(1000);
        Step();
    }
    // Every model whose cell would touch the view has a live cell bound to it, and no live
    // cell lies farther than the margin from the view.
    void ExpectViewCovered() {
        float pitch = 110, top = Y(), bottom = Y() + 1000;
        int live = 0;
        for (int i = 0; i < 1000; ++i) {
            float cellTop = 10 + (i / 4) * pitch, cellBottom = cellTop + 100;
            GameObject* cell = grid->CellFor(i);
            bool touches = cellBottom > top && cellTop < bottom;
            if (touches) {
                ASSERT_NE(cell, nullptr) << "model " << i << " in view has no cell";
                EXPECT_TRUE(cell->ActiveSelf());
                EXPECT_EQ(bound[cell], i);
                // The cell sits where its model belongs.
                EXPECT_NEAR(cell->GetComponent<RectTransform>()->AnchoredPosition().y,
                            -(cellTop + 50), 0.01f);
            }
            if (cell) {
                ++live;
                EXPECT_GT(cellBottom, top - pitch * (grid->marginRows + 1)) << "model " << i;
                EXPECT_LT(cellTop, bottom + pitch * (grid->marginRows + 1)) << "model " << i;
            }
        }
        EXPECT_EQ(live, grid->ActiveCellCount());
    }
};

TEST_F(UiGrid, OnlyTheCellsInViewAreAliveWhileScrollingThroughAThousandModels) {
    EXPECT_NEAR(content->LocalRect().height, 10 + 250 * 110 - 10 + 10, 0.01f);
    const int bound = 4 * (1000 / 110 + 2 + 2 * grid->marginRows);
    for (float y = 0; y <= 26510; y += 137) {
        content->SetAnchoredPosition({0, y});
        Step();
        SCOPED_TRACE(testing::Message() << "scrolled " << y);
        ExpectViewCovered();
        EXPECT_LE(grid->ActiveCellCount(), bound);
    }
    EXPECT_LE(created, bound);
    EXPECT_EQ(grid->CreatedCellCount(), created);
    // Back to the top in one jump: the same cells, rebound.
    scroll->ScrollToTop();
    Step();
    ExpectViewCovered();
    EXPECT_NE(grid->CellFor(0), nullptr);
    EXPECT_LE(created, bound);
}

TEST_F(UiGrid, DraggingOverCellsScrollsWithoutClickingThem) {
    Drag({270, 700}, {270, 300}, 10);
    EXPECT_GT(Y(), 100);
    for (const auto& cell : grid->Cells()) {
        if (cell.object) {
            EXPECT_EQ(cell.object->GetComponent<Button>()->ClickCount(), 0);
        }
    }
    Step(600);
    ExpectViewCovered();
    // A plain tap on a cell clicks it.
    scroll->ScrollToTop();
    Step();
    GameObject* first = grid->CellFor(0);
    ASSERT_NE(first, nullptr);
    Vec2 centre = first->GetComponent<RectTransform>()->ScreenBounds().Center();
    Tap(centre);
    EXPECT_EQ(first->GetComponent<Button>()->ClickCount(), 1);
}

TEST_F(UiGrid, ChangingTheCountResizesAndRebinds) {
    content->SetAnchoredPosition({0, 5000});
    Step();
    grid->SetCount(10);  // three rows: the list is now shorter than the view
    Step(90);
    EXPECT_NEAR(Y(), 0, 0.5f);
    EXPECT_EQ(grid->ActiveCellCount(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_NE(grid->CellFor(i), nullptr);
    EXPECT_EQ(grid->CellFor(10), nullptr);
    grid->SetCount(0);
    EXPECT_EQ(grid->ActiveCellCount(), 0);
    // Models changing in place are drawn again on Refresh.
    grid->SetCount(8);
    bound.clear();
    grid->Refresh();
    EXPECT_EQ(bound.size(), 8u);
}

// A cell that answers down, up and click itself, as the game's animated buttons do.
class PressCell : public Component,
                  public PointerDownHandler,
                  public PointerUpHandler,
                  public PointerClickHandler {
  public:
    int downs = 0, ups = 0, upsAfterDrag = 0, clicks = 0;
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    void OnPointerUp(const PointerEventData& d) override {
        ++ups;
        if (d.dragging) ++upsAfterDrag;
    }
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

// The list filled with 27 rows of press-taking cells, 800 x 100 units with 10 between.
struct UiPressCells : UiScrolling {
    std::vector<PressCell*> cells;
    void SetUp() override {
        UiScrolling::SetUp();
        for (int i = 0; i < 27; ++i) {
            RectTransform* r = MakeRect("Cell", &content->transform(), {800, 100}, {0.5f, 1},
                                        {0.5f, 0.5f}, {0, -(10 + 110 * i + 50.0f)});
            r->gameObject().AddComponent<Image>();
            cells.push_back(r->gameObject().AddComponent<PressCell>());
        }
        Step();
    }
    int Sum(int PressCell::*field) {
        int n = 0;
        for (PressCell* c : cells) n += c->*field;
        return n;
    }
};

TEST_F(UiPressCells, DraggingOnACellThatTakesItsOwnPressScrollsTheList) {
    // 40 pixels a frame: the first step passes the threshold, the other nine move the content.
    Drag({270, 700}, {270, 300}, 10, false);
    EXPECT_NEAR(Y(), 720, 0.5f);
    Pointer(PointerPhase::Up, {270, 300});
    Step();
    // The cell under the press had its down and its up, and no click.
    EXPECT_EQ(Sum(&PressCell::downs), 1);
    EXPECT_EQ(Sum(&PressCell::ups), 1);
    EXPECT_EQ(Sum(&PressCell::upsAfterDrag), 1);
    EXPECT_EQ(Sum(&PressCell::clicks), 0);
    EXPECT_GT(scroll->Velocity().y, 0);  // the release leaves it gliding

    // A touch on a cell stops the glide where it is.
    Vec2 onCell = cells[12]->gameObject().GetComponent<RectTransform>()->ScreenBounds().Center();
    Pointer(PointerPhase::Down, onCell);
    Step();
    float held = Y();
    Step(10);
    EXPECT_EQ(Y(), held);
    EXPECT_EQ(scroll->Velocity(), (Vec2{}));
    Pointer(PointerPhase::Up, onCell);
    Step();

    // A tap that barely moves clicks the cell and leaves the list where it is.
    int clicksBefore = cells[12]->clicks;
    Pointer(PointerPhase::Down, onCell);
    Step();
    Pointer(PointerPhase::Move, onCell + Vec2{2, 4});
    Step();
    Pointer(PointerPhase::Up, onCell + Vec2{2, 4});
    Step();
    EXPECT_EQ(cells[12]->clicks, clicksBefore + 1);
    EXPECT_EQ(Y(), held);

    // Locked by a CanvasGroup, the list does not move (nor do its cells click after a drag).
    canvas->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    Drag({270, 700}, {270, 300}, 10);
    EXPECT_EQ(Y(), held);
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(UiPressCells, TheThresholdCountsScreenPointsOnADenseScreen) {
    Screen::SetSize(540, 960, 2);  // 10 points are 20 pixels
    Drag({270, 600}, {270, 585}, 3, false);
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_EQ(Y(), 0);
    Pointer(PointerPhase::Move, {270, 578});  // 22 pixels from the press
    Step();
    EXPECT_TRUE(scroll->IsDragging());
    Pointer(PointerPhase::Move, {270, 568});
    Step();
    EXPECT_NEAR(Y(), 20, 0.01f);
    Pointer(PointerPhase::Up, {270, 568});
    Step();
    EXPECT_EQ(Sum(&PressCell::clicks), 0);
    EXPECT_EQ(Sum(&PressCell::upsAfterDrag), 1);
}

TEST_F(UiPressCells, ASliderInTheListTakesTheDragsThatStartOnIt) {
    // 400 units wide (200 pixels, x 170..370) across the first cell's row.
    Image* back = MakeImage("Slider", &cells[0]->transform(), {400, 60});
    auto* slider = back->gameObject().AddComponent<Slider>();
    Step();
    Vec2 centre = back->rectTransform().ScreenBounds().Center();
    Pointer(PointerPhase::Down, centre);
    Step();
    EXPECT_NEAR(slider->Value(), 0.5f, 1e-4f);
    // A wobble under the threshold keeps the value of the press.
    Pointer(PointerPhase::Move, centre + Vec2{5, 3});
    Step();
    EXPECT_NEAR(slider->Value(), 0.5f, 1e-4f);
    // Sideways and up: the slider follows, the list stays.
    Pointer(PointerPhase::Move, centre + Vec2{50, -150});
    Step();
    Pointer(PointerPhase::Up, centre + Vec2{50, -150});
    Step();
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
    EXPECT_EQ(Y(), 0);
    EXPECT_FALSE(scroll->IsDragging());
}

}  // namespace
}  // namespace uitest
