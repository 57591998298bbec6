// Pointer targets: the UI before the world, the topmost graphic first, blockers, groups and
// masks; buttons clicked through the real input path.
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

// Counts the clicks its object receives.
class ClickCounter : public Component, public PointerClickHandler {
  public:
    int clicks = 0;
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

struct UiTargets : UiTest {
    ClickCounter* world = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        auto* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0, 0, -10});
        cameraObject->AddComponent<Camera>();
        // A world area covering the whole view.
        GameObject* area = GameObject::Create("Area");
        area->AddComponent<BoxCollider2D>()->size = {100, 100};
        world = area->AddComponent<ClickCounter>();
        canvas = MakeCanvas();
        Renderer::RenderNow();  // installs the camera's screen-to-world mapping
    }
    Button* MakeButton(const char* name, Transform* parent, Vec2 size, Vec2 position = {}) {
        Image* image = MakeImage(name, parent, size, position);
        return image->gameObject().AddComponent<Button>();
    }
    static GameObject* Hit(Vec2 screen) { return Canvas::RaycastAll(screen); }
};

TEST_F(UiTargets, UiIsAskedBeforeTheWorld) {
    Button* button = MakeButton("Button", &canvas->transform(), {200, 200});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap({270, 480});  // on the button
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world->clicks, 0);
    Tap({270, 100});  // beside it: the world's area
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world->clicks, 1);
}

TEST_F(UiTargets, TopmostGraphicWinsInTreeAndCanvasOrder) {
    Image* lower = MakeImage("Lower", &canvas->transform(), {300, 300});
    Image* upper = MakeImage("Upper", &canvas->transform(), {100, 100});
    EXPECT_EQ(Hit({270, 480}), &upper->gameObject());
    EXPECT_EQ(Hit({330, 480}), &lower->gameObject());  // outside the upper one
    // A child covers its parent.
    Image* child = MakeImage("Child", &lower->transform(), {40, 40}, {100, 0});
    EXPECT_EQ(Hit({320, 480}), &child->gameObject());
    // A canvas of higher order covers one made before it, whatever the creation order.
    Canvas* popup = MakeCanvas("Popup", 5);
    Image* cover = MakeImage("Cover", &popup->transform(), {50, 50});
    Canvas* back = MakeCanvas("Back", -1);
    MakeImage("Under", &back->transform(), {1000, 1000});
    EXPECT_EQ(Hit({270, 480}), &cover->gameObject());
    EXPECT_EQ(Hit({340, 480}), &lower->gameObject());
    // Reordering the siblings changes the answer.
    lower->transform().SetAsLastSibling();
    popup->gameObject().SetActive(false);
    EXPECT_EQ(Hit({270, 480}), &lower->gameObject());
}

TEST_F(UiTargets, BlockersSwallowTapsAndNonTargetsLetThemThrough) {
    Button* button = MakeButton("Button", &canvas->transform(), {200, 200});
    // A popup's input blocker over everything.
    Image* lockGroup = MakeImage("LockGroup", &canvas->transform(), {0, 0});
    lockGroup->rectTransform().Stretch();
    lockGroup->color = Color::Clear();  // invisible, still catching taps
    Tap({270, 480});
    Tap({270, 100});
    EXPECT_EQ(button->ClickCount(), 0);
    EXPECT_EQ(world->clicks, 0);
    // Not a raycast target: it is only a picture.
    lockGroup->raycastTarget = false;
    Tap({270, 480});
    EXPECT_EQ(button->ClickCount(), 1);
    // A CanvasGroup that does not block lets taps pass its whole subtree.
    auto* group = button->gameObject().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap({270, 480});
    EXPECT_EQ(button->ClickCount(), 1);
    EXPECT_EQ(world->clicks, 1);
}

TEST_F(UiTargets, NotInteractableButtonsIgnoreTapsButStillCoverWhatIsBelow) {
    Button* below = MakeButton("Below", &canvas->transform(), {400, 400});
    Button* button = MakeButton("Button", &canvas->transform(), {200, 200});
    button->SetInteractable(false);
    Tap({270, 480});
    EXPECT_EQ(button->ClickCount(), 0);
    EXPECT_EQ(below->ClickCount(), 0);
    EXPECT_EQ(world->clicks, 0);
    // Dimmed while not interactable.
    Image* image = button->gameObject().GetComponent<Image>();
    EXPECT_LT(Draw().Find("Canvas/Button")->color.r, 1);
    button->SetInteractable(true);
    Tap({270, 480});
    EXPECT_EQ(button->ClickCount(), 1);
    EXPECT_FLOAT_EQ(Draw().Find("Canvas/Button")->color.r, image->color.r);
    // A CanvasGroup above with interactable off locks every button below it.
    canvas->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    Tap({270, 480});
    EXPECT_EQ(button->ClickCount(), 1);
    Step();
    EXPECT_LT(Draw().Find("Canvas/Button")->color.r, 1);
}

TEST_F(UiTargets, ClickNeedsDownAndUpOnTheSameButton) {
    Button* a = MakeButton("A", &canvas->transform(), {100, 100}, {-200, 0});
    Button* b = MakeButton("B", &canvas->transform(), {100, 100}, {200, 0});
    Pointer(PointerPhase::Down, {170, 480});  // on A
    Step();
    Pointer(PointerPhase::Up, {370, 480});  // released on B
    Step();
    EXPECT_EQ(a->ClickCount(), 0);
    EXPECT_EQ(b->ClickCount(), 0);
    // A listener that switches the button off stops later taps.
    a->onClick.AddListener([a] { a->gameObject().SetActive(false); });
    Tap({170, 480});
    Tap({170, 480});
    EXPECT_EQ(a->ClickCount(), 1);
    EXPECT_EQ(world->clicks, 1);  // the second tap found no button there
}

TEST_F(UiTargets, MasksClipHits) {
    RectTransform* window = MakeRect("Window", &canvas->transform(), {200, 200});
    window->gameObject().AddComponent<RectMask>();
    Image* wide = MakeImage("Wide", &window->transform(), {1000, 100});
    EXPECT_EQ(Hit({270, 480}), &wide->gameObject());
    EXPECT_EQ(Hit({400, 480}), nullptr);  // drawn there without the mask, but cut away
}

}  // namespace
}  // namespace uitest
