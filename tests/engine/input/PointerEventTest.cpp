// Pointer events: which object hears down, up, click, enter, exit and drags, for touches and
// the mouse, with overlapping areas, hierarchy, raycasters and handlers that change things.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"

using namespace engine;
using Journal = std::vector<std::string>;

namespace {

// Writes "<object>.<Event>" for every pointer event it receives.
class PointerLog : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
  public:
    explicit PointerLog(Journal& journal) : journal(journal) {}
    void OnPointerDown(const PointerEventData& d) override { Note("Down", d); }
    void OnPointerUp(const PointerEventData& d) override { Note("Up", d); }
    void OnPointerClick(const PointerEventData& d) override { Note("Click", d); }
    void OnPointerEnter(const PointerEventData& d) override { Note("Enter", d); }
    void OnPointerExit(const PointerEventData& d) override { Note("Exit", d); }

    Journal& journal;
    PointerEventData last;
    engine::Function<void(const std::string&)> react;  // runs after each event is noted

  private:
    void Note(const std::string& event, const PointerEventData& d) {
        journal.push_back(gameObject().Name() + "." + event);
        last = d;
        if (react) react(event);
    }
};

// Only hears clicks (like a button).
class ClickOnly : public Component, public PointerClickHandler {
  public:
    explicit ClickOnly(Journal& journal) : journal(journal) {}
    void OnPointerClick(const PointerEventData&) override {
        journal.push_back(gameObject().Name() + ".Click");
    }
    Journal& journal;
};

// Writes "<object>.<Event>" for every drag event it receives and keeps their data.
class DragLog : public Component, public PointerDragHandler {
  public:
    explicit DragLog(Journal& journal) : journal(journal) {}
    void OnInitializeDrag(const PointerEventData& d) override { Note("InitDrag", d); }
    void OnBeginDrag(const PointerEventData& d) override { Note("BeginDrag", d); }
    void OnDrag(const PointerEventData& d) override { Note("Drag", d); }
    void OnEndDrag(const PointerEventData& d) override { Note("EndDrag", d); }

    Journal& journal;
    std::vector<PointerEventData> heard;
    engine::Function<void(const std::string&)> react;  // runs after each event is noted

  private:
    void Note(const std::string& event, const PointerEventData& d) {
        journal.push_back(gameObject().Name() + "." + event);
        heard.push_back(d);
        if (react) react(event);
    }
};

constexpr int FINGER = 3;

struct Pointers : ::testing::Test {
    void SetUp() override { Engine::Reset(); }
    void TearDown() override {
        Input::SetScreenToWorld(nullptr);
        Input::SetDrawOrder(nullptr);
        Input::RemoveRaycaster("ui");
        Input::SetMultiTouchEnabled(true);
        Input::SetDragThreshold(Input::DEFAULT_DRAG_THRESHOLD);
        Input::SetPixelRatioSource(nullptr);
        Engine::Reset();
    }

    // A 2 by 2 area centred at `pos` (z = depth) with a PointerLog.
    PointerLog* Target(const std::string& name, Vec2 pos, float z = 0,
                       Transform* parent = nullptr) {
        auto* g = GameObject::Create(name, parent);
        g->transform().SetLocalPosition({pos.x, pos.y, z});
        g->AddComponent<BoxCollider2D>(Vec2{2, 2});
        return g->AddComponent<PointerLog>(j);
    }
    static void Send(PointerPhase phase, Vec2 at, int id = FINGER,
                     PointerKind kind = PointerKind::Touch) {
        Input::InjectPointer({.pointerId = id, .kind = kind, .phase = phase, .screenPosition = at});
    }
    static void Frame() { Engine::Frame(1.0 / 60); }
    // One event, then one frame.
    static void Do(PointerPhase phase, Vec2 at, int id = FINGER,
                   PointerKind kind = PointerKind::Touch) {
        Send(phase, at, id, kind);
        Frame();
    }
    Journal Take() {
        Journal out = std::move(j);
        j.clear();
        return out;
    }
    Journal j;
};

struct TapCase {
    const char* name;
    PointerKind kind;
    int id;
    bool sameFrame;  // down and up injected before one frame
    Journal expected;
};

TEST_F(Pointers, DownAndUpOnOneTargetGiveUpThenClick) {
    const TapCase cases[] = {
        {"touch",
         PointerKind::Touch,
         FINGER,
         false,
         {"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}},
        {"touch within one frame",
         PointerKind::Touch,
         FINGER,
         true,
         {"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}},
        // The mouse keeps hovering after its button is released.
        {"mouse",
         PointerKind::Mouse,
         Input::MOUSE_POINTER_ID,
         false,
         {"A.Enter", "A.Down", "A.Up", "A.Click"}},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        Take();
        auto* a = Target("A", {0, 0});
        Target("B", {10, 0});
        Send(PointerPhase::Down, {0.5f, 0.5f}, c.id, c.kind);
        if (!c.sameFrame) Frame();
        Send(PointerPhase::Up, {-0.5f, 0.2f}, c.id, c.kind);
        Frame();
        EXPECT_EQ(Take(), c.expected) << c.name;
        EXPECT_EQ(a->last.pointerId, c.id) << c.name;
        EXPECT_EQ(a->last.kind, c.kind) << c.name;
        if (c.kind == PointerKind::Touch) continue;
        EXPECT_TRUE(a->last.pressedTarget.Is(&a->gameObject())) << c.name;
        EXPECT_EQ(a->last.pressPosition, (Vec2{0.5f, 0.5f})) << c.name;
        EXPECT_EQ(a->last.screenPosition, (Vec2{-0.5f, 0.2f})) << c.name;
    }
}

TEST_F(Pointers, DownOnAReleasedOnBGivesAItsUpAndNobodyAClick) {
    auto* a = Target("A", {0, 0});
    Target("B", {10, 0});
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Move, {10, 0});
    Do(PointerPhase::Up, {10, 0});
    EXPECT_EQ(Take(), (Journal{"A.Enter", "A.Down", "A.Exit", "B.Enter", "A.Up", "B.Exit"}));
    EXPECT_TRUE(a->last.pressedTarget.Is(&a->gameObject()));
    EXPECT_EQ(a->last.hitTarget.Get()->Name(), "B");

    // Released over nothing at all: the up still reaches the pressed object (the release
    // position counts as a last move, so A hears the exit first).
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Up, {50, 50});
    EXPECT_EQ(Take(), (Journal{"A.Enter", "A.Down", "A.Exit", "A.Up"}));

    // Leaving and coming back before the release is still a click.
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Move, {50, 50});
    Do(PointerPhase::Move, {0.5f, 0});
    Do(PointerPhase::Up, {0.5f, 0});
    EXPECT_EQ(Take(),
              (Journal{"A.Enter", "A.Down", "A.Exit", "A.Enter", "A.Up", "A.Click", "A.Exit"}));
}

TEST_F(Pointers, CancelEndsAPressWithoutAClick) {
    Target("A", {0, 0});
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Cancel, {0, 0});
    EXPECT_EQ(Take(), (Journal{"A.Enter", "A.Down", "A.Up", "A.Exit"}));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(Pointers, UpHandlerSwitchingItsAreaOffStillGetsItsClick) {
    // A tile disables its touch area while taking the tap in its up handler.
    auto* a = Target("A", {0, 0});
    a->react = [&](const std::string& event) {
        if (event == "Up") a->gameObject().GetComponent<BoxCollider2D>()->SetEnabled(false);
    };
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Up, {0, 0});
    EXPECT_EQ(Take(), (Journal{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));
    // With its area off it hears nothing more.
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Up, {0, 0});
    EXPECT_TRUE(Take().empty());
}

TEST_F(Pointers, FingerMovingOverTargetsEntersAndExitsAndIsCounted) {
    int countAtEnter = -1;
    auto* a = Target("A", {0, 0});
    Target("B", {2, 0});  // touching A's right edge
    a->react = [&](const std::string& e) {
        if (e == "Enter") countAtEnter = Input::TouchCount();
    };
    EXPECT_EQ(Input::TouchCount(), 0);
    Do(PointerPhase::Down, {-0.5f, 0});
    EXPECT_EQ(countAtEnter, 1) << "a finger is counted when its target hears it enter";
    EXPECT_EQ(Input::TouchCount(), 1);
    Do(PointerPhase::Move, {0.5f, 0});  // still on A
    Do(PointerPhase::Move, {2.5f, 0});
    Do(PointerPhase::Move, {20, 0});
    Do(PointerPhase::Move, {0, 0});
    Do(PointerPhase::Up, {0, 0});
    EXPECT_EQ(Take(), (Journal{"A.Enter", "A.Down", "A.Exit", "B.Enter", "B.Exit", "A.Enter",
                               "A.Up", "A.Click", "A.Exit"}));
    EXPECT_EQ(Input::TouchCount(), 0);
    // A finger that is not down does not move anything.
    Do(PointerPhase::Move, {0, 0});
    EXPECT_TRUE(Take().empty());
}

TEST_F(Pointers, MouseHoversAndIsNeverCountedAsATouch) {
    auto mouse = [](PointerPhase phase, Vec2 at) {
        Do(phase, at, Input::MOUSE_POINTER_ID, PointerKind::Mouse);
    };
    Target("A", {0, 0});
    mouse(PointerPhase::Move, {0, 0});
    EXPECT_EQ(Take(), (Journal{"A.Enter"}));
    mouse(PointerPhase::Down, {0, 0});
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::IsPointerDown(Input::MOUSE_POINTER_ID));
    mouse(PointerPhase::Up, {0, 0});
    mouse(PointerPhase::Move, {9, 9});
    EXPECT_EQ(Take(), (Journal{"A.Down", "A.Up", "A.Click", "A.Exit"}));
    mouse(PointerPhase::Move, {0, 0});
    mouse(PointerPhase::Cancel, {0, 0});  // left the window
    EXPECT_EQ(Take(), (Journal{"A.Enter", "A.Exit"}));
}

struct OrderCase {
    const char* name;
    float zA, zB;
    bool hookPutsAOnTop;  // install a draw-order hook giving A a higher layer
    const char* winner;
};

TEST_F(Pointers, TopmostAreaByDrawOrderTakesThePointer) {
    const OrderCase cases[] = {
        {"nearer (smaller z) wins", 1, 5, false, "A"},
        {"nearer wins whatever the creation order", 5, 1, false, "B"},
        {"equal depth: the later area wins", 2, 2, false, "B"},
        {"the renderer's layer beats depth", 5, 1, true, "A"},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        Take();
        Target("A", {0, 0}, c.zA);
        Target("B", {0.5f, 0}, c.zB);
        Input::SetDrawOrder(nullptr);
        if (c.hookPutsAOnTop)
            Input::SetDrawOrder([](const GameObject& g) {
                return DrawOrderKey{.layer = g.Name() == "A" ? 2 : 1,
                                    .order = 0,
                                    .depth = g.transform().Position().z};
            });
        Do(PointerPhase::Down, {0.2f, 0});
        Do(PointerPhase::Up, {0.2f, 0});
        std::string w = c.winner;
        EXPECT_EQ(Take(),
                  (Journal{w + ".Enter", w + ".Down", w + ".Up", w + ".Click", w + ".Exit"}))
            << c.name;
    }
}

TEST_F(Pointers, SwitchedOffAreasReceiveNothingAndUncoverWhatLiesBelow) {
    auto* below = Target("Below", {0, 0}, 5);
    auto* top = Target("Top", {0, 0}, 1);
    const engine::Function<void(bool)> switches[] = {
        [&](bool on) { top->gameObject().GetComponent<BoxCollider2D>()->SetEnabled(on); },
        [&](bool on) { top->gameObject().SetActive(on); },
    };
    for (auto& turn : switches) {
        turn(false);
        Do(PointerPhase::Down, {0, 0});
        Do(PointerPhase::Up, {0, 0});
        EXPECT_EQ(Take(),
                  (Journal{"Below.Enter", "Below.Down", "Below.Up", "Below.Click", "Below.Exit"}));
        turn(true);
    }
    // With both off, nothing hears anything.
    below->gameObject().SetActive(false);
    top->gameObject().SetActive(false);
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Up, {0, 0});
    EXPECT_TRUE(Take().empty());
}

TEST_F(Pointers, EventsBubbleToTheNearestAncestorWithAHandler) {
    auto* panel = GameObject::Create("Panel");
    panel->AddComponent<PointerLog>(j);
    for (const char* name : {"Left", "Right"}) {
        auto* part = GameObject::Create(name, &panel->transform());
        part->transform().SetLocalPosition({name[0] == 'L' ? 0.0f : 2.0f, 0, 0});
        part->AddComponent<BoxCollider2D>(Vec2{2, 2});
    }
    auto* button = GameObject::Create("Button", &panel->transform());
    button->transform().SetLocalPosition({10, 0, 0});
    button->AddComponent<BoxCollider2D>(Vec2{2, 2});
    button->AddComponent<ClickOnly>(j);

    // Moving between two parts of one handler is neither an exit nor an enter for it.
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Move, {2.5f, 0});
    Do(PointerPhase::Up, {2.5f, 0});
    EXPECT_EQ(Take(),
              (Journal{"Panel.Enter", "Panel.Down", "Panel.Up", "Panel.Click", "Panel.Exit"}));
    // Each event goes to the nearest object that handles it: the button takes the click,
    // the panel the rest.
    Do(PointerPhase::Down, {10, 0});
    Do(PointerPhase::Up, {10, 0});
    EXPECT_EQ(Take(),
              (Journal{"Panel.Enter", "Panel.Down", "Panel.Up", "Button.Click", "Panel.Exit"}));
}

TEST_F(Pointers, UIRaycastersComeFirstAndTheCameraMapsScreenToWorld) {
    Target("World", {100, 100});
    Input::SetScreenToWorld([](Vec2 s) { return Vec2{s.x / 2, s.y / 2}; });
    auto* uiObject = GameObject::Create("Dialog");
    uiObject->AddComponent<PointerLog>(j);
    bool dialogOpen = true;
    Input::AddRaycaster(
        {.name = "ui", .priority = Input::UI_RAYCAST_PRIORITY, .isUI = true, .raycast = [&](Vec2) {
             return dialogOpen ? uiObject : nullptr;
         }});
    Do(PointerPhase::Down, {200, 200});
    EXPECT_TRUE(Input::IsPointerOverUI());
    EXPECT_TRUE(Input::IsPointerOverUI(FINGER));
    Do(PointerPhase::Up, {200, 200});
    EXPECT_EQ(Take(),
              (Journal{"Dialog.Enter", "Dialog.Down", "Dialog.Up", "Dialog.Click", "Dialog.Exit"}));
    EXPECT_FALSE(Input::IsPointerOverUI());

    dialogOpen = false;
    Do(PointerPhase::Down, {200, 200});
    EXPECT_FALSE(Input::IsPointerOverUI());
    Do(PointerPhase::Up, {201, 199});
    EXPECT_EQ(Take(),
              (Journal{"World.Enter", "World.Down", "World.Up", "World.Click", "World.Exit"}));
}

TEST_F(Pointers, EachFingerIsTrackedOnItsOwn) {
    Target("A", {0, 0});
    Target("B", {10, 0});
    Do(PointerPhase::Down, {0, 0}, 1);
    Do(PointerPhase::Down, {10, 0}, 2);
    EXPECT_EQ(Input::TouchCount(), 2);
    Do(PointerPhase::Up, {10, 0}, 1);  // finger 1 slid over to B before lifting
    Do(PointerPhase::Up, {10, 0}, 2);
    EXPECT_EQ(Take(), (Journal{"A.Enter", "A.Down", "B.Enter", "B.Down", "A.Exit", "B.Enter",
                               "A.Up", "B.Exit", "B.Up", "B.Click", "B.Exit"}));

    // With multi-touch off, a second finger is ignored until the first lifts.
    Input::SetMultiTouchEnabled(false);
    Do(PointerPhase::Down, {0, 0}, 1);
    Do(PointerPhase::Down, {10, 0}, 2);
    EXPECT_EQ(Input::TouchCount(), 1);
    Do(PointerPhase::Up, {10, 0}, 2);
    Do(PointerPhase::Up, {0, 0}, 1);
    Do(PointerPhase::Down, {10, 0}, 2);
    Do(PointerPhase::Up, {10, 0}, 2);
    EXPECT_EQ(Take(), (Journal{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit", "B.Enter",
                               "B.Down", "B.Up", "B.Click", "B.Exit"}));
}

TEST_F(Pointers, AreasAppearingOrVanishingUnderARestingFingerEnterAndExit) {
    Do(PointerPhase::Down, {0, 0});
    auto* a = Target("A", {0, 0});
    Frame();
    a->gameObject().GetComponent<BoxCollider2D>()->SetEnabled(false);
    Frame();
    EXPECT_EQ(Take(), (Journal{"A.Enter", "A.Exit"}));
}

TEST_F(Pointers, HandlersThatDestroyThingsAreSafe) {
    auto* a = Target("A", {0, 0});
    auto* b = Target("B", {0, 0}, 1);  // below A
    a->react = [&](const std::string& e) {
        if (e == "Down") Destroy(&a->gameObject());
    };
    Send(PointerPhase::Down, {0, 0});
    Send(PointerPhase::Up, {0, 0});
    Frame();
    // Once marked, A hears nothing more; its up and click are lost, not misdirected, and
    // the finger finds B uncovered under it.
    EXPECT_EQ(Take(), (Journal{"A.Enter", "A.Down", "B.Enter", "B.Exit"}));
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Up, {0, 0});
    EXPECT_EQ(Take(), (Journal{"B.Enter", "B.Down", "B.Up", "B.Click", "B.Exit"}));

    // Destroyed between its down and its up, in another frame.
    Do(PointerPhase::Down, {0, 0});
    Destroy(&b->gameObject());
    Frame();
    Do(PointerPhase::Up, {0, 0});
    EXPECT_EQ(Take(), (Journal{"B.Enter", "B.Down"}));
}

TEST_F(Pointers, ASecondDownWithoutAnUpCancelsTheFirstPress) {
    LogCapture log;
    Target("A", {0, 0});
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Up, {0, 0});
    EXPECT_TRUE(log.Contains("went down again without a release"));
    EXPECT_EQ(Take(), (Journal{"A.Enter", "A.Down", "A.Up", "A.Exit", "A.Enter", "A.Down", "A.Up",
                               "A.Click", "A.Exit"}));
}

// A scrolling list as the input module sees it: "List" drags and has no area of its own; its
// child "Cell", a 60 by 60 area at the origin, handles down, up, click, enter and exit itself
// (an animated button); "Beside" is a plain area off to the right.
struct Drags : Pointers {
    DragLog* list = nullptr;
    PointerLog* cell = nullptr;

    void SetUp() override {
        Pointers::SetUp();
        Build();
    }
    void Build() {
        auto* listObject = GameObject::Create("List");
        list = listObject->AddComponent<DragLog>(j);
        auto* cellObject = GameObject::Create("Cell", &listObject->transform());
        cellObject->AddComponent<BoxCollider2D>(Vec2{60, 60});
        cell = cellObject->AddComponent<PointerLog>(j);
        Target("Beside", {100, 0});
    }
};

TEST_F(Drags, DragOnACellThatTakesItsOwnDownGoesToTheNearestDragHandler) {
    PointerEventData up;
    cell->react = [&](const std::string& e) {
        if (e == "Up") up = cell->last;
    };
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Move, {0, 5});   // under the threshold
    Do(PointerPhase::Move, {0, 12});  // past it: begins, and the same move drags
    Do(PointerPhase::Move, {0, 15});
    Do(PointerPhase::Up, {0, 15});  // where the last move left it: no further drag
    // The cell still has its down and its up, but no click.
    EXPECT_EQ(Take(), (Journal{"Cell.Enter", "List.InitDrag", "Cell.Down", "List.BeginDrag",
                               "List.Drag", "List.Drag", "Cell.Up", "List.EndDrag", "Cell.Exit"}));

    ASSERT_EQ(list->heard.size(), 5u);
    const PointerEventData& begin = list->heard[1];
    EXPECT_EQ(begin.delta, (Vec2{0, 12}));
    EXPECT_EQ(begin.screenPosition, (Vec2{0, 12}));
    EXPECT_EQ(begin.pressPosition, (Vec2{0, 0}));
    EXPECT_TRUE(begin.dragging);
    EXPECT_FALSE(begin.eligibleForClick);
    // The deltas of the drags add up to the travel from the press.
    EXPECT_EQ(list->heard[2].delta, (Vec2{0, 12}));
    EXPECT_EQ(list->heard[3].delta, (Vec2{0, 3}));
    EXPECT_EQ(list->heard[4].delta, (Vec2{}));
    // The up tells the cell its press became a drag, and who took it.
    EXPECT_TRUE(up.dragging);
    EXPECT_FALSE(up.eligibleForClick);
    EXPECT_TRUE(up.dragTarget.Is(&list->gameObject()));
    EXPECT_TRUE(up.pressedTarget.Is(&cell->gameObject()));
    // Before the drag began the down was eligible for a click.
    EXPECT_TRUE(list->heard[0].eligibleForClick);
    EXPECT_FALSE(list->heard[0].dragging);
}

TEST_F(Drags, DragTargetIsChosenApartFromTheDownAndUpTargets) {
    // A panel above the list takes the ups; the cell keeps only down and click.
    Engine::Reset();
    Take();
    auto* panel = GameObject::Create("Panel");
    struct UpOnly : Component, PointerUpHandler {
        explicit UpOnly(Journal& j) : j(j) {}
        void OnPointerUp(const PointerEventData& d) override {
            j.push_back("Panel.Up" + std::string(d.dragging ? " dragging" : ""));
        }
        Journal& j;
    };
    panel->AddComponent<UpOnly>(j);
    auto* listObject = GameObject::Create("List", &panel->transform());
    listObject->AddComponent<DragLog>(j);
    auto* cellObject = GameObject::Create("Cell", &listObject->transform());
    cellObject->AddComponent<BoxCollider2D>(Vec2{60, 60});
    struct DownAndClick : Component, PointerDownHandler, PointerClickHandler {
        explicit DownAndClick(Journal& j) : j(j) {}
        void OnPointerDown(const PointerEventData&) override { j.push_back("Cell.Down"); }
        void OnPointerClick(const PointerEventData&) override { j.push_back("Cell.Click"); }
        Journal& j;
    };
    cellObject->AddComponent<DownAndClick>(j);

    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Up, {0, 4});
    EXPECT_EQ(Take(), (Journal{"List.InitDrag", "Cell.Down", "Panel.Up", "Cell.Click"}));
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Move, {0, 20});
    Do(PointerPhase::Up, {0, 20});
    EXPECT_EQ(Take(), (Journal{"List.InitDrag", "Cell.Down", "List.BeginDrag", "List.Drag",
                               "Panel.Up dragging", "List.EndDrag"}));
    // A press on an area with no drag handler above it never drags, however far it goes.
    Target("Alone", {200, 0});
    Do(PointerPhase::Down, {200, 0});
    Do(PointerPhase::Move, {200, 0.9f});
    Do(PointerPhase::Move, {260, 60});
    Do(PointerPhase::Move, {200, 0});
    EXPECT_FALSE(Input::IsPointerDragging(FINGER));
    Do(PointerPhase::Up, {200, 0});
    Journal alone = Take();
    EXPECT_EQ(alone.back(), "Alone.Exit");
    EXPECT_EQ(alone[alone.size() - 2], "Alone.Click");
}

struct ThresholdCase {
    const char* name;
    float points;  // the threshold set
    float ratio;   // the screen's pixels per point
    Vec2 travel;   // pixels from the press
    bool drags;
};

TEST_F(Drags, ThePressDragsOnceItTravelsTheThresholdScaledByThePixelRatio) {
    const ThresholdCase cases[] = {
        {"just short", 10, 1, {9.9f, 0}, false},
        {"exactly the threshold", 10, 1, {10, 0}, true},
        {"diagonal 6-8-10", 10, 1, {-6, 8}, true},
        {"diagonal just short", 10, 1, {6, 7.9f}, false},
        {"double density: 19 px is under 10 points", 10, 2, {0, 19}, false},
        {"double density: 20 px", 10, 2, {0, -20}, true},
        {"a smaller threshold", 4, 1, {0, 5}, true},
        {"no source: ratio 1", 10, 0, {12, 0}, true},
        {"a source that knows no screen yet counts 1", 10, -1, {12, 0}, true},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        Take();
        Build();
        Input::SetDragThreshold(c.points);
        float ratio = c.ratio;
        if (ratio == 0)
            Input::SetPixelRatioSource(nullptr);
        else
            Input::SetPixelRatioSource([ratio] { return ratio < 0 ? 0.0f : ratio; });
        Do(PointerPhase::Down, {0, 0});
        Do(PointerPhase::Move, c.travel);
        EXPECT_EQ(Input::IsPointerDragging(FINGER), c.drags) << c.name;
        Do(PointerPhase::Up, c.travel);
        Journal got = Take();
        auto has = [&](const char* e) { return std::find(got.begin(), got.end(), e) != got.end(); };
        EXPECT_EQ(has("List.BeginDrag"), c.drags) << c.name;
        EXPECT_EQ(has("Cell.Click"), !c.drags) << c.name;
        EXPECT_TRUE(has("Cell.Up")) << c.name;
    }
    Input::SetPixelRatioSource([] { return 3.0f; });
    Input::SetDragThreshold(10);
    EXPECT_EQ(Input::DragThresholdPixels(), 30);
    LogCapture log;
    Input::SetDragThreshold(-5);
    EXPECT_TRUE(log.Contains("drag threshold"));
    EXPECT_EQ(Input::DragThreshold(), 0);
}

TEST_F(Drags, TheReleaseIsALastMoveAndACancelEndsTheDragWhereItIs) {
    // Down and up far apart with no move between: the release begins and drags by itself.
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Up, {0, 25});
    EXPECT_EQ(Take(), (Journal{"Cell.Enter", "List.InitDrag", "Cell.Down", "List.BeginDrag",
                               "List.Drag", "Cell.Up", "List.EndDrag", "Cell.Exit"}));
    // The system takes the touch away mid-drag: no drag to the cancel position, no click.
    list->heard.clear();
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Move, {0, 15});
    Do(PointerPhase::Cancel, {0, 25});
    EXPECT_EQ(Take(), (Journal{"Cell.Enter", "List.InitDrag", "Cell.Down", "List.BeginDrag",
                               "List.Drag", "Cell.Up", "List.EndDrag", "Cell.Exit"}));
    EXPECT_EQ(list->heard.back().screenPosition, (Vec2{0, 25}));
    EXPECT_EQ(list->heard[2].screenPosition, (Vec2{0, 15}));
    EXPECT_FALSE(Input::IsPointerDragging(FINGER));
    // The mouse drags the same way and keeps hovering afterwards.
    auto mouse = [](PointerPhase phase, Vec2 at) {
        Do(phase, at, Input::MOUSE_POINTER_ID, PointerKind::Mouse);
    };
    mouse(PointerPhase::Move, {0, 0});
    mouse(PointerPhase::Down, {0, 0});
    mouse(PointerPhase::Move, {15, 0});
    mouse(PointerPhase::Up, {15, 0});
    EXPECT_EQ(Take(), (Journal{"Cell.Enter", "List.InitDrag", "Cell.Down", "List.BeginDrag",
                               "List.Drag", "Cell.Up", "List.EndDrag"}));
}

TEST_F(Drags, ADragHandlerSwitchedOffOrDestroyedIsSafe) {
    // Off before the threshold: the press stays a plain tap and clicks.
    Do(PointerPhase::Down, {0, 0});
    list->SetEnabled(false);
    Do(PointerPhase::Move, {0, 15});
    Do(PointerPhase::Up, {0, 15});
    EXPECT_EQ(Take(), (Journal{"Cell.Enter", "List.InitDrag", "Cell.Down", "Cell.Up", "Cell.Click",
                               "Cell.Exit"}));
    // Off in the middle of a drag: it hears no more, and the press is still no click.
    list->SetEnabled(true);
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Move, {0, 15});
    list->SetEnabled(false);
    Do(PointerPhase::Move, {0, 20});
    Do(PointerPhase::Up, {0, 20});
    EXPECT_EQ(Take(), (Journal{"Cell.Enter", "List.InitDrag", "Cell.Down", "List.BeginDrag",
                               "List.Drag", "Cell.Up", "Cell.Exit"}));
    // Destroyed by its own begin: nothing more reaches it or the cell inside it.
    list->SetEnabled(true);
    list->react = [&](const std::string& e) {
        if (e == "BeginDrag") Destroy(&list->gameObject());
    };
    Do(PointerPhase::Down, {0, 0});
    Do(PointerPhase::Move, {0, 15});
    Do(PointerPhase::Move, {0, 20});
    Do(PointerPhase::Up, {0, 20});
    Journal got = Take();
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[3], "List.BeginDrag");
    for (size_t i = 4; i < got.size(); ++i) {
        EXPECT_NE(got[i].rfind("List.", 0), 0u) << got[i];
        EXPECT_NE(got[i], "Cell.Click");
    }
}

TEST_F(Drags, EachFingerDragsOnItsOwnAndItsPositionCanBeAsked) {
    auto* otherObject = GameObject::Create("Other");
    otherObject->transform().SetLocalPosition({0, 200, 0});
    otherObject->AddComponent<BoxCollider2D>(Vec2{60, 60});
    auto* other = otherObject->AddComponent<DragLog>(j);
    EXPECT_FALSE(Input::PointerScreenPosition(1).has_value());
    Do(PointerPhase::Down, {0, 0}, 1);
    Do(PointerPhase::Down, {0, 200}, 2);
    Send(PointerPhase::Move, {0, 15}, 1);
    Send(PointerPhase::Move, {20, 200}, 2);
    Frame();
    EXPECT_EQ(Input::PointerScreenPosition(1), (std::optional<Vec2>{{0, 15}}));
    EXPECT_EQ(Input::PointerScreenPosition(2), (std::optional<Vec2>{{20, 200}}));
    EXPECT_TRUE(Input::IsPointerDragging(1));
    EXPECT_TRUE(Input::IsPointerDragging(2));
    Do(PointerPhase::Up, {0, 15}, 1);
    EXPECT_FALSE(Input::PointerScreenPosition(1).has_value()) << "a lifted finger is gone";
    Do(PointerPhase::Up, {20, 200}, 2);
    ASSERT_FALSE(list->heard.empty());
    ASSERT_FALSE(other->heard.empty());
    for (const auto& d : list->heard) EXPECT_EQ(d.pointerId, 1);
    for (const auto& d : other->heard) EXPECT_EQ(d.pointerId, 2);
    EXPECT_EQ(other->heard.back().screenPosition, (Vec2{20, 200}));
    // A hovering mouse has a position without a press.
    Do(PointerPhase::Move, {7, 8}, Input::MOUSE_POINTER_ID, PointerKind::Mouse);
    EXPECT_EQ(Input::PointerScreenPosition(Input::MOUSE_POINTER_ID), (std::optional<Vec2>{{7, 8}}));
}

TEST_F(Pointers, TheLastPointerPositionOutlivesALiftedFingerAndFollowsTheMouse) {
    EXPECT_FALSE(Input::LastPointerScreenPosition().has_value());
    // A tap within one frame: the finger is gone by the end, its place is kept.
    Send(PointerPhase::Down, {40, 50});
    Send(PointerPhase::Up, {42, 51});
    Frame();
    EXPECT_FALSE(Input::PointerScreenPosition(FINGER).has_value());
    EXPECT_EQ(Input::LastPointerScreenPosition(), (Vec2{42, 51}));
    Do(PointerPhase::Move, {300, 200}, Input::MOUSE_POINTER_ID, PointerKind::Mouse);
    EXPECT_EQ(Input::LastPointerScreenPosition(), (Vec2{300, 200}));
    // A fresh engine forgets it.
    Engine::Reset();
    EXPECT_FALSE(Input::LastPointerScreenPosition().has_value());
}

}  // namespace
